/*
 * Each request is tried in a TLSF pool from one of two lists, split by rounded size, and otherwise
 * becomes a system block recorded in an address table. A free works back from the user pointer
 * through its header to the block, and the pool index or the table then tells who owns it. Pools
 * are returned to the system as soon as their last block goes. With locking on, public calls hold
 * m_Mutex while helpers take it again, so the mutex must be recursive. With locking off, changes
 * to pool lists, index and table still take it.
 */
#include "Core/Memory/DynamicHeapAllocator.h"

#include <cstring>

#include "Core/Log/LogMessage.h"
#include "Core/Memory/LowLevelAllocator.h"
#include "Core/Memory/TlsfPool.h"
#include "Core/Threads/CurrentThread.h"

using namespace AllocationHeader;

// Under AddressSanitizer every request is a large allocation, so that the sanitizer sees
// each block on its own instead of one pool (the pools are tested directly).
#if defined(__SANITIZE_ADDRESS__)
#define ONDRA_HEAP_POOLS_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDRA_HEAP_POOLS_ENABLED 0
#endif
#endif
#ifndef ONDRA_HEAP_POOLS_ENABLED
// The macro always has a value, because it is used in ordinary expressions below and not only by
// the preprocessor.
#define ONDRA_HEAP_POOLS_ENABLED 1
#endif

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking,
                                           const char* name)
    : BaseAllocator(name), m_PoolSize(poolSize), m_SplitLimit(splitLimit),
      m_UseLocking(useLocking) {}

// Everything goes back to the system even if blocks are still in use, so no pointer from this
// allocator may be used afterwards.
DynamicHeapAllocator::~DynamicHeapAllocator() {
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools}) {
        while (Pool* pool = list->front) {
            Unlink(*list, pool);
            LowLevelAllocator::Free(pool->memory);
            LowLevelAllocator::Free(pool);
        }
    }
    // Drain empties the table after the visits, so the lambda only has to free the blocks.
    m_LargeAllocations.Drain(
        [](const AddressTable::Entry& large) { LowLevelAllocator::Free(large.block); });
    LowLevelAllocator::Free(m_PoolIndex);
}

// Keeps m_PoolIndex sorted by start address, which FindPool's binary search needs. The caller
// holds m_Mutex. On failure the index is unchanged and the pool must not be used, since its blocks
// could not be traced back to it.
bool DynamicHeapAllocator::IndexPool(Pool* pool) {
    if (m_PoolIndexCount == m_PoolIndexCapacity) {
        const size_t capacity = m_PoolIndexCapacity == 0 ? 16 : 2 * m_PoolIndexCapacity;
        void* grown = LowLevelAllocator::Realloc(m_PoolIndex, capacity * sizeof(Pool*));
        if (grown == nullptr)
            return false;
        m_PoolIndex = static_cast<Pool**>(grown);
        m_PoolIndexCapacity = capacity;
    }
    // Pools with higher addresses move up one place until the gap is where the new one belongs.
    size_t at = m_PoolIndexCount;
    while (at > 0 && m_PoolIndex[at - 1]->memory > pool->memory) {
        m_PoolIndex[at] = m_PoolIndex[at - 1];
        --at;
    }
    m_PoolIndex[at] = pool;
    ++m_PoolIndexCount;
    return true;
}

// Closes the gap by shifting rather than swapping in the last element, which would break the
// address order. A pool that is not indexed changes nothing.
void DynamicHeapAllocator::UnindexPool(Pool* pool) {
    size_t at = 0;
    while (at < m_PoolIndexCount && m_PoolIndex[at] != pool)
        ++at;
    if (at == m_PoolIndexCount)
        return;
    for (; at + 1 < m_PoolIndexCount; ++at)
        m_PoolIndex[at] = m_PoolIndex[at + 1];
    --m_PoolIndexCount;
}

// Rounds the block size up to one of 32 steps per power of two. Size 1000 at alignment 16 needs
// 1023 bytes; the highest bit is 9, so the step is 2^4 = 16 and the result 1024.
size_t DynamicHeapAllocator::RoundRequest(size_t size, size_t align) {
    size_t r = BlockSizeFor(size, align);
    // Below 32 the shift count would be negative; at 32 the step would be 1 and change nothing.
    if (r > 32) {
        size_t step = size_t(1) << (63 - __builtin_clzll(r) - 5);
        r = (r + step - 1) & ~(step - 1);
    }
    return r;
}

// The list must be the one holding the pool: for a pool at either end, the list's own front or
// back is rewritten.
void DynamicHeapAllocator::Unlink(PoolList& list, Pool* pool) {
    if (pool->prev != nullptr)
        pool->prev->next = pool->next;
    else
        list.front = pool->next;
    if (pool->next != nullptr)
        pool->next->prev = pool->prev;
    else
        list.back = pool->prev;
    pool->prev = pool->next = nullptr;
}

void DynamicHeapAllocator::PushFront(PoolList& list, Pool* pool) {
    pool->prev = nullptr;
    pool->next = list.front;
    if (list.front != nullptr)
        list.front->prev = pool;
    else
        list.back = pool;
    list.front = pool;
}

DynamicHeapAllocator::Pool* DynamicHeapAllocator::CreatePool(PoolList& list, size_t minimum) {
    size_t poolSize = m_PoolSize;
    // Halves the size only when the system refuses the memory. With 1024 KB pools and a minimum of
    // 100 KB it tries 1024, 512 and 256 KB, then gives up because 128 is not above 200.
    while (poolSize > 2 * minimum) {
        uint8_t* memory = static_cast<uint8_t*>(LowLevelAllocator::Malloc(poolSize));
        if (memory != nullptr) {
            TlsfPool* tlsf = TlsfPool::Create(memory, poolSize);
            Pool* pool = tlsf == nullptr
                             ? nullptr
                             : static_cast<Pool*>(LowLevelAllocator::Malloc(sizeof(Pool)));
            if (pool == nullptr) {
                LowLevelAllocator::Free(memory);
                return nullptr;
            }
            *pool = Pool{nullptr, nullptr, tlsf, memory, poolSize, 0};
            Mutex::AutoLock lock(m_Mutex);
            // Indexing comes before linking, so a failure here has only the two system blocks to
            // undo.
            if (!IndexPool(pool)) {
                LowLevelAllocator::Free(memory);
                LowLevelAllocator::Free(pool);
                return nullptr;
            }
            m_TotalReservedMemory += poolSize;
            PushFront(list, pool);
            return pool;
        }
        poolSize /= 2;
    }
    return nullptr;
}

void* DynamicHeapAllocator::AllocateFromPools(PoolList& list, size_t rounded, size_t size,
                                              Pool** usedPool) {
    // A quarter pool or more goes straight to the system.
    if (!ONDRA_HEAP_POOLS_ENABLED || size >= m_PoolSize / 4)
        return nullptr;
    // The front pool is the newest or the one that last served a request after a search, so it is
    // tried before any walk.
    if (list.front != nullptr) {
        if (void* block = list.front->tlsf->Malloc(rounded)) {
            *usedPool = list.front;
            return block;
        }
    }
    // Walks from the back and moves the first pool that can serve to the front, so that the next
    // request finds it at once. Relinking does not disturb the loop, which returns right after it.
    for (Pool* pool = list.back; pool != nullptr; pool = pool->prev) {
        if (void* block = pool->tlsf->Malloc(rounded)) {
            Mutex::AutoLock lock(m_Mutex);
            Unlink(list, pool);
            PushFront(list, pool);
            *usedPool = pool;
            return block;
        }
    }
    if (m_PoolSize <= 2 * size)
        return nullptr;
    Pool* pool = CreatePool(list, size);
    if (pool == nullptr)
        return nullptr;
    // A pool created at a reduced size may still refuse the request; the null result then sends
    // Allocate to the system.
    void* block = pool->tlsf->Malloc(rounded);
    if (block != nullptr)
        *usedPool = pool;
    return block;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t align) {
    align = NormalizeAlignment(align);
    Lock();
    size_t rounded = RoundRequest(size, align);
    Pool* pool = nullptr;
    // The rounded size picks the list, while the quarter-pool limit is tested against the
    // requested size.
    void* block = AllocateFromPools(ListFor(rounded), rounded, size, &pool);
    if (block == nullptr) {
        block = LowLevelAllocator::Malloc(rounded);
        bool recorded = false;
        if (block != nullptr) {
            Mutex::AutoLock lock(m_Mutex);
            // The user pointer is where Write will put it; it keys the record.
            void* user = static_cast<uint8_t*>(block) + PaddingFor(block, align) + kHeaderSize;
            recorded = m_LargeAllocations.Insert(AddressTable::Entry{user, block, size});
            if (recorded)
                m_TotalReservedMemory += size;
        }
        // Covers both a refused block and a table that could not grow. An unrecorded block could
        // never be freed through Deallocate, so the request fails instead.
        if (!recorded) {
            LowLevelAllocator::Free(block);
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large "
                         "allocation");
            Unlock();
            return nullptr;
        }
    } else {
        // This count decides when the pool is given back, so each block taken from a pool must
        // raise it once.
        ++pool->allocationCount;
    }
    void* user = Write(block, size, align);
    RegisterAllocationData(size, kBookKeeping);
    Unlock();
    return user;
}

// With pools of 0x2000 bytes at 0x1000 and 0x5000, address 0x3800 selects the first, which ends at
// 0x3000, so the result is null. A user pointer works as well as a block start, since both lie in
// the same pool.
DynamicHeapAllocator::Pool* DynamicHeapAllocator::FindPool(const void* block) const {
    // The last pool starting at or below the block, if the block lies inside it.
    const uint8_t* b = static_cast<const uint8_t*>(block);
    size_t low = 0, high = m_PoolIndexCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (m_PoolIndex[middle]->memory <= b)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return nullptr;
    Pool* pool = m_PoolIndex[low - 1];
    return b < pool->memory + pool->size ? pool : nullptr;
}

void DynamicHeapAllocator::ReleasePoolIfEmpty(Pool* pool) {
    if (pool->allocationCount != 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // A pool does not know its list, and Unlink needs the right one, so the small list is
    // searched.
    bool inSmall = false;
    for (Pool* p = m_SmallPools.front; p != nullptr; p = p->next)
        inSmall |= p == pool;
    Unlink(inSmall ? m_SmallPools : m_LargePools, pool);
    UnindexPool(pool);
    // Uses the pool's own size, which may be smaller than m_PoolSize after halving in CreatePool.
    m_TotalReservedMemory -= pool->size;
    LowLevelAllocator::Free(pool->memory);
    LowLevelAllocator::Free(pool);
}

void DynamicHeapAllocator::Deallocate(void* p) {
    if (p == nullptr)
        return;
    Lock();
    size_t size = GetSize(p);
    void* block = GetBlock(p);
    if (Pool* pool = FindPool(block)) {
        RegisterDeallocationData(size, kBookKeeping);
        --pool->allocationCount;
        pool->tlsf->Free(block);
        // May free the pool, so it must not be touched after this call.
        ReleasePoolIfEmpty(pool);
        Unlock();
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // The block computed from the header must also match the recorded one before anything is
    // freed.
    const AddressTable::Entry* found = m_LargeAllocations.Find(p);
    if (found == nullptr || found->block != block) {
        // Not ours: report and free nothing (the counters stay as they were).
        LogMessage("Could not find reallocpointer in LargeAllocationlist", 0, "", __LINE__,
                   kLogModeError);
        Unlock();
        return;
    }
    // Copied out because Remove shifts the table's slots, which leaves the found pointer unusable.
    AddressTable::Entry large;
    m_LargeAllocations.Remove(p, &large);
    RegisterDeallocationData(size, kBookKeeping);
    m_TotalReservedMemory -= large.size;
    LowLevelAllocator::Free(large.block);
    Unlock();
}

// Tries to resize within the pool, which leaves its allocation count alone. Large blocks, and pool
// blocks that cannot be resized, are allocated anew and copied. When that fails the result is null
// and p stays valid.
void* DynamicHeapAllocator::Reallocate(void* p, size_t size, size_t align) {
    if (p == nullptr)
        return Allocate(size, align);
    align = NormalizeAlignment(align);
    Lock();
    size_t oldSize = GetSize(p);
    size_t oldPadding = GetPadding(p);
    void* oldBlock = GetBlock(p);
    if (Pool* pool = FindPool(oldBlock)) {
        uint8_t* block =
            static_cast<uint8_t*>(pool->tlsf->Realloc(oldBlock, BlockSizeFor(size, align)));
        if (block != nullptr) {
            // Padding depends on address and alignment. For a block at 0x1010, going from
            // alignment 16 to 64 changes it from 8 to 40, so the data moves from offset 16 to 48.
            // This must precede Write, whose header could overwrite data still in the old place.
            size_t newPadding = PaddingFor(block, align);
            if (newPadding != oldPadding)
                std::memmove(block + newPadding + kHeaderSize, block + oldPadding + kHeaderSize,
                             oldSize < size ? oldSize : size);
            // The old size is taken off first, so the peak never counts both sizes at once.
            RegisterDeallocationData(oldSize, kBookKeeping);
            void* user = Write(block, size, align);
            RegisterAllocationData(size, kBookKeeping);
            Unlock();
            return user;
        }
    }
    // Released first because Allocate and Deallocate each take the lock themselves.
    Unlock();
    void* fresh = Allocate(size, align);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return fresh;
}

bool DynamicHeapAllocator::Contains(const void* p) {
    // Without m_UseLocking the main thread reads unlocked, which holds only while no other thread
    // changes the pools or the table. Other threads lock against those changes.
    bool lock = m_UseLocking || !IsMainThread();
    if (lock)
        m_Mutex.Lock();
    bool found = FindPool(p) != nullptr || m_LargeAllocations.Find(p) != nullptr;
    if (lock)
        m_Mutex.Unlock();
    return found;
}

// Check is called before the result so far is combined, so every pool is checked even after one
// fails. Large allocations are not covered.
bool DynamicHeapAllocator::CheckIntegrity() {
    Mutex::AutoLock lock(m_Mutex);
    bool ok = true;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->front; pool != nullptr; pool = pool->next)
            ok = pool->tlsf->Check() && ok;
    return ok;
}

namespace {
struct HistogramFill {
    int32_t* buckets;
    int bucketCount;
    bool used;
};
// Called by Walk for each block. Bucket n counts sizes from 2^n up to 2^(n+1) - 1, so 1000 falls
// in bucket 9 and 1024 in 10; the last bucket also takes everything larger. Size 0 is skipped
// because it has no highest bit.
void AddToHistogram(void*, size_t size, bool used, void* user) {
    HistogramFill* fill = static_cast<HistogramFill*>(user);
    if (used != fill->used || size == 0)
        return;
    int bucket = 63 - __builtin_clzll(size);
    if (bucket >= fill->bucketCount)
        bucket = fill->bucketCount - 1;
    ++fill->buckets[bucket];
}
} // namespace

void DynamicHeapAllocator::FillFreeBlockHistogram(int32_t* buckets, int bucketCount) {
    if (bucketCount <= 0)
        return;
    std::memset(buckets, 0, sizeof(int32_t) * size_t(bucketCount));
    HistogramFill fill{buckets, bucketCount, false};
    Mutex::AutoLock lock(m_Mutex);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->front; pool != nullptr; pool = pool->next)
            pool->tlsf->Walk(&AddToHistogram, &fill);
}

// Adds to the counts already in buckets and clears nothing. Only pool blocks are seen, not large
// allocations.
void DynamicHeapAllocator::FillUsedBlockHistogram(int32_t* buckets, int bucketCount) {
    if (bucketCount <= 0)
        return;
    HistogramFill fill{buckets, bucketCount, true};
    Mutex::AutoLock lock(m_Mutex);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->front; pool != nullptr; pool = pool->next)
            pool->tlsf->Walk(&AddToHistogram, &fill);
}

// Gives the size the caller asked for, not the rounded one. It reads the word before p, so p must
// be a live user pointer and not null.
size_t DynamicHeapAllocator::GetPtrSize(const void* p) const {
    return GetSize(p);
}

bool DynamicHeapAllocator::UsesPools() {
    return ONDRA_HEAP_POOLS_ENABLED != 0;
}

size_t DynamicHeapAllocator::GetPoolCount() const {
    Mutex::AutoLock lock(m_Mutex);
    size_t count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->front; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}

size_t DynamicHeapAllocator::GetLargeAllocationCount() const {
    Mutex::AutoLock lock(m_Mutex);
    return m_LargeAllocations.Count();
}
