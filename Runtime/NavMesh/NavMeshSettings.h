#pragma once
// NavMeshSettings (class 196, the level manager in slot 21): names the scene's NavMesh asset and,
// when the scene is loaded, builds its run-time mesh and hands it to the navigation manager.
// Baked off-mesh links are adjusted through it.

#include <cstdint>

#include "Core/BaseObject/GameManager.h"
#include "NavMesh/NavRuntime/NavCommon.h"
#include "Serialize/TransferDeclare.h"

class NavMesh;
class dtNavMesh;

class NavMeshSettings : public LevelGameManager {
public:
    static constexpr int kClassID = 196;
    NavMeshSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~NavMeshSettings() override;
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}

    void SetNavMeshAsset(int instanceID) { m_NavMesh = instanceID; }
    int GetNavMeshAssetID() const { return m_NavMesh; }
    // The asset m_NavMesh names, or null when it is empty or dangling.
    NavMesh* GetNavMeshAsset() const;
    // Its run-time mesh, or null.
    dtNavMesh* GetNavMesh() const;

    bool SetOffMeshLinkUserId(dtPolyId id, uint32_t value);
    void SetOffMeshLinkCostOverride(dtPolyId id, float cost);
    void SetOffMeshLinkActive(dtPolyId id, bool active);

private:
    int32_t m_NavMesh = 0;
};

NavMeshSettings* GetNavMeshSettings();
