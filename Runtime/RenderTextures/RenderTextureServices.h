#pragma once
// What the camera, shader and player layers ask of render textures, answered here: the
// render-target state, depth textures, image-filter textures, the target half of blits, grab
// passes, the device reset path and the player's screen and pool calls. The render-texture
// module installs them at start-up and puts back what it replaced at shutdown.

void InstallRenderTextureServices();
void UninstallRenderTextureServices();
