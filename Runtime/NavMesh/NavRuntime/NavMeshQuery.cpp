/*
 * Answers point, height and portal questions on a navigation mesh and runs an A* path search that
 * can be spread over several calls. A search goes through beginPathSearch, then continuePathSearch
 * while the status is in progress, then finishPathSearch or finishPartialPathSearch, which copy
 * out the polygon path and reset the state. The node pool, open list and m_status belong to that
 * search, so one query object carries a single search at a time. Ids name either tile polygons or
 * run-time off-mesh links, and expansion, costs and portals deal with both.
 */
#include "NavMesh/NavRuntime/NavMeshQuery.h"

#include <cstring>
#include <new>

#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/NavRuntime/NavNodePool.h"

namespace {
// Shrinks straight-line estimates slightly, 100 units to 99.9, so that rounding does not push the
// estimate above the real distance. A* relies on estimates that do not exceed the remaining cost.
constexpr float kHeuristicScale = 0.999f;

// Constructs T in memory from navAlloc and returns null when that fails. Such an object must go
// back through navDelete, since plain delete would use a different allocator.
template <typename T, typename... Args> T* navNew(Args... args) {
    void* mem = navAlloc(sizeof(T));
    return mem ? new (mem) T(args...) : nullptr;
}
template <typename T> void navDelete(T* p) {
    if (p) {
        p->~T();
        navFree(p);
    }
}

// Keeps the nearest admitted polygon over however many batches collectPolys delivers. m_best stays
// 0 if none is admitted.
class QueryNearest : public dtQueryCallback {
public:
    QueryNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center)
        : m_query(query), m_filter(filter), m_center(center) {}
    void visitPolys(const dtMeshTile* tile, const dtPolyId* ids, const dtTilePoly* const* polys,
                    int count) override;
    const dtNavMeshQuery& m_query;
    const dtQueryFilter& m_filter;
    const float* m_center;
    dtPolyId m_best = 0;
    float m_bestDist = FLT_MAX;
    float m_bestPoint[3] = {0, 0, 0};
};
} // namespace

// Friend-free access to the ground-point routine for the visitor.
struct dtNavMeshQueryAccess {
    static dtStatus ground(const dtNavMeshQuery& q, const dtMeshTile* t, const dtTilePoly* p,
                           const float* pos, float* out);
};

dtNavMeshQuery* dtNavMeshQuery::create(const dtNavMesh* mesh, int maxNodes) {
    void* mem = navAlloc(sizeof(dtNavMeshQuery));
    if (!mem)
        return nullptr;
    dtNavMeshQuery* q = new (mem) dtNavMeshQuery();
    // setUp can fail with some of the pools already made. Going through destroy releases those,
    // because navDelete skips null pointers.
    if (navFailed(q->setUp(mesh, maxNodes))) {
        destroy(q);
        return nullptr;
    }
    return q;
}

void dtNavMeshQuery::destroy(dtNavMeshQuery* query) {
    if (!query)
        return;
    query->~dtNavMeshQuery();
    navFree(query);
}

// Frees the pools and the open list but not m_mesh or m_heights, which the query merely borrows;
// they must outlive its use.
dtNavMeshQuery::~dtNavMeshQuery() {
    navDelete(m_smallPool);
    navDelete(m_nodePool);
    navDelete(m_openList);
}

dtStatus dtNavMeshQuery::setUp(const dtNavMesh* mesh, int maxNodes) {
    m_mesh = mesh;
    if (maxNodes < 0 || maxNodes >= 65535)
        return NAV_FAILED | NAV_BAD_PARAM;
    m_smallPool = navNew<dtSearchNodePool>(64, 32);
    if (!m_smallPool || !m_smallPool->valid())
        return NAV_FAILED | NAV_NO_MEMORY;
    // Zero nodes is a valid choice for a query that does lookups but no path searches: without
    // m_nodePool and m_openList, beginPathSearch reports a bad parameter.
    if (maxNodes == 0)
        return NAV_SUCCEEDED;
    const int buckets = static_cast<int>(navNextPow2(static_cast<uint32_t>(maxNodes / 4)));
    m_nodePool = navNew<dtSearchNodePool>(maxNodes, buckets);
    m_openList = navNew<dtSearchNodeHeap>(maxNodes);
    if (!m_nodePool || !m_nodePool->valid() || !m_openList || !m_openList->valid())
        return NAV_FAILED | NAV_NO_MEMORY;
    return NAV_SUCCEEDED;
}

bool dtNavMeshQuery::admitsPoly(dtPolyId id, const dtQueryFilter& filter) const {
    // Run-time links are matched by area number, polygons by their flags. A link of area 3 needs
    // bit 8 in includeMask. The area < 32 test must precede the shift, which is undefined for a
    // 32-bit value from 32 on, and a link whose firstLink is -1 is refused.
    if (const dtRuntimeOffMeshLink* link = m_mesh->findRuntimeOffMeshLink(id))
        return link->area < 32 && (filter.includeMask & (1u << link->area)) != 0 &&
               link->firstLink != -1;
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(m_mesh->resolvePoly(id, &tile, &poly)))
        return false;
    return (filter.includeMask & poly->flags) != 0;
}

// Returns a multiplier for distance, not a finished cost; expandNeighbour multiplies it by the
// length travelled. An override of -1 means none is set, and otherwise it replaces the area's
// cost. An id that is neither polygon nor link yields FLT_MAX.
float dtNavMeshQuery::traversalCost(dtPolyId id, const dtQueryFilter& filter) const {
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (!navFailed(m_mesh->resolvePoly(id, &tile, &poly))) {
        if (poly->type() == NAV_POLYTYPE_OFFMESH) {
            // Off-mesh connections have a table of their own, indexed from offMeshBase: with a
            // base of 40, polygon 42 uses entry 2. The range check guards that table.
            const int idx =
                static_cast<int>(m_mesh->decodePolyIndex(id)) - tile->header->offMeshBase;
            if (idx >= 0 && idx < tile->header->offMeshLinkCount &&
                tile->offMeshLinks[idx].costOverride != -1.0f)
                return tile->offMeshLinks[idx].costOverride;
        }
        return filter.areaCost[poly->area() & 31];
    }
    if (const dtRuntimeOffMeshLink* link = m_mesh->findRuntimeOffMeshLink(id)) {
        if (link->costOverride != -1.0f)
            return link->costOverride;
        return filter.areaCost[link->area & 31];
    }
    return FLT_MAX;
}

void QueryNearest::visitPolys(const dtMeshTile* tile, const dtPolyId* ids,
                              const dtTilePoly* const* polys, int count) {
    for (int i = 0; i < count; ++i) {
        if ((polys[i]->flags & m_filter.includeMask) == 0)
            continue;
        float closest[3];
        dtNavMeshQueryAccess::ground(m_query, tile, polys[i], m_center, closest);
        // The distance includes height, so between two stacked floors the one nearer in y wins. On
        // a tie the earlier polygon stays.
        const float d = navVdistSqr(m_center, closest);
        if (d < m_bestDist) {
            m_bestDist = d;
            m_best = ids[i];
            navVcopy(m_bestPoint, closest);
        }
    }
}

dtStatus dtNavMeshQueryAccess::ground(const dtNavMeshQuery& q, const dtMeshTile* t,
                                      const dtTilePoly* p, const float* pos, float* out) {
    return q.nearestPointOnGroundPoly(t, p, pos, out);
}

// Finding nothing is not reported through the status, which comes straight from collectPolys.
// Callers have to check outId for 0, in which case outPoint is the origin. Either output may be
// null.
dtStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents,
                                         const dtQueryFilter& filter, dtPolyId* outId,
                                         float* outPoint) const {
    QueryNearest q(*this, filter, center);
    const dtStatus status = m_mesh->collectPolys(center, halfExtents, q);
    if (outId)
        *outId = q.m_best;
    if (outPoint)
        navVcopy(outPoint, q.m_bestPoint);
    return status;
}

namespace {
// Gathers the polygon's corners into one flat array, as the geometry functions need; verts must
// hold NAV_VERTS_PER_POLYGON * 3 floats.
int polyVerts(const dtMeshTile* tile, const dtTilePoly* poly, float* verts) {
    for (int i = 0; i < poly->vertCount; ++i)
        navVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return poly->vertCount;
}
void closestOnEdges(const float* pos, const float* verts, int nv, float* closest) {
    float edged[NAV_VERTS_PER_POLYGON], edget[NAV_VERTS_PER_POLYGON];
    // A point inside in x/z is returned unchanged, with its own y, so callers that want the
    // surface height must look it up afterwards.
    if (polygonEdgeDistances2D(pos, verts, nv, edged, edget)) {
        navVcopy(closest, pos);
        return;
    }
    float dmin = edged[0];
    int imin = 0;
    for (int i = 1; i < nv; ++i)
        if (edged[i] < dmin) {
            dmin = edged[i];
            imin = i;
        }
    const float* va = &verts[imin * 3];
    // The modulo closes the loop: in a five-sided polygon, edge 4 runs from vertex 4 back to
    // vertex 0.
    const float* vb = &verts[((imin + 1) % nv) * 3];
    navVlerp(closest, va, vb, edget[imin]);
}
} // namespace

// Settles x/z first and then replaces y with the surface height at that point. If no height is
// found, y remains what closestOnEdges gave, and the call still succeeds.
dtStatus dtNavMeshQuery::nearestPointOnGroundPoly(const dtMeshTile* tile, const dtTilePoly* poly,
                                                  const float* pos, float* closest) const {
    float verts[NAV_VERTS_PER_POLYGON * 3];
    const int nv = polyVerts(tile, poly, verts);
    closestOnEdges(pos, verts, nv, closest);
    float h;
    if (!navFailed(polyHeight(tile, poly, closest, &h)))
        closest[1] = h;
    else if ((tile->header->flags & NAV_TILE_NO_DETAIL) &&
             !navFailed(fanHeight(tile, poly, closest, &h)))
        closest[1] = h;
    return NAV_SUCCEEDED;
}

dtStatus dtNavMeshQuery::nearestPointOnPoly(dtPolyId id, const float* pos, float* closest) const {
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(m_mesh->resolvePoly(id, &tile, &poly)))
        return NAV_FAILED | NAV_BAD_PARAM;
    if (poly->type() == NAV_POLYTYPE_OFFMESH) {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        // An off-mesh connection has no surface, so the answer is the closer of its two ends; at
        // equal distance it is the second.
        navVcopy(closest, navVdistSqr(pos, v0) < navVdistSqr(pos, v1) ? v0 : v1);
        return NAV_SUCCEEDED;
    }
    return nearestPointOnGroundPoly(tile, poly, pos, closest);
}

// Unlike nearestPointOnPoly, this does no height lookup and treats off-mesh polygons no
// differently. A point already inside comes back as it is.
dtStatus dtNavMeshQuery::nearestPointOnPolyEdge(dtPolyId id, const float* pos,
                                                float* closest) const {
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(m_mesh->resolvePoly(id, &tile, &poly)))
        return NAV_FAILED | NAV_BAD_PARAM;
    float verts[NAV_VERTS_PER_POLYGON * 3];
    const int nv = polyVerts(tile, poly, verts);
    closestOnEdges(pos, verts, nv, closest);
    return NAV_SUCCEEDED;
}

dtStatus dtNavMeshQuery::polyHeight(dtPolyId id, const float* pos, float* height) const {
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(m_mesh->resolvePoly(id, &tile, &poly)))
        return NAV_FAILED | NAV_BAD_PARAM;
    return polyHeight(tile, poly, pos, height);
}

dtStatus dtNavMeshQuery::polyHeight(const dtMeshTile* tile, const dtTilePoly* poly,
                                    const float* pos, float* height) const {
    if (poly->type() == NAV_POLYTYPE_OFFMESH) {
        if (height) {
            const float* v0 = &tile->verts[poly->verts[0] * 3];
            const float* v1 = &tile->verts[poly->verts[1] * 3];
            // Interpolates between the end heights by relative distance: ends at y 0 and 4, with
            // pos 1 from the first and 3 from the second, give 4 * 1/4 = 1. The sum is 0 if both
            // ends coincide with pos, and then the first end's height is used.
            const float d0 = navVdist(pos, v0), d1 = navVdist(pos, v1);
            const float sum = d0 + d1;
            *height = v0[1] + (v1[1] - v0[1]) * (sum > 0.0f ? d0 / sum : 0.0f);
        }
        return NAV_SUCCEEDED;
    }
    // An attached height provider replaces the detail mesh altogether; its failure does not fall
    // back to detailHeight.
    if (m_heights)
        return m_heights->getHeight(tile, poly, pos, height);
    return detailHeight(tile, poly, pos, height);
}

dtStatus dtNavMeshQuery::detailHeight(const dtMeshTile* tile, const dtTilePoly* poly,
                                      const float* pos, float* height) const {
    if (tile->header->flags & NAV_TILE_NO_DETAIL)
        return NAV_FAILED;
    // The index is found by pointer subtraction, so poly must point into this tile's own polys
    // array.
    const int ip = static_cast<int>(poly - tile->polys);
    if (ip >= tile->header->detailMeshCount)
        return NAV_FAILED | NAV_BAD_PARAM;
    const dtDetailRange& pd = tile->detailMeshes[ip];
    for (int j = 0; j < pd.triCount; ++j) {
        const dtDetailTri& t = tile->detailTris[pd.triBase + j];
        const float* v[3];
        // Indices below vertCount name the polygon's own corners and higher ones its extra detail
        // vertices. With vertCount 5 and vertBase 100, index 7 reads detail vertex 102.
        for (int k = 0; k < 3; ++k)
            v[k] = t.v[k] < poly->vertCount
                       ? &tile->verts[poly->verts[t.v[k]] * 3]
                       : &tile->detailVerts[(pd.vertBase + (t.v[k] - poly->vertCount)) * 3];
        float h;
        if (heightOnTriangle(pos, v[0], v[1], v[2], h)) {
            if (height)
                *height = h;
            return NAV_SUCCEEDED;
        }
    }
    return NAV_FAILED | NAV_BAD_PARAM;
}

// Splits the polygon into triangles around vertex 0: five corners give 0-1-2, 0-2-3 and 0-3-4.
// This covers convex polygons exactly. Unlike detailHeight, it requires a non-null height.
dtStatus dtNavMeshQuery::fanHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                                   float* height) const {
    if (!height)
        return NAV_FAILED | NAV_BAD_PARAM;
    for (int k = 0; k + 2 < poly->vertCount; ++k) {
        float h;
        if (heightOnTriangle(pos, &tile->verts[poly->verts[0] * 3],
                             &tile->verts[poly->verts[k + 1] * 3],
                             &tile->verts[poly->verts[k + 2] * 3], h)) {
            *height = h;
            return NAV_SUCCEEDED;
        }
    }
    return NAV_FAILED;
}

// Finds the segment through which a path passes from one node to the next. The two must be
// directly linked. Crossing to or from an off-mesh connection collapses the portal to one point,
// so left and right are equal and callers must cope with zero width.
dtStatus dtNavMeshQuery::portalBetween(dtPolyId from, dtPolyId to, float* left, float* right,
                                       unsigned char& fromType, unsigned char& toType) const {
    const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
    const dtTilePoly *fromPoly = nullptr, *toPoly = nullptr;
    const bool fromIsPoly = !navFailed(m_mesh->resolvePoly(from, &fromTile, &fromPoly));
    const bool toIsPoly = !navFailed(m_mesh->resolvePoly(to, &toTile, &toPoly));
    if (fromIsPoly)
        fromType = fromPoly->type();
    else if (m_mesh->tileFromId(from))
        fromType = NAV_POLYTYPE_OFFMESH;
    else
        return NAV_FAILED | NAV_BAD_PARAM;
    if (toIsPoly)
        toType = toPoly->type();
    else if (m_mesh->tileFromId(to))
        toType = NAV_POLYTYPE_OFFMESH;
    else
        return NAV_FAILED | NAV_BAD_PARAM;

    if (fromIsPoly && toIsPoly) {
        const dtPolyLink* link = nullptr;
        for (uint32_t i = fromPoly->firstLink; i != NAV_LINK_NONE; i = fromTile->links[i].next)
            if (fromTile->links[i].target == to) {
                link = &fromTile->links[i];
                break;
            }
        if (!link)
            return NAV_FAILED | NAV_BAD_PARAM;
        if (fromPoly->type() == NAV_POLYTYPE_OFFMESH) {
            const int v = fromPoly->verts[link->edge < fromPoly->vertCount ? link->edge : 0];
            navVcopy(left, &fromTile->verts[v * 3]);
            navVcopy(right, &fromTile->verts[v * 3]);
            return NAV_SUCCEEDED;
        }
        if (toPoly->type() == NAV_POLYTYPE_OFFMESH) {
            // The end that touches the ground polygon is recorded on the connection's own link, so
            // the reverse link has to be found; without it there is no portal.
            const dtPolyLink* back = nullptr;
            for (uint32_t i = toPoly->firstLink; i != NAV_LINK_NONE; i = toTile->links[i].next)
                if (toTile->links[i].target == from) {
                    back = &toTile->links[i];
                    break;
                }
            if (!back)
                return NAV_FAILED | NAV_BAD_PARAM;
            const int v = toPoly->verts[back->edge < toPoly->vertCount ? back->edge : 0];
            navVcopy(left, &toTile->verts[v * 3]);
            navVcopy(right, &toTile->verts[v * 3]);
            return NAV_SUCCEEDED;
        }
        const int v0 = fromPoly->verts[link->edge];
        const int v1 = fromPoly->verts[(link->edge + 1) % fromPoly->vertCount];
        navVcopy(left, &fromTile->verts[v0 * 3]);
        navVcopy(right, &fromTile->verts[v1 * 3]);
        // The link covers just part of the edge, stored in 255ths. On an edge 10 units long, bmin
        // 51 and bmax 204 mean 0.2 and 0.8, so the portal runs from 2 to 8 units.
        if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
            const float s = 1.0f / 255.0f;
            float tmin = link->bmin * s, tmax = link->bmax * s;
            if (tmin < 0.0f)
                tmin = 0.0f;
            if (tmax > 1.0f)
                tmax = 1.0f;
            const float* va = &fromTile->verts[v0 * 3];
            const float* vb = &fromTile->verts[v1 * 3];
            navVlerp(left, va, vb, tmin);
            navVlerp(right, va, vb, tmax);
        }
        return NAV_SUCCEEDED;
    }

    // One side is a run-time link: the link list of from must reach to.
    const dtMeshTile* ft = m_mesh->tileFromId(from);
    const dtPolyLink* link = nullptr;
    for (const dtPolyLink* l = m_mesh->firstRuntimeLink(ft, from); l;
         l = m_mesh->nextRuntimeLink(ft, l))
        if (l->target == to) {
            link = l;
            break;
        }
    if (!link)
        return NAV_FAILED;
    // Two polygons were dealt with above, so if from is a polygon, to must be the run-time link.
    const dtRuntimeOffMeshLink* rl = m_mesh->findRuntimeOffMeshLink(fromIsPoly ? to : from);
    if (!rl)
        return NAV_FAILED;
    // Edge 0 selects the link's first end and any other value its second.
    const float* p = link->edge == 0 ? &rl->pos[0] : &rl->pos[3];
    navVcopy(left, p);
    navVcopy(right, p);
    return NAV_SUCCEEDED;
}

// Resets the search's own fields but leaves the pool and the open list alone; beginPathSearch
// empties those. With m_status at 0, continuePathSearch returns at once.
void dtNavMeshQuery::clearSearch() {
    m_status = 0;
    m_bestNode = nullptr;
    m_bestHeuristic = 0;
    m_startId = m_endId = 0;
    navVset(m_startPos, 0, 0, 0);
    navVset(m_endPos, 0, 0, 0);
    m_filter = dtQueryFilter();
}

dtStatus dtNavMeshQuery::beginPathSearch(dtPolyId startId, dtPolyId endId, const float* startPos,
                                         const float* endPos, const dtQueryFilter& filter) {
    clearSearch();
    // Set before the checks, so an early return leaves a failed status behind and later continue
    // or finish calls fail too.
    m_status = NAV_FAILED;
    m_startId = startId;
    m_endId = endId;
    navVcopy(m_startPos, startPos);
    navVcopy(m_endPos, endPos);
    m_filter = filter;
    if (!startId || !endId || !m_mesh->isPolyIdValid(startId) || !m_mesh->isPolyIdValid(endId))
        return NAV_FAILED | NAV_BAD_PARAM;
    if (!m_nodePool || !m_openList)
        return NAV_FAILED | NAV_BAD_PARAM;
    // The filter is applied to the start but not to the end. An excluded end polygon is refused
    // later during expansion, so the search then yields a partial path.
    if (!admitsPoly(startId, filter))
        return NAV_FAILED;
    // No nodes are needed here; the finish calls recognise equal ids and write a path of one
    // polygon.
    if (startId == endId) {
        m_status = NAV_SUCCEEDED;
        return m_status;
    }
    m_nodePool->clear();
    m_openList->clear();
    dtSearchNode* start = m_nodePool->obtain(startId);
    navVcopy(start->pos, startPos);
    float near[3];
    nearestPointOnPoly(startId, endPos, near);
    const float h0 = navVdist(endPos, near) * kHeuristicScale;
    start->cost = 0;
    start->total = h0;
    start->parentAndState = NAV_NODE_OPEN;
    m_openList->push(start);
    // The start is the first best node, so a search that gets no closer still has a path to
    // return.
    m_bestNode = start;
    m_bestHeuristic = h0;
    m_status = NAV_IN_PROGRESS;
    return m_status;
}

// Tries to reach one linked node through current. It skips the polygon current was entered from
// and nodes the filter refuses, then records the route if the node is new or the route is cheaper
// than the known one.
void dtNavMeshQuery::expandNeighbour(const dtPolyLink& link, dtPolyId parentId, dtPolyId currentId,
                                     dtSearchNode* current) {
    const dtPolyId n = link.target;
    if (!n || n == parentId || !admitsPoly(n, m_filter))
        return;
    dtSearchNode* node = m_nodePool->obtain(n);
    // Running out of nodes does not stop the search. The detail bit is carried through to the
    // final status, so the caller can tell that the result may not be the best path.
    if (!node) {
        m_status |= NAV_NODES_EXHAUSTED;
        return;
    }
    // A node's position is fixed on the first visit and reused for later routes to it, even when
    // they enter by another edge.
    if (!node->isOpen() && !node->isClosed()) {
        float left[3], right[3];
        unsigned char ft, tt;
        if (navFailed(portalBetween(currentId, n, left, right, ft, tt)))
            return;
        float lr[3];
        navVsub(lr, right, left);
        const float len2 = navVlenSqr(lr);
        // Takes the portal point nearest to current's position but keeps it 5% away from both
        // ends: on a portal 2 units wide it lies between 0.1 and 1.9. Portals of nearly no width
        // use left, which also avoids dividing by zero.
        if (len2 > 1e-4f) {
            float cl[3];
            navVsub(cl, current->pos, left);
            float t = navVdot(cl, lr) / len2;
            t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
            navVmad(node->pos, left, lr, t);
        } else {
            navVcopy(node->pos, left);
        }
    }
    // The step is charged at the rate of the polygon being crossed, not the one entered. If
    // current costs 10 so far, 4 units at rate 2 make 18.
    float cost =
        current->cost + navVdist(node->pos, current->pos) * traversalCost(currentId, m_filter);
    float h;
    if (n == m_endId) {
        // The last stretch, inside the end polygon, is added here at that polygon's rate, so
        // routes into it through different neighbours compare fairly.
        cost += navVdist(m_endPos, node->pos) * traversalCost(n, m_filter);
        h = 0.0f;
    } else {
        float near[3];
        // Fails for ids that are not polygons; a run-time link is then estimated from whichever of
        // its ends is closer to the target.
        if (!navFailed(nearestPointOnPoly(n, m_endPos, near))) {
            h = navVdist(m_endPos, near) * kHeuristicScale;
        } else if (const dtRuntimeOffMeshLink* rl = m_mesh->findRuntimeOffMeshLink(n)) {
            const float a = navVdist(m_endPos, &rl->pos[0]), b = navVdist(m_endPos, &rl->pos[3]);
            h = a < b ? a : b;
        } else {
            h = 0.0f;
        }
    }
    // Remembers the node estimated closest to the target, the fallback when the end is not
    // reached.
    if (h < m_bestHeuristic) {
        m_bestHeuristic = h;
        m_bestNode = node;
    }
    const float total = cost + h;
    if ((node->isOpen() || node->isClosed()) && total >= node->total)
        return;
    // Must be read before parentAndState is overwritten. A closed node that gets a cheaper route
    // loses its closed bit and goes back into the open list, while one already open is just
    // re-sorted.
    const bool wasOpen = node->isOpen();
    node->parentAndState =
        (m_nodePool->indexOf(current) & NAV_NODE_PARENT_MASK) | (wasOpen ? NAV_NODE_OPEN : 0);
    node->id = n;
    node->cost = cost;
    node->total = total;
    if (wasOpen) {
        m_openList->modify(node);
    } else {
        node->parentAndState |= NAV_NODE_OPEN;
        m_openList->push(node);
    }
}

// Expands at most maxIter nodes and can be called again while the status is in progress. doneIters
// receives the number of nodes popped.
dtStatus dtNavMeshQuery::continuePathSearch(int maxIter, int* doneIters) {
    if (!navInProgress(m_status))
        return m_status;
    // The mesh can change between calls, so the end points are checked again on resuming; the tile
    // and parent checks inside the loop do the same for stored nodes.
    if (!m_mesh->isPolyIdValid(m_startId) || !m_mesh->isPolyIdValid(m_endId)) {
        m_status = NAV_FAILED;
        return m_status;
    }
    int iter = 0;
    while (iter < maxIter && !m_openList->empty()) {
        dtSearchNode* best = m_openList->pop();
        best->parentAndState = (best->parentAndState & ~NAV_NODE_OPEN) | NAV_NODE_CLOSED;
        ++iter;
        const dtPolyId bestId = best->id;
        // The end counts as reached when it is popped, not when first seen, because a cheaper
        // route may still turn up while it waits in the open list.
        if (bestId == m_endId) {
            m_bestNode = best;
            m_status = NAV_SUCCEEDED | (m_status & NAV_STATUS_DETAIL_MASK);
            if (doneIters)
                *doneIters = iter;
            return m_status;
        }
        const dtMeshTile* tile = nullptr;
        const dtTilePoly* poly = nullptr;
        const bool isPoly = !navFailed(m_mesh->resolvePoly(bestId, &tile, &poly));
        if (!isPoly)
            tile = m_mesh->tileFromId(bestId);
        if (!tile || !tile->header) {
            m_status = NAV_FAILED;
            if (doneIters)
                *doneIters = iter;
            return m_status;
        }
        dtPolyId parentId = 0;
        if (const dtSearchNode* parent = m_nodePool->nodeAt(best->parent())) {
            parentId = parent->id;
            const dtMeshTile* pt = m_mesh->tileFromId(parentId);
            const bool parentPoly = m_mesh->isPolyIdValid(parentId);
            if (!pt || !pt->header || (!parentPoly && !m_mesh->findRuntimeOffMeshLink(parentId))) {
                m_status = NAV_FAILED;
                if (doneIters)
                    *doneIters = iter;
                return m_status;
            }
        }
        for (const dtPolyLink* l = m_mesh->firstRuntimeLink(tile, bestId); l;
             l = m_mesh->nextRuntimeLink(tile, l))
            expandNeighbour(*l, parentId, bestId, best);
        if (isPoly)
            for (uint32_t i = poly->firstLink; i != NAV_LINK_NONE; i = tile->links[i].next)
                expandNeighbour(tile->links[i], parentId, bestId, best);
    }
    // Nothing is left to expand and the end was not reached, yet this is a success:
    // finishPathSearch returns the route to the closest node and marks it partial.
    if (m_openList->empty())
        m_status = NAV_SUCCEEDED | (m_status & NAV_STATUS_DETAIL_MASK);
    if (doneIters)
        *doneIters = iter;
    return m_status;
}

// Turns the parent links round in place and then walks them forward. If B's parent is A and A's is
// S, the first loop ends at S and the second writes S, A, B. The links are spoiled for further
// searching, so both callers clear the search afterwards.
dtStatus dtNavMeshQuery::writePathFrom(dtSearchNode* node, dtPolyId* path, int* count,
                                       int maxPath) {
    // Reverse the parent chain so that it runs from the start toward node.
    // A chain never holds more nodes than the pool; the bound stops a cycle that negative or
    // non-finite area costs could build.
    dtSearchNode* prev = nullptr;
    dtSearchNode* cur = node;
    int guard = m_nodePool->capacity();
    do {
        dtSearchNode* next = m_nodePool->nodeAt(cur->parent());
        cur->setParent(m_nodePool->indexOf(prev));
        prev = cur;
        cur = next;
    } while (cur && --guard > 0);
    dtStatus detail = 0;
    int n = 0;
    guard = m_nodePool->capacity();
    for (cur = prev; cur && guard-- > 0; cur = m_nodePool->nodeAt(cur->parent())) {
        // A full buffer drops the far end and keeps the start: with maxPath 2, the path S, A, B
        // becomes S, A.
        if (n >= maxPath) {
            detail |= NAV_BUFFER_FULL;
            break;
        }
        path[n++] = cur->id;
    }
    *count = n;
    return detail;
}

// May be called before the search is complete, in which case the best node so far gives a partial
// path.
dtStatus dtNavMeshQuery::finishPathSearch(dtPolyId* path, int* count, int maxPath) {
    *count = 0;
    if (navFailed(m_status)) {
        clearSearch();
        return NAV_FAILED;
    }
    if (m_startId == m_endId) {
        if (maxPath > 0) {
            path[0] = m_startId;
            *count = 1;
        }
        clearSearch();
        return NAV_SUCCEEDED;
    }
    if (!m_bestNode) {
        clearSearch();
        return NAV_FAILED;
    }
    // Has to be saved before clearSearch, which zeroes m_status.
    dtStatus detail = m_status & NAV_STATUS_DETAIL_MASK;
    if (m_bestNode->id != m_endId)
        detail |= NAV_PARTIAL_PATH;
    detail |= writePathFrom(m_bestNode, path, count, maxPath);
    clearSearch();
    return NAV_SUCCEEDED | detail;
}

// Ends the search along an earlier path instead of at the closest node.
dtStatus dtNavMeshQuery::finishPartialPathSearch(const dtPolyId* existing, int existingSize,
                                                 dtPolyId* path, int* count, int maxPath) {
    *count = 0;
    if (existingSize <= 0)
        return NAV_FAILED;
    if (navFailed(m_status)) {
        clearSearch();
        return NAV_FAILED;
    }
    if (m_startId == m_endId) {
        if (maxPath > 0) {
            path[0] = m_startId;
            *count = 1;
        }
        clearSearch();
        return NAV_SUCCEEDED;
    }
    dtSearchNode* node = nullptr;
    // Scans from the far end for the last polygon this search has a node for. If existing is P1 to
    // P5 and nodes exist for P1 to P3, the result leads to P3.
    for (int i = existingSize - 1; i >= 0 && !node; --i)
        node = m_nodePool->find(existing[i]);
    if (!node)
        return NAV_FAILED;
    const dtStatus detail =
        (m_status & NAV_STATUS_DETAIL_MASK) | writePathFrom(node, path, count, maxPath);
    clearSearch();
    return NAV_SUCCEEDED | detail;
}
