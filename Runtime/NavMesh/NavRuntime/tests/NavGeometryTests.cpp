/*
 * Checks the geometry helpers on shapes small enough to work out by hand. The 2D functions use x
 * and z only, and several inputs carry a stray y to prove it; the triangle functions also deal
 * with height. Edge i of a polygon runs from vertex i to the next, so kSquare has edge 0 at x = 0,
 * edge 1 at z = 1, edge 2 at x = 1 and edge 3 at z = 0.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "NavMesh/NavRuntime/NavGeometry.h"

namespace {
// Unit square in x/z wound as the tile data winds its polygons.
const float kSquare[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
} // namespace

// One point for each region the closest point can fall in. For edge bc, (1, 1) drops onto the line
// x + z = 1 at (0.5, 0.5).
TEST(NavGeometry, ClosestPointOnTriangleRegions) {
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 0, 1};
    struct Case {
        float p[3];
        float want[3];
    } cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},           // vertex a
        {{2, 0, -0.5f}, {1, 0, 0}},         // vertex b
        {{-0.5f, 0, 2}, {0, 0, 1}},         // vertex c
        {{0.5f, 0, -1}, {0.5f, 0, 0}},      // edge ab
        {{-1, 0, 0.5f}, {0, 0, 0.5f}},      // edge ac
        {{1, 0, 1}, {0.5f, 0, 0.5f}},       // edge bc
        {{0.2f, 3, 0.2f}, {0.2f, 0, 0.2f}}, // face
    };
    for (const Case& k : cases) {
        float out[3];
        closestPointOnTriangle(out, k.p, a, b, c);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], k.want[i], 1e-6f) << k.p[0] << "," << k.p[2];
    }
}

TEST(NavGeometry, PointSegmentDistance) {
    const float p[3] = {1, 5, 1}, q[3] = {3, 0, 1};
    float t = -1;
    const float pt[3] = {2, 0, 3};
    // The closest point is (2, 1), halfway along and 2 away in z, so the squared distance is 4;
    // the y of 5 in p plays no part.
    EXPECT_FLOAT_EQ(pointSegmentDistanceSq2D(pt, p, q, t), 4.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // A zero-length segment gives t = 0 and the distance to p.
    EXPECT_FLOAT_EQ(pointSegmentDistanceSq2D(pt, p, p, t), 1.0f + 4.0f);
    EXPECT_EQ(t, 0.0f);
    const float beyond[3] = {5, 0, 1};
    // The projection falls at t = 2 and is clamped to 1, leaving the distance from q: 2 squared.
    EXPECT_FLOAT_EQ(pointSegmentDistanceSq2D(beyond, p, q, t), 4.0f);
    EXPECT_EQ(t, 1.0f);
}

TEST(NavGeometry, ClipSegmentByPolygon) {
    float tmin, tmax;
    int entry, exit;
    const float a[3] = {-1, 0, 0.5f}, b[3] = {2, 0, 0.5f};
    ASSERT_TRUE(clipSegmentByPolygon2D(a, b, kSquare, 4, tmin, tmax, entry, exit));
    // The segment is 3 long in x and starts at -1, so it meets x = 0 after 1/3 and x = 1 after
    // 2/3.
    EXPECT_NEAR(tmin, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(tmax, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(entry, 0); // the -x edge
    EXPECT_EQ(exit, 2);  // the +x edge
    // Inside to inside: no exit edge.
    const float c[3] = {0.2f, 0, 0.2f}, d[3] = {0.8f, 0, 0.7f};
    ASSERT_TRUE(clipSegmentByPolygon2D(c, d, kSquare, 4, tmin, tmax, entry, exit));
    EXPECT_EQ(exit, -1);
    EXPECT_EQ(tmax, 1.0f);
    // Parallel to an edge and outside it: a miss, exit index still -1.
    const float e[3] = {-1, 0, -0.5f}, f[3] = {2, 0, -0.5f};
    EXPECT_FALSE(clipSegmentByPolygon2D(e, f, kSquare, 4, tmin, tmax, entry, exit));
    EXPECT_EQ(exit, -1);
    // An empty polygon is a hit over the whole segment.
    EXPECT_TRUE(clipSegmentByPolygon2D(a, b, kSquare, 0, tmin, tmax, entry, exit));
    // With no edges to narrow it, the range stays at its full 0 to 1.
    EXPECT_EQ(tmin, 0.0f);
    EXPECT_EQ(tmax, 1.0f);
    EXPECT_EQ(entry, -1);
}

TEST(NavGeometry, HeightOnTriangleTolerance) {
    const float a[3] = {0, 1, 0}, b[3] = {1, 2, 0}, c[3] = {0, 3, 1};
    float h = -7;
    const float inside[3] = {0.25f, 0, 0.25f};
    ASSERT_TRUE(heightOnTriangle(inside, a, b, c, h));
    // The height is 1 at a, rises by 1 along x and by 2 along z: 1 + 0.25 * 1 + 0.25 * 2 = 1.75.
    EXPECT_FLOAT_EQ(h, 1.0f + 0.25f + 0.5f);
    // Half of 1e-4 outside still counts as on the triangle, while 0.01 outside is refused and
    // leaves the height unwritten.
    const float justOutside[3] = {-0.5e-4f, 0, 0.5f};
    EXPECT_TRUE(heightOnTriangle(justOutside, a, b, c, h));
    float untouched = -7;
    const float outside[3] = {-0.01f, 0, 0.5f};
    EXPECT_FALSE(heightOnTriangle(outside, a, b, c, untouched));
    EXPECT_EQ(untouched, -7);
}

TEST(NavGeometry, PointInPolygonAndEdgeDistances) {
    const float in[3] = {0.5f, 9, 0.5f}, onEdge[3] = {0, 0, 0.5f}, out[3] = {1.5f, 0, 0.5f};
    EXPECT_TRUE(isPointInConvexPolygon2D(in, kSquare, 4));
    EXPECT_TRUE(isPointInConvexPolygon2D(onEdge, kSquare, 4));
    EXPECT_FALSE(isPointInConvexPolygon2D(out, kSquare, 4));
    EXPECT_TRUE(isPointInConvexPolygon2D(out, kSquare, 0));
    float d[4], t[4];
    EXPECT_TRUE(polygonEdgeDistances2D(in, kSquare, 4, d, t));
    EXPECT_FALSE(polygonEdgeDistances2D(out, kSquare, 4, d, t));
    // Both points lie 0.5 from x = 1, one on each side, so the squared distance is 0.25 for
    // either.
    EXPECT_FLOAT_EQ(d[2], 0.25f); // the +x edge
    EXPECT_FLOAT_EQ(t[2], 0.5f);
}

TEST(NavGeometry, PolygonOverlapUsesMargin) {
    const float right[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float shifted[] = {0.9f, 0, 0, 0.9f, 0, 1, 2, 0, 1, 2, 0, 0};
    EXPECT_FALSE(convexPolygonsOverlap2D(kSquare, 4, right, 4)); // touching along an edge
    // Here the squares share a strip 0.1 wide, enough to count as overlap where mere contact does
    // not.
    EXPECT_TRUE(convexPolygonsOverlap2D(kSquare, 4, shifted, 4));
}

// Codes run from 0 at +x through +z (2), -x (4) and -z (6), with the corners on odd numbers and
// 255 for inside. The upper bound is exclusive and the lower inclusive: x = 1 gives 0, x = 0 gives
// 255.
TEST(NavGeometry, ClassifyAgainstBounds) {
    const float bmin[3] = {0, 0, 0}, bmax[3] = {1, 1, 1};
    struct Case {
        float x, z;
        int want;
    } cases[] = {{2, 0.5f, 0},      {2, 2, 1},    {0.5f, 2, 2},  {-1, 2, 3},
                 {-1, 0.5f, 4},     {-1, -1, 5},  {0.5f, -1, 6}, {2, -1, 7},
                 {0.5f, 0.5f, 255}, {1, 0.5f, 0}, {0, 0.5f, 255}};
    for (const Case& c : cases) {
        const float p[3] = {c.x, 0, c.z};
        EXPECT_EQ(classifyPointAgainstBounds(p, bmin, bmax), c.want) << c.x << "," << c.z;
    }
    EXPECT_FLOAT_EQ(cornerEqualityThreshold(), 3.7252903e-9f);
}
