// Bounds, frustum and draw routines: the edge cases, random boxes, rays and frustums against
// double-precision glm, and the draw and clear routines on the recording device.

#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace TARNWICK_TEST_UNIT {

namespace {

// The last three arguments are half sizes, not a maximum corner: Box(2, 0, 0, 1, 1, 1) spans x
// from 1 to 3.
AABB Box(float cx, float cy, float cz, float ex, float ey, float ez) {
    return AABB{Vector3f(cx, cy, cz), Vector3f(ex, ey, ez)};
}

TEST(BoundsTest, ContainsTouchAndUnion) {
    const AABB box = Box(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(Contains(box, Vector3f(1, 0, 0)));
    EXPECT_FALSE(Contains(box, Vector3f(1.0001f, 0, 0)));
    // Spans x from 1 to 3, so it shares only the face x = 1 with the first box. The inclusive test
    // counts that contact as an overlap and the strict one does not.
    const AABB touching = Box(2, 0, 0, 1, 1, 1);
    EXPECT_TRUE(IntersectAABBAABBInclusive(box, touching));
    EXPECT_FALSE(IntersectAABBAABB(box, touching));
    // The point is 2 past the box in x and 1 past it in y, giving 4 + 1 = 5. A point inside must
    // give exactly 0, not a negative depth.
    EXPECT_EQ(SqrDistance(box, Vector3f(3, 2, 0)), 5.0f);
    EXPECT_EQ(SqrDistance(box, Vector3f(0.5f, 0, 0)), 0.0f);
    // The nearest point of the box is 1 away from the sphere's center. A radius of exactly 1 only
    // touches, and touching does not count here.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere{Vector3f(2, 0, 0), 1.5f}));
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere{Vector3f(2, 0, 0), 1.0f}));

    // A default-constructed box is empty and must act as the neutral element of Union: joining it
    // to a valid box returns that box unchanged, and joining two empty ones stays empty.
    MinMaxAABB empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(Union(empty, MinMaxAABB()).IsEmpty());
    const MinMaxAABB valid(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
    const MinMaxAABB u = Union(empty, valid);
    EXPECT_EQ(u.min, valid.min);
    EXPECT_EQ(u.max, valid.max);
    AABB grown = box;
    // The x range goes from -1..1 to -1..3, so the center moves to 1 and the half size becomes 2.
    Encapsulate(grown, Vector3f(3, 0, 0));
    EXPECT_EQ(grown.center.x, 1.0f);
    EXPECT_EQ(grown.extent.x, 2.0f);
    Vector3f corners[8];
    // The two corner routines number their corners differently. This one treats the index as bits
    // for x, y and z, so 6 is -x, +y, +z. The MinMaxAABB member walks around each z face instead,
    // so 2 is +x, +y, -z and 7 is -x, +y, +z. Code that indexes corners must not swap one for the
    // other.
    GetCorners(box, corners);
    EXPECT_EQ(corners[1], Vector3f(1, -1, -1));
    EXPECT_EQ(corners[6], Vector3f(-1, 1, 1));
    valid.GetCorners(corners);
    EXPECT_EQ(corners[2], Vector3f(1, 2, -3));
    EXPECT_EQ(corners[7], Vector3f(-1, 2, 3));
}

TEST(BoundsTest, RaysPlanesTriangles) {
    const Plane plane{Vector3f(0, 1, 0), -2.0f}; // y = 2
    float t = 0;
    // The ray runs parallel to the plane, so there is no crossing to report.
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, plane, &t));
    EXPECT_TRUE(IntersectRayPlane(Ray{Vector3f(0, 0, 0), Vector3f(0, 1, 0)}, plane, &t));
    EXPECT_EQ(t, 2.0f);
    t = 0;
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0, 3, 0), Vector3f(0, 1, 0)}, plane, &t));
    EXPECT_EQ(t, -1.0f); // written, but behind the origin
    Vector3f hit;
    // The segment must reach the plane: running from y = 0 to 4 crosses at 2, while stopping at y
    // = 1 falls short.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 4, 0), plane, &hit));
    EXPECT_EQ(hit.y, 2.0f);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 1, 0), plane, &hit));
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // The ray passes exactly through vertex b, so the triangle's border counts as a hit. The next
    // ray is beyond the edge x + y = 1, and the last one runs parallel to the triangle's plane.
    EXPECT_TRUE(IntersectRayTriangle(Ray{Vector3f(1, 0, -1), Vector3f(0, 0, 1)}, a, b, c, &t));
    EXPECT_EQ(t, 1.0f);
    EXPECT_FALSE(IntersectRayTriangle(Ray{Vector3f(1, 1, -1), Vector3f(0, 0, 1)}, a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray{Vector3f(0, 0, -1), Vector3f(1, 0, 0)}, a, b, c));
    EXPECT_EQ(TriangleArea(a, b, c), 0.5f);
    float entry = 0, exit = 0;
    // From x = -5 the ray meets the faces x = -1 and x = 1 after 4 and 6 units.
    EXPECT_TRUE(IntersectRayAABB(Ray{Vector3f(-5, 0, 0), Vector3f(1, 0, 0)}, Box(0, 0, 0, 1, 1, 1),
                                 &entry, &exit));
    EXPECT_EQ(entry, 4.0f);
    EXPECT_EQ(exit, 6.0f);
    // The direction has no y component and the origin lies outside the y range, so the ray can
    // never enter. The ray after it starts past the box and points away, which must also miss.
    EXPECT_FALSE(IntersectRayAABB(Ray{Vector3f(-5, 2, 0), Vector3f(1, 0, 0)}, Box(0, 0, 0, 1, 1, 1),
                                  &entry));
    EXPECT_FALSE(
        IntersectRayAABB(Ray{Vector3f(5, 0, 0), Vector3f(1, 0, 0)}, Box(0, 0, 0, 1, 1, 1), &entry));
}

TEST(BoundsTest, PlanesAndDistances) {
    const Plane planes[2] = {{Vector3f(1, 0, 0), 0.0f}, {Vector3f(-1, 0, 0), 5.0f}}; // 0<=x<=5
    // This box covers x from -1.5 to 0.5 and straddles the first plane, which is enough to pass.
    // The next covers -3 to -1 and is wholly behind it.
    EXPECT_TRUE(TestPlanesAABB(planes, 2, Box(-0.5f, 0, 0, 1, 1, 1)));
    EXPECT_FALSE(TestPlanesAABB(planes, 2, Box(-2, 0, 0, 1, 1, 1)));
    // The mask 2u has only bit 1 set, so just the second plane is tested. The box that failed
    // above on the first plane therefore passes.
    EXPECT_TRUE(TestPlanesAABBMasked(Box(-2, 0, 0, 1, 1, 1), planes, 2u));
    EXPECT_EQ(DistanceBehindNearestPlane(Vector3f(-1, 0, 0), planes, 2), 1.0f);
    EXPECT_EQ(DistanceBehindNearestPlane(Vector3f(1, 0, 0), planes, 2), 0.0f);
    // With no planes there is nothing to be behind, so the result is 0 even for a point that was 1
    // behind before.
    EXPECT_EQ(DistanceBehindNearestPlane(Vector3f(-1, 0, 0), planes, 0), 0.0f);
}

TEST(BoundsTest, ClipPolygon) {
    const Vector3f tri[3] = {{0, 1, 0}, {1, 1, 0}, {0, 2, 0}};
    Vector3f out[8], fresh[8];
    int count = 0, newCount = 0;
    const Plane front{Vector3f(0, 1, 0), 0.0f};
    EXPECT_TRUE(ClipPolygonAgainstPlane(3, tri, front, count, out, newCount, fresh));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(out[0], tri[1]); // starting from the second point
    EXPECT_EQ(out[2], tri[0]);
    // Every point has y of at least 1, so -y - 5 is negative for all of them and nothing survives.
    // Fewer than three points is also rejected, even when they lie in front.
    const Plane behind{Vector3f(0, -1, 0), -5.0f};
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, tri, behind, count, out, newCount, fresh));
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, tri, front, count, out, newCount, fresh));
    const Plane half{Vector3f(0, -1, 0), 1.5f}; // y <= 1.5
    newCount = 0;
    // The two points at y = 1 stay and the one at y = 2 goes. Both edges leading to it are cut at
    // y = 1.5, so the result has 2 kept + 2 new = 4 points.
    EXPECT_TRUE(ClipPolygonAgainstPlane(3, tri, half, count, out, newCount, fresh));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(newCount, 2);
}

TEST(BoundsTest, FrustumCornersAndDeviceProjection) {
    Matrix4x4f projection, inverse;
    projection.SetPerspective(60.0f, 1.5f, 1.0f, 100.0f);
    ASSERT_TRUE(InvertMatrix4x4_Full(projection, inverse));
    Vector3f corners[8];
    GetFrustumCornersFromMatrix(inverse, corners);
    // The camera looks down -z. Corners 0 to 3 lie on the near plane and 4 to 7 on the far plane,
    // where the larger coordinates need a looser tolerance.
    EXPECT_NEAR(corners[0].z, -1.0f, 1e-4f);
    EXPECT_NEAR(corners[4].z, -100.0f, 1e-2f);
    // A zero matrix gives every corner a w of 0. The corners must then come out as zero rather
    // than as the result of a division by zero.
    Matrix4x4f zero;
    zero.SetZero();
    GetFrustumCornersFromMatrix(zero, corners);
    EXPECT_EQ(corners[3], Vector3f(0, 0, 0));
    Vector3f unit[8], mid[8];
    for (int i = 0; i < 8; ++i)
        unit[i] = Vector3f(float(i), 0, i < 4 ? 0.0f : 10.0f);
    // Near corners have z = 0 and far ones z = 10. The two fractions place the new near and far
    // corners along each edge: 0.5 gives 5 and 1.0 gives 10.
    InterpolateFrustumCorners(unit, 0.5f, 1.0f, mid);
    EXPECT_EQ(mid[0].z, 5.0f);
    EXPECT_EQ(mid[4].z, 10.0f);

    // The OpenGL form must be bit-identical to the input, hence memcmp rather than a tolerance.
    Matrix4x4f gl = CalculateDeviceProjectionMatrix(projection, true, true);
    EXPECT_EQ(std::memcmp(gl.m_Data, projection.m_Data, sizeof(gl.m_Data)), 0);
    // The other form flips y and remaps depth from -1..1 to 0..1 by making the z row 0.5 * z + 0.5
    // * w. With w = 1, a depth of -1 becomes 0 and 1 stays 1.
    Matrix4x4f metal = CalculateDeviceProjectionMatrix(projection, false, true);
    EXPECT_EQ(metal[5], -projection[5]);
    EXPECT_FLOAT_EQ(metal[10], projection[10] * 0.5f + projection[11] * 0.5f);
    EXPECT_FLOAT_EQ(metal[14], projection[14] * 0.5f + projection[15] * 0.5f);
}

TEST(BoundsTest, SpotPyramidAndSliceSphere) {
    Matrix4x4f light;
    light.SetIdentity();
    light[12] = 1;
    Vector3f pyramid[5];
    // Point 0 is the apex at the light's position. The base lies at depth 4 and reaches 2 to
    // either side of the axis, so with the light at x = 1 its x values are -2 + 1 = -1 and 2 + 1 =
    // 3.
    CalculateSpotPyramid(4.0f, 2.0f, light, pyramid);
    EXPECT_EQ(pyramid[0], Vector3f(1, 0, 0));
    EXPECT_EQ(pyramid[1], Vector3f(-1, -2, 4));
    EXPECT_EQ(pyramid[3], Vector3f(3, 2, 4));
    // A slice whose far corners' sphere holds the near ones.
    Vector3f slice[8] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                         {-4, -4, 5}, {4, -4, 5}, {4, 4, 5}, {-4, 4, 5}};
    Vector3f center;
    float radius = 0;
    // The far corners alone give a sphere around (0, 0, 5) with radius sqrt(32), about 5.66. The
    // near corners are sqrt(27), about 5.20, from that center and so already inside.
    CalculateBoundingSphereOfSlice(slice, center, radius);
    for (int i : {0, 3, 5, 7})
        EXPECT_LE(Magnitude(slice[i] - center), radius + 1e-3f);
    // A long thin slice needs the four-point sphere.
    Vector3f thin[8] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                        {-1, -1, 9}, {1, -1, 9}, {1, 1, 9}, {-1, 1, 9}};
    CalculateBoundingSphereOfSlice(thin, center, radius);
    // All four points must lie on the sphere, not just inside it: the center is (0, 0, 4.5) and
    // the radius sqrt(1 + 1 + 20.25), about 4.72. A sphere around the far corners alone would
    // leave the near ones 9 units away.
    for (int i : {0, 3, 5, 7})
        EXPECT_NEAR(Magnitude(thin[i] - center), radius, 1e-3f);
}

TEST(BoundsTest, RandomBoxesRaysAndFrustumsAgainstGlm) {
    // The seed is fixed, but the order in which function arguments draw from the generator is up
    // to the compiler, so the boxes can differ between builds. Each check compares against a
    // reference computed from the same drawn values.
    std::mt19937 rng(1234);
    // The lower bound of 0.1 keeps box sizes and scales above zero.
    std::uniform_real_distribution<float> dist(-5.0f, 5.0f), pos(0.1f, 3.0f), angle(-3.0f, 3.0f);
    for (int iteration = 0; iteration < 500; ++iteration) {
        const AABB box = Box(dist(rng), dist(rng), dist(rng), pos(rng), pos(rng), pos(rng));
        // Transform by a matrix: the exact corner bounds in double precision.
        const glm::dmat4 m =
            glm::translate(glm::dmat4(1.0), glm::dvec3(dist(rng), dist(rng), dist(rng))) *
            glm::rotate(glm::dmat4(1.0), double(angle(rng)),
                        glm::normalize(glm::dvec3(dist(rng), dist(rng), 1.0))) *
            glm::scale(glm::dmat4(1.0), glm::dvec3(pos(rng), pos(rng), pos(rng)));
        Matrix4x4f mf;
        // glm indexes by column and then row, and the flat array is column-major: i = 13 reads
        // m[3][1], the y translation.
        for (int i = 0; i < 16; ++i)
            mf[i] = float(m[i / 4][i % 4]);
        glm::dvec3 lo(1e300), hi(-1e300);
        // The bits of i pick the sign on each axis, so i = 5 is the corner +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const glm::dvec3 corner(box.center.x + ((i & 1) ? box.extent.x : -box.extent.x),
                                    box.center.y + ((i & 2) ? box.extent.y : -box.extent.y),
                                    box.center.z + ((i & 4) ? box.extent.z : -box.extent.z));
            const glm::dvec3 p = glm::dvec3(m * glm::dvec4(corner, 1.0));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        AABB fast;
        TransformAABB(box, mf, fast);
        const AABB byCorners = TransformAABBByCorners(box, mf);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(fast.center[k], (lo[k] + hi[k]) / 2, 1e-3);
            EXPECT_NEAR(fast.extent[k], (hi[k] - lo[k]) / 2, 1e-3);
            EXPECT_NEAR(byCorners.extent[k], (hi[k] - lo[k]) / 2, 1e-3);
        }
        // Position and rotation against glm's quaternion.
        const glm::dquat q = glm::angleAxis(double(angle(rng)),
                                            glm::normalize(glm::dvec3(dist(rng), dist(rng), 1.0)));
        const glm::dvec3 at(dist(rng), dist(rng), dist(rng));
        // Built from named members because glm's own quaternion constructor takes w first.
        const Quaternionf qf(float(q.x), float(q.y), float(q.z), float(q.w));
        const AABB rotated = TransformAABBByPositionRotation(
            box, Vector3f(float(at.x), float(at.y), float(at.z)), qf);
        const glm::dmat3 r = glm::mat3_cast(q);
        const glm::dvec3 c = at + r * glm::dvec3(box.center.x, box.center.y, box.center.z);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(rotated.center[k], c[k], 1e-3);
            // The half size along an axis is the sum of the absolute rotation terms times the
            // original half sizes. A unit half-size square turned 45 degrees about z gets 0.707 +
            // 0.707 = 1.414 in x.
            double e = 0;
            for (int j = 0; j < 3; ++j)
                e += std::fabs(r[j][k] * box.extent[j]);
            EXPECT_NEAR(rotated.extent[k], e, 1e-3);
        }
        const AABB back =
            InverseTransformAABB(rotated, Vector3f(float(at.x), float(at.y), float(at.z)), qf);
        // Only the center survives the round trip. Each transform wraps the turned box in a new
        // aligned one, so at 45 degrees a half size of 1 grows to 1.414 and then to 2.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back.center[k], box.center[k], 1e-3);
        // Ray against the box: the slab entry in double precision.
        const glm::dvec3 o(dist(rng) * 3, dist(rng) * 3, dist(rng) * 3);
        const glm::dvec3 d = glm::normalize(glm::dvec3(dist(rng), dist(rng), dist(rng)));
        double entry = -1e300, exit = 1e300;
        for (int k = 0; k < 3; ++k) {
            const double t1 = (box.center[k] - o[k] + box.extent[k]) / d[k];
            const double t2 = (box.center[k] - o[k] - box.extent[k]) / d[k];
            entry = std::max(entry, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        // An origin inside the box gives a negative entry and still counts as a hit. The entry
        // comparison below expects that negative value as is, not clamped to 0.
        const bool expected = exit >= entry && exit >= 0;
        float e = 0, x = 0;
        const Ray ray{Vector3f(float(o.x), float(o.y), float(o.z)),
                      Vector3f(float(d.x), float(d.y), float(d.z))};
        const bool got = IntersectRayAABB(ray, box, &e, &x);
        // Skips grazing rays and boxes ending almost at the origin, where float rounding may
        // decide the answer either way.
        if (std::fabs(exit - entry) > 1e-3 && std::fabs(exit) > 1e-3) {
            EXPECT_EQ(got, expected);
            if (got && expected) {
                EXPECT_NEAR(e, entry, 1e-3 * std::max(1.0, std::fabs(entry)));
            }
        }
        // Frustum planes of a random perspective camera: the box test agrees with the
        // double-precision plane test.
        const glm::dmat4 proj =
            glm::perspective(1.0, 1.3, 0.5, 50.0) *
            glm::lookAt(glm::dvec3(0, 0, 10), glm::dvec3(0), glm::dvec3(0, 1, 0));
        Plane planes[6];
        // Each plane is the projection's w row plus or minus its x, y or z row, with the positive
        // side inside. Even p adds and odd p subtracts. The camera is the same in every iteration;
        // only the box varies.
        for (int p = 0; p < 6; ++p) {
            const int row = p / 2;
            const double sign = (p & 1) ? -1.0 : 1.0;
            glm::dvec4 eq;
            for (int k = 0; k < 4; ++k)
                eq[k] = proj[k][3] + sign * proj[k][row];
            // Dividing all four terms by the normal's length turns the plane value into a true
            // distance, which the margin check below relies on.
            const double len = glm::length(glm::dvec3(eq));
            eq /= len;
            planes[p] = Plane{Vector3f(float(eq.x), float(eq.y), float(eq.z)), float(eq.w)};
        }
        bool inside = true;
        double margin = 1e300;
        for (const Plane& p : planes) {
            // This is the signed distance of the box corner furthest along the plane's normal. If
            // it is negative, the whole box is behind that plane. A box near a frustum edge can
            // pass all six planes without touching the frustum, so the reference checks the plane
            // test and not exact overlap.
            const double dd = double(p.normal.x) * box.center.x +
                              double(p.normal.y) * box.center.y +
                              double(p.normal.z) * box.center.z + p.distance +
                              std::fabs(double(p.normal.x)) * box.extent.x +
                              std::fabs(double(p.normal.y)) * box.extent.y +
                              std::fabs(double(p.normal.z)) * box.extent.z;
            inside = inside && dd >= 0.0;
            margin = std::min(margin, std::fabs(dd));
        }
        if (margin > 1e-4) {
            EXPECT_EQ(IntersectAABBFrustumFull(box, planes), inside);
        }
    }
}

TEST(BoundsTest, ExtrudeFrustumToBox) {
    Vector3f frustum[8] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
                           {-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, 1, 3}};
    const MinMaxAABB box(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    std::vector<Vector3f> points;
    ExtrudeClippedFrustumToBox(frustum, Vector3f(0, 0, 1), box, points);
    ASSERT_FALSE(points.empty());
    // Every point is followed by its extrusion back to the box's far side (z = -10).
    bool sawExtruded = false;
    for (const Vector3f& p : points)
        sawExtruded |= std::fabs(p.z + 10.0f) < 1e-4f;
    EXPECT_TRUE(sawExtruded);
    std::vector<Vector3f> none;
    // This box does not overlap the frustum at all, so no points may be added.
    const MinMaxAABB away(Vector3f(50, 50, 50), Vector3f(60, 60, 60));
    ExtrudeClippedFrustumToBox(frustum, Vector3f(0, 0, 1), away, none);
    EXPECT_TRUE(none.empty());
    MinMaxAABB bounds;
    const int counts[1] = {4};
    Matrix4x4f identity;
    identity.SetIdentity();
    // The one polygon is the first four frustum points, the face at z = 1. It lies wholly in front
    // of the plane z = 0 and the matrix is the identity, so the bounds are the face's own
    // coordinates.
    CalculateClippedPolygonsScreenBounds(frustum, counts, 1, Plane{Vector3f(0, 0, 1), 0.0f},
                                         identity, bounds);
    EXPECT_EQ(bounds.min.x, -1.0f);
    EXPECT_EQ(bounds.max.y, 1.0f);
    EXPECT_EQ(bounds.max.z, 1.0f);
}

// Draw routines.

struct FakeMeshes : NullGfxDrawServices {
    VBO* vbo = nullptr;
    std::vector<SubMeshRange> subMeshes;
    bool hasCamera = false;
    bool clearShader = false;
    std::vector<int> passes;
    VBO* GetSharedVBO(Mesh&, uint32_t) override { return vbo; }
    int GetSubMeshCount(const Mesh&) override { return int(subMeshes.size()); }
    SubMeshRange GetSubMesh(const Mesh&, int index) override { return subMeshes[size_t(index)]; }
    bool GetCurrentCameraWorldToCamera(Matrix4x4f& out) override {
        out.SetIdentity();
        // A recognizable x translation, so a recorded view matrix can be traced back to this
        // camera.
        out[12] = 42;
        return hasCamera;
    }
    bool ApplyClearShaderPass(int pass) override {
        // Recorded before the result is returned, so refused passes are listed too.
        passes.push_back(pass);
        return clearShader;
    }
};

TEST(DrawRoutines, SubMeshesAndMatrices) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    FakeMeshes meshes;
    ScopedServiceInstall<GfxDrawServices> drawInstalled(GfxDrawServicesSlot(), meshes);
    NullVBO vbo(device);
    meshes.vbo = &vbo;
    meshes.subMeshes = {{0, 6, 0, 0, 4}, {12, 3, 1, 4, 3}};
    // The fake ignores its Mesh parameters, so this pointer only has to form a reference and must
    // not be read as a real mesh.
    Mesh* mesh = reinterpret_cast<Mesh*>(&meshes); // opaque to the routines
    ChannelAssigns channels;
    // Index 7 is past the two submeshes, and the draw falls back to the last one.
    DrawVBOSubMesh(vbo, *mesh, channels, 7);
    EXPECT_EQ(device.CallsNamed("DrawVBO").back().arguments, "12, 3, 1, 4, 3");
    device.ClearCalls();
    meshes.hasCamera = true;
    Matrix4x4f world;
    world.SetIdentity();
    world[12] = 5;
    // Submesh -1 draws them all, hence two draws. The camera's view matrix has to be set before
    // drawing and the previous one put back afterwards, followed by the world matrix.
    DrawMeshNow(channels, *mesh, world, -1, 1);
    EXPECT_EQ(device.Count("DrawVBO"), 2);
    const auto names = device.CallNames();
    EXPECT_EQ(names.front(), "SetViewMatrix");
    EXPECT_EQ(device.CallsNamed("SetViewMatrix")[0].arguments, "42, 0, 0");
    EXPECT_EQ(names[names.size() - 2], "SetViewMatrix");
    EXPECT_EQ(names.back(), "SetWorldMatrix");
    EXPECT_EQ(device.GetViewMatrix()[12], 0.0f); // restored
    meshes.vbo = nullptr;
    device.ClearCalls();
    // Without a vertex buffer the routine must return without drawing.
    DrawMeshRaw(channels, *mesh, 0);
    EXPECT_EQ(device.Count("DrawVBO"), 0);
}

TEST(DrawRoutines, ClearHonoursViewportOrDrawsAQuad) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    FakeMeshes meshes;
    meshes.clearShader = true;
    ScopedServiceInstall<GfxDrawServices> drawInstalled(GfxDrawServicesSlot(), meshes);
    device.SetCurrentTargetWidth(100);
    device.SetCurrentTargetHeight(50);
    // Covers only part of the 100 by 50 target, which is what makes the capability matter.
    device.SetViewport(10, 10, 20, 20);
    const float color[4] = {1, 0, 0, 1};
    ClearCurrentRenderTarget(7, color, 1.0f, 0); // OpenGL ES: the capability is set
    EXPECT_EQ(device.Count("Clear"), 1);
    // This is global state that later tests would see. The checks from here on are EXPECT rather
    // than ASSERT, so a failure still reaches the line that restores it.
    gGraphicsCaps.clearHonoursViewport = false; // as on Metal
    device.ClearCalls();
    ClearCurrentRenderTarget(7, color, 1.0f, 0);
    EXPECT_EQ(device.Count("Clear"), 0);
    EXPECT_EQ(device.Count("ImmediateVertex"), 4);
    // The shader pass chosen for the quad equals the clear flags.
    EXPECT_EQ(meshes.passes.back(), 7);
    EXPECT_EQ(device.CallsNamed("ImmediateVertex")[1].arguments, "0, 1, -100");
    // The viewport now covers the whole target, so a plain clear gives the right result even
    // without the capability.
    device.SetViewport(0, 0, 100, 50);
    device.ClearCalls();
    ClearCurrentRenderTarget(3, color, 1.0f, 0);
    EXPECT_EQ(device.Count("Clear"), 1);
    // When the shader pass cannot be applied, the quad must not even be started.
    meshes.clearShader = false;
    device.ClearCalls();
    ClearWithQuad(1, color);
    EXPECT_EQ(device.Count("ImmediateBegin"), 0);
    gGraphicsCaps.clearHonoursViewport = true;
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
