// The GUI state: control IDs across passes and scripts, keyboard navigation, Tab order, the
// rectangles kept with IDs and the pass bookkeeping.
#include "IMGUI/GUIState.h"

#include <gtest/gtest.h>

namespace {

// The GUIState lives as long as one test, while each GUIKeyboardState is owned by the test body
// and plays the part of one script. Reusing the same keyboard state in a later pass is what lets
// that pass find its earlier IDs.
class GUIStateTest : public ::testing::Test {
protected:
    // Call this before Pass: the event type decides whether IDs are given at all and whether
    // keyboard neighbours are recorded.
    void SetEvent(int type) {
        m_Event.type = type;
        m_State.SetCurrentEvent(&m_Event);
    }
    // Runs one whole script pass and returns the IDs in request order. Opening and ending the pass
    // here keeps the nesting depth balanced for the next call.
    std::vector<int32_t> Pass(GUIKeyboardState& ks, std::initializer_list<int32_t> hints,
                              int focus = kFocusPassive) {
        m_State.SetObjectGUIState(&ks);
        std::vector<int32_t> ids;
        for (int32_t hint : hints)
            ids.push_back(m_State.GetControlID(hint, focus));
        m_State.EndOnGUI();
        return ids;
    }
    GUIState m_State;
    InputEvent m_Event;
};

} // namespace

TEST_F(GUIStateTest, SameRequestsGetTheSameIDs) {
    SetEvent(InputEvent::kRepaint);
    GUIKeyboardState ks;
    const auto first = Pass(ks, {'A', 'B', 'A'});
    const auto second = Pass(ks, {'A', 'B', 'A'});
    EXPECT_EQ(first, second);
    // A hint is not a unique key: the second 'A' in a pass gets its own ID instead of sharing the
    // first.
    EXPECT_NE(first[0], first[2]);
    // The second pass matched the stored entries; had it added its own there would be six.
    EXPECT_EQ(ks.ids.size(), 3u);
}

TEST_F(GUIStateTest, AnInsertedControlGivesFreshIDsAfterIt) {
    SetEvent(InputEvent::kLayout);
    GUIKeyboardState ks;
    const auto first = Pass(ks, {'A', 'B'});
    const auto second = Pass(ks, {'A', 'C', 'B'});
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[1]);
    EXPECT_NE(second[2], first[1]);
    // The old entries for A and B stay, and C and the new B are appended: 2 + 2 = 4.
    EXPECT_EQ(ks.ids.size(), 4u);
}

TEST_F(GUIStateTest, ScriptsShareOneCounterAndUsedEventsGiveMinusOne) {
    SetEvent(InputEvent::kRepaint);
    GUIKeyboardState a, b;
    EXPECT_NE(Pass(a, {'A'})[0], Pass(b, {'A'})[0]);
    SetEvent(InputEvent::kUsed);
    EXPECT_EQ(Pass(a, {'A'})[0], -1);
    // Outside a pass: fresh IDs every time.
    const int32_t x = m_State.GetControlID('A', kFocusNative);
    EXPECT_EQ(m_State.GetControlID('A', kFocusNative), x + 1);
}

TEST_F(GUIStateTest, KeyDownPassRecordsTheNeighboursOfTheFocusedControl) {
    SetEvent(InputEvent::kRepaint);
    GUIKeyboardState ks;
    const auto ids = Pass(ks, {'P', 'K', 'N'}, kFocusKeyboard);
    // The first pass only served to learn the IDs. With the middle control K focused, P must come
    // out as previous and N as next.
    m_State.keyboardControl = ids[1];
    SetEvent(InputEvent::kKeyDown);
    Pass(ks, {'P', 'K', 'N'}, kFocusKeyboard);
    EXPECT_EQ(ks.previousKeyboardControl, ids[0]);
    EXPECT_EQ(ks.nextKeyboardControl, ids[2]);
    EXPECT_EQ(ks.firstKeyboardControl, ids[0]);
    EXPECT_EQ(ks.lastKeyboardControl, ids[2]);
    EXPECT_TRUE(ks.hasKeyboardFocus);
    // Disabled GUI: the fields keep their start-of-pass values.
    m_State.SetObjectGUIState(&ks);
    m_State.enabled = false;
    for (int32_t hint : {'P', 'K', 'N'})
        m_State.GetControlID(hint, kFocusKeyboard);
    m_State.EndOnGUI();
    EXPECT_EQ(ks.firstKeyboardControl, -1);
    EXPECT_FALSE(ks.hasKeyboardFocus);
}

TEST_F(GUIStateTest, TabOrderWrapsAcrossScripts) {
    SetEvent(InputEvent::kRepaint);
    GUIKeyboardState a, b;
    const auto idsA = Pass(a, {'1', '2'}, kFocusKeyboard);
    const auto idsB = Pass(b, {'3', '4'}, 5); // any focus above 2 is keyboard-focusable
    struct Case {
        int32_t focused;
        bool forward;
        int32_t expected;
    } cases[] = {{idsA[0], true, idsA[1]},  {idsA[1], true, idsB[0]},  {idsB[1], true, idsA[0]},
                 {idsA[0], false, idsB[1]}, {idsB[0], false, idsA[1]}, {0, true, idsA[0]},
                 {0, false, idsB[1]}};
    for (const Case& c : cases) {
        // Focus has to be set before the two passes, because they record the neighbours that
        // CycleKeyboardFocus then reads. With idsA[1] focused, script a has no next control, so
        // going forward lands on idsB[0].
        m_State.keyboardControl = c.focused;
        SetEvent(InputEvent::kKeyDown);
        Pass(a, {'1', '2'}, kFocusKeyboard);
        Pass(b, {'3', '4'}, 5);
        EXPECT_EQ(CycleKeyboardFocus({&a, &b}, c.forward), c.expected)
            << c.focused << " " << c.forward;
    }
    // A script without any recorded control gives 0, the same answer as an empty list of scripts.
    GUIKeyboardState none;
    EXPECT_EQ(CycleKeyboardFocus({&none}, true), 0);
    EXPECT_EQ(CycleKeyboardFocus({}, false), 0);
}

TEST_F(GUIStateTest, RectanglesAreKeptOutsideLayoutForFocusableControls) {
    GUIKeyboardState ks;
    struct Case {
        int type, focus;
        bool stored;
    } cases[] = {{InputEvent::kLayout, kFocusKeyboard, false},
                 {InputEvent::kRepaint, kFocusPassive, false},
                 {InputEvent::kRepaint, kFocusKeyboard, true},
                 {InputEvent::kMouseDown, kFocusKeyboard, true}};
    for (const Case& c : cases) {
        // Without this the hint 'R' could match the entry of the case before, and its stored
        // rectangle would hide a missing one.
        ks.ids.clear();
        SetEvent(c.type);
        m_State.SetObjectGUIState(&ks);
        m_State.GetControlIDWithRect('R', c.focus, Rectf(1, 2, 3, 4));
        m_State.EndOnGUI();
        ASSERT_EQ(ks.ids.size(), 1u);
        // An x of -1 marks an entry whose rectangle was not stored; the stored one has x = 1.
        EXPECT_EQ(ks.ids[0].rect.x, c.stored ? 1.0f : -1.0f) << c.type << " " << c.focus;
    }
}

TEST_F(GUIStateTest, PassesResetTheSettingsAndCountDepth) {
    GUIKeyboardState ks;
    // All three settings are moved off their start values first, so the checks below prove that
    // opening a pass resets them.
    m_State.enabled = false;
    m_State.changed = true;
    m_State.tintColor = ColorRGBAf{0, 0, 0, 0};
    EXPECT_EQ(m_State.SetObjectGUIState(&ks), 1);
    EXPECT_TRUE(m_State.enabled);
    EXPECT_FALSE(m_State.changed);
    EXPECT_EQ(m_State.depth, 1);
    EXPECT_EQ(m_State.tintColor.r, 1.0f);
    m_State.SetHoverTooltip(UTF16String::FromUTF8("tip"));
    // The return value is the nesting level, so each SetObjectGUIState needs its own EndOnGUI;
    // after two of them passDepth is back at 0.
    EXPECT_EQ(m_State.SetObjectGUIState(&ks), 2); // nested
    m_State.EndOnGUI();
    m_State.EndOnGUI();
    EXPECT_EQ(m_State.passDepth, 0);
    EXPECT_EQ(m_State.hoverTooltip, nullptr);
    EXPECT_EQ(m_State.objectState, nullptr);
}

TEST_F(GUIStateTest, BeginGUIEventCopiesTheEventIntoTheCurrentRecord) {
    InputEvent event;
    event.type = InputEvent::kMouseDown;
    event.mousePosition = Vector2f(5, 6);
    event.SetCommandName("Paste");
    m_State.BeginGUIEvent(event);
    ASSERT_NE(m_State.currentEvent, nullptr);
    EXPECT_EQ(m_State.currentEvent->type, InputEvent::kMouseDown);
    EXPECT_STREQ(m_State.currentEvent->GetCommandName(), "Paste");
    // Equal text at a different address: the record has its own copy of the command name and does
    // not depend on the caller's event.
    EXPECT_NE(m_State.currentEvent->GetCommandName(), event.GetCommandName());
}
