#pragma once
// Records the user pointer of every live allocation of an allocator: one byte per 16-byte
// granule of the address space, in three levels so that the ownership test is a short fixed
// walk. The 64-bit form covers 48-bit addresses: the root (held inline) by bits 47-36,
// second-level tables by bits 35-22, leaves of 2^18 granule bytes by bits 21-4.
// A byte rather than a bit per granule: a byte is written with a plain store, so marking
// and clearing a pointer needs no atomic read-modify-write (threads never share a byte,
// since two live blocks never start in one granule). The price is one byte of table per
// 16 bytes of address range that holds allocations; the large tables come zeroed from
// the system, which backs only the pages that are written. Tables are created with
// compare-and-swap, so no operation needs a lock. Tables stay until Clear (a leaf released
// while another thread looks into it could not be made safe without a lock).

#include <atomic>
#include <cstddef>
#include <cstdint>

class PointerTable {
public:
    PointerTable() = default;
    ~PointerTable() { Clear(); }
    PointerTable(const PointerTable&) = delete;
    PointerTable& operator=(const PointerTable&) = delete;

    // False when the address lies outside the covered range or a table cannot be created.
    // bookkeeping (may be null) grows by the bytes of tables created.
    bool Insert(const void* p, size_t* bookkeeping) {
        return InsertIntoExistingLeaf(p) ||
               InsertCreatingTables(reinterpret_cast<uintptr_t>(p), bookkeeping);
    }
    // Insert without creating tables: false when p's leaf does not exist yet.
    bool InsertIntoExistingLeaf(const void* p) {
        Leaf* leaf = FindLeaf(p);
        if (leaf == nullptr)
            return false;
        Granule(leaf, p).store(1, std::memory_order_release);
        return true;
    }
    void Remove(const void* p) {
        if (Leaf* leaf = FindLeaf(p))
            Granule(leaf, p).store(0, std::memory_order_release);
    }
    // Clears p's entry and tells whether it was set.
    bool RemoveIfPresent(const void* p) {
        Leaf* leaf = FindLeaf(p);
        if (leaf == nullptr)
            return false;
        std::atomic_ref<uint8_t> granule = Granule(leaf, p);
        if (granule.load(std::memory_order_acquire) == 0)
            return false;
        granule.store(0, std::memory_order_release);
        return true;
    }
    bool Contains(const void* p) const {
        Leaf* leaf = FindLeaf(p);
        return leaf != nullptr && Granule(leaf, p).load(std::memory_order_acquire) != 0;
    }
    // Frees every table.
    void Clear();

    static constexpr size_t kRootEntries = size_t(1) << 12;
    static constexpr size_t kSecondEntries = size_t(1) << 14;
    static constexpr size_t kLeafGranules = size_t(1) << 18;

private:
    // Plain arrays, read and written through std::atomic_ref: the zeroed memory from calloc
    // is an empty table as it stands, with no constructor pass over it.
    struct Leaf {
        uint8_t granules[kLeafGranules];
    };
    struct Second {
        Leaf* leaves[kSecondEntries];
    };

    static constexpr uintptr_t kCoveredMask = (uintptr_t(1) << 48) - 1;
    static size_t GranuleOf(const void* p) {
        return (reinterpret_cast<uintptr_t>(p) >> 4) & (kLeafGranules - 1);
    }
    static size_t RootIndex(uintptr_t a) { return (a >> 36) & (kRootEntries - 1); }
    static size_t SecondIndex(uintptr_t a) { return (a >> 22) & (kSecondEntries - 1); }
    static std::atomic_ref<uint8_t> Granule(Leaf* leaf, const void* p) {
        return std::atomic_ref<uint8_t>(leaf->granules[GranuleOf(p)]);
    }
    template <class T> static T* Load(T* const& slot) {
        return std::atomic_ref<T*>(const_cast<T*&>(slot)).load(std::memory_order_acquire);
    }
    Leaf* FindLeaf(const void* p) const {
        uintptr_t a = reinterpret_cast<uintptr_t>(p);
        if ((a & ~kCoveredMask) != 0)
            return nullptr;
        Second* second = Load(m_Root[RootIndex(a)]);
        if (second == nullptr)
            return nullptr;
        return Load(second->leaves[SecondIndex(a)]);
    }
    // Takes the address as a number: the block behind it is not read.
    bool InsertCreatingTables(uintptr_t address, size_t* bookkeeping);

    Second* m_Root[kRootEntries] = {};
};
