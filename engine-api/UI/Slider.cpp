/*
 * Turns pointer drags and assigned numbers into a clamped, optionally whole value, and shows it by
 * placing the anchors of a fill and a handle inside their parents. A drag becomes a fraction of
 * the track in UpdateDrag, passes through set_normalizedValue to Set, and Set stores it, redraws
 * and raises the change event. UpdateCachedReferences has to run before UpdateVisuals and
 * UpdateDrag, because both work from the cached parent rects. Move events and the choice between
 * moving the value and leaving for a neighbour are delegated to AxisControl.
 */
#include "engine-api/UI/Slider.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/UI/AxisControl.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/Image.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI {

namespace {

// Asks the engine's own equality rather than testing the raw pointer, so the engine decides which
// objects count as missing.
bool SliderMissing(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

} // namespace

// The range 0 to 1 with value 1 starts the slider full. The event object is created and
// constructed here because Set invokes it without a null test.
void Slider::Ctor() {
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_MinValue = 0.0f;
    m_MaxValue = 1.0f;
    m_Value = 1.0f;
    m_OnValueChanged = ferrox::New<SliderEvent>();
    m_OnValueChanged->Ctor();
    m_Offset = Vector2(0.0f, 0.0f);
}

void Slider::set_fillRect(RectTransform* value) {
    if (SetPropertyUtility::SetClass(m_FillRect, value)) {
        // The cache must be refreshed first: UpdateVisuals looks at the container found here, and
        // would otherwise draw into the old one.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_handleRect(RectTransform* value) {
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

// Direction affects only the drawing and the reading of drags, not the value, so there is no Set
// and no event.
void Slider::set_direction(Direction value) {
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

void Slider::set_minValue(float value) {
    if (SetPropertyUtility::SetStruct(m_MinValue, value)) {
        // Passing the current value through Set again applies the new limit. With value 0.2 and
        // the minimum raised to 0.5, the value becomes 0.5 and listeners are told.
        Set(m_Value, true);
        UpdateVisuals();
    }
}

void Slider::set_maxValue(float value) {
    if (SetPropertyUtility::SetStruct(m_MaxValue, value)) {
        Set(m_Value, true);
        // Still needed after Set, which returns early when the value is unchanged. With range 0 to
        // 10 and value 5, raising the maximum to 20 leaves 5 alone but moves its position from 0.5
        // to 0.25.
        UpdateVisuals();
    }
}

void Slider::set_wholeNumbers(bool value) {
    if (SetPropertyUtility::SetStruct(m_WholeNumbers, value)) {
        // Switching on turns a stored 2.6 into 3 and raises the event. Switching off later leaves
        // 3, as the fraction is not kept.
        Set(m_Value, true);
        UpdateVisuals();
    }
}

float Slider::get_value() {
    // Rounds on reading too, which covers a fraction that reached m_Value without passing through
    // Set.
    return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value;
}

float Slider::get_normalizedValue() {
    // A range of almost no width has no meaningful position, so it reports 0. Otherwise 15 in a
    // range of 10 to 20 gives 0.5.
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}

void Slider::set_normalizedValue(float value) {
    // With range 0 to 10 in whole numbers, 0.27 becomes 2.7 and Set stores 3, so reading the
    // property back gives 0.3.
    Set(Mathf::Lerp(m_MinValue, m_MaxValue, value), true);
}

float Slider::ClampValue(float input) {
    // Limits are applied before rounding: in a range of 0 to 10, 12.4 becomes 10, while 3.6 stays
    // 3.6 or becomes 4 with whole numbers on.
    float value = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers)
        value = Mathf::Round(value);
    return value;
}

void Slider::Set(float input, bool sendCallback) {
    const float value = ClampValue(input);
    // Compares the clamped result, not the input. In whole numbers, a drag from 3.2 to 3.4 gives 3
    // twice and raises nothing the second time. It also ends the recursion when a listener sets
    // the same value back.
    if (m_Value == value)
        return;
    // Stored and drawn before the event goes out, so a listener that reads the slider sees the new
    // value.
    m_Value = value;
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(value);
}

void Slider::UpdateCachedReferences() {
    if (!SliderMissing(m_FillRect.Get())) {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        // Anchors are fractions of the parent, so the parent's rect is the container that the fill
        // moves in.
        ferrox::Ref<Transform> parent = m_FillTransform->get_parent();
        if (!SliderMissing(parent.Get()))
            m_FillContainerRect = parent->GetComponent<RectTransform>();
    } else {
        // UpdateVisuals tests the container, not the fill rect, so clearing it is what stops the
        // drawing of a removed fill.
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (!SliderMissing(m_HandleRect.Get())) {
        m_HandleTransform = m_HandleRect->get_transform();
        ferrox::Ref<Transform> parent = m_HandleTransform->get_parent();
        if (!SliderMissing(parent.Get()))
            m_HandleContainerRect = parent->GetComponent<RectTransform>();
    } else {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals() {
    // Starts from an empty tracker on each redraw, so that a rect that is no longer driven does
    // not stay registered.
    m_Tracker.Clear();
    const auto axis = static_cast<std::int32_t>(get_axis());
    const float normalized = get_normalizedValue();
    if (!SliderMissing(m_FillContainerRect.Get())) {
        m_Tracker.Add(this, m_FillRect.Get(), DrivenTransformProperties::Anchors);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        // A filled image shows the value through its fill amount, so its anchors stay at 0 and 1
        // and cover the whole container.
        if (!SliderMissing(m_FillImage.Get()) && m_FillImage->get_type() == ImageType::Filled) {
            m_FillImage->set_fillAmount(normalized);
        } else if (get_reverseValue()) {
            // At 0.25 a reversed fill spans 0.75 to 1 along the axis; the forward branch below
            // spans 0 to 0.25. The other axis stays fully stretched.
            anchorMin.set_Item(axis, 1.0f - normalized);
        } else {
            anchorMax.set_Item(axis, normalized);
        }
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (!SliderMissing(m_HandleContainerRect.Get())) {
        m_Tracker.Add(this, m_HandleRect.Get(), DrivenTransformProperties::Anchors);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        // Both anchors get the same number along the axis, which pins the handle to a point: 0.25
        // forward, 0.75 reversed.
        const float at = get_reverseValue() ? 1.0f - normalized : normalized;
        anchorMin.set_Item(axis, at);
        anchorMax.set_Item(axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

// Checked on each drag event as well as on the press, so a slider that is disabled in mid-drag
// stops following the pointer.
bool Slider::MayDrag(EventSystems::PointerEventData* eventData) {
    return IsActive() && IsInteractable() &&
           eventData->button == EventSystems::PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam) {
    // The handle's container is the preferred track, with the fill's container as the substitute.
    // With neither there is nothing to measure against and the drag is ignored.
    RectTransform* clickRect =
        m_HandleContainerRect != nullptr ? m_HandleContainerRect.Get() : m_FillContainerRect.Get();
    if (SliderMissing(clickRect))
        return;
    const auto axis = static_cast<std::int32_t>(get_axis());
    const Rect rect = clickRect->get_rect();
    const float length = axis == 0 ? rect.width() : rect.height();
    // Written as a negated test so that a NaN length is rejected along with zero and negative
    // ones, before it is used as a divisor below.
    if (!(length > 0.0f))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->position,
                                                                  cam, local))
        return;
    // Shifts the point so that it counts from the rect's corner. For a track 200 wide with rect.x
    // at -100, local x 50 becomes 150, a fraction of 0.75.
    local = Vector2(local.x - rect.x(), local.y - rect.y());
    // Subtracting the grab offset keeps the handle from jumping under the pointer: grabbed 10 off
    // its origin, 150 counts as 140 and gives 0.7. Beyond the ends the fraction stays at 0 or 1.
    const float fraction =
        Mathf::Clamp01((local.get_Item(axis) - m_Offset.get_Item(axis)) / length);
    set_normalizedValue(get_reverseValue() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of the previous press; it stays zero if the press is on the track or the
    // conversion below fails.
    m_Offset = Vector2(0.0f, 0.0f);
    if (!SliderMissing(m_HandleContainerRect.Get()) &&
        RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect.Get(), eventData->position, eventData->get_enterEventCamera().Get())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(
                m_HandleRect.Get(), eventData->position, eventData->get_pressEventCamera().Get(),
                local))
            m_Offset = local;
        // A press on the handle only records where it was grabbed. The value changes with the
        // first drag, whereas a press elsewhere moves it at once.
        return;
    }
    UpdateDrag(eventData, eventData->get_pressEventCamera().Get());
}

void Slider::OnDrag(EventSystems::PointerEventData* eventData) {
    if (!MayDrag(eventData))
        return;
    // Uses the camera of the press, the same one that measured the offset, so both are in matching
    // coordinates.
    UpdateDrag(eventData, eventData->get_pressEventCamera().Get());
}

void Slider::OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) {
    // Lets a drag start without the usual minimum movement, so small adjustments register.
    eventData->useDragThreshold = false;
}

void Slider::OnMove(EventSystems::AxisEventData* eventData) {
    AxisControl::OnMove(*this, eventData);
}

ferrox::Ref<Selectable> Slider::FindSelectableOnLeft() {
    // Null tells the caller there is no neighbour this way. The last argument is true for left and
    // right and false for up and down, to be matched against the slider's own axis.
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, true))
        return nullptr;
    return Selectable::FindSelectableOnLeft();
}

ferrox::Ref<Selectable> Slider::FindSelectableOnRight() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, true))
        return nullptr;
    return Selectable::FindSelectableOnRight();
}

ferrox::Ref<Selectable> Slider::FindSelectableOnUp() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, false))
        return nullptr;
    return Selectable::FindSelectableOnUp();
}

ferrox::Ref<Selectable> Slider::FindSelectableOnDown() {
    if (AxisControl::AutomaticAlongAxis(*this, get_axis() == Axis::Horizontal, false))
        return nullptr;
    return Selectable::FindSelectableOnDown();
}

// Differs from set_direction, which changes only the property and redraws; this one also passes on
// whether the rect layouts are to be included.
void Slider::SetDirection(Direction direction, bool includeRectLayouts) {
    AxisControl::SetDirection(*this, direction, includeRectLayouts);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Brings a stored value within the current rules without raising the event, since enabling is
    // not a user change. The redraw after it is needed because Set does nothing when the value
    // already fits.
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisable() {
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange() {
    // Skipped while inactive; OnEnable redraws when the slider comes back.
    if (IsActive())
        UpdateVisuals();
}

FERROX_DESCRIBE(Slider::SliderEvent) {
    builder.Constructor<&Slider::SliderEvent::Ctor>();
}

FERROX_DESCRIBE(Slider) {
    using ferrox::kMethodVirtual;
    // Records the fields from the slider's own field list, so a field added to that list is
    // described without a change here.
    ONDRA_SLIDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Slider::Ctor>();
    // Only the interfaces that Slider adds are listed; the handlers that Selectable implements are
    // not repeated.
    builder.AddInterface(ferrox::ClassOf<EventSystems::IDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IInitializePotentialDragHandler>());
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    FERROX_METHOD(builder, get_fillRect);
    FERROX_METHOD(builder, set_fillRect);
    FERROX_METHOD(builder, get_handleRect);
    FERROX_METHOD(builder, set_handleRect);
    FERROX_METHOD(builder, get_direction);
    FERROX_METHOD(builder, set_direction);
    FERROX_METHOD(builder, get_minValue);
    FERROX_METHOD(builder, set_minValue);
    FERROX_METHOD(builder, get_maxValue);
    FERROX_METHOD(builder, set_maxValue);
    FERROX_METHOD(builder, get_wholeNumbers);
    FERROX_METHOD(builder, set_wholeNumbers);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, get_normalizedValue);
    FERROX_METHOD(builder, set_normalizedValue);
    FERROX_METHOD(builder, get_onValueChanged);
    FERROX_METHOD(builder, set_onValueChanged);
    FERROX_METHOD(builder, get_stepSize);
    FERROX_METHOD(builder, SetDirection);
    // The virtual flag goes on the methods that override a base class or interface method, from
    // here to the end. Internal steps such as Set, UpdateVisuals and UpdateDrag are not
    // registered.
    FERROX_METHOD(builder, OnPointerDown, kMethodVirtual);
    FERROX_METHOD(builder, OnDrag, kMethodVirtual);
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
