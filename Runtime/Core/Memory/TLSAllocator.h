#pragma once
// Gives every thread its own stack allocator for temporary memory ("ALLOC_TEMP_THREAD").
// The calling thread's allocator is found through a thread-local slot (TempStackSlot), so no
// lock is taken. A thread's stack is freed by MemoryManagerThreadCleanupForThread or, failing
// that, when the thread exits.

#include <atomic>

#include "Core/Memory/StackAllocator.h"

class TLSAllocator final : public BaseAllocator {
public:
    static constexpr int kMaxRecordedStacks = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool IsAssigned() const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;
    size_t GetPeakAllocatedMemorySize() const override { return 0; }
    size_t GetPtrSize(const void* p) const override;
    void ThreadInitialize(BaseAllocator* allocator) override;
    void ThreadCleanup() override;

    // Frees p when it belongs to the calling thread's stack (or its overflow).
    bool TryDeallocate(void* p);
    StackAllocator* GetCurrentStack() const;

private:
    bool BelongsToStack(StackAllocator* stack, const void* p) const;

    std::atomic<StackAllocator*> m_Stacks[kMaxRecordedStacks];
    static int s_InstanceCount;
};
