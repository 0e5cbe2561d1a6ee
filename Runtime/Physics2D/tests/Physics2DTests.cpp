// 2D physics on a real Box2D world: the queries, the fixed step's write-back and the 2D
// collision and trigger messages.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Scene/AddComponent.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/ReferencedClassIDs.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kProbeClassID = 75; // an ID no module of this world registers
// Lines written by Record in delivery order, one per message heard. Every test in the file shares
// it, so SetUp empties it, and a test that measures certain steps clears it just before running
// them.
std::vector<std::string> g_Trace;

// Holds no behaviour of its own: SetUp ties its class ID to Record, so putting one on a game
// object is what makes that object show up in g_Trace as a receiver. Objects without one can still
// appear as the other side of a line.
class Probe2D : public Component {
public:
    Probe2D(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kProbeClassID; }
};

// A mesh holder whose bounds come from FixedBounds below (no render side in this world).
class MeshFilterProbe : public Component {
public:
    MeshFilterProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kMeshFilterClassID; }
};

// Feeds the colliders' fitting with bounds chosen by the test. A test installs it with
// ScopedServiceInstall, sets `has` and `box`, and the next fit reads them. `box` holds a centre
// and half sizes, so an extent of 0.5 means a width of 1.
class FixedBounds final : public GameObjectBoundsSources {
public:
    bool has = false;
    AABB box;
    bool GetMeshFilterMeshBounds(Component&, AABB& out) override {
        // The box is written even when `has` is false; the return value alone tells the caller
        // whether the bounds count.
        out = box;
        return has;
    }
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};

// A null component or one without a game object gives "-", so Record can build a whole line for
// any sender.
std::string NameOf(Component* c) {
    GameObject* go = c != nullptr ? c->GetGameObjectPtr() : nullptr;
    return go != nullptr ? go->GetName() : "-";
}

// A collider the first collision enter disables (its shapes go inside the callback).
Collider2D* g_DisableOnEnter = nullptr;

// Each line reads receiver, message, other collider's object, as in "crate OnCollisionEnter2D
// floor"; the tests compare these strings exactly. The receiver is cast to Component without a
// check, so this handler may be registered for component classes only.
void Record(Object* receiver, int messageID, MessageData& data) {
    if (g_DisableOnEnter != nullptr && messageID == EngineMessages::kOnCollisionEnter2D.messageID) {
        // The global is emptied before the collider is disabled, so one enter uses it up and a
        // later message cannot disable anything again. Tests also read the null afterwards as
        // proof that the disabling took place.
        Collider2D* target = std::exchange(g_DisableOnEnter, nullptr);
        target->SetEnabled(false);
    }
    std::string line = NameOf(static_cast<Component*>(receiver)) + " " + GetMessageName(messageID);
    // The message's parameter type picks the pointer type to read from the data: collision
    // messages carry a Collision2DRecord that names the other collider, the trigger messages carry
    // the other Collider2D itself.
    if (GetMessageParameterType(messageID) == kMessageParamCollision2D)
        line += " " + NameOf(data.GetPointer<Collision2DRecord>()->otherCollider);
    else
        line += " " + NameOf(data.GetPointer<Collider2D>());
    g_Trace.push_back(line);
}

// Serves both as the distance of an endless ray and, with its negative, as a depth range that
// leaves no object out.
const float kInf = std::numeric_limits<float>::infinity();

// The two sides' lines of one message in the order they are heard: the side whose collider has
// the lower instance ID first.
std::vector<std::string> InPairOrder(Collider2D* a, const std::string& heardByA, Collider2D* b,
                                     const std::string& heardByB) {
    // Instance IDs are not fixed by the tests, so the expected order is worked out from the live
    // colliders. If a has ID 10 and b has ID 12, a's line comes first; with the IDs exchanged, b's
    // does.
    if (a->GetInstanceID() < b->GetInstanceID())
        return {heardByA, heardByB};
    return {heardByB, heardByA};
}

class Physics2DTest : public ::testing::Test {
protected:
    // Boots a fresh engine world for each test: modules first, then the optional clock, then the
    // class and handler registration hooks. m_WithClock is read here once, so a fixture has to set
    // it in its constructor; a test body would be too late.
    void SetUp() override {
        g_Trace.clear();
        EngineWorldOptions options;
        options.modules = {&Physics2DModule()};
        if (m_WithClock) {
            options.modules.push_back(&TimeModule());
            // The time manager is made by hand and put in the manager slot when the world starts.
            // The shutdown hook below is its mirror image, so a change to one needs the matching
            // change to the other.
            options.init = [] {
                SetManagerInContext(kTimeManager,
                                    CreateObjectFromClassID(TimeManager::kClassID, 0,
                                                            kMemBaseObject, kCreateObjectDefault));
            };
            options.shutdown = [] {
                // The pointer is taken before the slot is cleared, since it could not be fetched
                // afterwards, and the slot is cleared before the object is destroyed, so a lookup
                // during the destruction does not find a dying manager.
                Object* time = GetManagerFromContext(kTimeManager);
                SetManagerInContext(kTimeManager, nullptr);
                DestroySingleObject(time);
            };
        }
        options.registerClasses = [] {
            // The lookups keep a class that is already known from being registered a second time.
            // Component has to come first because the probe classes below name it as their base.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kProbeClassID, ClassID_Component, "Probe2D", sizeof(Probe2D),
                            &ProduceObject<Probe2D>, false);
            if (FindClassRecord(kMeshFilterClassID) == nullptr)
                ::RegisterClass(kMeshFilterClassID, ClassID_Component, "MeshFilter",
                                sizeof(MeshFilterProbe), &ProduceObject<MeshFilterProbe>, false);
        };
        options.registerMessageHandlers = [] {
            using namespace EngineMessages;
            // All six messages go to the same handler, which tells them apart by message ID.
            // Another 2D message would have to be added to this list before a probe could record
            // it.
            for (const MessageIdentifier* m :
                 {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D, &kOnCollisionEnter2D,
                  &kOnCollisionExit2D, &kOnCollisionStay2D})
                RegisterMessageHandler(kProbeClassID, *m, &Record);
        };
        m_World = std::make_unique<EngineWorld>(options);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use M()
        // without checking the manager for null themselves.
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetPhysics2DManager(), nullptr);
    }
    // Many tests leave their objects, materials in use or changed settings behind; ending the
    // world here is what keeps them from reaching the next test.
    void TearDown() override { m_World.reset(); }

    static Transform& T(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    // The lookup goes by C's own class ID, which is what makes the unchecked cast right. C has to
    // be the component's exact class: asking for a base such as Collider2D would not do.
    template <class C> static C* Get(GameObject* go) {
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    // Makes a static box collider; a test turns it into a moving body by adding a Rigidbody2D
    // afterwards. `size` is the full width and height, so (2, 2) at the origin spans -1 to 1 on
    // both axes. The z of `at` does not affect the 2D shape but is the depth the queries filter
    // and sort by.
    static GameObject* Box(const char* name, const Vector3f& at, const Vector2f& size,
                           int layer = 0) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        go->SetLayer(layer);
        T(go).SetPosition(at);
        AddComponentByName(*go, "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(go)->SetSize(size);
        return go;
    }
    static Physics2DManager& M() { return *GetPhysics2DManager(); }

    std::unique_ptr<EngineWorld> m_World;
    // With a time manager (frame and fixed clocks) in the world.
    bool m_WithClock = false;
};

// The flag is set in the constructor because gtest builds the fixture before it calls SetUp, where
// the flag decides whether the world gets a time manager.
class Physics2DClockTest : public Physics2DTest {
protected:
    Physics2DClockTest() { m_WithClock = true; }
};

TEST_F(Physics2DTest, OverlapPointTakesTheLowestDepthAndHonoursMasksAndTriggers) {
    GameObject* back = Box("back", Vector3f(0, 0, 5), Vector2f(2, 2));
    // At z = -3 this box lies in front of the other one, and on layer 4 it can be masked out on
    // its own. It spans x from -0.5 to 1.5 and the back one from -1 to 1, so the point (0.2, 0) is
    // in both.
    GameObject* front = Box("front", Vector3f(0.5f, 0, -3), Vector2f(2, 2), 4);
    EXPECT_EQ(M().OverlapPoint(Vector2f(0.2f, 0), ~0u, -kInf, kInf), Get<BoxCollider2D>(front));
    // The mask 1u has bit 0 set, which admits layer 0 alone; layer 4 would need bit 4, that is 16.
    // The front box drops out although its depth is lower.
    EXPECT_EQ(M().OverlapPoint(Vector2f(0.2f, 0), 1u, -kInf, kInf), Get<BoxCollider2D>(back));
    // The depth range 0 to 10 leaves out the front box at z = -3 and keeps the back one at z = 5.
    EXPECT_EQ(M().OverlapPoint(Vector2f(0.2f, 0), ~0u, 0, 10), Get<BoxCollider2D>(back));
    // A reversed depth range is swapped.
    EXPECT_EQ(M().OverlapPoint(Vector2f(0.2f, 0), ~0u, 10, 0), Get<BoxCollider2D>(back));
    EXPECT_EQ(M().OverlapPoint(Vector2f(5, 5), ~0u, -kInf, kInf), nullptr);
    std::vector<Collider2D*> all;
    EXPECT_EQ(M().OverlapPointAll(Vector2f(0.2f, 0), ~0u, -kInf, kInf, all), 2);
    // Equal depths: the single answer is the head of the full list, for every stacking order.
    GameObject* twin = Box("twin", Vector3f(0.3f, 0, -3), Vector2f(2, 2));
    // The three points cover different stacks. (0.2, 0) lies in all three boxes, (-0.6, 0.1) in
    // back and twin since front starts at -0.5, and (1.2, -0.5) in front and twin, the two of
    // equal depth, since back ends at 1.
    for (const Vector2f& p : {Vector2f(0.2f, 0), Vector2f(-0.6f, 0.1f), Vector2f(1.2f, -0.5f)}) {
        // A fatal check, because front() on an empty list would be undefined.
        ASSERT_GT(M().OverlapPointAll(p, ~0u, -kInf, kInf, all), 0);
        EXPECT_EQ(M().OverlapPoint(p, ~0u, -kInf, kInf), all.front());
    }
    // The twin has to go before the trigger checks: it is solid and lies at z = -3, so it would be
    // found at (0.2, 0) instead of the back box.
    DestroyObjectHighLevel(twin);
    // Triggers are invisible to the queries when raycasts do not hit triggers.
    Get<BoxCollider2D>(front)->SetIsTrigger(true);
    M().Settings().raycastsHitTriggers = false;
    EXPECT_EQ(M().OverlapPoint(Vector2f(0.2f, 0), ~0u, -kInf, kInf), Get<BoxCollider2D>(back));
    // Moving the transform moves the static shape.
    T(back).SetPosition(Vector3f(10, 0, 5));
    // No step has run since the transform moved, so this also shows that a collider without a body
    // is moved at once and does not wait for FixedUpdate.
    EXPECT_EQ(M().OverlapPoint(Vector2f(10, 0.5f), ~0u, -kInf, kInf), Get<BoxCollider2D>(back));
}

TEST_F(Physics2DTest, RaycastsReportFractionsStartsAndNearestFirst) {
    GameObject* wall = Box("wall", Vector3f(13, 0, 0), Vector2f(2, 2));
    Box("far", Vector3f(20, 0, 0), Vector2f(2, 2));
    std::vector<RaycastHit2D> hits;
    // An endless ray: fractions are world distances.
    ASSERT_EQ(M().RaycastAll(Vector2f(0, 0), Vector2f(2, 0), kInf, ~0u, -kInf, kInf, hits), 2);
    EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(wall));
    // The wall is 2 wide around x = 13, so its near face is at 12. The direction was given with
    // length 2 and the result is still 12, not 6: the direction's length does not scale the
    // fraction.
    EXPECT_NEAR(hits[0].fraction, 12.0f, 1e-3f);
    EXPECT_NEAR(hits[0].distance, 12.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    ASSERT_EQ(M().RaycastAll(Vector2f(0, 0), Vector2f(1, 0), 24.0f, ~0u, -kInf, kInf, hits), 2);
    // With a finite distance the fraction is the share of the ray: 12 / 24 = 0.5. The far box,
    // from 19 to 21, is still within the 24 units, which is why two hits are expected.
    EXPECT_NEAR(hits[0].fraction, 0.5f, 1e-4f);
    // Starting inside: that box first, fraction 0, the reversed direction as normal.
    ASSERT_EQ(M().RaycastAll(Vector2f(13, 0), Vector2f(1, 0), 100.0f, ~0u, -kInf, kInf, hits), 2);
    EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(wall));
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].normal.x, -1.0f);
    // With this off, the box that holds the ray's start is skipped altogether, not reported at its
    // far face, so the far box is the one hit left.
    M().Settings().raycastsStartInColliders = false;
    ASSERT_EQ(M().RaycastAll(Vector2f(13, 0), Vector2f(1, 0), 100.0f, ~0u, -kInf, kInf, hits), 1);
    EXPECT_NE(hits[0].collider, Get<BoxCollider2D>(wall));
}

TEST_F(Physics2DTest, ACountedRaycastTakesTheNearestHitsItHasRoomFor) {
    GameObject* wall = Box("wall", Vector3f(13, 0, 0), Vector2f(2, 2));
    GameObject* far = Box("far", Vector3f(20, 0, 0), Vector2f(2, 2));
    RaycastHit2D hits[3];
    // Each row pairs the room given with the hits written. Two boxes lie on the ray, so room for
    // three still yields two, and no room yields none.
    const struct { int room, written; } cases[] = {{0, 0}, {1, 1}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // A fresh record has a null collider, so the row without room can show that nothing was
        // written to the array.
        hits[0] = RaycastHit2D();
        ASSERT_EQ(M().Raycast(Vector2f(0, 0), Vector2f(1, 0), kInf, ~0u, -kInf, kInf, hits, c.room),
                  c.written);
        if (c.written > 0) {
            EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(wall));
            EXPECT_NEAR(hits[0].fraction, 12.0f, 1e-3f); // endless: a world distance
        } else {
            EXPECT_EQ(hits[0].collider, nullptr);
        }
        if (c.written > 1)
            EXPECT_EQ(hits[1].collider, Get<BoxCollider2D>(far));
    }
}

TEST_F(Physics2DTest, RayIntersectionWalksDepthsAlongTheRay) {
    GameObject* nearBox = Box("near", Vector3f(0, 0, 0), Vector2f(2, 2));
    GameObject* farBox = Box("far", Vector3f(0, 0, 2), Vector2f(2, 2));
    // Spans 4.5 to 5.5 in x, so a ray at x = 0.1 misses it although its depth of 1 lies between
    // the other two. It would make the count 3 if depth alone decided.
    Box("aside", Vector3f(5, 0, 1), Vector2f(1, 1));
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(
        M().GetRayIntersectionAll(Vector3f(0.1f, 0.1f, -10), Vector3f(0, 0, 1), kInf, ~0u, hits),
        2);
    EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(nearBox));
    EXPECT_EQ(hits[1].collider, Get<BoxCollider2D>(farBox));
    // From behind: the far one first.
    ASSERT_EQ(
        M().GetRayIntersectionAll(Vector3f(0.1f, 0.1f, 10), Vector3f(0, 0, -1), kInf, ~0u, hits),
        2);
    EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(farBox));
    // A ray in the plane crosses no depth.
    EXPECT_EQ(M().GetRayIntersectionAll(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), kInf, ~0u, hits), 0);
}

TEST_F(Physics2DTest, RayIntersectionMeetsDepthsInTheOrderTheRayReachesThem) {
    // The boxes lie on the ray's side of its start, so only the direction of travel orders them.
    const struct {
        // nearZ and farZ are named from the ray's start. In the second row the ray goes down from
        // -10, so -12 is met before -15 although it is the higher number. The last row's direction
        // has length 0.25, to show that a direction need not be normalised for the order to hold.
        float startZ, directionZ, nearZ, farZ;
    } cases[] = {
        {5.0f, 1.0f, 6.0f, 8.0f},
        {-10.0f, -1.0f, -12.0f, -15.0f},
        {0.5f, 0.25f, 3.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startZ);
        GameObject* nearBox = Box("near", Vector3f(0, 0, c.nearZ), Vector2f(2, 2));
        GameObject* farBox = Box("far", Vector3f(0, 0, c.farZ), Vector2f(2, 2));
        std::vector<RaycastHit2D> hits;
        ASSERT_EQ(M().GetRayIntersectionAll(Vector3f(0.1f, 0.1f, c.startZ),
                                            Vector3f(0, 0, c.directionZ), kInf, ~0u, hits),
                  2);
        EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(nearBox));
        EXPECT_EQ(hits[1].collider, Get<BoxCollider2D>(farBox));
        // Both boxes are removed so that the next row's endless ray finds exactly two colliders
        // again.
        DestroyObjectHighLevel(nearBox);
        DestroyObjectHighLevel(farBox);
    }
}

TEST_F(Physics2DTest, ASlantedRayIntersectionKeepsTheEdgeNormalAndMeasuresAlongTheRay) {
    // From (-5, 0.1, -5) at 45 degrees in x and z: the 2D segment enters the box at x = -1,
    // and the 3D ray meets the plane z = 0 at (0, 0.1), 5 * sqrt(2) along it.
    GameObject* box = Box("box", Vector3f(0, 0, 0), Vector2f(2, 2));
    // Five units in z at 45 degrees are 5 * 1.41421 = 7.0711 along the ray. An endless ray reports
    // that distance as its fraction; a ray of 20 reports 7.0711 / 20 = 0.35355.
    const float along = 5.0f * std::sqrt(2.0f);
    const struct { float distance, fraction; } cases[] = {{kInf, along}, {20.0f, along / 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        std::vector<RaycastHit2D> hits;
        ASSERT_EQ(M().GetRayIntersectionAll(Vector3f(-5, 0.1f, -5), Vector3f(1, 0, 1), c.distance,
                                            ~0u, hits),
                  1);
        EXPECT_EQ(hits[0].collider, Get<BoxCollider2D>(box));
        EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-4f);
        EXPECT_NEAR(hits[0].point.y, 0.1f, 1e-4f);
        // Compared exactly, because a ray has no width: the centroid is the hit point itself and
        // not a value computed apart from it.
        EXPECT_EQ(hits[0].centroid.x, hits[0].point.x);
        EXPECT_EQ(hits[0].centroid.y, hits[0].point.y);
        // The normal belongs to the edge at x = -1 that the flat ray crosses, even though the
        // reported point is at x = 0, inside the box.
        EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
        EXPECT_NEAR(hits[0].normal.y, 0.0f, 1e-5f);
        EXPECT_NEAR(hits[0].distance, along, 1e-3f);
        EXPECT_NEAR(hits[0].fraction, c.fraction, 1e-4f);
    }
}

TEST_F(Physics2DTest, BodiesFallBySemiImplicitEulerAndWriteTheirTransforms) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(0, 20, 3));
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(ball);
    ASSERT_NE(body->GetBody(), nullptr);
    EXPECT_EQ(Get<CircleCollider2D>(ball)->GetAttachedRigidbody(), body);
    // The time manager's step is used when the world has one, otherwise 0.02 s. The expected path
    // below is right only if this is the step that FixedUpdate takes.
    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    float v = 0.0f, y = 20.0f;
    for (int n = 1; n <= 30; ++n) {
        M().FixedUpdate();
        // The velocity is advanced before the position, and the order matters. With a step of 0.02
        // s the first pass gives v = -0.1962 and y = 19.996076; moving first with the old velocity
        // would leave y at 20 for one step.
        v += dt * -9.81f;
        y += dt * v;
        ASSERT_NEAR(T(ball).GetPosition().y, y, 1e-3f) << n;
    }
    // The 2D step has no depth to write, so the z set on the transform has to survive the
    // write-back unchanged.
    EXPECT_FLOAT_EQ(T(ball).GetPosition().z, 3.0f);
    // The circle went with it.
    EXPECT_EQ(M().OverlapPoint(Vector2f(0, y), ~0u, -kInf, kInf), Get<CircleCollider2D>(ball));
}

TEST_F(Physics2DTest, AKinematicOrSleepingBodyBelowAFallingOneIsCarriedAlong) {
    // A falling cart with a child two units to its right whose body feels no gravity of its
    // own. Kinematic, it follows the cart every step; dynamic and asleep, the first carry wakes
    // it and from then on it keeps its own (still) pose; dynamic and awake, it is never carried.
    enum Carry { kEveryStep, kFirstStepOnly, kNever };
    const struct {
        bool kinematic, asleep;
        Carry carry;
    } cases[] = {{true, false, kEveryStep}, {false, true, kFirstStepOnly}, {false, false, kNever}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kinematic " << c.kinematic << " asleep " << c.asleep);
        GameObject* cart = CreateGameObject("cart", "Transform", nullptr);
        T(cart).SetPosition(Vector3f(0, 10, 0));
        AddComponentByName(*cart, "CircleCollider2D", nullptr);
        AddComponentByName(*cart, "Rigidbody2D", nullptr);
        GameObject* arm = Box("arm", Vector3f(2, 10, 0), Vector2f(1, 1), 1);
        // The arm was placed in world space before it was parented, and the results below count on
        // that pose being kept: x stays at 2 and y starts at 10, not at 20 as it would if the old
        // position were taken as local to the cart.
        T(arm).SetParent(&T(cart));
        AddComponentByName(*arm, "Rigidbody2D", nullptr);
        auto* armBody = Get<Rigidbody2D>(arm);
        armBody->SetGravityScale(0.0f);
        armBody->SetIsKinematic(c.kinematic);
        if (c.asleep)
            armBody->Sleep();
        M().FixedUpdate();
        // Caught after one step, because a body that is carried once stops at exactly this height.
        // With a step of 0.02 s it is 9.996076, apart from the starting 10 by far more than the
        // 1e-4 tolerance below.
        const float firstY = T(cart).GetPosition().y;
        for (int n = 0; n < 9; ++n)
            M().FixedUpdate();
        const float cartY = T(cart).GetPosition().y;
        // Makes sure the cart has fallen far enough for the three outcomes to differ. Ten steps of
        // 0.02 s drop it by 0.0004 * 9.81 * 55 = 0.216, to about 9.784.
        ASSERT_LT(cartY, 9.9f);
        const float expected = c.carry == kEveryStep       ? cartY
                               : c.carry == kFirstStepOnly ? firstY
                                                           : 10.0f;
        EXPECT_NEAR(T(arm).GetPosition().y, expected, 1e-4f);
        // The live body is checked beside the transform, since a carry that moved one without the
        // other would leave the two poses apart.
        EXPECT_NEAR(armBody->GetBody()->GetPosition().y, expected, 1e-4f);
        EXPECT_NEAR(T(arm).GetPosition().x, 2.0f, 1e-4f);
        DestroyObjectHighLevel(cart);
    }
}

TEST_F(Physics2DTest, TriggersLendTheBodyNoMassCentreOrInertia) {
    // A solid circle on the body and a large trigger box on a child three units to its right.
    GameObject* cart = CreateGameObject("cart", "Transform", nullptr);
    AddComponentByName(*cart, "CircleCollider2D", nullptr);
    GameObject* sensor = Box("sensor", Vector3f(3, 0, 0), Vector2f(4, 4));
    Get<BoxCollider2D>(sensor)->SetIsTrigger(true);
    T(sensor).SetParent(&T(cart));
    AddComponentByName(*cart, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(cart);
    body->SetMass(2.0f);
    // The Box2D body is read directly because the mass centre and the inertia tested here are the
    // values the solver works with.
    b2Body* live = body->GetBody();
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(Get<BoxCollider2D>(sensor)->GetAttachedRigidbody(), body);
    EXPECT_FLOAT_EQ(live->GetMass(), 2.0f);
    EXPECT_NEAR(live->GetLocalCenter().x, 0.0f, 1e-5f);
    // The circle's own inertia about its centre, scaled to the body's mass: m r^2 / 2.
    const float r = 0.5f;
    // For a mass of 2 and a radius of 0.5 this is 2 * 0.25 / 2 = 0.25. A share from the trigger
    // box, 4 wide and 3 units away, would raise it many times over.
    EXPECT_NEAR(live->GetInertia(), 2.0f * r * r / 2.0f, 1e-4f);
    // Made solid, the box pulls the centre towards it.
    Get<BoxCollider2D>(sensor)->SetIsTrigger(false);
    // The parts weigh by area when their densities are equal: the box has 16 at x = 3 and the
    // circle 0.785 at x = 0, which puts the centre at 48 / 16.785, about 2.86. The total mass
    // stays at the value that was set.
    EXPECT_GT(live->GetLocalCenter().x, 2.0f);
    EXPECT_FLOAT_EQ(live->GetMass(), 2.0f);
}

TEST_F(Physics2DTest, GravityScaleWakesAndAForceOrImpulseMovesOnlyDynamicBodies) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(ball);
    body->SetMass(2.0f);
    body->Sleep();
    body->SetGravityScale(0.0f);
    // Setting a scale of 0 leaves a sleeping body asleep, since it gives the body no new reason to
    // move; the nonzero scale that follows wakes it.
    EXPECT_TRUE(body->IsSleeping());
    body->SetGravityScale(3e6f);
    EXPECT_FALSE(body->IsSleeping());
    // 3e6 lies above the limit and is clamped to 1000000, not refused.
    EXPECT_EQ(body->GetGravityScale(), 1000000.0f);
    body->SetGravityScale(0.0f);
    body->AddForce(Vector2f(4, 0), true);
    // With `true` the vector acts as an impulse and changes the velocity at once: 4 / 2 = 2,
    // before any step.
    EXPECT_NEAR(body->GetVelocity().x, 2.0f, 1e-5f); // impulse / mass
    // Putting a Box2D body to sleep clears its velocity, so the vertical speed measured after the
    // step comes from the force alone.
    body->Sleep();
    body->AddForce(Vector2f(0, 8), false);
    EXPECT_FALSE(body->IsSleeping());
    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    M().FixedUpdate();
    // With `false` the vector is a force that works over the next step: 8 / 2 * 0.02 = 0.08 for a
    // step of 0.02 s. Gravity adds nothing because its scale was set back to 0.
    EXPECT_NEAR(body->GetVelocity().y, 8.0f / 2.0f * dt, 1e-5f); // the force / mass, one step
    body->SetIsKinematic(true);
    body->AddForce(Vector2f(4, 0), true);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    // Sleeping mode 0 forbids sleep and wakes the body.
    body->Sleep();
    body->SetSleepingMode(0);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_FALSE(body->GetBody()->IsSleepingAllowed());
    // Setting the kinematic flag wakes the body, also when the flag does not change.
    body->SetSleepingMode(1);
    body->Sleep();
    body->SetIsKinematic(true);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(Physics2DClockTest, AScriptTurningTheBodyEndsItsRotationMove) {
    GameObject* wheel = CreateGameObject("wheel", "Transform", nullptr);
    AddComponentByName(*wheel, "CircleCollider2D", nullptr);
    AddComponentByName(*wheel, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(wheel);
    body->SetGravityScale(0.0f);
    // Set on the Box2D body directly, so that the rotation move below has a spin to put aside and
    // give back.
    body->GetBody()->SetAngularVelocity(1.5f);
    body->MoveRotation(1.0f);
    ASSERT_TRUE(body->IsRotationMovePending());
    // The quaternion holds the sine and cosine of half the angle, so 0.25 here means a turn of 0.5
    // radians about z. That differs from the move's target of 1.0, which lets the checks below
    // tell which of the two won.
    T(wheel).SetRotation(Quaternionf(0.0f, 0.0f, std::sin(0.25f), std::cos(0.25f)));
    EXPECT_FALSE(body->IsRotationMovePending());
    EXPECT_NEAR(body->GetBody()->GetAngle(), 0.5f, 1e-5f);
    // Ending the move early also hands back the spin it had put aside. Without that the body would
    // go on turning at the speed chosen for the move.
    EXPECT_NEAR(body->GetBody()->GetAngularVelocity(), 1.5f, 1e-5f);
}

TEST_F(Physics2DTest, InterpolationAndExtrapolationBetweenSteps) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(0, 20, 0));
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(ball);
    // Mode 1 places the transform between the last two stepped poses, mode 2 used further down
    // runs ahead from the last pose with the body's velocity, and mode 0 leaves the transform
    // alone.
    body->SetInterpolate(1);
    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    M().FixedUpdate();
    const float before = T(ball).GetPosition().y;
    M().FixedUpdate();
    const float after = T(ball).GetPosition().y;
    // The argument is the time since the last step. Half a step gives the middle of the two last
    // poses, so what is shown trails the simulation by up to one step.
    M().InterpolatePosesAt(dt * 0.5f);
    EXPECT_NEAR(T(ball).GetPosition().y, 0.5f * (before + after), 1e-4f);
    // The next step starts from the stepped pose, not the smoothed one.
    M().FixedUpdate();
    // Had the step started from the smoothed pose written above, this height would be off and the
    // next midpoint would miss `after`, the true pose of the step before.
    const float third = T(ball).GetPosition().y;
    M().InterpolatePosesAt(dt * 0.5f);
    EXPECT_NEAR(T(ball).GetPosition().y, 0.5f * (after + third), 1e-4f);
    body->SetInterpolate(2);
    M().FixedUpdate();
    const float y = T(ball).GetPosition().y, vy = body->GetVelocity().y;
    M().InterpolatePosesAt(0.01f);
    // Extrapolation is linear: the last height plus the velocity times 0.01 s, without the further
    // pull of gravity in that time.
    EXPECT_NEAR(T(ball).GetPosition().y, y + vy * 0.01f, 1e-4f);
    // Without smoothing the transform stays where the step put it.
    body->SetInterpolate(0);
    M().FixedUpdate();
    const float stepped = T(ball).GetPosition().y;
    M().InterpolatePosesAt(0.01f);
    EXPECT_FLOAT_EQ(T(ball).GetPosition().y, stepped);
}

TEST_F(Physics2DTest, CollisionsEnterThenStayAlsoWhileTheBodyRestsAsleepOnAStaticFloor) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    AddComponentByName(*floor, "Probe2D", nullptr);
    // The floor's top is at 0.5 and the crate's bottom at 1.0 - 0.5 = 0.5, so the two touch from
    // the start and no fall has to be waited for.
    GameObject* crate = Box("crate", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    AddComponentByName(*crate, "Rigidbody2D", nullptr);
    AddComponentByName(*crate, "Probe2D", nullptr);
    for (int i = 0; i < 10; ++i)
        M().FixedUpdate();
    Collider2D* floorSide = Get<BoxCollider2D>(floor);
    Collider2D* crateSide = Get<BoxCollider2D>(crate);
    // Gives both sides' lines for one message in the order expected within a step, so the
    // comparisons below hold whichever collider has the lower ID.
    auto both = [&](const char* message) {
        return InPairOrder(floorSide, std::string("floor ") + message + " crate", crateSide,
                           std::string("crate ") + message + " floor");
    };
    // A fatal check, because the ranges below reach begin() + 4. The four lines are one enter pair
    // and the stay pair of the step after it.
    ASSERT_GE(g_Trace.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(g_Trace.begin(), g_Trace.begin() + 2),
              both("OnCollisionEnter2D"));
    EXPECT_EQ(std::vector<std::string>(g_Trace.begin() + 2, g_Trace.begin() + 4),
              both("OnCollisionStay2D"));
    // The floor has no body, so the crate's sleep does not silence the pair: both sides still
    // hear it every step (a script that tells "grounded" by it stays right).
    for (int i = 0; i < 200 && !Get<Rigidbody2D>(crate)->IsSleeping(); ++i)
        M().FixedUpdate();
    ASSERT_TRUE(Get<Rigidbody2D>(crate)->IsSleeping());
    // Cleared after the crate has fallen asleep, so the five steps that follow must give exactly
    // ten lines: two sides each step and nothing else.
    g_Trace.clear();
    for (int i = 0; i < 5; ++i)
        M().FixedUpdate();
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
        for (const std::string& line : both("OnCollisionStay2D"))
            expected.push_back(line);
    EXPECT_EQ(g_Trace, expected);
}

// Two bodies asleep against each other are silent; the lower one's pair with the static floor
// is not, and a pair that wakes is heard again.
TEST_F(Physics2DTest, APairFallsSilentOnlyWhenBothItsBodiesSleep) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    AddComponentByName(*floor, "Probe2D", nullptr);
    GameObject* lower = Box("lower", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    AddComponentByName(*lower, "Rigidbody2D", nullptr);
    AddComponentByName(*lower, "Probe2D", nullptr);
    GameObject* upper = Box("upper", Vector3f(0, 2.0f, 0), Vector2f(1, 1));
    AddComponentByName(*upper, "Rigidbody2D", nullptr);
    AddComponentByName(*upper, "Probe2D", nullptr);
    // Both bodies have to sleep. If one were still awake the pair would go on sending stays and
    // the zero count below would fail.
    auto asleep = [&] {
        return Get<Rigidbody2D>(lower)->IsSleeping() && Get<Rigidbody2D>(upper)->IsSleeping();
    };
    for (int i = 0; i < 300 && !asleep(); ++i)
        M().FixedUpdate();
    ASSERT_TRUE(asleep());
    // Counts the lines of either side, so a pair heard by both its objects adds two for each step.
    // Three steps of the floor and the lower box therefore make six.
    auto heard = [](const std::string& a, const std::string& b) {
        return std::count_if(g_Trace.begin(), g_Trace.end(), [&](const std::string& line) {
            return line == a + " OnCollisionStay2D " + b || line == b + " OnCollisionStay2D " + a;
        });
    };
    g_Trace.clear();
    for (int i = 0; i < 3; ++i)
        M().FixedUpdate();
    EXPECT_EQ(heard("lower", "upper"), 0);
    EXPECT_EQ(heard("floor", "lower"), 6);
    // The upper box alone is woken, which is enough: after one step both sides hear their stay
    // again, giving the count of two.
    Get<Rigidbody2D>(upper)->WakeUp();
    g_Trace.clear();
    M().FixedUpdate();
    EXPECT_EQ(heard("lower", "upper"), 2);
}

// A body whose collider sits on a child: on its side the body's game object hears the message
// first, then the collider's, each once.
TEST_F(Physics2DTest, EachSideIsHeardByItsBodyThenByItsColliderOnce) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    AddComponentByName(*floor, "Probe2D", nullptr);
    GameObject* cart = CreateGameObject("cart", "Transform", nullptr);
    T(cart).SetPosition(Vector3f(0, 1.0f, 0));
    // The hull is placed in the world before it is parented and before the cart gets its body, so
    // the new body takes over a collider already in place. The fatal check below confirms that it
    // belongs to the cart.
    GameObject* hull = Box("hull", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    T(hull).SetParent(&T(cart));
    AddComponentByName(*cart, "Rigidbody2D", nullptr);
    AddComponentByName(*cart, "Probe2D", nullptr);
    AddComponentByName(*hull, "Probe2D", nullptr);
    ASSERT_EQ(Get<BoxCollider2D>(hull)->GetAttachedRigidbody(), Get<Rigidbody2D>(cart));
    // Stops at the first step that sends anything, so the trace holds the enter lines and no stays
    // yet. The bound of ten keeps a missing contact from looping for ever.
    for (int i = 0; i < 10 && g_Trace.empty(); ++i)
        M().FixedUpdate();
    // The hull's side: its body's game object, then its own.
    std::vector<std::string> expected = {"cart OnCollisionEnter2D floor",
                                         "hull OnCollisionEnter2D floor"};
    // The floor is told of the hull, not the cart: the message names the collider's own object
    // even when the body sits on a parent.
    const std::string floorLine = "floor OnCollisionEnter2D hull";
    // The hull's side has two lines that stay together, so the floor's single line goes before or
    // after both of them, depending on which collider has the lower ID.
    if (Get<BoxCollider2D>(floor)->GetInstanceID() < Get<BoxCollider2D>(hull)->GetInstanceID())
        expected.insert(expected.begin(), floorLine);
    else
        expected.push_back(floorLine);
    EXPECT_EQ(g_Trace, expected);
}

TEST_F(Physics2DTest, ACollisionSettingStopsMessagesOfAPairThatLostItsShapes) {
    // The first receiver of the enter disables the floor: with the setting off the other side
    // still hears it, with it on it does not.
    for (bool stops : {false, true}) {
        SCOPED_TRACE(stops);
        g_Trace.clear();
        M().Settings().changeStopsCallbacks = stops;
        // The second pass is built 30 units away because the objects of the first pass are still
        // in the world.
        const float x = stops ? 30.0f : 0.0f;
        GameObject* floor = Box("floor", Vector3f(x, 0, 0), Vector2f(4, 1));
        AddComponentByName(*floor, "Probe2D", nullptr);
        GameObject* crate = Box("crate", Vector3f(x, 1.0f, 0), Vector2f(1, 1));
        AddComponentByName(*crate, "Rigidbody2D", nullptr);
        AddComponentByName(*crate, "Probe2D", nullptr);
        // Record disables this collider on the first enter, whichever side hears it, so the other
        // side's message is still to come when the floor's shapes go.
        g_DisableOnEnter = Get<BoxCollider2D>(floor);
        for (int i = 0; i < 10 && g_Trace.empty(); ++i)
            M().FixedUpdate();
        // Null shows that an enter really arrived and the floor was disabled; without this the
        // count below could be judged on a run where nothing had happened.
        EXPECT_EQ(g_DisableOnEnter, nullptr);
        EXPECT_EQ(std::count_if(g_Trace.begin(), g_Trace.end(),
                                [](const std::string& line) {
                                    return line.find("OnCollisionEnter2D") != std::string::npos;
                                }),
                  stops ? 1 : 2);
    }
    // Both values are put back even if a check failed above. The pointer is a global that outlives
    // the test's world, and a leftover one would make Record touch a destroyed collider in a later
    // test.
    g_DisableOnEnter = nullptr;
    M().Settings().changeStopsCallbacks = false;
}

TEST_F(Physics2DTest, ShapesMadeAgainKeepTheirContactsAndShapesGoneStaySilent) {
    // A crate rests on a floor; then the floor's shapes are made again (or go), and the next
    // step's messages tell what the pair became.
    struct Case {
        // `change` runs between two steps, and `enters`, `exits` and `stays` describe the single
        // step after it. Remaking the shapes in place must look like an unbroken contact, moving
        // them away gives each side one exit, and disabling the collider ends the contact without
        // any message.
        const char* what;
        std::function<void(GameObject* floor, float x)> change;
        int enters, exits;
        bool stays;
    };
    const Case cases[] = {
        {"moved a little",
         [](GameObject* f, float x) { T(f).SetPosition(Vector3f(x + 0.1f, 0, 0)); }, 0, 0, true},
        {"resized", [](GameObject* f, float) { Get<BoxCollider2D>(f)->SetSize(Vector2f(5, 1)); }, 0,
         0, true},
        {"moved away", [](GameObject* f, float x) { T(f).SetPosition(Vector3f(x, -50, 0)); }, 0, 2,
         false},
        {"disabled", [](GameObject* f, float) { Get<BoxCollider2D>(f)->SetEnabled(false); }, 0, 0,
         false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's pair lies apart from the others and has names of its own.
        const std::string floorName = std::string("floor ") + c.what;
        GameObject* floor = Box(floorName.c_str(), Vector3f(x, 0, 0), Vector2f(4, 1));
        AddComponentByName(*floor, "Probe2D", nullptr);
        GameObject* crate = Box("crate", Vector3f(x, 1.0f, 0), Vector2f(1, 1));
        AddComponentByName(*crate, "Rigidbody2D", nullptr);
        AddComponentByName(*crate, "Probe2D", nullptr);
        // Five steps are enough to make the contact and too few for the crate to fall asleep,
        // which the fatal check below confirms before the change is applied.
        for (int i = 0; i < 5; ++i)
            M().FixedUpdate();
        ASSERT_FALSE(Get<Rigidbody2D>(crate)->IsSleeping());
        g_Trace.clear();
        c.change(floor, x);
        M().FixedUpdate();
        // Lines are filtered by this row's floor name because the crates of earlier rows still
        // rest or fall elsewhere and go on adding lines of their own. Each line of a pair names
        // the floor, either as receiver or as the other side.
        auto count = [&](const char* message) {
            return std::count_if(g_Trace.begin(), g_Trace.end(), [&](const std::string& line) {
                return line.find(message) != std::string::npos &&
                       line.find(floorName) != std::string::npos;
            });
        };
        EXPECT_EQ(count("OnCollisionEnter2D"), c.enters);
        EXPECT_EQ(count("OnCollisionExit2D"), c.exits);
        EXPECT_EQ(count("OnCollisionStay2D") > 0, c.stays);
        x += 30.0f;
    }
}

TEST_F(Physics2DTest, TriggersEnterAndExitAndKinematicPairsStayApart) {
    GameObject* zone = Box("zone", Vector3f(0, 0, 0), Vector2f(4, 1));
    Get<BoxCollider2D>(zone)->SetIsTrigger(true);
    AddComponentByName(*zone, "Probe2D", nullptr);
    // Starts clear of the zone: its bottom is at 0.75 and the zone's top at 0.5. In 60 steps of
    // 0.02 s it falls about 7.2 units, so it enters the zone and leaves it below within the run.
    GameObject* ball = Box("ball", Vector3f(0, 1.0f, 0), Vector2f(0.5f, 0.5f));
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    for (int i = 0; i < 60; ++i)
        M().FixedUpdate();
    // The ball has no probe, so the zone's lines are the only ones recorded. Stays are left out
    // below because their number depends on how long the ball takes to pass.
    std::vector<std::string> expected = {"zone OnTriggerEnter2D ball", "zone OnTriggerExit2D ball"};
    std::vector<std::string> seen;
    for (const std::string& line : g_Trace)
        if (line.find("Stay") == std::string::npos)
            seen.push_back(line);
    EXPECT_EQ(seen, expected);

    // Two kinematic bodies overlapping: no contact (the library pairs no two non-dynamic
    // bodies, triggers included).
    g_Trace.clear();
    GameObject* a = Box("a", Vector3f(50, 0, 0), Vector2f(1, 1));
    AddComponentByName(*a, "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(a)->SetIsKinematic(true);
    AddComponentByName(*a, "Probe2D", nullptr);
    // The two boxes overlap by half their width. One probe on the first is enough, since a contact
    // would be heard on its side too.
    GameObject* b = Box("b", Vector3f(50.5f, 0, 0), Vector2f(1, 1));
    AddComponentByName(*b, "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(b)->SetIsKinematic(true);
    for (int i = 0; i < 3; ++i)
        M().FixedUpdate();
    EXPECT_TRUE(g_Trace.empty());
}

TEST_F(Physics2DTest, AnEmptyWorldStartsAfreshAfterAnUnload) {
    // Set before the reset so that the new world's gravity can be told apart from the default one.
    M().SetGravity(Vector2f(0, -3));
    GameObject* box = Box("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    M().ResetEmptyWorld(); // a collider is left: kept
    EXPECT_EQ(M().OverlapPoint(Vector2f(0, 0), ~0u, -kInf, kInf), Get<BoxCollider2D>(box));
    DestroyObjectHighLevel(box);
    M().ResetEmptyWorld();
    // The new world falls with the settings' gravity.
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    M().FixedUpdate();
    EXPECT_LT(Get<Rigidbody2D>(ball)->GetVelocity().y, 0.0f);
    // One step of 0.02 s at -3 gives -0.06, above the limit of -0.15. The default -9.81 would give
    // -0.196 and fail, so this shows which gravity the new world was given.
    EXPECT_GT(Get<Rigidbody2D>(ball)->GetVelocity().y, -3.0f * 0.05f);
}

TEST_F(Physics2DTest, LayerMatrixKeepsIgnoredLayersApart) {
    M().IgnoreLayerCollision(3, 0, true);
    // Set as (3, 0) and asked as (0, 3): through the manager the order of the two layers does not
    // matter.
    EXPECT_TRUE(M().GetIgnoreLayerCollision(0, 3));
    Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    GameObject* crate = Box("crate", Vector3f(0, 2, 0), Vector2f(1, 1), 3);
    AddComponentByName(*crate, "Rigidbody2D", nullptr);
    for (int i = 0; i < 100; ++i)
        M().FixedUpdate();
    // The floor's top is at 0.5 and the crate starts above it at 2, so a height below -5 can only
    // be reached by falling through. A free fall of 100 steps of 0.02 s ends near -17.8.
    EXPECT_LT(T(crate).GetPosition().y, -5.0f);
}

TEST_F(Physics2DTest, MaterialsSerializeClampAndGiveFixturesTheirBounce) {
    auto* material = CreateObjectOfClass<PhysicsMaterial2D>(PhysicsMaterial2D::kClassID);
    ASSERT_NE(material, nullptr);
    material->Reset();
    material->SetName("Rubber");
    EXPECT_EQ(material->GetFriction(), 0.4f);
    // The name (length, six bytes, padding to 4), friction, bounciness.
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        material->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    // The name takes 4 bytes of length, 6 of text and 2 of padding, 12 in all; friction follows at
    // 12 and bounciness at 16. The overwrite below depends on these places.
    ASSERT_EQ(bytes.size(), std::size_t(12 + 8));
    const float read[2] = {-3.0f, 2e6f};
    std::memcpy(bytes.data() + 12, read, 8);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        material->TransferRead(reader);
        reader.GetCachedReader().End();
    }
    // Reading keeps the stored value as it is, even beyond the limit. CheckConsistency then does
    // the clamping: -3 friction becomes 0 and 2e6 bounciness becomes 100000.
    EXPECT_EQ(material->GetBounciness(), 2e6f);
    material->CheckConsistency();
    EXPECT_EQ(material->GetFriction(), 0.0f);
    EXPECT_EQ(material->GetBounciness(), 100000.0f);

    // A box dropped from 3 onto a floor: how high it climbs again.
    auto bounce = [](std::int32_t boxMaterial) {
        GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
        GameObject* box = Box("box", Vector3f(0, 3, 0), Vector2f(1, 1));
        Get<BoxCollider2D>(box)->SetMaterial(boxMaterial);
        AddComponentByName(*box, "Rigidbody2D", nullptr);
        float lowest = 3.0f, climbed = 0.0f;
        for (int n = 0; n < 100; ++n) {
            M().FixedUpdate();
            // `lowest` is updated before the climb is taken, so while the box falls the difference
            // is 0 and only movement back up counts. The box rests at 1.0, so a drop from 3 falls
            // 2 units.
            lowest = std::min(lowest, T(box).GetPosition().y);
            climbed = std::max(climbed, T(box).GetPosition().y - lowest);
        }
        // Both objects go so that the next call starts with an empty drop lane and not with a box
        // lying where it will land.
        DestroyObjectHighLevel(box);
        DestroyObjectHighLevel(floor);
        return climbed;
    };
    material->SetFriction(0.4f);
    material->SetBounciness(1.0f);
    const std::int32_t id = material->GetInstanceID();
    EXPECT_GT(bounce(id), 1.0f);
    // ID 0 stands for no material, so this box uses the default values and hardly rebounds.
    EXPECT_LT(bounce(0), 0.05f);
    // Colliders without a material take the settings' default one.
    M().Settings().defaultMaterial = id;
    EXPECT_GT(bounce(0), 1.0f);
    // The default is taken back before the material is destroyed, so the settings do not keep the
    // ID of an object that is gone.
    M().Settings().defaultMaterial = 0;
    DestroySingleObject(material);
}

// Serializes the settings into plain bytes that tests patch at known offsets and hand back to
// ReadSettings. The result is complete once CompleteWriting has run, so it must come before the
// return.
std::vector<std::uint8_t> WriteSettings(Physics2DSettings& settings) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    settings.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Restores the fields and nothing more. Clamping needs CheckConsistency and reaching the physics
// world needs AwakeFromLoad, both of which the caller runs itself.
void ReadSettings(Physics2DSettings& settings, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    settings.TransferRead(read);
    read.GetCachedReader().End();
}

TEST_F(Physics2DTest, SettingsSerializeClampAndReachTheWorld) {
    auto* settings = CreateObjectOfClass<Physics2DSettings>(Physics2DSettings::kClassID);
    ASSERT_NE(settings, nullptr);
    settings->Reset();
    // Gravity, the reference (two words), two counts, eleven floats, three bools padded to 4,
    // the matrix (count and 32 words).
    std::vector<std::uint8_t> bytes = WriteSettings(*settings);
    // The sum is 204 and gives the offsets patched below: gravity at 0, the reference at 8, the
    // counts at 16, the floats at 24, the bools at 68, the matrix count at 72 and its words from
    // 76.
    ASSERT_EQ(bytes.size(), std::size_t(8 + 8 + 8 + 44 + 4 + 4 + 128));
    const std::int32_t zero = 0;
    std::memcpy(bytes.data() + 16, &zero, 4); // velocity iterations
    const float tiny = 0.0f, huge = 5.0f;
    std::memcpy(bytes.data() + 24, &tiny, 4);      // velocity threshold
    std::memcpy(bytes.data() + 24 + 20, &huge, 4); // penetration skin
    bytes[68 + 2] = 1;                             // change stops callbacks
    // All bits set except bit 9: layer 8 ignores layer 9. Word 9 is left alone, so the opposite
    // direction still collides, which is what the asymmetry checks below look for.
    std::uint32_t word8 = ~(1u << 9);
    std::memcpy(bytes.data() + 76 + 4 * 8, &word8, 4);
    ReadSettings(*settings, bytes);
    // Writing the settings again right after the read gives the same bytes, out of range values
    // included. The comparison has to stand before CheckConsistency, which changes three of them.
    EXPECT_EQ(WriteSettings(*settings), bytes);
    settings->CheckConsistency();
    // The check lifts 0 iterations to 1 and a threshold of 0 to 0.0001, and brings a skin of 5
    // down to 1.
    EXPECT_EQ(settings->GetVelocityIterations(), 1);
    EXPECT_EQ(settings->GetVelocityThreshold(), 0.0001f);
    EXPECT_EQ(settings->GetMinPenetrationForPenalty(), 1.0f);
    EXPECT_TRUE(settings->GetChangeStopsCallbacks());

    // The matrix is not made symmetric; layers out of range log and collide.
    EXPECT_TRUE(settings->GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(9, 8));
    {
        // Catches the error that the out of range layer 40 logs, so it can be counted; exactly one
        // is expected for the one bad call.
        EngineLogCapture log;
        EXPECT_FALSE(settings->GetIgnoreLayerCollision(3, 40));
        EXPECT_EQ(log.CountExact(
                      "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"),
                  1);
    }

    // Loading hands the world its settings; zero gravity leaves sleeping bodies asleep.
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(ball);
    body->Sleep();
    ASSERT_TRUE(body->IsSleeping());
    settings->SetGravity(Vector2f(0, 0));
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(M().Settings().velocityIterations, 1);
    EXPECT_TRUE(M().Settings().changeStopsCallbacks);
    // The world takes the matrix over as stored, one-sided entry included, unlike
    // IgnoreLayerCollision, which sets a pair for both orders.
    EXPECT_TRUE(M().GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(M().GetIgnoreLayerCollision(9, 8));
    settings->SetGravity(Vector2f(0, -3));
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    // A change to a gravity that pulls wakes the sleeping body, or it would hang in the air under
    // the new setting.
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_EQ(M().Settings().gravity.y, -3.0f);
    // A body without gravity stays asleep.
    body->Sleep();
    body->SetGravityScale(0.0f);
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(body->IsSleeping());
    DestroySingleObject(settings);
}

bool Finite(const Vector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Vector2f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Where the two floats `a`, `b` sit next to each other in `bytes`.
std::size_t FindPair(const std::vector<std::uint8_t>& bytes, float a, float b) {
    // Compares raw bytes, so a match needs the exact bit patterns. The first place found is
    // returned, or npos if there is none; the caller has to pick values that do not occur next to
    // each other earlier in the data.
    std::uint8_t pattern[8];
    std::memcpy(pattern, &a, 4);
    std::memcpy(pattern + 4, &b, 4);
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    return at == bytes.end() ? std::string::npos : std::size_t(at - bytes.begin());
}

// Values from script that are not finite are refused (each setter keeps its setting); stored
// ones count as the defaults. Either way a scene stepped on stays finite and the boxes rest.
TEST_F(Physics2DTest, ValuesThatAreNotFiniteNeverReachTheBodies) {
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    // The crate and the ball stand 4 units apart, both just touching the floor's top at 0.5, so
    // neither disturbs the other while bad values are thrown at them.
    GameObject* crate = Box("crate", Vector3f(-2, 1.0f, 0), Vector2f(1, 1));
    AddComponentByName(*crate, "Rigidbody2D", nullptr);
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(2, 1.0f, 0));
    AddComponentByName(*ball, "CircleCollider2D", nullptr);
    AddComponentByName(*ball, "Rigidbody2D", nullptr);
    auto* box = Get<BoxCollider2D>(crate);
    auto* circle = Get<CircleCollider2D>(ball);
    auto* crateBody = Get<Rigidbody2D>(crate);
    auto* ballBody = Get<Rigidbody2D>(ball);
    auto* material = CreateObjectOfClass<PhysicsMaterial2D>(PhysicsMaterial2D::kClassID);
    material->Reset();
    material->SetFriction(0.6f);
    material->SetBounciness(0.1f);
    Get<BoxCollider2D>(floor)->SetMaterial(material->GetInstanceID());
    auto* settings = CreateObjectOfClass<Physics2DSettings>(Physics2DSettings::kClassID);
    settings->Reset();
    // The present values are kept because the manager's setters are tested against them, whatever
    // the defaults are.
    const Vector2f gravity = M().Settings().gravity;
    const float threshold = M().Settings().velocityThreshold;
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        const Vector2f badVector(bad, bad);
        box->SetSize(badVector);
        // One bad component is enough: the whole vector is refused, the finite 0 included. The
        // velocity and gravity calls below mix a bad and a good component for the same reason.
        box->SetCenter(Vector2f(0, bad));
        circle->SetRadius(bad);
        circle->SetCenter(badVector);
        crateBody->SetGravityScale(bad);
        crateBody->SetVelocity(Vector2f(bad, 0));
        ballBody->SetVelocity(badVector);
        material->SetFriction(bad);
        material->SetBounciness(bad);
        M().SetGravity(Vector2f(0, bad));
        M().SetVelocityThreshold(bad);
        settings->SetGravity(badVector);
        EXPECT_EQ(box->GetSize().x, 1.0f) << bad;
        EXPECT_EQ(box->GetCenter().y, 0.0f) << bad;
        EXPECT_EQ(circle->GetRadius(), 0.5f) << bad;
        EXPECT_EQ(circle->GetCenter().x, 0.0f) << bad;
        EXPECT_EQ(crateBody->GetGravityScale(), 1.0f) << bad;
        EXPECT_EQ(material->GetFriction(), 0.6f) << bad;
        EXPECT_EQ(material->GetBounciness(), 0.1f) << bad;
        EXPECT_EQ(M().Settings().gravity.y, gravity.y) << bad;
        EXPECT_EQ(M().Settings().velocityThreshold, threshold) << bad;
        EXPECT_EQ(settings->GetGravity().x, 0.0f) << bad;
        // Getters could look right while a bad number had already reached Box2D. Twenty steps give
        // it time to spread into the poses and velocities that are checked next.
        for (int n = 0; n < 20; ++n)
            M().FixedUpdate();
        for (GameObject* go : {crate, ball}) {
            EXPECT_TRUE(Finite(T(go).GetPosition())) << bad;
            EXPECT_TRUE(Finite(Get<Rigidbody2D>(go)->GetVelocity())) << bad;
            EXPECT_GT(T(go).GetPosition().y, 0.5f) << bad; // still resting on the floor
        }
    }

    // Stored values: the material's, the settings' gravity, the box's size and centre read from
    // data.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        auto* stored = CreateObjectOfClass<PhysicsMaterial2D>(PhysicsMaterial2D::kClassID);
        stored->Reset();
        std::vector<std::uint8_t> bytes;
        {
            MemoryCacheWriter sink(bytes);
            StreamedBinaryWrite write(0);
            write.GetCachedWriter().InitWrite(sink);
            stored->TransferWrite(write);
            write.GetCachedWriter().CompleteWriting();
        }
        const float both[2] = {bad, bad};
        // Friction and bounciness are the last two floats of the material's data, so the last 8
        // bytes are replaced whatever the length of the name before them.
        std::memcpy(bytes.data() + bytes.size() - 8, both, 8);
        {
            MemoryCacheReader source(bytes);
            StreamedBinaryRead reader(0);
            reader.GetCachedReader().InitRead(source, 0, bytes.size());
            stored->TransferRead(reader);
            reader.GetCachedReader().End();
        }
        float friction = -1.0f, bounciness = -1.0f;
        // CheckConsistency is left out on purpose here: the bad stored values are still in the
        // material, and it is the resolving that must answer with 0.4 and 0 in their place.
        ResolveMaterial2D(stored->GetInstanceID(), friction, bounciness);
        EXPECT_EQ(friction, 0.4f) << bad;
        EXPECT_EQ(bounciness, 0.0f) << bad;
        DestroySingleObject(stored);

        std::vector<std::uint8_t> settingsBytes = WriteSettings(*settings);
        // Gravity is the first 8 bytes of the settings, so both its components become bad; the
        // check then puts the default (0, -9.81) back.
        std::memcpy(settingsBytes.data(), both, 8);
        ReadSettings(*settings, settingsBytes);
        settings->CheckConsistency();
        EXPECT_EQ(settings->GetGravity().y, -9.81f) << bad;
        EXPECT_EQ(settings->GetGravity().x, 0.0f) << bad;
    }
    // Four distinct values that binary floats hold exactly, so FindPair can locate the size and
    // the centre by their bytes.
    box->SetSize(Vector2f(1.25f, 0.75f));
    box->SetCenter(Vector2f(0.0625f, 0.03125f));
    std::vector<std::uint8_t> boxBytes;
    {
        MemoryCacheWriter sink(boxBytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        box->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    const std::size_t sizeAt = FindPair(boxBytes, 1.25f, 0.75f);
    const std::size_t centerAt = FindPair(boxBytes, 0.0625f, 0.03125f);
    ASSERT_NE(sizeAt, std::string::npos);
    ASSERT_NE(centerAt, std::string::npos);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::vector<std::uint8_t> bytes = boxBytes;
        const float both[2] = {bad, bad};
        std::memcpy(bytes.data() + sizeAt, both, 8);
        std::memcpy(bytes.data() + centerAt, both, 8);
        {
            MemoryCacheReader source(bytes);
            StreamedBinaryRead reader(0);
            reader.GetCachedReader().InitRead(source, 0, bytes.size());
            box->TransferRead(reader);
            reader.GetCachedReader().End();
        }
        // Reading changes the stored fields only; the shapes are made from them here, and this is
        // the point where a bad size or centre could get into Box2D.
        box->Recreate(nullptr);
        ASSERT_TRUE(box->HasShapes()) << bad;
        const b2Fixture* fixture = crateBody->GetBody()->GetFixtureList();
        ASSERT_NE(fixture, nullptr) << bad;
        const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
        for (int i = 0; i < polygon->m_count; ++i) {
            EXPECT_TRUE(std::isfinite(polygon->m_vertices[i].x)) << bad;
            EXPECT_TRUE(std::isfinite(polygon->m_vertices[i].y)) << bad;
        }
        // The default unit box.
        EXPECT_NEAR(fixture->GetAABB(0).upperBound.x - fixture->GetAABB(0).lowerBound.x, 1.0f,
                    0.05f)
            << bad;
        for (int n = 0; n < 5; ++n)
            M().FixedUpdate();
        EXPECT_TRUE(Finite(T(crate).GetPosition())) << bad;
    }
    DestroySingleObject(settings);
    DestroySingleObject(material);
}

// A dynamic box without gravity whose body turns at `spin` radians per second.
GameObject* Spinner(const char* name, const Vector3f& at, float angle, float spin) {
    // Pose first, then collider, then body, so that the body is made at the wanted place and
    // angle. The spin is set last and on the Box2D body itself, which therefore has to exist: the
    // object must be active.
    GameObject* go = CreateGameObject(name, "Transform", nullptr);
    auto& t = *static_cast<Transform*>(go->GetTransformComponent());
    t.SetPosition(at);
    t.SetRotation(Quaternionf(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
    AddComponentByName(*go, "BoxCollider2D", nullptr);
    AddComponentByName(*go, "Rigidbody2D", nullptr);
    auto* body = static_cast<Rigidbody2D*>(go->QueryComponentExactClass(Rigidbody2D::kClassID));
    body->SetGravityScale(0.0f);
    body->GetBody()->SetAngularVelocity(spin);
    return go;
}

// A quaternion carries half the angle, hence the factor 0.5. It builds the rotation in the same
// way as Spinner, so angles in the two can be compared directly.
Quaternionf AboutZ(float angle) {
    return Quaternionf(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

TEST_F(Physics2DClockTest, MoveRotationTurnsTheShortestWayForOneStepThenRestoresTheSpin) {
    const float dt = GetTimeManagerPtr()->GetFixedDeltaTime();
    const float pi = 3.14159265f;
    const struct {
        // In the second row the target lies nearly a full turn ahead, so the short way is 0.3
        // back. In the third the step goes on from 3.0 past pi to -3.0, a turn of 0.2832 and not
        // of -6.
        float from, to, turn; // the turn the step makes
    } cases[] = {{0.0f, 0.5f, 0.5f},
                 {0.2f, 0.2f + 2.0f * pi - 0.3f, -0.3f},
                 {3.0f, -3.0f, 2.0f * pi - 6.0f}, // across the half turn, not back through 0
                 {-0.1f, -0.1f, 0.0f}};
    for (const auto& k : cases) {
        GameObject* go = Spinner("spinner", Vector3f(0, 0, 0), k.from, 3.0f);
        auto* body = Get<Rigidbody2D>(go);
        b2Body* b = body->GetBody();
        body->MoveRotation(k.to);
        EXPECT_TRUE(body->IsRotationMovePending());
        // The move works by lending the body the speed that covers the turn in one step: 0.5
        // radians in 0.02 s are 25 radians per second.
        EXPECT_NEAR(b->GetAngularVelocity(), k.turn / dt, 1e-2f) << k.to;
        // The damping is taken out for the move, as it would slow the body within the step and
        // leave it short of the target angle.
        EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.0f);
        // Scripts still read the spin the move replaced.
        EXPECT_NEAR(body->GetAngularVelocityDegrees(), 3.0f * 57.29578f, 1e-3f);
        // A second move in the same step keeps the saved spin.
        body->MoveRotation(k.to);
        EXPECT_NEAR(body->GetAngularVelocityDegrees(), 3.0f * 57.29578f, 1e-3f);
        M().FixedUpdate();
        EXPECT_FALSE(body->IsRotationMovePending());
        // The body's angle may differ from the expected one by whole turns. Taking sine and cosine
        // and then atan2 folds the difference into -pi to pi, so a full turn counts as no error.
        const float d = b->GetAngle() - (k.from + k.turn);
        EXPECT_NEAR(std::atan2(std::sin(d), std::cos(d)), 0.0f, 1e-4f) << k.to;
        // Compares the transform with the body through sin(a/2) * cos(a/2), which is z times w. A
        // quaternion and its negative mean the same rotation, and the product is equal for both,
        // so the sign does not matter.
        EXPECT_NEAR(std::sin(b->GetAngle() * 0.5f) * std::cos(b->GetAngle() * 0.5f) -
                        T(go).GetRotation().z * T(go).GetRotation().w,
                    0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 3.0f);
        EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.05f);
        // The next step spins freely again.
        const float before = b->GetAngle();
        M().FixedUpdate();
        // Box2D divides the speed by 1 + dt * damping before it turns the body. With a step of
        // 0.02 s that is 3 * 0.02 / 1.001 = 0.05994, which also proves that the damping of 0.05 is
        // active again.
        EXPECT_NEAR(b->GetAngle() - before, 3.0f * dt / (1.0f + dt * 0.05f), 1e-4f);
        DestroyObjectHighLevel(go);
    }
}

TEST_F(Physics2DTest, MoveRotationEdgeCases) {
    GameObject* go = Spinner("spinner", Vector3f(0, 0, 0), 0.0f, 2.0f);
    auto* body = Get<Rigidbody2D>(go);
    b2Body* b = body->GetBody();
    // A non-finite angle is refused.
    body->MoveRotation(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(body->IsRotationMovePending());
    EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 2.0f);
    // Turning kinematic during a move: the move still ends on its angle, then the body rests
    // (and does not drift on).
    b->SetLinearVelocity(b2Vec2(0.0f, -5.0f));
    body->MoveRotation(0.4f);
    body->SetIsKinematic(true);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 0.0f);
    // The saved spin of 2 is cleared as well. If it were kept, the end of the move would restore
    // it and the kinematic body would turn on for ever.
    EXPECT_FLOAT_EQ(body->GetAngularVelocityDegrees(), 0.0f);
    M().FixedUpdate();
    EXPECT_NEAR(b->GetAngle(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(T(go).GetPosition().y, 0.0f);
    // A falling body turned kinematic stops dead, spin and all.
    GameObject* faller = Spinner("faller", Vector3f(5, 5, 0), 0.0f, 1.5f);
    Get<Rigidbody2D>(faller)->SetGravityScale(1.0f);
    M().FixedUpdate();
    ASSERT_LT(Get<Rigidbody2D>(faller)->GetVelocity().y, 0.0f);
    Get<Rigidbody2D>(faller)->SetIsKinematic(true);
    const float y = T(faller).GetPosition().y;
    M().FixedUpdate();
    EXPECT_FLOAT_EQ(T(faller).GetPosition().y, y);
    EXPECT_FLOAT_EQ(Get<Rigidbody2D>(faller)->GetAngularVelocityDegrees(), 0.0f);
    // Without a body nothing happens.
    GameObject* bare = CreateGameObject("bare", "Transform", nullptr);
    // The object is inactive when the component is added, so no Box2D body is made. The calls
    // below must cope with that and report no move and no spin.
    bare->SetActive(false);
    AddComponentByName(*bare, "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(bare)->MoveRotation(1.0f);
    EXPECT_FALSE(Get<Rigidbody2D>(bare)->IsRotationMovePending());
    EXPECT_FLOAT_EQ(Get<Rigidbody2D>(bare)->GetAngularVelocityDegrees(), 0.0f);
}

TEST_F(Physics2DTest, RootMotionMovesKinematicBodiesByTheDelta) {
    GameObject* go = Spinner("walker", Vector3f(1, 2, 0), 0.0f, 0.0f);
    auto* body = Get<Rigidbody2D>(go);
    body->SetIsKinematic(true);
    AnimatorMoveRecord record;
    // The z of 7 is there to be ignored: a 2D body takes x and y only, which gives (1 + 0.5, 2 -
    // 0.25) = (1.5, 1.75).
    record.deltaPosition = Vector3f(0.5f, -0.25f, 7.0f);
    record.newRotation = AboutZ(0.6f);
    // The message carries a pointer to the local record, so the receiver can mark it as handled
    // and the mark is still there at the second send.
    MessageData data = MessageData::FromPointer(&record, kMessageParamRootMotion);
    go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
    EXPECT_EQ(record.handled, 1);
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 1.5f, 1e-6f);
    EXPECT_NEAR(body->GetBody()->GetPosition().y, 1.75f, 1e-6f);
    EXPECT_NEAR(body->GetBody()->GetAngle(), 0.6f, 1e-6f);
    // A record another receiver handled is left alone.
    go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
    // Without the check of the handled mark the second send would have moved the body on to 2.0.
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 1.5f, 1e-6f);
    M().FixedUpdate();
    EXPECT_NEAR(T(go).GetPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(T(go).GetPosition().y, 1.75f, 1e-5f);
}

TEST_F(Physics2DClockTest, RootMotionDrivesDynamicBodiesInTheirOwnFrameWithGravityWeight) {
    TimeManager* time = GetTimeManagerPtr();
    ASSERT_NE(time, nullptr);
    // The frame's delta time is the fixed step's here.
    time->StepFixedTime();
    const float dt = time->GetDeltaTime();
    ASSERT_GT(dt, 0.0f);
    const float pi = 3.14159265f;
    // In the body's own frame x takes the delta outright, while y blends 1 - weight of the delta
    // with weight of the present speed. In the first row the world delta of 1 along x is -1 on the
    // body's y, and the speed there is 0, so half of it is left: 0.5. In the last row the delta
    // has no y, leaving a quarter of -3.
    const struct {
        float facing, weight, scale;
        Vector2f expected; // velocity right after the record, in units of 1/dt
    } cases[] = {
        // Facing +y (a quarter turn): the body's own y is world -x.
        {0.5f * pi, 0.5f, 1.0f, Vector2f(0.5f, 0.0f)},
        {0.5f * pi, 0.0f, 1.0f, Vector2f(1.0f, 0.0f)},
        {0.0f, 1.0f, 2.0f, Vector2f(1.0f, -3.0f * dt)},
        {0.0f, 0.25f, 0.0f, Vector2f(1.0f, 0.25f * -3.0f * dt)},
    };
    for (const auto& k : cases) {
        GameObject* go = Spinner("walker", Vector3f(0, 0, 0), k.facing, 0.0f);
        auto* body = Get<Rigidbody2D>(go);
        body->SetMass(2.0f);
        body->SetGravityScale(k.scale);
        b2Body* b = body->GetBody();
        // A downward speed that is present before the record arrives; the weight decides how much
        // of it survives along the body's own y.
        b->SetLinearVelocity(b2Vec2(0.0f, -3.0f));
        AnimatorMoveRecord record;
        record.deltaPosition = Vector3f(1.0f, 0.0f, 0.0f);
        record.newRotation = AboutZ(k.facing + 0.3f);
        record.gravityWeight = k.weight;
        MessageData data = MessageData::FromPointer(&record, kMessageParamRootMotion);
        go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
        ASSERT_EQ(record.handled, 1);
        const Vector2f v = body->GetVelocity();
        EXPECT_NEAR(v.x * dt, k.expected.x, 1e-4f) << k.facing << " " << k.weight;
        EXPECT_NEAR(v.y * dt, k.expected.y, 1e-4f) << k.facing << " " << k.weight;
        EXPECT_TRUE(body->IsRotationMovePending());
        M().FixedUpdate();
        // The lifted share of gravity: only the weight's share pulls during the step.
        const float g = -9.81f * k.scale;
        // Gravity acts during the step at the weight's share. For weight 0.5 and scale 1 a step of
        // 0.02 s adds -0.0981, and for weight 0 it adds nothing, so an animation can hold the body
        // up.
        EXPECT_NEAR(body->GetVelocity().y, v.y + dt * g * k.weight, 1e-3f) << k.weight;
        EXPECT_NEAR(b->GetAngle(), k.facing + 0.3f, 1e-4f);
        DestroyObjectHighLevel(go);
    }
}

// Adding a collider fits it to the object: the add's smart reset reads the renderer's (here the
// mesh's) local bounds, with no call by hand; the shape made is the fitted one.
TEST_F(Physics2DTest, AddingAColliderFitsItToTheObject) {
    FixedBounds bounds;
    // Declared after the bounds, so it is destroyed first and the service slot does not refer to
    // `bounds` once that is gone.
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    bounds.has = true;
    bounds.box = AABB{Vector3f(2, -1, 0), Vector3f(0.5f, 1.5f, 0.25f)}; // an object 1 x 3
    struct Row {
        const char* kind;
        Vector2f inside, outside; // points the fitted shape holds and does not
    };
    // The fitted area spans 1.5 to 2.5 in x and -2.5 to 0.5 in y. The box points lie 0.1 either
    // side of its right edge, and the circle of radius 1.5 around (2, -1) has its top at 0.5,
    // between 0.4 and 0.6.
    const Row rows[] = {
        {"BoxCollider2D", Vector2f(2.4f, 0.4f), Vector2f(2.6f, -1.0f)},
        {"CircleCollider2D", Vector2f(2.0f, 0.4f), Vector2f(2.0f, 0.6f)},
        {"PolygonCollider2D", Vector2f(2.0f, -1.0f), Vector2f(2.0f, 1.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // The mesh filter has to be on the object before the collider is added, because the
        // fitting happens during the add.
        GameObject* go = CreateGameObject("fitted", "Transform", "MeshFilter", nullptr);
        auto* collider = static_cast<Collider2D*>(AddComponentByName(*go, row.kind, nullptr));
        ASSERT_NE(collider, nullptr);
        if (auto* box = dynamic_cast<BoxCollider2D*>(collider)) {
            EXPECT_FLOAT_EQ(box->GetSize().x, 1.0f);
            EXPECT_FLOAT_EQ(box->GetSize().y, 3.0f);
            EXPECT_FLOAT_EQ(box->GetCenter().x, 2.0f);
            EXPECT_FLOAT_EQ(box->GetCenter().y, -1.0f);
        }
        if (auto* circle = dynamic_cast<CircleCollider2D*>(collider))
            EXPECT_FLOAT_EQ(circle->GetRadius(), 1.5f);
        EXPECT_TRUE(collider->OverlapPoint(row.inside));
        EXPECT_FALSE(collider->OverlapPoint(row.outside));
        DestroyObjectHighLevel(go);
    }
    // The edge: the bounds' width at their centre height.
    GameObject* go = CreateGameObject("edge", "Transform", "MeshFilter", nullptr);
    auto* edge = static_cast<EdgeCollider2D*>(AddComponentByName(*go, "EdgeCollider2D", nullptr));
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->GetPoints().size(), 2u);
    // The ends are the centre minus and plus the half width: 2 - 0.5 and 2 + 0.5.
    EXPECT_FLOAT_EQ(edge->GetPoints()[0].x, 1.5f);
    EXPECT_FLOAT_EQ(edge->GetPoints()[1].x, 2.5f);
    DestroyObjectHighLevel(go);
}

TEST_F(Physics2DTest, ADegenerateBoxHasNoFixtureUntilItsScaleComesBack) {
    GameObject* go = Box("flat", Vector3f(0, 0, 0), Vector2f(2, 2));
    auto* box = Get<BoxCollider2D>(go);
    ASSERT_TRUE(box->HasShapes());
    // Flattens the box in y. Box2D needs polygons with an area, so the collider gives its shape up
    // and both its own query and the world's find nothing.
    T(go).SetLocalScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(box->HasShapes());
    EXPECT_FALSE(box->OverlapPoint(Vector2f(0, 0)));
    EXPECT_EQ(M().OverlapPoint(Vector2f(0, 0), ~0u, -kInf, kInf), nullptr);
    // Restoring the scale is all it takes; the collider answers again without a step or a call to
    // remake it.
    T(go).SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(box->OverlapPoint(Vector2f(0.9f, 0.9f)));
    // A size of no area while the transform is whole: the same, and a size again remakes it.
    box->SetSize(Vector2f(0, 2));
    EXPECT_FALSE(box->HasShapes());
    box->SetSize(Vector2f(1, 1));
    EXPECT_TRUE(box->OverlapPoint(Vector2f(0.4f, -0.4f)));
}

TEST_F(Physics2DTest, CircleRadiiFollowTheAbsoluteScaleWithinTheirBounds) {
    GameObject* go = CreateGameObject("ball", "Transform", nullptr);
    AddComponentByName(*go, "CircleCollider2D", nullptr);
    auto* circle = Get<CircleCollider2D>(go);
    const struct {
        Vector3f scale;
        float radius;
        Vector2f inside, outside;
    } cases[] = {
        {Vector3f(-2, 1, 1), 0.5f, Vector2f(0.95f, 0), Vector2f(1.05f, 0)},
        {Vector3f(1, -3, 1), 0.5f, Vector2f(0, 1.45f), Vector2f(0, 1.55f)},
        {Vector3f(1, 1, 1), 4e6f, Vector2f(999000, 0), Vector2f(1001000, 0)},
    };
    for (const auto& c : cases) {
        T(go).SetLocalScale(c.scale);
        circle->SetRadius(c.radius);
        EXPECT_TRUE(circle->OverlapPoint(c.inside)) << c.scale.x << " " << c.radius;
        EXPECT_FALSE(circle->OverlapPoint(c.outside)) << c.scale.x << " " << c.radius;
    }
}

// Writes a collider, lets `edit` change the bytes, reads them back and runs the load's check.
template <class C, class F> void ReloadChecked(C& collider, F&& edit) {
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        collider.TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    // The edit runs between the finished write and the read, and the size passed to the reader is
    // taken afterwards. Nothing is woken at the end, so a live body keeps its old values until
    // AwakeFromLoad is called.
    edit(bytes);
    MemoryCacheReader source(bytes);
    StreamedBinaryRead reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    collider.TransferRead(reader);
    reader.GetCachedReader().End();
    collider.CheckConsistency();
}

TEST_F(Physics2DTest, ConsistencyChecksRepairStoredBoxesAndCircles) {
    GameObject* go = CreateGameObject("stored", "Transform", nullptr);
    AddComponentByName(*go, "BoxCollider2D", nullptr);
    AddComponentByName(*go, "CircleCollider2D", nullptr);
    auto* box = Get<BoxCollider2D>(go);
    auto* circle = Get<CircleCollider2D>(go);
    // A NaN in one component puts the whole vector back to its default, so the size (NaN, 2)
    // becomes (1, 1). Finite but too small sizes are raised component by component to 0.0001. A
    // NaN radius ends at the minimum of 0.0001, not at the reset value of 0.5.
    const struct {
        Vector2f size, center, checkedSize, checkedCenter;
        float radius, checkedRadius;
    } cases[] = {
        {Vector2f(NAN, 2), Vector2f(1, 2), Vector2f(1, 1), Vector2f(1, 2), NAN, 0.0001f},
        {Vector2f(0, -3), Vector2f(INFINITY, 0), Vector2f(0.0001f, 0.0001f), Vector2f(0, 0), 2e6f,
         1000000.0f},
        {Vector2f(2, 3), Vector2f(0, NAN), Vector2f(2, 3), Vector2f(0, 0), 0.0f, 0.0001f},
    };
    for (const auto& c : cases) {
        // The size and centre end the box's bytes, the radius and centre the circle's.
        ReloadChecked(*box, [&](std::vector<std::uint8_t>& bytes) {
            // Counted from the end, so the fields of the base classes in front may be of any
            // length. The box ends with 8 bytes of size and 8 of centre, the circle with 4 of
            // radius and 8 of centre.
            std::memcpy(bytes.data() + bytes.size() - 16, &c.size, 8);
            std::memcpy(bytes.data() + bytes.size() - 8, &c.center, 8);
        });
        ReloadChecked(*circle, [&](std::vector<std::uint8_t>& bytes) {
            std::memcpy(bytes.data() + bytes.size() - 12, &c.radius, 4);
            std::memcpy(bytes.data() + bytes.size() - 8, &c.center, 8);
        });
        EXPECT_EQ(box->GetSize().x, c.checkedSize.x) << c.size.x;
        EXPECT_EQ(box->GetSize().y, c.checkedSize.y) << c.size.y;
        EXPECT_EQ(box->GetCenter().x, c.checkedCenter.x) << c.center.x;
        EXPECT_EQ(box->GetCenter().y, c.checkedCenter.y) << c.center.y;
        EXPECT_EQ(circle->GetRadius(), c.checkedRadius) << c.radius;
        EXPECT_EQ(circle->GetCenter().x, c.checkedCenter.x) << c.center.x;
        EXPECT_EQ(circle->GetCenter().y, c.checkedCenter.y) << c.center.y;
    }
}

TEST_F(Physics2DTest, ConsistencyChecksRepairStoredBodiesAndAnAwakeHandsThemToTheBody) {
    GameObject* go = CreateGameObject("stored", "Transform", nullptr);
    AddComponentByName(*go, "CircleCollider2D", nullptr);
    AddComponentByName(*go, "Rigidbody2D", nullptr);
    auto* body = Get<Rigidbody2D>(go);
    // From the end of the stream: mass, linear drag, angular drag, gravity scale, then the
    // bytes fixed angle, kinematic, interpolation, sleeping mode, collision detection and the
    // alignment.
    const struct {
        float mass, linearDrag, angularDrag, gravityScale;
        std::uint8_t interpolate, sleeping, detection;
        float checkedMass, checkedLinear, checkedAngular, checkedGravity;
        std::uint8_t checkedInterpolate, checkedSleeping;
    } cases[] = {
        {0.0f, -1.0f, 2e6f, -3e6f, 3, 3, 2, 0.0001f, 0.0f, 1000000.0f, -1000000.0f, 0, 1},
        {5e6f, 2.0f, 0.5f, 2.0f, 2, 0, 1, 1000000.0f, 2.0f, 0.5f, 2.0f, 2, 0},
        {NAN, NAN, NAN, NAN, 1, 2, 0, 1.0f, 0.0f, 0.05f, 1.0f, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        ReloadChecked(*body, [&](std::vector<std::uint8_t>& bytes) {
            // Four floats take 16 bytes, then come 6 single bytes and 2 of alignment, 24 in all.
            // Interpolation is therefore at 18, the sleeping mode at 19 and the collision
            // detection at 20.
            const std::size_t at = bytes.size() - 24;
            std::memcpy(bytes.data() + at, &c.mass, 4);
            std::memcpy(bytes.data() + at + 4, &c.linearDrag, 4);
            std::memcpy(bytes.data() + at + 8, &c.angularDrag, 4);
            std::memcpy(bytes.data() + at + 12, &c.gravityScale, 4);
            bytes[at + 18] = c.interpolate;
            bytes[at + 19] = c.sleeping;
            bytes[at + 20] = c.detection;
        });
        EXPECT_EQ(body->GetMass(), c.checkedMass);
        EXPECT_EQ(body->GetGravityScale(), c.checkedGravity);
        EXPECT_EQ(body->GetInterpolate(), c.checkedInterpolate);
        EXPECT_EQ(body->GetSleepingMode(), c.checkedSleeping);
        // A change made in place reaches the live body on the next awake.
        body->AwakeFromLoad(kDefaultAwakeFromLoad);
        b2Body* live = body->GetBody();
        ASSERT_NE(live, nullptr);
        EXPECT_FLOAT_EQ(live->GetMass(), c.checkedMass);
        EXPECT_EQ(live->GetLinearDamping(), c.checkedLinear);
        EXPECT_EQ(live->GetAngularDamping(), c.checkedAngular);
        EXPECT_EQ(live->GetGravityScale(), c.checkedGravity);
        EXPECT_EQ(live->IsSleepingAllowed(), c.checkedSleeping != 0);
        // The value 1 makes the Box2D body a bullet; the 2 of the first row does not, and neither
        // does 0.
        EXPECT_EQ(live->IsBullet(), c.detection == 1);
    }
}

TEST_F(Physics2DTest, CollidersFitThemselvesToTheRendererBounds) {
    // `has` is still false while the colliders are added, so they start with their reset shapes
    // and every fit below comes from fitAll.
    FixedBounds bounds;
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    GameObject* go = CreateGameObject("fitted", "Transform", nullptr);
    AddComponentByName(*go, "MeshFilter", nullptr);
    for (const char* kind :
         {"BoxCollider2D", "CircleCollider2D", "EdgeCollider2D", "PolygonCollider2D"})
        AddComponentByName(*go, kind, nullptr);
    auto* box = Get<BoxCollider2D>(go);
    auto* circle = Get<CircleCollider2D>(go);
    auto* edge = Get<EdgeCollider2D>(go);
    auto* polygon = Get<PolygonCollider2D>(go);
    // Adding a component fits it once. The bounds change several times in this test, so the reset
    // has to be repeated by hand for all four.
    auto fitAll = [&] {
        box->ResetWithContext();
        circle->ResetWithContext();
        edge->ResetWithContext();
        polygon->ResetWithContext();
    };
    const struct {
        Vector3f center, extent;
        Vector2f size, boxCenter;
        float radius;
        Vector2f edgeFrom, edgeTo, polygonTop;
    } cases[] = {
        {Vector3f(1, 2, 3), Vector3f(0.5f, 1.5f, 4), Vector2f(1, 3), Vector2f(1, 2), 1.5f,
         Vector2f(0.5f, 2), Vector2f(1.5f, 2), Vector2f(1, 3.5f)},
        // Flat bounds: the circle keeps its minimum, the edge the reset segment, the
        // polygon a unit pentagon around the centre.
        {Vector3f(-2, 1, 0), Vector3f(0, 0, 0), Vector2f(0, 0), Vector2f(-2, 1), 0.0001f,
         Vector2f(-0.5f, 0), Vector2f(0.5f, 0), Vector2f(-2, 2)},
    };
    bounds.has = true;
    for (const auto& k : cases) {
        bounds.box = AABB{k.center, k.extent};
        fitAll();
        EXPECT_FLOAT_EQ(box->GetSize().x, k.size.x);
        EXPECT_FLOAT_EQ(box->GetSize().y, k.size.y);
        EXPECT_FLOAT_EQ(box->GetCenter().x, k.boxCenter.x);
        EXPECT_FLOAT_EQ(box->GetCenter().y, k.boxCenter.y);
        EXPECT_FLOAT_EQ(circle->GetRadius(), k.radius);
        EXPECT_FLOAT_EQ(circle->GetCenter().x, k.center.x);
        EXPECT_FLOAT_EQ(circle->GetCenter().y, k.center.y);
        ASSERT_EQ(edge->GetPoints().size(), 2u);
        EXPECT_FLOAT_EQ(edge->GetPoints()[0].x, k.edgeFrom.x);
        EXPECT_FLOAT_EQ(edge->GetPoints()[0].y, k.edgeFrom.y);
        EXPECT_FLOAT_EQ(edge->GetPoints()[1].x, k.edgeTo.x);
        EXPECT_FLOAT_EQ(edge->GetPoints()[1].y, k.edgeTo.y);
        ASSERT_EQ(polygon->GetPaths().GetPathCount(), 1);
        // Five points, with the topmost one first; the two checks below rely on that order.
        ASSERT_EQ(polygon->GetPaths().GetPath(0).size(), 5u);
        EXPECT_NEAR(polygon->GetPaths().GetPath(0)[0].x, k.polygonTop.x, 1e-5f);
        EXPECT_NEAR(polygon->GetPaths().GetPath(0)[0].y, k.polygonTop.y, 1e-5f);
    }
    // The fitted shapes are the fixtures: the first case's box covers (1.4, 3.4), not (1.6, 2).
    bounds.box = AABB{cases[0].center, cases[0].extent};
    fitAll();
    // The box spans 0.5 to 1.5 in x and 0.5 to 3.5 in y, so the first point is just inside its
    // corner and the second is 0.1 past its side.
    EXPECT_TRUE(box->OverlapPoint(Vector2f(1.4f, 3.4f)));
    EXPECT_FALSE(box->OverlapPoint(Vector2f(1.6f, 2.0f)));
    EXPECT_TRUE(circle->OverlapPoint(Vector2f(1.0f, 3.4f)));

    // Without bounds: the reset sizes, and the edge keeps its points.
    bounds.has = false;
    // Three points, where a fitted or reset edge would have two, so the count alone shows later
    // that the fit left them in place.
    const Vector2f custom[3] = {Vector2f(0, 0), Vector2f(1, 1), Vector2f(2, 0)};
    ASSERT_TRUE(edge->SetPoints(custom, 3));
    fitAll();
    EXPECT_FLOAT_EQ(box->GetSize().x, 1.0f);
    EXPECT_FLOAT_EQ(box->GetSize().y, 1.0f);
    EXPECT_FLOAT_EQ(box->GetCenter().x, 0.0f);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(circle->GetCenter().y, 0.0f);
    EXPECT_EQ(edge->GetPoints().size(), 3u);
    ASSERT_EQ(polygon->GetPaths().GetPathCount(), 1);
    // The reset polygon is a pentagon of radius 1 about the origin, so its first point lies at the
    // height 1.
    EXPECT_NEAR(polygon->GetPaths().GetPath(0)[0].y, 1.0f, 1e-6f);
    EXPECT_TRUE(box->OverlapPoint(Vector2f(0.4f, -0.4f)));
}

} // namespace

namespace {

// The settings' bounce threshold and time to sleep act at run time; the translation limit (kept
// and saved) leaves the world as the library's built-in constant makes it.
TEST_F(Physics2DTest, TheSettingsBounceThresholdActsTheOtherTuningValuesAreBuiltIn) {
    // The distances expected below are built on these library constants. A Box2D built with other
    // values fails here first, where the reason is plain.
    EXPECT_EQ(b2_maxTranslation, 2.0f);
    EXPECT_EQ(b2_timeToSleep, 0.5f);
    EXPECT_EQ(b2_linearSlop, 0.005f);
    EXPECT_EQ(b2_polygonRadius, 2.0f * b2_linearSlop);

    auto* settings = CreateObjectOfClass<Physics2DSettings>(Physics2DSettings::kClassID);
    ASSERT_NE(settings, nullptr);
    settings->Reset();
    std::vector<std::uint8_t> bytes = WriteSettings(*settings);
    // Writes one tuning float by its index; the floats start at byte 24. The buffer is shared by
    // all calls, so a later put changes one value and keeps the earlier ones.
    auto put = [&](std::size_t tuningIndex, float value) {
        std::memcpy(bytes.data() + 24 + 4 * tuningIndex, &value, 4);
    };
    put(0, 0.0001f); // velocity threshold
    put(3, 1000.0f); // max translation speed
    put(8, 1000.0f); // time to sleep
    ReadSettings(*settings, bytes);
    settings->CheckConsistency();
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(settings->GetVelocityThreshold(), 0.0001f);

    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    // A body sent at 500 m/s moves the library's 2 m in a step, not the settings' 1000 m/s.
    GameObject* shot = Box("shot", Vector3f(-50, 50, 0), Vector2f(0.1f, 0.1f));
    AddComponentByName(*shot, "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(shot)->SetGravityScale(0.0f);
    Get<Rigidbody2D>(shot)->SetVelocity(Vector2f(500, 0));
    M().FixedUpdate();
    // At 500 m/s a step of 0.02 s would cover 10 m, but the library cuts it to 2 m and the shot
    // ends at -48. The speed is cut along with it, to 2 / 0.02 = 100 m/s.
    EXPECT_NEAR(T(shot).GetPosition().x, -50.0f + b2_maxTranslation, 1e-3f);
    EXPECT_NEAR(Get<Rigidbody2D>(shot)->GetVelocity().x, b2_maxTranslation / dt, 1e-2f);

    // A bouncy box meeting the floor at about 0.5 m/s: it bounces under the settings' threshold
    // of 0.0001 m/s, and stays down under the default 1 m/s (set again on a box already made).
    auto* rubber = CreateObjectOfClass<PhysicsMaterial2D>(PhysicsMaterial2D::kClassID);
    rubber->Reset();
    rubber->SetBounciness(1.0f);
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    // The gap to the floor is 0.015, and a free fall over that height ends at the square root of 2
    // * 9.81 * 0.015, about 0.54 m/s. That lies between the two thresholds tried here.
    GameObject* box = Box("box", Vector3f(0, 1.015f, 0), Vector2f(1, 1));
    Get<BoxCollider2D>(box)->SetMaterial(rubber->GetInstanceID());
    AddComponentByName(*box, "Rigidbody2D", nullptr);
    GameObject* second = Box("second", Vector3f(5, 1.015f, 0), Vector2f(1, 1));
    Get<BoxCollider2D>(second)->SetMaterial(rubber->GetInstanceID());
    AddComponentByName(*second, "Rigidbody2D", nullptr);
    // Without gravity the second box hangs in place while the first one is tested; drop gives it
    // weight and wakes it when its turn comes.
    Get<Rigidbody2D>(second)->SetGravityScale(0.0f);
    auto drop = [&](GameObject* box, int& asleepAt) {
        Get<Rigidbody2D>(box)->SetGravityScale(1.0f);
        Get<Rigidbody2D>(box)->WakeUp();
        float lowest = 2.0f, climbed = 0.0f;
        // Reset on every call, so after the second drop the variable speaks of the second box
        // alone and -1 means it did not sleep in 150 steps.
        asleepAt = -1;
        for (int n = 0; n < 150; ++n) {
            M().FixedUpdate();
            lowest = std::min(lowest, T(box).GetPosition().y);
            climbed = std::max(climbed, T(box).GetPosition().y - lowest);
            if (asleepAt < 0 && Get<Rigidbody2D>(box)->IsSleeping())
                asleepAt = n;
        }
        return climbed;
    };
    int asleepAt = -1;
    EXPECT_GT(drop(box, asleepAt), 0.005f);
    put(0, 1.0f);
    ReadSettings(*settings, bytes);
    // The threshold has to act on boxes whose contacts and bodies were made under the old one,
    // which is why nothing is created anew between the two drops.
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_LT(drop(second, asleepAt), 0.005f);
    EXPECT_NEAR(T(second).GetPosition().y, 1.0f, 0.02f); // it fell and lies on the floor
    // Not asleep: the settings' 1000 s at rest are not over (the library's half second is).
    EXPECT_LT(asleepAt, 0);
    DestroyObjectHighLevel(second);
    DestroyObjectHighLevel(box);
    DestroyObjectHighLevel(floor);
    DestroyObjectHighLevel(shot);
    DestroySingleObject(rubber);
    DestroySingleObject(settings);
}

// Settings written with the given (byte offset, value) words replaced, then loaded.
void LoadSettings(Physics2DSettings& settings,
                  std::initializer_list<std::pair<std::size_t, float>> floats,
                  std::initializer_list<std::pair<std::size_t, std::int32_t>> ints = {}) {
    // Starts from the defaults each time, so a call does not inherit values from the call before.
    // The check comes before the awake, since the awake is what hands the values to the world.
    settings.Reset();
    std::vector<std::uint8_t> bytes = WriteSettings(settings);
    for (const auto& [at, value] : floats)
        std::memcpy(bytes.data() + at, &value, 4);
    for (const auto& [at, value] : ints)
        std::memcpy(bytes.data() + at, &value, 4);
    ReadSettings(settings, bytes);
    settings.CheckConsistency();
    settings.AwakeFromLoad(kDefaultAwakeFromLoad);
}
// Byte offsets of the counts and tuning floats.
constexpr std::size_t kVelocityIterations = 16, kPositionIterations = 20, kSkin = 24 + 4 * 5,
                      kTimeToSleep = 24 + 4 * 8, kLinearSleep = 24 + 4 * 9,
                      kAngularSleep = 24 + 4 * 10;

// Time to sleep and the two tolerances decide when a body falls asleep: a drifting body sleeps
// once its speed and spin have been under the tolerances for the time (degrees for the spin),
// and never while either is above.
TEST_F(Physics2DTest, SleepFollowsTheSettingsTimeAndTolerances) {
    auto* settings = CreateObjectOfClass<Physics2DSettings>(Physics2DSettings::kClassID);
    ASSERT_NE(settings, nullptr);
    const float dt =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    struct Case {
        float time, linear, angular; // settings
        float speed, spin;           // the body's, m/s and degrees/s
        bool sleeps;
    };
    // The rows come in pairs that differ in one setting. A drift of 0.05 m/s stays awake under a
    // tolerance of 0.01 and sleeps under 0.1; a spin of 5 degrees per second stays awake under 2
    // and sleeps under 10.
    const Case cases[] = {
        {0.2f, 0.01f, 2.0f, 0.0f, 0.0f, true},   {1.0f, 0.01f, 2.0f, 0.0f, 0.0f, true},
        {0.2f, 0.01f, 2.0f, 0.05f, 0.0f, false}, {0.2f, 0.1f, 2.0f, 0.05f, 0.0f, true},
        {0.2f, 0.01f, 2.0f, 0.0f, 5.0f, false},  {0.2f, 0.01f, 10.0f, 0.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        LoadSettings(
            *settings,
            {{kTimeToSleep, c.time}, {kLinearSleep, c.linear}, {kAngularSleep, c.angular}});
        // The setting is stored in degrees and kept in the world in radians, as Box2D measures
        // spin: 2 degrees become 0.0349.
        EXPECT_FLOAT_EQ(M().Settings().angularSleepTolerance, c.angular * 0.017453292f);
        GameObject* drifter = Box("drifter", Vector3f(0, 30, 0), Vector2f(1, 1));
        AddComponentByName(*drifter, "Rigidbody2D", nullptr);
        auto* body = Get<Rigidbody2D>(drifter);
        body->SetGravityScale(0.0f);
        body->SetVelocity(Vector2f(c.speed, 0));
        body->GetBody()->SetAngularVelocity(c.spin * 0.017453292f);
        int asleepAt = -1;
        // A hundred steps of 0.02 s are 2 s, twice the longest time in the table, so a body still
        // awake at the end is taken as one that does not sleep.
        for (int n = 1; n <= 100 && asleepAt < 0; ++n) {
            M().FixedUpdate();
            if (body->IsSleeping())
                asleepAt = n;
        }
        EXPECT_EQ(asleepAt > 0, c.sleeps) << c.time << " " << c.speed << " " << c.spin;
        if (c.sleeps) {
            // The body may not sleep before the set time and has two steps of grace after it. For
            // 0.2 s and a step of 0.02 s that means between the 10th and the 12th step.
            EXPECT_GE(float(asleepAt) * dt, c.time - 1e-4f);
            EXPECT_LE(float(asleepAt) * dt, c.time + 2.0f * dt + 1e-4f);
        }
        DestroyObjectHighLevel(drifter);
    }
    // A body resting on one that may never sleep stays awake with it (they sleep together).
    LoadSettings(*settings, {{kTimeToSleep, 0.2f}});
    GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
    GameObject* lower = Box("lower", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    AddComponentByName(*lower, "Rigidbody2D", nullptr);
    GameObject* upper = Box("upper", Vector3f(0, 2.0f, 0), Vector2f(1, 1));
    AddComponentByName(*upper, "Rigidbody2D", nullptr);
    // Box2D sends touching dynamic bodies to sleep as one island, so forbidding it for the lower
    // box has to hold the upper one awake too, though that one rests and is allowed to sleep.
    Get<Rigidbody2D>(lower)->GetBody()->SetSleepingAllowed(false);
    for (int n = 0; n < 100; ++n)
        M().FixedUpdate();
    EXPECT_FALSE(Get<Rigidbody2D>(upper)->IsSleeping());
    Get<Rigidbody2D>(lower)->GetBody()->SetSleepingAllowed(true);
    for (int n = 0; n < 100; ++n)
        M().FixedUpdate();
    EXPECT_TRUE(Get<Rigidbody2D>(upper)->IsSleeping());
    EXPECT_TRUE(Get<Rigidbody2D>(lower)->IsSleeping());
    DestroyObjectHighLevel(upper);
    DestroyObjectHighLevel(lower);
    DestroyObjectHighLevel(floor);
    DestroySingleObject(settings);
}

// The iteration counts reach every step: a stack of boxes dropped on the floor sinks further
// into itself with one iteration of each kind than with the defaults. The skin radius reaches
// the boxes made after it: a box with a thick skin rests higher on the floor.
TEST_F(Physics2DTest, IterationsSettleAStackAndTheSkinHoldsBoxesApart) {
    auto* settings = CreateObjectOfClass<Physics2DSettings>(Physics2DSettings::kClassID);
    ASSERT_NE(settings, nullptr);
    // Builds, steps and removes a whole stack under the given counts and returns the height of its
    // top box. The settings are loaded first, and the two checks make sure the counts arrived
    // before the result is trusted.
    auto stackTop = [&](std::int32_t velocity, std::int32_t position) {
        LoadSettings(*settings, {},
                     {{kVelocityIterations, velocity}, {kPositionIterations, position}});
        EXPECT_EQ(M().Settings().velocityIterations, velocity);
        EXPECT_EQ(M().Settings().positionIterations, position);
        GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 8; ++i) {
            // The crates stand edge to edge at heights 1 to 8, so a stack that held perfectly
            // would keep its top at 8.0. How far it ends below that measures how much the solver
            // let the boxes sink.
            boxes.push_back(Box("crate", Vector3f(0, 1.0f + 1.0f * float(i), 0), Vector2f(1, 1)));
            AddComponentByName(*boxes.back(), "Rigidbody2D", nullptr);
        }
        for (int n = 0; n < 20; ++n)
            M().FixedUpdate();
        const float top = T(boxes.back()).GetPosition().y;
        for (GameObject* b : boxes)
            DestroyObjectHighLevel(b);
        DestroyObjectHighLevel(floor);
        return top;
    };
    const float settled = stackTop(8, 3);
    const float loose = stackTop(1, 1);
    EXPECT_NEAR(settled, 8.0f, 0.1f);
    // With a single iteration the solver cannot carry the load down through eight boxes in one
    // step, so the top must be at least 0.02 lower than with 8 and 3.
    EXPECT_LT(loose, settled - 0.02f);

    auto restingHeight = [&](float skin) {
        // The skin goes into a box when its shape is made, so the settings must be loaded before
        // the floor and the box are created, and both carry the same skin.
        LoadSettings(*settings, {{kSkin, skin}});
        EXPECT_FLOAT_EQ(M().Settings().polygonRadius, skin);
        GameObject* floor = Box("floor", Vector3f(0, 0, 0), Vector2f(20, 1));
        GameObject* box = Box("box", Vector3f(0, 2.0f, 0), Vector2f(1, 1));
        AddComponentByName(*box, "Rigidbody2D", nullptr);
        for (int n = 0; n < 100; ++n)
            M().FixedUpdate();
        const float y = T(box).GetPosition().y;
        DestroyObjectHighLevel(box);
        DestroyObjectHighLevel(floor);
        return y;
    };
    const float thin = restingHeight(0.01f), thick = restingHeight(0.2f);
    // The floor and the box each keep one skin of distance, so the box rests 2 * 0.01 = 0.02 above
    // the height of 1.0 at which bare edges would meet.
    EXPECT_NEAR(thin, 1.0f + 0.02f, 0.01f);
    // Going from a skin of 0.01 to 0.2 counts twice, once for each box: 2 * 0.19 = 0.38 higher.
    EXPECT_NEAR(thick - thin, 2.0f * (0.2f - 0.01f), 0.02f);
    DestroySingleObject(settings);
}

} // namespace
