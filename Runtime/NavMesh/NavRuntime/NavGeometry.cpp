/*
 * Provides the geometric tests that mesh queries build on: closest points, segment clipping,
 * heights, containment and polygon overlap. Results go out through parameters, and nothing is kept
 * between calls except one constant. Polygon loops pair i with the previous vertex j, so edge j
 * runs from j to i. clipSegmentByPolygon2D and isPointInConvexPolygon2D depend on winding and
 * expect an order such as (0,0), (0,4), (4,4), (4,0) in x/z; reversed, they reject interior
 * points. The crossing count in polygonEdgeDistances2D and the overlap test work with either
 * order.
 */
#include "NavMesh/NavRuntime/NavGeometry.h"

#include <cfloat>
#include <cmath>

#include "NavMesh/NavRuntime/NavCommon.h"

void closestPointOnTriangle(float* closest, const float* p, const float* a, const float* b,
                            const float* c) {
    float ab[3], ac[3], ap[3];
    navVsub(ab, b, a);
    navVsub(ac, c, a);
    navVsub(ap, p, a);
    const float d1 = navVdot(ab, ap), d2 = navVdot(ac, ap);
    // The regions are tried in turn, corners and edges before the interior, and the first that
    // holds p decides. Here p projects behind a along both ab and ac.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        navVcopy(closest, a);
        return;
    }
    float bp[3];
    navVsub(bp, p, b);
    const float d3 = navVdot(ab, bp), d4 = navVdot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        navVcopy(closest, b);
        return;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // d1 - d3 equals the squared length of ab, so the ratio is how far p projects along it.
        // With a=(0,0,0), b=(4,0,0), c=(0,0,4) and p=(1,0,-2), d1 is 4 and d3 is -12, giving 4/16
        // = 0.25 and the point (1,0,0).
        navVmad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    navVsub(cp, p, c);
    const float d5 = navVdot(ab, cp), d6 = navVdot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        navVcopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        navVmad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        float bc[3];
        navVsub(bc, c, b);
        navVmad(closest, b, bc, w);
        return;
    }
    // p projects inside the triangle. Dividing by the sum turns va, vb and vc into weights
    // totalling 1; the weight of a is implied by starting from a.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

// Narrows the interval [0, 1] edge by edge and fails once it is empty. entryEdge stays -1 when p0
// is inside and exitEdge stays -1 when p1 is, as no edge then moves that limit. A zero-length
// segment becomes an inside test of p0.
bool clipSegmentByPolygon2D(const float* p0, const float* p1, const float* verts, int count,
                            float& tmin, float& tmax, int& entryEdge, int& exitEdge) {
    tmin = 0.0f;
    tmax = 1.0f;
    entryEdge = -1;
    exitEdge = -1;
    float dir[3];
    navVsub(dir, p1, p0);
    for (int i = 0, j = count - 1; i < count; j = i++) {
        float edge[3], diff[3];
        navVsub(edge, &verts[i * 3], &verts[j * 3]);
        navVsub(diff, p0, &verts[j * 3]);
        const float n = edge[2] * diff[0] - edge[0] * diff[2];
        const float d = dir[2] * edge[0] - dir[0] * edge[2];
        // A parallel segment has no crossing to divide by: it either lies wholly outside this edge
        // or is not limited by it.
        if (std::fabs(d) < 1e-8f) {
            if (n < 0.0f)
                return false;
            continue;
        }
        const float t = n / d;
        // Negative d means crossing inward, which raises tmin; positive d lowers tmax. For the
        // square 0..4 and a segment from (-2,1) to (6,1), edge 0 gives -8/-32 = 0.25 and edge 2
        // gives 24/32 = 0.75.
        if (d < 0.0f) {
            if (t > tmin) {
                tmin = t;
                entryEdge = j;
                if (tmin > tmax)
                    return false;
            }
        } else {
            if (t < tmax) {
                tmax = t;
                exitEdge = j;
                if (tmax < tmin)
                    return false;
            }
        }
    }
    return true;
}

float pointSegmentDistanceSq2D(const float* pt, const float* p, const float* q, float& t) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    // p and q coincide in x/z, so dividing by d would give NaN; the distance to p is used instead.
    if (d == 0.0f) {
        t = 0.0f;
        return dx * dx + dz * dz;
    }
    t /= d;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& h) {
    float v0[3], v1[3], v2[3];
    navVsub(v0, c, a);
    navVsub(v1, b, a);
    navVsub(v2, p, a);
    const float dot00 = navVdot2D(v0, v0), dot01 = navVdot2D(v0, v1), dot02 = navVdot2D(v0, v2);
    const float dot11 = navVdot2D(v1, v1), dot12 = navVdot2D(v1, v2);
    const float inv = 1.0f / (dot00 * dot11 - dot01 * dot01);
    const float u = (dot11 * dot02 - dot01 * dot12) * inv;
    const float v = (dot00 * dot12 - dot01 * dot02) * inv;
    // The tolerance keeps a point on an edge shared by two triangles from being refused by both
    // through rounding.
    const float eps = 1e-4f;
    if (u >= -eps && v >= -eps && (u + v) <= 1.0f + eps) {
        // u weights c and v weights b. Heights a=1, b=3, c=2 with u=0.25 and v=0.5 give 1 + 0.25 +
        // 1 = 2.25.
        h = a[1] + v0[1] * u + v1[1] * v;
        return true;
    }
    return false;
}

bool isPointInConvexPolygon2D(const float* pt, const float* verts, int count) {
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The comparison is strict, so a point exactly on an edge counts as inside.
        if ((pt[0] - vj[0]) * (vi[2] - vj[2]) < (pt[2] - vj[2]) * (vi[0] - vj[0]))
            return false;
    }
    return true;
}

bool polygonEdgeDistances2D(const float* pt, const float* verts, int count, float* edgeDist,
                            float* edgeT) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The z test has to come first: it is true just when vi and vj differ in z, which keeps
        // the division below from having a zero divisor.
        if (((pt[2] < vj[2]) != (pt[2] < vi[2])) &&
            (pt[0] < vi[0] + (pt[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2])))
            inside = !inside;
        // Filled in for inside points too, so both output arrays need room for count entries.
        edgeDist[j] = pointSegmentDistanceSq2D(pt, vj, vi, edgeT[j]);
    }
    return inside;
}

void projectPolygonOnAxis2D(const float* axis, const float* poly, int count, float& rmin,
                            float& rmax) {
    rmin = rmax = count > 0 ? navVdot2D(axis, &poly[0]) : 0.0f;
    for (int i = 1; i < count; ++i) {
        const float d = navVdot2D(axis, &poly[i * 3]);
        if (d < rmin)
            rmin = d;
        if (d > rmax)
            rmax = d;
    }
}

namespace {
bool separatedOnEdgesOf(const float* edgesOf, int edgeCount, const float* polyA, int countA,
                        const float* polyB, int countB) {
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++) {
        const float* va = &edgesOf[j * 3];
        const float* vb = &edgesOf[i * 3];
        // Perpendicular to the edge but not normalised, so the projections scale with the edge's
        // length while eps does not.
        const float axis[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
        float amin, amax, bmin, bmax;
        projectPolygonOnAxis2D(axis, polyA, countA, amin, amax);
        projectPolygonOnAxis2D(axis, polyB, countB, bmin, bmax);
        const float eps = 1e-4f;
        // Shapes that merely touch count as separated: for intervals 0..4 and 4..8, bmin 4 exceeds
        // 3.9999.
        if (bmax < amin + eps || bmin > amax - eps)
            return true;
    }
    return false;
}
} // namespace

bool convexPolygonsOverlap2D(const float* polyA, int countA, const float* polyB, int countB) {
    if (separatedOnEdgesOf(polyA, countA, polyA, countA, polyB, countB))
        return false;
    // A separating line may lie along an edge of either polygon, so overlap is proven after both
    // edge sets have failed to separate them.
    if (separatedOnEdgesOf(polyB, countB, polyA, countA, polyB, countB))
        return false;
    return true;
}

unsigned char classifyPointAgainstBounds(const float* p, const float* bmin, const float* bmax) {
    // The bounds are half open: a point on bmax is outside, one on bmin is inside. For a box
    // 0..10, (10,5) gives bit 1 and direction 0, (12,15) gives 1|2 and direction 1, and (0,5)
    // gives 255.
    const bool xp = p[0] >= bmax[0], zp = p[2] >= bmax[2];
    const bool xm = p[0] < bmin[0], zm = p[2] < bmin[2];
    const unsigned code = (xp ? 1u : 0u) | (zp ? 2u : 0u) | (xm ? 4u : 0u) | (zm ? 8u : 0u);
    switch (code) {
    case 1:
        return 0;
    case 1 | 2:
        return 1;
    case 2:
        return 2;
    case 4 | 2:
        return 3;
    case 4:
        return 4;
    case 4 | 8:
        return 5;
    case 8:
        return 6;
    case 1 | 8:
        return 7;
    default:
        return 255;
    }
}

float cornerEqualityThreshold() {
    // Being a squared distance, 2^-28 corresponds to corners 2^-14 apart, about 0.00006 units.
    static const float threshold = std::ldexp(1.0f, -28);
    return threshold;
}
