/*
 * Turns three channel curves plus brightness, contrast and gamma into a one-row lookup texture,
 * and copies or blends such ramps between settings objects. A dirty flag puts off the work:
 * colorCorrectionRamp() rebuilds the ramp when the flag is set, and Clone and Blend read their
 * inputs through it. The stored ramp belongs to its object, which destroys it in the destructor;
 * Clone also destroys the target's old ramp on replacing it.
 */
#include "PostProcessing/ColorCorrectionSettings.h"

#include "Foundation/Logging/EngineLog.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>
#include <string>

namespace PostProcessing {

namespace {

using OndraEngine::AnimationCurve;
using OndraEngine::Color;
using OndraEngine::Keyframe;
using OndraEngine::Texture2D;

// Both keys have slope 1, so the curve returns its input: 0.25 gives 0.25.
ferrox::Ref<AnimationCurve> LinearCurve() {
    return AnimationCurve::New(
        {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
}

// An ARGB32 texture without mip maps, bilinear and clamped, kept out of scenes and saves.
ferrox::Ref<Texture2D> NewRamp(int width, int height) {
    auto ramp = ferrox::New<Texture2D>();
    ramp->CtorWithFormat(width, height, OndraEngine::TextureFormat::ARGB32, false);
    ramp->set_hideFlags(OndraEngine::HideFlags::HideAndDontSave);
    ramp->set_filterMode(OndraEngine::FilterMode::Bilinear);
    ramp->set_wrapMode(OndraEngine::TextureWrapMode::Clamp);
    return ramp;
}

// Uses the engine's own truth test for objects, not a plain pointer comparison, and turns a failed
// test into a script null reference error.
Texture2D& LiveOrRaise(Texture2D* texture) {
    if (!OndraEngine::Object::op_Implicit(texture))
        ferrox::RaiseNullReference();
    return *texture;
}

// A null argument and an object of another settings type raise different script errors, so callers
// can tell them apart.
ColorCorrectionPostEffectSettings& AsColorCorrection(PostEffectSettings* settings) {
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    auto* typed = dynamic_cast<ColorCorrectionPostEffectSettings*>(settings);
    if (typed == nullptr)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *typed;
}

} // namespace

// With these curves, contrast and gamma, a brightness of 0 leaves colors unchanged. No texture is
// made here; the dirty flag makes the first request build it.
ColorCorrectionPostEffectSettings::ColorCorrectionPostEffectSettings() {
    red = LinearCurve();
    green = LinearCurve();
    blue = LinearCurve();
    contrast = 1.0f;
    gamma = 1.0f;
    _ColorCorrectionRampDirty = true;
}

ColorCorrectionPostEffectSettings::~ColorCorrectionPostEffectSettings() {
    if (Texture2D* ramp = StoredRamp())
        OndraEngine::Object::DestroyImmediate(ramp);
}

// Gives null both when no ramp was made and when the engine object is no longer alive, so callers
// need just one check.
Texture2D* ColorCorrectionPostEffectSettings::StoredRamp() const {
    return OndraEngine::IsAlive(_ColorCorrectionRamp) ? _ColorCorrectionRamp.Get() : nullptr;
}

void ColorCorrectionPostEffectSettings::UpdateColorCorrectionRamp() {
    if (_ColorCorrectionRamp == nullptr)
        _ColorCorrectionRamp = NewRamp(RampTextureSize, 1);
    Texture2D* ramp = StoredRamp();
    if (ramp == nullptr) {
        Vorn::Diagnostics::GetEngineLog().debugLog(
            Vorn::Diagnostics::LogType::Warning,
            std::string(ClassName()) + ": trying to manually update a ramp that is not a Texture2D",
            nullptr);
        // Leaves the dirty flag set, so the next request tries again.
        return;
    }
    ramp->set_filterMode(OndraEngine::FilterMode::Bilinear);
    ramp->set_wrapMode(OndraEngine::TextureWrapMode::Clamp);
    float t = 0.0f;
    for (int x = 0; x < RampTextureSize; ++x) {
        // Contrast scales around the midpoint 0.5, then brightness is added and gamma applied as a
        // power. For a curve value of 0.6 with contrast 2, brightness 0.1 and gamma 2: 0.1 + (2 *
        // 0.1 + 0.5) = 0.8, then 0.64.
        auto channel = [&](AnimationCurve* curve) {
            if (curve == nullptr)
                ferrox::RaiseNullReference();
            return std::pow(brightness + (contrast * (curve->Evaluate(t) - 0.5f) + 0.5f), gamma);
        };
        ramp->SetPixel(x, 0,
                       Color(channel(red.Get()), channel(green.Get()), channel(blue.Get()), 1.0f));
        // 1/256 is a power of two, so the sum gathers no rounding error and column 64 samples
        // exactly 0.25. The step does not follow RampTextureSize.
        t += 1.0f / 256.0f;
    }
    ramp->Apply(false, false);
    // Cleared last, so an error raised for a null curve leaves the ramp marked for rebuilding.
    _ColorCorrectionRampDirty = false;
}

Texture2D* ColorCorrectionPostEffectSettings::colorCorrectionRamp() {
    if (_ColorCorrectionRampDirty)
        UpdateColorCorrectionRamp();
    return StoredRamp();
}

void ColorCorrectionPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    auto& target = AsColorCorrection(other);
    // Reading the ramp may rebuild it, so Clone can change this object's texture and flag despite
    // being const.
    auto* self = const_cast<ColorCorrectionPostEffectSettings*>(this);
    Texture2D& source = LiveOrRaise(self->colorCorrectionRamp());
    const int w = source.get_width(), h = source.get_height();
    ferrox::Ref<Texture2D> copy = NewRamp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            copy->SetPixel(x, y, source.GetPixel(x, y));
    copy->Apply(false, false);
    // The old ramp goes only after the copy is complete. The target gets a texture of its own,
    // since sharing one would let either destructor destroy the other's ramp.
    if (Texture2D* previous = target.StoredRamp())
        OndraEngine::Object::DestroyImmediate(previous);
    target._ColorCorrectionRamp = copy;
}

void ColorCorrectionPostEffectSettings::Blend(PostEffectSettings* fromSett,
                                              PostEffectSettings* toSett, float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    Texture2D& a = LiveOrRaise(AsColorCorrection(fromSett).colorCorrectionRamp());
    Texture2D& b = LiveOrRaise(AsColorCorrection(toSett).colorCorrectionRamp());
    // The result goes into the ramp already stored here. It is not built on demand, so a null
    // reference is raised if there is none.
    Texture2D& mine = LiveOrRaise(StoredRamp());
    for (int x = 0; x < RampTextureSize; ++x) {
        // Both inputs are read before the column is written, so blending into one of the two
        // sources still works. At t = 0.25, red values 0.2 and 0.6 give 0.3.
        const Color p = a.GetPixel(x, 0), q = b.GetPixel(x, 0);
        mine.SetPixel(
            x, 0,
            Color(Lerp(p.r, q.r, t), Lerp(p.g, q.g, t), Lerp(p.b, q.b, t), Lerp(p.a, q.a, t)));
    }
    mine.Apply(false, false);
}

// AwakeColorCorrection is registered under the script name "Awake", so the two names must be kept
// in step here.
FERROX_DESCRIBE(ColorCorrectionPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/ColorCorrectionPostEffectSettings");
    VORN_COLORCORRECTIONPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&ColorCorrectionPostEffectSettings::AwakeColorCorrection>("Awake");
    FERROX_METHOD(builder, OnValidate);
}

} // namespace PostProcessing
