#pragma once
// The four process-wide behaviour managers. Each keeps intrusive list nodes of its
// behaviours per execution order and calls one operation on each of them per run; a run
// is safe against registration and removal from inside the calls it makes.

#include <map>
#include <utility>

class Behaviour;

// Intrusive node owned by the behaviour that contains it. A list is circular with a
// separate head; a node in no list has null links.
struct ListNode {
    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    Behaviour* owner = nullptr;

    explicit ListNode(Behaviour* behaviour = nullptr) : owner(behaviour) {}
    bool IsInList() const { return prev != nullptr; }
    // Links the neighbours to each other and clears the links; returns the old previous.
    ListNode* RemoveFromList();
};

struct BehaviourManagerList {
    ListNode head;
    BehaviourManagerList() { head.prev = head.next = &head; }
    bool Empty() const { return head.next == &head; }
    void PushBack(ListNode& node);
    // Exchanges the nodes of the two lists (the heads stay where they are).
    void SwapContents(BehaviourManagerList& other);
    // Appends all nodes of other, in order; other becomes empty.
    void SpliceBack(BehaviourManagerList& other);
};

class BaseBehaviourManager {
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    virtual ~BaseBehaviourManager();

    virtual void Update() = 0;
    void AddBehaviour(ListNode& node, int executionOrder);
    void IntegrateLists();
    // Number of execution orders ever used.
    std::size_t GetOrderCount() const { return m_Lists.size(); }

protected:
    using Call = void (*)(Behaviour&);
    void CommonUpdate(Call call);

private:
    // (active list, added since the last run) per execution order, ascending.
    std::map<int, std::pair<BehaviourManagerList*, BehaviourManagerList*>> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
class FixedBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
class LateBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
class UpdateManager : public BaseBehaviourManager {
public:
    void Update() override;
};

// Created by Behaviour's class initialisation, destroyed by its clean-up.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();
