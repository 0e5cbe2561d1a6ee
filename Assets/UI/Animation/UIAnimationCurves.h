// Curve animations: behaviours that sample engine animation curves over real time (times the
// class-wide TimeScale) and write the values into a transform, a widget's size or colour.
// They play forwards or backwards, jump to a relative time, report their end, and play
// together as a group. UIAnimationCurves is the older all-in-one form.
#pragma once

#include "UI/Animation/Materials/IOverridableMaterial.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"

using CurvesEvent = System::Action<>;

// Expanded twice, to declare the fields in the class and to record them in FERROX_DESCRIBE, so the
// two cannot drift apart. _playTime is a moment on the real-time clock, while _curvesTime lies on
// the curves' own time axis between _curvesStartTime and _curvesEndTime, except under PlayForever
// or after a jump outside the range. The two events are not serialized, so subscribers have to be
// added at run time.
#define VORN_UIANIMATIONCURVESBASE_FIELDS(F)                                                       \
    F(bool, PlayOnStart, ferrox::kFieldPublic)                                                     \
    F(bool, PlayForever, ferrox::kFieldPublic)                                                     \
    F(float, Delay, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldFamily)                       \
    F(bool, _finished, ferrox::kFieldPrivate)                                                      \
    F(bool, _playing, ferrox::kFieldPrivate)                                                       \
    F(float, _curvesTime, ferrox::kFieldFamily)                                                    \
    F(float, _curvesDuration, ferrox::kFieldFamily)                                                \
    F(float, _curvesStartTime, ferrox::kFieldFamily)                                               \
    F(float, _curvesEndTime, ferrox::kFieldFamily)                                                 \
    F(float, _playTime, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _direction, ferrox::kFieldPrivate)                                             \
    F(bool, _initialized, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<CurvesEvent>, OnFinish, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)     \
    F(ferrox::Ref<CurvesEvent>, OnPlay, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Keeps the clock, direction, flags and events, and leaves two things to subclasses: which curves
// count towards the range, and where the sampled values go. A subclass with targets or starting
// values also overrides CollectElements.
class UIAnimationCurvesBase : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimationCurvesBase, OndraEngine::FerroxBehaviour)
public:
    VORN_UIANIMATIONCURVESBASE_FIELDS(FERROX_DECLARE_FIELD)
    static inline float TimeScale = 1.0f;

    // Forward by default, so that Sample or a jump made before the first Play is well defined.
    UIAnimationCurvesBase() : _direction(1) {}

    void Play() { Play(1); }
    // Always restarts from the beginning of the range, also when already playing. It does not
    // collect, so starting values are those of the last CollectElements.
    void Play(std::int32_t direction);
    // Freezes the present pose: OnFinish is not raised and get_Finished stays as it was. There is
    // no resume; Play begins again from the start.
    void Stop() { _playing = false; }
    bool get_Playing() const { return _playing; }
    // True only after the end was reached, and cleared by the next Play. After a Stop halfway,
    // both this and get_Playing are false.
    bool get_Finished() const { return _finished; }
    std::int32_t get_Direction() const { return _direction; }
    // Takes effect at the next sample and does not move the time. Switching to -1 at 0.5 in a
    // range from 0 to 2 makes the pose jump to the one at 1.5.
    void set_Direction(std::int32_t value) { _direction = value; }
    // Takes the time before mirroring. Callers use this one; SampleCurves receives the mirrored
    // result.
    void Sample(float t);
    // Writes the pose at once, even when stopped, but does not start playback. The fraction is not
    // clamped.
    void SetRelativeTime(float r);
    void SetTime(float t);
    float GetRelativeTime() const;
    // Call this after changing curves or channel switches on an object that is already
    // initialised. It rebuilds the range from zero, so the range can shrink as well as grow.
    void CalculateAnimationTime();
    // Widens [start, end] to the curve's first and last key times; no keys change nothing.
    static void ExtendAnimationTime(OndraEngine::AnimationCurve* curve, float& start, float& end);
    // Handlers add up and are called after the final pose has been written, when get_Playing is
    // already false.
    void add_OnFinish(ferrox::Ref<CurvesEvent> handler);
    void remove_OnFinish(ferrox::Ref<CurvesEvent> handler);
    void add_OnPlay(ferrox::Ref<CurvesEvent> handler);
    void remove_OnPlay(ferrox::Ref<CurvesEvent> handler);

    // Runs after both ends were reset to zero and before the duration is taken from them. An
    // override should only widen the two ends, normally through ExtendAnimationTime.
    virtual void CalculateCurvesTime() = 0;
    // Reached from Play, Update and both jumps, so it must cope with any time, in any order, and
    // must not depend on the previous sample.
    virtual void SampleCurves(float time) = 0;
    // An override that needs the range ready has to call Init itself, since it replaces this body.
    virtual void CollectElements() { Init(); }
    virtual void Init();
    virtual void Awake() { Init(); }
    // Called once the delay is over and only when the time has changed; it either ends the run or
    // writes the next pose.
    virtual void UpdateSelf();
    void Start();
    void Update();
};

// Relative makes the curves offsets from _initialPosition: with a starting x of 40, a curve value
// of 10 places the object at 50, and without it at 10.
#define VORN_UIANIMATIONCURVESPOSITION_FIELDS(F)                                                   \
    F(bool, Relative, ferrox::kFieldPublic)                                                        \
    F(bool, AnimatePositionX, ferrox::kFieldPublic)                                                \
    F(bool, AnimatePositionY, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, PositionX, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, PositionY, ferrox::kFieldPublic)                   \
    F(OndraEngine::Vector3, _initialPosition, ferrox::kFieldPrivate)

// Works in local x and y. In Relative mode CollectElements has to run before the first sample,
// because the starting position is zero until then.
class UIAnimationCurvesPosition final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesPosition, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESPOSITION_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationCurvesPosition() : _initialPosition{0, 0, 0} {}
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
    void CollectElements() override;
};

#define VORN_UIANIMATIONCURVESROTATION_FIELDS(F)                                                   \
    F(bool, AnimateRotationX, ferrox::kFieldPublic)                                                \
    F(bool, AnimateRotationY, ferrox::kFieldPublic)                                                \
    F(bool, AnimateRotationZ, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, RotationX, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, RotationY, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, RotationZ, ferrox::kFieldPublic)

// Keeps no starting values, so the base CollectElements is enough and samples can be taken without
// collecting.
class UIAnimationCurvesRotation final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesRotation, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESROTATION_FIELDS(FERROX_DECLARE_FIELD)
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
};

#define VORN_UIANIMATIONCURVESSCALE_FIELDS(F)                                                      \
    F(bool, AnimateScaleX, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateScaleY, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ScaleX, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ScaleY, ferrox::kFieldPublic)

// Curve values are the local scale itself, not a factor on the present one: a value of 1 sets 1
// whatever the scale was.
class UIAnimationCurvesScale final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesScale, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESSCALE_FIELDS(FERROX_DECLARE_FIELD)
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
};

// The size is held as floats so that the curve value is added before rounding. _widget is filled
// in by CollectElements if it is not already set.
#define VORN_UIANIMATIONCURVESWIDGETSIZE_FIELDS(F)                                                 \
    F(bool, Relative, ferrox::kFieldPublic)                                                        \
    F(bool, AnimateSizeX, ferrox::kFieldPublic)                                                    \
    F(bool, AnimateSizeY, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, SizeX, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, SizeY, ferrox::kFieldPublic)                       \
    F(OndraEngine::Vector2, _initialSize, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<UIWidget>, _widget, ferrox::kFieldPrivate)

// A widget without which nothing is sized: the animation then samples nothing.
class UIAnimationCurvesWidgetSize final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesWidgetSize, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESWIDGETSIZE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationCurvesWidgetSize() : _initialSize{0, 0} {}
    // The range comes from the curves alone, so without a widget the animation still runs its
    // length and raises OnFinish.
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
    void CollectElements() override;
};

#define VORN_WIDGETCOLOR_FIELDS(F)                                                                 \
    F(ferrox::Ref<UIWidget>, _widget, ferrox::kFieldPrivate)                                       \
    F(OndraEngine::Color, _baseColor, ferrox::kFieldPrivate)

// One widget of a colour animation with the colour it had when collected.
class UIAnimationCurvesWidgetColor final : public System::Object {
    FERROX_CLASS(UIAnimationCurvesWidgetColor, System::Object)
public:
    VORN_WIDGETCOLOR_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<UIAnimationCurvesWidgetColor> New(ferrox::Ref<UIWidget> widget);
    // Changes only the stored base; the widget shows it with the next SetColor.
    void SetBaseColor(OndraEngine::Color color) { _baseColor = color; }
    // The colour times the base colour; flags the widget when its visibility flips.
    void SetColor(OndraEngine::Color color);
    ferrox::Ref<UIWidget> get_Widget() const { return _widget; }
};

using WidgetColorList =
    System::Collections::Generic::List<ferrox::Ref<UIAnimationCurvesWidgetColor>>;

// AnimateColorChildren extends the search from the object's own widgets to those below it.
// _elements is rebuilt by each collection and is not meant to be filled by hand.
#define VORN_UIANIMATIONCURVESCOLOR_FIELDS(F)                                                      \
    F(bool, AnimateColorR, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorG, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorB, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorA, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ColorR, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ColorG, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ColorB, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, ColorA, ferrox::kFieldPublic)                      \
    F(bool, AnimateColorChildren, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<WidgetColorList>, _elements, ferrox::kFieldPrivate)

// The curves tint and do not replace: 1 leaves a widget's channel as collected and 0 removes it.
// Widgets added later are left out until CollectElements runs again.
class UIAnimationCurvesColor final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesColor, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESCOLOR_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationCurvesColor() : _elements(WidgetColorList::New()) {}
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
    void CollectElements() override;
    // Applies one tint to all the collected widgets without consulting the curves; the next sample
    // overwrites it.
    void SetColor(OndraEngine::Color color);
};

// _target is stored as a plain component, and the material interface is looked up from it at each
// use.
#define VORN_UIANIMATIONCURVESBLENDWITHWHITE_FIELDS(F)                                             \
    F(ferrox::Ref<OndraEngine::Material>, BlendMaterial, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, BlendFactor, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::Component>, _target, ferrox::kFieldPrivate)

// Blends the object's overridable widget towards white: "_Factor" = 1 - the curve, on its draw
// material and its override.
class UIAnimationCurvesBlendWithWhite final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationCurvesBlendWithWhite, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONCURVESBLENDWITHWHITE_FIELDS(FERROX_DECLARE_FIELD)
    void CalculateCurvesTime() override;
    // Does nothing until a target has been collected and has a live draw material.
    void SampleCurves(float time) override;
    // Installs a copy of BlendMaterial over the widget's drawn texture, once.
    void CollectElements() override;

private:
    // Null before a target is found and again once it is destroyed, so callers must test the
    // result.
    Vorn::UIAnimation::IOverridableMaterial* Target() const;
};

using CurvesArray = ferrox::ArrayRef<ferrox::Ref<UIAnimationCurvesBase>>;

// _finishedCount belongs to the current run and is compared with the length of Curves.
#define VORN_UIANIMATIONCURVESGROUP_FIELDS(F)                                                      \
    F(CurvesArray, Curves, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, _finishedCount, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<CurvesEvent>, OnFinish, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Plays its members together; reports once all of them have finished.
class UIAnimationCurvesGroup final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimationCurvesGroup, OndraEngine::FerroxBehaviour)
public:
    VORN_UIANIMATIONCURVESGROUP_FIELDS(FERROX_DECLARE_FIELD)
    void Awake();
    // Does not collect, so call CollectElements first when members need targets or starting
    // values. Members keep their own Delay and length and may end at different times.
    void Play(std::int32_t direction);
    void SetRelativeTime(float r);
    void CollectElements();
    // Subscribed to the members in Awake; a call from elsewhere counts as one more finished
    // member.
    void HandleOnFinish();
    // Subscribes to the group as a whole; the members' own events are separate.
    void add_OnFinish(ferrox::Ref<CurvesEvent> handler);
    void remove_OnFinish(ferrox::Ref<CurvesEvent> handler);
};

// Round half away from zero.
std::int32_t RoundAway(float v);
