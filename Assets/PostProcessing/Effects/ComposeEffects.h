#pragma once
// Effects that run no pass: they switch their keyword pair and hand the compose material a
// texture (colour-correction ramp), a colour (vignette) or a number (chromatic aberration).

#include "PostProcessing/PostEffect.h"

namespace PostProcessing {

class ColorCorrectionPostEffect final : public PostEffect {
public:
    const char* ClassName() const override { return "ColorCorrectionPostEffect"; }
    void Show() override;
    void Hide() override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;
};

class VignettingPostEffect final : public PostEffect {
public:
    const char* ClassName() const override { return "VignettingPostEffect"; }
    void Show() override;
    void Hide() override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;
};

class ChromaticAberrationPostEffect final : public PostEffect {
public:
    const char* ClassName() const override { return "ChromaticAberrationPostEffect"; }
    void Show() override;
    void Hide() override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;
};

} // namespace PostProcessing
