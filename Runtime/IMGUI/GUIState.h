#pragma once
// The GUI state: the one process-wide record every immediate-mode GUI call works on — the
// current event, the running script's per-pass settings, the control-ID scheme (one global
// counter, each script's (hint, ID) list matched in call order so the same requests get the
// same IDs in every event), hot and keyboard control, keyboard-focus navigation and the clip
// stack. Main thread only.

#include "Core/Math/Color.h"
#include "Core/Math/Rect.h"
#include "IMGUI/GUIClip.h"
#include "Input/InputEvent.h"
#include "Text/Markup/UTF16String.h"

#include <cstdint>
#include <memory>
#include <vector>

enum FocusType : int32_t { kFocusNative = 0, kFocusKeyboard = 1, kFocusPassive = 2 };

struct ControlIDEntry {
    int32_t hint = 0;
    int32_t id = 0;
    bool keyboardFocusable = false;
    Rectf rect{-1, -1, -1, -1};
};

struct GUIState;

struct GUIKeyboardState {
    int32_t navState = 1;
    int32_t firstKeyboardControl = -1;
    int32_t lastKeyboardControl = -1;
    int32_t previousKeyboardControl = -1;
    int32_t nextKeyboardControl = -1;
    bool hasKeyboardFocus = false;
    std::vector<ControlIDEntry> ids;
    uint32_t cursor = 0;

    void BeginPass();
    int32_t GetNextControlID(GUIState& state, int32_t hint, bool keyboardFocusable);
    int32_t GetControlID(GUIState& state, int32_t hint, int32_t focus);
    int32_t GetControlIDWithRect(GUIState& state, int32_t hint, int32_t focus, const Rectf& rect);
};

struct SharedGUIControlState {
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverAllowed = true;
};

class GUIWindows;

struct GUIState {
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    void BeginGUIEvent(const InputEvent& event);
    void SetCurrentEvent(InputEvent* event) { currentEvent = event; }
    int32_t SetObjectGUIState(GUIKeyboardState* keyboardState);
    void EndOnGUI();
    int32_t GetControlID(int32_t hint, int32_t focus);
    int32_t GetControlIDWithRect(int32_t hint, int32_t focus, const Rectf& rect);
    void SetHoverTooltip(const UTF16String& text);
    void SetFocusTooltip(const UTF16String& text);
    // The type GUI code sees (disabled GUI and presses outside the clip area are hidden), and
    // the type one control sees (while a control is hot, the others see less).
    int GetEventType(const InputEvent& event) const;
    int GetEventTypeForControl(const InputEvent& event, int32_t controlID) const;

    int32_t keyboardControl = 0;
    GUIWindows* windows = nullptr;
    ColorRGBAf tintColor{1, 1, 1, 1};
    ColorRGBAf backgroundColor{1, 1, 1, 1};
    ColorRGBAf contentTintColor{1, 1, 1, 1};
    bool enabled = true;
    bool changed = false;
    int32_t depth = 0;
    bool focusShown = true;
    std::unique_ptr<UTF16String> hoverTooltip;
    std::unique_ptr<UTF16String> focusTooltip;
    GUIKeyboardState* objectState = nullptr;
    GUIClipState clip;
    bool guiOwnsMouse = false;
    SharedGUIControlState* shared = nullptr;
    InputEvent* currentEvent = nullptr;
    int32_t passDepth = 0;

private:
    InputEvent m_OwnEvent; // the record currentEvent starts on
};

GUIState& GetGUIState();
GUIState* GetGUIStatePtr();
void CreateGUIState();
void DestroyGUIState();
SharedGUIControlState& GetSharedGUIControlState();

// The control ID Tab (forward) or Shift+Tab moves keyboard focus to; 0 when none.
int32_t CycleKeyboardFocus(const std::vector<GUIKeyboardState*>& states, bool forward);

// Runs the script side's Event.Internal_MakeMasterEventCurrent, which hands its master event's
// record to GUIState::SetCurrentEvent. Without the script-side GUI classes nothing runs and
// the GUI state keeps its own record.
void MakeMasterEventCurrent();
