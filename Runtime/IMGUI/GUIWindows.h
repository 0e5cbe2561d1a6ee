#pragma once
// GUI windows: floating areas declared from OnGUI code with a title, a background style and a
// window function that draws their controls. Declaring registers the window for the event and
// returns its rectangle; the functions run when the GUI manager gives the windows their turn
// (before the scripts for input, after them for Layout and Repaint). Windows are ordered by
// depth, a click brings one to the front and focuses it, and at most one is modal.

#include "Core/Math/Color.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "Core/Seams/ScriptingHandles.h"
#include "IMGUI/GUIState.h"
#include "Text/Markup/UTF16String.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUIStyle;
struct GUIContent;
class GUIWindows;

struct GUIWindow {
    int32_t id = 0;
    GUIKeyboardState keyboard;
    Rectf rect{0, 0, 0, 0};
    int32_t depth = -1;
    UTF16String title;
    UTF16String tooltip;
    int32_t image = 0;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    // Handles that keep the script objects alive for one event (0: none).
    uint32_t function = 0;
    uint32_t skin = 0;
    uint32_t styleObject = 0;
    GUIStyle* style = nullptr; // the style object's native record, valid while held
    ColorRGBAf tintColor{0, 0, 0, 0};
    ColorRGBAf backgroundColor{0, 0, 0, 0};
    ColorRGBAf contentTintColor{0, 0, 0, 0};
    Matrix4x4f matrix;
    bool enabled = false;

    GUIWindow();
    ~GUIWindow();
    void ReleaseScriptObjects();
    void OnGUI(GUIState& state, GUIWindows& list);
};

// How a window's function runs: GUI.CallWindowDelegate (window function, ID, skin, forceRect,
// width, height, style) through the scripting bridge; tests record the calls.
class GUIWindowCalls {
public:
    virtual ~GUIWindowCalls() = default;
    virtual void CallWindowFunction(GUIWindow& window) = 0;
    // Handles that keep a script object alive (0 for none) and their release.
    virtual uint32_t HoldScriptObject(ScriptingObjectPtr object) = 0;
    virtual void ReleaseScriptObject(uint32_t handle) = 0;
};
GUIWindowCalls& GetFerroxGUIWindowCalls();
void SetGUIWindowCalls(GUIWindowCalls* calls); // null: the scripting bridge's

class GUIWindows {
public:
    ~GUIWindows();

    static Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect,
                          ScriptingObjectPtr function, const GUIContent& content, GUIStyle* style,
                          ScriptingObjectPtr styleObject, ScriptingObjectPtr skin, bool forceRect,
                          bool modal);
    static void MoveWindow(GUIState& state, int32_t id, const Rectf& rect);
    static Rectf GetWindowRect(GUIState& state, int32_t id);
    static void BeginWindows(GUIState& state, bool resetClip, bool noModal);
    static void EndWindows(GUIState& state, bool noModal);
    static void RepaintModalWindow(GUIState& state);
    static GUIWindow* FindFocusedWindow(GUIState& state);

    GUIWindow* FindWindow(int32_t id);
    GUIWindow* FindWindowUnderMouse(GUIState& state);
    void SortWindowsByDepth();
    void ReleaseScriptObjects();
    bool HasModal() const { return modalWindow != nullptr; }

    std::vector<std::unique_ptr<GUIWindow>> windows;
    int32_t focusedWindowID = -1;
    bool dirty = false;
    GUIWindow* currentWindow = nullptr;
    std::unique_ptr<GUIWindow> modalWindow;
};
