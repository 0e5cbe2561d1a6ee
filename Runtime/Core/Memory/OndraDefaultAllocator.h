#pragma once
// The general-purpose allocator over the system heap ("ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX", "ALLOC_PROFILER"): a header before each block and a pointer table that
// answers ownership questions. The table and the counters are updated with atomic
// operations instead of under one mutex, so that threads allocating at once do not queue
// behind each other; the figures are the same.

#include <atomic>

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/PointerTable.h"

class OndraDefaultAllocator final : public BaseAllocator {
public:
    explicit OndraDefaultAllocator(const char* name) : BaseAllocator(name) {}
    ~OndraDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override;
    void* GetAllocationHeader(const void* p) const override { return const_cast<void*>(p); }
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetNumberOfAllocations() const override;

private:
    bool RegisterPointer(void* user, size_t size);
    void UnregisterPointer(void* user, size_t size);

    // Live bytes in the low 44 bits and live allocations above them, so that one atomic
    // addition keeps both in step. The figure is spread over shards picked per thread, so
    // that threads do not fight over one cache line; the total is the sum of the shards
    // (a block freed on another thread than it was allocated on leaves one shard below zero,
    // which the modular sum absorbs).
    static constexpr int kCountShift = 44;
    static constexpr uint64_t kBytesMask = (uint64_t(1) << kCountShift) - 1;
    static constexpr int kShards = 16;
    // Every this many allocations of a thread, the peak is brought up to date.
    static constexpr uint32_t kPeakSampleInterval = 16;
    struct alignas(64) Shard {
        std::atomic<uint64_t> bytesAndCount{0};
    };
    uint64_t SumShards() const;
    void UpdatePeak() const;

    PointerTable m_Table;
    Shard m_Shards[kShards];
    mutable std::atomic<size_t> m_Peak{0};
    std::atomic<size_t> m_TableBytes{0};
};
