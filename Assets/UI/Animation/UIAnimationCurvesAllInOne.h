// The older all-in-one curve animation: position, scale, rotation and colour curves on one
// behaviour with the same timing as the curve animations' base (real time times its own
// TimeScale, delay, direction, relative time, finish).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"

using AnimationCurveRef = ferrox::Ref<OndraEngine::AnimationCurve>;

// The one list of instance fields. It is expanded twice, once in the class to declare the members
// and once in the class description to record them for the runtime, so a field added here appears
// in both. The two events are marked as not serialized, and the private entries hold run state
// that Awake, Play and Update fill in.
#define VORN_UIANIMATIONCURVES_FIELDS(F)                                                           \
    F(bool, PlayOnStart, ferrox::kFieldPublic)                                                     \
    F(bool, PlayForever, ferrox::kFieldPublic)                                                     \
    F(float, Delay, ferrox::kFieldPublic)                                                          \
    F(bool, AnimatePositionX, ferrox::kFieldPublic)                                                \
    F(bool, AnimatePositionY, ferrox::kFieldPublic)                                                \
    F(bool, AnimatePositionZ, ferrox::kFieldPublic)                                                \
    F(AnimationCurveRef, PositionX, ferrox::kFieldPublic)                                          \
    F(AnimationCurveRef, PositionY, ferrox::kFieldPublic)                                          \
    F(AnimationCurveRef, PositionZ, ferrox::kFieldPublic)                                          \
    F(bool, AnimateScaleX, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateScaleY, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateScaleZ, ferrox::kFieldPublic)                                                   \
    F(AnimationCurveRef, ScaleX, ferrox::kFieldPublic)                                             \
    F(AnimationCurveRef, ScaleY, ferrox::kFieldPublic)                                             \
    F(AnimationCurveRef, ScaleZ, ferrox::kFieldPublic)                                             \
    F(bool, AnimateRotationX, ferrox::kFieldPublic)                                                \
    F(bool, AnimateRotationY, ferrox::kFieldPublic)                                                \
    F(bool, AnimateRotationZ, ferrox::kFieldPublic)                                                \
    F(AnimationCurveRef, RotationX, ferrox::kFieldPublic)                                          \
    F(AnimationCurveRef, RotationY, ferrox::kFieldPublic)                                          \
    F(AnimationCurveRef, RotationZ, ferrox::kFieldPublic)                                          \
    F(bool, AnimateColorR, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorG, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorB, ferrox::kFieldPublic)                                                   \
    F(bool, AnimateColorA, ferrox::kFieldPublic)                                                   \
    F(AnimationCurveRef, ColorR, ferrox::kFieldPublic)                                             \
    F(AnimationCurveRef, ColorG, ferrox::kFieldPublic)                                             \
    F(AnimationCurveRef, ColorB, ferrox::kFieldPublic)                                             \
    F(AnimationCurveRef, ColorA, ferrox::kFieldPublic)                                             \
    F(bool, AnimateColorChildren, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<WidgetColorList>, _elements, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldPrivate)                      \
    F(bool, _finished, ferrox::kFieldPrivate)                                                      \
    F(bool, _playing, ferrox::kFieldPrivate)                                                       \
    F(float, _curvesTime, ferrox::kFieldPrivate)                                                   \
    F(float, _curvesDuration, ferrox::kFieldPrivate)                                               \
    F(float, _curvesStartTime, ferrox::kFieldPrivate)                                              \
    F(float, _curvesEndTime, ferrox::kFieldPrivate)                                                \
    F(OndraEngine::Vector3, _baseScale, ferrox::kFieldPrivate)                                     \
    F(float, _playTime, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _direction, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<CurvesEvent>, OnFinish, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)     \
    F(ferrox::Ref<CurvesEvent>, OnPlay, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Curve times, meaning _curvesTime and the start and end, are in the curves' own key time, while
// _playTime is a stamp of the real-time clock; the two must not be mixed. _curvesDuration is end
// minus start and goes stale if either is changed without CalculateAnimationTime. The playing and
// finished flags are not opposites: both are false after an early Stop, and they are never both
// set by the code here.
class UIAnimationCurves final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimationCurves, OndraEngine::FerroxBehaviour)
public:
    VORN_UIANIMATIONCURVES_FIELDS(FERROX_DECLARE_FIELD)
    // Its own, apart from the other curve animations'.
    static inline float TimeScale = 1.0f;

    // The element list is created here because the colour methods use it without a null test;
    // before any collection they simply loop over nothing. A base scale of 1 leaves scale curves
    // unchanged until Awake reads the real one.
    UIAnimationCurves() : _elements(WidgetColorList::New()), _baseScale{1, 1, 1}, _direction(1) {}

    // Goes forward even after a backward run, since the direction passed on replaces the stored
    // one.
    void Play() { Play(1); }
    void Play(std::int32_t direction);
    // Freezes the current pose. It raises no OnFinish and leaves the finished flag alone, and a
    // later Play starts again from the beginning rather than resuming.
    void Stop() { _playing = false; }
    // Already true while the delay is running, because Play sets the flag at once.
    bool get_Playing() const { return _playing; }
    // True only once a run has reached its end by itself; the next Play clears it.
    bool get_Finished() const { return _finished; }
    std::int32_t get_Direction() const { return _direction; }
    // Takes effect at the next Sample without moving the clock, so changing it in mid-run makes
    // the pose jump: at 0.5 of a span from 0 to 2, switching to -1 reads the curves at 1.5.
    void set_Direction(std::int32_t value) { _direction = value; }
    // Position (absolute), scale (times the base scale), rotation, then colour.
    void Sample(float t);
    // The fraction is not clamped, so values outside 0 to 1 sample beyond the curves' span.
    void SetRelativeTime(float r);
    // Takes an offset from the start of the span, in curve time, also without clamping.
    void SetTime(float t);
    float GetRelativeTime() const;
    void CalculateAnimationTime();
    // Widens start and end over a curve's keys (the base kinds' own rule).
    static void ExtendAnimationTime(OndraEngine::AnimationCurve* curve, float& start, float& end) {
        UIAnimationCurvesBase::ExtendAnimationTime(curve, start, end);
    }
    // The list is a snapshot: run this again after widgets are added or after colour flags or
    // AnimateColorChildren change.
    void CollectElements();
    void SetColor(OndraEngine::Color color);
    void SetBaseColor(OndraEngine::Color color);
    void SetBaseColor(ferrox::Ref<UIWidget> widget, OndraEngine::Color color);
    // Awake overwrites this value, so set it afterwards. It shows at the next Sample, and only if
    // at least one scale axis is animated.
    void SetBaseScale(OndraEngine::Vector3 scale) { _baseScale = scale; }
    // Raised after the final pose has been written. A run that is stopped early, or that plays
    // forever, does not raise it.
    void add_OnFinish(ferrox::Ref<CurvesEvent> handler);
    void remove_OnFinish(ferrox::Ref<CurvesEvent> handler);
    // Raised by every Play, after the first pose is written but before the delay has passed.
    void add_OnPlay(ferrox::Ref<CurvesEvent> handler);
    void remove_OnPlay(ferrox::Ref<CurvesEvent> handler);

    // Has to run before Play, which relies on the start and end times worked out here.
    void Awake();
    void Start();
    void Update();
};

void RegisterAllInOneCurvesClass(ferrox::Image& image);
