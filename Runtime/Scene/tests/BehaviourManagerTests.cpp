// Enabled state of behaviours and the manager runs, with additions and removals during
// a run. Camera (class 20) stands in for any concrete behaviour.
#include "SceneTestWorld.h"

namespace {

class BehaviourManagerTest : public SceneTest {
protected:
    // The tag, log, order and enabled flag are set before the component is attached, so they are
    // in place when attaching registers the behaviour: the first test finds it in the manager
    // straight after this call. Without a game object passed in, each behaviour gets one of its
    // own, named after the tag.
    TestBehaviour* Make(const std::string& tag, int order, bool enabled = true,
                        GameObject* go = nullptr) {
        if (go == nullptr)
            go = MakeObject(tag, {Transform::kClassID});
        auto* b = static_cast<TestBehaviour*>(
            CreateObjectFromClassID(kCamera, 0, kMemBaseObject, kCreateObjectDefault));
        b->tag = tag;
        b->log = &calls;
        b->executionOrder = order;
        b->SetEnabledFlagInternal(enabled);
        go->AddComponentInternal(b);
        return b;
    }
    // Behaviours made by Make write here through a raw pointer, so one vector records the sequence
    // across the three managers.
    std::vector<std::string> calls;
};

TEST_F(BehaviourManagerTest, RegisteredExactlyWhileEnabledAndActive) {
    TestBehaviour* b = Make("b", 0);
    EXPECT_TRUE(b->IsAddedToManager());
    b->SetEnabled(true); // unchanged: nothing happens
    EXPECT_TRUE(b->IsAddedToManager());
    b->SetEnabled(false);
    EXPECT_FALSE(b->IsAddedToManager());
    GameObject* go = b->GetGameObjectPtr();
    go->Deactivate(kNormalDeactivate);
    b->SetEnabled(true); // inactive object: only the flag is stored
    EXPECT_TRUE(b->GetEnabled());
    EXPECT_FALSE(b->IsAddedToManager());
    // Activation alone registers the behaviour, from the enabled flag stored while the object was
    // inactive.
    go->Activate();
    EXPECT_TRUE(b->IsAddedToManager());
    go->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(b->IsAddedToManager());
    // The log must still be empty after this run, which also shows that none of the earlier
    // enabling or activating called an update.
    GetBehaviourManager().Update();
    EXPECT_TRUE(calls.empty());
}

// Orders 0, -1, 0, 5 are added in that sequence. Sorting by order gives -1, 0, 0, 5, and the tie
// at 0 keeps a0 before c0 because a0 was added first. The three managers must agree on this.
TEST_F(BehaviourManagerTest, OrderThenAdditionOrder) {
    Make("a0", 0);
    Make("b-1", -1);
    Make("c0", 0);
    Make("d5", 5);
    GetBehaviourManager().Update();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    const std::vector<std::string> expected = {"update b-1", "update a0", "update c0", "update d5",
                                               "fixed b-1",  "fixed a0",  "fixed c0",  "fixed d5",
                                               "late b-1",   "late a0",   "late c0",   "late d5"};
    EXPECT_EQ(calls, expected);
}

TEST_F(BehaviourManagerTest, AddedDuringRunWaitsForNextRun) {
    TestBehaviour* first = Make("first", 0);
    TestBehaviour* added = nullptr;
    first->onUpdate = [&] {
        // The null check makes the addition happen once; the second run would otherwise create
        // another behaviour.
        if (added == nullptr)
            added = Make("late-order", 100); // a later order, new during this run
    };
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update first"}));
    calls.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update first", "update late-order"}));
}

// The three share order 0, so they run as added: the killer is called while the victim is still
// ahead of it. The third shows that the run carries on past the removed entry.
TEST_F(BehaviourManagerTest, RemovedBeforeReachedIsNotCalled) {
    TestBehaviour* killer = Make("killer", 0);
    TestBehaviour* victim = Make("victim", 0);
    TestBehaviour* third = Make("third", 0);
    killer->onUpdate = [&] { victim->SetEnabled(false); };
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update killer", "update third"}));
    (void)third;
}

TEST_F(BehaviourManagerTest, DestroyedDuringRunIsNotCalled) {
    TestBehaviour* killer = Make("killer", 0);
    Make("victim", 0);
    killer->onUpdate = [&] {
        std::vector<Object*> found;
        // The matches are collected into a vector first, so destroying one inside the loop does
        // not disturb the search.
        FindObjectsOfClass(kCamera, &found, true);
        for (Object* o : found)
            if (static_cast<TestBehaviour*>(o)->tag == "victim") {
                GameObject* go = static_cast<Component*>(o)->GetGameObjectPtr();
                // The component is detached before it is destroyed, so the game object keeps no
                // pointer to a deleted component.
                go->RemoveComponentAtIndex(go->GetComponentIndex(static_cast<Component*>(o)));
                DestroySingleObject(o);
            }
    };
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update killer"}));
}

TEST_F(BehaviourManagerTest, SelfRemoveAndReaddIsCalledNextRunOnly) {
    TestBehaviour* b = Make("self", 0);
    Make("other", 0);
    int runs = 0;
    b->onUpdate = [&] {
        // Only the first call toggles the flag. Adding again puts the behaviour behind "other"
        // within order 0, which is why the second run expects "other" first, and the first run
        // must not reach the new entry.
        if (runs++ == 0) {
            b->SetEnabled(false);
            b->SetEnabled(true);
        }
    };
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update self", "update other"}));
    calls.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"update other", "update self"}));
}

TEST_F(BehaviourManagerTest, EmptyOrdersStayInTheMap) {
    TestBehaviour* b = Make("b", 42);
    // The count is taken while order 42 has its behaviour. Disabling empties that order, and a run
    // over the empty list must not drop its entry.
    const std::size_t orders = GetBehaviourManager().GetOrderCount();
    b->SetEnabled(false);
    GetBehaviourManager().Update();
    EXPECT_EQ(GetBehaviourManager().GetOrderCount(), orders);
}

TEST_F(BehaviourManagerTest, ManagersAreCreatedByClassInitialisation) {
    // A pointer dynamic_cast gives null for a wrong type, so this checks that each accessor
    // returns the manager of its own kind.
    EXPECT_NE(dynamic_cast<BehaviourManager*>(&GetBehaviourManager()), nullptr);
    EXPECT_NE(dynamic_cast<FixedBehaviourManager*>(&GetFixedBehaviourManager()), nullptr);
    EXPECT_NE(dynamic_cast<LateBehaviourManager*>(&GetLateBehaviourManager()), nullptr);
    EXPECT_NE(dynamic_cast<UpdateManager*>(&GetUpdateManager()), nullptr);
    EXPECT_TRUE(FindClassRecord(Behaviour::kClassID)->isAbstract);
}

// A manager that goes first leaves no node linked to its freed list heads: the behaviour that
// removes itself later would otherwise write into freed memory.
TEST_F(BehaviourManagerTest, ADestroyedManagerLeavesItsNodesUnlinked) {
    // The nodes are declared outside the inner block so that they outlive the manager and can be
    // inspected after its destructor.
    ListNode active, added, later;
    {
        BehaviourManager manager;
        manager.AddBehaviour(active, 0);
        manager.AddBehaviour(later, 5);
        manager.IntegrateLists();       // two nodes in the active lists
        manager.AddBehaviour(added, 0); // one in the list of nodes added since
        EXPECT_TRUE(active.IsInList());
        EXPECT_TRUE(added.IsInList());
    }
    for (ListNode* node : {&active, &added, &later}) {
        EXPECT_FALSE(node->IsInList());
        EXPECT_EQ(node->next, nullptr);
        EXPECT_EQ(node->RemoveFromList(), nullptr); // nothing to unlink any more
    }
}

} // namespace
