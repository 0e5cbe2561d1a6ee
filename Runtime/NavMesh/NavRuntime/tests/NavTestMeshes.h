/*
 * Turns a short description of a grid tile into the binary blob that the mesh loader reads.
 * buildTile derives vertices, polygons and counts from a TileSpec and appends them through Bytes;
 * buildTileSet then wraps finished tiles with a set header and one id and size per tile. The
 * sections carry no markers, so their order and the counts in the header must agree with what is
 * written afterwards. Each record is a multiple of 4 bytes long, which keeps the following section
 * aligned without padding.
 */
#pragma once
// Tile data and tile sets written byte by byte for the navigation tests: square tiles of
// n x n square cells (one quad polygon per walkable cell), with optional detail triangles,
// bounding-volume tree and baked off-mesh links.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace navtest {

// Appends values low byte first, whatever the byte order of the host. Wider writers are built on
// u8, which keeps only the low 8 bits.
class Bytes {
public:
    std::vector<uint8_t> data;
    void u8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float f) {
        uint32_t v;
        // Copying the bits keeps the float's exact pattern without an aliasing cast.
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void put(const std::vector<uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
    }
};

struct OffMeshSpec {
    float start[3];
    float end[3];
    float rad = 0.5f;
    bool bidirectional = false;
    uint8_t area = 2;
    uint32_t userId = 0;
};

// cells must be at least 1, since the tile size is divided by it. Height is sampled only at cell
// corners, in world coordinates, while blocked and area take cell indices within the tile.
struct TileSpec {
    int x = 0, y = 0, layer = 0;
    int cells = 2;      // cells per side
    float size = 10.0f; // tile width = height
    float originX = 0, originZ = 0;
    float baseHeight = 0.0f;
    std::function<float(float, float)> height; // surface height; baseHeight when empty
    std::set<std::pair<int, int>> blocked;     // cells (cx, cz) without a polygon
    std::function<int(int, int)> area;         // area of a cell; 0 when empty
    bool noDetail = false;
    bool bvTree = false;
    float walkableHeight = 2.0f, walkableRadius = 0.5f, walkableClimb = 0.5f;
    std::vector<OffMeshSpec> offMesh;
    int extraLinks = 0;
};

inline float heightAt(const TileSpec& t, float x, float z) {
    return t.height ? t.height(x, z) : t.baseHeight;
}

// Gives the direction in which a point lies outside the tile, in eighths of a turn from +x through
// +z, or 255 when it is inside; height is ignored. For a tile from 0 to 10, (12, 5) sets code 1
// and gives 0, and (12, -1) sets code 9 and gives 7. A point exactly on the maximum edge counts as
// outside, one on the minimum edge as inside.
inline unsigned char sideOf(const float* p, const float* bmin, const float* bmax) {
    const bool xp = p[0] >= bmax[0], zp = p[2] >= bmax[2], xm = p[0] < bmin[0], zm = p[2] < bmin[2];
    const unsigned code = (xp ? 1u : 0u) | (zp ? 2u : 0u) | (xm ? 4u : 0u) | (zm ? 8u : 0u);
    switch (code) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    case 6:
        return 3;
    case 4:
        return 4;
    case 12:
        return 5;
    case 8:
        return 6;
    case 9:
        return 7;
    default:
        return 255;
    }
}

inline std::vector<uint8_t> buildTile(const TileSpec& t) {
    const int n = t.cells;
    const float cell = t.size / n;
    const float x0 = t.originX + t.x * t.size, z0 = t.originZ + t.y * t.size;
    std::vector<float> verts;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = x0 + i * cell, z = z0 + j * cell;
            verts.insert(verts.end(), {x, heightAt(t, x, z), z});
        }
    auto vi = [n](int i, int j) { return j * (n + 1) + i; };
    std::vector<int> polyOf(n * n, -1);
    std::vector<std::pair<int, int>> cellsOfPoly;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            if (!t.blocked.count({i, j})) {
                // Polygons are numbered row by row with blocked cells left out, so the numbers
                // have no gaps; -1 stays as the mark of a blocked cell.
                polyOf[j * n + i] = static_cast<int>(cellsOfPoly.size());
                cellsOfPoly.push_back({i, j});
            }
    const int groundCount = static_cast<int>(cellsOfPoly.size());
    const int offCount = static_cast<int>(t.offMesh.size());
    const int polyCount = groundCount + offCount;
    const int gridVerts = static_cast<int>(verts.size() / 3);
    float bmin[3] = {x0, 1e9f, z0}, bmax[3] = {x0 + t.size, -1e9f, z0 + t.size};
    for (size_t k = 0; k < verts.size(); k += 3) {
        bmin[1] = std::fmin(bmin[1], verts[k + 1]);
        bmax[1] = std::fmax(bmax[1], verts[k + 1]);
    }
    // Added after gridVerts and the bounds are taken, so link ends neither shift the grid indices
    // nor widen the tile's box.
    for (const OffMeshSpec& o : t.offMesh) {
        verts.insert(verts.end(), {o.start[0], o.start[1], o.start[2]});
        verts.insert(verts.end(), {o.end[0], o.end[1], o.end[2]});
    }
    const int vertCount = static_cast<int>(verts.size() / 3);
    // Reserves two links for each edge of a ground polygon and four for each off-mesh link.
    const int maxLinks = groundCount * 4 * 2 + offCount * 4 + t.extraLinks;
    const int detailMeshes = t.noDetail ? 0 : groundCount;
    const int detailTris = t.noDetail ? 0 : groundCount * 2;
    const int bvNodes = t.bvTree ? groundCount + 1 : 0;
    // Four steps per cell: cells of 5 give 0.8, so x = 10 from the tile's corner becomes 8.
    const float quant = t.bvTree ? 1.0f / (cell * 0.25f) : 0.0f;

    Bytes b;
    b.u32(0x444E4156);
    b.s32(13);
    b.s32(t.x);
    b.s32(t.y);
    b.s32(t.layer);
    b.u32(0);
    b.s32(polyCount);
    b.s32(vertCount);
    b.s32(maxLinks);
    b.s32(detailMeshes);
    b.s32(0);
    b.s32(detailTris);
    b.s32(bvNodes);
    b.s32(offCount);
    b.s32(groundCount);
    b.u32(t.noDetail ? 1 : 0);
    b.f32(t.walkableHeight);
    b.f32(t.walkableRadius);
    b.f32(t.walkableClimb);
    for (float v : bmin)
        b.f32(v);
    for (float v : bmax)
        b.f32(v);
    b.f32(quant);
    for (float v : verts)
        b.f32(v);
    // Polygons: vertices (x0,z0), (x0,z1), (x1,z1), (x1,z0); edges face -x, +z, +x, -z.
    for (int p = 0; p < groundCount; ++p) {
        const int i = cellsOfPoly[p].first, j = cellsOfPoly[p].second;
        b.u32(0xffffffff);
        const int vs[4] = {vi(i, j), vi(i, j + 1), vi(i + 1, j + 1), vi(i + 1, j)};
        for (int k = 0; k < 6; ++k)
            b.u16(k < 4 ? vs[k] : 0);
        // The side numbers match those of sideOf.
        const int di[4] = {-1, 0, 1, 0}, dj[4] = {0, 1, 0, -1}, side[4] = {4, 2, 0, 6};
        for (int k = 0; k < 6; ++k) {
            if (k >= 4) {
                b.u16(0);
                continue;
            }
            const int ni = i + di[k], nj = j + dj[k];
            // An edge on the tile border stores its side with the high bit set; an inner edge
            // stores the neighbour's index plus 1, so 0 can mean a wall. In an open 2 x 2 tile,
            // cell (0, 0) gets 0x8004, 3, 2 and 0x8006.
            if (ni < 0 || nj < 0 || ni >= n || nj >= n)
                b.u16(0x8000 | side[k]);
            else if (polyOf[nj * n + ni] >= 0)
                b.u16(polyOf[nj * n + ni] + 1);
            else
                b.u16(0);
        }
        const int area = t.area ? t.area(i, j) : 0;
        // The area must stay below 32 for this shift, although the area byte has room for 6 bits.
        b.u32(1u << area);
        b.u8(4);
        b.u8(area & 0x3f);
        b.u16(0);
    }
    // Off-mesh polygons follow the ground ones, so link k is polygon groundCount + k, the index
    // its connection record stores below. Each has two vertices, and bit 6 of the area byte sets
    // it apart from ground.
    for (int k = 0; k < offCount; ++k) {
        b.u32(0xffffffff);
        for (int m = 0; m < 6; ++m)
            b.u16(m == 0 ? gridVerts + 2 * k : m == 1 ? gridVerts + 2 * k + 1 : 0);
        for (int m = 0; m < 6; ++m)
            b.u16(0);
        b.u32(1u << t.offMesh[k].area);
        b.u8(2);
        b.u8((t.offMesh[k].area & 0x3f) | (1 << 6));
        b.u16(0);
    }
    // Zeroed room for the links, three words each.
    for (int k = 0; k < maxLinks * 3; ++k)
        b.u32(0);
    for (int p = 0; p < detailMeshes; ++p) {
        b.u32(0);
        b.u32(p * 2);
        b.u16(0);
        b.u16(2);
    }
    // Indices are local to the quad: both triangles share the diagonal from (x0, z0) to (x1, z1).
    for (int p = 0; p < detailMeshes; ++p) {
        b.u16(0), b.u16(1), b.u16(2), b.u16(0);
        b.u16(0), b.u16(2), b.u16(3), b.u16(0);
    }
    if (t.bvTree) {
        auto q = [&](float v, float lo) {
            return static_cast<uint16_t>(std::fmax(0.0f, (v - lo) * quant));
        };
        // A flat tree: one root over the full range with each ground polygon as a leaf below it.
        // The negative index marks the root as an inner node, and its size is the number of nodes
        // to skip when the box is missed.
        b.u16(0), b.u16(0), b.u16(0), b.u16(0xffff), b.u16(0xffff), b.u16(0xffff);
        b.s32(-(groundCount + 1));
        for (int p = 0; p < groundCount; ++p) {
            const int i = cellsOfPoly[p].first, j = cellsOfPoly[p].second;
            float ymin = 1e9f, ymax = -1e9f;
            for (int v : {vi(i, j), vi(i, j + 1), vi(i + 1, j + 1), vi(i + 1, j)}) {
                ymin = std::fmin(ymin, verts[v * 3 + 1]);
                ymax = std::fmax(ymax, verts[v * 3 + 1]);
            }
            b.u16(q(x0 + i * cell, bmin[0])), b.u16(q(ymin, bmin[1])),
                b.u16(q(z0 + j * cell, bmin[2]));
            // The conversion cuts off fractions, so the upper bounds get one step more to keep the
            // box around its polygon. With cells of 5, cell (1, 0) spans 4 to 9 in x.
            b.u16(q(x0 + (i + 1) * cell, bmin[0]) + 1), b.u16(q(ymax, bmin[1]) + 1),
                b.u16(q(z0 + (j + 1) * cell, bmin[2]) + 1);
            b.s32(p);
        }
    }
    for (int k = 0; k < offCount; ++k) {
        const OffMeshSpec& o = t.offMesh[k];
        for (float v : o.start)
            b.f32(v);
        for (float v : o.end)
            b.f32(v);
        b.f32(o.rad);
        b.f32(-1.0f);
        b.u16(groundCount + k);
        b.u8(o.bidirectional ? 1 : 0);
        b.u8(sideOf(o.end, bmin, bmax));
        b.u32(o.userId);
    }
    return b.data;
}

struct SetSpec {
    float origin[3] = {0, 0, 0};
    float tileWidth = 10.0f, tileHeight = 10.0f;
    int maxTiles = 16, maxPolys = 256;
};

// tileIds: the id each record asks for (slot i, salt 1 by default).
inline std::vector<uint8_t> buildTileSet(const SetSpec& s,
                                         const std::vector<std::vector<uint8_t>>& tiles,
                                         std::vector<uint32_t> tileIds = {}) {
    // Finds the bits needed for each index: 16 tiles take 4 and 256 polygons take 8. The default
    // ids then put the salt at bit 12, so slot 0 is 0x1000 and slot 1 is 0x1100.
    int tileBits = 0, polyBits = 0;
    while ((1 << tileBits) < s.maxTiles)
        ++tileBits;
    while ((1 << polyBits) < s.maxPolys)
        ++polyBits;
    if (tileIds.empty())
        for (size_t i = 0; i < tiles.size(); ++i)
            tileIds.push_back((1u << (polyBits + tileBits)) |
                              (static_cast<uint32_t>(i) << polyBits));
    Bytes b;
    b.u32(0x4D534554);
    b.s32(1);
    b.s32(static_cast<int32_t>(tiles.size()));
    for (float v : s.origin)
        b.f32(v);
    b.f32(s.tileWidth);
    b.f32(s.tileHeight);
    b.s32(s.maxTiles);
    b.s32(s.maxPolys);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // A list passed by the caller needs an id for each tile.
        b.u32(tileIds[i]);
        b.u32(static_cast<uint32_t>(tiles[i].size()));
        b.put(tiles[i]);
    }
    return b.data;
}

} // namespace navtest
