#pragma once
// Engine module descriptor of the render textures (see Core/Modules/EngineModule.h):
// registers RenderTexture, installs the camera, shader, device and player services that
// render textures answer (RenderTextureServices.h) and resets the GL matrix stacks; shutdown
// empties the temporary pool and releases the screen manager when the player did not.

struct EngineModule;
const EngineModule& RenderTexturesModule();
