// The patch index buffers: triangle counts per edge mask, exact cover of the 16 x 16 quads,
// one winding for every mask, and the cached strips.
#include "GfxDevice/Stripifier.h"
#include "Terrain/TerrainIndexGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Twice the signed area of a triangle in the (i, j) plane of the patch grid.
int TwiceArea(uint32_t a, uint32_t b, uint32_t c) {
    // An index is 17 * i + j, so 37 gives i = 2, j = 3. The casts to int come before any
    // subtraction, because unsigned differences would wrap instead of going negative.
    const int ai = int(a / 17), aj = int(a % 17);
    const int bi = int(b / 17), bj = int(b % 17);
    const int ci = int(c / 17), cj = int(c % 17);
    // The sign tells the winding and 0 means a degenerate triangle: (0, 1, 17) gives 0 * 0 - 1 * 1
    // = -1.
    return (bi - ai) * (cj - aj) - (bj - aj) * (ci - ai);
}

// Counts the stitched sides, since a clear bit marks one. Bits above the low four are ignored.
int BitsClear(int mask) {
    int n = 0;
    for (int s = 0; s < 4; ++s)
        n += (mask & (1 << s)) == 0;
    return n;
}

TEST(TerrainIndexGenerator, EachStitchedSideDropsEightTrianglesAndItsOddVertices) {
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        std::vector<uint32_t> list;
        TerrainIndexGenerator::BuildTriangles(mask, list);
        const int clear = BitsClear(mask);
        ASSERT_EQ(list.size() % 3, 0u);
        EXPECT_EQ(int(list.size() / 3), 512 - 8 * clear); // 512, 504, 496, 488, 480
        const std::set<uint32_t> used(list.begin(), list.end());
        // A side's odd vertices are never corners, so no two sides share one and each stitched
        // side takes away a full 8 of the 17 * 17.
        EXPECT_EQ(int(used.size()), 289 - 8 * clear); // 289, 281, 273, 265, 257
        for (int s = 0; s < 4; ++s) {
            if (mask & (1 << s))
                continue;
            for (int k = 1; k < 16; k += 2) {
                // Sides 0 and 1 are the rows i = 0 and i = 16, sides 2 and 3 the columns j = 16
                // and j = 0; k runs along the side. Side 2 with k = 3 is vertex 17 * 3 + 16 = 67.
                const int i = s == 0 ? 0 : s == 1 ? 16 : k;
                const int j = s == 2 ? 16 : s == 3 ? 0 : k;
                EXPECT_EQ(used.count(uint32_t(17 * i + j)), 0u) << "side " << s << " k " << k;
            }
        }
    }
}

TEST(TerrainIndexGenerator, TrianglesCoverThePatchOnceAndTurnOneWay) {
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        std::vector<uint32_t> list;
        TerrainIndexGenerator::BuildTriangles(mask, list);
        int total = 0;
        // Every directed edge appears once at most: a second use would mean an overlap or a
        // flipped triangle.
        std::set<std::pair<uint32_t, uint32_t>> edges;
        for (size_t t = 0; t < list.size(); t += 3) {
            const int area = TwiceArea(list[t], list[t + 1], list[t + 2]);
            ASSERT_LT(area, 0) << "triangle " << t / 3 << " turns the other way or is empty";
            total -= area;
            for (int e = 0; e < 3; ++e)
                EXPECT_TRUE(edges.insert({list[t + e], list[t + (e + 1) % 3]}).second);
        }
        // Stitching leaves the patch's outline alone, so the doubled area of its 256 unit quads
        // holds for every mask.
        EXPECT_EQ(total, 2 * 256);
    }
}

TEST(TerrainIndexGenerator, StripsAreCachedPerLowFourBitsAndHoldTheSameTriangles) {
    uint32_t count4 = 0, count20 = 0;
    const uint16_t* four = TerrainIndexGenerator::GetIndexBuffer(4, &count4);
    // 20 is 16 + 4, so its low four bits equal mask 4 and both calls must return the same pointer.
    const uint16_t* twenty = TerrainIndexGenerator::GetIndexBuffer(20, &count20);
    EXPECT_EQ(four, twenty);
    EXPECT_EQ(count4, count20);
    // All four sides stitched, none, and two: 480, 512 and 496 triangles.
    for (int mask : {0, 15, 6}) {
        uint32_t count = 0;
        const uint16_t* strip = TerrainIndexGenerator::GetIndexBuffer(mask, &count);
        ASSERT_GT(count, 0u);
        uint32_t again = 0;
        EXPECT_EQ(TerrainIndexGenerator::GetIndexBuffer(mask, &again), strip);
        EXPECT_EQ(CountTrianglesInStrip(strip, int(count)), 512 - 8 * BitsClear(mask));
        std::vector<uint32_t> back;
        AppendDestripifiedIndices(strip, int(count), back);
        // Triangles with a repeated index have zero area and would fail the strict comparison, so
        // they are skipped.
        for (size_t t = 0; t < back.size(); t += 3)
            if (back[t] != back[t + 1] && back[t + 1] != back[t + 2] && back[t] != back[t + 2])
                EXPECT_LT(TwiceArea(back[t], back[t + 1], back[t + 2]), 0);
    }
}

} // namespace TARNWICK_TEST_UNIT
