#include "Core/Memory/PointerTable.h"

#include "Core/Memory/LowLevelAllocator.h"

namespace {

// Returns the child in slot, creating it zeroed when missing (lock-free).
template <class T> T* GetOrCreate(T*& slotRef, size_t* bookkeeping) {
    std::atomic_ref<T*> slot(slotRef);
    T* child = slot.load(std::memory_order_acquire);
    if (child != nullptr)
        return child;
    // Calloc's zeroes are the empty table: no constructor pass, which would touch (and so
    // back) every page of a large table.
    T* fresh = static_cast<T*>(LowLevelAllocator::Calloc(1, sizeof(T)));
    if (fresh == nullptr)
        return nullptr;
    if (slot.compare_exchange_strong(child, fresh, std::memory_order_acq_rel)) {
        if (bookkeeping != nullptr)
            *bookkeeping += sizeof(T);
        return fresh;
    }
    LowLevelAllocator::Free(fresh);
    return child;
}

} // namespace

bool PointerTable::InsertCreatingTables(uintptr_t a, size_t* bookkeeping) {
    if ((a & ~kCoveredMask) != 0)
        return false;
    Second* second = GetOrCreate(m_Root[RootIndex(a)], bookkeeping);
    if (second == nullptr)
        return false;
    Leaf* leaf = GetOrCreate(second->leaves[SecondIndex(a)], bookkeeping);
    if (leaf == nullptr)
        return false;
    Granule(leaf, reinterpret_cast<const void*>(a)).store(1, std::memory_order_release);
    return true;
}

void PointerTable::Clear() {
    for (Second*& secondSlot : m_Root) {
        Second* second = std::atomic_ref<Second*>(secondSlot).exchange(nullptr);
        if (second == nullptr)
            continue;
        for (Leaf* leaf : second->leaves)
            LowLevelAllocator::Free(leaf);
        LowLevelAllocator::Free(second);
    }
}
