// The default axes of a fresh (or reset) input manager. Scripts query them by name, so
// the table is external behaviour.
#include "Input/InputManager.h"

namespace {

enum class Preset { KeyAxis, Button, MouseAxis, JoystickAxis };

struct DefaultAxis {
    const char* name;
    Preset preset;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    int axis;
    bool invert;
};

const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", Preset::KeyAxis, "right", "left", "d", "a", 0, false},
    {"Vertical", Preset::KeyAxis, "up", "down", "w", "s", 0, false},
    {"Fire1", Preset::Button, "left ctrl", "", "mouse 0", "", 0, false},
    {"Fire2", Preset::Button, "left alt", "", "mouse 1", "", 0, false},
    {"Fire3", Preset::Button, "left cmd", "", "mouse 2", "", 0, false},
    {"Jump", Preset::Button, "space", "", "", "", 0, false},
    {"Mouse X", Preset::MouseAxis, "", "", "", "", 0, false},
    {"Mouse Y", Preset::MouseAxis, "", "", "", "", 1, false},
    {"Mouse ScrollWheel", Preset::MouseAxis, "", "", "", "", 2, false},
    {"Horizontal", Preset::JoystickAxis, "", "", "", "", 0, false},
    {"Vertical", Preset::JoystickAxis, "", "", "", "", 1, true},
    {"Fire1", Preset::Button, "joystick button 0", "", "", "", 0, false},
    {"Fire2", Preset::Button, "joystick button 1", "", "", "", 0, false},
    {"Fire3", Preset::Button, "joystick button 2", "", "", "", 0, false},
    {"Jump", Preset::Button, "joystick button 3", "", "", "", 0, false},
};

const DefaultAxis kSubmitCancelAxes[] = {
    {"Submit", Preset::Button, "return", "", "joystick button 0", "", 0, false},
    {"Submit", Preset::Button, "enter", "", "space", "", 0, false},
    {"Cancel", Preset::Button, "escape", "", "joystick button 1", "", 0, false},
};

int Key(const char* name) {
    return StringToKeyCode(name);
}

void ApplyPreset(InputAxis& axis, const DefaultAxis& row) {
    switch (row.preset) {
    case Preset::KeyAxis:
        axis.SetupKeyAxis(Key(row.positive), Key(row.negative), Key(row.altPositive),
                          Key(row.altNegative));
        break;
    case Preset::Button:
        axis.SetupButton(Key(row.positive), Key(row.altPositive));
        break;
    case Preset::MouseAxis:
        axis.SetupMouseAxis(row.axis);
        break;
    case Preset::JoystickAxis:
        axis.SetupJoystickAxis(row.axis);
        break;
    }
    if (row.invert)
        axis.invert = true;
}

template <std::size_t N>
void AppendAxes(std::vector<InputAxis>& axes, const DefaultAxis (&rows)[N]) {
    const std::size_t first = axes.size();
    for (const DefaultAxis& row : rows)
        axes.emplace_back(row.name);
    for (std::size_t i = 0; i < N; ++i)
        ApplyPreset(axes[first + i], rows[i]);
}

} // namespace

void InputManager::MakeDefaultAxes() {
    AppendAxes(m_Axes, kDefaultAxes);
    AddDefaultSubmitCancelAxes();
}

void InputManager::AddDefaultSubmitCancelAxes() {
    AppendAxes(m_Axes, kSubmitCancelAxes);
}
