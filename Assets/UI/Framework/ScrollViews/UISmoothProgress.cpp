/*
 * Eases a bar from one value to another. set_Value records the start and the target and starts a
 * coroutine, which alternates GlideStep and Advance until the curve time reaches the last key and
 * FinishAnimation settles both bars. The shown value isn't stored: GetAnimatedValue works it out
 * from the start, the target and the curve time.
 */
#include "UI/Framework/ScrollViews/UISmoothProgress.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

FERROX_DESCRIBE(UISmoothProgress) {
    VORN_UISMOOTHPROGRESS_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Value);
    FERROX_METHOD(builder, set_Value);
    FERROX_METHOD(builder, GetAnimatedValue);
}

namespace {
ferrox::corlib::IteratorTask Glide(ferrox::Ref<UISmoothProgress> progress) {
    // The step runs before the time moves on, so the first frame shows the glide's starting point.
    while (progress->GlideStep()) {
        co_yield ferrox::Ref<System::Object>();
        progress->Advance();
    }
}
float NumberOrZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}
} // namespace

float UISmoothProgress::LastKeyTime() {
    if (!Animation)
        ferrox::RaiseNullReference();
    // The curve needs at least one key, since the last one is read by index.
    return Animation->get_Item(Animation->length() - 1).time();
}

float UISmoothProgress::GetAnimatedValue() {
    if (!Animation)
        ferrox::RaiseNullReference();
    // The curve gives the fraction covered: from 2 to 6, a curve value of 0.25 shows 3.
    return _previousValue +
           Animation->Evaluate(_animationAbsoluteTime) * (_targetValue - _previousValue);
}

void UISmoothProgress::set_Value(float value) {
    if (value == _targetValue)
        return;
    StopAllCoroutines();
    if (get_enabled() && get_gameObject()->get_activeInHierarchy()) {
        // Has to be read before the target and time below are overwritten, as it depends on both.
        _previousValue = GetAnimatedValue();
        _targetValue = NumberOrZero(value);
        _animationAbsoluteTime = 0.0f;
        ferrox::Ref<System::Object> routine = Glide(ferrox::Ref<UISmoothProgress>(this));
        StartCoroutine(routine.Get());
    } else {
        // With start and target equal the difference is 0, so the curve no longer affects the
        // result.
        _targetValue = _previousValue = NumberOrZero(value);
        FinishAnimation();
    }
}

bool UISmoothProgress::GlideStep() {
    if (_animationAbsoluteTime < LastKeyTime()) {
        if (!OndraEngine::IsAlive(RequiredSmoothBar))
            ferrox::RaiseNullReference();
        RequiredSmoothBar->set_value(GetAnimatedValue());
        return true;
    }
    FinishAnimation();
    return false;
}

void UISmoothProgress::Advance() {
    _animationAbsoluteTime += OndraEngine::Time::get_deltaTime() * AnimationSpeed;
}

void UISmoothProgress::FinishAnimation() {
    // Pins the time to the last key, as a long frame may have carried it past the end.
    _animationAbsoluteTime = LastKeyTime();
    if (!OndraEngine::IsAlive(RequiredSmoothBar))
        ferrox::RaiseNullReference();
    RequiredSmoothBar->set_value(GetAnimatedValue());
    if (OndraEngine::IsAlive(OptionalDiscreteBar))
        OptionalDiscreteBar->set_value(_targetValue);
}
