/*
 * Holds up to eight wall segments in a fixed array; update() rebuilds the list around a position
 * and the accessors read the result.
 */
#pragma once
// The wall segments nearest to one crowd member, sorted by distance.

#include "NavMesh/NavRuntime/NavCommon.h"

class dtNavMeshQuery;
struct dtQueryFilter;

class dtWallBoundary {
public:
    static constexpr int kMaxSegments = 8;

    dtWallBoundary() { reset(); }
    void reset();
    void update(dtPolyId startPoly, const float* pos, float range, const dtNavMeshQuery& query,
                const dtQueryFilter& filter);
    void addSegment(float distSqr, const float* segment);
    const float* center() const { return m_center; }
    int segmentCount() const { return m_count; }
    // Points into the array, so a later update() can overwrite it; i must be below segmentCount().
    const float* segment(int i) const { return m_segments[i].s; }
    float segmentDistance(int i) const { return m_segments[i].d; }

private:
    struct Segment {
        float s[6];
        float d;
    };
    float m_center[3];
    Segment m_segments[kMaxSegments];
    int m_count = 0;
};
