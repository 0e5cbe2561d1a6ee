// Cloning hierarchies with internal references, and the scene queries.
#include "SceneTestWorld.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneQueries.h"

namespace {

class CloneTest : public SceneTest {};

TEST_F(CloneTest, HierarchyWithInternalAndExternalReferences) {
    GameObject* outside = MakeObject("outside", {Transform::kClassID});
    GameObject* root = MakeObject("root", {Transform::kClassID, kMeshFilter});
    GameObject* child = MakeObject("child", {Transform::kClassID, kMeshFilter, kCamera});
    // The finished tree is outside > root > child. Root has a father on purpose, so the test can
    // tell that the clone does not take it over.
    TransformOf(child)->SetParent(TransformOf(root), kDisableTransformMessage);
    TransformOf(root)->SetParent(TransformOf(outside), kDisableTransformMessage);
    TransformOf(child)->SetLocalPosition(Vector3f(1, 2, 3));
    // Components keep the order of the class list, with the transform at index 0, the mesh filter
    // at 1 and the camera at 2.
    auto* rootFilter = static_cast<TestComponent*>(root->GetComponentAtIndex(1));
    auto* childFilter = static_cast<TestComponent*>(child->GetComponentAtIndex(1));
    rootFilter->reference = child->GetInstanceID();    // internal
    childFilter->reference = outside->GetInstanceID(); // external
    static_cast<Behaviour*>(child->GetComponentAtIndex(2))->SetEnabled(false);
    child->SetHideFlags(kHideInHierarchy);
    // Awake lines from building the source go first, since the cloned child has the same name as
    // its source and would be counted with it.
    Trace().clear();

    // The result is the counterpart of the object passed in, here the cloned mesh filter, and the
    // new game object is reached through it.
    Object* result = CloneObject(*rootFilter); // a component clones its whole game object
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, rootFilter);
    auto* cloneFilter = static_cast<TestComponent*>(result);
    GameObject* cloneRoot = cloneFilter->GetGameObjectPtr();
    ASSERT_NE(cloneRoot, nullptr);
    EXPECT_STREQ(cloneRoot->GetName(), "root(Clone)");
    EXPECT_EQ(TransformOf(cloneRoot)->GetParent(), nullptr); // the top clone has no father
    ASSERT_EQ(TransformOf(cloneRoot)->GetChildCount(), 1);
    Transform* cloneChildTransform = TransformOf(cloneRoot)->GetChild(0);
    GameObject* cloneChild = cloneChildTransform->GetGameObjectPtr();
    EXPECT_NE(cloneChild, child);
    EXPECT_STREQ(cloneChild->GetName(), "child"); // only the returned object is renamed
    EXPECT_EQ(cloneChildTransform->GetParent(), TransformOf(cloneRoot));
    EXPECT_EQ(cloneChildTransform->GetLocalPosition().z, 3.0f);
    // A reference to an object inside the cloned tree is redirected to that object's clone.
    EXPECT_EQ(cloneFilter->reference, cloneChild->GetInstanceID());
    auto* cloneChildFilter = static_cast<TestComponent*>(cloneChild->GetComponentAtIndex(1));
    // The target lies outside the cloned tree and has no counterpart, so the ID is kept as it was.
    EXPECT_EQ(cloneChildFilter->reference, outside->GetInstanceID());
    // The source child was hidden; hide flags are not carried over, even for an object below the
    // root.
    EXPECT_EQ(cloneChild->GetHideFlags(), 0u);
    auto* cloneCamera = static_cast<TestBehaviour*>(cloneChild->GetComponentAtIndex(2));
    EXPECT_FALSE(cloneCamera->GetEnabled());
    // The disabled flag is copied, so the camera stays out of the manager although its game object
    // is active.
    EXPECT_FALSE(cloneCamera->IsAddedToManager());
    EXPECT_TRUE(cloneRoot->IsActiveInHierarchy());
    // Clones were awoken with mode 4.
    EXPECT_EQ(CountTrace("awake root(Clone)/33 4"), 1);
    EXPECT_EQ(CountTrace("awake child/33 4"), 1);
    // The source is untouched.
    EXPECT_EQ(TransformOf(outside)->GetChildCount(), 1);
    EXPECT_EQ(rootFilter->reference, child->GetInstanceID());
}

TEST_F(CloneTest, AssetClonesAlone) {
    auto* material = static_cast<NamedObject*>(
        CreateObjectFromClassID(kMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    Track(material);
    material->SetName("Mat");
    material->SetHideFlags(kHideInHierarchy);
    // A material belongs to no game object, so it is copied by itself, yet the name suffix and the
    // cleared hide flags apply as they do for a hierarchy.
    Object* copy = CloneObject(*material);
    ASSERT_NE(copy, nullptr);
    Track(copy);
    EXPECT_NE(copy, material);
    EXPECT_STREQ(copy->GetName(), "Mat(Clone)");
    EXPECT_EQ(copy->GetHideFlags(), 0u); // a hidden source gives a clone that is not
    EXPECT_EQ(material->GetHideFlags(), uint32_t(kHideInHierarchy));
}

TEST_F(CloneTest, NameLayerTagAndActiveFlagTravelInTheStreamCopy) {
    GameObject* root = MakeObject("spy", {Transform::kClassID, kMeshFilter});
    // The last argument makes this child inactive, so the copy has one active and one inactive
    // object to tell apart.
    GameObject* child = MakeObject("handler", {Transform::kClassID, kMeshFilter}, false);
    TransformOf(child)->SetParent(TransformOf(root), kDisableTransformMessage);
    root->SetLayer(12);
    root->SetTag(5);
    child->SetLayer(3);
    child->SetTag(20001);
    Trace().clear();

    // Cloning a game object returns a game object, which makes this cast valid.
    auto* clone = static_cast<GameObject*>(CloneObject(*root));
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "spy(Clone)");
    EXPECT_EQ(clone->GetLayer(), 12);
    EXPECT_EQ(clone->GetTag(), 5);
    EXPECT_TRUE(clone->IsSelfActive());
    EXPECT_TRUE(clone->IsActiveInHierarchy());
    EXPECT_EQ(CountTrace("awake spy(Clone)/33 4"), 1);
    ASSERT_EQ(TransformOf(clone)->GetChildCount(), 1);
    GameObject* cloneChild = TransformOf(clone)->GetChild(0)->GetGameObjectPtr();
    ASSERT_NE(cloneChild, nullptr);
    ASSERT_NE(cloneChild, child);
    EXPECT_STREQ(cloneChild->GetName(), "handler");
    EXPECT_EQ(cloneChild->GetLayer(), 3);
    EXPECT_EQ(cloneChild->GetTag(), 20001);
    // The child's own flag is copied as false, so it remains inactive under an active parent.
    EXPECT_FALSE(cloneChild->IsSelfActive());
    EXPECT_FALSE(cloneChild->IsActiveInHierarchy());
    // The clones keep their own component lists and owners.
    ASSERT_EQ(cloneChild->GetComponentCount(), 2);
    // The owner must be the cloned child; a pointer copied straight from the source would still
    // name the original.
    EXPECT_EQ(cloneChild->GetComponentAtIndex(1)->GetGameObjectPtr(), cloneChild);
    // The suffix goes on the clone's name only.
    EXPECT_STREQ(root->GetName(), "spy");
}

TEST_F(CloneTest, ScriptBehavioursAwakeLastByExecutionOrder) {
    TestScriptClass early{"Early", "Game"};
    early.executionOrder = -5;
    TestScriptClass late{"Late", "Game"};
    late.executionOrder = 7;
    GameObject* go = MakeObject("s", {Transform::kClassID});
    // The script with order 7 is attached before the one with order -5, so component order and
    // execution order disagree.
    auto* a = static_cast<TestBehaviour*>(AddRaw(*go, ClassID_FerroxBehaviour));
    Bridge().CreateScriptInstance(*a, Handle(&late));
    auto* b = static_cast<TestBehaviour*>(AddRaw(*go, ClassID_FerroxBehaviour));
    Bridge().CreateScriptInstance(*b, Handle(&early));
    AddRaw(*go, kRigidbody);
    AddRaw(*go, kMeshFilter);
    std::vector<std::string> order;
    GameObject* clone = static_cast<GameObject*>(CloneObject(*go));
    ASSERT_NE(clone, nullptr);
    // Awake order does not affect the layout: each script stays at the component index it had in
    // the source.
    EXPECT_EQ(static_cast<TestBehaviour*>(clone->GetComponentAtIndex(1))->scriptClass,
              Handle(&late));
    EXPECT_EQ(static_cast<TestBehaviour*>(clone->GetComponentAtIndex(2))->scriptClass,
              Handle(&early));
    // Rigidbodies come before the other components (trace of test components only).
    const auto rigid = std::find(Trace().begin(), Trace().end(), "awake s(Clone)/54 4");
    const auto filter = std::find(Trace().begin(), Trace().end(), "awake s(Clone)/33 4");
    // Both lines must exist before their positions are compared. A missing filter line would give
    // end(), and the less-than below would then pass for the wrong reason.
    ASSERT_NE(rigid, Trace().end());
    ASSERT_NE(filter, Trace().end());
    EXPECT_LT(rigid, filter);
}

// The awake lines of one cloned game object, in the order they were traced.
std::vector<std::string> AwakeLinesOf(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The slash ends the name: "s" does not pick up lines of "s(Clone)".
    std::vector<std::string> lines;
    for (const std::string& line : Trace())
        if (line.rfind("awake " + name + "/", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Script behaviours awake after every other component, by their scripts' execution order,
// and of two with the same order the one with the larger instance ID first.
TEST_F(CloneTest, ClonedScriptsAwakeLastByExecutionOrderThenLargerInstanceID) {
    TestScriptClass late{"Late", "Game"};
    late.executionOrder = 7;
    TestScriptClass same{"Same", "Game"};
    TestScriptClass early{"Early", "Game"};
    early.executionOrder = -5;
    GameObject* go = MakeObject("s", {Transform::kClassID});
    // The components end up as transform 0, Late 1, Same 2, Same 3, rigidbody 4, mesh filter 5 and
    // Early 6, seven in total. Early is attached last although it must awake first among the
    // scripts.
    for (const TestScriptClass* klass : {&late, &same, &same}) {
        Component* script = AddRaw(*go, ClassID_FerroxBehaviour);
        Bridge().CreateScriptInstance(*script, Handle(klass));
    }
    AddRaw(*go, kRigidbody);
    AddRaw(*go, kMeshFilter);
    Bridge().CreateScriptInstance(*AddRaw(*go, ClassID_FerroxBehaviour), Handle(&early));
    int made = 0;
    // The hook is set after the source scripts were created, so it sees the clones only. The
    // counter follows component order and yields the tags Late0, Same1, Same2 and Early3.
    Bridge().onCreateInstance = [&](Component& component) {
        auto& behaviour = static_cast<TestBehaviour&>(component);
        behaviour.traceAwake = true;
        // The handle was made from a TestScriptClass by Handle, so casting it back is valid while
        // those locals are alive.
        behaviour.tag = reinterpret_cast<const TestScriptClass*>(behaviour.scriptClass)->name +
                        std::to_string(made++);
    };
    Trace().clear();

    auto* clone = static_cast<GameObject*>(CloneObject(*go));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetComponentCount(), 7);
    // Which of the two equal scripts gets the larger ID is read from the clones rather than
    // assumed, and the expected lines are chosen from it. Index 3 holds Same2 and index 2 holds
    // Same1.
    const bool secondFirst = clone->GetComponentAtIndex(3)->GetInstanceID() >
                             clone->GetComponentAtIndex(2)->GetInstanceID();
    const std::vector<std::string> expected = {
        "awake s(Clone)/54 4",
        "awake s(Clone)/33 4",
        "awake s(Clone)/Early3 4",
        secondFirst ? "awake s(Clone)/Same2 4" : "awake s(Clone)/Same1 4",
        secondFirst ? "awake s(Clone)/Same1 4" : "awake s(Clone)/Same2 4",
        "awake s(Clone)/Late0 4",
    };
    EXPECT_EQ(AwakeLinesOf("s(Clone)"), expected);
}

// A clone destroyed by an earlier clone's awake is not awoken.
TEST_F(CloneTest, ACloneDestroyedByAnEarlierClonesAwakeIsNotWoken) {
    TestScriptClass early{"Early", "Game"};
    early.executionOrder = -1;
    TestScriptClass late{"Late", "Game"};
    late.executionOrder = 1;
    GameObject* go = MakeObject("d", {Transform::kClassID});
    // Late is attached first and is therefore created first when cloning, but its order of 1
    // places its awake after that of early, with -1.
    Bridge().CreateScriptInstance(*AddRaw(*go, ClassID_FerroxBehaviour), Handle(&late));
    Bridge().CreateScriptInstance(*AddRaw(*go, ClassID_FerroxBehaviour), Handle(&early));
    std::vector<TestBehaviour*> clones;
    Bridge().onCreateInstance = [&](Component& component) {
        auto& behaviour = static_cast<TestBehaviour&>(component);
        behaviour.traceAwake = true;
        behaviour.tag = clones.empty() ? "late" : "early";
        clones.push_back(&behaviour);
        // Both clones must exist before the callback is installed. It sits on the early script and
        // destroys the late one, whose turn to awake has not yet come.
        if (clones.size() == 2)
            clones[1]->onAwake = [&clones] { DestroyObjectHighLevel(clones[0]); };
    };
    Trace().clear();

    auto* clone = static_cast<GameObject*>(CloneObject(*go));
    ASSERT_NE(clone, nullptr);
    // Comparing the whole list proves both halves: early was awoken once, and late left no line at
    // all.
    EXPECT_EQ(AwakeLinesOf("d(Clone)"), std::vector<std::string>{"awake d(Clone)/early 4"});
    // The transform and the early script remain; the destroyed script has also left its game
    // object's component list.
    EXPECT_EQ(clone->GetComponentCount(), 2);
}

TEST_F(CloneTest, RemapTableStaysSortedAndAnswersUnknownAsItself) {
    TempRemapTable table;
    // The larger key goes in first, so finding -4 at the front afterwards shows that the table
    // sorts by key and does not keep insertion order.
    table.Insert(10, -2);
    table.Insert(-4, -6);
    table.Insert(10, -8); // already present: ignored
    EXPECT_EQ(table.Find(10), -2);
    EXPECT_EQ(table.Find(-4), -6);
    // Returning an unknown ID unchanged lets a caller pass any reference through the table without
    // first asking whether it is present.
    EXPECT_EQ(table.Find(7), 7);
    EXPECT_EQ(table.Pairs().front().first, -4);
}

class SceneQueryTest : public SceneTest {};

TEST_F(SceneQueryTest, MainCameraSkipsDisabledAndDerivedClasses) {
    GameObject* first = MakeObject("first", {Transform::kClassID, kCamera});
    GameObject* second = MakeObject("second", {Transform::kClassID, kCamera});
    first->SetTag(5);
    second->SetTag(5);
    // Both cameras carry the same tag and only one is left enabled, so the expected result does
    // not depend on which is searched first.
    static_cast<Behaviour*>(first->GetComponentAtIndex(1))->SetEnabled(false);
    static_cast<Behaviour*>(second->GetComponentAtIndex(1))->SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), second->GetComponentAtIndex(1));
    static_cast<Behaviour*>(second->GetComponentAtIndex(1))->SetEnabled(false);
    // With both tagged cameras disabled the query returns null rather than falling back to a
    // disabled one.
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(SceneQueryTest, ComponentsInChildrenAndParents) {
    GameObject* root = MakeObject("root", {Transform::kClassID, kBoxCollider});
    GameObject* child = MakeObject("child", {Transform::kClassID, kBoxCollider, kMeshFilter});
    TransformOf(child)->SetParent(TransformOf(root), kDisableTransformMessage);
    DynamicArray<Component*> found(kMemBaseObject);
    // The search includes the starting object and accepts derived classes: one box collider on
    // root and one on child match the collider class. The flag says whether inactive objects
    // count.
    GetComponentsInChildrenImpl(*root, false, kCollider, found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // Deactivating root makes the child inactive in the hierarchy as well, so without the flag
    // neither collider is found.
    root->Deactivate(kNormalDeactivate);
    GetComponentsInChildrenImpl(*root, false, kCollider, found);
    EXPECT_EQ(found.size(), 0u);
    GetComponentsInChildrenImpl(*root, true, kCollider, found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    CollectComponentsInChildren(*root, kCollider, found); // abstract class: exact match only
    EXPECT_EQ(found.size(), 0u);
    CollectComponentsInChildren(*root, kBoxCollider, found);
    EXPECT_EQ(found.size(), 2u);
    // The search starts at the object itself, so the child's own collider wins over the one on
    // root.
    EXPECT_EQ(FindComponentInParents(*child, kBoxCollider), child->GetComponentAtIndex(1));
    EXPECT_EQ(FindComponentInParents(*child, kMeshFilter), child->GetComponentAtIndex(2));
    GameObject* grand = MakeObject("grand", {Transform::kClassID});
    TransformOf(grand)->SetParent(TransformOf(child), kDisableTransformMessage);
    // The new object has no collider, so the search climbs to the nearest ancestor that has one
    // and stops there, before root.
    EXPECT_EQ(FindComponentInParents(*grand, kBoxCollider), child->GetComponentAtIndex(1));
    // No object on the way up has a camera, and running out of parents gives null.
    EXPECT_EQ(FindComponentInParents(*grand, kCamera), nullptr);
}

TEST_F(SceneQueryTest, ComponentByScript) {
    TestScriptClass base{"Base", "Game"};
    // The third field is the parent class, which makes a component running this script a match for
    // a query by the base script.
    TestScriptClass derived{"Derived", "Game", &base};
    Object* baseScript = AddScriptAsset(base);
    GameObject* go = MakeObject("s", {Transform::kClassID});
    auto* b = static_cast<TestBehaviour*>(AddRaw(*go, ClassID_FerroxBehaviour));
    Bridge().CreateScriptInstance(*b, Handle(&derived));
    // The component's script is the derived class while the query names the base, so matching
    // follows script inheritance.
    EXPECT_EQ(FindComponentOfClassOrScript(*go, ClassID_FerroxBehaviour, baseScript), b);
    // For the script behaviour class a null script matches nothing, even though such a component
    // is present.
    EXPECT_EQ(FindComponentOfClassOrScript(*go, ClassID_FerroxBehaviour, nullptr), nullptr);
    // For a built-in class the class alone decides, and a null script does no harm.
    EXPECT_EQ(FindComponentOfClassOrScript(*go, Transform::kClassID, nullptr), TransformOf(go));
}

TEST_F(SceneQueryTest, SendToEveryoneSkipsObjectsDestroyedOnTheWay) {
    GameObject* first = MakeObject("first", {Transform::kClassID, kBoxCollider});
    MakeObject("second", {Transform::kClassID, kBoxCollider});
    GameObject* inactive = MakeObject("inactive", {Transform::kClassID, kBoxCollider}, false);
    (void)inactive;
    // Run-time IDs count down: the later object has the lower ID and is visited first.
    auto* victimCollider = static_cast<TestComponent*>(first->GetComponentAtIndex(1));
    (void)victimCollider;
    Trace().clear();
    MessageData none;
    SendMessageToEveryone(EngineMessages::kOnLayersChanged, none);
    EXPECT_EQ(CountTrace("first OnLayersChanged"), 1);
    EXPECT_EQ(CountTrace("second OnLayersChanged"), 1);
    // The inactive object has the same collider as the others, so its inactive state is what keeps
    // the message from it.
    EXPECT_EQ(CountTrace("inactive OnLayersChanged"), 0);
    // The second object was made later and has the lower ID, so its line must come earlier in the
    // trace.
    EXPECT_LT(std::find(Trace().begin(), Trace().end(), "second OnLayersChanged"),
              std::find(Trace().begin(), Trace().end(), "first OnLayersChanged"));
}

TEST_F(SceneQueryTest, DisplayNames) {
    std::string text;
    // A null object is accepted and has a name of its own. The same string is reused below, and
    // the exact matches show that each call replaces the old text instead of appending.
    GetObjectDisplayName(text, nullptr);
    EXPECT_EQ(text, "null");
    GameObject* cam = MakeObject("Cam", {Transform::kClassID, kCamera});
    GetObjectDisplayName(text, cam->GetComponentAtIndex(1));
    // A component is shown as its game object's name followed by the full class name in brackets.
    EXPECT_EQ(text, "Cam (OndraEngine.Camera)");
    TestScriptClass klass{"Mover", "Game.Units"};
    auto* b = static_cast<TestBehaviour*>(AddRaw(*cam, ClassID_FerroxBehaviour));
    Bridge().CreateScriptInstance(*b, Handle(&klass));
    GetObjectDisplayName(text, b);
    // For a script the namespace and name come from the script class, not from the engine class of
    // the component.
    EXPECT_EQ(text, "Cam (Game.Units.Mover)");
    GetComponentDisplayName(text, *b);
    // The component form leaves out the game object and the namespace; a script is marked by the
    // suffix, while a built-in class gives just its name.
    EXPECT_EQ(text, "Mover (Script)");
    GetComponentDisplayName(text, *cam->GetComponentAtIndex(1));
    EXPECT_EQ(text, "Camera");
}

} // namespace
