// OndraEngine.GradientColorKey: a colour at a time of a gradient.
#pragma once

#include "engine-api/Values/Color.h"
#include "ferrox/runtime/ScriptName.h"

namespace OndraEngine {

struct GradientColorKey {
    Color color;
    float time;

    GradientColorKey() = default;
    constexpr GradientColorKey(Color col, float t) : color(col), time(t) {}
};
FERROX_VALUE_TYPE(GradientColorKey);

} // namespace OndraEngine
