// The script-side physics classes end to end: the real "OndraEngine" image, the registered
// physics bodies and a real physics scene.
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
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Physics;
using ScriptHit = OndraEngine::RaycastHit;

// Each test gets a fresh world with its own managers on top of one script run time per suite. No
// test here steps the physics, so objects stay exactly where they are put and the distances can be
// worked out by hand.
class PhysicsClassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterInternalCallsAndModules();
        // The engine image alone is enough, since these tests call the script classes directly and
        // add no script components.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &PhysicsModule(),
                           &Physics2DModule(), &PhysicsBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // Limited to this block, so the log of the manager's start is captured and that of the
            // test is not.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        // From here on the script-side queries reach this manager's scene; TearDown empties the
        // slot before the world goes.
        SetManagerInContext(kPhysicsManager, physics);
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        // The script manager goes while the world it was created in still exists.
        DestroySingleObject(manager);
        world.reset();
    }
    template <class T> static T* Get(GameObject* go) {
        // Searches by T's own class ID, so the downcast matches what is found. Name the concrete
        // collider here, not its base class.
        return static_cast<T*>(go->QueryComponentExactClass(T::kClassID));
    }

    std::unique_ptr<EngineWorld> world;
    FerroxManager* manager = nullptr;
    PhysicsManager* physics = nullptr;
};

TEST_F(PhysicsClassTest, RaycastsFindCollidersAndTheirBodies) {
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    // Crate at z = 5 and wall at z = 10, both on layer 0, so one ray from the origin along +z
    // passes through the two of them.
    static_cast<Transform*>(crate->GetTransformComponent())->SetPosition(Vector3f(0, 0, 5));
    AddComponentByName(*crate, "BoxCollider", nullptr);
    GameObject* wall = CreateGameObject("Wall", "Transform", "BoxCollider", nullptr);
    static_cast<Transform*>(wall->GetTransformComponent())->SetPosition(Vector3f(0, 0, 10));

    // Through the script classes: the box grows, gets a body, and the ray finds both.
    auto box = ferrox::ObjectRef(GetScriptingWrapperForObject(Get<::BoxCollider>(crate)));
    auto* scriptBox = static_cast<OndraEngine::BoxCollider*>(box.Get());
    scriptBox->set_size(OndraEngine::Vector3{2, 2, 2});
    // Written through the script class and read from the native collider, then read back through
    // the script class: both sides work on the same value.
    EXPECT_EQ(Get<::BoxCollider>(crate)->GetSize().x, 2.0f);
    EXPECT_EQ(scriptBox->get_size().z, 2.0f);
    EXPECT_TRUE(scriptBox->get_enabled());
    // Asked before and after the body is added, on the same wrapper, which shows that the answer
    // is looked up at each call.
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(scriptBox->get_attachedRigidbody().Get()));
    AddComponentByName(*crate, "Rigidbody", nullptr);
    ferrox::Ref<OndraEngine::Rigidbody> body = scriptBox->get_attachedRigidbody();
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(body.Get()));
    body->set_isKinematic(true);
    EXPECT_TRUE(Get<::Rigidbody>(crate)->GetIsKinematic());
    // The component shortcuts find the same two.
    EXPECT_EQ(scriptBox->get_rigidbody().Get(), body.Get());
    EXPECT_EQ(body->get_collider().Get(), box.Get());

    const OndraEngine::Ray ray(OndraEngine::Vector3{0, 0, 0}, OndraEngine::Vector3{0, 0, 1});
    ScriptHit hit{};
    // A mask of -1 has every bit set, so it leaves no layer out, and a length of 100 reaches past
    // the wall.
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100.0f, -1));
    // The crate is now 2 deep and centred at 5, so its near face is at 5 - 1 = 4. With the
    // original size the distance would be larger.
    EXPECT_FLOAT_EQ(hit.get_distance(), 4.0f);
    // The normal of the near face points back against the ray.
    EXPECT_FLOAT_EQ(hit.get_normal().z, -1.0f);
    EXPECT_EQ(hit.get_collider().Get(), box.Get());
    EXPECT_EQ(hit.get_rigidbody().Get(), body.Get());

    // Origin and direction; the mask leaves layer 0 out.
    EXPECT_FALSE(Physics::RaycastFrom(OndraEngine::Vector3{0, 0, 0}, OndraEngine::Vector3{0, 0, 3},
                                      &hit, 100.0f, ~1));
    // The same variable still held the crate from the cast before, so this shows that a miss
    // overwrites the caller's hit.
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_collider().Get()));

    ferrox::ArrayRef<ScriptHit> all = Physics::RaycastAll(ray, 100.0f, -1);
    // The crate and the wall. The test fixes the count and makes no claim about the order of the
    // hits.
    ASSERT_EQ(all.Length(), 2);
    // A direction of zero length cannot be normalised; the call answers with an empty array.
    ferrox::ArrayRef<ScriptHit> none = Physics::RaycastAllFrom(
        OndraEngine::Vector3{0, 0, 0}, OndraEngine::Vector3{0, 0, 0}, 100.0f, -1);
    EXPECT_EQ(none.Length(), 0);

    // A hit kept past its collider answers null.
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100.0f, -1));
    // The native crate and its components are gone after this line, so only the script-side hit
    // may be used. It resolves its collider and body when asked, which is why it can tell that
    // they no longer exist.
    DestroyObjectHighLevel(crate);
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_collider().Get()));
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_rigidbody().Get()));
}

TEST_F(PhysicsClassTest, GameObjectShortcutsFindItsBodyAndCollider) {
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    // Stays without components throughout, to show that the shortcuts answer for their own game
    // object and not for whatever the scene contains.
    GameObject* bare = CreateGameObject("Bare", "Transform", nullptr);
    // Named references, so the wrappers stay held while the raw pointers go and none are in use.
    auto scriptCrate = ferrox::ObjectRef(GetScriptingWrapperForObject(crate));
    auto scriptBare = ferrox::ObjectRef(GetScriptingWrapperForObject(bare));
    auto* go = static_cast<OndraEngine::GameObject*>(scriptCrate.Get());
    auto* none = static_cast<OndraEngine::GameObject*>(scriptBare.Get());
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(go->get_rigidbody().Get()));
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(go->get_collider().Get()));

    // The collider is found through its base class; each answer is the component's wrapper.
    AddComponentByName(*crate, "SphereCollider", nullptr);
    AddComponentByName(*crate, "Rigidbody", nullptr);
    // The shortcut never names the sphere, while Get on the right-hand side asks for exactly that
    // class; both must lead to the same component.
    EXPECT_EQ(go->get_collider().Get(), GetScriptingWrapperForObject(Get<::SphereCollider>(crate)));
    EXPECT_EQ(go->get_rigidbody().Get(), GetScriptingWrapperForObject(Get<::Rigidbody>(crate)));
    // A checked cast: it gives null if the wrapper were of a class that does not derive from the
    // script-side Collider.
    EXPECT_NE(OndraEngine::As<OndraEngine::Collider>(go->get_collider().Get()).Get(), nullptr);
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(none->get_rigidbody().Get()));
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(none->get_collider().Get()));

    // A removed body is no longer found.
    DestroyObjectHighLevel(Get<::Rigidbody>(crate));
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(go->get_rigidbody().Get()));
}

TEST_F(PhysicsClassTest, TwoDimensionalQueriesFindCollidersTheirBodiesAndTransforms) {
    using OndraEngine::Physics2D;
    using OndraEngine::Vector2;
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    // The box is 1 wide and centred at x = 5, so it covers x from 4.5 to 5.5 and y from -0.5 to
    // 0.5. The numbers below follow from this.
    static_cast<Transform*>(crate->GetTransformComponent())->SetPosition(Vector3f(5, 0, 0));
    AddComponentByName(*crate, "BoxCollider2D", nullptr);
    auto box = ferrox::ObjectRef(GetScriptingWrapperForObject(Get<::BoxCollider2D>(crate)));
    auto* scriptBox = static_cast<OndraEngine::Collider2D*>(box.Get());
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(scriptBox->get_attachedRigidbody().Get()));

    OndraEngine::RaycastHit2D hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{1, 0}, 100.0f, -1);
    EXPECT_EQ(hit.get_collider().Get(), box.Get());
    // A ray from x = 0 to the right meets the left face, 5 - 0.5 = 4.5.
    EXPECT_FLOAT_EQ(hit.get_point().x, 4.5f);
    // A collider without a body is still a full hit: the body is missing, yet the transform is
    // that of the collider.
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_rigidbody().Get()));
    EXPECT_EQ(hit.get_transform().Get(), scriptBox->get_transform().Get());
    // A miss leaves the zero record.
    hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{-1, 0}, 100.0f, -1);
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_collider().Get()));
    EXPECT_FALSE(OndraEngine::Object::op_Implicit(hit.get_transform().Get()));

    AddComponentByName(*crate, "Rigidbody2D", nullptr);
    ferrox::Ref<OndraEngine::Rigidbody2D> body = scriptBox->get_attachedRigidbody();
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(body.Get()));
    // The collider must still be found, and only once, after the body has been added to it.
    EXPECT_EQ(Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, 100.0f, -1).Length(), 1);
    // ~1 clears bit 0, the bit of layer 0 on which the crate lies.
    EXPECT_EQ(Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, 100.0f, ~1).Length(), 0);
    // The point (5.2, 0.3) is 0.2 and 0.3 away from the centre, inside the half size of 0.5; the
    // origin is 5 away and outside.
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{5.2f, 0.3f}, -1).Get(), box.Get());
    EXPECT_FALSE(
        OndraEngine::Object::op_Implicit(Physics2D::OverlapPoint(Vector2{0, 0}, -1).Get()));

    // The 3D ray through the box; a buffer without room takes nothing.
    const OndraEngine::Ray ray(OndraEngine::Vector3{5, 0, -10}, OndraEngine::Vector3{0, 0, 1});
    auto results = ferrox::ArrayRef<OndraEngine::RaycastHit2D>::New(1);
    // The ray starts at z = -10 and crosses the plane z = 0 at (5, 0), the middle of the box. The
    // return value is the number of entries written, so it must be 1 before results[0] is read.
    ASSERT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, results, 100.0f, -1), 1);
    EXPECT_EQ(results[0].get_rigidbody().Get(), body.Get());
    // The same ray with an array of length 0: the result counts what was stored, not what the ray
    // would have met.
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(
                  ray, ferrox::ArrayRef<OndraEngine::RaycastHit2D>::New(0), 100.0f, -1),
              0);
}

} // namespace TARNWICK_TEST_UNIT
