/*
 * Finds a height for a point on a polygon by collecting up to two candidates, one from that
 * polygon's detail triangles and one from the listed terrains, and returning the closer. Terrain
 * answers come through a service slot. When neither source covers the point, the caller gets its
 * own y back with a failure status.
 */
#include "NavMesh/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

ONDRA_DEFINE_SERVICE_SLOT(NavTerrainHeightServicesSlot, NavTerrainHeightServices,
                          NullNavTerrainHeightServices)

dtStatus HeightMeshQuery::getHeight(const dtMeshTile* tile, const dtTilePoly* poly,
                                    const float* pos, float* height) const {
    float q[3] = {pos[0], pos[1] + m_VerticalOffset, pos[2]};
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from infinity lets the first finite height win the strict comparison, so no special
    // case is needed for it.
    float detail = inf;
    bool detailFound = false;
    const int ip = static_cast<int>(poly - tile->polys);
    if (!(tile->header->flags & NAV_TILE_NO_DETAIL) && ip < tile->header->detailMeshCount) {
        const dtDetailRange& pd = tile->detailMeshes[ip];
        for (int j = 0; j < pd.triCount; ++j) {
            const dtDetailTri& t = tile->detailTris[pd.triBase + j];
            const float* v[3];
            // Indices below vertCount name the polygon's own corners, the rest count on into
            // detailVerts. With vertCount 4, index 6 is detail vertex vertBase + 2.
            for (int k = 0; k < 3; ++k)
                v[k] = t.v[k] < poly->vertCount
                           ? &tile->verts[poly->verts[t.v[k]] * 3]
                           : &tile->detailVerts[(pd.vertBase + (t.v[k] - poly->vertCount)) * 3];
            float h;
            if (heightOnTriangle(q, v[0], v[1], v[2], h) &&
                std::fabs(q[1] - h) < std::fabs(q[1] - detail)) {
                detail = h;
                detailFound = true;
            }
        }
    }
    float terrain = inf;
    bool terrainFound = false;
    if (m_Heightmaps) {
        NavTerrainHeightServices& terrains = NavTerrainHeightServicesSlot().Get();
        for (const HeightmapData& hm : *m_Heightmaps) {
            float h;
            if (terrains.GetInterpolatedHeight(hm.terrainData, hm.position, q, &h) &&
                std::fabs(h - q[1]) < std::fabs(terrain - q[1])) {
                terrain = h;
                terrainFound = true;
            }
        }
    }
    // On equal distances the terrain wins, because the comparison is strict.
    if (detailFound && terrainFound) {
        *height = std::fabs(detail - q[1]) < std::fabs(terrain - q[1]) ? detail : terrain;
        return NAV_SUCCEEDED;
    }
    if (detailFound || terrainFound) {
        *height = detailFound ? detail : terrain;
        return NAV_SUCCEEDED;
    }
    *height = pos[1];
    return NAV_FAILED;
}
