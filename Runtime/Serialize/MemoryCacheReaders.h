/*
 * Presents memory held elsewhere through the block source interface, so that readers can acquire,
 * read and release it as they would a file's blocks. Neither class copies or frees the bytes,
 * which must therefore outlive the reader.
 */
#pragma once
// Block sources over memory: a list of fixed-size blocks, and one contiguous byte array.
#include "Serialize/CacheReaderBase.h"

#include <vector>

class MemoryCacherReadBlocks : public CacheReaderBase {
public:
    MemoryCacherReadBlocks(std::vector<uint8_t*> blocks, size_t totalSize, size_t blockSize);

    void ReadUncached(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetDisplayPath() const override { return "none"; }
    size_t GetLength() const override { return m_TotalSize; }
    // Only the first block is contiguous from this address; the others may lie anywhere.
    void* GetAddressOfMemory() override { return m_Blocks.empty() ? nullptr : m_Blocks[0]; }

private:
    std::vector<uint8_t*> m_Blocks;
    size_t m_TotalSize;
    size_t m_BlockSize;
};

class MemoryCacheReader : public CacheReaderBase {
public:
    // The array is cut into blocks only by arithmetic: block 2 is simply the bytes from offset
    // 512.
    static constexpr size_t kBlockSize = 256;
    explicit MemoryCacheReader(const std::vector<uint8_t>& data) : m_Data(data) {}

    void ReadUncached(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    const char* GetDisplayPath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data.data()); }

private:
    // Held by reference, so the length follows the vector, and resizing it can invalidate ranges
    // already handed out.
    const std::vector<uint8_t>& m_Data;
    int m_LockCount = 0;
};
