#pragma once
// The baked navigation data of a scene and the run-time objects built from it: the tile mesh,
// a query with 2048 search nodes and, when wanted, the height provider.

#include <cstdint>
#include <vector>

#include "NavMesh/HeightMeshQuery.h"

class dtNavMesh;
class dtNavMeshQuery;

class NavMesh {
public:
    NavMesh() = default;
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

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
