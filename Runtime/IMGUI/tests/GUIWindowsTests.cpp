// GUI windows through the GUI manager with recording scripts and window functions: declaring,
// order and focus by clicks, modal windows, moving, deletion after a Layout without the
// window, and the rectangles as the window functions see them.
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIWindows.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

struct WindowSpec {
    int32_t id;
    Rectf rect;
    bool modal = false;
};

// One script whose OnGUI declares windows; window functions record their calls and may use
// pointer events.
class Recorder : public GUIScriptCalls, public GUIWindowCalls {
public:
    bool CallOnGUI(Behaviour*, int, int) override {
        GUIState& S = GetGUIState();
        S.SetObjectGUIState(&keyboard);
        const int type = S.currentEvent->type;
        log.push_back("script:" + std::to_string(type));
        if (before)
            before();
        for (const WindowSpec& w : windows) {
            GUIContent content;
            content.text = UTF16String::FromUTF8("title");
            returned[w.id] = GUIWindows::DoWindow(S, w.id, w.rect, Fake(), content, nullptr,
                                                  nullptr, nullptr, false, w.modal);
        }
        if (during)
            during();
        if (useScriptTypes.count(type))
            S.currentEvent->Use();
        S.EndOnGUI();
        return S.currentEvent->type == InputEvent::kUsed;
    }
    bool UsesGUILayout(Behaviour*) override { return true; }
    GUIKeyboardState* GetKeyboardState(Behaviour*) override { return &keyboard; }
    Behaviour* GetAuthorizationDialog() override { return nullptr; }

    void CallWindowFunction(GUIWindow& w) override {
        GUIState& S = GetGUIState();
        const int type = S.currentEvent->type;
        log.push_back("window" + std::to_string(w.id) + ":" + std::to_string(type));
        localMouse[w.id] = S.currentEvent->mousePosition;
        hover[w.id] = S.shared->hoverAllowed;
        if (useWindowTypes.count(type))
            S.currentEvent->Use();
    }
    uint32_t HoldScriptObject(ScriptingObjectPtr) override { return ++handles, 7; }
    void ReleaseScriptObject(uint32_t) override { --handles; }

    // Window functions are script objects; any non-null pointer stands for one here.
    static ScriptingObjectPtr Fake() { return reinterpret_cast<ScriptingObjectPtr>(&s_Token); }
    static int s_Token;

    std::function<void()> before, during;
    std::vector<WindowSpec> windows;
    std::set<int> useScriptTypes, useWindowTypes;
    std::vector<std::string> log;
    std::map<int32_t, Rectf> returned;
    std::map<int32_t, Vector2f> localMouse;
    std::map<int32_t, bool> hover;
    GUIKeyboardState keyboard;
    int handles = 0;
};
int Recorder::s_Token = 0;

class GUIWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateGUIEventQueue();
        CreateGUIManager(m_Recorder);
        SetGUIWindowCalls(&m_Recorder);
        m_Node.owner = reinterpret_cast<Behaviour*>(&m_Recorder);
        GetGUIManagerPtr()->AddGUIScript(m_Node);
    }
    void TearDown() override {
        ReleaseGUIManager();
        SetGUIWindowCalls(nullptr);
        DestroyGUIEventQueue();
    }
    InputEvent Send(int type, Vector2f at = Vector2f(0, 0)) {
        m_Recorder.log.clear();
        InputEvent e;
        e.type = type;
        e.mousePosition = at;
        GetGUIManagerPtr()->DoGUIEvent(e, type == InputEvent::kRepaint ? 0 : 1);
        return e;
    }
    Recorder m_Recorder;
    ListNode m_Node;
};

} // namespace

TEST_F(GUIWindowsTest, ClickBringsAWindowToTheFrontAndFocusesIt) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}, {2, Rectf(50, 50, 100, 100)}};
    Send(InputEvent::kLayout);
    Send(InputEvent::kRepaint);
    Send(InputEvent::kMouseDown, Vector2f(140, 140)); // only window 2 is there
    EXPECT_EQ(m_Recorder.log.back(), "script:0");
    EXPECT_NE(std::find(m_Recorder.log.begin(), m_Recorder.log.end(), "window2:0"),
              m_Recorder.log.end());
    EXPECT_EQ(m_Recorder.localMouse[2].x, 90.0f); // window-local pointer
    Send(InputEvent::kRepaint);
    // Painted back to front: window 2 last.
    std::vector<std::string> windowLines;
    for (const std::string& line : m_Recorder.log)
        if (line.rfind("window", 0) == 0 && line.find(":7") != std::string::npos)
            windowLines.push_back(line);
    EXPECT_EQ(windowLines, (std::vector<std::string>{"window1:7", "window2:7"}));
    // A click outside every window clears the focus and reaches the script unchanged.
    Send(InputEvent::kMouseDown, Vector2f(500, 500));
    EXPECT_EQ(GUIWindows::FindFocusedWindow(GetGUIState()), nullptr);
}

TEST_F(GUIWindowsTest, WindowThatUsesTheEventStopsIt) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}};
    m_Recorder.useWindowTypes = {InputEvent::kMouseDown};
    Send(InputEvent::kLayout);
    const InputEvent e = Send(InputEvent::kMouseDown, Vector2f(10, 10));
    EXPECT_EQ(e.type, InputEvent::kUsed);
}

TEST_F(GUIWindowsTest, ModalWindowsTakeEveryClick) {
    EngineLogCapture log;
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}, {9, Rectf(200, 200, 50, 50), true}};
    Send(InputEvent::kLayout);
    Send(InputEvent::kMouseDown, Vector2f(10, 10)); // over window 1, but modal wins
    EXPECT_NE(std::find(m_Recorder.log.begin(), m_Recorder.log.end(), "window9:0"),
              m_Recorder.log.end());
    EXPECT_EQ(std::find(m_Recorder.log.begin(), m_Recorder.log.end(), "window1:0"),
              m_Recorder.log.end());
    EXPECT_EQ(m_Recorder.log.back(), "script:11"); // the script's controls see Ignore
    // A second new modal window is refused.
    m_Recorder.windows.push_back({10, Rectf(0, 0, 5, 5), true});
    Send(InputEvent::kLayout);
    EXPECT_GE(log.CountExact("You cannot show two modal windows at once"), 1);
    EXPECT_EQ(GUIWindows::GetWindowRect(GetGUIState(), 10).width, 0.0f);
}

bool Logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// A key event reaches the modal window first and then the script's controls unchanged: only
// pointer events are swallowed.
TEST_F(GUIWindowsTest, AModalWindowLetsKeyEventsThrough) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}, {9, Rectf(200, 200, 50, 50), true}};
    Send(InputEvent::kLayout);
    Send(InputEvent::kKeyDown);
    EXPECT_TRUE(Logged(m_Recorder.log, "window9:" + std::to_string(InputEvent::kKeyDown)));
    EXPECT_FALSE(Logged(m_Recorder.log, "window1:" + std::to_string(InputEvent::kKeyDown)));
    EXPECT_EQ(m_Recorder.log.back(), "script:" + std::to_string(InputEvent::kKeyDown));
}

// An existing window asking to be modal while another is modal stays a normal window, with the
// error; the first modal window keeps its place.
TEST_F(GUIWindowsTest, ASecondModalRequestForAnExistingWindowIsDowngraded) {
    EngineLogCapture log;
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}, {9, Rectf(200, 200, 50, 50), true}};
    Send(InputEvent::kLayout);
    m_Recorder.windows[0].modal = true;
    Send(InputEvent::kLayout);
    EXPECT_GE(log.CountExact(
                  "Attempting to show modal windows at once; the newer windows will not be modal"),
              1);
    EXPECT_EQ(log.CountExact("You cannot show two modal windows at once"), 0);
    EXPECT_EQ(m_Recorder.returned[1].width, 100.0f); // still declared, as a normal window
    Send(InputEvent::kMouseDown, Vector2f(10, 10));
    EXPECT_TRUE(Logged(m_Recorder.log, "window9:0"));
    EXPECT_FALSE(Logged(m_Recorder.log, "window1:0"));
}

// A move to the rectangle the window already has is no move: the next declaration's rectangle
// is taken.
TEST_F(GUIWindowsTest, MovingAWindowToItsOwnRectangleChangesNothing) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}};
    Send(InputEvent::kLayout);
    bool once = false;
    m_Recorder.during = [&] {
        if (once)
            return;
        once = true;
        GUIWindows::MoveWindow(GetGUIState(), 1, Rectf(0, 0, 100, 100));
        m_Recorder.windows[0].rect = Rectf(20, 0, 100, 100);
    };
    Send(InputEvent::kKeyDown);
    EXPECT_EQ(m_Recorder.returned[1].x, 20.0f);
}

// In a Repaint with the pointer over two overlapping windows, only the front one's controls may
// show hover states.
TEST_F(GUIWindowsTest, OnlyTheFrontWindowUnderThePointerHovers) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}, {2, Rectf(50, 50, 100, 100)}};
    Send(InputEvent::kLayout);
    Send(InputEvent::kMouseDown, Vector2f(10, 10)); // window 1 to the front
    Send(InputEvent::kRepaint, Vector2f(75, 75));   // over both
    EXPECT_TRUE(m_Recorder.hover[1]);
    EXPECT_FALSE(m_Recorder.hover[2]);
    Send(InputEvent::kMouseDown, Vector2f(140, 140)); // window 2 to the front
    Send(InputEvent::kRepaint, Vector2f(75, 75));
    EXPECT_FALSE(m_Recorder.hover[1]);
    EXPECT_TRUE(m_Recorder.hover[2]);
}

// A window declared under a GUI matrix that scales by 2 is hit-tested in that scaled space.
TEST_F(GUIWindowsTest, AWindowIsHitTestedUnderItsGUIMatrix) {
    m_Recorder.windows = {{1, Rectf(0, 0, 50, 50)}};
    m_Recorder.before = [] {
        GUIState& S = GetGUIState();
        Matrix4x4f scale;
        scale.SetScale(Vector3f(2, 2, 1));
        GUIClip::SetMatrix(S.clip, *S.currentEvent, scale);
    };
    Send(InputEvent::kLayout);
    Send(InputEvent::kMouseDown, Vector2f(80, 80)); // (40, 40) in the window's space
    EXPECT_TRUE(Logged(m_Recorder.log, "window1:0"));
    EXPECT_EQ(m_Recorder.localMouse[1].x, 40.0f);
    Send(InputEvent::kMouseDown, Vector2f(120, 20)); // (60, 10): outside
    EXPECT_FALSE(Logged(m_Recorder.log, "window1:0"));
}

TEST_F(GUIWindowsTest, MoveAndDeletion) {
    m_Recorder.windows = {{1, Rectf(0, 0, 100, 100)}};
    Send(InputEvent::kLayout);
    EXPECT_EQ(m_Recorder.handles, 0); // the window function's handle lasts one event
    Rectf seen;
    bool moved = false;
    m_Recorder.during = [&] {
        seen = GUIWindows::GetWindowRect(GetGUIState(), 1);
        if (!moved)
            GUIWindows::MoveWindow(GetGUIState(), 1, Rectf(30, 30, 100, 100));
        moved = true;
    };
    // The script runs twice (Layout pass, then the event): the second declaration returns the
    // moved rectangle instead of the one passed.
    Send(InputEvent::kKeyDown);
    EXPECT_EQ(seen.x, 30.0f);
    EXPECT_EQ(m_Recorder.returned[1].x, 30.0f);
    m_Recorder.during = nullptr;
    Send(InputEvent::kLayout);
    EXPECT_EQ(m_Recorder.returned[1].x, 0.0f);
    m_Recorder.windows.clear();
    Send(InputEvent::kLayout); // not declared: deleted at the end of this Layout
    m_Recorder.during = [&] { seen = GUIWindows::GetWindowRect(GetGUIState(), 1); };
    Send(InputEvent::kLayout);
    EXPECT_EQ(seen.width, 0.0f);
}
