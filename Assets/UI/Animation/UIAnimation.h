// The UI animation players' shared timing: a player waits, holds, runs for `duration` seconds
// (real or scaled time), loops or ping-pongs, turns its elapsed time into a progress factor
// through an easing and a curve, and hands that factor to OnUpdate. The event player, the list
// of players, the auto-play set and the lookups on one object live here too.
#pragma once

#include "UI/Animation/Interpolators.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Array.h"

#include <climits>
#include <cstdint>

namespace OndraEngine {
class Material;
}

namespace Vorn::UIAnimation {

using AnimationCallback = System::Action<>;

#define VORN_UIANIMATION_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(bool, playOnStart, ferrox::kFieldPublic)                                                     \
    F(float, duration, ferrox::kFieldPublic)                                                       \
    F(float, delayBeforeStart, ferrox::kFieldPublic)                                               \
    F(float, delayAfterStart, ferrox::kFieldPublic)                                                \
    F(bool, destroyOnFinish, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::UIAnimation::AnimationCallback>, onFinish,                               \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(::Vorn::UIAnimation::EasingType, easingType, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, animationCurve, ferrox::kFieldPublic)              \
    F(bool, ignoreTimeScale, ferrox::kFieldPublic)                                                 \
    F(bool, pingPong, ferrox::kFieldPublic)                                                        \
    F(bool, looped, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, loopsCount, ferrox::kFieldPublic)                                              \
    F(std::int32_t, skipFramesAfterStart, ferrox::kFieldPublic)                                    \
    F(std::int32_t, lod, ferrox::kFieldPublic)                                                     \
    F(float, _factor, ferrox::kFieldPrivate)                                                       \
    F(float, _time, ferrox::kFieldPrivate)                                                         \
    F(float, _delayBeforeStart, ferrox::kFieldPrivate)                                             \
    F(float, _delayAfterStart, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _skipFramesAfterStart, ferrox::kFieldPrivate)                                  \
    F(bool, _isPlaying, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::UIAnimation::Interpolator>, _interpolator,                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(::Vorn::UIAnimation::EasingType, _easingTypeCached, ferrox::kFieldPrivate)

class UIAnimation : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimation, OndraEngine::FerroxBehaviour)
public:
    VORN_UIANIMATION_FIELDS(FERROX_DECLARE_FIELD)
    // Animations whose lod is above this are not run.
    static inline std::int32_t maximumLod = INT_MAX;

    UIAnimation();

    float get_factor() const { return _factor; }
    bool get_isPlaying();
    void set_isPlaying(bool value);
    float get_totalDuration() const { return duration + delayBeforeStart + delayAfterStart; }

    // The delay becomes delayAfterStart.
    ferrox::Ref<UIAnimation> Setup(float delayAfterStart_, float duration_, EasingType easingType_);
    ferrox::Ref<UIAnimation> SetDelayBeforeStart(float value);
    ferrox::Ref<UIAnimation> SetOnFinish(ferrox::Ref<AnimationCallback> value);
    ferrox::Ref<UIAnimation> SetSkipFrame(std::int32_t value);
    ferrox::Ref<UIAnimation> SetLoopParameters(bool pingPong_, bool looped_);
    ferrox::Ref<UIAnimation> SetLOD(std::int32_t value);

    // Starts a run unless one is under way.
    void Play();
    void Play(std::int32_t loops);
    void Play(ferrox::Ref<AnimationCallback> finished);
    // Ends a run under way (its onFinish is called), then plays.
    void ForcePlay();
    // Ends a run under way without its old onFinish, then plays with the new one.
    void ForcePlay(ferrox::Ref<AnimationCallback> finished);
    void Stop();
    void Pause();
    void Resume();

    float GetFactor(float time);
    ferrox::Ref<Interpolator> GetInterpolator();

    virtual void Awake();
    void Start();
    void Update();

protected:
    // Capture the start state.
    virtual void OnPlay() {}
    virtual void OnUpdate(float factor) = 0;
    // Restore or clean up.
    virtual void OnStop() {}
    void PlayImpl();
    void StopImpl();
    // The frame's delta on the clock the animation follows.
    float FrameDelta() const;

private:
    EasingFunction m_Easing = nullptr;
};

#define VORN_UIANIMATIONEVENTDATA_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::UIAnimation::AnimationCallback>, action, ferrox::kFieldPublic)           \
    F(float, moment, ferrox::kFieldPublic)

class UIAnimationEventData final : public System::Object {
    FERROX_CLASS(UIAnimationEventData, System::Object)
public:
    VORN_UIANIMATIONEVENTDATA_FIELDS(FERROX_DECLARE_FIELD)
};

using UIAnimationEventList = System::Collections::Generic::List<ferrox::Ref<UIAnimationEventData>>;

#define VORN_UIANIMATIONEVENTS_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationEventList>, _events, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationEventList>, _eventQueue, ferrox::kFieldPrivate)

// Calls its callbacks when the progress reaches their moments.
class UIAnimationEvents final : public UIAnimation {
    FERROX_CLASS(UIAnimationEvents, UIAnimation)
public:
    VORN_UIANIMATIONEVENTS_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationEvents();
    ferrox::Ref<UIAnimationEvents> AddEvent(float moment, ferrox::Ref<AnimationCallback> action);
    ferrox::Ref<UIAnimationEvents> ClearEvents();

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
};

using UIAnimationPredicate = System::Func<bool, ferrox::Ref<UIAnimation>>;
using UIAnimationAction = System::Action<ferrox::Ref<UIAnimation>>;
using UIAnimationRefList = System::Collections::Generic::List<ferrox::Ref<UIAnimation>>;

#define VORN_UIANIMATIONLIST_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationRefList>, _items, ferrox::kFieldPrivate)

// One operation over a set of players; null and destroyed entries are skipped.
class UIAnimationList final : public System::Object {
    FERROX_CLASS(UIAnimationList, System::Object)
public:
    VORN_UIANIMATIONLIST_FIELDS(FERROX_DECLARE_FIELD)

    static ferrox::Ref<UIAnimationList> New(std::int32_t capacity = 0);
    static ferrox::Ref<UIAnimationList> New(ferrox::ArrayRef<ferrox::Ref<UIAnimation>> items);
    std::int32_t Count() const { return _items->Count(); }
    ferrox::Ref<UIAnimation> Get(std::int32_t i) const { return (*_items)[i]; }
    void Add(ferrox::Ref<UIAnimation> item) { _items->Add(std::move(item)); }
    void Clear() { _items->Clear(); }

    void Play();
    void ForcePlay();
    void Stop();
    void Pause();
    void Resume();
    void Destroy();
    void StopAndClear();
    void DestroyAndClear();
    bool IsPlaying();
    bool IsPlaying(ferrox::Ref<UIAnimationPredicate> match);
    // The longest entry by total time that is not looped (the first live entry stands unless
    // beaten).
    ferrox::Ref<UIAnimation> GetLongest();
    void PopulateFrom(ferrox::Ref<OndraEngine::GameObject> gameObject);
    void PopulateFrom(ferrox::Ref<OndraEngine::GameObject> gameObject, bool childs,
                      ferrox::Ref<UIAnimationPredicate> filter);
};

#define VORN_UIANIMATIONAUTOPLAY_FIELDS(F)                                                         \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::UIAnimation::UIAnimation>>, animations,                 \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, gameObjects, ferrox::kFieldPublic)   \
    F(ferrox::Ref<System::String>, filterById, ferrox::kFieldPublic)                               \
    F(bool, seekChildrens, ferrox::kFieldPublic)                                                   \
    F(bool, playOnEnable, ferrox::kFieldPublic)                                                    \
    F(bool, playOnActivate, ferrox::kFieldPublic)                                                  \
    F(bool, restartIfPlaying, ferrox::kFieldPublic)                                                \
    F(bool, stopOnDisable, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::UIAnimation::AnimationCallback>, onFinished,                             \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(bool, _isPlaying, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationList>, _animations, ferrox::kFieldPrivate)

// Plays a collected set of players as one and reports when all of them have ended.
class UIAnimationAutoPlay final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimationAutoPlay, OndraEngine::FerroxBehaviour)
public:
    VORN_UIANIMATIONAUTOPLAY_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationAutoPlay();

    ferrox::Ref<UIAnimationList> get_collectedAnimations() { return _animations; }
    void Rescan();
    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying();
    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();
    void OnActivate();
};

class UIAnimationUtil final : public System::Object {
    FERROX_CLASS(UIAnimationUtil, System::Object)
public:
    static void PlayAllUIAnimations(OndraEngine::Component* component);
    static void StopAllUIAnimations(OndraEngine::Component* component);
    static void PlayAllUIAnimationsInChildren(OndraEngine::Component* component);
    static void StopAllUIAnimationsInChildren(OndraEngine::Component* component);
    static ferrox::Ref<UIAnimation> GetUIAnimationById(OndraEngine::Component* component,
                                                       System::String* id);
    static void GetAllUIAnimationsById(OndraEngine::Component* component, System::String* id,
                                       ferrox::Ref<UIAnimationAction> action);
    static void ForEachUIAnimation(OndraEngine::Component* component,
                                   ferrox::Ref<UIAnimationAction> action);
    // The material's keywords as a set: turnOffKeyword removed, turnOnKeyword added.
    static void ToggleKeyword(OndraEngine::Material* m, System::String* turnOnKeyword,
                              System::String* turnOffKeyword);
};

// The game object of a component, or the run time's null-reference error for a missing one.
ferrox::Ref<OndraEngine::GameObject> RequireObject(OndraEngine::Component* component);
// Equal texts; a null text equals only null.
bool SameText(System::String* a, System::String* b);

} // namespace Vorn::UIAnimation
