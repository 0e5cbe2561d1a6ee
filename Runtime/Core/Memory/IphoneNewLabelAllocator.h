#pragma once
// The allocator behind the global operator new ("IOS new_delete"): the system heap (or the
// calling thread's mimalloc heap, TARNWICK_ALLOCATOR_MIMALLOC), no counters. Ownership is
// answered from a lock-free pointer table rather than by asking the heap for a block size,
// which is undefined for pointers the heap did not hand out.

#include <cstdlib>

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/PointerTable.h"

#if TARNWICK_ALLOCATOR_MIMALLOC
#include <mimalloc.h>
#endif

class IphoneNewLabelAllocator final : public BaseAllocator {
public:
    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete") {}
    ~IphoneNewLabelAllocator() override { m_Table.Clear(); }

    void* Allocate(size_t size, size_t align) override {
        return align <= 16 ? AllocateInline(size) : AllocateAligned(size, align);
    }
    // malloc already gives 16-byte alignment: the common case, inline for operator new.
    void* AllocateInline(size_t size) {
        void* p = HeapMalloc(size);
        if (p != nullptr && !m_Table.Insert(p, nullptr)) {
            HeapFree(p); // an address the table cannot record could never be freed safely
            return nullptr;
        }
        return p;
    }
    bool DeallocateIfOwnedInline(void* p) {
        if (p == nullptr || !m_Table.RemoveIfPresent(p))
            return false;
        HeapFree(p);
        return true;
    }
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool DeallocateIfOwned(void* p) override { return DeallocateIfOwnedInline(p); }
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override { return GetMallocSize(p); }
    size_t GetMallocSize(const void* p) const;

private:
    void* AllocateAligned(size_t size, size_t align);
#if TARNWICK_ALLOCATOR_MIMALLOC
    // mimalloc packs blocks of 8 bytes or less two to 16 bytes, where the pointer table
    // has one entry: such requests take 16.
    static size_t HeapSize(size_t size) {
        return size < 16 ? 16 : size;
    }
    static void* HeapMalloc(size_t size) {
        return mi_malloc(HeapSize(size));
    }
    static void HeapFree(void* p) {
        mi_free(p);
    }
#else
    static void* HeapMalloc(size_t size) {
        return std::malloc(size);
    }
    static void HeapFree(void* p) {
        std::free(p);
    }
#endif

    PointerTable m_Table;
};
