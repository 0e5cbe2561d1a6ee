#pragma once
// Block source over a file on disk: keeps up to a maximum number of unlocked blocks and
// evicts the least recently used one.
#include "Serialize/CacheReaderBase.h"

#include <cstdint>
#include <map>
#include <string>

class FileCacherRead : public CacheReaderBase {
public:
    FileCacherRead(const std::string& path, size_t blockSize, size_t maxBlocks);
    ~FileCacherRead() override;

    void ReadUncached(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetDisplayPath() const override { return m_Path.c_str(); }
    size_t GetLength() const override { return m_FileSize; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }

private:
    struct CachedBlock {
        uint8_t* data = nullptr;
        int lockCount = 0;
        uint64_t stamp = 0;
    };
    // Drops the least recently used unlocked block and hands back its memory (null if every
    // block is locked).
    uint8_t* EvictOne();
    size_t BlockLength(size_t block) const;
    CachedBlock* FindBlock(size_t block);

    std::map<size_t, CachedBlock> m_Blocks;
    // The block used last: consecutive objects of a file mostly share a block, so most
    // acquires and releases are answered here without a map search. Map entries stay put
    // until erased, and the entry is forgotten when its block is evicted.
    size_t m_LastBlock = SIZE_MAX;
    CachedBlock* m_LastEntry = nullptr;
    size_t m_BlockSize;
    size_t m_MaxBlocks;
    size_t m_FileSize = 0;
    uint64_t m_UseCounter = 0;
    std::string m_Path;
    int m_File = -1;
};
