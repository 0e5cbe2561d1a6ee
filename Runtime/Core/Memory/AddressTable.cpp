#include "Core/Memory/AddressTable.h"

#include "Core/Memory/LowLevelAllocator.h"

AddressTable::~AddressTable() {
    Release();
}

void AddressTable::Release() {
    LowLevelAllocator::Free(m_Slots);
    m_Slots = nullptr;
    m_Capacity = 0;
    m_Count = 0;
    m_Shift = 64;
}

size_t AddressTable::SlotOf(const void* key) const {
    // Blocks are at least 16-byte aligned: the low bits carry nothing. The multiply spreads
    // neighbouring addresses over the table; the top bits are the best mixed.
    const uint64_t k = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 4;
    return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> m_Shift);
}

bool AddressTable::Grow() {
    const size_t capacity = m_Capacity == 0 ? 64 : 2 * m_Capacity;
    Entry* slots = static_cast<Entry*>(LowLevelAllocator::Calloc(capacity, sizeof(Entry)));
    if (slots == nullptr)
        return false;
    Entry* old = m_Slots;
    const size_t oldCapacity = m_Capacity;
    m_Slots = slots;
    m_Capacity = capacity;
    m_Shift = 64 - __builtin_ctzll(capacity);
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].key == nullptr)
            continue;
        size_t at = SlotOf(old[i].key);
        while (m_Slots[at].key != nullptr)
            at = (at + 1) & (m_Capacity - 1);
        m_Slots[at] = old[i];
    }
    LowLevelAllocator::Free(old);
    return true;
}

bool AddressTable::Insert(const Entry& entry) {
    // At most three quarters full, so a probe ends soon at an empty slot.
    if (4 * (m_Count + 1) > 3 * m_Capacity && !Grow())
        return false;
    size_t at = SlotOf(entry.key);
    while (m_Slots[at].key != nullptr)
        at = (at + 1) & (m_Capacity - 1);
    m_Slots[at] = entry;
    ++m_Count;
    return true;
}

const AddressTable::Entry* AddressTable::Find(const void* key) const {
    if (m_Count == 0 || key == nullptr)
        return nullptr;
    for (size_t at = SlotOf(key);; at = (at + 1) & (m_Capacity - 1)) {
        if (m_Slots[at].key == key)
            return &m_Slots[at];
        if (m_Slots[at].key == nullptr)
            return nullptr;
    }
}

bool AddressTable::Remove(const void* key, Entry* removed) {
    const Entry* found = Find(key);
    if (found == nullptr)
        return false;
    *removed = *found;
    size_t hole = static_cast<size_t>(found - m_Slots);
    m_Slots[hole].key = nullptr;
    --m_Count;
    // Move later entries of the same probe run back into the hole, so every entry stays
    // reachable from its home slot without markers for removed entries.
    const size_t mask = m_Capacity - 1;
    for (size_t at = (hole + 1) & mask; m_Slots[at].key != nullptr; at = (at + 1) & mask) {
        const size_t home = SlotOf(m_Slots[at].key);
        // The entry may fill the hole unless its home lies cyclically in (hole, at].
        const bool homeAfterHole = ((at - home) & mask) < ((at - hole) & mask);
        if (homeAfterHole)
            continue;
        m_Slots[hole] = m_Slots[at];
        m_Slots[at].key = nullptr;
        hole = at;
    }
    return true;
}
