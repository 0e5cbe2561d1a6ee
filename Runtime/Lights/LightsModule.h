#pragma once
// Engine module descriptor of lights and the render paths (see Core/Modules/EngineModule.h):
// registers the light and render-settings classes, creates the light manager with the render
// settings' class, fills the camera's light culling and render-path loops (forward,
// vertex-lit, the skybox) and registers the light and shadow keywords.

struct EngineModule;
const EngineModule& LightsModule();
