/*
 * Produces the random numbers that scripts draw. The state is four words that Next moves along by
 * one place, and the other draws are built on Next. How many steps a method takes is therefore
 * part of the visible sequence: a float takes one, a sphere point three, an integer range one or
 * none.
 */
#include "Ferrox/Bindings/ScriptRandom.h"

#include <cmath>
#include <ctime>

namespace {

ScriptRandom MakeSeeded() {
    ScriptRandom random;
    random.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    return random;
}

// Seeded before the engine starts; no call reseeds it.
ScriptRandom s_ScriptRandom = MakeSeeded();

} // namespace

void ScriptRandom::Seed(std::uint32_t seed) {
    x = seed;
    // The added 1 keeps the state from being all zero, which Next could never leave: seed 0 gives
    // x = 0 but y = 1.
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

std::uint32_t ScriptRandom::Next() {
    const std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

float ScriptRandom::NextUnitFloat() {
    return static_cast<float>(Next() & 0x007FFFFFu) * 1.1920930376e-07f;
}

float ScriptRandom::Range(float min, float max) {
    const float t = NextUnitFloat();
    // t weighs min, so t = 0 gives max: Range(2, 10) with t = 0.25 gives 0.5 + 7.5 = 8.
    return min * t + max * (1.0f - t);
}

std::int32_t ScriptRandom::RangeInt(std::int32_t min, std::int32_t max) {
    if (min == max)
        return min;
    const std::uint32_t draw = Next();
    if (min < max) {
        // Unsigned subtraction, because max - min can exceed the signed range.
        const std::uint32_t span =
            static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + draw % span);
    }
    // Counts down from min: for (5, 2) the span is 3 and the results are 5, 4 or 3.
    const std::uint32_t span = static_cast<std::uint32_t>(min) - static_cast<std::uint32_t>(max);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) - draw % span);
}

Vector3f ScriptRandom::InsideUnitSphere() {
    // 1 - 2t, not Range(-1, 1): -t + (1 - t) rounds differently for about a fifth of the
    // draws, and scripts see the exact points.
    const float z1 = 1.0f - 2.0f * NextUnitFloat();
    const float phi = (1.0f - NextUnitFloat()) * 6.2831855f;
    const float rho = std::sqrt(1.0f - z1 * z1);
    // The cube root spreads points evenly by volume; a plain unit float would crowd them at the
    // centre.
    const float r = std::pow(NextUnitFloat(), 0.33333334f);
    return Vector3f{r * rho * std::cos(phi), r * rho * std::sin(phi), r * z1};
}

ScriptRandom& GetScriptRandom() {
    return s_ScriptRandom;
}
