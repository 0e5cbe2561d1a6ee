#pragma once
// Engine module descriptor of 2D physics (see Core/Modules/EngineModule.h): registers the 2D
// body and collider classes, makes the 2D world and fills the player loop's 2D fixed-step
// slot.

struct EngineModule;
const EngineModule& Physics2DModule();
