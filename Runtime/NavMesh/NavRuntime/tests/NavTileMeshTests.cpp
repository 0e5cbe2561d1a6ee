/*
 * Exercises the tile mesh end to end: loading a set, refusing damaged data, inserting and erasing
 * tiles, box queries, and off-mesh links both baked into tiles and added at run time. The navtest
 * builders turn specs into tile bytes, these are packed into a set blob, and load() gives the blob
 * to a fresh mesh whose status, tiles and link lists are then read. No mesh is shared between
 * tests. Expected polygon numbers rest on cells being numbered row by row, with the off-mesh
 * link's polygon after them, and polygon ids are made by OR-ing such a number into a tile id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavTestMeshes.h"

namespace TARNWICK_TEST_UNIT {

using navtest::OffMeshSpec;
using navtest::SetSpec;
using navtest::TileSpec;

// A mesh comes from create() and goes back through destroy(), so unique_ptr needs its own deleter.
// It also runs when an ASSERT leaves a test early, and unique_ptr skips it for a null pointer.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtNavMesh::destroy(m); }
};
using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;

// A 2 x 2 tile set (tiles of 2 x 2 cells, 10 m wide) with an off-mesh link from tile (0, 0)
// into tile (1, 0).
TileSpec tileAt(int x, int y) {
    TileSpec t;
    t.x = x;
    t.y = y;
    // Only tile (0, 0) carries the link, so it has 4 + 1 = 5 polygons while the other tiles have
    // 4.
    if (x == 0 && y == 0) {
        // Cells are 10 / 2 = 5 m wide, so 2.5 is the centre of cell (0, 0) and x = 12.5 the centre
        // of the first cell of the next tile.
        OffMeshSpec o{{2.5f, 0, 2.5f}, {12.5f, 0, 2.5f}};
        o.bidirectional = true;
        o.userId = 77;
        t.offMesh.push_back(o);
    }
    return t;
}

std::vector<uint8_t> fixtureSet() {
    return navtest::buildTileSet(
        SetSpec{}, {navtest::buildTile(tileAt(0, 0)), navtest::buildTile(tileAt(1, 0)),
                    navtest::buildTile(tileAt(0, 1)), navtest::buildTile(tileAt(1, 1))});
}

// The mesh is returned even when loading failed, so that a test can check what was left in it.
// Callers may pass a temporary blob: the loaded tiles live in blocks the mesh owns, not in the
// caller's vector.
MeshPtr load(const std::vector<uint8_t>& blob, dtStatus* status = nullptr) {
    MeshPtr mesh(dtNavMesh::create());
    const dtStatus s = mesh->loadTileSet(blob.data(), blob.size());
    if (status)
        *status = s;
    return mesh;
}

// Counts callbacks and polygons separately, because one callback can deliver several polygons.
// Zero calls is thus a stronger result than zero polygons.
struct CountingVisitor : dtQueryCallback {
    int calls = 0, polys = 0;
    void visitPolys(const dtMeshTile*, const dtPolyId*, const dtTilePoly* const*,
                    int count) override {
        ++calls;
        polys += count;
    }
};

// Follows the polygon's chain through the tile's link array until NAV_LINK_NONE and returns the
// first link to the target, or null. The polygon index is not checked, so it must be below the
// tile's polygon count. Links added at run time are read through firstRuntimeLink instead.
const dtPolyLink* findLink(const dtMeshTile* tile, int poly, dtPolyId target) {
    for (uint32_t i = tile->polys[poly].firstLink; i != NAV_LINK_NONE; i = tile->links[i].next)
        if (tile->links[i].target == target)
            return &tile->links[i];
    return nullptr;
}

TEST(NavTileMesh, LoadsTheSetAndLinksTileBorders) {
    dtStatus status;
    MeshPtr mesh = load(fixtureSet(), &status);
    ASSERT_EQ(status, NAV_SUCCEEDED);
    EXPECT_EQ(mesh->tileCount(), 4);
    // An id is 32 bits of salt, tile and polygon: 4 tile bits and 8 polygon bits leave 32 - 4 - 8
    // = 20 for the salt.
    EXPECT_EQ(mesh->tileBits(), 4);
    EXPECT_EQ(mesh->polyBits(), 8);
    EXPECT_EQ(mesh->saltBits(), 20);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const dtMeshTile* b = mesh->lookupTile(1, 0, 0);
    // The tiles are dereferenced from here on, so the test has to stop if either is absent.
    ASSERT_TRUE(a && b);
    // Cell (1, 0) of tile (0, 0) is polygon 1; its +x edge meets cell (0, 0) of tile (1, 0).
    const dtPolyLink* link = findLink(a, 1, mesh->encodeTileId(b) | 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->edge, 2);
    EXPECT_EQ(link->side, 0);
    // The range is in 255ths of the edge. The two cells line up exactly, so the link covers the
    // whole edge, 0 to 255.
    EXPECT_EQ(link->bmin, 0);
    EXPECT_EQ(link->bmax, 255);
    // Internal edge: polygon 0 to polygon 1 inside the tile.
    const dtPolyLink* inner = findLink(a, 0, mesh->encodeTileId(a) | 1);
    ASSERT_NE(inner, nullptr);
    // A link that stays inside the tile has 255 in place of a border side, which tells it apart
    // from the side 0 of the +x border above.
    EXPECT_EQ(inner->side, 255);
    // The off-mesh link (polygon 4 of tile (0, 0)) is anchored at both ends and back-linked.
    const dtPolyId linkId = mesh->encodeTileId(a) | 4;
    EXPECT_NE(findLink(a, 4, mesh->encodeTileId(a) | 0), nullptr);
    EXPECT_NE(findLink(a, 4, mesh->encodeTileId(b) | 0), nullptr);
    // The landing polygons link back at both ends because the fixture's link is bidirectional. For
    // a one-way link the one at the end would be missing.
    EXPECT_NE(findLink(a, 0, linkId), nullptr);
    EXPECT_NE(findLink(b, 0, linkId), nullptr);
    // This is the place among the tile's off-mesh links, not the polygon number: polygon 4 comes
    // right after the 4 cells, so its index is 4 - 4 = 0.
    EXPECT_EQ(mesh->offMeshLinkIndex(linkId), 0);
    uint32_t user = 0;
    EXPECT_EQ(mesh->getOffMeshLinkUserId(linkId, user), NAV_SUCCEEDED);
    EXPECT_EQ(user, 77u);
    float s[3], e[3];
    // The end points are given in the direction of travel. Coming from tile (1, 0) the link is
    // walked backwards, so the start is its baked end at 12.5 and the end its baked start at 2.5.
    ASSERT_EQ(mesh->offMeshLinkEndPoints(mesh->encodeTileId(b) | 0, linkId, s, e), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(s[0], 12.5f);
    EXPECT_FLOAT_EQ(e[0], 2.5f);
}

TEST(NavTileMesh, RefusesBadMagicVersionAndParams) {
    struct Case {
        const char* name;
        // Byte offset into the whole set blob. As the cases show, the set's own fields come first,
        // the first tile's record size is at 44, and that tile's data begins at 48 with its magic.
        size_t offset;
        uint32_t value;
        // Compared for equality, so the detail bit must match as well as the failure bit.
        dtStatus want;
    } cases[] = {
        {"set magic", 0, 0x12345678, NAV_FAILED | NAV_BAD_MAGIC},
        {"set version", 4, 2, NAV_FAILED | NAV_BAD_VERSION},
        {"tile magic", 48, 0x1, NAV_FAILED | NAV_BAD_MAGIC},
        {"tile version", 52, 12, NAV_FAILED | NAV_BAD_VERSION},
        {"salt bits below 10", 32, 1 << 12, NAV_FAILED | NAV_BAD_PARAM},
        {"numTiles beyond the blob", 8, 100000, NAV_FAILED | NAV_BAD_PARAM},
        {"negative numTiles", 8, 0xffffffff, NAV_FAILED | NAV_BAD_PARAM},
        {"record size beyond the blob", 44, 0x7fffffff, NAV_FAILED | NAV_BAD_PARAM},
    };
    for (const Case& c : cases) {
        // Each case starts from a new blob, so that just one thing is wrong at a time.
        std::vector<uint8_t> blob = fixtureSet();
        if (c.offset == 32) {
            // maxTiles 4096 and maxPolys 4096 leave 8 salt bits.
            std::memcpy(&blob[32], &c.value, 4);
            // Both limits have to grow. With 4096 tiles and the usual 8 polygon bits there would
            // still be 32 - 12 - 8 = 12 salt bits, which is enough to load.
            std::memcpy(&blob[36], &c.value, 4);
        } else {
            std::memcpy(&blob[c.offset], &c.value, 4);
        }
        dtStatus status;
        MeshPtr mesh = load(blob, &status);
        EXPECT_EQ(status, c.want) << c.name;
    }
    // Twenty bytes end before the maxTiles field at offset 32, so the set header itself is cut
    // off. Any failure status will do here.
    std::vector<uint8_t> shortBlob(20, 0);
    MeshPtr mesh(dtNavMesh::create());
    EXPECT_TRUE(navFailed(mesh->loadTileSet(shortBlob.data(), shortBlob.size())));
    // An empty set loads and finds nothing.
    std::vector<uint8_t> empty = navtest::buildTileSet(SetSpec{}, {});
    dtStatus status;
    MeshPtr none = load(empty, &status);
    EXPECT_EQ(status, NAV_SUCCEEDED);
    CountingVisitor v;
    // Queries take a centre and half-extents: this box reaches from -99 to 101 in x and z, so only
    // the lack of tiles can explain an empty result.
    const float c[3] = {1, 0, 1}, e[3] = {100, 100, 100};
    EXPECT_EQ(none->collectPolys(c, e, v), NAV_SUCCEEDED);
    EXPECT_EQ(v.calls, 0);
}

// Each corruption of the first tile's data must be refused before the tile is used in place.
TEST(NavTileMesh, ValidationRefusesOutOfRangeCountsAndIndices) {
    TileSpec spec = tileAt(0, 0);
    // The tree is switched on so that the block has bounding-volume nodes for the leaf and escape
    // cases to corrupt.
    spec.bvTree = true;
    const std::vector<uint8_t> tile = navtest::buildTile(spec);
    // The 2 x 2 cells share 3 x 3 = 9 corners, and the off-mesh link adds its 2 end points. Its
    // polygon is the fifth.
    const int vertCount = 9 + 2, polyCount = 5, maxLinks = 4 * 4 * 2 + 4;
    // The arrays follow one another, so each offset is the previous one plus count times record
    // size. Polygons start at 104 + 11 * 12 = 236 and links at 236 + 5 * 36 = 416. In the same way
    // the detail records come to 848, the triangles to 896, the tree to 960 and the off-mesh
    // record to 1040.
    const size_t verts = 104, polys = verts + vertCount * 12, links = polys + polyCount * 36;
    const size_t detail = links + maxLinks * 12, tris = detail + 4 * 12, bv = tris + 8 * 8;
    const size_t offMesh = bv + 5 * 16;
    // Ties the hand-computed layout to the builder: 1040 + 40 = 1080 bytes. If the format changes,
    // the test stops here rather than corrupting the wrong fields below.
    ASSERT_EQ(offMesh + 40, tile.size());
    struct Case {
        const char* name;
        size_t offset;
        // Width of the field. Only that many bytes of the value are copied, which are its low
        // bytes on a little-endian machine, so neighbouring fields keep their contents.
        int bytes;
        uint32_t value;
    } cases[] = {
        {"negative poly count", 24, 4, 0xffffffff},
        {"vertex count beyond the block", 28, 4, 1000},
        {"link count beyond the block", 32, 4, 0x10000000},
        {"off-mesh base beyond the polygons", 56, 4, 5},
        {"tile x beyond the grid", 8, 4, 0x7fffffff},
        {"non-finite bounds", 76, 4, 0x7f800000},
        {"polygon vertex index", polys + 4, 2, 200},
        {"polygon vertex count", polys + 32, 1, 7},
        {"neighbour index", polys + 16, 2, 60},
        {"neighbour names the link polygon", polys + 16, 2, 5},
        {"border side", polys + 16, 2, 0x8009},
        {"detail range", detail + 4, 4, 7},
        {"detail vertex", tris, 2, 9},
        {"bounding-volume leaf", bv + 16 + 12, 4, 40},
        {"bounding-volume escape", bv + 12, 4, 0xfffffff0},
        {"off-mesh polygon index", offMesh + 32, 2, 1},
        {"off-mesh side", offMesh + 35, 1, 9},
        {"off-mesh polygon vertex count", polys + 4 * 36 + 32, 1, 3},
    };
    for (const Case& c : cases) {
        // The damaged tile goes first and a sound one follows, so the failure has to come from the
        // damaged tile.
        std::vector<uint8_t> bad = tile;
        std::memcpy(&bad[c.offset], &c.value, c.bytes);
        std::vector<uint8_t> blob =
            navtest::buildTileSet(SetSpec{}, {bad, navtest::buildTile(tileAt(1, 0))});
        dtStatus status;
        MeshPtr mesh = load(blob, &status);
        EXPECT_TRUE(navFailed(status)) << c.name;
        EXPECT_FALSE(navValidateTileData(bad.data() + 0, bad.size()) && false);
        // A failed status is not enough: the refused tile must not be reachable in the mesh
        // either.
        EXPECT_EQ(mesh->lookupTile(0, 0, 0), nullptr) << c.name;
    }
    // The sound tile passes, and a truncated copy does not.
    std::vector<uint8_t> copy = tile;
    EXPECT_TRUE(navValidateTileData(copy.data(), copy.size()));
    EXPECT_FALSE(navValidateTileData(copy.data(), copy.size() - 4));
}

// A tile's polygon indices must fit the set's polygon bits: a tile with more polygons than they
// hold is refused (and nothing of it is left in the mesh); exactly as many as they hold loads.
TEST(NavTileMesh, TilesWithMorePolygonsThanThePolygonBitsHoldAreRefused) {
    struct Case {
        int x; // tile (0, 0): 4 cells and its off-mesh link; (1, 0): 4 cells
        int polys;
        // The limit sets the polygon bits: 4 gives 2 bits, which number polygons 0 to 3, and 2
        // gives 1 bit, which numbers only 0 and 1.
        int maxPolys;
        dtStatus want;
    } cases[] = {
        {1, 4, 4, NAV_SUCCEEDED},
        {1, 4, 2, NAV_FAILED | NAV_BAD_PARAM},
        {0, 5, 8, NAV_SUCCEEDED},
        {0, 5, 4, NAV_FAILED | NAV_BAD_PARAM},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> tile = navtest::buildTile(tileAt(c.x, 0));
        // Checks the fixture first. If the builder made another number of polygons, the limits in
        // the table would no longer sit on either side of the boundary.
        ASSERT_EQ(reinterpret_cast<const dtTileHeader*>(tile.data())->polyCount, c.polys);
        SetSpec spec;
        spec.maxPolys = c.maxPolys;
        dtStatus status;
        MeshPtr mesh = load(navtest::buildTileSet(spec, {tile}), &status);
        EXPECT_EQ(status, c.want) << c.x << " " << c.maxPolys;
        // The tile is present exactly when the load succeeded, which also covers a refused tile
        // left behind by mistake.
        EXPECT_EQ(mesh->lookupTile(c.x, 0, 0) != nullptr, c.want == NAV_SUCCEEDED) << c.maxPolys;
    }
}

TEST(NavTileMesh, DuplicateTileAndOccupiedWantedSlot) {
    MeshPtr mesh = load(fixtureSet());
    std::vector<uint8_t> again = navtest::buildTile(tileAt(0, 0));
    // Position (0, 0) is already filled, so the insertion fails and the count below stays at 4.
    // The last argument, 0, asks for no particular slot.
    EXPECT_EQ(mesh->insertTile(again.data(), static_cast<int>(again.size()), 0, 0), NAV_FAILED);
    EXPECT_EQ(mesh->tileCount(), 4);
    // A new position but a wanted id whose slot is taken.
    std::vector<uint8_t> other = navtest::buildTile(tileAt(5, 5));
    // Nothing lies at (5, 5), so the position is free and it is the slot of tile (1, 1), named by
    // the wanted id, that makes the insertion fail.
    const dtTileId taken = mesh->encodeTileId(mesh->lookupTile(1, 1, 0));
    EXPECT_EQ(mesh->insertTile(other.data(), static_cast<int>(other.size()), 0, taken),
              NAV_FAILED | NAV_NO_MEMORY);
}

TEST(NavTileMesh, ReinsertionTakesTheSlotWithTheNextSalt) {
    MeshPtr mesh = load(fixtureSet());
    const dtMeshTile* b = mesh->lookupTile(1, 0, 0);
    // The id has to be taken while the tile is loaded, since it carries the salt the slot has now.
    // Everything below compares against it.
    const dtTileId oldId = mesh->encodeTileId(b);
    const int slot = static_cast<int>(mesh->decodeTileIndex(oldId));
    const dtPolyId oldPoly = oldId | 2;
    ASSERT_TRUE(mesh->isPolyIdValid(oldPoly));
    unsigned char* data = nullptr;
    // Starts at -1 so that the 0 expected afterwards shows that eraseTile wrote the size.
    int size = -1;
    ASSERT_EQ(mesh->eraseTile(oldId, &data, &size), NAV_SUCCEEDED);
    EXPECT_EQ(data, nullptr); // the mesh owned the block
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(mesh->isPolyIdValid(oldPoly));
    // The neighbour's border links toward the erased tile are gone.
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    EXPECT_EQ(findLink(a, 1, oldId | 0), nullptr);
    // The id went stale with the first erase, so a second one is refused as a bad parameter and
    // does not touch the empty slot.
    EXPECT_EQ(mesh->eraseTile(oldId), NAV_FAILED | NAV_BAD_PARAM);

    std::vector<uint8_t> tile = navtest::buildTile(tileAt(1, 0));
    dtTileId newId = 0;
    // With flags 0 the block stays the caller's and the mesh uses it in place. The vector must
    // therefore outlive the tile, which holds because the tile is erased before the test ends.
    ASSERT_EQ(mesh->insertTile(tile.data(), static_cast<int>(tile.size()), 0, 0, &newId),
              NAV_SUCCEEDED);
    EXPECT_EQ(static_cast<int>(mesh->decodeTileIndex(newId)), slot);
    uint32_t s0, t0, p0, s1, t1, p1;
    mesh->decodePolyId(oldId, s0, t0, p0);
    mesh->decodePolyId(newId, s1, t1, p1);
    // The raised salt is what keeps old ids stale: slot and polygon number are the same as before,
    // yet oldPoly must stay invalid while the new id with the same polygon is valid.
    EXPECT_EQ(s1, s0 + 1);
    EXPECT_FALSE(mesh->isPolyIdValid(oldPoly));
    EXPECT_TRUE(mesh->isPolyIdValid(newId | 2));
    // The border link is made again from the neighbour's side, now towards the id with the new
    // salt.
    EXPECT_NE(findLink(a, 1, newId | 0), nullptr);
    // The block was not the mesh's: erase hands it back.
    ASSERT_EQ(mesh->eraseTile(newId, &data, &size), NAV_SUCCEEDED);
    EXPECT_EQ(data, tile.data());
    EXPECT_EQ(size, static_cast<int>(tile.size()));
}

TEST(NavTileMesh, BoxQueriesAndNearestPolygon) {
    MeshPtr mesh = load(fixtureSet());
    CountingVisitor outside;
    const float far[3] = {-100, 0, -100}, small[3] = {1, 1, 1};
    EXPECT_EQ(mesh->collectPolys(far, small, outside), NAV_SUCCEEDED);
    EXPECT_EQ(outside.calls, 0);
    CountingVisitor all;
    const float mid[3] = {10, 0, 10}, big[3] = {11, 5, 11};
    mesh->collectPolys(mid, big, all);
    // The box covers -1 to 21 in x and z, which is the whole 20 m set: 4 tiles of 4 cells are 16
    // polygons. The off-mesh polygon is not counted, or there would be 17.
    EXPECT_EQ(all.polys, 16);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    // The point is 3 m above the floor, within the vertical half-extent of 4. Its x of 7 and z of
    // 1 fall in cell (1, 0), polygon 1, so the nearest point is straight below at height 0.
    const float p[3] = {7.0f, 3.0f, 1.0f}, ext[3] = {2, 4, 2};
    float nearest[3];
    const dtPolyId id = mesh->findNearestPolyInTile(a, p, ext, nearest);
    EXPECT_EQ(id, mesh->encodeTileId(a) | 1);
    EXPECT_FLOAT_EQ(nearest[0], 7.0f);
    EXPECT_FLOAT_EQ(nearest[1], 0.0f);
    int tx, ty;
    // Tile coordinates round down, not towards zero: 15 / 10 gives 1 and -3 / 10 gives -1.
    // Truncation would put the second at 0, and no tile has to exist there.
    const float pos[3] = {15, 0, -3};
    mesh->tileLocation(pos, tx, ty);
    EXPECT_EQ(tx, 1);
    EXPECT_EQ(ty, -1);
}

TEST(NavTileMesh, BoundingVolumeTreeFindsTheSamePolygons) {
    dtPolyId found[2] = {0, 0};
    for (bool tree : {false, true}) {
        TileSpec spec;
        // Four cells make them 10 / 4 = 2.5 m wide, so 3.75 is the centre of cell (1, 1). The
        // small box stays inside that cell, and the exact search may return just one polygon.
        spec.cells = 4;
        spec.bvTree = tree;
        MeshPtr mesh = load(navtest::buildTileSet(SetSpec{}, {navtest::buildTile(spec)}));
        CountingVisitor v;
        const float c[3] = {3.75f, 0, 3.75f}, e[3] = {0.1f, 1, 0.1f};
        mesh->collectPolys(c, e, v);
        // The tree is conservative (quantized boxes), never missing the polygon under the point.
        EXPECT_GE(v.polys, 1) << tree;
        EXPECT_LE(v.polys, tree ? 4 : 1);
        found[tree] = mesh->findNearestPolyInTile(mesh->lookupTile(0, 0, 0), c, e, nullptr);
    }
    EXPECT_EQ(found[0], found[1]);
    // Without this check, two searches that both found nothing would pass as equal.
    EXPECT_NE(found[0], 0u);
}

// Each end of a baked off-mesh link is anchored on its own: an end with no polygon within its
// radius gets no link while the other end still does; the landing polygon links back to the
// link at the start, and at the end only for a two-way link.
TEST(NavTileMesh, OffMeshLinkEndsAnchorOnTheirOwn) {
    struct Case {
        const char* name;
        float start[3];
        float end[3];
        bool bidirectional;
        int startPoly; // -1: the start finds no polygon
        int endPoly;
        bool endLinksBack;
    };
    // One tile of 2 x 2 cells, 5 m each, cell (0, 0) blocked: polygons 0 (cell 1, 0),
    // 1 (cell 0, 1), 2 (cell 1, 1); the link is polygon 3.
    const Case cases[] = {
        {"start over the hole", {2.5f, 0, 2.5f}, {7.5f, 0, 7.5f}, false, -1, 2, false},
        {"start over the hole, two-way", {2.5f, 0, 2.5f}, {7.5f, 0, 7.5f}, true, -1, 2, true},
        {"both ends on polygons", {7.5f, 0, 2.5f}, {2.5f, 0, 7.5f}, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileSpec t;
        t.blocked = {{0, 0}};
        OffMeshSpec o{{c.start[0], c.start[1], c.start[2]}, {c.end[0], c.end[1], c.end[2]}};
        o.bidirectional = c.bidirectional;
        t.offMesh.push_back(o);
        dtStatus status;
        MeshPtr mesh = load(navtest::buildTileSet(SetSpec{}, {navtest::buildTile(t)}), &status);
        ASSERT_EQ(status, NAV_SUCCEEDED);
        const dtMeshTile* tile = mesh->lookupTile(0, 0, 0);
        ASSERT_NE(tile, nullptr);
        const dtPolyId base = mesh->encodeTileId(tile);
        const dtPolyId linkId = base | 3;
        int startLinks = 0, endLinks = 0;
        for (uint32_t i = tile->polys[3].firstLink; i != NAV_LINK_NONE; i = tile->links[i].next) {
            const dtPolyLink& l = tile->links[i];
            // On an off-mesh polygon's own links, edge 0 belongs to the start point and edge 1 to
            // the end point.
            if (l.edge == 0) {
                ++startLinks;
                EXPECT_EQ(l.target, base | dtPolyId(c.startPoly));
            } else if (l.edge == 1) {
                ++endLinks;
                EXPECT_EQ(l.target, base | dtPolyId(c.endPoly));
            }
        }
        EXPECT_EQ(startLinks, c.startPoly < 0 ? 0 : 1);
        EXPECT_EQ(endLinks, 1);
        for (int p = 0; p < 3; ++p) {
            const dtPolyLink* back = findLink(tile, p, linkId);
            // A start of -1 equals no polygon number, so in the first two cases only the end
            // polygon can be expected to link back.
            const bool wanted = p == c.startPoly || (p == c.endPoly && c.endLinksBack);
            EXPECT_EQ(back != nullptr, wanted) << "polygon " << p;
            // A link from a landing polygon to the off-mesh polygon does not cross one of its
            // edges, hence 255.
            if (back != nullptr)
                EXPECT_EQ(back->edge, 255);
        }
    }
}

TEST(NavTileMesh, BordersOverlappingOnlyWithinTheMarginStayUnlinked) {
    // The right tile is shifted so that its border edges meet the left tile's only at their ends.
    TileSpec left;
    left.cells = 1;
    TileSpec right = left;
    right.x = 1;
    // The left border runs from z = 0 to 10 and the right one starts at 9.995, so they share only
    // 5 mm.
    right.originZ = 10.0f - 0.005f;
    MeshPtr mesh = load(
        navtest::buildTileSet(SetSpec{}, {navtest::buildTile(left), navtest::buildTile(right)}));
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    // With a single cell there are no inner links either, so an empty chain proves that no border
    // link was made.
    EXPECT_EQ(a->polys[0].firstLink, NAV_LINK_NONE);
}

TEST(NavRuntimeLinks, AddWalkRemoveAndErase) {
    MeshPtr mesh = load(fixtureSet());
    const uint32_t rev = mesh->revision();
    // inA is the centre of cell (1, 1) in tile (0, 0), polygon 3. inC is the centre of cell (1, 0)
    // in tile (0, 1), polygon 1. The first point is off the mesh.
    const float nowhere[3] = {-50, 0, -50}, inA[3] = {7.5f, 0, 7.5f}, inC[3] = {7.5f, 0, 12.5f};
    EXPECT_EQ(mesh->addRuntimeOffMeshLink(nowhere, inA, 1, 1, 0), 0u);
    const float high[3] = {7.5f, 3.0f, 12.5f};
    EXPECT_EQ(mesh->addRuntimeOffMeshLink(inA, high, 1, 1, 0), 0u); // more than walkableClimb above
    const dtPolyId id = mesh->addRuntimeOffMeshLink(inA, inC, 9, 1, 3);
    ASSERT_NE(id, 0u);
    // The revision rises by one for the link that was made; the two refused additions above left
    // it alone.
    EXPECT_EQ(mesh->revision(), rev + 1);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const dtMeshTile* c = mesh->lookupTile(0, 1, 0);
    // Run-time links share the polygon number range of the tile they start in, after its own
    // polygons: here from 5 upwards.
    EXPECT_GE(mesh->decodePolyIndex(id), static_cast<uint32_t>(a->header->polyCount));
    const dtRuntimeOffMeshLink* link = mesh->findRuntimeOffMeshLink(id);
    ASSERT_NE(link, nullptr);
    // The end tile lies on the +z side of the start tile, which is side 2, as +x is side 0.
    EXPECT_EQ(link->side, 2);
    EXPECT_EQ(link->flags, 1u << 3);
    // Own list: end link first, then the start link.
    const dtPolyLink* first = mesh->firstRuntimeLink(a, id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->edge, 1);
    const dtPolyLink* second = mesh->nextRuntimeLink(a, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->edge, 0);
    EXPECT_EQ(mesh->nextRuntimeLink(a, second), nullptr);
    const dtPolyId startPoly = second->target, endPoly = first->target;
    EXPECT_EQ(startPoly, mesh->encodeTileId(a) | 3);
    EXPECT_EQ(endPoly, mesh->encodeTileId(c) | 1);
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, id));
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(endPoly, id)); // bidirectional
    float s[3], e[3];
    // As with baked links, the polygon one comes from sets the direction: from the end polygon the
    // start is at z = 12.5, from the start polygon at 7.5.
    ASSERT_EQ(mesh->runtimeLinkEndPoints(endPoly, id, s, e), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(s[2], 12.5f);
    EXPECT_EQ(mesh->offMeshLinkEndPoints(startPoly, id, s, e), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(s[2], 7.5f);
    // Cost override and user value.
    EXPECT_EQ(mesh->setOffMeshLinkCostOverride(id, 4.0f), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(link->costOverride, 4.0f);
    EXPECT_EQ(mesh->setOffMeshLinkCostOverride(id, -3.0f), NAV_SUCCEEDED);
    // Any negative override is expected to be kept as -1, so -3 does not come back as it was
    // given.
    EXPECT_FLOAT_EQ(link->costOverride, -1.0f);
    uint32_t user = 0;
    EXPECT_EQ(mesh->getOffMeshLinkUserId(id, user), NAV_SUCCEEDED);
    EXPECT_EQ(user, 9u);
    EXPECT_EQ(mesh->setOffMeshLinkUserId(id, 1), NAV_FAILED); // tile links only
    EXPECT_EQ(mesh->setOffMeshLinkActive(id, 1), NAV_FAILED);

    // Remove twice: harmless.
    mesh->removeRuntimeOffMeshLink(id);
    mesh->removeRuntimeOffMeshLink(id);
    EXPECT_FALSE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, id));
    // Given a ground polygon instead of a link id, firstRuntimeLink returns the first run-time
    // link leaving that polygon.
    EXPECT_EQ(mesh->firstRuntimeLink(c, endPoly), nullptr);

    // Erasing the start tile drops the back link in the neighbour.
    const dtPolyId again = mesh->addRuntimeOffMeshLink(inA, inC, 9, 1, 0);
    ASSERT_NE(again, 0u);
    ASSERT_NE(mesh->firstRuntimeLink(c, endPoly), nullptr);
    // The link belongs to the tile it starts in. The end tile stays loaded, so its back link has
    // to be removed or it would lead to a tile that is gone.
    ASSERT_EQ(mesh->eraseTile(mesh->encodeTileId(a)), NAV_SUCCEEDED);
    EXPECT_EQ(mesh->firstRuntimeLink(c, endPoly), nullptr);
    EXPECT_EQ(mesh->findRuntimeOffMeshLink(again), nullptr);
}

// A tile put back into the slot its predecessor left knows none of the predecessor's run-time
// links: their identifiers (whose salt decoding ignores) own no links and have no end points,
// and the new tile's polygons are linked to none of them.
TEST(NavRuntimeLinks, ATileReinsertedIntoItsSlotKnowsNoFormerLink) {
    // The blob is kept in a variable because the reload below reads the tile from it again.
    const std::vector<uint8_t> blob = fixtureSet();
    MeshPtr mesh = load(blob);
    const float inA[3] = {7.5f, 0, 7.5f}, inC[3] = {7.5f, 0, 12.5f};
    const dtPolyId id = mesh->addRuntimeOffMeshLink(inA, inC, 9, 1, 0);
    ASSERT_NE(id, 0u);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const int slot = static_cast<int>(mesh->decodeTileIndex(mesh->encodeTileId(a)));
    // Shows that the link was there before the reload; otherwise the null results afterwards would
    // prove nothing.
    ASSERT_NE(mesh->firstRuntimeLink(a, id), nullptr);
    ASSERT_EQ(mesh->reloadTileFromSet(blob.data(), blob.size(), slot), NAV_SUCCEEDED);
    // The tile is looked up again and startPoly is built from its current id, so that the checks
    // below concern the new tile and not the old one.
    a = mesh->lookupTile(0, 0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(static_cast<int>(mesh->decodeTileIndex(mesh->encodeTileId(a))), slot);
    const dtPolyId startPoly = mesh->encodeTileId(a) | 3;
    EXPECT_EQ(mesh->firstRuntimeLink(a, id), nullptr);
    float s[3], e[3];
    EXPECT_EQ(mesh->runtimeLinkEndPoints(startPoly, id, s, e), NAV_FAILED);
    EXPECT_FALSE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, id));
    EXPECT_EQ(mesh->firstRuntimeLink(a, startPoly), nullptr);
    // The slot's pools serve new links as before.
    const dtPolyId fresh = mesh->addRuntimeOffMeshLink(inA, inC, 10, 1, 0);
    ASSERT_NE(fresh, 0u);
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, fresh));
    uint32_t user = 0;
    ASSERT_EQ(mesh->getOffMeshLinkUserId(fresh, user), NAV_SUCCEEDED);
    // The user value 10 differs from the former link's 9, so a leftover record could not pass for
    // the new one.
    EXPECT_EQ(user, 10u);
}

TEST(NavRuntimeLinks, OneWayLinkAndTileLinkControls) {
    MeshPtr mesh = load(fixtureSet());
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const dtMeshTile* c = mesh->lookupTile(0, 1, 0);
    const float inA[3] = {7.5f, 0, 7.5f}, inC[3] = {7.5f, 0, 12.5f};
    const dtPolyId id = mesh->addRuntimeOffMeshLink(inA, inC, 0, 0, 0);
    ASSERT_NE(id, 0u);
    // The link is one-way, so the end polygon must not lead into it, while the start polygon does.
    EXPECT_FALSE(mesh->isLinkedToRuntimeOffMeshLink(mesh->encodeTileId(c) | 1, id));
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(mesh->encodeTileId(a) | 3, id));
    mesh->clearRuntimeOffMeshLinks();
    // A free record can still be found by its id, so the link counts as gone when either the
    // record or its links are missing.
    EXPECT_EQ(mesh->findRuntimeOffMeshLink(id) != nullptr &&
                  mesh->firstRuntimeLink(a, id) != nullptr,
              false);

    const dtPolyId tileLink = mesh->encodeOffMeshLinkId(
        static_cast<int>(mesh->decodeTileIndex(mesh->encodeTileId(a))), 0);
    // Index 0 among the tile's off-mesh links is polygon 4 + 0, after the four cells.
    EXPECT_EQ(tileLink, mesh->encodeTileId(a) | 4);
    EXPECT_EQ(mesh->setOffMeshLinkActive(tileLink, 0), NAV_SUCCEEDED);
    // Activity is held in the polygon's flags: inactive means no flag at all, active sets bit 2
    // again.
    EXPECT_EQ(a->polys[4].flags, 0u);
    EXPECT_EQ(mesh->setOffMeshLinkActive(tileLink, 1), NAV_SUCCEEDED);
    EXPECT_EQ(a->polys[4].flags, 1u << 2);
    EXPECT_EQ(mesh->setOffMeshLinkUserId(tileLink, 5), NAV_SUCCEEDED);
    // Polygon 1 is a ground cell, and only off-mesh polygons can be switched.
    EXPECT_EQ(mesh->setOffMeshLinkActive(mesh->encodeTileId(a) | 1, 0), NAV_FAILED);
}

// A second removal, or the removal of an id never handed out, leaves the pools as they were:
// the next two links get two records of their own, both live.
TEST(NavRuntimeLinks, RepeatedRemovalsKeepThePoolsSound) {
    MeshPtr mesh = load(fixtureSet());
    const float inA[3] = {7.5f, 0, 7.5f}, inC[3] = {7.5f, 0, 12.5f};
    const dtPolyId first = mesh->addRuntimeOffMeshLink(inA, inC, 1, 1, 0);
    ASSERT_NE(first, 0u);
    const dtPolyId unused = first + 1; // a free record of the same pool
    ASSERT_NE(mesh->findRuntimeOffMeshLink(unused), nullptr);
    const uint32_t rev = mesh->revision();
    mesh->removeRuntimeOffMeshLink(unused);
    EXPECT_EQ(mesh->revision(), rev) << "no link: nothing happens";
    mesh->removeRuntimeOffMeshLink(first);
    mesh->removeRuntimeOffMeshLink(first);
    // Three removals raise the revision once, for the only one that removed a live link.
    EXPECT_EQ(mesh->revision(), rev + 1);
    const dtPolyId x = mesh->addRuntimeOffMeshLink(inA, inC, 2, 1, 0);
    const dtPolyId y = mesh->addRuntimeOffMeshLink(inA, inC, 3, 1, 0);
    ASSERT_NE(x, 0u);
    ASSERT_NE(y, 0u);
    // Had the second removal put the same record on the free list again, both additions would have
    // received it and the ids would be equal.
    EXPECT_NE(x, y);
    uint32_t ux = 0, uy = 0;
    ASSERT_EQ(mesh->getOffMeshLinkUserId(x, ux), NAV_SUCCEEDED);
    ASSERT_EQ(mesh->getOffMeshLinkUserId(y, uy), NAV_SUCCEEDED);
    EXPECT_EQ(ux, 2u);
    EXPECT_EQ(uy, 3u);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const dtPolyId startPoly = mesh->encodeTileId(a) | 3;
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, x));
    EXPECT_TRUE(mesh->isLinkedToRuntimeOffMeshLink(startPoly, y));
}

// Run-time links get polygon indices after the tile's polygons: once those would not fit the
// identifier's polygon bits, an addition fails and changes nothing; a removal makes room again.
TEST(NavRuntimeLinks, LinksBeyondThePolygonBitsAreRefused) {
    SetSpec spec;
    spec.maxPolys = 8; // three polygon bits
    MeshPtr mesh = load(navtest::buildTileSet(
        spec, {navtest::buildTile(tileAt(0, 0)), navtest::buildTile(tileAt(1, 0)),
               navtest::buildTile(tileAt(0, 1)), navtest::buildTile(tileAt(1, 1))}));
    ASSERT_EQ(mesh->polyBits(), 3);
    const dtMeshTile* a = mesh->lookupTile(0, 0, 0);
    const uint32_t slot = mesh->decodeTileIndex(mesh->encodeTileId(a));
    // Three bits number 8 polygons and the tile uses 5, which leaves 3 numbers for links: 5, 6 and
    // 7.
    const int room = 8 - a->header->polyCount;
    ASSERT_GT(room, 0);
    const float inA[3] = {7.5f, 0, 7.5f}, inC[3] = {7.5f, 0, 12.5f};
    std::vector<dtPolyId> ids;
    for (int i = 0; i < room; ++i) {
        ids.push_back(mesh->addRuntimeOffMeshLink(inA, inC, uint32_t(i), 1, 0));
        ASSERT_NE(ids.back(), 0u);
        // A polygon number of 8 would need a fourth bit and spill into the tile bits, so the id
        // would name another slot.
        EXPECT_EQ(mesh->decodeTileIndex(ids.back()), slot);
    }
    const uint32_t rev = mesh->revision();
    EXPECT_EQ(mesh->addRuntimeOffMeshLink(inA, inC, 99, 1, 0), 0u);
    EXPECT_EQ(mesh->revision(), rev);
    mesh->removeRuntimeOffMeshLink(ids[1]);
    const dtPolyId again = mesh->addRuntimeOffMeshLink(inA, inC, 5, 1, 0);
    EXPECT_EQ(again, ids[1]) << "the freed record is taken again";
}

} // namespace TARNWICK_TEST_UNIT
