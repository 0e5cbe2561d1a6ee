/*
 * Shakes a target by adding a small offset to its position on each Update. A random vector is
 * picked at intervals, held for a while and scaled by a sum of sines; the last offset is
 * remembered so that it can be taken off again.
 */
#include "UI/Shell/Scene/ShakeAnimator.h"

#include "engine-api/Objects/Object.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

using OndraEngine::Vector3;

FERROX_DESCRIBE(ShakeAnimator) {
    VORN_SHAKEANIMATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, UpdateShake);
    FERROX_METHOD(builder, UpdateRandVector);
    FERROX_METHOD(builder, OscillationCoef);
}

ShakeAnimator::ShakeAnimator()
    : shakeRadius(0.1f), shakeDuration(0.1f), shakeEverySec(0.1f), freq0(0.13f), freq1(0.5f),
      freq2(1.4f), amp0(2.1f), amp1(0.5f), amp2(0.12f),
      _shakeLastTime(-1.0f), _currentRandom{0, 0, 0}, _prevOffset{0, 0, 0} {}

void ShakeAnimator::Update() {
    if (!OndraEngine::IsAlive(target))
        target = get_transform();
    // UpdateShake uses target unchecked, so the fallback above has to come first.
    UpdateShake();
}

void ShakeAnimator::UpdateShake() {
    const Vector3 offset = UpdateRandVector(OndraEngine::Time::get_time());
    // Removing the old offset first keeps movement made by others: at x = 5.1 with old offset 0.1
    // and new 0.03, the result is 5.03.
    target->set_position(offset + (target->get_position() - _prevOffset));
    _prevOffset = offset;
}

Vector3 ShakeAnimator::UpdateRandVector(float time) {
    // A negative time means no vector has been picked yet.
    if (_shakeLastTime < 0.0f || time > _shakeLastTime + shakeEverySec) {
        _shakeLastTime = time;
        _currentRandom = OndraEngine::Random::get_insideUnitSphere();
    }
    if (time < _shakeLastTime + shakeDuration)
        return _currentRandom * (shakeRadius * OscillationCoef(time));
    return Vector3(0, 0, 0);
}

float ShakeAnimator::OscillationCoef(float time) {
    const float sum = amp0 * std::sin(freq0 * time) + amp1 * std::sin(freq1 * time) +
                      amp2 * std::sin(freq2 * time);
    const float weights = std::fabs(amp0) + std::fabs(amp1) + std::fabs(amp2);
    // All weights zero (set so in the scene) means no shake, not a NaN position.
    if (weights == 0.0f)
        return 0.0f;
    // Keeps the result within -1 to 1, so the offset never exceeds a positive shakeRadius.
    return sum / weights;
}

void RegisterShakeAnimatorClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ShakeAnimator>(image, "");
}
