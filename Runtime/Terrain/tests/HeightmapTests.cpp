// The heightmap's reads, normals, patch numbering, errors and bounds on small fixtures.
#include "Terrain/Heightmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// As a patch's error this value means out of date: RecomputeInvalidPatches picks exactly the
// patches that hold it.
const float kInf = std::numeric_limits<float>::infinity();

// A heightmap of 16 * 2^levels + 1 samples a side with every patch out of date.
void Fill(Heightmap& map, int levels, const std::function<int(int, int)>& sample,
          Vector3f scale = Vector3f(1, 32766, 1)) {
    // Zero levels give 17 samples a side, one level 33, two levels 65. Neighbouring patches share
    // their border samples, hence the + 1.
    const int side = 16 * (1 << levels) + 1;
    map.SetSizes(side, side, levels);
    // The default vertical scale of 32766 makes a height equal to its sample, so tests can state
    // heights as plain integers.
    map.SetScale(scale);
    map.GetHeights().resize(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            map.GetHeights()[size_t(x) * size_t(side) + size_t(z)] = int16_t(sample(x, z));
    map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()), kInf);
    // Two values per patch, lowest and highest. They stay placeholders until the patch is
    // recomputed.
    map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
}

TEST(Heightmap, ReadsClampAndUseTheSampleScale) {
    Heightmap map(nullptr);
    Fill(
        map, 0, [](int x, int z) { return x * 100 + z; }, Vector3f(2, 32766 * 0.5f, 3));
    // Sample 3 * 100 + 4 = 304 at half a unit per step is a height of 152.
    EXPECT_FLOAT_EQ(map.GetHeight(3, 4), 304 * 0.5f);
    // Indices are limited to 0..16, so -5 reads column 0 and 20 reads row 16.
    EXPECT_FLOAT_EQ(map.GetHeight(-5, 17 + 3), map.GetHeight(0, 16));
    EXPECT_FLOAT_EQ(map.GetHeight(99, -1), map.GetHeight(16, 0));
    // Interpolated reads take fractions of the whole terrain, and 1 must land on the last sample
    // without reading past it.
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(1.0f, 1.0f), map.GetHeight(16, 16));
    const Vector3f size = map.GetSize();
    // The size counts cells and not samples: 16 * 2 = 32 along x and 16 * 3 = 48 along z.
    EXPECT_FLOAT_EQ(size.x, 32.0f);
    EXPECT_FLOAT_EQ(size.y, 32766 * 0.5f);
    EXPECT_FLOAT_EQ(size.z, 48.0f);
    Heightmap empty(nullptr);
    EXPECT_EQ(empty.GetHeight(3, 3), 0.0f) << "no samples read as 0";
}

TEST(Heightmap, CellsSplitAlongTheirDiagonal) {
    Heightmap map(nullptr);
    // Corner (1, 1) of cell (0, 0) at 100, the others at 0.
    Fill(map, 0, [](int x, int z) { return x == 1 && z == 1 ? 100 : 0; });
    // Each cell is two triangles that meet on the line from (0, 0) to (1, 1). With just the far
    // corner raised, the height is the smaller fraction times 100, so (0.5, 0.25) gives 25.
    // Bilinear blending would give 12.5, which tells the two methods apart.
    const struct {
        float fx, fz, expected;
    } cases[] = {{0.5f, 0.25f, 25.0f}, {0.25f, 0.5f, 25.0f}, {0.5f, 0.5f, 50.0f}, {1, 1, 100}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(c.fx / 16.0f, c.fz / 16.0f), c.expected)
            << c.fx << ", " << c.fz;
}

TEST(Heightmap, NormalsOfSlopesAndFlatGround) {
    Heightmap flat(nullptr);
    Fill(flat, 0, [](int, int) { return 500; });
    // Columns 0 and 16 are borders, where a neighbouring sample is missing; flat ground must come
    // out upright there too.
    for (int x : {0, 7, 16}) {
        const Vector3f n = flat.CalculateNormal(x, 3);
        EXPECT_FLOAT_EQ(n.x, 0.0f);
        EXPECT_FLOAT_EQ(n.y, 1.0f);
        EXPECT_FLOAT_EQ(n.z, 0.0f);
    }
    const Vector3f between = flat.GetInterpolatedNormal(0.3f, 0.7f);
    EXPECT_FLOAT_EQ(between.y, 1.0f);

    // Rising by one unit per cell along x: gx = 8, n = (-8, 8, 0) normalised.
    Heightmap ramp(nullptr);
    Fill(ramp, 0, [](int x, int) { return x; });
    const Vector3f n = ramp.CalculateNormal(5, 5);
    // -8 divided by the length sqrt(128) is -sqrt(0.5). The minus sign makes the normal lean away
    // from the rising side.
    EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
}

TEST(Heightmap, NormalsAtABorderReadTheNeighbourAcrossTheSharedRow) {
    // Two terrains side by side along x, one ramp across both: the left one's last column is
    // the right one's first.
    Heightmap left(nullptr), right(nullptr);
    // The left ramp runs from 0 to 32 and the right one from 32 to 64, so the shared column has
    // the same height in both.
    Fill(left, 0, [](int x, int) { return 2 * x; });
    Fill(right, 0, [](int x, int) { return 2 * (x + 16); });
    // Slot 0 is the neighbour on the low x side; a null entry means that there is none.
    const Heightmap* neighbors[4] = {&left, nullptr, nullptr, nullptr};
    const Vector3f joined = right.CalculateNormalWithNeighbors(0, 8, neighbors);
    // An interior point of the same even slope serves as the reference for a seamless border.
    const Vector3f inside = right.CalculateNormal(5, 8);
    EXPECT_FLOAT_EQ(joined.x, inside.x);
    EXPECT_FLOAT_EQ(joined.y, inside.y);
    const Vector3f clamped = right.CalculateNormal(0, 8);
    // Clamping repeats column 0 in place of the missing one, so part of the rise is lost and the
    // normal is steeper than inside.
    EXPECT_NE(clamped.x, inside.x) << "without the neighbour the border reads clamp";
}

TEST(Heightmap, PatchNumberingRunsFinestLevelFirst) {
    Heightmap map(nullptr);
    Fill(map, 2, [](int, int) { return 0; });
    // 4 x 4 patches at level 0, 2 x 2 at level 1 and one at level 2: 16 + 4 + 1.
    EXPECT_EQ(map.GetTotalPatchCount(), 21);
    // Within a level, x runs fastest: 3 * 4 + 1 = 13. Coarser levels start after all finer ones,
    // so level 1 begins at 16.
    EXPECT_EQ(map.GetPatchIndex(1, 3, 0), 13);
    EXPECT_EQ(map.GetPatchIndex(1, 1, 1), 16 + 3);
    EXPECT_EQ(map.GetPatchIndex(0, 0, 2), 20);
    EXPECT_TRUE(map.IsConsistent(nullptr));
}

TEST(Heightmap, ErrorsAndBoundsOfRecomputedPatches) {
    Heightmap map(nullptr);
    // A single spike at an odd sample: coarser levels miss it.
    Fill(
        map, 1, [](int x, int z) { return x == 5 && z == 7 ? 1000 : 100; },
        Vector3f(2, 32766 * 0.01f, 3));
    std::vector<int> recomputed;
    map.RecomputeInvalidPatches(recomputed);
    // One level above the finest gives 4 + 1 patches, all marked out of date by Fill.
    ASSERT_EQ(recomputed.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(recomputed[size_t(i)], i) << "finest level first";
    EXPECT_EQ(map.GetPrecomputedError(0, 0, 0), 0.0f) << "level 0 is exact even on rough ground";
    // Level 1 uses every second sample, so the spike at (5, 7) is skipped and its height above the
    // ground becomes the error.
    EXPECT_FLOAT_EQ(map.GetPrecomputedError(0, 0, 1), 9.0f); // (1000 - 100) * 0.01
    const TerrainPatchBounds spike = map.GetPatchBounds(0, 0, 0);
    // The patch has 16 cells of 2 units along x, so its centre lies at 16. Along z the cells are 3
    // units, giving a half size of 24.
    EXPECT_FLOAT_EQ(spike.center.x, 16.0f);
    EXPECT_FLOAT_EQ(spike.extent.z, 24.0f);
    // Ground samples of 100 times 0.01 are 1 unit, and the spike of 1000 is 10 units.
    EXPECT_FLOAT_EQ(spike.center.y - spike.extent.y, 1.0f);
    EXPECT_FLOAT_EQ(spike.center.y + spike.extent.y, 10.0f);
    const TerrainPatchBounds root = map.GetPatchBounds(0, 0, 1);
    // The coarse patch reads every second sample and sees only ground, so its bounds do not
    // contain the spike.
    EXPECT_FLOAT_EQ(root.extent.y, 0.0f) << "bounds come from the patch's own 17 x 17 samples";
    EXPECT_FLOAT_EQ(root.extent.x, 32.0f);

    map.RecomputeInvalidPatches(recomputed);
    // The vector still held five numbers from the first call, so this also shows that each call
    // starts the list afresh.
    EXPECT_TRUE(recomputed.empty()) << "finite errors stay";
    map.GetPrecomputedErrors()[3] = kInf;
    map.GetPrecomputedErrors()[1] = kInf;
    map.RecomputeInvalidPatches(recomputed);
    // The patches were marked in the order 3, 1 but come back ascending.
    EXPECT_EQ(recomputed, (std::vector<int>{1, 3}));
}

TEST(Heightmap, ConstantGroundHasNoErrorAtAnyLevel) {
    Heightmap map(nullptr);
    Fill(map, 2, [](int, int) { return 1234; });
    std::vector<int> recomputed;
    map.RecomputeInvalidPatches(recomputed);
    for (float e : map.GetPrecomputedErrors())
        EXPECT_EQ(e, 0.0f);
}

TEST(Heightmap, AFlatVerticalScaleGivesFiniteErrorsAndBounds) {
    // An infinite scale is the harder case: the samples at x = 0 are zero, and zero times infinity
    // is NaN.
    for (float vertical : {0.0f, kInf}) {
        Heightmap map(nullptr);
        Fill(
            map, 1, [](int x, int) { return x * 100; }, Vector3f(1, vertical, 1));
        std::vector<int> recomputed;
        map.RecomputeInvalidPatches(recomputed);
        ASSERT_EQ(recomputed.size(), 5u);
        for (float e : map.GetPrecomputedErrors())
            EXPECT_TRUE(std::isfinite(e)) << vertical;
        for (float h : map.GetMinMaxPatchHeights())
            EXPECT_TRUE(std::isfinite(h)) << vertical;
    }
}

TEST(Heightmap, InconsistentSizesAreNamed) {
    // The first two rows are consistent, a proper one-patch map and an entirely empty one, and
    // have no reason given. The rows after them each break one rule. In the last one, 33 samples
    // with one level need 4 + 1 = 5 patches but get arrays for 4.
    const struct {
        int width, height, levels, samples, patches;
        const char* why;
    } cases[] = {
        {17, 17, 0, 289, 1, nullptr},
        {0, 0, 0, 0, 0, nullptr},
        {0, 0, 3, 0, 0, "sizes do not fit the patch levels"},
        {17, 33, 0, 17 * 33, 1, "sizes do not fit the patch levels"},
        {33, 33, 0, 33 * 33, 1, "sizes do not fit the patch levels"},
        {17, 17, -1, 289, 1, "level count out of range"},
        {17, 17, 40, 289, 1, "level count out of range"},
        {17, 17, 0, 288, 1, "sample count does not match the sizes"},
        {33, 33, 1, 33 * 33, 4, "per-patch arrays do not match the levels"},
    };
    for (const auto& c : cases) {
        Heightmap map(nullptr);
        map.SetSizes(c.width, c.height, c.levels);
        map.GetHeights().resize(size_t(c.samples));
        map.GetPrecomputedErrors().resize(size_t(c.patches));
        // Two bounds per patch are kept in step with the errors, so a wrong patch count makes both
        // arrays wrong together.
        map.GetMinMaxPatchHeights().resize(2 * size_t(c.patches));
        std::string why;
        // IsConsistent must return true exactly for the rows without a reason.
        EXPECT_EQ(map.IsConsistent(&why), c.why == nullptr) << c.width << " " << c.levels;
        if (c.why != nullptr)
            EXPECT_EQ(why, c.why);
    }
}

} // namespace TARNWICK_TEST_UNIT
