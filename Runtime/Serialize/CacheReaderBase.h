#pragma once
// A block source for the cached reader: a file, a list of memory blocks or a byte array.
#include <cstddef>
#include <cstdint>

class CacheReaderBase {
public:
    virtual ~CacheReaderBase() = default;
    // Copies bytes without using (or filling) the cache.
    virtual void ReadUncached(void* destination, size_t position, size_t size) = 0;
    virtual void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetDisplayPath() const = 0;
    virtual size_t GetLength() const = 0;
    // Start of the data when it is one contiguous memory area; the base logs and gives null.
    virtual void* GetAddressOfMemory();
};

// Copies [position, position + size) block by block through AcquireBlock / ReleaseBlock.
void ReadThroughCacheBlocks(CacheReaderBase& source, void* destination, size_t position,
                            size_t size);
