#pragma once
// The skybox: a cube of 2 units centred on the camera, scaled far beyond the scene, its depth
// held just inside the far end of the depth range. Six-pass skybox shaders draw one face
// per pass with a 2D texture; others draw the whole cube in each pass with the cube
// directions as texture coordinates. Main thread only.

class Camera;

// The render settings' skybox material (0: none).
int GetCameraSkyboxMaterial(Camera& camera);
// Draws nothing for material 0.
void RenderSkybox(int materialID, Camera& camera);
