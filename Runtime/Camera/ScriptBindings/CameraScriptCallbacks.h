#pragma once
// The camera side of the script behaviours' render-time calls: behaviours with OnRenderObject
// join the list the camera calls after its scene, and behaviours with OnRenderImage on a camera's
// game object become image filters of that camera (chained through its render textures).
// OnPreCull, OnPreRender, OnPostRender and OnWillRenderObject reach behaviours as the engine
// messages the camera and the culling send. Installed in front of what the other modules put
// into the behaviour-modules and camera-render slots, by CameraBindingsModule's init step.

void InstallCameraScriptCallbacks();
void UninstallCameraScriptCallbacks();
