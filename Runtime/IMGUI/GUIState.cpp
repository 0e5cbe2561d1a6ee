/*
 * Opens and closes the script passes of one GUI event, filters the event types controls see and
 * gathers what Tab navigation needs. BeginGUIEvent fills the current event, SetObjectGUIState
 * resets the per-script settings and rewinds that script's ID list, and EndOnGUI closes the pass.
 * In between, ID requests go to the attached GUIKeyboardState, or straight to the shared counter
 * when none is attached. During KeyDown those requests also note the focusable controls around the
 * focused one, which CycleKeyboardFocus reads afterwards.
 */
#include "IMGUI/GUIState.h"

#include "IMGUI/GUIWindows.h"

#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"

namespace {

GUIState* g_State = nullptr;
SharedGUIControlState* g_Shared = nullptr;

// Native (0) and passive (2) controls are left out of Tab navigation; values above 2, which the
// enum does not name, count as focusable.
bool IsKeyboardFocusable(int32_t focus) {
    return focus == kFocusKeyboard || focus > 2;
}

} // namespace

// Created on first use and kept when DestroyGUIState runs, so a new GUIState goes on counting
// control IDs instead of handing out old ones again.
SharedGUIControlState& GetSharedGUIControlState() {
    if (g_Shared == nullptr)
        g_Shared = new SharedGUIControlState();
    return *g_Shared;
}

GUIState::GUIState() : shared(&GetSharedGUIControlState()), currentEvent(&m_OwnEvent) {}
// Deletes whatever windows object is still attached, so a lender that keeps its own pointer has to
// clear this one first.
GUIState::~GUIState() {
    delete windows;
}

GUIState* GetGUIStatePtr() {
    return g_State;
}
GUIState& GetGUIState() {
    if (g_State == nullptr)
        CreateGUIState();
    return *g_State;
}
void CreateGUIState() {
    if (g_State == nullptr)
        g_State = new GUIState();
}
void DestroyGUIState() {
    delete g_State;
    g_State = nullptr;
}

void MakeMasterEventCurrent() {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr)
        return;
    ScriptingMethodPtr method =
        manager->GetCommonMethod("OndraEngine", "Event", "Internal_MakeMasterEventCurrent");
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    // An exception in the script method is neither logged nor passed on here; the caller simply
    // goes on with the record that is current.
    invocation.logException = false;
    invocation.InvokeNoExceptionOut();
}

void GUIState::BeginGUIEvent(const InputEvent& event) {
    // This must come before the copy: it may point currentEvent at the script side's record, and
    // the event has to be written into that one. With a null pointer the state falls back to its
    // own record.
    MakeMasterEventCurrent();
    if (currentEvent == nullptr)
        currentEvent = &m_OwnEvent;
    *currentEvent = event;
}

int32_t GUIState::SetObjectGUIState(GUIKeyboardState* keyboardState) {
    objectState = keyboardState;
    tintColor = backgroundColor = contentTintColor = ColorRGBAf{1, 1, 1, 1};
    enabled = true;
    changed = false;
    depth = 1;
    // Rewinds the ID list and navigation marks but keeps the entries, which is what lets this pass
    // find the IDs of earlier passes. A null keyboardState is accepted.
    if (keyboardState != nullptr)
        keyboardState->BeginPass();
    // Returns the nesting depth with this pass counted, 1 for the outermost; EndOnGUI takes it
    // back, so the two calls must be paired.
    return ++passDepth;
}

void GUIState::EndOnGUI() {
    hoverTooltip.reset();
    focusTooltip.reset();
    objectState = nullptr;
    --passDepth;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focus) {
    if (objectState == nullptr)
        return shared->nextControlID++;
    return objectState->GetControlID(*this, hint, focus);
}

int32_t GUIState::GetControlIDWithRect(int32_t hint, int32_t focus, const Rectf& rect) {
    if (objectState == nullptr)
        return shared->nextControlID++;
    return objectState->GetControlIDWithRect(*this, hint, focus, rect);
}

void GUIState::SetHoverTooltip(const UTF16String& text) {
    hoverTooltip = std::make_unique<UTF16String>(text);
}
void GUIState::SetFocusTooltip(const UTF16String& text) {
    focusTooltip = std::make_unique<UTF16String>(text);
}

int GUIState::GetEventType(const InputEvent& event) const {
    const int t = event.type;
    if (enabled) {
        // With the pointer outside the clip area just presses, releases and drag-and-drop events
        // are hidden; keys, moves and Repaint still get through.
        if (clip.mouseInside)
            return t;
        if (t == InputEvent::kMouseDown || t == InputEvent::kMouseUp ||
            t == InputEvent::kDragUpdated || t == InputEvent::kDragPerform)
            return InputEvent::kIgnore;
        return t;
    }
    // Disabled GUI must still be laid out and painted, and a used event must still read as used;
    // the rest becomes kIgnore.
    if (t == InputEvent::kRepaint || t == InputEvent::kLayout || t == InputEvent::kUsed)
        return t;
    return InputEvent::kIgnore;
}

int GUIState::GetEventTypeForControl(const InputEvent& event, int32_t controlID) const {
    const int h = shared->hotControl;
    if (h == 0)
        return GetEventType(event);
    const int t = event.type;
    if (t == InputEvent::kKeyDown || t == InputEvent::kKeyUp || t == InputEvent::kScrollWheel) {
        if (!enabled)
            return InputEvent::kIgnore;
        if (clip.mouseInside)
            return t;
        // Outside the clip area, keys and the wheel still reach the hot control and the one with
        // keyboard focus, but no others.
        return (controlID == h || controlID == keyboardControl) ? t : int(InputEvent::kIgnore);
    }
    if (t == InputEvent::kMouseDown || t == InputEvent::kMouseUp || t == InputEvent::kMouseMove ||
        t == InputEvent::kMouseDrag) {
        if (!enabled)
            return InputEvent::kIgnore;
        if (clip.mouseInside)
            return t;
        // Lets a drag that began on the hot control go on, and end, after the pointer has left the
        // clip area.
        return controlID == h ? t : int(InputEvent::kIgnore);
    }
    return t;
}

void GUIKeyboardState::BeginPass() {
    // navState is 1 while looking for the focused control, 2 once it is found and the next
    // focusable one is wanted, and 3 when that one is recorded.
    navState = 1;
    firstKeyboardControl = lastKeyboardControl = previousKeyboardControl = nextKeyboardControl = -1;
    hasKeyboardFocus = false;
    cursor = 0;
}

int32_t GUIKeyboardState::GetNextControlID(GUIState& state, int32_t hint, bool keyboardFocusable) {
    // The search starts at the cursor, so two controls with the same hint get different entries by
    // call order. Entries passed over on the way are not returned again in this pass.
    for (std::size_t k = cursor; k < ids.size(); ++k) {
        if (ids[k].hint != hint)
            continue;
        cursor = uint32_t(k + 1);
        if (ids[k].id != 0)
            return ids[k].id;
        break;
    }
    const int32_t id = state.shared->nextControlID++;
    ControlIDEntry entry;
    entry.hint = hint;
    entry.id = id;
    entry.keyboardFocusable = keyboardFocusable;
    ids.push_back(entry);
    // After a miss the cursor stands at the end, so later requests in this pass append new entries
    // too. Either way it ends one past the entry returned, which GetControlIDWithRect relies on.
    cursor = uint32_t(ids.size());
    return id;
}

int32_t GUIKeyboardState::GetControlID(GUIState& state, int32_t hint, int32_t focus) {
    const bool kf = IsKeyboardFocusable(focus);
    const int t = state.currentEvent != nullptr ? state.currentEvent->type : InputEvent::kIgnore;
    // A used event gets no ID and leaves the cursor where it is.
    if (t == InputEvent::kUsed)
        return -1;
    const int32_t id = GetNextControlID(state, hint, kf);
    // Example with focusable IDs 5, 6, 7 and keyboard control 6: 5 becomes first and previous, 6
    // sets hasKeyboardFocus, 7 becomes next and last.
    if (t == InputEvent::kKeyDown && state.enabled && kf) {
        if (navState == 2) {
            nextKeyboardControl = id;
            navState = 3;
        } else if (navState == 1) {
            if (firstKeyboardControl == -1)
                firstKeyboardControl = id;
            if (id == state.keyboardControl) {
                navState = 2;
                hasKeyboardFocus = true;
            } else {
                previousKeyboardControl = id;
            }
        }
        lastKeyboardControl = id;
    }
    return id;
}

int32_t GUIKeyboardState::GetControlIDWithRect(GUIState& state, int32_t hint, int32_t focus,
                                               const Rectf& rect) {
    const int32_t id = GetControlID(state, hint, focus);
    const int t = state.currentEvent != nullptr ? state.currentEvent->type : InputEvent::kIgnore;
    // Layout is skipped, so the entry keeps the rectangle of the latest other event.
    if (t != InputEvent::kLayout && t != InputEvent::kUsed && IsKeyboardFocusable(focus) &&
        cursor > 0 && cursor <= ids.size())
        ids[cursor - 1].rect = rect;
    return id;
}

int32_t CycleKeyboardFocus(const std::vector<GUIKeyboardState*>& states, bool forward) {
    const int n = int(states.size());
    if (n == 0)
        return 0;
    int f = -1;
    for (int k = 0; k < n; ++k) {
        if (states[k] != nullptr && states[k]->hasKeyboardFocus) {
            f = k;
            break;
        }
    }
    if (forward) {
        if (f >= 0 && states[f]->nextKeyboardControl != -1)
            return states[f]->nextKeyboardControl;
        // No next control in the focused script: try the following scripts in order, wrapping
        // round. The focused script comes last, so with a single script Tab returns to its own
        // first control.
        const int start = f >= 0 ? (f + 1) % n : 0;
        for (int step = 0; step < n; ++step) {
            const GUIKeyboardState* s = states[(start + step) % n];
            if (s != nullptr && s->firstKeyboardControl != -1)
                return s->firstKeyboardControl;
        }
        return 0;
    }
    if (f >= 0 && states[f]->previousKeyboardControl != -1)
        return states[f]->previousKeyboardControl;
    // Mirror image of the forward search: it walks down from the script before the focused one, or
    // from the last script when none has focus. Adding n keeps the index from going negative.
    const int start = f >= 0 ? (f - 1 + n) % n : n - 1;
    for (int step = 0; step < n; ++step) {
        const GUIKeyboardState* s = states[(start - step + n) % n];
        if (s != nullptr && s->lastKeyboardControl != -1)
            return s->lastKeyboardControl;
    }
    return 0;
}
