#pragma once
// Base of every allocator the memory manager routes labels to. Alignments reaching an
// allocator are multiples of 16 (the manager rounds them up).

#include <cstddef>
#include <cstdint>

class BaseAllocator {
public:
    explicit BaseAllocator(const char* name) : m_Name(name) {}
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t align) = 0;
    virtual void* Reallocate(void* /*p*/, size_t /*size*/, size_t /*align*/) { return nullptr; }
    virtual void Deallocate(void* p) = 0;
    virtual bool Contains(const void* p) = 0;
    // Frees p and returns true when this allocator owns it; else changes nothing.
    virtual bool DeallocateIfOwned(void* p) {
        if (!Contains(p))
            return false;
        Deallocate(p);
        return true;
    }
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool ValidatePointer(void* /*p*/) { return true; }
    virtual size_t GetAllocatedMemorySize() const { return m_TotalRequestedBytes; }
    virtual size_t GetAllocatorSizeTotalUsed() const {
        return m_TotalRequestedBytes + m_BookKeepingMemoryUsage;
    }
    virtual size_t GetReservedSizeTotal() const { return m_TotalReservedMemory; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakRequestedBytes; }
    virtual void FillFreeBlockHistogram(int32_t* /*buckets*/, int /*bucketCount*/) {}
    virtual void FillUsedBlockHistogram(int32_t* /*buckets*/, int /*bucketCount*/) {}
    virtual size_t GetPtrSize(const void* /*p*/) const { return 0; }
    virtual void* GetAllocationHeader(const void* /*p*/) const { return nullptr; }
    virtual const char* GetName() const { return m_Name; }
    virtual void ThreadInitialize(BaseAllocator* /*allocator*/) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool /*cleanup*/) {}

    virtual size_t GetNumberOfAllocations() const { return m_NumAllocations; }
    size_t GetBookKeepingMemoryUsage() const { return m_BookKeepingMemoryUsage; }

protected:
    void RegisterAllocationData(size_t requested, size_t overhead) {
        m_TotalRequestedBytes += requested;
        m_BookKeepingMemoryUsage += overhead;
        if (m_TotalRequestedBytes > m_PeakRequestedBytes)
            m_PeakRequestedBytes = m_TotalRequestedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocationData(size_t requested, size_t overhead) {
        m_TotalRequestedBytes -= requested;
        m_BookKeepingMemoryUsage -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    // Counters are 64-bit: a 32-bit sum of live sizes could overflow here.
    size_t m_TotalRequestedBytes = 0;
    size_t m_TotalReservedMemory = 0;
    size_t m_BookKeepingMemoryUsage = 0;
    size_t m_PeakRequestedBytes = 0;
    size_t m_NumAllocations = 0;
};

// The common allocation header of the default and dynamic heap allocators: the user
// pointer is preceded by one word holding (requested size << 9) | (stamp << 1) | padding
// flag; with the flag set, the word before it holds the number of padding bytes between the
// start of the underlying block and the header. Words are 64-bit here; requests are below
// 2^44 bytes. The stamp is 0, or one more than the memory label the block was allocated
// under while memory is counted by label, so that a block leaves its own label's count
// whatever label a caller frees it under.
namespace AllocationHeader {
constexpr size_t kHeaderSize = sizeof(uint64_t);
constexpr int kSizeShift = 9;
// Bytes to ask of the underlying heap for a request of size bytes at alignment align.
inline size_t BlockSizeFor(size_t size, size_t align) {
    return size + align + kHeaderSize - 1;
}
inline size_t PaddingFor(const void* block, size_t align) {
    return size_t(-(reinterpret_cast<uintptr_t>(block) + kHeaderSize)) & (align - 1);
}
// Writes the header into block and returns the aligned user pointer.
inline void* Write(void* block, size_t size, size_t align, uint32_t stamp = 0) {
    size_t padding = PaddingFor(block, align);
    uint8_t* user = static_cast<uint8_t*>(block) + padding + kHeaderSize;
    uint64_t* header = reinterpret_cast<uint64_t*>(user) - 1;
    *header =
        (uint64_t(size) << kSizeShift) | (uint64_t(stamp & 0xffu) << 1) | (padding != 0 ? 1u : 0u);
    if (padding != 0)
        header[-1] = padding;
    return user;
}
inline size_t GetSize(const void* user) {
    return size_t(reinterpret_cast<const uint64_t*>(user)[-1] >> kSizeShift);
}
inline uint32_t GetLabelStamp(const void* user) {
    return uint32_t(reinterpret_cast<const uint64_t*>(user)[-1] >> 1) & 0xffu;
}
inline size_t GetPadding(const void* user) {
    const uint64_t* header = reinterpret_cast<const uint64_t*>(user) - 1;
    return (*header & 1u) ? size_t(header[-1]) : 0;
}
inline void* GetBlock(const void* user) {
    return const_cast<uint8_t*>(static_cast<const uint8_t*>(user)) - GetPadding(user) - kHeaderSize;
}
// Overhead counted per allocation as bookkeeping.
constexpr size_t kBookKeeping = 19;
} // namespace AllocationHeader

// Alignments below 16 (including 0) are served at 16.
inline size_t NormalizeAlignment(size_t align) {
    return align < 16 ? 16 : align;
}
