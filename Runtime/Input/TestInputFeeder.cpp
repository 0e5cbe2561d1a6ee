/*
 * Plays touches and controller changes into the input manager as key states, pointer values and
 * axis values, and queues one pointer event per touch frame. The last average and whether touches
 * were down carry over between calls, so the feeder expects one call per frame, with an empty list
 * once the touches lift, which releases the buttons.
 */
#include "Input/TestInputFeeder.h"

#include "Input/InputManager.h"

#include <algorithm>

void TestInputFeeder::FeedTouches(const std::vector<TestTouch>& touches) {
    if (!m_Input.m_SimulateMouseWithTouches)
        return;
    bool anyButton = false;
    for (int i = 0; i < 3; ++i) {
        const bool down = static_cast<std::size_t>(i) < touches.size();
        m_Input.SetKeyState(kFirstMouseButtonKeyCode + i, down);
        anyButton = anyButton || down;
    }
    // With no touches the pointer stays at the last average and the delta is 0.
    Vector2f average = m_LastAverage;
    int clickCount = 1;
    if (!touches.empty()) {
        float x = 0.0f, y = 0.0f;
        for (const TestTouch& touch : touches) {
            x += touch.position.x;
            y += touch.position.y;
            clickCount = std::max(clickCount, touch.tapCount);
        }
        // All touches count here, though the first three alone press buttons: (10, 20) and (30,
        // 40) give (20, 30).
        const float n = static_cast<float>(touches.size());
        average = Vector2f(x / n, y / n);
    }
    // A new touch sequence starts without a jump from the previous one.
    const Vector2f previous = m_HadTouches ? m_LastAverage : average;
    m_Input.SetMousePosition(average);
    m_Input.SetMouseDelta(Vector2f(average.x - previous.x, average.y - previous.y));
    m_Input.SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
    m_LastAverage = average;
    m_HadTouches = !touches.empty();

    InputEvent event;
    event.type = anyButton ? InputEvent::kMouseDrag : InputEvent::kMouseMove;
    event.button = 0;
    // Events measure y from the top: at height 600, y = 100 becomes 500.
    event.mousePosition = Vector2f(average.x, m_ScreenHeight - average.y);
    event.delta = m_Input.GetMouseDelta();
    event.pressure = 1.0f;
    event.clickCount = clickCount;
    QueueEvent(event);
}

void TestInputFeeder::SetControllerButton(int joystickSlot, int button, bool down) {
    m_Input.SetKeyState(StringToKeyCode(JoystickButtonName(joystickSlot, button)), down);
    m_Input.SetKeyState(StringToKeyCode(JoystickButtonName(0, button)), down);
}

void TestInputFeeder::SetControllerAxis(int joystickSlot, int axis, float value) {
    m_Input.SetJoystickAxis(joystickSlot, axis, value);
}

void TestInputFeeder::QueueEvent(const InputEvent& event) {
    if (event.type != InputEvent::kIgnore)
        m_Queue.push_back(event);
}
