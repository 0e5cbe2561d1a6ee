#pragma once
// Serves small and medium requests from TLSF pools obtained from the system heap and
// hands requests of a quarter pool or more straight to the system ("ALLOC_FALLBACK").

#include "Core/Memory/AddressTable.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Threads/Mutex.h"

class TlsfPool;

class DynamicHeapAllocator : public BaseAllocator {
public:
    DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool CheckIntegrity() override;
    void FillFreeBlockHistogram(int32_t* buckets, int bucketCount) override;
    void FillUsedBlockHistogram(int32_t* buckets, int bucketCount) override;
    size_t GetPtrSize(const void* p) const override;
    void* GetAllocationHeader(const void* p) const override { return const_cast<void*>(p); }

    // False in sanitizer builds, where every request is a large allocation.
    static bool UsesPools();
    size_t GetPoolCount() const;
    size_t GetLargeAllocationCount() const;

private:
    struct Pool {
        Pool* prev;
        Pool* next;
        TlsfPool* tlsf;
        uint8_t* memory;
        size_t size;
        size_t allocationCount;
    };
    struct PoolList {
        Pool* front = nullptr;
        Pool* back = nullptr;
    };
    static size_t RoundRequest(size_t size, size_t align);
    PoolList& ListFor(size_t rounded) {
        return rounded < m_SplitLimit ? m_SmallPools : m_LargePools;
    }
    void* AllocateFromPools(PoolList& list, size_t rounded, size_t size, Pool** usedPool);
    Pool* CreatePool(PoolList& list, size_t minimum);
    Pool* FindPool(const void* block) const;
    // The pools by address, for FindPool's binary search (a level holds thousands of pools).
    bool IndexPool(Pool* pool);
    void UnindexPool(Pool* pool);
    void ReleasePoolIfEmpty(Pool* pool);
    static void Unlink(PoolList& list, Pool* pool);
    static void PushFront(PoolList& list, Pool* pool);
    void Lock() {
        if (m_UseLocking)
            m_Mutex.Lock();
    }
    void Unlock() {
        if (m_UseLocking)
            m_Mutex.Unlock();
    }

    size_t m_PoolSize;
    size_t m_SplitLimit;
    bool m_UseLocking;
    mutable Mutex m_Mutex;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    // Large allocations by user pointer (every request in sanitizer builds, so tens of
    // thousands may be live and each free asks every allocator whether it owns the block).
    AddressTable m_LargeAllocations;
    Pool** m_PoolIndex = nullptr; // sorted by memory, under m_Mutex
    size_t m_PoolIndexCount = 0;
    size_t m_PoolIndexCapacity = 0;
};
