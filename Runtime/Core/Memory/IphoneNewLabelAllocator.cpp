#include "Core/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

void* IphoneNewLabelAllocator::AllocateAligned(size_t size, size_t align) {
#if TARNWICK_ALLOCATOR_MIMALLOC
    void* const p = mi_malloc_aligned(size, align);
    if (p == nullptr)
        return nullptr;
#else
    void* block = nullptr;
    if (posix_memalign(&block, align, size) != 0 || block == nullptr)
        return nullptr;
    void* const p = block;
#endif
    if (!m_Table.Insert(p, nullptr)) {
        HeapFree(p); // an address the table cannot record could never be freed safely
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, size_t align) {
    if (align > 16 && size != 0) {
        void* fresh = Allocate(size, align);
        if (fresh == nullptr)
            return nullptr;
        if (p != nullptr) {
            size_t old = GetMallocSize(p);
            std::memcpy(fresh, p, old < size ? old : size);
            Deallocate(p);
        }
        return fresh;
    }
    if (size == 0)
        size = 1; // realloc to 0 would free the block behind the caller's back
    if (p != nullptr)
        m_Table.Remove(p);
#if TARNWICK_ALLOCATOR_MIMALLOC
    void* fresh = mi_realloc(p, HeapSize(size));
#else
    void* fresh = std::realloc(p, size);
#endif
    if (fresh == nullptr) {
        if (p != nullptr)
            m_Table.Insert(p, nullptr);
        return nullptr;
    }
    if (m_Table.Insert(fresh, nullptr))
        return fresh;
    // The table cannot record the moved block, and the old one is gone: the data moves once
    // more, into a fresh block the table holds.
    void* moved = AllocateAligned(size, 16);
    if (moved != nullptr)
        std::memcpy(moved, fresh, size);
    HeapFree(fresh);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* p) {
    if (p == nullptr)
        return;
    m_Table.Remove(p);
    HeapFree(p);
}

bool IphoneNewLabelAllocator::Contains(const void* p) {
    return p != nullptr && m_Table.Contains(p);
}

size_t IphoneNewLabelAllocator::GetMallocSize(const void* p) const {
#if TARNWICK_ALLOCATOR_MIMALLOC
    return p == nullptr ? 0 : mi_usable_size(p);
#else
    return p == nullptr ? 0 : malloc_usable_size(const_cast<void*>(p));
#endif
}
