// The GUI manager's dispatch with recording scripts: order of calls, layout and direct passes,
// use stopping an event, Repaint back to front, queue processing, keyboard control and Tab,
// guiOwnsMouse, and scripts removed during a pass.
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIState.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A recording script: its OnGUI asks for keyboard-focusable controls and uses the events it
// is told to. The manager only passes its address around.
struct RecordingScript {
    std::string name;
    bool layout = true;
    // Copied into the GUI state during OnGUI, which is how the manager learns a script's depth.
    int depth = 1;
    std::vector<int> useTypes;
    GUIKeyboardState keyboard;
    ListNode node;
    int controls = 1;
    bool removeOtherOnGUI = false;
    RecordingScript* other = nullptr;
    int popsOnKeyDown = 0; // queued events its OnGUI pops while it handles a KeyDown
};

// Stands in for the script side of the manager. Behaviour pointers are really RecordingScript
// addresses, converted at this border and never used as a Behaviour here.
class RecordingCalls : public GUIScriptCalls {
public:
    bool CallOnGUI(Behaviour* behaviour, int layoutType, int) override {
        RecordingScript& s = Script(behaviour);
        GUIState& state = GetGUIState();
        state.SetObjectGUIState(&s.keyboard);
        state.depth = s.depth;
        // Read before anything can call Use, which changes the current event's type to kUsed. The
        // log and the loops below need the type that was dispatched.
        const int type = state.currentEvent->type;
        // An entry reads name, event type, then L for a layout pass or D for a direct one: "a:8L"
        // is script a receiving Layout.
        log.push_back(s.name + ":" + std::to_string(type) + (layoutType ? "L" : "D"));
        // Each request for a focusable ID adds an entry to the script's keyboard state, the list
        // that Tab walks through.
        for (int k = 0; k < s.controls; ++k)
            state.GetControlID(100 + k, kFocusKeyboard);
        if (s.removeOtherOnGUI && s.other != nullptr)
            s.other->node.RemoveFromList();
        // The count is lowered in the script itself, so its pops happen once in total and not
        // again at the next KeyDown.
        for (InputEvent popped; type == InputEvent::kKeyDown && s.popsOnKeyDown > 0;
             --s.popsOnKeyDown)
            GetGUIEventQueue().Pop(popped);
        for (int t : s.useTypes)
            if (t == type)
                state.currentEvent->Use();
        state.EndOnGUI();
        return state.currentEvent->type == InputEvent::kUsed;
    }
    bool UsesGUILayout(Behaviour* behaviour) override { return Script(behaviour).layout; }
    GUIKeyboardState* GetKeyboardState(Behaviour* behaviour) override {
        return &Script(behaviour).keyboard;
    }
    Behaviour* GetAuthorizationDialog() override { return dialog; }

    static RecordingScript& Script(Behaviour* behaviour) {
        return *reinterpret_cast<RecordingScript*>(behaviour);
    }
    static Behaviour* AsBehaviour(RecordingScript& script) {
        return reinterpret_cast<Behaviour*>(&script);
    }
    std::vector<std::string> log;
    Behaviour* dialog = nullptr; // the pending authorization dialog's script
};

class GUIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateGUIEventQueue();
        CreateGUIManager(m_Calls);
        m_Manager = GetGUIManagerPtr();
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager goes while the queue, the calls object and the
        // scripts it refers to still exist.
        ReleaseGUIManager();
        DestroyGUIEventQueue();
    }
    RecordingScript& Add(const char* name, bool layout = true, int depth = 1) {
        // A std::map keeps its elements in place as it grows, so the list nodes and the references
        // tests hold stay valid when more scripts are added.
        auto& s = m_Scripts[name];
        s.name = name;
        s.layout = layout;
        s.depth = depth;
        s.node.owner = RecordingCalls::AsBehaviour(s);
        m_Manager->AddGUIScript(s.node);
        return s;
    }
    InputEvent Dispatch(int type, uint16_t character = 0, int modifiers = 0) {
        InputEvent e;
        e.type = type;
        e.character = character;
        e.modifiers = modifiers;
        // The manager works on this event itself, so the returned copy shows whether a script
        // turned it into kUsed.
        m_Manager->DoGUIEvent(e, type == InputEvent::kRepaint ? 0 : 1);
        return e;
    }

    RecordingCalls m_Calls;
    GUIManager* m_Manager = nullptr;
    std::map<std::string, RecordingScript> m_Scripts;
};

} // namespace

TEST_F(GUIManagerTest, NoScriptsReturnAtOnceAndKeepTheKeyboardControl) {
    GetGUIState().keyboardControl = 0;
    Dispatch(InputEvent::kMouseDown);
    EXPECT_FALSE(m_Manager->GetGUIOwnsMouse());
    EXPECT_TRUE(m_Calls.log.empty());
}

TEST_F(GUIManagerTest, OrderOfCallsAndUse) {
    Add("a").useTypes = {InputEvent::kMouseDown};
    Add("b");
    const InputEvent down = Dispatch(InputEvent::kMouseDown);
    EXPECT_EQ(down.type, InputEvent::kUsed);
    // Both scripts lay out before either sees the press. Script a uses it, so b gets no "b:0L".
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"a:8L", "b:8L", "a:0L"}));
    EXPECT_TRUE(m_Manager->GetGUIOwnsMouse());
    m_Calls.log.clear();
    Dispatch(InputEvent::kRepaint);
    // Repaint runs the order backwards. The first script in line for input is painted last and so
    // ends up on top.
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"a:8L", "b:8L", "b:7L", "a:7L"}));
    EXPECT_FALSE(m_Manager->GetGUIOwnsMouse());
}

TEST_F(GUIManagerTest, DirectScriptsComeFirstAndTheirUseStopsTheOthers) {
    Add("layout");
    Add("direct", false).useTypes = {InputEvent::kMouseUp};
    Dispatch(InputEvent::kMouseUp);
    // The direct script uses the release before the layout script's turn. That one still gets its
    // Layout call but no "layout:1L".
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"direct:1D", "layout:8L"}));
}

TEST_F(GUIManagerTest, DepthOrdersTheLayoutScripts) {
    Add("front", true, 0);
    Add("back", true, 5);
    // Nobody uses the key, so it travels from the lowest depth to the highest and the script at
    // depth 5 is called last.
    Dispatch(InputEvent::kKeyDown);
    EXPECT_EQ(m_Calls.log.back(), "back:4L");
    ASSERT_EQ(m_Manager->GetOrderedScripts().size(), 2u);
    EXPECT_EQ(m_Manager->GetOrderedScripts()[0].depth, 0);
}

TEST_F(GUIManagerTest, UnusedMouseDownClearsTheKeyboardControlAndTabMovesIt) {
    RecordingScript& a = Add("a");
    a.controls = 3;
    // The Repaint runs OnGUI once, which fills the keyboard list with three IDs. Before that there
    // is nothing to read or tab to.
    Dispatch(InputEvent::kRepaint);
    const int32_t first = a.keyboard.ids[0].id;
    const int32_t second = a.keyboard.ids[1].id;
    const int32_t third = a.keyboard.ids[2].id;
    // Character 9 is Tab. With no control focused it picks the first ID, and the next Tab moves on
    // to the second. Shift turns the direction round.
    Dispatch(InputEvent::kKeyDown, 9);
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), first);
    Dispatch(InputEvent::kKeyDown, 9);
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), second);
    Dispatch(InputEvent::kKeyDown, 9, InputEvent::kShift);
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), first);
    Dispatch(InputEvent::kKeyDown, 25); // back-tab: backward, wrapping to the last
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), third);
    a.useTypes = {InputEvent::kKeyDown};
    Dispatch(InputEvent::kKeyDown, 9); // used: no move
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), third);
    a.useTypes = {};
    // No script uses this press, so it counts as a click beside the controls and takes the focus
    // away.
    Dispatch(InputEvent::kMouseDown);
    EXPECT_EQ(m_Manager->GetCarriedKeyboardControl(), 0);
}

TEST_F(GUIManagerTest, QueuedEventsUsedAreRemovedMovesAreSkipped) {
    Add("a").useTypes = {InputEvent::kMouseDown};
    GUIEventQueue& queue = GetGUIEventQueue();
    for (int type : {InputEvent::kMouseMove, InputEvent::kMouseDown, InputEvent::kKeyDown}) {
        InputEvent e;
        e.type = type;
        // x repeats the type number, so a position seen later tells which event it came from.
        e.mousePosition = Vector2f(float(type), 7);
        queue.QueueEvent(e);
    }
    // The move is passed over and stays queued, the press is used and removed, and the key is
    // dispatched but unused, so it stays too.
    m_Manager->ProcessQueuedEvents();
    ASSERT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetEventAt(0).type, InputEvent::kMouseMove);
    EXPECT_EQ(queue.GetEventAt(1).type, InputEvent::kKeyDown);
    for (const std::string& line : m_Calls.log)
        EXPECT_NE(line, "a:2L");
    // The Repaint carries the newest queued event's position.
    m_Calls.log.clear();
    m_Manager->Repaint();
    EXPECT_EQ(GetGUIState().currentEvent->mousePosition.x, float(InputEvent::kKeyDown));
}

TEST_F(GUIManagerTest, AnOnGUIThatPopsQueuedEventsSkipsNoneAndRemovesOnlyUsedOnes) {
    RecordingScript& a = Add("a");
    a.useTypes = {InputEvent::kMouseDown, InputEvent::kMouseUp};
    a.popsOnKeyDown = 1; // takes the used MouseDown ahead of the KeyDown
    GUIEventQueue& queue = GetGUIEventQueue();
    // While the key is handled, the queue shrinks from press, key, release to key, release. The
    // release drops from index 2 to 1, so a loop that simply stepped its index would miss it.
    for (int type : {InputEvent::kMouseDown, InputEvent::kKeyDown, InputEvent::kMouseUp}) {
        InputEvent e;
        e.type = type;
        queue.QueueEvent(e);
    }
    m_Manager->ProcessQueuedEvents();
    EXPECT_EQ(m_Calls.log,
              (std::vector<std::string>{"a:8L", "a:0L", "a:8L", "a:4L", "a:8L", "a:1L"}));
    // The unused KeyDown stays; the used MouseUp is gone, and so is the popped MouseDown.
    ASSERT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.GetEventAt(0).type, InputEvent::kKeyDown);
}

TEST_F(GUIManagerTest, ScriptsRemovedDuringThePassAreNotCalled) {
    RecordingScript& a = Add("a", false);
    RecordingScript& b = Add("b", false);
    // Script a unlinks b while the manager is already in the pass, before b's turn. The second
    // dispatch shows that b stays out.
    a.removeOtherOnGUI = true;
    a.other = &b;
    Dispatch(InputEvent::kMouseDown);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"a:0D"}));
    m_Calls.log.clear();
    Dispatch(InputEvent::kMouseDown);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"a:0D"}));
}

TEST_F(GUIManagerTest, APendingAuthorizationDialogIsTheOnlyScriptCalled) {
    Add("layout").useTypes = {InputEvent::kMouseDown};
    Add("direct", false).useTypes = {InputEvent::kMouseDown};
    RecordingScript dialog;
    dialog.name = "dialog";
    // The dialog is never added to the manager's list; the manager learns of it only by asking the
    // calls object.
    m_Calls.dialog = RecordingCalls::AsBehaviour(dialog);
    // Both listed scripts would use a press. The type coming back unchanged proves that neither
    // was called.
    EXPECT_EQ(Dispatch(InputEvent::kMouseDown).type, InputEvent::kMouseDown);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"dialog:8L", "dialog:0L"}));
    m_Calls.log.clear();
    Dispatch(InputEvent::kRepaint);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"dialog:8L", "dialog:7L"}));

    // With no script in the list the dialog is still called.
    m_Scripts.at("layout").node.RemoveFromList();
    m_Scripts.at("direct").node.RemoveFromList();
    m_Calls.log.clear();
    Dispatch(InputEvent::kMouseUp);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"dialog:8L", "dialog:1L"}));

    // Once the request is answered the scripts are called again.
    m_Calls.dialog = nullptr;
    m_Calls.log.clear();
    // The two earlier scripts were unlinked above, so a new one is needed to show that normal
    // dispatch is back.
    Add("after");
    Dispatch(InputEvent::kMouseUp);
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"after:8L", "after:1L"}));
}

TEST_F(GUIManagerTest, ARepaintBeforeAnyQueuedEventCarriesZeroPointerAndModifiers) {
    Add("a");
    // A dispatched event that never went through the queue leaves no template behind.
    InputEvent direct;
    direct.type = InputEvent::kMouseDown;
    direct.mousePosition = Vector2f(40, 50);
    direct.modifiers = InputEvent::kShift;
    // Goes straight to the manager, so its position (40, 50) and Shift must not appear in the
    // Repaint that follows.
    m_Manager->DoGUIEvent(direct, 1);
    m_Calls.log.clear();
    m_Manager->Repaint();
    EXPECT_EQ(m_Calls.log, (std::vector<std::string>{"a:8L", "a:7L"}));
    const InputEvent& repaint = *GetGUIState().currentEvent;
    EXPECT_EQ(repaint.type, InputEvent::kRepaint);
    EXPECT_EQ(repaint.mousePosition.x, 0.0f);
    EXPECT_EQ(repaint.mousePosition.y, 0.0f);
    EXPECT_EQ(repaint.modifiers, 0);
}
