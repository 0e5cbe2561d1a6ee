#pragma once
// InputEvent: one user-interface event (pointer, key, scroll, repaint, command ...) as the
// immediate-mode GUI processes it. A plain value: copies duplicate the command name, so a
// name always belongs to exactly one event.

#include "Core/Math/Vector2.h"

#include <cstdint>

class InputEvent {
public:
    // OndraEngine.EventType
    enum Type : int {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
        kValidateCommand = 13,
        kExecuteCommand = 14,
        kDragExited = 15,
        kContextClick = 16,
    };
    // OndraEngine.EventModifiers
    enum Modifiers : int {
        kNone = 0,
        kShift = 1,
        kControl = 2,
        kAlt = 4,
        kCommand = 8,
        kNumeric = 16,
        kCapsLock = 32,
        kFunctionKey = 64,
    };

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name with a copy of name (null clears it).
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return commandName; }
    // Marks the event as consumed.
    void Use() { type = kUsed; }

    int type = kIgnore;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int button = 0;
    int modifiers = 0;
    float pressure = 0.0f;
    int clickCount = 0;
    std::uint16_t character = 0;
    std::int16_t keyCode = 0;

private:
    char* commandName = nullptr;
};
