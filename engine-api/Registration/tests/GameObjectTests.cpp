/*
 * Builds a small game object tree and checks construction, component lookup, activity, layers,
 * name search, message delivery and use after destruction through the engine script API. The
 * fixture makes the tree anew for each test, and the expected counts and orders follow from its
 * shape and its one inactive branch. Results are read from return values, from the static text log
 * that Recorder components write to, and from the captured engine log. Script exceptions are
 * compared as text, type name first and then the message.
 */
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Box.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using apitest::Marker;
using apitest::Recorder;
using ferrox::Ref;
using OndraEngine::Component;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::Transform;

// The grandchild keeps its own active flag but is inactive in the hierarchy through its parent, so
// of the four Markers two, on root and second, count as active. The tests hard-code these numbers,
// so another object or Marker added here changes their results.
class GameObjectTest : public EngineApiTest {
protected:
    // root (Marker) -> child (inactive, Marker) -> grandchild (Marker); root -> second (Marker)
    void SetUp() override {
        EngineApiTest::SetUp();
        root = GameObject::New(S("Root").Get());
        child = GameObject::New(S("Child").Get());
        grandchild = GameObject::New(S("Grandchild").Get());
        second = GameObject::New(S("Second").Get());
        child->get_transform()->SetParent(root->get_transform().Get());
        grandchild->get_transform()->SetParent(child->get_transform().Get());
        second->get_transform()->SetParent(root->get_transform().Get());
        for (auto* go : {root.Get(), child.Get(), grandchild.Get(), second.Get()})
            go->AddComponent<Marker>();
        child->SetActive(false);
    }
    void TearDown() override {
        // Destroying the root takes its descendants along, so the other three need no call of
        // their own. The base teardown comes last, mirroring SetUp, where the base goes first.
        Object::DestroyImmediate(root.Get());
        EngineApiTest::TearDown();
    }
    Ref<GameObject> root, child, grandchild, second;
};

TEST_F(GameObjectTest, ConstructorsNameAndAddComponents) {
    auto plain = ferrox::New<GameObject>();
    plain->Ctor();
    EXPECT_EQ(Text(plain->get_name()), "New Game Object");
    auto all = plain->GetComponents<Component>();
    // The lone component is the Transform that a game object is made with.
    ASSERT_EQ(all.Length(), 1);
    EXPECT_NE(OndraEngine::As<Transform>(all[0].Get()), nullptr);

    auto types = ferrox::ArrayRef<Ref<System::Type>>::New(2);
    types[0] = TypeOf<Marker>();
    types[1] = TypeOf<Recorder>();
    auto built = ferrox::New<GameObject>();
    built->CtorWithComponents(S("Built").Get(), types);
    // Transform, Marker and Recorder make three: the array adds to the built-in Transform.
    EXPECT_EQ(built->GetComponents<Component>().Length(), 3);
    EXPECT_NE(built->GetComponent<Recorder>(), nullptr);
    // A null components array raises after the game object was made.
    auto failing = ferrox::New<GameObject>();
    EXPECT_EQ(Raised([&] { failing->CtorWithComponents(S("Half").Get(), nullptr); }),
              "System.NullReferenceException: ");
    // The half-made object is alive despite the exception, so it has to be destroyed below with
    // the others.
    EXPECT_TRUE(Object::op_Implicit(failing.Get()));
    for (Object* made : {plain.Get(), built.Get(), failing.Get()})
        Object::DestroyImmediate(made);
}

TEST_F(GameObjectTest, GenericGetComponentForms) {
    EXPECT_NE(root->GetComponent<Marker>(), nullptr);
    EXPECT_NE(root->GetComponent<Transform>(), nullptr);
    // Absent: a handle equal to null.
    EXPECT_TRUE(Object::op_Equality(root->GetComponent<Recorder>().Get(), nullptr));
    // The lookup by name takes the bare class name, without a namespace.
    EXPECT_NE(root->GetComponentByName(S("Transform").Get()), nullptr);
    auto viaComponent = root->get_transform()->GetComponent<Marker>();
    EXPECT_EQ(viaComponent.Get(), root->GetComponent<Marker>().Get());
    EXPECT_EQ(Raised([&] { root->GetComponent(nullptr); }),
              "System.ArgumentException: Type cannot be null.");
}

TEST_F(GameObjectTest, ChildrenSearchesSkipInactiveGameObjects) {
    // The root's own marker first; the inactive child contributes nothing.
    EXPECT_EQ(root->GetComponentInChildren<Marker>().Get(), root->GetComponent<Marker>().Get());
    // The search starts at an inactive object, so even the child's own Marker is not found.
    EXPECT_EQ(child->GetComponentInChildren<Marker>(), nullptr);
    // Root and second are counted. The grandchild is left out although its own flag is set,
    // because its parent is inactive.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(false).Length(), 2);
    auto all = root->GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.Length(), 4);
    // Depth first, parent before children, children in index order.
    const GameObject* order[] = {root.Get(), child.Get(), grandchild.Get(), second.Get()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all[i]->get_gameObject().Get(), order[i]) << i;
    EXPECT_EQ(root->get_transform()->GetComponentsInChildren<Marker>().Length(), 2);
}

TEST_F(GameObjectTest, ListFormsReplaceStaleEntriesAndBumpTheVersion) {
    using MarkerList = System::Collections::Generic::List<Ref<Marker>>;
    auto list = MarkerList::New();
    auto stale = root->GetComponent<Marker>();
    // Ten entries are more than the later results hold, so a fill that appended or left a tail
    // would show in Count: 10 becomes 2, then 1, then 3.
    for (int i = 0; i < 10; ++i)
        list->Add(stale);
    // The enumerator is taken before the refill, because MoveNext raises only for a list changed
    // after its enumerator was made.
    ferrox::ObjectRef enumeratorObject = list->GetEnumerator();
    auto* enumerator = dynamic_cast<System::Collections::IEnumerator*>(enumeratorObject.Get());
    ASSERT_NE(enumerator, nullptr);
    root->GetComponentsInChildren<Marker>(false, list.Get());
    EXPECT_EQ(list->Count(), 2);
    // rfind with position 0 is a prefix test: it gives 0 when the text begins with the exception
    // type, and the message is left unchecked.
    EXPECT_EQ(Raised([&] { enumerator->MoveNext(); }).rfind("System.InvalidOperationException", 0),
              0u);
    root->GetComponents<Marker>(list.Get());
    EXPECT_EQ(list->Count(), 1);
    // Grandchild, child and root make three. The first two are inactive in the hierarchy, so the
    // flag has to be true; second is on another branch and does not count.
    grandchild->GetComponentsInParent<Marker>(true, list.Get());
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(Raised([&] { root->GetComponents<Marker>(nullptr); }),
              "System.ArgumentException: The results list cannot be null");
}

TEST_F(GameObjectTest, ActivityLayerAndFind) {
    EXPECT_FALSE(child->get_activeSelf());
    EXPECT_FALSE(grandchild->get_activeInHierarchy());
    EXPECT_TRUE(grandchild->get_activeSelf());
    root->set_layer(5);
    EXPECT_EQ(root->get_layer(), 5);
    // Layers run from 0 to 31, so 32 is refused: the earlier 5 stays and one error is logged.
    root->set_layer(32);
    EXPECT_EQ(root->get_layer(), 5);
    EXPECT_EQ(log->Count("A game object can only be in one layer"), 1);
    EXPECT_EQ(GameObject::Find(S("Root/Second").Get()).Get(), second.Get());
    // A leading slash anchors the path at the top level, and Second is a child of Root.
    EXPECT_EQ(GameObject::Find(S("/Second").Get()), nullptr);
    EXPECT_EQ(GameObject::Find(S("Root/Child").Get()), nullptr); // inactive
    EXPECT_EQ(GameObject::Find(S("").Get()), nullptr);
    EXPECT_EQ(root->get_gameObject().Get(), root.Get());
}

TEST_F(GameObjectTest, MessagesConvertArgumentsAndStopWhenTheTargetGoes) {
    auto target = GameObject::New(S("Target").Get());
    target->AddComponent<Recorder>();
    // The boxed int 3 is converted to 3.0f for the float parameter, and TakesFloat logs ten times
    // the value, hence 30.
    auto boxedInt = ferrox::Box(std::int32_t{3});
    target->SendMessage(S("TakesFloat").Get(), boxedInt.Get());
    EXPECT_EQ(Recorder::s_Log, "Float 30;");
    Recorder::s_Log.clear();
    // A method that needs its parameter, sent without a value: logged and not called.
    target->SendMessage(S("TakesFloat").Get());
    EXPECT_EQ(Recorder::s_Log, "");
    EXPECT_EQ(log->Count("Calling function TakesFloat with no parameters but the function "
                         "requires 1."),
              1);
    // Without a receiver nothing happens and nothing is reported, whatever the options.
    log->Clear();
    target->SendMessage(S("NobodyHasThis").Get(), nullptr,
                        OndraEngine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(log->Logs().empty()) << Logged();
    // A receiver destroying the target stops the broadcast on that game object.
    target->AddComponent<Recorder>();
    // The target now has two Recorders. The first to receive Boom destroys the game object, so a
    // single entry shows that the other was not called.
    target->get_transform()->BroadcastMessage(S("Boom").Get());
    EXPECT_EQ(Recorder::s_Log, "Boom;");
    EXPECT_FALSE(Object::op_Implicit(target.Get()));
    // Upwards from the grandchild reaches the (active) root through the inactive child: no.
    Recorder::s_Log.clear();
    // Root carries just a Marker, so the Recorder here is the one possible receiver. Its game
    // object is inactive in the hierarchy, so it does not get Ping either.
    grandchild->AddComponent<Recorder>();
    grandchild->get_transform()->SendMessageUpwards(S("Ping").Get());
    EXPECT_EQ(Recorder::s_Log, "");
}

TEST_F(GameObjectTest, MessageFormsWithOptionsOnlySendNoValue) {
    auto target = GameObject::New(S("Target").Get());
    target->AddComponent<Recorder>();
    // The options stand second, where other forms take the message argument, so this call has to
    // select the options overload and not pass them on as a value.
    target->SendMessage(S("Ping").Get(), OndraEngine::SendMessageOptions::DontRequireReceiver);
    target->get_transform()->BroadcastMessage(S("Ping").Get(),
                                              OndraEngine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(Recorder::s_Log, "Ping;Ping;");
    // No value reaches a method that needs one.
    Recorder::s_Log.clear();
    // DontRequireReceiver does not silence the error: a receiver exists, but its parameter has no
    // value.
    target->get_transform()->BroadcastMessage(S("TakesFloat").Get(),
                                              OndraEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Recorder::s_Log, "");
    EXPECT_EQ(log->Count("Calling function TakesFloat with no parameters but the function "
                         "requires 1."),
              1);
}

TEST_F(GameObjectTest, ComponentsOfDestroyedGameObjectsRaise) {
    auto gone = GameObject::New(S("Gone").Get());
    auto transform = gone->get_transform();
    // The Ref handles keep the script objects reachable after the destruction, so the calls below
    // still reach them and raise. The transform goes together with its game object.
    Object::DestroyImmediate(gone.Get());
    EXPECT_EQ(Raised([&] { gone->get_transform(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { transform->get_gameObject(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { gone->SetActive(true); }), "System.NullReferenceException: ");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
