/*
 * Declares the effects with their textures, materials and the state kept between calls. An effect
 * starts empty, gets its resources in Init, and then goes through Tick, DoPass for indexes 0 to
 * GetPassCount() - 1, and PatchCompose. The settings are passed in on each call and not held; only
 * the values that shape the chain are remembered. Destroy ends the materials, while the texture
 * wrappers stay referenced until a later Init replaces them or the effect itself goes away.
 */
#pragma once
// The effects that reduce the frame into small textures and blur them with the separable
// Gaussian shader: bloom (bright pass), bloom with a dirty-lens glare, blur (downsampling
// copies) and depth of field (a depth-weighted copy).

#include "PostProcessing/PostEffect.h"

#include <vector>

namespace PostProcessing {

// Extracts the bright parts into one texture, then blurs them back and forth between two others.
// It is not final: the lens glare variant reuses the whole chain and replaces only its last pass,
// which is why the state below is protected.
class BloomPostEffect : public PostEffect {
public:
    static constexpr const char* SEPARABLE_BLUR_SHADER =
        "Kelmira/Post Effect/Separable Gaussian Blur";
    static constexpr const char* BRIGHTNESS_SHADER = "Kelmira/Post Effect/Brightness";
    // Which mask keyword was switched last. Unknown stands for neither, so that the first Tick
    // after Init always sets one.
    enum class BloomMask : int32_t { Unknown = 0, Disabled = 1, Enabled = 2 };

    const char* ClassName() const override { return "BloomPostEffect"; }
    static int BlurQualityToPassCount(BloomPostEffectSettings::BlurQuality quality);

    void Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
              RenderTextureManager& manager) override;
    void Destroy() override;
    void Show() override;
    void Hide() override;
    // Holds -1 until Init has run, and changes only there, even if the quality setting changes in
    // between.
    int GetPassCount() override { return _passCount; }
    PipelineResetStatus Tick(PostEffectSettings* settings) override;
    void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                RenderTextureWrapper* sourceDepth, int passIndex) override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;

    void HorizontalBloomBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                             RenderTextureWrapper& destination);
    void VerticalBloomBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                           RenderTextureWrapper& destination);
    void Brightness(PostEffectSettings* settings, RenderTextureWrapper& source,
                    RenderTextureWrapper& destination);

    // The texture accessors return null before Init; the wrappers stay shared with this effect, so
    // callers must not delete them.
    RenderTextureWrapper* brightnessTexture() const { return _brightnessTexture.get(); }
    RenderTextureWrapper* verticalBloomTexture() const { return _verticalBloomTexture.get(); }
    RenderTextureWrapper* horizontalBloomTexture() const { return _horizontalBloomTexture.get(); }
    OndraEngine::Material* BlurMaterial() const { return _bloomBlurMaterial.Get(); }
    OndraEngine::Material* BrightnessMaterial() const { return _brightnessMaterial.Get(); }

protected:
    int _passCount = -1;
    // The quality and size that the current textures and pass count were built for. Tick compares
    // them with the live settings, so they must be written only in Init, together with the
    // resources.
    BloomPostEffectSettings::BlurQuality _blurQuality = BloomPostEffectSettings::BlurQuality::Low;
    BloomPostEffectSettings::BloomSize _bloomSize = BloomPostEffectSettings::BloomSize::Quarter;
    ferrox::Ref<OndraEngine::Material> _bloomBlurMaterial;
    ferrox::Ref<OndraEngine::Material> _brightnessMaterial;
    // Written by pass 0 and read by pass 1; always half the screen size, whatever the bloom size.
    std::shared_ptr<RenderTextureWrapper> _brightnessTexture;
    // Target of the even passes from 2 on, and the texture that PatchCompose hands over.
    std::shared_ptr<RenderTextureWrapper> _verticalBloomTexture;
    std::shared_ptr<RenderTextureWrapper> _horizontalBloomTexture;
    BloomMask _bloomMask = BloomMask::Unknown;
};

// Bloom whose last vertical blur also mixes in a dirt texture. Init, Tick and Destroy add their
// own part around the base's, and DoPass falls back to the base for every pass but the last, and
// for that one too when there is no glare to draw.
class BloomWithLensGlarePostEffect final : public BloomPostEffect {
public:
    static constexpr const char* SEPARABLE_BLUR_DIRTY_GLARE_SHADER =
        "Kelmira/Post Effect/Separable Gaussian Blur (Dirty Lens Glare)";

    const char* ClassName() const override { return "BloomWithLensGlarePostEffect"; }
    void Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
              RenderTextureManager& manager) override;
    void Destroy() override;
    PipelineResetStatus Tick(PostEffectSettings* settings) override;
    void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                RenderTextureWrapper* sourceDepth, int passIndex) override;
    void VerticalBloomBlurWithDirtyLensGlare(PostEffectSettings* settings,
                                             RenderTextureWrapper& source,
                                             RenderTextureWrapper& destination);
    OndraEngine::Material* GlareMaterial() const { return _bloomBlurDirtyGlareMaterial.Get(); }

private:
    // Set by Tick and read by DoPass; false until the first Tick, so passes run before it draw
    // plain bloom.
    bool _haveDirtyLensGlare = false;
    // A third material beside the two of the base, created even when no dirt texture is set, so
    // that the glare can come on later without a reset.
    ferrox::Ref<OndraEngine::Material> _bloomBlurDirtyGlareMaterial;
};

// Blurs the whole frame after shrinking it in steps. Both the number of copies and the number of
// blur passes go into the pass count, so a change to either setting needs a reset.
class BlurPostEffect final : public PostEffect {
public:
    static constexpr const char* SEPARABLE_BLUR_SHADER = BloomPostEffect::SEPARABLE_BLUR_SHADER;
    static constexpr const char* BLIT_COPY_SHADER = "Kelmira/Post Effect/Copy";

    const char* ClassName() const override { return "BlurPostEffect"; }
    static int BlurQualityToPassCount(BlurPostEffectSettings::BlurQuality quality);

    void Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
              RenderTextureManager& manager) override;
    void Destroy() override;
    void Show() override;
    void Hide() override;
    int GetPassCount() override { return _passCount; }
    PipelineResetStatus Tick(PostEffectSettings* settings) override;
    void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                RenderTextureWrapper* sourceDepth, int passIndex) override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;
    void HorizontalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                        RenderTextureWrapper& destination);
    void VerticalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                      RenderTextureWrapper& destination);

    RenderTextureWrapper* verticalBlurTexture() const { return _verticalBlurTexture.get(); }
    RenderTextureWrapper* horizontalBlurTexture() const { return _horizontalBlurTexture.get(); }
    // Empty when the setting asks for one reduction or none, as the blur then reads the frame
    // directly.
    const std::vector<std::shared_ptr<RenderTextureWrapper>>& IntermediateTextures() const {
        return _intermediateTextures;
    }

private:
    int _passCount = -1;
    // The number of copy passes, one less than the setting of the same name; -1 when that setting
    // is 0.
    int _downsampleIterations = 0;
    BlurPostEffectSettings::BlurQuality _blurQuality = BlurPostEffectSettings::BlurQuality::Low;
    // Created only when there are copy passes to draw with it.
    ferrox::Ref<OndraEngine::Material> _blitMaterial;
    ferrox::Ref<OndraEngine::Material> _blurMaterial;
    // Entry i is the target of copy pass i, each half the size of the one before. Init empties the
    // list first, so a second Init does not pile up old copies.
    std::vector<std::shared_ptr<RenderTextureWrapper>> _intermediateTextures;
    std::shared_ptr<RenderTextureWrapper> _verticalBlurTexture;
    std::shared_ptr<RenderTextureWrapper> _horizontalBlurTexture;
};

// Blurs a depth-weighted copy of the frame for the compose pass. On a device without depth
// textures it turns itself off: it reports no passes, and Init, Show, Tick, DoPass and
// PatchCompose do nothing.
class DepthOfFieldPostEffect final : public PostEffect {
public:
    static constexpr const char* DOF_COPY_SHADER = "Kelmira/Post Effect/Depth Of Field Copy";
    static constexpr const char* SEPARABLE_BLUR_SHADER = BloomPostEffect::SEPARABLE_BLUR_SHADER;
    // Fixed, with no quality setting: the copy at index 0, then two rounds of horizontal and
    // vertical blur at 1 to 4.
    static constexpr int PASS_COUNT = 5;
    enum class Visualize : int32_t { Unknown = 0, Disabled = 1, Enabled = 2 };

    DepthOfFieldPostEffect();
    const char* ClassName() const override { return "DepthOfFieldPostEffect"; }
    void Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
              RenderTextureManager& manager) override;
    void Destroy() override;
    void Show() override;
    void Hide() override;
    // Zero passes when switched off, so a caller that loops over the count never reaches DoPass.
    int GetPassCount() override { return _forceDisable ? 0 : PASS_COUNT; }
    PipelineResetStatus Tick(PostEffectSettings* settings) override;
    void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                RenderTextureWrapper* sourceDepth, int passIndex) override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;
    // Binds the depth texture to the material before the blit that reads it, so both sources must
    // be valid at the time of the call.
    void DepthOfFieldCopy(PostEffectSettings* settings, RenderTextureWrapper& source,
                          RenderTextureWrapper& sourceDepth, RenderTextureWrapper& destination);
    void HorizontalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                        RenderTextureWrapper& destination);
    void VerticalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                      RenderTextureWrapper& destination);
    bool ForceDisabled() const { return _forceDisable; }
    OndraEngine::Material* BlurMaterial() const { return _blurMaterial.Get(); }

private:
    ferrox::Ref<OndraEngine::Material> _dofMaterial;
    ferrox::Ref<OndraEngine::Material> _blurMaterial;
    std::shared_ptr<RenderTextureWrapper> _halfSizeTexture;
    std::shared_ptr<RenderTextureWrapper> _verticalBlurTexture;
    std::shared_ptr<RenderTextureWrapper> _horizontalBlurTexture;
    // The keyword state Tick last chose. Show resets it to Unknown, and Hide reads it to know
    // which keyword to turn off.
    Visualize _visualize = Visualize::Unknown;
    // Decided once, in the constructor, which overrides this default; it does not change during
    // the effect's life.
    bool _forceDisable = false;
};

} // namespace PostProcessing
