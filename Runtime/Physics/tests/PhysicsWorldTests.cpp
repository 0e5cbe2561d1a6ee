// 3D physics on real Bullet worlds: the manager's raycasts and layer matrix, colliders and
// bodies on game objects, the fixed step's write-back and the contact and trigger messages.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Lights/Flares.h"
#include "Physics/CharacterController.h"
#include "Physics/Collider.h"
#include "Physics/Joints.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/WheelCollider.h"
#include "Player/EngineCallbacks.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A component that records the physics messages its game object receives.
constexpr int kProbeClassID = 99; // an ID no module of this world registers
std::vector<std::string> g_Trace;
bool g_ImmediateDestructionOff = true;

class PhysicsProbe : public Component {
public:
    PhysicsProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kProbeClassID; }
    // It hears every collision message, so its touches are reported.
    unsigned GetSupportedMessages() override { return kHasCollisionStay | kHasCollisionEnterExit; }
};

// Stands for the mesh filter (no renderer module here): the bounds source answers for it.
constexpr int kMeshFilterStandInClassID = 33;
class MeshFilterStandIn : public Component {
public:
    MeshFilterStandIn(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kMeshFilterStandInClassID; }
};

std::string NameOf(Component* c) {
    GameObject* go = c != nullptr ? c->GetGameObjectPtr() : nullptr;
    return go != nullptr ? go->GetName() : "-";
}

void Record(Object* receiver, int messageID, MessageData& data) {
    std::string line = NameOf(static_cast<Component*>(receiver)) + " " + GetMessageName(messageID);
    if (GetMessageParameterType(messageID) == kMessageParamCollision) {
        auto* r = data.GetPointer<ContactRecord>();
        line += " " + NameOf(r->flipped ? r->collider0 : r->collider1);
    } else {
        line += " " + NameOf(data.GetPointer<Collider>());
    }
    g_ImmediateDestructionOff = g_ImmediateDestructionOff && GetDisableImmediateDestruction();
    g_Trace.push_back(line);
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Trace.clear();
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        options.registerClasses = [] {
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kProbeClassID, ClassID_Component, "PhysicsProbe", sizeof(PhysicsProbe),
                            &ProduceObject<PhysicsProbe>, false);
            if (FindClassRecord(kMeshFilterStandInClassID) == nullptr)
                ::RegisterClass(kMeshFilterStandInClassID, ClassID_Component, "MeshFilter",
                                sizeof(MeshFilterStandIn), &ProduceObject<MeshFilterStandIn>,
                                false);
        };
        options.registerMessageHandlers = [] {
            using namespace EngineMessages;
            for (const MessageIdentifier* m :
                 {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay, &kOnCollisionEnter,
                  &kOnCollisionExit, &kOnCollisionStay})
                RegisterMessageHandler(kProbeClassID, *m, &Record);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetDynamicsScene(), nullptr);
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

    static Transform& T(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    template <class C> static C* Get(GameObject* go) {
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    static GameObject* Box(const char* name, const Vector3f& at, const Vector3f& size,
                           int layer = 0) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        go->SetLayer(layer);
        T(go).SetPosition(at);
        AddComponentByName(*go, "BoxCollider", nullptr);
        Get<BoxCollider>(go)->SetSize(size);
        return go;
    }
    static float FixedDelta() {
        return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(PhysicsWorldTest, RaycastsFindCollidersOnTheMaskedLayers) {
    GameObject* near = Box("near", Vector3f(0, 0, 5), Vector3f(2, 2, 2), 5);
    GameObject* far = Box("far", Vector3f(0, 0, 10), Vector3f(2, 2, 2), 0);
    RaycastHit hit;
    const Vector3f o(0, 0, 0), forward(0, 0, 3); // the direction need not be unit
    ASSERT_TRUE(m_Manager->RaycastClosest(o, forward, 100.0f, hit, ~0u));
    EXPECT_EQ(hit.collider, Get<BoxCollider>(near));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_FLOAT_EQ(hit.point.z, 4.0f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1.0f);
    ASSERT_TRUE(m_Manager->RaycastClosest(o, forward, 100.0f, hit, ~(1u << 5)));
    EXPECT_EQ(hit.collider, Get<BoxCollider>(far));
    EXPECT_FALSE(m_Manager->RaycastClosest(o, forward, 100.0f, hit, 0u));
    EXPECT_FALSE(m_Manager->RaycastClosest(o, forward, 3.9f, hit, ~0u));
    EXPECT_FALSE(m_Manager->RaycastClosest(o, forward, 0.0f, hit, ~0u));
    EXPECT_TRUE(
        m_Manager->RaycastClosest(o, forward, std::numeric_limits<float>::infinity(), hit, ~0u));
    // Directions of length 1e-5 or less find nothing.
    EXPECT_FALSE(m_Manager->RaycastClosest(o, Vector3f(0, 0, 1e-6f), 100.0f, hit, ~0u));
    EXPECT_TRUE(m_Manager->RaycastAll(o, Vector3f(0, 0, 1e-6f), 100.0f, ~0u).empty());
    // RaycastAll: every hit; the next call starts afresh.
    EXPECT_EQ(m_Manager->RaycastAll(o, forward, 100.0f, ~0u).size(), 2u);
    EXPECT_EQ(m_Manager->RaycastAll(o, forward, 100.0f, 1u).size(), 1u);
    // The layer moves with the game object.
    far->SetLayer(7);
    MessageData none;
    far->SendMessageToComponents(EngineMessages::kOnLayersChanged, none);
    EXPECT_TRUE(m_Manager->RaycastAll(o, forward, 100.0f, 1u).empty());
    // Moving the transform moves the static shape.
    T(near).SetPosition(Vector3f(0, 0, 20));
    ASSERT_TRUE(m_Manager->RaycastClosest(o, forward, 100.0f, hit, 1u << 5));
    EXPECT_FLOAT_EQ(hit.distance, 19.0f);
    // Flares are hidden by colliders now.
    EXPECT_TRUE(FlareRaycastSlot().Get().Raycast(o, Vector3f(0, 0, 1), 100.0f, ~0u));
    EXPECT_FALSE(FlareRaycastSlot().Get().Raycast(o, Vector3f(0, 1, 0), 100.0f, ~0u));
}

TEST_F(PhysicsWorldTest, TriggersAreHitOnlyWhenRaycastsHitTriggers) {
    for (bool hitsTriggers : {false, true}) {
        SCOPED_TRACE(hitsTriggers);
        m_Manager->SetRaycastsHitTriggers(hitsTriggers);
        GameObject* go = Box("zone", Vector3f(0, 0, 5), Vector3f(2, 2, 2));
        Get<BoxCollider>(go)->SetIsTrigger(true);
        RaycastHit hit;
        EXPECT_EQ(m_Manager->RaycastClosest(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, hit, ~0u),
                  hitsTriggers);
        DestroyObjectHighLevel(go);
    }
}

TEST_F(PhysicsWorldTest, LayerMatrixWordOfZeroForLayerFive) {
    m_Manager->SetLayerCollisionMatrixWord(5, 0u);
    physkit::Scene& scene = *GetDynamicsScene();
    for (int j = 0; j < 32; ++j)
        EXPECT_EQ(scene.GetLayerCollision(5, j), j < 5) << j;
    // Word j's bit 5 is what decides the pairs below 5.
    m_Manager->SetLayerCollisionMatrixWord(2, ~(1u << 5));
    EXPECT_FALSE(scene.GetLayerCollision(5, 2));
    EXPECT_TRUE(scene.GetLayerCollision(5, 3));
    m_Manager->IgnoreLayerCollision(8, 9, true);
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(scene.GetLayerCollision(9, 8));
}

TEST_F(PhysicsWorldTest, FixedStepsWriteFreeFallIntoTheTransform) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(0, 50, 0));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    Rigidbody* body = Get<Rigidbody>(ball);
    ASSERT_NE(body->GetActor(), nullptr);
    body->SetAngularDrag(0.0f);
    EXPECT_EQ(Get<SphereCollider>(ball)->GetRigidbody(), body);
    const float dt = FixedDelta();
    double v = 0.0, y = 50.0;
    for (int n = 1; n <= 25; ++n) {
        m_Manager->FixedUpdate();
        v += -9.81f * dt;
        y += v * dt;
        ASSERT_NEAR(T(ball).GetPosition().y, y, 1e-3) << "step " << n;
    }
    // The shape went with the body: a ray finds it where the transform is.
    RaycastHit hit;
    ASSERT_TRUE(
        m_Manager->RaycastClosest(Vector3f(0, 100, 0), Vector3f(0, -1, 0), 200.0f, hit, ~0u));
    EXPECT_NEAR(hit.point.y, T(ball).GetPosition().y + 0.5f, 1e-3);
    // Kinematic: the transform leads.
    body->SetIsKinematic(true);
    T(ball).SetPosition(Vector3f(3, 3, 3));
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(T(ball).GetPosition().y, 3.0f);
    EXPECT_NEAR(body->GetPosition().x, 3.0f, 1e-5);
}

// Bodies are written back parents first: a body nested 70 levels below a falling body (past the
// 63 depth lists, which logs once) ends where its own actor is, not moved a second time by its
// ancestor's write-back, though it joined the lists first.
TEST_F(PhysicsWorldTest, NestedBodiesAreWrittenAfterTheirAncestorsEvenPastTheDeepestList) {
    GameObject* top = CreateGameObject("top", "Transform", nullptr);
    T(top).SetPosition(Vector3f(0, 50, 0));
    Transform* link = &T(top);
    for (int depth = 1; depth <= 70; ++depth) {
        GameObject* go = CreateGameObject("link", "Transform", nullptr);
        T(go).SetParent(link);
        T(go).SetLocalPosition(Vector3f(0, 0, 0));
        link = &T(go);
    }
    GameObject* deep = link->GetGameObjectPtr();
    T(deep).SetPosition(Vector3f(10, 50, 0));
    EngineLogCapture log;
    AddComponentByName(*deep, "SphereCollider", nullptr);
    AddComponentByName(*deep, "Rigidbody", nullptr);
    const std::string tooDeep =
        "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange";
    EXPECT_GE(log.CountExact(tooDeep), 1);
    AddComponentByName(*top, "SphereCollider", nullptr);
    AddComponentByName(*top, "Rigidbody", nullptr);
    Rigidbody* deepBody = Get<Rigidbody>(deep);
    ASSERT_NE(deepBody->GetActor(), nullptr);
    ASSERT_NE(Get<Rigidbody>(top)->GetActor(), nullptr);
    log.Clear();
    for (int n = 0; n < 10; ++n)
        m_Manager->FixedUpdate();
    EXPECT_EQ(log.CountExact(tooDeep), 0) << "told when the body joins the lists, not every step";
    const float fallen = 50.0f - T(top).GetPosition().y;
    ASSERT_GT(fallen, 0.1f);
    EXPECT_NEAR(T(deep).GetPosition().y, deepBody->GetPosition().y, 1e-4);
    EXPECT_NEAR(T(deep).GetPosition().y, 50.0f - fallen, 1e-3) << "fell once, not twice";
}

// While time stands still the scene is stepped with no time: nothing moves, and the touches of
// bodies that meet are still told.
TEST_F(PhysicsWorldTest, APausedFrameStillReportsTouchesAndMovesNothing) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    AddComponentByName(*floor, "PhysicsProbe", nullptr);
    GameObject* crate = Box("crate", Vector3f(0, 0.9f, 0), Vector3f(1, 1, 1));
    AddComponentByName(*crate, "Rigidbody", nullptr);
    AddComponentByName(*crate, "PhysicsProbe", nullptr);
    m_Manager->UpdateWhilePaused();
    m_Manager->UpdateWhilePaused();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{
                           "floor OnCollisionEnter crate", "crate OnCollisionEnter floor",
                           "floor OnCollisionStay crate", "crate OnCollisionStay floor"}));
    EXPECT_NEAR(T(crate).GetPosition().y, 0.9f, 1e-4);
    EXPECT_NEAR(Get<Rigidbody>(crate)->GetPosition().y, 0.9f, 1e-4);
}

TEST_F(PhysicsWorldTest, InterpolationAndExtrapolationBetweenSteps) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(0, 50, 0));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    Rigidbody* body = Get<Rigidbody>(ball);
    body->SetInterpolate(1);
    const float dt = FixedDelta();
    m_Manager->FixedUpdate();
    const float before = body->GetPosition().y;
    m_Manager->FixedUpdate();
    const float after = body->GetPosition().y;
    // Half way between the last two steps.
    m_Manager->InterpolateAt(dt * 0.5f);
    EXPECT_NEAR(T(ball).GetPosition().y, 0.5f * (before + after), 1e-4f);
    // Back on the actor before the next steps.
    m_Manager->ResetInterpolations();
    EXPECT_FLOAT_EQ(T(ball).GetPosition().y, after);
    // Extrapolation runs ahead along the velocity.
    body->SetInterpolate(2);
    m_Manager->FixedUpdate();
    const float y = body->GetPosition().y, vy = body->GetVelocity().y;
    m_Manager->InterpolateAt(0.01f);
    EXPECT_NEAR(T(ball).GetPosition().y, y + vy * 0.01f, 1e-4f);
    // A body moved by hand is left alone until the next step.
    body->SetPosition(Vector3f(0, 10, 0));
    T(ball).SetPosition(Vector3f(0, 10, 0));
    m_Manager->InterpolateAt(0.01f);
    EXPECT_FLOAT_EQ(T(ball).GetPosition().y, 10.0f);
    // No interpolation: the transform is not touched between steps.
    body->SetInterpolate(0);
    m_Manager->FixedUpdate();
    T(ball).SetPosition(Vector3f(0, 99, 0));
    m_Manager->InterpolateAt(0.01f);
    EXPECT_FLOAT_EQ(T(ball).GetPosition().y, 99.0f);
}

TEST_F(PhysicsWorldTest, CollidersJoinTheNearestActiveBody) {
    GameObject* root = CreateGameObject("root", "Transform", "Rigidbody", nullptr);
    GameObject* middle = CreateGameObject("middle", "Transform", nullptr);
    GameObject* leaf = CreateGameObject("leaf", "Transform", nullptr);
    T(middle).SetParent(&T(root));
    T(leaf).SetParent(&T(middle));
    T(leaf).SetLocalPosition(Vector3f(0, 2, 0));
    AddComponentByName(*leaf, "BoxCollider", nullptr);
    BoxCollider* box = Get<BoxCollider>(leaf);
    box->SetSize(Vector3f(1, 1, 1));
    EXPECT_EQ(box->GetRigidbody(), Get<Rigidbody>(root));
    // A body on an inactive game object is skipped: here the child body is the nearest.
    AddComponentByName(*middle, "Rigidbody", nullptr);
    MessageData parentChanged = MessageData::FromInt(kParentChanged);
    leaf->SendMessageToComponents(EngineMessages::kOnTransformChanged, parentChanged);
    EXPECT_EQ(box->GetRigidbody(), Get<Rigidbody>(middle));
    // Without the middle body the collider goes back to the root body.
    DestroyObjectHighLevel(Get<Rigidbody>(middle));
    EXPECT_EQ(box->GetRigidbody(), Get<Rigidbody>(root));
    // Out of the hierarchy: a static actor of its own.
    T(leaf).SetParent(nullptr);
    EXPECT_EQ(box->GetRigidbody(), nullptr);
    EXPECT_NE(box->GetShape(), nullptr);
    // Disabled: no shape; enabled again: back.
    box->SetEnabled(false);
    EXPECT_EQ(box->GetShape(), nullptr);
    box->SetEnabled(true);
    EXPECT_NE(box->GetShape(), nullptr);
}

TEST_F(PhysicsWorldTest, ColliderWorldSizes) {
    GameObject* go = CreateGameObject("shapes", "Transform", nullptr);
    T(go).SetLocalScale(Vector3f(-2, 3, 0.5f));
    AddComponentByName(*go, "BoxCollider", nullptr);
    AddComponentByName(*go, "SphereCollider", nullptr);
    AddComponentByName(*go, "CapsuleCollider", nullptr);
    auto* box = Get<BoxCollider>(go);
    // Reset size (1, 1, 1).
    EXPECT_FLOAT_EQ(box->GetWorldExtents().x, 1.0f);
    box->SetSize(Vector3f(1, 2, 4));
    Vector3f e = box->GetWorldExtents();
    EXPECT_FLOAT_EQ(e.x, 1.0f); // negative scale: same extents
    EXPECT_FLOAT_EQ(e.y, 3.0f);
    EXPECT_FLOAT_EQ(e.z, 1.0f);
    auto* sphere = Get<SphereCollider>(go);
    sphere->SetRadius(0.5f);
    EXPECT_FLOAT_EQ(sphere->GetWorldRadius(), 1.5f);
    auto* capsule = Get<CapsuleCollider>(go);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(0.4f); // shorter than twice the radius
    EXPECT_FLOAT_EQ(capsule->GetWorldRadius(), 1.0f);
    EXPECT_FLOAT_EQ(capsule->GetWorldCylinderHeight(), 1e-5f);
    capsule->SetHeight(4.0f);
    EXPECT_FLOAT_EQ(capsule->GetWorldCylinderHeight(), 10.0f);
}

template <class T> std::vector<std::uint8_t> WriteObject(T& object) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Writes the object, lets `edit` change the bytes, and reads them back in place, as a load into
// a live object or an animation writing its fields does; the awake follows.
template <class T, class F> void RewriteInPlace(T& object, F&& edit) {
    std::vector<std::uint8_t> bytes = WriteObject(object);
    edit(bytes);
    MemoryCacheReader source(bytes);
    StreamedBinaryRead reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(reader);
    reader.GetCachedReader().End();
    object.AwakeFromLoad(kDefaultAwakeFromLoad);
}

TEST_F(PhysicsWorldTest, SizesWrittenInPlaceReachTheShapeOnTheNextAwake) {
    GameObject* go = CreateGameObject("shapes", "Transform", nullptr);
    T(go).SetPosition(Vector3f(10, 0, 0));
    Vector3f centre, extents;
    // Box: size then centre end its bytes.
    AddComponentByName(*go, "BoxCollider", nullptr);
    auto* box = Get<BoxCollider>(go);
    RewriteInPlace(*box, [](std::vector<std::uint8_t>& bytes) {
        const Vector3f size(2, 4, 6), at(0, 1, 0);
        std::memcpy(bytes.data() + bytes.size() - 24, &size, 12);
        std::memcpy(bytes.data() + bytes.size() - 12, &at, 12);
    });
    box->GetBounds(centre, extents);
    EXPECT_NEAR(extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(extents.z, 3.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-4f);
    DestroyObjectHighLevel(box);
    // Sphere: radius then centre.
    AddComponentByName(*go, "SphereCollider", nullptr);
    auto* sphere = Get<SphereCollider>(go);
    RewriteInPlace(*sphere, [](std::vector<std::uint8_t>& bytes) {
        const float radius = 2.5f;
        std::memcpy(bytes.data() + bytes.size() - 16, &radius, 4);
    });
    sphere->GetBounds(centre, extents);
    EXPECT_NEAR(extents.x, 2.5f, 1e-4f);
    DestroyObjectHighLevel(sphere);
    // Capsule: radius, height, direction, centre; turned from y to x.
    AddComponentByName(*go, "CapsuleCollider", nullptr);
    auto* capsule = Get<CapsuleCollider>(go);
    RewriteInPlace(*capsule, [](std::vector<std::uint8_t>& bytes) {
        const float height = 4.0f;
        const std::int32_t alongX = 0;
        std::memcpy(bytes.data() + bytes.size() - 20, &height, 4);
        std::memcpy(bytes.data() + bytes.size() - 16, &alongX, 4);
    });
    capsule->GetBounds(centre, extents);
    EXPECT_NEAR(extents.x, 2.0f, 1e-3f);
    EXPECT_NEAR(extents.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ContinuousBodiesDoNotTunnelThroughThinWalls) {
    // A pellet 0.2 across at 300 m/s moves 6 m a step; the wall is 0.1 thick.
    struct Case {
        int mode;
        bool stopped;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        GameObject* wall = Box("wall", Vector3f(0, 0, 0), Vector3f(0.1f, 4, 4));
        GameObject* pellet = CreateGameObject("pellet", "Transform", nullptr);
        T(pellet).SetPosition(Vector3f(-5, 0, 0));
        AddComponentByName(*pellet, "SphereCollider", nullptr);
        Get<SphereCollider>(pellet)->SetRadius(0.1f);
        AddComponentByName(*pellet, "Rigidbody", nullptr);
        auto* body = Get<Rigidbody>(pellet);
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(c.mode);
        EXPECT_EQ(body->GetCollisionDetectionMode(), c.mode);
        body->SetVelocity(Vector3f(300, 0, 0));
        for (int i = 0; i < 5; ++i)
            m_Manager->FixedUpdate();
        EXPECT_EQ(T(pellet).GetPosition().x < 0.0f, c.stopped) << c.mode;
        DestroyObjectHighLevel(pellet);
        DestroyObjectHighLevel(wall);
    }
    // Switching a moving body to continuous takes effect at once.
    GameObject* wall = Box("wall", Vector3f(0, 0, 0), Vector3f(0.1f, 4, 4));
    GameObject* pellet = CreateGameObject("pellet", "Transform", "SphereCollider", nullptr);
    (void)wall;
    T(pellet).SetPosition(Vector3f(-5, 0, 0));
    Get<SphereCollider>(pellet)->SetRadius(0.1f);
    AddComponentByName(*pellet, "Rigidbody", nullptr);
    auto* body = Get<Rigidbody>(pellet);
    body->SetUseGravity(false);
    body->SetVelocity(Vector3f(300, 0, 0));
    body->SetCollisionDetectionMode(1);
    for (int i = 0; i < 5; ++i)
        m_Manager->FixedUpdate();
    EXPECT_LT(T(pellet).GetPosition().x, 0.0f);
}

// A wall on a rigid body (heavy, gravity off) stops the pellet only in mode 2, which sweeps
// against the colliders of rigid bodies; mode 1 sweeps against static colliders alone.
TEST_F(PhysicsWorldTest, OnlyTheSecondContinuousModeSweepsAgainstRigidBodies) {
    for (int mode : {0, 1, 2}) {
        GameObject* wall = Box("wall", Vector3f(0, 0, 0), Vector3f(0.1f, 4, 4));
        AddComponentByName(*wall, "Rigidbody", nullptr);
        Get<Rigidbody>(wall)->SetUseGravity(false);
        Get<Rigidbody>(wall)->SetMass(1.0e5f);
        GameObject* pellet = CreateGameObject("pellet", "Transform", nullptr);
        T(pellet).SetPosition(Vector3f(-5, 0, 0));
        AddComponentByName(*pellet, "SphereCollider", nullptr);
        Get<SphereCollider>(pellet)->SetRadius(0.1f);
        AddComponentByName(*pellet, "Rigidbody", nullptr);
        auto* body = Get<Rigidbody>(pellet);
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(mode);
        body->SetVelocity(Vector3f(300, 0, 0));
        for (int i = 0; i < 5; ++i)
            m_Manager->FixedUpdate();
        EXPECT_EQ(T(pellet).GetPosition().x < T(wall).GetPosition().x, mode == 2) << mode;
        DestroyObjectHighLevel(pellet);
        DestroyObjectHighLevel(wall);
    }
}

TEST_F(PhysicsWorldTest, RaycastCollidersHangASegmentBelowTheirCentre) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    (void)floor;
    GameObject* probe = CreateGameObject("probe", "Transform", nullptr);
    T(probe).SetPosition(Vector3f(0, 3, 0));
    AddComponentByName(*probe, "RaycastCollider", nullptr);
    auto* ray = Get<RaycastCollider>(probe);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->GetLength(), 1.0f);
    // After the Collider fields: alignment, centre, length.
    ray->SetCenter(Vector3f(0, 0.25f, 0));
    ray->SetLength(2.0f);
    std::vector<std::uint8_t> bytes = WriteObject(*ray);
    // The box's tail is two vectors (24 bytes), the raycast collider's a vector and a float.
    GameObject* box = Box("box", Vector3f(50, 50, 50), Vector3f(1, 1, 1));
    EXPECT_EQ(bytes.size() + 8, WriteObject(*Get<BoxCollider>(box)).size());
    DestroyObjectHighLevel(box);
    ASSERT_GE(bytes.size(), 16u);
    float tail[4];
    std::memcpy(tail, bytes.data() + bytes.size() - 16, 16);
    EXPECT_EQ(tail[1], 0.25f);
    EXPECT_EQ(tail[3], 2.0f);

    // The segment runs from the centre 2 down: from y 3.25 to 1.25, hair thin.
    Vector3f center, extents;
    ray->GetBounds(center, extents);
    EXPECT_NEAR(center.y, 2.25f, 1e-3f);
    EXPECT_NEAR(extents.y, 1.0f, 1e-3f);
    EXPECT_NEAR(extents.x, 0.0f, 1e-3f);
    RaycastHit hit;
    EXPECT_FALSE(
        m_Manager->RaycastClosest(Vector3f(1, 3.5f, 0), Vector3f(-1, 0, 0), 5.0f, hit, ~0u));
    // As a trigger it is 0.05 thick.
    ray->SetIsTrigger(true);
    ray->GetBounds(center, extents);
    EXPECT_NEAR(extents.x, 0.05f, 1e-3f);
    ray->SetIsTrigger(false);
    // Scale stretches the length: max(1e-5, |length * s.y|).
    T(probe).SetLocalScale(Vector3f(1, -0.5f, 1));
    EXPECT_FLOAT_EQ(ray->GetWorldLength(), 1.0f);
    T(probe).SetLocalScale(Vector3f(1, 1, 1));

    // A body standing on the segment rests with its end on the floor (top at 0.5).
    AddComponentByName(*probe, "Rigidbody", nullptr);
    for (int i = 0; i < 150; ++i)
        m_Manager->FixedUpdate();
    EXPECT_NEAR(T(probe).GetPosition().y, 0.5f + 2.0f - 0.25f, 0.03f);
}

TEST_F(PhysicsWorldTest, RaycastCollidersLendTheirBodyNoInertia) {
    // The same torque spins a box alike with and without a segment hanging from it.
    auto spin = [&](bool withSegment) {
        GameObject* go = Box("spinner", Vector3f(0, 50, 0), Vector3f(1, 1, 1));
        if (withSegment) {
            GameObject* leg = CreateGameObject("leg", "Transform", "RaycastCollider", nullptr);
            T(leg).SetParent(&T(go));
            T(leg).SetLocalPosition(Vector3f(0, -0.5f, 0));
            Get<RaycastCollider>(leg)->SetLength(5.0f);
        }
        AddComponentByName(*go, "Rigidbody", nullptr);
        auto* body = Get<Rigidbody>(go);
        body->SetUseGravity(false);
        body->AddTorque(Vector3f(1, 0, 0));
        m_Manager->FixedUpdate();
        const float w = body->GetAngularVelocity().x;
        DestroyObjectHighLevel(go);
        return w;
    };
    const float bare = spin(false);
    EXPECT_GT(bare, 0.0f);
    EXPECT_FLOAT_EQ(spin(true), bare);
}

// A child collider turned into a trigger stops counting towards its body's inertia, and one
// turned solid starts counting, whichever way the flag is flipped after the body took it.
TEST_F(PhysicsWorldTest, FlippingATriggerRecomputesTheBodysInertia) {
    enum Child { kNone, kSolid, kSolidThenTrigger, kTriggerThenSolid };
    auto spin = [&](Child child) {
        GameObject* go = Box("spinner", Vector3f(0, 50, 0), Vector3f(1, 1, 1));
        BoxCollider* arm = nullptr;
        if (child != kNone) {
            GameObject* far = Box("arm", Vector3f(0, 50, 4), Vector3f(1, 1, 1));
            T(far).SetParent(&T(go));
            arm = Get<BoxCollider>(far);
            arm->SetIsTrigger(child == kTriggerThenSolid);
        }
        AddComponentByName(*go, "Rigidbody", nullptr);
        auto* body = Get<Rigidbody>(go);
        if (child == kSolidThenTrigger)
            arm->SetIsTrigger(true);
        if (child == kTriggerThenSolid)
            arm->SetIsTrigger(false);
        if (arm != nullptr)
            EXPECT_EQ(arm->GetRigidbody(), body);
        body->SetUseGravity(false);
        body->AddTorque(Vector3f(1, 0, 0));
        m_Manager->FixedUpdate();
        const float w = body->GetAngularVelocity().x;
        DestroyObjectHighLevel(go);
        return w;
    };
    const float bare = spin(kNone);
    const float solid = spin(kSolid);
    ASSERT_GT(bare, 0.0f);
    ASSERT_LT(solid, bare * 0.5f);
    EXPECT_FLOAT_EQ(spin(kSolidThenTrigger), bare);
    EXPECT_FLOAT_EQ(spin(kTriggerThenSolid), solid);
}

TEST_F(PhysicsWorldTest, BodySettingsMassAndTriggers) {
    GameObject* go = CreateGameObject("body", "Transform", "Rigidbody", nullptr);
    Rigidbody* body = Get<Rigidbody>(go);
    body->SetMass(0.0f);
    EXPECT_FLOAT_EQ(body->GetMass(), 1e-7f);
    EXPECT_FLOAT_EQ(body->GetActor()->GetMass(), 1e-7f);
    body->SetMass(3.0f);
    // A mass or drag from script that is not finite is refused; one read from data becomes the
    // default. Either way the body stays finite.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        body->SetMass(bad);
        body->SetDrag(bad);
        body->SetAngularDrag(bad);
        EXPECT_FLOAT_EQ(body->GetMass(), 3.0f) << bad;
        EXPECT_FLOAT_EQ(body->GetActor()->GetMass(), 3.0f) << bad;
        EXPECT_FLOAT_EQ(body->GetDrag(), 0.0f) << bad;
        EXPECT_FLOAT_EQ(body->GetAngularDrag(), 0.05f) << bad;
    }
    // Only trigger colliders: the body still falls and keeps its mass.
    AddComponentByName(*go, "SphereCollider", nullptr);
    Get<SphereCollider>(go)->SetIsTrigger(true);
    EXPECT_EQ(Get<SphereCollider>(go)->GetRigidbody(), body);
    EXPECT_FLOAT_EQ(body->GetActor()->GetMass(), 3.0f);
    m_Manager->FixedUpdate();
    EXPECT_LT(T(go).GetPosition().y, 0.0f);
    // Gravity off keeps the speed; constraints hold the axis.
    body->SetUseGravity(false);
    Vector3f v = body->GetVelocity();
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(body->GetVelocity().y, v.y);
    body->SetConstraints(physkit::kConstrainPositionY | 1);
    EXPECT_EQ(body->GetConstraints(), physkit::kConstrainPositionY);
    float y = T(go).GetPosition().y;
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(T(go).GetPosition().y, y);
    // Deactivating and reactivating keeps the velocity.
    body->SetConstraints(0);
    body->SetVelocity(Vector3f(1, 0, 0));
    go->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(body->IsInDynamicsScene());
    go->Activate();
    EXPECT_TRUE(body->IsInDynamicsScene());
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 1.0f);
}

TEST_F(PhysicsWorldTest, CollisionMessagesEnterThenStay) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    AddComponentByName(*floor, "PhysicsProbe", nullptr);
    GameObject* crate = Box("crate", Vector3f(0, 1.2f, 0), Vector3f(1, 1, 1));
    AddComponentByName(*crate, "Rigidbody", nullptr);
    AddComponentByName(*crate, "PhysicsProbe", nullptr);
    for (int i = 0; i < 20; ++i)
        m_Manager->FixedUpdate();
    ASSERT_GE(g_Trace.size(), 4u);
    EXPECT_EQ(g_Trace[0], "floor OnCollisionEnter crate");
    EXPECT_EQ(g_Trace[1], "crate OnCollisionEnter floor");
    EXPECT_EQ(g_Trace[2], "floor OnCollisionStay crate");
    EXPECT_EQ(g_Trace[3], "crate OnCollisionStay floor");
    EXPECT_NEAR(T(crate).GetPosition().y, 1.0f, 0.05f);
    EXPECT_TRUE(g_ImmediateDestructionOff);
    EXPECT_FALSE(GetDisableImmediateDestruction());
}

TEST_F(PhysicsWorldTest, ABodyOfTwoCollidersTouchesTheFloorAsOne) {
    // Both child colliders land on the floor: the two objects meet once, and stay once a step.
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    AddComponentByName(*floor, "PhysicsProbe", nullptr);
    GameObject* body = CreateGameObject("body", "Transform", "Rigidbody", "PhysicsProbe", nullptr);
    T(body).SetPosition(Vector3f(0, 1.2f, 0));
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = Box(x < 0 ? "left" : "right", Vector3f(x, 1.2f, 0), Vector3f(1, 1, 1));
        T(part).SetParent(&T(body));
        ASSERT_EQ(Get<BoxCollider>(part)->GetRigidbody(), Get<Rigidbody>(body));
    }
    for (int i = 0; i < 40; ++i)
        m_Manager->FixedUpdate();
    auto count = [](const std::string& line) {
        return std::count(g_Trace.begin(), g_Trace.end(), line);
    };
    auto startsWith = [](const char* prefix) {
        return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    EXPECT_EQ(count("body OnCollisionEnter floor"), 1);
    EXPECT_EQ(std::count_if(g_Trace.begin(), g_Trace.end(), startsWith("floor OnCollisionEnter")),
              1);
    g_Trace.clear();
    m_Manager->FixedUpdate();
    ASSERT_EQ(g_Trace.size(), 2u);
    EXPECT_EQ(count("body OnCollisionStay floor"), 1);
    EXPECT_EQ(std::count_if(g_Trace.begin(), g_Trace.end(), startsWith("floor OnCollisionStay")),
              1);
    EXPECT_NEAR(T(body).GetPosition().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, TouchesAreReportedOnceSomeoneListens) {
    // Nobody hears the crate land, so nothing is queued; a listener added later starts the
    // reports with an enter, for a body and for a static collider alike.
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    GameObject* crate = Box("crate", Vector3f(0, 1.2f, 0), Vector3f(1, 1, 1));
    AddComponentByName(*crate, "Rigidbody", nullptr);
    for (int i = 0; i < 20; ++i)
        m_Manager->FixedUpdate();
    EXPECT_TRUE(g_Trace.empty());
    AddComponentByName(*crate, "PhysicsProbe", nullptr);
    m_Manager->FixedUpdate();
    m_Manager->FixedUpdate();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"crate OnCollisionEnter floor",
                                                 "crate OnCollisionStay floor"}));
    DestroyObjectHighLevel(crate);
    g_Trace.clear();

    GameObject* shelf = Box("shelf", Vector3f(5, 0, 0), Vector3f(2, 1, 2));
    GameObject* jar = Box("jar", Vector3f(5, 1.2f, 0), Vector3f(1, 1, 1));
    AddComponentByName(*jar, "Rigidbody", nullptr);
    for (int i = 0; i < 20; ++i)
        m_Manager->FixedUpdate();
    g_Trace.clear();
    AddComponentByName(*shelf, "PhysicsProbe", nullptr);
    m_Manager->FixedUpdate();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"shelf OnCollisionEnter jar"}));
    (void)floor;
}

TEST_F(PhysicsWorldTest, TriggerMessagesReachTriggerBodyAndChildTrigger) {
    GameObject* zone = Box("zone", Vector3f(0, 0, 0), Vector3f(4, 1, 4));
    Get<BoxCollider>(zone)->SetIsTrigger(true);
    AddComponentByName(*zone, "PhysicsProbe", nullptr);
    // A body whose child carries the touching collider, itself a trigger.
    GameObject* body = CreateGameObject("body", "Transform", "Rigidbody", "PhysicsProbe", nullptr);
    T(body).SetPosition(Vector3f(0, 1.0f, 0));
    GameObject* child = Box("child", Vector3f(0, 1.0f, 0), Vector3f(0.5f, 0.5f, 0.5f));
    T(child).SetParent(&T(body));
    Get<BoxCollider>(child)->SetIsTrigger(true);
    AddComponentByName(*child, "PhysicsProbe", nullptr);
    ASSERT_EQ(Get<BoxCollider>(child)->GetRigidbody(), Get<Rigidbody>(body));
    std::vector<std::string> enters;
    for (int i = 0; i < 60; ++i)
        m_Manager->FixedUpdate();
    for (const std::string& line : g_Trace)
        if (line.find("OnTriggerEnter") != std::string::npos)
            enters.push_back(line);
    // Both are triggers: the kit names one of them the trigger; each side hears once, the
    // body too.
    ASSERT_EQ(enters.size(), 3u);
    EXPECT_NE(std::find(enters.begin(), enters.end(), "body OnTriggerEnter zone"), enters.end());
    int exits = 0;
    for (const std::string& line : g_Trace)
        exits += line.find("OnTriggerExit") != std::string::npos;
    EXPECT_EQ(exits, 3);
    // Enter comes before exit.
    std::size_t firstExit = 0;
    while (g_Trace[firstExit].find("OnTriggerExit") == std::string::npos)
        ++firstExit;
    for (std::size_t i = firstExit; i < g_Trace.size(); ++i)
        EXPECT_EQ(g_Trace[i].find("OnTriggerEnter"), std::string::npos);
}

std::vector<std::uint8_t> Write(PhysicsManager& m) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    m.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(PhysicsManager& m, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    m.TransferRead(read);
    read.GetCachedReader().End();
}

TEST_F(PhysicsWorldTest, ManagerSettingsSerializeAndClampSolverIterations) {
    std::vector<std::uint8_t> bytes = Write(*m_Manager);
    // Gravity, the reference (two words), five floats, the iteration count, the bool padded
    // to 4, then the matrix (count and 32 words).
    ASSERT_EQ(bytes.size(), std::size_t(4 * 12 + 4 + 4 * 32));
    for (std::int32_t raw : {0, 500, 7}) {
        std::int32_t v = raw;
        std::memcpy(bytes.data() + 4 * 10, &v, 4);
        Read(*m_Manager, bytes);
        EXPECT_EQ(m_Manager->GetSolverIterationCount(), std::clamp(raw, 1, 100));
    }
    // A short matrix: the missing words collide with everything.
    std::vector<std::uint8_t> shortForm(bytes.begin(), bytes.begin() + 4 * 12 + 4);
    std::int32_t one = 1;
    std::memcpy(shortForm.data() + 4 * 12, &one, 4);
    std::uint32_t word = 0;
    shortForm.insert(shortForm.end(), reinterpret_cast<std::uint8_t*>(&word),
                     reinterpret_cast<std::uint8_t*>(&word) + 4);
    Read(*m_Manager, shortForm);
    EXPECT_EQ(m_Manager->GetLayerCollisionMask(0), 0u);
    EXPECT_EQ(m_Manager->GetLayerCollisionMask(31), 0xFFFFFFFFu);
}

// Values from script that are not finite are refused (each setter keeps its setting); gravity
// read from data that is not finite becomes the default. Either way a body resting on a box and
// stepped on stays finite.
TEST_F(PhysicsWorldTest, ValuesThatAreNotFiniteNeverReachTheBodies) {
    GameObject* floor = Box("floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(0, 0.5f, 0));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "CapsuleCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    auto* sphere = Get<SphereCollider>(ball);
    auto* capsule = Get<CapsuleCollider>(ball);
    auto* body = Get<Rigidbody>(ball);
    auto* box = Get<BoxCollider>(floor);
    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    material->SetDynamicFriction(0.4f);
    box->SetMaterial(material->GetInstanceID());
    const Vector3f gravity = m_Manager->GetGravity();
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        const Vector3f badVector(0, bad, 0);
        box->SetSize(badVector);
        box->SetCenter(badVector);
        sphere->SetRadius(bad);
        sphere->SetCenter(badVector);
        capsule->SetRadius(bad);
        capsule->SetHeight(bad);
        material->SetDynamicFriction(bad);
        material->SetStaticFriction(bad);
        material->SetBounciness(bad);
        m_Manager->SetGravity(badVector);
        body->SetVelocity(badVector);
        body->SetAngularVelocity(badVector);
        body->SetPosition(badVector);
        body->SetRotation(Quaternionf(bad, 0, 0, 1));
        body->AddForce(badVector);
        body->AddRelativeForce(badVector);
        body->AddTorque(badVector);
        body->AddRelativeTorque(badVector);
        const Quaternionf q = body->GetRotation();
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << bad;
        EXPECT_FLOAT_EQ(box->GetSize().y, 1.0f) << bad;
        EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f) << bad;
        EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.5f) << bad;
        EXPECT_FLOAT_EQ(capsule->GetHeight(), 1.0f) << bad;
        EXPECT_FLOAT_EQ(material->GetDynamicFriction(), 0.4f) << bad;
        EXPECT_FLOAT_EQ(m_Manager->GetGravity().y, gravity.y) << bad;
        for (int n = 0; n < 10; ++n)
            m_Manager->FixedUpdate();
        const Vector3f p = T(ball).GetPosition();
        const Vector3f v = body->GetVelocity();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bad;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << bad;
        EXPECT_GT(p.y, 0.0f) << bad; // still resting on the floor
    }
    // Gravity read from data.
    std::vector<std::uint8_t> bytes = Write(*m_Manager);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::memcpy(bytes.data() + 4, &bad, 4);
        Read(*m_Manager, bytes);
        EXPECT_FLOAT_EQ(m_Manager->GetGravity().y, -9.81f) << bad;
    }
}

// A ball dropped from 2 onto a floor box: the highest it climbs again over 100 steps.
// `afterShapes` runs once the shapes exist.
float BounceHeightAfter(PhysicsManager& manager, std::int32_t ballMaterial,
                        std::int32_t floorMaterial, const std::function<void()>& afterShapes) {
    GameObject* floor = CreateGameObject("floor", "Transform", "BoxCollider", nullptr);
    auto* floorBox =
        static_cast<BoxCollider*>(floor->QueryComponentExactClass(BoxCollider::kClassID));
    floorBox->SetSize(Vector3f(20, 1, 20));
    floorBox->SetMaterial(floorMaterial);
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    static_cast<Transform*>(ball->GetTransformComponent())->SetPosition(Vector3f(0, 2, 0));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    static_cast<Collider*>(ball->QueryComponentExactClass(SphereCollider::kClassID))
        ->SetMaterial(ballMaterial);
    auto& t = *static_cast<Transform*>(ball->GetTransformComponent());
    if (afterShapes)
        afterShapes();
    float lowest = 2.0f, climbed = 0.0f;
    for (int n = 0; n < 100; ++n) {
        manager.FixedUpdate();
        const float y = t.GetPosition().y;
        lowest = std::min(lowest, y);
        climbed = std::max(climbed, y - lowest);
    }
    DestroyObjectHighLevel(ball);
    DestroyObjectHighLevel(floor);
    return climbed;
}

// With `calmed`, that material loses its bounce once the shapes exist.
float BounceHeight(PhysicsManager& manager, std::int32_t ballMaterial, std::int32_t floorMaterial,
                   PhysicMaterial* calmed = nullptr) {
    return BounceHeightAfter(manager, ballMaterial, floorMaterial, [calmed] {
        if (calmed != nullptr)
            calmed->SetBounciness(0.0f);
    });
}

std::vector<std::uint8_t> WriteMaterial(PhysicMaterial& m) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    m.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

TEST_F(PhysicsWorldTest, PhysicMaterialsSerializeClampAndReachTheShapes) {
    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    ASSERT_NE(material, nullptr);
    material->Reset();
    material->SetName("Ice");
    material->SetDynamicFriction(0.25f);
    // Name (length, 3 bytes, padding), dynamic and static friction, bounciness, the two combine
    // modes, the direction, the second frictions.
    std::vector<std::uint8_t> bytes = WriteMaterial(*material);
    ASSERT_EQ(bytes.size(), std::size_t(8 + 4 * 10));
    float word = 0;
    std::memcpy(&word, bytes.data() + 8, 4);
    EXPECT_EQ(word, 0.25f);
    std::memcpy(&word, bytes.data() + 12, 4);
    EXPECT_EQ(word, 0.4f);
    const float bounce = 0.75f, direction = 3.0f;
    std::memcpy(bytes.data() + 16, &bounce, 4);
    std::memcpy(bytes.data() + 28 + 4, &direction, 4);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        material->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(material->GetBounciness(), 0.75f);
    EXPECT_EQ(material->GetFrictionDirection2().y, 3.0f);
    EXPECT_EQ(material->GetAnisotropyDirection().y, 1.0f);
    EXPECT_EQ(WriteMaterial(*material), bytes);

    struct Case {
        float bounciness, restitution;
    };
    for (Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.5f, 0.5f},
                   // NaN from script is refused: the last setting (0.5) stays.
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.5f}}) {
        material->SetBounciness(c.bounciness);
        EXPECT_EQ(material->GetKitMaterial().bounciness, c.restitution) << c.bounciness;
    }
    bytes = WriteMaterial(*material);
    const float shortDirection = 0.05f;
    std::memcpy(bytes.data() + 28, &shortDirection, 4);
    std::memset(bytes.data() + 32, 0, 8);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        material->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(material->GetAnisotropyDirection().x, 0.0f);

    // A bouncy material on both, on the ball alone through the default material, and none.
    material->SetBounciness(1.0f);
    const std::int32_t id = material->GetInstanceID();
    const float bouncy = BounceHeight(*m_Manager, id, id);
    EXPECT_GT(bouncy, 0.5f);
    EXPECT_LT(BounceHeight(*m_Manager, 0, 0), 0.05f);
    m_Manager->SetDefaultMaterial(id);
    EXPECT_NEAR(BounceHeight(*m_Manager, 0, 0), bouncy, 0.05f);
    // Editing the default material reaches shapes made before the edit.
    EXPECT_LT(BounceHeight(*m_Manager, 0, 0, material), 0.05f);
    m_Manager->SetDefaultMaterial(0);
    DestroySingleObject(material);
}

// The default material read anew (as a load does) reaches the colliders that fall back to it
// when it is awoken or copied to the default; read alone, it does not.
TEST_F(PhysicsWorldTest, TheDefaultMaterialReadAnewReachesTheCollidersWithoutOne) {
    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    material->Reset();
    material->SetBounciness(0.0f);
    const std::vector<std::uint8_t> calm = WriteMaterial(*material);
    material->SetBounciness(1.0f);
    m_Manager->SetDefaultMaterial(material->GetInstanceID());
    auto read = [&](const std::vector<std::uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        material->TransferRead(transfer);
        transfer.GetCachedReader().End();
    };
    struct Case {
        const char* name;
        std::function<void()> after;
        bool bounces;
    };
    const Case cases[] = {
        {"read only", [] {}, true},
        {"awoken", [&] { material->AwakeFromLoad(kDefaultAwakeFromLoad); }, false},
        {"copied to the default", [&] { material->CopyToDefaultMaterial(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material->SetBounciness(1.0f);
        const float height = BounceHeightAfter(*m_Manager, 0, 0, [&] {
            read(calm);
            c.after();
        });
        if (c.bounces)
            EXPECT_GT(height, 0.5f);
        else
            EXPECT_LT(height, 0.05f);
    }
    m_Manager->SetDefaultMaterial(0);
    DestroySingleObject(material);
}

// A default material read with the manager's settings reaches the shapes made before the read
// once the manager is awoken.
TEST_F(PhysicsWorldTest, TheManagersAwakeAppliesTheDefaultMaterialItRead) {
    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    material->Reset();
    material->SetBounciness(1.0f);
    m_Manager->SetDefaultMaterial(material->GetInstanceID());
    const std::vector<std::uint8_t> bouncy = WriteObject(*m_Manager);
    m_Manager->SetDefaultMaterial(0);
    auto read = [&] {
        MemoryCacheReader source(bouncy);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bouncy.size());
        m_Manager->TransferRead(transfer);
        transfer.GetCachedReader().End();
    };
    ASSERT_LT(BounceHeightAfter(*m_Manager, 0, 0, read), 0.05f) << "read alone changes nothing";
    EXPECT_GT(BounceHeightAfter(*m_Manager, 0, 0,
                                [&] {
                                    read();
                                    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
                                }),
              0.5f);
    m_Manager->SetDefaultMaterial(0);
    DestroySingleObject(material);
}

TEST_F(PhysicsWorldTest, AnEmptiedSceneRemakesItsMaterialsAndNamesTheOnesTheKitRefuses) {
    auto make = [](const char* name) {
        auto* m = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
        m->Reset();
        m->SetName(name);
        return m;
    };
    // Stored bytes (a three-letter name: the fields start at byte 8) patched at `offset`.
    auto patch = [](PhysicMaterial& m, std::size_t offset, float value) {
        std::vector<std::uint8_t> bytes = WriteMaterial(m);
        std::memcpy(bytes.data() + offset, &value, 4);
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        m.TransferRead(read);
        read.GetCachedReader().End();
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PhysicMaterial* rubber = make("Rub");
    rubber->SetBounciness(0.8f);
    m_Manager->SetDefaultMaterial(rubber->GetInstanceID());
    struct Case {
        const char* name;
        std::size_t offset; // of the stored float set to `value`
        float value;
        bool refused;
    } cases[] = {
        {"Ice", 8, 0.05f, false}, // dynamic friction
        {"Bnc", 16, 1.5f, false}, // bounciness: clamped, taken
        {"Neg", 8, -1.0f, true},  {"NaN", 12, nan, true},   {"Bn2", 16, inf, true},
        {"Dir", 28, inf, true},   {"Sf2", 44, -0.5f, true},
    };
    std::vector<PhysicMaterial*> materials;
    for (const Case& c : cases) {
        materials.push_back(make(c.name));
        patch(*materials.back(), c.offset, c.value);
    }
    EngineLogCapture log;
    // A collider keeps the scene: nothing is made again.
    GameObject* crate = Box("crate", Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    physkit::Scene* before = GetDynamicsScene();
    GetGlobalEngineCallbacks().didUnloadScene.Invoke();
    EXPECT_EQ(GetDynamicsScene(), before);
    EXPECT_EQ(log.Count("Invalid physics material"), 0);
    DestroyObjectHighLevel(crate);
    GetGlobalEngineCallbacks().didUnloadScene.Invoke();
    EXPECT_NE(GetDynamicsScene(), before);
    int refused = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string text = std::string("Invalid physics material ") + c.name;
        EXPECT_EQ(log.CountExact(text), c.refused ? 1 : 0) << c.name;
        refused += c.refused ? 1 : 0;
        EXPECT_EQ(materials[i]->HasValidKitDescription(), !c.refused) << c.name;
        // A refused material's colliders take the default (the rubber's bounce).
        const physkit::Material kit = ResolveColliderMaterial(materials[i]->GetInstanceID());
        EXPECT_EQ(kit.bounciness, c.refused ? 0.8f : materials[i]->GetKitMaterial().bounciness)
            << c.name;
    }
    EXPECT_EQ(log.Count("Invalid physics material"), refused);
    for (const CapturedLog& l : log.Logs())
        EXPECT_EQ(l.mode & kLogModeError, kLogModeError) << l.message;
    EXPECT_EQ(ResolveColliderMaterial(materials[0]->GetInstanceID()).dynamicFriction, 0.05f);
    // A refused default gives way to the kit's own.
    rubber->SetDynamicFriction(-2.0f);
    EXPECT_EQ(ResolveColliderMaterial(materials[2]->GetInstanceID()).bounciness, 0.0f);
    EXPECT_EQ(ResolveColliderMaterial(materials[2]->GetInstanceID()).dynamicFriction,
              physkit::Material{}.dynamicFriction);
    m_Manager->SetDefaultMaterial(0);
}

// How far a box pushed at 3 m/s slides over a floor of friction 1 (Bullet multiplies the two
// frictions) before it stops.
float SlideDistance(PhysicsManager& manager, std::int32_t material, const Vector3f& push,
                    const Quaternionf& turn = Quaternionf(0, 0, 0, 1)) {
    GameObject* floor = CreateGameObject("floor", "Transform", "BoxCollider", nullptr);
    auto* floorBox =
        static_cast<BoxCollider*>(floor->QueryComponentExactClass(BoxCollider::kClassID));
    floorBox->SetSize(Vector3f(100, 1, 100));
    auto* grip = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    grip->Reset();
    grip->SetDynamicFriction(1.0f);
    floorBox->SetMaterial(grip->GetInstanceID());
    GameObject* box = CreateGameObject("box", "Transform", nullptr);
    auto& t = *static_cast<Transform*>(box->GetTransformComponent());
    t.SetPositionAndRotation(Vector3f(0, 1.0f, 0), turn);
    AddComponentByName(*box, "BoxCollider", nullptr);
    AddComponentByName(*box, "Rigidbody", nullptr);
    static_cast<Collider*>(box->QueryComponentExactClass(BoxCollider::kClassID))
        ->SetMaterial(material);
    auto* body = static_cast<Rigidbody*>(box->QueryComponentExactClass(Rigidbody::kClassID));
    // Settle on the floor, then push.
    for (int n = 0; n < 10; ++n)
        manager.FixedUpdate();
    body->SetVelocity(push);
    const Vector3f start = t.GetPosition();
    for (int n = 0; n < 150; ++n)
        manager.FixedUpdate();
    const float slid = Magnitude(t.GetPosition() - start);
    DestroyObjectHighLevel(box);
    DestroyObjectHighLevel(floor);
    DestroySingleObject(grip);
    return slid;
}

// Mesh bounds the tests choose, for the colliders' fit to the object.
class FixedMeshBounds final : public GameObjectBoundsSources {
public:
    AABB box;
    bool GetMeshFilterMeshBounds(Component&, AABB& out) override {
        out = box;
        return true;
    }
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};

// Adding a collider fits it to the object's renderer or mesh bounds (the add's smart reset), and
// the shape it makes is the fitted one; without bounds the Reset values stay.
TEST_F(PhysicsWorldTest, AddingAColliderFitsItToTheObject) {
    FixedMeshBounds bounds;
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    bounds.box = AABB{Vector3f(1, 2, 3), Vector3f(0.5f, 1.5f, 0.25f)}; // an object 1 x 3 x 0.5
    GameObject* go = CreateGameObject("fitted", "Transform", "MeshFilter", nullptr);
    auto* box = static_cast<BoxCollider*>(AddComponentByName(*go, "BoxCollider", nullptr));
    auto* sphere = static_cast<SphereCollider*>(AddComponentByName(*go, "SphereCollider", nullptr));
    auto* capsule =
        static_cast<CapsuleCollider*>(AddComponentByName(*go, "CapsuleCollider", nullptr));
    auto* ray = static_cast<RaycastCollider*>(AddComponentByName(*go, "RaycastCollider", nullptr));
    ASSERT_TRUE(box && sphere && capsule && ray);
    struct Row {
        const char* what;
        float value, expected;
    };
    const Row rows[] = {
        {"box size x", box->GetSize().x, 1.0f},
        {"box size y", box->GetSize().y, 3.0f},
        {"box size z", box->GetSize().z, 0.5f},
        {"box centre z", box->GetCenter().z, 3.0f},
        {"sphere radius", sphere->GetRadius(), 1.5f},
        {"sphere centre y", sphere->GetCenter().y, 2.0f},
        {"capsule radius", capsule->GetRadius(), 0.5f},
        {"capsule height", capsule->GetHeight(), 3.0f},
        {"capsule centre x", capsule->GetCenter().x, 1.0f},
        {"ray length", ray->GetLength(), 1.5f},
        {"ray centre y", ray->GetSegmentCenter().y, 2.0f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.value, row.expected) << row.what;
    // The shape is the fitted box: its world bounds are the object's.
    Vector3f center, extents;
    box->GetBounds(center, extents);
    EXPECT_NEAR(center.y, 2.0f, 1e-3f);
    EXPECT_NEAR(extents.y, 1.5f, 0.05f);
    EXPECT_NEAR(extents.x, 0.5f, 0.05f);

    // No renderer and no mesh: the Reset values.
    GameObject* bare = CreateGameObject("bare", "Transform", nullptr);
    auto* plain = static_cast<BoxCollider*>(AddComponentByName(*bare, "BoxCollider", nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetSize().y, 1.0f);
    EXPECT_FLOAT_EQ(plain->GetCenter().y, 0.0f);
    DestroyObjectHighLevel(bare);
    DestroyObjectHighLevel(go);
}

// A joint added to an object anchors at the top centre of its bounds; without bounds at the
// origin.
TEST_F(PhysicsWorldTest, AddingAJointAnchorsItAtTheTopOfTheObject) {
    FixedMeshBounds bounds;
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    bounds.box = AABB{Vector3f(1, 2, 3), Vector3f(0.5f, 1.5f, 0.25f)};
    GameObject* go = CreateGameObject("hinged", "Transform", "MeshFilter", "Rigidbody", nullptr);
    auto* hinge = static_cast<Joint*>(AddComponentByName(*go, "HingeJoint", nullptr));
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->GetAnchor(), Vector3f(0, 3.5f, 0));
    GameObject* bare = CreateGameObject("bare", "Transform", "Rigidbody", nullptr);
    auto* spring = static_cast<Joint*>(AddComponentByName(*bare, "SpringJoint", nullptr));
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->GetAnchor(), Vector3f(0, 0, 0));
    DestroyObjectHighLevel(bare);
    DestroyObjectHighLevel(go);
}

// A character controller added to an object reaches the far sides of its bounds (not their
// extents alone); without bounds it is 0.5 by 2, not the Reset 0.3. The capsule is the fitted one.
TEST_F(PhysicsWorldTest, AddingACharacterControllerFitsItToTheObject) {
    FixedMeshBounds bounds;
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    bounds.box = AABB{Vector3f(1, 2, 3), Vector3f(0.5f, 1.5f, 0.25f)};
    GameObject* go = CreateGameObject("walker", "Transform", "MeshFilter", nullptr);
    auto* fitted =
        static_cast<CharacterController*>(AddComponentByName(*go, "CharacterController", nullptr));
    GameObject* bare = CreateGameObject("bare", "Transform", nullptr);
    auto* plain = static_cast<CharacterController*>(
        AddComponentByName(*bare, "CharacterController", nullptr));
    ASSERT_TRUE(fitted && plain);
    struct Row {
        const char* what;
        float value, expected;
    };
    const Row rows[] = {
        {"fitted radius", fitted->GetRadius(), 3.25f}, // max(1 + 0.5, 3 + 0.25)
        {"fitted height", fitted->GetHeight(), 7.0f},  // 2 x (2 + 1.5)
        {"fitted world radius", fitted->GetWorldRadius(), 3.25f},
        {"bare radius", plain->GetRadius(), 0.5f},
        {"bare height", plain->GetHeight(), 2.0f},
        {"bare world radius", plain->GetWorldRadius(), 0.5f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.value, row.expected) << row.what;
    ASSERT_NE(fitted->GetShape(), nullptr);
    Vector3f center, extents;
    fitted->GetBounds(center, extents);
    EXPECT_NEAR(extents.x, 3.25f, 0.05f);
    EXPECT_NEAR(extents.y, 3.5f, 0.05f);
    DestroyObjectHighLevel(bare);
    DestroyObjectHighLevel(go);
}

// The collider base's two errors: a shape the kit cannot build (a world size past the float
// range) leaves the collider without one; a material set on a class that takes none is kept
// but logged.
TEST_F(PhysicsWorldTest, TheColliderBaseReportsIllegalShapesAndMaterialsItCannotTake) {
    EngineLogCapture log;
    GameObject* huge = CreateGameObject("huge", "Transform", nullptr);
    T(huge).SetLocalScale(Vector3f(1e30f, 1, 1));
    AddComponentByName(*huge, "BoxCollider", nullptr);
    auto* box = Get<BoxCollider>(huge);
    ASSERT_NE(box->GetShape(), nullptr);
    box->SetSize(Vector3f(1e20f, 1, 1));
    box->ReCreate();
    EXPECT_EQ(box->GetShape(), nullptr);
    EXPECT_EQ(log.CountExact("This collider has some illegal parameters. Choose 'Reset' in the "
                             "component popup menu to fix it."),
              1);
    box->SetSize(Vector3f(1, 1, 1));
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_NE(box->GetShape(), nullptr);

    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    material->Reset();
    box->SetMaterial(material->GetInstanceID());
    GameObject* car = CreateGameObject("car", "Transform", nullptr);
    AddComponentByName(*car, "Rigidbody", nullptr);
    AddComponentByName(*car, "WheelCollider", nullptr);
    auto* wheel = static_cast<Collider*>(car->QueryComponentExactClass(WheelCollider::kClassID));
    ASSERT_NE(wheel, nullptr);
    wheel->SetMaterial(material->GetInstanceID());
    EXPECT_EQ(wheel->GetMaterial(), material->GetInstanceID());
    EXPECT_EQ(log.CountExact("Setting the Material property is not supported for Colliders of "
                             "type WheelCollider."),
              1);
    EXPECT_EQ(log.Count("Setting the Material property is not supported"), 1);
    DestroyObjectHighLevel(car);
    DestroyObjectHighLevel(huge);
    DestroySingleObject(material);
}

TEST_F(PhysicsWorldTest, AnisotropicFrictionHoldsAlongItsDirectionOnly) {
    auto* material = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    material->Reset();
    material->SetDynamicFriction(0.1f);
    material->SetDynamicFriction2(0.8f);
    const std::int32_t id = material->GetInstanceID();
    // v^2 / (2 mu g) for 3 m/s: 4.59 m at friction 0.1, 0.57 m at 0.8.
    const float g = 9.81f;
    const float loose = 9.0f / (2 * 0.1f * g), tight = 9.0f / (2 * 0.8f * g);

    // Off: both ways slide alike.
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(3, 0, 0)), loose, 0.15f * loose);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(0, 0, 3)), loose, 0.15f * loose);
    // A direction shorter than 0.1 leaves it off.
    material->SetFrictionDirection2(Vector3f(0.05f, 0, 0));
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(3, 0, 0)), loose, 0.15f * loose);

    // Along the box's x axis the second friction holds; across it the first.
    material->SetFrictionDirection2(Vector3f(2, 0, 0));
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(3, 0, 0)), tight, 0.15f * tight);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(0, 0, 3)), loose, 0.15f * loose);
    // The direction turns with the box: turned a quarter about y, its x axis lies along world z.
    const float half = 0.70710678f; // a quarter turn about y
    const Quaternionf quarter(0, half, 0, half);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(0, 0, 3), quarter), tight, 0.15f * tight);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(3, 0, 0), quarter), loose, 0.15f * loose);
    // A second friction below the first: the slippery way is the direction.
    material->SetDynamicFriction(0.8f);
    material->SetDynamicFriction2(0.1f);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(3, 0, 0)), loose, 0.15f * loose);
    EXPECT_NEAR(SlideDistance(*m_Manager, id, Vector3f(0, 0, 3)), tight, 0.15f * tight);
    DestroySingleObject(material);
}

TEST(PhysicsStartUp, AFailingKitLogsAndLeavesPhysicsOut) {
    EngineLogCapture logs;
    SetPhysicsKitFailsForTesting(true);
    {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        EngineWorld world(options);
        ASSERT_TRUE(world.IsBooted());
        EXPECT_EQ(GetDynamicsScene(), nullptr);
        EXPECT_EQ(logs.CountExact("Couldn't load physics"), 1);
        GameObject* go = CreateGameObject("box", "Transform", "BoxCollider", nullptr);
        EXPECT_EQ(
            static_cast<Collider*>(go->QueryComponentExactClass(BoxCollider::kClassID))->GetShape(),
            nullptr);
    }
    SetPhysicsKitFailsForTesting(false);
}

} // namespace
