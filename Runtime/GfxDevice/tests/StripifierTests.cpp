// The stripifier and strip conversions: round trips on grids, spheres and random manifold
// meshes keep every triangle and its winding; joins; failures; radix ranks against
// std::stable_sort.

#include "GfxDevice/Stripifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using Triangle = std::array<uint32_t, 3>;

// Rotated so that the smallest vertex comes first: the winding is kept.
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c) {
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::vector<Triangle> TrianglesOfList(const std::vector<uint32_t>& list) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        out.push_back(Canonical(list[i], list[i + 1], list[i + 2]));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint32_t> Grid(int w, int h) {
    std::vector<uint32_t> list;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = uint32_t(y * (w + 1) + x), b = a + 1, c = a + uint32_t(w + 1),
                           d = c + 1;
            list.insert(list.end(), {a, b, c, b, d, c});
        }
    return list;
}

std::vector<uint32_t> Sphere(int rings, int segments) {
    // Vertex 0 the north pole, then rings of `segments`, then the south pole.
    std::vector<uint32_t> list;
    const uint32_t south = uint32_t(1 + (rings - 1) * segments);
    auto ring = [&](int r, int s) { return uint32_t(1 + r * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s)
        list.insert(list.end(), {0u, ring(0, s + 1), ring(0, s)});
    for (int r = 0; r + 1 < rings - 1; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = ring(r, s), b = ring(r, s + 1), c = ring(r + 1, s),
                           d = ring(r + 1, s + 1);
            list.insert(list.end(), {a, b, c, b, d, c});
        }
    for (int s = 0; s < segments; ++s)
        list.insert(list.end(), {south, ring(rings - 2, s), ring(rings - 2, s + 1)});
    return list;
}

// A random manifold mesh: a random subset of a grid's triangles (every edge keeps at most
// two triangles), with the vertices renumbered at random.
std::vector<uint32_t> RandomManifold(unsigned seed) {
    std::mt19937 rng(seed);
    const std::vector<uint32_t> grid = Grid(12, 9);
    std::vector<uint32_t> perm(13 * 10);
    std::iota(perm.begin(), perm.end(), 0u);
    std::shuffle(perm.begin(), perm.end(), rng);
    std::vector<uint32_t> list;
    for (size_t i = 0; i < grid.size(); i += 3)
        if (rng() % 4 != 0)
            list.insert(list.end(), {perm[grid[i]], perm[grid[i + 1]], perm[grid[i + 2]]});
    return list;
}

void ExpectRoundTrip(const std::vector<uint32_t>& list) {
    std::vector<uint32_t> strip;
    ASSERT_TRUE(StripifyIndices(list.data(), uint32_t(list.size()), strip));
    EXPECT_EQ(strip.capacity(), strip.size());
    std::vector<uint16_t> strip16(strip.begin(), strip.end());
    std::vector<uint32_t> back;
    AppendDestripifiedIndices(strip16.data(), int(strip16.size()), back);
    EXPECT_EQ(TrianglesOfList(back), TrianglesOfList(list));
    EXPECT_EQ(CountTrianglesInStrip(strip16.data(), int(strip16.size())), int(list.size() / 3));
}

TEST(Stripifier, RoundTripsKeepTrianglesAndWinding) {
    ExpectRoundTrip({0, 1, 2});
    ExpectRoundTrip(Grid(1, 1));
    ExpectRoundTrip(Grid(8, 5));
    ExpectRoundTrip(Grid(31, 17));
    ExpectRoundTrip(Sphere(8, 12));
    ExpectRoundTrip(Sphere(20, 33));
    for (unsigned seed = 1; seed <= 30; ++seed)
        ExpectRoundTrip(RandomManifold(seed));
    // Two disconnected pieces, one of them a lone triangle.
    std::vector<uint32_t> pieces = Grid(3, 3);
    pieces.insert(pieces.end(), {100, 101, 102});
    ExpectRoundTrip(pieces);
    // 16-bit input.
    const std::vector<uint16_t> small = {0, 1, 2, 2, 1, 3};
    std::vector<uint32_t> strip;
    ASSERT_TRUE(StripifyIndices(small.data(), 6, strip));
    EXPECT_EQ(strip.size(), 4u);
    // A vector that held more before is given exactly the strip's room.
    std::vector<uint32_t> used(1000, 7);
    ASSERT_TRUE(StripifyIndices(small.data(), 6, used));
    EXPECT_EQ(used, strip);
    EXPECT_EQ(used.capacity(), 4u);
}

TEST(Stripifier, TwoTrianglesMakeOneStripOfFour) {
    const std::vector<uint32_t> list = {0, 1, 2, 2, 1, 3};
    std::vector<uint32_t> lengths, vertices;
    ASSERT_TRUE(StripifyToStrips(list.data(), 6, lengths, vertices));
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0], 4u);
}

TEST(Stripifier, Failures) {
    std::vector<uint32_t> out = {7};
    EXPECT_FALSE(StripifyIndices(static_cast<const uint32_t*>(nullptr), 0, out));
    EXPECT_TRUE(out.empty());
    const std::vector<uint32_t> fin = {0, 1, 2, 1, 0, 3, 0, 1, 4}; // edge 0-1 in three
    out = {7};
    EXPECT_FALSE(StripifyIndices(fin.data(), uint32_t(fin.size()), out));
    EXPECT_TRUE(out.empty());
    // A count past the size guard is refused before anything is allocated.
    EXPECT_FALSE(StripifyIndices(fin.data(), 0xFFFFFFF0u, out));
    EXPECT_TRUE(out.empty());
}

// Triangles with a repeated vertex draw nothing. Such input either strips into a strip that
// draws exactly the other triangles, or fails with nothing written (an edge then counts three
// times); it never reads or writes past its buffers.
TEST(Stripifier, TrianglesWithARepeatedVertexStripOrFailCleanly) {
    struct Case {
        const char* what;
        std::vector<uint32_t> list;
        bool strips;
        std::vector<uint32_t> drawn;
    };
    const std::vector<Case> cases = {
        {"beside a triangle on its edge", {0, 0, 1, 0, 1, 2}, false, {}},
        {"apart from the others", {0, 1, 2, 3, 4, 4}, true, {0, 1, 2}},
        {"outer two equal", {5, 6, 5, 0, 1, 2, 2, 1, 3}, true, {0, 1, 2, 2, 1, 3}},
        {"on an edge two others share", {0, 1, 2, 1, 1, 2, 2, 1, 3}, false, {}},
        {"all three equal", {4, 4, 4, 0, 1, 2}, false, {}},
        {"nothing else", {0, 0, 1, 2, 3, 3}, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> strip = {7};
        EXPECT_EQ(StripifyIndices(c.list.data(), uint32_t(c.list.size()), strip), c.strips)
            << c.what;
        if (!c.strips) {
            EXPECT_TRUE(strip.empty()) << c.what;
            continue;
        }
        std::vector<uint16_t> strip16(strip.begin(), strip.end());
        std::vector<uint32_t> back;
        AppendDestripifiedIndices(strip16.data(), int(strip16.size()), back);
        EXPECT_EQ(TrianglesOfList(back), TrianglesOfList(c.drawn)) << c.what;
    }
}

TEST(Stripifier, JoinLengths) {
    std::vector<uint32_t> joined;
    JoinStrips({4, 3}, {0, 1, 2, 3, 10, 11, 12}, joined);
    EXPECT_EQ(joined.size(), 9u);
    EXPECT_EQ(joined, (std::vector<uint32_t>{0, 1, 2, 3, 3, 10, 10, 11, 12}));
    JoinStrips({3, 3}, {0, 1, 2, 10, 11, 12}, joined);
    EXPECT_EQ(joined.size(), 9u);
    EXPECT_EQ(joined, (std::vector<uint32_t>{0, 1, 2, 2, 10, 10, 10, 11, 12}));
    // A strip starting with a repeated vertex after an odd total drops it instead.
    JoinStrips({3, 4}, {0, 1, 2, 10, 10, 11, 12}, joined);
    EXPECT_EQ(joined.size(), 3u + 2u + 3u);
}

TEST(StripConversions, CountsAndDestripify) {
    const uint16_t degenerate[5] = {0, 1, 2, 2, 3};
    EXPECT_EQ(CountTrianglesInStrip(degenerate, 5), 1);
    const uint16_t strip[4] = {0, 1, 2, 3};
    uint16_t out[12];
    ASSERT_EQ(Destripify(strip, 4, out, 12), 6);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(Destripify(strip, 4, out, 4), 3); // never past the capacity
    EXPECT_EQ(CountTrianglesInStrip(strip, 2), 0);
}

TEST(RadixSortTest, RanksEqualStableSort) {
    RadixSort sorter;
    const int32_t keys[3] = {5, -1, 3};
    const uint32_t* ranks = sorter.Sort(keys, 3);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{1, 2, 0}));
    sorter.ResetRanks();
    ranks = sorter.Sort(reinterpret_cast<const uint32_t*>(keys), 3, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{2, 0, 1}));

    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        const uint32_t count = 1 + rng() % 5000;
        std::vector<uint32_t> keysU(count);
        const uint32_t spread = round % 2 ? 17u : 0xFFFFFFFFu; // many ties, or wide keys
        for (uint32_t& k : keysU)
            k = spread == 0xFFFFFFFFu ? rng()
                                      : rng() % spread + (round % 4 == 1 ? 0xFFFFFF00u : 0u);
        for (bool isSigned : {false, true}) {
            RadixSort fresh;
            const uint32_t* got = fresh.Sort(keysU.data(), count, isSigned);
            std::vector<uint32_t> expected(count);
            std::iota(expected.begin(), expected.end(), 0u);
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                return isSigned ? int32_t(keysU[a]) < int32_t(keysU[b]) : keysU[a] < keysU[b];
            });
            EXPECT_EQ(std::vector<uint32_t>(got, got + count), expected) << round << isSigned;
        }
    }
    // Chained sorts of the same count: by the second key, ties by the first.
    std::vector<uint32_t> first = {3, 1, 2, 0}, second = {1, 0, 1, 0};
    RadixSort chained;
    chained.Sort(first.data(), 4, false);
    ranks = chained.Sort(second.data(), 4, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 4), (std::vector<uint32_t>{3, 1, 2, 0}));
    // A smaller count afterwards starts afresh (never indexes past the keys).
    const uint32_t two[2] = {9, 4};
    ranks = chained.Sort(two, 2, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 2), (std::vector<uint32_t>{1, 0}));
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
