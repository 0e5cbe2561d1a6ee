#pragma once
// The system heap under the default and dynamic heap allocators: each block carries its
// size in a 16-byte prefix.

#include <cstddef>

struct LowLevelAllocator {
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    static void Free(void* p);
    static size_t GetSize(const void* p);
};
