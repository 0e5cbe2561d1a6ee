/*
 * Forwards UI events to configurable callbacks. Each handler is generated by a macro and does
 * nothing but call Execute with its own event type; Execute then walks the delegates list and
 * invokes the callbacks of the entries registered for that type. The descriptions at the end
 * record the constructors, fields, interfaces and methods with the runtime, and must be kept in
 * step with the class declaration.
 */
#include "engine-api/UI/EventTrigger.h"

#include "engine-api/UI/ComponentDeclarations.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::EventSystems {

void TriggerEntry::Ctor() {
    callback = ferrox::New<TriggerEvent>();
    callback->Ctor();
}

// Several entries may carry the same type, and all that match are invoked. A null list means that
// nothing is configured; null entries and entries without a callback are skipped.
void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData) {
    if (delegates == nullptr)
        return;
    // The count is taken once, so entries a callback appends wait for the next event: with three
    // entries at the start, a fourth added by the first callback isn't reached in this walk.
    const std::int32_t count = delegates->Count();
    for (std::int32_t i = 0; i < count && i < delegates->Count(); ++i) {
        ferrox::Ref<TriggerEntry> entry = delegates->get_Item(i);
        if (entry != nullptr && entry->eventID == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

// Pointer and axis records convert implicitly to BaseEventData* in the call to Execute, which
// needs their full definitions, not just forward declarations.
#define ONDRA_TRIGGER_HANDLER(Operation_, Data_, Type_)                                            \
    void EventTrigger::Operation_(Data_* eventData) {                                              \
        Execute(EventTriggerType::Type_, eventData);                                               \
    }
// The last argument is the enumerator and has to fit the operation: a wrong pairing would still
// compile but fire the callbacks of another event.
ONDRA_TRIGGER_HANDLER(OnPointerEnter, PointerEventData, PointerEnter)
ONDRA_TRIGGER_HANDLER(OnPointerExit, PointerEventData, PointerExit)
ONDRA_TRIGGER_HANDLER(OnDrag, PointerEventData, Drag)
ONDRA_TRIGGER_HANDLER(OnDrop, PointerEventData, Drop)
ONDRA_TRIGGER_HANDLER(OnPointerDown, PointerEventData, PointerDown)
ONDRA_TRIGGER_HANDLER(OnPointerUp, PointerEventData, PointerUp)
ONDRA_TRIGGER_HANDLER(OnPointerClick, PointerEventData, PointerClick)
ONDRA_TRIGGER_HANDLER(OnSelect, BaseEventData, Select)
ONDRA_TRIGGER_HANDLER(OnDeselect, BaseEventData, Deselect)
ONDRA_TRIGGER_HANDLER(OnScroll, PointerEventData, Scroll)
ONDRA_TRIGGER_HANDLER(OnMove, AxisEventData, Move)
ONDRA_TRIGGER_HANDLER(OnUpdateSelected, BaseEventData, UpdateSelected)
ONDRA_TRIGGER_HANDLER(OnInitializePotentialDrag, PointerEventData, InitializePotentialDrag)
ONDRA_TRIGGER_HANDLER(OnBeginDrag, PointerEventData, BeginDrag)
ONDRA_TRIGGER_HANDLER(OnEndDrag, PointerEventData, EndDrag)
ONDRA_TRIGGER_HANDLER(OnSubmit, BaseEventData, Submit)
ONDRA_TRIGGER_HANDLER(OnCancel, BaseEventData, Cancel)
#undef ONDRA_TRIGGER_HANDLER

FERROX_DESCRIBE(TriggerEvent) {
    builder.Constructor<&TriggerEvent::Ctor>();
}

// The default event type isn't set by the recorded Ctor but by the C++ constructor, which runs
// first.
FERROX_DESCRIBE(TriggerEntry) {
    ONDRA_TRIGGER_ENTRY_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TriggerEntry::Ctor>();
}

FERROX_DESCRIBE(EventTrigger) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Event Trigger");
    using ferrox::kMethodVirtual;
    ONDRA_EVENT_TRIGGER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IPointerEnterHandler>());
    // This list repeats the seventeen interfaces in the base clause of EventTrigger. The C++ bases
    // don't register themselves here, so a new interface needs a line in both places besides its
    // handler.
    builder.AddInterface(ferrox::ClassOf<IPointerExitHandler>());
    builder.AddInterface(ferrox::ClassOf<IDragHandler>());
    builder.AddInterface(ferrox::ClassOf<IDropHandler>());
    builder.AddInterface(ferrox::ClassOf<IPointerDownHandler>());
    builder.AddInterface(ferrox::ClassOf<IPointerUpHandler>());
    builder.AddInterface(ferrox::ClassOf<IPointerClickHandler>());
    builder.AddInterface(ferrox::ClassOf<ISelectHandler>());
    builder.AddInterface(ferrox::ClassOf<IDeselectHandler>());
    builder.AddInterface(ferrox::ClassOf<IScrollHandler>());
    builder.AddInterface(ferrox::ClassOf<IMoveHandler>());
    builder.AddInterface(ferrox::ClassOf<IUpdateSelectedHandler>());
    builder.AddInterface(ferrox::ClassOf<IInitializePotentialDragHandler>());
    builder.AddInterface(ferrox::ClassOf<IBeginDragHandler>());
    builder.AddInterface(ferrox::ClassOf<IEndDragHandler>());
    builder.AddInterface(ferrox::ClassOf<ISubmitHandler>());
    builder.AddInterface(ferrox::ClassOf<ICancelHandler>());
    // Recorded as virtual, in line with the overrides in the class.
    FERROX_METHOD(builder, OnPointerEnter, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerExit, kMethodVirtual);
    FERROX_METHOD(builder, OnDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnDrop, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerDown, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerUp, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerClick, kMethodVirtual);
    FERROX_METHOD(builder, OnSelect, kMethodVirtual);
    FERROX_METHOD(builder, OnDeselect, kMethodVirtual);
    FERROX_METHOD(builder, OnScroll, kMethodVirtual);
    FERROX_METHOD(builder, OnMove, kMethodVirtual);
    FERROX_METHOD(builder, OnUpdateSelected, kMethodVirtual);
    FERROX_METHOD(builder, OnInitializePotentialDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnBeginDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnEndDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnSubmit, kMethodVirtual);
    FERROX_METHOD(builder, OnCancel, kMethodVirtual);
}

} // namespace OndraEngine::EventSystems
