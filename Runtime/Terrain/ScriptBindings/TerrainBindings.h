#pragma once
// The internal calls of the script classes OndraEngine.Terrain (a script behaviour owning a
// native terrain instance through a handle), OndraEngine.TerrainData (its users) and
// OndraEngine.TerrainCollider (its terrain data). Handles come from a table with generations:
// a zero, stale or forged handle reaches no instance (getters answer the defaults, setters do
// nothing, logged once) and a second Cleanup frees nothing. One table, registered through the
// internal-call registration list by TerrainBindingsModule.

#include <cstdint>
#include <span>

struct EngineModule;
struct InternalCallEntry;
class TerrainInstance;

std::span<const InternalCallEntry> TerrainInternalCalls();
void RegisterTerrainBindings();
const EngineModule& TerrainBindingsModule();

// The live instance behind a handle, or null.
TerrainInstance* FindTerrainInstance(void* handle);
// Live handles (for tests and statistics).
int GetLiveTerrainHandleCount();
