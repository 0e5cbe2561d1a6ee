#pragma once
// Block source over a file on disk: keeps up to a maximum number of unlocked blocks and
// evicts the least recently used one. Blocks missed one after another (a whole-file load) are
// read ahead in one system call into a window of consecutive blocks, which the following
// misses are answered from in place.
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
        bool inWindow = false; // data lies in the read-ahead window (not freed on its own)
    };
    // Reads the window anew from block on; false while one of its blocks is locked.
    bool RefillWindow(size_t block);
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
    // The read-ahead window: m_WindowCount blocks from m_WindowFirst (made at the first run of
    // consecutive misses; none for block sizes it does not suit).
    uint8_t* m_Window = nullptr;
    size_t m_WindowBlocks = 0;
    size_t m_WindowFirst = 0;
    size_t m_WindowCount = 0;
    size_t m_LastMiss = SIZE_MAX - 1;
    std::string m_Path;
    int m_File = -1;
};
