// The widget kit's tweens: a tweener moves one property from `from` to `to` over `duration`
// seconds after `delay`, once, looped or back and forth, and runs onFinished when a one-shot run
// ends; a tween player plays every tween of one group on a target together and runs its own
// onFinished when all of them have finished. Springs pull a transform (or a panel's view)
// towards a target position.
#pragma once

#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Quaternion.h"

enum class UITweenerMethod : std::int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5,
};
FERROX_ENUM(UITweenerMethod);
enum class UITweenerStyle : std::int32_t { Once = 0, Loop = 1, PingPong = 2 };
FERROX_ENUM(UITweenerStyle);

#define VORN_UITWEENER_FIELDS(F)                                                                   \
    F(UITweenerMethod, method, ferrox::kFieldPublic)                                               \
    F(UITweenerStyle, style, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, animationCurve, ferrox::kFieldPublic)              \
    F(bool, ignoreTimeScale, ferrox::kFieldPublic)                                                 \
    F(float, delay, ferrox::kFieldPublic)                                                          \
    F(float, duration, ferrox::kFieldPublic)                                                       \
    F(bool, steeperCurves, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, tweenGroup, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<EventDelegate::List>, onFinished, ferrox::kFieldPublic)

class UITweener : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UITweener, OndraEngine::FerroxBehaviour)
public:
    using Method = UITweenerMethod;
    using Style = UITweenerStyle;
    VORN_UITWEENER_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UITweener> current;

    UITweener() : ignoreTimeScale(true), duration(1.0f) {}

    void Update();
    // The position in the run, 0..1.
    float get_tweenFactor() { return m_Factor; }
    void set_tweenFactor(float value);
    // Signed change of the factor per second: negative while playing backwards.
    float get_amountPerDelta();
    // Enables the tweener and plays it in that direction from where it is.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    // Back to the start of the current direction, shown at once.
    void ResetToBeginning();
    // Applies the curve and method to a factor and shows the result.
    void Sample(float factor, bool isFinished);
    ferrox::Ref<EventDelegate::List> OnFinishedList();

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    bool m_Started = false;
    float m_StartTime = 0.0f;
    float m_AmountPerDelta = 1000.0f;
    float m_Duration = 0.0f;
    float m_Factor = 0.0f;
};

#define VORN_TWEENPOSITION_FIELDS(F)                                                               \
    F(OndraEngine::Vector3, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector3, to, ferrox::kFieldPublic)                                              \
    F(bool, worldSpace, ferrox::kFieldPublic)

class TweenPosition final : public UITweener {
    FERROX_CLASS(TweenPosition, UITweener)
public:
    VORN_TWEENPOSITION_FIELDS(FERROX_DECLARE_FIELD)
    TweenPosition() : from{0, 0, 0}, to{0, 0, 0} {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

#define VORN_TWEENSCALE_FIELDS(F)                                                                  \
    F(OndraEngine::Vector3, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector3, to, ferrox::kFieldPublic)

class TweenScale final : public UITweener {
    FERROX_CLASS(TweenScale, UITweener)
public:
    VORN_TWEENSCALE_FIELDS(FERROX_DECLARE_FIELD)
    TweenScale() : from{1, 1, 1}, to{1, 1, 1} {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

#define VORN_TWEENROTATION_FIELDS(F)                                                               \
    F(OndraEngine::Vector3, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector3, to, ferrox::kFieldPublic)

// Euler angles in degrees, interpolated per axis.
class TweenRotation final : public UITweener {
    FERROX_CLASS(TweenRotation, UITweener)
public:
    VORN_TWEENROTATION_FIELDS(FERROX_DECLARE_FIELD)
    TweenRotation() : from{0, 0, 0}, to{0, 0, 0} {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

#define VORN_TWEENFOV_FIELDS(F)                                                                    \
    F(float, from, ferrox::kFieldPublic)                                                           \
    F(float, to, ferrox::kFieldPublic)

// The field of view of the camera on the same game object.
class TweenFOV final : public UITweener {
    FERROX_CLASS(TweenFOV, UITweener)
public:
    VORN_TWEENFOV_FIELDS(FERROX_DECLARE_FIELD)
    TweenFOV() : from(45.0f), to(45.0f) {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

#define VORN_TWEENALPHA_FIELDS(F)                                                                  \
    F(float, from, ferrox::kFieldPublic)                                                           \
    F(float, to, ferrox::kFieldPublic)

// The alpha of the widget (or panel) on the same game object.
class TweenAlpha final : public UITweener {
    FERROX_CLASS(TweenAlpha, UITweener)
public:
    VORN_TWEENALPHA_FIELDS(FERROX_DECLARE_FIELD)
    TweenAlpha() : from(1.0f), to(1.0f) {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

#define VORN_TWEENCOLOR_FIELDS(F)                                                                  \
    F(OndraEngine::Color, from, ferrox::kFieldPublic)                                              \
    F(OndraEngine::Color, to, ferrox::kFieldPublic)

// The colour of the widget on the same game object.
class TweenColor final : public UITweener {
    FERROX_CLASS(TweenColor, UITweener)
public:
    VORN_TWEENCOLOR_FIELDS(FERROX_DECLARE_FIELD)
    TweenColor() : from(1, 1, 1, 1), to(1, 1, 1, 1) {}

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

enum class UIPlayTweenDirection : std::int32_t { Reverse = -1, Toggle = 0, Forward = 1 };
FERROX_ENUM(UIPlayTweenDirection);

#define VORN_UIPLAYTWEEN_FIELDS(F)                                                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, tweenTarget, ferrox::kFieldPublic)                     \
    F(std::int32_t, tweenGroup, ferrox::kFieldPublic)                                              \
    F(UIPlayTweenDirection, playDirection, ferrox::kFieldPublic)                                   \
    F(bool, resetOnPlay, ferrox::kFieldPublic)                                                     \
    F(bool, includeChildren, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<EventDelegate::List>, onFinished, ferrox::kFieldPublic)

// Plays the tweens of one group on a target (its own game object when none) together.
class UIPlayTween final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIPlayTween, OndraEngine::FerroxBehaviour)
public:
    VORN_UIPLAYTWEEN_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UIPlayTween> current;

    UIPlayTween() : playDirection(UIPlayTweenDirection::Forward) {}
    // Plays every tween of the group in that direction (times playDirection); onFinished runs
    // once all of them have finished, at once when there is none.
    void Play(bool forward);
    ferrox::Ref<EventDelegate::List> OnFinishedList();
    // A tween of the group finished.
    void OnFinished();

private:
    std::int32_t m_Active = 0;
};

using SpringFinished = System::Action<>;

#define VORN_SPRINGPOSITION_FIELDS(F)                                                              \
    F(OndraEngine::Vector3, target, ferrox::kFieldPublic)                                          \
    F(float, strength, ferrox::kFieldPublic)                                                       \
    F(bool, worldSpace, ferrox::kFieldPublic)                                                      \
    F(bool, ignoreTimeScale, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<SpringFinished>, onFinished, ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// Pulls its transform's local position towards the target; disables itself on arrival.
class SpringPosition final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(SpringPosition, OndraEngine::FerroxBehaviour)
public:
    VORN_SPRINGPOSITION_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<SpringPosition> current;
    SpringPosition() : target{0, 0, 0}, strength(10.0f), ignoreTimeScale(true) {}

    void Update();
    static ferrox::Ref<SpringPosition> Begin(OndraEngine::GameObject* go, OndraEngine::Vector3 pos,
                                             float strength);
};

#define VORN_SPRINGPANEL_FIELDS(F)                                                                 \
    F(OndraEngine::Vector3, target, ferrox::kFieldPublic)                                          \
    F(float, strength, ferrox::kFieldPublic)                                                       \
    F(ferrox::Ref<SpringFinished>, onFinished, ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// Scrolls a panel: moves its transform towards the target and its clip offset against it, so
// that the clip region stays where it is on the screen.
class SpringPanel final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(SpringPanel, OndraEngine::FerroxBehaviour)
public:
    VORN_SPRINGPANEL_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<SpringPanel> current;
    SpringPanel() : target{0, 0, 0}, strength(10.0f) {}

    void Update();
    static ferrox::Ref<SpringPanel> Begin(OndraEngine::GameObject* go, OndraEngine::Vector3 pos,
                                          float strength);
};
