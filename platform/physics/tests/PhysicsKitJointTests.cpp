// Joints of the physics kit on real Bullet scenes: limits, fixed links, springs, motors,
// breaking and the actors going away under a joint.
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kit_joint_tests {

using namespace physkit;

constexpr float kDt = 1.0f / 60.0f;

Pose At(float x, float y, float z) {
    Pose p;
    p.position = Vec3{x, y, z};
    return p;
}

ShapeDesc Box(float h) {
    ShapeDesc d;
    d.kind = ShapeKind::kBox;
    d.halfExtents = Vec3{h, h, h};
    return d;
}

float Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
Vec3 Sub(const Vec3& a, const Vec3& b) {
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

class KitJointTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Kit = CreateKit();
        ASSERT_NE(m_Kit, nullptr);
        m_Scene = m_Kit->CreateScene();
    }
    Actor* Body(float x, float y, float z) {
        Actor* a = m_Scene->CreateActor(true, At(x, y, z), nullptr);
        a->CreateShape(Box(0.1f));
        return a;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            m_Scene->Step(kDt);
    }
    Scene& S() { return *m_Scene; }
    std::unique_ptr<Kit> m_Kit;
    std::unique_ptr<Scene> m_Scene;
};

// A pendulum hinged to the world at the origin about z, starting level at (1, 0, 0): gravity
// swings it down a quarter turn unless the limit stops it.
TEST_F(KitJointTest, HingeLimitHoldsThePendulum) {
    struct Case {
        bool limited;
        float low, high;
        float lowestAngle; // the bob's angle below the level it must not pass (or must reach)
    } cases[] = {{true, -0.5f, 0.5f, -0.5f}, {false, 0.0f, 0.0f, -1.4f}};
    for (const Case& c : cases) {
        SetUp();
        Actor* bob = Body(1, 0, 0);
        JointDesc d;
        d.kind = JointKind::kRevolute;
        d.actors[0] = bob;
        d.localAnchor[0] = Vec3{-1, 0, 0};
        d.localAnchor[1] = Vec3{0, 0, 0};
        d.localAxis[0] = d.localAxis[1] = Vec3{0, 0, 1};
        d.localNormal[0] = d.localNormal[1] = Vec3{1, 0, 0};
        d.limitLow.value = c.low;
        d.limitHigh.value = c.high;
        d.revoluteFlags = c.limited ? 1u : 0u;
        Joint* j = S().CreateJoint(d);
        ASSERT_NE(j, nullptr);
        float lowest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Steps(1);
            Vec3 p = bob->GetGlobalPose().position;
            lowest = std::min(lowest, std::atan2(p.y, p.x));
            EXPECT_NEAR(Length(p), 1.0f, 0.02f);
        }
        if (c.limited)
            EXPECT_GT(lowest, c.lowestAngle - 0.08f);
        else
            EXPECT_LT(lowest, c.lowestAngle);
    }
}

TEST_F(KitJointTest, FixedJointKeepsTwoBodiesTogether) {
    S().SetGravity(Vec3{0, 0, 0});
    Actor* a = Body(0, 0, 0);
    Actor* b = Body(1, 0, 0);
    JointDesc d;
    d.kind = JointKind::kD6;
    d.actors[0] = a;
    d.actors[1] = b;
    d.localAnchor[0] = Vec3{0.5f, 0, 0};
    d.localAnchor[1] = Vec3{-0.5f, 0, 0};
    for (int i = 0; i < 3; ++i)
        d.linearMotion[i] = kMotionLocked;
    d.twistMotion = d.swing1Motion = d.swing2Motion = kMotionLocked;
    ASSERT_NE(S().CreateJoint(d), nullptr);
    b->SetLinearVelocity(Vec3{3, 1, 0});
    a->SetAngularVelocity(Vec3{0, 0, 2});
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        EXPECT_NEAR(Length(Sub(b->GetGlobalPose().position, a->GetGlobalPose().position)), 1.0f,
                    0.03f);
    }
    // Turned together: the same rotation on both.
    Quat qa = a->GetGlobalPose().rotation, qb = b->GetGlobalPose().rotation;
    float dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    EXPECT_GT(std::fabs(dot), 0.999f);
    // And they moved: the pair carried the push.
    EXPECT_GT(Length(a->GetGlobalPose().position), 0.5f);
}

TEST_F(KitJointTest, DistanceSpringPullsBackAndHardLimitHolds) {
    S().SetGravity(Vec3{0, 0, 0});
    struct Case {
        bool spring;
        Vec3 start, velocity;
    } cases[] = {{true, {3, 0, 0}, {0, 0, 0}}, {false, {1, 0, 0}, {4, 0, 0}}};
    for (const Case& c : cases) {
        SetUp();
        S().SetGravity(Vec3{0, 0, 0});
        Actor* body = Body(c.start.x, c.start.y, c.start.z);
        body->SetLinearVelocity(c.velocity);
        JointDesc d;
        d.kind = JointKind::kDistance;
        d.actors[0] = body;
        d.maxDistance = 1.0f;
        d.spring = 40.0f;
        d.damper = 4.0f;
        d.distanceFlags = c.spring ? 7u : 3u;
        ASSERT_NE(S().CreateJoint(d), nullptr);
        float farthest = 0.0f;
        for (int i = 0; i < 180; ++i) {
            Steps(1);
            farthest = std::max(farthest, Length(body->GetGlobalPose().position));
        }
        float end = Length(body->GetGlobalPose().position);
        if (c.spring) {
            EXPECT_LT(end, 1.2f); // pulled back from 3
        } else {
            EXPECT_LT(farthest, 1.15f); // the push out never takes it far past the limit
            EXPECT_LE(end, 1.05f);
        }
    }
}

TEST_F(KitJointTest, HingeMotorReachesItsSpeed) {
    S().SetGravity(Vec3{0, 0, 0});
    Actor* wheel = Body(0, 0, 0);
    JointDesc d;
    d.kind = JointKind::kRevolute;
    d.actors[0] = wheel;
    d.localAxis[0] = d.localAxis[1] = Vec3{0, 0, 1};
    d.motorVelocity = 2.0f;
    d.motorMaxForce = 100.0f;
    d.revoluteFlags = 2u;
    ASSERT_NE(S().CreateJoint(d), nullptr);
    Steps(60);
    Vec3 w = wheel->GetState().angularVelocity;
    EXPECT_NEAR(std::fabs(w.z), 2.0f, 0.05f);
    EXPECT_NEAR(w.x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.y, 0.0f, 1e-3f);
}

// A 1 kg box hung on the world by a fixed joint: its weight (9.81 N) breaks a weaker joint in
// the first step and never a stronger one.
TEST_F(KitJointTest, BreaksPastItsForceThresholdOnce) {
    struct Case {
        float maxForce;
        bool breaks;
    } cases[] = {{5.0f, true}, {20.0f, false}, {std::numeric_limits<float>::max(), false}};
    for (const Case& c : cases) {
        SetUp();
        Actor* box = Body(0, 0, 0);
        JointDesc d;
        d.kind = JointKind::kD6;
        d.actors[0] = box;
        for (int i = 0; i < 3; ++i)
            d.linearMotion[i] = kMotionLocked;
        d.twistMotion = d.swing1Motion = d.swing2Motion = kMotionLocked;
        d.maxForce = c.maxForce;
        d.userData = &d;
        Joint* j = S().CreateJoint(d);
        ASSERT_NE(j, nullptr);
        Steps(3);
        std::vector<BrokenJoint> broken = S().TakeBrokenJoints();
        if (c.breaks) {
            ASSERT_EQ(broken.size(), 1u);
            EXPECT_EQ(broken[0].joint, j);
            EXPECT_EQ(broken[0].joint->GetUserData(), &d);
            EXPECT_GT(broken[0].impulse, c.maxForce);
            EXPECT_EQ(j->GetState(), 2);
            EXPECT_FALSE(j->LoadFromDesc(d));
            Steps(30);
            EXPECT_LT(box->GetGlobalPose().position.y, -0.3f); // falls free
            EXPECT_TRUE(S().TakeBrokenJoints().empty());       // reported once
        } else {
            EXPECT_TRUE(broken.empty());
            EXPECT_EQ(j->GetState(), 1);
            Steps(60);
            EXPECT_NEAR(box->GetGlobalPose().position.y, 0.0f, 0.01f);
        }
        S().ReleaseJoint(j);
    }
}

TEST_F(KitJointTest, RefusedDescriptorsAndReleasedActors) {
    Actor* a = Body(0, 0, 0);
    Actor* b = Body(1, 0, 0);
    auto other = m_Kit->CreateScene();
    Actor* foreign = other->CreateActor(true, At(0, 0, 0), nullptr);
    JointDesc d;
    d.kind = JointKind::kRevolute;
    d.actors[0] = nullptr;
    EXPECT_EQ(S().CreateJoint(d), nullptr);
    d.actors[0] = a;
    d.actors[1] = a;
    EXPECT_EQ(S().CreateJoint(d), nullptr);
    d.actors[1] = foreign;
    EXPECT_EQ(S().CreateJoint(d), nullptr);
    d.actors[1] = b;
    d.localAnchor[1].y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(S().CreateJoint(d), nullptr);
    d.localAnchor[1].y = 0.0f;
    Joint* j = S().CreateJoint(d);
    ASSERT_NE(j, nullptr);

    JointDesc back;
    j->GetDesc(back);
    EXPECT_EQ(back.actors[1], b);
    back.kind = JointKind::kD6;
    EXPECT_FALSE(j->LoadFromDesc(back)); // another kind
    back.kind = JointKind::kRevolute;
    back.localAxis[0] = Vec3{0, 1, 0};
    EXPECT_TRUE(j->LoadFromDesc(back));
    j->GetDesc(back);
    EXPECT_EQ(back.localAxis[0].y, 1.0f);

    // The second body goes: the joint stays, broken, without a report, and steps go on.
    S().ReleaseActor(b);
    EXPECT_EQ(j->GetState(), 2);
    Steps(5);
    EXPECT_TRUE(S().TakeBrokenJoints().empty());
    S().ReleaseJoint(j);
    S().ReleaseJoint(j); // a second release finds nothing
}

} // namespace kit_joint_tests

namespace kit_joint_tests {

TEST_F(KitJointTest, HingeSpringPullsBack) {
    S().SetGravity(Vec3{0, 0, 0});
    Actor* door = Body(0, 0, 0);
    door->SetDamping(0.0f, 0.0f);
    JointDesc d;
    d.kind = JointKind::kRevolute;
    d.actors[0] = door;
    d.localAxis[0] = d.localAxis[1] = Vec3{0, 0, 1};
    d.spring = 0.05f;
    d.damper = 0.01f;
    d.revoluteFlags = 4u;
    ASSERT_NE(S().CreateJoint(d), nullptr);
    door->SetAngularVelocity(Vec3{0, 0, 2});
    Steps(300);
    Quat q = door->GetGlobalPose().rotation;
    EXPECT_LT(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))), 0.1f);
    EXPECT_LT(std::fabs(door->GetState().angularVelocity.z), 0.2f);
}

} // namespace kit_joint_tests

namespace kit_joint_tests {

// A body held at its place by a six-axis joint to the world, its angles free but driven: the
// drive turns it to the drive orientation, set at creation or afterwards.
TEST_F(KitJointTest, AngularDriveTurnsToTheDriveOrientation) {
    struct Case {
        bool later;
        float angle; // about the joint's x axis
    } cases[] = {{false, 0.5f}, {true, -0.4f}};
    for (const Case& c : cases) {
        SetUp();
        S().SetGravity(Vec3{0, 0, 0});
        Actor* body = Body(0, 0, 0);
        JointDesc d;
        d.kind = JointKind::kD6;
        d.actors[0] = body;
        d.localAxis[0] = d.localAxis[1] = Vec3{1, 0, 0};
        d.localNormal[0] = d.localNormal[1] = Vec3{0, 1, 0};
        for (int i = 0; i < 3; ++i)
            d.linearMotion[i] = kMotionLocked;
        d.twistDrive = JointDrive{1, 0.5f, 0.05f, 1000.0f};
        d.swingDrive = d.twistDrive;
        const Quat q{std::sin(c.angle / 2), 0, 0, std::cos(c.angle / 2)};
        if (!c.later)
            d.driveOrientation = q;
        Joint* j = S().CreateJoint(d);
        ASSERT_NE(j, nullptr);
        if (c.later)
            j->SetDriveOrientation(q);
        Steps(400);
        Quat r = body->GetGlobalPose().rotation;
        EXPECT_NEAR(2.0f * std::atan2(r.x, r.w), c.angle, 0.03f);
        EXPECT_NEAR(r.y, 0.0f, 0.01f);
        EXPECT_NEAR(r.z, 0.0f, 0.01f);
    }
}

// A body locked to the world at the origin, knocked 1 m off and turned a quarter turn: one step
// with projection puts it back within the projection distance (and, with mode 1, angle); without,
// the solver's correction leaves most of the error.
TEST_F(KitJointTest, ProjectionPutsADriftedBodyBackWithinItsDistanceAndAngle) {
    struct Case {
        int mode;
        bool distanceHeld, angleHeld;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    const float quarter = 0.70710678f;
    for (const Case& k : cases) {
        SetUp();
        S().SetGravity(Vec3{0, 0, 0});
        Actor* body = Body(0, 0, 0);
        JointDesc d;
        d.kind = JointKind::kD6;
        d.actors[0] = body;
        for (int i = 0; i < 3; ++i)
            d.linearMotion[i] = kMotionLocked;
        d.twistMotion = d.swing1Motion = d.swing2Motion = kMotionLocked;
        d.projectionMode = k.mode;
        d.projectionDistance = 0.1f;
        d.projectionAngle = 0.0872665f;
        ASSERT_NE(S().CreateJoint(d), nullptr);
        Pose off = At(1, 0, 0);
        off.rotation = Quat{0, 0, quarter, quarter};
        body->SetGlobalPose(off);
        Steps(1);
        const Pose p = body->GetGlobalPose();
        const float distance = Length(p.position);
        const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(p.rotation.w)));
        if (k.distanceHeld)
            EXPECT_LE(distance, 0.1f + 1e-3f) << k.mode;
        else
            EXPECT_GT(distance, 0.3f) << k.mode;
        if (k.angleHeld)
            EXPECT_LE(angle, 0.0872665f + 1e-3f) << k.mode;
        else
            EXPECT_GT(angle, 0.5f) << k.mode;
    }
}

} // namespace kit_joint_tests
