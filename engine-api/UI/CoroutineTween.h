// OndraEngine.UI.CoroutineTween: the colour tween of the UI's cross-fades and the runner that
// plays at most one tween at a time as a coroutine of a behaviour.
#pragma once

#include "engine-api/Application/Debug.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine::UI::CoroutineTween {

// What a tween value offers its runner.
class ITweenValue {
    FERROX_INTERFACE(ITweenValue)
public:
    virtual ~ITweenValue() = default;
    virtual void TweenValue(float floatPercentage) = 0;
    virtual bool get_ignoreTimeScale() = 0;
    virtual float get_duration() = 0;
    virtual bool ValidTarget() = 0;
};

// ColorTween/ColorTweenCallback: the event that receives each interpolated colour.
class ColorTweenCallback final : public Events::OndraEventOf<Color> {
    FERROX_CLASS(ColorTweenCallback, Events::OndraEventOf<Color>)
public:
    ColorTweenCallback() = default;
};

// A colour tween, copied when passed. Callbacks go to the copy they are added to, so the
// caller adds them before handing the tween to a runner.
struct ColorTween final : ITweenValue {
    enum class ColorTweenMode : std::int32_t { All = 0, RGB = 1, Alpha = 2 };

    ferrox::Ref<ColorTweenCallback> m_Target;
    Color m_StartColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color m_TargetColor{0.0f, 0.0f, 0.0f, 0.0f};
    ColorTweenMode m_TweenMode = ColorTweenMode::All;
    float m_Duration = 0.0f;
    bool m_IgnoreTimeScale = false;

    // The interpolated colour to the target; RGB keeps the start alpha, Alpha the start
    // colour's red, green and blue.
    void TweenValue(float floatPercentage) override;
    Color get_startColor() const { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() const { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() const { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    bool get_ignoreTimeScale() override { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
    float get_duration() override { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool ValidTarget() override { return m_Target != nullptr; }
    bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }
    float GetDuration() { return m_Duration; }
    void AddOnChangedCallback(Events::OndraActionOf<Color>* callback);
};

// The coroutine of one tween value (defined for each tween type, out of line).
ferrox::ObjectRef StartTweenRoutine(ColorTween tween);

// Plays one tween value at a time on the coroutines of its container behaviour.
template <class T> class TweenRunner : public System::Object {
    FERROX_CLASS(TweenRunner, System::Object)
public:
#define ONDRA_TWEEN_RUNNER_FIELDS(F)                                                               \
    F(ferrox::Ref<::OndraEngine::FerroxBehaviour>, m_CoroutineContainer, ::ferrox::kFieldFamily)   \
    F(ferrox::ObjectRef, m_Tween, ::ferrox::kFieldFamily)
    ONDRA_TWEEN_RUNNER_FIELDS(FERROX_DECLARE_FIELD)

    TweenRunner() = default;

    void Init(FerroxBehaviour* coroutineContainer) {
        m_CoroutineContainer = coroutineContainer;
    }

    // The coroutine over a copy of the tween: the frame time is added before each fraction is
    // applied; the end applies fraction 1. A tween without a target ends at once.
    static ferrox::ObjectRef Start(T tweenInfo) {
        return StartTweenRoutine(std::move(tweenInfo));
    }

    // Stops the tween started before (it never reaches its end); on an inactive container the
    // new tween ends at once, else it plays.
    void StartTween(T info) {
        if (!IsAlive(m_CoroutineContainer)) {
            Debug::LogWarning(
                ferrox::NewString("Coroutine container not configured... did you forget to call "
                                  "Init?")
                    .Get());
            return;
        }
        if (m_Tween != nullptr) {
            m_CoroutineContainer->StopCoroutine(m_Tween.Get());
            m_Tween = nullptr;
        }
        if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy()) {
            static_cast<ITweenValue&>(info).TweenValue(1.0f);
            return;
        }
        m_Tween = Start(std::move(info));
        m_CoroutineContainer->StartCoroutine(m_Tween.Get());
    }
};

template <class T> void TweenRunner<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    ONDRA_TWEEN_RUNNER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Init);
}

} // namespace OndraEngine::UI::CoroutineTween
