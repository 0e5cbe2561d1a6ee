#include "Core/Memory/PointerTable.h"

#include <sys/mman.h>

namespace {

// Returns the child in slot, creating it zeroed when missing (lock-free).
template <class T> T* GetOrCreate(T*& slotRef, size_t* bookkeeping) {
    std::atomic_ref<T*> slot(slotRef);
    T* child = slot.load(std::memory_order_acquire);
    if (child != nullptr)
        return child;
    // Mapped straight from the system, whose zero pages are the empty table and are backed only
    // where written: no constructor pass, and no heap's calloc, which may hand back reused memory
    // and zero all of it (a leaf's 256 KiB backed for the few granules its allocations mark).
    void* mapped =
        mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    T* fresh = static_cast<T*>(mapped);
    if (slot.compare_exchange_strong(child, fresh, std::memory_order_acq_rel)) {
        if (bookkeeping != nullptr)
            *bookkeeping += sizeof(T);
        return fresh;
    }
    munmap(fresh, sizeof(T));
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
            if (leaf != nullptr)
                munmap(leaf, sizeof(Leaf));
        munmap(second, sizeof(Second));
    }
}
