#pragma once
// The heap under the default and dynamic heap allocators. On glibc's malloc each block
// carries its size in a 16-byte prefix. On mimalloc (TARNWICK_ALLOCATOR_MIMALLOC) blocks
// come straight from the calling thread's mimalloc heap without the prefix: mimalloc knows
// each block's size, a block may be freed on any thread, and the 16 bytes would push small
// requests into the next size class.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if TARNWICK_ALLOCATOR_MIMALLOC
#include <mimalloc.h>
#endif

struct LowLevelAllocator {
#if TARNWICK_ALLOCATOR_MIMALLOC
    static constexpr size_t kPrefix = 0;
#else
    static constexpr size_t kPrefix = 16;
#endif
    static constexpr size_t kMaxRequest = SIZE_MAX / 4;

    // Inline: the default allocator calls these on every allocation.
    static void* Malloc(size_t size) {
        if (size > kMaxRequest)
            return nullptr;
#if TARNWICK_ALLOCATOR_MIMALLOC
        return mi_malloc(size);
#else
        void* block = std::malloc(size + kPrefix);
        if (block == nullptr)
            return nullptr;
        *static_cast<size_t*>(block) = size;
        return static_cast<uint8_t*>(block) + kPrefix;
#endif
    }
    static void Free(void* p) {
#if TARNWICK_ALLOCATOR_MIMALLOC
        mi_free(p);
#else
        if (p != nullptr)
            std::free(static_cast<uint8_t*>(p) - kPrefix);
#endif
    }
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    // The size asked for (on mimalloc: the block's usable size, at least that).
    static size_t GetSize(const void* p);
};
