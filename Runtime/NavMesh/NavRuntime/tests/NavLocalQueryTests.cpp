#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavTestMeshes.h"

namespace TARNWICK_TEST_UNIT {

using navtest::SetSpec;
using navtest::TileSpec;

struct Local {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    explicit Local(const TileSpec& t) {
        const std::vector<uint8_t> blob = navtest::buildTileSet(SetSpec{}, {navtest::buildTile(t)});
        mesh = dtNavMesh::create();
        mesh->loadTileSet(blob.data(), blob.size());
        query = dtNavMeshQuery::create(mesh, 512);
    }
    ~Local() {
        dtNavMeshQuery::destroy(query);
        dtNavMesh::destroy(mesh);
    }
    dtPolyId at(float x, float z) const {
        const float p[3] = {x, 0, z}, e[3] = {0.1f, 2, 0.1f};
        dtPolyId id = 0;
        query->findNearestPoly(p, e, dtQueryFilter(), &id, nullptr);
        return id;
    }
};

// 4 x 4 cells of 2.5 m; the column x = 2 is a wall.
TileSpec walled() {
    TileSpec t;
    t.cells = 4;
    for (int j = 0; j < 4; ++j)
        t.blocked.insert({2, j});
    return t;
}

TEST(NavCorners, SinglePolygonMissingNeighbourAndSmallBuffers) {
    Local w(walled());
    const dtPolyId a = w.at(1, 1);
    const float s[3] = {1, 0, 1}, e[3] = {2, 0, 2};
    float c[4 * 3];
    unsigned char f[4];
    dtPolyId ids[4];
    int n = 0;
    ASSERT_EQ(w.query->buildCornerPath(s, e, &a, 1, c, f, ids, &n, 4), NAV_SUCCEEDED);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(f[0], NAV_CORNER_START);
    EXPECT_EQ(f[1], NAV_CORNER_END);
    EXPECT_EQ(ids[1], 0u);
    // Both positions equal: a single end corner.
    ASSERT_EQ(w.query->buildCornerPath(s, s, &a, 1, c, f, ids, &n, 4), NAV_SUCCEEDED);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(f[0], NAV_CORNER_END);
    EXPECT_EQ(ids[0], 0u);
    // The second polygon no longer joins the first: the end is clamped to the first's edge.
    const dtPolyId broken[2] = {a, w.at(8.75f, 8.75f)};
    const float far[3] = {8.75f, 0, 8.75f};
    const dtStatus st = w.query->buildCornerPath(s, far, broken, 2, c, f, ids, &n, 4);
    EXPECT_EQ(st, NAV_SUCCEEDED | NAV_PARTIAL_PATH);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(c[3], 2.5f);
    EXPECT_FLOAT_EQ(c[5], 2.5f);
    EXPECT_EQ(ids[1], a);
    // A maximum of 1 ends at once with the buffer full.
    EXPECT_EQ(w.query->buildCornerPath(s, e, &a, 1, c, f, ids, &n, 1),
              NAV_SUCCEEDED | NAV_BUFFER_FULL);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w.query->buildCornerPath(s, e, broken, 0, c, f, ids, &n, 4),
              NAV_FAILED | NAV_BAD_PARAM);
    // With a maximum of 1 the one corner still takes what the walk makes of it: the end it
    // coincides with, or the partial path's report.
    ASSERT_EQ(w.query->buildCornerPath(s, s, &a, 1, c, f, ids, &n, 1),
              NAV_SUCCEEDED | NAV_BUFFER_FULL);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(f[0], NAV_CORNER_END);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(w.query->buildCornerPath(s, far, broken, 2, c, f, ids, &n, 1),
              NAV_SUCCEEDED | NAV_PARTIAL_PATH | NAV_BUFFER_FULL);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(f[0], NAV_CORNER_START);
}

TEST(NavCorners, FunnelTurnsAroundTheWallEnd) {
    TileSpec t;
    t.cells = 4;
    t.blocked = {{2, 0}, {2, 1}, {2, 2}}; // a wall open at the top row
    Local w(t);
    const float s[3] = {1, 0, 1}, e[3] = {9, 0, 1};
    const dtPolyId a = w.at(1, 1), b = w.at(9, 1);
    dtPolyId path[32];
    int np = 0;
    dtStatus st = w.query->beginPathSearch(a, b, s, e, dtQueryFilter());
    while (navInProgress(st))
        st = w.query->continuePathSearch(100);
    ASSERT_EQ(w.query->finishPathSearch(path, &np, 32), NAV_SUCCEEDED);
    float c[8 * 3];
    unsigned char f[8];
    int n = 0;
    ASSERT_EQ(w.query->buildCornerPath(s, e, path, np, c, f, nullptr, &n, 8), NAV_SUCCEEDED);
    // The polygon path may bend early (A* over edge points); the funnel always ends round both
    // ends of the wall's top.
    ASSERT_GE(n, 4);
    EXPECT_FLOAT_EQ(c[(n - 3) * 3], 5.0f);
    EXPECT_FLOAT_EQ(c[(n - 3) * 3 + 2], 7.5f);
    EXPECT_FLOAT_EQ(c[(n - 2) * 3], 7.5f);
    EXPECT_FLOAT_EQ(c[(n - 2) * 3 + 2], 7.5f);
    EXPECT_EQ(f[n - 1], NAV_CORNER_END);
    EXPECT_EQ(f[0], NAV_CORNER_START);
}

TEST(NavRays, CastRayInsideAndAgainstAWall) {
    TileSpec t = walled();
    t.height = [](float x, float z) { return 0.1f * x + 0.2f * z; };
    Local w(t);
    const dtPolyId a = w.at(1, 1);
    float tt, hit[3], normal[3];
    dtPolyId path[8];
    int n = 0;
    const float s[3] = {1, 0, 1}, inside[3] = {2, 0, 2};
    ASSERT_EQ(w.query->castRay(a, s, inside, dtQueryFilter(), &tt, hit, normal, path, &n, 8),
              NAV_SUCCEEDED);
    EXPECT_EQ(tt, FLT_MAX);
    EXPECT_EQ(n, 1);
    const float wall[3] = {9, 0, 3};
    ASSERT_EQ(w.query->castRay(a, s, wall, dtQueryFilter(), &tt, hit, normal, path, &n, 8),
              NAV_SUCCEEDED);
    EXPECT_LT(tt, 1.0f);
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(std::sqrt(normal[0] * normal[0] + normal[2] * normal[2]), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(normal[0], -1.0f); // facing back toward the ray
    EXPECT_FLOAT_EQ(hit[0], 5.0f);
    EXPECT_NEAR(hit[1], 0.1f * 5.0f + 0.2f * hit[2], 1e-5f); // on the wall edge
    EXPECT_EQ(w.query->castRay(0, s, wall, dtQueryFilter(), &tt, hit, normal, path, &n, 8),
              NAV_FAILED | NAV_BAD_PARAM);
}

TEST(NavRays, CostRayReachesTheEnd) {
    TileSpec t;
    t.cells = 4;
    t.area = [](int, int) { return 3; };
    Local w(t);
    dtQueryFilter f;
    f.areaCost[3] = 2.5f;
    const float s[3] = {1, 0, 1}, e[3] = {9, 0, 4};
    float tt, normal[3], cost, h;
    uint32_t flags;
    ASSERT_EQ(w.query->castCostRay(w.at(1, 1), s, e, f, &tt, normal, &flags, &cost, &h),
              NAV_SUCCEEDED);
    EXPECT_EQ(tt, 1.0f);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
    EXPECT_NEAR(cost, std::sqrt(64.0f + 9.0f) * 2.5f, 1e-4f);
    EXPECT_EQ(flags, 1u << 3);
    f.includeMask = 0;
    ASSERT_EQ(w.query->castCostRay(w.at(1, 1), s, e, f, &tt, normal, &flags, &cost, &h),
              NAV_SUCCEEDED);
    EXPECT_EQ(cost, FLT_MAX);
    EXPECT_EQ(tt, 0.0f);
}

TEST(NavSurface, SlideIntoAWallAndCollectEdges) {
    Local w(walled());
    const dtPolyId a = w.at(1, 1);
    const float s[3] = {1, 0, 1}, e[3] = {9, 0, 1};
    float out[3];
    dtPolyId visited[8];
    int n = 0;
    ASSERT_EQ(w.query->slideAlongSurface(a, s, e, dtQueryFilter(), out, visited, &n, 8),
              NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(visited[0], a);
    EXPECT_EQ(visited[1], w.at(3.75f, 1.25f));

    // A lone polygon: one wall per edge.
    TileSpec lone;
    lone.cells = 1;
    Local one(lone);
    float segs[8 * 6];
    dtPolyId ids[8];
    int ns = 0;
    ASSERT_EQ(one.query->collectPolyEdges(one.at(5, 5), dtQueryFilter(), segs, nullptr, &ns, 8),
              NAV_SUCCEEDED);
    EXPECT_EQ(ns, 4);
    // With ids: inner portals carry their neighbour.
    ASSERT_EQ(w.query->collectPolyEdges(a, dtQueryFilter(), segs, ids, &ns, 8), NAV_SUCCEEDED);
    int portals = 0;
    for (int i = 0; i < ns; ++i)
        portals += ids[i] != 0;
    EXPECT_EQ(portals, 2);
    EXPECT_EQ(w.query->collectPolyEdges(a, dtQueryFilter(), segs, ids, &ns, 1),
              NAV_SUCCEEDED | NAV_BUFFER_FULL);
}

TEST(NavSurface, LocalPolysStayWithinTheRadius) {
    Local w(walled());
    const dtPolyId a = w.at(1, 1);
    const float c[3] = {1, 0, 1};
    dtPolyId ids[16], parents[16];
    int n = 0;
    ASSERT_EQ(w.query->collectLocalPolys(a, c, 2.0f, dtQueryFilter(), ids, parents, &n, 16),
              NAV_SUCCEEDED);
    EXPECT_EQ(n, 3); // itself, the cell to +x and the cell to +z
    EXPECT_EQ(parents[0], 0u);
    EXPECT_EQ(parents[1], a);
    ASSERT_EQ(w.query->collectLocalPolys(a, c, 2.0f, dtQueryFilter(), ids, parents, &n, 2),
              NAV_SUCCEEDED | NAV_BUFFER_FULL);
}

TEST(NavSurface, LocalPolysWalkOnUntilTheSmallPoolIsSpent) {
    // 10 x 10 cells of 1 m, all within the radius: the walk from a corner keeps expanding, at most
    // 48 polygons waiting at once, until every one of the small pool's 64 nodes is taken.
    TileSpec fine;
    fine.cells = 10;
    Local w(fine);
    const dtPolyId a = w.at(0.5f, 0.5f);
    ASSERT_NE(a, 0u);
    const float c[3] = {0.5f, 0, 0.5f};
    dtPolyId ids[128], parents[128];
    int n = 0;
    ASSERT_EQ(w.query->collectLocalPolys(a, c, 50.0f, dtQueryFilter(), ids, parents, &n, 128),
              NAV_SUCCEEDED);
    EXPECT_EQ(n, 64);
    // Every result but the first was reached from one found before it.
    for (int i = 1; i < n; ++i) {
        bool earlier = false;
        for (int j = 0; j < i; ++j)
            earlier = earlier || ids[j] == parents[i];
        EXPECT_TRUE(earlier) << i;
    }
}

} // namespace TARNWICK_TEST_UNIT
