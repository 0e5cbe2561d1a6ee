/*
 * Draws a texture as a grid of cells whose random offsets persist between fills, and animates
 * either those offsets or a material value from curves. The texture animation writes jitter sizes
 * and raises one-shot flags on the widget, then marks it changed; the fill that follows draws new
 * offsets for the flagged axis and clears both flags. The shader animation leaves the grid alone
 * and sends its curve's value to the widget's dynamic material. A missing curve or widget raises a
 * null reference when it is needed.
 */
#include "UI/Animation/UITextureDistortion.h"

#include "UI/Animation/WidgetVisibility.h"
#include "UI/Widgets/UIGeometry.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Color32.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

using OndraEngine::IsAlive;

namespace {

// A new offset of size `delta`: the same for every strip at randomness 0, uniform in
// [-delta/2, +delta/2] at 1; with `keepSign` on the side the strip was on.
float NewOffset(float previous, float delta, float randomness, bool keepSign) {
    // The old side survives through the sign of the previous offset. A strip at exactly zero has
    // no side yet, so one is picked at random.
    float sign;
    if (previous > 0.0f)
        sign = 1.0f;
    else if (previous < 0.0f)
        sign = -1.0f;
    else
        sign = OndraEngine::Random::get_value() > 0.5f ? 1.0f : -1.0f;
    const float r = OndraEngine::Random::Range(0.0f, delta);
    // The result lies between delta * (0.5 - randomness) and delta / 2. With delta 100 and
    // randomness 0.5 it is 50 + r / 2 - 50, so 0 to 50: below full randomness the offsets lean to
    // the positive side.
    float value = delta * (1.0f - randomness) + r * randomness - delta / 2.0f;
    if (keepSign)
        value = sign * std::fabs(value);
    return value;
}

float EvalCurve(const ferrox::Ref<OndraEngine::AnimationCurve>& curve, float t) {
    if (!curve)
        ferrox::RaiseNullReference();
    return curve->Evaluate(t);
}

UITextureDistortion& Require(const ferrox::Ref<UITextureDistortion>& texture) {
    if (!IsAlive(texture))
        ferrox::RaiseNullReference();
    return *texture;
}

} // namespace

// UITextureDistortion

void UITextureDistortion::OnFill(UIGeometry& geometry) {
    // Multiplied in 64 bits, since two large 32-bit counts could overflow before the limit is
    // tested.
    const std::int64_t cells = static_cast<std::int64_t>(SegmentsX) * SegmentsY;
    // Each count is tested by itself because two negative counts have a positive product. 128 x
    // 128 is exactly 16384 cells and still draws; 129 x 128 does not. This exit leaves the update
    // flags raised, so the first drawable grid still gets its new offsets.
    if (SegmentsX <= 0 || SegmentsY <= 0 || cells > kMaxCells) {
        if (!m_LoggedBadGrid) {
            m_LoggedBadGrid = true;
            OndraEngine::Debug::LogWarning(
                ferrox::NewString("UITextureDistortion: a grid of " + std::to_string(SegmentsX) +
                                  " x " + std::to_string(SegmentsY) +
                                  " segments cannot be drawn; nothing is drawn")
                    .Get(),
                this);
        }
        return;
    }
    OndraEngine::Color color = get_color();
    // The colour's own alpha is replaced by the one that includes the panel's, so the vertices
    // carry the final transparency.
    color.a = Vorn::UIAnimation::FinalAlpha(*this);
    const OndraEngine::Color32 c(color);

    // Corner 0 supplies the left and bottom edges and corner 2 the right and top, so the two
    // opposite corners are enough for the rectangle.
    auto corners = get_localCorners();
    const float left = corners[0].x, bottom = corners[0].y, right = corners[2].x,
                top = corners[2].y;
    const OndraEngine::Rect uv = get_uvRect();

    // Only the number of cells matters here: going from 2 x 10 to 10 x 2 keeps the old records,
    // while any other count starts again from zero offsets.
    if (_segments->Count() != cells) {
        _segments->Clear();
        for (std::int64_t i = 0; i < cells; ++i)
            _segments->Add(ferrox::New<UITextureDistortionSegmentInfo>());
    }
    const float segW = (right - left) / static_cast<float>(SegmentsX);
    const float segH = (top - bottom) / static_cast<float>(SegmentsY);
    const float uvW = uv.width() / static_cast<float>(SegmentsX);
    const float uvH = uv.height() / static_cast<float>(SegmentsY);
    for (std::int32_t ix = 0; ix < SegmentsX; ++ix) {
        for (std::int32_t iy = 0; iy < SegmentsY; ++iy) {
            // Records are stored row by row: with 3 columns, column 1 of row 2 is at 1 + 2 * 3 =
            // 7.
            UITextureDistortionSegmentInfo& s = *(*_segments)[ix + iy * SegmentsX];
            if (UpdateVerticalOverlay)
                s.heightOffset = NewOffset(s.heightOffset, VerticalOverlayDelta,
                                           VerticalOverlayRandomness, KeepVerticalSign);
            if (UpdateHorizontalOffset)
                s.offset = NewOffset(s.offset, HorizontalOffsetDelta, HorizontalOffsetRandomness,
                                     KeepHorizontalSign);
            const float x0 = left + static_cast<float>(ix) * segW, x1 = x0 + segW;
            const float y0 = bottom + static_cast<float>(iy) * segH, y1 = y0 + segH;
            const float h = s.heightOffset, o = s.offset;
            // The sideways offset moves all four corners alike, while the height offset moves
            // bottom and top towards each other, leaving a quad of segH - 2h. A negative height
            // offset makes the quad overlap its neighbours instead.
            geometry.verts.push_back({x0 + o, y0 + h, 0.0f});
            geometry.verts.push_back({x0 + o, y1 - h, 0.0f});
            geometry.verts.push_back({x1 + o, y1 - h, 0.0f});
            geometry.verts.push_back({x1 + o, y0 + h, 0.0f});
            const float u0 = uv.x() + static_cast<float>(ix) * uvW, u1 = u0 + uvW;
            // The same share is cut from the texture as from the quad, so the picture is cropped
            // and not squashed. A cell 10 high with h = 1 loses a tenth of its texture height at
            // each end and draws 8 high. The test avoids dividing by zero on a flat widget.
            const float cut = segH != 0.0f ? uvH * h / segH : 0.0f;
            const float w0 = uv.y() + static_cast<float>(iy) * uvH + cut;
            const float w1 = uv.y() + static_cast<float>(iy + 1) * uvH - cut;
            // Texture coordinates follow the vertices' order: bottom left, top left, top right,
            // bottom right.
            geometry.uvs.push_back({u0, w0});
            geometry.uvs.push_back({u0, w1});
            geometry.uvs.push_back({u1, w1});
            geometry.uvs.push_back({u1, w0});
            for (int k = 0; k < 4; ++k)
                geometry.cols.push_back(c);
        }
    }
    // Cleared only after the loop, so that every cell gets a new offset. Later fills for other
    // reasons, such as a colour change, then repeat the stored offsets and the picture does not
    // jump.
    UpdateVerticalOverlay = false;
    UpdateHorizontalOffset = false;
}

FERROX_DESCRIBE(UITextureDistortionSegmentInfo) {
    // offsetof on a class that is not standard layout draws a compiler warning; it is silenced for
    // these two fields only.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("heightOffset", static_cast<std::uint32_t>(offsetof(FerroxSelf, heightOffset)),
                     ferrox::TypeOf<float>(), ferrox::kFieldPublic);
    builder.AddField("offset", static_cast<std::uint32_t>(offsetof(FerroxSelf, offset)),
                     ferrox::TypeOf<float>(), ferrox::kFieldPublic);
    _Pragma("GCC diagnostic pop");
}

FERROX_DESCRIBE(UITextureDistortion) {
    VORN_UITEXTUREDISTORTION_FIELDS(FERROX_RECORD_FIELD)
}

// Texture animation

void UIAnimationDistortionTexture::CalculateCurvesTime() {
    // All six curves go through the same start and end fields, so period and randomness curves
    // count towards the run's time span too.
    for (auto* curve : {&VerticalOverlay, &VerticalOverlayPeriod, &VerticalOverlayRandomness,
                        &HorizontalOffset, &HorizontalOffsetPeriod, &HorizontalOffsetRandomness})
        ExtendAnimationTime(curve->Get(), _curvesStartTime, _curvesEndTime);
}

void UIAnimationDistortionTexture::SampleCurves(float t) {
    UITextureDistortion& texture = Require(MainTexture);
    // Set at every sample, so a strip that has gone to one side keeps jittering on that side.
    texture.KeepHorizontalSign = true;
    bool vertical = false;
    // At the end both countdowns are dropped, so both axes are drawn once more from the curves'
    // values at the final time, however much of a period was left.
    if (get_Finished()) {
        _verticalOverlayPeriod = 0.0f;
        _horizontalOffsetPeriod = 0.0f;
        vertical = true;
    } else {
        vertical = _verticalOverlayPeriod <= 0.0f;
    }
    if (vertical) {
        // The countdown is replaced, not added to, so any overrun is lost. A period of 0.1 with
        // frames of 0.04 goes 0.06, 0.02, -0.02 and is due on the third frame. A period of zero or
        // less is due at every sample.
        _verticalOverlayPeriod = EvalCurve(VerticalOverlayPeriod, t);
        texture.UpdateVerticalOverlay = true;
        texture.VerticalOverlayDelta = EvalCurve(VerticalOverlay, t);
        texture.VerticalOverlayRandomness = EvalCurve(VerticalOverlayRandomness, t);
    }
    if (_horizontalOffsetPeriod <= 0.0f) {
        _horizontalOffsetPeriod = EvalCurve(HorizontalOffsetPeriod, t);
        texture.UpdateHorizontalOffset = true;
        texture.HorizontalOffsetDelta = EvalCurve(HorizontalOffset, t);
        texture.HorizontalOffsetRandomness = EvalCurve(HorizontalOffsetRandomness, t);
    } else if (!vertical) {
        // Neither axis was due, so the widget is not marked and its present geometry stands.
        return;
    }
    texture.MarkAsChanged();
}

void UIAnimationDistortionTexture::UpdateSelf() {
    const float dt = OndraEngine::Time::get_deltaTime();
    // Both countdowns drop before the base update runs, so a sample taken during that update sees
    // this frame's time already spent.
    _verticalOverlayPeriod -= dt;
    _horizontalOffsetPeriod -= dt;
    UIAnimationCurvesBase::UpdateSelf();
}

FERROX_DESCRIBE(UIAnimationDistortionTexture) {
    VORN_UIANIMATIONDISTORTIONTEXTURE_FIELDS(FERROX_RECORD_FIELD)
}

// Shader animation

void UIAnimationDistortionShader::CalculateCurvesTime() {
    ExtendAnimationTime(Offset.Get(), _curvesStartTime, _curvesEndTime);
}

void UIAnimationDistortionShader::SampleCurves(float t) {
    const float v = EvalCurve(Offset, t);
    // An exact comparison is enough: it only spares the material a write when the curve is flat.
    if (v == _cachedOffset)
        return;
    _cachedOffset = v;
    // The material is asked for again at each changed value instead of being kept, so the value
    // goes to the one the widget uses now.
    auto drawn = Require(MainTexture).get_dynamicMaterial();
    if (!IsAlive(drawn))
        ferrox::RaiseNullReference();
    drawn->SetFloat(ferrox::NewString("_Offset").Get(), v);
}

FERROX_DESCRIBE(UIAnimationDistortionShader) {
    VORN_UIANIMATIONDISTORTIONSHADER_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterDistortionClasses(ferrox::Image& image) {
    // The runtime name differs from the C++ class name; the part before the slash is the widget's
    // name, which marks this as its nested class.
    ferrox::RegisterClass<UITextureDistortionSegmentInfo>(image, "",
                                                          "UITextureDistortion/SegmentInfo");
    ferrox::RegisterClass<UITextureDistortion>(image, "");
    ferrox::RegisterClass<UIAnimationDistortionTexture>(image, "");
    ferrox::RegisterClass<UIAnimationDistortionShader>(image, "");
}
