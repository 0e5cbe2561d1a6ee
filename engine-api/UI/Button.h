// OndraEngine.UI.Button: a selectable that raises its click event when tapped or submitted.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/Selectable.h"

namespace OndraEngine::UI {

class Button : public Selectable,
               public EventSystems::IPointerClickHandler,
               public EventSystems::ISubmitHandler {
    FERROX_CLASS(Button, Selectable)
public:
    // Button/ButtonClickedEvent.
    class ButtonClickedEvent final : public Events::OndraEvent {
        FERROX_CLASS(ButtonClickedEvent, Events::OndraEvent)
    public:
        ButtonClickedEvent() = default;
    };

#define ONDRA_BUTTON_FIELDS(F)                                                                     \
    F(ferrox::Ref<::OndraEngine::UI::Button::ButtonClickedEvent>, m_OnClick,                       \
      ::ferrox::kFieldPrivate)
    ONDRA_BUTTON_FIELDS(FERROX_DECLARE_FIELD)

    Button() = default;
    void Ctor();

    ferrox::Ref<ButtonClickedEvent> get_onClick() {
        return m_OnClick;
    }
    void set_onClick(ButtonClickedEvent* value) {
        m_OnClick = value;
    }
    // Left button only.
    void OnPointerClick(EventSystems::PointerEventData* eventData) override;
    // Clicks, then shows the pressed look for one fade duration of unscaled time.
    void OnSubmit(EventSystems::BaseEventData* eventData) override;

private:
    void Press();
    ferrox::ObjectRef OnFinishSubmit();
};

} // namespace OndraEngine::UI
