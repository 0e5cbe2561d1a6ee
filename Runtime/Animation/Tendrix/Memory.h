#pragma once
// The allocators of the skeletal animation data. Constant data lives in blobs: plain records
// that refer to each other only by self-relative offsets, bump-allocated from a chained
// allocator and freed all at once. Labelled and chained allocations never return null (the
// engine reports the shortage and stops); only the in-place allocator does, when its region
// is exhausted, and its callers test for it.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Core/Memory/MemoryLabels.h"

namespace tendrix {
namespace memory {

class Allocator {
public:
    virtual void* Allocate(uint32_t size, uint32_t alignment) = 0;
    virtual void Deallocate(void* address) = 0;

protected:
    ~Allocator() = default;
};

// Forwards to the engine's labelled allocation under a label fixed at construction.
class TendrixAllocator final : public Allocator {
public:
    explicit TendrixAllocator(MemLabelId label) : m_Label(label.identifier) {}
    void* Allocate(uint32_t size, uint32_t alignment) override;
    // A null address does nothing.
    void Deallocate(void* address) override;
    MemLabelId GetLabel() const { return m_Label; }

private:
    int32_t m_Label;
};

// Blocks of at least the block size, under the animation label; memory comes back only
// through Reset (Deallocate does nothing).
class ChainedAllocator final : public Allocator {
public:
    explicit ChainedAllocator(uint32_t blockSize = 4096) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(uint32_t size, uint32_t alignment) override;
    void Deallocate(void*) override {}
    // A first block of exactly the block size, when there is none.
    void EnsureFirstBlock();
    // A block meant to hold a whole blob of size bytes; the cursor moves to it. Size 0 does
    // nothing; on an empty allocator the payload is exactly size.
    void AddBlock(uint32_t size);
    // Frees every block; the block size stays.
    void Reset();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    // Inspection (tests, memory reports): the blocks in order, their payloads and sizes.
    struct Block {
        Block* next;
        uint8_t* payload;
        uint32_t size;
    };
    const Block* FirstBlock() const { return m_First; }
    const Block* LastBlock() const { return m_Last; }
    const uint8_t* Cursor() const { return m_Cursor; }

private:
    Block* NewBlock(uint32_t payload);
    void Append(Block* block);

    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    uint8_t* m_Cursor = nullptr;
    uint32_t m_BlockSize;
};

// A bump allocator over a region the caller owns; null once the region is exhausted.
class InPlaceAllocator final : public Allocator {
public:
    InPlaceAllocator(void* base, uint32_t size)
        : m_Cursor(static_cast<uint8_t*>(base)), m_Base(static_cast<uint8_t*>(base)), m_Size(size) {
    }
    void* Allocate(uint32_t size, uint32_t alignment) override;
    void Deallocate(void*) override {}
    const uint8_t* Cursor() const { return m_Cursor; }

private:
    uint8_t* m_Cursor;
    uint8_t* m_Base;
    uint32_t m_Size;
};

inline void Free(void* address, Allocator& allocator) {
    if (address != nullptr)
        allocator.Deallocate(address);
}

// A default-constructed T from the allocator, or null when the allocator has none left.
template <class T> T* Construct(Allocator& allocator, uint32_t alignment = alignof(T)) {
    void* memory = allocator.Allocate(static_cast<uint32_t>(sizeof(T)), alignment);
    return memory != nullptr ? new (memory) T() : nullptr;
}

// count default-constructed Ts, or null (also for count 0).
template <class T>
T* ConstructArray(Allocator& allocator, uint32_t count, uint32_t alignment = alignof(T)) {
    if (count == 0)
        return nullptr;
    const uint64_t bytes = uint64_t(sizeof(T)) * count;
    if (bytes > 0xffffffffu)
        return nullptr;
    void* memory = allocator.Allocate(static_cast<uint32_t>(bytes), alignment);
    if (memory == nullptr)
        return nullptr;
    T* items = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}

} // namespace memory
} // namespace tendrix
