// What the slider and the scroll bar share as controls along one axis: a move along the axis
// steps the value unless a neighbour lies that way, automatic navigation never leaves along the
// axis, and a new direction may flip the control's own layout. Library-internal.
#pragma once

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Selectable.h"

#include <cstdint>

namespace OndraEngine::UI::AxisControl {

// Automatic navigation finds nothing along the control's own axis (the move steps it instead).
inline bool AutomaticAlongAxis(Selectable& control, bool controlHorizontal, bool moveHorizontal) {
    return control.get_navigation().m_Mode == NavigationMode::Automatic &&
           controlHorizontal == moveHorizontal;
}

// A move along the axis with no neighbour that way steps the value by one step (the other way
// when reversed); other moves, and every move of an inactive or non-interactable control,
// navigate.
template <class Control> void OnMove(Control& control, EventSystems::AxisEventData* eventData) {
    if (!control.IsActive() || !control.IsInteractable()) {
        control.Selectable::OnMove(eventData);
        return;
    }
    const bool horizontal = control.get_axis() == Control::Axis::Horizontal;
    const float step = control.get_stepSize();
    // +1 where the value grows on an unreversed control.
    float sign = 0.0f;
    using EventSystems::MoveDirection;
    switch (eventData->moveDir) {
    case MoveDirection::Left:
        if (horizontal && control.FindSelectableOnLeft() == nullptr)
            sign = -1.0f;
        break;
    case MoveDirection::Right:
        if (horizontal && control.FindSelectableOnRight() == nullptr)
            sign = 1.0f;
        break;
    case MoveDirection::Up:
        if (!horizontal && control.FindSelectableOnUp() == nullptr)
            sign = 1.0f;
        break;
    case MoveDirection::Down:
        if (!horizontal && control.FindSelectableOnDown() == nullptr)
            sign = -1.0f;
        break;
    case MoveDirection::None:
        return;
    }
    if (sign == 0.0f) {
        control.Selectable::OnMove(eventData);
        return;
    }
    if (control.get_reverseValue())
        sign = -sign;
    control.Set(control.get_value() + sign * step, true);
}

// Sets the direction; with the rect layouts included, the control's own rect is flipped across
// when the axis changed and along the axis when the reversal changed.
template <class Control>
void SetDirection(Control& control, typename Control::Direction direction,
                  bool includeRectLayouts) {
    const auto oldAxis = control.get_axis();
    const bool oldReverse = control.get_reverseValue();
    control.set_direction(direction);
    if (!includeRectLayouts)
        return;
    ferrox::Ref<RectTransform> rect = OndraEngine::As<RectTransform>(control.get_transform().Get());
    if (control.get_axis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect.Get(), true, true);
    if (control.get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(
            rect.Get(), static_cast<std::int32_t>(control.get_axis()), true, true);
}

} // namespace OndraEngine::UI::AxisControl
