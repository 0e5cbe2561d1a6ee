#include "PostProcessing/ColorCorrectionSettings.h"

#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Textures/Texture2D.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"

#include <cmath>

namespace PostProcessing {

namespace {

AnimationCurve LinearCurve() {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f, 1.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f, 1.0f, 1.0f));
    return curve;
}

Texture2D* NewRamp(int width, int height) {
    auto* ramp = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (ramp == nullptr)
        return nullptr;
    ramp->Reset();
    ramp->InitTexture(width, height, kTexFormatARGB32, 0, 1);
    ramp->SetHideFlags(kHideAndDontSave);
    ramp->SetFilterMode(kTexFilterBilinear);
    ramp->SetWrapMode(kTexWrapClamp);
    return ramp;
}

Texture2D* Texture2DByID(int instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

ColorCorrectionPostEffectSettings& AsColorCorrection(PostEffectSettings* settings) {
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    auto* typed = dynamic_cast<ColorCorrectionPostEffectSettings*>(settings);
    if (typed == nullptr)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *typed;
}

} // namespace

ColorCorrectionPostEffectSettings::ColorCorrectionPostEffectSettings()
    : red(LinearCurve()), green(LinearCurve()), blue(LinearCurve()) {}

ColorCorrectionPostEffectSettings::~ColorCorrectionPostEffectSettings() {
    if (Texture2D* ramp = StoredRamp())
        DestroySingleObject(ramp);
}

Texture2D* ColorCorrectionPostEffectSettings::StoredRamp() const {
    return Texture2DByID(_rampID);
}

void ColorCorrectionPostEffectSettings::UpdateColorCorrectionRamp() {
    if (_rampID == 0) {
        Texture2D* created = NewRamp(RampTextureSize, 1);
        _rampID = created != nullptr ? created->GetInstanceID() : 0;
    }
    Texture2D* ramp = StoredRamp();
    if (ramp == nullptr) {
        ONDRA_WARNING((std::string(ClassName()) +
                       ": trying to manually update a ramp that is not a Texture2D")
                          .c_str());
        return;
    }
    ramp->SetFilterMode(kTexFilterBilinear);
    ramp->SetWrapMode(kTexWrapClamp);
    float t = 0.0f;
    for (int x = 0; x < RampTextureSize; ++x) {
        auto channel = [&](AnimationCurve& curve) {
            return std::pow(brightness + (contrast * (curve.Evaluate(t) - 0.5f) + 0.5f), gamma);
        };
        ramp->SetPixel(0, x, 0, ColorRGBAf(channel(red), channel(green), channel(blue), 1.0f));
        t += 1.0f / 256.0f;
    }
    ramp->Apply(false, false);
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
    auto* self = const_cast<ColorCorrectionPostEffectSettings*>(this);
    Texture2D* source = self->colorCorrectionRamp();
    if (source == nullptr)
        ferrox::RaiseNullReference();
    const int w = source->GetDataWidth(), h = source->GetDataHeight();
    Texture2D* copy = NewRamp(w, h);
    if (copy == nullptr)
        ferrox::RaiseNullReference();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            copy->SetPixel(0, x, y, source->GetPixel(0, x, y));
    copy->Apply(false, false);
    if (Texture2D* previous = target.StoredRamp())
        DestroySingleObject(previous);
    target._rampID = copy->GetInstanceID();
}

void ColorCorrectionPostEffectSettings::Blend(PostEffectSettings* from, PostEffectSettings* to,
                                              float t) {
    PostEffectSettings::Blend(from, to, t);
    Texture2D* a = AsColorCorrection(from).colorCorrectionRamp();
    Texture2D* b = AsColorCorrection(to).colorCorrectionRamp();
    Texture2D* mine = StoredRamp();
    if (a == nullptr || b == nullptr || mine == nullptr)
        ferrox::RaiseNullReference();
    for (int x = 0; x < RampTextureSize; ++x) {
        const ColorRGBAf p = a->GetPixel(0, x, 0), q = b->GetPixel(0, x, 0);
        mine->SetPixel(
            0, x, 0,
            ColorRGBAf(Lerp(p.r, q.r, t), Lerp(p.g, q.g, t), Lerp(p.b, q.b, t), Lerp(p.a, q.a, t)));
    }
    mine->Apply(false, false);
}

} // namespace PostProcessing
