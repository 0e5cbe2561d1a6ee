// Players that drive a full-screen post effect of the post-processing manager on their own
// object for the length of a run and put its settings back afterwards: chromatic aberration
// and bloom.
#pragma once

#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Animation/UIAnimation.h"

#include <memory>

namespace Vorn::UIAnimation {

#define VORN_UIANIMATIONPOSTEFFECT_FIELDS(F)                                                       \
    F(ferrox::Ref<PostProcessing::PostProcessManager>, manager, ferrox::kFieldPublic)              \
    F(ferrox::Ref<OndraEngine::GameObject>, _backup, ferrox::kFieldPrivate)

class UIAnimationPostEffect : public UIAnimation {
    FERROX_CLASS(UIAnimationPostEffect, UIAnimation)
public:
    VORN_UIANIMATIONPOSTEFFECT_FIELDS(FERROX_DECLARE_FIELD)
    // The effect's type name in a configuration.
    virtual const char* GetEffectType() const = 0;
    // The live settings when they are of that class.
    template <class T> T* GetSetting() const { return dynamic_cast<T*>(_settingCurrent); }
    // Takes the manager on the object; the player is not disabled at wake-up.
    void Awake() override;

protected:
    // Enables the live settings after keeping a copy of them.
    void OnPlay() override;
    // Copies the kept settings back.
    void OnStop() override;

private:
    PostProcessing::PostEffectSettings* _settingCurrent = nullptr;
    ferrox::Ref<PostProcessing::PostEffectSettings> _settingBackup;
};

#define VORN_UIANIMATIONPOSTEFFECTABERRATION_FIELDS(F)                                             \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, aberration, ferrox::kFieldPublic)

class UIAnimationPostEffectAberration final : public UIAnimationPostEffect {
    FERROX_CLASS(UIAnimationPostEffectAberration, UIAnimationPostEffect)
public:
    VORN_UIANIMATIONPOSTEFFECTABERRATION_FIELDS(FERROX_DECLARE_FIELD)
    const char* GetEffectType() const override { return "ChromaticAberrationPostEffect"; }
    PostProcessing::ChromaticAberrationPostEffectSettings* setting() const {
        return GetSetting<PostProcessing::ChromaticAberrationPostEffectSettings>();
    }

protected:
    void OnUpdate(float factor) override;
};

#define VORN_UIANIMATIONPOSTEFFECTBLOOM_FIELDS(F)                                                  \
    F(bool, animateBlackThreshold, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, blackThreshold, ferrox::kFieldPublic)              \
    F(bool, animateBlurSpread, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, blurSpread, ferrox::kFieldPublic)                  \
    F(bool, animateIntensity, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, intensity, ferrox::kFieldPublic)                   \
    F(bool, animateSaturationW, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, saturationW, ferrox::kFieldPublic)

class UIAnimationPostEffectBloom final : public UIAnimationPostEffect {
    FERROX_CLASS(UIAnimationPostEffectBloom, UIAnimationPostEffect)
public:
    VORN_UIANIMATIONPOSTEFFECTBLOOM_FIELDS(FERROX_DECLARE_FIELD)
    const char* GetEffectType() const override { return "BloomPostEffect"; }
    PostProcessing::BloomPostEffectSettings* setting() const {
        return GetSetting<PostProcessing::BloomPostEffectSettings>();
    }

protected:
    void OnUpdate(float factor) override;
};

void RegisterPostEffectPlayerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation
