// The GUI event queue: order, Ignore records, pop, removal, clear; and the event filters as
// GUI code and single controls see them.
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The x position serves as a tag by which a test recognises an event after the queue has copied or
// moved it.
InputEvent Event(int type, float x = 0) {
    InputEvent e;
    e.type = type;
    e.mousePosition = Vector2f(x, 0);
    return e;
}

} // namespace

TEST(GUIEventQueue, OrderPopRemoveAndClear) {
    GUIEventQueue queue;
    // Ignore records are dropped on entry, so they never take up an index.
    queue.QueueEvent(Event(InputEvent::kIgnore));
    EXPECT_EQ(queue.GetCount(), 0);
    InputEvent named = Event(InputEvent::kMouseDown, 1);
    named.SetCommandName("Copy");
    queue.QueueEvent(named);
    queue.QueueEvent(Event(InputEvent::kMouseMove, 2));
    queue.QueueEvent(Event(InputEvent::kMouseUp, 3));
    EXPECT_EQ(queue.GetCount(), 3);
    // The queue holds the tags 1, 2, 3. Removing index 1 takes out 2, and 3 moves down into its
    // place.
    queue.RemoveEventAt(1);
    EXPECT_EQ(queue.GetEventAt(1).mousePosition.x, 3);
    InputEvent target;
    ASSERT_TRUE(queue.Pop(target));
    EXPECT_EQ(target.mousePosition.x, 1);
    EXPECT_STREQ(target.GetCommandName(), "Copy");
    EXPECT_NE(target.GetCommandName(), named.GetCommandName()); // its own copy
    queue.Clear();
    InputEvent untouched = Event(InputEvent::kKeyDown, 9);
    // Pop on an empty queue returns false and leaves the caller's event as it was, so the tag 9
    // survives.
    EXPECT_FALSE(queue.Pop(untouched));
    EXPECT_EQ(untouched.mousePosition.x, 9);
}

TEST(GUIEventQueue, ProcessWideQueueLivesFromCreateToDestroy) {
    CreateGUIEventQueue();
    GetGUIEventQueue().QueueEvent(Event(InputEvent::kMouseDown));
    EXPECT_EQ(GetGUIEventQueuePtr()->GetCount(), 1);
    // After this the pointer getter gives null, which lets callers test whether the queue exists.
    DestroyGUIEventQueue();
    EXPECT_EQ(GetGUIEventQueuePtr(), nullptr);
}

TEST(GUIEventFilter, GetEventType) {
    GUIState state;
    // With the GUI disabled, input and commands are hidden, even the number 40, while Repaint,
    // Layout and Used pass. With it enabled but the pointer outside the clip, presses, releases
    // and drops are hidden. Moves, drags and keys still pass.
    struct Case {
        bool enabled, inside;
        int type, seen;
    } cases[] = {
        {false, true, InputEvent::kMouseDown, InputEvent::kIgnore},
        {false, true, InputEvent::kKeyDown, InputEvent::kIgnore},
        {false, true, InputEvent::kExecuteCommand, InputEvent::kIgnore},
        {false, true, 40, InputEvent::kIgnore},
        {false, false, InputEvent::kRepaint, InputEvent::kRepaint},
        {false, false, InputEvent::kLayout, InputEvent::kLayout},
        {false, false, InputEvent::kUsed, InputEvent::kUsed},
        {true, false, InputEvent::kMouseDown, InputEvent::kIgnore},
        {true, false, InputEvent::kMouseUp, InputEvent::kIgnore},
        {true, false, InputEvent::kDragPerform, InputEvent::kIgnore},
        {true, false, InputEvent::kMouseMove, InputEvent::kMouseMove},
        {true, false, InputEvent::kMouseDrag, InputEvent::kMouseDrag},
        {true, false, InputEvent::kKeyDown, InputEvent::kKeyDown},
        {true, true, InputEvent::kMouseDown, InputEvent::kMouseDown},
    };
    for (const Case& c : cases) {
        state.enabled = c.enabled;
        // Set directly instead of through a push, so the filter is tested apart from the clip
        // arithmetic.
        state.clip.mouseInside = c.inside;
        EXPECT_EQ(state.GetEventType(Event(c.type)), c.seen)
            << c.enabled << c.inside << " type " << c.type;
    }
}

TEST(GUIEventFilter, GetEventTypeForControlWithAHotControl) {
    GUIState state;
    const int hot = 7, keyboard = 9, other = 11;
    state.keyboardControl = keyboard;
    state.shared->hotControl = hot;
    // The hot control gets its mouse release even outside the clip, so a drag can end anywhere.
    // Other controls see mouse events only when the pointer is inside. Keys reach the hot and the
    // keyboard control but not a third one. Disabling hides input from the hot control as well,
    // yet ExecuteCommand passes here, although GetEventType hides it.
    struct Case {
        bool enabled, inside;
        int type, control, seen;
    } cases[] = {
        {true, false, InputEvent::kMouseUp, hot, InputEvent::kMouseUp},
        {true, false, InputEvent::kMouseUp, other, InputEvent::kIgnore},
        {true, false, InputEvent::kMouseMove, other, InputEvent::kIgnore},
        {true, true, InputEvent::kMouseMove, other, InputEvent::kMouseMove},
        {true, false, InputEvent::kKeyDown, hot, InputEvent::kKeyDown},
        {true, false, InputEvent::kKeyDown, keyboard, InputEvent::kKeyDown},
        {true, false, InputEvent::kKeyDown, other, InputEvent::kIgnore},
        {false, true, InputEvent::kKeyDown, hot, InputEvent::kIgnore},
        {false, true, InputEvent::kMouseDown, hot, InputEvent::kIgnore},
        {false, false, InputEvent::kRepaint, other, InputEvent::kRepaint},
        {false, false, InputEvent::kExecuteCommand, other, InputEvent::kExecuteCommand},
    };
    for (const Case& c : cases) {
        state.enabled = c.enabled;
        state.clip.mouseInside = c.inside;
        EXPECT_EQ(state.GetEventTypeForControl(Event(c.type), c.control), c.seen)
            << c.enabled << c.inside << " type " << c.type << " control " << c.control;
    }
    // With no hot control nothing holds the mouse, so a press outside the clip is hidden from the
    // control.
    state.shared->hotControl = 0;
    state.clip.mouseInside = false;
    state.enabled = true;
    EXPECT_EQ(state.GetEventTypeForControl(Event(InputEvent::kMouseDown), other),
              InputEvent::kIgnore);
}
