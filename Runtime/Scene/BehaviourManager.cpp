/*
 * Keeps behaviours in circular intrusive lists, two per execution order: AddBehaviour puts a node
 * in the second list, and CommonUpdate merges those into the first, then calls each owner. Four
 * managers share this walk, each with lists of its own. They live in g_Managers from
 * CreateBehaviourManagers until DestroyBehaviourManagers.
 */
#include "Scene/BehaviourManager.h"

#include "Scene/Behaviour.h"

#include <cstdlib>

// A null prev marks an unlinked node, so a second removal does nothing and returns null.
ListNode* ListNode::RemoveFromList() {
    ListNode* oldPrev = prev;
    if (prev != nullptr) {
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
    return oldPrev;
}

void BehaviourManagerList::PushBack(ListNode& node) {
    // A node can be in one list at a time; unlinking first turns this into a move for a node that
    // is already linked.
    node.RemoveFromList();
    node.prev = head.prev;
    node.next = &head;
    head.prev->next = &node;
    head.prev = &node;
}

void BehaviourManagerList::SwapContents(BehaviourManagerList& other) {
    // Everything is read before either head is written. An empty list points at its own head,
    // which the other list must not adopt, so the receiving head is made empty instead.
    const bool thisEmpty = Empty();
    const bool otherEmpty = other.Empty();
    ListNode* thisFirst = head.next;
    ListNode* thisLast = head.prev;
    ListNode* otherFirst = other.head.next;
    ListNode* otherLast = other.head.prev;
    auto adopt = [](ListNode& into, bool empty, ListNode* first, ListNode* last) {
        if (empty) {
            into.next = into.prev = &into;
            return;
        }
        into.next = first;
        into.prev = last;
        first->prev = &into;
        last->next = &into;
    };
    adopt(head, otherEmpty, otherFirst, otherLast);
    adopt(other.head, thisEmpty, thisFirst, thisLast);
}

// Relinks only the ends, so the cost does not depend on the length; other is left empty but
// usable.
void BehaviourManagerList::SpliceBack(BehaviourManagerList& other) {
    if (other.Empty())
        return;
    ListNode* first = other.head.next;
    ListNode* last = other.head.prev;
    first->prev = head.prev;
    head.prev->next = first;
    last->next = &head;
    head.prev = last;
    other.head.next = other.head.prev = &other.head;
}

BaseBehaviourManager::~BaseBehaviourManager() {
    // The nodes belong to their behaviours; only the heads are ours. Nodes still linked
    // are detached so that they do not point at freed heads.
    for (auto& entry : m_Lists) {
        for (BehaviourManagerList* list : {entry.second.first, entry.second.second}) {
            while (!list->Empty())
                list->head.next->RemoveFromList();
            delete list;
        }
    }
    m_Lists.clear();
}

// A node added during a run waits in the second list, so its call comes only after the next
// IntegrateLists.
void BaseBehaviourManager::AddBehaviour(ListNode& node, int executionOrder) {
    auto it = m_Lists.find(executionOrder);
    if (it == m_Lists.end())
        it = m_Lists
                 .emplace(executionOrder,
                          std::make_pair(new BehaviourManagerList(), new BehaviourManagerList()))
                 .first;
    it->second.second->PushBack(node);
}

void BaseBehaviourManager::IntegrateLists() {
    for (auto& entry : m_Lists)
        entry.second.first->SpliceBack(*entry.second.second);
}

void BaseBehaviourManager::CommonUpdate(Call call) {
    IntegrateLists();
    // Orders inserted during the run are visited when they sort later (map iterators stay
    // valid across insertion).
    for (auto it = m_Lists.begin(); it != m_Lists.end(); ++it) {
        BehaviourManagerList& active = *it->second.first;
        // The nodes move to a temporary head, and each goes back to active before its call. A
        // callback may therefore unlink its own node or one not yet visited: with A, B, C and A
        // removing B, the next one taken is C, since the loop rereads the front each time.
        BehaviourManagerList pending;
        active.SwapContents(pending);
        while (!pending.Empty()) {
            ListNode& node = *pending.head.next;
            active.PushBack(node);
            call(*node.owner);
        }
        // Anything still linked to the stack head is detached before it goes away.
        while (!pending.Empty())
            pending.head.next->RemoveFromList();
    }
}

void BehaviourManager::Update() {
    CommonUpdate([](Behaviour& b) { b.Update(); });
}
void FixedBehaviourManager::Update() {
    CommonUpdate([](Behaviour& b) { b.FixedUpdate(); });
}
void LateBehaviourManager::Update() {
    CommonUpdate([](Behaviour& b) { b.LateUpdate(); });
}
void UpdateManager::Update() {
    CommonUpdate([](Behaviour& b) { b.Update(); });
}

namespace {
BaseBehaviourManager* g_Managers[4] = {};

BaseBehaviourManager& Manager(int index) {
    if (g_Managers[index] == nullptr)
        std::abort(); // used before the Behaviour class was initialised
    return *g_Managers[index];
}
} // namespace

void CreateBehaviourManagers() {
    if (g_Managers[0] != nullptr)
        return;
    g_Managers[0] = new BehaviourManager();
    g_Managers[1] = new FixedBehaviourManager();
    g_Managers[2] = new LateBehaviourManager();
    g_Managers[3] = new UpdateManager();
}

void DestroyBehaviourManagers() {
    // Clearing the slots lets CreateBehaviourManagers, which tests slot 0, build them again.
    for (BaseBehaviourManager*& manager : g_Managers) {
        delete manager;
        manager = nullptr;
    }
}

BaseBehaviourManager& GetBehaviourManager() {
    return Manager(0);
}
BaseBehaviourManager& GetFixedBehaviourManager() {
    return Manager(1);
}
BaseBehaviourManager& GetLateBehaviourManager() {
    return Manager(2);
}
BaseBehaviourManager& GetUpdateManager() {
    return Manager(3);
}
