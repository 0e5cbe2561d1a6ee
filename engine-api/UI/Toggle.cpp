#include "engine-api/UI/Toggle.h"

#include "engine-api/UI/Graphic.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace OndraEngine::UI {

namespace {

bool GoneToggleObject(OndraEngine::Object* a) {
    return OndraEngine::Object::op_Equality(a, nullptr);
}

std::string ToggleTextOf(OndraEngine::Object* obj) {
    if (obj == nullptr)
        return "Null";
    return ferrox::ToUtf8(obj->ToString().Get());
}

} // namespace

// --- Toggle ---

void Toggle::Ctor() {
    Selectable::Ctor();
    toggleTransition = ToggleTransition::Fade;
    onValueChanged = ferrox::New<ToggleEvent>();
    onValueChanged->Ctor();
}

void Toggle::Set(bool value, bool sendCallback) {
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    if (!GoneToggleObject(m_Group.Get()) && IsActive()) {
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff())) {
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback)
        onValueChanged->Invoke(m_IsOn);
}

void Toggle::set_group(ToggleGroup* value) {
    SetToggleGroup(value, true);
    PlayEffect(true);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue) {
    ferrox::Ref<ToggleGroup> oldGroup = m_Group;
    if (!GoneToggleObject(m_Group.Get()))
        m_Group->UnregisterToggle(this);
    if (setMemberValue)
        m_Group = newGroup;
    if (!GoneToggleObject(m_Group.Get()) && IsActive())
        m_Group->RegisterToggle(this);
    if (!GoneToggleObject(newGroup) &&
        !OndraEngine::Object::op_Equality(newGroup, oldGroup.Get()) && m_IsOn && IsActive())
        m_Group->NotifyToggleOn(this);
}

void Toggle::PlayEffect(bool instant) {
    if (GoneToggleObject(graphic.Get()))
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable())
        return;
    set_isOn(!m_IsOn);
}

void Toggle::OnPointerClick(EventSystems::PointerEventData* eventData) {
    // A script may pass no event: the run time's null-reference error, not a crash.
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(EventSystems::BaseEventData* /*eventData*/) {
    InternalToggle();
}

void Toggle::Start() {
    PlayEffect(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(m_Group.Get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

// --- ToggleGroup ---

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!m_Toggles->Contains(ferrox::Ref<Toggle>(toggle)))
        m_Toggles->Add(ferrox::Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    if (m_Toggles->Contains(ferrox::Ref<Toggle>(toggle)))
        m_Toggles->Remove(ferrox::Ref<Toggle>(toggle));
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle) {
    if (toggle == nullptr || !m_Toggles->Contains(ferrox::Ref<Toggle>(toggle)))
        ferrox::RaiseArgument("Toggle " + ToggleTextOf(toggle) + " is not part of ToggleGroup " +
                              ToggleTextOf(this));
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    ValidateToggleIsInGroup(toggle);
    for (std::int32_t i = 0; i < m_Toggles->Count(); ++i) {
        ferrox::Ref<Toggle> other = m_Toggles->get_Item(i);
        if (other.Get() != toggle)
            other->set_isOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() {
    for (std::int32_t i = 0; i < m_Toggles->Count(); ++i)
        if (m_Toggles->get_Item(i)->get_isOn())
            return true;
    return false;
}

ferrox::Ref<ToggleGroup::ToggleList> ToggleGroup::ActiveToggles() {
    ferrox::Ref<ToggleList> on = ToggleList::New();
    for (std::int32_t i = 0; i < m_Toggles->Count(); ++i)
        if (m_Toggles->get_Item(i)->get_isOn())
            on->Add(m_Toggles->get_Item(i));
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    m_AllowSwitchOff = true;
    for (std::int32_t i = 0; i < m_Toggles->Count(); ++i)
        m_Toggles->get_Item(i)->set_isOn(false);
    m_AllowSwitchOff = oldAllowSwitchOff;
}

FERROX_DESCRIBE(Toggle::ToggleEvent) {
    builder.Constructor<&Toggle::ToggleEvent::Ctor>();
}

FERROX_DESCRIBE(Toggle) {
    using ferrox::kMethodVirtual;
    ONDRA_TOGGLE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Toggle::Ctor>();
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerClickHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::ISubmitHandler>());
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    FERROX_METHOD(builder, get_isOn);
    FERROX_METHOD(builder, set_isOn);
    builder.Def<static_cast<void (Toggle::*)(bool)>(&Toggle::Set)>("Set");
    builder.Def<static_cast<void (Toggle::*)(bool, bool)>(&Toggle::Set)>("Set");
    FERROX_METHOD(builder, get_group);
    FERROX_METHOD(builder, set_group);
    FERROX_METHOD(builder, SetToggleGroup);
    FERROX_METHOD(builder, PlayEffect);
    FERROX_METHOD(builder, OnPointerClick, kMethodVirtual);
    FERROX_METHOD(builder, OnSubmit, kMethodVirtual);
    FERROX_METHOD(builder, Start, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
}

FERROX_DESCRIBE(ToggleGroup) {
    ONDRA_TOGGLE_GROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ToggleGroup::Ctor>();
    FERROX_METHOD(builder, get_allowSwitchOff);
    FERROX_METHOD(builder, set_allowSwitchOff);
    FERROX_METHOD(builder, RegisterToggle);
    FERROX_METHOD(builder, UnregisterToggle);
    FERROX_METHOD(builder, NotifyToggleOn);
    FERROX_METHOD(builder, AnyTogglesOn);
    FERROX_METHOD(builder, ActiveToggles);
    FERROX_METHOD(builder, SetAllTogglesOff);
}

} // namespace OndraEngine::UI
