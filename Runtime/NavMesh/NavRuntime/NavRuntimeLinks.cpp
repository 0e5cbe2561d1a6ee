// Off-mesh links added while the game runs: per-slot pools beside the tiles.
#include <cstring>

#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

namespace {
// Doubles the pool, or starts it at 4 records, and chains only the new ones into a free list.
// Growing from 4 to 8 links 4, 5, 6, 7 and ends with -1, and freeHead becomes 4. The old freeHead
// is overwritten, so call this only when the free list is empty. On failure the caller's pool,
// capacity and head stay as they were.
template <typename T> bool growPool(T*& pool, int32_t& capacity, int32_t& freeHead) {
    const int32_t newCap = capacity == 0 ? 4 : capacity * 2;
    if (newCap <= capacity)
        return false;
    T* grown = static_cast<T*>(navRealloc(pool, sizeof(T) * size_t(newCap)));
    if (!grown)
        return false;
    for (int32_t i = capacity; i < newCap; ++i) {
        std::memset(&grown[i], 0, sizeof(T));
        // The two record types store next with different signedness, so the cast follows the
        // field; in an unsigned field -1 becomes the all-ones value that linkNext turns back into
        // -1.
        grown[i].next = (i + 1 < newCap) ? static_cast<decltype(grown[i].next)>(i + 1)
                                         : static_cast<decltype(grown[i].next)>(-1);
    }
    freeHead = capacity;
    pool = grown;
    capacity = newCap;
    return true;
}
// Puts each record of the pool back on the free list in index order without releasing memory.
// Lists that still pointed into the pool become meaningless, so callers must reset their heads
// too.
template <typename T> void rechainFree(T* pool, int32_t capacity, int32_t& freeHead) {
    for (int32_t i = 0; i < capacity; ++i)
        pool[i].next = (i + 1 < capacity) ? static_cast<decltype(pool[i].next)>(i + 1)
                                          : static_cast<decltype(pool[i].next)>(-1);
    freeHead = capacity > 0 ? 0 : -1;
}
// Reads the unsigned next as a signed index, so that the end of a list compares equal to -1.
int32_t linkNext(const dtPolyLink& l) {
    return static_cast<int32_t>(l.next);
}
} // namespace

// m_runtime runs parallel to m_tiles, so the tile's offset in m_tiles picks its record. The
// pointer must therefore point into m_tiles.
dtTileRuntimeLinks* dtNavMesh::runtimeOf(const dtMeshTile* tile) const {
    if (!tile || !m_runtime)
        return nullptr;
    return &m_runtime[tile - m_tiles];
}

bool dtNavMesh::resetRuntimeLinksOfTile(int slot, int polyCount) {
    dtTileRuntimeLinks& r = m_runtime[slot];
    // The new heads are allocated before anything is changed, so a failed allocation leaves the
    // slot's record intact.
    int32_t* heads = static_cast<int32_t*>(navAlloc(sizeof(int32_t) * size_t(polyCount)));
    if (!heads)
        return false;
    // Filling with 0xff bytes makes each int32_t head -1, the empty list.
    std::memset(heads, 0xff, sizeof(int32_t) * size_t(polyCount));
    navFree(r.polyHeads);
    r.polyHeads = heads;
    r.polyCount = polyCount;
    // The pools outlive the tile and are reused by the slot's next one; only the head array
    // depends on the polygon count.
    rechainFree(r.linkPool, r.linkCapacity, r.linkFree);
    rechainFree(r.offMeshPool, r.offMeshCapacity, r.offMeshFree);
    // The records left from the slot's former tile own no links any more: an identifier of one
    // (decoding does not compare salts) must not walk the rechained free links.
    for (int32_t i = 0; i < r.offMeshCapacity; ++i)
        r.offMeshPool[i].firstLink = -1;
    r.offMeshUsed = -1;
    return true;
}

// Needs the tile's header, so it must run while the tile is still in place. It unhooks links that
// neighbours hold towards this tile, then drops the slot's polygon heads and used list but keeps
// the pools.
void dtNavMesh::releaseRuntimeLinksOfTile(int slot) {
    const dtMeshTile* tile = &m_tiles[slot];
    const dtMeshTile* neis[NAV_MAX_TILES_AT];
    for (int d = 0; d < 8; ++d) {
        const int n =
            lookupNeighbourTiles(tile->header->x, tile->header->y, d, neis, NAV_MAX_TILES_AT);
        // A neighbour found in direction d sees this tile in the opposite direction: for d = 2 its
        // links to remove carry side 6, and for d = 6 they carry side 2.
        for (int i = 0; i < n; ++i)
            dropRuntimeLinksBySide(neis[i], (d + 4) & 7);
    }
    dtTileRuntimeLinks& r = m_runtime[slot];
    // With a count of zero, the loops and range checks over polyHeads no longer touch the freed
    // array.
    r.polyCount = 0;
    navFree(r.polyHeads);
    r.polyHeads = nullptr;
    r.offMeshUsed = -1;
}

void dtNavMesh::dropRuntimeLinksBySide(const dtMeshTile* tile, int side) {
    dtTileRuntimeLinks* r = runtimeOf(tile);
    if (!r)
        return;
    for (int p = 0; p < r->polyCount; ++p) {
        // prev addresses the index that leads to the current link, either the head or the previous
        // link's next, so the first link and later ones are unhooked the same way.
        int32_t* prev = &r->polyHeads[p];
        int32_t i = *prev;
        while (i != -1) {
            dtPolyLink& l = r->linkPool[i];
            // Read before the link goes to the free list, because that overwrites l.next.
            const int32_t next = linkNext(l);
            if (l.side == side) {
                *prev = next;
                l.next = static_cast<uint32_t>(r->linkFree);
                r->linkFree = i;
            } else {
                prev = reinterpret_cast<int32_t*>(&l.next);
            }
            i = next;
        }
    }
}

// Unhooks the links to target from one polygon's list and returns them to the free list. The range
// check also covers a slot whose heads were released, since its polyCount is 0.
void dtNavMesh::dropRuntimeLinksTo(dtTileRuntimeLinks& rec, dtPolyId target, int polyIndex) {
    if (polyIndex < 0 || polyIndex >= rec.polyCount)
        return;
    int32_t* prev = &rec.polyHeads[polyIndex];
    int32_t i = *prev;
    while (i != -1) {
        dtPolyLink& l = rec.linkPool[i];
        const int32_t next = linkNext(l);
        if (l.target == target) {
            *prev = next;
            l.next = static_cast<uint32_t>(rec.linkFree);
            rec.linkFree = i;
        } else {
            prev = reinterpret_cast<int32_t*>(&l.next);
        }
        i = next;
    }
}

// Pops the free head, growing the pool when the list is empty, and returns -1 if that fails.
// Growth may move the pool, so references to its links taken earlier must not be used afterwards.
int32_t dtNavMesh::takeRuntimeLink(dtTileRuntimeLinks& rec) {
    if (rec.linkFree == -1 && !growPool(rec.linkPool, rec.linkCapacity, rec.linkFree))
        return -1;
    const int32_t i = rec.linkFree;
    rec.linkFree = linkNext(rec.linkPool[i]);
    // Zero is a valid index, not an end mark, so the caller must set next before the link joins a
    // list.
    rec.linkPool[i].next = 0;
    return i;
}

int32_t dtNavMesh::takeRuntimeOffMesh(dtTileRuntimeLinks& rec) {
    if (rec.offMeshFree == -1 && !growPool(rec.offMeshPool, rec.offMeshCapacity, rec.offMeshFree))
        return -1;
    const int32_t i = rec.offMeshFree;
    rec.offMeshFree = rec.offMeshPool[i].next;
    rec.offMeshPool[i].next = 0;
    return i;
}

// Runtime links are numbered after the tile's own polygons: with a polyCount of 100, polygon index
// 103 means pool record 3. Success shows that the record exists in the pool, not that it is on the
// used list.
bool dtNavMesh::decodeRuntimeOffMeshLinkId(dtPolyId id, int& slot, int& poolIndex) const {
    if (!id || !m_tiles)
        return false;
    const uint32_t it = decodeTileIndex(id);
    const uint32_t ip = decodePolyIndex(id);
    if (it >= static_cast<uint32_t>(m_maxTiles) || !m_tiles[it].header)
        return false;
    const uint32_t polyCount = static_cast<uint32_t>(m_tiles[it].header->polyCount);
    // The first test must come first, since ip - polyCount would wrap around for a smaller ip.
    if (ip < polyCount || ip - polyCount >= static_cast<uint32_t>(m_runtime[it].offMeshCapacity))
        return false;
    slot = static_cast<int>(it);
    poolIndex = static_cast<int>(ip - polyCount);
    return true;
}

// Snaps both ends to polygons, takes a record in the start tile's slot and hooks it up from both
// directions. Returns 0 if a tile, polygon, record or link cannot be had.
dtPolyId dtNavMesh::addRuntimeOffMeshLink(const float* start, const float* end, uint32_t userId,
                                          int bidirectional, int area) {
    if (m_tileCount <= 0)
        return 0;
    int tx, ty;
    tileLocation(start, tx, ty);
    const dtMeshTile* startTile = lookupTile(tx, ty, 0);
    if (!startTile)
        return 0;
    const dtTileHeader* sh = startTile->header;
    // A side of 255 keeps both ends in the start tile; other values name the direction of the
    // neighbour searched for the end.
    const unsigned char side = classifyPointAgainstBounds(end, sh->bmin, sh->bmax);
    const dtMeshTile* endTile = startTile;
    if (side != 255) {
        endTile = nullptr;
        const dtMeshTile* neis[NAV_MAX_TILES_AT];
        const int n = lookupNeighbourTiles(sh->x, sh->y, side, neis, NAV_MAX_TILES_AT);
        for (int i = 0; i < n; ++i)
            if (neis[i]->header->layer == 0) {
                endTile = neis[i];
                break;
            }
        if (!endTile)
            return 0;
    }
    const float rad = sh->walkableRadius, climb = sh->walkableClimb;
    const float ext[3] = {rad, climb, rad};
    float startNearest[3], endNearest[3];
    const dtPolyId startPoly = findNearestPolyInTile(startTile, start, ext, startNearest);
    const dtPolyId endPoly = findNearestPolyInTile(endTile, end, ext, endNearest);
    if (!startPoly || !endPoly)
        return 0;
    // ext allows rad on x and z separately, so the distance is checked again as a circle. With rad
    // 0.5, an offset of 0.4 on both axes gives 0.32 against 0.25 and is refused.
    if (navVdistSqr2D(startNearest, start) > rad * rad ||
        std::fabs(startNearest[1] - start[1]) > climb)
        return 0;
    if (navVdistSqr2D(endNearest, end) > rad * rad || std::fabs(endNearest[1] - end[1]) > climb)
        return 0;

    const int startSlot = static_cast<int>(startTile - m_tiles);
    const int endSlot = static_cast<int>(endTile - m_tiles);
    dtTileRuntimeLinks& rec = m_runtime[startSlot];
    // The record taken next is the free head, or the first of a grown pool; its polygon index
    // must fit the identifier, else the id would name a polygon of another tile.
    const int32_t nextIndex = rec.offMeshFree != -1 ? rec.offMeshFree : rec.offMeshCapacity;
    // With 1000 polygons and a mask of 1023, record 23 is the last that fits; record 24 is refused
    // before anything is taken from the pool.
    if (uint32_t(sh->polyCount) + uint32_t(nextIndex) > m_polyMask)
        return 0;
    const int32_t oi = takeRuntimeOffMesh(rec);
    if (oi < 0)
        return 0;
    dtRuntimeOffMeshLink& link = rec.offMeshPool[oi];
    // The record joins the used list before its links are made, because the undo on failure goes
    // through removeRuntimeOffMeshLink, which ignores records not on that list.
    link.next = rec.offMeshUsed;
    rec.offMeshUsed = oi;
    std::memcpy(link.pos, start, 12);
    std::memcpy(link.pos + 3, end, 12);
    link.rad = rad;
    // A negative value means no override, the same form setOffMeshLinkCostOverride stores.
    link.costOverride = -1.0f;
    link.zero0 = 0;
    link.bidirectional = static_cast<uint8_t>(bidirectional == 1 ? 1 : 0);
    link.side = side;
    link.userId = userId;
    // Must be -1 before the first prepend, which copies the old head into the new link's next.
    link.firstLink = -1;
    navVcopy(link.snappedStart, startNearest);
    navVcopy(link.snappedEnd, endNearest);
    link.zero1 = 0;
    // The area picks one flag bit, so area 3 gives 8; an area outside 0 to 31 gives no flags.
    link.flags = (area >= 0 && area < 32) ? (1u << area) : 0u;
    link.area = static_cast<uint8_t>(area);

    const dtPolyId id = encodePolyId(startTile->salt, static_cast<uint32_t>(startSlot),
                                     static_cast<uint32_t>(sh->polyCount + oi));
    // Takes a link from r's pool and puts it at the front of the list at head. The head must not
    // lie inside the link pool, which may move here; polyHeads and the off-mesh pool do not move.
    auto prepend = [this](dtTileRuntimeLinks& r, int32_t* head, dtPolyId target, uint8_t edge,
                          uint8_t sd) {
        const int32_t li = takeRuntimeLink(r);
        if (li < 0)
            return false;
        dtPolyLink& l = r.linkPool[li];
        l.target = target;
        l.edge = edge;
        l.side = sd;
        l.bmin = l.bmax = 0;
        l.next = static_cast<uint32_t>(*head);
        *head = li;
        return true;
    };
    // The pools may move while growing: address heads through the record each time.
    bool ok = prepend(rec, &rec.offMeshPool[oi].firstLink, startPoly, 0, 255) &&
              prepend(rec, &rec.offMeshPool[oi].firstLink, endPoly, 1, 255) &&
              prepend(rec, &rec.polyHeads[decodePolyIndex(startPoly)], id, 0, 255);
    // The record always links to both polygons, but the end polygon links back only when travel
    // from the end is allowed. For an end tile in direction 2 that link gets side 6, which
    // releasing the start tile looks for.
    if (ok && link.bidirectional) {
        dtTileRuntimeLinks& endRec = m_runtime[endSlot];
        ok = prepend(endRec, &endRec.polyHeads[decodePolyIndex(endPoly)], id, 1,
                     static_cast<uint8_t>((side + 4) & 7));
    }
    if (!ok) {
        // Takes back whichever links were made before the failure, along with the record itself.
        removeRuntimeOffMeshLink(id);
        return 0;
    }
    bumpRevision();
    return id;
}

const dtRuntimeOffMeshLink* dtNavMesh::findRuntimeOffMeshLink(dtPolyId id) const {
    int slot, pi;
    if (!decodeRuntimeOffMeshLinkId(id, slot, pi))
        return nullptr;
    return &m_runtime[slot].offMeshPool[pi];
}

// Unhooks the polygons that point at the record, then frees its own links and finally the record.
// An id whose record is already free is ignored.
void dtNavMesh::removeRuntimeOffMeshLink(dtPolyId id) {
    int slot, pi;
    if (!decodeRuntimeOffMeshLinkId(id, slot, pi))
        return;
    dtTileRuntimeLinks& rec = m_runtime[slot];
    // Only a link on the used list is live.
    int32_t* prevUsed = &rec.offMeshUsed;
    while (*prevUsed != -1 && *prevUsed != pi)
        prevUsed = &rec.offMeshPool[*prevUsed].next;
    if (*prevUsed != pi)
        return;
    dtRuntimeOffMeshLink& link = rec.offMeshPool[pi];
    // The record's own links tell which polygons may point back at it, so this walk must finish
    // before they are freed below. For a one-way link the end polygon simply has nothing to drop.
    for (int32_t i = link.firstLink; i != -1; i = linkNext(rec.linkPool[i])) {
        const dtPolyId target = rec.linkPool[i].target;
        const dtMeshTile* tt = tileFromId(target);
        if (!tt || !tt->header)
            continue;
        dropRuntimeLinksTo(m_runtime[tt - m_tiles], id, static_cast<int>(decodePolyIndex(target)));
    }
    int32_t i = link.firstLink;
    while (i != -1) {
        const int32_t next = linkNext(rec.linkPool[i]);
        rec.linkPool[i].next = static_cast<uint32_t>(rec.linkFree);
        rec.linkFree = i;
        i = next;
    }
    link.firstLink = -1;
    *prevUsed = link.next;
    // Overwrites next, so the used list had to be closed around the record first.
    link.next = rec.offMeshFree;
    rec.offMeshFree = pi;
    bumpRevision();
}

// Resets all slots together, so no link needs to be unhooked one by one across tiles. Pools and
// head arrays stay allocated for reuse.
void dtNavMesh::clearRuntimeOffMeshLinks() {
    for (int s = 0; s < m_maxTiles; ++s) {
        dtTileRuntimeLinks& r = m_runtime[s];
        rechainFree(r.linkPool, r.linkCapacity, r.linkFree);
        rechainFree(r.offMeshPool, r.offMeshCapacity, r.offMeshFree);
        for (int32_t i = 0; i < r.offMeshCapacity; ++i)
            r.offMeshPool[i].firstLink = -1;
        r.offMeshUsed = -1;
        for (int p = 0; p < r.polyCount; ++p)
            r.polyHeads[p] = -1;
    }
}

// Accepts the id of a polygon or of a runtime link, since both own a list in the same link pool.
// Returns null for an empty list or an index outside both ranges.
const dtPolyLink* dtNavMesh::firstRuntimeLink(const dtMeshTile* tile, dtPolyId id) const {
    const dtTileRuntimeLinks* r = runtimeOf(tile);
    if (!r || !tile->header)
        return nullptr;
    const uint32_t k = decodePolyIndex(id);
    // If k is below the header's polyCount but the slot has no heads, the unsigned subtraction
    // below wraps to a huge value and fails the test, leaving head at -1.
    int32_t head = -1;
    if (k < static_cast<uint32_t>(r->polyCount))
        head = r->polyHeads[k];
    else if (k - static_cast<uint32_t>(tile->header->polyCount) <
             static_cast<uint32_t>(r->offMeshCapacity))
        head = r->offMeshPool[k - tile->header->polyCount].firstLink;
    return head == -1 ? nullptr : &r->linkPool[head];
}

// The tile must be the one the link came from, because next is an index into that slot's pool.
const dtPolyLink* dtNavMesh::nextRuntimeLink(const dtMeshTile* tile, const dtPolyLink* link) const {
    const dtTileRuntimeLinks* r = runtimeOf(tile);
    if (!r || !link || linkNext(*link) == -1)
        return nullptr;
    return &r->linkPool[link->next];
}

// Answers true without a search when link does not decode to a runtime record, or when poly is
// itself one; only an ordinary polygon has its list walked.
bool dtNavMesh::isLinkedToRuntimeOffMeshLink(dtPolyId poly, dtPolyId link) const {
    if (!findRuntimeOffMeshLink(link) || findRuntimeOffMeshLink(poly))
        return true;
    const dtMeshTile* tile = tileFromId(poly);
    for (const dtPolyLink* l = firstRuntimeLink(tile, poly); l; l = nextRuntimeLink(tile, l))
        if (l->target == link)
            return true;
    return false;
}

// Orders the end points by travel direction: the record's link that targets prev tells by its edge
// whether travel begins at the start (0) or at the end (1), where the two are swapped. Fails if
// prev is not one of the record's polygons.
dtStatus dtNavMesh::runtimeLinkEndPoints(dtPolyId prev, dtPolyId id, float* start,
                                         float* end) const {
    int slot, pi;
    if (!decodeRuntimeOffMeshLinkId(id, slot, pi))
        return NAV_FAILED;
    const dtTileRuntimeLinks& rec = m_runtime[slot];
    const dtRuntimeOffMeshLink& link = rec.offMeshPool[pi];
    for (int32_t i = link.firstLink; i != -1; i = linkNext(rec.linkPool[i])) {
        if (rec.linkPool[i].target != prev)
            continue;
        if (rec.linkPool[i].edge == 1) {
            navVcopy(start, link.snappedEnd);
            navVcopy(end, link.snappedStart);
            return NAV_SUCCEEDED;
        }
        if (rec.linkPool[i].edge == 0) {
            navVcopy(start, link.snappedStart);
            navVcopy(end, link.snappedEnd);
            return NAV_SUCCEEDED;
        }
        return NAV_FAILED;
    }
    return NAV_FAILED;
}

// Resolves an id to a link stored in the tile itself, as opposed to the runtime pools. Either
// output may be null when the caller does not need it.
bool dtNavMesh::offMeshLinkFromId(dtPolyId id, const dtTileOffMeshLink** link,
                                  const dtTilePoly** poly) const {
    const dtMeshTile* tile;
    const dtTilePoly* p;
    if (navFailed(resolvePoly(id, &tile, &p)) || p->type() != NAV_POLYTYPE_OFFMESH)
        return false;
    // Off-mesh polygons are numbered from offMeshBase in the same order as offMeshLinks: with a
    // base of 40, polygon 42 is link 2.
    const int idx = static_cast<int>(decodePolyIndex(id)) - tile->header->offMeshBase;
    if (idx < 0 || idx >= tile->header->offMeshLinkCount)
        return false;
    if (link)
        *link = &tile->offMeshLinks[idx];
    if (poly)
        *poly = p;
    return true;
}

// Returns the link's position in its tile, or -1 if the id is not such a link; encodeOffMeshLinkId
// turns slot and position back into an id.
int dtNavMesh::offMeshLinkIndex(dtPolyId id) const {
    const dtMeshTile* tile;
    const dtTilePoly* p;
    if (!offMeshLinkFromId(id, nullptr, nullptr) || navFailed(resolvePoly(id, &tile, &p)))
        return -1;
    return static_cast<int>(decodePolyIndex(id)) - tile->header->offMeshBase;
}

dtPolyId dtNavMesh::encodeOffMeshLinkId(int slot, int index) const {
    // An empty slot has no header and so no base to count from; 0 serves as the null id.
    if (slot < 0 || slot >= m_maxTiles || !m_tiles[slot].header)
        return 0;
    return encodePolyId(m_tiles[slot].salt, static_cast<uint32_t>(slot),
                        static_cast<uint32_t>(index + m_tiles[slot].header->offMeshBase));
}

dtStatus dtNavMesh::setOffMeshLinkActive(dtPolyId id, int active) {
    const dtTileOffMeshLink* link;
    const dtTilePoly* poly;
    if (!offMeshLinkFromId(id, &link, &poly))
        return NAV_FAILED;
    dtTilePoly* p = const_cast<dtTilePoly*>(poly);
    // Switching off clears the flags, and switching on rebuilds them from the area, so area 5
    // gives 32 again. Values of active other than 1 switch off.
    p->flags = active == 1 && p->area() < 32 ? (1u << p->area()) : 0u;
    bumpRevision();
    return NAV_SUCCEEDED;
}

dtStatus dtNavMesh::setOffMeshLinkCostOverride(dtPolyId id, float cost) {
    // Negative costs are all stored as -1, the mark for no override, while zero is kept as a real
    // cost.
    const float value = cost >= 0.0f ? cost : -1.0f;
    int slot, pi;
    // Runtime ids lie past the tile's polyCount, so this test cannot claim the id of a polygon
    // stored in the tile.
    if (decodeRuntimeOffMeshLinkId(id, slot, pi)) {
        m_runtime[slot].offMeshPool[pi].costOverride = value;
        bumpRevision();
        return NAV_SUCCEEDED;
    }
    const dtTileOffMeshLink* link;
    if (!offMeshLinkFromId(id, &link, nullptr))
        return NAV_FAILED;
    const_cast<dtTileOffMeshLink*>(link)->costOverride = value;
    bumpRevision();
    return NAV_SUCCEEDED;
}

// Changes the link stored in the tile and, unlike the cost and active setters, does not bump the
// revision.
dtStatus dtNavMesh::setOffMeshLinkUserId(dtPolyId id, uint32_t userId) {
    const dtTileOffMeshLink* link;
    if (!offMeshLinkFromId(id, &link, nullptr))
        return NAV_FAILED;
    const_cast<dtTileOffMeshLink*>(link)->userId = userId;
    return NAV_SUCCEEDED;
}

// Looks among the runtime records first, then in the tile's stored links; userId is left untouched
// on failure.
dtStatus dtNavMesh::getOffMeshLinkUserId(dtPolyId id, uint32_t& userId) const {
    if (const dtRuntimeOffMeshLink* r = findRuntimeOffMeshLink(id)) {
        userId = r->userId;
        return NAV_SUCCEEDED;
    }
    const dtTileOffMeshLink* link;
    if (!offMeshLinkFromId(id, &link, nullptr))
        return NAV_FAILED;
    userId = link->userId;
    return NAV_SUCCEEDED;
}
