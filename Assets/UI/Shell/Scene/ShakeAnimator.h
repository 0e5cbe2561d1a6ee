// Makes a transform (its own when none is set) tremble: a random direction, renewed every
// shakeEverySec seconds and shown for shakeDuration seconds, scaled by shakeRadius and by a
// weighted sum of three sines of the time. The previous frame's offset is taken out before the
// new one is put in, so the target never drifts and other movement of it survives.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

#define VORN_SHAKEANIMATOR_FIELDS(F)                                                               \
    F(ferrox::Ref<OndraEngine::Transform>, target, ferrox::kFieldPublic)                           \
    F(float, shakeRadius, ferrox::kFieldPublic)                                                    \
    F(float, shakeDuration, ferrox::kFieldPublic)                                                  \
    F(float, shakeEverySec, ferrox::kFieldPublic)                                                  \
    F(float, freq0, ferrox::kFieldPublic)                                                          \
    F(float, freq1, ferrox::kFieldPublic)                                                          \
    F(float, freq2, ferrox::kFieldPublic)                                                          \
    F(float, amp0, ferrox::kFieldPublic)                                                           \
    F(float, amp1, ferrox::kFieldPublic)                                                           \
    F(float, amp2, ferrox::kFieldPublic)                                                           \
    F(float, _shakeLastTime, ferrox::kFieldPrivate)                                                \
    F(OndraEngine::Vector3, _currentRandom, ferrox::kFieldPrivate)                                 \
    F(OndraEngine::Vector3, _prevOffset, ferrox::kFieldPrivate)

class ShakeAnimator final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ShakeAnimator, OndraEngine::FerroxBehaviour)
public:
    VORN_SHAKEANIMATOR_FIELDS(FERROX_DECLARE_FIELD)
    ShakeAnimator();

    void Update();
    void UpdateShake();
    // The offset at time t (seconds since start-up); draws a new direction when due.
    OndraEngine::Vector3 UpdateRandVector(float time);
    // The weighted sum of the three sines, between -1 and 1.
    float OscillationCoef(float time);
};

void RegisterShakeAnimatorClasses(ferrox::Image& image);
