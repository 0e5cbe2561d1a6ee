/*
 * Sends each queued event, and one Repaint, through the OnGUI calls of all registered scripts.
 * DoGUIEvent lends keyboard focus and windows to the shared GUIState, runs a Layout pass that also
 * sorts scripts by depth, then delivers the real event, and finally takes the state back. Input
 * runs from the lowest depth up until a script uses it; painting runs the other way, so the script
 * asked first is also the one drawn on top. GUIManager owns the windows between events.
 */
#include "IMGUI/GUIManager.h"

#include "Core/Files/ApplicationState.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/UserAuthorizationDialog.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIWindows.h"
#include "Input/InputManager.h"

#include <algorithm>

namespace {

GUIManager* g_Manager = nullptr;

class FerroxGUIScriptCalls final : public GUIScriptCalls {
public:
    bool CallOnGUI(Behaviour* script, int layoutType, int skinMode) override {
        auto* behaviour = dynamic_cast<FerroxBehaviour*>(script);
        return behaviour != nullptr && behaviour->CallOnGUI(layoutType, skinMode) != 0;
    }
    bool UsesGUILayout(Behaviour* script) override {
        auto* behaviour = dynamic_cast<FerroxBehaviour*>(script);
        // A behaviour of another type counts as using layout, so it joins the collected scripts,
        // where CallOnGUI returns false for it.
        return behaviour == nullptr || behaviour->GetUseGUILayout();
    }
    GUIKeyboardState* GetKeyboardState(Behaviour* script) override {
        auto* behaviour = dynamic_cast<FerroxBehaviour*>(script);
        return behaviour != nullptr
                   ? static_cast<GUIKeyboardState*>(behaviour->GetOrCreateGUIKeyboardState())
                   : nullptr;
    }
    Behaviour* GetAuthorizationDialog() override {
        return UpdateUserAuthorizationDialog(GetUserAuthorizationState());
    }
};

// The walk over the script list that survives additions and removals during the calls: the
// nodes are moved to a private list first and moved back one by one as they are visited.
class SafeIterator {
public:
    explicit SafeIterator(BehaviourManagerList& list) : m_List(list) { m_Private.SpliceBack(list); }
    // Nodes not yet visited are unlinked, not put back, so a walk that stops early would drop
    // them. DoGUIEvent walks to the end.
    ~SafeIterator() {
        while (!m_Private.Empty())
            m_Private.head.next->RemoveFromList();
    }
    ListNode* Next() {
        if (m_Private.Empty())
            return nullptr;
        ListNode* node = m_Private.head.next;
        // The node is back in the main list before its script runs, so a script can remove itself
        // during the call. Nodes added meanwhile go to the main list only and wait for the next
        // event.
        m_List.PushBack(*node);
        return node;
    }

private:
    BehaviourManagerList& m_List;
    BehaviourManagerList m_Private;
};

} // namespace

GUIScriptCalls& GetFerroxGUIScriptCalls() {
    static FerroxGUIScriptCalls calls;
    return calls;
}

GUIManager::~GUIManager() {
    delete m_Windows;
    // Nodes are unlinked, not deleted.
    while (!m_Scripts.Empty())
        m_Scripts.head.next->RemoveFromList();
}

void GUIManager::AddGUIScript(ListNode& node) {
    // Linking the list's own head into itself would break the ring.
    if (&node == &m_Scripts.head)
        return;
    m_Scripts.PushBack(node);
}

void GUIManager::ProcessQueuedEvents() {
    GUIEventQueue& queue = GetGUIEventQueue();
    // Remembered before dispatch, because scripts may empty the queue; Repaint reuses it with the
    // type changed.
    if (queue.GetCount() > 0)
        m_LastEvent = queue.GetEventAt(queue.GetCount() - 1);
    // Events are followed by their position in the whole stream of the queue: an OnGUI that
    // pops events ahead of the one being dispatched neither skips the next one nor has another
    // event removed in place of a used one.
    std::vector<uint64_t> used;
    for (uint64_t n = queue.GetFrontRemovals();; ++n) {
        const uint64_t gone = queue.GetFrontRemovals();
        if (n < gone) {
            // With 10 removed so far, three events have positions 10, 11 and 12. If the call for
            // 10 pops two, the count is 12, n goes from 11 to 11 and the loop step moves it on to
            // 12.
            n = gone - 1; // popped meanwhile: on with the first one still queued
            continue;
        }
        if (n - gone >= uint64_t(queue.GetCount()))
            break;
        InputEvent copy = queue.GetEventAt(int(n - gone));
        // Move events aren't dispatched, but stay queued for scripts to pop.
        if (copy.type == InputEvent::kMouseMove)
            continue;
        DoGUIEvent(copy, 1);
        if (copy.type == InputEvent::kUsed)
            used.push_back(n);
    }
    // Goes backward because each erase shifts later events. With positions 10 and 12 used and 10
    // removed so far, index 2 goes first, then 0. Positions below the count have already left the
    // queue.
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
        const uint64_t gone = queue.GetFrontRemovals();
        if (*it >= gone)
            queue.RemoveEventAt(int(*it - gone));
    }
}

void GUIManager::Repaint() {
    if (InputManager* input = GetInputManagerPtr())
        input->SetFrameResetFlag(false);
    InputEvent copy = m_LastEvent;
    copy.type = InputEvent::kRepaint;
    DoGUIEvent(copy, 0);
}

void GUIManager::DoGUIEvent(InputEvent& event, int mode) {
    GUIState& S = GetGUIState();
    S.BeginGUIEvent(event);
    InputEvent& current = *S.currentEvent;
    // Kept because current.type may turn into Used during the calls, while the mouse rules below
    // need the type that arrived.
    const int eventType = current.type;
    S.keyboardControl = m_KeyboardControl;
    S.focusShown = m_FocusShown;
    // Ownership of the windows moves to the state for this event, so older windows there are freed
    // first. Clearing m_Windows leaves a single owner.
    delete S.windows;
    S.windows = m_Windows;
    m_Windows = nullptr;
    Behaviour* dialog = m_Calls->GetAuthorizationDialog();
    // Must run on every way out: it takes the windows back and copies the type to the caller's
    // event, where ProcessQueuedEvents looks for Used.
    auto handBack = [&] {
        m_KeyboardControl = S.keyboardControl;
        m_FocusShown = S.focusShown;
        m_Windows = S.windows;
        S.windows = nullptr;
        if (m_Windows != nullptr)
            m_Windows->ReleaseScriptObjects();
        event.type = current.type;
    };
    if (m_Scripts.Empty() && dialog == nullptr) {
        m_GUIOwnsMouse = false;
        handBack();
        return;
    }
    int tab = 0;
    if (current.type == InputEvent::kKeyDown && (current.character == 9 || current.character == 25))
        // Back-tab (character 25) moves backward like Shift+Tab.
        tab = ((current.modifiers & InputEvent::kShift) || current.character == 25) ? -1 : 1;

    bool used = false;
    std::vector<Behaviour*> collected;
    // While the authorization dialog is up it is the only receiver, and registered scripts get no
    // calls.
    if (dialog != nullptr) {
        collected.push_back(dialog);
    } else {
        SafeIterator walk(m_Scripts);
        while (ListNode* node = walk.Next()) {
            Behaviour* script = node->owner;
            if (script == nullptr)
                continue;
            // Scripts without layout get the real event at once, in list order, and the rest of
            // them are skipped after one uses it. Those with layout are only collected here, since
            // they need the Layout pass first.
            if (m_Calls->UsesGUILayout(script))
                collected.push_back(script);
            else if (!used)
                used = m_Calls->CallOnGUI(script, 0, 0);
        }
    }
    const bool hasModal = S.windows != nullptr && S.windows->HasModal();
    m_OrderedScripts.clear();
    if (!collected.empty()) {
        const int original = current.type;
        current.type = InputEvent::kLayout;
        GUIWindows::BeginWindows(S, true, !hasModal);
        for (Behaviour* script : collected) {
            m_Calls->CallOnGUI(script, 1, 0);
            // The depth is read after the call, so a value that the script sets during its OnGUI
            // takes effect for this event.
            m_OrderedScripts.push_back(GUIScriptEntry{S.depth, script});
        }
        GUIClip::Reset(S.clip, current);
        GUIWindows::EndWindows(S, !hasModal);
        GUIClip::EndOnGUI(S.clip, current);
        // A stable sort keeps scripts of equal depth in list order, so their input and paint order
        // doesn't vary.
        std::stable_sort(
            m_OrderedScripts.begin(), m_OrderedScripts.end(),
            [](const GUIScriptEntry& a, const GUIScriptEntry& b) { return a.depth < b.depth; });
        // Puts back the type from before Layout, so a script that marks the event used during
        // Layout doesn't consume the real one.
        current.type = original;
    }
    if (mode == 1) {
        S.guiOwnsMouse = m_GUIOwnsMouse;
        if (!used && !m_OrderedScripts.empty()) {
            bool windowsDone = false;
            for (std::size_t k = 0; k < m_OrderedScripts.size(); ++k) {
                const GUIScriptEntry& entry = m_OrderedScripts[k];
                // Windows get the event once, with the first script of depth 1 or more: for depths
                // -1, 0, 1, 2 that is the third. If there is none they go with the last script,
                // and a modal window moves them to the first.
                const bool windowsTurn =
                    !windowsDone &&
                    (hasModal || k + 1 == m_OrderedScripts.size() || entry.depth >= 1);
                if (windowsTurn)
                    GUIWindows::BeginWindows(S, true, !hasModal);
                used = m_Calls->CallOnGUI(entry.script, 1, 0);
                if (windowsTurn) {
                    GUIWindows::EndWindows(S, !hasModal);
                    windowsDone = true;
                }
                // Leaves only after EndWindows, so each BeginWindows in this loop has its match.
                if (used)
                    break;
            }
        }
        // A click that no script used takes the keyboard focus away.
        if (eventType == InputEvent::kMouseDown && !used)
            S.keyboardControl = 0;
        // Once gained, ownership of the mouse lasts over further events until the next Repaint
        // clears it.
        if (eventType == InputEvent::kMouseDown || eventType == InputEvent::kMouseUp)
            S.guiOwnsMouse = S.guiOwnsMouse || used;
    } else {
        S.guiOwnsMouse = false;
        m_GUIOwnsMouse = false;
        GUIWindows::BeginWindows(S, true, !hasModal);
        bool windowsPainted = false;
        const std::size_t n = m_OrderedScripts.size();
        for (std::size_t k = n; k-- > 0;) {
            m_Calls->CallOnGUI(m_OrderedScripts[k].script, 1, 0);
            // Paints windows after the last script of depth 1 or more. For depths -1, 0, 1, 2 the
            // order is 2, 1, windows, 0, -1, which mirrors the input order. With no depth below 1,
            // they follow the final script.
            if (!windowsPainted && (k == 0 || m_OrderedScripts[k - 1].depth < 1)) {
                GUIClip::Reset(S.clip, current);
                GUIWindows::EndWindows(S, !hasModal);
                GUIClip::EndOnGUI(S.clip, current);
                windowsPainted = true;
            }
        }
        // Drawn last, so the modal window covers all scripts and other windows.
        if (hasModal) {
            GUIClip::Reset(S.clip, current);
            GUIWindows::RepaintModalWindow(S);
            GUIClip::EndOnGUI(S.clip, current);
        }
    }
    // Tab moves the focus only if no control used the key. A focused window keeps the cycle within
    // its own controls; otherwise it runs through all scripts in depth order.
    if (tab != 0 && current.type != InputEvent::kUsed && !m_OrderedScripts.empty()) {
        std::vector<GUIKeyboardState*> states;
        if (GUIWindow* focused = GUIWindows::FindFocusedWindow(S)) {
            states.push_back(&focused->keyboard);
        } else {
            for (const GUIScriptEntry& entry : m_OrderedScripts)
                states.push_back(m_Calls->GetKeyboardState(entry.script));
        }
        S.keyboardControl = CycleKeyboardFocus(states, tab > 0);
    }
    handBack();
    m_GUIOwnsMouse = S.guiOwnsMouse;
}

void CreateGUIManager(GUIScriptCalls& calls) {
    // A second call keeps the existing manager and its original calls object.
    if (g_Manager == nullptr)
        g_Manager = new GUIManager(calls);
    CreateGUIState();
}

void ReleaseGUIManager() {
    DestroyGUIState();
    delete g_Manager;
    g_Manager = nullptr;
}

GUIManager* GetGUIManagerPtr() {
    return g_Manager;
}
