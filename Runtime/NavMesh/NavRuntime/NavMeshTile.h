/*
 * Declares the records a tile block is read through, the per-tile run-time state, and the mesh
 * class that owns the tile table. A polygon is named by one integer packing a salt, a tile slot
 * and a polygon index, and most queries start by splitting that integer. Baked data is reached
 * through the typed pointers in dtMeshTile, while links added at run time sit in separate per-slot
 * pools, so the baked layout need not grow. The field widths and masks of the packed identifier
 * are shared state: they must be set before an identifier is built or split.
 */
#pragma once
// The run-time navigation mesh: a grid of tiles of packed tile data, polygon identifiers,
// links inside and across tiles, baked and run-time off-mesh links. The file layouts below
// are fixed 32-bit little-endian records used in place.

#include <cstddef>
#include <cstdint>

#include "NavMesh/NavRuntime/NavCommon.h"

inline constexpr uint32_t NAV_TILESET_MAGIC = 0x4D534554u;
inline constexpr uint32_t NAV_TILESET_VERSION = 1;
inline constexpr uint32_t NAV_TILE_MAGIC = 0x444E4156u;
inline constexpr uint32_t NAV_TILE_VERSION = 13;
// All bits set, so it can't collide with a real link index, whereas 0 is a usable index.
inline constexpr uint32_t NAV_LINK_NONE = 0xFFFFFFFFu;
inline constexpr uint32_t NAV_EXT_EDGE = 0x8000;
inline constexpr uint32_t NAV_TILE_NO_DETAIL = 1;
inline constexpr uint32_t NAV_OFFMESH_BIDIRECTIONAL = 1;
inline constexpr uint32_t NAV_TILE_FREE_DATA = 1;
// This sizes two arrays in dtTilePoly, so it is part of the file format. A value of 7 would grow
// that record from 36 to 40 bytes and stop the build at the size assertion.
inline constexpr uint32_t NAV_VERTS_PER_POLYGON = 6;

enum dtPolyType : uint8_t { NAV_POLYTYPE_GROUND = 0, NAV_POLYTYPE_OFFMESH = 1 };

struct dtTileSetParams {
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct dtTileSetHeader {
    uint32_t magic;
    int32_t version;
    int32_t numTiles;
    dtTileSetParams params;
};

struct dtTileHeader {
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshLinkCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

// The four-byte fields and 16-bit arrays are ordered so that no hidden padding appears: 4 + 12 +
// 12 puts flags at 28, and the explicit pad bytes round the record up to 36.
struct dtTilePoly {
    uint32_t firstLink;
    uint16_t verts[NAV_VERTS_PER_POLYGON];
    uint16_t neis[NAV_VERTS_PER_POLYGON];
    uint32_t flags;
    uint8_t vertCount;
    // The low six bits hold the area (0 to 63) and the top two the type (0 to 3). Area 5 with type
    // 1 is stored as 0x45: masking with 0x3f gives 5, shifting right by 6 gives 1.
    uint8_t areaAndType;
    uint8_t pad[2];

    uint8_t area() const { return areaAndType & 0x3f; }
    uint8_t type() const { return areaAndType >> 6; }
    // Keeps the type bits and silently drops area bits above the sixth, so an area of 70 is stored
    // as 6.
    void setArea(uint8_t a) {
        areaAndType = static_cast<uint8_t>((areaAndType & 0xc0) | (a & 0x3f));
    }
    // Only the low two bits of t survive the cast back to a byte: t = 5 shifts to 0x140, is cut to
    // 0x40 and reads back as type 1.
    void setType(uint8_t t) { areaAndType = static_cast<uint8_t>((areaAndType & 0x3f) | (t << 6)); }
};

struct dtPolyLink {
    uint32_t target;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct dtDetailRange {
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct dtDetailTri {
    uint16_t v[3];
    uint16_t edgeFlags;
};

struct dtBoundsNode {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};

struct dtTileOffMeshLink {
    float pos[6];
    float rad;
    float costOverride;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

// These records are used in place, so a changed size would shift everything read after them. The
// set header is three 4-byte fields plus the 28-byte parameters, giving 40.
static_assert(sizeof(dtTileSetParams) == 28 && sizeof(dtTileSetHeader) == 40);
static_assert(sizeof(dtTileHeader) == 104);
static_assert(sizeof(dtTilePoly) == 36 && sizeof(dtPolyLink) == 12);
static_assert(sizeof(dtDetailRange) == 12 && sizeof(dtDetailTri) == 8);
static_assert(sizeof(dtBoundsNode) == 16 && sizeof(dtTileOffMeshLink) == 40);
// A size check misses two fields of equal size being swapped, so key offsets are pinned too.
// Fifteen 4-byte fields come before flags, hence 60.
static_assert(offsetof(dtTileHeader, flags) == 60 && offsetof(dtTileHeader, bvQuantFactor) == 100);
static_assert(offsetof(dtTilePoly, flags) == 28 && offsetof(dtTilePoly, vertCount) == 32);
static_assert(offsetof(dtTileOffMeshLink, poly) == 32 && offsetof(dtTileOffMeshLink, userId) == 36);

struct dtMeshTile {
    uint32_t salt;
    uint32_t linksFreeList;
    dtTileHeader* header;
    dtTilePoly* polys;
    float* verts;
    dtPolyLink* links;
    dtDetailRange* detailMeshes;
    float* detailVerts;
    dtDetailTri* detailTris;
    dtBoundsNode* bvTree;
    dtTileOffMeshLink* offMeshLinks;
    unsigned char* data;
    int32_t dataSize;
    int32_t flags;
    // The tile has a single list pointer, so it can be on only one list at a time. Take it off its
    // current list before putting it on another, or the rest of the first list is lost.
    dtMeshTile* next;
};

struct dtRuntimeOffMeshLink {
    float pos[6];
    float rad;
    float costOverride;
    uint16_t zero0;
    uint8_t bidirectional;
    uint8_t side;
    uint32_t userId;
    int32_t firstLink;
    float snappedStart[3];
    float snappedEnd[3];
    uint16_t zero1;
    uint32_t flags;
    uint8_t area;
    int32_t next;
};

// Lists here are chained by int32_t index into a pool rather than by pointer, so an index keeps
// its meaning if a pool is moved to a larger block. A pointer into the pool would not.
struct dtTileRuntimeLinks {
    int32_t polyCount;
    int32_t* polyHeads;
    int32_t linkFree;
    int32_t linkCapacity;
    dtPolyLink* linkPool;
    int32_t offMeshFree;
    int32_t offMeshCapacity;
    dtRuntimeOffMeshLink* offMeshPool;
    int32_t offMeshUsed;
};

// Visitor over batches of at most 32 polygons of one tile.
class dtQueryCallback {
public:
    virtual ~dtQueryCallback() = default;
    virtual void visitPolys(const dtMeshTile* tile, const dtPolyId* ids,
                            const dtTilePoly* const* polys, int count) = 0;
};

// The constructor and destructor are private, so instances are made and released only through
// create and destroy. Copying is deleted because a member-wise copy would share the raw table
// pointers.
class dtNavMesh {
public:
    static dtNavMesh* create();
    static void destroy(dtNavMesh* mesh);

    dtStatus initTileTable(const dtTileSetParams& params, int slotCount);
    dtStatus loadTileSet(const unsigned char* blob, size_t blobSize);
    dtStatus reloadTileFromSet(const unsigned char* blob, size_t blobSize, int n);
    dtStatus insertTile(unsigned char* data, int dataSize, int flags, dtTileId wantedId,
                        dtTileId* outId = nullptr);
    dtStatus eraseTile(dtTileId id, unsigned char** outData = nullptr, int* outSize = nullptr);

    dtTileId encodeTileId(const dtMeshTile* tile) const;
    // Nothing is masked here, so each part must fit its width or it spills into the next field.
    // With 10 polygon bits and 12 tile bits, salt 3, tile 5 and polygon 7 give 12582912 + 5120 + 7
    // = 12588039.
    dtPolyId encodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const {
        return (salt << (m_polyBits + m_tileBits)) | (tileIndex << m_polyBits) | polyIndex;
    }
    void decodePolyId(dtPolyId id, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const;
    // The shift drops the polygon bits and the mask removes the salt: with the same widths,
    // 12588039 >> 10 is 12293, and masking with 4095 leaves 5. The salt is not compared, so a
    // stale identifier still yields a slot number.
    uint32_t decodeTileIndex(dtPolyId id) const { return (id >> m_polyBits) & m_tileMask; }
    uint32_t decodePolyIndex(dtPolyId id) const { return id & m_polyMask; }
    dtPolyId tileBaseId(const dtMeshTile* tile) const { return encodeTileId(tile); }

    // No range check is made: i must be from 0 to maxTiles() - 1, and the tile table must already
    // exist.
    dtMeshTile* tileAt(int i) { return &m_tiles[i]; }
    const dtMeshTile* tileAt(int i) const { return &m_tiles[i]; }
    int maxTiles() const { return m_maxTiles; }
    int tileCount() const { return m_tileCount; }
    const dtMeshTile* lookupTile(int x, int y, int layer) const;
    int lookupTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const;
    int lookupNeighbourTiles(int x, int y, int side, const dtMeshTile** tiles, int maxTiles) const;
    const dtMeshTile* tileFromId(dtPolyId id) const;
    dtStatus resolvePoly(dtPolyId id, const dtMeshTile** tile, const dtTilePoly** poly) const;
    // Returns no status, so the caller must already know that the identifier is valid. Use
    // resolvePoly for identifiers kept from earlier.
    void resolvePolyUnchecked(dtPolyId id, const dtMeshTile** tile, const dtTilePoly** poly) const;
    bool isPolyIdValid(dtPolyId id) const;
    void tileLocation(const float* pos, int& x, int& y) const;

    dtStatus collectPolys(const float* center, const float* halfExtents,
                          dtQueryCallback& visitor) const;
    void collectPolysInTile(const dtMeshTile* tile, const float* center, const float* halfExtents,
                            dtQueryCallback& visitor) const;
    dtPolyId findNearestPolyInTile(const dtMeshTile* tile, const float* center,
                                   const float* halfExtents, float* nearest) const;
    void closestPointOnTilePoly(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                                float* closest) const;
    dtStatus offMeshLinkEndPoints(dtPolyId prev, dtPolyId id, float* start, float* end) const;

    // Run-time off-mesh links.
    dtPolyId addRuntimeOffMeshLink(const float* start, const float* end, uint32_t userId,
                                   int bidirectional, int area);
    void removeRuntimeOffMeshLink(dtPolyId id);
    void clearRuntimeOffMeshLinks();
    const dtRuntimeOffMeshLink* findRuntimeOffMeshLink(dtPolyId id) const;
    const dtPolyLink* firstRuntimeLink(const dtMeshTile* tile, dtPolyId id) const;
    const dtPolyLink* nextRuntimeLink(const dtMeshTile* tile, const dtPolyLink* link) const;
    bool isLinkedToRuntimeOffMeshLink(dtPolyId poly, dtPolyId link) const;
    dtStatus runtimeLinkEndPoints(dtPolyId prev, dtPolyId id, float* start, float* end) const;
    dtStatus setOffMeshLinkActive(dtPolyId id, int active);
    dtStatus setOffMeshLinkCostOverride(dtPolyId id, float cost);
    dtStatus setOffMeshLinkUserId(dtPolyId id, uint32_t userId);
    dtStatus getOffMeshLinkUserId(dtPolyId id, uint32_t& userId) const;
    int offMeshLinkIndex(dtPolyId id) const;
    dtPolyId encodeOffMeshLinkId(int slot, int index) const;
    bool offMeshLinkFromId(dtPolyId id, const dtTileOffMeshLink** link,
                           const dtTilePoly** poly) const;

    uint32_t revision() const { return m_revision; }
    const float* origin() const { return m_origin; }
    float tileWidth() const { return m_tileWidth; }
    float tileHeight() const { return m_tileHeight; }
    int saltBits() const { return static_cast<int>(m_saltBits); }
    int tileBits() const { return static_cast<int>(m_tileBits); }
    int polyBits() const { return static_cast<int>(m_polyBits); }

private:
    dtNavMesh() = default;
    ~dtNavMesh() = default;
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    void releaseAll();
    uint32_t allocLink(dtMeshTile* tile);
    void linkInternalEdges(dtMeshTile* tile);
    void anchorOffMeshLinks(dtMeshTile* tile);
    void linkTileBorders(dtMeshTile* tile, dtMeshTile* target, int side);
    void unlinkTileBorders(dtMeshTile* tile, const dtMeshTile* erased);
    void linkIncomingOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    int findBorderPolys(const float* va, const float* vb, const dtMeshTile* tile, int side,
                        dtPolyId* result, float* intervals, int maxResult) const;
    int lookupTilesAtMutable(int x, int y, dtMeshTile** tiles, int maxTiles);
    void bumpRevision();

    // Run-time link records.
    dtTileRuntimeLinks* runtimeOf(const dtMeshTile* tile) const;
    bool resetRuntimeLinksOfTile(int slot, int polyCount);
    void releaseRuntimeLinksOfTile(int slot);
    void dropRuntimeLinksBySide(const dtMeshTile* tile, int side);
    void dropRuntimeLinksTo(dtTileRuntimeLinks& rec, dtPolyId target, int polyIndex);
    int32_t takeRuntimeLink(dtTileRuntimeLinks& rec);
    int32_t takeRuntimeOffMesh(dtTileRuntimeLinks& rec);
    bool decodeRuntimeOffMeshLinkId(dtPolyId id, int& slot, int& poolIndex) const;

    dtTileRuntimeLinks* m_runtime = nullptr;
    float m_origin[3] = {0, 0, 0};
    float m_tileWidth = 0;
    float m_tileHeight = 0;
    int m_maxTiles = 0;
    int m_lookupSize = 0;
    int m_lookupMask = 0;
    int m_tileCount = 0;
    dtMeshTile** m_lookup = nullptr;
    dtMeshTile* m_nextFree = nullptr;
    dtMeshTile* m_tiles = nullptr;
    uint32_t m_saltBits = 0;
    uint32_t m_tileBits = 0;
    uint32_t m_polyBits = 0;
    // Starts at 1, so a cached value of 0 differs from the revision of a new mesh.
    uint32_t m_revision = 1;
    // The minimum starts above the maximum, which marks an empty range. Taking min and max with a
    // first coordinate of 3 yields 3 to 3 without a special case.
    int m_gridMinX = INT32_MAX;
    int m_gridMinY = INT32_MAX;
    int m_gridMaxX = INT32_MIN;
    int m_gridMaxY = INT32_MIN;
    // While the masks are zero, decodeTileIndex and decodePolyIndex return 0 for every identifier.
    uint32_t m_tileMask = 0;
    uint32_t m_polyMask = 0;
    uint32_t m_saltMask = 0;
};

// Checks a tile data block before it is used in place: sizes, counts and every index.
bool navValidateTileData(const unsigned char* data, size_t dataSize);
