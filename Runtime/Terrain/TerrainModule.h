#pragma once
// Engine module descriptor of the terrain (see Core/Modules/EngineModule.h): registers the
// terrain asset class; answers the navigation surface's terrain heights; installs the
// terrain manager that draws the active terrains for the cameras.

struct EngineModule;
const EngineModule& TerrainModule();
