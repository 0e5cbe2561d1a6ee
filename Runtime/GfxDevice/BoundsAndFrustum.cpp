/*
 * Provides the box, plane, ray and frustum geometry used for culling and bounds, then the
 * functions that draw a mesh and clear the render target. The geometry functions work only on
 * their arguments. Boxes come in two forms: AABB holds centre and extent, while MinMaxAABB holds
 * two corners, can be empty and is the form in which points are gathered. Planes face inwards, so
 * a point with a non-negative signed distance counts as inside. Frustum corners are numbered 0 to
 * 3 on the near face and 4 to 7 on the far one, and the functions that take eight corners rely on
 * that order. Drawing goes through the current GfxDevice and the services in GfxDrawServicesSlot,
 * and changed view and world matrices are put back afterwards.
 */
#include "GfxDevice/BoundsAndFrustum.h"

#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

ONDRA_DEFINE_SERVICE_SLOT(GfxDrawServicesSlot, GfxDrawServices, NullGfxDrawServices)

const AABB kAABBZero = {Vector3f(0, 0, 0), Vector3f(0, 0, 0)};

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3f MinV(const Vector3f& a, const Vector3f& b) {
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
Vector3f MaxV(const Vector3f& a, const Vector3f& b) {
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Rotation of v by unit quaternion q.
Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // Expands q * v * conjugate(q) into two cross products, with no matrix needed. The shortcut
    // holds only for a unit quaternion; any other length would scale or distort the result.
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

// Element (i, j) of the rotation matrix of q.
void RotationMatrix(const Quaternionf& q, float r[3][3]) {
    // The images of the three unit axes are the columns of the matrix, hence the swapped indices
    // in the copy below.
    const Vector3f axes[3] = {Rotate(q, Vector3f(1, 0, 0)), Rotate(q, Vector3f(0, 1, 0)),
                              Rotate(q, Vector3f(0, 0, 1))};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = axes[j][i];
}

// Finds the axis-aligned box around a rotated box without visiting its corners: each new extent
// sums the old ones weighted by the absolute values of one matrix row. Extents (1, 1, 1) turned 45
// degrees about z become about (1.414, 1.414, 1). The caller passes the centre already
// transformed.
AABB RotateBox(const AABB& box, const Vector3f& center, const Quaternionf& q) {
    float r[3][3];
    RotationMatrix(q, r);
    AABB out;
    out.center = center;
    for (int i = 0; i < 3; ++i)
        out.extent[i] = std::fabs(r[i][0] * box.extent.x) + std::fabs(r[i][1] * box.extent.y) +
                        std::fabs(r[i][2] * box.extent.z);
    return out;
}

// Point (x, y, z, 1) through a full 4x4 matrix with the division by w; (0, 0, 0) when w is
// (nearly) zero.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p) {
    // The matrix is stored column by column, so m[12] to m[14] hold the translation and m[3],
    // m[7], m[11] and m[15] make up w.
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(x / w, y / w, z / w);
}

double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Expands along the first row: each entry is multiplied by the determinant of the 3x3 block left
// without its row and column, with alternating signs. It works in double because the sums of
// squares passed in by CalculateBoundingSphereOfSlice lose too many digits in float.
double Det4(const double m[4][4]) {
    double result = 0.0;
    for (int col = 0; col < 4; ++col) {
        double minor[9];
        int k = 0;
        for (int row = 1; row < 4; ++row)
            for (int c = 0; c < 4; ++c)
                if (c != col)
                    minor[k++] = m[row][c];
        const double sign = (col & 1) ? -1.0 : 1.0;
        result += sign * m[0][col] *
                  Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6],
                       minor[7], minor[8]);
    }
    return result;
}

} // namespace

// An empty box is inside out, with min at +infinity and max at -infinity, so the first point
// encapsulated becomes both corners without a special case.
MinMaxAABB::MinMaxAABB() : min(kInf, kInf, kInf), max(-kInf, -kInf, -kInf) {}

bool MinMaxAABB::IsEmpty() const {
    return min == Vector3f(kInf, kInf, kInf) || max == Vector3f(-kInf, -kInf, -kInf);
}

// A NaN coordinate leaves that axis as it was, because std::min and std::max return their first
// argument when the comparison fails.
void MinMaxAABB::Encapsulate(const Vector3f& p) {
    min = MinV(min, p);
    max = MaxV(max, p);
}

// Goes round the min-z face and then round the max-z face, the same order as the frustum corners.
// The AABB overload of GetCorners numbers its corners differently: index 2 is (max, max, min) here
// but (min, max, min) there.
void MinMaxAABB::GetCorners(Vector3f out[8]) const {
    out[0] = Vector3f(min.x, min.y, min.z);
    out[1] = Vector3f(max.x, min.y, min.z);
    out[2] = Vector3f(max.x, max.y, min.z);
    out[3] = Vector3f(min.x, max.y, min.z);
    out[4] = Vector3f(min.x, min.y, max.z);
    out[5] = Vector3f(max.x, min.y, max.z);
    out[6] = Vector3f(max.x, max.y, max.z);
    out[7] = Vector3f(min.x, max.y, max.z);
}

// Adds up, per axis, the square of how far p lies beyond the nearer face, so a point inside or on
// the box gives 0. For a box at the origin with extents 1, the point (3, 2, 0) gives 4 + 1 + 0 =
// 5.
float SqrDistance(const AABB& box, const Vector3f& p) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float lo = box.center[i] - box.extent[i];
        const float hi = box.center[i] + box.extent[i];
        const float beyond = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.0f);
        sum += beyond * beyond;
    }
    return sum;
}

// The bits of the index choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
// therefore (+x, -y, +z).
void GetCorners(const AABB& box, Vector3f out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(box.center.x + ((i & 1) ? box.extent.x : -box.extent.x),
                          box.center.y + ((i & 2) ? box.extent.y : -box.extent.y),
                          box.center.z + ((i & 4) ? box.extent.z : -box.extent.z));
}

// Points on a face count as inside, unlike the strict comparisons in the box and sphere
// intersection tests.
bool Contains(const AABB& box, const Vector3f& p) {
    for (int i = 0; i < 3; ++i)
        if (p[i] < box.center[i] - box.extent[i] || p[i] > box.center[i] + box.extent[i])
            return false;
    return true;
}

// The box must not be empty: its infinities would give a NaN centre and an extent of -infinity.
// Test IsEmpty first where that can happen.
AABB ToAABB(const MinMaxAABB& box) {
    AABB out;
    out.center = (box.min + box.max) * 0.5f;
    out.extent = (box.max - box.min) * 0.5f;
    return out;
}

MinMaxAABB ToMinMaxAABB(const AABB& box) {
    return MinMaxAABB(box.center - box.extent, box.center + box.extent);
}

// An AABB has no empty state, so its present volume always takes part, even with zero extents. To
// gather points from nothing, start from a default MinMaxAABB instead.
void Encapsulate(AABB& box, const Vector3f& p) {
    MinMaxAABB m = ToMinMaxAABB(box);
    m.Encapsulate(p);
    box = ToAABB(m);
}

// Empty inputs are skipped because encapsulating their corners would push max to +infinity. Two
// empty boxes give an empty box.
MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b) {
    MinMaxAABB out;
    if (!a.IsEmpty())
        out = a;
    if (!b.IsEmpty()) {
        out.Encapsulate(b.min);
        out.Encapsulate(b.max);
    }
    return out;
}

// Sends each corner through the matrix and bounds the results, so scale and shear are covered,
// which the position and rotation variant has no input for.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix) {
    Vector3f corners[8];
    GetCorners(box, corners);
    MinMaxAABB bounds;
    for (const Vector3f& c : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(c));
    return ToAABB(bounds);
}

AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                     const Quaternionf& rotation) {
    return RotateBox(box, position + Rotate(rotation, box.center), rotation);
}

// Undoes the translation first and then the rotation, the reverse of
// TransformAABBByPositionRotation. The conjugate is the inverse only for a unit quaternion. The
// result bounds the rotated box, so a round trip can grow it: extents of 1 turned 45 degrees and
// back end at 2 on the two turned axes.
AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation) {
    const Quaternionf inverse = Conjugate(rotation);
    return RotateBox(box, Rotate(inverse, box.center - position), inverse);
}

// Boxes that only touch do not intersect. The negated comparison also makes a NaN centre or extent
// count as no intersection.
bool IntersectAABBAABB(const AABB& a, const AABB& b) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.center[i] - b.center[i]) < a.extent[i] + b.extent[i]))
            return false;
    return true;
}

// Strict as well: a sphere just touching the box misses it, and a sphere of radius 0 never hits.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere) {
    return SqrDistance(box, sphere.center) < sphere.radius * sphere.radius;
}

// Bit i of the mask selects planes[i], and the loop ends once no set bits remain, so a mask of 0
// returns true without reading a plane. False means the box lies wholly behind one plane. True is
// conservative: a box outside near a frustum corner can straddle several planes and still pass.
bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask) {
    for (int i = 0; mask != 0; ++i, mask >>= 1) {
        if (!(mask & 1u))
            continue;
        const Plane& p = planes[i];
        const float d = Dot(p.normal, box.center) + p.distance;
        // The extents projected onto the normal give the box's reach towards the plane. With d =
        // -2 and r = 3 the nearest corner is 1 unit inside, so the box is kept.
        const float r = std::fabs(p.normal.x) * box.extent.x +
                        std::fabs(p.normal.y) * box.extent.y + std::fabs(p.normal.z) * box.extent.z;
        if (d + r < 0.0f)
            return false;
    }
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box) {
    if (count <= 0)
        return true;
    // Shifting a 32-bit value by 32 is undefined, so a full mask is written out for that case. Six
    // planes give 0x3F.
    const uint32_t mask = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
    return TestPlanesAABBMasked(box, planes, mask);
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count) {
    return TestPlanesAABB(planes, count, box);
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6]) {
    return IntersectAABBPlaneBounds(box, planes, 6);
}

// Looks only at planes that have p behind them and picks the one p is least far behind. Signed
// distances of -3, 2 and -1 return 1; a point behind none of them returns 0.
float DistanceBehindNearestPlane(const Vector3f& p, const Plane* planes, int count) {
    float best = -kInf;
    bool behind = false;
    for (int i = 0; i < count; ++i) {
        const float d = planes[i].GetDistanceToPoint(p);
        if (d < 0.0f && d > best) {
            best = d;
            behind = true;
        }
    }
    return behind ? -best : 0.0f;
}

// t is measured in lengths of ray.direction, which need not be normalized. outT is also written
// when the plane lies behind the origin and the result is false, but is left alone for a nearly
// parallel ray.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* outT) {
    const float d = Dot(plane.normal, ray.direction);
    if (std::fabs(d) < 1e-6f)
        return false;
    const float t = (-Dot(plane.normal, ray.origin) - plane.distance) / d;
    if (outT != nullptr)
        *outT = t;
    return t > 0.0f;
}

// Both end points count as hits. Since d grows with the segment's length, a very short segment is
// refused just as a nearly parallel one is.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane,
                           Vector3f* outPoint) {
    const Vector3f ab = b - a;
    const float d = Dot(plane.normal, ab);
    if (std::fabs(d) < 1e-6f)
        return false;
    const float t = (-Dot(plane.normal, a) - plane.distance) / d;
    if (t < 0.0f || t > 1.0f)
        return false;
    if (outPoint != nullptr)
        *outPoint = a + ab * t;
    return true;
}

// Möller-Trumbore test: u and v are the weights of b and c at the hit point, so the triangle is
// where both are non-negative and their sum is at most 1. Only the size of det is checked, so hits
// from either side count. outT is written only on a hit.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                          float* outT) {
    const Vector3f e1 = b - a, e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-6f)
        return false;
    const Vector3f s = ray.origin - a;
    const float u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(ray.direction, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = Dot(e2, q) / det;
    if (t < 0.0f)
        return false;
    if (outT != nullptr)
        *outT = t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return IntersectRayTriangle(ray, a, b, c, nullptr);
}

// Intersects the ray's ranges between the three pairs of faces. From the origin along +z, a box at
// (0, 0, 5) with extents 1 gives 4 to 6 on z, while x and y divide by zero into -infinity to
// +infinity and change nothing. Entry is negative when the ray starts inside the box, and neither
// output is written on a miss.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry, float* outExit) {
    float entry = -kInf, exit = kInf;
    for (int i = 0; i < 3; ++i) {
        const float t1 = (box.center[i] - ray.origin[i] + box.extent[i]) / ray.direction[i];
        const float t2 = (box.center[i] - ray.origin[i] - box.extent[i]) / ray.direction[i];
        entry = std::max(entry, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        if (exit < entry || exit < 0.0f)
            return false;
    }
    if (outEntry != nullptr)
        *outEntry = entry;
    if (outExit != nullptr)
        *outExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry) {
    return IntersectRayAABB(ray, box, outEntry, nullptr);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

void GetFrustumCornersFromMatrix(const Matrix4x4f& inverseClip, Vector3f out[8]) {
    // Clip depth runs from -1 to 1 here, so the inverse must come from a projection with that
    // range, not from one that CalculateDeviceProjectionMatrix has moved to 0 to 1.
    static const Vector3f kClip[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        out[i] = ProjectPoint(inverseClip, kClip[i]);
}

// n and f are fractions of the way from the near to the far face: 0 and 1 return the corners
// unchanged. Each pass copies its corner pair before writing, so out may be the same array as
// corners.
void InterpolateFrustumCorners(const Vector3f corners[8], float n, float f, Vector3f out[8]) {
    for (int i = 0; i < 4; ++i) {
        const Vector3f span = corners[i + 4] - corners[i];
        const Vector3f start = corners[i];
        out[i] = start + span * n;
        out[i + 4] = start + span * f;
    }
}

// Reads the axes and position from the matrix columns. The base is a square of half width distance
// / divisor, so distance 10 and divisor 2 give 5, and divisor must not be 0. The apex comes first,
// then the base corners in order around the square; a scaled axis scales the pyramid too.
void CalculateSpotPyramid(float distance, float divisor, const Matrix4x4f& m, Vector3f out[5]) {
    const Vector3f apex(m[12], m[13], m[14]);
    const Vector3f right(m[0], m[1], m[2]);
    const Vector3f up(m[4], m[5], m[6]);
    const Vector3f forward(m[8], m[9], m[10]);
    const float h = distance / divisor;
    const Vector3f center = apex + forward * distance;
    out[0] = apex;
    out[1] = center - right * h - up * h;
    out[2] = center + right * h - up * h;
    out[3] = center + right * h + up * h;
    out[4] = center - right * h + up * h;
}

// Sutherland-Hodgman clipping against one plane, keeping the side with non-negative distance. An
// edge can emit two points, so outPoints needs room for twice pointCount. outCount is reset here,
// but newPointCount is not: the caller sets it, and crossing points are appended from there.
bool ClipPolygonAgainstPlane(int pointCount, const Vector3f* points, const Plane& plane,
                             int& outCount, Vector3f* outPoints, int& newPointCount,
                             Vector3f* newPoints) {
    outCount = 0;
    if (pointCount <= 2)
        return false;
    for (int j = 0; j < pointCount; ++j) {
        const Vector3f& a = points[j];
        const Vector3f& b = points[(j + 1) % pointCount];
        const bool aIn = plane.GetDistanceToPoint(a) >= 0.0f;
        const bool bIn = plane.GetDistanceToPoint(b) >= 0.0f;
        if (aIn && bIn) {
            // Each edge emits its end point and never its start, so no kept vertex appears twice.
            // With a and b inside and c outside, the edges give b, then a crossing, then a
            // crossing and a: four points, two of them new.
            outPoints[outCount++] = b;
        } else if (aIn != bIn) {
            Vector3f hit;
            // The ends can lie on different sides and yet be almost equally far from the plane.
            // The segment test then refuses the edge and no crossing point is added.
            if (IntersectSegmentPlane(a, b, plane, &hit)) {
                outPoints[outCount++] = hit;
                if (newPoints != nullptr)
                    newPoints[newPointCount++] = hit;
            }
            if (!aIn)
                outPoints[outCount++] = b;
        }
    }
    return outCount > 0;
}

// The polygons lie one after another in points, with their sizes in pointCounts. Clipping comes
// before projection because a point behind the viewer would be mirrored by the division by w. The
// box is extended, not reset, so the caller supplies its starting value.
void CalculateClippedPolygonsScreenBounds(const Vector3f* points, const int* pointCounts,
                                          int polygonCount, const Plane& clipPlane,
                                          const Matrix4x4f& matrix, MinMaxAABB& box) {
    const Vector3f* polygon = points;
    for (int i = 0; i < polygonCount; ++i) {
        const int count = pointCounts[i];
        std::vector<Vector3f> clipped(size_t(std::max(count, 0)) * 2 + 2);
        int outCount = 0, newCount = 0;
        ClipPolygonAgainstPlane(count, polygon, clipPlane, outCount, clipped.data(), newCount,
                                nullptr);
        for (int k = 0; k < outCount; ++k)
            box.Encapsulate(ProjectPoint(matrix, clipped[size_t(k)]));
        polygon += count;
    }
    // Only x and y are limited to the screen; depth keeps its range. An empty box stays empty, and
    // one wholly off screen ends with min above max: x from 2 to 3 becomes 2 to 1.
    box.min.x = std::max(box.min.x, -1.0f);
    box.min.y = std::max(box.min.y, -1.0f);
    box.max.x = std::min(box.max.x, 1.0f);
    box.max.y = std::min(box.max.y, 1.0f);
}

// Clips the frustum's six faces to the box, then appends each remaining vertex together with the
// point where a line from it against direction leaves the box. Points are added to what outPoints
// already holds, and nothing is added if the frustum lies outside the box.
void ExtrudeClippedFrustumToBox(const Vector3f corners[8], const Vector3f& direction,
                                const MinMaxAABB& box, std::vector<Vector3f>& outPoints) {
    const Plane planes[6] = {{Vector3f(0, 1, 0), -box.min.y}, {Vector3f(0, -1, 0), box.max.y},
                             {Vector3f(1, 0, 0), -box.min.x}, {Vector3f(-1, 0, 0), box.max.x},
                             {Vector3f(0, 0, 1), -box.min.z}, {Vector3f(0, 0, -1), box.max.z}};
    static const int kQuads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<std::vector<Vector3f>> polygons;
    for (const auto& quad : kQuads)
        polygons.push_back(
            {corners[quad[0]], corners[quad[1]], corners[quad[2]], corners[quad[3]]});
    for (int p = 0; p < 6; ++p) {
        std::vector<std::vector<Vector3f>> kept;
        std::vector<Vector3f> newPoints;
        for (const auto& polygon : polygons) {
            std::vector<Vector3f> clipped(polygon.size() * 2 + 2);
            std::vector<Vector3f> fresh(polygon.size() * 2 + 2);
            int outCount = 0, newCount = 0;
            if (ClipPolygonAgainstPlane(int(polygon.size()), polygon.data(), planes[p], outCount,
                                        clipped.data(), newCount, fresh.data())) {
                clipped.resize(size_t(outCount));
                kept.push_back(std::move(clipped));
            }
            newPoints.insert(newPoints.end(), fresh.begin(), fresh.begin() + newCount);
        }
        // The crossing points of one plane form the cap that closes the cut, and later planes must
        // clip it too. After the last plane a cap would only repeat points already held by the
        // clipped polygons. A cap of fewer than three points is dropped by the next clip.
        if (p < 5 && !newPoints.empty())
            kept.push_back(std::move(newPoints));
        polygons = std::move(kept);
        if (polygons.empty())
            return;
    }
    size_t total = 0;
    for (const auto& polygon : polygons)
        total += polygon.size();
    outPoints.reserve(outPoints.size() + total * 2);
    const Vector3f back = -direction;
    for (const auto& polygon : polygons) {
        for (const Vector3f& point : polygon) {
            outPoints.push_back(point);
            float tMin = -1e30f, tMax = 1e30f;
            bool empty = false;
            // Same face-pair test as IntersectRayAABB, but an axis the line hardly moves along is
            // checked by position instead of being divided by.
            for (int axis = 2; axis >= 0 && !empty; --axis) {
                const float d = back[axis];
                if (std::fabs(d) <= 1e-10f) {
                    empty = point[axis] < box.min[axis] || point[axis] > box.max[axis];
                    continue;
                }
                float t1 = (box.min[axis] - point[axis]) / d;
                float t2 = (box.max[axis] - point[axis]) / d;
                if (t1 > t2)
                    std::swap(t1, t2);
                tMin = std::max(tMin, t1);
                tMax = std::min(tMax, t2);
                empty = tMin > tMax;
            }
            if (empty)
                continue;
            // A vertex inside the box has tMin <= 0 <= tMax, so tMax marks the far exit.
            if (tMax >= 0.0f)
                outPoints.push_back(point + back * tMax);
            else if (tMin >= 0.0f)
                outPoints.push_back(point + back * tMin);
        }
    }
}

// Tries the spheres with c5-c7 and then c0-c3 as diameter, and otherwise takes the sphere through
// all four points. For a cube from -1 to 1, the first has squared radius 2 but c0 is at 6, the
// second has 1 but c5 is at 9, so the last step gives centre 0 and radius sqrt(3).
void CalculateBoundingSphereOfSlice(const Vector3f corners[8], Vector3f& outCenter,
                                    float& outRadius) {
    const Vector3f& c0 = corners[0];
    const Vector3f& c3 = corners[3];
    const Vector3f& c5 = corners[5];
    const Vector3f& c7 = corners[7];
    Vector3f center = (c5 + c7) * 0.5f;
    float r2 = SqrMagnitude(c5 - center);
    if (SqrMagnitude(c0 - center) <= r2 && SqrMagnitude(c3 - center) <= r2) {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    center = (c0 + c3) * 0.5f;
    r2 = SqrMagnitude(c0 - center);
    if (SqrMagnitude(c5 - center) <= r2 && SqrMagnitude(c7 - center) <= r2) {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    const Vector3f* p[4] = {&c0, &c3, &c5, &c7};
    double a[4][4], dx[4][4], dy[4][4], dz[4][4], c[4][4];
    // Each row holds one point. The matrices dx, dy and dz replace one coordinate column with the
    // squared length s, which turns the four equal-distance equations into Cramer's rule.
    for (int i = 0; i < 4; ++i) {
        const double x = p[i]->x, y = p[i]->y, z = p[i]->z;
        const double s = x * x + y * y + z * z;
        const double ra[4] = {x, y, z, 1}, rx[4] = {s, y, z, 1}, ry[4] = {x, s, z, 1},
                     rz[4] = {x, y, s, 1}, rc[4] = {s, x, y, z};
        std::memcpy(a[i], ra, sizeof(ra));
        std::memcpy(dx[i], rx, sizeof(rx));
        std::memcpy(dy[i], ry, sizeof(ry));
        std::memcpy(dz[i], rz, sizeof(rz));
        std::memcpy(c[i], rc, sizeof(rc));
    }
    const double detA = Det4(a);
    if (detA == 0.0) {
        // Coplanar points: keep the larger of the two diameter spheres.
        outCenter = (c5 + c7) * 0.5f;
        // The centre stays midway between c5 and c7, which are equally far from it, and the radius
        // reaches the farthest of the points.
        outRadius = std::sqrt(
            std::max(SqrMagnitude(c5 - outCenter),
                     std::max(SqrMagnitude(c0 - outCenter), SqrMagnitude(c3 - outCenter))));
        return;
    }
    const double cx = Det4(dx) / (2.0 * detA), cy = Det4(dy) / (2.0 * detA),
                 cz = Det4(dz) / (2.0 * detA);
    outCenter = Vector3f(float(cx), float(cy), float(cz));
    // Rounding can push the difference slightly below zero, so it is limited to 0 before the root.
    outRadius = float(std::sqrt(std::max(0.0, cx * cx + cy * cy + cz * cz - Det4(c) / detA)));
}

// With OpenGL conventions the matrix comes back untouched, and invertY has no effect.
Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLTextureCoords,
                                           bool invertY) {
    Matrix4x4f m = matrix;
    if (usesOpenGLTextureCoords)
        return m;
    if (invertY)
        for (int c = 0; c < 4; ++c)
            m[c * 4 + 1] = -m[c * 4 + 1];
    // Replaces the z row with half of z plus half of w, which maps clip depth from -w..w to 0..w:
    // z = -w gives 0 and z = w gives w.
    for (int c = 0; c < 4; ++c)
        m[c * 4 + 2] = m[c * 4 + 2] * 0.5f + m[c * 4 + 3] * 0.5f;
    return m;
}

void NullGfxDrawServices::SetupObjectMatrix(const Matrix4x4f& matrix, int transformType) {
    GetGfxDevice().SetWorldMatrixAndType(matrix.m_Data, transformType);
}

void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex) {
    GfxDrawServices& services = GfxDrawServicesSlot().Get();
    const int count = services.GetSubMeshCount(mesh);
    // The index is clamped to the last submesh. A negative one turns into a huge unsigned value
    // and lands there too: -1 with four submeshes draws number 3.
    const uint32_t index = count == 0 ? 0u : std::min(uint32_t(subMeshIndex), uint32_t(count - 1));
    const SubMeshRange range = services.GetSubMesh(mesh, int(index));
    vbo.DrawVBO(channels, range.firstIndexByte, range.indexCount, range.topology, range.firstVertex,
                range.vertexCount);
}

// Asks for a vertex buffer with the channels named in sourceMap and draws nothing if there is
// none.
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex) {
    VBO* vbo = GfxDrawServicesSlot().Get().GetSharedVBO(mesh, channels.sourceMap);
    if (vbo == nullptr)
        return;
    DrawVBOSubMesh(*vbo, mesh, channels, subMeshIndex);
}

// A subMeshIndex of -1 draws each submesh in turn. The view is replaced only when the services
// report a current camera; otherwise the device's own view stays in use.
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix,
                 int subMeshIndex, int transformType) {
    GfxDevice& device = GetGfxDevice();
    GfxDrawServices& services = GfxDrawServicesSlot().Get();
    float savedView[16], savedWorld[16];
    // Copies are taken instead of keeping the pointers, since the setters below may change what
    // they point to.
    std::memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    std::memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));
    Matrix4x4f worldToCamera;
    if (services.GetCurrentCameraWorldToCamera(worldToCamera))
        device.SetViewMatrix(worldToCamera.m_Data);
    services.SetupObjectMatrix(matrix, transformType);
    if (subMeshIndex == -1) {
        const int count = services.GetSubMeshCount(mesh);
        for (int i = 0; i < count; ++i)
            DrawMeshRaw(channels, mesh, i);
    } else {
        DrawMeshRaw(channels, mesh, subMeshIndex);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position,
                 const Quaternionf& rotation, int subMeshIndex) {
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, 0);
}

void ClearCurrentRenderTarget(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    GfxDevice& device = GetGfxDevice();
    int viewport[4];
    device.GetViewport(viewport);
    // A device clear that ignores the viewport is still right when the viewport covers the whole
    // target; otherwise a quad limits the clear to the viewport.
    const bool whole = viewport[0] == 0 && viewport[1] == 0 &&
                       viewport[2] == device.GetCurrentTargetWidth() &&
                       viewport[3] == device.GetCurrentTargetHeight();
    if (gGraphicsCaps.clearHonoursViewport || whole)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearWithQuad(clearFlags, color);
}

void ClearWithQuad(uint32_t clearFlags, const float color[4]) {
    // The low three flag bits choose the shader pass. Checking it first means a failed pass
    // returns before any device state has changed.
    if (!GfxDrawServicesSlot().Get().ApplyClearShaderPass(int(clearFlags & 7)))
        return;
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // In wireframe mode only the quad's edges would be drawn, so it is switched off here and
    // restored at the end.
    device.SetWireframe(false);
    float world[16], view[16], projection[16];
    std::memcpy(world, device.GetWorldMatrix(), sizeof(world));
    std::memcpy(view, device.GetViewMatrix(), sizeof(view));
    std::memcpy(projection, device.GetProjectionMatrix(), sizeof(projection));
    Matrix4x4f ortho, identity;
    // Maps x and y from 0 to 1 onto the full viewport, so with identity view and world matrices
    // the unit square below covers it exactly.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    identity.SetIdentity();
    device.SetProjectionMatrix(ortho.m_Data);
    device.SetViewMatrix(identity.m_Data);
    device.SetWorldMatrix(identity.m_Data);
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(0, 0, -100);
    device.ImmediateVertex(0, 1, -100);
    device.ImmediateVertex(1, 1, -100);
    device.ImmediateVertex(1, 0, -100);
    device.ImmediateEnd();
    device.SetWireframe(wireframe);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
