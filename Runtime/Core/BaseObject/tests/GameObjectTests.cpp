/*
 * Exercises a GameObject through its whole life: component queries, adding and removing,
 * activation along the transform hierarchy, tag lists, layers, and the repair of damaged component
 * lists. Objects are built by MakeGameObject from a list of class IDs, and the test components
 * write the calls they receive into CallTrace() as text that is compared exactly, order included.
 * Setup also produces such calls, so a test clears the trace just before the step it looks at.
 * Error paths are checked by counting captured log texts.
 */
#include "TestWorld.h"

#include "Core/BaseObject/EngineMessages.h"

#include <gtest/gtest.h>

namespace {

using GameObjectTest = ObjectWorldTest;

// Walks the circular list from the node after the head until it comes back to the head. The head
// is only the end marker and its owner is never read, so a list whose head points to itself gives
// false.
bool InList(const ActiveGameObjectList& list, const GameObject* go) {
    for (const ActiveGameObjectNode* n = list.head.next; n != &list.head; n = n->next)
        if (n->owner == go)
            return true;
    return false;
}

TEST_F(GameObjectTest, QueriesOnAnEmptyGameObject) {
    // The last argument decides whether the object is activated; false leaves it inactive.
    GameObject* go = MakeGameObject("empty", {}, false);
    EXPECT_EQ(go->GetTransformComponent(), nullptr);
    EXPECT_EQ(go->QueryComponentOfClass(ClassID_Component), nullptr);
    EXPECT_EQ(go->QueryComponentExactClass(20), nullptr);
    EXPECT_EQ(go->CountDerivedComponents(ClassID_Component), 0);
    // A null component is answered like one that is not in the list, with -1.
    EXPECT_EQ(go->GetComponentIndex(nullptr), -1);
    EXPECT_EQ(go->FindConflictingComponent(20), nullptr);
}

TEST_F(GameObjectTest, ComponentsKeepTheirOrderThroughAddAndRemove) {
    GameObject* go = MakeGameObject("go", {4, 20, 65, 135, 114}, false);
    ASSERT_EQ(go->GetComponentCount(), 5);
    Component* camera = go->GetComponentAtIndex(1);
    Component* box = go->GetComponentAtIndex(2);
    EXPECT_EQ(go->QueryComponentOfClass(56), box); // first collider in list order
    EXPECT_EQ(go->QueryComponentExactClass(135), go->GetComponentAtIndex(3));
    EXPECT_EQ(go->QueryComponentOfClass(ClassID_Behaviour), camera);
    // Classes 65 and 135 both derive from 56, so the derived count is 2, while the exact query
    // above matches 135 alone.
    EXPECT_EQ(go->CountDerivedComponents(56), 2);
    EXPECT_EQ(go->CountDerivedComponents(ClassID_Component), 5);
    EXPECT_EQ(go->GetTransformComponent(), go->GetComponentAtIndex(0));
    EXPECT_EQ(camera->GetGameObjectPtr(), go);
    EXPECT_STREQ(camera->GetName(), "go");

    // Removing closes the gap and keeps the order instead of moving the last entry into the hole:
    // box goes from index 2 to index 1. The camera is only detached, so the pointer to it can
    // still be used below.
    go->RemoveComponentAtIndex(1);
    EXPECT_EQ(camera->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(camera->GetName(), "Camera"); // detached: the class name
    ASSERT_EQ(go->GetComponentCount(), 4);
    const int expected[] = {4, 65, 135, 114};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(go->GetComponentClassIDAtIndex(i), expected[i]);
    EXPECT_EQ(go->GetComponentIndex(box), 1);
    EXPECT_EQ(go->GetComponentIndex(camera), -1);
}

TEST_F(GameObjectTest, AddingAComponentAwakesItAndAnnouncesIt) {
    GameObject* active = MakeGameObject("a", {4, 33}, true);
    // Building the object has already awakened its own components; those entries would otherwise
    // come first in the comparison below.
    CallTrace().clear();
    auto* camera = static_cast<Component*>(
        CreateObjectFromClassID(20, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(camera);
    // Set before the component is added, so that the check below can tell that adding copies the
    // object's hide flags to the component.
    active->SetHideFlags(kHideInHierarchy);
    active->AddComponentInternal(camera);
    EXPECT_EQ(camera->GetHideFlags(), unsigned(kHideInHierarchy));
    // An awake entry is object name, class ID and awake mode: 8 on an active object, 0 on an
    // inactive one. The new component is awakened before the others hear of it, so a handler of
    // OnDidAddComponent meets a component that is already set up.
    EXPECT_EQ(CallTrace(),
              (std::vector<std::string>{"awake a/20 8", "msg a/33 OnDidAddComponent"}));

    GameObject* inactive = MakeGameObject("i", {4}, false);
    CallTrace().clear();
    auto* light = static_cast<Component*>(
        CreateObjectFromClassID(108, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(light);
    inactive->AddComponentInternal(light);
    // A component added to an inactive object is awakened too, only with mode 0.
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"awake i/108 0"}));
}

TEST_F(GameObjectTest, SupportFlagsAreTheUnionAndChangesAreAnnounced) {
    GameObject* go = MakeGameObject("go", {4, 20}, false);
    auto* camera = static_cast<TestComponentBase*>(go->GetComponentAtIndex(1));
    camera->support = kTransformChangedMessage | kHasOnAnimatorIK;
    CallTrace().clear();
    go->UpdateComponentSupportFlags();
    // The two flags are 8 and 128, so the trace shows their union as 136. The whole mask goes to
    // every component of the object, including the transform, which contributed nothing to it.
    EXPECT_EQ(go->GetSupportedMessages(), 8u | 128u);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"flags go/4 136", "flags go/20 136"}));
    CallTrace().clear();
    go->UpdateComponentSupportFlags(); // unchanged: nobody is told
    EXPECT_TRUE(CallTrace().empty());
    // From here on the object supports nothing, although the camera's own flags are still set: the
    // next update yields 0 instead of 136.
    go->MarkBeingDestroyed();
    go->UpdateComponentSupportFlags();
    EXPECT_EQ(go->GetSupportedMessages(), 0u);
    // The trace was empty before MarkBeingDestroyed, so its first entry shows that the first
    // component in the list is the first to be told.
    EXPECT_EQ(CallTrace().front(), "willdestroy go/4");
}

TEST_F(GameObjectTest, ActivatingUnderAnInactiveParentWaitsForTheParent) {
    GameObject* parent = MakeGameObject("parent", {4, 20}, false);
    GameObject* child = MakeGameObject("child", {4, 20}, false);
    SetParent(child, parent);
    CallTrace().clear();
    // An object's own active flag and its state in the hierarchy are separate. Activating sets the
    // first, but as long as the parent is inactive no component is awakened and the object is not
    // linked into an active list.
    child->Activate();
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(CallTrace().empty());
    EXPECT_FALSE(child->GetActiveNode().IsLinked());

    // Activating the parent also reaches the child, because the child's own flag was set earlier.
    parent->Activate();
    EXPECT_TRUE(child->IsActiveInHierarchy());
    // Children are queued before their parents; each object's components in list order.
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"awake child/4 8", "awake child/20 8",
                                                     "awake parent/4 8", "awake parent/20 8"}));
    EXPECT_TRUE(InList(GetActiveGameObjectList()->untagged, child));
    EXPECT_TRUE(InList(GetActiveGameObjectList()->untagged, parent));
}

TEST_F(GameObjectTest, DeactivationNotifiesDeepestDescendantsFirst) {
    GameObject* root = MakeGameObject("root", {4, 20});
    GameObject* mid = MakeGameObject("mid", {4, 65});
    GameObject* leaf = MakeGameObject("leaf", {4, 114});
    // This child is inactive itself and must not show up in the trace when its parent is
    // deactivated.
    GameObject* off = MakeGameObject("off", {4, 20}, false);
    SetParent(mid, root);
    SetParent(leaf, mid);
    SetParent(off, root);
    CallTrace().clear();
    // The reason is handed to every component that is told; it is the 3 at the end of each entry.
    root->Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_EQ(CallTrace(),
              (std::vector<std::string>{"deactivate leaf/4 3", "deactivate leaf/114 3",
                                        "deactivate mid/4 3", "deactivate mid/65 3",
                                        "deactivate root/4 3", "deactivate root/20 3"}));
    // Only the state in the hierarchy changes for descendants. Their own active flag stays set,
    // which keeps them apart from objects that were switched off themselves.
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    EXPECT_TRUE(leaf->IsSelfActive());
    EXPECT_FALSE(InList(GetActiveGameObjectList()->untagged, leaf));
}

TEST_F(GameObjectTest, ReenteringTheWalkIsRefusedAndLogged) {
    GameObject* go = MakeGameObject("go", {4, 20});
    auto* camera = static_cast<TestComponentBase*>(go->GetComponentAtIndex(1));
    // Runs while SetActive(false) is still notifying the components, so this Activate call enters
    // the walk a second time.
    camera->onDeactivate = [go] { go->Activate(); };
    go->SetActive(false);
    EXPECT_EQ(CountLogs("GameObject is already being activated or deactivated."), 1);
    EXPECT_EQ(CapturedLogs().back().instanceID, go->GetInstanceID());
    // The refused call still leaves the object's own flag set, although the walk did not happen.
    // The two states therefore disagree afterwards: active by itself, inactive in the hierarchy.
    EXPECT_TRUE(go->IsSelfActive());
    EXPECT_FALSE(go->IsActiveInHierarchy());
    // Cleared so that a later deactivation, for instance when the object is torn down, does not
    // call Activate again.
    camera->onDeactivate = nullptr;
}

TEST_F(GameObjectTest, PersistentObjectsAreNeverActiveInHierarchy) {
    GameObject* go = MakeGameObject("prefab", {4}, false);
    go->SetIsPersistent(true);
    go->Activate();
    EXPECT_FALSE(go->IsActiveInHierarchy());
    go->SetIsPersistent(false);
}

TEST_F(GameObjectTest, TaggedObjectsGoToTheTaggedList) {
    GameObject* go = MakeGameObject("cam", {4});
    EXPECT_TRUE(InList(GetActiveGameObjectList()->untagged, go));
    // Changing the tag of an active object moves it between the two lists at once; it is never
    // left in both.
    go->SetTag(5);
    EXPECT_TRUE(InList(GetActiveGameObjectList()->tagged, go));
    EXPECT_FALSE(InList(GetActiveGameObjectList()->untagged, go));
    go->SetActive(false);
    EXPECT_FALSE(InList(GetActiveGameObjectList()->tagged, go));
}

TEST_F(GameObjectTest, SetLayerChecksTheRangeAndAlwaysAnnounces) {
    GameObject* go = MakeGameObject("go", {4, 65});
    // A known layer other than the rejected one, so that the check below can tell that the failed
    // call changed nothing.
    go->SetLayer(3);
    CallTrace().clear();
    // 32 is the first value above the range 0 to 31. The call logs once, keeps layer 3 and sends
    // no message.
    go->SetLayer(32);
    EXPECT_EQ(go->GetLayer(), 3);
    EXPECT_EQ(CountLogs("A game object can only be in one layer. The layer needs to be in the "
                        "range [0...31]"),
              1);
    EXPECT_TRUE(CallTrace().empty());
    // The layer is already 3, yet the message is sent again: handlers cannot take OnLayersChanged
    // as proof of a different value.
    go->SetLayer(3);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"msg go/65 OnLayersChanged"}));
}

TEST_F(GameObjectTest, EnsureTransformAddsAMissingTransformAndMovesItFirst) {
    GameObject* go = MakeGameObject("go", {20, 65, 135}, false);
    go->EnsureTransform(false, false);
    EXPECT_EQ(CountLogs("Transform component could not be found on game object. Adding one!"), 1);
    ASSERT_EQ(go->GetComponentCount(), 4);
    // The new transform is appended, giving 20, 65, 135, 4, and then swapped with the first entry.
    // Unlike removal, this does not keep the order of the remaining components.
    const int expected[] = {4, 65, 135, 20}; // the old first takes the transform's last place
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(go->GetComponentClassIDAtIndex(i), expected[i]);
}

TEST_F(GameObjectTest, EnsureTransformKeepsTheRectTransformAndMergesWithValues) {
    GameObject* parent = MakeGameObject("parent", {4}, false);
    // Two transforms on one object, 4 and 224, with neither of them first in the list.
    GameObject* go = MakeGameObject("go", {20, 4, 224}, false);
    GameObject* child = MakeGameObject("child", {4}, false);
    SetParent(go, parent);
    SetParent(child, go);
    auto* rect = static_cast<TestTransform*>(go->GetComponentAtIndex(2));
    CallTrace().clear();
    go->EnsureTransform(false, false);
    // The plain transform is merged into the rect transform, and as the kinds differ its values
    // are copied along.
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"merge 4->224 copy"}));
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentAtIndex(0), rect);
    // The links must be moved on both sides: the rect knows its parent, the parent lists the rect
    // exactly once with no entry left for the removed transform, and the child points to the rect.
    EXPECT_EQ(rect->parent, TransformOf(parent));
    EXPECT_EQ(TransformOf(parent)->children, std::vector<TestTransform*>{rect});
    EXPECT_EQ(TransformOf(child)->parent, rect);
}

TEST_F(GameObjectTest, EnsureTransformMergesSameKindWithoutValuesUnlessPersistent) {
    GameObject* go = MakeGameObject("go", {4, 20, 4}, false);
    go->SetIsPersistent(true);
    go->EnsureTransform(false, false);
    EXPECT_EQ(go->GetComponentCount(), 3); // persistent: untouched
    go->SetIsPersistent(false);
    CallTrace().clear();
    go->EnsureTransform(false, false);
    // Without the word copy: two transforms of the same class are merged, but the values of the
    // removed one are dropped.
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"merge 4->4"}));
    EXPECT_EQ(go->GetComponentCount(), 2);
}

TEST_F(GameObjectTest, CheckConsistencyRepairsTheComponentList) {
    GameObject* go = MakeGameObject("go", {4, 20, 65}, false);
    GameObject* other = MakeGameObject("other", {4}, false);
    auto* box = go->GetComponentAtIndex(2);
    auto* camera = go->GetComponentAtIndex(1);
    // Three kinds of damage at once: a component that belongs to another object, one whose owner
    // link is null, and a list entry whose object does not exist. The first and the last are
    // removed, the second is repaired.
    box->SetGameObjectInternal(other);      // foreign component
    camera->SetGameObjectInternal(nullptr); // broken owner link
    go->ResizeComponentList(4);
    ComponentPair& missing = go->GetComponentPairAtIndex(3);
    missing.classID = 135;
    missing.component.SetInstanceID(5550); // neither in memory nor in a file
    go->CheckConsistency();
    // No object exists for this entry, so the class name in the log can only come from the class
    // ID kept in the pair.
    EXPECT_EQ(CountLogs("Component SphereCollider could not be loaded when loading game object. "
                        "Cleaning up!"),
              1);
    EXPECT_EQ(CountLogs("Failed to load component (BoxCollider)! Removing it!"), 1);
    EXPECT_EQ(CountLogs("Component (Camera) has a broken GameObject reference. Fixing!"), 1);
    // The foreign component is not destroyed when it is taken off the list, it only gets these
    // hide flags.
    EXPECT_EQ(box->GetHideFlags(), unsigned(kHideAndDontSave));
    // Four entries went in and two were removed, which leaves the transform and the camera.
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(camera->GetGameObjectPtr(), go);
}

TEST_F(GameObjectTest, ComponentCheckConsistencyReattaches) {
    GameObject* go = MakeGameObject("go", {4}, true);
    auto* camera = static_cast<Component*>(
        CreateObjectFromClassID(20, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(camera);
    // Only half of the link: the camera points to the object, but the object's component list does
    // not hold the camera.
    camera->SetGameObjectInternal(go);
    camera->CheckConsistency();
    EXPECT_EQ(
        CountLogs("CheckConsistency: GameObject does not reference component Camera. Fixing."), 1);
    // The component is appended, behind the transform at index 0.
    EXPECT_EQ(go->GetComponentIndex(camera), 1);
}

TEST_F(GameObjectTest, LinksHeldAsInstanceIDsResolveOnFirstUse) {
    GameObject* go = MakeGameObject("go", {4, 20}, false);
    Component* camera = go->GetComponentAtIndex(1);
    ComponentPair& pair = go->GetComponentPairAtIndex(1);
    // Storing an instance ID turns the link back into an unresolved one, even though the camera is
    // in memory.
    pair.component.SetInstanceID(camera->GetInstanceID());
    EXPECT_FALSE(pair.component.IsResolved());
    // The class ID stored in the pair is enough for counting. The query below has to return a
    // pointer, so it resolves the link and leaves it resolved.
    EXPECT_EQ(go->CountDerivedComponents(20), 1); // counting resolves nothing
    EXPECT_FALSE(pair.component.IsResolved());
    EXPECT_EQ(go->QueryComponentExactClass(20), camera);
    EXPECT_TRUE(pair.component.IsResolved());
    EXPECT_TRUE(GetPlayStateFlag());
}

} // namespace
