/*
 * Connects a scene's NavMesh asset to the navigation manager. On load the stored instance ID is
 * resolved, the asset creates its run-time mesh, and the manager attaches its crowd to it;
 * destroying the settings unloads it again. The link setters look up the mesh on each call and do
 * nothing when there is none.
 */
#include "NavMesh/NavMeshSettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Serialize/TransferMacros.h"

void NavMeshSettings::RegisterClass() {
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_LevelGameManager, "NavMeshSettings", sizeof(NavMeshSettings),
                    &ProduceObject<NavMeshSettings>, false);
}

template <class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer) {
    LevelGameManager::Transfer(transfer);
    TransferObjectReference(transfer, m_NavMesh, "PPtr<NavMesh>", "m_NavMesh", 0);
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

NavMeshSettings::~NavMeshSettings() {
    // The manager may already be gone, hence the test.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

NavMesh* NavMeshSettings::GetNavMeshAsset() const {
    if (m_NavMesh == 0)
        return nullptr;
    Object* o = ResolveInstanceID(m_NavMesh);
    // The ID may name an object of another class, so the type is checked before the cast.
    return o && o->IsDerivedFrom(NavMesh::kClassID) ? static_cast<NavMesh*>(o) : nullptr;
}

dtNavMesh* NavMeshSettings::GetNavMesh() const {
    NavMesh* asset = GetNavMeshAsset();
    return asset ? asset->GetNavMesh() : nullptr;
}

void NavMeshSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    LevelGameManager::AwakeFromLoad(mode);
    NavMeshManager* manager = GetNavMeshManager();
    if (NavMesh* asset = GetNavMeshAsset()) {
        // Create has to come before the two getters below, whose results are handed to the
        // manager.
        asset->Create();
        if (manager)
            manager->LoadNavMesh(asset->GetNavMesh(), asset->GetHeightMeshQuery());
        return;
    }
    if (manager) {
        manager->UnloadNavMesh();
        // With no mesh to attach, this call still makes sure that the carve registry exists.
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

bool NavMeshSettings::SetOffMeshLinkUserId(dtPolyId id, uint32_t value) {
    dtNavMesh* mesh = GetNavMesh();
    // False means either that there is no mesh or that the mesh refused the change.
    return mesh && navSucceeded(mesh->setOffMeshLinkUserId(id, value));
}

void NavMeshSettings::SetOffMeshLinkCostOverride(dtPolyId id, float cost) {
    if (dtNavMesh* mesh = GetNavMesh())
        mesh->setOffMeshLinkCostOverride(id, cost);
}

void NavMeshSettings::SetOffMeshLinkActive(dtPolyId id, bool active) {
    if (dtNavMesh* mesh = GetNavMesh())
        mesh->setOffMeshLinkActive(id, active ? 1 : 0);
}

NavMeshSettings* GetNavMeshSettings() {
    // The cast is unchecked and relies on this slot holding nothing but NavMeshSettings.
    return static_cast<NavMeshSettings*>(GetManagerFromContext(kNavMeshSettings));
}
