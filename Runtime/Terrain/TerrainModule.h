#pragma once
// Engine module descriptor of the terrain (see Core/Modules/EngineModule.h): registers the
// terrain asset class.

struct EngineModule;
const EngineModule& TerrainModule();
