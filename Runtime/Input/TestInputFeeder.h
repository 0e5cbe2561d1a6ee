#pragma once
// Stand-in for the touch and game-controller glue of the application layer: feeds the
// input manager the way the device layer does, so that the whole input path runs headless.
//   - touches 0 to 2 press or release mouse buttons 0 to 2 (key codes 323 to 325) while
//     the manager simulates the mouse with touches; the pointer is the average of the touch
//     positions and its delta the change since the previous average; scroll is 0;
//   - every frame yields one pointer event for the GUI queue (events of type Ignore are
//     dropped, as the GUI queue does);
//   - a controller button sets two keys, its own slot's and the any-joystick slot's; a
//     controller axis goes to SetJoystickAxis.

#include "Core/Math/Vector2.h"
#include "Input/InputEvent.h"

#include <vector>

class InputManager;

struct TestTouch {
    Vector2f position; // screen pixels, y from the bottom
    int tapCount = 1;
};

class TestInputFeeder {
public:
    TestInputFeeder(InputManager& input, float screenHeight)
        : m_Input(input), m_ScreenHeight(screenHeight) {}

    // The touches down this frame, in touch order.
    void FeedTouches(const std::vector<TestTouch>& touches);
    void SetControllerButton(int joystickSlot, int button, bool down);
    void SetControllerAxis(int joystickSlot, int axis, float value);

    // Pointer events queued for the GUI so far.
    const std::vector<InputEvent>& GetQueuedEvents() const { return m_Queue; }
    void ClearQueuedEvents() { m_Queue.clear(); }

private:
    void QueueEvent(const InputEvent& event);

    InputManager& m_Input;
    float m_ScreenHeight;
    bool m_HadTouches = false;
    Vector2f m_LastAverage{0.0f, 0.0f};
    std::vector<InputEvent> m_Queue;
};
