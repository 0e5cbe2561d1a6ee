// A texture widget drawn as a grid of strips, each shifted sideways and squeezed vertically by
// its own random amount (a glitching picture), and the two curve animations that drive it: one
// re-randomises the strips at intervals with jitter sizes from curves, one drives the draw
// material's "_Offset".
#pragma once

#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/UIAnimationCurves.h"

// The random state of one grid cell. It lives outside the geometry so that a refill can repeat the
// same picture, and its signs tell the next draw which side to keep.
class UITextureDistortionSegmentInfo final : public System::Object {
    FERROX_CLASS(UITextureDistortionSegmentInfo, System::Object)
public:
    // Distance by which the bottom edge rises and the top edge drops, in the widget's local units;
    // 2 makes the strip 4 lower.
    float heightOffset = 0.0f;
    // Sideways shift of the whole strip in local units, positive to the right. The texture
    // coordinates do not follow it, so the picture moves along.
    float offset = 0.0f;
};

using DistortionSegments =
    System::Collections::Generic::List<ferrox::Ref<UITextureDistortionSegmentInfo>>;

// One list serves both the member declarations and the runtime's field records, so a field added
// here reaches both. The two Update flags are requests that a completed fill clears. Each Delta is
// the full width of the jitter, so an offset reaches at most half of it either way when randomness
// is between 0 and 1.
#define VORN_UITEXTUREDISTORTION_FIELDS(F)                                                         \
    F(std::int32_t, SegmentsX, ferrox::kFieldPublic)                                               \
    F(std::int32_t, SegmentsY, ferrox::kFieldPublic)                                               \
    F(bool, KeepVerticalSign, ferrox::kFieldPublic)                                                \
    F(bool, UpdateVerticalOverlay, ferrox::kFieldPublic)                                           \
    F(float, VerticalOverlayDelta, ferrox::kFieldPublic)                                           \
    F(float, VerticalOverlayRandomness, ferrox::kFieldPublic)                                      \
    F(bool, KeepHorizontalSign, ferrox::kFieldPublic)                                              \
    F(bool, UpdateHorizontalOffset, ferrox::kFieldPublic)                                          \
    F(float, HorizontalOffsetDelta, ferrox::kFieldPublic)                                          \
    F(float, HorizontalOffsetRandomness, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<DistortionSegments>, _segments, ferrox::kFieldPrivate)

// Whoever wants new offsets sets the deltas and randomness, raises the matching Update flag and
// marks the widget changed. Without a flag, a fill reuses the offsets held in _segments.
class UITextureDistortion final : public Vorn::UIAnimation::UITextureCustom {
    FERROX_CLASS(UITextureDistortion, Vorn::UIAnimation::UITextureCustom)
public:
    // Four vertices a cell must stay addressable by 16-bit indices.
    static constexpr std::int64_t kMaxCells = 65536 / 4;
    // The constructor below starts with one column of 20 strips and both flags raised, so the
    // first fill already draws offsets; a horizontal delta of 100 allows shifts of up to 50.
    VORN_UITEXTUREDISTORTION_FIELDS(FERROX_DECLARE_FIELD)
    UITextureDistortion()
        : SegmentsX(1), SegmentsY(20), UpdateVerticalOverlay(true), VerticalOverlayDelta(0.1f),
          UpdateHorizontalOffset(true), HorizontalOffsetDelta(100.0f),
          _segments(DistortionSegments::New()) {}
    // A grid outside 1 .. kMaxCells cells draws nothing (logged once).
    void OnFill(UIGeometry& geometry) override;

private:
    // Kept out of the field list, so it is not recorded with the runtime. It is never reset: a
    // widget warns once in its life, even if its grid is mended and goes bad again.
    bool m_LoggedBadGrid = false;
};

// The capitalised period curves give the length of an interval, while the two underscored floats
// count down what is left of the current one.
#define VORN_UIANIMATIONDISTORTIONTEXTURE_FIELDS(F)                                                \
    F(ferrox::Ref<UITextureDistortion>, MainTexture, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, VerticalOverlay, ferrox::kFieldPublic)             \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, VerticalOverlayPeriod, ferrox::kFieldPublic)       \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, VerticalOverlayRandomness, ferrox::kFieldPublic)   \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, HorizontalOffset, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, HorizontalOffsetPeriod, ferrox::kFieldPublic)      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, HorizontalOffsetRandomness, ferrox::kFieldPublic)  \
    F(float, _verticalOverlayPeriod, ferrox::kFieldPrivate)                                        \
    F(float, _horizontalOffsetPeriod, ferrox::kFieldPrivate)

// Each axis has its own countdown, so vertical and horizontal jitter can change at different
// rates. The curves are read only when an axis is due, which makes the picture jump in steps and
// not glide.
class UIAnimationDistortionTexture final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationDistortionTexture, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONDISTORTIONTEXTURE_FIELDS(FERROX_DECLARE_FIELD)
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
    void UpdateSelf() override;
};

// _cachedOffset holds the last value sampled from the curve and is what the next sample is
// compared with.
#define VORN_UIANIMATIONDISTORTIONSHADER_FIELDS(F)                                                 \
    F(ferrox::Ref<UITextureDistortion>, MainTexture, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, Offset, ferrox::kFieldPublic)                      \
    F(float, _cachedOffset, ferrox::kFieldPrivate)

// Unlike the texture animation, this one never marks the widget changed: only a material value
// moves and the vertices stay as they are.
class UIAnimationDistortionShader final : public UIAnimationCurvesBase {
    FERROX_CLASS(UIAnimationDistortionShader, UIAnimationCurvesBase)
public:
    VORN_UIANIMATIONDISTORTIONSHADER_FIELDS(FERROX_DECLARE_FIELD)
    void CalculateCurvesTime() override;
    void SampleCurves(float time) override;
};

void RegisterDistortionClasses(ferrox::Image& image);
