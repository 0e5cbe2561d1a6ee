/*
 * Raises the click event for a left click or a submit, both through Press, which ignores an
 * inactive or non-interactable button. A submit has no pointer release to end the pressed look, so
 * a coroutine holds it for the fade duration and then returns the button to its current selection
 * state.
 */
#include "engine-api/UI/Button.h"

#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace OndraEngine::UI {

namespace {

// Waits by summing unscaled frame times, so a time scale of zero does not stall it. With a fade of
// 0.1 and frames of 0.04 it yields three times, at 0.04, 0.08 and 0.12; a zero fade yields none.
// The selection state is read after the wait, so changes made meanwhile count.
ferrox::corlib::IteratorTask FinishSubmit(ferrox::Ref<Button> button, float fadeTime) {
    float elapsed = 0.0f;
    while (elapsed < fadeTime) {
        elapsed += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    button->DoStateTransition(button->get_currentSelectionState(), false);
}

} // namespace

void Button::Ctor() {
    Selectable::Ctor();
    m_OnClick = ferrox::New<ButtonClickedEvent>();
    m_OnClick->Ctor();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::OnPointerClick(EventSystems::PointerEventData* eventData) {
    // A script may pass no event: the run time's null-reference error, not a crash.
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(EventSystems::BaseEventData* /*eventData*/) {
    Press();
    // Checked again because a click handler run by Press may have disabled the button.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit().Get());
}

ferrox::ObjectRef Button::OnFinishSubmit() {
    return FinishSubmit(ferrox::Ref<Button>(this), get_colors().m_FadeDuration);
}

FERROX_DESCRIBE(Button::ButtonClickedEvent) {
    builder.Constructor<&Events::OndraEvent::Ctor>();
}

FERROX_DESCRIBE(Button) {
    using ferrox::kMethodVirtual;
    ONDRA_BUTTON_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Button::Ctor>();
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerClickHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::ISubmitHandler>());
    FERROX_METHOD(builder, get_onClick);
    FERROX_METHOD(builder, set_onClick);
    FERROX_METHOD(builder, OnPointerClick, kMethodVirtual);
    FERROX_METHOD(builder, OnSubmit, kMethodVirtual);
}

} // namespace OndraEngine::UI
