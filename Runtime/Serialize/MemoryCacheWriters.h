/*
 * Gives a cached writer blocks to fill in memory, with CompleteWriting as the last step that fixes
 * the real length. One class writes into the caller's vector, the other into blocks that it
 * allocates and frees itself.
 */
#pragma once
// Block sinks over memory: a growable byte array, and a list of fixed 256-byte blocks.
#include "Serialize/CachedWriter.h"

#include <vector>

class MemoryCacheWriter : public CacheWriterBase {
public:
    static constexpr size_t kBlockSize = 256;
    explicit MemoryCacheWriter(std::vector<uint8_t>& data) : m_Data(data) {}

    bool CompleteWriting(size_t finalSize) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    const char* GetDisplayPath() const override { return "MemoryStream"; }
    // Until CompleteWriting this includes the whole of the last block, not just the bytes written
    // to it.
    size_t GetLength() const override { return m_Data.size(); }

private:
    // The caller's vector must outlive the writer, and a range is valid only until a later acquire
    // makes the vector reallocate.
    std::vector<uint8_t>& m_Data;
    int m_LockCount = 0;
};

class BlockMemoryCacheWriter : public CacheWriterBase {
public:
    static constexpr size_t kBlockSize = 256;
    BlockMemoryCacheWriter();
    ~BlockMemoryCacheWriter() override;

    bool CompleteWriting(size_t finalSize) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    const char* GetDisplayPath() const override { return "MemoryStream"; }
    // Stays 0 until CompleteWriting stores the final size.
    size_t GetLength() const override { return m_WrittenSize; }

    // The blocks still belong to the writer and are freed with it.
    const std::vector<uint8_t*>& GetBlocks() const { return m_Blocks; }

private:
    size_t m_WrittenSize = 0;
    int m_LockCount = 0;
    std::vector<uint8_t*> m_Blocks;
};
