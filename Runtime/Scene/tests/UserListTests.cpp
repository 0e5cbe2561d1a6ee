// User lists: node and list links stay reciprocal through attach, detach, clear and
// notification, with real components as owners.
#include "SceneTestWorld.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Scene/UserList.h"

#include <memory>

namespace {

// Checks both invariants of a list: node entries point back at their index, list
// entries at the reciprocal entry.
void ExpectConsistent(const UserList& list) {
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        const UserList::Entry& e = list[i];
        if (e.backIndex == -1) {
            const auto* node = static_cast<const UserListNode*>(e.target);
            EXPECT_EQ(node->GetList(), &list);
            EXPECT_EQ(node->GetIndex(), static_cast<int>(i));
        } else {
            const auto* other = static_cast<const UserList*>(e.target);
            ASSERT_LT(static_cast<std::uint32_t>(e.backIndex), other->size());
            const UserList::Entry& back = (*other)[static_cast<std::uint32_t>(e.backIndex)];
            EXPECT_EQ(back.target, &list);
            EXPECT_EQ(back.backIndex, static_cast<int>(i));
        }
    }
}

class UserListTest : public SceneTest {};

TEST_F(UserListTest, MovingANodeRepairsTheEntryMovedIntoItsSlot) {
    UserList a(nullptr), b(nullptr);
    UserListNode n0(nullptr), n1(nullptr), n2(nullptr);
    a.AddUser(n0);
    a.AddUser(n1);
    a.AddUser(n2);
    b.AddUser(n0);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(n2.GetIndex(), 0);
    EXPECT_EQ(n0.GetList(), &b);
    EXPECT_EQ(n0.GetIndex(), 0);
    ExpectConsistent(a);
    ExpectConsistent(b);
    // Re-attaching to the same list moves the node to the end.
    a.AddUser(n2);
    EXPECT_EQ(n1.GetIndex(), 0);
    EXPECT_EQ(n2.GetIndex(), 1);
    // Removing the last entry only shrinks the list.
    n2.Clear();
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(n1.GetIndex(), 0);
    n2.Clear(); // not attached: nothing
    ExpectConsistent(a);
}

TEST_F(UserListTest, ClearingALinkedListRepairsTheOtherSide) {
    UserList a(nullptr), b(nullptr), c(nullptr);
    UserListNode node(nullptr);
    b.AddDependency(c); // b[0] <-> c[0]
    b.AddDependency(a); // b[1] <-> a[0]
    b.AddUser(node);    // b[2]
    c.AddDependency(b); // c[1] <-> b[3]
    a.AddDependency(b); // linking the same two lists again makes a second pair
    ExpectConsistent(b);
    ExpectConsistent(c);
    c.Clear();
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(b.size(), 3u); // both c entries gone; a's second entry moved into slot 0
    EXPECT_EQ(node.GetIndex(), 2);
    EXPECT_EQ(a.size(), 2u);
    ExpectConsistent(b);
    ExpectConsistent(a);
    b.Clear();
    EXPECT_FALSE(node.IsInList());
    EXPECT_EQ(node.GetIndex(), -1);
    EXPECT_EQ(b.size(), 0u);
}

TEST_F(UserListTest, SendMessageReachesEveryEntryOwnerThatHandlesIt) {
    GameObject* go = MakeObject("owner", {Transform::kClassID, kBoxCollider});
    Component* collider = go->QueryComponentOfClass(kBoxCollider);
    std::vector<std::unique_ptr<UserListNode>> nodes;
    UserList list(nullptr);
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(std::make_unique<UserListNode>(collider));
        list.AddUser(*nodes.back());
    }
    UserList linked(collider);
    list.AddDependency(linked);
    Trace().clear();
    list.SendMessage(EngineMessages::kOnTransformParentChanged);
    EXPECT_EQ(CountTrace("owner OnTransformParentChanged"), 5);

    // A detached node is no longer notified.
    Trace().clear();
    nodes[1]->Clear();
    list.SendMessage(EngineMessages::kOnTransformParentChanged);
    EXPECT_EQ(CountTrace("owner OnTransformParentChanged"), 4);
    // A message the class does not handle reaches nobody.
    Trace().clear();
    list.SendMessage(EngineMessages::kOnBecameVisible);
    EXPECT_TRUE(Trace().empty());
}

} // namespace
