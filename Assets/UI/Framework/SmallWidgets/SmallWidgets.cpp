/*
 * Implements small UI components: progress bars, animated number plates, button and toggle looks,
 * and materials that follow a button's state. The widgets are independent of each other, apart
 * from the label that builds on the floating plate and the control records that the material
 * switcher owns. Some advance a stored target by frame time in Update, others redraw when a setter
 * or a subscribed event calls them. Components that subscribe to events also unsubscribe, on
 * disable or on destroy. The describe blocks list fields and methods for the runtime, and the
 * registration function at the end adds the classes to an image under their managed names.
 */
#include "UI/Framework/SmallWidgets/SmallWidgets.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Common::Views {

// --- FollowingProgressBar

FERROX_DESCRIBE(FollowingProgressBar) {
    VORN_FOLLOWINGPROGRESSBAR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetValue);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Pursue);
}

// One layer jumps to the new value and the other catches up in Update. From 0.5 to 0.8 the bottom
// layer jumps to 0.8 and the top one follows; from 0.5 to 0.2 the top jumps and the bottom trails
// behind.
void FollowingProgressBar::SetValue(float value, bool immediately) {
    if (immediately) {
        TopLayer->set_value(value);
        BottomLayer->set_value(value);
        // The speeds can keep their old values here: once a layer sits on its target, Pursue
        // returns it unchanged.
        _targetTopValue = _targetBottomValue = value;
        return;
    }
    if (value > TopLayer->get_value())
        BottomLayer->set_value(value);
    else if (value < TopLayer->get_value())
        TopLayer->set_value(value);
    const float seconds = FollowSeconds;
    // Measured after the jump, so the layer that jumped gets speed 0 and the other covers its
    // remaining distance in FollowSeconds. With 0.3 to go and 2 seconds, the speed is 0.15 per
    // second. Calling again with the same value during a chase restarts that time from the
    // distance left.
    _speedTop = std::fabs(TopLayer->get_value() - value) / seconds;
    _speedBottom = std::fabs(BottomLayer->get_value() - value) / seconds;
    _targetTopValue = _targetBottomValue = value;
}

void FollowingProgressBar::Update() {
    const float delta = OndraEngine::Time::get_deltaTime();
    TopLayer->set_value(Pursue(TopLayer->get_value(), _targetTopValue, delta * _speedTop));
    BottomLayer->set_value(
        Pursue(BottomLayer->get_value(), _targetBottomValue, delta * _speedBottom));
}

// Moves by at most step and never past the target: from 0.5 toward 0.8, a step of 0.1 gives 0.6,
// while a step of 0.4 would reach 0.9 and is cut to 0.8. This keeps a long frame from making the
// bar swing around its target.
float FollowingProgressBar::Pursue(float current, float target, float step) {
    if (current == target)
        return current;
    const float next = current + step * (target - current > 0.0f ? 1.0f : -1.0f);
    return target > current ? std::min(next, target) : std::max(next, target);
}

// --- RoundProgressBar

FERROX_DESCRIBE(RoundProgressBar) {
    VORN_ROUNDPROGRESSBAR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Min);
    FERROX_METHOD(builder, set_Min);
    FERROX_METHOD(builder, get_Max);
    FERROX_METHOD(builder, set_Max);
    FERROX_METHOD(builder, get_Value);
    FERROX_METHOD(builder, set_Value);
    FERROX_METHOD(builder, get_Value2);
    FERROX_METHOD(builder, set_Value2);
    using Three = void (RoundProgressBar::*)(std::int32_t, std::int32_t, std::int32_t);
    using Four = void (RoundProgressBar::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);
    // SetValues is overloaded, so a bare member pointer would be ambiguous; the casts pick each
    // overload, and both are described under the same name.
    builder.Def<static_cast<Three>(&RoundProgressBar::SetValues)>("SetValues");
    builder.Def<static_cast<Four>(&RoundProgressBar::SetValues)>("SetValues");
    FERROX_METHOD(builder, UpdateSelf);
}

// Leaves _value2 as it was, so a second sprite is redrawn with the earlier value against the new
// range.
void RoundProgressBar::SetValues(std::int32_t min, std::int32_t max, std::int32_t value) {
    _min = min, _max = max, _value = value;
    UpdateSelf();
}

void RoundProgressBar::SetValues(std::int32_t min, std::int32_t max, std::int32_t value,
                                 std::int32_t value2) {
    // All the fields are stored before the single redraw, so no mixture of old and new range is
    // ever drawn.
    _min = min, _max = max, _value = value, _value2 = value2;
    UpdateSelf();
}

void RoundProgressBar::UpdateSelf() {
    // Each bound is converted before subtracting, so widely spaced integers cannot overflow. _max
    // has to differ from _min because the range is the divisor. With 10 to 60 and a value of 35,
    // the fill is 25 / 50 = 0.5.
    const float range = static_cast<float>(_max) - static_cast<float>(_min);
    ProgressSprite->set_fillAmount((static_cast<float>(_value) - static_cast<float>(_min)) / range);
    // The second sprite and the labels are optional, whereas ProgressSprite is required. _value2
    // is measured from _min as well, not from _value: 45 in the range 10 to 60 fills 0.7.
    if (OndraEngine::IsAlive(ProgressSprite2))
        ProgressSprite2->set_fillAmount((static_cast<float>(_value2) - static_cast<float>(_min)) /
                                        range);
    if (OndraEngine::IsAlive(LabelValue))
        LabelValue->set_nonLocalizedText(ferrox::NewString(std::to_string(_value)));
    if (OndraEngine::IsAlive(LabelValue2))
        LabelValue2->set_nonLocalizedText(ferrox::NewString("+" + std::to_string(_value2)));
    if (OndraEngine::IsAlive(LabelMax))
        LabelMax->set_nonLocalizedText(ferrox::NewString(std::to_string(_max)));
}

// --- FloatingInfoPlate

FERROX_DESCRIBE(FloatingInfoPlate) {
    VORN_FLOATINGINFOPLATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Update, ferrox::kMethodVirtual);
    // Described as virtual because set_CurrentValue and Start call it to refresh the display, and
    // FloatingInfoLabel supplies its own version.
    FERROX_METHOD(builder, OnChange, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_FollowingValue);
    FERROX_METHOD(builder, set_FollowingValue);
    FERROX_METHOD(builder, get_CurrentValue);
    FERROX_METHOD(builder, set_CurrentValue);
    FERROX_METHOD(builder, UpdateSmoothly);
}

// Nearly equal values are dropped without being stored, so OnChange, which may rebuild text, does
// not run on frames where nothing moved.
void FloatingInfoPlate::set_CurrentValue(float v) {
    if (OndraEngine::Mathf::Approximately(v, _currentValue))
        return;
    _currentValue = v;
    OnChange();
}

// Shows the initial value, which set_CurrentValue would not announce as long as it does not
// change.
void FloatingInfoPlate::Start() {
    OnChange();
}

void FloatingInfoPlate::Update() {
    switch (FollowType) {
    case FloatingType::Smoothly:
        UpdateSmoothly(OndraEngine::Time::get_deltaTime());
        break;
    case FloatingType::Immediately:
        set_CurrentValue(_followingValue);
        break;
    case FloatingType::NoChanges:
        break;
    }
}

// Eases the shown value toward _followingValue over CHANGE_DELAY. _lastChangeDelay holds the time
// left and is empty when no animation runs.
void FloatingInfoPlate::UpdateSmoothly(float deltaTime) {
    // A new target restarts the full delay from the value shown now, so a change in mid-animation
    // continues without a jump.
    if (!OndraEngine::Mathf::Approximately(_followingValue, _lastFollowingValue)) {
        _lastFollowingValue = _followingValue;
        _lastCurrentOnChange = _currentValue;
        _lastChangeDelay = CHANGE_DELAY;
    }
    if (!_lastChangeDelay)
        return;
    *_lastChangeDelay -= deltaTime;
    // The last frame usually takes the time below zero; clamping makes p end at exactly 1 instead
    // of running past the end of the curve.
    const float d = std::clamp(*_lastChangeDelay, 0.0f, CHANGE_DELAY);
    const float p = 1.0f - d / CHANGE_DELAY;
    constexpr float half = std::numbers::pi_v<float> / 2.0f;
    // The nested sines keep 0 at 0 and 1 at 1 but rise steeply at first: p = 0.5 already gives
    // about 0.987. Going from 100 to 200, the plate shows about 198.7 at half time and creeps over
    // the rest.
    const float c = std::sin(half * std::sin(half * std::sin(half * p)));
    set_CurrentValue(c * _followingValue + (1.0f - c) * _lastCurrentOnChange);
    // Cleared after the final value has been set; from then on the method returns early until the
    // target changes again.
    if (*_lastChangeDelay <= 0.0f)
        _lastChangeDelay.reset();
}

FERROX_DESCRIBE(FloatingInfoLabel) {
    VORN_FLOATINGINFOLABEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnChange, ferrox::kMethodVirtual);
}

void FloatingInfoLabel::OnChange() {
    // Looked up on each change rather than kept, and used unchecked, so the label's object must
    // carry this component. "N0" prints grouped digits without decimals.
    ferrox::Ref<Localization::LabelLocalization> text =
        InfoLabel->get_gameObject()->GetComponent<Localization::LabelLocalization>();
    text->set_nonLocalizedText(
        ferrox::NewString(ferrox::corlib::NumberToString<float>(get_CurrentValue(), "N0")));
}

// --- MainBarButton

FERROX_DESCRIBE(MainBarButton) {
    VORN_MAINBARBUTTON_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, SetSelected);
}

// Sets the text colour, swaps the two sprite objects so that exactly one is active, and picks the
// on or off image from the button's sprite family.
void MainBarButton::SetSelected(bool selected) {
    Label->set_color(selected
                         ? OndraEngine::Color(249.0f / 255.0f, 197.0f / 255.0f, 5.0f / 255.0f, 1.0f)
                         : OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    SpriteNormal->get_gameObject()->SetActive(!selected);
    SpriteSelected->get_gameObject()->SetActive(selected);
    // The family is read once, before the sprite name is first overwritten below, and then kept;
    // later the name may be the "on" one and would no longer match. Any other name at the first
    // call, or none, selects the nav02 family.
    if (!is01) {
        ferrox::Ref<System::String> name = ButtonSprite->get_spriteName();
        is01 = name && ferrox::ToUtf8(name.Get()) == "ui_btn_nav01_off";
    }
    const char* sprite = *is01 ? (selected ? "ui_btn_nav01_on" : "ui_btn_nav01_off")
                               : (selected ? "ui_btn_nav02_on" : "ui_btn_nav02_off");
    ButtonSprite->set_spriteName(ferrox::NewString(sprite));
}

// --- ToggleExtension

FERROX_DESCRIBE(ToggleExtension) {
    VORN_TOGGLEEXTENSION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, HandleToggle);
}

// The toggle is fetched again at each enable. The handler is then called directly, because the
// toggle may have changed while this component was disabled and no event will arrive for that.
void ToggleExtension::OnEnable() {
    _toggle = get_gameObject()->GetComponent<UIToggle>();
    _toggle->add_onStateChanged(UIToggleStateChanged::Create<&ToggleExtension::HandleToggle>(
        ferrox::Ref<ToggleExtension>(this)));
    HandleToggle(_toggle);
}

// Undoes the subscription with a delegate built from the same object and method. The toggle may
// have been destroyed earlier, hence the check.
void ToggleExtension::OnDisable() {
    if (OndraEngine::IsAlive(_toggle))
        _toggle->remove_onStateChanged(UIToggleStateChanged::Create<&ToggleExtension::HandleToggle>(
            ferrox::Ref<ToggleExtension>(this)));
}

void ToggleExtension::HandleToggle(ferrox::Ref<UIToggle> toggle) {
    Label->set_color(toggle->get_value() ? ActiveColor : InactiveColor);
}

FERROX_DESCRIBE(ParticleEffectDepth) {}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views

// --- AlternateMaterial

FERROX_DESCRIBE(AlternateMaterialControlInfo) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_ALTERNATEMATERIALCONTROLINFO_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
}

// Gives null both when control is empty and when the component does not implement the interface;
// callers have to test for it.
Vorn::UIAnimation::IOverridableMaterial* AlternateMaterialControlInfo::Control() const {
    return dynamic_cast<Vorn::UIAnimation::IOverridableMaterial*>(control.Get());
}

// May return null, which means that no material was set for that state. A value outside the four
// states raises.
ferrox::Ref<OndraEngine::Material>
AlternateMaterialControlInfo::ForState(UIButtonColor::State state) {
    switch (state) {
    case UIButtonColor::State::Normal:
        return normalMaterial;
    case UIButtonColor::State::Hover:
        return hoverMaterial;
    case UIButtonColor::State::Pressed:
        return pressedMaterial;
    case UIButtonColor::State::Disabled:
        return disabledMaterial;
    }
    ferrox::Throw<System::NotImplementedException>("Unknown state");
}

// Destroys the four copies, which belong to this record. initialMaterial is left alone because it
// came from the control. Clearing the references makes a second call do nothing.
void AlternateMaterialControlInfo::Dispose() {
    for (ferrox::Ref<OndraEngine::Material>* copy :
         {&normalMaterial, &hoverMaterial, &pressedMaterial, &disabledMaterial}) {
        if (OndraEngine::IsAlive(*copy))
            OndraEngine::Object::Destroy(copy->Get());
        *copy = nullptr;
    }
}

FERROX_DESCRIBE(AlternateMaterial) {
    VORN_ALTERNATEMATERIAL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, RebindButton);
    FERROX_METHOD(builder, HandleButtonStateChanged);
    FERROX_METHOD(builder, OnDestroy);
}

namespace {

// Copies keep the shared source material untouched when a control's texture is written into them
// later. A null result is meaningful: the control then falls back to its initial material.
ferrox::Ref<OndraEngine::Material> CopyOrNone(const ferrox::Ref<OndraEngine::Material>& source) {
    if (!OndraEngine::IsAlive(source))
        return nullptr;
    auto copy = ferrox::New<OndraEngine::Material>();
    copy->CtorWithMaterial(source.Get());
    return copy;
}

} // namespace

void AlternateMaterial::Start() {
    const std::int32_t count = controls ? controls.Length() : 0;
    // Kept in the field from the beginning, so if a later element raises, OnDestroy can still
    // dispose the records already made.
    _controls = ferrox::ArrayRef<ferrox::Ref<AlternateMaterialControlInfo>>::New(count);
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<OndraEngine::FerroxBehaviour> element = controls[i];
        if (!OndraEngine::IsAlive(element))
            ferrox::RaiseNullReference();
        auto* overridable = dynamic_cast<Vorn::UIAnimation::IOverridableMaterial*>(element.Get());
        if (overridable == nullptr)
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        auto info = ferrox::New<AlternateMaterialControlInfo>();
        info->control = element;
        // Taken before any override is applied, so it is the material the control can be returned
        // to.
        info->initialMaterial = overridable->get_dynamicMaterial();
        // Copies are made per control, since controls can draw different textures: three controls
        // with two materials set give six copies.
        info->normalMaterial = CopyOrNone(normalMaterial);
        info->hoverMaterial = CopyOrNone(hoverMaterial);
        info->pressedMaterial = CopyOrNone(pressedMaterial);
        info->disabledMaterial = CopyOrNone(disabledMaterial);
        _controls[i] = info;
    }
    RebindButton();
}

// Has to be called after button is changed, as the subscription stays with _boundButton until
// then. Removing before adding means a call with the same button leaves one subscription, not two.
// A missing button raises after the old one has been released.
void AlternateMaterial::RebindButton() {
    auto handler = UIButtonColorStateChanged::Create<&AlternateMaterial::HandleButtonStateChanged>(
        ferrox::Ref<AlternateMaterial>(this));
    if (OndraEngine::IsAlive(_boundButton))
        _boundButton->remove_OnStateChanged(handler);
    _boundButton = button;
    if (!OndraEngine::IsAlive(_boundButton))
        ferrox::RaiseNullReference();
    _boundButton->add_OnStateChanged(handler);
}

void AlternateMaterial::HandleButtonStateChanged(ferrox::Ref<UIButtonColor> buttonColor) {
    if (!OndraEngine::IsAlive(buttonColor))
        ferrox::RaiseNullReference();
    const UIButtonColor::State state = buttonColor->get_state();
    const std::int32_t count = _controls ? _controls.Length() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<AlternateMaterialControlInfo> info = _controls[i];
        Vorn::UIAnimation::IOverridableMaterial* control = info ? info->Control() : nullptr;
        if (control == nullptr || !OndraEngine::IsAlive(info->control))
            ferrox::RaiseNullReference();
        ferrox::Ref<OndraEngine::Material> copy = info->ForState(state);
        // Tests for null, the mark left by CopyOrNone for a state without a material.
        if (!copy) {
            control->set_overrideMaterial(info->initialMaterial);
            continue;
        }
        // The copy was made from the configured material, so it must take over the texture the
        // control draws now before it replaces that material. If nothing is being drawn, the
        // control's override stays as it is.
        ferrox::Ref<OndraEngine::Material> drawn = control->get_dynamicMaterial();
        if (!OndraEngine::IsAlive(drawn))
            continue;
        ferrox::Ref<OndraEngine::Texture> texture = drawn->get_mainTexture();
        if (copy->get_mainTexture().Get() != texture.Get())
            copy->set_mainTexture(texture.Get());
        control->set_overrideMaterial(copy);
    }
}

// Disposes the material copies and then unsubscribes from _boundButton rather than button, because
// button may have been reassigned since the last rebind.
void AlternateMaterial::OnDestroy() {
    const std::int32_t count = _controls ? _controls.Length() : 0;
    for (std::int32_t i = 0; i < count; ++i)
        if (ferrox::Ref<AlternateMaterialControlInfo> info = _controls[i])
            info->Dispose();
    if (OndraEngine::IsAlive(_boundButton))
        _boundButton->remove_OnStateChanged(
            UIButtonColorStateChanged::Create<&AlternateMaterial::HandleButtonStateChanged>(
                ferrox::Ref<AlternateMaterial>(this)));
}

namespace Vorn::Tarnwick::UIIoC::Common::Views {

// The namespace strings differ on purpose per class and are part of the name under which the
// runtime knows it, so they must stay as they are even though the C++ classes share a namespace.
void RegisterSmallWidgetClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<FloatingType>(image, kSmallWidgetsNamespace);
    ferrox::RegisterClass<FollowingProgressBar>(image, "");
    ferrox::RegisterClass<RoundProgressBar>(image, kSmallWidgetsNamespace);
    ferrox::RegisterClass<FloatingInfoPlate>(image, kSmallWidgetsNamespace);
    ferrox::RegisterClass<FloatingInfoLabel>(image, kSmallWidgetsNamespace);
    ferrox::RegisterClass<MainBarButton>(image, "");
    ferrox::RegisterClass<ToggleExtension>(image, "Assets.UIIoC.Common.Views.NguiComponents");
    ferrox::RegisterClass<ParticleEffectDepth>(image, "");
    // The explicit name marks a class nested in AlternateMaterial, which the flat C++ name does
    // not express.
    ferrox::RegisterClass<AlternateMaterialControlInfo>(image, "", "AlternateMaterial/ControlInfo");
    ferrox::RegisterClass<AlternateMaterial>(image, "");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views
