// The rigid body and collider internal calls, reached through the registered table by name, on
// a script run time whose engine image has those classes.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace physicsbindingtest {

// The field list is a macro that takes a macro, so one list serves twice: FERROX_DECLARE_FIELD
// turns it into the members of EngineObject and FERROX_RECORD_FIELD into its description. A field
// added here reaches both.
#define PBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    PBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Rigidbody : public Component {
    FERROX_CLASS(Rigidbody, Component)
public:
    Rigidbody() = default;
};
class Collider : public Component {
    FERROX_CLASS(Collider, Component)
public:
    Collider() = default;
};
class BoxCollider : public Collider {
    FERROX_CLASS(BoxCollider, Collider)
public:
    BoxCollider() = default;
};

// Only EngineObject has a field to describe. The bodies for the derived classes add nothing and
// cast builder to void just to keep the unused parameter quiet.
FERROX_DESCRIBE(EngineObject){PBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Rigidbody) {
    (void)builder;
}
FERROX_DESCRIBE(Collider) {
    (void)builder;
}
FERROX_DESCRIBE(BoxCollider) {
    (void)builder;
}

// The script hit: point, normal, face, distance, uv, collider instance ID.
struct RaycastHit {
    // The raycast call receives this struct as a void pointer, so no compiler check ties the two
    // sides together. The order and size of the fields must agree with what the call writes.
    OndraEngine::Vector3 m_Point;
    OndraEngine::Vector3 m_Normal;
    std::int32_t m_FaceID;
    float m_Distance;
    OndraEngine::Vector2 m_UV;
    std::int32_t m_ColliderInstanceID;
};
FERROX_VALUE_TYPE(RaycastHit);

// Fills the image that the script run time loads as OndraEngine. The value types go in first
// because RaycastHit has Vector3 and Vector2 fields, and each class follows its base.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterValueType<RaycastHit>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, RaycastHit, m_Point)
        FERROX_VALUE_FIELD(b, RaycastHit, m_Normal)
        FERROX_VALUE_FIELD(b, RaycastHit, m_FaceID)
        FERROX_VALUE_FIELD(b, RaycastHit, m_Distance)
        FERROX_VALUE_FIELD(b, RaycastHit, m_UV)
        FERROX_VALUE_FIELD(b, RaycastHit, m_ColliderInstanceID)
    });
    // The script name is passed here because it differs from the C++ name: EngineObject stands for
    // OndraEngine.Object.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Rigidbody>(image, ns);
    ferrox::RegisterClass<Collider>(image, ns);
    ferrox::RegisterClass<BoxCollider>(image, ns);
}

} // namespace physicsbindingtest

namespace TARNWICK_TEST_UNIT {

// Looks a call up by its full script name and casts it to the signature the caller gives. Nothing
// checks that signature, so Fn must match the registered function exactly. Fatal gtest assertions
// need a void function, hence EXPECT_NE, which reports the name and still returns the pointer.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    // Only script exceptions are turned into text; any other C++ exception passes through to
    // gtest. An exception without message text gives "System.NullReferenceException: ", with the
    // colon and the space kept, which is what the tests compare with.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

using Self = ScriptingObjectPtr;

// Builds a fresh world, Ferrox manager and physics manager for each test. When an assertion in
// SetUp fails, gtest skips the test body but still runs TearDown, so TearDown has to cope with
// members that were never set.
class PhysicsBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static storage keeps the definitions alive after SetUp returns, and each test hands over
        // the same array.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &physicsbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&PhysicsModule(), &FerroxModule(), &PhysicsBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // The calls are registered before the Ferrox manager wakes up with its assembly list.
        RegisterInternalCallsAndModules();
        // There are two captures, one inside the other: startLog opens before the manager is made
        // and log only after it has woken. TearDown closes them in reverse, with the manager
        // destroyed while startLog is still open.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        // The test puts its own physics manager into the context slot, and TearDown empties the
        // slot before the world goes, so that no later code finds the old pointer there.
        SetManagerInContext(kPhysicsManager, physics);
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // The lookup asks for exactly the class T, which is what makes the static_cast valid.
    template <class T> static T* Get(GameObject* go) {
        return static_cast<T*>(go->QueryComponentExactClass(T::kClassID));
    }
    static Self Wrap(Object* object) { return GetScriptingWrapperForObject(object); }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    PhysicsManager* physics = nullptr;
};

TEST_F(PhysicsBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : PhysicsInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        // Comparing the function pointers, not just testing for null, also catches a name that
        // resolves to some other function.
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // The count is fixed on purpose: whoever adds or removes a table entry has to change it here
    // too.
    EXPECT_EQ(PhysicsInternalCalls().size(), 19u);
}

// Each property is written through its call and read back from the native component, or the other
// way round, so a getter and a setter with the same mistake cannot hide each other.
TEST_F(PhysicsBindingsTest, CollidersAndBodiesThroughTheirCalls) {
    GameObject* go = CreateGameObject("Crate", "Transform", "BoxCollider", nullptr);
    auto* box = Get<::BoxCollider>(go);
    ferrox::ObjectRef wrapper(Wrap(box));
    // The three sizes differ, so swapped axes would show, and the centre is off the origin, so a
    // call that mixed up size and centre would show as well.
    const Vector3f size(2, 4, 6), center(1, 0, 0);
    Call<void (*)(Self, const Vector3f*)>("OndraEngine.BoxCollider::INTERNAL_set_size")(
        wrapper.Get(), &size);
    Call<void (*)(Self, const Vector3f*)>("OndraEngine.BoxCollider::INTERNAL_set_center")(
        wrapper.Get(), &center);
    Vector3f read(0, 0, 0);
    Call<void (*)(Self, Vector3f*)>("OndraEngine.BoxCollider::INTERNAL_get_center")(wrapper.Get(),
                                                                                    &read);
    EXPECT_EQ(read.x, 1.0f);
    EXPECT_EQ(box->GetSize().z, 6.0f);
    Call<void (*)(Self, Vector3f*)>("OndraEngine.BoxCollider::INTERNAL_get_size")(wrapper.Get(),
                                                                                  &read);
    EXPECT_EQ(read.y, 4.0f);
    RaycastHit hit;
    // The ray proves that the values reached the collision shape and not just the fields. The box
    // is 4 high around y 0, so its top face lies at 0 + 4 / 2 = 2, right below the ray's start at
    // x 1.
    ASSERT_TRUE(physics->RaycastClosest(Vector3f(1, 10, 0), Vector3f(0, -1, 0), 100.0f, hit, ~0u));
    EXPECT_FLOAT_EQ(hit.point.y, 2.0f);

    using Getter = bool (*)(Self);
    using Setter = void (*)(Self, std::int32_t);
    EXPECT_TRUE(Call<Getter>("OndraEngine.Collider::get_enabled")(wrapper.Get()));
    Call<Setter>("OndraEngine.Collider::set_enabled")(wrapper.Get(), 0);
    EXPECT_FALSE(box->GetEnabled());
    // Disabling does more than set a flag: the collider gives up its shape, and GetShape returns
    // null until it is enabled again.
    EXPECT_EQ(box->GetShape(), nullptr);
    Call<Setter>("OndraEngine.Collider::set_enabled")(wrapper.Get(), 1);
    // Script booleans arrive as 32-bit integers. The 7 checks that any non-zero value counts as
    // true, not just 1.
    Call<Setter>("OndraEngine.Collider::set_isTrigger")(wrapper.Get(), 7);
    EXPECT_TRUE(box->GetIsTrigger());

    using BodyGetter = ferrox::ObjectRef (*)(Self);
    EXPECT_EQ(Call<BodyGetter>("OndraEngine.Collider::get_attachedRigidbody")(wrapper.Get()),
              nullptr);
    // The body is added after the collider already exists, so the collider has to pick it up
    // later. The call must answer with the very wrapper that Wrap gives for the body, not a second
    // one.
    AddComponentByName(*go, "Rigidbody", nullptr);
    auto* body = Get<::Rigidbody>(go);
    EXPECT_EQ(Call<BodyGetter>("OndraEngine.Collider::get_attachedRigidbody")(wrapper.Get()).Get(),
              Wrap(body));
    ferrox::ObjectRef bodyWrapper(Wrap(body));
    Call<Setter>("OndraEngine.Rigidbody::set_isKinematic")(bodyWrapper.Get(), 1);
    EXPECT_TRUE(body->GetIsKinematic());
    Call<Setter>("OndraEngine.Rigidbody::set_useGravity")(bodyWrapper.Get(), 0);
    EXPECT_FALSE(body->GetUseGravity());
}

TEST_F(PhysicsBindingsTest, ANullOrDestroyedReceiverRaisesNullReference) {
    using Setter = void (*)(Self, std::int32_t);
    // The first case has no script object at all.
    EXPECT_EQ(Raised([&] { Call<Setter>("OndraEngine.Rigidbody::set_useGravity")(nullptr, 1); }),
              "System.NullReferenceException: ");
    GameObject* go = CreateGameObject("Crate", "Transform", "BoxCollider", nullptr);
    ferrox::ObjectRef wrapper(Wrap(Get<::BoxCollider>(go)));
    // The second case keeps the script object alive through the reference while its native
    // collider is destroyed. The call must notice this and raise the same exception, not write to
    // the dead component.
    DestroyObjectHighLevel(go);
    const Vector3f size(1, 1, 1);
    EXPECT_EQ(Raised([&] {
                  Call<void (*)(Self, const Vector3f*)>(
                      "OndraEngine.BoxCollider::INTERNAL_set_size")(wrapper.Get(), &size);
              }),
              "System.NullReferenceException: ");
}

using ScriptHit = physicsbindingtest::RaycastHit;
using RaycastFn = bool (*)(const Vector3f*, const Vector3f*, void*, float, std::int32_t);
using RaycastAllFn = ScriptingArrayPtr (*)(const Vector3f*, const Vector3f*, float, std::int32_t);

// Two boxes stacked on the ray's line, the nearer one on layer 2.
TEST_F(PhysicsBindingsTest, RaycastAnswersTheClosestHitWithItsColliderAndHonoursTheMask) {
    GameObject* nearGo = CreateGameObject("Near", "Transform", nullptr);
    // Layer and position are set before the collider is added, so it starts out with both in
    // place.
    nearGo->SetLayer(2);
    static_cast<Transform*>(nearGo->GetTransformComponent())->SetPosition(Vector3f(0, 5, 0));
    AddComponentByName(*nearGo, "BoxCollider", nullptr);
    GameObject* farGo = CreateGameObject("Far", "Transform", "BoxCollider", nullptr);
    auto* nearBox = Get<::BoxCollider>(nearGo);
    auto* farBox = Get<::BoxCollider>(farGo);
    // With unit boxes the near one spans y 4.5 to 5.5 and the far one y -0.5 to 0.5.
    nearBox->SetSize(Vector3f(1, 1, 1));
    farBox->SetSize(Vector3f(1, 1, 1));

    const auto raycast = Call<RaycastFn>("OndraEngine.Physics::INTERNAL_CALL_Internal_Raycast");
    // The direction has length 3 on purpose. The expected distance of 4.5 is 10 - 5.5 in world
    // units; without normalising, it would come out as 1.5.
    const Vector3f origin(0, 10, 0), down(0, -3, 0);
    ScriptHit hit{};
    // A mask of -1 has every bit set and so lets every layer through.
    ASSERT_TRUE(raycast(&origin, &down, &hit, 100.0f, -1));
    EXPECT_EQ(hit.m_ColliderInstanceID, nearBox->GetInstanceID());
    EXPECT_FLOAT_EQ(hit.m_Point.y, 5.5f);
    EXPECT_FLOAT_EQ(hit.m_Distance, 4.5f);
    EXPECT_FLOAT_EQ(hit.m_Normal.y, 1.0f);

    // Clearing bit 2 hides the near box, and the ray goes on to the top of the far one at 0.5.
    ASSERT_TRUE(raycast(&origin, &down, &hit, 100.0f, ~(1 << 2)));
    EXPECT_EQ(hit.m_ColliderInstanceID, farBox->GetInstanceID());
    EXPECT_FLOAT_EQ(hit.m_Point.y, 0.5f);

    // A miss and a too short direction both clear the collider a previous hit left.
    EXPECT_FALSE(raycast(&origin, &down, &hit, 2.0f, -1));
    // At length 2 the ray ends at y 8, well above the near box's top at 5.5.
    EXPECT_EQ(hit.m_ColliderInstanceID, 0);
    // The ID is set again by hand, since the miss has just cleared it; otherwise the next check
    // would pass even if the call left the struct alone.
    hit.m_ColliderInstanceID = farBox->GetInstanceID();
    const Vector3f tiny(0, 0, 0.000001f);
    EXPECT_FALSE(raycast(&origin, &tiny, &hit, 100.0f, -1));
    EXPECT_EQ(hit.m_ColliderInstanceID, 0);

    const auto all = Call<RaycastAllFn>("OndraEngine.Physics::INTERNAL_CALL_RaycastAll");
    ScriptingArrayPtr hits = all(&origin, &down, 100.0f, -1);
    ASSERT_NE(hits, nullptr);
    ferrox::ObjectRef hold = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(hits));
    // This assertion is fatal because the loop below reads two elements.
    ASSERT_EQ(GetScriptingArrayLength(hits), 2);
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < 2; ++i)
        ids.push_back(
            static_cast<ScriptHit*>(GetScriptingArrayElementPtr(hits, i, sizeof(ScriptHit)))
                ->m_ColliderInstanceID);
    // Both lists are sorted because the test does not count on any order among the hits.
    std::sort(ids.begin(), ids.end());
    std::vector<std::int32_t> expected{nearBox->GetInstanceID(), farBox->GetInstanceID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);

    // A direction too short to normalise gives an empty array, never null, so a script can loop
    // over the result without a check.
    ScriptingArrayPtr none = all(&origin, &tiny, 100.0f, -1);
    ASSERT_NE(none, nullptr);
    ferrox::ObjectRef holdNone = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(none));
    EXPECT_EQ(GetScriptingArrayLength(none), 0);
}

} // namespace TARNWICK_TEST_UNIT
