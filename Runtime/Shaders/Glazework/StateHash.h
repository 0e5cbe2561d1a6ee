#pragma once
// The 32-bit MurmurHash2A of a byte span: the hash of pass-state keys and program values.

#include <cstddef>
#include <cstdint>

namespace Glazework {

constexpr uint32_t kStateHashSeed = 0x9747B28Cu;

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);

} // namespace Glazework
