#pragma once
// Colour-correction settings: three channel curves, brightness, contrast and gamma baked into
// a 256 x 1 ramp texture that the compose pass samples; blends mix the ramps' pixels. Script
// code: the curves and the ramp are the engine's script classes.

#include "PostProcessing/PostProcessConfiguration.h"
#include "ferrox/runtime/Ref.h"

namespace OndraEngine {
class AnimationCurve;
class Texture2D;
} // namespace OndraEngine

namespace PostProcessing {

#define VORN_COLORCORRECTIONPOSTEFFECTSETTINGS_FIELDS(F)                                           \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, red, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, green, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, blue, ferrox::kFieldPublic)                        \
    F(float, brightness, ferrox::kFieldPublic)                                                     \
    F(float, contrast, ferrox::kFieldPublic)                                                       \
    F(float, gamma, ferrox::kFieldPublic)                                                          \
    F(bool, _ColorCorrectionRampDirty, ferrox::kFieldPublic)

class ColorCorrectionPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(ColorCorrectionPostEffectSettings, PostEffectSettings)
public:
    static constexpr int RampTextureSize = 256;

    VORN_COLORCORRECTIONPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    ColorCorrectionPostEffectSettings();
    ~ColorCorrectionPostEffectSettings() override;

    const char* GetPostEffectType() const override { return "ColorCorrectionPostEffect"; }
    const char* ClassName() const override { return "ColorCorrectionPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<ColorCorrectionPostEffectSettings>();
    }
    // A copy of this ramp (rebuilt first when dirty) as the other's ramp.
    void Clone(PostEffectSettings* other) const override;
    // This ramp's pixels become the per-channel mix of the two ramps.
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;

    // The component's Awake in place of the base's: builds the ramp (the configuration is not
    // told).
    void AwakeColorCorrection() { UpdateColorCorrectionRamp(); }
    void OnValidate() { _ColorCorrectionRampDirty = true; }
    void UpdateColorCorrectionRamp();
    // The ramp, rebuilt first when dirty.
    OndraEngine::Texture2D* colorCorrectionRamp();
    // The stored ramp; null when there is none or it was destroyed.
    OndraEngine::Texture2D* StoredRamp() const;

private:
    ferrox::Ref<OndraEngine::Texture2D> _ColorCorrectionRamp;
};

} // namespace PostProcessing
