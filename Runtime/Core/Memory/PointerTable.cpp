#include "Core/Memory/PointerTable.h"

#include <new>

#include "Core/Memory/LowLevelAllocator.h"

namespace {

constexpr uintptr_t kCoveredMask = (uintptr_t(1) << 48) - 1;

struct Index {
    size_t root, second, third, word;
    uint32_t bit;
};

Index IndexOf(const void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    return Index{(a >> 36) & 4095, (a >> 24) & 4095, (a >> 13) & 2047, (a >> 9) & 15,
                 uint32_t(1) << ((a >> 4) & 31)};
}

// Returns the child in slot, creating it zeroed when missing (lock-free).
template <class T> T* GetOrCreate(std::atomic<T*>& slot, size_t* bookkeeping) {
    T* child = slot.load(std::memory_order_acquire);
    if (child != nullptr)
        return child;
    void* memory = LowLevelAllocator::Calloc(1, sizeof(T));
    if (memory == nullptr)
        return nullptr;
    T* fresh = new (memory) T();
    if (slot.compare_exchange_strong(child, fresh, std::memory_order_acq_rel)) {
        if (bookkeeping != nullptr)
            *bookkeeping += sizeof(T);
        return fresh;
    }
    fresh->~T();
    LowLevelAllocator::Free(fresh);
    return child;
}

} // namespace

bool PointerTable::Insert(const void* p, size_t* bookkeeping) {
    if ((reinterpret_cast<uintptr_t>(p) & ~kCoveredMask) != 0)
        return false;
    Index i = IndexOf(p);
    Root* root = GetOrCreate(m_Root, bookkeeping);
    if (root == nullptr)
        return false;
    Second* second = GetOrCreate(root->seconds[i.root], bookkeeping);
    if (second == nullptr)
        return false;
    Third* third = GetOrCreate(second->thirds[i.second], bookkeeping);
    if (third == nullptr)
        return false;
    Leaf* leaf = GetOrCreate(third->leaves[i.third], bookkeeping);
    if (leaf == nullptr)
        return false;
    leaf->words[i.word].fetch_or(i.bit, std::memory_order_acq_rel);
    return true;
}

void PointerTable::Remove(const void* p) {
    if ((reinterpret_cast<uintptr_t>(p) & ~kCoveredMask) != 0)
        return;
    Index i = IndexOf(p);
    Root* root = m_Root.load(std::memory_order_acquire);
    if (root == nullptr)
        return;
    Second* second = root->seconds[i.root].load(std::memory_order_acquire);
    if (second == nullptr)
        return;
    Third* third = second->thirds[i.second].load(std::memory_order_acquire);
    if (third == nullptr)
        return;
    Leaf* leaf = third->leaves[i.third].load(std::memory_order_acquire);
    if (leaf != nullptr)
        leaf->words[i.word].fetch_and(~i.bit, std::memory_order_acq_rel);
}

bool PointerTable::Contains(const void* p) const {
    if ((reinterpret_cast<uintptr_t>(p) & ~kCoveredMask) != 0)
        return false;
    Index i = IndexOf(p);
    Root* root = m_Root.load(std::memory_order_acquire);
    if (root == nullptr)
        return false;
    Second* second = root->seconds[i.root].load(std::memory_order_acquire);
    if (second == nullptr)
        return false;
    Third* third = second->thirds[i.second].load(std::memory_order_acquire);
    if (third == nullptr)
        return false;
    Leaf* leaf = third->leaves[i.third].load(std::memory_order_acquire);
    if (leaf == nullptr)
        return false;
    return (leaf->words[i.word].load(std::memory_order_acquire) & i.bit) != 0;
}

void PointerTable::Clear() {
    Root* root = m_Root.exchange(nullptr, std::memory_order_acq_rel);
    if (root == nullptr)
        return;
    for (auto& secondSlot : root->seconds) {
        Second* second = secondSlot.load(std::memory_order_relaxed);
        if (second == nullptr)
            continue;
        for (auto& thirdSlot : second->thirds) {
            Third* third = thirdSlot.load(std::memory_order_relaxed);
            if (third == nullptr)
                continue;
            for (auto& leafSlot : third->leaves)
                LowLevelAllocator::Free(leafSlot.load(std::memory_order_relaxed));
            LowLevelAllocator::Free(third);
        }
        LowLevelAllocator::Free(second);
    }
    LowLevelAllocator::Free(root);
}
