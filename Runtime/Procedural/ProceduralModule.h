#pragma once
// Engine module descriptor of the procedural materials (see Core/Modules/EngineModule.h):
// installs the library's own procedural-texture kit and the procedural reload pass that
// follows a reload of every texture; shutdown destroys a procedural material system that
// was created. The classes are not registered and no system is created: the player has no
// procedural materials.

struct EngineModule;
const EngineModule& ProceduralModule();
