/*
 * Supplies the parts shared by block sources: a fallback for sources without contiguous memory,
 * and a copy loop that holds one block at a time.
 */
#include "Serialize/CacheReaderBase.h"

#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cstring>

void* CacheReaderBase::GetAddressOfMemory() {
    LogMessage("GetAddressOfMemory called on CacheReaderBase which does not support it", 0, "",
               __LINE__, kLogModeError);
    return nullptr;
}

void ReadThroughCacheBlocks(CacheReaderBase& source, void* destination, size_t position,
                            size_t size) {
    if (size == 0)
        return;
    const size_t blockSize = source.GetBlockSize();
    const size_t end = position + size;
    uint8_t* out = static_cast<uint8_t*>(destination);
    // The last block is taken from end - 1, so a range ending on a boundary doesn't acquire the
    // block after it. With blocks of 100, bytes 150 to 300 touch blocks 1 and 2 only.
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block) {
        uint8_t* begin = nullptr;
        uint8_t* blockEnd = nullptr;
        source.AcquireBlock(block, &begin, &blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t available = blockStart + static_cast<size_t>(blockEnd - begin);
        // A block may be shorter than the block size; destination bytes it doesn't cover stay
        // untouched.
        const size_t to = std::min(end, available);
        if (to > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), to - from);
        source.ReleaseBlock(block);
    }
}
