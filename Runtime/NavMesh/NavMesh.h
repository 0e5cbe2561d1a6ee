#pragma once
// NavMesh (class 194): a scene's baked navigation data (the tile set blob m_MeshData and the
// terrains it was baked over, m_Heightmaps) and the run-time objects built from it when it is
// awoken: the tile mesh, a query with 2048 search nodes and, when wanted, the height provider.

#include <cstdint>
#include <vector>

#include "Core/BaseObject/NamedObject.h"
#include "NavMesh/HeightMeshQuery.h"
#include "Serialize/TransferDeclare.h"

class dtNavMesh;
class dtNavMeshQuery;

class NavMesh : public NamedObject {
public:
    static constexpr int kClassID = 194;
    NavMesh(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~NavMesh() override;
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    std::vector<uint8_t>& GetMeshData() { return m_MeshData; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    // Builds the run-time objects from the data; logs "Creating NavMesh failed" when the tile
    // set does not load.
    void Create();
    // Releases them; the navigation manager lets go of the mesh first.
    void Destroy();

    dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    dtNavMeshQuery* GetQuery() const { return m_Query; }
    HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightQuery; }
    const float* GetQueryExtents() const { return m_QueryExtents; }

private:
    float m_QueryExtents[3] = {0, 0, 0};
    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    dtNavMesh* m_NavMesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};
