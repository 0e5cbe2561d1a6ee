#pragma once
// User lists: which engine objects depend on an owner object. A UserListNode (embedded in a
// member) is attached to at most one UserList (embedded in the owner); two UserLists can
// also be linked so that each side sees the other. Every entry knows where its
// counterpart lives, so removal is constant time in both directions. Main thread only.

#include "Core/Containers/DynamicArray.h"

#include <cstdint>

class Object;
class UserList;
struct MessageIdentifier;

class UserListNode {
public:
    explicit UserListNode(Object* owner) : m_Owner(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Detaches the node from its list; nothing when it is not attached.
    void Clear();
    bool IsInList() const { return m_List != nullptr; }
    UserList* GetList() const { return m_List; }
    std::int32_t GetIndex() const { return m_Index; }
    Object* GetOwner() const { return m_Owner; }

private:
    friend class UserList;
    // The owner comes first, as in UserList: an entry's owner reads the same for both.
    Object* m_Owner;
    UserList* m_List = nullptr;
    std::int32_t m_Index = -1;
};

class UserList {
public:
    // One entry: a node (backIndex -1) or a linked list with the index of the reciprocal
    // entry in it.
    struct Entry {
        void* target;
        std::int32_t backIndex;
    };

    explicit UserList(Object* owner) : m_Owner(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Attaches the node, detaching it from any list first.
    void AddUser(UserListNode& node);
    // Links two lists both ways; linking the same pair twice makes two pairs of entries.
    void AddDependency(UserList& other);
    // Sends the message (no argument) to every entry's owner whose class handles it, last
    // entry first; a receiver may detach itself during the call.
    void SendMessage(const MessageIdentifier& message);
    // Detaches every entry from its other side and frees the entries.
    void Clear();
    void Reserve(std::uint32_t count) { m_Entries.Reserve(count); }
    void RemoveIndex(std::uint32_t index);

    std::uint32_t size() const { return m_Entries.size(); }
    const Entry& operator[](std::uint32_t i) const { return m_Entries[i]; }
    Object* GetOwner() const { return m_Owner; }
    // The owner of entry i's target (a node's or a list's owner).
    Object* GetEntryOwner(std::uint32_t i) const;

private:
    Object* m_Owner;
    DynamicArray<Entry> m_Entries;
};
