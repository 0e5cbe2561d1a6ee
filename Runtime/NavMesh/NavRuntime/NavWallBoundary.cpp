/*
 * Collects the blocked edges near a position. update() asks the query for the polygons around it,
 * tests their edges, and hands those that the filter closes to addSegment(), which keeps a short
 * list sorted by squared distance. m_center holds the position the list was built for.
 */
#include "NavMesh/NavRuntime/NavWallBoundary.h"

#include <cfloat>
#include <cstring>

#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

void dtWallBoundary::reset() {
    navVset(m_center, FLT_MAX, FLT_MAX, FLT_MAX);
    m_count = 0;
}

// A distance equal to an earlier entry goes in front of it, but a tie with the last entry is
// appended or, when the list is full, dropped.
void dtWallBoundary::addSegment(float distSqr, const float* segment) {
    int at;
    if (m_count == 0) {
        at = 0;
    } else if (distSqr >= m_segments[m_count - 1].d) {
        if (m_count >= kMaxSegments)
            return;
        at = m_count;
    } else {
        at = 0;
        while (at < m_count && m_segments[at].d < distSqr)
            ++at;
        // With 8 entries and at = 2, moved is 7 - 2 = 5: entries 2 to 6 shift up by one and the
        // eighth is overwritten, so nothing lands past the array.
        const int moved = (m_count < kMaxSegments ? m_count : kMaxSegments - 1) - at;
        if (moved > 0)
            std::memmove(&m_segments[at + 1], &m_segments[at], sizeof(Segment) * size_t(moved));
    }
    m_segments[at].d = distSqr;
    std::memcpy(m_segments[at].s, segment, sizeof(float) * 6);
    if (m_count < kMaxSegments)
        ++m_count;
}

void dtWallBoundary::update(dtPolyId startPoly, const float* pos, float range,
                            const dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (!startPoly) {
        reset();
        return;
    }
    navVcopy(m_center, pos);
    constexpr int kMaxLocal = 16, kMaxEdges = 18;
    dtPolyId local[kMaxLocal];
    int nlocal = 0;
    query.collectLocalPolys(startPoly, pos, range, filter, local, nullptr, &nlocal, kMaxLocal);
    m_count = 0;
    const float rangeSqr = range * range;
    const dtNavMesh* mesh = query.mesh();
    for (int i = 0; i < nlocal; ++i) {
        float segs[kMaxEdges * 6];
        dtPolyId refs[kMaxEdges];
        int nsegs = 0;
        query.collectPolyEdges(local[i], filter, segs, refs, &nsegs, kMaxEdges);
        for (int k = 0; k < nsegs; ++k) {
            // A neighbour that does not resolve cannot be entered either.
            bool wall = refs[k] == 0 || !mesh->isPolyIdValid(refs[k]);
            if (!wall) {
                const dtMeshTile* tile;
                const dtTilePoly* poly;
                // Reached only for references that isPolyIdValid() accepted, since this lookup
                // does no check of its own.
                mesh->resolvePolyUnchecked(refs[k], &tile, &poly);
                wall = (poly->flags & filter.includeMask) == 0;
            }
            if (!wall)
                continue;
            const float* s = &segs[k * 6];
            float t;
            const float d = pointSegmentDistanceSq2D(pos, s, s + 3, t);
            // Both sides are squared: a range of 1.3 gives 1.69, which keeps a wall 1.25 away
            // (1.5625).
            if (d > rangeSqr)
                continue;
            addSegment(d, s);
        }
    }
}
