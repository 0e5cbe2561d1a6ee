#pragma once
// The input manager (class 13, manager slot 1): the engine's store of raw input (three key
// bit sets, pointer and scroll deltas, joystick axes) and the owner of the named axes that
// scripts query. It reads no device itself: the application layer writes into it before
// the player loop runs, ProcessInput runs at the start of a frame and ClearFrameState at
// its end. Main thread only.

#include "Core/BaseObject/GameManager.h"
#include "Core/Math/Vector2.h"
#include "Input/InputAxis.h"
#include "Input/KeyCodeNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// 570 key codes in 18 32-bit words; the 6 bits above code 569 stay clear.
class KeyBitSet {
public:
    static constexpr int kWordCount = 18;
    static_assert(kWordCount * 32 >= kKeyCodeCount && (kWordCount - 1) * 32 < kKeyCodeCount,
                  "one word more would be wasted");
    // A code outside 0 to 569 (an axis's key field set by hand) is never held.
    bool Test(int code) const {
        return static_cast<unsigned>(code) < static_cast<unsigned>(kKeyCodeCount) &&
               ((m_Words[static_cast<unsigned>(code) >> 5] >> (code & 31)) & 1u);
    }
    void Set(int code) { m_Words[static_cast<unsigned>(code) >> 5] |= 1u << (code & 31); }
    void Clear(int code) { m_Words[static_cast<unsigned>(code) >> 5] &= ~(1u << (code & 31)); }
    void ClearAll() { m_Words.fill(0); }
    bool Any() const;

private:
    std::array<std::uint32_t, kWordCount> m_Words{};
};

class InputManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 13;
    static constexpr int kJoystickAxisCount = 20;

    InputManager(MemLabelId label, ObjectCreationMode mode);

    int GetClassID() const override { return kClassID; }
    const char* GetName() const override { return "InputManager"; }
    // The consistency hook resets the input state.
    void CheckConsistency() override { ResetInput(); }
    // Removes every axis and builds the default ones.
    void Reset() override;
    // Serialized fields, version 2: "m_Axes" (the remap pass finds no references in them).
    DECLARE_OBJECT_SERIALIZE();

    // --- per frame ---
    void ProcessInput();
    void ClearFrameState();
    void ResetInput();

    // --- written by the application layer ---
    void SetKeyState(int code, bool down);
    void SetJoystickAxis(int joyNum, int axis, float value);
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    void SetMouseScrollDelta(const Vector2f& delta) { m_MouseScrollDelta = delta; }

    // --- queries ---
    float GetJoystickAxis(int joyNum, int axis) const;
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    // Held: in the held set or went down this frame.
    bool GetKey(int code) const {
        return m_CurrentKeyState.Test(code) || m_ThisFrameKeyDown.Test(code);
    }
    bool GetKeyDown(int code) const { return m_ThisFrameKeyDown.Test(code); }
    bool GetKeyUp(int code) const { return m_ThisFrameKeyUp.Test(code); }
    bool GetFrameResetFlag() const { return m_FrameResetFlag; }
    void SetFrameResetFlag(bool flag) { m_FrameResetFlag = flag; }

    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    const Vector2f& GetMouseScrollDelta() const { return m_MouseScrollDelta; }
    const KeyBitSet& GetCurrentKeyState() const { return m_CurrentKeyState; }
    const KeyBitSet& GetThisFrameKeyDown() const { return m_ThisFrameKeyDown; }
    const KeyBitSet& GetThisFrameKeyUp() const { return m_ThisFrameKeyUp; }

    // --- axes ---
    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }
    // Appends the first fifteen default axes, then the Submit and Cancel axes.
    void MakeDefaultAxes();
    void AddDefaultSubmitCancelAxes();

    // --- script-side fields ---
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos{0.0f, 0.0f};
    int m_IMECompositionMode = 0;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;

    static void RegisterClass();
    // Static class set-up and clean-up: the key-name maps.
    static void InitializeClass();
    static void CleanupClass();
    // Builds the key-name table once per process; later calls return at once.
    static void InitKeyNameMap();

private:
    template <class Value> float CombineAxes(const std::string& name, Value valueOf) const;

    std::vector<InputAxis> m_Axes;
    KeyBitSet m_CurrentKeyState;
    KeyBitSet m_ThisFrameKeyDown;
    KeyBitSet m_ThisFrameKeyUp;
    Vector2f m_MouseDelta{0.0f, 0.0f};
    Vector2f m_MouseScrollDelta{0.0f, 0.0f};
    Vector2f m_MousePosition{0.0f, 0.0f};
    std::vector<std::array<float, kJoystickAxisCount>> m_JoystickPos;
    bool m_FrameResetFlag = false;
};

// The manager in slot 1 of the manager context; null before one is made.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();
// Enters InputManager's class callbacks (register, static init and clean-up).
void RegisterInputClasses();
