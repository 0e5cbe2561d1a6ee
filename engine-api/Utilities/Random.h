// OndraEngine.Random: the engine's process-wide xorshift-128 generator.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

class Random : public System::Object {
    FERROX_CLASS(Random, System::Object)
public:
    Random() = default;
    // A float in [0, 1).
    static float get_value();
    // min × t + max × (1 − t) for one drawn t.
    static float Range(float min, float max);
    // [min, max), or (max, min] when reversed; equal bounds draw nothing.
    static std::int32_t RangeInt(std::int32_t min, std::int32_t max);
    static std::int32_t RandomRangeInt(std::int32_t min, std::int32_t max);
    static Vector3 get_insideUnitSphere();
};

} // namespace OndraEngine
