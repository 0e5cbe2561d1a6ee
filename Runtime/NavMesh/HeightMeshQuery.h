#pragma once
// Polygon heights for the navigation queries: the closest detail triangle and the terrains
// the mesh was baked over, whichever lies nearer to the (raised) point.

#include <vector>

#include "seams/ServiceSlot.h"

#include "NavMesh/NavRuntime/NavMeshQuery.h"

// A terrain under the navigation mesh: its world origin and its terrain data by instance ID.
// Serialized as "HeightmapData": "position" (Vector3f) and "terrainData" (PPtr<Object>).
struct HeightmapData {
    float position[3] = {0, 0, 0};
    int terrainData = 0;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Terrain heights for the navigation surface. The terrain module (Terrain/TerrainModule) installs
// its answer: the interpolated height of the terrain data at world origin `origin` under q.
class NavTerrainHeightServices {
public:
    virtual ~NavTerrainHeightServices() = default;
    // False when q is not over that terrain.
    virtual bool GetInterpolatedHeight(int terrainData, const float* origin, const float* q,
                                       float* height) = 0;
};
class NullNavTerrainHeightServices : public NavTerrainHeightServices {
public:
    bool GetInterpolatedHeight(int, const float*, const float*, float*) override { return false; }
};
ServiceSlot<NavTerrainHeightServices>& NavTerrainHeightServicesSlot();

class HeightMeshQuery final : public dtHeightQuery {
public:
    HeightMeshQuery(const std::vector<HeightmapData>* heightmaps, float verticalOffset)
        : m_Heightmaps(heightmaps), m_VerticalOffset(verticalOffset) {}
    dtStatus getHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                       float* height) const override;
    float GetVerticalOffset() const { return m_VerticalOffset; }

private:
    const std::vector<HeightmapData>* m_Heightmaps;
    float m_VerticalOffset;
};
