// Edge and polygon colliders on a real Box2D world: the convex decomposition under the odd
// rule, the validity test, dropped input, and the byte form of their point lists.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

// The modulo joins the last point back to the first, and an empty list skips the loop, so it
// yields 0. The sign follows the winding, positive for counter-clockwise. SquarePath(1) adds 2 for
// each of its four edges, 8 in all, and half of that is the area 4.
double ShoelaceArea(const std::vector<Vector2f>& points) {
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice * 0.5;
}

// Counter-clockwise from the lower left corner. The argument is half a side, so SquarePath(2)
// covers 4 by 4.
std::vector<Vector2f> SquarePath(float half) {
    return {Vector2f(-half, -half), Vector2f(half, -half), Vector2f(half, half),
            Vector2f(-half, half)};
}

// The angle stops one step short of the full turn, so the first point is not repeated at the end.
std::vector<Vector2f> CirclePath(int n, float radius) {
    std::vector<Vector2f> points;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831855f * float(i) / float(n);
        points.push_back(Vector2f(radius * std::cos(a), radius * std::sin(a)));
    }
    return points;
}

// Every piece convex, of 3 to 8 points and valid; the areas' sum.
double CheckPieces(const std::vector<std::vector<Vector2f>>& pieces) {
    double sum = 0.0;
    for (const auto& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(IsValidPolygon(piece.data(), int(piece.size())));
        // The absolute value lets a piece wind either way. A lone gap between pieces would lower
        // the sum and a lone overlap would raise it, which is why callers compare it with the
        // expected area.
        sum += std::fabs(ShoelaceArea(piece));
    }
    return sum;
}

TEST(PolygonDecomposition, ASquareWithASquareHoleIsARing) {
    std::vector<std::vector<Vector2f>> pieces;
    ASSERT_TRUE(DecomposePolygonPaths({SquarePath(2.0f), SquarePath(1.0f)}, pieces));
    ASSERT_FALSE(pieces.empty());
    // A point in the hole lies inside both squares, an even count, and so belongs to no piece.
    EXPECT_NEAR(CheckPieces(pieces), 16.0 - 4.0, 1e-4);
    // The hole's winding does not matter under the odd rule.
    std::vector<Vector2f> reversed = SquarePath(1.0f);
    std::reverse(reversed.begin(), reversed.end());
    // The list still holds the pieces of the first call. The 12 expected below is met only if the
    // call replaces them, as appending would give 24.
    ASSERT_TRUE(DecomposePolygonPaths({SquarePath(2.0f), reversed}, pieces));
    EXPECT_NEAR(CheckPieces(pieces), 12.0, 1e-4);
}

TEST(PolygonDecomposition, ACircleOfTwentyPointsGivesPiecesOfAtMostEight) {
    const std::vector<Vector2f> circle = CirclePath(20, 3.0f);
    std::vector<std::vector<Vector2f>> pieces;
    ASSERT_TRUE(DecomposePolygonPaths({circle}, pieces));
    // Cutting a convex outline of 20 points along diagonals leaves 18 triangles' worth of corners,
    // and a piece of 8 points takes up 6 of them, hence 18 / 6 = 3.
    EXPECT_GE(pieces.size(), 3u); // 20 points need at least three pieces of 8
    // The reference is the area of the 20-sided polygon, about 27.81, and not the true circle's
    // 28.27, which would miss the tolerance.
    EXPECT_NEAR(CheckPieces(pieces), std::fabs(ShoelaceArea(circle)), 1e-3);
}

TEST(PolygonDecomposition, ValidityTable) {
    struct Case {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    };
    // The rejected rows fail for different reasons: too many or too few points, no area, points
    // too close together, or a coordinate that is not finite. The needle has a base of 1 but a
    // height of only 1e-7, and the tiny triangle has good proportions but legs of only 3e-4.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"octagon", CirclePath(8, 1.0f), true},
        {"nine points", CirclePath(9, 1.0f), false},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"merged to two", {{0, 0}, {1, 0}, {0.01f, 0.01f}}, false},
        {"needle", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}, false},
        {"tiny", {{0, 0}, {3e-4f, 0}, {0, 3e-4f}}, false},
        {"not a number", {{0, 0}, {1, 0}, {std::nanf(""), 1}}, false},
        {"infinite", {{0, 0}, {kInfinity, 0}, {0, 1}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPolygon(c.points.data(), int(c.points.size())), c.valid) << c.name;
}

// Each test gets its own booted world, so colliders left by one test cannot answer the queries of
// another. The raw collider pointers the tests hold are for use before TearDown.
class PolygonCollider2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&Physics2DModule()};
        m_World = std::make_unique<EngineWorld>(options);
        // A fatal failure in SetUp keeps the test body from running, so M() is not reached with a
        // null manager.
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetPhysics2DManager(), nullptr);
    }
    void TearDown() override { m_World.reset(); }

    // Every call makes a separate game object. The lookup goes by C::kClassID while the component
    // is added by name, so className must name exactly the class C for the cast to hold.
    template <class C> static C* Add(const char* name, const char* className) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        AddComponentByName(*go, className, nullptr);
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    static Physics2DManager& M() { return *GetPhysics2DManager(); }
    // The full layer mask and the unbounded depth range filter nothing out, so the answer depends
    // on the position alone.
    static Collider2D* At(float x, float y) {
        return M().OverlapPoint(Vector2f(x, y), ~0u, -kInfinity, kInfinity);
    }
    // The sink fills the vector by reference, so writing is completed before the vector is
    // returned and measured.
    template <class C> static std::vector<std::uint8_t> Write(C& c) {
        std::vector<std::uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        c.TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Only the transfer runs here, with no awake step after it, so callers compare the restored
    // point lists and not the fixtures.
    template <class C> static void Read(C& c, const std::vector<std::uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        c.TransferRead(read);
        read.GetCachedReader().End();
    }

    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(PolygonCollider2DTest, PiecesAreFixturesOfOneColliderWithTheHoleLeftOpen) {
    auto* ring = Add<PolygonCollider2D>("ring", "PolygonCollider2D");
    // The reset pentagon.
    ASSERT_EQ(ring->GetPaths().GetPathCount(), 1);
    EXPECT_NEAR(ring->GetPaths().GetPath(0)[0].y, 1.0f, 1e-6);
    EXPECT_EQ(ring->GetShapeCount(), 1);
    // The count is raised first so that index 1 exists when the hole is set.
    ring->SetPathCount(2);
    ring->SetPath(0, SquarePath(2.0f));
    ring->SetPath(1, SquarePath(1.0f));
    // A ring is not convex, so one convex shape could not cover it.
    EXPECT_GT(ring->GetShapeCount(), 1);
    // The first two probes fall in the band between the half sides 1 and 2, the third in the hole
    // and the last outside both squares.
    EXPECT_EQ(At(1.5f, 0.2f), ring);
    EXPECT_EQ(At(-0.3f, 1.7f), ring);
    EXPECT_EQ(At(0.0f, 0.0f), nullptr);
    EXPECT_EQ(At(3.0f, 0.0f), nullptr);

    // A 20-point circle: one collider, several fixtures, every one reporting it.
    auto* disc = Add<PolygonCollider2D>("disc", "PolygonCollider2D");
    // Moved to x = 10, the disc spans 7 to 13 and stays clear of the ring, which ends at x = 2.
    static_cast<Transform*>(disc->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(10, 0, 0));
    disc->SetPath(0, CirclePath(20, 3.0f));
    EXPECT_GE(disc->GetShapeCount(), 3);
    // The sides of the 20-point outline come no nearer to the centre than 3 * cos(9 degrees),
    // about 2.96, so probes at radius 2.5 are all inside, whichever piece they land in.
    for (const Vector2f& p : CirclePath(12, 2.5f))
        EXPECT_EQ(At(10 + p.x, p.y), disc);
}

TEST_F(PolygonCollider2DTest, BadPathsMakeNoFixture) {
    auto* c = Add<PolygonCollider2D>("c", "PolygonCollider2D");
    ASSERT_EQ(c->GetShapeCount(), 1);
    // The first path has only 2 points: nothing, even with a valid second path.
    c->SetPathCount(2);
    c->SetPath(1, SquarePath(1.0f));
    c->SetPath(0, {Vector2f(0, 0), Vector2f(1, 0)});
    EXPECT_EQ(c->GetShapeCount(), 0);
    // A point far out, not a number or infinite empties its path.
    c->SetPathCount(1);
    for (const Vector2f& bad : {Vector2f(1e7f, 0), Vector2f(std::nanf(""), 0),
                                Vector2f(0, kInfinity), Vector2f(-kInfinity, -kInfinity)}) {
        // Without the bad point the other three would still form a valid triangle. Zero shapes
        // therefore shows that the whole path is dropped and not just the point.
        c->SetPath(0, {Vector2f(-1, -1), Vector2f(1, -1), bad, Vector2f(-1, 1)});
        EXPECT_EQ(c->GetShapeCount(), 0);
    }
    // All points in one place.
    c->SetPath(0, {Vector2f(2, 2), Vector2f(2, 2), Vector2f(2, 2.001f)});
    EXPECT_EQ(c->GetShapeCount(), 0);
    // A good path brings the fixture back, so rejected input leaves the collider usable.
    c->SetPath(0, SquarePath(1.0f));
    EXPECT_EQ(c->GetShapeCount(), 1);
}

TEST_F(PolygonCollider2DTest, EdgesMergeCoincidentPointsAndNeedTwo) {
    auto* edge = Add<EdgeCollider2D>("edge", "EdgeCollider2D");
    ASSERT_EQ(edge->GetPoints().size(), 2u);
    EXPECT_EQ(edge->GetPoints()[0].x, -0.5f);
    EXPECT_EQ(edge->GetShapeCount(), 1);
    const Vector2f one(0, 0);
    // A single point is refused outright and the two earlier points stay in place.
    EXPECT_FALSE(edge->SetPoints(&one, 1));
    EXPECT_EQ(edge->GetPoints().size(), 2u);
    const Vector2f repeated[] = {{-2, 0}, {-2, 0}, {0, 1}, {2, 0}};
    ASSERT_TRUE(edge->SetPoints(repeated, 4));
    EXPECT_EQ(edge->GetShapeCount(), 1);
    // The chain is there: a ray from above stops on it.
    std::vector<RaycastHit2D> hits;
    // The ray goes straight down at x = -1, halfway along the segment from (-2, 0) to (0, 1), so
    // it meets the chain at y = 0.5. The count is asserted because hits[0] is read next.
    ASSERT_EQ(
        M().RaycastAll(Vector2f(-1, 5), Vector2f(0, -1), 10, ~0u, -kInfinity, kInfinity, hits), 1);
    EXPECT_NEAR(hits[0].point.y, 0.5f, 1e-4);
    EXPECT_EQ(hits[0].collider, edge);
    const Vector2f same[] = {{1, 1}, {1, 1}, {1, 1.001f}};
    // SetPoints accepts these three points, yet they lie within 0.001 of each other and leave no
    // edge to build. A true result thus promises stored points, not a fixture.
    ASSERT_TRUE(edge->SetPoints(same, 3));
    EXPECT_EQ(edge->GetShapeCount(), 0);
    const Vector2f far[] = {{0, 0}, {1e7f, 0}};
    // The far point behaves the same way: the list is accepted but makes no shape.
    ASSERT_TRUE(edge->SetPoints(far, 2));
    EXPECT_EQ(edge->GetShapeCount(), 0);
}

TEST_F(PolygonCollider2DTest, PointListsSerializeAsCountAndPoints) {
    auto* edge = Add<EdgeCollider2D>("edge", "EdgeCollider2D");
    std::vector<std::uint8_t> bytes = Write(*edge);
    // Behaviour (game object reference, enabled, alignment), material, trigger and alignment,
    // then the count and the points.
    ASSERT_EQ(bytes.size(), 8u + 4u + 8u + 4u + 4u + 16u);
    std::int32_t count = 0;
    // The count follows 8 + 4 + 8 + 4 = 24 bytes of base data, and the points start 4 bytes later,
    // at 28. They are stored x before y, so xy[2] is the x of the second point.
    std::memcpy(&count, bytes.data() + 24, 4);
    EXPECT_EQ(count, 2);
    float xy[4];
    std::memcpy(xy, bytes.data() + 28, 16);
    EXPECT_EQ(xy[0], -0.5f);
    EXPECT_EQ(xy[2], 0.5f);

    auto* poly = Add<PolygonCollider2D>("poly", "PolygonCollider2D");
    poly->SetPathCount(2);
    poly->SetPath(1, SquarePath(1.0f));
    bytes = Write(*poly);
    // After the 24 base bytes come the path count and then each path with its own count: 44 bytes
    // for the untouched pentagon and 36 for the square, 108 in total.
    ASSERT_EQ(bytes.size(), 24u + 4u + (4u + 5u * 8u) + (4u + 4u * 8u));
    // A new collider has one path, so the two paths expected below can only come from the bytes
    // read.
    auto* copy = Add<PolygonCollider2D>("copy", "PolygonCollider2D");
    Read(*copy, bytes);
    ASSERT_EQ(copy->GetPaths().GetPathCount(), 2);
    const std::vector<Vector2f> square = SquarePath(1.0f);
    ASSERT_EQ(copy->GetPaths().GetPath(1).size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copy->GetPaths().GetPath(1)[i].x, square[i].x);
        EXPECT_EQ(copy->GetPaths().GetPath(1)[i].y, square[i].y);
    }
    // Writing the copy again also covers what is not compared above: the base fields and the
    // pentagon in path 0.
    EXPECT_EQ(Write(*copy), bytes);
}

} // namespace
