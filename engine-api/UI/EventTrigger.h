// OndraEngine.EventSystems.EventTrigger: receives every UI event of its object and forwards each
// to the callbacks configured for that kind of event.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventInterfaces.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine::EventSystems {

// The values are written out and run from 0 to 16, one for each handler of EventTrigger. They are
// the numeric form of TriggerEntry::eventID, so a new kind belongs at the end with the next
// number; renumbering would make a stored 4 mean something other than PointerClick.
enum class EventTriggerType : std::int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};
FERROX_ENUM(EventTriggerType);

// EventTrigger/TriggerEvent: listeners take the event's record.
class TriggerEvent final : public Events::OndraEventOf<BaseEventData*> {
    // Listeners get the base type whatever the event: for a drag the argument points to a
    // PointerEventData, and a listener has to cast down to read pointer members.
    FERROX_CLASS(TriggerEvent, Events::OndraEventOf<BaseEventData*>)
public:
    TriggerEvent() = default;
};

// EventTrigger/Entry.
class TriggerEntry final : public System::Object {
    // Pairs one event type with one callback. A fresh entry reacts to PointerClick until eventID
    // is changed.
    FERROX_CLASS(TriggerEntry, System::Object)
public:
// Expanded twice with different arguments: here to declare the members, and in the class
// description to record them. A field added to this list reaches both.
#define ONDRA_TRIGGER_ENTRY_FIELDS(F)                                                              \
    F(::OndraEngine::EventSystems::EventTriggerType, eventID, ::ferrox::kFieldPublic)              \
    F(ferrox::Ref<::OndraEngine::EventSystems::TriggerEvent>, callback, ::ferrox::kFieldPublic)
    ONDRA_TRIGGER_ENTRY_FIELDS(FERROX_DECLARE_FIELD)

    TriggerEntry() : eventID(EventTriggerType::PointerClick) {}
    // A new empty callback.
    void Ctor();
};

// An object carrying this component counts as a handler for all seventeen events, even those
// without an entry in delegates; such an event is received and simply invokes nothing.
class EventTrigger : public FerroxBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IDragHandler,
                     public IDropHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IScrollHandler,
                     public IMoveHandler,
                     public IUpdateSelectedHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IEndDragHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    // Names FerroxBehaviour as the only base class; the interfaces are recorded separately in the
    // class description.
    FERROX_CLASS(EventTrigger, FerroxBehaviour)
public:
    // The script names of the two nested types.
    using Entry = TriggerEntry;
    using TriggerEvent = EventSystems::TriggerEvent;
    using EntryList = System::Collections::Generic::List<ferrox::Ref<TriggerEntry>>;
// No constructor here creates the list, so it may be null until someone assigns one; code that
// adds entries must allow for that, as Execute does.
#define ONDRA_EVENT_TRIGGER_FIELDS(F)                                                              \
    F(ferrox::Ref<::OndraEngine::EventSystems::EventTrigger::EntryList>, delegates,                \
      ::ferrox::kFieldPublic)
    ONDRA_EVENT_TRIGGER_FIELDS(FERROX_DECLARE_FIELD)

    EventTrigger() = default;

    // The handlers stay virtual, so a derived class can react in code instead. An override that
    // doesn't call the base version keeps the configured callbacks for that event from running.
    void OnPointerEnter(PointerEventData* eventData) override;
    void OnPointerExit(PointerEventData* eventData) override;
    void OnDrag(PointerEventData* eventData) override;
    void OnDrop(PointerEventData* eventData) override;
    void OnPointerDown(PointerEventData* eventData) override;
    void OnPointerUp(PointerEventData* eventData) override;
    void OnPointerClick(PointerEventData* eventData) override;
    void OnSelect(BaseEventData* eventData) override;
    void OnDeselect(BaseEventData* eventData) override;
    void OnScroll(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    void OnUpdateSelected(BaseEventData* eventData) override;
    void OnInitializePotentialDrag(PointerEventData* eventData) override;
    void OnBeginDrag(PointerEventData* eventData) override;
    void OnEndDrag(PointerEventData* eventData) override;
    void OnSubmit(BaseEventData* eventData) override;
    void OnCancel(BaseEventData* eventData) override;

private:
    // Every entry of the type, in list order; each step bounded by the current count, so a
    // callback that removes entries ends the walk early instead of reading past the list.
    void Execute(EventTriggerType id, BaseEventData* eventData);
};

} // namespace OndraEngine::EventSystems
