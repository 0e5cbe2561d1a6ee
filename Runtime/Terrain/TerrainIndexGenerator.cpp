/*
 * Builds and caches index buffers for a patch of 17 by 17 vertices, one for each 4-bit mask of
 * sides that keep full resolution. A clear bit stitches that side: its border skips the odd
 * vertices, so it meets an edge with half as many segments without gaps. BuildTriangles lists the
 * stitched sides, the corners and then the remaining quads; GetIndexBuffer turns that list into a
 * strip on the first request for a mask and serves the stored copy afterwards.
 */
#include "Terrain/TerrainIndexGenerator.h"

#include "GfxDevice/Stripifier.h"

#include <array>
#include <cstddef>

namespace TerrainIndexGenerator {
namespace {

struct Cell {
    int i, j;
};
// {1, 2} gives 19 and the last vertex, {16, 16}, gives 288, so indices fit in 16 bits.
constexpr uint32_t Index(Cell c) {
    return uint32_t(17 * c.i + c.j);
}

// Swapping two vertices reverses the winding, which keeps mirrored corners facing the same way as
// the rest.
void Add(std::vector<uint32_t>& out, Cell a, Cell b, Cell c, bool swap = false) {
    if (swap)
        std::swap(a, b);
    out.push_back(Index(a));
    out.push_back(Index(b));
    out.push_back(Index(c));
}

// Sides 0 and 1 are the edges i = 0 and i = 16; sides 2 and 3 are j = 16 and j = 0.
bool Stitched(int mask, int side) {
    return (mask & (1 << side)) == 0;
}

// (a, b) is the inner vertex of a corner quad and (da, db) points from it into the patch; swap is
// set where da and db differ in sign.
struct CornerRecord {
    int firstSide, secondSide;
    int a, b, da, db;
    bool swap;
};
constexpr CornerRecord kCorners[4] = {
    {0, 2, 1, 15, 1, -1, true},
    {1, 2, 15, 15, -1, -1, false},
    {0, 3, 1, 1, 1, 1, false},
    {1, 3, 15, 1, -1, 1, true},
};

// The built flag is separate because an empty strip is also a finished result.
struct IndexCache {
    std::array<std::vector<uint16_t>, 16> strips;
    std::array<bool, 16> built{};
};
IndexCache& Cache() {
    static IndexCache cache;
    return cache;
}

} // namespace

void BuildTriangles(int mask, std::vector<uint32_t>& out) {
    out.clear();
    mask &= 15;
    // Stitched sides: six pairs of quads each, fanned onto the coarse vertices.
    for (int side = 0; side < 4; ++side) {
        if (!Stitched(mask, side))
            continue;
        // Covers border vertices 2 to 14, leaving both ends to the corners. On side 0 with m = 2,
        // the middle triangle runs from 2 to 4 and skips 3.
        for (int m = 2; m <= 12; m += 2) {
            switch (side) {
            case 0:
                Add(out, {1, m}, {0, m}, {1, m + 1});
                Add(out, {0, m}, {0, m + 2}, {1, m + 1});
                Add(out, {0, m + 2}, {1, m + 2}, {1, m + 1});
                break;
            case 1:
                Add(out, {15, m}, {15, m + 1}, {16, m});
                Add(out, {16, m}, {15, m + 1}, {16, m + 2});
                Add(out, {16, m + 2}, {15, m + 1}, {15, m + 2});
                break;
            case 2:
                Add(out, {m, 16}, {m + 1, 15}, {m, 15});
                Add(out, {m + 1, 15}, {m, 16}, {m + 2, 16});
                Add(out, {m + 2, 16}, {m + 2, 15}, {m + 1, 15});
                break;
            default:
                Add(out, {m, 0}, {m, 1}, {m + 1, 1});
                Add(out, {m + 1, 1}, {m + 2, 0}, {m, 0});
                Add(out, {m + 2, 0}, {m + 1, 1}, {m + 2, 1});
                break;
            }
        }
    }
    // Corners where at least one side is stitched.
    for (const CornerRecord& r : kCorners) {
        const bool first = Stitched(mask, r.firstSide);
        const bool second = Stitched(mask, r.secondSide);
        if (!first && !second)
            continue;
        // In the third record C is (1, 1), K is (0, 0), and E (0, 1) and F (1, 0) are the odd
        // border vertices that stitching drops.
        const Cell C{r.a, r.b};
        const Cell K{r.a - r.da, r.b - r.db};
        const Cell E{r.a - r.da, r.b};
        const Cell E2{r.a - r.da, r.b + r.db};
        const Cell F{r.a, r.b - r.db};
        const Cell F2{r.a + r.da, r.b - r.db};
        const Cell G{r.a + r.da, r.b};
        const Cell H{r.a, r.b + r.db};
        if (!first) {
            Add(out, C, K, E, r.swap);
            Add(out, F2, C, G, r.swap);
            Add(out, C, F2, K, r.swap);
        } else if (!second) {
            Add(out, H, C, E2, r.swap);
            Add(out, C, K, E2, r.swap);
            Add(out, K, C, F, r.swap);
        } else {
            Add(out, C, E2, H, r.swap);
            Add(out, F2, C, G, r.swap);
            Add(out, C, K, E2, r.swap);
            Add(out, C, F2, K, r.swap);
        }
    }
    // Interior quads.
    const int i0 = Stitched(mask, 0) ? 1 : 0;
    const int i1 = Stitched(mask, 1) ? 15 : 16;
    const int j0 = Stitched(mask, 3) ? 1 : 0;
    const int j1 = Stitched(mask, 2) ? 15 : 16;
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            Add(out, {i, j}, {i, j + 1}, {i + 1, j + 1});
            Add(out, {i, j}, {i + 1, j + 1}, {i + 1, j});
        }
    }
}

// The cache owns the returned indices, and count must not be null.
const uint16_t* GetIndexBuffer(int mask, uint32_t* count) {
    IndexCache& cache = Cache();
    mask &= 15;
    if (!cache.built[std::size_t(mask)]) {
        std::vector<uint32_t> triangles;
        BuildTriangles(mask, triangles);
        std::vector<uint32_t> strip;
        // A list the stripifier cannot join into one strip caches as an empty buffer.
        StripifyIndices(triangles.data(), uint32_t(triangles.size()), strip);
        std::vector<uint16_t>& entry = cache.strips[std::size_t(mask)];
        entry.assign(strip.begin(), strip.end());
        cache.built[std::size_t(mask)] = true;
    }
    const std::vector<uint16_t>& entry = cache.strips[std::size_t(mask)];
    *count = uint32_t(entry.size());
    return entry.data();
}

} // namespace TerrainIndexGenerator
