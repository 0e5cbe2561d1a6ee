#pragma once
// The internal calls of the script classes OndraEngine.Physics (closest and all-hits raycasts),
// OndraEngine.Rigidbody (gravity, kinematic),
// OndraEngine.Collider (enabled, attached body, trigger) and OndraEngine.BoxCollider (centre,
// size). One table, registered through the internal-call registration list by
// PhysicsBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> PhysicsInternalCalls();
void RegisterPhysicsBindings();
const EngineModule& PhysicsBindingsModule();
