/*
 * Runs each effect as a chain of numbered passes. Init sizes the textures, registers them with the
 * manager and builds the materials, DoPass draws the step for one index, and PatchCompose hands
 * the vertical texture to the compose material. The blurs bounce between one horizontal and one
 * vertical texture, so passes must run in index order and a chain must end on a vertical pass. In
 * bloom and blur, Tick compares the live settings with what Init stored and asks for a pipeline
 * reset when the chain no longer fits. Show, Hide and Tick switch shader keywords, and the stored
 * mask and visualize states must follow them.
 */
#include "PostProcessing/Effects/BlurEffects.h"

#include "PostProcessing/Effects/EffectSupport.h"
#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Values/RenderTextureFormat.h"

#include <algorithm>

namespace PostProcessing {

namespace {

using Quality = BloomPostEffectSettings::BlurQuality;

// Registers one texture with the manager, always as ARGB32. The pass number given by the callers
// is the index of the first pass that writes the texture, and isFinal is set for the one that
// PatchCompose reads.
std::shared_ptr<RenderTextureWrapper> Demand(RenderTextureManager& manager, int w, int h, int pass,
                                             bool isFinal) {
    return manager.RegisterRenderTextureDemand(PostEffectTextureRequirement(
        w, h, pass, isFinal, static_cast<int>(OndraEngine::RenderTextureFormat::ARGB32)));
}

// Turns a wrapper that was never demanded, as when a pass runs before Init, into a null reference
// error instead of an undefined dereference.
RenderTextureWrapper& Bound(const std::shared_ptr<RenderTextureWrapper>& wrapper) {
    if (wrapper == nullptr)
        ferrox::RaiseNullReference();
    return *wrapper;
}

// The same guard for materials: they exist only after Init has created them.
OndraEngine::Material* Mat(const ferrox::Ref<OndraEngine::Material>& material) {
    if (material == nullptr)
        ferrox::RaiseNullReference();
    return material.Get();
}

} // namespace

// --- bloom ---

int BloomPostEffect::BlurQualityToPassCount(Quality quality) {
    // One bright pass plus horizontal/vertical pairs: 1 + 2 = 3 by default, 1 + 4 = 5 for Medium,
    // 1 + 6 = 7 for High. The count must stay odd, so that the last index is even and DoPass ends
    // in the vertical texture. It must not pass 7 either, since DoPass draws nothing beyond index
    // 6.
    switch (quality) {
    case Quality::High:
        return 7;
    case Quality::Medium:
        return 5;
    default:
        return 3;
    }
}

void BloomPostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera*,
                           RenderTextureManager& manager) {
    auto& s = SettingsAs<BloomPostEffectSettings>(settings);
    // Quality and size fix the pass count and the texture sizes, so they are stored for Tick to
    // compare. Spread, threshold, saturation and intensity are read again in the passes that use
    // them and need no reset.
    _blurQuality = s.blurQuality;
    _bloomSize = s.bloomSize;
    _passCount = BlurQualityToPassCount(_blurQuality);
    int W = 0, H = 0;
    EffectScreenSize(W, H);
    _brightnessTexture = Demand(manager, W / 2, H / 2, 0, false);
    const bool quarter = _bloomSize == BloomPostEffectSettings::BloomSize::Quarter;
    // On a 1920 x 1080 screen the bright texture is 960 x 540; Quarter gives blur textures of 480
    // x 270, any other size 960 x 540. Integer division drops remainders: a width of 1366 gives
    // 341.
    const int w = quarter ? W / 4 : W / 2, h = quarter ? H / 4 : H / 2;
    // The later blur passes, 3 to 6, reuse these two textures, so a higher quality costs more
    // passes but no more textures.
    _horizontalBloomTexture = Demand(manager, w, h, 1, false);
    _verticalBloomTexture = Demand(manager, w, h, 2, true);
    // ClassName is virtual, so under the lens glare effect these materials carry that class's
    // name.
    _bloomBlurMaterial = CreateEffectMaterial(SEPARABLE_BLUR_SHADER,
                                              std::string(ClassName()) + " Bloom Blur Material");
    _brightnessMaterial =
        CreateEffectMaterial(BRIGHTNESS_SHADER, std::string(ClassName()) + " Brightness Material");
    // Unknown equals neither real state, so the next Tick switches the mask keywords whatever the
    // settings say.
    _bloomMask = BloomMask::Unknown;
}

void BloomPostEffect::Destroy() {
    DestroyEffectMaterial(_bloomBlurMaterial);
    DestroyEffectMaterial(_brightnessMaterial);
}

void BloomPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("BLOOM_ENABLED", "BLOOM_DISABLED");
}

void BloomPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("BLOOM_DISABLED", "BLOOM_ENABLED");
    // The field is set along with the keywords: after Hide, a Tick with masking off finds Disabled
    // and switches nothing.
    _bloomMask = BloomMask::Disabled;
    SwitchKeywordPair("BLOOM_ALPHA_MASK_OFF", "BLOOM_ALPHA_MASK_ON");
}

PostEffect::PipelineResetStatus BloomPostEffect::Tick(PostEffectSettings* settings) {
    auto& s = SettingsAs<BloomPostEffectSettings>(settings);
    // Masking needs both the flag and enabled settings; disabling the settings alone also turns
    // the mask keyword off. Keywords are touched only when the state changes, not on every Tick.
    if (s.masked && s.IsEnabled()) {
        if (_bloomMask != BloomMask::Enabled) {
            _bloomMask = BloomMask::Enabled;
            SwitchKeywordPair("BLOOM_ALPHA_MASK_ON", "BLOOM_ALPHA_MASK_OFF");
        }
    } else if (_bloomMask != BloomMask::Disabled) {
        _bloomMask = BloomMask::Disabled;
        SwitchKeywordPair("BLOOM_ALPHA_MASK_OFF", "BLOOM_ALPHA_MASK_ON");
    }
    // _passCount and the textures are set only in Init, so a move from Medium to High, 5 passes to
    // 7, takes effect only through a reset.
    return s.blurQuality == _blurQuality && s.bloomSize == _bloomSize
               ? PipelineResetStatus::DontReset
               : PipelineResetStatus::Reset;
}

void BloomPostEffect::DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                             RenderTextureWrapper*, int passIndex) {
    // Every pass, even one past the chain, refuses settings of another class.
    SettingsAs<BloomPostEffectSettings>(settings);
    switch (passIndex) {
    case 0:
        // Pass 0 is the only one that reads the caller's source, so the null check sits here and
        // later passes accept a null source.
        if (source == nullptr)
            ferrox::RaiseNullReference();
        Brightness(settings, *source, Bound(_brightnessTexture));
        break;
    case 1:
        // The first blur reads the bright texture, which may be larger than the blur textures;
        // with Quarter this pass also shrinks the image by half on each side.
        HorizontalBloomBlur(settings, Bound(_brightnessTexture), Bound(_horizontalBloomTexture));
        break;
    case 2:
    case 4:
    case 6:
        VerticalBloomBlur(settings, Bound(_horizontalBloomTexture), Bound(_verticalBloomTexture));
        break;
    case 3:
    case 5:
        // From the second round on, the horizontal pass blurs the previous vertical result again.
        // High thus runs bright, H, V, H, V, H, V.
        HorizontalBloomBlur(settings, Bound(_verticalBloomTexture), Bound(_horizontalBloomTexture));
        break;
    default:
        break;
    }
}

void BloomPostEffect::HorizontalBloomBlur(PostEffectSettings* settings,
                                          RenderTextureWrapper& source,
                                          RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BloomPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_bloomBlurMaterial), true, s.blurSpread, source, destination);
}

void BloomPostEffect::VerticalBloomBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                                        RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BloomPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_bloomBlurMaterial), false, s.blurSpread, source, destination);
}

void BloomPostEffect::Brightness(PostEffectSettings* settings, RenderTextureWrapper& source,
                                 RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BloomPostEffectSettings>(settings);
    OndraEngine::Material* m = Mat(_brightnessMaterial);
    // The values are set on the material right before the blit, so changed settings show in the
    // next bright pass without a new Init.
    SetMaterialVector(m, "_BloomSaturation", s.saturation.x, s.saturation.y, s.saturation.z,
                      s.saturation.w);
    SetMaterialFloat(m, "_BloomBlackThreshold", s.blackThreshold);
    SetMaterialFloat(m, "_BloomScale", s.intensity);
    RenderTextureManager::Blit(&source, &destination, m, 0);
}

void BloomPostEffect::PatchCompose(PostEffectSettings* settings,
                                   OndraEngine::Material* composeMaterial) {
    SettingsAs<BloomPostEffectSettings>(settings);
    // Holds the finished bloom only after the last pass; the horizontal texture is always one step
    // behind.
    Bound(_verticalBloomTexture)
        .ApplyToMaterial(composeMaterial, "_BloomTexture", "_BloomTexture_ST");
}

// --- bloom with lens glare ---

void BloomWithLensGlarePostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
                                        RenderTextureManager& manager) {
    // Checked before the base Init, so that settings of the wrong class are refused before any
    // texture is registered or material created.
    SettingsAs<BloomWithLensGlarePostEffectSettings>(settings);
    BloomPostEffect::Init(settings, camera, manager);
    _bloomBlurDirtyGlareMaterial =
        CreateEffectMaterial(SEPARABLE_BLUR_DIRTY_GLARE_SHADER,
                             std::string(ClassName()) + " Bloom Blur (Dirty Lens Glare) Material");
}

void BloomWithLensGlarePostEffect::Destroy() {
    DestroyEffectMaterial(_bloomBlurDirtyGlareMaterial);
    BloomPostEffect::Destroy();
}

PostEffect::PipelineResetStatus BloomWithLensGlarePostEffect::Tick(PostEffectSettings* settings) {
    auto& s = SettingsAs<BloomWithLensGlarePostEffectSettings>(settings);
    // Decided once per Tick and used by DoPass: the glare needs a live texture and an intensity
    // above zero. Otherwise the plain vertical blur runs in its place.
    _haveDirtyLensGlare = OndraEngine::IsAlive(s.dirtyTexture) && s.dirtyIntensity > 0.0f;
    return BloomPostEffect::Tick(settings);
}

void BloomWithLensGlarePostEffect::DoPass(PostEffectSettings* settings,
                                          RenderTextureWrapper* source,
                                          RenderTextureWrapper* sourceDepth, int passIndex) {
    const bool vertical = passIndex == 2 || passIndex == 4 || passIndex == 6;
    // Only the last vertical pass adds the glare, index 2, 4 or 6 for 3, 5 or 7 passes. Added
    // earlier, the glare would be blurred by the rounds that follow.
    if (vertical && passIndex + 1 == GetPassCount() && _haveDirtyLensGlare) {
        VerticalBloomBlurWithDirtyLensGlare(settings, Bound(_horizontalBloomTexture),
                                            Bound(_verticalBloomTexture));
        return;
    }
    BloomPostEffect::DoPass(settings, source, sourceDepth, passIndex);
}

void BloomWithLensGlarePostEffect::VerticalBloomBlurWithDirtyLensGlare(
    PostEffectSettings* settings, RenderTextureWrapper& source, RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BloomWithLensGlarePostEffectSettings>(settings);
    OndraEngine::Material* m = Mat(_bloomBlurDirtyGlareMaterial);
    // The spread is divided by the source height to give a step in texture coordinates, on the
    // vertical axis only: a spread of 2 over 270 rows gives about 0.0074.
    SetMaterialVector(m, "offsets", 0.0f, s.blurSpread / static_cast<float>(source.Height()), 0.0f,
                      0.0f);
    SetMaterialFloat(m, "_DirtyLensGlareIntensity", s.dirtyIntensity);
    SetMaterialTexture(m, "_DirtyLensGlareTexture", s.dirtyTexture.Get());
    RenderTextureManager::Blit(&source, &destination, m, 0);
}

// --- blur ---

int BlurPostEffect::BlurQualityToPassCount(BlurPostEffectSettings::BlurQuality quality) {
    using BlurQuality = BlurPostEffectSettings::BlurQuality;
    // There is no bright pass here, so the counts are even: pairs start at index 0 with a
    // horizontal pass and end on an odd index, a vertical one. DoPass ignores blur indexes above
    // 5, which caps this at 6.
    switch (quality) {
    case BlurQuality::High:
        return 6;
    case BlurQuality::Medium:
        return 4;
    default:
        return 2;
    }
}

void BlurPostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera*,
                          RenderTextureManager& manager) {
    auto& s = SettingsAs<BlurPostEffectSettings>(settings);
    // k is the number of separate copy passes, one less than the setting, because the first
    // horizontal blur also shrinks the image. A setting of 1 gives k = 0: no copies, half-size
    // blur textures.
    const int k = s.downsampleIterations - 1;
    _downsampleIterations = k;
    _blurQuality = s.blurQuality;
    _passCount = BlurQualityToPassCount(_blurQuality);
    _intermediateTextures.clear();
    int W = 0, H = 0;
    EffectScreenSize(W, H);
    // These starting values stand when k is negative: with a setting of 0 the blur runs at full
    // screen size.
    int w = W, h = H, e = -1;
    if (k == 0) {
        w = W / 2;
        h = H / 2;
        e = 0;
    } else if (k >= 1) {
        // The copies come before the blur passes in the index order, so they are added to the
        // count from the quality.
        _passCount += k;
        w = W / 2;
        h = H / 2;
        // With a setting of 3 on 1920 x 1080, k is 2: copies of 960 x 540 and 480 x 270 for passes
        // 0 and 1, then blur textures of 240 x 135. At default quality that makes 2 + 2 = 4
        // passes.
        for (int i = 0; i < k; ++i) {
            _intermediateTextures.push_back(Demand(manager, w, h, i, false));
            w /= 2;
            h /= 2;
        }
        _blitMaterial =
            CreateEffectMaterial(BLIT_COPY_SHADER, std::string(ClassName()) + " Blit Material");
        e = k;
    }
    // The horizontal texture is first written by pass k, or pass 0 when there are no copies, and
    // the vertical one by the pass after it. For k = 2 these are 2 and 3; the clamps to 0 keep 0
    // and 1 for a negative k.
    _horizontalBlurTexture = Demand(manager, w, h, std::max(0, e), false);
    _verticalBlurTexture = Demand(manager, w, h, std::max(0, k) + 1, true);
    _blurMaterial =
        CreateEffectMaterial(SEPARABLE_BLUR_SHADER, std::string(ClassName()) + " Blur Material");
}

void BlurPostEffect::Destroy() {
    DestroyEffectMaterial(_blitMaterial);
    DestroyEffectMaterial(_blurMaterial);
}

void BlurPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("BLUR_ENABLED", "BLUR_DISABLED");
}

void BlurPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("BLUR_DISABLED", "BLUR_ENABLED");
}

PostEffect::PipelineResetStatus BlurPostEffect::Tick(PostEffectSettings* settings) {
    auto& s = SettingsAs<BlurPostEffectSettings>(settings);
    // The stored value is the setting minus one, hence the + 1. Comparing the two directly would
    // ask for a reset on every Tick.
    return s.downsampleIterations == _downsampleIterations + 1 && s.blurQuality == _blurQuality
               ? PipelineResetStatus::DontReset
               : PipelineResetStatus::Reset;
}

void BlurPostEffect::DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                            RenderTextureWrapper*, int passIndex) {
    // The copy passes too refuse settings of another class.
    SettingsAs<BlurPostEffectSettings>(settings);
    const int k = _downsampleIterations;
    int p = passIndex;
    RenderTextureWrapper* from = source;
    if (k > 0) {
        // Passes 0 to k - 1 are plain copies, each reading the one before it; only the first reads
        // the caller's source.
        if (p < k) {
            RenderTextureWrapper* copySource =
                p == 0 ? source : _intermediateTextures.at(static_cast<size_t>(p - 1)).get();
            if (copySource == nullptr)
                ferrox::RaiseNullReference();
            RenderTextureManager::Blit(copySource,
                                       _intermediateTextures.at(static_cast<size_t>(p)).get(),
                                       Mat(_blitMaterial), 0);
            return;
        }
        // Shifts the index so that the blur passes count from 0 again, and makes the first blur
        // read the smallest copy. With k = 2, pass 2 becomes p = 0 and reads copy 1.
        p -= k;
        from = _intermediateTextures.at(static_cast<size_t>(k - 1)).get();
    }
    if (p > 5)
        return;
    // p = 0 takes the frame or the last copy; odd p blurs vertically, and even p from 2 on feeds
    // the vertical result back for another round.
    if (p == 0) {
        if (from == nullptr)
            ferrox::RaiseNullReference();
        HorizontalBlur(settings, *from, Bound(_horizontalBlurTexture));
    } else if (p % 2 == 1) {
        VerticalBlur(settings, Bound(_horizontalBlurTexture), Bound(_verticalBlurTexture));
    } else {
        HorizontalBlur(settings, Bound(_verticalBlurTexture), Bound(_horizontalBlurTexture));
    }
}

void BlurPostEffect::HorizontalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                                    RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BlurPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_blurMaterial), true, s.blurSpread, source, destination);
}

void BlurPostEffect::VerticalBlur(PostEffectSettings* settings, RenderTextureWrapper& source,
                                  RenderTextureWrapper& destination) {
    auto& s = SettingsAs<BlurPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_blurMaterial), false, s.blurSpread, source, destination);
}

void BlurPostEffect::PatchCompose(PostEffectSettings* settings,
                                  OndraEngine::Material* composeMaterial) {
    SettingsAs<BlurPostEffectSettings>(settings);
    Bound(_verticalBlurTexture).ApplyToMaterial(composeMaterial, "_BlurTexture", "_BlurTexture_ST");
}

// --- depth of field ---

DepthOfFieldPostEffect::DepthOfFieldPostEffect()
    : _forceDisable(!OndraEngine::SystemInfo::SupportsRenderTextureFormat(
          OndraEngine::RenderTextureFormat::Depth)) {}

void DepthOfFieldPostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera*,
                                  RenderTextureManager& manager) {
    SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    // Without depth texture support nothing is registered or created. The textures stay null, so
    // DoPass and PatchCompose must return early as well.
    if (_forceDisable)
        return;
    int W = 0, H = 0;
    EffectScreenSize(W, H);
    // On 1920 x 1080 the depth-weighted copy is 960 x 540 and both blur textures are 480 x 270. No
    // setting enters into these sizes, so Tick has no reason to ask for a reset.
    _halfSizeTexture = Demand(manager, W / 2, H / 2, 0, false);
    _horizontalBlurTexture = Demand(manager, W / 4, H / 4, 1, false);
    _verticalBlurTexture = Demand(manager, W / 4, H / 4, 2, true);
    _dofMaterial =
        CreateEffectMaterial(DOF_COPY_SHADER, std::string(ClassName()) + " Blit Material");
    _blurMaterial =
        CreateEffectMaterial(SEPARABLE_BLUR_SHADER, std::string(ClassName()) + " Blur Material");
}

void DepthOfFieldPostEffect::Destroy() {
    DestroyEffectMaterial(_dofMaterial);
    DestroyEffectMaterial(_blurMaterial);
}

void DepthOfFieldPostEffect::Show() {
    if (_forceDisable)
        return;
    _visible = true;
    // Unknown makes the next Tick choose between the normal and the debug keyword, even if the
    // visualize setting is the same as before.
    _visualize = Visualize::Unknown;
    SwitchKeywordPair("DEPTH_OF_FIELD_ENABLED", "DEPTH_OF_FIELD_DISABLED");
}

void DepthOfFieldPostEffect::Hide() {
    _visible = false;
    // The normal and debug keywords replace each other, so the one to turn off depends on what
    // Tick last chose.
    DisableGlobalKeyword(_visualize == Visualize::Enabled ? "DEPTH_OF_FIELD_DEBUG_ENABLED"
                                                          : "DEPTH_OF_FIELD_ENABLED");
    EnableGlobalKeyword("DEPTH_OF_FIELD_DISABLED");
    // Disabled rather than Unknown: a later Tick with visualize off then changes nothing, where
    // Unknown would turn DEPTH_OF_FIELD_ENABLED back on for a hidden effect.
    _visualize = Visualize::Disabled;
}

PostEffect::PipelineResetStatus DepthOfFieldPostEffect::Tick(PostEffectSettings* settings) {
    if (_forceDisable)
        return PipelineResetStatus::DontReset;
    auto& s = SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    // Corrects the settings object itself, not a copy, so that 0 <= nearPlane <= focusDistance <=
    // farPlane. Focus 10, near 12 and far 8 become 10, 10 and 10. The focus must be fixed first:
    // std::clamp is undefined when its upper bound is below its lower one.
    if (s.focusDistance < 0.0f)
        s.focusDistance = 0.0f;
    s.nearPlane = std::clamp(s.nearPlane, 0.0f, s.focusDistance);
    if (s.farPlane < s.focusDistance)
        s.farPlane = s.focusDistance;
    if (s.visualize && s.IsEnabled()) {
        if (_visualize != Visualize::Enabled) {
            _visualize = Visualize::Enabled;
            SwitchKeywordPair("DEPTH_OF_FIELD_DEBUG_ENABLED", "DEPTH_OF_FIELD_ENABLED");
        }
    } else if (_visualize != Visualize::Disabled) {
        _visualize = Visualize::Disabled;
        SwitchKeywordPair("DEPTH_OF_FIELD_ENABLED", "DEPTH_OF_FIELD_DEBUG_ENABLED");
    }
    return PipelineResetStatus::DontReset;
}

void DepthOfFieldPostEffect::DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                                    RenderTextureWrapper* sourceDepth, int passIndex) {
    if (_forceDisable)
        return;
    SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    // With no depth there is nothing to weight by: pass 0 writes the frame straight into the
    // vertical texture, with 1 as Blit's last argument instead of 0, and the other passes do
    // nothing. PatchCompose still finds its result in the usual place.
    if (sourceDepth == nullptr) {
        if (passIndex == 0) {
            if (source == nullptr)
                ferrox::RaiseNullReference();
            RenderTextureManager::Blit(source, &Bound(_verticalBlurTexture), Mat(_dofMaterial), 1);
        }
        return;
    }
    switch (passIndex) {
    case 0:
        if (source == nullptr)
            ferrox::RaiseNullReference();
        DepthOfFieldCopy(settings, *source, *sourceDepth, Bound(_halfSizeTexture));
        break;
    case 1:
        HorizontalBlur(settings, Bound(_halfSizeTexture), Bound(_horizontalBlurTexture));
        break;
    case 2:
    case 4:
        VerticalBlur(settings, Bound(_horizontalBlurTexture), Bound(_verticalBlurTexture));
        break;
    case 3:
        HorizontalBlur(settings, Bound(_verticalBlurTexture), Bound(_horizontalBlurTexture));
        break;
    default:
        break;
    }
}

void DepthOfFieldPostEffect::HorizontalBlur(PostEffectSettings* settings,
                                            RenderTextureWrapper& source,
                                            RenderTextureWrapper& destination) {
    auto& s = SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_blurMaterial), true, s.blurSpread, source, destination);
}

void DepthOfFieldPostEffect::VerticalBlur(PostEffectSettings* settings,
                                          RenderTextureWrapper& source,
                                          RenderTextureWrapper& destination) {
    auto& s = SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    SeparableBlurStep(Mat(_blurMaterial), false, s.blurSpread, source, destination);
}

void DepthOfFieldPostEffect::DepthOfFieldCopy(PostEffectSettings* settings,
                                              RenderTextureWrapper& source,
                                              RenderTextureWrapper& sourceDepth,
                                              RenderTextureWrapper& destination) {
    auto& s = SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    OndraEngine::Material* m = Mat(_dofMaterial);
    sourceDepth.ApplyToMaterial(m, "_CameraDepthTexture", "_CameraDepthTexture_ST");
    // The planes are passed relative to the focus: focus 10, near 4 and far 30 give (10, 0, -6,
    // 20). After Tick's corrections the third value is never positive and the fourth never
    // negative.
    SetMaterialVector(m, "_DoFParams", s.focusDistance, 0.0f, s.nearPlane - s.focusDistance,
                      s.farPlane - s.focusDistance);
    RenderTextureManager::Blit(&source, &destination, m, 0);
}

void DepthOfFieldPostEffect::PatchCompose(PostEffectSettings* settings,
                                          OndraEngine::Material* composeMaterial) {
    // The textures were never demanded in this case, so going on would raise a null reference.
    if (_forceDisable)
        return;
    SettingsAs<DepthOfFieldPostEffectSettings>(settings);
    Bound(_verticalBlurTexture)
        .ApplyToMaterial(composeMaterial, "_DoFBlurTexture", "_DoFBlurTexture_ST");
}

} // namespace PostProcessing
