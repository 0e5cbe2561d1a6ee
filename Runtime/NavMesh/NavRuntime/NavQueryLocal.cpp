// Corner paths, ray casts, sliding along the surface and local surface queries.
#include <algorithm>
#include <cstring>

#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/NavRuntime/NavNodePool.h"

namespace {
// These size arrays on the stack, and whatever exceeds them is dropped: a full queue prunes the
// walk, and surplus neighbours or intervals of an edge are ignored.
constexpr int kQueueSize = 48;
constexpr int kNeighboursPerEdge = 8;
constexpr int kIntervalsPerEdge = 16;
// A ray crosses each polygon once on a sound mesh; the cap stops cycles in corrupt link data.
constexpr int kMaxRaySteps = 8192;

// Collects the corners through the polygon's indices into the tile's shared vertex array. verts
// needs room for NAV_VERTS_PER_POLYGON corners of three floats.
int tilePolyVerts(const dtMeshTile* tile, const dtTilePoly* poly, float* verts) {
    for (int i = 0; i < poly->vertCount; ++i)
        navVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return poly->vertCount;
}

// A stretch of a polygon edge, in steps of 1/255 from its first vertex, and the polygon it leads
// to.
struct EdgeInterval {
    int tmin, tmax;
    dtPolyId ref;
};

// Inserts before the first interval that starts at or after tmax, which keeps the list ordered as
// long as intervals do not overlap. With 0-100 and 200-255 present, 100-200 goes between them,
// since 200 <= 200 stops at the second. A full list ignores the new interval.
void insertEdgeInterval(EdgeInterval* ints, int& n, int maxInts, int tmin, int tmax, dtPolyId ref) {
    if (n + 1 > maxInts)
        return;
    int idx = 0;
    while (idx < n) {
        if (tmax <= ints[idx].tmin)
            break;
        ++idx;
    }
    if (n - idx > 0)
        std::memmove(ints + idx + 1, ints + idx, sizeof(EdgeInterval) * size_t(n - idx));
    ints[idx] = {tmin, tmax, ref};
    ++n;
}
} // namespace

// Pulls a string through the portals between successive path polygons. The funnel from apex to
// portalLeft and portalRight narrows with each portal; when one side would cross the other, the
// crossed side's point becomes a corner and the new apex, and the walk restarts from the portal
// that set it. Each corner carries the id of the polygon entered there, or 0 at the end.
// cornerFlags and cornerIds may be null.
dtStatus dtNavMeshQuery::buildCornerPath(const float* startPos, const float* endPos,
                                         const dtPolyId* path, int pathSize, float* corners,
                                         unsigned char* cornerFlags, dtPolyId* cornerIds,
                                         int* count, int maxCorners) const {
    *count = 0;
    if (!path || pathSize <= 0 || !path[0] || maxCorners <= 0)
        return NAV_FAILED | NAV_BAD_PARAM;
    int n = 0;
    auto write = [&](int at, const float* p, unsigned char flags, dtPolyId id) {
        navVcopy(&corners[at * 3], p);
        if (cornerFlags)
            cornerFlags[at] = flags;
        if (cornerIds)
            cornerIds[at] = id;
    };
    // Appends a corner; true when the path is complete (end corner or buffer full). A corner
    // equal to the last one takes its place; none is ever written at the maximum.
    auto append = [&](const float* p, unsigned char flags, dtPolyId id, dtStatus& result) {
        if (n > 0 && navVequal(&corners[(n - 1) * 3], p)) {
            if (cornerFlags)
                cornerFlags[n - 1] = flags;
            if (cornerIds)
                cornerIds[n - 1] = id;
        } else if (n < maxCorners) {
            write(n, p, flags, id);
            ++n;
        }
        if (flags == NAV_CORNER_END || n >= maxCorners) {
            result = NAV_SUCCEEDED | (n >= maxCorners ? NAV_BUFFER_FULL : 0);
            return true;
        }
        return false;
    };
    dtStatus result = 0;
    // The start takes one place of maxCorners, which was checked to be at least 1.
    write(0, startPos, NAV_CORNER_START, path[0]);
    n = 1;
    if (pathSize > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        navVcopy(apex, startPos);
        navVcopy(portalLeft, apex);
        navVcopy(portalRight, apex);
        // Path steps at which each side of the funnel was last moved; a restart returns to them.
        int leftIndex = 0, rightIndex = 0;
        unsigned char leftType = 0, rightType = 0;
        dtPolyId leftId = path[0], rightId = path[0];
        // Each restart normally adds a corner, so the corner limit ends the walk; a corner equal
        // to the previous one adds nothing, and degenerate portals could restart forever.
        long steps = 0;
        // For 10 polygons and 4 corners this allows 11 * 6 * 2 = 132 steps.
        const long maxSteps = (long(pathSize) + 1) * (long(maxCorners) + 2) * 2;
        for (int i = 0; i < pathSize && ++steps <= maxSteps; ++i) {
            float left[3], right[3];
            unsigned char fromType = 0, toType = 0;
            if (i + 1 < pathSize) {
                // Without a portal to the next polygon the path ends here: the end is pulled onto
                // path[i] and the corners found so far are returned as a partial path.
                if (navFailed(portalBetween(path[i], path[i + 1], left, right, fromType, toType))) {
                    float closest[3];
                    if (navFailed(nearestPointOnPolyEdge(path[i], endPos, closest))) {
                        *count = n;
                        return NAV_FAILED | NAV_BAD_PARAM;
                    }
                    if (n < maxCorners) {
                        write(n, closest, 0, path[i]);
                        ++n;
                    }
                    *count = n;
                    return NAV_SUCCEEDED | NAV_PARTIAL_PATH |
                           (n >= maxCorners ? NAV_BUFFER_FULL : 0);
                }
                // A start lying on the first portal would make a funnel without a usable
                // direction, so that portal is skipped.
                if (i == 0) {
                    float t;
                    if (pointSegmentDistanceSq2D(apex, left, right, t) < 0.001f * 0.001f)
                        continue;
                }
            } else {
                // The end point acts as a portal of zero width, so the same side tests decide
                // whether one more corner is needed before it.
                navVcopy(left, endPos);
                navVcopy(right, endPos);
                toType = 0;
            }
            // Id 0 on a funnel side means that the side rests on the end point, which later turns
            // its corner into the end corner.
            const dtPolyId nextId = i + 1 < pathSize ? path[i + 1] : 0;
            // Right side.
            if (navTriArea2D(apex, portalRight, right) <= 0.0f) {
                // The side may move inwards if the funnel is still collapsed at the apex, or if
                // the new point has not passed the opposite side.
                if (navVequal(apex, portalRight) || navTriArea2D(apex, portalLeft, right) > 0.0f) {
                    navVcopy(portalRight, right);
                    rightId = nextId;
                    rightType = toType;
                    rightIndex = i;
                } else {
                    // The right side has passed the left one, so the string bends around the left
                    // point.
                    navVcopy(apex, portalLeft);
                    const unsigned char flags =
                        leftId == 0 ? NAV_CORNER_END
                                    : (leftType == NAV_POLYTYPE_OFFMESH ? NAV_CORNER_OFFMESH : 0);
                    if (append(apex, flags, leftId, result)) {
                        *count = n;
                        return result;
                    }
                    navVcopy(portalLeft, apex);
                    navVcopy(portalRight, apex);
                    rightIndex = leftIndex;
                    // The loop's own increment follows, so with leftIndex 2 the walk resumes at
                    // step 3 with a funnel collapsed onto the new apex.
                    i = leftIndex;
                    continue;
                }
            }
            // Left side.
            if (navTriArea2D(apex, portalLeft, left) >= 0.0f) {
                // Mirror image of the right side: crossing makes the right point the corner.
                if (navVequal(apex, portalLeft) || navTriArea2D(apex, portalRight, left) < 0.0f) {
                    navVcopy(portalLeft, left);
                    leftId = nextId;
                    leftType = toType;
                    leftIndex = i;
                } else {
                    navVcopy(apex, portalRight);
                    const unsigned char flags =
                        rightId == 0 ? NAV_CORNER_END
                                     : (rightType == NAV_POLYTYPE_OFFMESH ? NAV_CORNER_OFFMESH : 0);
                    if (append(apex, flags, rightId, result)) {
                        *count = n;
                        return result;
                    }
                    navVcopy(portalLeft, apex);
                    navVcopy(portalRight, apex);
                    leftIndex = rightIndex;
                    i = rightIndex;
                    continue;
                }
            }
        }
    }
    // If the last corner already lies on the end point, it is relabelled as the end rather than
    // repeated; equal start and end points thus give a single corner with the end flag.
    if (navVequal(&corners[(n - 1) * 3], endPos)) {
        write(n - 1, endPos, NAV_CORNER_END, 0);
    } else if (n < maxCorners) {
        write(n, endPos, NAV_CORNER_END, 0);
        ++n;
    }
    *count = n;
    return NAV_SUCCEEDED | (n >= maxCorners ? NAV_BUFFER_FULL : 0);
}

// Moves towards endPos without leaving the surface, by searching breadth first through admitted
// neighbours. The result is endPos if a visited polygon contains it in x/z, otherwise the nearest
// point on the edges of the visited polygons. visited runs from the start polygon to the one that
// holds the result.
dtStatus dtNavMeshQuery::slideAlongSurface(dtPolyId startId, const float* startPos,
                                           const float* endPos, const dtQueryFilter& filter,
                                           float* resultPos, dtPolyId* visited, int* visitedCount,
                                           int maxVisited) const {
    *visitedCount = 0;
    if (!startId || !m_mesh->isPolyIdValid(startId))
        return NAV_FAILED | NAV_BAD_PARAM;
    if (!admitsPoly(startId, filter))
        return NAV_FAILED;
    dtStatus status = NAV_SUCCEEDED;
    // The small pool is shared with collectLocalPolys and changes even though these methods are
    // const, so two such calls on one query object must not overlap.
    m_smallPool->clear();
    dtSearchNode* queue[kQueueSize];
    int queueSize = 0;
    dtSearchNode* start = m_smallPool->obtain(startId);
    // Closed with parent 0, which ends the chain when the path is traced back.
    start->parentAndState = NAV_NODE_CLOSED;
    queue[queueSize++] = start;
    float bestPos[3];
    navVcopy(bestPos, startPos);
    float bestDist = FLT_MAX;
    dtSearchNode* bestNode = nullptr;
    float center[3], d[3];
    // Only edges touching the circle around the middle of the move are crossed. Going from x = 0
    // to x = 2 gives centre 1 and radius 1.001, so the walk cannot stray far from the segment.
    navVadd(center, startPos, endPos);
    navVscale(center, center, 0.5f);
    navVsub(d, endPos, startPos);
    const float r = navVlen(d) * 0.5f + 0.001f;
    const float radiusSqr = r * r;
    float verts[NAV_VERTS_PER_POLYGON * 3];
    while (queueSize > 0) {
        dtSearchNode* cur = queue[0];
        for (int i = 0; i + 1 < queueSize; ++i)
            queue[i] = queue[i + 1];
        --queueSize;
        const dtMeshTile* tile;
        const dtTilePoly* poly;
        m_mesh->resolvePolyUnchecked(cur->id, &tile, &poly);
        const int nv = tilePolyVerts(tile, poly, verts);
        if (isPointInConvexPolygon2D(endPos, verts, nv)) {
            bestNode = cur;
            // endPos is taken with its own y; no surface height is looked up here.
            navVcopy(bestPos, endPos);
            break;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++) {
            dtPolyId neis[kNeighboursPerEdge];
            int nneis = 0;
            if (poly->neis[j] & NAV_EXT_EDGE) {
                // An edge on the tile border can face several polygons, so its neighbours come
                // from the link list instead of a single index.
                for (uint32_t k = poly->firstLink; k != NAV_LINK_NONE; k = tile->links[k].next) {
                    const dtPolyLink& link = tile->links[k];
                    if (link.edge == j && link.target != 0 && admitsPoly(link.target, filter) &&
                        nneis < kNeighboursPerEdge)
                        neis[nneis++] = link.target;
                }
            } else if (poly->neis[j]) {
                // Neighbours inside the tile are stored as index plus one, with 0 for none, hence
                // the - 1.
                const dtPolyId ref =
                    m_mesh->encodeTileId(tile) | static_cast<dtPolyId>(poly->neis[j] - 1);
                if (admitsPoly(ref, filter))
                    neis[nneis++] = ref;
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t;
            const float distSqr = pointSegmentDistanceSq2D(endPos, vj, vi, t);
            // Open edges compete as well as walls. The strict comparison leaves the result with
            // the polygon visited first when a shared edge gives the same distance twice.
            if (distSqr < bestDist) {
                navVlerp(bestPos, vj, vi, t);
                bestDist = distSqr;
                bestNode = cur;
            }
            for (int k = 0; k < nneis; ++k) {
                dtSearchNode* nei = m_smallPool->obtain(neis[k]);
                if (!nei || nei->isClosed())
                    continue;
                float tt;
                if (pointSegmentDistanceSq2D(center, vj, vi, tt) > radiusSqr)
                    continue;
                // A neighbour is closed only when it is queued, so it enters the queue once; one
                // turned away by a full queue can still be reached from another polygon.
                if (queueSize < kQueueSize) {
                    nei->parentAndState = NAV_NODE_CLOSED | m_smallPool->indexOf(cur);
                    queue[queueSize++] = nei;
                }
            }
        }
    }
    int n = 0;
    if (bestNode) {
        dtSearchNode* prev = nullptr;
        dtSearchNode* node = bestNode;
        int guard = m_smallPool->capacity();
        // Parent links lead from the result back to the start, so they are reversed in place: C to
        // B to A becomes A to B to C, and prev ends on the start. The guard bounds the walk by the
        // pool size.
        do {
            dtSearchNode* next = m_smallPool->nodeAt(node->parent());
            node->setParent(m_smallPool->indexOf(prev));
            prev = node;
            node = next;
        } while (node && --guard > 0);
        guard = m_smallPool->capacity();
        for (node = prev; node && guard-- > 0; node = m_smallPool->nodeAt(node->parent())) {
            // A short buffer cuts the list at the far end, while resultPos still belongs to the
            // full move.
            if (n >= maxVisited) {
                status |= NAV_BUFFER_FULL;
                break;
            }
            visited[n++] = node->id;
        }
    }
    navVcopy(resultPos, bestPos);
    *visitedCount = n;
    return status;
}

// Follows the segment from polygon to polygon in x/z, leaving each through the edge where the
// segment exits. *t becomes FLT_MAX if the end is reached, otherwise the fraction at which a wall
// stopped the ray; hitPos is written only for a wall. The filter is applied to the polygons
// entered, not to the start polygon. path and pathCount may be null.
dtStatus dtNavMeshQuery::castRay(dtPolyId startId, const float* startPos, const float* endPos,
                                 const dtQueryFilter& filter, float* t, float* hitPos,
                                 float* hitNormal, dtPolyId* path, int* pathCount,
                                 int maxPath) const {
    *t = 0;
    if (pathCount)
        *pathCount = 0;
    if (!startId || !m_mesh->isPolyIdValid(startId))
        return NAV_FAILED | NAV_BAD_PARAM;
    navVset(hitNormal, 0, 0, 0);
    dtStatus status = NAV_SUCCEEDED;
    int n = 0;
    dtPolyId cur = startId;
    float verts[NAV_VERTS_PER_POLYGON * 3];
    // Each step enters a new polygon; a cycle cannot outlast the polygons of the mesh many times
    // over.
    for (int guard = 0; guard < kMaxRaySteps; ++guard) {
        const dtMeshTile* tile;
        const dtTilePoly* poly;
        m_mesh->resolvePolyUnchecked(cur, &tile, &poly);
        const int nv = tilePolyVerts(tile, poly, verts);
        float tmin, tmax;
        int segMin, segMax;
        const bool hit =
            clipSegmentByPolygon2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax);
        // The segment misses this polygon, so the ray ends with the distance and polygons gathered
        // so far.
        if (segMax != -1 && !hit) {
            if (pathCount)
                *pathCount = n;
            return status;
        }
        if (tmax > *t)
            *t = tmax;
        // A full buffer does not stop the ray; only the recorded polygon list is cut.
        if (n < maxPath && path)
            path[n++] = cur;
        else
            status |= NAV_BUFFER_FULL;
        // No exit edge means that the segment ends inside this polygon.
        if (segMax == -1) {
            *t = FLT_MAX;
            if (pathCount)
                *pathCount = n;
            return status;
        }
        dtPolyId next = 0;
        for (uint32_t i = poly->firstLink; i != NAV_LINK_NONE; i = tile->links[i].next) {
            const dtPolyLink& link = tile->links[i];
            if (link.edge != segMax)
                continue;
            const dtMeshTile* nt;
            const dtTilePoly* np;
            // The next step resolves its polygon unchecked, so a target that does not resolve has
            // to be refused here. Off-mesh connections are passed over, since a ray only travels
            // on the surface.
            if (navFailed(m_mesh->resolvePoly(link.target, &nt, &np)) ||
                np->type() == NAV_POLYTYPE_OFFMESH || !admitsPoly(link.target, filter))
                continue;
            // The link spans the whole edge, so the crossing point need not be compared.
            if (link.side == 0xff || (link.bmin == 0 && link.bmax == 255)) {
                next = link.target;
                break;
            }
            const float* left = &verts[link.edge * 3];
            const float* right = &verts[((link.edge + 1) % nv) * 3];
            const float s = 1.0f / 255.0f;
            // A partial link is measured along the border it lies on: z for sides 0 and 4, x for
            // sides 2 and 6. Links with another side value are skipped.
            const int axis = (link.side == 0 || link.side == 4)   ? 2
                             : (link.side == 2 || link.side == 6) ? 0
                                                                  : -1;
            if (axis < 0)
                continue;
            float lmin = left[axis] + (right[axis] - left[axis]) * (link.bmin * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link.bmax * s);
            // An edge may run against the axis. For z from 10 to 0 with bmin 51 and bmax 102 the
            // ends are 8 and 6; swapped, they admit a crossing at z = 7 and refuse one at 9.
            if (lmin > lmax)
                std::swap(lmin, lmax);
            const float x = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (x >= lmin && x <= lmax) {
                next = link.target;
                break;
            }
        }
        if (!next) {
            const int a = segMax, b = segMax + 1 < nv ? segMax + 1 : 0;
            const float* va = &verts[a * 3];
            const float* vb = &verts[b * 3];
            const float dx = vb[0] - va[0], dz = vb[2] - va[2];
            const float len = std::sqrt(dx * dx + dz * dz);
            // Perpendicular to the edge in x/z: an edge running 4 along +x gives (0, 0, -1). An
            // edge of zero length leaves the normal at zero.
            if (len > 0.0f)
                navVset(hitNormal, dz / len, 0, -dx / len);
            navVlerp(hitPos, startPos, endPos, *t);
            if (len > 0.0f) {
                // The height comes from the wall edge, not from the straight line between start
                // and end. On an edge of length 4 rising from 1 to 3, a hit 1 along it gets 1 + 2
                // * 1 / 4 = 1.5.
                const float sAlong = ((hitPos[0] - va[0]) * dx + (hitPos[2] - va[2]) * dz) / len;
                hitPos[1] = va[1] + (vb[1] - va[1]) * sAlong / len;
            }
            if (pathCount)
                *pathCount = n;
            return status;
        }
        cur = next;
    }
    if (pathCount)
        *pathCount = n;
    return status;
}

// Walks the surface like castRay, but adds up the travel cost and reports why it stopped. *outT is
// 1 when the end is reached; otherwise *lastFlags holds the flags of the polygon that refused
// entry, or 0 at an edge with no way on. The output pointers may be null.
dtStatus dtNavMeshQuery::castCostRay(dtPolyId startId, const float* startPos, const float* endPos,
                                     const dtQueryFilter& filter, float* outT, float* hitNormal,
                                     uint32_t* lastFlags, float* outCost, float* endHeight) const {
    if (!startId || !m_mesh->isPolyIdValid(startId))
        return NAV_FAILED | NAV_BAD_PARAM;
    // All distances and crossings are taken in x/z, so a slope does not add to the cost.
    const float D[3] = {endPos[0] - startPos[0], 0, endPos[2] - startPos[2]};
    const float L2 = D[0] * D[0] + D[2] * D[2];
    const float L = std::sqrt(L2);
    float t = 0, cost = 0, resultT = 0;
    uint32_t flags = 0;
    float normal[3] = {0, 0, 0};
    dtPolyId cur = startId;
    dtPolyId last = startId;
    for (int guard = 0; guard < kMaxRaySteps; ++guard) {
        const dtMeshTile* tile;
        const dtTilePoly* poly;
        m_mesh->resolvePolyUnchecked(cur, &tile, &poly);
        last = cur;
        // Tested on entry, the start polygon included: t is still the crossing into this polygon,
        // and the cost becomes FLT_MAX so that the ray cannot pass as a cheap one.
        if ((poly->flags & filter.includeMask) == 0) {
            resultT = t;
            cost = FLT_MAX;
            flags = poly->flags;
            break;
        }
        float verts[NAV_VERTS_PER_POLYGON * 3];
        const int nv = tilePolyVerts(tile, poly, verts);
        // With the corners relative to the start, the cross and dot products below need only the
        // direction D.
        for (int k = 0; k < nv; ++k)
            navVsub(&verts[k * 3], &verts[k * 3], startPos);
        float exitT = 1.0f;
        int exitEdge = -1;
        dtPolyId next = 0;
        for (int i = 0, j = nv - 1; i < nv; j = i++) {
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            const float sj = D[0] * vj[2] - D[2] * vj[0];
            const float si = D[0] * vi[2] - D[2] * vi[0];
            // Accepts only edges where the side of the ray changes from positive to negative,
            // which leaves out the edges it enters by. Parallel edges fail too, and so do all
            // edges of a ray of zero length, so neither sj - si nor L2 can be zero in the
            // division.
            if (!((sj > 1e-4f && si <= 0.0f) || (sj >= 0.0f && si < -1e-4f)))
                continue;
            // Weights both corners by their distance from the ray to find the crossing as a
            // fraction of its length. For D = (2, 0, 0) and an edge from (1, 0, 1) to (1, 0, -1),
            // sj is 2, si is -2, and tc is 8 / 4 / 4 = 0.5.
            const float tc = ((sj * navVdot2D(D, vi) - si * navVdot2D(D, vj)) / (sj - si)) / L2;
            // When the ray leaves through a corner, two edges can share the same tc; one without a
            // neighbour then gives way to the other.
            if (tc < exitT || (tc == exitT && next == 0)) {
                exitT = tc;
                exitEdge = j;
                next = 0;
                for (uint32_t k = poly->firstLink; k != NAV_LINK_NONE; k = tile->links[k].next)
                    if (tile->links[k].edge == j) {
                        next = tile->links[k].target;
                        break;
                    }
                navVset(normal, vi[2] - vj[2], 0, vj[0] - vi[0]);
            }
        }
        (void)exitEdge;
        // Only the stretch inside this polygon is charged: with L = 10, from 0.2 to 0.5 at area
        // cost 2, it adds 6.
        cost += L * (exitT - t) * filter.areaCost[poly->area() & 31];
        if (exitT > 0.9999f) {
            // Set to exactly 1, which the equality test for the normal relies on; an earlier stop
            // leaves at most 0.9999.
            resultT = 1.0f;
            flags = poly->flags;
            break;
        }
        // A start slightly outside its polygon can give an exit behind it, so t is kept from going
        // negative.
        t = exitT > 0.0f ? exitT : 0.0f;
        // The id has to be checked now, because the next step resolves it unchecked.
        if (!next || !m_mesh->isPolyIdValid(next)) {
            resultT = t;
            flags = 0;
            break;
        }
        cur = next;
    }
    if (outT)
        *outT = resultT;
    if (lastFlags)
        *lastFlags = flags;
    if (hitNormal) {
        if (resultT == 1.0f) {
            navVset(hitNormal, 0, 0, 0);
        } else {
            const float len = std::sqrt(normal[0] * normal[0] + normal[2] * normal[2]);
            navVset(hitNormal, len > 0 ? normal[0] / len : 0, 0, len > 0 ? normal[2] / len : 0);
        }
    }
    if (outCost)
        *outCost = cost;
    if (endHeight) {
        float p[3];
        // The height is looked up at the stopping point on the last polygon reached; if that
        // fails, the straight line's own height is used.
        navVlerp(p, startPos, endPos, resultT);
        float h;
        *endHeight = navFailed(polyHeight(last, p, &h)) ? p[1] : h;
    }
    return NAV_SUCCEEDED;
}

// Lists the polygons around startId breadth first, going through portals within radius of center.
// A polygon that would overlap a listed one in x/z is left out, so floors above one another do not
// mix. parents may be null; it receives the polygon from which each one was reached, with 0 for
// the start.
dtStatus dtNavMeshQuery::collectLocalPolys(dtPolyId startId, const float* center, float radius,
                                           const dtQueryFilter& filter, dtPolyId* ids,
                                           dtPolyId* parents, int* count, int maxResult) const {
    *count = 0;
    if (!startId || !m_mesh->isPolyIdValid(startId))
        return NAV_FAILED | NAV_BAD_PARAM;
    m_smallPool->clear();
    dtSearchNode* start = m_smallPool->obtain(startId);
    start->parentAndState = NAV_NODE_CLOSED;
    dtStatus status = NAV_SUCCEEDED;
    int n = 0;
    if (n < maxResult) {
        ids[n] = startId;
        if (parents)
            parents[n] = 0;
        ++n;
    } else {
        status |= NAV_BUFFER_FULL;
    }
    // At most 48 entries wait at once; the node pool bounds how many polygons are visited.
    dtSearchNode* queue[kQueueSize];
    int queueSize = 0;
    queue[queueSize++] = start;
    const float radiusSqr = radius * radius;
    float pa[NAV_VERTS_PER_POLYGON * 3], pb[NAV_VERTS_PER_POLYGON * 3];
    while (queueSize > 0) {
        dtSearchNode* cur = queue[0];
        for (int i = 0; i + 1 < queueSize; ++i)
            queue[i] = queue[i + 1];
        --queueSize;
        const dtMeshTile* tile;
        const dtTilePoly* poly;
        m_mesh->resolvePolyUnchecked(cur->id, &tile, &poly);
        for (uint32_t i = poly->firstLink; i != NAV_LINK_NONE; i = tile->links[i].next) {
            const dtPolyLink& link = tile->links[i];
            const dtPolyId ref = link.target;
            if (!ref)
                continue;
            dtSearchNode* nei = m_smallPool->obtain(ref);
            // Null means the pool is exhausted, and closed means the polygon was already handled;
            // either way it is passed over.
            if (!nei || nei->isClosed())
                continue;
            const dtMeshTile* nt;
            const dtTilePoly* np;
            if (navFailed(m_mesh->resolvePoly(ref, &nt, &np)) ||
                np->type() == NAV_POLYTYPE_OFFMESH || !admitsPoly(ref, filter))
                continue;
            float va[3], vb[3];
            unsigned char ft, tt;
            if (navFailed(portalBetween(cur->id, ref, va, vb, ft, tt)))
                continue;
            float tseg;
            // The distance is measured to the portal, not to the polygon. A neighbour refused here
            // stays unclosed and may still be reached through a nearer portal.
            if (pointSegmentDistanceSq2D(center, va, vb, tseg) > radiusSqr)
                continue;
            // Closed before the overlap test, so a polygon rejected there is not tried again from
            // another side.
            nei->parentAndState = NAV_NODE_CLOSED | m_smallPool->indexOf(cur);
            const int npa = tilePolyVerts(nt, np, pa);
            bool overlap = false;
            for (int j = 0; j < n && !overlap; ++j) {
                bool connected = false;
                // Polygons linked to the current one are excused from the overlap test, as
                // neighbours around it meet along edges and corners.
                for (uint32_t k = poly->firstLink; k != NAV_LINK_NONE; k = tile->links[k].next)
                    if (tile->links[k].target == ids[j]) {
                        connected = true;
                        break;
                    }
                if (connected)
                    continue;
                const dtMeshTile* pt;
                const dtTilePoly* pp;
                m_mesh->resolvePolyUnchecked(ids[j], &pt, &pp);
                const int npb = tilePolyVerts(pt, pp, pb);
                overlap = convexPolygonsOverlap2D(pa, npa, pb, npb);
            }
            if (overlap)
                continue;
            // A full result only sets the flag; the walk continues, and later polygons are
            // compared with the stored ids alone.
            if (n < maxResult) {
                ids[n] = ref;
                if (parents)
                    parents[n] = cur->id;
                ++n;
            } else {
                status |= NAV_BUFFER_FULL;
            }
            if (queueSize < kQueueSize)
                queue[queueSize++] = nei;
        }
    }
    *count = n;
    return status;
}

// Writes each segment as six floats, first point then second. With segmentIds null only walls are
// stored; otherwise portals come too, each with its neighbour's id, and walls carry id 0. The
// first edge handled runs from the last vertex to the first.
dtStatus dtNavMeshQuery::collectPolyEdges(dtPolyId id, const dtQueryFilter& filter, float* segments,
                                          dtPolyId* segmentIds, int* count, int maxSegments) const {
    *count = 0;
    const dtMeshTile* tile;
    const dtTilePoly* poly;
    if (navFailed(m_mesh->resolvePoly(id, &tile, &poly)))
        return NAV_FAILED | NAV_BAD_PARAM;
    dtStatus status = NAV_SUCCEEDED;
    int n = 0;
    const bool storePortals = segmentIds != nullptr;
    auto store = [&](const float* a, const float* b, dtPolyId ref) {
        if (n < maxSegments) {
            navVcopy(&segments[n * 6], a);
            navVcopy(&segments[n * 6 + 3], b);
            if (segmentIds)
                segmentIds[n] = ref;
            ++n;
        } else {
            status |= NAV_BUFFER_FULL;
        }
    };
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++) {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        // An edge on the tile border may be partly open, so its admitted links are gathered in
        // order along the edge, and the gaps between them become walls.
        if (poly->neis[j] & NAV_EXT_EDGE) {
            EdgeInterval ints[kIntervalsPerEdge];
            int nints = 0;
            for (uint32_t k = poly->firstLink; k != NAV_LINK_NONE; k = tile->links[k].next) {
                const dtPolyLink& link = tile->links[k];
                if (link.edge != j || !link.target || !admitsPoly(link.target, filter))
                    continue;
                insertEdgeInterval(ints, nints, kIntervalsPerEdge, link.bmin, link.bmax,
                                   link.target);
            }
            EdgeInterval all[kIntervalsPerEdge + 2];
            // Sentinels just outside 0 and 255 let the loop treat the stretches before the first
            // and after the last interval as ordinary gaps. Their ref of 0 keeps them from being
            // stored as portals.
            all[0] = {-1, 0, 0};
            for (int k = 0; k < nints; ++k)
                all[k + 1] = ints[k];
            all[nints + 1] = {255, 256, 0};
            const int total = nints + 2;
            for (int k = 1; k < total; ++k) {
                if (storePortals && all[k].ref) {
                    float a[3], b[3];
                    navVlerp(a, vj, vi, all[k].tmin / 255.0f);
                    navVlerp(b, vj, vi, all[k].tmax / 255.0f);
                    store(a, b, all[k].ref);
                }
                const int imin = all[k - 1].tmax, imax = all[k].tmin;
                // With links at 0-100 and 200-255, only the stretch from 100/255 to 200/255
                // becomes a wall. With no link at all, the sentinels leave 0 to 255, the whole
                // edge.
                if (imin != imax) {
                    float a[3], b[3];
                    navVlerp(a, vj, vi, imin / 255.0f);
                    navVlerp(b, vj, vi, imax / 255.0f);
                    store(a, b, 0);
                }
            }
            continue;
        }
        dtPolyId nei = 0;
        if (poly->neis[j])
            nei = m_mesh->encodeTileId(tile) | static_cast<dtPolyId>(poly->neis[j] - 1);
        if (storePortals) {
            store(vj, vi, nei);
        } else if (!nei || !admitsPoly(nei, filter)) {
            store(vj, vi, 0);
        }
    }
    *count = n;
    return status;
}
