#pragma once
// The allocator behind the global operator new ("IOS new_delete"): the system heap, no
// counters. Ownership is answered from a lock-free pointer table rather than by asking the
// heap for a block size, which is undefined for pointers the heap did not hand out.

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/PointerTable.h"

class IphoneNewLabelAllocator : public BaseAllocator {
public:
    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete") {}
    ~IphoneNewLabelAllocator() override { m_Table.Clear(); }

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool DeallocateIfOwned(void* p) override;
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override { return GetMallocSize(p); }
    size_t GetMallocSize(const void* p) const;

private:
    PointerTable m_Table;
};
