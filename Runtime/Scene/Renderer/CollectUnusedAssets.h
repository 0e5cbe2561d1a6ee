#pragma once
// The collector of unused assets: a mark-and-sweep over every object in the instance-ID
// map, run on the main thread after each level load. Roots are run-time components, asset
// bundles, objects with hide flag 4 (don't save), the global and scene managers and (with
// the script pass) whatever script code still reaches; everything unmarked is deleted in
// one batch. Persistent objects are only unloaded: their file mapping stays, so they load
// again when referenced later. Prints a report with timings.

#include "Core/BaseObject/ObjectTypes.h"
#include "seams/ServiceSlot.h"

class Component;
class Object;

// What the collector needs of modules that are not part of the scene core: meshes held by
// mesh filters and mesh colliders, physic materials of colliders and the closing of
// serialized files opened on demand. The script pass (script assets of behaviours, the
// liveness pass over the script heap, unload callbacks) goes through the ScriptingBridge.
class UnusedAssetCollectorHooks {
public:
    virtual ~UnusedAssetCollectorHooks() = default;
    // Instance IDs of what the component holds; 0 when nothing.
    virtual int GetMeshFilterMesh(Component& meshFilter) = 0;
    virtual int GetColliderMaterial(Component& collider) = 0;
    virtual int GetMeshColliderMesh(Component& meshCollider) = 0;
    // Closes the serialized files opened on demand.
    virtual void UnloadUnusedStreams() = 0;
};

// No mesh or physics module: components hold nothing; streams are closed through the
// persistent manager when there is one.
class NullUnusedAssetCollectorHooks : public UnusedAssetCollectorHooks {
public:
    int GetMeshFilterMesh(Component&) override { return 0; }
    int GetColliderMaterial(Component&) override { return 0; }
    int GetMeshColliderMesh(Component&) override { return 0; }
    void UnloadUnusedStreams() override;
};

ServiceSlot<UnusedAssetCollectorHooks>& UnusedAssetCollectorHooksSlot();

void CollectUnusedAssets(bool scriptPass);

// Deletes the objects of the listed IDs in one batch under the instance-ID map's lock
// (absent IDs are skipped): each is unregistered, then destroyed and freed.
void DeleteObjectsByInstanceID(const int* instanceIDs, int count);
