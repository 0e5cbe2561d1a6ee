#include "Input/InputManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"

#include <cmath>

bool KeyBitSet::Any() const {
    for (std::uint32_t word : m_Words)
        if (word != 0)
            return true;
    return false;
}

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {
    InitKeyNameMap();
    MakeDefaultAxes();
    m_JoystickPos.assign(kJoystickSlotCount, std::array<float, kJoystickAxisCount>{});
}

void InputManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "InputManager", sizeof(InputManager),
                    &ProduceObject<InputManager>, false);
}

void InputManager::InitKeyNameMap() {
    InputKeyNames::InitKeyNameMap();
}

void InputManager::InitializeClass() {
    InitKeyNameMap();
}

void InputManager::CleanupClass() {
    InputKeyNames::CleanupKeyNameMap();
}

void RegisterInputClasses() {
    RegisterClassCallbacks(InputManager::kClassID, &InputManager::RegisterClass,
                           &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass);
}

InputManager* GetInputManagerPtr() {
    return static_cast<InputManager*>(GetManagerFromContext(kInputManager));
}

InputManager& GetInputManager() {
    return *GetInputManagerPtr();
}

void InputManager::Reset() {
    GlobalGameManager::Reset();
    m_Axes.clear();
    MakeDefaultAxes();
}

void InputManager::ProcessInput() {
    // The any-joystick row holds, per axis, the reading of largest magnitude; the first
    // joystick wins a tie.
    if (!m_JoystickPos.empty()) {
        auto& any = m_JoystickPos[AnyJoystickSlot];
        any.fill(0.0f);
        for (std::size_t row = AnyJoystickSlot + 1; row < m_JoystickPos.size(); ++row)
            for (std::size_t i = 0; i < any.size(); ++i)
                if (std::fabs(m_JoystickPos[row][i]) > std::fabs(any[i]))
                    any[i] = m_JoystickPos[row][i];
    }
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::ClearFrameState() {
    m_ThisFrameKeyDown.ClearAll();
    m_ThisFrameKeyUp.ClearAll();
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_MouseScrollDelta = Vector2f(0.0f, 0.0f);
}

void InputManager::ResetInput() {
    for (InputAxis& axis : m_Axes)
        axis.ResetValues();
    m_CurrentKeyState.ClearAll();
    m_ThisFrameKeyDown.ClearAll();
    m_ThisFrameKeyUp.ClearAll();
    for (auto& row : m_JoystickPos)
        row.fill(0.0f);
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_MouseScrollDelta = Vector2f(0.0f, 0.0f);
}

void InputManager::SetKeyState(int code, bool down) {
    if (code < 0 || code >= kKeyCodeCount)
        return; // callers guarantee the range; a stray code must not touch other memory
    // Code 0 is "no key" (a name with no code reads as 0): held, it would press every axis
    // side whose key is unset.
    if (code == 0)
        return;
    if (down) {
        if (!m_CurrentKeyState.Test(code))
            m_ThisFrameKeyDown.Set(code);
        m_CurrentKeyState.Set(code);
    } else {
        if (m_CurrentKeyState.Test(code))
            m_ThisFrameKeyUp.Set(code);
        m_CurrentKeyState.Clear(code);
    }
}

void InputManager::SetJoystickAxis(int joyNum, int axis, float value) {
    if (joyNum < 0 || static_cast<std::size_t>(joyNum) >= m_JoystickPos.size() || axis < 0 ||
        axis >= kJoystickAxisCount)
        return;
    m_JoystickPos[static_cast<std::size_t>(joyNum)][static_cast<std::size_t>(axis)] = value;
}

float InputManager::GetJoystickAxis(int joyNum, int axis) const {
    if (joyNum < 0 || static_cast<std::size_t>(joyNum) >= m_JoystickPos.size() || axis < 0 ||
        axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPos[static_cast<std::size_t>(joyNum)][static_cast<std::size_t>(axis)];
}

template <class Value>
float InputManager::CombineAxes(const std::string& name, Value valueOf) const {
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes) {
        if (axis.m_Name.size() != name.size() || axis.m_Name != name)
            continue;
        const float v = valueOf(axis);
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

float InputManager::GetAxis(const std::string& name) const {
    return CombineAxes(name, [](const InputAxis& a) { return a.GetValue(); });
}

float InputManager::GetAxisRaw(const std::string& name) const {
    return CombineAxes(name, [](const InputAxis& a) { return a.GetValueRaw(); });
}

bool InputManager::GetButtonDown(const std::string& name) const {
    for (const InputAxis& axis : m_Axes) {
        if (axis.type != kKeyOrMouseButton || axis.m_Name != name)
            continue;
        for (int code : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton,
                         axis.altNegativeButton})
            if (code > 0 && code < kKeyCodeCount && m_ThisFrameKeyDown.Test(code))
                return true;
    }
    return false;
}

template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer) {
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes", kMetaPlainSetting);
}

IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(InputManager, "InputManager")
