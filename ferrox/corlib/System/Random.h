// System.Random: the framework's subtractive generator, so that a seed gives the same sequence
// on every platform.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

#include <cstdint>

namespace System {

class Random final : public Object {
    FERROX_CLASS(Random, Object)
public:
    Random() = default;
    // Seeded from the clock, or from the installed seed source.
    static ferrox::Ref<Random> New();
    // Where New() takes its seed (null: the clock again): a host whose runs are to be a function
    // of their input (the headless player) draws the seeds from a fixed sequence.
    using SeedSource = std::int32_t (*)();
    static void SetSeedSource(SeedSource source);
    static ferrox::Ref<Random> New(std::int32_t seed);

    // [0, Int32.MaxValue)
    std::int32_t Next();
    // [0, maxValue); ArgumentOutOfRangeException when negative.
    std::int32_t Next(std::int32_t maxValue);
    // [minValue, maxValue); ArgumentOutOfRangeException when min > max.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    double NextDouble();

private:
    void Seed(std::int32_t seed);
    std::int32_t InternalSample();
    double Sample();
    double LargeSample();

    std::int32_t m_SeedArray[56] = {};
    std::int32_t m_Next = 0;
    std::int32_t m_NextP = 0;
};

} // namespace System
