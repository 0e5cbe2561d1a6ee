// OndraEngine.Input: keys, axes, buttons, the mouse (on this system the average touch) and the
// touches of the last input frame; OndraEngine.Touch is the touch record scripts read.
#pragma once

#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

enum class TouchPhase : std::int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
};
FERROX_ENUM(TouchPhase);

enum class IMECompositionMode : std::int32_t { Auto = 0, On = 1, Off = 2 };
FERROX_ENUM(IMECompositionMode);

// The engine's key numbers; the codes scripts name most. Mouse button b is Mouse0 + b; valid
// codes are 1 to 569.
enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    A = 97,
    Z = 122,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    Mouse3 = 326,
    Mouse4 = 327,
    Mouse5 = 328,
    Mouse6 = 329,
    JoystickButton0 = 330,
};
FERROX_ENUM(KeyCode);

// The first seven fields of the input layer's touch slot (40 bytes).
struct Touch {
    std::int32_t m_FingerId;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta;
    std::int32_t m_TapCount;
    TouchPhase m_Phase;

    std::int32_t fingerId() const { return m_FingerId; }
    Vector2 position() const { return m_Position; }
    Vector2 deltaPosition() const { return m_PositionDelta; }
    float deltaTime() const { return m_TimeDelta; }
    std::int32_t tapCount() const { return m_TapCount; }
    TouchPhase phase() const { return m_Phase; }
};
FERROX_VALUE_TYPE(Touch);
static_assert(sizeof(Touch) == 40);

class Input : public System::Object {
    FERROX_CLASS(Input, System::Object)
public:
    Input() = default;

    static bool GetKeyInt(std::int32_t key);
    static bool GetKeyUpInt(std::int32_t key);
    static bool GetKeyDownInt(std::int32_t key);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static float GetAxis(System::String* axisName);
    static float GetAxisRaw(System::String* axisName);
    static bool GetButtonDown(System::String* buttonName);
    static bool GetMouseButton(std::int32_t button);
    static bool GetMouseButtonDown(std::int32_t button);
    static bool GetMouseButtonUp(std::int32_t button);
    static Vector3 get_mousePosition();
    static Vector3 get_mouseScrollDelta();
    static bool get_mousePresent() { return false; }
    static bool get_touchSupported() { return true; }
    static std::int32_t get_touchCount();
    // "Index out of bounds." (OndraEngine.OndraException) outside 0..touchCount-1.
    static Touch GetTouch(std::int32_t index);
    // A new array of touchCount touches; empty when there are none.
    static ferrox::ArrayRef<Touch> get_touches();
    static bool get_multiTouchEnabled();
    static void set_multiTouchEnabled(bool value);
    static void set_imeCompositionMode(IMECompositionMode value);
    static ferrox::StringRef get_compositionString();
    static void set_compositionCursorPos(Vector2 value);
};

} // namespace OndraEngine
