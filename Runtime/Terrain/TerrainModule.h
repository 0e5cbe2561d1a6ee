#pragma once
// Engine module descriptor of the terrain (see Core/Modules/EngineModule.h): registers the
// terrain asset class; answers the navigation surface's terrain heights.

struct EngineModule;
const EngineModule& TerrainModule();
