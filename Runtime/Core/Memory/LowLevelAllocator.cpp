/*
 * Zeroed allocation, resizing and size queries, in two builds: thin forwards to mimalloc, or the C
 * heap with pointers shifted by kPrefix between caller and block start.
 */
#include "Core/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if TARNWICK_ALLOCATOR_MIMALLOC

void* LowLevelAllocator::Calloc(size_t count, size_t size) {
    if (size != 0 && count > kMaxRequest / size)
        return nullptr;
    return mi_calloc(count, size);
}

void* LowLevelAllocator::Realloc(void* p, size_t size) {
    if (size > kMaxRequest)
        return nullptr;
    return mi_realloc(p, size);
}

size_t LowLevelAllocator::GetSize(const void* p) {
    return mi_usable_size(p);
}

#else

void* LowLevelAllocator::Calloc(size_t count, size_t size) {
    // Dividing first keeps count * size from wrapping; a zero size skips the division and yields a
    // zero-byte block.
    if (size != 0 && count > kMaxRequest / size)
        return nullptr;
    size_t total = count * size;
    void* block = std::calloc(1, total + kPrefix);
    if (block == nullptr)
        return nullptr;
    *static_cast<size_t*>(block) = total;
    return static_cast<uint8_t*>(block) + kPrefix;
}

void* LowLevelAllocator::Realloc(void* p, size_t size) {
    if (p == nullptr)
        return Malloc(size);
    if (size > kMaxRequest)
        return nullptr;
    // Size 0 still requests 16 bytes, so realloc never takes it as a free.
    void* block = std::realloc(static_cast<uint8_t*>(p) - kPrefix, size + kPrefix);
    // The old block and its recorded size survive a failure, so p stays valid.
    if (block == nullptr)
        return nullptr;
    *static_cast<size_t*>(block) = size;
    return static_cast<uint8_t*>(block) + kPrefix;
}

size_t LowLevelAllocator::GetSize(const void* p) {
    // Needs a non-null p from this heap.
    return *reinterpret_cast<const size_t*>(static_cast<const uint8_t*>(p) - kPrefix);
}

#endif
