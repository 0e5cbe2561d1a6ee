/*
 * Scrolls by comparing two boxes, the view's and the content's, both measured in the view's local
 * space by UpdateBounds. Drag and wheel handlers and the normalised setters turn their input into
 * a new content position, and CalculateOffset says how far that position would leave an edge
 * uncovered. LateUpdate then springs, coasts or stops the content, measures drag velocity, and
 * passes changes on to the scrollbars and listeners. The stored bounds go stale whenever the
 * content or view moves, so UpdateBounds has to run before anything reads them. Scrollbars feed
 * back through SetNormalizedPosition, which ignores tiny differences.
 */
#include "engine-api/UI/ScrollRect.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Scrollbar.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/Matrix4x4.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <limits>

namespace OndraEngine::UI {

namespace {

// Goes through the engine's equality operator rather than a plain pointer test, so every check for
// a content, view or scrollbar in this class treats a missing object in the same way.
bool ScrollMissing(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

using ScrollAction = Scrollbar::ScrollEvent::Action;

} // namespace

void ScrollRect::Ctor() {
    // These defaults give an elastic view that scrolls on both axes and coasts after a drag.
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = MovementType::Elastic;
    m_Elasticity = 0.1f;
    m_Inertia = true;
    m_DecelerationRate = 0.135f;
    m_ScrollSensitivity = 1.0f;
    m_OnValueChanged = ferrox::New<ScrollRectEvent>();
    m_OnValueChanged->Ctor();
    m_PointerStartLocalCursor = m_ContentStartPosition = Vector2(0.0f, 0.0f);
    m_Velocity = m_PrevPosition = Vector2(0.0f, 0.0f);
    m_ContentBounds = m_ViewBounds = m_PrevContentBounds = m_PrevViewBounds =
        Bounds(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    // GetWorldCorners needs room for 4 elements. Allocating the array once lets GetBounds reuse it
    // on every measurement.
    m_Corners = ferrox::ArrayRef<Vector3>::New(4);
}

// Moves the listener from the old scrollbar to the new one. The old one must be unhooked before
// the field is overwritten, or it would go on driving this view.
void ScrollRect::set_horizontalScrollbar(Scrollbar* value) {
    // A new listener is made for each call, so removal depends on RemoveListener matching the
    // target and method instead of the delegate instance.
    ferrox::Ref<ScrollAction> listener =
        ScrollAction::Create<&ScrollRect::SetHorizontalNormalizedPosition>(
            ferrox::Ref<ScrollRect>(this));
    if (!ScrollMissing(m_HorizontalScrollbar.Get()))
        m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(listener.Get());
    m_HorizontalScrollbar = value;
    if (!ScrollMissing(m_HorizontalScrollbar.Get()))
        m_HorizontalScrollbar->get_onValueChanged()->AddListener(listener.Get());
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value) {
    ferrox::Ref<ScrollAction> listener =
        ScrollAction::Create<&ScrollRect::SetVerticalNormalizedPosition>(
            ferrox::Ref<ScrollRect>(this));
    if (!ScrollMissing(m_VerticalScrollbar.Get()))
        m_VerticalScrollbar->get_onValueChanged()->RemoveListener(listener.Get());
    m_VerticalScrollbar = value;
    if (!ScrollMissing(m_VerticalScrollbar.Get()))
        m_VerticalScrollbar->get_onValueChanged()->AddListener(listener.Get());
}

// Hooks or unhooks both scrollbars for OnEnable and OnDisable. Each axis needs its own listener
// method, because the event carries only a value and not the axis it belongs to.
void ScrollRect::BindScrollbars(bool bind) {
    const ferrox::Ref<ScrollRect> self(this);
    if (!ScrollMissing(m_HorizontalScrollbar.Get())) {
        auto listener = ScrollAction::Create<&ScrollRect::SetHorizontalNormalizedPosition>(self);
        if (bind)
            m_HorizontalScrollbar->get_onValueChanged()->AddListener(listener.Get());
        else
            m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(listener.Get());
    }
    if (!ScrollMissing(m_VerticalScrollbar.Get())) {
        auto listener = ScrollAction::Create<&ScrollRect::SetVerticalNormalizedPosition>(self);
        if (bind)
            m_VerticalScrollbar->get_onValueChanged()->AddListener(listener.Get());
        else
            m_VerticalScrollbar->get_onValueChanged()->RemoveListener(listener.Get());
    }
}

// Looks up the object's own rect transform on first use and caches it, looking again if the cached
// one has gone missing.
ferrox::Ref<RectTransform> ScrollRect::get_viewRect() {
    if (ScrollMissing(m_ViewRect.Get()))
        m_ViewRect = OndraEngine::As<RectTransform>(get_transform().Get());
    return m_ViewRect;
}

void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    BindScrollbars(true);
    // Queues this element with the registry, whose PostLayout call to Rebuild then takes the first
    // measurement.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    BindScrollbars(false);
    // Bounds measured before disabling may be outdated by the next enable, so
    // EnsureLayoutHasRebuilt is made to ask for a fresh layout again.
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

bool ScrollRect::IsActive() {
    return UIBehaviour::IsActive() && !ScrollMissing(m_Content.Get());
}

// Ignores every stage but PostLayout, since earlier ones may still change the sizes being
// measured. The result becomes the baseline that LateUpdate compares against.
void ScrollRect::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2(0.0f, 0.0f));
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Forces a canvas update when no layout pass has reached this object since it was enabled. The
// second test avoids starting another update from inside a running rebuild.
void ScrollRect::EnsureLayoutHasRebuilt() {
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

void ScrollRect::StopMovement() {
    m_Velocity = Vector2(0.0f, 0.0f);
}

void ScrollRect::OnScroll(EventSystems::PointerEventData* data) {
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data->scrollDelta;
    // Flips y because a positive anchored position moves the content up, whereas scrolling up
    // should bring the content down.
    delta.y *= -1.0f;
    // With a single scroll axis, the stronger of the two wheel components drives it. In a vertical
    // view a flipped delta of (3, -1) becomes (0, 3), so a sideways wheel still scrolls.
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = m_Content->get_anchoredPosition();
    Vector2 position(anchored.x + delta.x * m_ScrollSensitivity,
                     anchored.y + delta.y * m_ScrollSensitivity);
    // Only Clamped corrects the step here. An elastic view may overshoot its edge, and LateUpdate
    // pulls it back on later frames.
    if (m_MovementType == MovementType::Clamped) {
        const Vector2 offset =
            CalculateOffset(Vector2(position.x - anchored.x, position.y - anchored.y));
        position = Vector2(position.x + offset.x, position.y + offset.y);
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// Kills any coasting as soon as a press might become a drag, so the content stops under the
// pointer.
void ScrollRect::OnInitializePotentialDrag(EventSystems::PointerEventData* /*eventData*/) {
    m_Velocity = Vector2(0.0f, 0.0f);
}

// Records the pointer in view space and the content's position at the same moment. OnDrag works
// from this pair, so both must belong to the same drag.
void ScrollRect::OnBeginDrag(EventSystems::PointerEventData* eventData) {
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left || !IsActive())
        return;
    UpdateBounds();
    // This zero stays in use if the screen point cannot be projected onto the view's plane.
    m_PointerStartLocalCursor = Vector2(0.0f, 0.0f);
    Vector2 local(0.0f, 0.0f);
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(
            get_viewRect().Get(), eventData->position, eventData->get_pressEventCamera().Get(),
            local))
        m_PointerStartLocalCursor = local;
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(EventSystems::PointerEventData* eventData) {
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    // From here LateUpdate may move the content again, starting from the velocity it measured
    // during the drag.
    m_Dragging = false;
}

void ScrollRect::OnDrag(EventSystems::PointerEventData* eventData) {
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left || !IsActive())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            get_viewRect().Get(), eventData->position, eventData->get_pressEventCamera().Get(),
            local))
        return;
    UpdateBounds();
    // Computed from the drag's start and not from the previous event, so rounding and rubber
    // resistance do not build up from one event to the next.
    Vector2 position(m_ContentStartPosition.x + local.x - m_PointerStartLocalCursor.x,
                     m_ContentStartPosition.y + local.y - m_PointerStartLocalCursor.y);
    const Vector2 anchored = m_Content->get_anchoredPosition();
    const Vector2 offset =
        CalculateOffset(Vector2(position.x - anchored.x, position.y - anchored.y));
    // First puts the content exactly at the edge; for Clamped that is final, and for Unrestricted
    // the offset is zero. Elastic then gives part of the overshoot back. With a view 200 wide and
    // content pulled 100 past the left edge, offset.x is -100 and RubberDelta returns about -43,
    // so the content rests about 43 past the edge.
    position = Vector2(position.x + offset.x, position.y + offset.y);
    if (m_MovementType == MovementType::Elastic) {
        const Vector3 viewSize = m_ViewBounds.size();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, viewSize.x);
        // Skipping a zero offset also avoids 0 / 0 in RubberDelta when the view has no size on
        // this axis.
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// Common path for wheel, drag and inertia moves. A disabled axis keeps its current coordinate
// whatever the caller asks for, and the bounds are measured again only after a real move.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 anchored = m_Content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = anchored.x;
    if (!m_Vertical)
        position.y = anchored.y;
    if (position != anchored) {
        m_Content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate() {
    if (ScrollMissing(m_Content.Get()))
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::get_unscaledDeltaTime();
    // A zero delta asks how far the content is out of place right now.
    Vector2 offset = CalculateOffset(Vector2(0.0f, 0.0f));
    const Vector2 zero(0.0f, 0.0f);
    // During a drag the pointer alone decides the position, so spring and inertia wait until it
    // ends.
    if (!m_Dragging && (offset != zero || m_Velocity != zero)) {
        Vector2 position = m_Content->get_anchoredPosition();
        for (std::int32_t axis = 0; axis < 2; ++axis) {
            // Beyond an edge the spring takes priority over inertia. It starts from the current
            // velocity, so a fling runs past the edge and swings back smoothly. SmoothDamp updates
            // speed, which is stored for the next frame, and m_Elasticity is the smoothing time.
            if (m_MovementType == MovementType::Elastic && offset.get_Item(axis) != 0.0f) {
                float speed = m_Velocity.get_Item(axis);
                const float current = m_Content->get_anchoredPosition().get_Item(axis);
                position.set_Item(axis, Mathf::SmoothDamp(current, current + offset.get_Item(axis),
                                                          speed, m_Elasticity,
                                                          std::numeric_limits<float>::infinity(),
                                                          deltaTime));
                m_Velocity.set_Item(axis, speed);
            } else if (m_Inertia) {
                // The rate is the share of velocity left after one second, so the decay does not
                // depend on frame rate. At 0.135, a speed of 1000 falls to about 367 after half a
                // second and to 135 after a full one.
                float speed = m_Velocity.get_Item(axis) * std::pow(m_DecelerationRate, deltaTime);
                // Exponential decay alone would creep on for a very long time, so speeds below one
                // unit per second end the motion.
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                m_Velocity.set_Item(axis, speed);
                position.set_Item(axis, position.get_Item(axis) + speed * deltaTime);
            } else {
                m_Velocity.set_Item(axis, 0.0f);
            }
        }
        if (m_Velocity != zero) {
            // Both axes have been advanced by now, so the whole step is checked once and cut back
            // to the edge. The new offset also replaces the one passed to UpdateScrollbars below.
            if (m_MovementType == MovementType::Clamped) {
                const Vector2 anchored = m_Content->get_anchoredPosition();
                offset = CalculateOffset(Vector2(position.x - anchored.x, position.y - anchored.y));
                position = Vector2(position.x + offset.x, position.y + offset.y);
            }
            SetContentAnchoredPosition(position);
        }
    }
    // A frame without time (a paused or repeated frame) gives no measurement: the division
    // would make the velocity infinite or not a number.
    if (m_Dragging && m_Inertia && deltaTime > 0.0f) {
        const Vector2 anchored = m_Content->get_anchoredPosition();
        const Vector2 measured((anchored.x - m_PrevPosition.x) / deltaTime,
                               (anchored.y - m_PrevPosition.y) / deltaTime);
        // Blends instead of replacing, so one jerky frame does not decide the fling. A frame of
        // 0.02 s weighs the new measurement at 0.2, and from 0.1 s on it replaces the old
        // velocity. Holding the pointer still measures zero and lets the velocity fade.
        m_Velocity = Vector2::Lerp(m_Velocity, measured, Mathf::Clamp01(deltaTime * 10.0f));
    }
    // Catches changes from any source, including code that moves or resizes the content directly.
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        m_Content->get_anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(get_normalizedPosition());
        // Comes after the listeners, so a move they make themselves becomes part of the baseline
        // and is not reported again next frame.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    m_PrevPosition =
        ScrollMissing(m_Content.Get()) ? Vector2(0.0f, 0.0f) : m_Content->get_anchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// The handle's size is the visible share of the content, reduced while the content is
// overstretched. A view of 200 over content of 800 gives 0.25, and an offset of 40 shrinks that to
// 0.2. Content without extent gets a full handle, which avoids dividing by zero.
void ScrollRect::UpdateScrollbars(Vector2 offset) {
    const Vector3 contentSize = m_ContentBounds.size();
    const Vector3 viewSize = m_ViewBounds.size();
    if (!ScrollMissing(m_HorizontalScrollbar.Get())) {
        m_HorizontalScrollbar->set_size(
            contentSize.x > 0.0f
                ? Mathf::Clamp01((viewSize.x - std::fabs(offset.x)) / contentSize.x)
                : 1.0f);
        m_HorizontalScrollbar->Set(get_horizontalNormalizedPosition(), true);
    }
    if (!ScrollMissing(m_VerticalScrollbar.Get())) {
        m_VerticalScrollbar->set_size(
            contentSize.y > 0.0f
                ? Mathf::Clamp01((viewSize.y - std::fabs(offset.y)) / contentSize.y)
                : 1.0f);
        m_VerticalScrollbar->Set(get_verticalNormalizedPosition(), true);
    }
}

Vector2 ScrollRect::get_normalizedPosition() {
    return Vector2(get_horizontalNormalizedPosition(), get_verticalNormalizedPosition());
}

// The axes are applied one after the other, and the second call measures the bounds again after
// the first move.
void ScrollRect::set_normalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::get_horizontalNormalizedPosition() {
    UpdateBounds();
    const Vector3 contentSize = m_ContentBounds.size();
    const Vector3 viewSize = m_ViewBounds.size();
    // Nothing is hidden here, so the division below would have a zero or negative divisor. The
    // answer collapses to one end or the other.
    if (contentSize.x <= viewSize.x)
        return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
    // Distance scrolled from the left edge over the hidden width. A view starting at 0 and 100
    // wide, with content starting at -150 and 400 wide, gives 150 / 300 = 0.5. Overstretched
    // content yields values below 0 or above 1.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / (contentSize.x - viewSize.x);
}

float ScrollRect::get_verticalNormalizedPosition() {
    UpdateBounds();
    const Vector3 contentSize = m_ContentBounds.size();
    const Vector3 viewSize = m_ViewBounds.size();
    if (contentSize.y <= viewSize.y)
        return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
    // Measured from the bottom edges, so 0 shows the bottom of the content and 1 the top.
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / (contentSize.y - viewSize.y);
}

// Inverse of the normalised getters: finds where the content's lower edge must lie and shifts the
// content by the difference. The value is not clamped here.
void ScrollRect::SetNormalizedPosition(float value, std::int32_t axis) {
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (ScrollMissing(m_Content.Get()))
        return;
    const float hidden = m_ContentBounds.size().get_Item(axis) - m_ViewBounds.size().get_Item(axis);
    // With a view starting at 0 and 300 units hidden, a value of 0.25 puts the content's lower
    // edge at -75. If it is at -150 now, the content moves by +75.
    const float contentMin = m_ViewBounds.min().get_Item(axis) - value * hidden;
    Vector3 local = m_Content->get_localPosition();
    const float current = local.get_Item(axis);
    const float wanted = current + contentMin - m_ContentBounds.min().get_Item(axis);
    // When a scrollbar hands back the position it was just given, the difference is only rounding.
    // Without this threshold such an echo would reset the velocity and stop inertia.
    if (std::fabs(wanted - current) > 0.01f) {
        local.set_Item(axis, wanted);
        m_Content->set_localPosition(local);
        m_Velocity.set_Item(axis, 0.0f);
        UpdateBounds();
    }
}

// Grows at about 0.55 of the stretch close to the edge and flattens towards viewSize. The sign
// follows the stretch, so the caller can subtract the result directly.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// Refreshes both boxes. Content smaller than the view is treated as if it were as large as the
// view, so later code can rely on it being able to cover the view on both axes.
void ScrollRect::UpdateBounds() {
    const Rect view = get_viewRect()->get_rect();
    const Vector2 centre = view.center();
    m_ViewBounds =
        Bounds(Vector3(centre.x, centre.y, 0.0f), Vector3(view.width(), view.height(), 0.0f));
    m_ContentBounds = GetBounds();
    if (ScrollMissing(m_Content.Get()))
        return;
    Vector3 contentSize = m_ContentBounds.size();
    Vector3 contentPos = m_ContentBounds.center();
    const Vector3 viewSize = m_ViewBounds.size();
    const Vector2 pivot = m_Content->get_pivot();
    const float excessX = viewSize.x - contentSize.x;
    const float excessY = viewSize.y - contentSize.y;
    // Widens the box around the content's pivot, which stays where it is. On y, with pivot 1, a
    // view of 300 and content of 100, the centre drops by 100: the top edge holds and the extra
    // 200 goes below. The pivot thus decides which side short content rests against.
    if (excessX > 0.0f) {
        contentPos.x -= excessX * (pivot.x - 0.5f);
        contentSize.x = viewSize.x;
    }
    if (excessY > 0.0f) {
        contentPos.y -= excessY * (pivot.y - 0.5f);
        contentSize.y = viewSize.y;
    }
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.set_center(contentPos);
}

// Going from world corners into view space takes the content's own scale and rotation into
// account. The result is the upright box around the four transformed corners, or an empty box at
// the origin without content.
Bounds ScrollRect::GetBounds() {
    if (ScrollMissing(m_Content.Get()))
        return Bounds(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    const float big = std::numeric_limits<float>::max();
    // Starting from the opposite extremes lets the first corner replace both values.
    Vector3 vMin(big, big, big);
    Vector3 vMax(-big, -big, -big);
    const Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
    m_Content->GetWorldCorners(m_Corners);
    for (std::int32_t i = 0; i < 4; ++i) {
        const Vector3 v = toLocal.MultiplyPoint3x4(m_Corners[i]);
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    Bounds bounds(vMin, Vector3(0.0f, 0.0f, 0.0f));
    bounds.Encapsulate(vMax);
    return bounds;
}

// Returns the correction which, added to a move of delta, leaves no gap between content and view
// edge. For a view of 0 to 100 and content of -150 to 250, a delta of 170 puts the left edge at
// 20, so the offset is -20. A disabled axis yields 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset(0.0f, 0.0f);
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    Vector2 min(m_ContentBounds.min().x, m_ContentBounds.min().y);
    Vector2 max(m_ContentBounds.max().x, m_ContentBounds.max().y);
    const Vector3 viewMin = m_ViewBounds.min();
    const Vector3 viewMax = m_ViewBounds.max();
    if (m_Horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        // UpdateBounds makes the content at least as large as the view, so a gap can open on only
        // one side at a time and the order of the tests does not matter.
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (m_Vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}

FERROX_DESCRIBE(ScrollRect::ScrollRectEvent) {
    builder.Constructor<&ScrollRect::ScrollRectEvent::Ctor>();
}

// Records the class for reflection. The field list is the same macro that declares the members in
// the header, so the two cannot drift apart.
FERROX_DESCRIBE(ScrollRect) {
    using ferrox::kMethodVirtual;
    ONDRA_SCROLL_RECT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ScrollRect::Ctor>();
    // These interfaces repeat the C++ base list by hand, so a handler added to the class has to be
    // added here as well.
    builder.AddInterface(ferrox::ClassOf<EventSystems::IInitializePotentialDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IBeginDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IEndDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IDragHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IScrollHandler>());
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    FERROX_METHOD(builder, get_content);
    FERROX_METHOD(builder, set_content);
    FERROX_METHOD(builder, get_horizontal);
    FERROX_METHOD(builder, set_horizontal);
    FERROX_METHOD(builder, get_vertical);
    FERROX_METHOD(builder, set_vertical);
    FERROX_METHOD(builder, get_movementType);
    FERROX_METHOD(builder, set_movementType);
    FERROX_METHOD(builder, get_elasticity);
    FERROX_METHOD(builder, set_elasticity);
    FERROX_METHOD(builder, get_inertia);
    FERROX_METHOD(builder, set_inertia);
    FERROX_METHOD(builder, get_decelerationRate);
    FERROX_METHOD(builder, set_decelerationRate);
    FERROX_METHOD(builder, get_scrollSensitivity);
    FERROX_METHOD(builder, set_scrollSensitivity);
    FERROX_METHOD(builder, get_velocity);
    FERROX_METHOD(builder, set_velocity);
    FERROX_METHOD(builder, get_onValueChanged);
    FERROX_METHOD(builder, set_onValueChanged);
    FERROX_METHOD(builder, get_horizontalScrollbar);
    FERROX_METHOD(builder, set_horizontalScrollbar);
    FERROX_METHOD(builder, get_verticalScrollbar);
    FERROX_METHOD(builder, set_verticalScrollbar);
    FERROX_METHOD(builder, get_viewRect);
    FERROX_METHOD(builder, get_normalizedPosition);
    FERROX_METHOD(builder, set_normalizedPosition);
    FERROX_METHOD(builder, get_horizontalNormalizedPosition);
    FERROX_METHOD(builder, set_horizontalNormalizedPosition);
    FERROX_METHOD(builder, get_verticalNormalizedPosition);
    FERROX_METHOD(builder, set_verticalNormalizedPosition);
    FERROX_METHOD(builder, SetHorizontalNormalizedPosition);
    FERROX_METHOD(builder, SetVerticalNormalizedPosition);
    FERROX_METHOD(builder, SetNormalizedPosition);
    // From here the flag marks methods that are virtual in the class, and it should follow any
    // change to the declarations.
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, IsActive, kMethodVirtual);
    FERROX_METHOD(builder, Rebuild, kMethodVirtual);
    FERROX_METHOD(builder, StopMovement, kMethodVirtual);
    FERROX_METHOD(builder, OnScroll, kMethodVirtual);
    FERROX_METHOD(builder, OnInitializePotentialDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnBeginDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnEndDrag, kMethodVirtual);
    FERROX_METHOD(builder, OnDrag, kMethodVirtual);
    FERROX_METHOD(builder, SetContentAnchoredPosition, kMethodVirtual);
    FERROX_METHOD(builder, LateUpdate, kMethodVirtual);
    FERROX_METHOD(builder, RubberDelta);
}

} // namespace OndraEngine::UI
