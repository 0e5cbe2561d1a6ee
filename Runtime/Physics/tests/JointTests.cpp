// 3D joints on real Bullet bodies: the hinge limits' clamp, log and swap, the break thresholds
// the kit receives, the spring's distances, the automatic connected anchor, a fixed joint
// holding a body up, a hinge motor's speed, and breaking with its message and destruction.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics/Joints.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace joint_tests {

constexpr int kJointProbeClassID = 97; // an ID no module of this world registers
std::vector<float> g_Breaks;
// The joints whose instance IDs are listed here that still exist, at each break message.
std::vector<int> g_WatchedJoints;
std::vector<int> g_LiveJointsAtBreak;

class JointProbe : public Component {
public:
    JointProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kJointProbeClassID; }
};

void RecordBreak(Object*, int, MessageData& data) {
    g_Breaks.push_back(data.GetFloat());
    int live = 0;
    for (int id : g_WatchedJoints)
        live += ResolveInstanceID(id) != nullptr ? 1 : 0;
    g_LiveJointsAtBreak.push_back(live);
}

constexpr float kPi = 3.1415927f;
const char* const kHingeMessage =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

class JointTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Breaks.clear();
        g_WatchedJoints.clear();
        g_LiveJointsAtBreak.clear();
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        options.registerClasses = [] {
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kJointProbeClassID, ClassID_Component, "JointProbe", sizeof(JointProbe),
                            &ProduceObject<JointProbe>, false);
        };
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kJointProbeClassID, EngineMessages::kOnJointBreak, &RecordBreak);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i)
            m_Manager->FixedUpdate();
    }
    static Transform& T(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    template <class C> static C* Get(GameObject* go) {
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    // A 1 kg sphere body at `at`, with the joint of class `joint` when one is named.
    static GameObject* Body(const char* name, const Vector3f& at, const char* joint = nullptr) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        T(go).SetPosition(at);
        AddComponentByName(*go, "SphereCollider", nullptr);
        AddComponentByName(*go, "Rigidbody", nullptr);
        if (joint != nullptr)
            AddComponentByName(*go, joint, nullptr);
        return go;
    }
    static physkit::JointDesc DescOf(const Joint& joint) {
        physkit::JointDesc d;
        EXPECT_NE(joint.GetKitJoint(), nullptr);
        if (joint.GetKitJoint() != nullptr)
            joint.GetKitJoint()->GetDesc(d);
        return d;
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(JointTest, HingeLimitsAreClampedLoggedAndSwapped) {
    struct Case {
        float min, max;
        int logs;
        float low, high; // radians in the kit
    } cases[] = {
        {-400.0f, 30.0f, 1, -2 * kPi, 30.0f / 180.0f * kPi},
        {-400.0f, 500.0f, 2, -2 * kPi, 2 * kPi},
        {90.0f, -90.0f, 0, -kPi / 2, kPi / 2},
        {-45.0f, 45.0f, 0, -kPi / 4, kPi / 4},
    };
    for (const Case& c : cases) {
        EngineLogCapture logs;
        GameObject* go = Body("hinge", Vector3f(0, 0, 0), "HingeJoint");
        auto* hinge = Get<HingeJoint>(go);
        JointLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        hinge->SetUseLimits(true);
        hinge->SetLimits(limits);
        EXPECT_EQ(logs.CountExact(kHingeMessage), c.logs) << c.min << " " << c.max;
        physkit::JointDesc d = DescOf(*hinge);
        EXPECT_EQ(d.kind, physkit::JointKind::kRevolute);
        EXPECT_NEAR(d.limitLow.value, c.low, 1e-5f);
        EXPECT_NEAR(d.limitHigh.value, c.high, 1e-5f);
        EXPECT_EQ(d.revoluteFlags, 1u);
        // The component keeps what it was given.
        EXPECT_EQ(hinge->GetLimits().min, c.min);
        DestroyObjectHighLevel(go);
    }
}

TEST_F(JointTest, InfiniteBreakThresholdsReachTheKitAsTheLargestFloat) {
    GameObject* go = Body("fixed", Vector3f(0, 0, 0), "FixedJoint");
    auto* joint = Get<FixedJoint>(go);
    physkit::JointDesc d = DescOf(*joint);
    EXPECT_EQ(d.maxForce, 3.40282347e+38f);
    EXPECT_EQ(d.maxTorque, 3.40282347e+38f);
    EXPECT_EQ(d.userData, joint);
    EXPECT_EQ(d.actors[0], Get<Rigidbody>(go)->GetActor());
    EXPECT_EQ(d.actors[1], nullptr);
    for (int m : d.linearMotion)
        EXPECT_EQ(m, physkit::kMotionLocked);
    joint->SetBreakForce(12.5f);
    EXPECT_EQ(DescOf(*joint).maxForce, 12.5f);
    EXPECT_EQ(DescOf(*joint).maxTorque, 3.40282347e+38f);
}

TEST_F(JointTest, SpringDistancesAreOrderedAndItPullsBack) {
    GameObject* go = Body("spring", Vector3f(3, 0, 0), "SpringJoint");
    Get<Rigidbody>(go)->SetUseGravity(false);
    auto* spring = Get<SpringJoint>(go);
    EXPECT_EQ(spring->GetSpring(), 2.0f);
    EXPECT_EQ(spring->GetMaxDistance(), 0.5f);
    spring->SetMinDistance(3.0f);
    spring->SetMaxDistance(1.0f);
    physkit::JointDesc d = DescOf(*spring);
    EXPECT_EQ(d.minDistance, 1.0f);
    EXPECT_EQ(d.maxDistance, 3.0f);
    EXPECT_EQ(d.distanceFlags & 7u, 7u);

    // Anchored to the world at the origin, 3 m out; a spring allowing 0..1 m pulls it in.
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(Vector3f(0, 0, 0));
    spring->SetMinDistance(0.0f);
    spring->SetMaxDistance(1.0f);
    spring->SetSpring(40.0f);
    spring->SetDamper(4.0f);
    Step(150);
    EXPECT_LT(Magnitude(T(go).GetPosition()), 1.3f);
}

TEST_F(JointTest, AutomaticConnectedAnchorAndOwnBodyRefused) {
    GameObject* other = Body("other", Vector3f(2, 0, 0));
    GameObject* go = CreateGameObject("hinge", "Transform", nullptr);
    AddComponentByName(*go, "SphereCollider", nullptr);
    AddComponentByName(*go, "Rigidbody", nullptr);
    AddComponentByName(*go, "HingeJoint", nullptr);
    auto* hinge = Get<HingeJoint>(go);
    hinge->SetAnchor(Vector3f(0.5f, 0, 0));
    hinge->SetConnectedBody(Get<Rigidbody>(other)->GetInstanceID());
    // The anchor in the connected body's space.
    EXPECT_NEAR(hinge->GetConnectedAnchor().x, -1.5f, 1e-5f);
    physkit::JointDesc d = DescOf(*hinge);
    EXPECT_EQ(d.actors[1], Get<Rigidbody>(other)->GetActor());
    EXPECT_NEAR(d.localAnchor[1].x, -1.5f, 1e-5f);

    // Its own body is never the connected one.
    hinge->SetConnectedBody(Get<Rigidbody>(go)->GetInstanceID());
    EXPECT_EQ(hinge->GetConnectedBody(), 0);
    // Without a connected body the connected anchor is the world anchor.
    EXPECT_NEAR(hinge->GetConnectedAnchor().x, 0.5f, 1e-5f);
    EXPECT_EQ(DescOf(*hinge).actors[1], nullptr);
}

TEST_F(JointTest, FixedJointHoldsItsBodyAgainstGravity) {
    struct Case {
        const char* joint;
        float drop; // how far the body may fall in 60 steps
    } cases[] = {{"FixedJoint", 0.02f}, {nullptr, -1.0f}};
    for (const Case& c : cases) {
        GameObject* go = Body("held", Vector3f(0, 5, 0), c.joint);
        Step(60);
        float fallen = 5.0f - T(go).GetPosition().y;
        if (c.drop > 0)
            EXPECT_LT(fallen, c.drop);
        else
            EXPECT_GT(fallen, 1.0f); // the control: without the joint it falls
        DestroyObjectHighLevel(go);
    }
}

TEST_F(JointTest, HingeMotorReachesItsSpeed) {
    GameObject* go = Body("wheel", Vector3f(0, 0, 0), "HingeJoint");
    Get<Rigidbody>(go)->SetUseGravity(false);
    Get<Rigidbody>(go)->SetAngularDrag(0.0f);
    auto* hinge = Get<HingeJoint>(go);
    hinge->SetAxis(Vector3f(0, 0, 1));
    JointMotor motor;
    motor.targetVelocity = 90.0f; // degrees a second
    motor.force = 50.0f;
    hinge->SetMotor(motor);
    hinge->SetUseMotor(true);
    Step(60);
    EXPECT_NEAR(std::fabs(Get<Rigidbody>(go)->GetAngularVelocity().z), kPi / 2, 0.05f);
}

TEST_F(JointTest, BreakingSendsTheMessageAndDestroysTheJoint) {
    struct Case {
        float breakForce;
        bool breaks;
    } cases[] = {{5.0f, true}, {50.0f, false}};
    for (const Case& c : cases) {
        g_Breaks.clear();
        GameObject* go = Body("hung", Vector3f(0, 5, 0), "FixedJoint");
        AddComponentByName(*go, "JointProbe", nullptr);
        auto* joint = Get<FixedJoint>(go);
        joint->SetBreakForce(c.breakForce);
        const int id = joint->GetInstanceID();
        Step(5);
        if (c.breaks) {
            ASSERT_EQ(g_Breaks.size(), 1u);
            EXPECT_GT(g_Breaks[0], c.breakForce);
            EXPECT_EQ(Get<FixedJoint>(go), nullptr);
            EXPECT_EQ(ResolveInstanceID(id), nullptr);
            Step(30);
            EXPECT_LT(T(go).GetPosition().y, 4.5f); // falls once free
            EXPECT_EQ(g_Breaks.size(), 1u);
        } else {
            EXPECT_TRUE(g_Breaks.empty());
            EXPECT_EQ(Get<FixedJoint>(go), joint);
        }
        DestroyObjectHighLevel(go);
    }
}

TEST_F(JointTest, EachBrokenJointGoesBeforeTheNextHearsItsBreak) {
    // Two joints that break in the same step: the second message comes after the first
    // joint is gone.
    GameObject* first = Body("first", Vector3f(0, 5, 0), "FixedJoint");
    GameObject* second = Body("second", Vector3f(3, 5, 0), "FixedJoint");
    for (GameObject* go : {first, second}) {
        AddComponentByName(*go, "JointProbe", nullptr);
        Get<FixedJoint>(go)->SetBreakForce(5.0f);
        g_WatchedJoints.push_back(Get<FixedJoint>(go)->GetInstanceID());
    }
    Step(5);
    EXPECT_EQ(g_LiveJointsAtBreak, (std::vector<int>{2, 1}));
    EXPECT_EQ(Get<FixedJoint>(first), nullptr);
    EXPECT_EQ(Get<FixedJoint>(second), nullptr);
}

TEST_F(JointTest, ConfigurableAndCharacterJointsStartFromTheirResetValues) {
    GameObject* go = Body("configurable", Vector3f(0, 0, 0), "ConfigurableJoint");
    auto* cj = Get<ConfigurableJoint>(go);
    EXPECT_EQ(cj->m_XMotion, 2);
    EXPECT_EQ(cj->m_XDrive.maximumForce, 3.40282347e+38f);
    EXPECT_EQ(cj->m_ProjectionAngle, 5.0f);
    EXPECT_EQ(cj->GetSecondaryAxis().y, 1.0f);
    // Locked on all six axes, it holds the body like a fixed joint.
    cj->m_XMotion = cj->m_YMotion = cj->m_ZMotion = 0;
    cj->m_AngularXMotion = cj->m_AngularYMotion = cj->m_AngularZMotion = 0;
    cj->m_LowAngularXLimit.limit = 30.0f;
    cj->m_HighAngularXLimit.limit = -30.0f;
    cj->Create();
    physkit::JointDesc d = DescOf(*cj);
    EXPECT_NEAR(d.twistLow.value, -kPi / 6, 1e-5f); // swapped whole
    EXPECT_NEAR(d.twistHigh.value, kPi / 6, 1e-5f);
    Step(60);
    EXPECT_NEAR(T(go).GetPosition().y, 0.0f, 0.02f);

    GameObject* limb = Body("limb", Vector3f(0, 0, 0), "CharacterJoint");
    auto* ch = Get<CharacterJoint>(limb);
    EXPECT_EQ(ch->GetLowTwistLimit().limit, -20.0f);
    EXPECT_EQ(ch->GetHighTwistLimit().limit, 70.0f);
    SoftJointLimit swing{200.0f, 0, 0, 0};
    ch->SetSwing1Limit(swing);
    ch->CheckConsistency();
    EXPECT_EQ(ch->GetSwing1Limit().limit, 180.0f);
    physkit::JointDesc cd = DescOf(*ch);
    EXPECT_EQ(cd.twistMotion, physkit::kMotionLimited);
    EXPECT_EQ(cd.linearMotion[1], physkit::kMotionLocked);
    EXPECT_NEAR(cd.twistLow.value, -20.0f / 180.0f * kPi, 1e-5f);
}

TEST_F(JointTest, HingeBytesFollowTheFieldOrder) {
    GameObject* go = Body("hinge", Vector3f(0, 0, 0), "HingeJoint");
    auto* hinge = Get<HingeJoint>(go);
    JointLimits limits;
    limits.min = -10.0f;
    limits.max = 20.0f;
    limits.minBounce = 0.25f;
    limits.maxBounce = 0.5f;
    hinge->SetLimits(limits);
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    hinge->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // The tail: limits (min, max, minBounce, maxBounce), break force, torque, collision, with
    // nothing after the last byte; before it, the limits' switch aligned to 4.
    ASSERT_GE(bytes.size(), 29u);
    EXPECT_EQ(bytes.size() % 4, 1u);
    EXPECT_EQ(bytes[bytes.size() - 29], 0); // m_UseLimits
    const std::uint8_t* tail = bytes.data() + bytes.size() - 25;
    float f[6];
    std::memcpy(f, tail, sizeof f);
    EXPECT_EQ(f[0], -10.0f);
    EXPECT_EQ(f[1], 20.0f);
    EXPECT_EQ(f[2], 0.25f);
    EXPECT_EQ(f[3], 0.5f);
    EXPECT_TRUE(std::isinf(f[4]));
    EXPECT_TRUE(std::isinf(f[5]));
    EXPECT_EQ(tail[24], 0);
}

TEST_F(JointTest, HingeSpringPullsBackToItsTarget) {
    struct Case {
        bool spring;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        GameObject* go = Body("door", Vector3f(0, 0, 0), "HingeJoint");
        Get<Rigidbody>(go)->SetUseGravity(false);
        Get<Rigidbody>(go)->SetAngularDrag(0.0f);
        auto* hinge = Get<HingeJoint>(go);
        hinge->SetAxis(Vector3f(0, 0, 1));
        JointSpring spring;
        spring.spring = 5.0f;
        spring.damper = 1.0f;
        hinge->SetSpring(spring);
        hinge->SetUseSpring(c.spring);
        Get<Rigidbody>(go)->SetAngularVelocity(Vector3f(0, 0, 2));
        Step(200);
        const Quaternionf q = T(go).GetRotation();
        const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
        if (c.spring) {
            EXPECT_LT(angle, 0.1f);
            EXPECT_LT(std::fabs(Get<Rigidbody>(go)->GetAngularVelocity().z), 0.2f);
        } else {
            EXPECT_NEAR(Get<Rigidbody>(go)->GetAngularVelocity().z, 2.0f, 0.05f); // free
        }
        DestroyObjectHighLevel(go);
    }
}

TEST_F(JointTest, DeactivationReleasesAndActivationRemakes) {
    GameObject* other = Body("other", Vector3f(2, 0, 0));
    GameObject* go = Body("hinge", Vector3f(0, 0, 0), "HingeJoint");
    auto* hinge = Get<HingeJoint>(go);
    hinge->SetConnectedBody(Get<Rigidbody>(other)->GetInstanceID());
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    go->Deactivate(kNormalDeactivate);
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    go->Activate();
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    // An inactive connected body leaves the joint on the world.
    other->Deactivate(kNormalDeactivate);
    hinge->Create();
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    EXPECT_EQ(DescOf(*hinge).actors[1], nullptr);
    // A degenerate axis stands for x; changing it keeps the anchors.
    hinge->SetAnchor(Vector3f(0, 0.5f, 0));
    hinge->SetAxis(Vector3f(0, 0, 0));
    physkit::JointDesc d = DescOf(*hinge);
    EXPECT_NEAR(d.localAxis[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(d.localAnchor[0].y, 0.5f, 1e-6f);
    Step(3);
}

TEST_F(JointTest, SwappedBodiesKeepEachFrameWithItsActor) {
    GameObject* other = Body("other", Vector3f(2, 0, 0));
    GameObject* go = Body("configurable", Vector3f(0, 0, 0), "ConfigurableJoint");
    auto* cj = Get<ConfigurableJoint>(go);
    cj->SetAnchor(Vector3f(1, 0, 0));
    cj->SetConnectedBody(Get<Rigidbody>(other)->GetInstanceID());
    physkit::JointDesc plain = DescOf(*cj);
    EXPECT_EQ(plain.actors[0], Get<Rigidbody>(go)->GetActor());
    EXPECT_NEAR(plain.localAnchor[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(plain.localAnchor[1].x, -1.0f, 1e-5f);
    cj->m_SwapBodies = true;
    cj->Create();
    physkit::JointDesc swapped = DescOf(*cj);
    EXPECT_EQ(swapped.actors[0], Get<Rigidbody>(other)->GetActor());
    EXPECT_EQ(swapped.actors[1], Get<Rigidbody>(go)->GetActor());
    EXPECT_NEAR(swapped.localAnchor[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(swapped.localAnchor[0].x, -1.0f, 1e-5f);
    // An anchor change keeps the sides where they are.
    cj->SetAnchor(Vector3f(0.5f, 0, 0));
    swapped = DescOf(*cj);
    EXPECT_NEAR(swapped.localAnchor[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(swapped.localAnchor[0].x, -1.5f, 1e-5f);
    Step(3);
}

// A configurable joint locked to the world, its body knocked 1 m away: with projection (mode 2,
// 0.1) one fixed step puts it back within the projection distance; without, it is still far.
TEST_F(JointTest, ConfigurableProjectionPutsADriftedBodyBack) {
    for (int mode : {0, 2}) {
        GameObject* go = Body("projected", Vector3f(float(mode) * 10, 0, 0), "ConfigurableJoint");
        auto* cj = Get<ConfigurableJoint>(go);
        cj->m_XMotion = cj->m_YMotion = cj->m_ZMotion = 0;
        cj->m_AngularXMotion = cj->m_AngularYMotion = cj->m_AngularZMotion = 0;
        cj->m_ProjectionMode = mode;
        cj->m_ProjectionDistance = 0.1f;
        cj->Create();
        EXPECT_EQ(DescOf(*cj).projectionMode, mode);
        const Vector3f anchor = T(go).GetPosition();
        Get<Rigidbody>(go)->SetPosition(anchor + Vector3f(1, 0, 0));
        Step(1);
        const Vector3f d = T(go).GetPosition() - anchor;
        const float off = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (mode == 0)
            EXPECT_GT(off, 0.3f);
        else
            EXPECT_LE(off, 0.1f + 1e-3f);
    }
}

// The rotation drive mode replaces the kit's six-axis flags on every creation, and a joint set
// up in world space keeps its axes where the world has them when its body turns.
TEST_F(JointTest, ConfigurableDriveFlagsAndWorldSpaceAxes) {
    GameObject* go = Body("configurable", Vector3f(0, 0, 0), "ConfigurableJoint");
    auto* cj = Get<ConfigurableJoint>(go);
    cj->m_RotationDriveMode = 1;
    cj->Create();
    EXPECT_EQ(DescOf(*cj).d6Flags, 1u);
    cj->m_RotationDriveMode = 0;
    cj->Create();
    EXPECT_EQ(DescOf(*cj).d6Flags, 0u) << "the read-back slerp flag is cleared";

    struct Case {
        bool worldSpace;
        Vector3f worldAxis; // the world side's axis after a quarter turn about y
    };
    const Case cases[] = {{true, Vector3f(1, 0, 0)}, {false, Vector3f(0, 0, -1)}};
    for (const Case& c : cases) {
        GameObject* turned = Body("turned", Vector3f(5, 0, 0));
        T(turned).SetRotation(
            Quaternionf(0, 0.70710678f, 0, 0.70710678f)); // a quarter turn about y
        auto* joint = static_cast<ConfigurableJoint*>(
            AddComponentByName(*turned, "ConfigurableJoint", nullptr));
        // Adding it made a kit joint already: the setting reaches the frames at a new creation.
        joint->m_ConfiguredInWorldSpace = c.worldSpace;
        joint->ReleaseKitJoint();
        joint->Create();
        const physkit::JointDesc d = DescOf(*joint);
        EXPECT_NEAR(d.localAxis[1].x, c.worldAxis.x, 1e-5f) << c.worldSpace;
        EXPECT_NEAR(d.localAxis[1].z, c.worldAxis.z, 1e-5f) << c.worldSpace;
    }
}

// A fixed joint serializes only its connected body, so its anchor and axis stay at their reset
// values whatever was set before the write; the drives' node carries version 2.
TEST_F(JointTest, FixedJointFramesAreNotStoredAndDrivesAreVersionTwo) {
    GameObject* go = Body("fixed", Vector3f(0, 0, 0), "FixedJoint");
    auto* fixed = Get<FixedJoint>(go);
    fixed->SetAnchor(Vector3f(3, 4, 5));
    fixed->SetAxis(Vector3f(0, 0, 1));
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, fixed, sizeof(FixedJoint));
    fixed->TransferTypeTree(builder);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Anchor"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Axis"), nullptr);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_ConnectedBody"), nullptr);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_BreakForce"), nullptr);

    GameObject* other = Body("configurable", Vector3f(3, 0, 0), "ConfigurableJoint");
    auto* cj = Get<ConfigurableJoint>(other);
    TypeTree drives;
    TypeTreeBuilder driveBuilder(0, drives, cj, sizeof(ConfigurableJoint));
    cj->TransferTypeTree(driveBuilder);
    for (const char* name : {"m_XDrive", "m_AngularYZDrive", "m_SlerpDrive"}) {
        const TypeTree* node = FindTypeTreeNodeByPath(drives, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->m_Type, "JointDrive");
        EXPECT_EQ(node->m_Version, 2) << name;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(drives, "m_LinearLimit")->m_Version, 1);
}

// A live joint's setters recompute only the frames they touch: the axis its axes and normals, an
// anchor its anchors; the other frames stay as the kit joint holds them. A setting that is not
// finite is refused and changes nothing.
TEST_F(JointTest, SettersRecomputeOnlyTheirFrames) {
    GameObject* go = Body("hinge", Vector3f(0, 0, 0), "HingeJoint");
    auto* hinge = Get<HingeJoint>(go);
    hinge->SetAnchor(Vector3f(1, 0, 0));
    hinge->SetAxis(Vector3f(0, 1, 0));
    physkit::JointDesc d = DescOf(*hinge);
    EXPECT_NEAR(d.localAnchor[1].x, 1.0f, 1e-5f); // the world side: world values
    EXPECT_NEAR(d.localAxis[1].y, 1.0f, 1e-5f);

    const Quaternionf quarterZ(0, 0, 0.70710678f, 0.70710678f); // a quarter turn about z
    T(go).SetRotation(quarterZ);
    hinge->SetAxis(Vector3f(0, 1, 0));
    d = DescOf(*hinge);
    EXPECT_NEAR(d.localAxis[1].x, -1.0f, 1e-5f);  // the turned axis
    EXPECT_NEAR(d.localAnchor[1].x, 1.0f, 1e-5f); // the anchor as it was
    EXPECT_NEAR(d.localAnchor[1].y, 0.0f, 1e-5f);

    T(go).SetRotation(Quaternionf(0, 0, 0, 1));
    hinge->SetAnchor(Vector3f(0, 0, 2));
    d = DescOf(*hinge);
    EXPECT_NEAR(d.localAnchor[1].z, 2.0f, 1e-5f); // the new anchor
    EXPECT_NEAR(d.localAxis[1].x, -1.0f, 1e-5f);  // the axis as it was

    const float nan = std::numeric_limits<float>::quiet_NaN();
    hinge->SetAxis(Vector3f(nan, 0, 0));
    hinge->SetAnchor(Vector3f(0, nan, 0));
    EXPECT_EQ(hinge->GetAxis().y, 1.0f);
    EXPECT_EQ(hinge->GetAnchor().z, 2.0f);
    d = DescOf(*hinge);
    EXPECT_NEAR(d.localAnchor[1].z, 2.0f, 1e-5f);
    EXPECT_NEAR(d.localAxis[1].x, -1.0f, 1e-5f);
}

// The character joint's consistency check clamps twists to [-180, 180] and swings to [0, 180];
// a limit that is not a number takes its Reset value.
TEST_F(JointTest, CharacterLimitsAreClampedToTheirRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, low, high, swing1, swing2;
    } cases[] = {
        {-300.0f, -180.0f, -180.0f, 0.0f, 0.0f},
        {300.0f, 180.0f, 180.0f, 180.0f, 180.0f},
        {-10.0f, -10.0f, -10.0f, 0.0f, 0.0f},
        {nan, -20.0f, 70.0f, 40.0f, 0.0f},
    };
    GameObject* limb = Body("limb", Vector3f(0, 0, 0), "CharacterJoint");
    auto* ch = Get<CharacterJoint>(limb);
    for (const Case& k : cases) {
        const SoftJointLimit limit{k.set, 0, 0, 0};
        ch->SetLowTwistLimit(limit);
        ch->SetHighTwistLimit(limit);
        ch->SetSwing1Limit(limit);
        ch->SetSwing2Limit(limit);
        ch->CheckConsistency();
        EXPECT_EQ(ch->GetLowTwistLimit().limit, k.low) << k.set;
        EXPECT_EQ(ch->GetHighTwistLimit().limit, k.high) << k.set;
        EXPECT_EQ(ch->GetSwing1Limit().limit, k.swing1) << k.set;
        EXPECT_EQ(ch->GetSwing2Limit().limit, k.swing2) << k.set;
    }
}

} // namespace joint_tests
