/*
 * Cuts obstacle volumes out of the ground polygons of one tile and swaps the result into the mesh.
 * Carve drives the steps: BuildHull makes planes from each obstacle, TileToCarveMesh loads the
 * polygons, CarveMesh does the cutting and BuildTileData packs a new tile block. Between loading
 * and packing, coordinates are relative to the tile centre, so hulls and vertices must be given
 * the same centre. The source tile has to stay in place until packing is done, since areas, detail
 * meshes and off-mesh links are copied from it.
 */
#include "NavMesh/NavMeshCarving.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

namespace NavMeshCarving {

// Each plane is a normal and an offset d, and a point x is inside the hull when n·x + d <= 0 for
// all of them. Each obstacle axis yields two opposite planes, pushed outward by the agent's size.
bool BuildHull(const NavCarveObstacle& o, const float* center, float r, float h, CarveHull& hull) {
    hull.planes.clear();
    const float p[3] = {o.position[0] - center[0], o.position[1] - center[1],
                        o.position[2] - center[2]};
    float unit[3][3];
    for (int k = 0; k < 3; ++k) {
        const float* a = o.axes[k];
        const float len2 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        // This is a squared length, so axes shorter than about 0.0001 are refused before the
        // division.
        if (len2 < 9.99999905e-9f)
            return false;
        const float len = std::sqrt(len2);
        const float n[3] = {a[0] / len, a[1] / len, a[2] / len};
        std::memcpy(unit[k], n, sizeof(n));
        const float e = o.halfExtents[k];
        // P0 lies on the low face and P1 on the high one, each shifted against or along the
        // normal. For axis (1,0,0), position 2, half extent 1 and r 0.5, P0.x is 0.5 and P1.x is
        // 3.5. Vertically the hull grows by h downward only, so ground is carved where an agent
        // standing on it would reach up into the obstacle.
        const float P0[3] = {p[0] - a[0] * e + (n[0] > 0 ? -r : r),
                             p[1] - a[1] * e + (n[1] > 0 ? -h : 0.0f),
                             p[2] - a[2] * e + (n[2] > 0 ? -r : r)};
        const float P1[3] = {p[0] + a[0] * e + (n[0] < 0 ? -r : r),
                             p[1] + a[1] * e + (n[1] < 0 ? -h : 0.0f),
                             p[2] + a[2] * e + (n[2] < 0 ? -r : r)};
        hull.planes.push_back({-n[0], -n[1], -n[2], n[0] * P0[0] + n[1] * P0[1] + n[2] * P0[2]});
        hull.planes.push_back({n[0], n[1], n[2], -(n[0] * P1[0] + n[1] * P1[1] + n[2] * P1[2])});
    }
    for (int w = 0; w < 3; ++w) {
        // The grown planes of a rotated box meet in long sharp corners, which a pair of planes on
        // each world axis trims to the grown bounds. The pair is left out when an obstacle axis
        // lies within about 10 degrees of that world axis, since its own planes already do nearly
        // the same.
        bool aligned = false;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(unit[k][w]) > 0.9848077f)
                aligned = true;
        if (aligned)
            continue;
        const float g = w == 1 ? h : r, g2 = w == 1 ? 0.0f : r;
        float W[3] = {0, 0, 0};
        W[w] = 1;
        const float mn = o.boundsMin[w] - center[w] - g, mx = o.boundsMax[w] - center[w] + g2;
        hull.planes.push_back({-W[0], -W[1], -W[2], mn});
        hull.planes.push_back({W[0], W[1], W[2], -mx});
    }
    return true;
}

int TileToCarveMesh(const dtMeshTile* tile, CarveMesh& mesh, const float* center) {
    if (!tile || !tile->header)
        return 0;
    const dtTileHeader& h = *tile->header;
    mesh.Reserve(h.vertCount, h.polyCount);
    // Vertices go in by tile order because the polygons below pass their tile indices unchanged.
    for (int i = 0; i < h.vertCount; ++i) {
        const float* v = &tile->verts[i * 3];
        if (!mesh.AddVertex({v[0] - center[0], v[1] - center[1], v[2] - center[2]}))
            return 1; // full: the carve will not run
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtTilePoly& p = tile->polys[i];
        // Off-mesh link polygons stay out of the cutting; BuildTileData copies them from the
        // source. The index i goes along so that each carved piece can find its source polygon
        // again.
        if (p.type() == NAV_POLYTYPE_GROUND)
            mesh.AddPolygon(p.verts, i, p.vertCount);
    }
    return 1;
}

namespace {
bool near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}
} // namespace

// Works in two passes: the first counts links and detail data to size one block, the second fills
// it. Both choose the detail case by the same conditions; if one is changed alone, the writes no
// longer fit the reserved sections.
unsigned char* BuildTileData(int& outSize, const CarveMesh& carved, const dtMeshTile* source,
                             const float* center) {
    outSize = 0;
    const std::vector<CarvePoly>& polys = carved.GetPolygons();
    const std::vector<int32_t>& sources = carved.GetSources();
    const std::vector<CarveVec>& cverts = carved.GetVertices();
    const int n = static_cast<int>(polys.size());
    if (n > kMaxPolygons) {
        ONDRA_ERROR(FormatString(
            "NavMesh carving failed. Too many polygons created (%i where maximum is %i)", n,
            kMaxPolygons));
        return nullptr;
    }
    const dtTileHeader& sh = *source->header;
    const int t = sh.offMeshLinkCount;
    const int m = static_cast<int>(cverts.size());
    const bool noDetail = (sh.flags & NAV_TILE_NO_DETAIL) != 0;
    // Four links are reserved per off-mesh link and one per polygon edge: two quads and one
    // off-mesh link give 4 + 8 = 12.
    int linkCount = 4 * t, detailVerts = 0, detailTris = 0;
    for (int i = 0; i < n; ++i) {
        linkCount += polys[size_t(i)].vertCount;
        const int src = sources[size_t(i)];
        const bool hasSourceDetail = src < sh.detailMeshCount;
        // A polygon with mark 1 gets a plain triangle fan, unless the tile carries the no-detail
        // flag; otherwise the detail mesh of its source is copied.
        if (!noDetail && polys[size_t(i)].mark == 1) {
            detailTris += polys[size_t(i)].vertCount - 2;
        } else if (hasSourceDetail) {
            detailVerts += source->detailMeshes[src].vertCount;
            detailTris += source->detailMeshes[src].triCount;
        }
    }
    dtTileHeader h = sh;
    // Carved vertices come first, then two end points per off-mesh link; polygons follow the same
    // pattern, ground first and links from n on.
    h.vertCount = m + 2 * t;
    h.polyCount = n + t;
    h.maxLinkCount = linkCount;
    h.detailMeshCount = n;
    h.detailVertCount = detailVerts;
    h.detailTriCount = detailTris;
    // No bounding-volume section is written, so the copied count must not survive.
    h.bvNodeCount = 0;
    h.offMeshLinkCount = t;
    h.offMeshBase = n;
    const size_t headerSize = sizeof(dtTileHeader);
    // The sections lie back to back in the order of these offsets; 12 is the size of three floats.
    const size_t vertsOff = headerSize, polysOff = vertsOff + size_t(h.vertCount) * 12;
    const size_t linksOff = polysOff + size_t(h.polyCount) * sizeof(dtTilePoly);
    const size_t dmOff = linksOff + size_t(h.maxLinkCount) * sizeof(dtPolyLink);
    const size_t dvOff = dmOff + size_t(h.detailMeshCount) * sizeof(dtDetailRange);
    const size_t dtOff = dvOff + size_t(h.detailVertCount) * 12;
    const size_t omOff = dtOff + size_t(h.detailTriCount) * sizeof(dtDetailTri);
    const size_t total = omOff + size_t(t) * sizeof(dtTileOffMeshLink);
    unsigned char* data = static_cast<unsigned char*>(navAlloc(total));
    if (!data)
        return nullptr;
    // The link section and the ranges of polygons without detail are not written below and rely on
    // this zero fill.
    std::memset(data, 0, total);
    std::memcpy(data, &h, sizeof(h));
    float* verts = reinterpret_cast<float*>(data + vertsOff);
    dtTilePoly* out = reinterpret_cast<dtTilePoly*>(data + polysOff);
    dtDetailRange* dm = reinterpret_cast<dtDetailRange*>(data + dmOff);
    float* dv = reinterpret_cast<float*>(data + dvOff);
    dtDetailTri* dt = reinterpret_cast<dtDetailTri*>(data + dtOff);
    dtTileOffMeshLink* om = reinterpret_cast<dtTileOffMeshLink*>(data + omOff);
    for (int i = 0; i < m; ++i) {
        verts[i * 3 + 0] = cverts[size_t(i)].x + center[0];
        verts[i * 3 + 1] = cverts[size_t(i)].y + center[1];
        verts[i * 3 + 2] = cverts[size_t(i)].z + center[2];
    }
    // The link end points are the last 2 * t vertices of the source and are already in world
    // space, so no centre is added.
    std::memcpy(&verts[m * 3], &source->verts[(sh.vertCount - 2 * t) * 3],
                sizeof(float) * 3 * size_t(2 * t));
    int vbase = 0, tbase = 0;
    for (int i = 0; i < n; ++i) {
        const CarvePoly& cp = polys[size_t(i)];
        const int src = sources[size_t(i)];
        const dtTilePoly& sp = source->polys[src];
        dtTilePoly& p = out[i];
        p.firstLink = NAV_LINK_NONE;
        p.vertCount = cp.vertCount;
        p.setArea(sp.area());
        p.setType(NAV_POLYTYPE_GROUND);
        // One flag bit per area: area 2 gives 4. From 32 on the shift would be undefined, so the
        // flags are 0.
        p.flags = sp.area() < 32 ? (1u << sp.area()) : 0u;
        for (int j = 0; j < cp.vertCount; ++j) {
            p.verts[j] = cp.verts[j];
            p.neis[j] = cp.neighbours[j];
            if (p.neis[j])
                continue;
            const float* va = &verts[cp.verts[j] * 3];
            const float* vb = &verts[cp.verts[(j + 1) % cp.vertCount] * 3];
            // An edge with no neighbour inside the tile is a portal to the next tile if it lies on
            // the border and runs in the direction that has the polygon on its inner side. With
            // bmax x = 10, the edge from z 4 to z 2 at x 10 gets side 0. An edge matching no side,
            // such as the rim of a hole, stays 0 and is a wall.
            if (vb[2] < va[2] && near(va[0], sh.bmax[0]) && near(vb[0], sh.bmax[0]))
                p.neis[j] = NAV_EXT_EDGE | 0;
            else if (vb[0] > va[0] && near(va[2], sh.bmax[2]) && near(vb[2], sh.bmax[2]))
                p.neis[j] = NAV_EXT_EDGE | 2;
            else if (vb[2] > va[2] && near(va[0], sh.bmin[0]) && near(vb[0], sh.bmin[0]))
                p.neis[j] = NAV_EXT_EDGE | 4;
            else if (vb[0] < va[0] && near(va[2], sh.bmin[2]) && near(vb[2], sh.bmin[2]))
                p.neis[j] = NAV_EXT_EDGE | 6;
        }
        const bool hasSourceDetail = src < sh.detailMeshCount;
        if (!noDetail && cp.mark == 1) {
            dm[i] = {0, static_cast<uint32_t>(tbase), 0, static_cast<uint16_t>(cp.vertCount - 2)};
            for (int j = 0; j + 2 < cp.vertCount; ++j) {
                dtDetailTri& tri = dt[tbase++];
                tri.v[0] = 0;
                tri.v[1] = static_cast<uint16_t>(j + 1);
                tri.v[2] = static_cast<uint16_t>(j + 2);
                // Two bits per triangle edge mark those on the polygon's outline. The middle edge
                // of a fan triangle is on it each time, the first only at the start and the third
                // only at the end: a quad gives 5 and 20, a single triangle 21.
                tri.edgeFlags =
                    static_cast<uint16_t>((j == 0 ? 1 : 0) + 4 + (j == cp.vertCount - 3 ? 16 : 0));
            }
        } else if (hasSourceDetail) {
            const dtDetailRange& sr = source->detailMeshes[src];
            dm[i] = {static_cast<uint32_t>(vbase), static_cast<uint32_t>(tbase), sr.vertCount,
                     sr.triCount};
            std::memcpy(&dv[vbase * 3], &source->detailVerts[sr.vertBase * 3],
                        sizeof(float) * 3 * sr.vertCount);
            for (int k = 0; k < sr.triCount; ++k) {
                dtDetailTri tri = source->detailTris[sr.triBase + k];
                if (noDetail) {
                    for (uint16_t& v : tri.v)
                        v = static_cast<uint16_t>(v + (cp.vertCount - sp.vertCount));
                    tri.edgeFlags = 0;
                }
                dt[tbase + k] = tri;
            }
            // Advances by the amounts the counting pass added for this polygon, so the next one
            // starts right behind it.
            vbase += sr.vertCount;
            tbase += sr.triCount;
        }
    }
    for (int k = 0; k < t; ++k) {
        const dtTilePoly& sp = source->polys[sh.offMeshBase + k];
        dtTilePoly& p = out[n + k];
        // The polygon is copied whole, then what depends on its new place is replaced: with m =
        // 20, link 1 uses vertices 22 and 23. The old link chain is dropped because its indices
        // belong to the source tile.
        p = sp;
        p.firstLink = NAV_LINK_NONE;
        p.verts[0] = static_cast<uint16_t>(m + 2 * k);
        p.verts[1] = static_cast<uint16_t>(m + 2 * k + 1);
        om[k] = source->offMeshLinks[k];
        om[k].poly = static_cast<uint16_t>(n + k);
    }
    outSize = static_cast<int>(total);
    return data;
}

void Carve(const dtMeshTile* tile, dtNavMesh& mesh,
           const std::vector<NavCarveObstacle>& obstacles) {
    if (obstacles.empty() || !tile || !tile->header)
        return;
    const dtTileHeader& h = *tile->header;
    const float center[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, (h.bmin[1] + h.bmax[1]) * 0.5f,
                             (h.bmin[2] + h.bmax[2]) * 0.5f};
    std::vector<CarveHull> hulls;
    for (const NavCarveObstacle& o : obstacles) {
        CarveHull hull;
        // An obstacle without a usable hull is left out and the others still carve.
        if (BuildHull(o, center, h.walkableRadius, h.walkableHeight, hull))
            hulls.push_back(std::move(hull));
    }
    CarveMesh carve;
    carve.Init((h.bmax[0] - h.bmin[0]) * 6.1035156e-5f);
    TileToCarveMesh(tile, carve, center);
    // A mesh that ran out of vertex indices keeps the pristine tile, like the polygon limit.
    if (carve.IsFull() || !carve.Carve(hulls) || carve.IsFull())
        return;
    carve.Finish();
    int size = 0;
    // Packing reads from the tile, so it must come before the erase; when it fails, the tile in
    // the mesh is still untouched.
    unsigned char* data = BuildTileData(size, carve, tile, center);
    if (!data)
        return;
    // The identifier is taken while the tile still exists and handed to the insert, so the new
    // tile keeps it.
    const dtTileId id = mesh.encodeTileId(tile);
    mesh.eraseTile(id);
    // With the free-data flag the mesh owns the block once the insert succeeds; after a failure it
    // still belongs to this function.
    if (navFailed(mesh.insertTile(data, size, NAV_TILE_FREE_DATA, id)))
        navFree(data);
}

} // namespace NavMeshCarving
