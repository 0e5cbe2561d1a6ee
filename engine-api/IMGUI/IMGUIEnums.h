// The enumerations of the script-side immediate-mode GUI: event types and modifier bits, the
// focus type of control-ID requests, and a style's image position and text anchor.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

enum class EventType : std::int32_t {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
    ContextClick = 16,
};
FERROX_ENUM(EventType);

enum class EventModifiers : std::int32_t {
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};
FERROX_ENUM(EventModifiers);

enum class FocusType : std::int32_t { Native = 0, Keyboard = 1, Passive = 2 };
FERROX_ENUM(FocusType);

enum class ImagePosition : std::int32_t {
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3
};
FERROX_ENUM(ImagePosition);

enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
FERROX_ENUM(TextAnchor);

} // namespace OndraEngine
