// Turns the widget kit's pointer events on a collider behind the UI (and, while generic
// processing is on, copies of every pointer event) into drag, move, long-tap, click and press
// events for the 3D views. Long taps are timed on the real-time clock: one at the first frame
// 0.6 s after a press that has not moved far, and a late one at release or 1.0 s after the press.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents {

inline constexpr const char* kNguiComponentsNamespace =
    "Vorn.Tarnwick.UIIoC.Common.Views.NguiComponents";

// GetTouchDelta fills the two points so that thisPos minus prevPos is the touch's delta.
struct TouchDelta {
    OndraEngine::Vector2 thisPos;
    OndraEngine::Vector2 prevPos;
};
FERROX_VALUE_TYPE(TouchDelta);

using DragEvent = System::Action<>;
using DragDeltaEvent = System::Action<OndraEngine::Vector2>;
using SingleMoveEvent = System::Action<TouchDelta>;
using DoubleMoveEvent = System::Action<TouchDelta, TouchDelta>;
using LongTapEvent = System::Action<OndraEngine::Vector2, ferrox::Ref<OndraEngine::GameObject>>;
using PressEvent = System::Action<bool, OndraEngine::Vector2, ferrox::Ref<OndraEngine::GameObject>>;

// What the 3D views steer by: drags, one- and two-finger moves, long taps, clicks and presses
// behind (and, with generic processing on, over) the UI.
class IDragEventProvider {
    FERROX_INTERFACE(IDragEventProvider)
public:
    virtual ~IDragEventProvider() = default;
    virtual void add_onDragStarted(ferrox::Ref<DragEvent> h) = 0;
    virtual void remove_onDragStarted(ferrox::Ref<DragEvent> h) = 0;
    // Raised for each drag callback whatever the number of touches, with the kit's delta
    // unchanged, and ahead of the single or double move event.
    virtual void add_onDrag(ferrox::Ref<DragDeltaEvent> h) = 0;
    virtual void remove_onDrag(ferrox::Ref<DragDeltaEvent> h) = 0;
    virtual void add_onDragOver(ferrox::Ref<DragEvent> h) = 0;
    virtual void remove_onDragOver(ferrox::Ref<DragEvent> h) = 0;
    virtual void add_onDragEnded(ferrox::Ref<DragEvent> h) = 0;
    virtual void remove_onDragEnded(ferrox::Ref<DragEvent> h) = 0;
    // Raised only while the touch count is exactly one.
    virtual void add_onSingleMove(ferrox::Ref<SingleMoveEvent> h) = 0;
    virtual void remove_onSingleMove(ferrox::Ref<SingleMoveEvent> h) = 0;
    // Raised only while the touch count is exactly two. The first argument is touch 0 and the
    // second touch 1, so their order does not depend on which one moved.
    virtual void add_onDoubleMove(ferrox::Ref<DoubleMoveEvent> h) = 0;
    virtual void remove_onDoubleMove(ferrox::Ref<DoubleMoveEvent> h) = 0;
    // Carries the touch's position at that moment and the object it pressed. A touch that has
    // moved too far when the limit is reached gets neither this nor the late event.
    virtual void add_onLongTap(ferrox::Ref<LongTapEvent> h) = 0;
    virtual void remove_onLongTap(ferrox::Ref<LongTapEvent> h) = 0;
    // Follows a granted long tap on release or at the late limit, whichever comes first. Both
    // paths then remove the id from the late table, so it is not raised twice.
    virtual void add_onLongTapLate(ferrox::Ref<LongTapEvent> h) = 0;
    virtual void remove_onLongTapLate(ferrox::Ref<LongTapEvent> h) = 0;
    virtual void add_onClick(ferrox::Ref<DragEvent> h) = 0;
    virtual void remove_onClick(ferrox::Ref<DragEvent> h) = 0;
    // Raised for press (true) and release (false). On release it comes after any late long tap.
    virtual void add_onPress(ferrox::Ref<PressEvent> h) = 0;
    virtual void remove_onPress(ferrox::Ref<PressEvent> h) = 0;
    // The provider receives a copy of every pointer event the kit sends (and no longer).
    virtual void EnableGenericEventProcessing() = 0;
    virtual void DisableGenericEventProcessing() = 0;
};

// Expanded once to declare the members and once to record them with the runtime, so a field added
// here lands in both. _touchTimeDict maps the id of a touch waiting for its long tap to its press
// time in seconds; _touchTimeLateDict holds ids whose long tap was granted, with the same press
// time. _touchToRemoveTmp is scratch for Update, which clears it before use. _longTouchMaxDeltaSq
// is a squared distance: 1000 allows a little over 31 units of total movement.
#define VORN_DRAGEVENTPROVIDER_FIELDS(F)                                                           \
    F(ferrox::Ref<TimeTable>, _touchTimeDict, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<TimeTable>, _touchTimeLateDict, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<IdList>, _touchToRemoveTmp, ferrox::kFieldPrivate)                               \
    F(float, _longTouchTime, ferrox::kFieldPrivate)                                                \
    F(float, _longTouchLateTime, ferrox::kFieldPrivate)                                            \
    F(float, _longTouchMaxDeltaSq, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<DragEvent>, onDragStarted, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<DragDeltaEvent>, onDrag, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<DragEvent>, onDragOver, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<DragEvent>, onDragEnded, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<SingleMoveEvent>, onSingleMove, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<DoubleMoveEvent>, onDoubleMove, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<LongTapEvent>, onLongTap, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<LongTapEvent>, onLongTapLate, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<DragEvent>, onClick, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<PressEvent>, onPress, ferrox::kFieldPrivate)

// For a press at 10.0 s held still, a frame at 10.7 s raises onLongTap. A release at 10.8 s then
// raises onLongTapLate followed by onPress; a touch still held gets onLongTapLate from the first
// frame past 11.0 s, and its later release raises onPress alone.
class DragEventProvider final : public OndraEngine::FerroxBehaviour, public IDragEventProvider {
    FERROX_CLASS(DragEventProvider, OndraEngine::FerroxBehaviour)
public:
    using TimeTable = System::Collections::Generic::Dictionary<std::int32_t, float>;
    using IdList = System::Collections::Generic::List<std::int32_t>;
    // The constructor sets just the three limits. Awake makes the tables, and an event without
    // subscribers is null, which the handlers test before invoking it.
    VORN_DRAGEVENTPROVIDER_FIELDS(FERROX_DECLARE_FIELD)

    DragEventProvider()
        : _longTouchTime(0.6f), _longTouchLateTime(1.0f), _longTouchMaxDeltaSq(1000.0f) {}
    void Awake();

// Writes the add and remove overrides for one event. Both store the resulting delegate back in the
// field, so a handler can subscribe or unsubscribe while the event is being raised. Removing null
// leaves the subscribers as they are.
#define VORN_DRAG_EVENT_ACCESSORS(Type, Name)                                                      \
    void add_##Name(ferrox::Ref<Type> h) override {                                                \
        Name = ferrox::corlib::Combine(Name, h);                                                   \
    }                                                                                              \
    void remove_##Name(ferrox::Ref<Type> h) override {                                             \
        if (h)                                                                                     \
            Name = ferrox::corlib::Remove(Name, h);                                                \
    }
    VORN_DRAG_EVENT_ACCESSORS(DragEvent, onDragStarted)
    VORN_DRAG_EVENT_ACCESSORS(DragDeltaEvent, onDrag)
    VORN_DRAG_EVENT_ACCESSORS(DragEvent, onDragOver)
    VORN_DRAG_EVENT_ACCESSORS(DragEvent, onDragEnded)
    VORN_DRAG_EVENT_ACCESSORS(SingleMoveEvent, onSingleMove)
    VORN_DRAG_EVENT_ACCESSORS(DoubleMoveEvent, onDoubleMove)
    VORN_DRAG_EVENT_ACCESSORS(LongTapEvent, onLongTap)
    VORN_DRAG_EVENT_ACCESSORS(LongTapEvent, onLongTapLate)
    VORN_DRAG_EVENT_ACCESSORS(DragEvent, onClick)
    VORN_DRAG_EVENT_ACCESSORS(PressEvent, onPress)
#undef VORN_DRAG_EVENT_ACCESSORS

    // The kit's event handlers, called by name.
    void OnPress(bool pressed);
    void OnClick();
    void OnDragStart();
    void OnDrag(OndraEngine::Vector2 delta);
    void OnDragOver();
    void OnDragEnd();
    void Update();

    void EnableGenericEventProcessing() override;
    void DisableGenericEventProcessing() override;
    // Raises the null-reference error for a missing touch, so OnDrag does not test the touches
    // itself.
    static TouchDelta GetTouchDelta(UICamera::MouseOrTouch* touch);
};

void RegisterDragEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents
