// OndraEngine.UI.Toggle and ToggleGroup: an on/off selectable shown by fading its check mark,
// and the group that keeps its toggles mutually exclusive.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/Selectable.h"

namespace OndraEngine::UI {

class ToggleGroup;

enum class ToggleTransition : std::int32_t { None = 0, Fade = 1 };
FERROX_ENUM(ToggleTransition);

class Toggle : public Selectable,
               public EventSystems::IPointerClickHandler,
               public EventSystems::ISubmitHandler,
               public ICanvasElement {
    FERROX_CLASS(Toggle, Selectable)
public:
    // Toggle/ToggleEvent: listeners take the new value.
    class ToggleEvent final : public Events::OndraEventOf<bool> {
        FERROX_CLASS(ToggleEvent, Events::OndraEventOf<bool>)
    public:
        ToggleEvent() = default;
    };

#define ONDRA_TOGGLE_FIELDS(F)                                                                     \
    F(::OndraEngine::UI::ToggleTransition, toggleTransition, ::ferrox::kFieldPublic)               \
    F(ferrox::Ref<::OndraEngine::UI::Graphic>, graphic, ::ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::OndraEngine::UI::ToggleGroup>, m_Group, ::ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::OndraEngine::UI::Toggle::ToggleEvent>, onValueChanged, ::ferrox::kFieldPublic) \
    F(bool, m_IsOn, ::ferrox::kFieldPrivate)
    ONDRA_TOGGLE_FIELDS(FERROX_DECLARE_FIELD)

    Toggle() = default;
    void Ctor();

    bool get_isOn() {
        return m_IsOn;
    }
    void set_isOn(bool value) {
        Set(value, true);
    }
    void Set(bool value) {
        Set(value, true);
    }
    void Set(bool value, bool sendCallback);
    ferrox::Ref<ToggleGroup> get_group() {
        return m_Group;
    }
    void set_group(ToggleGroup* value);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    // Fades the check mark in or out (at once when instant, else over 0.1 s).
    void PlayEffect(bool instant);

    void OnPointerClick(EventSystems::PointerEventData* eventData) override;
    void OnSubmit(EventSystems::BaseEventData* eventData) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // ICanvasElement: nothing to rebuild.
    void Rebuild(CanvasUpdate /*executing*/) override {}
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }

private:
    void InternalToggle();
};

class ToggleGroup : public EventSystems::UIBehaviour {
    FERROX_CLASS(ToggleGroup, EventSystems::UIBehaviour)
public:
    using ToggleList = System::Collections::Generic::List<ferrox::Ref<Toggle>>;
#define ONDRA_TOGGLE_GROUP_FIELDS(F)                                                               \
    F(bool, m_AllowSwitchOff, ::ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::OndraEngine::UI::ToggleGroup::ToggleList>, m_Toggles, ::ferrox::kFieldPrivate)
    ONDRA_TOGGLE_GROUP_FIELDS(FERROX_DECLARE_FIELD)

    ToggleGroup() = default;
    void Ctor() {
        m_Toggles = ToggleList::New();
    }
    bool get_allowSwitchOff() {
        return m_AllowSwitchOff;
    }
    void set_allowSwitchOff(bool value) {
        m_AllowSwitchOff = value;
    }
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Switches every other toggle off; raises an argument error for a toggle not in the group.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn();
    // The toggles that are on, in list order.
    ferrox::Ref<ToggleList> ActiveToggles();
    void SetAllTogglesOff();
    std::int32_t ToggleCount() {
        return m_Toggles->Count();
    }

private:
    void ValidateToggleIsInGroup(Toggle* toggle);
};

} // namespace OndraEngine::UI
