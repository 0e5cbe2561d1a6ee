// The view models' equality rule for colours, for the views that bind colour values: a colour
// is the same while its four channels are (OndraEngine::Color has no == of its own).
#pragma once

#include "UI/Framework/ViewModels/ValueEquality.h"
#include "engine-api/Values/Color.h"

template <> struct Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueEquality<OndraEngine::Color> {
    static bool Equal(const OndraEngine::Color& a, const OndraEngine::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};
