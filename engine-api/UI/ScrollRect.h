// OndraEngine.UI.ScrollRect: the scroll view. Moves a content rect inside its own rect (the
// view) by dragging and scroll events, coasts with inertia after a drag, springs back from or
// stops at the view's edges, keeps two scrollbars in step and reports the normalised position
// whenever content, its size or the view's size changes.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventInterfaces.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine::UI {

class Scrollbar;

// Holds references to the content, the scrollbars and the view, along with the drag, velocity and
// bounds state that its event handlers share with LateUpdate. It is both an event target and a
// canvas element, so calls arrive from input, from the layout rebuild and once per frame.
class ScrollRect : public EventSystems::UIBehaviour,
                   public EventSystems::IInitializePotentialDragHandler,
                   public EventSystems::IBeginDragHandler,
                   public EventSystems::IEndDragHandler,
                   public EventSystems::IDragHandler,
                   public EventSystems::IScrollHandler,
                   public ICanvasElement {
    FERROX_CLASS(ScrollRect, EventSystems::UIBehaviour)
public:
    // Unrestricted never corrects the position. Elastic lets the content pass an edge against
    // resistance and springs it back, while Clamped cuts each drag, wheel or inertia step off at
    // the edge.
    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // ScrollRect/ScrollRectEvent: listeners take the normalised position.
    class ScrollRectEvent final : public Events::OndraEventOf<Vector2> {
        FERROX_CLASS(ScrollRectEvent, Events::OndraEventOf<Vector2>)
    public:
        ScrollRectEvent() = default;
    };

#define ONDRA_SCROLL_RECT_FIELDS(F)                                                                \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_Content, ::ferrox::kFieldPrivate)               \
    F(bool, m_Horizontal, ::ferrox::kFieldPrivate)                                                 \
    F(bool, m_Vertical, ::ferrox::kFieldPrivate)                                                   \
    F(::OndraEngine::UI::ScrollRect::MovementType, m_MovementType, ::ferrox::kFieldPrivate)        \
    F(float, m_Elasticity, ::ferrox::kFieldPrivate)                                                \
    F(bool, m_Inertia, ::ferrox::kFieldPrivate)                                                    \
    F(float, m_DecelerationRate, ::ferrox::kFieldPrivate)                                          \
    F(float, m_ScrollSensitivity, ::ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::OndraEngine::UI::Scrollbar>, m_HorizontalScrollbar, ::ferrox::kFieldPrivate)   \
    F(ferrox::Ref<::OndraEngine::UI::Scrollbar>, m_VerticalScrollbar, ::ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::OndraEngine::UI::ScrollRect::ScrollRectEvent>, m_OnValueChanged,               \
      ::ferrox::kFieldPrivate)                                                                     \
    F(::OndraEngine::Vector2, m_PointerStartLocalCursor, ::ferrox::kFieldPrivate)                  \
    F(::OndraEngine::Vector2, m_ContentStartPosition, ::ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_ViewRect, ::ferrox::kFieldPrivate)              \
    F(::OndraEngine::Bounds, m_ContentBounds, ::ferrox::kFieldPrivate)                             \
    F(::OndraEngine::Bounds, m_ViewBounds, ::ferrox::kFieldPrivate)                                \
    F(::OndraEngine::Vector2, m_Velocity, ::ferrox::kFieldPrivate)                                 \
    F(bool, m_Dragging, ::ferrox::kFieldPrivate)                                                   \
    F(::OndraEngine::Vector2, m_PrevPosition, ::ferrox::kFieldPrivate)                             \
    F(::OndraEngine::Bounds, m_PrevContentBounds, ::ferrox::kFieldPrivate)                         \
    F(::OndraEngine::Bounds, m_PrevViewBounds, ::ferrox::kFieldPrivate)                            \
    F(bool, m_HasRebuiltLayout, ::ferrox::kFieldPrivate)                                           \
    F(ferrox::ArrayRef<::OndraEngine::Vector3>, m_Corners, ::ferrox::kFieldPrivate)
    ONDRA_SCROLL_RECT_FIELDS(FERROX_DECLARE_FIELD)

    ScrollRect() = default;
    // Sets the defaults and creates the event object and the corner array. The C++ constructor
    // does none of this, so Ctor has to run before the object is used.
    void Ctor();

// Plain accessors without side effects. A new setting moves nothing by itself and takes effect
// when the next event or LateUpdate reads the field.
#define ONDRA_SCROLL_RECT_PROPERTY(Type_, Name_, Field_)                                           \
    Type_ get_##Name_() {                                                                          \
        return Field_;                                                                             \
    }                                                                                              \
    void set_##Name_(Type_ value) {                                                                \
        Field_ = value;                                                                            \
    }
    ONDRA_SCROLL_RECT_PROPERTY(bool, horizontal, m_Horizontal)
    ONDRA_SCROLL_RECT_PROPERTY(bool, vertical, m_Vertical)
    ONDRA_SCROLL_RECT_PROPERTY(MovementType, movementType, m_MovementType)
    ONDRA_SCROLL_RECT_PROPERTY(float, elasticity, m_Elasticity)
    ONDRA_SCROLL_RECT_PROPERTY(bool, inertia, m_Inertia)
    ONDRA_SCROLL_RECT_PROPERTY(float, decelerationRate, m_DecelerationRate)
    ONDRA_SCROLL_RECT_PROPERTY(float, scrollSensitivity, m_ScrollSensitivity)
    ONDRA_SCROLL_RECT_PROPERTY(Vector2, velocity, m_Velocity)
#undef ONDRA_SCROLL_RECT_PROPERTY
    ferrox::Ref<RectTransform> get_content() {
        return m_Content;
    }
    // Does not measure the new content. The next UpdateBounds picks it up, and LateUpdate reports
    // the difference if position or bounds changed.
    void set_content(RectTransform* value) {
        m_Content = value;
    }
    ferrox::Ref<ScrollRectEvent> get_onValueChanged() {
        return m_OnValueChanged;
    }
    void set_onValueChanged(ScrollRectEvent* value) {
        m_OnValueChanged = value;
    }
    ferrox::Ref<Scrollbar> get_horizontalScrollbar() {
        return m_HorizontalScrollbar;
    }
    // Also moves the value listener from the old scrollbar to the new one; null leaves the axis
    // without a scrollbar.
    void set_horizontalScrollbar(Scrollbar* value);
    ferrox::Ref<Scrollbar> get_verticalScrollbar() {
        return m_VerticalScrollbar;
    }
    void set_verticalScrollbar(Scrollbar* value);
    ferrox::Ref<RectTransform> get_viewRect();

    // On each axis 0 lines up the left or bottom edges of content and view, and 1 the right or top
    // edges. Reading it measures the bounds again, so it is not a plain field access.
    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition();
    // Takes the same path as the scrollbar listener: a move larger than the threshold also stops
    // the velocity on that axis.
    void set_horizontalNormalizedPosition(float value) {
        SetNormalizedPosition(value, 0);
    }
    float get_verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value) {
        SetNormalizedPosition(value, 1);
    }
    // The scrollbars' listeners.
    void SetHorizontalNormalizedPosition(float value) {
        SetNormalizedPosition(value, 0);
    }
    void SetVerticalNormalizedPosition(float value) {
        SetNormalizedPosition(value, 1);
    }
    // Axis 0 is horizontal and 1 vertical. It works even on an axis whose scrolling is disabled,
    // because it sets the local position without going through SetContentAnchoredPosition.
    void SetNormalizedPosition(float value, std::int32_t axis);

    // The base class runs first when enabling and last when disabling, so scrollbar listeners and
    // the registry entry exist only inside that span.
    void OnEnable() override;
    void OnDisable() override;
    // Active and with content.
    bool IsActive() override;
    // The post-layout stage settles the bounds and the scrollbars.
    void Rebuild(CanvasUpdate executing) override;
    // Clears the velocity only. Elastic content that lies past an edge is still pulled back by
    // LateUpdate.
    virtual void StopMovement();
    void OnScroll(EventSystems::PointerEventData* data) override;
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    // Begin, drag and end react to the left button only. Begin and drag also need an active view
    // with content, but the end does not, so a drag can finish after the content is gone.
    void OnBeginDrag(EventSystems::PointerEventData* eventData) override;
    void OnEndDrag(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    // Moves the content on the enabled axes only and does not limit it to the edges; callers apply
    // the correction first.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // Needs content but does not ask IsActive. It runs the motion first and compares with the
    // previous state afterwards, so each frame's move is reported in that same frame.
    virtual void LateUpdate();

    // Names the base explicitly, because an unqualified call would come straight back to this
    // override.
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }

    // How far an over-stretch `overStretching` moves the content in a view of `viewSize`: fully
    // near the edge, with growing resistance beyond it, never past one view size.
    static float RubberDelta(float overStretching, float viewSize);

    // Returns the last measurement without refreshing it. The box is in the view's local space and
    // already widened to the view's size where the content is smaller.
    Bounds GetContentBounds() const {
        return m_ContentBounds;
    }
    Bounds GetViewBounds() const {
        return m_ViewBounds;
    }

private:
    // Has to run before CalculateOffset or UpdateScrollbars, which read the stored bounds as they
    // are.
    void UpdateBounds();
    Bounds GetBounds();
    // The delta is relative to the content's position at the last UpdateBounds, not an absolute
    // position.
    Vector2 CalculateOffset(Vector2 delta);
    void UpdateScrollbars(Vector2 offset);
    // Call it only once a change has been dealt with, since whatever it stores will no longer
    // count as a change in LateUpdate.
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt();
    void BindScrollbars(bool bind);
};

} // namespace OndraEngine::UI
