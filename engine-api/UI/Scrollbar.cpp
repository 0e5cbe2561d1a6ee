/*
 * Turns pointer, move-event and property input into a clamped, optionally stepped value, and draws
 * that value by moving the handle's anchors inside its parent rectangle. Dragging goes through
 * UpdateDrag and a held press through ClickRepeat; both end in Set, which stores the raw value,
 * refreshes the handle and invokes the listeners. A press and the repeat routine share
 * isPointerDownAndNotDragging: pressing sets it, and a drag or a release clears it, which ends the
 * routine. The container reference must be refreshed by UpdateCachedReferences before
 * UpdateVisuals can place a new handle.
 */
#include "engine-api/UI/Scrollbar.h"

#include "engine-api/Behaviours/WaitForEndOfFrame.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/UI/AxisControl.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI {

namespace {

// Uses the engine's own equality instead of a pointer test, so the engine decides what counts as
// missing.
bool ScrollbarMissing(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

// Pages once per frame, after the frame was drawn, while the press is held off the handle.
ferrox::corlib::IteratorTask ClickRepeat(ferrox::Ref<Scrollbar> scrollbar,
                                         ferrox::Ref<EventSystems::PointerEventData> eventData) {
    // Both references are taken by value, so the coroutine frame keeps its own copies across the
    // yields. The first step runs before the first wait, so a press pages once without waiting for
    // a frame end.
    while (scrollbar->ClickRepeatStep(eventData.Get()))
        co_yield ferrox::New<WaitForEndOfFrame>();
    // Ending here is the stop: the routine is done with nothing left to run.
    scrollbar->m_PointerDownRepeat = nullptr;
}

} // namespace

void Scrollbar::Ctor() {
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_Value = 1.0f;
    m_Size = 0.2f;
    m_NumberOfSteps = 0;
    m_OnValueChanged = ferrox::New<ScrollEvent>();
    m_OnValueChanged->Ctor();
    m_Offset = Vector2(0.0f, 0.0f);
}

void Scrollbar::set_handleRect(RectTransform* value) {
    // The container is the new handle's parent, so it has to be looked up before the anchors are
    // written.
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Scrollbar::set_direction(Direction value) {
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

float Scrollbar::get_value() {
    if (m_NumberOfSteps < 2)
        return m_Value;
    // With 5 steps there are 4 intervals: a stored 0.3 becomes 1.2, rounds to 1 and is answered as
    // 0.25. Fewer than 2 steps never get here, which also keeps the divisor from being zero.
    const auto intervals = static_cast<float>(m_NumberOfSteps - 1);
    return Mathf::Round(m_Value * intervals) / intervals;
}

void Scrollbar::set_size(float value) {
    // Clamped before the comparison, so setting 1.5 on a size that is already 1 counts as no
    // change.
    if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(std::int32_t value) {
    if (SetPropertyUtility::SetStruct(m_NumberOfSteps, value)) {
        // Passing the stored value through Set again reports a value moved by the new steps: a raw
        // 0.3 under 5 steps reports 0.25. Set returns early when the raw value already sits on a
        // step, hence the separate refresh below.
        Set(m_Value, true);
        UpdateVisuals();
    }
}

void Scrollbar::Set(float input, bool sendCallback) {
    const float currentValue = m_Value;
    // The raw clamped input is stored even when it lies between steps; only get_value rounds. With
    // 5 steps, going from 0.25 to 0.3 stores 0.3 but returns below, because the stepped value is
    // still 0.25.
    m_Value = Mathf::Clamp01(input);
    // The raw stored value is compared with the stepped one on purpose: setting a value that
    // snaps to a step reports again until the raw value sits on the step.
    const float stepped = get_value();
    if (currentValue == stepped)
        return;
    // The handle is moved before listeners run, so they find it already at the new value.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(stepped);
}

void Scrollbar::UpdateCachedReferences() {
    // Leaves a container only when both the handle and its parent exist. UpdateVisuals and the
    // drag code test just the container and rely on this.
    if (!ScrollbarMissing(m_HandleRect.Get())) {
        ferrox::Ref<Transform> parent = m_HandleRect->get_parent();
        m_ContainerRect =
            ScrollbarMissing(parent.Get()) ? nullptr : parent->GetComponent<RectTransform>();
    } else {
        m_ContainerRect = nullptr;
    }
}

void Scrollbar::UpdateVisuals() {
    // Cleared before the early return, so a scrollbar that has lost its container stops driving
    // the old handle.
    m_Tracker.Clear();
    if (ScrollbarMissing(m_ContainerRect.Get()))
        return;
    m_Tracker.Add(this, m_HandleRect.Get(), DrivenTransformProperties::Anchors);
    // The axis number doubles as the vector component: 0 is x and 1 is y. The other component
    // keeps 0 to 1, so the handle fills the track crosswise.
    const auto axis = static_cast<std::int32_t>(get_axis());
    Vector2 anchorMin(0.0f, 0.0f);
    Vector2 anchorMax(1.0f, 1.0f);
    // Only the part of the track not covered by the handle is available for travel. Value 0.5 with
    // size 0.2 gives 0.4, so the anchors run from 0.4 to 0.6.
    const float movement = get_value() * (1.0f - m_Size);
    if (get_reverseValue()) {
        // Measured from the far end: value 0.25 with size 0.2 gives a movement of 0.2 and anchors
        // from 0.6 to 0.8.
        anchorMin.set_Item(axis, 1.0f - movement - m_Size);
        anchorMax.set_Item(axis, 1.0f - movement);
    } else {
        anchorMin.set_Item(axis, movement);
        anchorMax.set_Item(axis, movement + m_Size);
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

bool Scrollbar::MayDrag(EventSystems::PointerEventData* eventData) {
    return IsActive() && IsInteractable() &&
           eventData->button == EventSystems::PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(EventSystems::PointerEventData* eventData) {
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left ||
        ScrollbarMissing(m_ContainerRect.Get()))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_ContainerRect.Get(), eventData->position, eventData->get_pressEventCamera().Get(),
            local))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Rect handle = m_HandleRect->get_rect();
    const Vector2 sizeDelta = m_HandleRect->get_sizeDelta();
    // Finds where the handle's anchored area should start, measured from the container's lower
    // edge. Width less sizeDelta is the span between the anchors, and half of it steps back from
    // the centre to the corner. With a container from -100 to 100, a handle 40 wide, no sizeDelta
    // and no offset, a pointer at 20 gives 100.
    const float cornerX =
        local.x - m_Offset.x - container.x() - (handle.width() - sizeDelta.x) * 0.5f;
    const float cornerY =
        local.y - m_Offset.y - container.y() - (handle.height() - sizeDelta.y) * 0.5f;
    // The length the handle can travel: a 200 long track with size 0.2 leaves 160, so a corner at
    // 100 means 0.625, or 0.375 in a reversed direction.
    const float remaining =
        (get_axis() == Axis::Horizontal ? container.width() : container.height()) * (1.0f - m_Size);
    // A handle as long as its track, or a track without length, has nowhere to go, and the
    // divisions below would have a zero divisor.
    if (remaining <= 0.0f)
        return;
    // No range check is needed on the ratios, since Set clamps a pointer dragged past either end.
    switch (m_Direction) {
    case Direction::LeftToRight:
        Set(cornerX / remaining, true);
        break;
    case Direction::RightToLeft:
        Set(1.0f - cornerX / remaining, true);
        break;
    case Direction::BottomToTop:
        Set(cornerY / remaining, true);
        break;
    case Direction::TopToBottom:
        Set(1.0f - cornerY / remaining, true);
        break;
    }
}

void Scrollbar::OnBeginDrag(EventSystems::PointerEventData* eventData) {
    // Cleared ahead of the checks, so the click repeat stops even when this drag is then refused.
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || ScrollbarMissing(m_ContainerRect.Get()))
        return;
    // Stays zero when the drag starts off the handle, which makes the handle centre itself on the
    // pointer.
    m_Offset = Vector2(0.0f, 0.0f);
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect.Get(), eventData->position, eventData->get_enterEventCamera().Get()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_HandleRect.Get(), eventData->position, eventData->get_pressEventCamera().Get(),
            local)) {
        const Rect r = m_HandleRect->get_rect();
        // Distance from the handle's centre to the grabbed point. UpdateDrag subtracts it, so the
        // handle does not jump to centre itself under the pointer.
        m_Offset =
            Vector2(local.x - (r.x() + r.width() * 0.5f), local.y - (r.y() + r.height() * 0.5f));
    }
}

void Scrollbar::OnDrag(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    if (!ScrollbarMissing(m_ContainerRect.Get()))
        UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    // The base handles selection and the pressed look; the paging below is added to it.
    Selectable::OnPointerDown(eventData);
    // Must be set before the routine starts, since ClickRepeatStep answers false on a cleared flag
    // and the repeat would end at once.
    isPointerDownAndNotDragging = true;
    ferrox::Ref<System::Object> routine = ClickRepeat(
        ferrox::Ref<Scrollbar>(this), ferrox::Ref<EventSystems::PointerEventData>(eventData));
    m_PointerDownRepeat = StartCoroutine(routine.Get());
}

bool Scrollbar::ClickRepeatStep(EventSystems::PointerEventData* eventData) {
    if (!isPointerDownAndNotDragging)
        return false;
    Vector2 local;
    // The handle is tested again on each step, so paging pauses once the handle has arrived under
    // the pointer and resumes if the pointer leaves it, for as long as the press is held.
    if (!ScrollbarMissing(m_HandleRect.Get()) &&
        !RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect.Get(), eventData->position, eventData->get_enterEventCamera().Get()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_HandleRect.Get(), eventData->position, eventData->get_pressEventCamera().Get(),
            local)) {
        const float along = get_axis() == Axis::Horizontal ? local.x : local.y;
        // Each page is one handle size: from 0.5 with size 0.2 a step leads to 0.3 or 0.7, and Set
        // stops it at 0 and 1.
        if (along < 0.0f)
            Set(get_value() - m_Size, true);
        else
            Set(get_value() + m_Size, true);
    }
    return true;
}

void Scrollbar::OnPointerUp(EventSystems::PointerEventData* eventData) {
    Selectable::OnPointerUp(eventData);
    // ClickRepeat sees this at its next step and ends itself; nothing stops the coroutine
    // directly.
    isPointerDownAndNotDragging = false;
}

void Scrollbar::OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) {
    // Lets a drag begin without the pointer first travelling the event system's threshold
    // distance.
    eventData->useDragThreshold = false;
}

void Scrollbar::OnMove(EventSystems::AxisEventData* eventData) {
    AxisControl::OnMove(*this, eventData);
}

ferrox::Ref<Selectable> Scrollbar::FindSelectableOnLeft() {
    // When AutomaticAlongAxis answers true this side has no neighbour. The last argument is true
    // for left and right and false for up and down.
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, true))
        return nullptr;
    return Selectable::FindSelectableOnLeft();
}

ferrox::Ref<Selectable> Scrollbar::FindSelectableOnRight() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, true))
        return nullptr;
    return Selectable::FindSelectableOnRight();
}

ferrox::Ref<Selectable> Scrollbar::FindSelectableOnUp() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, false))
        return nullptr;
    return Selectable::FindSelectableOnUp();
}

ferrox::Ref<Selectable> Scrollbar::FindSelectableOnDown() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, false))
        return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts) {
    AxisControl::SetDirection(*this, direction, includeRectLayouts);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // References come first, then Set clamps the stored value without telling listeners. Set skips
    // the redraw when the value is unchanged, so UpdateVisuals is called in its own right.
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable() {
    // Releases the handle's anchors while disabled; OnEnable takes them over again through
    // UpdateVisuals.
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange() {
    if (IsActive())
        UpdateVisuals();
}

FERROX_DESCRIBE(Scrollbar::ScrollEvent) {
    builder.Constructor<&Scrollbar::ScrollEvent::Ctor>();
}

FERROX_DESCRIBE(Scrollbar) {
    using ferrox::kMethodVirtual;
    // Expands the same field list that declares the members, so the recorded fields cannot drift
    // from the declared ones.
    ONDRA_SCROLLBAR_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Scrollbar::Ctor>();
    builder.AddInterface(ferrox::ClassOf<EventSystems::IBeginDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IInitializePotentialDragHandler>());
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    FERROX_METHOD(builder, get_handleRect);
    FERROX_METHOD(builder, set_handleRect);
    FERROX_METHOD(builder, get_direction);
    FERROX_METHOD(builder, set_direction);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, get_size);
    FERROX_METHOD(builder, set_size);
    FERROX_METHOD(builder, get_numberOfSteps);
    FERROX_METHOD(builder, set_numberOfSteps);
    FERROX_METHOD(builder, get_onValueChanged);
    FERROX_METHOD(builder, set_onValueChanged);
    FERROX_METHOD(builder, get_stepSize);
    FERROX_METHOD(builder, SetDirection);
    FERROX_METHOD(builder, OnBeginDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerDown, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerUp, kMethodVirtual);
    FERROX_METHOD(builder, OnInitializePotentialDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnMove, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnLeft, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnRight, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnUp, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnDown, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
}

} // namespace OndraEngine::UI
