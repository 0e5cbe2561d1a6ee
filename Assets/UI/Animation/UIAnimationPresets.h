// The usual UI animations as one call each: count a label to a number, type a text into a
// label, slide a progress bar, and blink a widget for the tutorial. Each finds or adds its
// player on the target's object, so repeated calls reuse one player per object.
#pragma once

#include "UI/Animation/UIAnimationPlayers.h"
#include "UI/Animation/UIAnimationShaders.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Widgets/UIControls.h"

namespace Vorn::UIAnimation {

class UIAnimationPresets final : public System::Object {
    FERROX_CLASS(UIAnimationPresets, System::Object)
public:
    static constexpr float kDefaultDuration = 0.33f;
    static constexpr EasingType kCountEasing = EasingType::SinusoidalOut;
    static constexpr std::int32_t kSkipFrames = 2;
    static constexpr std::int32_t kLod = 1;
    static constexpr float kStickingPeriod = 0.2f;
    static constexpr const char* kTutorialBlinkId = "tutorial_blink";

    // The value rounded half away from zero, as a whole number.
    static ferrox::Ref<System::String> FormatWhole(float value);
    // At most one decimal, none when it is 0 (the "0.#" pattern).
    static ferrox::Ref<System::String> FormatOneDecimal(float value);

    // Whole numbers show whole, others with one decimal.
    static ferrox::Ref<UIAnimationCountText> SetCountAndAnimate(OndraEngine::Component* label,
                                                                float count);
    static ferrox::Ref<UIAnimationCountText>
    SetCountAndAnimate(OndraEngine::Component* label, float count,
                       ferrox::Ref<CountFormatter> formatter);
    static ferrox::Ref<UIAnimationCountText> SetCountAndAnimate(OndraEngine::Component* label,
                                                                std::int32_t count);
    static ferrox::Ref<UIAnimationCountText> SetCountAndAnimate(OndraEngine::Component* label,
                                                                std::int32_t count, float delay);
    static ferrox::Ref<UIAnimationCountText>
    SetCountAndAnimate(OndraEngine::Component* label, std::int32_t count, float delay,
                       ferrox::Ref<CountFormatter> formatter);
    // A count still running keeps its clock and takes the new target.
    static ferrox::Ref<UIAnimationCountText>
    SetCountAndAnimate(OndraEngine::Component* label, float count, float delay, float duration,
                       ferrox::Ref<CountFormatter> formatter);

    static ferrox::Ref<UIAnimationTypingTextWithSticking>
    SetTextAndAnimate(LabelLocalization* label, ferrox::Ref<System::String> text, float typingPart,
                      float delay, float duration);

    static ferrox::Ref<UIAnimationCustomFieldFloat> SetValueAndAnimate(UIProgressBar* slider,
                                                                       float value);
    static ferrox::Ref<UIAnimationCustomFieldFloat>
    SetValueAndAnimate(UIProgressBar* slider, float value, float delay, float duration);

    // Configures a short distortion blink over the ramp texture; nothing is played.
    static ferrox::Ref<UIAnimationShaderDistortionTexture>
    SetupPresetSmallBlink(ferrox::Ref<UIAnimationShaderDistortionTexture> anim);

    static ferrox::Ref<UIAnimation> GetBlinkingAnimationOrCreate(UIWidget* widget);
    static ferrox::Ref<UIAnimation> StartTutorialBlinking(UIWidget* widget);
    static ferrox::Ref<UIAnimation> StopTutorialBlinking(UIWidget* widget);
};

} // namespace Vorn::UIAnimation
