#pragma once
// Colour-correction settings: three channel curves, brightness, contrast and gamma baked into
// a 256 x 1 ramp texture that the compose pass samples; blends mix the ramps' pixels.

#include "Core/Math/AnimationCurve.h"
#include "PostProcessing/PostProcessConfiguration.h"

class Texture2D;

namespace PostProcessing {

class ColorCorrectionPostEffectSettings final : public PostEffectSettings {
public:
    static constexpr int RampTextureSize = 256;

    ColorCorrectionPostEffectSettings();
    ~ColorCorrectionPostEffectSettings() override;

    AnimationCurve red, green, blue;
    float brightness = 0.0f;
    float contrast = 1.0f;
    float gamma = 1.0f;
    bool _ColorCorrectionRampDirty = true;

    const char* GetPostEffectType() const override { return "ColorCorrectionPostEffect"; }
    const char* ClassName() const override { return "ColorCorrectionPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<ColorCorrectionPostEffectSettings>();
    }
    // A copy of this ramp (rebuilt first when dirty) as the other's ramp.
    void Clone(PostEffectSettings* other) const override;
    // This ramp's pixels become the per-channel mix of the two ramps.
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;

    // The component's Awake: builds the ramp (the configuration is not told).
    void AwakeColorCorrection() { UpdateColorCorrectionRamp(); }
    void OnValidate() { _ColorCorrectionRampDirty = true; }
    void UpdateColorCorrectionRamp();
    // The ramp, rebuilt first when dirty.
    Texture2D* colorCorrectionRamp();
    Texture2D* StoredRamp() const;

private:
    int _rampID = 0; // the ramp texture by instance ID: a destroyed one reads as none
};

} // namespace PostProcessing
