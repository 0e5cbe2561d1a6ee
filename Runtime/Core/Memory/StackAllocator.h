#pragma once
// Temporary memory as a stack in one block: allocation is a pointer bump with a small
// header, freeing the top is a pointer move, and a block freed below the top is only marked
// (its space returns once everything above it is gone). Requests that do not fit overflow
// to the allocator of label 45 (TempOverflow). Used by one thread only.

#include <atomic>

#include "Core/Memory/BaseAllocator.h"

class StackAllocator final : public BaseAllocator {
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t align) override {
        void* p = AllocateInBlock(size, align);
        return p != nullptr ? p : AllocateOverflow(size, align);
    }
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override;

    // Reallocates the block; only valid with nothing allocated.
    void SetBlockSize(size_t blockSize);
    size_t GetBlockSize() const { return m_BlockSize; }
    bool IsEmpty() const { return m_Top == nullptr; }
    bool InBlock(const void* p) const { return p >= m_Block && p < m_Block + m_BlockSize; }
    // The common path, inline: a pointer bump in the block, or null when it does not fit.
    // Nothing is counted here: the figures are read off the blocks' headers when asked for
    // (GetAllocatedMemorySize, GetNumberOfAllocations); no peak is kept (the temporary
    // allocator reports none).
    void* AllocateInBlock(size_t size, size_t align) {
        align = NormalizeAlignment(align);
        uintptr_t user = AlignUp(reinterpret_cast<uintptr_t>(FreePosition()) + kHeaderBytes, align);
        uintptr_t limit = reinterpret_cast<uintptr_t>(m_Limit);
        if (user > limit || size > limit - user)
            return nullptr;
        uint8_t* p = reinterpret_cast<uint8_t*>(user);
        Header* h = HeaderOf(p);
        h->previousTop = m_Top;
        h->sizeAndFreed = uint64_t(size) << 1;
        m_Top = p;
        uint8_t* end = p + size;
        SetFreePosition(end);
        return p;
    }
    // Frees p when it is the top allocation, with any blocks freed below it; false otherwise.
    bool ReleaseTop(void* p) {
        if (p != m_Top || p == nullptr)
            return false;
        // Read through p, not m_Top: the next free then does not wait on this one's store.
        uint8_t* released = static_cast<uint8_t*>(p);
        uint8_t* top = HeaderOf(p)->previousTop;
        while (top != nullptr && IsFreed(top)) {
            released = top;
            top = HeaderOf(top)->previousTop;
        }
        m_Top = top;
        // The free position goes back to the header of the lowest block released (the
        // alignment gap under it stays until the stack empties).
        SetFreePosition(top != nullptr ? reinterpret_cast<uint8_t*>(HeaderOf(released)) : m_Block);
        return true;
    }
    // Live bytes and allocations in the block (headers walked: for reports, not hot paths;
    // only on the owning thread).
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetNumberOfAllocations() const override;
    size_t GetPeakAllocatedMemorySize() const override { return 0; }
    // Bytes of the block in use, headers and blocks freed below the top included; safe to
    // read from any thread.
    size_t GetUsedBytes() const;
    uint8_t* GetTop() const { return m_Top; }

    uint64_t GetOverflowBytes() const { return m_OverflowBytes; }
    uint64_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }

private:
    static constexpr size_t kHeaderBytes = 16;
    static uintptr_t AlignUp(uintptr_t v, size_t align) {
        return (v + align - 1) & ~uintptr_t(align - 1);
    }
    void* AllocateOverflow(size_t size, size_t align);

    // 16 bytes before the user pointer: the previous top, then (size << 1) | freed flag.
    struct Header {
        uint8_t* previousTop;
        uint64_t sizeAndFreed;
    };
    static Header* HeaderOf(const void* p) {
        return reinterpret_cast<Header*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p))) - 1;
    }
    static size_t SizeOf(const void* p) { return size_t(HeaderOf(p)->sizeAndFreed >> 1); }
    static bool IsFreed(const void* p) { return (HeaderOf(p)->sizeAndFreed & 1) != 0; }
    // Relaxed atomics, plain moves here: the owning thread writes, reports on others read.
    uint8_t* FreePosition() const { return m_Free.load(std::memory_order_relaxed); }
    void SetFreePosition(uint8_t* p) { m_Free.store(p, std::memory_order_relaxed); }
    void ResetBlock();
    bool OwnsInStack(const void* p) const { return p == m_Top || (m_Top != nullptr && InBlock(p)); }

    uint8_t* m_Block = nullptr;
    size_t m_BlockSize;
    uint8_t* m_Top = nullptr;
    // Where the next block's header may start, and the block's end.
    std::atomic<uint8_t*> m_Free{nullptr};
    uint8_t* m_Limit = nullptr;
    // m_Block as other threads see it (written when the block is set).
    std::atomic<uint8_t*> m_PublishedBlock{nullptr};
    uint64_t m_OverflowBytes = 0;
    uint64_t m_PeakOverflowBytes = 0;
};

// The calling thread's temporary stack: null when the thread has none (before the manager's
// set-up, after the thread's clean-up, and on the main thread after shutdown). The entry
// points' inline path serves label 79 from it alone. A thread other than the main one that
// outlives the manager's shutdown keeps its stack until its own clean-up.
namespace TempStackSlot {
extern thread_local constinit StackAllocator* current;
} // namespace TempStackSlot
