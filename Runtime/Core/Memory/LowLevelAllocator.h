#pragma once
// The system heap under the default and dynamic heap allocators: each block carries its
// size in a 16-byte prefix.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

struct LowLevelAllocator {
    static constexpr size_t kPrefix = 16;
    static constexpr size_t kMaxRequest = SIZE_MAX / 4;

    // Inline: the default allocator calls these on every allocation.
    static void* Malloc(size_t size) {
        if (size > kMaxRequest)
            return nullptr;
        void* block = std::malloc(size + kPrefix);
        if (block == nullptr)
            return nullptr;
        *static_cast<size_t*>(block) = size;
        return static_cast<uint8_t*>(block) + kPrefix;
    }
    static void Free(void* p) {
        if (p != nullptr)
            std::free(static_cast<uint8_t*>(p) - kPrefix);
    }
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    static size_t GetSize(const void* p);
};
