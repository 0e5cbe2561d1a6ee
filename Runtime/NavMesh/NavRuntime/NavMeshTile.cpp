/*
 * Checks baked tile blocks, installs them in a fixed table of slots and links their polygons to
 * those of nearby tiles. A tile set blob is cut into records, whose contents are copied and handed
 * to insertTile; that points the slot straight into the block, links edges inside the tile, then
 * links both ways with tiles in the same cell and the eight around it. eraseTile takes a tile out
 * and changes the slot's salt, so old ids stop resolving. Box queries find tiles through the cell
 * hash and polygons through the bounds tree or a plain scan. initTileTable must succeed before a
 * tile can be inserted.
 */
#include "NavMesh/NavRuntime/NavMeshTile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Core/Memory/MemoryManager.h"
#include "NavMesh/NavRuntime/NavGeometry.h"

// A request for 0 bytes is raised to 1, so an empty table still gets a real block and callers can
// read null as out of memory. initTileTable relies on this when it is asked for 0 slots.
void* navAlloc(size_t size) {
    return AllocateWithLabel(size == 0 ? 1 : size, 16, kMemNavigation,
                             kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void* navRealloc(void* ptr, size_t size) {
    return ReallocWithLabel(ptr, size == 0 ? 1 : size, 16, kMemNavigation,
                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
// Accepts null, which lets releaseAll and the error paths free pointers that were never filled.
void navFree(void* ptr) {
    if (ptr)
        FreeWithLabel(ptr, kMemNavigation);
}

namespace {

// This is 2 to the power 24, up to which a float holds each whole number exactly. The bound
// therefore survives the conversion to float in tileLocation, and stepping to a neighbouring cell
// cannot overflow an int.
constexpr int kGridLimit = 16777216;

// Returns the smallest r for which 2^r reaches v, so it rounds up: 8 gives 3 and 9 gives 4. The
// stop at 31 keeps the shift inside 32 bits.
uint32_t ilog2(uint32_t v) {
    uint32_t r = 0;
    while ((1u << r) < v && r < 31)
        ++r;
    return r;
}
// Number of bits needed to number n items from 0. For 1000 items the next power of two is 1024,
// which gives 10 bits. Counts above 2^30 go straight to 2^31 and give 31; zero or negative counts
// give 0.
int bitsFor(int32_t n) {
    if (n <= 0)
        return 0;
    const uint32_t p = n > (1 << 30) ? 0x80000000u : navNextPow2(static_cast<uint32_t>(n));
    return static_cast<int>(ilog2(p));
}
// The arithmetic is unsigned, so negative cells wrap in a defined way. The mask must be a power of
// two minus one. Different cells can share a bucket, so lookups compare x and y again; the layer
// is left out of the hash, which puts all layers of a cell in one chain.
int computeTileHash(int x, int y, int mask) {
    const uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u;
    return static_cast<int>(h & static_cast<uint32_t>(mask));
}
// Sides run from 0 to 7 around the tile, so the facing side is four steps on: 1 becomes 5 and 6
// becomes 2. The value -1, used for tiles in the same cell, has no opposite and must be handled
// before this call.
int oppositeSide(int side) {
    return (side + 4) & 7;
}
// Even sides step along one axis (0 is +x, 2 is +y, 4 is -x, 6 is -y) and odd sides go to the
// diagonal cells. The grid's y runs along world z, as tileLocation shows.
void neighbourCell(int side, int& x, int& y) {
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    x += dx[side & 7];
    y += dy[side & 7];
}
// Float to int after clamping; NaN goes to the lower bound.
int clampToInt(float f, float lo, float hi) {
    if (!(f >= lo))
        f = lo;
    if (f > hi)
        f = hi;
    // Floor instead of a plain cast, because a cast rounds towards zero: -0.5 has to land in cell
    // -1, not share cell 0 with 0.5.
    return static_cast<int>(std::floor(f));
}

size_t align4(size_t n) {
    return (n + 3) & ~size_t(3);
}

// Byte offsets of the sections inside one tile block, measured from its first byte.
struct TileLayout {
    size_t header, verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh,
        total;
};

// The order of the sections is the block format itself, shared by validation and insertTile, so
// changing it here makes existing tile data unreadable. Counts must already be known to be
// non-negative: a negative one would turn into a huge size_t.
TileLayout layoutOf(const dtTileHeader& h) {
    TileLayout l{};
    l.header = 0;
    l.verts = align4(sizeof(dtTileHeader));
    l.polys = l.verts + size_t(h.vertCount) * 12;
    l.links = l.polys + size_t(h.polyCount) * sizeof(dtTilePoly);
    l.detailMeshes = l.links + size_t(h.maxLinkCount) * sizeof(dtPolyLink);
    l.detailVerts = l.detailMeshes + size_t(h.detailMeshCount) * sizeof(dtDetailRange);
    l.detailTris = l.detailVerts + size_t(h.detailVertCount) * 12;
    l.bvTree = l.detailTris + size_t(h.detailTriCount) * sizeof(dtDetailTri);
    l.offMesh = l.bvTree + size_t(h.bvNodeCount) * sizeof(dtBoundsNode);
    l.total = l.offMesh + size_t(h.offMeshLinkCount) * sizeof(dtTileOffMeshLink);
    return l;
}

} // namespace

// Checks sizes, indices and ranges, but not magic and version, which insertTile tests first. The
// block is later read in place as floats and 32-bit integers, hence the demand for a 4-byte
// aligned address. Order matters: counts are tested before offsets are built from them, and the
// total size before a section is read.
bool navValidateTileData(const unsigned char* data, size_t dataSize) {
    if (!data || dataSize < sizeof(dtTileHeader) || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return false;
    const dtTileHeader& h = *reinterpret_cast<const dtTileHeader*>(data);
    const int32_t counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                              h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                              h.bvNodeCount,     h.offMeshLinkCount};
    for (int32_t c : counts)
        if (c < 0)
            return false;
    if (h.vertCount > 0xFFFF || h.polyCount > 0xFFFF || h.offMeshLinkCount > 0xFFFF)
        return false;
    if (h.x < -kGridLimit || h.x > kGridLimit || h.y < -kGridLimit || h.y > kGridLimit)
        return false;
    const float floats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0],
                            h.bmin[1],        h.bmin[2],        h.bmax[0],       h.bmax[1],
                            h.bmax[2],        h.bvQuantFactor};
    for (float f : floats)
        if (!std::isfinite(f))
            return false;
    const TileLayout l = layoutOf(h);
    if (l.total > dataSize)
        return false;
    // The sum is made in 64 bits so that a large base plus the count cannot wrap and pass the
    // comparison.
    if (h.offMeshBase < 0 || int64_t(h.offMeshBase) + h.offMeshLinkCount > h.polyCount)
        return false;

    const float* verts = reinterpret_cast<const float*>(data + l.verts);
    const dtTilePoly* polys = reinterpret_cast<const dtTilePoly*>(data + l.polys);
    const dtDetailRange* dm = reinterpret_cast<const dtDetailRange*>(data + l.detailMeshes);
    const dtDetailTri* dt = reinterpret_cast<const dtDetailTri*>(data + l.detailTris);
    const dtBoundsNode* bv = reinterpret_cast<const dtBoundsNode*>(data + l.bvTree);
    const dtTileOffMeshLink* om = reinterpret_cast<const dtTileOffMeshLink*>(data + l.offMesh);
    (void)verts;
    const bool noDetail = (h.flags & NAV_TILE_NO_DETAIL) != 0;

    for (int i = 0; i < h.polyCount; ++i) {
        const dtTilePoly& p = polys[i];
        // Comes before the vertex loop below, which would otherwise run past the fixed arrays in
        // the polygon.
        if (p.vertCount > NAV_VERTS_PER_POLYGON)
            return false;
        const bool offMesh = p.type() == NAV_POLYTYPE_OFFMESH;
        if (p.type() > NAV_POLYTYPE_OFFMESH)
            return false;
        // Off-mesh link polygons live exactly in [offMeshBase, offMeshBase + count).
        const bool inOffMeshRange = i >= h.offMeshBase && i < h.offMeshBase + h.offMeshLinkCount;
        if (offMesh != inOffMeshRange)
            return false;
        if (offMesh ? p.vertCount != 2 : p.vertCount < 3)
            return false;
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount)
                return false;
            // An edge value of 0 means no neighbour, and a plain value n means polygon n - 1 of
            // this tile. With NAV_EXT_EDGE set the edge lies on the tile border: the low byte is
            // then the side, 0 to 7, and the bits between must be zero because findBorderPolys
            // compares the whole value.
            const uint16_t nei = p.neis[j];
            if (nei & NAV_EXT_EDGE) {
                if ((nei & 0xFF) > 7 || (nei & 0x7F00) != 0)
                    return false;
            } else if (nei != 0 &&
                       (nei - 1 >= h.polyCount || polys[nei - 1].type() != NAV_POLYTYPE_GROUND)) {
                return false;
            }
        }
        if (!offMesh && !noDetail) {
            if (i >= h.detailMeshCount)
                return false;
            const dtDetailRange& r = dm[i];
            if (int64_t(r.vertBase) + r.vertCount > h.detailVertCount ||
                int64_t(r.triBase) + r.triCount > h.detailTriCount)
                return false;
            for (int k = 0; k < r.triCount; ++k) {
                // A detail index below the polygon's vertex count names one of its corners; higher
                // ones count on into the detail vertices. With 5 corners, index 7 is detail vertex
                // 2 of the range, so the range needs at least 3.
                const dtDetailTri& t = dt[r.triBase + k];
                for (int c = 0; c < 3; ++c)
                    if (t.v[c] >= p.vertCount && t.v[c] - p.vertCount >= r.vertCount)
                        return false;
            }
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const dtBoundsNode& n = bv[i];
        // A node with i of 0 or more is a leaf holding a polygon index; a negative i is the
        // distance to skip when its box is missed. The skip may land exactly on the end but not
        // beyond it: node 3 with -4 is accepted in a tree of 7 nodes and refused in one of 6.
        // INT32_MIN is refused since it cannot be negated.
        if (n.i >= 0) {
            if (n.i >= h.polyCount)
                return false;
        } else if (n.i == INT32_MIN || int64_t(i) + (-int64_t(n.i)) > h.bvNodeCount) {
            return false;
        }
    }
    for (int i = 0; i < h.offMeshLinkCount; ++i) {
        const dtTileOffMeshLink& link = om[i];
        // Connection i and polygon offMeshBase + i must belong together, because the linking code
        // goes from a connection to its polygon through this field without a further check.
        if (link.poly != h.offMeshBase + i)
            return false;
        if (link.side > 7 && link.side != 255)
            return false;
        for (float f : link.pos)
            if (!std::isfinite(f))
                return false;
        if (!std::isfinite(link.rad))
            return false;
    }
    return true;
}

// The object is built by placement new in memory from navAlloc, so it has to go back through
// destroy and not through delete. Returns null when memory runs out.
dtNavMesh* dtNavMesh::create() {
    void* mem = navAlloc(sizeof(dtNavMesh));
    if (!mem)
        return nullptr;
    return new (mem) dtNavMesh();
}

void dtNavMesh::destroy(dtNavMesh* mesh) {
    if (!mesh)
        return;
    mesh->releaseAll();
    mesh->~dtNavMesh();
    navFree(mesh);
}

// Frees tile blocks only where NAV_TILE_FREE_DATA is set; other blocks stay with whoever supplied
// them. Pointers and counts are cleared afterwards, so a second call does nothing, and lookups on
// the emptied mesh find no tiles instead of reading freed memory.
void dtNavMesh::releaseAll() {
    for (int i = 0; i < m_maxTiles; ++i) {
        if (m_tiles && (m_tiles[i].flags & NAV_TILE_FREE_DATA) && m_tiles[i].data)
            navFree(m_tiles[i].data);
        if (m_runtime) {
            navFree(m_runtime[i].polyHeads);
            navFree(m_runtime[i].linkPool);
            navFree(m_runtime[i].offMeshPool);
        }
    }
    navFree(m_runtime);
    navFree(m_lookup);
    navFree(m_tiles);
    m_runtime = nullptr;
    m_lookup = nullptr;
    m_tiles = nullptr;
    m_nextFree = nullptr;
    m_maxTiles = 0;
    m_tileCount = 0;
}

// Discards whatever the mesh held, then builds an empty table. The slot count and the id layout
// come from different inputs: slotCount sizes the arrays, while params.maxTiles and
// params.maxPolys decide how the 32 id bits are divided.
dtStatus dtNavMesh::initTileTable(const dtTileSetParams& params, int slotCount) {
    releaseAll();
    if (slotCount < 0)
        return NAV_FAILED | NAV_BAD_PARAM;
    navVcopy(m_origin, params.origin);
    m_tileWidth = params.tileWidth;
    m_tileHeight = params.tileHeight;
    m_maxTiles = slotCount;
    // A power of two is required, since computeTileHash picks the bucket with a mask. 100 slots
    // ask for 25 buckets and get 32, with mask 31, so chains stay short when the table is full.
    m_lookupSize = static_cast<int>(navNextPow2(static_cast<uint32_t>(slotCount / 4)));
    m_lookupMask = m_lookupSize - 1;

    m_runtime =
        static_cast<dtTileRuntimeLinks*>(navAlloc(sizeof(dtTileRuntimeLinks) * size_t(slotCount)));
    m_tiles = static_cast<dtMeshTile*>(navAlloc(sizeof(dtMeshTile) * size_t(slotCount)));
    m_lookup = static_cast<dtMeshTile**>(navAlloc(sizeof(dtMeshTile*) * size_t(m_lookupSize)));
    if (!m_runtime || !m_tiles || !m_lookup) {
        navFree(m_runtime);
        navFree(m_tiles);
        navFree(m_lookup);
        m_runtime = nullptr;
        m_tiles = nullptr;
        m_lookup = nullptr;
        m_maxTiles = 0;
        return NAV_FAILED | NAV_NO_MEMORY;
    }
    std::memset(m_tiles, 0, sizeof(dtMeshTile) * size_t(slotCount));
    std::memset(m_lookup, 0, sizeof(dtMeshTile*) * size_t(m_lookupSize));
    for (int i = 0; i < slotCount; ++i) {
        dtTileRuntimeLinks& r = m_runtime[i];
        std::memset(&r, 0, sizeof(r));
        r.linkFree = r.offMeshFree = r.offMeshUsed = -1;
    }
    m_nextFree = nullptr;
    // Filled from the back so that the free list hands out slot 0 first. Salts start at 1 and not
    // 0, which keeps the id of tile 0, polygon 0 different from 0, the value for no polygon.
    for (int i = slotCount - 1; i >= 0; --i) {
        m_tiles[i].salt = 1;
        m_tiles[i].next = m_nextFree;
        m_nextFree = &m_tiles[i];
    }
    m_tileBits = static_cast<uint32_t>(bitsFor(params.maxTiles));
    m_polyBits = static_cast<uint32_t>(bitsFor(params.maxPolys));
    // The salt gets the bits that tile and polygon numbers leave over: 10 tile bits and 9 polygon
    // bits leave 13. Fewer than 10 is refused, as a slot's salt would soon repeat and old ids
    // would match again. The cap of 31 keeps the shift for the mask below 32.
    const int salt = std::min(31, 32 - static_cast<int>(m_tileBits) - static_cast<int>(m_polyBits));
    if (salt < 10) {
        // Identifiers could not be encoded: leave the mesh without slots.
        releaseAll();
        m_tileBits = m_polyBits = 0;
        return NAV_FAILED | NAV_BAD_PARAM;
    }
    m_saltBits = static_cast<uint32_t>(salt);
    m_tileMask = (1u << m_tileBits) - 1;
    m_polyMask = (1u << m_polyBits) - 1;
    m_saltMask = (1u << m_saltBits) - 1;
    return NAV_SUCCEEDED;
}

namespace {
bool readSetHeader(const unsigned char* blob, size_t blobSize, dtTileSetHeader& h,
                   dtStatus& status) {
    if (!blob || blobSize < sizeof(dtTileSetHeader)) {
        status = NAV_FAILED | NAV_BAD_MAGIC;
        return false;
    }
    // Copied out instead of cast, so the blob itself needs no particular alignment.
    std::memcpy(&h, blob, sizeof(h));
    if (h.magic != NAV_TILESET_MAGIC) {
        status = NAV_FAILED | NAV_BAD_MAGIC;
        return false;
    }
    if (h.version != static_cast<int32_t>(NAV_TILESET_VERSION)) {
        status = NAV_FAILED | NAV_BAD_VERSION;
        return false;
    }
    // Every record takes at least 8 bytes, so the count is bounded by the blob's length.
    if (h.numTiles < 0 || uint64_t(h.numTiles) * 8 > blobSize - sizeof(h)) {
        status = NAV_FAILED | NAV_BAD_PARAM;
        return false;
    }
    return true;
}
// Walks to record n; false when the blob ends before it.
bool readRecord(const unsigned char* blob, size_t blobSize, size_t& offset, uint32_t& tileId,
                uint32_t& dataSize) {
    // A record is a 4-byte tile id, a 4-byte size and then the payload. Sizes are compared by
    // subtracting from what is left, which cannot wrap as long as offset stays within the blob. On
    // success offset stands at the payload, and the caller has to move it past dataSize.
    if (blobSize - offset < 8)
        return false;
    std::memcpy(&tileId, blob + offset, 4);
    std::memcpy(&dataSize, blob + offset + 4, 4);
    if (dataSize > blobSize - offset - 8)
        return false;
    offset += 8;
    return true;
}
} // namespace

dtStatus dtNavMesh::loadTileSet(const unsigned char* blob, size_t blobSize) {
    dtTileSetHeader h;
    dtStatus status = 0;
    if (!readSetHeader(blob, blobSize, h, status))
        return status;
    // An empty set counts as success and returns before initTileTable, so tiles already in the
    // mesh stay where they are.
    if (h.numTiles == 0)
        return NAV_SUCCEEDED;
    status = initTileTable(h.params, h.numTiles);
    if (navFailed(status))
        return status;
    size_t offset = sizeof(h);
    for (int i = 0; i < h.numTiles; ++i) {
        uint32_t tileId = 0, dataSize = 0;
        if (!readRecord(blob, blobSize, offset, tileId, dataSize))
            return NAV_FAILED | NAV_BAD_PARAM;
        const unsigned char* src = blob + offset;
        offset += dataSize;
        // The offset has already moved on, so an empty record is skipped without losing the place
        // of the next one.
        if (tileId == 0 || dataSize == 0)
            continue;
        // insertTile keeps the block and writes links into it, so each tile needs its own writable
        // copy. It comes from navAlloc because NAV_TILE_FREE_DATA has the mesh release it with
        // navFree.
        unsigned char* copy = static_cast<unsigned char*>(navAlloc(dataSize));
        if (!copy)
            return NAV_FAILED | NAV_NO_MEMORY;
        std::memcpy(copy, src, dataSize);
        // Passing the stored id puts the tile back into its recorded slot with its recorded salt,
        // so polygon ids saved along with the set still resolve. A failed insert does not take the
        // block over, which is why it is freed here.
        status = insertTile(copy, static_cast<int>(dataSize), NAV_TILE_FREE_DATA, tileId);
        if (navFailed(status)) {
            navFree(copy);
            return status;
        }
    }
    return NAV_SUCCEEDED;
}

// Replaces the tile in slot n with record n of the blob. The old tile goes first, because
// insertTile refuses a second tile at the same cell and layer; if a later step fails, the slot
// therefore stays empty.
dtStatus dtNavMesh::reloadTileFromSet(const unsigned char* blob, size_t blobSize, int n) {
    dtTileSetHeader h;
    dtStatus status = 0;
    if (!readSetHeader(blob, blobSize, h, status))
        return status;
    if (n < 0 || n >= m_maxTiles)
        return NAV_FAILED;
    if (m_tiles[n].header)
        eraseTile(encodeTileId(&m_tiles[n]));
    if (n >= h.numTiles)
        return NAV_FAILED;
    size_t offset = sizeof(h);
    uint32_t tileId = 0, dataSize = 0;
    for (int i = 0; i <= n; ++i) {
        if (!readRecord(blob, blobSize, offset, tileId, dataSize))
            return NAV_FAILED;
        // Payloads before record n are stepped over; for n itself the offset stays at the payload
        // that is copied below.
        if (i < n)
            offset += dataSize;
    }
    if (tileId == 0 || dataSize == 0)
        return NAV_FAILED;
    unsigned char* copy = static_cast<unsigned char*>(navAlloc(dataSize));
    if (!copy)
        return NAV_FAILED | NAV_NO_MEMORY;
    std::memcpy(copy, blob + offset, dataSize);
    // No id is asked for here. If slot n held a tile, eraseTile has just put it at the head of the
    // free list, so insertTile takes the same slot, now with its raised salt, and ids of the old
    // tile no longer resolve.
    status = insertTile(copy, static_cast<int>(dataSize), NAV_TILE_FREE_DATA, 0);
    if (navFailed(status))
        navFree(copy);
    return status;
}

// A tile id is the id of the tile's polygon 0, so the linking code can add a polygon index to it
// with a plain OR. The tile must be an element of m_tiles, as its index comes from pointer
// subtraction.
dtTileId dtNavMesh::encodeTileId(const dtMeshTile* tile) const {
    if (!tile)
        return 0;
    const uint32_t index = static_cast<uint32_t>(tile - m_tiles);
    return encodePolyId(tile->salt, index, 0);
}

// From the top an id holds salt, tile index and polygon index. With 4 tile bits and 8 polygon
// bits, 0x1503 splits into salt 1, tile 5 and polygon 3. Nothing is checked here.
void dtNavMesh::decodePolyId(dtPolyId id, uint32_t& salt, uint32_t& tileIndex,
                             uint32_t& polyIndex) const {
    salt = (id >> (m_polyBits + m_tileBits)) & m_saltMask;
    tileIndex = (id >> m_polyBits) & m_tileMask;
    polyIndex = id & m_polyMask;
}

// Uses x and z; the height plays no part in choosing a cell. The clamp keeps the conversion to int
// defined even for huge or NaN positions.
void dtNavMesh::tileLocation(const float* pos, int& x, int& y) const {
    const float lim = static_cast<float>(kGridLimit);
    x = clampToInt((pos[0] - m_origin[0]) / m_tileWidth, -lim, lim);
    y = clampToInt((pos[2] - m_origin[2]) / m_tileHeight, -lim, lim);
}

const dtMeshTile* dtNavMesh::lookupTile(int x, int y, int layer) const {
    if (!m_lookup)
        return nullptr;
    for (const dtMeshTile* t = m_lookup[computeTileHash(x, y, m_lookupMask)]; t; t = t->next)
        if (t->header && t->header->x == x && t->header->y == y && t->header->layer == layer)
            return t;
    return nullptr;
}

// Returns the layers stacked in one cell, most recently inserted first, since insertTile pushes at
// the head of the chain. At most maxTiles are written, and the result is the number written.
int dtNavMesh::lookupTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const {
    if (!m_lookup)
        return 0;
    int n = 0;
    for (const dtMeshTile* t = m_lookup[computeTileHash(x, y, m_lookupMask)]; t; t = t->next)
        if (t->header && t->header->x == x && t->header->y == y && n < maxTiles)
            tiles[n++] = t;
    return n;
}

int dtNavMesh::lookupTilesAtMutable(int x, int y, dtMeshTile** tiles, int maxTiles) {
    return lookupTilesAt(x, y, const_cast<const dtMeshTile**>(tiles), maxTiles);
}

int dtNavMesh::lookupNeighbourTiles(int x, int y, int side, const dtMeshTile** tiles,
                                    int maxTiles) const {
    neighbourCell(side, x, y);
    return lookupTilesAt(x, y, tiles, maxTiles);
}

// Checks the index and the salt but not the header, so an id carrying the current salt of an empty
// slot still yields that slot. Callers that need contents have to test header.
const dtMeshTile* dtNavMesh::tileFromId(dtPolyId id) const {
    if (!id || !m_tiles)
        return nullptr;
    uint32_t salt, it, ip;
    decodePolyId(id, salt, it, ip);
    if (it >= static_cast<uint32_t>(m_maxTiles) || m_tiles[it].salt != salt)
        return nullptr;
    return &m_tiles[it];
}

dtStatus dtNavMesh::resolvePoly(dtPolyId id, const dtMeshTile** tile,
                                const dtTilePoly** poly) const {
    if (!id)
        return NAV_FAILED;
    uint32_t salt, it, ip;
    decodePolyId(id, salt, it, ip);
    // The order of these tests matters: the index is checked before the slot is read, and the
    // header before its polygon count. On failure tile and poly are left as they were, so callers
    // must look at the status first.
    if (!m_tiles || it >= static_cast<uint32_t>(m_maxTiles) || m_tiles[it].salt != salt ||
        !m_tiles[it].header || ip >= static_cast<uint32_t>(m_tiles[it].header->polyCount))
        return NAV_FAILED | NAV_BAD_PARAM;
    *tile = &m_tiles[it];
    *poly = &m_tiles[it].polys[ip];
    return NAV_SUCCEEDED;
}

// For ids already known to be valid. A stale id would give a polygon of whatever tile now sits in
// the slot, and an empty slot would give an address built from null.
void dtNavMesh::resolvePolyUnchecked(dtPolyId id, const dtMeshTile** tile,
                                     const dtTilePoly** poly) const {
    uint32_t salt, it, ip;
    decodePolyId(id, salt, it, ip);
    *tile = &m_tiles[it];
    *poly = &m_tiles[it].polys[ip];
}

bool dtNavMesh::isPolyIdValid(dtPolyId id) const {
    const dtMeshTile* t;
    const dtTilePoly* p;
    return !navFailed(resolvePoly(id, &t, &p));
}

// Takes the head of the tile's free list. The link still holds old contents, so the caller has to
// set its fields. The pool is fixed by maxLinkCount; when it runs dry callers get NAV_LINK_NONE
// and go on without that link.
uint32_t dtNavMesh::allocLink(dtMeshTile* tile) {
    if (tile->linksFreeList == NAV_LINK_NONE)
        return NAV_LINK_NONE;
    const uint32_t link = tile->linksFreeList;
    tile->linksFreeList = tile->links[link].next;
    return link;
}

void dtNavMesh::bumpRevision() {
    ++m_revision;
    // Skips 0 when the counter wraps, so the value after a bump is never 0.
    if (m_revision == 0)
        m_revision = 1;
}

// Takes the block over only on success, and then uses it in place: vertices may be moved and links
// are written into it, so it must stay writable and alive until eraseTile. On failure the block
// still belongs to the caller, whatever the flags say.
dtStatus dtNavMesh::insertTile(unsigned char* data, int dataSize, int flags, dtTileId wantedId,
                               dtTileId* outId) {
    if (!data || dataSize < static_cast<int>(sizeof(dtTileHeader)))
        return NAV_FAILED | NAV_BAD_PARAM;
    dtTileHeader* header = reinterpret_cast<dtTileHeader*>(data);
    if (header->magic != NAV_TILE_MAGIC)
        return NAV_FAILED | NAV_BAD_MAGIC;
    if (header->version != static_cast<int32_t>(NAV_TILE_VERSION))
        return NAV_FAILED | NAV_BAD_VERSION;
    // Tile data comes from downloaded bundles and is used in place: refuse anything whose
    // counts or indices leave the block.
    if (!navValidateTileData(data, static_cast<size_t>(dataSize)))
        return NAV_FAILED | NAV_BAD_PARAM;
    if (!m_tiles || lookupTile(header->x, header->y, header->layer))
        return NAV_FAILED;
    // Every polygon index must fit the identifier's polygon bits, else an id of this tile would
    // name a polygon of another tile.
    if (static_cast<uint64_t>(header->polyCount) > static_cast<uint64_t>(m_polyMask) + 1u)
        return NAV_FAILED | NAV_BAD_PARAM;

    dtMeshTile* tile = nullptr;
    // A wanted id names both slot and salt. The slot has to be on the free list, which is searched
    // from the head; if it is occupied the walk ends at null and the call fails instead of
    // replacing the tile.
    if (wantedId) {
        const uint32_t index = decodeTileIndex(wantedId);
        if (index >= static_cast<uint32_t>(m_maxTiles))
            return NAV_FAILED | NAV_NO_MEMORY;
        dtMeshTile* target = &m_tiles[index];
        dtMeshTile* prev = nullptr;
        dtMeshTile* t = m_nextFree;
        while (t && t != target) {
            prev = t;
            t = t->next;
        }
        if (!t)
            return NAV_FAILED | NAV_NO_MEMORY;
        if (prev)
            prev->next = t->next;
        else
            m_nextFree = t->next;
        tile = t;
        tile->salt = (wantedId >> (m_polyBits + m_tileBits)) & m_saltMask;
    } else {
        if (!m_nextFree)
            return NAV_FAILED | NAV_NO_MEMORY;
        tile = m_nextFree;
        m_nextFree = tile->next;
    }
    const int slot = static_cast<int>(tile - m_tiles);
    // Last step that can fail. It comes before the slot enters the lookup, so giving up means no
    // more than pushing the slot back onto the free list.
    if (!resetRuntimeLinksOfTile(slot, header->polyCount)) {
        tile->next = m_nextFree;
        m_nextFree = tile;
        return NAV_FAILED | NAV_NO_MEMORY;
    }

    const int h = computeTileHash(header->x, header->y, m_lookupMask);
    // The same next field serves the free list and the hash chain, so a slot may be in one of them
    // at a time; it has left the free list by now.
    tile->next = m_lookup[h];
    m_lookup[h] = tile;

    const TileLayout l = layoutOf(*header);
    tile->header = header;
    tile->verts = reinterpret_cast<float*>(data + l.verts);
    tile->polys = reinterpret_cast<dtTilePoly*>(data + l.polys);
    tile->links = reinterpret_cast<dtPolyLink*>(data + l.links);
    tile->detailMeshes = reinterpret_cast<dtDetailRange*>(data + l.detailMeshes);
    tile->detailVerts = reinterpret_cast<float*>(data + l.detailVerts);
    tile->detailTris = reinterpret_cast<dtDetailTri*>(data + l.detailTris);
    // Null makes collectPolysInTile test the polygons one by one instead of walking a tree.
    tile->bvTree = header->bvNodeCount ? reinterpret_cast<dtBoundsNode*>(data + l.bvTree) : nullptr;
    tile->offMeshLinks = reinterpret_cast<dtTileOffMeshLink*>(data + l.offMesh);
    // Chains all links of the block into the free list, 0 to 1 and so on up to the last. Whatever
    // link data the block arrived with is discarded.
    tile->linksFreeList = header->maxLinkCount ? 0 : NAV_LINK_NONE;
    for (int i = 0; i < header->maxLinkCount; ++i)
        tile->links[i].next =
            (i + 1 < header->maxLinkCount) ? static_cast<uint32_t>(i + 1) : NAV_LINK_NONE;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    // This must run before anchorOffMeshLinks: it resets firstLink in every polygon, off-mesh ones
    // included, and would drop links that had already been added.
    linkInternalEdges(tile);
    anchorOffMeshLinks(tile);

    dtMeshTile* neis[NAV_MAX_TILES_AT];
    int nneis = lookupTilesAtMutable(header->x, header->y, neis, NAV_MAX_TILES_AT);
    // Other layers in the same cell have no direction between them, hence side -1. The tile finds
    // itself in this list too and has to be skipped.
    for (int j = 0; j < nneis; ++j) {
        if (neis[j] == tile)
            continue;
        linkTileBorders(tile, neis[j], -1);
        linkTileBorders(neis[j], tile, -1);
        linkIncomingOffMeshLinks(tile, neis[j], -1);
        linkIncomingOffMeshLinks(neis[j], tile, -1);
    }
    for (int d = 0; d < 8; ++d) {
        int nx = header->x, ny = header->y;
        neighbourCell(d, nx, ny);
        nneis = lookupTilesAtMutable(nx, ny, neis, NAV_MAX_TILES_AT);
        for (int j = 0; j < nneis; ++j) {
            // Links are one-way and live in the pool of the tile they start from, so each pair is
            // linked twice, with the side turned round for the second call.
            linkTileBorders(tile, neis[j], d);
            linkTileBorders(neis[j], tile, oppositeSide(d));
            linkIncomingOffMeshLinks(tile, neis[j], d);
            linkIncomingOffMeshLinks(neis[j], tile, oppositeSide(d));
        }
    }
    if (outId)
        *outId = encodeTileId(tile);
    ++m_tileCount;
    // These bounds only widen, and eraseTile does not shrink them. They may cover empty cells, but
    // they still enclose the inserted tiles, which is what collectPolys needs to cut its box down.
    m_gridMinX = std::min(m_gridMinX, header->x);
    m_gridMinY = std::min(m_gridMinY, header->y);
    m_gridMaxX = std::max(m_gridMaxX, header->x);
    m_gridMaxY = std::max(m_gridMaxY, header->y);
    return NAV_SUCCEEDED;
}

void dtNavMesh::linkInternalEdges(dtMeshTile* tile) {
    const dtPolyId base = encodeTileId(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        dtTilePoly* poly = &tile->polys[i];
        poly->firstLink = NAV_LINK_NONE;
        if (poly->type() == NAV_POLYTYPE_OFFMESH)
            continue;
        // Links are pushed at the head, so going backwards over the edges leaves the list in
        // rising edge order: a quad joined on all sides reads 0, 1, 2, 3.
        for (int j = poly->vertCount - 1; j >= 0; --j) {
            if (poly->neis[j] == 0 || (poly->neis[j] & NAV_EXT_EDGE))
                continue;
            const uint32_t idx = allocLink(tile);
            if (idx == NAV_LINK_NONE)
                continue;
            dtPolyLink& link = tile->links[idx];
            // Neighbour numbers are stored one too high so that 0 can mean none; 5 stands for
            // polygon 4.
            link.target = base | static_cast<dtPolyId>(poly->neis[j] - 1);
            link.edge = static_cast<uint8_t>(j);
            // The value 0xff makes unlinkTileBorders pass over this link when another tile is
            // removed.
            link.side = 0xff;
            link.bmin = link.bmax = 0;
            link.next = poly->firstLink;
            poly->firstLink = idx;
        }
    }
}

// Ties the ends of the tile's own off-mesh connections to nearby polygons. End 0 is looked up in
// this tile; end 1 is too, but only if its side is 0xff. Otherwise linkIncomingOffMeshLinks
// attaches it once the tile on that side is present.
void dtNavMesh::anchorOffMeshLinks(dtMeshTile* tile) {
    const dtPolyId base = encodeTileId(tile);
    for (int i = 0; i < tile->header->offMeshLinkCount; ++i) {
        dtTileOffMeshLink* con = &tile->offMeshLinks[i];
        dtTilePoly* poly = &tile->polys[con->poly];
        const float ext[3] = {con->rad, tile->header->walkableClimb, con->rad};
        for (int end = 0; end < 2; ++end) {
            if (end == 1 && con->side != 0xff)
                continue;
            const float* p = &con->pos[end * 3];
            float nearest[3];
            const dtPolyId ref = findNearestPolyInTile(tile, p, ext, nearest);
            if (!ref)
                continue;
            // The search box reaches further in its corners than the radius: with rad 1 a corner
            // is about 1.41 away. This test in the ground plane turns the box into a circle.
            if (navVdistSqr2D(nearest, p) > con->rad * con->rad)
                continue;
            // Moves the connection's end onto the surface that was found. This changes the tile
            // block itself, and offMeshLinkEndPoints later returns the moved point.
            navVcopy(&tile->verts[poly->verts[end] * 3], nearest);
            const uint32_t idx = allocLink(tile);
            if (idx == NAV_LINK_NONE)
                continue;
            dtPolyLink& link = tile->links[idx];
            link.target = ref;
            link.edge = static_cast<uint8_t>(end);
            link.side = 0xff;
            link.bmin = link.bmax = 0;
            link.next = poly->firstLink;
            poly->firstLink = idx;
            // The link above leads from the connection to the ground; this one leads from the
            // ground into the connection. The start always gets it, otherwise the connection could
            // not be entered, while the far end gets it only if travel is allowed both ways.
            if (end == 0 || (con->flags & NAV_OFFMESH_BIDIRECTIONAL)) {
                const uint32_t tidx = allocLink(tile);
                if (tidx == NAV_LINK_NONE)
                    continue;
                dtTilePoly* landPoly = &tile->polys[decodePolyIndex(ref)];
                dtPolyLink& back = tile->links[tidx];
                back.target = base | static_cast<dtPolyId>(con->poly);
                back.edge = 0xff;
                back.side = 0xff;
                back.bmin = back.bmax = 0;
                back.next = landPoly->firstLink;
                landPoly->firstLink = tidx;
            }
        }
    }
}

namespace {
// Flattens a border edge to two numbers per end, the position along the border (z for sides 0 and
// 4, x for 2 and 6) and the height, with the lower position first. Diagonal sides give all zeros,
// which overlapSlabs rejects, so they produce no border links.
void dtSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side) {
    if (side == 0 || side == 4) {
        if (va[2] < vb[2]) {
            bmin[0] = va[2], bmin[1] = va[1], bmax[0] = vb[2], bmax[1] = vb[1];
        } else {
            bmin[0] = vb[2], bmin[1] = vb[1], bmax[0] = va[2], bmax[1] = va[1];
        }
    } else if (side == 2 || side == 6) {
        if (va[0] < vb[0]) {
            bmin[0] = va[0], bmin[1] = va[1], bmax[0] = vb[0], bmax[1] = vb[1];
        } else {
            bmin[0] = vb[0], bmin[1] = vb[1], bmax[0] = va[0], bmax[1] = va[1];
        }
    } else {
        bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
    }
}
// The coordinate across the border, equal for both ends of an edge that lies along it. Two edges
// can only meet if these values agree.
float slabCoord(const float* v, int side) {
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0.0f;
}
bool overlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax,
                  float px, float py) {
    // Each range is shortened by px at both ends so that edges which merely touch do not connect:
    // 0 to 5 and 5 to 10 with px 0.01 give 5.01 against 4.99, and the test fails.
    const float minx = std::max(amin[0] + px, bmin[0] + px);
    const float maxx = std::min(amax[0] - px, bmax[0] - px);
    if (minx > maxx)
        return false;
    // Both edges are treated as lines of height over position and compared at the two ends of the
    // shared range. If the difference changes sign the edges cross, which counts as a match;
    // otherwise one end must be within twice py. With a climb of 0.5, a gap of up to 1 is
    // accepted.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float aminy = ad * minx + ak, amaxy = ad * maxx + ak;
    const float bminy = bd * minx + bk, bmaxy = bd * maxx + bk;
    const float dmin = bminy - aminy, dmax = bmaxy - amaxy;
    if (dmin * dmax < 0)
        return true;
    const float thr = (py * 2) * (py * 2);
    return dmin * dmin <= thr || dmax * dmax <= thr;
}
} // namespace

// Finds polygons of the given tile whose edge on that side meets the edge va to vb. Here side is
// counted from the searched tile, so the caller passes the opposite of its own. Intervals come
// back as world x or z, and matches beyond maxResult are not stored.
int dtNavMesh::findBorderPolys(const float* va, const float* vb, const dtMeshTile* tile, int side,
                               dtPolyId* result, float* intervals, int maxResult) const {
    float amin[2], amax[2];
    dtSlabEndPoints(va, vb, amin, amax, side);
    const float apos = slabCoord(va, side);
    const dtPolyId base = encodeTileId(tile);
    const uint16_t m = static_cast<uint16_t>(NAV_EXT_EDGE | side);
    int n = 0;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtTilePoly* poly = &tile->polys[i];
        for (int j = 0; j < poly->vertCount; ++j) {
            if (poly->neis[j] != m)
                continue;
            const float* vc = &tile->verts[poly->verts[j] * 3];
            const float* vd = &tile->verts[poly->verts[(j + 1) % poly->vertCount] * 3];
            // The border runs along an axis, so one vertex of each edge is enough to tell whether
            // both lie in the same plane, with a tolerance of 0.01.
            if (std::fabs(apos - slabCoord(vc, side)) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            dtSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!overlapSlabs(amin, amax, bmin, bmax, 0.01f, tile->header->walkableClimb))
                continue;
            if (n < maxResult) {
                intervals[n * 2 + 0] = std::max(amin[0], bmin[0]);
                intervals[n * 2 + 1] = std::min(amax[0], bmax[0]);
                result[n] = base | static_cast<dtPolyId>(i);
                ++n;
            }
            // A polygon is reported once, even if another of its edges matches as well.
            break;
        }
    }
    return n;
}

void dtNavMesh::linkTileBorders(dtMeshTile* tile, dtMeshTile* target, int side) {
    if (!tile || !target)
        return;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        dtTilePoly* poly = &tile->polys[i];
        for (int j = 0; j < poly->vertCount; ++j) {
            if (!(poly->neis[j] & NAV_EXT_EDGE))
                continue;
            const int dir = poly->neis[j] & 0xff;
            // With side -1 the border edges of all sides are tried, each against the opposite side
            // of the target; otherwise only edges facing the target count.
            if (side != -1 && dir != side)
                continue;
            const float* va = &tile->verts[poly->verts[j] * 3];
            const float* vb = &tile->verts[poly->verts[(j + 1) % poly->vertCount] * 3];
            // One long edge can face several shorter ones, so up to four polygons are linked to
            // it, each through its own link with its own part of the edge.
            dtPolyId nei[4];
            float neia[4 * 2];
            const int nnei = findBorderPolys(va, vb, target, oppositeSide(dir), nei, neia, 4);
            for (int k = 0; k < nnei; ++k) {
                const uint32_t idx = allocLink(tile);
                if (idx == NAV_LINK_NONE)
                    continue;
                dtPolyLink& link = tile->links[idx];
                link.target = nei[k];
                link.edge = static_cast<uint8_t>(j);
                link.side = static_cast<uint8_t>(dir);
                link.bmin = link.bmax = 0;
                link.next = poly->firstLink;
                poly->firstLink = idx;
                auto quant = [](float t) -> uint8_t {
                    if (!(t >= 0.0f))
                        return 0;
                    if (t > 1.0f)
                        return 255;
                    return static_cast<uint8_t>(t * 255.0f);
                };
                // bmin and bmax give the shared part of the edge in steps of 1/255, measured from
                // va to vb. For an edge from z 10 to 20 and an overlap of 10 to 15 they are 0 and
                // 127. If the edge runs from 20 down to 10 the fractions come out as 1 and 0.5, so
                // they are swapped, giving 127 and 255.
                if (dir == 0 || dir == 4) {
                    float tmin = (neia[k * 2 + 0] - va[2]) / (vb[2] - va[2]);
                    float tmax = (neia[k * 2 + 1] - va[2]) / (vb[2] - va[2]);
                    if (tmin > tmax)
                        std::swap(tmin, tmax);
                    link.bmin = quant(tmin);
                    link.bmax = quant(tmax);
                } else if (dir == 2 || dir == 6) {
                    float tmin = (neia[k * 2 + 0] - va[0]) / (vb[0] - va[0]);
                    float tmax = (neia[k * 2 + 1] - va[0]) / (vb[0] - va[0]);
                    if (tmin > tmax)
                        std::swap(tmin, tmax);
                    link.bmin = quant(tmin);
                    link.bmax = quant(tmax);
                }
            }
        }
    }
}

// Walks each polygon's list and moves border links that lead into the erased slot back to this
// tile's free list. Targets are compared by slot index, so the erased tile's contents are not
// read.
void dtNavMesh::unlinkTileBorders(dtMeshTile* tile, const dtMeshTile* erased) {
    if (!tile || !erased)
        return;
    const uint32_t erasedIndex = static_cast<uint32_t>(erased - m_tiles);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        dtTilePoly* poly = &tile->polys[i];
        uint32_t j = poly->firstLink;
        uint32_t pj = NAV_LINK_NONE;
        while (j != NAV_LINK_NONE) {
            dtPolyLink& link = tile->links[j];
            // Read before the link is freed, because freeing reuses its next field for the free
            // list. pj stays on the last link that was kept, so several removals in a row still
            // join up correctly.
            const uint32_t nj = link.next;
            if (link.side != 0xff && decodeTileIndex(link.target) == erasedIndex) {
                if (pj == NAV_LINK_NONE)
                    poly->firstLink = nj;
                else
                    tile->links[pj].next = nj;
                link.next = tile->linksFreeList;
                tile->linksFreeList = j;
            } else {
                pj = j;
            }
            j = nj;
        }
    }
}

// Here target owns the connections and tile is where they land. Only end 1 is handled, since
// anchorOffMeshLinks took care of the start in the owner's tile.
void dtNavMesh::linkIncomingOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side) {
    if (!tile || !target)
        return;
    // side points from tile to target, while a connection stores the direction from its owner to
    // the landing tile. With target on side 2, matching connections therefore carry side 6.
    const uint8_t wanted = side == -1 ? 0xff : static_cast<uint8_t>(oppositeSide(side));
    const dtPolyId targetBase = encodeTileId(target);
    for (int i = 0; i < target->header->offMeshLinkCount; ++i) {
        dtTileOffMeshLink* con = &target->offMeshLinks[i];
        if (con->side != wanted)
            continue;
        dtTilePoly* conPoly = &target->polys[con->poly];
        const float ext[3] = {con->rad, target->header->walkableClimb, con->rad};
        const float* p = &con->pos[3];
        float nearest[3];
        const dtPolyId ref = findNearestPolyInTile(tile, p, ext, nearest);
        if (!ref)
            continue;
        if (navVdistSqr2D(nearest, p) > con->rad * con->rad)
            continue;
        navVcopy(&target->verts[conPoly->verts[1] * 3], nearest);
        // The outgoing link is taken from the owner's pool and the return link further down from
        // the landing tile's pool, because a link index is only meaningful within its own tile.
        const uint32_t idx = allocLink(target);
        if (idx == NAV_LINK_NONE)
            continue;
        dtPolyLink& link = target->links[idx];
        link.target = ref;
        link.edge = 1;
        link.side = wanted;
        link.bmin = link.bmax = 0;
        link.next = conPoly->firstLink;
        conPoly->firstLink = idx;
        if (con->flags & NAV_OFFMESH_BIDIRECTIONAL) {
            const uint32_t tidx = allocLink(tile);
            if (tidx == NAV_LINK_NONE)
                continue;
            dtTilePoly* landPoly = &tile->polys[decodePolyIndex(ref)];
            dtPolyLink& back = tile->links[tidx];
            back.target = targetBase | static_cast<dtPolyId>(con->poly);
            back.edge = 0xff;
            back.side = static_cast<uint8_t>(side == -1 ? 0xff : side);
            back.bmin = back.bmax = 0;
            back.next = landPoly->firstLink;
            landPoly->firstLink = tidx;
        }
    }
}

// Removes a tile and retires its ids. The order matters: header points into the data block, and
// the hash removal and the neighbour walk read cell coordinates from it, so the block is freed
// only after both.
dtStatus dtNavMesh::eraseTile(dtTileId id, unsigned char** outData, int* outSize) {
    if (!id || !m_tiles)
        return NAV_FAILED | NAV_BAD_PARAM;
    uint32_t salt, index, ip;
    decodePolyId(id, salt, index, ip);
    if (index >= static_cast<uint32_t>(m_maxTiles))
        return NAV_FAILED | NAV_BAD_PARAM;
    dtMeshTile* tile = &m_tiles[index];
    if (tile->salt != salt || !tile->header)
        return NAV_FAILED | NAV_BAD_PARAM;

    releaseRuntimeLinksOfTile(static_cast<int>(index));

    const int h = computeTileHash(tile->header->x, tile->header->y, m_lookupMask);
    dtMeshTile* prev = nullptr;
    for (dtMeshTile* cur = m_lookup[h]; cur; prev = cur, cur = cur->next) {
        if (cur == tile) {
            if (prev)
                prev->next = cur->next;
            else
                m_lookup[h] = cur->next;
            break;
        }
    }
    dtMeshTile* neis[NAV_MAX_TILES_AT];
    int nneis = lookupTilesAtMutable(tile->header->x, tile->header->y, neis, NAV_MAX_TILES_AT);
    for (int j = 0; j < nneis; ++j)
        if (neis[j] != tile)
            unlinkTileBorders(neis[j], tile);
    for (int d = 0; d < 8; ++d) {
        int nx = tile->header->x, ny = tile->header->y;
        neighbourCell(d, nx, ny);
        nneis = lookupTilesAtMutable(nx, ny, neis, NAV_MAX_TILES_AT);
        for (int j = 0; j < nneis; ++j)
            unlinkTileBorders(neis[j], tile);
    }
    // A block the mesh owns is freed, and the caller gets null and 0. A block it does not own is
    // handed back through outData and outSize, and freeing it is up to the caller.
    if (tile->flags & NAV_TILE_FREE_DATA) {
        navFree(tile->data);
        if (outData)
            *outData = nullptr;
        if (outSize)
            *outSize = 0;
    } else {
        if (outData)
            *outData = tile->data;
        if (outSize)
            *outSize = tile->dataSize;
    }
    tile->header = nullptr;
    tile->flags = 0;
    tile->linksFreeList = NAV_LINK_NONE;
    tile->polys = nullptr;
    tile->verts = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVerts = nullptr;
    tile->detailTris = nullptr;
    tile->bvTree = nullptr;
    tile->offMeshLinks = nullptr;
    tile->data = nullptr;
    tile->dataSize = 0;
    // The new salt makes ids of the removed tile fail in resolvePoly, even after the slot is
    // filled again. Salt 0 is left out: with a mask of 1023, 1023 is followed by 1.
    tile->salt = (tile->salt + 1) & m_saltMask;
    if (tile->salt == 0)
        tile->salt = 1;
    tile->next = m_nextFree;
    m_nextFree = tile;
    --m_tileCount;
    return NAV_SUCCEEDED;
}

dtStatus dtNavMesh::collectPolys(const float* center, const float* halfExtents,
                                 dtQueryCallback& visitor) const {
    if (!m_tiles || m_gridMinX > m_gridMaxX)
        return NAV_SUCCEEDED;
    float bmin[3], bmax[3];
    navVsub(bmin, center, halfExtents);
    navVadd(bmax, center, halfExtents);
    int minx, miny, maxx, maxy;
    tileLocation(bmin, minx, miny);
    tileLocation(bmax, maxx, maxy);
    // Cuts the box to the cells that have held tiles, so a huge query does not walk millions of
    // empty ones.
    minx = std::max(minx, m_gridMinX);
    miny = std::max(miny, m_gridMinY);
    maxx = std::min(maxx, m_gridMaxX);
    maxy = std::min(maxy, m_gridMaxY);
    if (minx > maxx || miny > maxy)
        return NAV_SUCCEEDED;
    const dtMeshTile* tiles[NAV_MAX_TILES_AT];
    // Walks the cells directly while there are few of them compared with the slots. With 100 slots
    // the limit is 464, so 20 by 20 cells are walked and 30 by 30 are not. The product is formed
    // in 64 bits because wide boxes would overflow an int.
    const int64_t cells = (int64_t(maxx) - minx + 1) * (int64_t(maxy) - miny + 1);
    if (cells <= int64_t(m_maxTiles) * 4 + 64) {
        for (int y = miny; y <= maxy; ++y)
            for (int x = minx; x <= maxx; ++x) {
                const int n = lookupTilesAt(x, y, tiles, NAV_MAX_TILES_AT);
                for (int i = 0; i < n; ++i)
                    collectPolysInTile(tiles[i], center, halfExtents, visitor);
            }
        return NAV_SUCCEEDED;
    }
    // A sparse grid under a wide box: visit the occupied cells only, in the same row-major order.
    int64_t* occupied = static_cast<int64_t*>(navAlloc(sizeof(int64_t) * size_t(m_maxTiles)));
    if (!occupied)
        return NAV_SUCCEEDED;
    int count = 0;
    for (int i = 0; i < m_maxTiles; ++i) {
        const dtTileHeader* h = m_tiles[i].header;
        if (h && h->x >= minx && h->x <= maxx && h->y >= miny && h->y <= maxy)
            occupied[count++] = (int64_t(h->y) << 32) | uint32_t(h->x);
    }
    std::sort(occupied, occupied + count);
    // Layers of one cell produce the same key, and lookupTilesAt already returns them together.
    // Without removing the repeats, their polygons would be visited several times.
    count = static_cast<int>(std::unique(occupied, occupied + count) - occupied);
    for (int c = 0; c < count; ++c) {
        const int y = static_cast<int>(occupied[c] >> 32);
        const int x = static_cast<int>(static_cast<int32_t>(occupied[c] & 0xffffffff));
        const int n = lookupTilesAt(x, y, tiles, NAV_MAX_TILES_AT);
        for (int i = 0; i < n; ++i)
            collectPolysInTile(tiles[i], center, halfExtents, visitor);
    }
    navFree(occupied);
    return NAV_SUCCEEDED;
}

// Reports polygons whose bounds overlap the box, in groups of up to 32. The arrays live on the
// stack and are refilled after each call, so a visitor must copy what it wants to keep.
void dtNavMesh::collectPolysInTile(const dtMeshTile* tile, const float* center,
                                   const float* halfExtents, dtQueryCallback& visitor) const {
    constexpr int kBatch = 32;
    dtPolyId ids[kBatch];
    const dtTilePoly* polys[kBatch];
    int n = 0;
    const dtPolyId base = encodeTileId(tile);
    auto add = [&](int index) {
        if (n == kBatch) {
            visitor.visitPolys(tile, ids, polys, n);
            n = 0;
        }
        ids[n] = base | static_cast<dtPolyId>(index);
        polys[n] = &tile->polys[index];
        ++n;
    };
    float qmin[3], qmax[3];
    navVsub(qmin, center, halfExtents);
    navVadd(qmax, center, halfExtents);
    const dtTileHeader* h = tile->header;
    if (tile->bvTree) {
        const float qf = h->bvQuantFactor;
        uint16_t bmin[3], bmax[3];
        for (int a = 0; a < 3; ++a) {
            const float lo = std::clamp(qmin[a], h->bmin[a], h->bmax[a]) - h->bmin[a];
            const float hi = std::clamp(qmax[a], h->bmin[a], h->bmax[a]) - h->bmin[a];
            // Rounding only ever widens the box: the minimum goes down to an even number, the
            // maximum up to an odd one. With a factor of 10, 1.35 becomes 13 and then 12, while
            // 2.35 becomes 24 and then 25. A polygon at the edge may be reported needlessly but is
            // not lost to rounding.
            bmin[a] = static_cast<uint16_t>(clampToInt(qf * lo, 0.0f, 65535.0f) & 0xfffe);
            bmax[a] = static_cast<uint16_t>(clampToInt(qf * hi + 1.0f, 0.0f, 65535.0f) | 1);
        }
        const dtBoundsNode* node = tile->bvTree;
        const dtBoundsNode* end = tile->bvTree + h->bvNodeCount;
        while (node < end) {
            const bool overlap = node->bmin[0] <= bmax[0] && node->bmax[0] >= bmin[0] &&
                                 node->bmin[1] <= bmax[1] && node->bmax[1] >= bmin[1] &&
                                 node->bmin[2] <= bmax[2] && node->bmax[2] >= bmin[2];
            const bool leaf = node->i >= 0;
            if (leaf && overlap)
                add(node->i);
            // Nodes are stored parents first, so the next node is either the first child or what
            // follows a leaf. A missed inner node is skipped with everything under it: node 4 with
            // i = -6 continues at node 10.
            if (overlap || leaf)
                ++node;
            else
                node += -node->i;
        }
    } else {
        for (int i = 0; i < h->polyCount; ++i) {
            const dtTilePoly* p = &tile->polys[i];
            if (p->type() == NAV_POLYTYPE_OFFMESH)
                continue;
            float pmin[3], pmax[3];
            navVcopy(pmin, &tile->verts[p->verts[0] * 3]);
            navVcopy(pmax, pmin);
            for (int j = 1; j < p->vertCount; ++j) {
                const float* v = &tile->verts[p->verts[j] * 3];
                for (int a = 0; a < 3; ++a) {
                    pmin[a] = std::min(pmin[a], v[a]);
                    pmax[a] = std::max(pmax[a], v[a]);
                }
            }
            bool overlap = true;
            for (int a = 0; a < 3; ++a)
                if (qmin[a] > pmax[a] || qmax[a] < pmin[a])
                    overlap = false;
            if (overlap)
                add(i);
        }
    }
    // Hands over the last group, which is usually not full; without it up to 32 polygons would go
    // missing.
    if (n > 0)
        visitor.visitPolys(tile, ids, polys, n);
}

namespace {
// Keeps the polygon whose closest point is nearest to the centre, by squared distance in all three
// axes. On a tie the first one visited stays. m_center is only a pointer, so the caller's point
// must outlive the query.
class TileNearestQuery : public dtQueryCallback {
public:
    TileNearestQuery(const dtNavMesh& mesh, const float* center) : m_mesh(mesh), m_center(center) {}
    void visitPolys(const dtMeshTile* tile, const dtPolyId* ids, const dtTilePoly* const* polys,
                    int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            m_mesh.closestPointOnTilePoly(tile, polys[i], m_center, closest);
            const float d = navVdistSqr(m_center, closest);
            if (d < m_bestDist) {
                m_bestDist = d;
                m_best = ids[i];
                navVcopy(m_bestPoint, closest);
            }
        }
    }
    const dtNavMesh& m_mesh;
    const float* m_center;
    dtPolyId m_best = 0;
    float m_bestDist = FLT_MAX;
    float m_bestPoint[3] = {0, 0, 0};
};
} // namespace

// Returns 0 if no polygon was visited, and nearest is then the origin, so test the id before using
// the point. Polygons are picked by their bounds, so the point itself may lie outside the box; the
// off-mesh code checks the radius for this reason.
dtPolyId dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* center,
                                          const float* halfExtents, float* nearest) const {
    TileNearestQuery q(*this, center);
    collectPolysInTile(tile, center, halfExtents, q);
    if (nearest)
        navVcopy(nearest, q.m_bestPoint);
    return q.m_best;
}

void dtNavMesh::closestPointOnTilePoly(const dtMeshTile* tile, const dtTilePoly* poly,
                                       const float* pos, float* closest) const {
    float best = FLT_MAX;
    bool found = false;
    auto consider = [&](const float* a, const float* b, const float* c) {
        float pt[3];
        closestPointOnTriangle(pt, pos, a, b, c);
        const float d = navVdistSqr(pos, pt);
        if (d < best) {
            best = d;
            navVcopy(closest, pt);
            found = true;
        }
    };
    if (tile->header->flags & NAV_TILE_NO_DETAIL) {
        // Without detail data the polygon is split into a fan around its first vertex: a quad
        // gives triangles 0 1 2 and 0 2 3.
        for (int k = 1; k + 1 < poly->vertCount; ++k)
            consider(&tile->verts[poly->verts[0] * 3], &tile->verts[poly->verts[k] * 3],
                     &tile->verts[poly->verts[k + 1] * 3]);
    } else {
        const int ip = static_cast<int>(poly - tile->polys);
        if (ip < tile->header->detailMeshCount) {
            const dtDetailRange& pd = tile->detailMeshes[ip];
            for (int j = 0; j < pd.triCount; ++j) {
                const dtDetailTri& t = tile->detailTris[pd.triBase + j];
                const float* v[3];
                for (int k = 0; k < 3; ++k) {
                    // Picks between polygon corners and detail vertices in the same way as
                    // validation does. With 4 corners and vertBase 10, index 6 is detail vertex
                    // 12.
                    if (t.v[k] < poly->vertCount)
                        v[k] = &tile->verts[poly->verts[t.v[k]] * 3];
                    else
                        v[k] = &tile->detailVerts[(pd.vertBase + (t.v[k] - poly->vertCount)) * 3];
                }
                consider(v[0], v[1], v[2]);
            }
        }
    }
    // Reached when there was no triangle to measure, as for a two-vertex off-mesh polygon in a
    // tile without detail. closest still gets a value: the first vertex, or pos if there are no
    // vertices.
    if (!found)
        navVcopy(closest, poly->vertCount ? &tile->verts[poly->verts[0] * 3] : pos);
}

// Gives the two ends in the order of travel when coming from prev. Connections added at run time
// are asked first, and those baked into a tile are handled here.
dtStatus dtNavMesh::offMeshLinkEndPoints(dtPolyId prev, dtPolyId id, float* start,
                                         float* end) const {
    if (findRuntimeOffMeshLink(id))
        return runtimeLinkEndPoints(prev, id, start, end);
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(resolvePoly(id, &tile, &poly)))
        return NAV_FAILED;
    if (poly->type() != NAV_POLYTYPE_OFFMESH)
        return NAV_FAILED;
    int idx0 = 0, idx1 = 1;
    for (uint32_t i = poly->firstLink; i != NAV_LINK_NONE; i = tile->links[i].next) {
        if (tile->links[i].edge == 0) {
            // The link with edge 0 leads to the polygon at the connection's start. If that is
            // prev, travel goes from vertex 0 to vertex 1; if not, the connection is being entered
            // from the far end and the two are exchanged. Without such a link the stored order is
            // kept.
            if (tile->links[i].target != prev) {
                idx0 = 1;
                idx1 = 0;
            }
            break;
        }
    }
    navVcopy(start, &tile->verts[poly->verts[idx0] * 3]);
    navVcopy(end, &tile->verts[poly->verts[idx1] * 3]);
    return NAV_SUCCEEDED;
}
