/*
 * Implements the label and the button as immediate-mode calls that react to the current event. A
 * button click spans several events, so the shared hotControl remembers which control was pressed
 * between them.
 */
#include "IMGUI/IMGUIControls.h"

#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"

namespace IMGUI {

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style) {
    InputEvent& event = *state.currentEvent;
    if (event.type != InputEvent::kRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    // The pointer must also be within the visible clip area, so a label scrolled out of view
    // offers no tooltip.
    if (!content.tooltip.Empty() && RectContainsPoint(rect, event.mousePosition) &&
        RectContainsPoint(state.clip.visibleRect, event.mousePosition))
        state.SetHoverTooltip(content.tooltip);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style) {
    const int32_t id = state.GetControlIDWithRect(kButtonHint, kFocusNative, rect);
    return ButtonBehaviour(state, rect, content, style, id);
}

// Returns true only for the event that completes a click. The id must be the same on each event,
// or the release would not match the press.
bool ButtonBehaviour(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style,
                     int32_t id) {
    InputEvent& event = *state.currentEvent;
    int32_t& hot = state.shared->hotControl;
    switch (state.GetEventTypeForControl(event, id)) {
    case InputEvent::kMouseDown:
        if (RectContainsPoint(rect, event.mousePosition)) {
            hot = id;
            event.Use();
        }
        return false;
    case InputEvent::kMouseUp:
        if (hot == id) {
            // The press is ended even when the pointer is outside, so dragging off the button
            // before releasing cancels the click.
            hot = 0;
            event.Use();
            if (RectContainsPoint(rect, event.mousePosition)) {
                state.changed = true;
                return true;
            }
        }
        return false;
    case InputEvent::kMouseDrag:
        if (hot == id)
            event.Use();
        return false;
    case InputEvent::kKeyDown:
        // Character 32 is Space, which clicks the button only while it has keyboard focus.
        if (event.character == 32 && state.keyboardControl == id) {
            event.Use();
            state.changed = true;
            return true;
        }
        return false;
    case InputEvent::kRepaint:
        style.DrawWithState(state, rect, content, id, false);
        return false;
    default:
        return false;
    }
}

} // namespace IMGUI
