#pragma once
// Private: where the object model's own storage comes from.

#include "Core/Memory/MemoryManager.h"

inline void* AllocateHashBuckets(std::size_t bytes) {
    return AllocateWithLabelOrAbort(bytes, 16, kMemSTL, __FILE__, __LINE__);
}
inline void FreeHashBuckets(void* buckets) {
    if (buckets != nullptr)
        FreeWithLabel(buckets, kMemSTL);
}
