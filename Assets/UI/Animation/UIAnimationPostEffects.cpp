/*
 * Drives the settings of a full-screen effect from curves and puts them back when the run ends.
 * Awake finds the manager, and OnPlay asks its current configuration for the settings named by the
 * subclass, copies them and enables the live ones. OnUpdate then writes curve values straight into
 * those live settings until OnStop copies the kept ones back. OnStop relies on what OnPlay stored.
 */
#include "UI/Animation/UIAnimationPostEffects.h"

#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

namespace {
float Eval(const ferrox::Ref<OndraEngine::AnimationCurve>& curve, float f) {
    if (!curve)
        ferrox::RaiseNullReference();
    return curve->Evaluate(f);
}
} // namespace

void UIAnimationPostEffect::Awake() {
    manager = get_gameObject()->GetComponent<PostProcessing::PostProcessManager>();
}

void UIAnimationPostEffect::OnPlay() {
    if (!IsAlive(manager) || !manager->CurrentConfiguration())
        ferrox::RaiseNullReference();
    _settingCurrent = manager->CurrentConfiguration()->GetSettings(GetEffectType());
    if (!_settingCurrent)
        ferrox::RaiseNullReference();
    _backup = OndraEngine::GameObject::New(ferrox::NewString("_PostEffectBackup").Get());
    _settingBackup = _settingCurrent->NewOfSameClass();
    // Copied before SetEnabled, so the backup holds the state from before the run. Clone writes
    // into its argument; OnStop calls it the other way round.
    _settingCurrent->Clone(_settingBackup.Get());
    _settingCurrent->SetEnabled(true);
}

void UIAnimationPostEffect::OnStop() {
    // The backup is cleared below, so a second stop without a new play copies nothing over the
    // live settings.
    if (_settingCurrent && _settingBackup)
        _settingBackup->Clone(_settingCurrent);
    _settingBackup = nullptr;
    if (IsAlive(_backup))
        OndraEngine::Object::Destroy(_backup.Get());
    _backup = nullptr;
}

FERROX_DESCRIBE(UIAnimationPostEffect) {
    VORN_UIANIMATIONPOSTEFFECT_FIELDS(FERROX_RECORD_FIELD)
}

void UIAnimationPostEffectAberration::OnUpdate(float f) {
    if (auto* s = setting())
        s->aberration = Eval(aberration, f);
}

FERROX_DESCRIBE(UIAnimationPostEffectAberration) {
    VORN_UIANIMATIONPOSTEFFECTABERRATION_FIELDS(FERROX_RECORD_FIELD)
}

void UIAnimationPostEffectBloom::OnUpdate(float f) {
    auto* s = setting();
    if (!s)
        return;
    // A curve is needed only while its flag is set; Eval raises a null reference for a missing
    // one.
    if (animateBlackThreshold)
        s->blackThreshold = Eval(blackThreshold, f);
    if (animateBlurSpread)
        s->blurSpread = Eval(blurSpread, f);
    if (animateIntensity)
        s->intensity = Eval(intensity, f);
    if (animateSaturationW)
        s->saturation.w = Eval(saturationW, f);
}

FERROX_DESCRIBE(UIAnimationPostEffectBloom) {
    VORN_UIANIMATIONPOSTEFFECTBLOOM_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterPostEffectPlayerClasses(ferrox::Image& image, const char* ns) {
    ferrox::RegisterClass<UIAnimationPostEffect>(image, ns);
    ferrox::RegisterClass<UIAnimationPostEffectAberration>(image, ns);
    ferrox::RegisterClass<UIAnimationPostEffectBloom>(image, ns);
}

} // namespace Vorn::UIAnimation
