#include "Input/InputAxis.h"

#include "Input/InputManager.h"
#include "Serialize/TypeTreeBuilder.h"

#include <algorithm>

namespace InputAxisDetail {
void SetTypeTreeVersion(TypeTreeBuilder& transfer, int version) {
    transfer.SetVersion(version);
}
} // namespace InputAxisDetail

void InputAxis::SetupKeyAxis(int positive, int negative, int altPositive, int altNegative) {
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrMouseButton;
    gravity = 3.0f;
    sensitivity = 3.0f;
    snap = true;
}

void InputAxis::SetupButton(int positive, int altPositive) {
    positiveButton = positive;
    altPositiveButton = altPositive;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrMouseButton;
    gravity = 1000.0f;
    sensitivity = 1000.0f;
    snap = false;
}

void InputAxis::SetupMouseAxis(int axisIndex) {
    type = kMouseMovement;
    axis = axisIndex;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::SetupJoystickAxis(int axisIndex) {
    type = kJoystickAxis;
    axis = axisIndex;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    snap = false;
    invert = false;
}

void InputAxis::Update(const InputManager& input, float deltaTime) {
    // The stored value carries last frame's inversion; work on the plain value.
    if (invert)
        value = -value;
    switch (type) {
    case kJoystickAxis:
        UpdateJoystickAxis(input);
        break;
    case kMouseMovement:
        UpdateMouseAxis(input);
        break;
    case kKeyOrMouseButton:
        UpdateKeyAxis(input, deltaTime);
        break;
    default:
        break;
    }
    if (invert) {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateJoystickAxis(const InputManager& input) {
    const float reading = input.GetJoystickAxis(joyNum, axis);
    rawValue = reading;
    const float v = reading * sensitivity;
    // The clamp comes before the dead zone, so a clamped value is exactly +-1.
    if (v > 1.0f)
        value = 1.0f;
    else if (v < -1.0f)
        value = -1.0f;
    else if (-dead < v && v < dead)
        value = 0.0f;
    else if (v > 0.0f)
        value = (v - dead) / (1.0f - dead);
    else
        value = -((-v - dead) / (1.0f - dead));
}

void InputAxis::UpdateMouseAxis(const InputManager& input) {
    float reading;
    switch (axis) {
    case 0:
        reading = input.GetMouseDelta().x;
        break;
    case 1:
        reading = input.GetMouseDelta().y;
        break;
    case 3:
        reading = input.GetMouseScrollDelta().x;
        break;
    default:
        reading = input.GetMouseScrollDelta().y;
        break;
    }
    rawValue = reading;
    value = reading * sensitivity;
}

void InputAxis::UpdateKeyAxis(const InputManager& input, float deltaTime) {
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    if (positive && negative)
        return;
    if (positive) {
        if (snap && value < 0.0f) {
            value = 0.0f;
        } else {
            value += deltaTime * sensitivity;
            if (value < 0.0f)
                value += deltaTime * gravity;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    } else if (negative) {
        if (snap && value > 0.0f) {
            value = 0.0f;
        } else {
            value -= deltaTime * sensitivity;
            if (value > 0.0f)
                value -= deltaTime * gravity;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    } else {
        ApplyGravity(deltaTime);
    }
}

void InputAxis::ApplyGravity(float deltaTime) {
    if (gravity == 0.0f)
        return;
    const float d = deltaTime * gravity;
    if (value > 0.0f)
        value = std::max(value - d, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + d, 0.0f);
}
