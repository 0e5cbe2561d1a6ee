#pragma once
// The seed of the pass-state and program-value hashes (the engine's MurmurHash2A).

#include "Core/Log/MurmurHash.h"

#include <cstdint>

namespace Glazework {

constexpr uint32_t kStateHashSeed = 0x9747B28Cu;

using ::MurmurHash2A;

} // namespace Glazework
