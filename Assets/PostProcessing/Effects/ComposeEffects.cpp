/*
 * Implements the effects that only feed the compose material: Show and Hide swap a keyword pair
 * that turns the effect's part of the shader on or off, and PatchCompose copies the current
 * settings into shader properties. As the values are read on each PatchCompose, a changed setting
 * shows up without any reset.
 */
#include "PostProcessing/Effects/ComposeEffects.h"

#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/Effects/EffectSupport.h"
#include "engine-api/Textures/Texture2D.h"

namespace PostProcessing {

void ColorCorrectionPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("COLOR_CORRECTION_ENABLED", "COLOR_CORRECTION_DISABLED");
}

void ColorCorrectionPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("COLOR_CORRECTION_DISABLED", "COLOR_CORRECTION_ENABLED");
}

void ColorCorrectionPostEffect::PatchCompose(PostEffectSettings* settings,
                                             OndraEngine::Material* composeMaterial) {
    auto& s = SettingsAs<ColorCorrectionPostEffectSettings>(settings);
    // OnValidate only marks the ramp dirty, so the rebuild happens here, before the texture is
    // bound; otherwise the shader would get the old curves.
    if (s._ColorCorrectionRampDirty)
        s.UpdateColorCorrectionRamp();
    SetMaterialTexture(composeMaterial, "_ColorCorrectionTex", s.StoredRamp());
}

void VignettingPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("VIGNETTING_ENABLED", "VIGNETTING_DISABLED");
}

void VignettingPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("VIGNETTING_DISABLED", "VIGNETTING_ENABLED");
}

void VignettingPostEffect::PatchCompose(PostEffectSettings* settings,
                                        OndraEngine::Material* composeMaterial) {
    auto& s = SettingsAs<VignettingPostEffectSettings>(settings);
    const OndraEngine::Color& c = s.vignetteColor;
    // Sends the inverted colour, alpha included: (0.2, 0.5, 1, 1) becomes (0.8, 0.5, 0, 0), and
    // white becomes all zeros.
    SetMaterialVector(composeMaterial, "_VignetteColor", 1.0f - c.r, 1.0f - c.g, 1.0f - c.b,
                      1.0f - c.a);
}

void ChromaticAberrationPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("CHROMATIC_ABERRATION_ENABLED", "CHROMATIC_ABERRATION_DISABLED");
}

void ChromaticAberrationPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("CHROMATIC_ABERRATION_DISABLED", "CHROMATIC_ABERRATION_ENABLED");
}

void ChromaticAberrationPostEffect::PatchCompose(PostEffectSettings* settings,
                                                 OndraEngine::Material* composeMaterial) {
    auto& s = SettingsAs<ChromaticAberrationPostEffectSettings>(settings);
    // Passed on as it is, with no scaling or clamping.
    SetMaterialFloat(composeMaterial, "_ChromaticAberration", s.aberration);
}

} // namespace PostProcessing
