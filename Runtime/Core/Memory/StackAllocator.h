#pragma once
// Temporary memory as a stack in one block: allocation is a pointer bump with a small
// header, freeing the top is a pointer move, and a block freed below the top is only marked
// (its space returns once everything above it is gone). Requests that do not fit overflow
// to the allocator of label 45 (TempOverflow). Used by one thread only.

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
    void* AllocateInBlock(size_t size, size_t align) {
        align = NormalizeAlignment(align);
        uintptr_t freePosition = reinterpret_cast<uintptr_t>(FreePosition());
        size_t header = AlignUp(kHeaderBytes, align);
        uintptr_t start = AlignUp(freePosition, align);
        uintptr_t blockStart = reinterpret_cast<uintptr_t>(m_Block);
        if (m_Block == nullptr || start - blockStart >= m_BlockSize)
            return nullptr;
        size_t left = m_BlockSize - (start - blockStart);
        if (size > left || AlignUp(size + header, align) > left)
            return nullptr;
        uint8_t* user = reinterpret_cast<uint8_t*>(start + header);
        Header* h = HeaderOf(user);
        h->previousTop = m_Top;
        h->sizeAndFreed = uint64_t(size) << 1;
        m_Top = user;
        RegisterAllocationData(size, kHeaderBytes);
        return user;
    }
    // Frees p when it is the top allocation; false otherwise.
    bool ReleaseTop(void* p) {
        if (p != m_Top || p == nullptr)
            return false;
        RegisterDeallocationData(SizeOf(p), kHeaderBytes);
        m_Top = HeaderOf(p)->previousTop;
        while (m_Top != nullptr && IsFreed(m_Top))
            m_Top = HeaderOf(m_Top)->previousTop;
        return true;
    }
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
    uint8_t* FreePosition() const { return m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Block; }
    bool OwnsInStack(const void* p) const { return p == m_Top || (m_Top != nullptr && InBlock(p)); }

    uint8_t* m_Block = nullptr;
    size_t m_BlockSize;
    uint8_t* m_Top = nullptr;
    uint64_t m_OverflowBytes = 0;
    uint64_t m_PeakOverflowBytes = 0;
};
