/*
 * Answers block requests with pointers straight into existing memory, so acquiring copies nothing.
 * A block past the end gives a null, empty range, and the last block may be short. Direct reads go
 * back through the blocks in one class and copy from the array in the other.
 */
#include "Serialize/MemoryCacheReaders.h"

#include <algorithm>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(std::vector<uint8_t*> blocks, size_t totalSize,
                                               size_t blockSize)
    : m_Blocks(std::move(blocks)), m_TotalSize(totalSize), m_BlockSize(blockSize) {
    // Never claim more bytes than the blocks hold.
    m_TotalSize = std::min(m_TotalSize, m_Blocks.size() * m_BlockSize);
}

// With three 256-byte blocks and a total of 700, block 2 starts at 512 and its range is 188 bytes
// long.
void MemoryCacherReadBlocks::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) {
    const size_t start = block * m_BlockSize;
    if (block >= m_Blocks.size() || start >= m_TotalSize) {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_TotalSize - start);
}

void MemoryCacherReadBlocks::ReadUncached(void* destination, size_t position, size_t size) {
    ReadThroughCacheBlocks(*this, destination, position, size);
}

void MemoryCacheReader::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) {
    const size_t offset = block * kBlockSize;
    // Counted before the range check, so that the release of an empty range balances too.
    ++m_LockCount;
    if (offset >= m_Data.size()) {
        *begin = *end = nullptr;
        return;
    }
    *begin = const_cast<uint8_t*>(m_Data.data()) + offset;
    *end = *begin + std::min(m_Data.size() - offset, kBlockSize);
}

void MemoryCacheReader::ReadUncached(void* destination, size_t position, size_t size) {
    // Bytes past the array read as zeros, as a file source's do past its length.
    const size_t available =
        position < m_Data.size() ? std::min(size, m_Data.size() - position) : 0;
    // With nothing available the copy is skipped, since position may lie beyond the array and an
    // empty vector's data may be null.
    if (available != 0)
        std::memcpy(destination, m_Data.data() + position, available);
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}
