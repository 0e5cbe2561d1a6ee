#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

#include "NavMesh/NavRuntime/NavAvoidance.h"
#include "NavMesh/NavRuntime/NavCorridor.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/NavRuntime/NavNeighbourGrid.h"
#include "NavMesh/NavRuntime/NavPathQueue.h"
#include "NavMesh/NavRuntime/NavWallBoundary.h"
#include "NavTestMeshes.h"

namespace TARNWICK_TEST_UNIT {

using navtest::SetSpec;
using navtest::TileSpec;

struct Mesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Mesh(const std::vector<std::vector<uint8_t>>& tiles, SetSpec set = {}) {
        const std::vector<uint8_t> blob = navtest::buildTileSet(set, tiles);
        mesh = dtNavMesh::create();
        EXPECT_EQ(mesh->loadTileSet(blob.data(), blob.size()), NAV_SUCCEEDED);
        query = dtNavMeshQuery::create(mesh, 512);
    }
    ~Mesh() {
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

TEST(NavAvoidance, CandidateCountsAndDegenerateCases) {
    dtAvoidanceSampler s;
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0}, desired[3] = {0.1f, 0, 0},
                fast[3] = {9, 0, 0};
    float out[3];
    dtAvoidanceParams p;
    EXPECT_EQ(s.sample(pos, 0.5f, 2.0f, vel, fast, out, p), 0);
    EXPECT_EQ(out[0], 9.0f); // unchanged even above the maximum speed
    const float other[3] = {3, 0, 0};
    s.addCircle(other, 0.5f, 0.5f, vel, vel);
    EXPECT_EQ(s.sample(pos, 0.5f, 0.0f, vel, desired, out, p), 0);
    EXPECT_EQ(out[0], 0.0f);
    struct Level {
        uint8_t sectors, rings, depth;
        int want;
    } levels[] = {{5, 2, 1, 11}, {7, 3, 3, 66}, {0, 9, 1, 5}, {7, 3, 0, 0}};
    for (const Level& l : levels) {
        p.sectorCount = l.sectors;
        p.ringCount = l.rings;
        p.refineDepth = l.depth;
        EXPECT_EQ(s.sample(pos, 0.5f, 2.0f, vel, desired, out, p), l.want);
    }
    // Depth 0 returns the biased centre.
    EXPECT_FLOAT_EQ(out[0], 0.1f * 0.7f);
    // A circle on the member's own position still samples (direction +x).
    dtAvoidanceSampler same;
    same.addCircle(pos, 0.5f, 0.5f, vel, vel);
    p = dtAvoidanceParams();
    EXPECT_EQ(same.sample(pos, 0.5f, 2.0f, vel, desired, out, p), 66);
}

TEST(NavAvoidance, TouchedWallBlocksVelocitiesIntoIt) {
    dtAvoidanceSampler s;
    // A wall along x at z = 0 touching the member, wound so that -z runs into it (walls face the
    // walkable side by their winding).
    const float a[3] = {5, 0, 0}, b[3] = {-5, 0, 0};
    s.addSegment(a, b);
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0}, into[3] = {0, 0, -1}, away[3] = {0, 0, 1};
    float out[3];
    dtAvoidanceParams p;
    p.centerBias = 0.0f; // sample all around the member, so that some candidates lead away
    s.sample(pos, 0.5f, 1.0f, vel, into, out, p);
    EXPECT_GT(out[2], 0.0f);
    s.sample(pos, 0.5f, 1.0f, vel, away, out, p);
    EXPECT_GT(out[2], 0.5f);
}

TEST(NavCorridor, Merges) {
    // C = 3, D = 4, E = 5, B = 2: sliding from C back into B.
    dtPolyId path[8] = {3, 4, 5};
    const dtPolyId visited[2] = {3, 2};
    int n = mergeCorridorStartMoved(path, 3, 8, visited, 2);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<dtPolyId>(path, path + n), (std::vector<dtPolyId>{2, 3, 4, 5}));
    dtPolyId p2[8] = {1, 2, 3};
    const dtPolyId v2[3] = {3, 6, 7};
    n = mergeCorridorEndMoved(p2, 3, 4, v2, 3);
    EXPECT_EQ(std::vector<dtPolyId>(p2, p2 + n), (std::vector<dtPolyId>{1, 2, 3, 6}));
    dtPolyId p3[8] = {1, 2, 3, 4, 5};
    const dtPolyId v3[3] = {1, 9, 4};
    n = mergeCorridorStartShortcut(p3, 5, 8, v3, 3);
    EXPECT_EQ(std::vector<dtPolyId>(p3, p3 + n), (std::vector<dtPolyId>{1, 9, 4, 5}));
    const dtPolyId none[1] = {42};
    EXPECT_EQ(mergeCorridorStartShortcut(p3, n, 8, none, 1), n);
    EXPECT_EQ(mergeCorridorEndMoved(p3, 0, 8, v3, 3), 0);
}

// However many polygons a slide visited, a merge keeps the path within its capacity; the
// start-moved merge keeps the newest visited polygons (the one under the position first).
TEST(NavCorridor, MergesNeverExceedTheCapacity) {
    const dtPolyId visited[5] = {3, 6, 7, 8, 9};
    struct Case {
        const char* name;
        int (*merge)(dtPolyId*, int, int, const dtPolyId*, int);
        int capacity;
        std::vector<dtPolyId> expected;
    } cases[] = {
        {"start moved", &mergeCorridorStartMoved, 2, {9, 8}},
        {"start moved, room for all", &mergeCorridorStartMoved, 8, {9, 8, 7, 6, 3, 4}},
        {"end moved", &mergeCorridorEndMoved, 4, {1, 3, 6, 7}},
        {"shortcut", &mergeCorridorStartShortcut, 2, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guard words past the capacity catch a write beyond it.
        std::vector<dtPolyId> path(size_t(c.capacity) + 4, 777);
        const bool endMoved = c.merge == &mergeCorridorEndMoved;
        const bool shortcut = c.merge == &mergeCorridorStartShortcut;
        int n = 0;
        if (endMoved) {
            path[0] = 1, path[1] = 3, n = 2;
        } else if (shortcut) {
            path[0] = 1, path[1] = 3, n = 2;
        } else {
            path[0] = 3, path[1] = 4, n = 2;
        }
        const dtPolyId shortcutVisited[3] = {1, 5, 3};
        const int m = shortcut ? c.merge(path.data(), n, c.capacity, shortcutVisited, 3)
                               : c.merge(path.data(), n, c.capacity, visited, 5);
        ASSERT_LE(m, c.capacity);
        EXPECT_EQ(std::vector<dtPolyId>(path.begin(), path.begin() + m), c.expected);
        for (size_t k = size_t(c.capacity); k < path.size(); ++k)
            EXPECT_EQ(path[k], 777u) << k;
    }
}

// An off-mesh corner ends the corner list and is kept even by the position; crossing the link
// puts the member on its far end, on the landing polygon, and a link off the path is refused.
TEST(NavCorridor, OffMeshCornersEndTheListAndTheLinkIsCrossed) {
    TileSpec t;
    t.cells = 4;
    for (int j = 0; j < 4; ++j)
        t.blocked.insert({2, j});
    Mesh m({navtest::buildTile(t)});
    const float left[3] = {3.75f, 0, 6.25f}, right[3] = {8.75f, 0, 6.25f};
    const dtPolyId link = m.mesh->addRuntimeOffMeshLink(left, right, 0, 0, 0);
    ASSERT_NE(link, 0u);
    const float target[3] = {9.5f, 0, 8.5f};
    for (const bool onLinkStart : {false, true}) {
        SCOPED_TRACE(onLinkStart ? "standing by the link's start" : "walking toward it");
        // By the start: 0.005 short of it, well within the 0.01 of a skipped corner.
        const float start[3] = {onLinkStart ? 3.745f : 1.25f, 0, onLinkStart ? 6.25f : 1.25f};
        const dtPolyId from = m.at(start[0], start[2]), to = m.at(target[0], target[2]);
        dtStatus st = m.query->beginPathSearch(from, to, start, target, dtQueryFilter());
        while (navInProgress(st))
            st = m.query->continuePathSearch(10);
        dtPolyId path[32];
        int npath = 0;
        ASSERT_EQ(m.query->finishPathSearch(path, &npath, 32), NAV_SUCCEEDED);
        dtAgentCorridor c;
        ASSERT_TRUE(c.init(m.mesh, 256));
        c.reset(from, start);
        c.setCorridor(target, path, npath, false, m.query);
        float corners[8 * 3];
        unsigned char flags[8];
        dtPolyId polys[8];
        int n = 0;
        EXPECT_EQ(c.findCorners(corners, flags, polys, &n, 8, *m.query), NAV_SUCCEEDED);
        ASSERT_GE(n, 1);
        for (int i = 0; i + 1 < n; ++i)
            EXPECT_FALSE(flags[i] & NAV_CORNER_OFFMESH) << i;
        EXPECT_TRUE(flags[n - 1] & NAV_CORNER_OFFMESH);
        EXPECT_FLOAT_EQ(corners[(n - 1) * 3 + 0], 3.75f);
        EXPECT_EQ(polys[n - 1], link);
        if (onLinkStart)
            EXPECT_EQ(n, 1);

        const dtPolyId notOnPath = m.at(1.25f, 8.75f);
        float s[3], e[3];
        const int before = c.pathCount();
        EXPECT_FALSE(c.moveOverOffMeshLink(notOnPath, s, e, *m.query));
        EXPECT_EQ(c.pathCount(), before);
        ASSERT_TRUE(c.moveOverOffMeshLink(link, s, e, *m.query));
        EXPECT_FLOAT_EQ(e[0], 8.75f);
        EXPECT_FLOAT_EQ(c.position()[0], 8.75f);
        EXPECT_EQ(c.firstPoly(), m.at(8.75f, 6.25f));
        EXPECT_EQ(c.lastPoly(), to);
    }
}

TEST(NavCorridor, MovesCornersAndValidity) {
    TileSpec t;
    t.cells = 4;
    Mesh m({navtest::buildTile(t)});
    dtAgentCorridor c;
    ASSERT_TRUE(c.init(m.mesh, 256));
    const float start[3] = {1, 0, 1};
    const dtPolyId a = m.at(1, 1);
    c.reset(a, start);
    EXPECT_FALSE(c.isStale());
    const float up[3] = {1, 5, 1};
    c.movePosition(up, *m.query, dtQueryFilter());
    EXPECT_EQ(c.position()[1], 0.0f); // same x and z: nothing happens
    const dtPolyId path[3] = {a, m.at(3.75f, 1.25f), m.at(6.25f, 1.25f)};
    const float target[3] = {6, 0, 1};
    c.setCorridor(target, path, 3, false, m.query);
    EXPECT_TRUE(c.isValid());
    EXPECT_FALSE(c.isPartial());
    float corners[4 * 3];
    unsigned char flags[4];
    dtPolyId polys[4];
    int n = 0;
    EXPECT_EQ(c.findCorners(corners, flags, polys, &n, 4, *m.query), NAV_SUCCEEDED);
    ASSERT_EQ(n, 1); // the start corner lies on the position and is dropped
    EXPECT_FLOAT_EQ(corners[0], 6.0f);
    const float step[3] = {3.0f, 0, 1};
    c.movePosition(step, *m.query, dtQueryFilter());
    EXPECT_FLOAT_EQ(c.position()[0], 3.0f);
    EXPECT_EQ(c.firstPoly(), path[1]);
    EXPECT_EQ(c.pathCount(), 2);
    EXPECT_FALSE(c.optimizeTopology(*m.query, dtQueryFilter())); // 2 polygons: no search
    float s[3], e[3];
    EXPECT_FALSE(c.moveOverOffMeshLink(12345, s, e, *m.query));
    EXPECT_EQ(c.pathCount(), 2);
    dtQueryFilter none;
    none.includeMask = 0;
    c.checkValidity(*m.query, polys, n, none);
    EXPECT_FALSE(c.isValid());
    c.markStale(true);
    EXPECT_TRUE(c.isStale());
}

TEST(NavWallBoundary, KeepsTheNearestEight) {
    dtWallBoundary b;
    EXPECT_EQ(b.center()[0], FLT_MAX);
    float seg[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 9; i >= 1; --i) {
        seg[2] = float(i);
        b.addSegment(float(i), seg);
    }
    ASSERT_EQ(b.segmentCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.segmentDistance(i), float(i + 1));
    seg[2] = 100;
    b.addSegment(8.0f, seg); // equal to the eighth: dropped
    EXPECT_EQ(b.segment(7)[2], 8.0f);

    TileSpec t;
    t.cells = 4;
    t.area = [](int i, int) { return i == 1 ? 5 : 0; };
    Mesh m({navtest::buildTile(t)});
    dtQueryFilter f;
    f.includeMask = 1; // area 5 excluded: the portal toward it is a wall
    const float pos[3] = {1.25f, 0, 1.25f};
    b.update(m.at(1.25f, 1.25f), pos, 3.0f, *m.query, f);
    bool sawExcludedPortal = false;
    for (int i = 0; i < b.segmentCount(); ++i)
        if (b.segment(i)[0] == 2.5f && b.segment(i)[3] == 2.5f)
            sawExcludedPortal = true;
    EXPECT_TRUE(sawExcludedPortal);
    for (int i = 0; i < b.segmentCount(); ++i) {
        EXPECT_LE(b.segmentDistance(i), 3.0f * 3.0f); // farther walls are skipped
        if (i > 0)
            EXPECT_LE(b.segmentDistance(i - 1), b.segmentDistance(i));
    }
    // Every wall of the member's 2.5-wide cell is 1.25 away: a range of 1 keeps none of them.
    b.update(m.at(1.25f, 1.25f), pos, 1.0f, *m.query, f);
    EXPECT_EQ(b.segmentCount(), 0);
    b.update(m.at(1.25f, 1.25f), pos, 1.3f, *m.query, f);
    EXPECT_GT(b.segmentCount(), 0);
    EXPECT_EQ(b.center()[0], pos[0]);
    b.update(0, pos, 3.0f, *m.query, f);
    EXPECT_EQ(b.segmentCount(), 0);
    // A reset centre is so far away that any member's next distance test rebuilds.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.center()[i], FLT_MAX);
}

TEST(NavNeighbourGrid, ItemsCellsAndLimits) {
    dtNeighbourGrid* g = dtNeighbourGrid::create();
    ASSERT_TRUE(g->init(100000));
    EXPECT_EQ(g->poolSize(), 65535);
    ASSERT_TRUE(g->init(8));
    g->clear(1.0f, 1.0f);
    g->addItem(1, 0.5f, 0.5f, 2.5f, 1.5f); // 3 x 2 cells
    EXPECT_EQ(g->itemCount(), 6);
    g->addItem(2, 5.5f, 5.5f, 6.5f, 6.5f); // 4 cells, only 2 fit
    g->addItem(3, 9.5f, 9.5f, 9.5f, 9.5f);
    EXPECT_EQ(g->itemCount(), 8);
    uint16_t ids[8];
    EXPECT_EQ(g->queryItems(0, 0, 3, 3, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(g->queryItems(9, 9, 9.9f, 9.9f, ids, 8, 0), 0);
    EXPECT_EQ(g->queryItems(-50, -50, -40, -40, ids, 8, 0), 0);
    EXPECT_EQ(g->queryItems(5.6f, 5.6f, 5.7f, 5.7f, ids, 8, 0), 1);
    dtNeighbourGrid::destroy(g);
}

// A box with a corner that is not a number covers no cell: it is not entered, it does not
// widen the grid, and a query with one finds nothing; a query with no room reports nothing.
TEST(NavNeighbourGrid, BoxesThatAreNotNumbersCoverNoCell) {
    dtNeighbourGrid* g = dtNeighbourGrid::create();
    ASSERT_TRUE(g->init(16));
    g->clear(1.0f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    g->addItem(1, nan, 0.5f, 0.5f, 0.5f);
    g->addItem(2, 0.5f, 0.5f, 0.5f, nan);
    EXPECT_EQ(g->itemCount(), 0);
    g->addItem(3, 0.5f, 0.5f, 1.5f, 0.5f); // cells (0, 0) and (1, 0)
    ASSERT_EQ(g->itemCount(), 2);
    uint16_t ids[4] = {};
    EXPECT_EQ(g->queryItems(nan, 0, 1.9f, 0.9f, ids, 4, 0), 0);
    EXPECT_EQ(g->queryItems(0, 0, 1.9f, nan, ids, 4, 0), 0);
    EXPECT_EQ(g->queryItems(0, 0, 1.9f, 0.9f, ids, 0, 0), 0);
    // The grid's bounds are still the one item's two cells: an infinite box is cut to them.
    ASSERT_EQ(g->queryItems(-inf, -inf, inf, inf, ids, 4, 0), 1);
    EXPECT_EQ(ids[0], 3);
    // A cell size of infinity (a member of infinite velocity) makes every finite coordinate
    // cell 0 and an infinite one not a number.
    g->clear(inf, inf);
    g->addItem(4, -inf, 0.5f, 2.0f, 0.5f);
    EXPECT_EQ(g->itemCount(), 0);
    g->addItem(5, 0.5f, 0.5f, 2.0f, 0.5f);
    ASSERT_EQ(g->queryItems(-3.0f, -3.0f, 3.0f, 3.0f, ids, 4, 0), 1);
    EXPECT_EQ(ids[0], 5);
    dtNeighbourGrid::destroy(g);
}

// The direction flags pick the corner a query starts from, so a short limit keeps the items on
// the member's own side.
TEST(NavNeighbourGrid, DirectionFlagsPickTheStartingCorner) {
    dtNeighbourGrid* g = dtNeighbourGrid::create();
    ASSERT_TRUE(g->init(16));
    g->clear(1.0f, 1.0f);
    g->addItem(10, 0.5f, 0.5f, 0.5f, 0.5f); // cell (0, 0)
    g->addItem(11, 2.5f, 0.5f, 2.5f, 0.5f); // cell (2, 0)
    g->addItem(12, 0.5f, 2.5f, 0.5f, 2.5f); // cell (0, 2)
    g->addItem(13, 2.5f, 2.5f, 2.5f, 2.5f); // cell (2, 2)
    struct Case {
        int flags;
        uint16_t first;
        uint16_t order[4];
    };
    const Case cases[] = {
        {0, 10, {10, 11, 12, 13}},
        {1, 11, {11, 10, 13, 12}},
        {2, 12, {12, 13, 10, 11}},
        {3, 13, {13, 12, 11, 10}},
    };
    for (const Case& c : cases) {
        uint16_t ids[4] = {};
        ASSERT_EQ(g->queryItems(0, 0, 2.9f, 2.9f, ids, 1, c.flags), 1) << c.flags;
        EXPECT_EQ(ids[0], c.first) << c.flags;
        ASSERT_EQ(g->queryItems(0, 0, 2.9f, 2.9f, ids, 4, c.flags), 4) << c.flags;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ids[k], c.order[k]) << c.flags << " at " << k;
    }
    // Clearing empties the grid and resets its bounds.
    g->clear(1.0f, 1.0f);
    uint16_t ids[4];
    EXPECT_EQ(g->queryItems(0, 0, 2.9f, 2.9f, ids, 4, 0), 0);
    dtNeighbourGrid::destroy(g);
}

TEST(NavPathQueue, SlotsHandlesKeepAliveAndBudget) {
    // A strip of 250 one-cell tiles: a search across it takes 250 iterations.
    SetSpec set;
    set.maxTiles = 256;
    set.maxPolys = 4;
    std::vector<std::vector<uint8_t>> tiles;
    for (int i = 0; i < 250; ++i) {
        TileSpec t;
        t.cells = 1;
        t.x = i;
        tiles.push_back(navtest::buildTile(t));
    }
    Mesh m(tiles, set);
    dtPathRequestQueue q;
    ASSERT_TRUE(q.init(256, 4096, m.mesh));
    const float s[3] = {5, 0, 5}, e[3] = {2495, 0, 5};
    const dtPolyId a = m.at(5, 5), b = m.at(2495, 5);
    ASSERT_TRUE(a && b);
    const uint32_t longOne = q.request(a, b, s, e, dtQueryFilter());
    const uint32_t shortOne = q.request(a, a, s, s, dtQueryFilter());
    q.update(100);
    q.update(100);
    EXPECT_TRUE(navInProgress(q.getRequestStatus(longOne)));
    EXPECT_EQ(q.getRequestStatus(shortOne), 0u);
    q.update(100);
    EXPECT_TRUE(navSucceeded(q.getRequestStatus(longOne)));
    EXPECT_TRUE(navSucceeded(q.getRequestStatus(shortOne)));
    std::vector<dtPolyId> out(10);
    int n = 0;
    uint32_t rev = 0;
    ASSERT_EQ(q.getPathResult(longOne, out.data(), &n, &rev, 10), NAV_SUCCEEDED);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(rev, m.mesh->revision());
    EXPECT_EQ(q.getRequestStatus(longOne), NAV_FAILED);
    // An unfetched result lives through two more updates and is gone after the third.
    q.update(100);
    q.update(100);
    EXPECT_TRUE(navSucceeded(q.getRequestStatus(shortOne)));
    q.update(100);
    EXPECT_EQ(q.getRequestStatus(shortOne), NAV_FAILED);

    uint32_t handles[9];
    q.setNextHandle(0xfffffffeu);
    for (int i = 0; i < 9; ++i)
        handles[i] = q.request(a, a, s, s, dtQueryFilter());
    EXPECT_EQ(handles[0], 0xfffffffeu);
    EXPECT_EQ(handles[1], 0xffffffffu);
    EXPECT_EQ(handles[2], 1u);
    EXPECT_EQ(handles[8], 0u); // all 8 slots taken
}

} // namespace TARNWICK_TEST_UNIT
