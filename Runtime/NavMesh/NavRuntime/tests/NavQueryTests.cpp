/*
 * Checks path search and polygon queries on small grid meshes built in memory. World turns tile
 * blobs into a loaded mesh and a query, and its path helper runs the begin, continue and finish
 * sequence that the search requires, in short slices. The tests compare status bits as well as
 * polygons, because a partial, truncated or node-starved search still counts as a success.
 * Expected values follow from the cell sizes, so changing a TileSpec means recomputing the points
 * and polygons named in that test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/NavRuntime/NavNodePool.h"
#include "NavTestMeshes.h"

namespace TARNWICK_TEST_UNIT {

using navtest::SetSpec;
using navtest::TileSpec;

// Owns a mesh and the query that searches it. The destructor frees both raw pointers, so build it
// in place and never copy it.
struct World {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    explicit World(const std::vector<std::vector<uint8_t>>& tiles, int maxNodes = 2048,
                   SetSpec set = {}) {
        const std::vector<uint8_t> blob = navtest::buildTileSet(set, tiles);
        mesh = dtNavMesh::create();
        status = mesh->loadTileSet(blob.data(), blob.size());
        query = dtNavMeshQuery::create(mesh, maxNodes);
    }
    ~World() {
        // The query was created on the mesh, so it goes first, while the mesh still exists.
        dtNavMeshQuery::destroy(query);
        dtNavMesh::destroy(mesh);
    }
    // Looks up the polygon under a point at height 0. The extents of 0.1 keep the lookup out of
    // the next cell unless the point is close to an edge, and the 2 in height leaves room for
    // sloped meshes. The default filter is used whatever filter the test searches with; 0 means
    // that no polygon was found.
    dtPolyId polyAt(float x, float z) const {
        const float p[3] = {x, 0, z}, e[3] = {0.1f, 2, 0.1f};
        dtPolyId id = 0;
        query->findNearestPoly(p, e, dtQueryFilter(), &id, nullptr);
        return id;
    }
    // Drives a whole sliced search between the polygons under s and e. When beginPathSearch fails
    // the loop does not start but finishPathSearch still runs, so the caller sees the status of
    // the last step, not of the first. The result is cut to the count the query wrote.
    std::vector<dtPolyId> path(const float* s, const float* e, const dtQueryFilter& f,
                               dtStatus* finish = nullptr, int maxPath = 256) {
        const dtPolyId a = polyAt(s[0], s[2]), b = polyAt(e[0], e[2]);
        std::vector<dtPolyId> out(maxPath);
        int n = 0;
        dtStatus st = query->beginPathSearch(a, b, s, e, f);
        while (navInProgress(st))
            st = query->continuePathSearch(10);
        st = query->finishPathSearch(out.data(), &n, maxPath);
        if (finish)
            *finish = st;
        out.resize(n);
        return out;
    }
    dtStatus status = 0;
};

// Links live in two places: a chain of indices in the tile's link array, ended by NAV_LINK_NONE,
// and a separate list for links added at run time. Both are searched, or a step over a runtime
// link would be reported as unlinked. The answer holds for one direction only.
bool linked(const dtNavMesh& mesh, dtPolyId from, dtPolyId to) {
    const dtMeshTile* t;
    const dtTilePoly* p;
    if (!navFailed(mesh.resolvePoly(from, &t, &p)))
        for (uint32_t i = p->firstLink; i != NAV_LINK_NONE; i = t->links[i].next)
            if (t->links[i].target == to)
                return true;
    const dtMeshTile* tile = mesh.tileFromId(from);
    for (const dtPolyLink* l = mesh.firstRuntimeLink(tile, from); l;
         l = mesh.nextRuntimeLink(tile, l))
        if (l->target == to)
            return true;
    return false;
}

TEST(NavNodePool, FullPoolAndHeapOrder) {
    dtSearchNodePool pool(4, 2);
    for (dtPolyId id = 1; id <= 4; ++id)
        ASSERT_NE(pool.obtain(id), nullptr);
    // The pool holds four nodes, so a fifth id gets null and the count stays at 4. An id already
    // present still gets its own node although the pool is full.
    EXPECT_EQ(pool.obtain(99), nullptr);
    EXPECT_EQ(pool.inUse(), 4);
    EXPECT_NE(pool.find(3), nullptr);
    EXPECT_EQ(pool.obtain(2), pool.find(2));
    pool.clear();
    EXPECT_EQ(pool.find(3), nullptr);

    dtSearchNodeHeap heap(8);
    dtSearchNode nodes[5] = {};
    const float totals[5] = {5, 3, 8, 1, 4};
    for (int i = 0; i < 5; ++i) {
        nodes[i].total = totals[i];
        heap.push(&nodes[i]);
    }
    nodes[2].total = 0.5f; // lowered: moves toward the root
    heap.modify(&nodes[2]);
    nodes[4].total = 9.0f; // raised: not moved down
    heap.modify(&nodes[4]);
    // After the two changes the totals are 5, 3, 0.5, 1 and 9, so the three smallest come out as
    // nodes 2, 3 and 1.
    EXPECT_EQ(heap.pop(), &nodes[2]);
    EXPECT_EQ(heap.pop(), &nodes[3]);
    EXPECT_EQ(heap.pop(), &nodes[1]);
}

TEST(NavQuery, StartEqualsEndAndExcludedStart) {
    TileSpec t;
    t.cells = 4;
    World w({navtest::buildTile(t)});
    const float s[3] = {1, 0, 1};
    dtStatus st;
    const std::vector<dtPolyId> one = w.path(s, s, dtQueryFilter(), &st);
    EXPECT_EQ(st, NAV_SUCCEEDED);
    ASSERT_EQ(one.size(), 1u);
    dtQueryFilter none;
    none.includeMask = 0;
    const dtPolyId a = w.polyAt(1, 1);
    const float e[3] = {9, 0, 9};
    // A valid start that the filter excludes fails without NAV_BAD_PARAM; the id 0 in the next
    // check is a bad argument and does set it.
    EXPECT_EQ(w.query->beginPathSearch(a, w.polyAt(9, 9), s, e, none), NAV_FAILED);
    EXPECT_EQ(w.query->beginPathSearch(0, a, s, e, dtQueryFilter()), NAV_FAILED | NAV_BAD_PARAM);
    // A mask that admits nothing in the box still succeeds, with no polygon.
    dtPolyId id = 123;
    const float ext[3] = {1, 1, 1};
    EXPECT_EQ(w.query->findNearestPoly(s, ext, none, &id, nullptr), NAV_SUCCEEDED);
    EXPECT_EQ(id, 0u);
}

TEST(NavQuery, UnreachableGoalGivesThePartialPathToTheLowestHeuristic) {
    TileSpec t;
    t.cells = 4;
    for (int j = 0; j < 4; ++j)
        t.blocked.insert({2, j}); // a wall column
    // Cells are 2.5 wide and column 2 covers x from 5 to 7.5, so the goal at x = 9 is cut off. The
    // closest reachable cell is column 1 of row 0, with its centre at (3.75, 1.25).
    World w({navtest::buildTile(t)});
    const float s[3] = {1, 0, 1}, e[3] = {9, 0, 1};
    dtStatus st;
    const std::vector<dtPolyId> p = w.path(s, e, dtQueryFilter(), &st);
    EXPECT_EQ(st, NAV_SUCCEEDED | NAV_PARTIAL_PATH);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), w.polyAt(6.25f - 2.5f, 1.25f)); // the cell beside the wall nearest the goal
}

TEST(NavQuery, NodeExhaustionStillFinishes) {
    TileSpec t;
    t.cells = 8;
    t.size = 40;
    SetSpec set;
    set.tileWidth = set.tileHeight = 40;
    // Eight nodes cannot hold this route: going between opposite corner cells through shared edges
    // takes at least 15 polygons.
    World w({navtest::buildTile(t)}, 8, set);
    const float s[3] = {1, 0, 1}, e[3] = {39, 0, 39};
    dtStatus st;
    const std::vector<dtPolyId> p = w.path(s, e, dtQueryFilter(), &st);
    EXPECT_TRUE(st & NAV_NODES_EXHAUSTED);
    EXPECT_TRUE(st & NAV_SUCCEEDED);
    EXPECT_FALSE(p.empty());
    // A short buffer is reported full.
    World w2({navtest::buildTile(t)}, 2048, set);
    // With 2048 nodes the route is found, but its 15 or more polygons do not fit in 3 entries.
    w2.path(s, e, dtQueryFilter(), &st, 3);
    EXPECT_TRUE(st & NAV_BUFFER_FULL);
}

TEST(NavQuery, RandomMeshPathsAreChainsOfAdjacentAdmittedPolygons) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        TileSpec t;
        t.cells = 8;
        t.size = 16;
        for (int k = 0; k < 14; ++k)
            t.blocked.insert({int(rng() % 8), int(rng() % 8)});
        std::vector<int> areas(64);
        for (int& a : areas)
            a = int(rng() % 3);
        // The table is captured by value, so the copy of the spec made for the right tile carries
        // its own areas.
        t.area = [areas](int i, int j) { return areas[j * 8 + i]; };
        TileSpec right = t;
        right.x = 1;
        World w({navtest::buildTile(t), navtest::buildTile(right)});
        dtQueryFilter f;
        // A polygon's flag is 1 shifted by its area, so this admits areas 0 and 1 and shuts out
        // area 2. Area 1 stays passable at three times the cost.
        f.includeMask = (1u << 0) | (1u << 1);
        f.areaCost[1] = 3.0f;
        for (int q = 0; q < 10; ++q) {
            const float s[3] = {float(rng() % 16) + 0.5f, 0, float(rng() % 16) + 0.5f};
            const float e[3] = {float(rng() % 32) + 0.5f, 0, float(rng() % 16) + 0.5f};
            const dtPolyId a = w.polyAt(s[0], s[2]), b = w.polyAt(e[0], e[2]);
            // An excluded start would make beginPathSearch fail, so it is skipped. An excluded or
            // unreachable goal is kept, since the search must then still succeed with a partial
            // path.
            if (!a || !b || !w.query->admitsPoly(a, f))
                continue;
            std::vector<dtPolyId> out(256);
            int n = 0;
            dtStatus st = w.query->beginPathSearch(a, b, s, e, f);
            while (navInProgress(st))
                st = w.query->continuePathSearch(7);
            ASSERT_TRUE(navSucceeded(w.query->finishPathSearch(out.data(), &n, 256)));
            ASSERT_GT(n, 0);
            EXPECT_EQ(out[0], a);
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(w.query->admitsPoly(out[i], f));
            for (int i = 0; i + 1 < n; ++i)
                EXPECT_TRUE(linked(*w.mesh, out[i], out[i + 1])) << round << " " << i;
        }
    }
}

TEST(NavQuery, RuntimeLinksOneWayAndTwoWay) {
    TileSpec t;
    t.cells = 4;
    for (int j = 0; j < 4; ++j)
        t.blocked.insert({2, j});
    for (int twoWay : {0, 1}) {
        World w({navtest::buildTile(t)});
        const float left[3] = {3.75f, 0, 6.25f}, right[3] = {8.75f, 0, 6.25f};
        const dtPolyId link = w.mesh->addRuntimeOffMeshLink(left, right, 0, twoWay, 0);
        ASSERT_NE(link, 0u);
        dtStatus st;
        const std::vector<dtPolyId> there = w.path(left, right, dtQueryFilter(), &st);
        EXPECT_EQ(st, NAV_SUCCEEDED);
        // The wall fills its whole column, so the only way across is ground cell, link, ground
        // cell.
        ASSERT_EQ(there.size(), 3u);
        EXPECT_EQ(there[1], link);
        // Back from a point beside the link's end toward a point beside its start.
        const float from[3] = {9.5f, 0, 7.0f}, to[3] = {3.0f, 0, 5.5f};
        // These points lie in the same two cells as the link's ends, so the return trip also takes
        // three polygons. With a one-way link it cannot cross and ends as a partial path.
        const std::vector<dtPolyId> back = w.path(from, to, dtQueryFilter(), &st);
        if (twoWay) {
            EXPECT_EQ(st, NAV_SUCCEEDED);
            ASSERT_EQ(back.size(), 3u);
            float corners[5 * 3];
            unsigned char flags[5];
            dtPolyId ids[5];
            int n = 0;
            ASSERT_TRUE(navSucceeded(
                w.query->buildCornerPath(from, to, back.data(), 3, corners, flags, ids, &n, 5)));
            // The off-mesh corner is the link's end point in the travel direction.
            bool sawOffMesh = false;
            // Travel runs from right to left here, so the flagged corner is at x = 8.75, the side
            // on which the link is entered.
            for (int i = 0; i < n; ++i)
                if (flags[i] & NAV_CORNER_OFFMESH) {
                    EXPECT_FLOAT_EQ(corners[i * 3], 8.75f);
                    sawOffMesh = true;
                }
            EXPECT_TRUE(sawOffMesh);
        } else {
            EXPECT_EQ(st, NAV_SUCCEEDED | NAV_PARTIAL_PATH);
        }
    }
}

TEST(NavQuery, HeightsNearestPointsAndPortals) {
    TileSpec t;
    t.cells = 2;
    t.height = [](float x, float) { return x * 0.1f; };
    // Both kinds of tile must give the same surface point: at x = 2 the slope of 0.1 gives 0.2,
    // whatever height is passed in. Only polyHeight depends on the detail triangles and fails
    // without them.
    for (bool noDetail : {false, true}) {
        t.noDetail = noDetail;
        TileSpec right = t;
        right.x = 1;
        World w({navtest::buildTile(t), navtest::buildTile(right)});
        const dtPolyId a = w.polyAt(2.5f, 2.5f);
        const float above[3] = {2.0f, 9.0f, 3.0f};
        float out[3];
        ASSERT_EQ(w.query->nearestPointOnPoly(a, above, out), NAV_SUCCEEDED);
        EXPECT_FLOAT_EQ(out[0], 2.0f);
        EXPECT_NEAR(out[1], 0.2f, 1e-5f) << noDetail;
        EXPECT_FLOAT_EQ(out[2], 3.0f);
        float h = 0;
        EXPECT_EQ(w.query->polyHeight(a, above, &h), noDetail ? NAV_FAILED : NAV_SUCCEEDED);
    }
    // t still has noDetail set from the last round of the loop, so both tiles here lack detail
    // triangles. The lambda changes a copy, which leaves t at x = 0.
    World w({navtest::buildTile(t), [&] {
                 TileSpec r = t;
                 r.x = 1;
                 return navtest::buildTile(r);
             }()});
    // These two cells meet at the tile seam, x = 10, and both span z from 0 to 5.
    const dtPolyId from = w.polyAt(7.5f, 2.5f), to = w.polyAt(12.5f, 2.5f);
    float l[3], r[3];
    unsigned char ft, tt;
    ASSERT_EQ(w.query->portalBetween(from, to, l, r, ft, tt), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(l[2], 5.0f); // the +x edge runs from z1 to z0
    EXPECT_FLOAT_EQ(r[2], 0.0f);
    // Limits 64 and 192 give the part of the edge between them.
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    w.mesh->resolvePoly(from, &tile, &poly);
    for (uint32_t i = poly->firstLink; i != NAV_LINK_NONE; i = tile->links[i].next)
        if (tile->links[i].target == to) {
            // Limits count in 255ths of the edge from its first vertex at z = 5, so 64 falls at
            // about 3.745 and 192 at about 1.235.
            tile->links[i].bmin = 64;
            tile->links[i].bmax = 192;
        }
    ASSERT_EQ(w.query->portalBetween(from, to, l, r, ft, tt), NAV_SUCCEEDED);
    EXPECT_NEAR(l[2], 5.0f - 5.0f * 64 / 255.0f, 1e-5f);
    EXPECT_NEAR(r[2], 5.0f - 5.0f * 192 / 255.0f, 1e-5f);
    // Neighbours within one tile share a portal too. The next pair is two cells apart, so no link
    // joins them and the call is refused.
    EXPECT_EQ(w.query->portalBetween(from, w.polyAt(2.5f, 2.5f) + 0, l, r, ft, tt), NAV_SUCCEEDED);
    EXPECT_EQ(w.query->portalBetween(w.polyAt(2.5f, 2.5f), to, l, r, ft, tt),
              NAV_FAILED | NAV_BAD_PARAM);

    // The nearest polygon in a box: found with every area admitted, none (id 0, still a
    // success) with a mask that admits no polygon.
    const float center[3] = {2.5f, 0.5f, 2.5f}, extents[3] = {1.0f, 2.0f, 1.0f};
    dtQueryFilter all;
    dtPolyId nearest = 0;
    float at[3];
    EXPECT_FALSE(navFailed(w.query->findNearestPoly(center, extents, all, &nearest, at)));
    EXPECT_EQ(nearest, w.polyAt(2.5f, 2.5f));
    dtQueryFilter none;
    none.includeMask = 0;
    // Starting from 1 shows that the query itself writes the 0.
    nearest = 1;
    EXPECT_FALSE(navFailed(w.query->findNearestPoly(center, extents, none, &nearest, at)));
    EXPECT_EQ(nearest, 0u);
}

} // namespace TARNWICK_TEST_UNIT
