#include "engine-api/UI/CoroutineTween.h"

#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace OndraEngine::UI::CoroutineTween {

void ColorTween::TweenValue(float floatPercentage) {
    if (m_Target == nullptr)
        return;
    Color color = Color::Lerp(m_StartColor, m_TargetColor, floatPercentage);
    if (m_TweenMode == ColorTweenMode::RGB) {
        color.a = m_StartColor.a;
    } else if (m_TweenMode == ColorTweenMode::Alpha) {
        color.r = m_StartColor.r;
        color.g = m_StartColor.g;
        color.b = m_StartColor.b;
    }
    m_Target->Invoke(color);
}

void ColorTween::AddOnChangedCallback(Events::OndraActionOf<Color>* callback) {
    if (m_Target == nullptr) {
        m_Target = ferrox::New<ColorTweenCallback>();
        m_Target->Ctor();
    }
    m_Target->AddListener(callback);
}

namespace {

ferrox::corlib::IteratorTask RunTween(ColorTween tween) {
    ITweenValue& value = tween;
    if (!value.ValidTarget())
        co_return;
    float elapsed = 0.0f;
    while (elapsed < value.get_duration()) {
        elapsed +=
            value.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
        value.TweenValue(std::clamp(elapsed / value.get_duration(), 0.0f, 1.0f));
        co_yield nullptr;
    }
    value.TweenValue(1.0f);
}

} // namespace

ferrox::ObjectRef StartTweenRoutine(ColorTween tween) {
    return RunTween(std::move(tween));
}

FERROX_DESCRIBE(ITweenValue) {
    FERROX_METHOD(builder, TweenValue, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_ignoreTimeScale, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_duration, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ValidTarget, ferrox::kMethodVirtual);
}

FERROX_DESCRIBE(ColorTweenCallback) {
    builder.Constructor<&ColorTweenCallback::Ctor>();
}

} // namespace OndraEngine::UI::CoroutineTween
