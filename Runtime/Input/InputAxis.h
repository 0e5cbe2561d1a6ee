#pragma once
// InputAxis: one named virtual input ("Horizontal", "Fire1" ...) driven by keys, the mouse
// or a joystick axis, updated once per frame by the input manager. Several axes may share
// a name; the manager combines them.

#include "Serialize/TransferFlags.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class InputManager;
class TypeTreeBuilder;

enum InputAxisType : int {
    kKeyOrMouseButton = 0,
    kMouseMovement = 1,
    kJoystickAxis = 2,
};

class InputAxis {
public:
    InputAxis() = default;
    explicit InputAxis(std::string name) : m_Name(std::move(name)) {}
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // Advances the value by one frame of deltaTime seconds from the manager's raw input.
    virtual void Update(const InputManager& input, float deltaTime);

    // Presets: each sets several fields and leaves the rest.
    void SetupKeyAxis(int positive, int negative, int altPositive, int altNegative);
    void SetupButton(int positive, int altPositive);
    void SetupMouseAxis(int axisIndex);
    void SetupJoystickAxis(int axisIndex);

    const std::string& GetName() const { return m_Name; }
    float GetValue() const { return value; }
    // The raw value for key axes, the processed value for mouse and joystick axes.
    float GetValueRaw() const { return type == kKeyOrMouseButton ? rawValue : value; }
    void ResetValues() { value = rawValue = 0.0f; }

    static const char* GetTypeString() { return "InputAxis"; }
    // Serialized fields; the four keys travel as key names (see KeyCodeNames.h).
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;
    int type = kKeyOrMouseButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void ApplyGravity(float deltaTime);
    void UpdateKeyAxis(const InputManager& input, float deltaTime);
    void UpdateJoystickAxis(const InputManager& input);
    void UpdateMouseAxis(const InputManager& input);
};

std::string KeyCodeToString(int code);
int StringToKeyCode(const std::string& name);

namespace InputAxisDetail {
void SetTypeTreeVersion(TypeTreeBuilder& transfer, int version);
template <class T> void TransferKey(T& transfer, int& code, const char* name) {
    std::string keyName;
    if constexpr (!T::IsReading())
        keyName = KeyCodeToString(code);
    transfer.Transfer(keyName, name, kMetaPlainSetting);
    transfer.Align();
    if constexpr (T::IsReading())
        code = StringToKeyCode(keyName);
}
template <class T> void TransferText(T& transfer, std::string& text, const char* name) {
    transfer.Transfer(text, name, 0);
    transfer.Align();
}
} // namespace InputAxisDetail

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer) {
    using namespace InputAxisDetail;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        SetTypeTreeVersion(transfer, 3);
    TransferText(transfer, m_Name, "m_Name");
    TransferText(transfer, descriptiveName, "descriptiveName");
    TransferText(transfer, descriptiveNegativeName, "descriptiveNegativeName");
    InputAxisDetail::TransferKey(transfer, negativeButton, "negativeButton");
    InputAxisDetail::TransferKey(transfer, positiveButton, "positiveButton");
    InputAxisDetail::TransferKey(transfer, altNegativeButton, "altNegativeButton");
    InputAxisDetail::TransferKey(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity", 0);
    transfer.Transfer(dead, "dead", 0);
    transfer.Transfer(sensitivity, "sensitivity", kMetaPlainSetting);
    transfer.Transfer(snap, "snap", 0);
    transfer.Transfer(invert, "invert", 0);
    transfer.Align();
    transfer.Transfer(type, "type", kMetaPlainSetting);
    transfer.Transfer(axis, "axis", 0);
    transfer.Transfer(joyNum, "joyNum", 0);
}
