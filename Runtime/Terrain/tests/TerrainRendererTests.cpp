// The per-camera level choice: lowest allowed level, splits at the threshold and around the
// camera, neighbour levels within one of each other (also across two terrains), edge masks,
// and, over random heightmaps and views, patch edges that meet without cracks.
#include "Terrain/Heightmap.h"
#include "Terrain/TerrainIndexGenerator.h"
#include "Terrain/TerrainRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// A heightmap of 16 * 2^levels + 1 samples a side with its patch data computed.
void Fill(Heightmap& map, int levels, const std::function<int(int, int)>& sample) {
    const int side = 16 * (1 << levels) + 1;
    map.SetSizes(side, side, levels);
    map.SetScale(Vector3f(1, 100, 1));
    map.GetHeights().resize(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            map.GetHeights()[size_t(x) * size_t(side) + size_t(z)] = int16_t(sample(x, z));
    map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()),
                                      std::numeric_limits<float>::infinity());
    map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
    std::vector<int> recomputed;
    map.RecomputeInvalidPatches(recomputed);
}

TerrainView View(const Vector3f& at) {
    TerrainView view;
    view.position = at;
    view.fieldOfView = 60.0f;
    view.nearClip = 0.3f;
    view.targetHeight = 480.0f;
    return view;
}

std::vector<TerrainPatch*> Draw(TerrainRenderer& r) {
    std::vector<TerrainPatch*> drawn;
    r.CollectDrawnPatches(drawn);
    return drawn;
}

TEST(TerrainRenderer, MaximumLODBoundsTheFinestLevel) {
    Heightmap map(nullptr);
    Fill(map, 2, [](int x, int z) { return (x * 7 + z * 13) % 300; });
    TerrainRenderer r(map, Vector3f(0, 0, 0));
    const float big = std::numeric_limits<float>::max();
    r.UpdateLOD(View(Vector3f(10, 0, 10)), 10, 5.0f, big);
    std::vector<TerrainPatch*> drawn = Draw(r);
    ASSERT_EQ(drawn.size(), 1u) << "a maximum LOD above L leaves the root";
    EXPECT_EQ(drawn[0]->level, 2);
    EXPECT_EQ(drawn[0]->edgeMask, 15) << "no neighbours: every side at full resolution";
    EXPECT_EQ(drawn[0]->flags, kPatchNear | kPatchVerticesDirty | kPatchIndicesDirty);

    // From inside the terrain every patch holding the camera splits down to the lowest level.
    r.UpdateLOD(View(Vector3f(10, 0, 10)), -1, 5.0f, big);
    r.EnforceNeighbourLevels();
    drawn = Draw(r);
    int finest = 99;
    for (TerrainPatch* p : drawn) {
        finest = std::min(finest, p->level);
        if (p->x == 0 && p->y == 0 && p->level == 0)
            EXPECT_EQ(p->flags & kPatchVerticesDirty, kPatchVerticesDirty);
    }
    EXPECT_EQ(finest, 0);
    EXPECT_EQ(r.GetPatch(0, 0, 0)->state, 2);
    EXPECT_EQ(r.GetPatch(0, 0, 1)->state, 1);
    EXPECT_EQ(r.GetPatch(0, 0, 2)->state, 1);
}

TEST(TerrainRenderer, NoHeightsDrawNothing) {
    Heightmap empty(nullptr);
    TerrainRenderer r(empty, Vector3f(0, 0, 0));
    r.UpdateLOD(View(Vector3f(1, 1, 1)), -1, 5.0f, 100.0f);
    r.EnforceNeighbourLevels();
    EXPECT_TRUE(Draw(r).empty());
    EXPECT_EQ(r.FindPatch(0, 0, 0), nullptr);
}

TEST(TerrainRenderer, APatchExactlyAtTheThresholdSplits) {
    Heightmap map(nullptr);
    Fill(map, 1, [](int, int) { return 0; });
    TerrainRenderer r(map, Vector3f(0, 0, 0));
    r.UpdateLOD(View(Vector3f(0, 0, 0)), -1, 5.0f, 0.0f);
    const float scale = r.GetErrorScale();
    // An error whose threshold k is exactly 8.
    float error = 8.0f / scale;
    while (error * scale < 8.0f)
        error = std::nextafter(error, 1e9f);
    while (error * scale > 8.0f)
        error = std::nextafter(error, 0.0f);
    ASSERT_EQ(error * scale, 8.0f);
    map.GetPrecomputedErrors()[4] = error; // the root of a one-level heightmap
    r.ReloadPrecomputedError();
    // The root spans x 0..32 at z 16: 8 past its side is d^2 = 64 = k^2.
    r.UpdateLOD(View(Vector3f(40, 0, 16)), -1, 5.0f, 0.0f);
    EXPECT_EQ(r.GetPatch(0, 0, 1)->state, 1);
    r.UpdateLOD(View(Vector3f(41, 0, 16)), -1, 5.0f, 0.0f);
    EXPECT_EQ(r.GetPatch(0, 0, 1)->state, 2);
    EXPECT_EQ(r.GetPatch(1, 1, 0)->state, 0);
    EXPECT_EQ(r.GetPatch(0, 0, 1)->flags & kPatchNear, 0) << "beyond a basemap distance of 0";
}

// Level of the drawn patch over each level-0 cell of a renderer, -1 where none is drawn.
std::vector<int> LevelGrid(TerrainRenderer& r) {
    const int n = 1 << r.GetLevels();
    std::vector<int> grid(size_t(n * n), -1);
    for (TerrainPatch* p : Draw(r)) {
        const int span = 1 << p->level;
        for (int y = p->y * span; y < (p->y + 1) * span; ++y)
            for (int x = p->x * span; x < (p->x + 1) * span; ++x) {
                EXPECT_EQ(grid[size_t(y * n + x)], -1) << "two drawn patches overlap";
                grid[size_t(y * n + x)] = p->level;
            }
    }
    return grid;
}

struct Segment {
    std::array<float, 6> ends;
    bool operator<(const Segment& o) const { return ends < o.ends; }
};

// The outline edges of a drawn patch in world space (both end orders made one).
void AddOutline(const TerrainRenderer& r, const TerrainPatch& p, const Vector3f& origin,
                std::map<Segment, int>& segments) {
    std::vector<Vector3f> positions(289), normals(289);
    std::vector<float> uvs(289 * 2);
    const Heightmap* neighbors[4] = {r.NeighborHeightmap(0), r.NeighborHeightmap(1),
                                     r.NeighborHeightmap(2), r.NeighborHeightmap(3)};
    // One interleaved stream would do too; three streams of their own stride check the stride.
    std::vector<uint8_t> stream(289 * 32);
    r.GetHeightmap().FillPatchVertices(stream.data(), stream.data() + 12, stream.data() + 24, 32,
                                       p.x, p.y, p.level, neighbors);
    for (size_t v = 0; v < 289; ++v)
        std::memcpy(&positions[v], stream.data() + v * 32, 12);
    std::vector<uint32_t> list;
    TerrainIndexGenerator::BuildTriangles(p.edgeMask, list);
    auto onSide = [](uint32_t a, uint32_t b) {
        const uint32_t ai = a / 17, aj = a % 17, bi = b / 17, bj = b % 17;
        return (ai == 0 && bi == 0) || (ai == 16 && bi == 16) || (aj == 0 && bj == 0) ||
               (aj == 16 && bj == 16);
    };
    for (size_t t = 0; t < list.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = list[t + size_t(e)], b = list[t + size_t(e + 1) % 3];
            if (!onSide(a, b))
                continue;
            Vector3f pa = positions[a], pb = positions[b];
            std::array<float, 6> ends = {pa.x + origin.x, pa.y, pa.z + origin.z,
                                         pb.x + origin.x, pb.y, pb.z + origin.z};
            if (std::array<float, 3>{ends[3], ends[4], ends[5]} <
                std::array<float, 3>{ends[0], ends[1], ends[2]})
                ends = {ends[3], ends[4], ends[5], ends[0], ends[1], ends[2]};
            ++segments[Segment{ends}];
        }
    }
}

TEST(TerrainRenderer, TouchingPatchesDifferByOneLevelAndMeetWithoutCracks) {
    std::mt19937 random(1234);
    const int levels = 3;
    const int side = 16 * (1 << levels) + 1;
    int levelSteps = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Two terrains side by side along x; the right one's first column is the left one's last.
        // Roughness differs from block to block, so errors and levels vary over the terrains.
        std::vector<int> amplitude(256);
        for (int& a : amplitude)
            a = std::array<int, 4>{0, 20, 300, 3000}[random() % 4];
        std::vector<int> samples(size_t(2 * side - 1) * size_t(side));
        for (int x = 0; x < 2 * side - 1; ++x)
            for (int z = 0; z < side; ++z)
                samples[size_t(x * side + z)] =
                    1000 + int(random() % uint32_t(1 + amplitude[size_t((x / 20) * 16 + z / 20)]));
        Heightmap leftMap(nullptr), rightMap(nullptr);
        Fill(leftMap, levels, [&](int x, int z) { return samples[size_t(x * side + z)]; });
        Fill(rightMap, levels,
             [&](int x, int z) { return samples[size_t((x + side - 1) * side + z)]; });
        const Vector3f rightOrigin(float(side - 1), 0, 0);
        TerrainRenderer left(leftMap, Vector3f(0, 0, 0));
        TerrainRenderer right(rightMap, rightOrigin);
        left.SetNeighbors(nullptr, nullptr, &right, nullptr);
        right.SetNeighbors(&left, nullptr, nullptr, nullptr);
        std::uniform_real_distribution<float> along(-20.0f, 2.0f * float(side) + 20.0f);
        const TerrainView view = View(Vector3f(along(random), 10.0f, along(random)));
        const float pixelError = float(1 + round % 4) * 40.0f;
        left.UpdateLOD(view, -1, pixelError, 1000.0f);
        right.UpdateLOD(view, -1, pixelError, 1000.0f);
        left.EnforceNeighbourLevels();
        right.EnforceNeighbourLevels();

        // Levels over the joined grid of level-0 cells.
        const int n = 1 << levels;
        const std::vector<int> a = LevelGrid(left);
        const std::vector<int> b = LevelGrid(right);
        auto level = [&](int x, int y) {
            return x < n ? a[size_t(y * n + x)] : b[size_t(y * n + x - n)];
        };
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < 2 * n; ++x) {
                ASSERT_GE(level(x, y), 0) << "a hole in the drawn patches";
                if (x + 1 < 2 * n && level(x, y) != level(x + 1, y))
                    ++levelSteps;
                if (x + 1 < 2 * n)
                    EXPECT_LE(std::abs(level(x, y) - level(x + 1, y)), 1) << x << "," << y;
                if (y + 1 < n)
                    EXPECT_LE(std::abs(level(x, y) - level(x, y + 1)), 1) << x << "," << y;
            }
        }

        // Every outline edge inside the joined terrains is drawn by the patches on both sides.
        std::map<Segment, int> segments;
        for (TerrainPatch* p : Draw(left))
            AddOutline(left, *p, Vector3f(0, 0, 0), segments);
        for (TerrainPatch* p : Draw(right))
            AddOutline(right, *p, rightOrigin, segments);
        const float far = float(2 * (side - 1));
        for (const auto& [segment, count] : segments) {
            const auto& e = segment.ends;
            const bool outer = (e[0] == 0 && e[3] == 0) || (e[0] == far && e[3] == far) ||
                               (e[2] == 0 && e[5] == 0) ||
                               (e[2] == float(side - 1) && e[5] == float(side - 1));
            EXPECT_EQ(count, outer ? 1 : 2)
                << "edge (" << e[0] << "," << e[2] << ")-(" << e[3] << "," << e[5] << ")";
        }
    }
    EXPECT_GT(levelSteps, 20) << "the views should mix levels";
}

TEST(TerrainRenderer, EdgeMasksStitchTowardsCoarserNeighboursAndChangeOnlyTheIndices) {
    Heightmap map(nullptr);
    Fill(map, 2, [](int x, int z) { return ((x * 31) ^ (z * 17)) % 2000; });
    TerrainRenderer r(map, Vector3f(0, 0, 0));
    // Near the corner (0, 0): fine patches there, coarser further away.
    r.UpdateLOD(View(Vector3f(1, 10, 1)), -1, 1.0f, 1e9f);
    r.EnforceNeighbourLevels();
    const std::vector<TerrainPatch*> drawn = Draw(r);
    for (TerrainPatch* p : drawn) {
        for (int s = 0; s < 4; ++s) {
            static const int step[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            const TerrainPatch* q = r.FindPatch(p->x + step[s][0], p->y + step[s][1], p->level);
            const bool full = q == nullptr || q->state != 0;
            EXPECT_EQ((p->edgeMask >> s) & 1, full ? 1 : 0);
        }
        p->flags = 0;
    }
    // The same view again: nothing to rebuild.
    r.UpdateLOD(View(Vector3f(1, 10, 1)), -1, 1.0f, 1e9f);
    r.EnforceNeighbourLevels();
    for (TerrainPatch* p : Draw(r))
        EXPECT_EQ(p->flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0);
    // Heights changed under a drawn patch: its vertices rebuild, its indices stay.
    TerrainPatch* first = Draw(r).front();
    first->error = std::numeric_limits<float>::infinity();
    first->flags = 0;
    for (TerrainPatch* p : Draw(r))
        if (p == first)
            EXPECT_EQ(p->flags & (kPatchVerticesDirty | kPatchIndicesDirty), kPatchVerticesDirty);
}

// What the patch renderer does once it has rebuilt a drawn patch.
void ClearRebuildFlags(const std::vector<TerrainPatch*>& drawn) {
    for (TerrainPatch* p : drawn)
        p->flags = uint8_t(p->flags & ~(kPatchVerticesDirty | kPatchIndicesDirty));
}

// A view drawn again unchanged rebuilds nothing; heights changed under a drawn patch (its error
// out of date) rebuild its vertices only; after an unload every drawn patch rebuilds both.
TEST(TerrainRenderer, OnlyWhatChangedOrWasUnloadedRebuilds) {
    Heightmap map(nullptr);
    Fill(map, 2, [](int x, int z) { return (x * 7 + z * 13) % 300; });
    TerrainRenderer r(map, Vector3f(0, 0, 0));
    auto draw = [&] {
        r.UpdateLOD(View(Vector3f(10, 0, 10)), -1, 5.0f, std::numeric_limits<float>::max());
        r.EnforceNeighbourLevels();
        return Draw(r);
    };
    ClearRebuildFlags(draw());
    std::vector<TerrainPatch*> drawn = draw();
    ASSERT_GT(drawn.size(), 1u);
    for (TerrainPatch* p : drawn)
        EXPECT_EQ(p->flags, kPatchNear) << p->x << "," << p->y << "," << p->level;

    TerrainPatch* underCamera = r.GetPatch(0, 0, 0);
    ASSERT_EQ(underCamera->state, 2);
    underCamera->error = std::numeric_limits<float>::infinity();
    drawn = draw();
    for (TerrainPatch* p : drawn)
        EXPECT_EQ(p->flags, p == underCamera ? kPatchNear | kPatchVerticesDirty : int(kPatchNear));
    ClearRebuildFlags(drawn);

    r.UnloadFromGfxDevice();
    EXPECT_EQ(r.GetFreeMeshCount(), 0u);
    drawn = draw();
    ASSERT_GT(drawn.size(), 1u);
    for (TerrainPatch* p : drawn)
        EXPECT_EQ(p->flags, kPatchNear | kPatchVerticesDirty | kPatchIndicesDirty);
}

} // namespace TARNWICK_TEST_UNIT
