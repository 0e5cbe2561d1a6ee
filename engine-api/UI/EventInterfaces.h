// The UI event handler interfaces (OndraEngine.EventSystems): a component receives an event by
// implementing the interface of its kind. All derive virtually from the empty marker
// IEventSystemHandler, so one component may implement many and still be one handler.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace OndraEngine::EventSystems {

// Forward declarations are enough because the handlers take these records by pointer; an
// implementer that reads a record's members needs its full definition.
class BaseEventData;
class AxisEventData;
class PointerEventData;

class IEventSystemHandler {
    FERROX_INTERFACE(IEventSystemHandler)
public:
    // Virtual, so that deleting a component through a handler pointer runs the component's own
    // destructor.
    virtual ~IEventSystemHandler() = default;
};

// The virtual base keeps the conversion to IEventSystemHandler unambiguous: EventTrigger
// implements seventeen of these interfaces and with plain inheritance would hold seventeen copies
// of the marker. The price is that going from IEventSystemHandler back down to one interface takes
// a dynamic_cast, since static_cast can't leave a virtual base.
#define ONDRA_EVENT_HANDLER(Interface_, Operation_, Data_)                                         \
    class Interface_ : public virtual IEventSystemHandler {                                        \
        FERROX_INTERFACE(Interface_)                                                               \
    public:                                                                                        \
        virtual void Operation_(Data_* eventData) = 0;                                             \
    };
// The third argument fixes the record a handler gets; this line yields IPointerEnterHandler with
// the pure virtual OnPointerEnter(PointerEventData*).
ONDRA_EVENT_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ONDRA_EVENT_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
ONDRA_EVENT_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
ONDRA_EVENT_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
ONDRA_EVENT_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
ONDRA_EVENT_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ONDRA_EVENT_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
ONDRA_EVENT_HANDLER(IDragHandler, OnDrag, PointerEventData)
ONDRA_EVENT_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
ONDRA_EVENT_HANDLER(IDropHandler, OnDrop, PointerEventData)
ONDRA_EVENT_HANDLER(IScrollHandler, OnScroll, PointerEventData)
ONDRA_EVENT_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ONDRA_EVENT_HANDLER(ISelectHandler, OnSelect, BaseEventData)
ONDRA_EVENT_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
ONDRA_EVENT_HANDLER(IMoveHandler, OnMove, AxisEventData)
ONDRA_EVENT_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
ONDRA_EVENT_HANDLER(ICancelHandler, OnCancel, BaseEventData)
#undef ONDRA_EVENT_HANDLER

} // namespace OndraEngine::EventSystems
