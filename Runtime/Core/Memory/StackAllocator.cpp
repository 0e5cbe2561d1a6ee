/*
 * Serves temporary memory from one block in last-in, first-out order and turns to a separate
 * overflow allocator when the block cannot take a request. Each header in the block links to the
 * previous top, so m_Top heads a chain that frees unwind and the reports walk. Overflow
 * allocations are not on that chain: their sizes come from the overflow allocator and are tallied
 * in m_OverflowBytes.
 */
#include "Core/Memory/StackAllocator.h"

#include <cstring>

#include "Core/Memory/LowLevelAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"

namespace {
BaseAllocator* OverflowAllocator() {
    return GetMemoryManager().GetAllocator(kMemTempOverflow);
}
} // namespace

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_BlockSize(blockSize) {
    m_Block = static_cast<uint8_t*>(LowLevelAllocator::Malloc(blockSize));
    // A null block of size 0 also makes InBlock false for every pointer, so frees and size queries
    // go on to the overflow allocator.
    if (m_Block == nullptr)
        m_BlockSize = 0; // every request overflows
    m_TotalReservedMemory = m_BlockSize;
    ResetBlock();
}

// Makes the whole block free. Run it after each change of m_Block or m_BlockSize, since the free
// position, the limit and the pointer GetUsedBytes reads are all derived from them.
void StackAllocator::ResetBlock() {
    m_Top = nullptr;
    SetFreePosition(m_Block);
    m_Limit = m_Block + m_BlockSize;
    m_PublishedBlock.store(m_Block, std::memory_order_relaxed);
}

StackAllocator::~StackAllocator() {
    LowLevelAllocator::Free(m_Block);
}

void* StackAllocator::AllocateOverflow(size_t size, size_t align) {
    align = NormalizeAlignment(align);
    BaseAllocator* overflow = OverflowAllocator();
    void* p = overflow != nullptr ? overflow->Allocate(size, align) : nullptr;
    if (p == nullptr)
        return nullptr;
    m_OverflowBytes += size;
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
    return p;
}

void StackAllocator::Deallocate(void* p) {
    if (p == nullptr)
        return;
    // Tried before the InBlock test: a zero-byte allocation may sit exactly at the block's end,
    // which InBlock excludes, but it is then the top.
    if (ReleaseTop(p))
        return;
    if (InBlock(p)) {
        // Bit 0 is the freed flag and the size sits above it: 100 bytes are stored as 200, and as
        // 201 once freed. ReleaseTop later skips over such blocks.
        HeaderOf(p)->sizeAndFreed |= 1;
        return;
    }
    BaseAllocator* overflow = OverflowAllocator();
    if (overflow == nullptr)
        return;
    size_t size = overflow->GetPtrSize(p);
    // The tally grew by the requested size, while GetPtrSize may report more. Clamping at 0 keeps
    // the unsigned subtraction from wrapping, as with 100 counted and 112 reported.
    m_OverflowBytes = size > m_OverflowBytes ? 0 : m_OverflowBytes - size;
    overflow->Deallocate(p);
}

void* StackAllocator::Reallocate(void* p, size_t size, size_t align) {
    if (p == nullptr)
        return Allocate(size, align);
    align = NormalizeAlignment(align);
    if (!InBlock(p)) {
        BaseAllocator* overflow = OverflowAllocator();
        if (overflow == nullptr)
            return nullptr;
        // Read first, because p may no longer be valid after the overflow allocator has moved it.
        size_t oldSize = overflow->GetPtrSize(p);
        void* fresh = overflow->Reallocate(p, size, align);
        if (fresh == nullptr)
            return nullptr;
        m_OverflowBytes = (oldSize > m_OverflowBytes ? 0 : m_OverflowBytes - oldSize) + size;
        if (m_OverflowBytes > m_PeakOverflowBytes)
            m_PeakOverflowBytes = m_OverflowBytes;
        return fresh;
    }
    size_t oldSize = SizeOf(p);
    size_t freeBehindTop = size_t(m_Block + m_BlockSize - FreePosition());
    bool aligned = (reinterpret_cast<uintptr_t>(p) & (align - 1)) == 0;
    // The top may grow or shrink in place, a lower block only shrink. With 64 bytes on top and 100
    // free behind it, a request for 150 stays put, since 164 > 150.
    if ((p == m_Top || size <= oldSize) && aligned && freeBehindTop + oldSize > size) {
        Header* h = HeaderOf(p);
        h->sizeAndFreed = (uint64_t(size) << 1) | (h->sizeAndFreed & 1);
        if (p == m_Top) {
            SetFreePosition(static_cast<uint8_t*>(p) + size);
        }
        return p;
    }
    void* fresh = Allocate(size, align);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, p, oldSize < size ? oldSize : size);
    // Freed only after the copy. If fresh lies above p in the block, p is merely marked and its
    // space returns once fresh is gone.
    Deallocate(p);
    return fresh;
}

bool StackAllocator::Contains(const void* p) {
    if (OwnsInStack(p))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr && overflow->Contains(p);
}

size_t StackAllocator::GetPtrSize(const void* p) const {
    if (InBlock(p))
        return SizeOf(p);
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->GetPtrSize(p) : 0;
}

void StackAllocator::SetBlockSize(size_t blockSize) {
    if (m_Top != nullptr)
        return; // only valid with nothing allocated
    uint8_t* block = static_cast<uint8_t*>(LowLevelAllocator::Realloc(m_Block, blockSize));
    // On failure the old block and its size stay in force.
    if (block == nullptr)
        return;
    m_Block = block;
    m_BlockSize = blockSize;
    m_TotalReservedMemory = blockSize;
    ResetBlock();
}

size_t StackAllocator::GetAllocatedMemorySize() const {
    size_t total = 0;
    for (const uint8_t* p = m_Top; p != nullptr; p = HeaderOf(p)->previousTop)
        if (!IsFreed(p))
            total += SizeOf(p);
    return total;
}

size_t StackAllocator::GetNumberOfAllocations() const {
    size_t count = 0;
    for (const uint8_t* p = m_Top; p != nullptr; p = HeaderOf(p)->previousTop)
        if (!IsFreed(p))
            ++count;
    return count;
}

size_t StackAllocator::GetAllocatorSizeTotalUsed() const {
    // Counts headers of live allocations only; GetUsedBytes also covers freed blocks and alignment
    // gaps.
    return GetAllocatedMemorySize() + kHeaderBytes * GetNumberOfAllocations();
}

size_t StackAllocator::GetUsedBytes() const {
    const uint8_t* block = m_PublishedBlock.load(std::memory_order_relaxed);
    const uint8_t* free = FreePosition();
    // A block resized meanwhile can pair a new position with the old block: report nothing.
    if (block == nullptr || free < block || size_t(free - block) > m_BlockSize)
        return 0;
    return size_t(free - block);
}
