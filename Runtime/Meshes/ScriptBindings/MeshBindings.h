#pragma once
// The internal calls of the script classes OndraEngine.MeshFilter, CombineInstance, Mesh,
// SkinnedMeshRenderer and Renderer: mesh geometry for scripts (guarded by the mesh's
// script-access flag), mesh creation and combining, baking, and the renderer's switches,
// materials, bounds, lightmap and sorting settings. One table, registered through the
// internal-call registration list by MeshBindingsModule.

#include "Core/BaseObject/ObjectTypes.h"

#include <span>

class Mesh;
struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> MeshInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterMeshBindings();
// A new mesh without a script object (reset, awoken in `mode`); the caller owns it.
Mesh* CreateRuntimeMesh(AwakeFromLoadMode mode, MemLabelId label);
// Adds RegisterMeshBindings to the internal-call registration list at start-up.
const EngineModule& MeshBindingsModule();
