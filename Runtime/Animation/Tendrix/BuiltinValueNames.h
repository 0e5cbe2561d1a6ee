#pragma once
// The built-in value names of the animation run time: index -> CRC-32 of the name, so code
// finds a built-in value in a constant without hashing at run time.

#include <cstdint>

namespace tendrix {

constexpr uint32_t kBuiltinValueCount = 103;
// The index of "GravityWeight", which the animation set bindings look up.
constexpr uint32_t kBuiltinGravityWeight = 43;

// The ID of built-in name `index` (below kBuiltinValueCount; the caller keeps the range).
// The table is built on the first call, once per process, safely against concurrent
// first calls.
uint32_t GetBuiltinValueID(uint32_t index);
// The name itself (tests, reports); null outside the table.
const char* GetBuiltinValueName(uint32_t index);

} // namespace tendrix
