#pragma once
// The collector of unused assets: a mark-and-sweep over every object in the instance-ID
// map, run on the main thread after each level load. Roots are run-time components, asset
// bundles, objects with hide flag 4 (don't save), the global and scene managers and (with
// the script pass) whatever script code still reaches; everything unmarked is deleted in
// one batch. Persistent objects are only unloaded: their file mapping stays, so they load
// again when referenced later. Prints a report with timings.

#include "Core/BaseObject/ObjectTypes.h"

class Component;
class Object;

// What the collector needs of modules that are not part of the scene core: meshes held by
// mesh filters and mesh colliders, physic materials of colliders, script assets of script
// behaviours, the script heap's liveness pass, the script unload callbacks and the closing
// of serialized files opened on demand. The defaults answer "nothing there".
class UnusedAssetCollectorHooks {
public:
    virtual ~UnusedAssetCollectorHooks() = default;
    virtual int GetMeshFilterMesh(Component&) { return 0; }
    virtual int GetColliderMaterial(Component&) { return 0; }
    virtual int GetMeshColliderMesh(Component&) { return 0; }
    virtual int GetBehaviourScript(Component&) { return 0; }

    // Liveness pass over the script heap: live wrappers of engine objects are reported to
    // the callback in batches.
    using LiveWrappersCallback = void (*)(ScriptingObjectPtr* wrappers, int count, void* user);
    virtual bool BeginScriptLiveness(int capacity, LiveWrappersCallback callback, void* user) {
        return false;
    }
    virtual void TraceFromStatics() {}
    // Traces from the behaviour's wrapper and its running coroutines' enumerators.
    virtual void TraceFromBehaviour(Component&) {}
    virtual void EndScriptLiveness() {}
    virtual int GetWrapperInstanceID(ScriptingObjectPtr) { return 0; }
    // Runs an unreachable script behaviour's unload callbacks.
    virtual void WillUnload(Component&) {}
    // Closes the serialized files opened on demand.
    virtual void UnloadUnusedStreams();
};

// Null restores the defaults.
void SetUnusedAssetCollectorHooks(UnusedAssetCollectorHooks* hooks);

void CollectUnusedAssets(bool scriptPass);

// Deletes the objects of the listed IDs in one batch under the instance-ID map's lock
// (absent IDs are skipped): each is unregistered, then destroyed and freed.
void DeleteObjectsByInstanceID(const int* instanceIDs, int count);
