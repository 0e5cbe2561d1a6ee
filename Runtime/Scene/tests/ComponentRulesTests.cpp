// The requirement, conflict and multiple-allowed tables, adding components with every
// refusal text, and removing and destroying with every refusal text.
#include "SceneTestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Scene/AddComponent.h"
#include "Scene/ComponentRequirement.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneQueries.h"

namespace {

// Resolves the class through the registry at run time. The table test checks that the answer is
// not negative before using it, while the other callers pass it straight on.
int ID(const char* name) {
    return ClassNameToID(name);
}

// Whole vectors are compared, so each row fixes the order of its class IDs as well as the set.
TEST(ComponentRequirementTable, RequirementsConflictsAndMultiples) {
    struct Row {
        const char* name;
        // Direct requirements only. HingeJoint lists 54 and not 4, although the Rigidbody it needs
        // lists 4 itself; following the chain is left to AddComponent.
        std::vector<int> required;
        std::vector<int> conflicting;
        // The flag belongs to the exact class asked about: BoxCollider may be added several times
        // while the row for Collider says false.
        bool multiple;
    };
    const Row rows[] = {
        {"BoxCollider", {4}, {50, 53, 230}, true},
        {"Collider", {4}, {50, 53, 230}, false},
        {"HingeJoint", {54}, {50, 53, 230}, true},
        {"Rigidbody", {4}, {50, 53, 230}, false},
        {"SpringJoint2D", {4, 50}, {54, 56, 57, 75}, true},
        {"CircleCollider2D", {4}, {54, 56, 57, 75}, true},
        {"Transform", {}, {}, false},
        {"FerroxBehaviour", {}, {}, true},
        {"MeshFilter", {4}, {212}, false},
        {"SpriteRenderer", {4}, {23, 33}, false},
        {"MeshRenderer", {4}, {212}, false},
        {"AudioLowPassFilter", {180}, {}, false},
        {"AudioSource", {4}, {}, true},
        {"Canvas", {224}, {}, false},
        {"GUILayer", {20}, {}, false},
        {"ClothRenderer", {4, 160}, {}, false},
        {"WheelCollider", {4}, {50, 53, 230}, false},
    };
    for (const Row& row : rows) {
        // Puts the class name into any failure message, since all rows fail at the same source
        // lines.
        SCOPED_TRACE(row.name);
        const int classID = ID(row.name);
        // Stops the test on an unknown name, so that a negative ID is not passed to the three
        // table queries.
        ASSERT_GE(classID, 0);
        EXPECT_EQ(GetRequiredComponentClasses(classID), row.required);
        EXPECT_EQ(GetConflictingComponentClasses(classID), row.conflicting);
        EXPECT_EQ(IsMultipleComponentAllowed(classID), row.multiple);
    }
    EXPECT_TRUE(IsComponentRequirementTableBuilt());
    // Addresses are compared, not contents: the accessor returns a reference into stored data, and
    // a vector rebuilt between the two calls could hold equal values and still be wrong.
    const std::vector<int>* first = &GetRequiredComponentClasses(ID("HingeJoint"));
    EXPECT_EQ(first, &GetRequiredComponentClasses(ID("HingeJoint"))); // built once
}

// Also the base of DestroyTest, so a change to these helpers reaches the removal tests as well.
class AddComponentTest : public SceneTest {
protected:
    // The Transform is the only component and sits at index 0. That is why the expected class
    // lists start with 4 and the first component added afterwards is found at index 1.
    GameObject* Empty(const char* name = "G") { return MakeObject(name, {Transform::kClassID}); }
    // Lists the class IDs in index order, so comparing the result checks where components were
    // placed, not only which ones exist.
    std::vector<int> Classes(GameObject* go) {
        std::vector<int> out;
        for (int i = 0; i < go->GetComponentCount(); ++i)
            out.push_back(go->GetComponentClassIDAtIndex(i));
        return out;
    }
    // Starts empty in each test, because the test framework builds a new fixture object per test.
    // Within one test it is shared by successive calls.
    std::string error;
};

TEST_F(AddComponentTest, RequiredComponentsComeFirst) {
    GameObject* go = Empty();
    // The request pulls in a chain: HingeJoint needs 54, which needs 4. The object already has 4,
    // so only 54 is created first and the hinge after it, giving 4, 54, 59. The returned pointer
    // is the hinge that was asked for, not the requirement.
    Component* hinge = AddComponent(*go, ID("HingeJoint"), nullptr, &error);
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->GetCachedClassID(), ID("HingeJoint"));
    EXPECT_EQ(Classes(go), (std::vector<int>{4, 54, 59}));
    GameObject* two = Empty("T");
    ASSERT_NE(AddComponent(*two, kSpringJoint2D, nullptr, &error), nullptr);
    EXPECT_EQ(Classes(two), (std::vector<int>{4, 50, 231}));
    // Two successful adds must leave no text behind, so an empty string can be read as success.
    EXPECT_TRUE(error.empty());
}

TEST_F(AddComponentTest, RefusalTexts) {
    GameObject* go = Empty();
    // Sets the stage for the rows: the Rigidbody provokes both the duplicate and the conflict
    // refusal. With the Transform and two box colliders, the object holds four components when the
    // loop starts.
    AddComponent(*go, kRigidbody, nullptr, &error);
    AddComponent(*go, kBoxCollider, nullptr, &error);
    EXPECT_NE(AddComponent(*go, kBoxCollider, nullptr, &error), nullptr); // multiple allowed
    struct Row {
        int classID;
        std::string expect;
    };
    const Row rows[] = {
        {kRigidbody,
         "Can't add component 'Rigidbody' to G because such a component is already added to the "
         "game object!"},
        {kRigidbody2D,
         "Can't add component 'Rigidbody2D' to G because it conflicts with the existing "
         "'Rigidbody' derived component!"}, // the first conflicting one in list order
        {kMaterial, "Can't add component because 'Material' is not derived from Component."},
        {kJoint,
         "Cannot add component of type 'Joint' because it is abstract. Add component of type "
         "that is derived from 'Joint' instead."},
    };
    for (const Row& row : rows) {
        // A refusal must be all or nothing. If a required component had been created before the
        // refusal was found, the count would no longer be the same after the call.
        const int before = go->GetComponentCount();
        EXPECT_EQ(AddComponent(*go, row.classID, nullptr, &error), nullptr);
        EXPECT_EQ(error, row.expect);
        EXPECT_EQ(go->GetComponentCount(), before);
        // The error pointer is optional: the same refusal has to return null without writing
        // through it.
        EXPECT_EQ(AddComponent(*go, row.classID, nullptr, nullptr), nullptr); // no text
    }
}

TEST_F(AddComponentTest, AbstractRequirementListsConcreteClasses) {
    // Audio filters require the abstract AudioBehaviour.
    GameObject* go = Empty();
    // An abstract requirement cannot be created on the caller's behalf, and no concrete class is
    // picked from the candidates. The add fails and the text names the classes that would satisfy
    // it.
    EXPECT_EQ(AddComponent(*go, kAudioLowPassFilter, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Adding component failed. Add required component of type 'AudioListener' or "
                     "'AudioSource' to the game object 'G' first.");
}

TEST_F(AddComponentTest, PendingConflictAndGeneratedPrefab) {
    // A requirement chain that meets a conflict among components not yet created: a
    // sprite renderer pending, then a mesh filter is required by nothing, so force it by
    // adding the sprite first and the filter after.
    GameObject* go = Empty();
    ASSERT_NE(AddComponent(*go, kSpriteRenderer, nullptr, &error), nullptr);
    EXPECT_EQ(AddComponent(*go, kMeshFilter, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'MeshFilter' to G because it conflicts with the "
                     "existing 'SpriteRenderer' derived component!");
    // Calls the checking step directly with a hand-made pending list, which stands for components
    // already planned but not created. The fresh object has only a Transform, so the conflict can
    // come from nowhere but that list, and the text accordingly leaves out the word "existing".
    ComponentAddList addList(kMemBaseObject), pending(kMemBaseObject);
    pending.PushBack(ComponentToAdd{kMeshRenderer, nullptr});
    GameObject* fresh = Empty("F");
    EXPECT_FALSE(AddComponentChecked(*fresh, kSpriteRenderer, nullptr, addList, pending, &error));
    EXPECT_EQ(error, "Can't add component 'SpriteRenderer' to F because it conflicts with the "
                     "'MeshRenderer' derived component!");

    GameObject* prefab = Empty("P");
    // The refusal is provoked with both properties set, persistent and not editable. Neither is
    // tried alone here.
    prefab->SetIsPersistent(true);
    prefab->SetHideFlags(kNotEditable);
    EXPECT_EQ(AddComponent(*prefab, kCamera, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Camera' to P because the game object is a generated "
                     "prefab and can only be modified through an AssetPostprocessor.");
    prefab->SetIsPersistent(false);
}

TEST_F(AddComponentTest, TransformsAndRectTransforms) {
    GameObject* go = Empty();
    std::string text;
    // A second plain Transform is refused, whereas the RectTransform requested below replaces the
    // Transform that is there.
    EXPECT_EQ(CreateAndAttachComponent(*go, Transform::kClassID, nullptr, nullptr, &text), nullptr);
    EXPECT_EQ(text, "Can't add a Transform component because one is already added.");
    GameObject* child = Empty("C");
    TransformOf(child)->SetParent(TransformOf(go), kDisableTransformMessage);
    // The ID is kept because the old transform is gone after the replacement. Only a lookup by ID
    // can show that without touching a dead pointer.
    const int oldID = TransformOf(go)->GetInstanceID();
    Component* rect = CreateAndAttachComponent(*go, kRectTransform, nullptr, nullptr, &text);
    ASSERT_NE(rect, nullptr);
    // The replacement has to take over index 0, and the count of one shows that the old transform
    // was removed and not left beside the new one.
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), kRectTransform);
    EXPECT_EQ(go->CountDerivedComponents(Transform::kClassID), 1);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(oldID), nullptr);
    EXPECT_EQ(TransformOf(child)->GetParent(), rect); // children moved over
}

TEST_F(AddComponentTest, ByNameAndCreateGameObject) {
    GameObject* go = Empty();
    // A name qualified with the engine namespace is accepted, and the calls below show that plain
    // names are looked up too. A name that is unknown and a class that is no component get
    // different texts.
    EXPECT_NE(AddComponentByName(*go, "OndraEngine.AudioSource", &error), nullptr);
    EXPECT_EQ(AddComponentByName(*go, "NoSuchThing", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'NoSuchThing' doesn't exist!");
    EXPECT_EQ(AddComponentByName(*go, "Material", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'Material' is not derived from Component.");

    // The nullptr ends the list of names. Of the four names the second Rigidbody is refused as a
    // duplicate, so the object ends up with 4, 20 and 54.
    GameObject* cam =
        CreateGameObject("Cam", "Transform", "Camera", "Rigidbody", "Rigidbody", nullptr);
    EXPECT_STREQ(cam->GetName(), "Cam");
    EXPECT_TRUE(cam->IsActiveInHierarchy());
    EXPECT_EQ(Classes(cam), (std::vector<int>{4, 20, 54}));
    // Every failure is logged and the remaining names are still added.
    EXPECT_EQ(CountLogs("Can't add component 'Rigidbody' to Cam because such a component is "
                        "already added to the game object!"),
              1);
    // The second argument sets the active state: false leaves the new object inactive from the
    // start. The name list may be empty and is then just the nullptr.
    GameObject* hidden = CreateGameObjectWithFlags("H", false, kHideInHierarchy, nullptr);
    EXPECT_FALSE(hidden->IsActiveInHierarchy());
    EXPECT_EQ(hidden->GetHideFlags(), static_cast<unsigned>(kHideInHierarchy));
}

TEST_F(AddComponentTest, ScriptStatusesAndAttributes) {
    TestScriptClass base{"Base", "Game"};
    TestScriptClass single{"Single", "Game", &base};
    // disallowMultiple points to the class that carries the rule, here Single itself. Derived sets
    // nothing of its own and falls under the rule through its base class.
    single.disallowMultiple = &single;
    TestScriptClass derived{"Derived", "Game", &single};
    TestScriptClass needs{"Needs", "Game"};
    TestScriptClass rigidbodyWrapper{"Rigidbody", "OndraEngine"};
    rigidbodyWrapper.engineClass = kRigidbody;
    Bridge().engineWrappers.push_back(&rigidbodyWrapper);
    // Three kinds of entry: a wrapper that stands for the engine's own Rigidbody, an ordinary
    // script class, and a null, which must be passed over without failing the add.
    needs.required = {&rigidbodyWrapper, &base, nullptr};
    for (TestScriptClass* k : {&base, &single, &derived, &needs})
        AddScriptAsset(*k);

    GameObject* go = Empty();
    ASSERT_NE(AddComponent(*go, ClassID_FerroxBehaviour, Handle(&single), &error), nullptr);
    EXPECT_EQ(AddComponent(*go, ClassID_FerroxBehaviour, Handle(&single), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Single' to G because a 'Single' is already added to the game "
                     "object!");
    // The inherited rule applies although Derived and Single are different classes. The text names
    // the class being added and the one already present.
    EXPECT_EQ(AddComponent(*go, ClassID_FerroxBehaviour, Handle(&derived), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Derived' to G because a 'Single' is already added to the game "
                     "object!");

    GameObject* other = Empty("O");
    // The same pair in the opposite order. The existing object is a Derived, which does not reveal
    // which class limits the count, so the text gains a second line naming Single.
    ASSERT_NE(AddComponent(*other, ClassID_FerroxBehaviour, Handle(&derived), &error), nullptr);
    EXPECT_EQ(AddComponent(*other, ClassID_FerroxBehaviour, Handle(&single), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Single' to O because a 'Derived' is already added to the game "
                     "object!\nA GameObject can only contain one 'Single' component");

    GameObject* third = Empty("N");
    // Requirements are created in list order before the script itself: the Rigidbody at index 1,
    // Base at index 2 and Needs last. Both scripts report class ID 114, so the test has to compare
    // their script classes to tell them apart.
    Component* made = AddComponent(*third, ClassID_FerroxBehaviour, Handle(&needs), &error);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Classes(third), (std::vector<int>{4, 54, 114, 114}));
    EXPECT_EQ(static_cast<TestBehaviour*>(made)->scriptClass, Handle(&needs));
    EXPECT_EQ(static_cast<TestBehaviour*>(third->GetComponentAtIndex(2))->scriptClass,
              Handle(&base));

    struct Row {
        // Zero means the script can be added, as the reset after the loop shows; the negative
        // values each select a refusal.
        int status;
        // Needed beside the status because -5 alone does not settle the text: with the flag set it
        // reports an editor script, without it an interface.
        bool editor;
        std::string expect;
    };
    const Row rows[] = {
        {-3, true,
         "Can't add script behaviour Base. The scripts file name does not match the "
         "name of the class defined in the script!"},
        {-5, true,
         "Can't add script behaviour Base because it is an editor script. To attach a "
         "script it needs to be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Base. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Base. The script class can't be abstract!"},
        {-1, false,
         "Script Base has not finished compilation yet. Please wait until "
         "compilation of the script has finished and try again."},
        {-6, false,
         "Can't add script behaviour Base. Generic FerroxBehaviours are not "
         "supported!"},
        {-2, false,
         "Can't add script behaviour Base. The script needs to derive from "
         "FerroxBehaviour!"},
    };
    for (const Row& row : rows) {
        // The same class object is changed on every round, so each add must read the status again
        // and not rely on an earlier answer.
        base.status = row.status;
        base.editor = row.editor;
        EXPECT_EQ(AddComponent(*go, ClassID_FerroxBehaviour, Handle(&base), &error), nullptr);
        EXPECT_EQ(error, row.expect);
    }
    // With the status back at zero the name leads to the script asset. The object already holds a
    // Single, which derives from Base, but Base carries no limit of its own and can be added.
    base.status = 0;
    base.editor = false;
    EXPECT_NE(AddComponentByName(*go, "Base", &error), nullptr);
}

TEST_F(AddComponentTest, ScriptThatDestroysItselfGivesNull) {
    TestScriptClass suicidal{"Suicidal", "Game"};
    AddScriptAsset(suicidal);
    // Runs while the add is still in progress and deletes the component just created. AddComponent
    // has to notice this and return null, because its pointer would otherwise dangle. The count of
    // one is the Transform.
    Bridge().onCreateInstance = [](Component& c) { DestroyObjectHighLevel(&c); };
    GameObject* go = Empty();
    EXPECT_EQ(AddComponent(*go, ClassID_FerroxBehaviour, Handle(&suicidal), &error), nullptr);
    EXPECT_EQ(go->GetComponentCount(), 1);
}

class DestroyTest : public AddComponentTest {};

TEST_F(DestroyTest, DependencyRefusalsAndOrder) {
    GameObject* go = Empty();
    Component* hinge = AddComponent(*go, ID("HingeJoint"), nullptr, &error);
    // The test never added this body itself: it came in as the hinge's requirement, so it has to
    // be looked up.
    Component* body = go->QueryComponentExactClass(kRigidbody);
    DestroyObjectHighLevel(body);
    EXPECT_EQ(CountLogs("Can't remove Rigidbody because HingeJoint depends on it"), 1);
    EXPECT_EQ(go->QueryComponentExactClass(kRigidbody), body);
    // The existing Rigidbody already meets the requirement, so no second one is created.
    // Dependents are listed per component, not per class, which is why the next refusal names
    // HingeJoint twice.
    Component* hinge2 = AddComponent(*go, ID("HingeJoint"), nullptr, &error);
    ASSERT_NE(hinge2, nullptr);
    DestroyObjectHighLevel(body);
    EXPECT_EQ(CountLogs("Can't remove Rigidbody because HingeJoint, HingeJoint depends on it"), 1);
    // Both hinges have to go before the body may, since a single remaining dependent is enough for
    // a refusal.
    DestroyObjectHighLevel(hinge);
    DestroyObjectHighLevel(hinge2);
    DestroyObjectHighLevel(body);
    EXPECT_EQ(Classes(go), (std::vector<int>{4}));
    // Three attempts were made to destroy the body, yet the notification was sent once: the
    // dependency check comes before it, so a refused destroy has no side effect.
    EXPECT_EQ(CountTrace("willdestroy G/54"), 1);
}

TEST_F(DestroyTest, ExactClassDependencyAndTwoOfAKind) {
    GameObject* go = Empty();
    Component* source = AddComponent(*go, kAudioSource, nullptr, &error);
    // AddRaw attaches without the checks of AddComponent; the second Rigidbody further down, which
    // AddComponent would refuse, depends on that.
    AddRaw(*go, kAudioLowPassFilter);
    DestroyObjectHighLevel(source); // the filter requires AudioBehaviour, not AudioSource
    EXPECT_EQ(go->QueryComponentExactClass(kAudioSource), nullptr);

    GameObject* two = Empty("Two");
    Component* first = AddRaw(*two, kRigidbody);
    AddRaw(*two, kRigidbody); // possible in loaded scenes
    AddRaw(*two, ID("HingeJoint"));
    // One of two bodies may go although a hinge needs the class, because the other still meets the
    // requirement. The count drops from two to one.
    DestroyObjectHighLevel(first);
    EXPECT_EQ(two->CountDerivedComponents(kRigidbody), 1);
}

TEST_F(DestroyTest, TransformRectTransformAndCanvasTexts) {
    GameObject* go = Empty();
    DestroyObjectHighLevel(TransformOf(go));
    EXPECT_EQ(CountLogs("Can't destroy Transform component of 'G'. If you want to destroy the "
                        "game object, please call 'Destroy' on the game object instead. "
                        "Destroying the transform component is not allowed."),
              1);
    GameObject* ui = MakeObject("UI", {kRectTransform});
    DestroyObjectHighLevel(ui->GetComponentAtIndex(0));
    EXPECT_EQ(CountLogs("Can't destroy RectTransform component of 'UI'. If you want to destroy "
                        "the game object, please call 'Destroy' on the game object instead. "
                        "Destroying the RectTransform component is not allowed."),
              1);
    // Canvas requires exactly the class at index 0, so the same destroy call is now answered with
    // the dependency text.
    AddRaw(*ui, kCanvas);
    DestroyObjectHighLevel(ui->GetComponentAtIndex(0));
    EXPECT_EQ(CountLogs("Can't remove RectTransform because Canvas depends on it"), 1);
}

TEST_F(DestroyTest, ImmediateDestructionDisabledAndDelayed) {
    GameObject* go = Empty();
    Component* camera = AddRaw(*go, kCamera);
    SetDisableImmediateDestruction(true);
    DestroyObjectHighLevel(camera);
    DestroyObjectHighLevel(go);
    // The switch is global. Left on, it would also make the destroys of later tests fail.
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(CountLogs("Destroying components immediately is not permitted during physics "
                        "trigger/contact, animation event callbacks or OnValidate. You must use "
                        "Destroy instead."),
              1);
    EXPECT_EQ(CountLogs("Destroying GameObjects immediately is not permitted during physics "
                        "trigger/contact, animation event callbacks or OnValidate. You must use "
                        "Destroy instead."),
              1);
    const int id = go->GetInstanceID();
    // A zero delay still does not destroy on the spot: the object can be found until the manager's
    // next matching pass. The null object scheduled below must do no harm and leave nothing
    // pending.
    DestroyObjectDelayed(go, 0.0f);
    DestroyObjectDelayed(nullptr, 0.0f);
    EXPECT_NE(FindObjectByInstanceIDNoLock(id), nullptr);
    GetDelayedCallManager().Update(2);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    EXPECT_EQ(GetDelayedCallManager().GetPendingCount(), 0u);
}

TEST_F(DestroyTest, HierarchyGoesChildrenFirstAndRefusesRepeats) {
    GameObject* parent = Empty("P");
    GameObject* child = MakeObject("C", {Transform::kClassID, kMeshFilter});
    GameObject* grandChild = MakeObject("GC", {Transform::kClassID});
    TransformOf(child)->SetParent(TransformOf(parent), kDisableTransformMessage);
    TransformOf(grandChild)->SetParent(TransformOf(child), kDisableTransformMessage);
    // The cast relies on the test world creating kCamera as a TestBehaviour, which supplies the
    // hook.
    auto* behaviour = static_cast<TestBehaviour*>(AddRaw(*child, kCamera));
    behaviour->onDeactivate = [&] { DestroyObjectHighLevel(parent); };
    // The IDs are collected first, because all three pointers are dead after the destroy.
    const std::vector<int> ids = {grandChild->GetInstanceID(), child->GetInstanceID(),
                                  parent->GetInstanceID()};
    DestroyObjectHighLevel(parent);
    // The nested destroy from the deactivation walk is refused (the parent is activating).
    for (int id : ids)
        EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    EXPECT_EQ(CountLogs("Cannot destroy GameObject while it is being activated or deactivated."),
              1);
}

TEST_F(DestroyTest, ObjectBeingDeactivatedSurvivesWithItsSubtree) {
    // P holds R holds C holds D. Deactivating R runs C's disable hook while R and C are in
    // their walk; the hook destroys P. P goes; R stays with C and D, unmarked.
    GameObject* root = Empty("P");
    GameObject* walked = MakeObject("R", {Transform::kClassID});
    GameObject* hooked = MakeObject("C", {Transform::kClassID});
    GameObject* leaf = MakeObject("D", {Transform::kClassID, kMeshFilter});
    TransformOf(walked)->SetParent(TransformOf(root), kDisableTransformMessage);
    TransformOf(hooked)->SetParent(TransformOf(walked), kDisableTransformMessage);
    TransformOf(leaf)->SetParent(TransformOf(hooked), kDisableTransformMessage);
    auto* behaviour = static_cast<TestBehaviour*>(AddRaw(*hooked, kCamera));
    const int rootID = root->GetInstanceID();
    // Fires from inside the deactivation of walked, so the root is destroyed while two of its
    // descendants are still being processed further up the call stack.
    behaviour->onDeactivate = [&] { DestroyObjectHighLevel(root); };
    walked->Deactivate(kNormalDeactivate);
    // Has to be cleared here: destroying walked at the end of the test could run the hook again,
    // and it would then use the root pointer after its object was deleted.
    behaviour->onDeactivate = nullptr;
    EXPECT_EQ(FindObjectByInstanceIDNoLock(rootID), nullptr);
    for (GameObject* alive : {walked, hooked, leaf}) {
        EXPECT_EQ(FindObjectByInstanceIDNoLock(alive->GetInstanceID()), alive);
        EXPECT_FALSE(alive->IsDestroying());
    }
    // The surviving branch is cut loose from the destroyed root, while the links inside it, such
    // as the one from C to D, stay as they were.
    EXPECT_EQ(TransformOf(walked)->GetParent(), nullptr);
    ASSERT_EQ(TransformOf(hooked)->GetChildCount(), 1);
    EXPECT_EQ(TransformOf(hooked)->GetChild(0), TransformOf(leaf));
    EXPECT_EQ(leaf->GetComponentCount(), 2);
    // What survived is destroyed normally once its walk is over.
    const std::vector<int> survivors = {walked->GetInstanceID(), hooked->GetInstanceID(),
                                        leaf->GetInstanceID()};
    DestroyObjectHighLevel(walked);
    for (int id : survivors)
        EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
}

// What the game-object-destroyed callback saw: each object's name and whether it was already
// marked as being destroyed.
std::vector<std::pair<std::string, bool>> g_DestroyedHookCalls;
// What the object-destroyed callback saw, in order: a game object's name, else "component".
std::vector<std::string> g_UnregisteredNames;

TEST_F(DestroyTest, HierarchyTellsTheDestroyedCallbackOfEachObjectBeforeMarkingIt) {
    GameObject* parent = Empty("P");
    GameObject* child = MakeObject("C", {Transform::kClassID});
    GameObject* grandChild = MakeObject("GC", {Transform::kClassID});
    GameObject* second = MakeObject("C2", {Transform::kClassID});
    TransformOf(child)->SetParent(TransformOf(parent), kDisableTransformMessage);
    TransformOf(grandChild)->SetParent(TransformOf(child), kDisableTransformMessage);
    TransformOf(second)->SetParent(TransformOf(parent), kDisableTransformMessage);
    // The recorders are globals because the callbacks are lambdas without captures. They outlive a
    // test, so each recording starts by emptying them.
    g_DestroyedHookCalls.clear();
    g_UnregisteredNames.clear();
    SetGameObjectDestroyedCallback(
        [](GameObject& go) { g_DestroyedHookCalls.emplace_back(go.GetName(), go.IsDestroying()); });
    SetObjectDestroyedCallback([](Object& object, int instanceID) {
        const bool gameObject = object.IsDerivedFrom(ClassID_GameObject);
        // A trailing question mark marks a broken rule. The plain name is recorded only if the
        // callback received a non-zero ID while the object's own ID already reads zero; otherwise
        // GC would appear as "GC?" and the comparison fails.
        g_UnregisteredNames.push_back(
            (gameObject ? static_cast<GameObject&>(object).GetName() : std::string("component")) +
            (instanceID != 0 && object.GetInstanceID() == 0 ? "" : "?"));
    });
    DestroyObjectHighLevel(parent);
    // Both callbacks are global and must be removed, or objects destroyed later would go on being
    // recorded.
    SetGameObjectDestroyedCallback(nullptr);
    SetObjectDestroyedCallback(nullptr);
    // Parents come before their children here and a whole branch before the next sibling, while
    // the deletions recorded further down run from the deepest object up.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"P", false}, {"C", false}, {"GC", false}, {"C2", false}};
    EXPECT_EQ(g_DestroyedHookCalls, expected);
    // Deepest first, each game object after its own component, the root last; each object
    // is told with the ID it had, after it left the map.
    const std::vector<std::string> unregistered = {"component", "GC", "component", "C",
                                                   "component", "C2", "component", "P"};
    EXPECT_EQ(g_UnregisteredNames, unregistered);

    // Without a callback the walk calls nothing.
    g_DestroyedHookCalls.clear();
    DestroyObjectHighLevel(Empty("alone"));
    EXPECT_TRUE(g_DestroyedHookCalls.empty());
}

TEST_F(DestroyTest, DestroyingTwiceFromDestroyCallback) {
    GameObject* go = Empty();
    auto* component = static_cast<TestComponent*>(AddRaw(*go, kMeshFilter));
    // Destroys the owner from inside the component's own destruction, so the component is deleted
    // before the outer call gets to continue.
    component->onWillDestroy = [&] { DestroyObjectHighLevel(go); };
    const int id = component->GetInstanceID();
    const int goID = go->GetInstanceID();
    DestroyObjectHighLevel(component);
    // WillDestroyComponent ran; the game object was destroyed from inside it, so the outer
    // destruction stops silently.
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(goID), nullptr);
    EXPECT_EQ(CountLogs("Component Removing internal failure"), 0);
}

TEST_F(DestroyTest, AssetsAndAssetBundles) {
    Object* material = CreateObjectFromClassID(kMaterial, 0, kMemBaseObject, kCreateObjectDefault);
    const int id = material->GetInstanceID();
    DestroyObjectHighLevel(material);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    Object* bundle = CreateObjectFromClassID(kAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    // The refused destroy leaves the bundle alive, so unlike the material it is handed to Track.
    Track(bundle);
    DestroyObjectHighLevel(bundle);
    EXPECT_EQ(CountLogs("Destroying AssetBundle directly is not permitted.\nUse "
                        "AssetBundle.UnloadBundle to destroy an asset bundle."),
              1);
    EXPECT_NE(FindObjectByInstanceIDNoLock(bundle->GetInstanceID()), nullptr);
}

TEST_F(DestroyTest, RemovalCheckDirectly) {
    GameObject* go = Empty();
    AddComponent(*go, ID("HingeJoint"), nullptr, &error);
    // Filled beforehand to show that a successful check clears the text and does not merely leave
    // it alone.
    std::string text = "stale";
    EXPECT_TRUE(CheckCanRemoveComponent(*go->QueryComponentExactClass(ID("HingeJoint")), &text));
    EXPECT_TRUE(text.empty());
    GameObject* loose = Empty("L");
    Component* detached = AddRaw(*loose, kMeshFilter);
    // Only detaches the component, which stays alive and is used below. Index 1 is the mesh
    // filter, after the Transform.
    loose->RemoveComponentAtIndex(1);
    // A component without a game object fails the removal check, yet the destroy that follows
    // still deletes it. The trace then shows a dash in place of the object's name.
    EXPECT_FALSE(CheckCanRemoveComponent(*detached, &text));
    DestroyObjectHighLevel(detached); // no game object: deleted plainly
    EXPECT_EQ(CountTrace("willdestroy -/33"), 1);
}

} // namespace
