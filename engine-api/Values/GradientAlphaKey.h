// OndraEngine.GradientAlphaKey: an alpha value at a time of a gradient.
#pragma once

#include "ferrox/runtime/ScriptName.h"

namespace OndraEngine {

struct GradientAlphaKey {
    float alpha;
    float time;

    GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};
FERROX_VALUE_TYPE(GradientAlphaKey);

} // namespace OndraEngine
