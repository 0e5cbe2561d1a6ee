/*
 * Grows memory on demand as blocks are acquired for writing, and cuts it to the final size at the
 * end. The array version may move its bytes when it grows, while the list version leaves existing
 * blocks in place.
 */
#include "Serialize/MemoryCacheWriters.h"

#include <algorithm>
#include <new>

void MemoryCacheWriter::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) {
    const size_t offset = block * kBlockSize;
    if (m_Data.size() < offset + kBlockSize) {
        // Capacity at least doubles, which keeps block-by-block growth from copying each time: at
        // capacity 512, block 2 needs 768 and 1024 is reserved.
        if (m_Data.capacity() < offset + kBlockSize)
            m_Data.reserve(std::max(offset + kBlockSize, m_Data.capacity() * 2));
        m_Data.resize(offset + kBlockSize);
    }
    *begin = m_Data.data() + offset;
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t finalSize) {
    // Cuts off the unused tail of the last block.
    m_Data.resize(finalSize);
    m_Data.shrink_to_fit();
    return true;
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter() {
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter() {
    for (size_t i = m_Blocks.size(); i-- > 0;)
        ::operator delete(m_Blocks[i], std::align_val_t(16));
}

void BlockMemoryCacheWriter::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) {
    while (m_Blocks.size() < block + 1)
        m_Blocks.push_back(static_cast<uint8_t*>(::operator new(kBlockSize, std::align_val_t(16))));
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t finalSize) {
    m_WrittenSize = finalSize;
    // A final size of 600 keeps 3 blocks; 512 also keeps 3, one beyond the written bytes, and 0
    // keeps 1.
    const size_t keep = finalSize / kBlockSize + 1;
    while (m_Blocks.size() > keep) {
        ::operator delete(m_Blocks.back(), std::align_val_t(16));
        m_Blocks.pop_back();
    }
    return true;
}
