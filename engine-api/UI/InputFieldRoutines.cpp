// The input field's coroutines, apart from its other code: Clang 14 cannot give coroutines the
// fuzzers' coverage, and the rest of the field is built with it (see CMakeLists.txt).
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "engine-api/UI/InputField.h"
#include "ferrox/corlib/System/Collections/Iterator.h"

namespace OndraEngine::UI {

namespace {

// Shows the caret at once, then follows the blink phase each frame while editing lasts.
ferrox::corlib::IteratorTask CaretBlink(ferrox::Ref<InputField> field) {
    field->m_CaretVisible = true;
    co_yield nullptr;
    while (field->CaretBlinkStep())
        co_yield nullptr;
    field->m_BlinkCoroutine = nullptr;
}

// Drag-scrolls the selection while the pointer stays outside the text rect.
ferrox::corlib::IteratorTask
MouseDragOutsideRect(ferrox::Ref<InputField> field,
                     ferrox::Ref<EventSystems::PointerEventData> eventData) {
    while (field->DragOutsideStep(eventData.Get()))
        co_yield WaitForSeconds::New(field->get_multiLine() ? InputField::kVScrollSpeed
                                                            : InputField::kHScrollSpeed);
    field->m_DragCoroutine = nullptr;
}

} // namespace

ferrox::Ref<System::Object> InputField::CaretBlinkRoutine(InputField* field) {
    return CaretBlink(ferrox::Ref<InputField>(field));
}

ferrox::Ref<System::Object>
InputField::DragOutsideRoutine(InputField* field, EventSystems::PointerEventData* eventData) {
    return MouseDragOutsideRect(ferrox::Ref<InputField>(field),
                                ferrox::Ref<EventSystems::PointerEventData>(eventData));
}

} // namespace OndraEngine::UI
