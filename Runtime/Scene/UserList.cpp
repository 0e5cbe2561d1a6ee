/*
 * Keeps two-way links in which each side stores the index of its counterpart. Attaching appends an
 * entry; removal fills the gap with the last one, so entry order can change and the index held by
 * the moved entry's counterpart is corrected.
 */
#include "Scene/UserList.h"

#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/Object.h"

void UserListNode::Clear() {
    if (m_List == nullptr)
        return;
    m_List->RemoveIndex(static_cast<std::uint32_t>(m_Index));
    m_List = nullptr;
    m_Index = -1;
}

Object* UserList::GetEntryOwner(std::uint32_t i) const {
    const Entry& entry = m_Entries[i];
    if (entry.backIndex == -1)
        return static_cast<UserListNode*>(entry.target)->m_Owner;
    return static_cast<UserList*>(entry.target)->m_Owner;
}

// Drops this side only; the counterpart is left to the caller. The index must be in range.
// Removing entry 1 of four moves entry 3 into slot 1 and stores 1 in its counterpart.
void UserList::RemoveIndex(std::uint32_t index) {
    const std::uint32_t last = m_Entries.size() - 1;
    if (index != last) {
        const Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.backIndex == -1)
            static_cast<UserListNode*>(moved.target)->m_Index = static_cast<std::int32_t>(index);
        else
            static_cast<UserList*>(moved.target)
                ->m_Entries[static_cast<std::uint32_t>(moved.backIndex)]
                .backIndex = static_cast<std::int32_t>(index);
    }
    m_Entries.pop_back();
}

void UserList::AddUser(UserListNode& node) {
    node.Clear();
    node.m_List = this;
    node.m_Index = static_cast<std::int32_t>(m_Entries.size());
    m_Entries.PushBack(Entry{&node, -1});
}

void UserList::AddDependency(UserList& other) {
    const std::int32_t a = static_cast<std::int32_t>(m_Entries.size());
    const std::int32_t b = static_cast<std::int32_t>(other.m_Entries.size());
    m_Entries.PushBack(Entry{&other, b});
    other.m_Entries.PushBack(Entry{this, a});
}

void UserList::Clear() {
    for (std::uint32_t i = 0; i < m_Entries.size(); ++i) {
        // Read afresh each round: if two lists are linked twice, RemoveIndex on the other one
        // rewrites the backIndex of a later entry here.
        const Entry entry = m_Entries[i];
        if (entry.backIndex == -1) {
            auto* node = static_cast<UserListNode*>(entry.target);
            node->m_List = nullptr;
            node->m_Index = -1;
        } else {
            auto* other = static_cast<UserList*>(entry.target);
            if (other != this) // a list linked to itself is simply freed below
                other->RemoveIndex(static_cast<std::uint32_t>(entry.backIndex));
        }
    }
    m_Entries.FreeAndClear();
}

void UserList::SendMessage(const MessageIdentifier& message) {
    std::uint32_t i = m_Entries.size();
    while (i > 0) {
        --i;
        MessageData data;
        if (Object* owner = GetEntryOwner(i))
            SendMessageIfHandled(*owner, message, data);
        // Going backwards, a receiver that detaches itself pulls an already visited entry into its
        // slot. The clamp keeps i within a list that shrank further.
        if (m_Entries.size() < i)
            i = m_Entries.size();
    }
}
