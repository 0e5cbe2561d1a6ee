// Constant forces on real Bullet bodies: F / m per second of fixed steps on a dynamic body,
// nothing on a kinematic one, body-space forces turned with the body, and the error every
// step once its body is removed; stored values that are not finite read as none.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Quaternion.h"
#include "Physics/ConstantForce.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Scene/AddComponent.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ConstantForceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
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
    // The fixed behaviours, then the physics step, as the player loop runs them.
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            GetFixedBehaviourManager().Update();
            m_Manager->FixedUpdate();
        }
    }
    static float Dt() {
        return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedDeltaTime() : 0.02f;
    }
    // A floating 2 kg sphere body with a constant force.
    static GameObject* Pushed(const char* name, bool kinematic) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        AddComponentByName(*go, "SphereCollider", nullptr);
        AddComponentByName(*go, "Rigidbody", nullptr);
        auto* body = static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID));
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetIsKinematic(kinematic);
        AddComponentByName(*go, "ConstantForce", nullptr);
        return go;
    }
    static Rigidbody* BodyOf(GameObject* go) {
        return static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID));
    }
    static ConstantForce* ForceOf(GameObject* go) {
        return static_cast<ConstantForce*>(go->QueryComponentExactClass(ConstantForce::kClassID));
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(ConstantForceTest, ADynamicBodyGainsForceOverMassPerSecond) {
    GameObject* go = Pushed("dynamic", false);
    GameObject* still = Pushed("kinematic", true);
    static_cast<Transform*>(still->GetTransformComponent())->SetPosition(Vector3f(10, 0, 0));
    const Vector3f force(3, 0, -1);
    ForceOf(go)->SetForce(force);
    ForceOf(still)->SetForce(force);
    const int n = 25;
    Step(n);
    const float seconds = float(n) * Dt();
    const Vector3f v = BodyOf(go)->GetVelocity();
    EXPECT_NEAR(v.x, force.x / 2.0f * seconds, 1e-4);
    EXPECT_NEAR(v.y, 0.0f, 1e-6);
    EXPECT_NEAR(v.z, force.z / 2.0f * seconds, 1e-4);
    // The kinematic body does not move.
    EXPECT_EQ(static_cast<Transform*>(still->GetTransformComponent())->GetPosition().x, 10.0f);
    EXPECT_EQ(BodyOf(still)->GetVelocity().x, 0.0f);
    // Disabled: no more push.
    ForceOf(go)->SetEnabled(false);
    Step(5);
    EXPECT_NEAR(BodyOf(go)->GetVelocity().x, force.x / 2.0f * seconds, 1e-4);
}

TEST_F(ConstantForceTest, RelativeForcesTurnWithTheBody) {
    GameObject* go = Pushed("turned", false);
    // A quarter turn about y.
    const Quaternionf quarter(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    static_cast<Transform*>(go->GetTransformComponent())->SetRotation(quarter);
    BodyOf(go)->SetRotation(quarter);
    ForceOf(go)->SetRelativeForce(Vector3f(4, 0, 0));
    Step(10);
    // Body x is world -z after a quarter turn about y.
    const Vector3f v = BodyOf(go)->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4);
    EXPECT_NEAR(v.z, -4.0f / 2.0f * 10.0f * Dt(), 1e-4);
}

TEST_F(ConstantForceTest, WithoutABodyEveryStepLogsUntilDisabled) {
    GameObject* go = CreateGameObject("alone", "Transform", nullptr);
    AddComponentByName(*go, "ConstantForce", nullptr);
    // Adding it brought a body along; taking that away leaves the force without one.
    Rigidbody* body = BodyOf(go);
    ASSERT_NE(body, nullptr);
    DestroyObjectHighLevel(body, true);
    ASSERT_EQ(BodyOf(go), nullptr);
    EngineLogCapture log;
    Step(3);
    const char* text = "ConstantForce requires a Rigidbody component, but non is present.";
    EXPECT_EQ(log.CountExact(text), 3);
    ForceOf(go)->SetEnabled(false);
    Step(2);
    EXPECT_EQ(log.CountExact(text), 3);

    // Byte form: the Behaviour fields, then four vectors.
    ConstantForce* c = ForceOf(go);
    c->SetTorque(Vector3f(7, 8, 9));
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    c->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    ASSERT_EQ(bytes.size(), 12u + 48u);
    float torque[3];
    std::memcpy(torque, bytes.data() + 12 + 24, 12);
    EXPECT_EQ(torque[0], 7.0f);
    EXPECT_EQ(torque[2], 9.0f);
}

std::vector<std::uint8_t> WriteBytes(ConstantForce& c) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    c.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadBytes(ConstantForce& c, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    c.TransferRead(read);
    read.GetCachedReader().End();
}

void ExpectVector(const Vector3f& v, float x, float y, float z, float bad) {
    EXPECT_EQ(v.x, x) << bad;
    EXPECT_EQ(v.y, y) << bad;
    EXPECT_EQ(v.z, z) << bad;
}

// A stored force or torque with a part that is not finite is read as none and the finite ones
// are kept, so the body they push stays finite.
TEST_F(ConstantForceTest, StoredValuesThatAreNotFiniteReadAsNone) {
    GameObject* go = Pushed("stored", false);
    ConstantForce* c = ForceOf(go);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        c->SetForce(Vector3f(1, 2, 3));
        c->SetRelativeForce(Vector3f(4, 5, 6));
        c->SetTorque(Vector3f(7, 8, 9));
        c->SetRelativeTorque(Vector3f(1, 1, 1));
        std::vector<std::uint8_t> bytes = WriteBytes(*c);
        ASSERT_EQ(bytes.size(), 12u + 48u);
        std::memcpy(bytes.data() + 12, &bad, 4);      // the force's x
        std::memcpy(bytes.data() + 12 + 44, &bad, 4); // the relative torque's z
        ReadBytes(*c, bytes);
        ExpectVector(c->GetForce(), 0, 0, 0, bad);
        ExpectVector(c->GetRelativeForce(), 4, 5, 6, bad);
        ExpectVector(c->GetTorque(), 7, 8, 9, bad);
        ExpectVector(c->GetRelativeTorque(), 0, 0, 0, bad);
        Step(2);
        const Vector3f v = BodyOf(go)->GetVelocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << bad;
    }
}

} // namespace
