#pragma once
// Engine module descriptor of the renderer base, bounds and unused-asset collection
// (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& SceneRendererModule();
