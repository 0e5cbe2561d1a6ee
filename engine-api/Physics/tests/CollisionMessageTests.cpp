// The collision messages as scripts receive them: a script behaviour on each party of a real
// 3D and 2D contact gets a Collision (Collision2D) describing the other party, with the contacts
// seen from its own side.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/ScriptBindings/CollisionObjects.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Collision.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace collisiontest {

using OndraEngine::Collision;
using OndraEngine::Collision2D;

// Keeps every collision object it is handed, with the receiver's name and the message.
class CollisionRecorder : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CollisionRecorder, OndraEngine::FerroxBehaviour)
public:
    CollisionRecorder() = default;
    // The three 3D handlers fill only the Collision slot and the three 2D ones only the
    // Collision2D slot, so a record never carries both.
    void OnCollisionEnter(ferrox::Ref<Collision> c) { Keep("Enter", c.Get(), nullptr); }
    void OnCollisionStay(ferrox::Ref<Collision> c) { Keep("Stay", c.Get(), nullptr); }
    void OnCollisionExit(ferrox::Ref<Collision> c) { Keep("Exit", c.Get(), nullptr); }
    void OnCollisionEnter2D(ferrox::Ref<Collision2D> c) { Keep("Enter2D", nullptr, c.Get()); }
    void OnCollisionStay2D(ferrox::Ref<Collision2D> c) { Keep("Stay2D", nullptr, c.Get()); }
    void OnCollisionExit2D(ferrox::Ref<Collision2D> c) { Keep("Exit2D", nullptr, c.Get()); }

    struct Heard {
        // Copied out as UTF-8 when the message arrives, so the name can still be compared after
        // the game object is destroyed.
        std::string receiver;
        std::string message;
        ferrox::Ref<Collision> collision;
        ferrox::Ref<Collision2D> collision2D;
    };
    // One list for all recorders, in the order the messages arrive. Being static it outlives each
    // test, so SetUp and TearDown both empty it.
    static inline std::vector<Heard> s_Heard;

private:
    void Keep(const char* message, Collision* c, Collision2D* c2) {
        s_Heard.push_back(Heard{ferrox::ToUtf8(get_gameObject()->get_name().Get()), message,
                                ferrox::Ref<Collision>(c), ferrox::Ref<Collision2D>(c2)});
    }
};

// The six handlers are described by name; Keep and s_Heard stay plain C++ and take no part in the
// description.
FERROX_DESCRIBE(CollisionRecorder) {
    FERROX_METHOD(builder, OnCollisionEnter);
    FERROX_METHOD(builder, OnCollisionStay);
    FERROX_METHOD(builder, OnCollisionExit);
    FERROX_METHOD(builder, OnCollisionEnter2D);
    FERROX_METHOD(builder, OnCollisionStay2D);
    FERROX_METHOD(builder, OnCollisionExit2D);
}

// Fills the image that SetUpTestSuite calls "CollisionGame"; the manager's assembly list names it
// again with .dll.
void RegisterCollisionGame(ferrox::Image& image) {
    ferrox::RegisterClass<CollisionRecorder>(image, "CollisionTest");
}

} // namespace collisiontest

namespace TARNWICK_TEST_UNIT {

using collisiontest::CollisionRecorder;
using OndraEngine::Collision;
using OndraEngine::Collision2D;
using ScriptObject = OndraEngine::Object;

// The script run time starts once for the suite, while the world and both managers are made anew
// for each test and taken down after it.
class CollisionMessageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterInternalCallsAndModules();
        // Static, so the definitions stay valid after this function has returned.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"CollisionGame", &collisiontest::RegisterCollisionGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        CollisionRecorder::s_Heard.clear();
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &PhysicsModule(),
                           &Physics2DModule(), &PhysicsBindingsModule()};
        // The world has to boot first: the managers below are created inside it, and TearDown lets
        // go of them before it resets the world.
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // The capture lasts only for this block, so it takes the log of the script manager's
            // start and nothing from the test itself.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "CollisionGame.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        // The engine looks the manager up through this slot, so it is filled only once Reset has
        // given the new object its default state.
        SetManagerInContext(kPhysicsManager, physics);
    }
    void TearDown() override {
        CollisionRecorder::s_Heard.clear();
        SetManagerInContext(kPhysicsManager, nullptr);
        // Null after the test that destroys the script manager itself; without the check it would
        // be destroyed twice.
        if (manager != nullptr)
            DestroySingleObject(manager);
        world.reset();
    }

    static Transform& T(GameObject* go) {
        // Dereferenced without a check, so the game object must already have its Transform.
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    template <class C> static C* Get(GameObject* go) {
        // The class ID asked for is C's own, which is what makes the unchecked downcast valid.
        // Callers use the result directly, so the component must have been added.
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    static void AddRecorder(GameObject* go) {
        // The recorder is a script class, so it is added through the game object's script wrapper;
        // the native AddComponentByName serves the engine's own components. The ObjectRef holds
        // the wrapper during the call.
        ferrox::ObjectRef wrapper(GetScriptingWrapperForObject(go));
        static_cast<OndraEngine::GameObject*>(wrapper.Get())->AddComponent<CollisionRecorder>();
    }
    static System::Object* Wrapper(::Object* object) {
        // The tests compare wrappers by pointer, which relies on an object giving the same wrapper
        // each time it is asked.
        return GetScriptingWrapperForObject(object);
    }
    // The first message of the kind a receiver heard, or null.
    static const CollisionRecorder::Heard* First(const char* receiver, const char* message) {
        // The result points into the vector, and a later message may move its storage. The tests
        // therefore take these pointers after the last physics step.
        for (const CollisionRecorder::Heard& h : CollisionRecorder::s_Heard)
            if (h.receiver == receiver && h.message == message)
                return &h;
        return nullptr;
    }

    std::unique_ptr<EngineWorld> world;
    FerroxManager* manager = nullptr;
    PhysicsManager* physics = nullptr;
};

TEST_F(CollisionMessageTest, BothPartiesOfA3DContactSeeTheOtherFromTheirOwnSide) {
    GameObject* floor = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
    Get<::BoxCollider>(floor)->SetSize(Vector3f(20, 1, 20));
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    // The floor is 1 high and centred at 0, so its top is at 0.5. A crate of height 1 centred at
    // 1.05 has its underside at 0.55 and falls 0.05. It is placed before it gets a collider and a
    // body; at the origin the two boxes would overlap.
    T(crate).SetPosition(Vector3f(0, 1.05f, 0));
    AddComponentByName(*crate, "BoxCollider", nullptr);
    AddComponentByName(*crate, "Rigidbody", nullptr);
    // Sliding sideways as it lands, so the relative velocity survives the contact.
    Get<::Rigidbody>(crate)->SetVelocity(Vector3f(4, 0, 0));
    // Both recorders go on before the first step, as an Enter sent earlier would be lost.
    AddRecorder(floor);
    AddRecorder(crate);
    // Stay follows Enter for the same contact, so stopping at the crate's first Stay leaves both
    // messages recorded. The limit of 10 steps ends the loop if no contact comes about.
    for (int i = 0; i < 10 && First("Crate", "Stay") == nullptr; ++i)
        physics->FixedUpdate();

    const auto* crateHeard = First("Crate", "Enter");
    const auto* floorHeard = First("Floor", "Enter");
    ASSERT_NE(crateHeard, nullptr);
    ASSERT_NE(floorHeard, nullptr);
    ASSERT_NE(First("Crate", "Stay"), nullptr);

    // The crate hears about the floor: no body, the floor's collider, transform and object.
    Collision* c = crateHeard->collision.Get();
    ASSERT_NE(c, nullptr);
    // op_Implicit is the script-side truth test of an object, so this asks whether there is a live
    // body and does not depend on which pointer stands for none.
    EXPECT_FALSE(ScriptObject::op_Implicit(c->get_rigidbody().Get()));
    EXPECT_EQ(c->get_collider().Get(), Wrapper(Get<::BoxCollider>(floor)));
    EXPECT_EQ(c->get_gameObject().Get(), Wrapper(floor));
    EXPECT_EQ(c->get_transform().Get(), Wrapper(floor->GetTransformComponent()));
    ferrox::ArrayRef<OndraEngine::ContactPoint> points = c->get_contacts();
    // Fatal when empty, because points[0] is read again at the end of the test and floorPoints[0]
    // relies on the same count.
    ASSERT_GT(points.Length(), 0);
    for (std::int32_t i = 0; i < points.Length(); ++i) {
        const OndraEngine::ContactPoint& p = points[i];
        EXPECT_NEAR(p.get_normal().y, 1.0f, 1e-3f); // towards the crate
        // The floor's top face is at 0 + 1/2 = 0.5; the tolerance leaves room for the small gap or
        // overlap of a resting contact.
        EXPECT_NEAR(p.get_point().y, 0.5f, 0.05f);
        // In 3D, "this" is the receiver's own collider and "other" the opposite party's, so the
        // two swap in the floor's view below.
        EXPECT_EQ(p.get_thisCollider().Get(), Wrapper(Get<::BoxCollider>(crate)));
        EXPECT_EQ(p.get_otherCollider().Get(), Wrapper(Get<::BoxCollider>(floor)));
    }

    // The floor hears about the crate: its body, the normal towards the floor, and the relative
    // velocity of the other side (the two views are opposite).
    Collision* f = floorHeard->collision.Get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get_rigidbody().Get(), Wrapper(Get<::Rigidbody>(crate)));
    EXPECT_EQ(f->get_collider().Get(), Wrapper(Get<::BoxCollider>(crate)));
    EXPECT_EQ(f->get_gameObject().Get(), Wrapper(crate));
    ferrox::ArrayRef<OndraEngine::ContactPoint> floorPoints = f->get_contacts();
    // Both views describe one contact, so they must hold the same number of points.
    ASSERT_EQ(floorPoints.Length(), points.Length());
    EXPECT_NEAR(floorPoints[0].get_normal().y, -1.0f, 1e-3f);
    EXPECT_EQ(floorPoints[0].get_thisCollider().Get(), Wrapper(Get<::BoxCollider>(floor)));
    EXPECT_EQ(floorPoints[0].get_otherCollider().Get(), Wrapper(Get<::BoxCollider>(crate)));
    // The crate slides at up to 4 along x over a floor that stands still, so the floor sees about
    // +4 and the crate about -4. The bound of 1 leaves room for friction.
    EXPECT_GT(f->get_relativeVelocity().x, 1.0f);
    EXPECT_FLOAT_EQ(c->get_relativeVelocity().x, -f->get_relativeVelocity().x);

    // A collision kept past the other party's destruction answers null, never a stale object.
    DestroyObjectHighLevel(floor);
    // The accessors look their object up when asked: c and points were both obtained while the
    // floor was alive, and both now answer with no object.
    EXPECT_FALSE(ScriptObject::op_Implicit(c->get_collider().Get()));
    EXPECT_FALSE(ScriptObject::op_Implicit(points[0].get_otherCollider().Get()));
    // Compared by pointer, unlike the colliders above: the game object must come back as a real
    // null.
    EXPECT_EQ(c->get_gameObject().Get(), nullptr);
}

TEST_F(CollisionMessageTest, BothPartiesOfA2DContactSeeTheOtherFromTheirOwnSide) {
    // The 2D manager comes with the world's modules, whereas SetUp has to create the 3D one.
    Physics2DManager* world2D = GetPhysics2DManager();
    ASSERT_NE(world2D, nullptr);
    GameObject* floor = CreateGameObject("Floor", "Transform", "BoxCollider2D", nullptr);
    Get<::BoxCollider2D>(floor)->SetSize(Vector2f(20, 1));
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    // The crate's underside is at 1.2 - 0.5 = 0.7 and the floor's top at 0.5, a fall of 0.2. At a
    // gravity of 9.81 it lands at about 2 units per second, well past the 0.5 asked for below.
    T(crate).SetPosition(Vector3f(0, 1.2f, 0));
    AddComponentByName(*crate, "BoxCollider2D", nullptr);
    Get<::BoxCollider2D>(crate)->SetSize(Vector2f(1, 1));
    AddComponentByName(*crate, "Rigidbody2D", nullptr);
    AddRecorder(floor);
    AddRecorder(crate);
    // The drop is four times that of the 3D test, hence the higher limit of steps.
    for (int i = 0; i < 60 && First("Crate", "Stay2D") == nullptr; ++i)
        world2D->FixedUpdate();

    const auto* crateHeard = First("Crate", "Enter2D");
    const auto* floorHeard = First("Floor", "Enter2D");
    ASSERT_NE(crateHeard, nullptr);
    ASSERT_NE(floorHeard, nullptr);

    Collision2D* c = crateHeard->collision2D.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(ScriptObject::op_Implicit(c->get_rigidbody().Get()));
    EXPECT_EQ(c->get_collider().Get(), Wrapper(Get<::BoxCollider2D>(floor)));
    EXPECT_EQ(c->get_gameObject().Get(), Wrapper(floor));
    EXPECT_EQ(c->get_transform().Get(), Wrapper(floor->GetTransformComponent()));
    ferrox::ArrayRef<OndraEngine::ContactPoint2D> points = c->get_contacts();
    ASSERT_EQ(points.Length(), 2); // a box flat on a box touches at two corners
    for (std::int32_t i = 0; i < points.Length(); ++i) {
        const OndraEngine::ContactPoint2D& p = points[i];
        EXPECT_NEAR(p.get_normal().y, 1.0f, 1e-3f); // towards the crate
        EXPECT_NEAR(p.get_point().y, 0.5f, 0.05f);
        // The 2D names run the other way round from 3D: get_collider is the opposite party's
        // collider and get_otherCollider the receiver's own.
        EXPECT_EQ(p.get_collider().Get(), Wrapper(Get<::BoxCollider2D>(floor)));
        EXPECT_EQ(p.get_otherCollider().Get(), Wrapper(Get<::BoxCollider2D>(crate)));
    }
    // Met while falling: the crate's velocity less the floor's points down, the floor's view up.
    EXPECT_LT(c->get_relativeVelocity().y, -0.5f);

    Collision2D* f = floorHeard->collision2D.Get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get_rigidbody().Get(), Wrapper(Get<::Rigidbody2D>(crate)));
    EXPECT_EQ(f->get_collider().Get(), Wrapper(Get<::BoxCollider2D>(crate)));
    EXPECT_EQ(f->get_gameObject().Get(), Wrapper(crate));
    ASSERT_EQ(f->get_contacts().Length(), 2);
    EXPECT_NEAR(f->get_contacts()[0].get_normal().y, -1.0f, 1e-3f);
    // Both views come from one contact, so the velocities differ in sign alone.
    EXPECT_FLOAT_EQ(f->get_relativeVelocity().y, -c->get_relativeVelocity().y);
}

TEST_F(CollisionMessageTest, AMissingScriptClassLogsAndMakesNoCollision) {
    // A contact record the script image cannot describe: a record is made, but with the classes
    // looked up through a manager that is gone, the answer is null with an error.
    ContactRecord record;
    SetManagerInContext(kPhysicsManager, nullptr);
    DestroySingleObject(manager);
    // Cleared so that TearDown does not destroy the manager a second time.
    manager = nullptr;
    // Opened after the manager is gone, so that only the two calls below can add to the count.
    EngineLogCapture log;
    EXPECT_EQ(MakeScriptCollision(record), nullptr);
    EXPECT_EQ(MakeScriptCollision2D(Collision2DRecord{}), nullptr);
    // One error per call: the text searched for is also the beginning of
    // "OndraEngine.Collision2D", so the 2D message counts as well.
    EXPECT_EQ(log.Count("OndraEngine.Collision"), 2);
    // Put back so that TearDown starts from the same state as after the other tests.
    SetManagerInContext(kPhysicsManager, physics);
}

} // namespace TARNWICK_TEST_UNIT
