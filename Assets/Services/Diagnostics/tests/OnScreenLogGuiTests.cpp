// The on-screen log's window drawn by the real immediate-mode GUI (the engine's script GUI over
// the native one, a grid font whose lines are 12 pixels high, a renderer that records what is
// drawn): the lines in order and packed one line apart, only the kept ones, the control
// buttons, and what clicking them does.
#include "Services/Diagnostics/OnScreenLog.h"

#include "IMGUITest.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

void RegisterIMGUITestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::DiagnosticsHooks::RegisterOnScreenLogClasses(image);
}

namespace Vorn::Tarnwick::DiagnosticsHooks::Tests {
namespace {

class OnScreenLogGuiTest : public IMGUITest {
protected:
    static void TearDownTestSuite() {
        // The current event would otherwise outlive the engine it calls into.
        OndraEngine::Event::s_Current = nullptr;
        OndraEngine::Event::s_MasterEvent = nullptr;
        IMGUITest::TearDownTestSuite();
    }
    void SetUp() override {
        IMGUITest::SetUp();
        OnScreenLog::ResetWindowIdsForTests();
        object = OndraEngine::GameObject::New(S("Log").Get());
        log = object->AddComponent<OnScreenLog>();
    }
    void TearDown() override {
        if (object && OndraEngine::IsAlive(object))
            OndraEngine::Object::DestroyImmediate(object.Get());
        IMGUITest::TearDown();
    }
    // A layout pass and then `type` (a repaint by default) over the window's contents.
    void Draw(int type = InputEvent::kRepaint, Vector2f mouse = Vector2f(0, 0)) {
        auto body = [this] { log->WindowProc(0); };
        ASSERT_EQ(Pass(InputEvent::kLayout, mouse, body, 1), "");
        s_Renderer.Clear();
        ASSERT_EQ(Pass(type, mouse, body, 1), "");
    }
    std::vector<DrawnText> Drawn(const std::string& prefix) const {
        std::vector<DrawnText> found;
        for (const DrawnText& text : s_Renderer.texts)
            if (text.text.compare(0, prefix.size(), prefix) == 0)
                found.push_back(text);
        return found;
    }
    const DrawnText* Button(const char* label) const {
        for (const DrawnText& text : s_Renderer.texts)
            if (text.text == label)
                return &text;
        return nullptr;
    }

    ferrox::Ref<OndraEngine::GameObject> object;
    ferrox::Ref<OnScreenLog> log;
};

TEST_F(OnScreenLogGuiTest, TheKeptLinesAreDrawnInOrderOneLineApart) {
    // A skin whose labels are padded and spaced: the log's own message style drops that.
    ferrox::Ref<OndraEngine::GUIStyle> label =
        OndraEngine::GUIUtility::GetDefaultSkin()->get_label();
    ferrox::Ref<OndraEngine::RectOffset> padding = label->get_padding();
    ferrox::Ref<OndraEngine::RectOffset> margin = label->get_margin();
    const int saved[] = {padding->top(), padding->bottom(), margin->top(), margin->bottom()};
    padding->set_top(3);
    padding->set_bottom(3);
    margin->set_top(4);
    margin->set_bottom(4);
    log->set_AutoScroll(false);
    log->set_MaxMessageCount(3);
    for (const char* line : {"line one", "line two", "line three", "line four"})
        log->Log(S(line));
    Draw();
    EXPECT_TRUE(Drawn("line").empty()) << "lines wait for the next Update";
    log->Update();
    Draw();
    const std::vector<DrawnText> lines = Drawn("line");
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"line two", "line three", "line four"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]);
        if (i > 0) {
            // The message style has no top or bottom border, margin or padding.
            EXPECT_FLOAT_EQ(lines[i].rect.y - lines[i - 1].rect.y, 12.0f) << i;
            EXPECT_FLOAT_EQ(lines[i].rect.x, lines[0].rect.x);
        }
    }
    padding->set_top(saved[0]);
    padding->set_bottom(saved[1]);
    margin->set_top(saved[2]);
    margin->set_bottom(saved[3]);
}

TEST_F(OnScreenLogGuiTest, TheControlButtonsAreDrawnOnlyWhenAsked) {
    log->Log(S("hello"));
    log->Update();
    Draw();
    const DrawnText* close = Button("X");
    const DrawnText* scroll = Button("AS");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(scroll, nullptr);
    // Side by side at the top, the close button rightmost, 8 pixels apart.
    EXPECT_GT(close->rect.x, scroll->rect.x);
    EXPECT_NEAR(close->rect.x - scroll->rect.x, 40.0f + 8.0f, 0.01f);
    EXPECT_NEAR(close->rect.y, scroll->rect.y, 0.01f);
    log->set_ShowControlButtons(false);
    Draw();
    EXPECT_EQ(Button("X"), nullptr);
    EXPECT_EQ(Button("AS"), nullptr);
    EXPECT_EQ(Drawn("hello").size(), 1u);
}

TEST_F(OnScreenLogGuiTest, ClickingTheButtonsTogglesAutoScrollAndCloses) {
    log->set_Visible(true);
    log->Log(S("hello"));
    log->Update();
    Draw();
    ASSERT_NE(Button("AS"), nullptr);
    const Rectf scroll = Button("AS")->rect;
    const Rectf close = Button("X")->rect;
    const Vector2f onScroll(scroll.x + scroll.width / 2, scroll.y + scroll.height / 2);
    const Vector2f onClose(close.x + close.width / 2, close.y + close.height / 2);
    ASSERT_TRUE(log->get_AutoScroll());
    Draw(InputEvent::kMouseDown, onScroll);
    Draw(InputEvent::kMouseUp, onScroll);
    EXPECT_FALSE(log->get_AutoScroll());
    EXPECT_TRUE(log->get_Visible());
    Draw(InputEvent::kMouseDown, onClose);
    Draw(InputEvent::kMouseUp, onClose);
    EXPECT_FALSE(log->get_Visible());
}

// A drag upwards of 4 pixels (as the delta source reports it) moves the view 20 pixels on,
// consumes the event and stops following the newest line; other events leave the view where it
// is once auto-scroll is off.
TEST_F(OnScreenLogGuiTest, ADragScrollsFiveTimesTheDeltaAndStopsAutoScroll) {
    static int asked = 0;
    asked = 0;
    log->mouseDeltaDelegate = MouseDeltaSource::Static([] {
        ++asked;
        return OndraEngine::Vector2(3, -4);
    });
    for (int i = 0; i < 400; ++i)
        log->Log(S(("line " + std::to_string(i)).c_str()));
    log->Update();
    log->set_AutoScroll(false);
    Draw();
    EXPECT_EQ(asked, 0);
    EXPECT_FLOAT_EQ(log->scroll.y, 0.0f);
    Draw(InputEvent::kMouseDrag);
    EXPECT_EQ(asked, 1) << "the delta is asked once, on the drag only";
    EXPECT_EQ(LastEventType(), InputEvent::kUsed);
    EXPECT_FALSE(log->get_AutoScroll());
    EXPECT_FLOAT_EQ(log->scroll.y, 20.0f);
    EXPECT_FLOAT_EQ(log->scroll.x, 0.0f);
    Draw();
    EXPECT_FLOAT_EQ(log->scroll.y, 20.0f);
    // Auto-scroll on: the view jumps to the end, past the first line.
    log->set_AutoScroll(true);
    Draw();
    EXPECT_GT(log->scroll.y, 20.0f);
}

} // namespace
} // namespace Vorn::Tarnwick::DiagnosticsHooks::Tests
