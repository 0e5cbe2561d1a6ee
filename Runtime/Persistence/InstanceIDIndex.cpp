/*
 * Maps 32-bit IDs to values in a flat power-of-two table searched by linear probing. Set grows the
 * table through Reserve and Rehash before SetInTable places the entry, and Find and Erase walk the
 * same probe run from Home. The load limit leaves empty slots in the table, and the probing loops
 * rely on that, since they end at a match or an empty slot. The ID equal to kFree cannot sit in a
 * slot, so it is kept in separate members but still counts in m_Size.
 */
#include "Persistence/InstanceIDIndex.h"

#include <cstring>

namespace {
// Tables are kept at most this full (numerator over 8).
constexpr size_t kMaxLoadEighths = 6;
} // namespace

void InstanceIDIndex::Rehash(size_t capacity) {
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.resize(capacity);
    // Every byte 0xff makes every id kFree.
    std::memset(static_cast<void*>(m_Slots.data()), 0xff, capacity * sizeof(Slot));
    // Restarts the count with just the entry held beside the table; SetInTable adds one for each
    // old slot it reinserts.
    m_Size = m_HasFreeKey ? 1 : 0;
    for (const Slot& slot : old)
        if (slot.id != kFree)
            SetInTable(slot.id, slot.value);
}

void InstanceIDIndex::Reserve(size_t count) {
    size_t capacity = m_Slots.empty() ? 16 : m_Slots.size();
    // With 16 slots, 12 entries still fit (96 against 96), while 13 give 104 and double the
    // capacity to 32. Doubling keeps the power of two that the index masks need.
    while (count * 8 > capacity * kMaxLoadEighths)
        capacity *= 2;
    if (capacity != m_Slots.size())
        Rehash(capacity);
}

void InstanceIDIndex::Set(int32_t id, uint32_t value) {
    if (id == kFree) {
        m_Size += m_HasFreeKey ? 0 : 1;
        m_HasFreeKey = true;
        m_FreeKeyValue = value;
        return;
    }
    if ((m_Size + 1) * 8 > m_Slots.size() * kMaxLoadEighths)
        Reserve(m_Size + 1);
    SetInTable(id, value);
}

void InstanceIDIndex::SetInTable(int32_t id, uint32_t value) {
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Slot& slot = m_Slots[i];
        if (slot.id == kFree) {
            slot = Slot{id, value};
            ++m_Size;
            return;
        }
        if (slot.id == id) {
            slot.value = value;
            return;
        }
    }
}

uint32_t* InstanceIDIndex::Find(int32_t id) {
    if (id == kFree)
        return m_HasFreeKey ? &m_FreeKeyValue : nullptr;
    if (m_Size == 0 || m_Slots.empty())
        return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Slot& slot = m_Slots[i];
        if (slot.id == kFree)
            return nullptr;
        if (slot.id == id)
            return &slot.value;
    }
}

bool InstanceIDIndex::Erase(int32_t id) {
    if (id == kFree) {
        if (!m_HasFreeKey)
            return false;
        m_HasFreeKey = false;
        --m_Size;
        return true;
    }
    if (m_Size == 0 || m_Slots.empty())
        return false;
    const size_t mask = m_Slots.size() - 1;
    size_t hole = Home(id);
    while (true) {
        if (m_Slots[hole].id == kFree)
            return false;
        if (m_Slots[hole].id == id)
            break;
        hole = (hole + 1) & mask;
    }
    // Backward shift: move each later entry of the run into the hole when its home does not
    // lie cyclically after the hole, so that lookups never meet an empty slot early.
    for (size_t next = (hole + 1) & mask; m_Slots[next].id != kFree; next = (next + 1) & mask) {
        const size_t home = Home(m_Slots[next].id);
        // In a table of 16 with the hole at 14 and next wrapped to 1, an entry whose home is 15
        // stays, since its lookup starts past the hole, but one whose home is 14 moves back.
        const bool homeAfterHole =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!homeAfterHole) {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole].id = kFree;
    --m_Size;
    return true;
}

void InstanceIDIndex::Clear() {
    if (!m_Slots.empty())
        std::memset(static_cast<void*>(m_Slots.data()), 0xff, m_Slots.size() * sizeof(Slot));
    m_HasFreeKey = false;
    m_Size = 0;
}
