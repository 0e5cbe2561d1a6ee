/*
 * Connects the immediate-mode GUI to the player loop and to script behaviours through service
 * slots. Installing creates the event queue, fills the slots and puts the script-side object in
 * front of the one already there, keeping that one as its fallback. In a frame, touch events go
 * into the queue and the manager dispatches them. A script's OnGUI is bracketed by BeginScriptGUI
 * and EndScriptGUI, which share the global GUI state and its clip stack. Uninstalling puts the
 * earlier script modules back before it releases the manager and the font defaults.
 */
#include "IMGUI/IMGUIModule.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIDefaults.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "Input/TouchInput.h"
#include "Player/PlayerSeams.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"

namespace {

class IMGUIPlayerModule final : public PlayerGUIModule {
public:
    void CreateGUIManager() override { ::CreateGUIManager(); }
    void ReleaseGUIManager() override { ::ReleaseGUIManager(); }
    // The touch emulation's events enter the GUI event queue, then reach the scripts.
    void ProcessQueuedEvents() override {
        GUIEventQueue& queue = GetGUIEventQueue();
        for (const InputEvent& event : GetTouchInput().TakeQueuedEvents())
            queue.QueueEvent(event);
        // The queue is filled first, so touch events taken in this call are dispatched in the same
        // call. Without a manager they stay queued.
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->ProcessQueuedEvents();
    }
    bool WasLastEventUsed() override {
        GUIManager* manager = GetGUIManagerPtr();
        return manager != nullptr && manager->GetGUIOwnsMouse();
    }
    void Repaint() override {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->Repaint();
    }
    void ClearEventQueue() override {
        GetGUIEventQueue().Clear();
        AdvanceFontFrameCounter();
    }
    void SetDefaultFont() override { GUIStyle::SetDefaultFont(nullptr); }
    void GarbageCollectTextMeshes(int) override { TextMeshGenerator::GarbageCollect(); }
    void DeleteAllTextMeshGenerators() override { TextMeshGenerator::FlushAll(); }
};

IMGUIPlayerModule g_PlayerModule;

// The script behaviours' GUI side: the manager's script list, keyboard states, the GUI state
// and clip stack around each OnGUI pass. Everything else goes to what was installed before.
class IMGUIScriptBehaviourModules final : public ForwardingScriptBehaviourModules {
public:
    void AddGUIScript(ListNode& node) override {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->AddGUIScript(node);
    }
    void* CreateGUIKeyboardState() override { return new GUIKeyboardState(); }
    void DestroyGUIKeyboardState(void* state) override {
        delete static_cast<GUIKeyboardState*>(state);
    }
    void BeginScriptGUI(void* keyboardState) override {
        GUIState& state = GetGUIState();
        // Reset reads through currentEvent, so an event must be set before a script pass begins.
        GUIClip::Reset(state.clip, *state.currentEvent);
        state.SetObjectGUIState(static_cast<GUIKeyboardState*>(keyboardState));
    }
    void EndScriptGUI(bool clearClipStack) override {
        GUIState& state = GetGUIState();
        // The order differs by branch. An aborted stack is emptied before the state ends.
        // Otherwise the state ends first and GUIClip::EndOnGUI then checks that pushes and pops
        // balanced.
        if (clearClipStack) {
            GUIClip::Clear(state.clip);
            state.EndOnGUI();
        } else {
            state.EndOnGUI();
            GUIClip::EndOnGUI(state.clip, *state.currentEvent);
        }
    }
    int GetCurrentEventType() override {
        GUIState* state = GetGUIStatePtr();
        return state != nullptr && state->currentEvent != nullptr ? state->currentEvent->type : 0;
    }
};

IMGUIScriptBehaviourModules g_BehaviourModules;

void InstallIMGUIServices() {
    // The queue comes first because the player module's steps take it by reference, with no null
    // test.
    CreateGUIEventQueue();
    PlayerGUIModuleSlot().Install(&g_PlayerModule);
    InstallDefaultGUIRenderServices();
    // In front of whatever is installed; its answers stay for the non-GUI questions.
    g_BehaviourModules.next = ScriptBehaviourModulesSlot().Install(&g_BehaviourModules);
}
void UninstallIMGUIServices() {
    PlayerGUIModuleSlot().Reset();
    // Must run while next still holds the earlier modules; clearing next first would install null.
    ScriptBehaviourModulesSlot().Install(g_BehaviourModules.next);
    g_BehaviourModules.next = nullptr;
    ReleaseGUIManager();
    GUIRenderServicesSlot().Reset();
    SetDefaultGUIFont(nullptr);
    ResetGUIDefaults();
}

} // namespace

const EngineModule& IMGUIModule() {
    // Static, like the module that refers to it, so the list lives as long as the returned
    // reference.
    static const EngineModuleAccessor needs[] = {&TextModule};
    static const EngineModule module{.name = "imgui",
                                     .needs = needs,
                                     .installServices = &InstallIMGUIServices,
                                     .uninstallServices = &UninstallIMGUIServices};
    return module;
}
