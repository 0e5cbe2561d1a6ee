// Bounds, Rect, Ray and Plane.
#include "ValueTestEnvironment.h"

#include "ferrox/runtime/Box.h"

#include <cmath>
#include <limits>

namespace valuetest {
namespace {

using OndraEngine::Bounds;
using OndraEngine::Plane;
using OndraEngine::Ray;
using OndraEngine::Rect;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// Works through boxes, rectangles, rays and planes with small numbers that can be checked by hand.
// Several tests change one object step by step, so their later expectations depend on the earlier
// calls and their order. Out parameters are preloaded with odd values such as 123, which shows
// whether a call wrote to them. Equals is used where the result must match exactly, == where a
// small drift is allowed.
TEST(Bounds, ContainmentDistanceAndEncapsulation) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.extents().Equals(Vector3(1, 1, 1)));
    EXPECT_TRUE(box.size().Equals(Vector3(2, 2, 2)));
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_TRUE(box.Contains({-1, 0, 0}));
    EXPECT_FALSE(box.Contains({1.0001f, 0, 0}));
    // The nearest face is at x = 1, so the gap is 2 and its square 4; a point inside gives 0.
    EXPECT_EQ(box.SqrDistance({3, 0, 0}), 4.0f);
    EXPECT_EQ(box.SqrDistance({0.5f, 0, 0}), 0.0f);
    // The box grows just enough: x now runs from -1 to 5, which moves the centre to 2.
    box.Encapsulate(Vector3(5, 0, 0));
    EXPECT_TRUE(box.min().Equals(Vector3(-1, -1, -1)));
    EXPECT_TRUE(box.max().Equals(Vector3(5, 1, 1)));
    EXPECT_TRUE(box.center().Equals(Vector3(2, 0, 0)));

    Bounds grown({0, 0, 0}, {2, 2, 2});
    // The second box covers y from 3 to 5, so the union covers -1 to 5, with a half-height of 3.
    grown.Encapsulate(Bounds({0, 4, 0}, {2, 2, 2}));
    EXPECT_TRUE(grown.max().Equals(Vector3(1, 5, 1)));
    // Expand adds to the full size, so half of it goes to each extent: (1, 3, 1) becomes (2, 4,
    // 2).
    grown.Expand(2);
    EXPECT_TRUE(grown.extents().Equals(Vector3(2, 4, 2)));
    grown.Expand(Vector3(2, 0, 0));
    EXPECT_TRUE(grown.extents().Equals(Vector3(3, 4, 2)));
    // Moving the minimum leaves the maximum where it was, at centre (0, 2, 0) plus extents (3, 4,
    // 2).
    grown.set_min({0, 0, 0});
    EXPECT_TRUE(grown.min().Equals(Vector3(0, 0, 0)));
    EXPECT_TRUE(grown.max().Equals(Vector3(3, 6, 2)));
    grown.set_size({2, 2, 2});
    EXPECT_TRUE(grown.extents().Equals(Vector3(1, 1, 1)));
}

TEST(Bounds, IntersectionsAndRays) {
    const Bounds a({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))); // a shared face
    EXPECT_FALSE(a.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    float distance = 123;
    EXPECT_TRUE(a.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), distance));
    EXPECT_EQ(distance, 4.0f);
    // From inside: a hit, at the point behind the origin where the line enters.
    EXPECT_TRUE(a.IntersectRay(Ray({0, 0, 0}, {0, 1, 0}), distance));
    EXPECT_EQ(distance, -1.0f);
    // Reset so that a write during the miss below would show.
    distance = 123;
    EXPECT_FALSE(a.IntersectRay(Ray({-5, 3, 0}, {1, 0, 0}), distance));
    EXPECT_EQ(distance, 123.0f); // not written on a miss
    // The whole box lies behind the origin, a miss, unlike an origin inside the box.
    EXPECT_FALSE(a.IntersectRay(Ray({5, 0, 0}, {1, 0, 0})));
}

TEST(Bounds, EqualityHashAndText) {
    const Bounds a({1, 2, 3}, {2, 2, 2});
    Bounds b = a;
    // A shift of 1e-6 separates the tolerant == from the exact Equals.
    b.m_Center.x += 1e-6f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(ferrox::Box(a).Get()));
    EXPECT_EQ(a.GetHashCode(), a.m_Center.GetHashCode() ^
                                   static_cast<std::int32_t>(
                                       static_cast<std::uint32_t>(a.m_Extents.GetHashCode()) << 2));
}

TEST(Rects, EdgesAndSetters) {
    Rect r(0, 0, 10, 10);
    // The minimum edges belong to the rectangle and the maximum edges do not, so adjoining
    // rectangles never both claim a point on their common edge.
    const struct {
        Vector2 point;
        bool inside;
    } cases[] = {{{0, 0}, true},
                 {{9.99f, 9.99f}, true},
                 {{10, 5}, false},
                 {{5, 10}, false},
                 {{-0.01f, 5}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << " " << c.point.y;
    EXPECT_TRUE(r.Contains(Vector3(5, 5, 100)));
    // A negative size contains nothing: 7 is not at or above the x of 10, and the edges are not
    // swapped.
    EXPECT_FALSE(Rect(10, 10, -5, -5).Contains(Vector2(7, 7)));
    // Setting an edge keeps the opposite edge, so the width becomes 10 - 2 = 8, whereas set_x
    // below moves the rectangle and keeps its width.
    r.set_xMin(2);
    EXPECT_EQ(r.xMax(), 10.0f);
    EXPECT_EQ(r.width(), 8.0f);
    Rect moved(0, 0, 10, 10);
    moved.set_x(2);
    EXPECT_EQ(moved.width(), 10.0f);
    EXPECT_EQ(moved.xMax(), 12.0f);
    moved.set_yMin(4);
    EXPECT_EQ(moved.height(), 6.0f);
    moved.set_yMax(5);
    EXPECT_EQ(moved.height(), 1.0f);
    EXPECT_TRUE(Rect(1, 2, 4, 6).center().Equals(Vector2(3, 5)));
    EXPECT_TRUE(Rect(1, 2, 4, 6).position().Equals(Vector2(1, 2)));
    EXPECT_TRUE(Rect(1, 2, 4, 6).size().Equals(Vector2(4, 6)));
}

TEST(Rects, NaNEqualityAndHash) {
    // == follows float comparison, where NaN differs from itself; Equals counts two NaNs as the
    // same value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect a(nan, 1, 2, 3), b(nan, 1, 2, 3);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4));
    // x, width, y, height: h(1) ^ (h(3) << 2) ^ (h(2) >> 2) ^ (h(4) >> 1).
    EXPECT_EQ(Rect(1, 2, 3, 4).GetHashCode(), 0x3F800000 ^
                                                  static_cast<std::int32_t>(0x40400000u << 2) ^
                                                  (0x40000000 >> 2) ^ (0x40800000 >> 1));
}

TEST(Rays, DirectionIsNormalised) {
    // A zero direction stays zero instead of turning into NaN, so GetPoint stays at the origin of
    // the ray.
    const Ray zero({1, 2, 3}, {0, 0, 0});
    EXPECT_TRUE(zero.direction().Equals(Vector3(0, 0, 0)));
    EXPECT_TRUE(zero.GetPoint(5).Equals(Vector3(1, 2, 3)));
    const Ray r({1, 0, 0}, {0, 3, 4});
    EXPECT_TRUE(r.direction().Equals(Vector3(0, 0.6f, 0.8f)));
    EXPECT_TRUE(r.GetPoint(5).Equals(Vector3(1, 3, 4)));
}

TEST(Planes, ConstructionAndRaycast) {
    // The distance is minus the dot product of unit normal and point, here -(1 * 5), for a plane
    // at y = 5.
    const Plane p({0, 2, 0}, Vector3(0, 5, 0));
    EXPECT_TRUE(p.normal().Equals(Vector3(0, 1, 0)));
    EXPECT_EQ(p.distance(), -5.0f);
    float enter = 99;
    EXPECT_TRUE(p.Raycast(Ray({0, 10, 0}, {0, -1, 0}), enter));
    EXPECT_EQ(enter, 5.0f);
    // A parallel ray sets enter to 0, replacing the earlier 5. A plane behind the ray also returns
    // false but leaves the negative distance, so enter tells the two apart.
    EXPECT_FALSE(p.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(p.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter)); // pointing away
    EXPECT_EQ(enter, -5.0f);
    // This constructor stores the distance as given, even though the normal has length 3.
    EXPECT_EQ(Plane({0, 0, 3}, 7.0f).distance(), 7.0f);
    // The order of the points sets the side: (b - a) x (c - a) is (0, 0, 1), and swapping two
    // points would flip it.
    const Plane three({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    EXPECT_TRUE(three.normal().Equals(Vector3(0, 0, 1)));
    EXPECT_EQ(three.distance(), -1.0f);
}

} // namespace
} // namespace valuetest
