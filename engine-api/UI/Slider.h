// OndraEngine.UI.Slider: a selectable holding a value between a minimum and a maximum
// (optionally whole numbers), shown by a fill rect or filled image and a handle rect placed
// through their anchors. Dragging, a tap on the track and move events change the value.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Selectable.h"
#include "engine-api/Values/Vector2.h"

#include <cstdint>

namespace OndraEngine {
// Forward declared because UpdateDrag takes it only by pointer; code that uses the camera's
// members has to include its definition.
class Camera;
}

namespace OndraEngine::UI {

class Image;

// Joins Selectable's state handling with the two drag interfaces and the canvas element interface.
// The value, its limits and the direction are kept as fields, while axis, reversal and step size
// are worked out from them on each call, so these cannot go stale when a setter changes a field.
class Slider : public Selectable,
               public EventSystems::IDragHandler,
               public EventSystems::IInitializePotentialDragHandler,
               public ICanvasElement {
    FERROX_CLASS(Slider, Selectable)
public:
    // The numbers matter: get_axis tests for values above 1, so both horizontal directions must
    // stay below both vertical ones. A new direction inserted in the middle would be given the
    // wrong axis.
    enum class Direction : std::int32_t {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };
    enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

    // Slider/SliderEvent: listeners take the new value.
    class SliderEvent final : public Events::OndraEventOf<float> {
        FERROX_CLASS(SliderEvent, Events::OndraEventOf<float>)
    public:
        SliderEvent() = default;
    };

// The field list takes a macro F and applies it to each type, name and flag triple, so one list
// can serve several expansions. Type names are spelled out in full to resolve wherever the list is
// expanded. A type with a comma outside parentheses would split into two macro arguments.
#define ONDRA_SLIDER_FIELDS(F)                                                                     \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_FillRect, ::ferrox::kFieldPrivate)              \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_HandleRect, ::ferrox::kFieldPrivate)            \
    F(::OndraEngine::UI::Slider::Direction, m_Direction, ::ferrox::kFieldPrivate)                  \
    F(float, m_MinValue, ::ferrox::kFieldPrivate)                                                  \
    F(float, m_MaxValue, ::ferrox::kFieldPrivate)                                                  \
    F(bool, m_WholeNumbers, ::ferrox::kFieldPrivate)                                               \
    F(float, m_Value, ::ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::OndraEngine::UI::Slider::SliderEvent>, m_OnValueChanged,                       \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::UI::Image>, m_FillImage, ::ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::OndraEngine::Transform>, m_FillTransform, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_FillContainerRect, ::ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::OndraEngine::Transform>, m_HandleTransform, ::ferrox::kFieldPrivate)           \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_HandleContainerRect, ::ferrox::kFieldPrivate)   \
    F(::OndraEngine::Vector2, m_Offset, ::ferrox::kFieldPrivate)                                   \
    F(::OndraEngine::DrivenRectTransformTracker, m_Tracker, ::ferrox::kFieldPrivate)
    ONDRA_SLIDER_FIELDS(FERROX_DECLARE_FIELD)

    Slider() = default;
    void Ctor();

    ferrox::Ref<RectTransform> get_fillRect() {
        return m_FillRect;
    }
    void set_fillRect(RectTransform* value);
    ferrox::Ref<RectTransform> get_handleRect() {
        return m_HandleRect;
    }
    void set_handleRect(RectTransform* value);
    Direction get_direction() {
        return m_Direction;
    }
    void set_direction(Direction value);
    float get_minValue() {
        return m_MinValue;
    }
    void set_minValue(float value);
    float get_maxValue() {
        return m_MaxValue;
    }
    void set_maxValue(float value);
    bool get_wholeNumbers() {
        return m_WholeNumbers;
    }
    void set_wholeNumbers(bool value);
    float get_value();
    // Assigning the value is the same as calling Set with the callback flag on; code that wants
    // the flag off has to call the two-argument Set itself.
    void set_value(float value) {
        Set(value, true);
    }
    float get_normalizedValue();
    void set_normalizedValue(float value);
    ferrox::Ref<SliderEvent> get_onValueChanged() {
        return m_OnValueChanged;
    }
    // Replaces the whole event object, so listeners held by the previous one no longer belong to
    // this slider. Nothing is invoked and the value is untouched.
    void set_onValueChanged(SliderEvent* value) {
        m_OnValueChanged = value;
    }
    // Whole-number sliders step by 1 whatever their range. Others step by a tenth of it: limits 0
    // and 5 give 0.5, and equal limits give 0.
    float get_stepSize() {
        return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
    }
    // Relies on the enum's order: 0 and 1 give Horizontal, 2 and 3 give Vertical.
    Axis get_axis() {
        return static_cast<std::int32_t>(m_Direction) > 1 ? Axis::Vertical : Axis::Horizontal;
    }
    // True for the two directions whose value grows towards the left or the bottom, that is
    // against the direction in which LeftToRight or TopToBottom's opposite partner is named.
    bool get_reverseValue() {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }

    void Set(float input) {
        Set(input, true);
    }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    void OnMove(EventSystems::AxisEventData* eventData) override;
    ferrox::Ref<Selectable> FindSelectableOnLeft() override;
    ferrox::Ref<Selectable> FindSelectableOnRight() override;
    ferrox::Ref<Selectable> FindSelectableOnUp() override;
    ferrox::Ref<Selectable> FindSelectableOnDown() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // ICanvasElement: nothing to rebuild.
    void Rebuild(CanvasUpdate /*executing*/) override {}
    // The base name must be spelled out: an unqualified call would pick this override again and
    // recurse without end. The same holds for IsDestroyed below.
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }

private:
    void UpdateCachedReferences();
    void UpdateVisuals();
    bool MayDrag(EventSystems::PointerEventData* eventData);
    void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam);
    // The stored value as shown: to the nearest whole number when asked.
    float ClampValue(float input);
};

} // namespace OndraEngine::UI
