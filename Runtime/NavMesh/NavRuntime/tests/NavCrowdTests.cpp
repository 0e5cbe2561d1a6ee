/*
 * Drives a whole crowd on small generated meshes and checks what the members do. Field builds the
 * tiles, loads them into a mesh and attaches a crowd; tests then add members, give them targets
 * and step update() by a fixed time. Results are read back through member(). simulate() packs such
 * a run into one function, so that runs with and without a job scheduler can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Core/Jobs/JobScheduler.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavTestMeshes.h"

namespace TARNWICK_TEST_UNIT {

using navtest::SetSpec;
using navtest::TileSpec;

// 4 x 4 tiles of 8 x 8 cells: an open 40 m square.
struct Field {
    dtNavMesh* mesh = nullptr;
    dtAgentCrowd crowd;
    // An empty list selects the default layout; a test that needs gaps or blocked cells passes its
    // own tiles.
    explicit Field(std::vector<TileSpec> tiles = {}) {
        if (tiles.empty())
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    TileSpec t;
                    t.x = x;
                    t.y = y;
                    t.cells = 8;
                    tiles.push_back(t);
                }
        std::vector<std::vector<uint8_t>> data;
        for (const TileSpec& t : tiles)
            data.push_back(navtest::buildTile(t));
        SetSpec set;
        set.maxTiles = 32;
        set.maxPolys = 128;
        const std::vector<uint8_t> blob = navtest::buildTileSet(set, data);
        mesh = dtNavMesh::create();
        EXPECT_EQ(mesh->loadTileSet(blob.data(), blob.size()), NAV_SUCCEEDED);
        // Starts with only 4 member slots, so tests with more members also exercise growth.
        EXPECT_TRUE(crowd.init(4, 100));
        EXPECT_TRUE(crowd.attachMesh(mesh, 0.5f));
    }
    ~Field() {
        // The crowd is a member and is destroyed after this body, when the mesh is already gone,
        // so it has to let go of the mesh here first.
        crowd.purge();
        dtNavMesh::destroy(mesh);
    }
    dtPolyId polyAt(const float* p) const {
        // Stays 0, the null reference, if the search writes nothing.
        dtPolyId id = 0;
        crowd.query()->findNearestPoly(p, crowd.extents(), dtQueryFilter(), &id, nullptr);
        return id;
    }
    int add(float x, float z, dtMemberParams params = {}) {
        const float p[3] = {x, 0, z};
        return crowd.addMember(p, params);
    }
    void target(int h, float x, float z) {
        const float p[3] = {x, 0, z};
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(crowd.requestTarget(h, polyAt(p), p));
    }
};

TEST(NavCrowd, RefusesAMemberOffTheMeshAndKeepsTheFreeList) {
    Field f;
    EXPECT_EQ(f.add(-50, -50), -1);
    EXPECT_EQ(f.add(5, 5), 0);
    EXPECT_EQ(f.add(6, 5), 1);
    // removeMember() takes the handle by reference and sets it to -1, hence a variable and not a
    // literal.
    int h = 0;
    f.crowd.removeMember(h);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(f.add(7, 5), 0); // the freed slot comes back first
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(f.add(8 + i, 5), 0); // grows past the initial 4
    // Seven members are alive by now: the ones at x = 6 and x = 7 and the five from the loop. They
    // no longer fit 4 slots, and the expected capacity is twice that.
    EXPECT_EQ(f.crowd.capacity(), 8);
}

// The expected values fit one job per 50 members: 200 give 4, and 5000 would give 100 but stop at
// 16. Without workers there is one job, whatever the member count.
TEST(NavCrowd, JobCounts) {
    EXPECT_EQ(dtAgentCrowd::jobCountFor(49, 7), 1);
    EXPECT_EQ(dtAgentCrowd::jobCountFor(200, 3), 4);
    EXPECT_EQ(dtAgentCrowd::jobCountFor(200, 0), 1);
    EXPECT_EQ(dtAgentCrowd::jobCountFor(5000, 7), 16);
}

TEST(NavCrowd, WalksToTheTargetAndBrakes) {
    Field f;
    const int h = f.add(2, 2);
    ASSERT_GE(h, 0);
    f.target(h, 30, 22);
    // 600 steps of 1/30 s are 20 s for a straight distance of about 34.4 m, which leaves time to
    // brake and settle on the target.
    for (int i = 0; i < 600; ++i)
        f.crowd.update(1.0f / 30.0f, nullptr);
    const dtCrowdMember& m = f.crowd.member(h);
    EXPECT_NEAR(m.npos[0], 30.0f, 0.05f);
    EXPECT_NEAR(m.npos[2], 22.0f, 0.05f);
    EXPECT_NEAR(f.crowd.getRemainingDistance(h), 0.0f, 0.05f);
    EXPECT_LT(navVlen(m.nvel), 1e-3f);
    EXPECT_EQ(f.crowd.moveRequestCount(), 0);
}

TEST(NavCrowd, PriorityDecidesNeighbours) {
    Field f;
    dtMemberParams top;
    top.priority = 99;
    dtMemberParams low;
    low.priority = 50;
    // Member a has b 0.8 to one side, c 0.8 to the other and the obstacle 0.9 away in z. All are
    // close enough to be neighbours, so only priority can keep b out: 50 against 99, while c ties
    // with a.
    const int a = f.add(10, 10, top);
    const int b = f.add(10.8f, 10, low);
    const int c = f.add(9.2f, 10, top);
    int o = -1;
    ASSERT_TRUE(f.crowd.addObstacle(o));
    const float op[3] = {10, 0, 10.9f};
    f.crowd.setObstaclePosition(o, op);
    f.crowd.setObstacleSize(o, 0.5f, 2.0f);
    f.target(a, 30, 30);
    f.target(b, 30, 30);
    f.target(c, 30, 30);
    f.crowd.update(0.02f, nullptr);
    const dtCrowdMember& m = f.crowd.member(a);
    bool sawLow = false, sawTop = false, sawObstacle = false;
    for (int k = 0; k < m.neighbourCount; ++k) {
        const int id = m.neighbours[k].index;
        // Obstacles share the index range with members and come after the active ones.
        if (id >= f.crowd.activeCount())
            sawObstacle = true;
        else if (id == b)
            sawLow = true;
        else if (id == c)
            sawTop = true;
    }
    EXPECT_FALSE(sawLow);
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawObstacle);
}

// Only avoiding members look for neighbours: one that stops avoiding drops the ones it had, so
// it neither separates from nor collides with them any more.
TEST(NavCrowd, AMemberThatStopsAvoidingHasNoNeighbours) {
    Field f;
    const int a = f.add(10, 10);
    const int b = f.add(10.6f, 10);
    f.target(a, 30, 30);
    f.target(b, 30, 30);
    f.crowd.update(0.02f, nullptr);
    ASSERT_GT(f.crowd.member(a).neighbourCount, 0);
    dtMemberParams still = f.crowd.member(a).params;
    // Replaces the whole flag set, so MEMBER_AVOID is dropped. Member b keeps its flags and must
    // still list a as a neighbour.
    still.updateFlags = MEMBER_TRAVERSE_LINKS;
    f.crowd.updateMemberParams(a, still);
    f.crowd.update(0.02f, nullptr);
    EXPECT_EQ(f.crowd.member(a).neighbourCount, 0);
    EXPECT_GT(f.crowd.member(b).neighbourCount, 0);
}

// The height provider reaches the crowd's query and the path queue's search query alike.
TEST(NavCrowd, TheHeightQueryReachesThePathQueue) {
    struct Flat : dtHeightQuery {
        dtStatus getHeight(const dtMeshTile*, const dtTilePoly*, const float*,
                           float* height) const override {
            *height = 0.0f;
            return NAV_SUCCEEDED;
        }
    } flat;
    // Declared after flat, so the crowd that holds its address is destroyed first.
    Field f;
    f.crowd.setHeightQuery(&flat);
    EXPECT_EQ(f.crowd.query()->heightQuery(), &flat);
    ASSERT_NE(f.crowd.pathQueue().query(), nullptr);
    EXPECT_EQ(f.crowd.pathQueue().query()->heightQuery(), &flat);
}

TEST(NavCrowd, EqualPositionsArePushedApartSideways) {
    Field f;
    dtMemberParams p;
    p.updateFlags = MEMBER_AVOID; // no braking
    const int a = f.add(10, 10, p);
    const int b = f.add(10, 10, p);
    f.target(a, 30, 10);
    f.target(b, 30, 10);
    f.crowd.update(0.02f, nullptr); // the paths arrive
    // The first update may already have separated the two. Copying b's position onto a makes them
    // exactly equal again, so their offset gives no direction to push along.
    f.crowd.setMemberPosition(a, f.crowd.member(b).npos);
    f.crowd.update(0.02f, nullptr);
    const float* pa = f.crowd.member(a).npos;
    const float* pb = f.crowd.member(b).npos;
    // Desired velocity +x: the higher slot goes to (-dvel.z, dvel.x) = +z, the lower to -z.
    EXPECT_GT(pb[2], pa[2] + 0.01f);
}

// Places members in rows of 15, 2.6 apart, and sends each to the point mirrored through (19.5,
// 19.5), so that their ways cross. Member 17 starts at (6.2, 3.6) and heads for (32.8, 35.4).
// Returns three floats per member in the order they were added, or an empty vector if one could
// not be placed, in which case *jobs is not written.
std::vector<float> simulate(int agents, int frames, JobScheduler* scheduler, int* jobs) {
    Field f;
    std::vector<int> handles;
    for (int i = 0; i < agents; ++i) {
        const float x = 1.0f + float(i % 15) * 2.6f, z = 1.0f + float(i / 15) * 2.6f;
        handles.push_back(f.add(x, z));
        // ASSERT needs a void function, so the failure is recorded here and the return below ends
        // the run.
        EXPECT_GE(handles.back(), 0);
        if (handles.back() < 0)
            return {};
        f.target(handles.back(), 39.0f - x, 39.0f - z);
    }
    for (int i = 0; i < frames; ++i)
        f.crowd.update(1.0f / 30.0f, scheduler);
    *jobs = f.crowd.lastJobCount();
    std::vector<float> out;
    for (int h : handles)
        out.insert(out.end(), f.crowd.member(h).npos, f.crowd.member(h).npos + 3);
    return out;
}

// Values are compared exactly, not within a tolerance: splitting the work must not change a single
// position. 100 members make 2 jobs with one worker as well as with four, so slicing follows the
// member count.
TEST(NavCrowd, SameResultWithAnyNumberOfWorkers) {
    int jobs = 0;
    const std::vector<float> alone = simulate(100, 300, nullptr, &jobs);
    EXPECT_EQ(jobs, 1);
    for (int workers : {1, 4}) {
        JobScheduler scheduler(workers, 16, -1);
        const std::vector<float> sliced = simulate(100, 300, &scheduler, &jobs);
        EXPECT_EQ(jobs, 2);
        ASSERT_EQ(sliced.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i)
            ASSERT_EQ(sliced[i], alone[i]) << workers << " workers, value " << i;
    }
}

TEST(NavCrowd, TwoHundredMembersInFourSlices) {
    JobScheduler scheduler(3, 16, -1);
    int jobs = 0;
    const std::vector<float> pos = simulate(200, 20, &scheduler, &jobs);
    EXPECT_EQ(jobs, 4);
    // A NaN or infinity that spreads from one member to others would show up here.
    for (float v : pos)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(NavCrowd, WaitsForALinkInUse) {
    // Two tiles apart (a gap between them) joined by a run-time link.
    std::vector<TileSpec> tiles(2);
    tiles[0].cells = 4;
    tiles[1].cells = 4;
    tiles[1].x = 1;
    // Cells are 2.5 wide, so blocking column 3 removes x from 7.5 to 10 and leaves the link from
    // 6.25 to 11.25 as the only way across.
    tiles[0].blocked = {{3, 0}, {3, 1}, {3, 2}, {3, 3}};
    Field f(tiles);
    const float s[3] = {6.25f, 0, 5}, e[3] = {11.25f, 0, 5};
    const dtPolyId link = f.mesh->addRuntimeOffMeshLink(s, e, 0, 1, 0);
    ASSERT_NE(link, 0u);
    f.crowd.attachMesh(f.mesh, 0.5f);
    dtMemberParams p;
    p.maxSpeed = 1.0f;
    const int a = f.add(4, 5, p);
    const int b = f.add(4, 7.5f, p);
    f.target(a, 18, 5);
    bool waited = false, crossed = false;
    for (int i = 0; i < 400 && !crossed; ++i) {
        // Member b sets off one second later and is also farther from the link's start (about 3.4
        // against 2.25), so a gets there first and b finds the link occupied.
        if (i == 30)
            f.target(b, 18, 5);
        f.crowd.update(1.0f / 30.0f, nullptr);
        // As the agent component does: a member whose corridor was lost asks again.
        for (int h : {a, b})
            if (!f.crowd.member(h).corridor.isValid() &&
                f.crowd.member(h).state == MEMBER_WALKING && !f.crowd.member(h).pendingRequest)
                f.target(h, 18, 5);
        // Both states must hold in the same frame: b waits while a is still crossing.
        if (f.crowd.member(a).state == MEMBER_ON_LINK &&
            f.crowd.member(b).state == MEMBER_WAITING_FOR_LINK) {
            waited = true;
            EXPECT_EQ(f.crowd.member(b).desiredSpeed, 0.0f);
        }
        // 12 lies past the link's far end at 11.25, so b has landed and walked on.
        crossed = f.crowd.member(b).npos[0] > 12.0f;
    }
    EXPECT_TRUE(f.crowd.member(a).npos[0] > 12.0f);
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(waited);
}

} // namespace TARNWICK_TEST_UNIT
