#pragma once
// The GUI manager: the list of script components whose class defines OnGUI, and the dispatch
// of every GUI event to them — the direct pass of scripts without automatic layout, the Layout
// pass that orders the others by depth, input front to back until one uses the event, Repaint
// back to front, Tab navigation between scripts, and whether the GUI owns the mouse. The
// windows take their turn before the scripts for input and in front of them when painted.

#include "Input/InputEvent.h"
#include "Scene/BehaviourManager.h"

#include <vector>

struct GUIKeyboardState;
class GUIWindows;
class Behaviour;

// How the manager runs a script's OnGUI pass. The scripting bridge's form runs
// FerroxBehaviour::CallOnGUI; tests give recording scripts their own.
class GUIScriptCalls {
public:
    virtual ~GUIScriptCalls() = default;
    virtual bool CallOnGUI(Behaviour* script, int layoutType, int skinMode) = 0;
    virtual bool UsesGUILayout(Behaviour* script) = 0;
    virtual GUIKeyboardState* GetKeyboardState(Behaviour* script) = 0;
    // The script of a pending user-authorization dialog, else none.
    virtual Behaviour* GetAuthorizationDialog() = 0;
};
GUIScriptCalls& GetFerroxGUIScriptCalls();

struct GUIScriptEntry {
    int32_t depth = 0;
    Behaviour* script = nullptr;
};

class GUIManager {
public:
    explicit GUIManager(GUIScriptCalls& calls) : m_Calls(&calls) {}
    ~GUIManager();

    void AddGUIScript(ListNode& node);
    void ProcessQueuedEvents();
    void Repaint();
    // mode 1: an input event; 0: Repaint. The event takes the type the dispatch left.
    void DoGUIEvent(InputEvent& event, int mode);
    bool GetGUIOwnsMouse() const { return m_GUIOwnsMouse; }
    const std::vector<GUIScriptEntry>& GetOrderedScripts() const { return m_OrderedScripts; }
    void SetScriptCalls(GUIScriptCalls& calls) { m_Calls = &calls; }
    int32_t GetCarriedKeyboardControl() const { return m_KeyboardControl; }

private:
    GUIScriptCalls* m_Calls;
    BehaviourManagerList m_Scripts;
    bool m_GUIOwnsMouse = false;
    std::vector<GUIScriptEntry> m_OrderedScripts;
    InputEvent m_LastEvent;
    int32_t m_KeyboardControl = 0;
    bool m_FocusShown = true;
    GUIWindows* m_Windows = nullptr; // carried between events, lent to the GUI state
};

void CreateGUIManager(GUIScriptCalls& calls = GetFerroxGUIScriptCalls());
void ReleaseGUIManager();
GUIManager* GetGUIManagerPtr();
