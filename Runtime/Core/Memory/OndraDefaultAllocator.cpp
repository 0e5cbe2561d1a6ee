#include "Core/Memory/OndraDefaultAllocator.h"

#include <cstring>

#include "Core/Memory/LowLevelAllocator.h"

using namespace AllocationHeader;

namespace {
std::atomic<uint32_t> s_NextShard{0};
thread_local uint32_t t_Shard = UINT32_MAX;
thread_local uint32_t t_AllocationsSincePeak = 0;

uint32_t ThreadShard(uint32_t shardCount) {
    if (t_Shard == UINT32_MAX)
        t_Shard = s_NextShard.fetch_add(1, std::memory_order_relaxed) % shardCount;
    return t_Shard;
}
} // namespace

uint64_t OndraDefaultAllocator::SumShards() const {
    uint64_t total = 0;
    for (const Shard& shard : m_Shards)
        total += shard.bytesAndCount.load(std::memory_order_relaxed);
    return total;
}

void OndraDefaultAllocator::UpdatePeak() const {
    size_t allocated = size_t(SumShards() & kBytesMask);
    size_t peak = m_Peak.load(std::memory_order_relaxed);
    while (allocated > peak &&
           !m_Peak.compare_exchange_weak(peak, allocated, std::memory_order_relaxed)) {
    }
}

OndraDefaultAllocator::~OndraDefaultAllocator() {
    m_Table.Clear();
}

bool OndraDefaultAllocator::RegisterPointer(void* user, size_t size) {
    size_t tableBytes = 0;
    if (!m_Table.Insert(user, &tableBytes))
        return false;
    if (tableBytes != 0)
        m_TableBytes.fetch_add(tableBytes, std::memory_order_relaxed);
    m_Shards[ThreadShard(kShards)].bytesAndCount.fetch_add((uint64_t(1) << kCountShift) + size,
                                                           std::memory_order_relaxed);
    // Large blocks move the peak at once; small ones are sampled.
    if (size >= 4096 || ++t_AllocationsSincePeak >= kPeakSampleInterval) {
        t_AllocationsSincePeak = 0;
        UpdatePeak();
    }
    return true;
}

void OndraDefaultAllocator::UnregisterPointer(void* user, size_t size) {
    m_Table.Remove(user);
    m_Shards[ThreadShard(kShards)].bytesAndCount.fetch_sub((uint64_t(1) << kCountShift) + size,
                                                           std::memory_order_relaxed);
}

void* OndraDefaultAllocator::Allocate(size_t size, size_t align) {
    if (size > kBytesMask)
        return nullptr; // beyond what the counters (and any machine here) can hold
    align = NormalizeAlignment(align);
    void* block = LowLevelAllocator::Malloc(BlockSizeFor(size, align));
    if (block == nullptr)
        return nullptr;
    void* user = Write(block, size, align);
    if (!RegisterPointer(user, size)) {
        LowLevelAllocator::Free(block); // an address the table cannot record
        return nullptr;
    }
    return user;
}

void OndraDefaultAllocator::Deallocate(void* p) {
    if (p == nullptr)
        return;
    UnregisterPointer(p, GetSize(p));
    LowLevelAllocator::Free(GetBlock(p));
}

void* OndraDefaultAllocator::Reallocate(void* p, size_t size, size_t align) {
    if (p == nullptr)
        return Allocate(size, align);
    if (size > kBytesMask)
        return nullptr;
    align = NormalizeAlignment(align);
    size_t oldSize = GetSize(p);
    size_t oldPadding = GetPadding(p);
    UnregisterPointer(p, oldSize);
    uint8_t* block =
        static_cast<uint8_t*>(LowLevelAllocator::Realloc(GetBlock(p), BlockSizeFor(size, align)));
    if (block == nullptr) {
        RegisterPointer(p, oldSize);
        return nullptr;
    }
    size_t newPadding = PaddingFor(block, align);
    if (newPadding != oldPadding) {
        std::memmove(block + newPadding + kHeaderSize, block + oldPadding + kHeaderSize,
                     oldSize < size ? oldSize : size);
    }
    void* user = Write(block, size, align);
    if (!RegisterPointer(user, size)) {
        LowLevelAllocator::Free(block);
        return nullptr;
    }
    return user;
}

bool OndraDefaultAllocator::Contains(const void* p) {
    return m_Table.Contains(p);
}

size_t OndraDefaultAllocator::GetPtrSize(const void* p) const {
    return GetSize(p);
}

size_t OndraDefaultAllocator::GetAllocatedMemorySize() const {
    return size_t(SumShards() & kBytesMask);
}

size_t OndraDefaultAllocator::GetNumberOfAllocations() const {
    return size_t(SumShards() >> kCountShift);
}

size_t OndraDefaultAllocator::GetAllocatorSizeTotalUsed() const {
    return GetAllocatedMemorySize() + kBookKeeping * GetNumberOfAllocations() +
           m_TableBytes.load(std::memory_order_relaxed);
}

size_t OndraDefaultAllocator::GetReservedSizeTotal() const {
    return GetAllocatedMemorySize() + kBookKeeping * GetNumberOfAllocations();
}

size_t OndraDefaultAllocator::GetPeakAllocatedMemorySize() const {
    UpdatePeak();
    return m_Peak.load(std::memory_order_relaxed);
}
