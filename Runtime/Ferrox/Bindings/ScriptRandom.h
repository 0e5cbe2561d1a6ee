#pragma once
// The script-visible random generator: Marsaglia's xorshift128 over four 32-bit words, one per
// process, seeded once during static initialisation from the calendar time in whole seconds
// (so two processes started in the same second draw the same sequence). Main thread only.

#include "Core/Math/Vector3.h"

#include <cstdint>

struct ScriptRandom {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;

    // x = seed, then each next word = previous × 1812433253 + 1 (modulo 2^32).
    void Seed(std::uint32_t seed);
    // One generator step; the draw is the new w.
    std::uint32_t Next();
    // The low 23 bits of a draw times the float nearest 1/8388607: [0, 1], both ends possible.
    float NextUnitFloat();
    // min × t + max × (1 − t) for one unit float t.
    float Range(float min, float max);
    // [min, max) for min < max, (max, min] for min > max, min without a draw when equal.
    std::int32_t RangeInt(std::int32_t min, std::int32_t max);
    Vector3f InsideUnitSphere();
};

// The process's generator.
ScriptRandom& GetScriptRandom();
