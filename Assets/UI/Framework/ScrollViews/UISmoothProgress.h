// Drives a progress bar that glides from the value it shows to a new one along a curve, with an
// optional second bar that shows the new value once the glide ends. A new value restarts the
// glide from what is shown at that moment.
#pragma once

#include "UI/Widgets/UIControls.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Math/AnimationCurve.h"

#define VORN_UISMOOTHPROGRESS_FIELDS(F)                                                            \
    F(ferrox::Ref<UIProgressBar>, RequiredSmoothBar, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIProgressBar>, OptionalDiscreteBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, Animation, ferrox::kFieldPublic)                   \
    F(float, AnimationSpeed, ferrox::kFieldPublic)                                                 \
    F(float, _targetValue, ferrox::kFieldPrivate)                                                  \
    F(float, _previousValue, ferrox::kFieldPrivate)                                                \
    F(float, _animationAbsoluteTime, ferrox::kFieldPrivate)

class UISmoothProgress final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UISmoothProgress, OndraEngine::FerroxBehaviour)
public:
    VORN_UISMOOTHPROGRESS_FIELDS(FERROX_DECLARE_FIELD)
    UISmoothProgress() : AnimationSpeed(1.0f) {}

    float get_Value() { return _targetValue; }
    // Not a number counts as 0. While inactive both bars take the value at once.
    void set_Value(float value);
    // The value shown now.
    float GetAnimatedValue();

    // One frame of the glide: shows the value, or finishes (false) once the curve's last key is
    // reached; Advance moves the curve time on by the frame's scaled time.
    bool GlideStep();
    void Advance();

private:
    float LastKeyTime();
    void FinishAnimation();
};
