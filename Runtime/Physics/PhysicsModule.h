#pragma once
// Engine module descriptor of 3D physics (see Core/Modules/EngineModule.h): registers the
// physics manager, rigid body and collider classes, starts the kit, fills the player loop's
// physics slots (the fixed step, the zero-time step while paused) and answers the flares'
// occlusion raycasts and the unused-asset collector's collider materials.

struct EngineModule;
const EngineModule& PhysicsModule();
