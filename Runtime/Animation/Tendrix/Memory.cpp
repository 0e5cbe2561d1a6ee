/*
 * Implements bump allocation over chained blocks or a caller's region, plus a forwarder to the
 * engine's labelled allocation. The bump allocators advance a cursor past alignment padding and
 * the requested size. The chained one opens another block when space runs out, while the in-place
 * one returns null.
 */
#include "Animation/Tendrix/Memory.h"

#include <cstdlib>

#include "Core/Memory/MemoryManager.h"

namespace tendrix {
namespace memory {

namespace {

uint8_t* AlignUp(uint8_t* address, uint32_t alignment) {
    const uintptr_t a = alignment == 0 ? 1 : alignment;
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    // The outer remainder turns a full step into 0 for an address already aligned. Address 35 with
    // alignment 16 gives 16 - 3 = 13 and moves to 48.
    return address + ((a - value % a) % a);
}

} // namespace

void* TendrixAllocator::Allocate(uint32_t size, uint32_t alignment) {
    return AllocateWithLabelOrAbort(size, alignment, m_Label, __FILE__, __LINE__);
}

void TendrixAllocator::Deallocate(void* address) {
    if (address != nullptr)
        DeallocateWithLabel(address, m_Label);
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(uint32_t payload) {
    // The header, then the payload at the first 16-byte boundary after it.
    const size_t bytes = sizeof(Block) + 15 + size_t(payload);
    void* memory = AllocateWithLabelOrAbort(bytes, 16, kMemAnimation, __FILE__, __LINE__);
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->payload = AlignUp(static_cast<uint8_t*>(memory) + sizeof(Block), 16);
    block->size = payload;
    return block;
}

void ChainedAllocator::Append(Block* block) {
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    // Moving the cursor abandons whatever space was left in the previous block.
    m_Cursor = block->payload;
}

void ChainedAllocator::EnsureFirstBlock() {
    if (m_First == nullptr)
        Append(NewBlock(m_BlockSize));
}

void* ChainedAllocator::Allocate(uint32_t size, uint32_t alignment) {
    EnsureFirstBlock();
    const uint32_t slack = alignment == 0 ? 0 : alignment - 1;
    const uint8_t* end = m_Last->payload + m_Last->size;
    // Tests against worst-case padding in 64 bits, so the sum cannot wrap. A request that would
    // just fit may still open a new block.
    if (uint64_t(size) + slack > uint64_t(end - m_Cursor)) {
        // Payloads start 16-byte aligned: only a larger alignment needs room to move.
        const uint64_t need = uint64_t(size) + (alignment > 16 ? slack : 0);
        if (need > 0xffffffffu)
            std::abort(); // a blob of more than 4 GB cannot be addressed by its offsets
        Append(NewBlock(need > m_BlockSize ? uint32_t(need) : m_BlockSize));
    }
    uint8_t* result = AlignUp(m_Cursor, alignment);
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::AddBlock(uint32_t size) {
    if (size == 0)
        return;
    if (m_First == nullptr)
        Append(NewBlock(size));
    else
        Append(NewBlock(size > m_BlockSize ? size : m_BlockSize));
}

void ChainedAllocator::Reset() {
    Block* block = m_First;
    while (block != nullptr) {
        // The link lives inside the block, so it must be read before the block is freed.
        Block* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_First = m_Last = nullptr;
    m_Cursor = nullptr;
}

void* InPlaceAllocator::Allocate(uint32_t size, uint32_t alignment) {
    uint8_t* start = AlignUp(m_Cursor, alignment);
    const uint64_t used =
        uint64_t(reinterpret_cast<uintptr_t>(start) - reinterpret_cast<uintptr_t>(m_Base));
    // Padding counts as used: 48 used of 64 leaves no room for 20. A failed request does not move
    // the cursor, so a smaller one can still succeed.
    if (used + size > m_Size)
        return nullptr;
    m_Cursor = start + size;
    return start;
}

} // namespace memory
} // namespace tendrix
