#pragma once
// A hash map from instance IDs to 64-bit values in one flat array (open addressing with
// linear probing; erasing shifts later entries back, so no tombstones build up). The
// integration queue indexes every object of a whole-level load here: a node-based map
// would cost one heap allocation per object.
#include <cstddef>
#include <cstdint>
#include <vector>

class InstanceIDIndex {
public:
    // Inserts id or replaces its value.
    void Set(int32_t id, uint64_t value);
    // The value of id, or null; valid until the next Set or Erase.
    uint64_t* Find(int32_t id);
    bool Contains(int32_t id) const { return const_cast<InstanceIDIndex*>(this)->Find(id); }
    bool Erase(int32_t id);
    void Clear();
    // Makes room for count entries in all, so that inserting them does not grow the table.
    void Reserve(size_t count);
    size_t Size() const { return m_Size; }

private:
    struct Slot {
        int32_t id;
        bool used;
        uint64_t value;
    };
    size_t Home(int32_t id) const {
        // IDs of one load are mostly consecutive: keeping their order in the table keeps a
        // whole-level load's lookups on neighbouring cache lines (a scattering hash would
        // make each one a cache miss). The high half is folded in for IDs far apart.
        const uint32_t key = uint32_t(id);
        return size_t(key ^ (key >> 16)) & (m_Slots.size() - 1);
    }
    void Rehash(size_t capacity);

    std::vector<Slot> m_Slots;
    size_t m_Size = 0;
};
