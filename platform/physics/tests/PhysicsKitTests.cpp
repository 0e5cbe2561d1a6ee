// The physics kit over real Bullet worlds: analytic raycasts, masks and overlap queries,
// free fall against the integrator's sum, the layer matrix and the touch reports.
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace physkit;

Pose At(float x, float y, float z) {
    Pose p;
    p.position = Vec3{x, y, z};
    return p;
}

// Takes half extents, so Box(1, 2, 3) spans 2 by 4 by 6 around its centre. The layer defaults to
// 0, which a query mask selects with bit 0.
ShapeDesc Box(float hx, float hy, float hz, int layer = 0) {
    ShapeDesc d;
    d.kind = ShapeKind::kBox;
    d.halfExtents = Vec3{hx, hy, hz};
    d.layer = layer;
    return d;
}
ShapeDesc Sphere(float r, int layer = 0) {
    ShapeDesc d;
    d.kind = ShapeKind::kSphere;
    d.radius = r;
    d.layer = layer;
    return d;
}
ShapeDesc Capsule(float r, float h, int axis) {
    ShapeDesc d;
    d.kind = ShapeKind::kCapsule;
    d.radius = r;
    d.height = h;
    d.axis = axis;
    return d;
}

// Gives each test its own kit and one empty scene, so no actor or layer setting carries over.
// Tests that need a clean world for each case make further scenes from m_Kit.
class KitTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use m_Kit and S()
    // without checking for null.
    void SetUp() override {
        m_Kit = CreateKit();
        ASSERT_NE(m_Kit, nullptr);
        m_Scene = m_Kit->CreateScene();
        ASSERT_NE(m_Scene, nullptr);
    }
    Scene& S() { return *m_Scene; }
    std::unique_ptr<Kit> m_Kit;
    // Declared after m_Kit because members are destroyed in reverse order: the scene goes before
    // the kit that created it.
    std::unique_ptr<Scene> m_Scene;
};

// One ray against one shape. The distance and normal are compared only when hit is true, so the
// misses leave them at 0 and {}. The direction must have unit length, since the expected point is
// origin + direction * distance.
struct RayCase {
    const char* name;
    ShapeDesc shape;
    Pose pose;
    Vec3 origin, direction;
    bool hit;
    double distance;
    Vec3 normal;
};

TEST_F(KitTest, RaycastsMatchAnalyticHits) {
    // Both non-zero components of the rotated face's normal have this size, about 0.7071, because
    // the face is turned 45 degrees from the axes.
    const double s = std::sqrt(0.5);
    // A quaternion stores the sine and cosine of half the angle, hence pi / 8 for a turn of 45
    // degrees.
    Pose rotated = At(0, 0, 0);
    // 45 degrees about y: the box's corner faces -z.
    rotated.rotation = Quat{0, float(std::sin(M_PI / 8)), 0, float(std::cos(M_PI / 8))};
    // Distances come from plain geometry. Rotated box: its edge is at z = -1.414, and at x = 0.25
    // the face has receded to z = -1.164, giving 10 - 1.164 = 8.836. Sphere: the ray passes 1 off
    // the centre of radius 2, so it enters sqrt(4 - 1) = 1.732 before the centre. Cap off axis:
    // the cap centre is at y = 1, and at x = 0.3 the surface is sqrt(0.25 - 0.09) = 0.4 above it,
    // so the ray travels 10 - 1.4 = 8.6 and the normal is (0.3, 0.4) / 0.5.
    const RayCase cases[] = {
        {"box face", Box(1, 2, 3), At(0, 0, 0), {-10, 0.5f, 1}, {1, 0, 0}, true, 9.0, {-1, 0, 0}},
        {"box from above",
         Box(1, 2, 3),
         At(0, 5, 0),
         {0.5f, 20, 0},
         {0, -1, 0},
         true,
         13.0,
         {0, 1, 0}},
        {"box miss", Box(1, 2, 3), At(0, 0, 0), {-10, 2.5f, 0}, {1, 0, 0}, false, 0, {}},
        {"rotated box",
         Box(1, 1, 1),
         rotated,
         {0.25f, 0, -10},
         {0, 0, 1},
         true,
         10.0 - (std::sqrt(2.0) - 0.25),
         {float(s), 0, -float(s)}},
        {"sphere",
         Sphere(2),
         At(0, 0, 5),
         {0, 1, -5},
         {0, 0, 1},
         true,
         10.0 - std::sqrt(3.0),
         {0, 0.5f, -float(std::sqrt(0.75))}},
        {"sphere behind", Sphere(2), At(0, 0, -5), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule side",
         Capsule(0.5f, 3, 1),
         At(0, 0, 0),
         {-5, 0.9f, 0},
         {1, 0, 0},
         true,
         4.5,
         {-1, 0, 0}},
        {"capsule cap",
         Capsule(0.5f, 3, 1),
         At(0, 0, 0),
         {0, 10, 0},
         {0, -1, 0},
         true,
         8.5,
         {0, 1, 0}},
        {"capsule cap off axis",
         Capsule(0.5f, 3, 1),
         At(0, 0, 0),
         {0.3f, 10, 0},
         {0, -1, 0},
         true,
         9.0 - 0.4,
         {0.6f, 0.8f, 0}},
        {"capsule along x",
         Capsule(1, 6, 0),
         At(0, 0, 0),
         {10, 0, 0},
         {-1, 0, 0},
         true,
         7.0,
         {1, 0, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* a = S().CreateActor(false, c.pose, nullptr);
        a->CreateShape(c.shape);
        RaycastHit hit;
        bool got = S().RaycastClosest(c.origin, c.direction, 100.0f, ~0u, hit);
        // Fatal on a mismatch, because the fields of hit mean something only after a reported hit.
        ASSERT_EQ(got, c.hit);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-5);
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5);
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5);
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5);
            EXPECT_NEAR(hit.point.x, c.origin.x + c.direction.x * c.distance, 1e-5);
            EXPECT_NEAR(hit.point.y, c.origin.y + c.direction.y * c.distance, 1e-5);
            EXPECT_NEAR(hit.point.z, c.origin.z + c.direction.z * c.distance, 1e-5);
        }
        // Without this release the shapes of earlier cases would stay around the origin and could
        // be hit first by later rays.
        S().ReleaseActor(a);
    }
}

TEST_F(KitTest, RaycastMasksDistancesAndAllHits) {
    // Unit boxes centred at x = 0, 3, 6 and 9, on layers 0 to 3, with user data 100 to 103 to tell
    // them apart. Seen from x = -5, their near faces are 4.5, 7.5, 10.5 and 13.5 away.
    for (int i = 0; i < 4; ++i) {
        Actor* a = S().CreateActor(false, At(float(i) * 3, 0, 0), nullptr);
        ShapeDesc d = Box(0.5f, 0.5f, 0.5f, i);
        d.userData = reinterpret_cast<void*>(std::intptr_t(100 + i));
        a->CreateShape(d);
    }
    Vec3 o{-5, 0, 0}, dir{1, 0, 0};
    RaycastHit hit;
    ASSERT_TRUE(S().RaycastClosest(o, dir, 1000.0f, ~0u, hit));
    EXPECT_EQ(hit.shape->GetUserData(), reinterpret_cast<void*>(std::intptr_t(100)));
    // Bit n selects layer n.
    ASSERT_TRUE(S().RaycastClosest(o, dir, 1000.0f, 1u << 2, hit));
    EXPECT_EQ(hit.shape->GetLayer(), 2);
    // The layer 2 box is centred at x = 6, so its near face is at 5.5; the two boxes in front of
    // it are masked out and do not block the ray.
    EXPECT_NEAR(hit.distance, 10.5f, 1e-5f);
    EXPECT_FALSE(S().RaycastClosest(o, dir, 1000.0f, 1u << 7, hit));
    // An endless ray is clipped to the world and still finds everything.
    std::vector<RaycastHit> hits;
    S().RaycastAll(o, dir, std::numeric_limits<float>::max(), ~0u, hits);
    EXPECT_EQ(hits.size(), 4u);
    // The mask picks layers 1 and 3. The vector still holds the four earlier hits, so a size of 2
    // also shows that RaycastAll replaces the contents instead of appending.
    S().RaycastAll(o, dir, std::numeric_limits<float>::infinity(), 0b1010u, hits);
    ASSERT_EQ(hits.size(), 2u);
    // The distance limits the ray; zero or less finds nothing.
    S().RaycastAll(o, dir, 7.6f, ~0u, hits);
    // A length of 7.6 ends at x = 2.6, just beyond the second box's near face at 2.5 and well
    // short of the third at 5.5.
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_FALSE(S().RaycastClosest(o, dir, 0.0f, ~0u, hit));
    EXPECT_FALSE(S().RaycastClosest(o, dir, -1.0f, ~0u, hit));
    // From inside a shape: that shape is not hit.
    ASSERT_TRUE(S().RaycastClosest(Vec3{0, 0, 0}, dir, 100.0f, ~0u, hit));
    EXPECT_EQ(hit.shape->GetLayer(), 1);
    // Shapes that raycasts pass through.
    hit.shape->SetRaycastable(false);
    // hit.shape was the layer 1 box found by the previous query. With that one switched off, the
    // same ray goes on to the layer 2 box.
    ASSERT_TRUE(S().RaycastClosest(Vec3{0, 0, 0}, dir, 100.0f, ~0u, hit));
    EXPECT_EQ(hit.shape->GetLayer(), 2);
}

TEST_F(KitTest, OverlapBoundsFindsShapesOnMaskedLayers) {
    Actor* a = S().CreateActor(false, At(0, 0, 0), nullptr);
    a->CreateShape(Box(0.5f, 0.5f, 0.5f, 0));
    // The local pose places this sphere relative to its actor: the actor is at the origin, yet the
    // sphere covers x from 9.5 to 10.5. The query must therefore look at each shape's own place,
    // not the actor's position.
    ShapeDesc far = Sphere(0.5f, 3);
    far.local = At(10, 0, 0);
    a->CreateShape(far);
    std::vector<Shape*> found;
    S().OverlapBounds(Vec3{-1, -1, -1}, Vec3{1, 1, 1}, ~0u, found);
    EXPECT_EQ(found.size(), 1u);
    S().OverlapBounds(Vec3{-1, -1, -1}, Vec3{11, 1, 1}, ~0u, found);
    EXPECT_EQ(found.size(), 2u);
    // Same region as before, so only the mask can drop the box. The two earlier results are
    // replaced, not added to.
    S().OverlapBounds(Vec3{-1, -1, -1}, Vec3{11, 1, 1}, 1u << 3, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetKind(), ShapeKind::kSphere);
}

// Semi-implicit Euler updates the velocity first and moves the body with the new velocity. After
// step 1 the speed is -0.1962 and y is 99.9961; after 50 steps y is 100 - 0.003924 * 1275 =
// 94.997. Updating the position first would leave the body about 0.1 higher, far outside the
// tolerance of 1e-3.
TEST_F(KitTest, FreeFallFollowsSemiImplicitEuler) {
    Actor* body = S().CreateActor(true, At(0, 100, 0), nullptr);
    body->CreateShape(Sphere(0.5f));
    body->SetMass(2.0f);
    // The reference sum has no damping term, so any damping would make the body lag behind it.
    body->SetDamping(0.0f, 0.0f);
    const double g = -9.81, dt = 0.02;
    double v = 0.0, y = 100.0;
    for (int n = 1; n <= 50; ++n) {
        S().Step(float(dt));
        // The factors are rounded to float, as is the step length handed to Step, while the sum
        // itself is kept in double so that its own rounding does not build up over the 50 steps.
        v += float(g) * float(dt);
        y += v * dt;
        EXPECT_NEAR(body->GetGlobalPose().position.y, y, 1e-3) << "step " << n;
    }
    EXPECT_NEAR(body->GetState().linearVelocity.y, g * dt * 50, 1e-3);
    // Gravity off: the speed stays.
    body->SetGravityEnabled(false);
    float before = body->GetState().linearVelocity.y;
    S().Step(float(dt));
    EXPECT_FLOAT_EQ(body->GetState().linearVelocity.y, before);
    // Kinematic bodies do not fall.
    body->SetGravityEnabled(true);
    // Gravity has just been switched on again, so it is the kinematic flag alone that keeps the
    // body in place. It still had a downward speed of about 9.8, which must not move it either.
    body->SetKinematic(true);
    float y0 = body->GetGlobalPose().position.y;
    S().Step(float(dt));
    EXPECT_FLOAT_EQ(body->GetGlobalPose().position.y, y0);
}

// A box dropped on a floor: layers 0 and 5 either collide or pass through.
TEST_F(KitTest, LayerMatrixDecidesWhoCollides) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide);
        // The matrix belongs to a scene, so each case gets a fresh one with its other layer pairs
        // untouched.
        auto scene = m_Kit->CreateScene();
        // Set as (5, 0) and read back as (0, 5): the pair has no order. The pair (5, 5) must keep
        // its default of colliding.
        scene->SetLayerCollision(5, 0, collide);
        EXPECT_EQ(scene->GetLayerCollision(0, 5), collide);
        EXPECT_TRUE(scene->GetLayerCollision(5, 5));
        Actor* floor = scene->CreateActor(false, At(0, 0, 0), nullptr);
        floor->CreateShape(Box(10, 0.5f, 10, 0));
        Actor* box = scene->CreateActor(true, At(0, 2, 0), nullptr);
        box->SetLayer(5);
        box->CreateShape(Box(0.5f, 0.5f, 0.5f, 5));
        // 120 steps are 2.4 s. On the floor the box rests at 0.5 + 0.5 = 1. Without contact it
        // drops roughly 28 from y = 2, far below the limit of -5.
        for (int i = 0; i < 120; ++i)
            scene->Step(0.02f);
        float y = box->GetGlobalPose().position.y;
        if (collide)
            EXPECT_NEAR(y, 1.0f, 0.05f);
        else
            EXPECT_LT(y, -5.0f);
    }
}

TEST_F(KitTest, TouchesEnterStayAndLeave) {
    Actor* floor = S().CreateActor(false, At(0, 0, 0), nullptr);
    Shape* floorShape = floor->CreateShape(Box(10, 0.5f, 10));
    // The box's underside starts at 0.7, which is 0.2 above the floor's top, so the first steps
    // report nothing and the landing, after about 0.2 s, shows up as an enter.
    Actor* box = S().CreateActor(true, At(0, 1.2f, 0), nullptr);
    Shape* boxShape = box->CreateShape(Box(0.5f, 0.5f, 0.5f));
    std::vector<TouchStatus> seen;
    for (int i = 0; i < 60; ++i) {
        S().Step(0.02f);
        // Touches are taken after each step. Runs of the same status are folded into one entry of
        // seen, so 60 steps shrink to the sequence of changes.
        for (const Touch& t : S().TakeTouches()) {
            EXPECT_FALSE(t.trigger);
            EXPECT_EQ(t.a, floorShape); // made first
            EXPECT_EQ(t.b, boxShape);
            // Only touches that still hold must carry contact points; a kLeft touch is not checked
            // for them.
            if (t.status != TouchStatus::kLeft) {
                EXPECT_FALSE(t.points.empty());
            }
            if (seen.empty() || seen.back() != t.status)
                seen.push_back(t.status);
        }
    }
    // Exactly two entries also means that the contact never broke while the box settled, as a
    // bounce would have added kLeft and another kEntered.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], TouchStatus::kEntered);
    EXPECT_EQ(seen[1], TouchStatus::kStaying);
    // Lifted off: one exit, then silence.
    box->SetKinematic(true);
    // The move is carried out by the following Step, which lifts the underside to 4.5. The box is
    // made kinematic first so that it follows the given pose instead of falling.
    box->MoveKinematic(At(0, 5, 0));
    S().Step(0.02f);
    std::vector<Touch> touches = S().TakeTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].status, TouchStatus::kLeft);
    S().Step(0.02f);
    EXPECT_TRUE(S().TakeTouches().empty());
}

TEST_F(KitTest, ShapePairsOfTwoActorsShareTheActorsTouch) {
    // A body of two boxes lands on the floor: however its boxes meet the floor, the two actors
    // enter once, stay while either box touches, and leave when both have lifted off.
    Actor* floor = S().CreateActor(false, At(0, 0, 0), nullptr);
    floor->CreateShape(Box(10, 0.5f, 10));
    Actor* body = S().CreateActor(true, At(0, 1.3f, 0), nullptr);
    // Two unit boxes with a gap of 1 between them, fixed to one body. Their undersides start at
    // 0.8, so both drop 0.3 to the floor's top.
    for (float x : {-1.0f, 1.0f}) {
        ShapeDesc part = Box(0.5f, 0.5f, 0.5f);
        part.local = At(x, 0, 0);
        body->CreateShape(part);
    }
    std::vector<TouchStatus> actorSteps;
    // Reaching 2 shows that both shape pairs were reported in the same step. Otherwise the single
    // actor sequence below could come from just one box touching.
    std::size_t mostPairs = 0;
    auto step = [&] {
        S().Step(0.02f);
        std::vector<Touch> touches = S().TakeTouches();
        mostPairs = std::max(mostPairs, touches.size());
        // The status of the two actors together must be the same in each touch of a step,
        // whichever shape pair the touch describes.
        for (const Touch& t : touches)
            EXPECT_EQ(t.actorStatus, touches[0].actorStatus);
        if (!touches.empty() && (actorSteps.empty() || actorSteps.back() != touches[0].actorStatus))
            actorSteps.push_back(touches[0].actorStatus);
    };
    for (int i = 0; i < 60; ++i)
        step();
    EXPECT_EQ(mostPairs, 2u);
    body->SetKinematic(true);
    body->MoveKinematic(At(0, 5, 0));
    step();
    step();
    EXPECT_EQ(actorSteps, (std::vector<TouchStatus>{TouchStatus::kEntered, TouchStatus::kStaying,
                                                    TouchStatus::kLeft}));
}

// The higher of the two actors' groups decides: 0 hands out nothing, 1 enters and leaves, 2 stays
// as well. The case {1, 1} still gives no stays, so the groups are not added up, and {2, 1} shows
// that the lower one does not hold back the higher. Actors whose group is never set report stays
// too, as the earlier touch tests rely on.
TEST_F(KitTest, ReportGroupsChooseWhichTouchesAreHandedOut) {
    struct Case {
        int floorGroup, boxGroup;
        std::vector<TouchStatus> expected;
    };
    const std::vector<Case> cases = {
        {0, 0, {}},
        {1, 0, {TouchStatus::kEntered, TouchStatus::kLeft}},
        {0, 1, {TouchStatus::kEntered, TouchStatus::kLeft}},
        {1, 1, {TouchStatus::kEntered, TouchStatus::kLeft}},
        {0, 2, {TouchStatus::kEntered, TouchStatus::kStaying, TouchStatus::kLeft}},
        {2, 1, {TouchStatus::kEntered, TouchStatus::kStaying, TouchStatus::kLeft}},
    };
    for (const Case& c : cases) {
        auto scene = m_Kit->CreateScene();
        Actor* floor = scene->CreateActor(false, At(0, 0, 0), nullptr);
        floor->CreateShape(Box(10, 0.5f, 10));
        floor->SetReportGroup(c.floorGroup);
        Actor* box = scene->CreateActor(true, At(0, 1.2f, 0), nullptr);
        box->CreateShape(Box(0.5f, 0.5f, 0.5f));
        box->SetReportGroup(c.boxGroup);
        std::vector<TouchStatus> seen;
        auto step = [&] {
            scene->Step(0.02f);
            for (const Touch& t : scene->TakeTouches())
                if (seen.empty() || seen.back() != t.status)
                    seen.push_back(t.status);
        };
        // 30 steps are 0.6 s, enough for the fall of 0.2 and some steps at rest, so a stay would
        // be seen if the groups allowed it.
        for (int i = 0; i < 30; ++i)
            step();
        box->SetKinematic(true);
        box->MoveKinematic(At(0, 5, 0));
        step();
        step();
        EXPECT_EQ(seen, c.expected) << c.floorGroup << " " << c.boxGroup;
    }
}

TEST_F(KitTest, TriggersReportAndNeverPush) {
    Actor* zone = S().CreateActor(false, At(0, 0, 0), nullptr);
    ShapeDesc d = Box(2, 0.5f, 2);
    d.trigger = true;
    Shape* trigger = zone->CreateShape(d);
    // The ball's underside starts 0.2 above the zone's top. The zone ends at y = -0.5, so the ball
    // has left it once its centre is below -1, long before the 60 steps are over.
    Actor* ball = S().CreateActor(true, At(0, 1.2f, 0), nullptr);
    ball->SetDamping(0, 0);
    Shape* ballShape = ball->CreateShape(Sphere(0.5f));
    std::vector<TouchStatus> seen;
    for (int i = 0; i < 60; ++i) {
        S().Step(0.02f);
        for (const Touch& t : S().TakeTouches()) {
            EXPECT_TRUE(t.trigger);
            EXPECT_EQ(t.a, trigger);
            EXPECT_EQ(t.b, ballShape);
            if (seen.empty() || seen.back() != t.status)
                seen.push_back(t.status);
        }
    }
    // The order has a single enter and a single leave: the ball crosses the zone once, without
    // being thrown back into it.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], TouchStatus::kEntered);
    EXPECT_EQ(seen[1], TouchStatus::kStaying);
    EXPECT_EQ(seen[2], TouchStatus::kLeft);
    // Fell straight through.
    EXPECT_LT(ball->GetGlobalPose().position.y, -2.0f);
}

TEST_F(KitTest, ReleasingATouchingShapeEndsThePairSilently) {
    Actor* floor = S().CreateActor(false, At(0, 0, 0), nullptr);
    floor->CreateShape(Box(10, 0.5f, 10));
    Actor* box = S().CreateActor(true, At(0, 1.0f, 0), nullptr);
    Shape* s = box->CreateShape(Box(0.5f, 0.5f, 0.5f));
    // The box starts exactly on the floor, its underside at 0.5, so a few steps are enough to make
    // the pair touch.
    for (int i = 0; i < 5; ++i)
        S().Step(0.02f);
    ASSERT_FALSE(S().TakeTouches().empty());
    // The pair ends because its shape is gone, not because the bodies parted. The Step that
    // follows gives a kLeft the chance to appear, and none may, since it would refer to a released
    // shape.
    box->ReleaseShape(s);
    EXPECT_TRUE(box->GetShapes().empty());
    S().Step(0.02f);
    EXPECT_TRUE(S().TakeTouches().empty());
    S().ReleaseActor(box);
    EXPECT_EQ(S().GetActorCount(), 1);
}

TEST_F(KitTest, BodiesWithOnlyTriggersStillFallAndMassClamps) {
    Actor* body = S().CreateActor(true, At(0, 0, 0), nullptr);
    ShapeDesc d = Sphere(0.5f);
    d.trigger = true;
    body->CreateShape(d);
    // In Bullet a mass of 0 marks a body that cannot move. Raising it to 1e-7 keeps this one
    // dynamic, which the fall in the next step confirms.
    body->SetMass(0.0f);
    EXPECT_FLOAT_EQ(body->GetMass(), 1e-7f);
    S().Step(0.1f);
    EXPECT_LT(body->GetGlobalPose().position.y, 0.0f);
    // Constrained on y: no fall.
    body->SetConstraints(kConstrainPositionY);
    // The step above left a downward speed. It is cleared so that the body starts the constrained
    // step at rest and only gravity could move it.
    body->SetLinearVelocity(Vec3{0, 0, 0});
    float y = body->GetGlobalPose().position.y;
    S().Step(0.1f);
    EXPECT_FLOAT_EQ(body->GetGlobalPose().position.y, y);
}

// A pellet 0.2 across at 300 m/s (6 m a step) against a wall 0.1 thick: a static wall stops it
// in both continuous modes; a wall on a dynamic body (its gravity off, heavy) or on a kinematic
// one only when the pellet sweeps against moving bodies too.
TEST_F(KitTest, ContinuousModesSweepAgainstStaticAndMovingWalls) {
    // In its first step the pellet goes from x = -5 to x = 1, while the wall fills only -0.05 to
    // 0.05. It overlaps the wall at neither end, so only a sweep along the path can find the hit.
    enum class Wall { kStatic, kDynamic, kKinematic };
    struct Case {
        Wall wall;
        int mode;
        bool stopped;
    };
    const Case cases[] = {
        {Wall::kStatic, kContinuousOff, false},
        {Wall::kStatic, kContinuousStatic, true},
        {Wall::kStatic, kContinuousAll, true},
        {Wall::kDynamic, kContinuousOff, false},
        {Wall::kDynamic, kContinuousStatic, false},
        {Wall::kDynamic, kContinuousAll, true},
        {Wall::kKinematic, kContinuousStatic, false},
        {Wall::kKinematic, kContinuousAll, true},
        {Wall::kStatic, 7, false}, // an unknown mode is off
    };
    for (const Case& c : cases) {
        auto scene = m_Kit->CreateScene();
        // The kinematic wall is also created as a dynamic body and then switched over; only the
        // static one is created with false.
        Actor* wall = scene->CreateActor(c.wall != Wall::kStatic, At(0, 0, 0), nullptr);
        wall->CreateShape(Box(0.05f, 4, 4));
        if (c.wall == Wall::kDynamic) {
            wall->SetMass(1.0e5f);
            wall->SetGravityEnabled(false);
        } else if (c.wall == Wall::kKinematic) {
            wall->SetKinematic(true);
        }
        Actor* pellet = scene->CreateActor(true, At(-5, 0, 0), nullptr);
        pellet->CreateShape(Sphere(0.1f));
        pellet->SetGravityEnabled(false);
        pellet->SetContinuous(c.mode);
        pellet->SetLinearVelocity(Vec3{300, 0, 0});
        for (int i = 0; i < 5; ++i)
            scene->Step(0.02f);
        // Read after the steps, because the hit may push a dynamic wall. Comparing with its
        // present position, and not with 0, still tells which side the pellet is on. Unhindered,
        // the pellet would be at x = 25 by now.
        const float wallX = wall->GetGlobalPose().position.x;
        EXPECT_EQ(pellet->GetGlobalPose().position.x < wallX, c.stopped)
            << int(c.wall) << " mode " << c.mode << " pellet " << pellet->GetGlobalPose().position.x
            << " wall " << wallX;
    }
}

} // namespace TARNWICK_TEST_UNIT
