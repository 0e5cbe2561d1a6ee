// A deterministic generator over the classic subtractive generator (modulus 2^31 - 1), used
// with an explicit seed by rules and, through the static members, seeded from the clock.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Plexa {

#define VORN_RANDOM_FIELDS(F)                                                                      \
    F(ferrox::ArrayRef<std::int32_t>, _rnd, ferrox::kFieldPrivate)                                 \
    F(std::int32_t, _inext, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, _inextp, ferrox::kFieldPrivate)

class Random : public System::Object {
    FERROX_CLASS(Random, System::Object)
public:
    VORN_RANDOM_FIELDS(FERROX_DECLARE_FIELD)

    Random() = default;
    // Seeded from the clock: the low 32 bits of the local time in 100-ns ticks.
    static ferrox::Ref<Random> New();
    static ferrox::Ref<Random> New(std::int32_t seed);

    double NextDouble();
    std::int32_t Next();
    // [0, maxValue); a negative maxValue raises ArgumentOutOfRangeException.
    std::int32_t Next(std::int32_t maxValue);
    // [minValue, maxValue); maxValue < minValue raises ArgumentOutOfRangeException; a range of
    // width 0 or 1 gives minValue without drawing.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);

    // A fresh clock-seeded draw in [0, 1) per call.
    static double Value();
    static double Range(double min, double max);
    static float Range(float min, float max);
    static std::int32_t Range(std::int32_t min, std::int32_t max);

private:
    // A generator seeded from the clock, as New() is.
    static ferrox::Ref<Random> NewRandom() { return New(); }
    // The int form of Range.
    static std::int32_t RandomRangeInt(std::int32_t min, std::int32_t max);
    void Seed(std::int32_t seed);
    double Sample();
};

} // namespace Vorn::Plexa
