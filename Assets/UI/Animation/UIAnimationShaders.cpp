/*
 * Runs animations that work by writing material properties. On play, the shared base gives each
 * overridable widget a copy of its material under the player's shader and remembers the widget; on
 * each update a subclass writes its values to the materials GetEnumerator returns; on stop the
 * base clears the overrides and the list. Subclasses that extend play or stop therefore call the
 * base first on play and last on stop. The dissolve player stands apart: it collects the materials
 * of the model's renderers and writes to those directly.
 */
#include "UI/Animation/UIAnimationShaders.h"

#include "UI/Animation/Materials/MaterialComponents.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;
using OndraEngine::Material;

namespace {

ferrox::Ref<System::String> Name(const char* text) {
    return ferrox::NewString(text);
}

// A curve that is not set raises here instead of counting as zero.
float CurveAt(const ferrox::Ref<OndraEngine::AnimationCurve>& curve, float f) {
    if (!curve)
        ferrox::RaiseNullReference();
    return curve->Evaluate(f);
}

} // namespace

// Works on a local list and writes the whole set back, so keywords it is not asked about keep
// their order. With "A" and "DISTORTION_OFF" set, turning on "DISTORTION_ON" and off
// "DISTORTION_OFF" gives "A", "DISTORTION_ON". Either name may be null to skip that half. If both
// are the same word it ends up on, because removal comes first.
void UIAnimationUtil::ToggleKeyword(Material* m, System::String* turnOn, System::String* turnOff) {
    if (!m)
        ferrox::RaiseNullReference();
    std::vector<std::u16string> words;
    // Null entries and repeats are dropped while copying, so the array written back holds each
    // word once.
    if (auto current = m->get_shaderKeywords())
        for (const auto& w : current)
            if (w && std::find(words.begin(), words.end(), w->View()) == words.end())
                words.emplace_back(w->View());
    if (turnOff)
        words.erase(std::remove(words.begin(), words.end(), turnOff->View()), words.end());
    if (turnOn && std::find(words.begin(), words.end(), turnOn->View()) == words.end())
        words.emplace_back(turnOn->View());
    auto array = Material::Keywords::New(static_cast<std::int32_t>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::NewStringUtf16(words[i]);
    m->set_shaderKeywords(array);
}

// Base

ferrox::Ref<OndraEngine::Shader> UIAnimationShader::get_shader() {
    // The liveness test also covers a cached shader that was destroyed since the last read; it is
    // then looked up again.
    if (!IsAlive(_cachedShader))
        _cachedShader = OndraEngine::Shader::Find(Name(GetShaderName()).Get());
    return _cachedShader;
}

void UIAnimationShader::OnPlay() {
    auto shader = get_shader();
    // Without the shader no widget gets an override in this play.
    if (!IsAlive(shader))
        return;
    _changedObjects.clear();
    auto behaviours =
        animateChildren
            ? get_gameObject()->GetComponentsInChildren<OndraEngine::FerroxBehaviour>(false)
            : get_gameObject()->GetComponents<OndraEngine::FerroxBehaviour>();
    for (const auto& b : behaviours) {
        // The widgets are recognised by the interface alone, so behaviours of unrelated classes on
        // the same object are passed over.
        auto* target = dynamic_cast<IOverridableMaterial*>(b.Get());
        if (!target)
            continue;
        // Copying the widget's own material keeps its properties and leaves the original
        // untouched. A widget without a live material starts from a new one.
        ferrox::Ref<Material> own = target->get_material();
        ferrox::Ref<Material> copy =
            IsAlive(own) ? CopyMaterial(own.Get()) : Material::New(shader.Get());
        target->set_overrideMaterial(copy);
        // A copied material still has the widget's shader, so the player's shader is set on the
        // override the widget now holds.
        target->get_overrideMaterial()->set_shader(shader.Get());
        // The interface pointer is raw and says nothing about lifetime; the component stored with
        // it is what later tells whether the pointer may be used.
        _changedObjects.emplace_back(ferrox::Ref<OndraEngine::Component>(b.Get()), target);
    }
}

void UIAnimationShader::OnStop() {
    if (revertMaterialAtTheEnd)
        for (auto& [component, target] : _changedObjects)
            if (IsAlive(component))
                target->set_overrideMaterial(nullptr);
    _changedObjects.clear();
}

// The list is built afresh on each call, because a widget may be destroyed or get another draw
// material during the run. A widget adds up to two materials, and none once its component is dead.
std::vector<ferrox::Ref<Material>> UIAnimationShader::GetEnumerator() const {
    std::vector<ferrox::Ref<Material>> out;
    for (const auto& [component, target] : _changedObjects) {
        if (!IsAlive(component))
            continue;
        if (auto m = target->get_overrideMaterial(); IsAlive(m))
            out.push_back(m);
        if (auto m = target->get_dynamicMaterial(); IsAlive(m))
            out.push_back(m);
    }
    return out;
}

FERROX_DESCRIBE(UIAnimationShader) {
    VORN_UIANIMATIONSHADER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_shader);
}

// Highlight

void UIAnimationShaderHighlight::OnUpdate(float f) {
    // The property names are built once per update, outside the loop over the materials.
    const auto mult = Name("_Multiplier"), dx = Name("_TimeDelayX"), dy = Name("_TimeDelayY"),
               shift = Name("_TimeShift"), col = Name("_Color");
    for (const auto& m : GetEnumerator()) {
        m->SetFloat(mult.Get(), multiplier);
        m->SetFloat(dx.Get(), timeDelay.x);
        m->SetFloat(dy.Get(), timeDelay.y);
        // Linear blend of the two ends: from 0.2 to 1.0 at f = 0.5 gives 0.6. There is no clamp,
        // so an f outside 0 to 1 goes past the ends.
        m->SetFloat(shift.Get(), f * timeTo + (1.0f - f) * timeFrom);
        m->SetColor(col.Get(), color);
    }
}

FERROX_DESCRIBE(UIAnimationShaderHighlight) {
    VORN_UIANIMATIONSHADERHIGHLIGHT_FIELDS(FERROX_RECORD_FIELD)
}

// The progress is ignored: what is written comes from the fields and the total duration, so the
// shader gets the length of the run and not a position in it.
void UIAnimationShaderHighlightAnimated::OnUpdate(float) {
    const auto mult = Name("_Multiplier"), dx = Name("_TimeDelayX"), dy = Name("_TimeDelayY"),
               shift = Name("_TimeShift"), dur = Name("_Duration"), blink = Name("_BlinkDuration"),
               col = Name("_Color");
    for (const auto& m : GetEnumerator()) {
        m->SetFloat(mult.Get(), multiplier);
        m->SetFloat(dx.Get(), timeDelay.x);
        m->SetFloat(dy.Get(), timeDelay.y);
        m->SetFloat(shift.Get(), timeShift);
        m->SetFloat(dur.Get(), get_totalDuration());
        m->SetFloat(blink.Get(), blinkDuration);
        m->SetColor(col.Get(), color);
    }
}

FERROX_DESCRIBE(UIAnimationShaderHighlightAnimated){
    VORN_UIANIMATIONSHADERHIGHLIGHTANIMATED_FIELDS(FERROX_RECORD_FIELD)}

// Self-illumination

ferrox::Ref<UIAnimationShaderSelflum> UIAnimationShaderSelflum::Setup(float from_, float to_,
                                                                      float delay, float d,
                                                                      EasingType e) {
    // The two ends are stored here and the timing goes to the base; returning the player itself
    // lets calls be chained.
    multiplierFrom = from_;
    multiplierTo = to_;
    UIAnimation::Setup(delay, d, e);
    return ferrox::Ref<UIAnimationShaderSelflum>(this);
}

void UIAnimationShaderSelflum::OnUpdate(float f) {
    const auto mult = Name("_Multiplier");
    for (const auto& m : GetEnumerator())
        m->SetFloat(mult.Get(), f * multiplierTo + (1.0f - f) * multiplierFrom);
}

FERROX_DESCRIBE(UIAnimationShaderSelflum) {
    VORN_UIANIMATIONSHADERSELFLUM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

// Mask transition

void UIAnimationShaderMaskTransition::OnPlay() {
    // The base has to run first, since it creates the overrides that GetEnumerator lists.
    UIAnimationShader::OnPlay();
    const auto mask = Name("_MaskTex");
    for (const auto& m : GetEnumerator())
        m->SetTexture(mask.Get(), maskTexture.Get());
}

void UIAnimationShaderMaskTransition::OnUpdate(float f) {
    const auto f1 = Name("_Factor1"), f2 = Name("_Factor2"), proj = Name("_TextureProjection");
    // Progress is limited to 0 to 1, so an easing that overshoots cannot carry the first factor
    // past its ends: from 0.2 to 0.8, f = 1.1 still gives 0.8.
    const float c = std::clamp(f, 0.0f, 1.0f);
    for (const auto& m : GetEnumerator()) {
        m->SetFloat(f1.Get(), factor1From + (factor1To - factor1From) * c);
        m->SetFloat(f2.Get(), factor2);
        m->SetVector(proj.Get(), {textureProjection.x, textureProjection.y, 0.0f, 0.0f});
    }
}

FERROX_DESCRIBE(UIAnimationShaderMaskTransition){
    VORN_UIANIMATIONSHADERMASKTRANSITION_FIELDS(FERROX_RECORD_FIELD)}

// Distortion

UIAnimationShaderDistortionTexture::UIAnimationShaderDistortionTexture()
    : textureProjection{1, 1}, distortionFactor{1, 1},
      distortionFactorXCurve(OndraEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f)),
      distortionFactorYCurve(OndraEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f)),
      textureShiftCurve(OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      textureMoveDirection{0, 0}, _distortion{0, 0, 0, 0} {}

void UIAnimationShaderDistortionTexture::OnPlay() {
    UIAnimationShader::OnPlay();
    const auto tex = Name("_DistortionTex"), on = Name("DISTORTION_ON"),
               off = Name("DISTORTION_OFF");
    for (const auto& m : GetEnumerator()) {
        m->SetTexture(tex.Get(), distortionTexture.Get());
        // Exactly one of the two keywords is left set, whichever the copied material had.
        UIAnimationUtil::ToggleKeyword(m.Get(), on.Get(), off.Get());
    }
}

void UIAnimationShaderDistortionTexture::OnUpdate(float f) {
    // At zero progress the distortion is exactly zero whatever the curves say, and the two factor
    // curves are not read.
    if (f > 0.0f) {
        _distortion.x = CurveAt(distortionFactorXCurve, f) * distortionFactor.x;
        _distortion.y = CurveAt(distortionFactorYCurve, f) * distortionFactor.y;
    } else {
        _distortion.x = 0.0f;
        _distortion.y = 0.0f;
    }
    float dx = textureMoveDirection.x, dy = textureMoveDirection.y;
    // Only the heading of the direction counts, not its length: {3, 4} becomes {0.6, 0.8}, and an
    // amount of 0.5 then shifts by {0.3, 0.4}. A zero direction means no shift and avoids dividing
    // by zero.
    if (const float length = std::sqrt(dx * dx + dy * dy); length > 0.0f) {
        dx /= length;
        dy /= length;
    } else {
        dx = dy = 0.0f;
    }
    // This curve is read at every progress, zero included, so it has to be set even when the
    // factor curves are not needed.
    const float amount = CurveAt(textureShiftCurve, f) * textureShiftFactor;
    const auto factor = Name("_DistortionFactor"), shift = Name("_TextureShift"),
               proj = Name("_TextureProjection"), rot = Name("_TextureRotation");
    for (const auto& m : GetEnumerator()) {
        m->SetVector(factor.Get(), _distortion);
        m->SetVector(shift.Get(), {dx * amount, dy * amount, 0.0f, 0.0f});
        m->SetVector(proj.Get(), {textureProjection.x, textureProjection.y, 0.0f, 0.0f});
        m->SetFloat(rot.Get(), textureRotation);
    }
}

void UIAnimationShaderDistortionTexture::OnStop() {
    const auto on = Name("DISTORTION_ON"), off = Name("DISTORTION_OFF");
    // This has to come before the base call, which empties the list behind GetEnumerator. It
    // matters most when the override is kept after the run, as that material would otherwise keep
    // distortion on.
    for (const auto& m : GetEnumerator())
        UIAnimationUtil::ToggleKeyword(m.Get(), off.Get(), on.Get());
    UIAnimationShader::OnStop();
}

FERROX_DESCRIBE(UIAnimationShaderDistortionTexture){
    VORN_UIANIMATIONSHADERDISTORTIONTEXTURE_FIELDS(FERROX_RECORD_FIELD)}

// Adds no fields; the base class records the ones it inherits.
FERROX_DESCRIBE(UIAnimationShaderDistortionTextureLabel) {}

// Dissolve

void UIAnimationWeaponModelDissolve::OnPlay() {
    _materials.clear();
    // Renderers may share a material, so materials are compared by identity and kept once. The
    // list is fixed until the next play.
    for (const auto& r : get_gameObject()->GetComponentsInChildren<OndraEngine::Renderer>(true))
        if (auto m = r->get_material();
            IsAlive(m) && std::find_if(_materials.begin(), _materials.end(), [&](const auto& x) {
                              return x.Get() == m.Get();
                          }) == _materials.end())
            _materials.push_back(m);
}

void UIAnimationWeaponModelDissolve::OnUpdate(float f) {
    const float v = (1.0f - f) * dissolveFrom + f * dissolveTo;
    // These names carry no leading underscore, unlike those of the widget shaders above.
    const auto threshold = Name("DissolveThreshold"), border = Name("DissolveBorder"),
               borderColor = Name("DissolveBorderColor");
    for (const auto& m : _materials) {
        // The model's materials can be destroyed between play and update.
        if (!IsAlive(m))
            continue;
        m->SetFloat(threshold.Get(), v);
        m->SetFloat(border.Get(), dissolveBorder);
        m->SetColor(borderColor.Get(), dissolveBorderColor);
    }
}

FERROX_DESCRIBE(UIAnimationWeaponModelDissolve) {
    VORN_UIANIMATIONWEAPONMODELDISSOLVE_FIELDS(FERROX_RECORD_FIELD)
}

// The shared base is registered before the players derived from it; a new player class needs a
// line here.
void RegisterShaderPlayerClasses(ferrox::Image& image, const char* ns) {
    ferrox::RegisterClass<UIAnimationShader>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderHighlight>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderHighlightAnimated>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderSelflum>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderMaskTransition>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderDistortionTexture>(image, ns);
    ferrox::RegisterClass<UIAnimationShaderDistortionTextureLabel>(image, ns);
    ferrox::RegisterClass<UIAnimationWeaponModelDissolve>(image, ns);
}

} // namespace Vorn::UIAnimation
