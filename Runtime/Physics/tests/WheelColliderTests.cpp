// Wheel colliders on real Bullet bodies: the construction and Reset values, the byte form, the
// suspension's rest compression under a car's weight against m * g / k, scaled radii, the mass
// floor, pushes that wake a sleeping body, the error without a body and transform changes that
// move or resize the wheel without making it again.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/WheelCollider.h"
#include "Scene/AddComponent.h"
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
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr char kNoBody[] = "WheelCollider requires an attached Rigidbody to function.";

// A mesh holder whose bounds come from FixedWheelBounds (no render side in this world).
class WheelMeshFilterProbe : public Component {
public:
    WheelMeshFilterProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kMeshFilterClassID; }
};

class FixedWheelBounds final : public GameObjectBoundsSources {
public:
    AABB box;
    bool GetMeshFilterMeshBounds(Component&, AABB& out) override {
        out = box;
        return true;
    }
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};

Transform& TransformOf(GameObject* go) {
    return *static_cast<Transform*>(go->GetTransformComponent());
}
WheelCollider* WheelOf(GameObject* go) {
    return static_cast<WheelCollider*>(go->QueryComponentExactClass(WheelCollider::kClassID));
}
Rigidbody* BodyOf(GameObject* go) {
    return static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID));
}

std::vector<std::uint8_t> WriteWheel(WheelCollider& wheel) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    wheel.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadWheel(WheelCollider& wheel, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    wheel.TransferRead(read);
    read.GetCachedReader().End();
}

class WheelColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        options.registerClasses = [] {
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            if (FindClassRecord(kMeshFilterClassID) == nullptr)
                ::RegisterClass(kMeshFilterClassID, ClassID_Component, "MeshFilter",
                                sizeof(WheelMeshFilterProbe), &ProduceObject<WheelMeshFilterProbe>,
                                false);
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
    static GameObject* Floor() {
        GameObject* go = CreateGameObject("floor", "Transform", nullptr);
        TransformOf(go).SetPosition(Vector3f(0, -0.5f, 0));
        AddComponentByName(*go, "BoxCollider", nullptr);
        static_cast<BoxCollider*>(go->QueryComponentExactClass(BoxCollider::kClassID))
            ->SetSize(Vector3f(200, 1, 200));
        return go;
    }
    // A chassis body with a box collider at height y.
    static GameObject* Chassis(float y, float mass) {
        GameObject* go = CreateGameObject("car", "Transform", nullptr);
        TransformOf(go).SetPosition(Vector3f(0, y, 0));
        AddComponentByName(*go, "Rigidbody", nullptr);
        BodyOf(go)->SetMass(mass);
        AddComponentByName(*go, "BoxCollider", nullptr);
        static_cast<BoxCollider*>(go->QueryComponentExactClass(BoxCollider::kClassID))
            ->SetSize(Vector3f(2, 0.4f, 4));
        return go;
    }
    // A wheel on a child of `parent` at the local position.
    static WheelCollider* Wheel(GameObject* parent, const Vector3f& at) {
        GameObject* go = CreateGameObject("wheel", "Transform", nullptr);
        TransformOf(go).SetParent(&TransformOf(parent), 0);
        TransformOf(go).SetLocalPosition(at);
        AddComponentByName(*go, "WheelCollider", nullptr);
        return WheelOf(go);
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(WheelColliderTest, ConstructionAndResetValues) {
    auto* made = static_cast<WheelCollider*>(
        CreateObjectFromClassID(WheelCollider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->SupportsMaterial());
    const WheelFrictionCurve constructed{1, 0.02f, 2, 0.01f, 1000000};
    const WheelFrictionCurve reset{1, 20000, 2, 10000, 1};
    // Fields construction would leave unset hold the Reset values already.
    EXPECT_EQ(made->GetForwardFriction(), constructed);
    EXPECT_EQ(made->GetSidewaysFriction(), constructed);
    EXPECT_EQ(made->GetRadius(), 1.0f);
    EXPECT_EQ(made->GetSuspensionDistance(), 0.1f);
    EXPECT_EQ(made->GetMass(), 1.0f);
    EXPECT_EQ(made->GetSuspensionSpring().spring, 1.0f);
    EXPECT_EQ(made->GetSuspensionSpring().damper, 0.0f);
    made->Reset();
    EXPECT_EQ(made->GetForwardFriction(), reset);
    EXPECT_EQ(made->GetSidewaysFriction(), reset);
    EXPECT_EQ(made->GetWheelCenter().x, 0.0f);

    // Without a renderer the bounds reset takes the Reset geometry and curves.
    made->SetRadius(4);
    made->SetForwardFriction(constructed);
    made->ResetToBounds();
    EXPECT_EQ(made->GetRadius(), 1.0f);
    EXPECT_EQ(made->GetSuspensionDistance(), 0.1f);
    EXPECT_EQ(made->GetForwardFriction(), reset);
    DestroySingleObject(made);

    // Added beside a renderer the wheel fits its bounds: centre, half height as radius, a
    // tenth of it as travel.
    FixedWheelBounds bounds;
    bounds.box.center = Vector3f(1, 2, 3);
    bounds.box.extent = Vector3f(0.5f, 1.5f, 4);
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    GameObject* go = CreateGameObject("tyre", "Transform", nullptr);
    AddComponentByName(*go, "MeshFilter", nullptr);
    AddComponentByName(*go, "WheelCollider", nullptr);
    WheelCollider* fitted = WheelOf(go);
    EXPECT_EQ(fitted->GetWheelCenter().x, 1.0f);
    EXPECT_EQ(fitted->GetWheelCenter().z, 3.0f);
    EXPECT_EQ(fitted->GetRadius(), 1.5f);
    EXPECT_FLOAT_EQ(fitted->GetSuspensionDistance(), 0.15f);
    EXPECT_EQ(fitted->GetSidewaysFriction(), reset);
}

TEST_F(WheelColliderTest, TheByteFormAndALoadReachingTheLiveWheel) {
    GameObject* car = Chassis(5, 100);
    WheelCollider* wheel = Wheel(car, Vector3f(1, 0, 0));
    ASSERT_NE(wheel->GetShape(), nullptr);
    wheel->SetSuspensionSpring(JointSpring{3000, 40, 0.5f});
    wheel->SetMass(20);
    std::vector<std::uint8_t> bytes = WriteWheel(*wheel);
    // The game object reference, centre, radius, travel, spring, mass, two curves, the enabled
    // flag and padding: no material, no trigger flag.
    ASSERT_EQ(bytes.size(), 8u + 12u + 4u + 4u + 12u + 4u + 20u + 20u + 4u);
    float f[19];
    std::memcpy(f, bytes.data() + 8, sizeof f);
    const float expected[19] = {0,     0, 0,     1, 0.1f, 3000,  40, 0.5f,  20, 1,
                                20000, 2, 10000, 1, 1,    20000, 2,  10000, 1};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(f[i], expected[i]) << i;
    EXPECT_EQ(bytes[8 + 76], 1); // m_Enabled

    // New values read into a live wheel reach the kit at the awake.
    const float radius = 0.25f, spring = 9000.0f, mass = 0.0f;
    std::memcpy(bytes.data() + 8 + 12, &radius, 4);
    std::memcpy(bytes.data() + 8 + 20, &spring, 4);
    std::memcpy(bytes.data() + 8 + 32, &mass, 4);
    ReadWheel(*wheel, bytes);
    wheel->AwakeFromLoad(kDefaultAwakeFromLoad);
    const physkit::WheelDesc w = wheel->GetShape()->GetWheel();
    EXPECT_EQ(w.radius, 0.25f);
    EXPECT_EQ(w.spring, 9000.0f);
    // A mass of 0 read from the file stays stored (only the setter keeps 1e-5), and the kit gets
    // the largest inverse mass rather than a division by zero.
    EXPECT_EQ(wheel->GetMass(), 0.0f);
    EXPECT_EQ(w.inverseWheelMass, 100000.0f);
    EXPECT_EQ(WriteWheel(*wheel).size(), bytes.size());
}

TEST_F(WheelColliderTest, RestCompressionUnderTheCarIsItsWeightOverTheSprings) {
    Floor();
    const float mass = 120.0f, k = 12000.0f;
    GameObject* car = Chassis(1.0f, mass);
    std::vector<WheelCollider*> wheels;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.5f, 1.5f}) {
            WheelCollider* w = Wheel(car, Vector3f(x, -0.2f, z));
            w->SetRadius(0.3f);
            w->SetSuspensionDistance(0.5f);
            w->SetSuspensionSpring(JointSpring{k, 1200, 0});
            wheels.push_back(w);
        }
    for (WheelCollider* w : wheels)
        ASSERT_EQ(w->GetRigidbody(), BodyOf(car));
    Step(400);
    const float g = -m_Manager->GetGravity().y;
    const double expected = double(mass) * g / (4.0 * k);
    for (WheelCollider* w : wheels) {
        const physkit::WheelContact c = w->GetShape()->GetWheelContact();
        ASSERT_TRUE(c.grounded);
        EXPECT_NEAR(c.compression, expected, expected * 0.01);
    }
    // The chassis rests on its wheels (the wheel tops 0.2 below its centre).
    EXPECT_NEAR(TransformOf(car).GetPosition().y, 0.2f + 0.8f - expected, 2e-3);
}

TEST_F(WheelColliderTest, WorldScaleSizesTheWheelAndAScaleChangeResizesTheSameShape) {
    GameObject* car = Chassis(5, 10);
    GameObject* holder = CreateGameObject("axle", "Transform", nullptr);
    TransformOf(holder).SetParent(&TransformOf(car), 0);
    TransformOf(holder).SetLocalScale(Vector3f(1, -2, 1));
    WheelCollider* wheel = Wheel(holder, Vector3f(0, 0, 0));
    wheel->SetRadius(0.4f);
    wheel->SetSuspensionDistance(0.2f);
    physkit::Shape* shape = wheel->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(shape->GetWheel().radius, 0.8f);
    EXPECT_FLOAT_EQ(shape->GetWheel().suspensionTravel, 0.4f);
    TransformOf(holder).SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_EQ(wheel->GetShape(), shape);
    EXPECT_FLOAT_EQ(shape->GetWheel().radius, 1.2f);
    EXPECT_FLOAT_EQ(shape->GetWheel().suspensionTravel, 0.6f);
    // A move of the wheel's object moves the wheel on its body.
    TransformOf(holder).SetLocalPosition(Vector3f(0.5f, -1, 0));
    EXPECT_EQ(wheel->GetShape(), shape);
    EXPECT_NEAR(shape->GetLocalPose().position.x, 0.5f, 1e-6);
    EXPECT_NEAR(shape->GetLocalPose().position.y, -1.0f, 1e-6);
    // A new parent under the same body keeps the wheel.
    GameObject* other = CreateGameObject("other", "Transform", nullptr);
    TransformOf(other).SetParent(&TransformOf(car), 0);
    TransformOf(wheel->GetGameObjectPtr()).SetParent(&TransformOf(other));
    EXPECT_EQ(wheel->GetShape(), shape);
}

TEST_F(WheelColliderTest, MassFloorAndPushesThatWakeASleepingBody) {
    Floor();
    GameObject* car = Chassis(0.95f, 50);
    std::vector<WheelCollider*> wheels;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.5f, 1.5f}) {
            WheelCollider* w = Wheel(car, Vector3f(x, -0.2f, z));
            w->SetRadius(0.3f);
            w->SetSuspensionDistance(0.5f);
            w->SetSuspensionSpring(JointSpring{8000, 800, 0});
            wheels.push_back(w);
        }
    wheels[0]->SetMass(0.0f);
    EXPECT_EQ(wheels[0]->GetMass(), 1e-5f);
    EXPECT_EQ(wheels[0]->GetShape()->GetWheel().inverseWheelMass, 100000.0f);
    wheels[0]->SetMass(4.0f);
    EXPECT_EQ(wheels[0]->GetShape()->GetWheel().inverseWheelMass, 0.25f);

    int n = 0;
    while (!BodyOf(car)->IsSleeping() && n < 2000) {
        Step(1);
        ++n;
    }
    ASSERT_TRUE(BodyOf(car)->IsSleeping());
    // The same curve again: nothing stored changes, yet it reaches the wheel and wakes the body.
    const WheelFrictionCurve curve = wheels[1]->GetSidewaysFriction();
    wheels[1]->SetSidewaysFriction(curve);
    EXPECT_EQ(wheels[1]->GetSidewaysFriction(), curve);
    EXPECT_FALSE(BodyOf(car)->IsSleeping());
}

// Values that are not finite never reach the stored wheel nor the kit's.
TEST_F(WheelColliderTest, SettersIgnoreValuesThatAreNotFinite) {
    Floor();
    GameObject* car = Chassis(0.95f, 50);
    WheelCollider* w = Wheel(car, Vector3f(0.8f, -0.2f, 1.5f));
    w->SetRadius(0.3f);
    w->SetSuspensionDistance(0.5f);
    w->SetMass(4.0f);
    const physkit::WheelDesc before = w->GetShape()->GetWheel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        w->SetCenter(Vector3f(bad, 0, 0));
        w->SetRadius(bad);
        w->SetSuspensionDistance(bad);
        w->SetMass(bad);
        EXPECT_EQ(w->GetWheelCenter(), Vector3f(0, 0, 0)) << bad;
        EXPECT_EQ(w->GetRadius(), 0.3f) << bad;
        EXPECT_EQ(w->GetSuspensionDistance(), 0.5f) << bad;
        EXPECT_EQ(w->GetMass(), 4.0f) << bad;
        const physkit::WheelDesc now = w->GetShape()->GetWheel();
        EXPECT_EQ(now.radius, before.radius) << bad;
        EXPECT_EQ(now.suspensionTravel, before.suspensionTravel) << bad;
        EXPECT_EQ(now.inverseWheelMass, before.inverseWheelMass) << bad;
    }
}

TEST_F(WheelColliderTest, WithoutABodyTheErrorIsLoggedOncePerAttemptAndNoShapeIsMade) {
    GameObject* post = CreateGameObject("post", "Transform", nullptr);
    AddComponentByName(*post, "BoxCollider", nullptr);
    EngineLogCapture log;
    WheelCollider* wheel = Wheel(post, Vector3f(0, 1, 0));
    EXPECT_EQ(wheel->GetShape(), nullptr);
    // Adding the component awakes it twice (on attaching and after its reset): two attempts.
    const int added = log.CountExact(kNoBody);
    EXPECT_EQ(added, 2);
    wheel->SetEnabled(false);
    wheel->SetEnabled(true);
    EXPECT_EQ(wheel->GetShape(), nullptr);
    EXPECT_EQ(log.CountExact(kNoBody), added + 1);
    // Setters without a shape only store.
    wheel->SetRadius(2);
    EXPECT_EQ(wheel->GetRadius(), 2.0f);
    // A body added above gives the wheel its shape.
    AddComponentByName(*post, "Rigidbody", nullptr);
    wheel->SetEnabled(false);
    wheel->SetEnabled(true);
    ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_EQ(wheel->GetRigidbody(), BodyOf(post));
    EXPECT_FALSE(wheel->GetShape()->IsTrigger());
    EXPECT_EQ(log.CountExact(kNoBody), added + 1);
}

} // namespace
