// The view models' equality rule for 2- and 3-component vectors, for the views that bind vector
// values: a vector is the same while each component is, exactly (NaN equal to NaN, +0 to -0).
// The engine's own == treats vectors a hair apart as equal, which would swallow small changes.
#pragma once

#include "UI/Framework/ViewModels/ValueEquality.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"

template <> struct Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueEquality<OndraEngine::Vector2> {
    static bool Equal(const OndraEngine::Vector2& a, const OndraEngine::Vector2& b) {
        return ValuesEqual(a.x, b.x) && ValuesEqual(a.y, b.y);
    }
};

template <> struct Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueEquality<OndraEngine::Vector3> {
    static bool Equal(const OndraEngine::Vector3& a, const OndraEngine::Vector3& b) {
        return ValuesEqual(a.x, b.x) && ValuesEqual(a.y, b.y) && ValuesEqual(a.z, b.z);
    }
};
