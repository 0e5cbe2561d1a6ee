#pragma once
// The key-name vocabulary of the input manager: key code (0 to 569) <-> key name. Stored
// input settings name keys by these strings, so the table is external behaviour.
// Codes 330 and up are joystick buttons: 330 + 20 * slot + button (slot 0 = any joystick).

#include <string>

constexpr int kKeyCodeCount = 570;
constexpr int kFirstMouseButtonKeyCode = 323;
constexpr int kFirstJoystickButtonKeyCode = 330;
constexpr int kJoystickSlotCount = 12;
// The joystick slot that combines every joystick (its axes and its buttons).
constexpr int AnyJoystickSlot = 0;
constexpr int kJoystickButtonsPerSlot = 20;
static_assert(kFirstJoystickButtonKeyCode + kJoystickSlotCount * kJoystickButtonsPerSlot ==
                  kKeyCodeCount,
              "joystick buttons fill the key-code range");

namespace InputKeyNames {
// Builds both maps once per process; later calls return at once.
void InitKeyNameMap();
// Empties and frees both maps (the input manager's static clean-up).
void CleanupKeyNameMap();
} // namespace InputKeyNames

// The code of a key name (exact, case-sensitive match); 0 when unknown.
int StringToKeyCode(const std::string& name);
// The name of a key code; "" for a code without a name.
std::string KeyCodeToString(int code);
// The name a joystick button carries: slot 0 is "joystick button %d", others
// "joystick %d button %d".
std::string JoystickButtonName(int slot, int button);
