// A navigation tile set blob loaded as a mesh, then walked by queries: nearest polygons,
// path searches, corners, rays, slides, local polygons, wall edges, run-time links and the
// reload of a tile from the set.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../Runtime/NavMesh/NavRuntime/tests/NavTestMeshes.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

namespace {

// The blobs carry no mode byte, because the target hands its whole input to loadTileSet.
void writeSeeds(const char* directory) {
    using namespace navtest;
    std::vector<std::vector<uint8_t>> seeds;
    // Three tiles in one set, each with a different optional part: an off-mesh link in the first,
    // a bounding volume tree in the second, a blocked cell and no detail in the third.
    TileSpec a;
    a.offMesh.push_back({{2.5f, 0, 2.5f}, {12.5f, 0, 2.5f}, 0.5f, true, 2, 7});
    TileSpec b;
    b.x = 1;
    b.bvTree = true;
    TileSpec c;
    c.y = 1;
    c.noDetail = true;
    c.blocked.insert({1, 1});
    seeds.push_back(buildTileSet(SetSpec{}, {buildTile(a), buildTile(b), buildTile(c)}));
    TileSpec big;
    big.cells = 6;
    // A sloping floor: at x = 5, z = 5 the height is 0.25 - 0.1 = 0.15.
    big.height = [](float x, float z) { return 0.05f * x - 0.02f * z; };
    seeds.push_back(buildTileSet(SetSpec{}, {buildTile(big)}));
    seeds.push_back(buildTileSet(SetSpec{}, {}));
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(directory) + "/seed" + std::to_string(i);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
            std::fclose(f);
        }
    }
}

// Results are mostly fed onward rather than checked: the nearest polygons start the path search,
// and its path feeds the corners. The links it adds stay in the mesh, so a later walk can meet
// them.
void walk(dtNavMesh& mesh, dtNavMeshQuery& query) {
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    // The cap of eight bounds the work per input, however many tiles the mesh has room for.
    for (int i = 0; i < mesh.maxTiles() && i < 8; ++i) {
        const dtMeshTile* tile = mesh.tileAt(i);
        if (!tile->header)
            continue;
        const float* bmin = tile->header->bmin;
        const float* bmax = tile->header->bmax;
        // Two points inside the tile's bounds and well apart. For a tile from 0 to 10 on x and z
        // they are (3, 2) at the bottom and (8, 9) at the top.
        const float a[3] = {bmin[0] + (bmax[0] - bmin[0]) * 0.3f, bmin[1],
                            bmin[2] + (bmax[2] - bmin[2]) * 0.2f};
        const float b[3] = {bmin[0] + (bmax[0] - bmin[0]) * 0.8f, bmax[1],
                            bmin[2] + (bmax[2] - bmin[2]) * 0.9f};
        dtPolyId pa = 0, pb = 0;
        float na[3], nb[3];
        query.findNearestPoly(a, ext, filter, &pa, na);
        query.findNearestPoly(b, ext, filter, &pb, nb);
        float h;
        // These two calls come before the test for zero, so they are also tried with the id of a
        // polygon that was not found.
        query.polyHeight(pa, a, &h);
        // The result goes into na, so the searches and rays below start from this edge point, not
        // from the one findNearestPoly gave.
        query.nearestPointOnPolyEdge(pa, a, na);
        if (!pa || !pb)
            continue;
        dtPolyId path[64];
        int n = 0;
        dtStatus st = query.beginPathSearch(pa, pb, na, nb, filter);
        // At most 20 slices of 16, or 320 steps, so no input can keep the search going; it is
        // finished below whatever its status.
        for (int k = 0; k < 20 && navInProgress(st); ++k)
            st = query.continuePathSearch(16);
        query.finishPathSearch(path, &n, 64);
        float corners[8 * 3];
        unsigned char flags[8];
        dtPolyId ids[8];
        int nc = 0;
        // With no polygons in the path, the array holds nothing to read.
        if (n > 0)
            query.buildCornerPath(na, nb, path, n, corners, flags, ids, &nc, 8);
        float t, hit[3], normal[3];
        dtPolyId rayPath[32];
        int nr = 0;
        query.castRay(pa, na, nb, filter, &t, hit, normal, rayPath, &nr, 32);
        uint32_t lastFlags;
        float cost, endHeight;
        query.castCostRay(pa, na, nb, filter, &t, normal, &lastFlags, &cost, &endHeight);
        float slid[3];
        dtPolyId visited[16];
        int nv = 0;
        query.slideAlongSurface(pa, na, nb, filter, slid, visited, &nv, 16);
        dtPolyId local[16], parents[16];
        int nl = 0;
        query.collectLocalPolys(pa, na, 5.0f, filter, local, parents, &nl, 16);
        // Six floats a segment, two end points of three, for the 18 segments allowed in the calls
        // below.
        float segs[18 * 6];
        dtPolyId segIds[18];
        int ns = 0;
        query.collectPolyEdges(pa, filter, segs, segIds, &ns, 18);
        // Runs the same query without the optional id array.
        query.collectPolyEdges(pb, filter, segs, nullptr, &ns, 18);
        const dtPolyId link = mesh.addRuntimeOffMeshLink(na, nb, 1, 1, 3);
        if (link) {
            float s[3], e[3];
            mesh.offMeshLinkEndPoints(pa, link, s, e);
            mesh.setOffMeshLinkCostOverride(link, 2.0f);
        }
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        writeSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dtNavMesh* mesh = dtNavMesh::create();
    if (!mesh)
        return 0;
    // The status is ignored on purpose of coverage: a refused blob still goes on to the queries,
    // with whatever the mesh then holds.
    mesh->loadTileSet(data, size);
    if (dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, 256)) {
        walk(*mesh, *query);
        // The size test comes first because the reload names tile 0. Only a successful reload
        // earns a second walk.
        if (mesh->maxTiles() > 0 && navSucceeded(mesh->reloadTileFromSet(data, size, 0)))
            walk(*mesh, *query);
        // The query was created over the mesh, so it is destroyed first.
        mesh->clearRuntimeOffMeshLinks();
        dtNavMeshQuery::destroy(query);
    }
    dtNavMesh::destroy(mesh);
    return 0;
}
