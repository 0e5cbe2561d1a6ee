#pragma once
// A pool of fixed-size blocks carved from larger blocks ("bubbles") with an intrusive
// free list. Memory goes back to the system only when the pool is destroyed.

#include <cstdint>

#include "Core/Containers/DynamicArray.h"

// Blocks are at least one pointer wide: a free block holds the free-list link as a native
// pointer, so on 64-bit targets the smallest block is 8 bytes, and a pool asked for 2- or
// 4-byte blocks hands out 8-byte ones (fewer per bubble). This follows the native word size
// like every in-memory layout here; 32-bit links (offsets into the bubble) would keep 4-byte
// blocks but cost a bubble lookup on every allocate and free.
class MemoryPool {
public:
    MemoryPool(bool threadCheck, const char* name, int32_t blockSize, int32_t bubbleSize,
               MemLabelId label = kMemPoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate();
    void* Allocate(uint32_t size);
    void Deallocate(void* block);

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    uint32_t GetBubbleCount() const { return m_Bubbles.size(); }
    void SetMayGrow(bool mayGrow) { m_MayGrow = mayGrow; }

    // Hands the pool to the process-wide registry, which destroys it at final shutdown.
    static void RegisterForStats(MemoryPool* pool);

private:
    void AddBubble();

    uint32_t m_BlockSize;
    uint32_t m_BubbleSize;
    uint32_t m_BlocksPerBubble;
    DynamicArray<void*> m_Bubbles;
    void* m_FreeList = nullptr;
    bool m_MayGrow = true;
    MemLabelId m_Label;
};
