/*
 * Serves fixed-size blocks from a linked list threaded through the free blocks themselves.
 * Allocate pops the head and calls AddBubble when the list is empty; Deallocate pushes, so the
 * block freed last is handed out next. No lock guards the list, so callers must keep threads
 * apart. A process-wide registry can take over pools and destroys them in its cleanup callback.
 */
#include "Core/Memory/MemoryPool.h"

#include <cstring>

#include "Core/Log/InitCallbacks.h"
#include "Core/Log/LogMessage.h"

namespace {
// A free block holds the link to the next one; blocks need not be pointer-aligned.
void* LoadLink(const void* block) {
    void* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}
void StoreLink(void* block, void* next) {
    std::memcpy(block, &next, sizeof next);
}
// The free-list link is a native pointer: 8 bytes on 64-bit targets (see MemoryPool.h).
constexpr uint32_t kMinBlockSize = sizeof(void*);
} // namespace

// The block size is settled first because the division uses it: with 8-byte pointers, blockSize 4
// and bubbleSize 100 give 8-byte blocks, 12 per bubble, with 4 bytes unused.
MemoryPool::MemoryPool(bool, const char*, int32_t blockSize, int32_t bubbleSize, MemLabelId label)
    : m_BlockSize(blockSize < int32_t(kMinBlockSize) ? kMinBlockSize : uint32_t(blockSize)),
      m_BubbleSize(bubbleSize < 0 ? 0u : uint32_t(bubbleSize)),
      m_BlocksPerBubble(m_BubbleSize / m_BlockSize), m_Bubbles(label), m_Label(label) {}

MemoryPool::~MemoryPool() {
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.FreeAndClear();
}

void* MemoryPool::Allocate() {
    return Allocate(m_BlockSize);
}

void* MemoryPool::Allocate(uint32_t size) {
    if (size > m_BlockSize) {
        LogMessage(FormatString("requested larger amount than block size! requested: %d, "
                                "blocksize: %d",
                                int(size), int(m_BlockSize)),
                   0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AddBubble();
    if (m_FreeList == nullptr)
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = LoadLink(block);
    return block;
}

void MemoryPool::Deallocate(void* block) {
    if (block == nullptr)
        return;
    // The link overwrites the start of the block; the block must come from this pool and not be
    // free already.
    StoreLink(block, m_FreeList);
    m_FreeList = block;
}

void MemoryPool::AddBubble() {
    if (!m_MayGrow)
        return;
    // A bubble must hold at least one block: blocks store the free-list link in place.
    if (m_BlocksPerBubble == 0) {
        LogMessage("out of memory!", 0, "", __LINE__, kLogModeError);
        return;
    }
    uint8_t* bubble =
        static_cast<uint8_t*>(AllocateWithLabel(m_BubbleSize, 16, m_Label, 0, __FILE__, __LINE__));
    if (bubble != nullptr) {
        m_Bubbles.PushBack(bubble);
        uint32_t n = m_BlocksPerBubble;
        // Chains the blocks in address order, the last leading on to the old list: three 16-byte
        // blocks link offset 0 to 16 to 32.
        for (uint32_t k = 0; k + 1 < n; ++k)
            StoreLink(bubble + size_t(k) * m_BlockSize, bubble + size_t(k + 1) * m_BlockSize);
        uint32_t last = n <= 1 ? 0 : n - 1;
        StoreLink(bubble + size_t(last) * m_BlockSize, m_FreeList);
        m_FreeList = bubble;
    }
    if (m_FreeList == nullptr)
        LogMessage("out of memory!", 0, "", __LINE__, kLogModeError);
}

namespace {

struct PoolRegistryEntry {
    MemoryPool* pool;
    MemLabelId label;
};
DynamicArray<PoolRegistryEntry>* s_PoolRegistry = nullptr;

void InitPoolRegistry() {
    if (s_PoolRegistry == nullptr)
        s_PoolRegistry = ONDRA_NEW(DynamicArray<PoolRegistryEntry>, kMemPoolAlloc)(kMemPoolAlloc);
}

void CleanupPoolRegistry() {
    if (s_PoolRegistry == nullptr)
        return;
    // Pools go before the array that lists them, each under the label recorded at registration.
    for (PoolRegistryEntry& entry : *s_PoolRegistry) {
        DeleteWithLabel(entry.pool, entry.label);
        entry.pool = nullptr;
    }
    DeleteWithLabel(s_PoolRegistry, kMemPoolAlloc);
    s_PoolRegistry = nullptr;
}

int32_t s_PoolRegistryCallbacks =
    RegisterInitAndCleanupCallbacks(0, &InitPoolRegistry, &CleanupPoolRegistry, 0);

} // namespace

// Register a pool once and leave its deletion to the registry: entries are not checked for
// duplicates. Creating the registry here lets pools register before the init callback has run.
void MemoryPool::RegisterForStats(MemoryPool* pool) {
    if (pool == nullptr)
        return;
    InitPoolRegistry();
    s_PoolRegistry->PushBack(PoolRegistryEntry{pool, pool->m_Label});
}
