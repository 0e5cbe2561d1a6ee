#pragma once
// Engine module descriptor of navigation (see Core/Modules/EngineModule.h): creates the
// navigation manager, whose update fills the player loop's navigation slot, and removes it
// at shutdown.

struct EngineModule;
const EngineModule& NavMeshModule();
