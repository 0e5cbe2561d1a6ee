/*
 * Calls the native bodies behind OndraEngine script methods directly, each looked up by its script
 * name and given a C++ signature, and checks what they return, raise, log and do to the native
 * scene. The fixture builds the state the tests share: Root with Child below it, plus an object
 * already destroyed whose wrappers are kept. Script objects go in through Wrapper and come back to
 * native pointers through GetScriptingObjectCachedPtr, so results can be compared with the scene
 * itself. Signatures given to Body are not checked here, so they must be kept in step with the
 * bound functions by hand.
 */
#include "BindingTestSupport.h"
#include "BridgeTestImage.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingApiWrappers.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;
using ObjectCall = ObjectRef(Self);
using VoidCall = void(Self);

// The callers use the result without a null check, so pass only objects created with a Transform,
// as the fixture does by naming "Transform" in CreateGameObject.
Transform* TransformOf(GameObject* go) {
    return static_cast<Transform*>(go->QueryComponentOfClass(ClassID_Transform));
}
// The cast is unchecked, so the reference must hold a script string. Copying into a std::string
// lets callers pass a temporary call result and compare the text after it is released.
std::string Text(const ObjectRef& string) {
    return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
}

// Each test gets a fresh hierarchy and may rename, move, deactivate or reparent it freely. Game
// objects a test creates outside Root need their own cleanup, because TearDown destroys only go by
// name.
class ObjectBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        go = CreateGameObject("Root", "Transform", nullptr);
        child = CreateGameObject("Child", "Transform", nullptr);
        TransformOf(child)->SetParent(TransformOf(go));
        // The wrappers have to be taken while the object and its Transform are alive. Destroying
        // the object afterwards leaves script objects that are not null themselves but no longer
        // have a native object behind them.
        dead = CreateGameObject("Dead", "Transform", nullptr);
        deadWrapper = Wrapper(dead);
        deadTransform = Wrapper(TransformOf(dead));
        DestroyObjectHighLevel(dead);
    }
    void TearDown() override {
        // Root goes first, while the environment set up by the base class is still there to
        // destroy it in.
        DestroyObjectHighLevel(go);
        BindingTest::TearDown();
    }
    GameObject* go = nullptr;
    GameObject* child = nullptr;
    // Dangling once SetUp has returned; tests reach the destroyed object only through the two
    // wrappers below.
    GameObject* dead = nullptr;
    ferrox::ObjectRef deadWrapper;
    ferrox::ObjectRef deadTransform;
};

TEST_F(ObjectBindingTest, NullAndDestroyedReceiversRaise) {
    // The expected text is the exception type, a colon and the message. Nothing follows the colon
    // here, whereas the argument and index cases further down also name their message.
    const char* kNullRef = "System.NullReferenceException: ";
    std::vector<RaiseCase> cases;
    // These methods share one shape, a receiver in and an object out, so a single lambda without
    // captures serves them all. Methods with other signatures need a case of their own below.
    for (const char* name :
         {"OndraEngine.Object::get_name", "OndraEngine.GameObject::get_transform",
          "OndraEngine.GameObject::get_camera", "OndraEngine.GameObject::get_renderer",
          "OndraEngine.Transform::get_root", "OndraEngine.Transform::get_parentInternal",
          "OndraEngine.Component::InternalGetTransform",
          "OndraEngine.Component::InternalGetGameObject", "OndraEngine.Component::get_rigidbody",
          "OndraEngine.GameObject::get_rigidbody", "OndraEngine.GameObject::get_collider"}) {
        cases.push_back({name, [](const char* n) { Body<ObjectCall>(n)(nullptr); }, kNullRef});
    }
    // The receiver is a real script object this time, so a check for a null argument alone would
    // let it through; the missing native object must be noticed too.
    cases.push_back({"OndraEngine.GameObject::get_transform",
                     [&](const char* n) { Body<ObjectCall>(n)(deadWrapper.Get()); }, kNullRef});
    cases.push_back({"OndraEngine.Transform::get_childCount",
                     [&](const char* n) { Body<int(Self)>(n)(deadTransform.Get()); }, kNullRef});
    cases.push_back({"OndraEngine.Transform::INTERNAL_get_position",
                     [&](const char* n) {
                         // A valid output address leaves the destroyed receiver as the only thing
                         // that can cause the exception.
                         Vector3f out{};
                         Body<void(Self, Vector3f*)>(n)(deadTransform.Get(), &out);
                     },
                     kNullRef});
    // Both arguments are null, but the exception is due to the receiver: ObjectCalls shows that a
    // live object accepts a null name.
    cases.push_back({"OndraEngine.Object::set_name",
                     [](const char* n) { Body<void(Self, Self)>(n)(nullptr, nullptr); }, kNullRef});
    cases.push_back({"OndraEngine.Object::Internal_CloneSingle",
                     [&](const char* n) { Body<ObjectCall>(n)(deadWrapper.Get()); }, kNullRef});
    // With a live receiver the null type is what is refused, and with a different exception. The
    // array searches in GameObjectCalls treat a null type differently.
    cases.push_back({"OndraEngine.GameObject::GetComponent",
                     [&](const char* n) { Body<ObjectRef(Self, Self)>(n)(Wrapper(go), nullptr); },
                     "System.ArgumentException: Type cannot be null."});
    // Root has one child, so 0 is the only valid index. This case and the next test the values on
    // either side of it, -1 and 1.
    cases.push_back(
        {"OndraEngine.Transform::GetChild",
         [&](const char* n) { Body<ObjectRef(Self, int)>(n)(Wrapper(TransformOf(go)), -1); },
         "OndraEngine.OndraException: Transform child out of bounds"});
    cases.push_back(
        {"OndraEngine.Transform::GetChild",
         [&](const char* n) { Body<ObjectRef(Self, int)>(n)(Wrapper(TransformOf(go)), 1); },
         "OndraEngine.OndraException: Transform child out of bounds"});
    // The cases run here, not where they are added, so whatever the lambdas capture by reference
    // must still be in scope at this point.
    ExpectRaises(cases);
    // ToString never raises: a destroyed object is "null".
    EXPECT_EQ(Text(Body<ObjectCall>("OndraEngine.Object::ToString()")(deadWrapper.Get())), "null");
}

TEST_F(ObjectBindingTest, ObjectCalls) {
    auto compare = Body<bool(Self, Self)>("OndraEngine.Object::CompareBaseObjectsInternal");
    // Equality follows the native object: a wrapper whose object is destroyed compares equal to
    // null although its own pointer is not null.
    EXPECT_TRUE(compare(deadWrapper.Get(), nullptr));
    EXPECT_TRUE(compare(Wrapper(go), Wrapper(go)));
    EXPECT_FALSE(compare(Wrapper(go), Wrapper(child)));

    auto setName = Body<void(Self, Self)>("OndraEngine.Object::set_name");
    auto getName = Body<ObjectCall>("OndraEngine.Object::get_name");
    // The reference holds the new string until the end of the test, so it is still alive when
    // setName reads it.
    ObjectRef renamed = ObjectRef::Adopt(CreateScriptingString("Renamed"));
    setName(Wrapper(go), renamed.Get());
    EXPECT_EQ(Text(getName(Wrapper(go))), "Renamed");
    // A null name on a live object is taken as the empty string and does not raise.
    setName(Wrapper(go), nullptr);
    EXPECT_EQ(std::string(go->GetName()), "");
    // A live object gives its name followed by its script class in brackets. The method is looked
    // up without a parameter list here and with "()" in the test above; Body accepts both forms.
    EXPECT_EQ(Text(Body<ObjectCall>("OndraEngine.Object::ToString")(Wrapper(child))),
              "Child (OndraEngine.GameObject)");

    ObjectRef clone = Body<ObjectCall>("OndraEngine.Object::Internal_CloneSingle")(Wrapper(child));
    auto* cloned = static_cast<GameObject*>(GetScriptingObjectCachedPtr(clone.Get()));
    // An assertion that stops the test, since the next lines dereference the pointer.
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(std::string(cloned->GetName()), "Child(Clone)");
    // The clone is the test's own object, so it is destroyed here and not left to TearDown.
    DestroyObjectHighLevel(cloned);

    // DestroyImmediate ignores the flag; null arguments do nothing.
    GameObject* doomed = CreateGameObject("Doomed", "Transform", nullptr);
    // The ID is read beforehand because doomed dangles after the call; looking the ID up again is
    // how the test sees that the object is gone at once.
    const int doomedID = doomed->GetInstanceID();
    auto destroyImmediate = Body<void(Self, int)>("OndraEngine.Object::DestroyImmediate");
    destroyImmediate(nullptr, 1);
    destroyImmediate(Wrapper(doomed), 1);
    EXPECT_EQ(FindObjectByInstanceIDLocked(doomedID), nullptr);
    Body<void(Self, float)>("OndraEngine.Object::Destroy")(nullptr, 0.0f);
    Body<void(Self)>("OndraEngine.Object::DontDestroyOnLoad")(deadWrapper.Get());
    // Covers the whole test: a message logged by any step above, including the null and destroyed
    // arguments, fails it.
    EXPECT_TRUE(log->Logs().empty());
}

TEST_F(ObjectBindingTest, GameObjectCalls) {
    Self self = Wrapper(go);
    EXPECT_EQ(GetScriptingObjectCachedPtr(
                  Body<ObjectCall>("OndraEngine.GameObject::get_transform")(self).Get()),
              TransformOf(go));
    // A component the object does not have gives null. Only a missing receiver raises, as the
    // first test shows.
    EXPECT_EQ(Body<ObjectCall>("OndraEngine.GameObject::get_camera")(self), nullptr);

    Body<void(Self, int)>("OndraEngine.GameObject::set_layer")(self, 5);
    EXPECT_EQ(Body<int(Self)>("OndraEngine.GameObject::get_layer")(self), 5);

    // Any non-zero boolean counts as true; results are 0 or 1.
    auto setActive = Body<void(Self, int)>("OndraEngine.GameObject::SetActive");
    auto activeSelf = Body<bool(Self)>("OndraEngine.GameObject::get_activeSelf");
    auto inHierarchy = Body<bool(Self)>("OndraEngine.GameObject::get_activeInHierarchy");
    // Only the object's own flag changes. With Root off, Child keeps activeSelf true but reads
    // false for activeInHierarchy; switching Root on again restores Child without touching it.
    setActive(self, 0);
    EXPECT_FALSE(activeSelf(self));
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.GameObject::get_activeSelf")(Wrapper(child)));
    EXPECT_FALSE(inHierarchy(Wrapper(child)));
    setActive(self, 2);
    EXPECT_TRUE(activeSelf(self));
    EXPECT_TRUE(inHierarchy(Wrapper(child)));

    // Find: a leading "/" means a root; "" and "/" find nothing; inactive objects never match.
    auto find = [](const char* path) {
        // The string must outlive the call, and the native pointer is returned so the result can
        // be compared with the fixture's objects. A search that finds nothing comes out as a null
        // pointer.
        ObjectRef text = ObjectRef::Adopt(CreateScriptingString(path));
        return GetScriptingObjectCachedPtr(
            Body<ObjectCall>("OndraEngine.GameObject::Find")(text.Get()).Get());
    };
    EXPECT_EQ(find("/Root/Child"), child);
    EXPECT_EQ(find("Root/Child"), child);
    // Child exists but sits under Root, so the path that demands a root does not match it.
    EXPECT_EQ(find("/Child"), nullptr);
    EXPECT_EQ(find(""), nullptr);
    EXPECT_EQ(find("/"), nullptr);
    child->SetActive(false);
    EXPECT_EQ(find("Root/Child"), nullptr);
    // Switched on again so the later steps work on an active hierarchy.
    child->SetActive(true);

    // Components by name and type; an unknown name is logged and gives null.
    ObjectRef name = ObjectRef::Adopt(CreateScriptingString("Transform"));
    EXPECT_EQ(GetScriptingObjectCachedPtr(
                  Body<ObjectRef(Self, Self)>("OndraEngine.GameObject::GetComponentByName")(
                      self, name.Get())
                      .Get()),
              TransformOf(go));
    ObjectRef missing = ObjectRef::Adopt(CreateScriptingString("NoSuchClass"));
    EXPECT_EQ(
        Body<ObjectRef(Self, Self)>("OndraEngine.GameObject::AddComponent")(self, missing.Get()),
        nullptr);
    // Exactly one message, which also guarantees that the loop below has an entry to check and
    // cannot pass by skipping everything.
    EXPECT_EQ(log->Count("NoSuchClass"), 1);
    // Reported as an error, with the game object as its context.
    for (const CapturedLog& entry : log->Logs()) {
        if (entry.message.find("NoSuchClass") == std::string::npos)
            continue;
        // The mode is a set of bits, so the error bit is tested alone and other bits may be set
        // beside it.
        EXPECT_NE(entry.mode & kLogModeError, 0) << entry.message;
        EXPECT_EQ(entry.instanceID, go->GetInstanceID()) << entry.message;
    }
    ObjectRef all = Body<ObjectRef(Self, Self, int, int, int, int)>(
        "OndraEngine.GameObject::GetComponentsInternal")(self, Type("OndraEngine", "Transform"), 1,
                                                         1, 1, 0);
    // The two results are the Transforms of Root and Child: with these flags the search goes below
    // its receiver. Arrays come back as plain object references, hence the cast before the length
    // is read.
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(all.Get())), 2);
    // The array searches answer a null type with an empty array of components, not an error.
    ScriptingObjectPtr component = Wrapper(TransformOf(go));
    // Wrapping each call in a std::function lets methods with different signatures share the
    // checks below. The lambdas refer to self and component by reference and are run before either
    // goes out of scope.
    const std::pair<const char*, std::function<ObjectRef()>> nullTypeSearches[] = {
        {"GameObject::GetComponentsInternal",
         [&] {
             return Body<ObjectRef(Self, Self, int, int, int, int)>(
                 "OndraEngine.GameObject::GetComponentsInternal")(self, nullptr, 1, 1, 1, 0);
         }},
        {"Component::GetComponents",
         [&] {
             return Body<ObjectRef(Self, Self)>("OndraEngine.Component::GetComponents")(component,
                                                                                        nullptr);
         }},
        {"Component::GetComponentsWithCorrectReturnType",
         [&] {
             return Body<ObjectRef(Self, Self)>(
                 "OndraEngine.Component::GetComponentsWithCorrectReturnType")(component, nullptr);
         }},
    };
    for (const auto& [label, search] : nullTypeSearches) {
        SCOPED_TRACE(label);
        ObjectRef none = search();
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(none.Get())), 0);
        // With no type to take the element class from, the array falls back to Component, even for
        // the method that otherwise returns an array of the requested type.
        EXPECT_EQ(none->GetClass()->elementClass, Class("OndraEngine", "Component"));
    }
    ObjectRef added = Body<ObjectRef(Self, Self)>(
        "OndraEngine.GameObject::Internal_AddComponentWithType")(self, Type("Game", "Stepper"));
    ASSERT_NE(added, nullptr);
    // Script types share one native class, so the class ID says only that a behaviour was made;
    // the script class is reached through its script asset, as the next test does.
    EXPECT_EQ(GetScriptingObjectCachedPtr(added.Get())->GetClassID(), ClassID_FerroxBehaviour);
}

// A script type added at run time gets a script asset of its class, made once and shared by
// every later add; a class that cannot run is refused through that asset, with nothing added.
TEST_F(ObjectBindingTest, AddingAScriptTypeGivesTheBehaviourAScriptAssetOfItsClass) {
    using AddCall = ObjectRef(Self, Self);
    const char* kAdd = "OndraEngine.GameObject::Internal_AddComponentWithType";
    // Without this the test would prove little: an asset that existed beforehand would satisfy the
    // later checks even if adding the type made none.
    ASSERT_EQ(s_Manager->FindFerroxScriptForClass(Class("Game", "Lifecycle")), nullptr);
    ObjectRef first = Body<AddCall>(kAdd)(Wrapper(go), Type("Game", "Lifecycle"));
    ObjectRef second = Body<AddCall>(kAdd)(Wrapper(child), Type("Game", "Lifecycle"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* behaviour = AsFerroxBehaviour(GetScriptingObjectCachedPtr(first.Get()));
    ASSERT_NE(behaviour, nullptr);
    FerroxScript* script = behaviour->GetScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "Lifecycle");
    EXPECT_EQ(script->GetNamespace(), "Game");
    // The asset stores the assembly as a file name, so an image called "Game" would be recorded as
    // "Game.dll".
    EXPECT_EQ(script->GetAssemblyName(), Class("Game", "Lifecycle")->image->name + ".dll");
    EXPECT_EQ(script->GetClass(), Class("Game", "Lifecycle"));
    // The manager's lookup must now return the new asset, which is what lets the second add reuse
    // it.
    EXPECT_EQ(s_Manager->FindFerroxScriptForClass(Class("Game", "Lifecycle")), script);
    EXPECT_EQ(AsFerroxBehaviour(GetScriptingObjectCachedPtr(second.Get()))->GetScript(), script);

    // A class its names do not find (shadowed by another assembly's) is given to its asset
    // directly: later adds find that asset instead of making another.
    ScriptingClassPtr shadowed = ferrox::ClassOf<bridgetest::ShadowedLifecycle>();
    // The type is built from the class itself, not from its names, since a lookup by name would
    // give the other class.
    ScriptingObjectPtr shadowedType = ScriptingClassToSystemType(shadowed);
    const std::size_t scripts = s_Manager->m_Scripts.size();
    ObjectRef third = Body<AddCall>(kAdd)(Wrapper(go), shadowedType);
    ObjectRef fourth = Body<AddCall>(kAdd)(Wrapper(child), shadowedType);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    FerroxScript* shadowedScript =
        AsFerroxBehaviour(GetScriptingObjectCachedPtr(third.Get()))->GetScript();
    ASSERT_NE(shadowedScript, nullptr);
    EXPECT_EQ(shadowedScript->GetClass(), shadowed);
    EXPECT_EQ(AsFerroxBehaviour(GetScriptingObjectCachedPtr(fourth.Get()))->GetScript(),
              shadowedScript);
    // Two adds, one new asset. A count of two more would mean that the second add failed to find
    // the asset made by the first.
    EXPECT_EQ(s_Manager->m_Scripts.size(), scripts + 1);

    const int before = go->GetComponentCount();
    // Refusal shows in three ways: a null result, one logged message and an unchanged component
    // count. Nothing is raised.
    EXPECT_EQ(Body<AddCall>(kAdd)(Wrapper(go), Type("Game", "AbstractScript")), nullptr);
    EXPECT_EQ(log->Count("The script class can't be abstract!"), 1);
    EXPECT_EQ(go->GetComponentCount(), before);
}

TEST_F(ObjectBindingTest, CreatingAGameObjectBindsTheScriptObject) {
    // The script object comes first and the native one is then created for it, the reverse of
    // Wrapper, which starts from a native object.
    ObjectRef script = ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "GameObject")));
    Body<void(Self, Self)>("OndraEngine.GameObject::Internal_CreateGameObject")(script.Get(),
                                                                                nullptr);
    auto* created = static_cast<GameObject*>(GetScriptingObjectCachedPtr(script.Get()));
    ASSERT_NE(created, nullptr);
    // The null name passed above selects this default, unlike set_name, where null gives an empty
    // name.
    EXPECT_EQ(std::string(created->GetName()), "New Game Object");
    EXPECT_NE(created->QueryComponentOfClass(ClassID_Transform), nullptr);
    // Asking for the wrapper must return the very object that was passed in; a second one would
    // give the game object two script identities.
    EXPECT_EQ(Wrapper(created), script.Get());
    DestroyObjectHighLevel(created);
}

TEST_F(ObjectBindingTest, ComponentShortcutsAndOrphans) {
    Self transform = Wrapper(TransformOf(go));
    EXPECT_EQ(
        GetScriptingObjectCachedPtr(
            Body<ObjectCall>("OndraEngine.Component::InternalGetGameObject")(transform).Get()),
        go);
    EXPECT_EQ(Body<ObjectCall>("OndraEngine.Component::get_renderer")(transform), nullptr);
    ObjectRef components = Body<ObjectRef(Self, Self)>("OndraEngine.Component::GetComponents")(
        transform, Type("OndraEngine", "Component"));
    // Root's Transform matches because it derives from Component. Child's is not counted, as this
    // search stays on the component's own game object.
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(components.Get())), 1);
    EXPECT_EQ(components->GetClass()->elementClass, Class("OndraEngine", "Component"));
    ObjectRef typed =
        Body<ObjectRef(Self, Self)>("OndraEngine.Component::GetComponentsWithCorrectReturnType")(
            transform, Type("OndraEngine", "Transform"));
    // This method types the array by the requested class, while GetComponents above gives an array
    // of Component.
    EXPECT_EQ(typed->GetClass()->elementClass, Class("OndraEngine", "Transform"));
    // Messages without receivers are dropped silently whatever the options.
    ObjectRef method = ObjectRef::Adopt(CreateScriptingString("Nobody"));
    Body<void(Self, Self, Self, int)>("OndraEngine.Component::SendMessage")(transform, method.Get(),
                                                                            nullptr, 0);
    Body<void(Self, Self, Self, int)>("OndraEngine.GameObject::SendMessage")(
        Wrapper(go), method.Get(), nullptr, 0);
    EXPECT_TRUE(log->Logs().empty());
}

TEST_F(ObjectBindingTest, AComponentWithoutAGameObject) {
    // Creating the component directly, not through a game object, is what leaves it without an
    // owner.
    auto* orphan = CreateObjectOfClass<Transform>(ClassID_Transform);
    Self self = Wrapper(orphan);
    ASSERT_NE(self, nullptr);
    const char* kNotAttached =
        "OndraEngine.OndraException: The component is not attached to any game object!";
    ExpectRaises({
        {"OndraEngine.Component::InternalGetTransform",
         [&](const char* n) { Body<ObjectCall>(n)(self); }, kNotAttached},
        {"OndraEngine.Component::GetComponent",
         [&](const char* n) {
             Body<ObjectRef(Self, Self)>(n)(self, Type("OndraEngine", "Transform"));
         },
         kNotAttached},
        {"OndraEngine.Component::get_collider", [&](const char* n) { Body<ObjectCall>(n)(self); },
         kNotAttached},
    });
    // Asking for the owner itself is the exception to the rule above: it answers null, so a script
    // can test for it without catching anything.
    EXPECT_EQ(Body<ObjectCall>("OndraEngine.Component::InternalGetGameObject")(self), nullptr);
    // There is no game object to destroy it with, so the component is destroyed alone.
    DestroySingleObject(orphan);
}

TEST_F(ObjectBindingTest, TransformCalls) {
    Self root = Wrapper(TransformOf(go));
    Self leaf = Wrapper(TransformOf(child));
    const Vector3f position{1.0f, 2.0f, 3.0f};
    // Child still has a zero local offset, so moving Root to (1, 2, 3) must show up unchanged in
    // the world position read from Child.
    Body<void(Self, const Vector3f*)>("OndraEngine.Transform::INTERNAL_set_position")(root,
                                                                                      &position);
    Vector3f read{};
    Body<void(Self, Vector3f*)>("OndraEngine.Transform::INTERNAL_get_position")(leaf, &read);
    EXPECT_FLOAT_EQ(read.x, 1.0f);
    EXPECT_FLOAT_EQ(read.z, 3.0f);
    const Vector3f local{0.0f, 1.0f, 0.0f};
    Body<void(Self, const Vector3f*)>("OndraEngine.Transform::INTERNAL_set_localPosition")(leaf,
                                                                                           &local);
    Vector3f point{};
    const Vector3f origin{0.0f, 0.0f, 0.0f};
    Body<void(Self, const Vector3f*, Vector3f*)>(
        "OndraEngine.Transform::INTERNAL_CALL_TransformPoint")(leaf, &origin, &point);
    // Child's origin maps to its world position: Root's y of 2 plus the local offset of 1 gives 3.
    EXPECT_FLOAT_EQ(point.y, 3.0f);

    // SetParent with the flag false keeps the local values; null makes a root.
    auto setParent = Body<void(Self, Self, int)>("OndraEngine.Transform::SetParent");
    setParent(leaf, nullptr, 0);
    EXPECT_EQ(TransformOf(child)->GetParent(), nullptr);
    // The local y of 1 is kept and there is no parent to add to it, so the world y drops from 3 to
    // 1.
    EXPECT_FLOAT_EQ(TransformOf(child)->GetPosition().y, 1.0f);
    setParent(leaf, root, 1);
    // The flag is now set, so the world y of 1 is kept instead. Under Root at y 2 the local value
    // becomes 1 - 2 = -1.
    EXPECT_FLOAT_EQ(TransformOf(child)->GetLocalPosition().y, -1.0f);
    EXPECT_EQ(Body<int(Self)>("OndraEngine.Transform::get_childCount")(root), 1);
    EXPECT_EQ(GetScriptingObjectCachedPtr(
                  Body<ObjectRef(Self, int)>("OndraEngine.Transform::GetChild")(root, 0).Get()),
              TransformOf(child));
    EXPECT_EQ(GetScriptingObjectCachedPtr(
                  Body<ObjectCall>("OndraEngine.Transform::get_root")(leaf).Get()),
              TransformOf(go));

    // The has-changed flag is normalised.
    Body<void(Self, int)>("OndraEngine.Transform::set_hasChanged")(root, 7);
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.Transform::get_hasChanged")(root));

    // Matrices are written to unaligned script storage.
    alignas(16) float storage[17] = {};
    // The array is aligned to 16 bytes, so starting one float in guarantees an address that is
    // not. The 17 floats are that one plus the 16 of the matrix.
    Body<void(Self, float*)>("OndraEngine.Transform::INTERNAL_get_localToWorldMatrix")(root,
                                                                                       storage + 1);
    // Element 12 is the x translation, which puts the translation in elements 12 to 14, and it
    // equals Root's x of 1. Element 15 is the constant 1 in the corner.
    EXPECT_FLOAT_EQ(storage[1 + 12], 1.0f);
    EXPECT_FLOAT_EQ(storage[1 + 15], 1.0f);
}

// A child index outside 0 .. childCount - 1 raises; the last index is the last child. The
// parent property keeps the world pose, and a null or destroyed parent makes a root.
TEST_F(ObjectBindingTest, ChildrenByIndexAndParentsKeepingTheWorldPose) {
    GameObject* second = CreateGameObject("Second", "Transform", nullptr);
    TransformOf(second)->SetParent(TransformOf(go));
    Self root = Wrapper(TransformOf(go));
    auto getChild = Body<ObjectRef(Self, int)>("OndraEngine.Transform::GetChild");
    const char* kOutOfBounds = "OndraEngine.OndraException: Transform child out of bounds";
    std::vector<RaiseCase> outside;
    // With two children the valid indices are 0 and 1, so 2 is the first one past the end. The
    // index is captured by value because the lambdas run after the loop variable is gone.
    for (int index : {-1, 2, 1000})
        outside.push_back(
            {"OndraEngine.Transform::GetChild",
             [&, index](const char* n) { Body<ObjectRef(Self, int)>(n)(root, index); },
             kOutOfBounds});
    ExpectRaises(outside);
    // Children are numbered in the order they were attached: Child in SetUp, then Second.
    EXPECT_EQ(GetScriptingObjectCachedPtr(getChild(root, 1).Get()), TransformOf(second));
    EXPECT_EQ(GetScriptingObjectCachedPtr(getChild(root, 0).Get()), TransformOf(child));

    const Vector3f moved{4.0f, 0.0f, 0.0f};
    TransformOf(go)->SetPosition(moved);
    const Vector3f local{0.0f, 2.0f, 0.0f};
    TransformOf(second)->SetLocalPosition(local);
    auto setParent = Body<void(Self, Self)>("OndraEngine.Transform::set_parentInternal");
    auto parentOf = [](GameObject* object) { return TransformOf(object)->GetParent(); };
    Self leaf = Wrapper(TransformOf(second));
    // The cast gives both entries the same type, which the braced list needs to be looped over.
    for (Self none : {static_cast<Self>(nullptr), deadTransform.Get()}) {
        // The previous pass left Second as a root, so parent and offset are both restored to start
        // each pass from the same pose.
        TransformOf(second)->SetParent(TransformOf(go));
        TransformOf(second)->SetLocalPosition(local);
        setParent(leaf, none);
        EXPECT_EQ(parentOf(second), nullptr);
        // Root at (4, 0, 0) plus the offset (0, 2, 0) puts Second at (4, 2, 0), and it must stay
        // there once it has no parent. Keeping the local values would give x 0.
        EXPECT_FLOAT_EQ(TransformOf(second)->GetPosition().x, 4.0f);
        EXPECT_FLOAT_EQ(TransformOf(second)->GetPosition().y, 2.0f);
    }
    // Under the child (at world (4, 0, 0) + its own offset) the world position stays.
    const Vector3f before = TransformOf(second)->GetPosition();
    setParent(leaf, Wrapper(TransformOf(child)));
    EXPECT_EQ(parentOf(second), TransformOf(child));
    const Vector3f after = TransformOf(second)->GetPosition();
    // The world position is now worked out through the new parents, so a small rounding difference
    // is allowed.
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_NEAR(after.z, before.z, 1e-5f);
    EXPECT_TRUE(log->Logs().empty());
}

TEST_F(ObjectBindingTest, LookAt) {
    Self root = Wrapper(TransformOf(go));
    auto lookAt = Body<void(Self, const Vector3f*, const Vector3f*)>(
        "OndraEngine.Transform::INTERNAL_CALL_LookAt");
    const Vector3f up{0.0f, 1.0f, 0.0f};
    // A turn of 45 degrees about y, as the parts are the sine and cosine of 22.5 degrees. Starting
    // away from the identity makes an unwanted reset of the rotation visible.
    const Quaternionf before{0.0f, 0.38268343f, 0.0f, 0.92387953f};
    TransformOf(go)->SetRotation(before);
    // At its own position: unchanged, nothing logged.
    const Vector3f here = TransformOf(go)->GetPosition();
    // Target minus position is the zero vector, which gives no direction to turn to.
    lookAt(root, &here, &up);
    EXPECT_FLOAT_EQ(TransformOf(go)->GetRotation().y, before.y);
    // Straight up along the up vector: the forward axis still turns onto the direction.
    const Vector3f above{here.x, here.y + 5.0f, here.z};
    // The direction is (0, 1, 0), parallel to up, so their cross product is zero and cannot supply
    // a sideways axis.
    lookAt(root, &above, &up);
    const Vector3f forward = TransformOf(go)->TransformDirection(Vector3f{0.0f, 0.0f, 1.0f});
    // Only the forward axis is checked, because up says nothing about the roll around it in this
    // case.
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    EXPECT_TRUE(log->Logs().empty());
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
