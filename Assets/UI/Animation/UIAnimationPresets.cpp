/*
 * Turns a short request, such as counting a label to a number, into a configured animation player
 * on the target's object. The short overloads of the count and slider calls fill in defaults and
 * end in one full overload, which writes the player's fields, calls Play and returns the player.
 * Count players also carry a formatter, chosen here or passed in. The blink calls find their
 * player again by its id. All state lives in the players, so a later call builds on what an
 * earlier one left there.
 */
#include "UI/Animation/UIAnimationPresets.h"

#include "UI/Animation/Materials/UIShaderResources.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

namespace {

// The player goes on the object that owns the component, so two components on one object share a
// single player of type T.
template <class T> ferrox::Ref<T> AddMissing(OndraEngine::Component* on) {
    return NGUITools::AddMissingComponent<T>(RequireObject(on).Get());
}

ferrox::Ref<CountFormatter> Whole() {
    return CountFormatter::Static(&UIAnimationPresets::FormatWhole);
}
ferrox::Ref<CountFormatter> OneDecimal() {
    return CountFormatter::Static(&UIAnimationPresets::FormatOneDecimal);
}

// An integral value as decimal digits, whatever its size (no conversion to a 64-bit integer,
// which a count beyond its range would overflow); minus zero shows as "0".
ferrox::Ref<System::String> IntegralText(double integral) {
    // The largest finite float has 39 digits before the point, so with a minus sign and the
    // terminator the text needs 41 characters.
    char text[64];
    // Adding positive zero turns -0.0 into 0.0 and changes no other value. FormatWhole(-0.4)
    // rounds to -0.0, which would otherwise print as "-0".
    std::snprintf(text, sizeof text, "%.0f", integral + 0.0);
    return ferrox::NewString(text);
}

// NaN and the infinities in the run time's text.
ferrox::Ref<System::String> NonFiniteText(float value) {
    return ferrox::NewString(ferrox::corlib::NumberToString<float>(value));
}

} // namespace

ferrox::Ref<System::String> UIAnimationPresets::FormatWhole(float value) {
    // NaN and the infinities leave before the rounding, since snprintf would write its own
    // spelling of them instead of the run time's.
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return IntegralText(std::round(static_cast<double>(value)));
}

ferrox::Ref<System::String> UIAnimationPresets::FormatOneDecimal(float value) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Rounding happens on the count of tenths, in double: 2.34 becomes 23 and shows as "2.3",
    // while 2.96 becomes 30.
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    // The test looks at the rounded tenths, not at the value, so 2.96 shows as "3" and not "3.0".
    // A value such as -0.04 rounds to minus zero, passes this test and shows as "0".
    if (std::fmod(tenths, 10.0) == 0.0)
        return IntegralText(tenths / 10.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return ferrox::NewString(text);
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, float count) {
    // The target alone picks the format for the whole run: 3.0 equals its ceiling and counts in
    // whole numbers, 2.5 does not and counts with one decimal. NaN equals nothing and so takes the
    // one-decimal formatter, which handles it.
    return SetCountAndAnimate(label, count, count == std::ceil(count) ? Whole() : OneDecimal());
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, float count,
                                       ferrox::Ref<CountFormatter> formatter) {
    return SetCountAndAnimate(label, count, 0.0f, kDefaultDuration, std::move(formatter));
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, std::int32_t count) {
    return SetCountAndAnimate(label, count, 0.0f);
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, std::int32_t count,
                                       float delay) {
    // An integer target never needs a decimal, so the whole-number formatter is used without a
    // test.
    return SetCountAndAnimate(label, count, delay, Whole());
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, std::int32_t count,
                                       float delay, ferrox::Ref<CountFormatter> formatter) {
    // The player counts in float, which holds whole numbers exactly up to 16,777,216; a larger
    // count may become the nearest float.
    return SetCountAndAnimate(label, static_cast<float>(count), delay, kDefaultDuration,
                              std::move(formatter));
}

ferrox::Ref<UIAnimationCountText>
UIAnimationPresets::SetCountAndAnimate(OndraEngine::Component* label, float count, float delay,
                                       float duration, ferrox::Ref<CountFormatter> formatter) {
    auto anim = AddMissing<UIAnimationCountText>(label);
    // The player must outlive its run, because the next call reads the last target from it.
    anim->destroyOnFinish = false;
    // The old target becomes the new start, so this line has to come before the target is
    // overwritten. After a count to 10, a call with 25 runs from 10 to 25.
    anim->from = anim->to;
    anim->to = count;
    anim->easingType = kCountEasing;
    anim->formatter = std::move(formatter);
    anim->delayAfterStart = delay;
    anim->duration = duration;
    anim->skipFramesAfterStart = kSkipFrames;
    anim->lod = kLod;
    anim->Play();
    return anim;
}

ferrox::Ref<UIAnimationTypingTextWithSticking>
UIAnimationPresets::SetTextAndAnimate(LabelLocalization* label, ferrox::Ref<System::String> text,
                                      float typingPart, float delay, float duration) {
    auto anim = AddMissing<UIAnimationTypingTextWithSticking>(label);
    // A run in progress is ended while the label still holds the old text; only then is the text
    // replaced.
    if (anim->get_isPlaying())
        anim->Stop();
    label->set_nonLocalizedText(std::move(text));
    anim->Setup(typingPart, kStickingPeriod, delay, duration, EasingType::Linear);
    anim->skipFramesAfterStart = kSkipFrames;
    anim->lod = kLod;
    anim->Play();
    return anim;
}

ferrox::Ref<UIAnimationCustomFieldFloat>
UIAnimationPresets::SetValueAndAnimate(UIProgressBar* slider, float value) {
    return SetValueAndAnimate(slider, value, 0.0f, kDefaultDuration);
}

ferrox::Ref<UIAnimationCustomFieldFloat>
UIAnimationPresets::SetValueAndAnimate(UIProgressBar* slider, float value, float delay,
                                       float duration) {
    auto anim = AddMissing<UIAnimationCustomFieldFloat>(slider);
    anim->destroyOnFinish = false;
    // The start is the bar's present value, not the last target, so a call in mid-run goes on from
    // where the bar stands: at 0.4 with a target of 0.9 it runs from 0.4 to 0.9.
    anim->from = slider->get_value();
    anim->to = value;
    anim->component = ferrox::Ref<OndraEngine::Component>(slider);
    // The target is given as a component and a member name, so the string has to match the name
    // the slider exposes.
    anim->field = ferrox::NewString("value");
    anim->easingType = kCountEasing;
    anim->duration = duration;
    anim->delayAfterStart = delay;
    anim->skipFramesAfterStart = kSkipFrames;
    anim->lod = kLod;
    anim->Play();
    return anim;
}

ferrox::Ref<UIAnimationShaderDistortionTexture>
UIAnimationPresets::SetupPresetSmallBlink(ferrox::Ref<UIAnimationShaderDistortionTexture> anim) {
    // A null or destroyed player raises before any field is written.
    if (!IsAlive(anim))
        ferrox::RaiseNullReference();
    anim->distortionTexture = OndraEngine::Resources::Load<OndraEngine::Texture2D>(
        ferrox::NewString(kDistortionRampPath).Get());
    anim->textureProjection = {1.0f, 1.0f};
    anim->textureRotation = 90.0f;
    // Only x is distorted, and the movement direction below is also along x. The player's curves
    // are not set here and still scale these factors.
    anim->distortionFactor = {0.06f, 0.0f};
    anim->textureShiftFactor = 1.0f;
    anim->textureMoveDirection = {1.0f, 0.0f};
    anim->delayAfterStart = 0.0f;
    anim->duration = 0.3f;
    anim->delayBeforeStart = 0.3f;
    anim->destroyOnFinish = false;
    anim->easingType = EasingType::Linear;
    return anim;
}

// Matching is by id, so other animations on the widget are left alone. A player that is found is
// returned with the settings it has; the values below apply only to a new one. Neither path starts
// it.
ferrox::Ref<UIAnimation> UIAnimationPresets::GetBlinkingAnimationOrCreate(UIWidget* widget) {
    auto go = RequireObject(widget);
    auto id = ferrox::NewString(kTutorialBlinkId);
    for (const auto& a : go->GetComponents<UIAnimation>())
        if (SameText(a->id.Get(), id.Get()))
            return a;
    auto blink = go->AddComponent<UIAnimationAlpha>();
    blink->id = id;
    // Intended alpha factors run from 1.0 down to 0.4, and pingPong with looped makes the run
    // repeat in both directions.
    blink->multiplyOriginal = true;
    blink->from = 1.0f;
    blink->to = 0.4f;
    blink->duration = 0.5f;
    blink->looped = true;
    blink->pingPong = true;
    blink->easingType = EasingType::SinusoidalInOut;
    return blink;
}

ferrox::Ref<UIAnimation> UIAnimationPresets::StartTutorialBlinking(UIWidget* widget) {
    // The object is activated before the player is looked up and started, so a hidden widget is
    // shown by this call. StopTutorialBlinking does not hide it again.
    RequireObject(widget)->SetActive(true);
    auto blink = GetBlinkingAnimationOrCreate(widget);
    blink->Play();
    return blink;
}

// The lookup is the creating one, so a widget that never blinked gets an idle player here and the
// caller still receives one.
ferrox::Ref<UIAnimation> UIAnimationPresets::StopTutorialBlinking(UIWidget* widget) {
    auto blink = GetBlinkingAnimationOrCreate(widget);
    if (blink->get_isPlaying())
        blink->Stop();
    return blink;
}

FERROX_DESCRIBE(UIAnimationPresets) {
    using P = UIAnimationPresets;
    using C = ferrox::Ref<UIAnimationCountText>;
    using L = OndraEngine::Component*;
    using F = ferrox::Ref<CountFormatter>;
    // The casts pick one overload each, since the bare name is ambiguous. All are published under
    // the same script name and differ by signature, so a new overload needs its own line.
    builder.Def<static_cast<C (*)(L, float)>(&P::SetCountAndAnimate)>("SetCountAndAnimate");
    builder.Def<static_cast<C (*)(L, float, F)>(&P::SetCountAndAnimate)>("SetCountAndAnimate");
    builder.Def<static_cast<C (*)(L, std::int32_t)>(&P::SetCountAndAnimate)>("SetCountAndAnimate");
    builder.Def<static_cast<C (*)(L, std::int32_t, float)>(&P::SetCountAndAnimate)>(
        "SetCountAndAnimate");
    builder.Def<static_cast<C (*)(L, std::int32_t, float, F)>(&P::SetCountAndAnimate)>(
        "SetCountAndAnimate");
    builder.Def<static_cast<C (*)(L, float, float, float, F)>(&P::SetCountAndAnimate)>(
        "SetCountAndAnimate");
    FERROX_METHOD(builder, SetTextAndAnimate);
    builder.Def<static_cast<ferrox::Ref<UIAnimationCustomFieldFloat> (*)(UIProgressBar*, float)>(
        &P::SetValueAndAnimate)>("SetValueAndAnimate");
    builder.Def<static_cast<ferrox::Ref<UIAnimationCustomFieldFloat> (*)(
        UIProgressBar*, float, float, float)>(&P::SetValueAndAnimate)>("SetValueAndAnimate");
    FERROX_METHOD(builder, SetupPresetSmallBlink);
    FERROX_METHOD(builder, GetBlinkingAnimationOrCreate);
    FERROX_METHOD(builder, StartTutorialBlinking);
    FERROX_METHOD(builder, StopTutorialBlinking);
}

} // namespace Vorn::UIAnimation
