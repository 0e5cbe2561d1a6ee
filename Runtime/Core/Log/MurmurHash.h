#pragma once
// The published MurmurHash2 (32-bit), its incremental variant MurmurHash2A (32-bit) and
// MurmurHash64A (computed with 32-bit arithmetic).

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2(const void* key, size_t length, uint32_t seed);
uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* key, size_t length, uint32_t seedLow, uint32_t seedHigh);
