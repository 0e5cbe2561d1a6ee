#pragma once
// The sums of the registry of memory the engine does not allocate itself (MemoryManager.h).

#include <cstddef>

// How many allocations are registered and their sizes' sum.
void GetExternalAllocationTotals(size_t& count, size_t& bytes);
