// Character controllers sweeping through real Bullet worlds: landing, steps of the step offset
// and higher, the slope limit's cosine, the hit messages (a receiver that destroys the
// controller out of the world ends them) and the byte form.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/CharacterController.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Scene/AddComponent.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kHitProbeClassID = 99; // an ID no module of this world registers
int g_Hits = 0;
bool g_DestroyOnHit = false;

class HitProbe : public Component {
public:
    HitProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kHitProbeClassID; }
};

void OnHit(Object*, int, MessageData& data) {
    ++g_Hits;
    auto* hit = data.GetPointer<ControllerColliderHit>();
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->collider, nullptr);
    // The controller leaves the world inside the message (as a destroyed or disabled one does).
    if (g_DestroyOnHit)
        hit->controller->SetEnabled(false);
}

class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Hits = 0;
        g_DestroyOnHit = false;
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        options.registerClasses = [] {
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kHitProbeClassID, ClassID_Component, "HitProbe", sizeof(HitProbe),
                            &ProduceObject<HitProbe>, false);
        };
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kHitProbeClassID, EngineMessages::kOnControllerColliderHit,
                                   &OnHit, kMessageParamScriptObject);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // A floor whose top is y = 0.
        Block("floor", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40));
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }
    static Transform& Tr(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    static GameObject* Block(const char* name, const Vector3f& at, const Vector3f& size) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        Tr(go).SetPosition(at);
        AddComponentByName(*go, "BoxCollider", nullptr);
        static_cast<BoxCollider*>(go->QueryComponentExactClass(BoxCollider::kClassID))
            ->SetSize(size);
        return go;
    }
    static BoxCollider* Get(GameObject* go) {
        return static_cast<BoxCollider*>(go->QueryComponentExactClass(BoxCollider::kClassID));
    }
    // A 2 m tall controller of radius 0.5 (fitted when added, no bounds) standing with its centre
    // at (x, y, 0).
    static CharacterController* Walker(float x, float y, bool probe = false) {
        GameObject* go = CreateGameObject("walker", "Transform", nullptr);
        Tr(go).SetPosition(Vector3f(x, y, 0));
        AddComponentByName(*go, "CharacterController", nullptr);
        if (probe)
            AddComponentByName(*go, "HitProbe", nullptr);
        auto* c = static_cast<CharacterController*>(
            go->QueryComponentExactClass(CharacterController::kClassID));
        EXPECT_NE(c->GetShape(), nullptr);
        return c;
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(CharacterControllerTest, LandingResetsTheFallSpeed) {
    CharacterController* c = Walker(0, 3);
    c->SetVerticalSpeed(-5.0f);
    // In the air: no ground, the speed stays.
    EXPECT_EQ(c->Move(Vector3f(0, -0.5f, 0)), 0);
    EXPECT_EQ(c->GetVerticalSpeed(), -5.0f);
    const int flags = c->Move(Vector3f(0, -3, 0));
    EXPECT_NE(flags & CharacterController::kCollidedBelow, 0);
    EXPECT_EQ(c->GetCollisionFlags(), flags);
    EXPECT_EQ(c->GetVerticalSpeed(), 0.0f);
    // Resting on the floor, the skin width above it.
    EXPECT_NEAR(Tr(c->GetGameObjectPtr()).GetPosition().y, 1.0f + 0.08f, 0.02f);
}

TEST_F(CharacterControllerTest, StepsUpToTheStepOffsetAreClimbed) {
    for (float step : {0.2f, 0.6f}) {
        SCOPED_TRACE(step);
        GameObject* block = Block("step", Vector3f(3, step * 0.5f, 0), Vector3f(2, step, 4));
        CharacterController* c = Walker(0, 1.1f);
        c->Move(Vector3f(0, -0.5f, 0)); // stand on the floor
        const float ground = Tr(c->GetGameObjectPtr()).GetPosition().y;
        c->Move(Vector3f(2.5f, -0.1f, 0));
        const Vector3f p = Tr(c->GetGameObjectPtr()).GetPosition();
        if (step < c->GetStepOffset()) {
            EXPECT_NEAR(p.x, 2.5f, 0.05f);
            EXPECT_NEAR(p.y, ground + step, 0.05f);
        } else {
            // Stopped at the step's face (x = 2), the radius and the skin before it.
            EXPECT_LT(p.x, 2.0f - c->GetRadius() + 0.01f);
            EXPECT_NEAR(p.y, ground, 0.05f);
            EXPECT_NE(c->GetCollisionFlags() & CharacterController::kCollidedSides, 0);
        }
        DestroyObjectHighLevel(c->GetGameObjectPtr());
        DestroyObjectHighLevel(block);
    }
}

TEST_F(CharacterControllerTest, AControllerGoneInsideItsHitMessageEndsThem) {
    Block("wall", Vector3f(1.5f, 1, 0), Vector3f(1, 2, 4));
    CharacterController* c = Walker(0, 1.3f, true);
    // Into the corner of the wall and the floor: two hits.
    c->Move(Vector3f(2, -1, 0));
    EXPECT_GE(g_Hits, 2);
    GameObject* go = c->GetGameObjectPtr();
    Tr(go).SetPosition(Vector3f(0, 1.3f, 0));
    g_Hits = 0;
    g_DestroyOnHit = true;
    c->Move(Vector3f(2, -1, 0));
    EXPECT_EQ(g_Hits, 1);
}

TEST_F(CharacterControllerTest, RootMotionMovesTurnsAndMarksTheRecord) {
    CharacterController* c = Walker(0, 1.1f);
    c->Move(Vector3f(0, -0.5f, 0));
    GameObject* go = c->GetGameObjectPtr();
    const float ground = Tr(go).GetPosition().y;
    AnimatorMoveRecord record;
    record.deltaPosition = Vector3f(0.5f, 0, 0);
    record.newRotation = Quaternionf(0, 0.70710678f, 0, 0.70710678f);
    record.gravityWeight = -2.0f; // a negative weight counts as 0
    MessageData data = MessageData::FromPointer(&record, kMessageParamRootMotion);
    go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
    EXPECT_EQ(record.handled, 1);
    EXPECT_NEAR(Tr(go).GetPosition().x, 0.5f, 1e-3);
    EXPECT_NEAR(Tr(go).GetPosition().y, ground, 0.02f);
    EXPECT_NEAR(Tr(go).GetRotation().y, 0.70710678f, 1e-5);
    // A record another receiver handled is left alone.
    go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
    EXPECT_NEAR(Tr(go).GetPosition().x, 0.5f, 1e-3);
}

TEST_F(CharacterControllerTest, AControllerRefusesToBeATrigger) {
    CharacterController* c = Walker(0, 3);
    GameObject* crate = Block("crate", Vector3f(5, 3, 0), Vector3f(1, 1, 1));
    EngineLogCapture log;
    // Through the base class, as the script property reaches it.
    for (Collider* collider : {static_cast<Collider*>(c), static_cast<Collider*>(Get(crate))})
        collider->SetIsTrigger(true);
    ASSERT_EQ(log.CountExact("A Character Controller cannot be a trigger."), 1);
    EXPECT_EQ(log.Logs()[0].mode & kLogModeError, kLogModeError);
    EXPECT_EQ(log.Logs()[0].instanceID, c->GetInstanceID());
    EXPECT_FALSE(c->GetIsTrigger());
    ASSERT_NE(c->GetShape(), nullptr);
    EXPECT_FALSE(c->GetShape()->IsTrigger());
    // Other colliders still become triggers.
    EXPECT_TRUE(Get(crate)->GetIsTrigger());
    // Still solid: it lands on the floor.
    EXPECT_NE(c->Move(Vector3f(0, -3, 0)) & CharacterController::kCollidedBelow, 0);
    log.Clear();
    c->SetIsTrigger(false);
    EXPECT_TRUE(log.Logs().empty());
}

TEST_F(CharacterControllerTest, SlopeLimitsAndTheByteForm) {
    CharacterController* c = Walker(0, 5);
    const struct {
        float degrees, cosine;
    } cases[] = {{45, 0.70710677f}, {0, 1}, {89, 0.017452406f}, {90, 0}, {120, 0}};
    for (const auto& k : cases) {
        c->SetSlopeLimit(k.degrees);
        EXPECT_NEAR(c->GetSlopeLimitCosine(), k.cosine, 1e-5) << k.degrees;
    }
    c->SetSlopeLimit(45);
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    c->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // The game object reference, then height, radius, slope, step, skin, min move and centre.
    ASSERT_EQ(bytes.size(), 8u + 6u * 4u + 12u);
    float values[6];
    std::memcpy(values, bytes.data() + 8, sizeof values);
    EXPECT_EQ(values[0], 2.0f);
    EXPECT_EQ(values[1], 0.5f); // the add's fit without bounds, not the Reset 0.3
    EXPECT_EQ(values[2], 45.0f);
    EXPECT_EQ(values[3], 0.3f);
    EXPECT_EQ(values[4], 0.08f);
    EXPECT_EQ(values[5], 0.0f);
}

} // namespace
