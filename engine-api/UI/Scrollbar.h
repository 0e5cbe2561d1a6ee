// OndraEngine.UI.Scrollbar: a selectable holding a value from 0 to 1 (optionally in steps),
// shown by a handle whose length is a fraction of its track. Dragging, holding a press on the
// track (one handle length per frame towards the pointer) and move events change the value.
#pragma once

#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Selectable.h"
#include "engine-api/Values/Vector2.h"

#include <cstdint>

namespace OndraEngine::UI {

// Keeps the raw value in m_Value and rounds only on reading, so changing the number of steps does
// not lose the position that was set. Changes to the value should go through Set, which clamps,
// redraws and reports.
class Scrollbar : public Selectable,
                  public EventSystems::IBeginDragHandler,
                  public EventSystems::IDragHandler,
                  public EventSystems::IInitializePotentialDragHandler,
                  public ICanvasElement {
    FERROX_CLASS(Scrollbar, Selectable)
public:
    // The order carries meaning: get_axis treats numbers above 1 as vertical, so a new direction
    // cannot be inserted freely.
    enum class Direction : std::int32_t {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };
    // The numbers serve as component indexes into Vector2 when UpdateVisuals writes the anchors.
    enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

    // Scrollbar/ScrollEvent: listeners take the new (stepped) value.
    class ScrollEvent final : public Events::OndraEventOf<float> {
        FERROX_CLASS(ScrollEvent, Events::OndraEventOf<float>)
    public:
        ScrollEvent() = default;
    };

// One list of type, name and access flag, expanded once here to declare the members and once in
// the class description to record them. A field added here reaches both places.
#define ONDRA_SCROLLBAR_FIELDS(F)                                                                  \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_HandleRect, ::ferrox::kFieldPrivate)            \
    F(::OndraEngine::UI::Scrollbar::Direction, m_Direction, ::ferrox::kFieldPrivate)               \
    F(float, m_Value, ::ferrox::kFieldPrivate)                                                     \
    F(float, m_Size, ::ferrox::kFieldPrivate)                                                      \
    F(std::int32_t, m_NumberOfSteps, ::ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<::OndraEngine::UI::Scrollbar::ScrollEvent>, m_OnValueChanged,                    \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_ContainerRect, ::ferrox::kFieldPrivate)         \
    F(::OndraEngine::Vector2, m_Offset, ::ferrox::kFieldPrivate)                                   \
    F(::OndraEngine::DrivenRectTransformTracker, m_Tracker, ::ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::OndraEngine::Coroutine>, m_PointerDownRepeat, ::ferrox::kFieldPrivate)         \
    F(bool, isPointerDownAndNotDragging, ::ferrox::kFieldPrivate)
    ONDRA_SCROLLBAR_FIELDS(FERROX_DECLARE_FIELD)

    Scrollbar() = default;
    // Holds the starting values, apart from the defaulted C++ constructor: value 1, size 0.2, no
    // steps and an empty event. It runs the base Ctor first.
    void Ctor();

    ferrox::Ref<RectTransform> get_handleRect() {
        return m_HandleRect;
    }
    void set_handleRect(RectTransform* value);
    Direction get_direction() {
        return m_Direction;
    }
    void set_direction(Direction value);
    // The stored value in steps when there are at least 2 of them.
    float get_value();
    // Reports to listeners when Set sees a change; call Set with false to change the value
    // silently.
    void set_value(float value) {
        Set(value, true);
    }
    float get_size() {
        return m_Size;
    }
    // The size is the handle's share of the track and is clamped to 0 to 1. It also sets how far
    // one click page goes.
    void set_size(float value);
    std::int32_t get_numberOfSteps() {
        return m_NumberOfSteps;
    }
    // Numbers below 2 switch stepping off. Changing the count can invoke the listeners, because
    // the value may round differently.
    void set_numberOfSteps(std::int32_t value);
    ferrox::Ref<ScrollEvent> get_onValueChanged() {
        return m_OnValueChanged;
    }
    void set_onValueChanged(ScrollEvent* value) {
        m_OnValueChanged = value;
    }
    // Distance between neighbouring steps: 5 steps give 0.25. Without steps it falls back to 0.1.
    float get_stepSize() {
        return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f;
    }
    Axis get_axis() {
        return static_cast<std::int32_t>(m_Direction) > 1 ? Axis::Vertical : Axis::Horizontal;
    }
    // True where value 0 lies at the right or the top end, so that positions are counted from
    // there.
    bool get_reverseValue() {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }

    void Set(float input) {
        Set(input, true);
    }
    // With sendCallback false the value is still stored and drawn, and only the listeners are left
    // out. OnEnable uses it this way.
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnBeginDrag(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnPointerUp(EventSystems::PointerEventData* eventData) override;
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    void OnMove(EventSystems::AxisEventData* eventData) override;
    ferrox::Ref<Selectable> FindSelectableOnLeft() override;
    ferrox::Ref<Selectable> FindSelectableOnRight() override;
    ferrox::Ref<Selectable> FindSelectableOnUp() override;
    ferrox::Ref<Selectable> FindSelectableOnDown() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // Empty because UpdateVisuals writes the anchors directly whenever something changes, which
    // leaves no work for a canvas rebuild.
    void Rebuild(CanvasUpdate /*executing*/) override {}
    // Answers the canvas element interface with the component's own transform.
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }

    // One step of the click repeat: pages towards the pointer when it is off the handle.
    // Answers whether the press is still held.
    bool ClickRepeatStep(EventSystems::PointerEventData* eventData);

private:
    // Call it after the handle changes and before UpdateVisuals, which depends on the container
    // found here.
    void UpdateCachedReferences();
    // Does nothing but clear the tracker while there is no container.
    void UpdateVisuals();
    // Gate shared by begin drag, drag and pointer down: active, interactable and the left button.
    bool MayDrag(EventSystems::PointerEventData* eventData);
    // Turns the pointer position into a value using the offset OnBeginDrag stored, so it relies on
    // that having run for the current drag.
    void UpdateDrag(EventSystems::PointerEventData* eventData);
};

} // namespace OndraEngine::UI
