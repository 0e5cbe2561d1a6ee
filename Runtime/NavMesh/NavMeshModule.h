#pragma once
// Engine module descriptor of navigation (see Core/Modules/EngineModule.h): registers the
// navigation classes; the NavMeshSettings class's init and clean-up callbacks create and remove
// the navigation manager, whose update fills the player loop's navigation slot.

struct EngineModule;
const EngineModule& NavMeshModule();
