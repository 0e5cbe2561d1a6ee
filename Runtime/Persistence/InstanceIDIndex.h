#pragma once
// A hash map from instance IDs to 32-bit values in one flat array (open addressing with
// linear probing; erasing shifts later entries back, so no tombstones build up). The
// integration queue indexes every object of a whole-level load here: a node-based map
// would cost one heap allocation per object, and a slot of 8 bytes keeps the table of a
// million-object load at half the memory (and half the clearing) of a 16-byte one.
#include <cstddef>
#include <cstdint>
#include <vector>

class InstanceIDIndex {
public:
    // Inserts id or replaces its value.
    void Set(int32_t id, uint32_t value);
    // The value of id, or null; valid until the next Set or Erase.
    uint32_t* Find(int32_t id);
    bool Contains(int32_t id) const { return const_cast<InstanceIDIndex*>(this)->Find(id); }
    bool Erase(int32_t id);
    void Clear();
    // Makes room for count entries in all, so that inserting them does not grow the table.
    void Reserve(size_t count);
    size_t Size() const { return m_Size; }

private:
    // A slot whose id is kFree is empty; the key kFree itself lives beside the table.
    static constexpr int32_t kFree = -1;
    struct Slot {
        int32_t id;
        uint32_t value;
    };
    size_t Home(int32_t id) const {
        // IDs of one load are mostly consecutive: keeping their order in the table keeps a
        // whole-level load's lookups on neighbouring cache lines (a scattering hash would
        // make each one a cache miss). The high half is folded in for IDs far apart.
        const uint32_t key = uint32_t(id);
        return size_t(key ^ (key >> 16)) & (m_Slots.size() - 1);
    }
    void Rehash(size_t capacity);
    void SetInTable(int32_t id, uint32_t value);

    std::vector<Slot> m_Slots;
    size_t m_Size = 0; // entries in the table and beside it
    bool m_HasFreeKey = false;
    uint32_t m_FreeKeyValue = 0;
};
