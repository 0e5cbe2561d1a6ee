#pragma once
// A set of blocks keyed by their address (the dynamic heap's large allocations): open
// addressing with linear probing, so finding, adding and removing one block costs the same
// however many are live. Its slots come from the low-level heap, never from an allocator of
// ours: the allocators call it, so it must not call them back. Not locked: its owner's lock
// guards it.

#include <cstddef>
#include <cstdint>

class AddressTable {
public:
    struct Entry {
        void* key; // never null: null marks an empty slot
        void* block;
        size_t size;
    };

    AddressTable() = default;
    AddressTable(const AddressTable&) = delete;
    AddressTable& operator=(const AddressTable&) = delete;
    ~AddressTable();

    // False when the table cannot grow (the entry is then not added). The key must be new.
    bool Insert(const Entry& entry);
    const Entry* Find(const void* key) const;
    // Removes the entry with this key into *removed; false when there is none.
    bool Remove(const void* key, Entry* removed);
    size_t Count() const { return m_Count; }

    // Calls visit(entry) for each entry, then empties the table.
    template <class Visit> void Drain(Visit visit) {
        for (size_t i = 0; i < m_Capacity; ++i)
            if (m_Slots[i].key != nullptr)
                visit(m_Slots[i]);
        Release();
    }

private:
    size_t SlotOf(const void* key) const;
    bool Grow();
    void Release();

    Entry* m_Slots = nullptr;
    size_t m_Capacity = 0; // a power of two, or 0
    size_t m_Count = 0;
    int m_Shift = 64;
};
