#include "Persistence/InstanceIDIndex.h"

namespace {
// Tables are kept at most this full (numerator over 8).
constexpr size_t kMaxLoadEighths = 6;
} // namespace

void InstanceIDIndex::Rehash(size_t capacity) {
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.assign(capacity, Slot{0, false, 0});
    m_Size = 0;
    for (const Slot& slot : old)
        if (slot.used)
            Set(slot.id, slot.value);
}

void InstanceIDIndex::Reserve(size_t count) {
    size_t capacity = m_Slots.empty() ? 16 : m_Slots.size();
    while (count * 8 > capacity * kMaxLoadEighths)
        capacity *= 2;
    if (capacity != m_Slots.size())
        Rehash(capacity);
}

void InstanceIDIndex::Set(int32_t id, uint64_t value) {
    if ((m_Size + 1) * 8 > m_Slots.size() * kMaxLoadEighths)
        Reserve(m_Size + 1);
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Slot& slot = m_Slots[i];
        if (!slot.used) {
            slot = Slot{id, true, value};
            ++m_Size;
            return;
        }
        if (slot.id == id) {
            slot.value = value;
            return;
        }
    }
}

uint64_t* InstanceIDIndex::Find(int32_t id) {
    if (m_Size == 0)
        return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Slot& slot = m_Slots[i];
        if (!slot.used)
            return nullptr;
        if (slot.id == id)
            return &slot.value;
    }
}

bool InstanceIDIndex::Erase(int32_t id) {
    if (m_Size == 0)
        return false;
    const size_t mask = m_Slots.size() - 1;
    size_t hole = Home(id);
    while (true) {
        if (!m_Slots[hole].used)
            return false;
        if (m_Slots[hole].id == id)
            break;
        hole = (hole + 1) & mask;
    }
    // Backward shift: move each later entry of the run into the hole when its home does not
    // lie cyclically after the hole, so that lookups never meet an empty slot early.
    for (size_t next = (hole + 1) & mask; m_Slots[next].used; next = (next + 1) & mask) {
        const size_t home = Home(m_Slots[next].id);
        const bool homeAfterHole =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!homeAfterHole) {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole].used = false;
    --m_Size;
    return true;
}

void InstanceIDIndex::Clear() {
    for (Slot& slot : m_Slots)
        slot.used = false;
    m_Size = 0;
}
