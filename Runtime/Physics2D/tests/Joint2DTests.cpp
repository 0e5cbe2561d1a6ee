// 2D joints on a real Box2D world: swapped hinge limits, the same-body warning, a distance
// joint that only keeps bodies from parting, the wheel that needs a connected body, the
// clamps, and joints the library destroys with a body.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Physics2D/Joint2D.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class Joint2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&Physics2DModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetPhysics2DManager(), nullptr);
    }
    void TearDown() override { m_World.reset(); }

    static Transform& Tr(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    template <class C> static C* Of(GameObject* go) {
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    // A floating body (no gravity) with a circle, and optionally a joint.
    static GameObject* Floating(const char* name, const Vector2f& at) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        Tr(go).SetPosition(Vector3f(at.x, at.y, 0));
        AddComponentByName(*go, "CircleCollider2D", nullptr);
        AddComponentByName(*go, "Rigidbody2D", nullptr);
        Of<Rigidbody2D>(go)->SetGravityScale(0.0f);
        return go;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    static float DistanceFromOrigin(GameObject* go) {
        const Vector3f p = Tr(go).GetPosition();
        return std::sqrt(p.x * p.x + p.y * p.y);
    }

    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(Joint2DTest, HingeLimitsGivenUpsideDownAreSwapped) {
    GameObject* go = Floating("door", Vector2f(1, 0));
    AddComponentByName(*go, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(go);
    ASSERT_NE(hinge, nullptr);
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    // Pinned to the world point (0, 0): the anchor sits at the body's centre, one unit away.
    hinge->SetAnchor(Vector2f(-1, 0));
    hinge->SetLimits(JointAngleLimit2D{90.0f, -90.0f});
    hinge->SetUseLimits(true);
    hinge->SetMotor(JointMotor2D{360.0f, 10000.0f});
    hinge->SetUseMotor(true);
    Steps(120);
    EXPECT_NEAR(hinge->GetJointAngle(), 90.0f, 2.0f);
    EXPECT_NEAR(DistanceFromOrigin(go), 1.0f, 0.02f);
    hinge->SetMotor(JointMotor2D{-360.0f, 10000.0f});
    Steps(120);
    EXPECT_NEAR(hinge->GetJointAngle(), -90.0f, 2.0f);
}

TEST_F(Joint2DTest, MovingAHingedBodyKeepsItsReferenceAngle) {
    GameObject* go = Floating("lid", Vector2f(1, 0));
    AddComponentByName(*go, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(go);
    hinge->SetAnchor(Vector2f(-1, 0));
    hinge->SetLimits(JointAngleLimit2D{-10.0f, 10.0f});
    hinge->SetUseLimits(true);
    // Turned by script a quarter round and moved: the joint is made again with the old
    // reference angle, so the limits still hold about the first rest angle.
    Tr(go).SetPosition(Vector3f(0, 1, 0));
    Tr(go).SetRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    // (The library measures the other body's turn less this one's.)
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    EXPECT_NEAR(hinge->GetJointAngle(), -90.0f, 0.5f);
    Steps(120);
    EXPECT_NEAR(hinge->GetJointAngle(), -10.0f, 3.0f);
}

TEST_F(Joint2DTest, AHingeKeepsItsReferenceAngleWhenTheBodyItHoldsIsSwitchedOffAndOn) {
    // A motor turns the lid about its hinge on the box; then the box is switched off, which
    // takes the library joint with its body, and on again. The hinge made again measures the
    // turn it measured before; once the box's body is destroyed, the hinge starts afresh.
    GameObject* box = Floating("box", Vector2f(0, 0));
    GameObject* lid = Floating("lid", Vector2f(1, 0));
    AddComponentByName(*lid, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(lid);
    hinge->SetConnectedRigidBody(Of<Rigidbody2D>(box)->GetInstanceID());
    hinge->SetAnchor(Vector2f(-1, 0));
    hinge->SetMotor(JointMotor2D{360.0f, 10000.0f});
    hinge->SetUseMotor(true);
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    Steps(15);
    const float turned = hinge->GetJointAngle();
    ASSERT_GT(std::fabs(turned), 20.0f);
    box->Deactivate(kNormalDeactivate);
    EXPECT_EQ(hinge->GetLibraryJoint(), nullptr);
    box->Activate();
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    EXPECT_NEAR(hinge->GetJointAngle(), turned, 0.5f);
    DestroyObjectHighLevel(box);
    hinge->SetConnectedRigidBody(0);
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    EXPECT_NEAR(hinge->GetJointAngle(), 0.0f, 0.5f);
}

// A hierarchy switched off and on, its objects awoken in the order given and its children in
// either order: a hinge awoken before the box's rigid body makes the box's body itself, and
// is made once, between the two new bodies.
TEST_F(Joint2DTest, AJointAwokenBeforeItsConnectedBodyMakesThatBody) {
    for (bool lidFirst : {true, false}) {
        GameObject* rig = CreateGameObject("rig", "Transform", nullptr);
        GameObject* lid = Floating("lid", Vector2f(1, 0));
        GameObject* box = Floating("box", Vector2f(0, 0));
        Tr(lidFirst ? lid : box).SetParent(&Tr(rig));
        Tr(lidFirst ? box : lid).SetParent(&Tr(rig));
        AddComponentByName(*lid, "HingeJoint2D", nullptr);
        auto* hinge = Of<HingeJoint2D>(lid);
        hinge->SetConnectedRigidBody(Of<Rigidbody2D>(box)->GetInstanceID());
        ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
        for (int round = 0; round < 2; ++round) {
            rig->Deactivate(kNormalDeactivate);
            EXPECT_EQ(hinge->GetLibraryJoint(), nullptr);
            {
                // Awoken in the order given: the lid's hinge may come before the box's body.
                NullPersistentManagerHooks inOrder;
                ScopedServiceInstall<PersistentManagerHooks> installed(PersistentManagerHooksSlot(),
                                                                       inOrder);
                rig->Activate();
            }
            b2Joint* joint = hinge->GetLibraryJoint();
            ASSERT_NE(joint, nullptr) << round << lidFirst;
            EXPECT_EQ(joint->GetBodyA(), Of<Rigidbody2D>(lid)->GetBody());
            EXPECT_EQ(joint->GetBodyB(), Of<Rigidbody2D>(box)->GetBody());
            // One library joint on each body: none was made twice.
            int joints = 0;
            for (b2JointEdge* e = Of<Rigidbody2D>(box)->GetBody()->GetJointList(); e; e = e->next)
                ++joints;
            EXPECT_EQ(joints, 1) << round;
        }
    }
}

TEST_F(Joint2DTest, ScalingTheConnectedBodyMovesTheHingePointOnIt) {
    // The lid's centre hangs from the point (1, 0) of a kinematic box; the box grown twice as
    // wide carries that point to (2, 0), and the lid follows once the hinge is made again.
    GameObject* box = Floating("box", Vector2f(0, 0));
    Of<Rigidbody2D>(box)->SetIsKinematic(true);
    GameObject* lid = Floating("lid", Vector2f(1, 0));
    AddComponentByName(*lid, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(lid);
    hinge->SetConnectedRigidBody(Of<Rigidbody2D>(box)->GetInstanceID());
    hinge->SetAnchor(Vector2f(0, 0));
    hinge->SetConnectedAnchor(Vector2f(1, 0));
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    Steps(30);
    EXPECT_NEAR(Tr(lid).GetPosition().x, 1.0f, 0.02f);
    Tr(box).SetLocalScale(Vector3f(2, 1, 1));
    Steps(120);
    EXPECT_NEAR(Tr(lid).GetPosition().x, 2.0f, 0.02f);
    EXPECT_NEAR(Tr(lid).GetPosition().y, 0.0f, 0.02f);
}

TEST_F(Joint2DTest, ABodyPoseResetPutsItAtRestAtTheOriginWithItsJointKept) {
    GameObject* go = Floating("swing", Vector2f(1, 0));
    AddComponentByName(*go, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(go);
    hinge->SetAnchor(Vector2f(-1, 0));
    auto* body = Of<Rigidbody2D>(go);
    body->SetVelocity(Vector2f(0, 5));
    Steps(5);
    body->ResetBodyPose();
    const b2Body* library = body->GetBody();
    EXPECT_EQ(library->GetPosition().x, 0.0f);
    EXPECT_EQ(library->GetPosition().y, 0.0f);
    EXPECT_EQ(library->GetAngle(), 0.0f);
    EXPECT_EQ(library->GetLinearVelocity().LengthSquared(), 0.0f);
    EXPECT_EQ(library->GetAngularVelocity(), 0.0f);
    // Made again, the hinge still pins the body one unit from the world origin.
    ASSERT_NE(hinge->GetLibraryJoint(), nullptr);
    Steps(120);
    EXPECT_NEAR(DistanceFromOrigin(go), 1.0f, 0.05f);
}

TEST_F(Joint2DTest, AJointOnItsOwnBodyWarnsAndMakesNothing) {
    GameObject* go = Floating("self", Vector2f(0, 0));
    AddComponentByName(*go, "HingeJoint2D", nullptr);
    auto* hinge = Of<HingeJoint2D>(go);
    EngineLogCapture log;
    hinge->SetConnectedRigidBody(Of<Rigidbody2D>(go)->GetInstanceID());
    EXPECT_EQ(hinge->GetLibraryJoint(), nullptr);
    const auto logs = log.Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message, "Cannot create 2D joint on 'self' as it connects to itself.\n");
    EXPECT_EQ(logs[0].instanceID, hinge->GetInstanceID());
}

TEST_F(Joint2DTest, MaxDistanceOnlyLetsBodiesApproachButNotPart) {
    for (bool maxOnly : {true, false}) {
        SCOPED_TRACE(maxOnly);
        GameObject* go = Floating("bob", Vector2f(2, 0));
        AddComponentByName(*go, "DistanceJoint2D", nullptr);
        auto* joint = Of<DistanceJoint2D>(go);
        joint->SetDistance(2.0f);
        joint->SetMaxDistanceOnly(maxOnly);
        ASSERT_NE(joint->GetLibraryJoint(), nullptr);
        // Towards the anchor at the origin.
        Of<Rigidbody2D>(go)->SetVelocity(Vector2f(-3, 0));
        Steps(20);
        if (maxOnly)
            EXPECT_LT(DistanceFromOrigin(go), 1.5f);
        else
            EXPECT_NEAR(DistanceFromOrigin(go), 2.0f, 0.02f);
        // Away from it: held at the length either way.
        Tr(go).SetPosition(Vector3f(1.5f, 0, 0));
        Of<Rigidbody2D>(go)->SetVelocity(Vector2f(6, 1));
        Steps(30);
        EXPECT_LT(DistanceFromOrigin(go), 2.02f);
        DestroyObjectHighLevel(go);
    }
}

TEST_F(Joint2DTest, WheelsNeedAConnectedBodyAndClampsHold) {
    GameObject* car = Floating("car", Vector2f(0, 0));
    AddComponentByName(*car, "WheelJoint2D", nullptr);
    auto* wheel = Of<WheelJoint2D>(car);
    EXPECT_EQ(wheel->GetLibraryJoint(), nullptr);
    GameObject* tyre = Floating("tyre", Vector2f(0, -1));
    wheel->SetConnectedRigidBody(Of<Rigidbody2D>(tyre)->GetInstanceID());
    EXPECT_NE(wheel->GetLibraryJoint(), nullptr);
    // The library destroys the joint with the connected body; the component forgets it.
    DestroyObjectHighLevel(Of<Rigidbody2D>(tyre), true);
    EXPECT_EQ(wheel->GetLibraryJoint(), nullptr);
    DestroyObjectHighLevel(wheel);

    GameObject* go = Floating("spring", Vector2f(3, 0));
    AddComponentByName(*go, "SpringJoint2D", nullptr);
    auto* spring = Of<SpringJoint2D>(go);
    EXPECT_EQ(spring->GetDistance(), 1.0f);
    EXPECT_EQ(spring->GetDampingRatio(), 0.0f);
    EXPECT_EQ(spring->GetFrequency(), 1.0f);
    spring->SetSpring(-1.0f, 2.0f, -3.0f);
    EXPECT_EQ(spring->GetDistance(), 0.005f);
    EXPECT_EQ(spring->GetDampingRatio(), 1.0f);
    EXPECT_EQ(spring->GetFrequency(), 0.0f);
    spring->SetSpring(3.0f, 0.5f, 2e6f);
    EXPECT_EQ(spring->GetFrequency(), 1000000.0f);
    // Anchors that are not finite become (0, 0).
    spring->SetAnchor(Vector2f(std::nanf(""), 1.0f));
    EXPECT_EQ(spring->GetAnchor().x, 0.0f);
    EXPECT_EQ(spring->GetAnchor().y, 0.0f);
    EXPECT_NE(spring->GetLibraryJoint(), nullptr);
}

} // namespace
