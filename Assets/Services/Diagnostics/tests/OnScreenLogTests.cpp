// The on-screen log on the booted engine: lines of the attached logger, logged on several
// threads, appear only after the next Update and are trimmed to the newest MaxMessageCount; a
// count below 2 clears the list; the visibility event fires on changes only; re-attaching
// keeps one handler; a destroyed log leaves its logger.
#include "Services/Diagnostics/OnScreenLog.h"

#include "EngineApiTest.h"
#include "Foundation/Logging/Logger.h"
#include "Foundation/Logging/Logging.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Vorn::Tarnwick::DiagnosticsHooks::Tests {
namespace {

using Vorn::Diagnostics::Logging;

// Holds what the visibility callback saw, in call order. That callback is a lambda without
// captures, so it reaches its results through this namespace-scope list, which SetUp empties
// before each test.
std::vector<std::string> g_Changes;

// Gives each test an empty change list, restarted window ids and a fresh game object named "Log".
// The log component is not added here, because some tests add several and one needs the object
// inactive first.
class OnScreenLogTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        g_Changes.clear();
        // Without this the ids would go on from earlier tests, and the exact values expected in
        // the window id test would depend on test order.
        OnScreenLog::ResetWindowIdsForTests();
        object = OndraEngine::GameObject::New(S("Log").Get());
    }
    // Adds the component first and names its logger afterwards, so on an active object the
    // attachment is made by the setter and not by Awake.
    ferrox::Ref<OnScreenLog> Attached(const char* loggerName) {
        auto log = object->AddComponent<OnScreenLog>();
        log->set_AttachToLogger(S(loggerName));
        return log;
    }
    ferrox::Ref<OndraEngine::GameObject> object;
};

TEST_F(OnScreenLogTest, LinesWaitForUpdateAndTheNewestAreKept) {
    auto log = Attached("onscreen.trim");
    Vorn::Diagnostics::Logger* logger = Logging::GetLogger("onscreen.trim");
    std::vector<std::thread> writers;
    // Each thread captures its own t by value. With t * 40 + i the three threads write the
    // distinct numbers 0 to 119, in no fixed order between threads.
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([logger, t] {
            for (int i = 0; i < 40; ++i)
                logger->Warn("early " + std::to_string(t * 40 + i));
        });
    // All 120 logger lines must be in before the direct ones start, otherwise "late" lines would
    // not be certain to be the newest 30.
    for (std::thread& w : writers)
        w.join();
    for (int i = 0; i < 30; ++i)
        log->Log(S(("late " + std::to_string(i)).c_str()));
    EXPECT_TRUE(log->Messages().empty());
    log->Update();
    ASSERT_EQ(log->Messages().size(), 100u);
    // 150 lines: the 50 oldest are gone, the 30 direct ones are the newest.
    EXPECT_EQ(log->Messages().back(), "late 29");
    // The 100 kept lines hold 30 late ones at the end, so the first of them is at 100 - 30 = 70.
    EXPECT_EQ(log->Messages()[70], "late 0");
    EXPECT_NE(log->Messages()[0].find("early"), std::string::npos);
    // The formatted record holds the message.
    int early = 0;
    for (const std::string& line : log->Messages())
        early += line.find("early ") != std::string::npos;
    // 120 early lines less the 50 trimmed leave 70.
    EXPECT_EQ(early, 70);
}

TEST_F(OnScreenLogTest, MaxMessageCountTable) {
    struct Case {
        int max;
        int lines;
        std::vector<std::string> kept;
    };
    // With a limit of 1, one line stays but a second empties the list, so the clearing happens
    // only once the limit is exceeded. A limit of 2 with three lines drops just "0", and three
    // lines at a limit of 3 are untouched.
    const Case cases[] = {
        {1, 1, {"0"}}, {1, 2, {}}, {0, 1, {}}, {2, 3, {"1", "2"}}, {3, 3, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        // A new component per case starts with no lines and the default limit, so no case inherits
        // from the one before.
        auto log = object->AddComponent<OnScreenLog>();
        log->set_MaxMessageCount(c.max);
        for (int i = 0; i < c.lines; ++i)
            log->Log(S(std::to_string(i).c_str()));
        log->Update();
        EXPECT_EQ(log->Messages(), c.kept) << c.max << " / " << c.lines;
    }
}

TEST_F(OnScreenLogTest, VisibilityEventOnChangesOnly) {
    auto log = object->AddComponent<OnScreenLog>();
    log->add_OnVisibilityChanged(
        OnScreenLogVisibilityChanged::Static([](ferrox::Ref<OnScreenLog> who, bool value) {
            g_Changes.push_back(std::string(who ? "log:" : "none:") + (value ? "on" : "off"));
        }));
    // A new log is already hidden, so this call raises nothing. Of the four calls only the second
    // and the fourth change the value, which gives "log:on" and then "log:off".
    log->set_Visible(false);
    log->set_Visible(true);
    log->set_Visible(true);
    log->set_Visible(false);
    EXPECT_EQ(g_Changes, (std::vector<std::string>{"log:on", "log:off"}));
    EXPECT_FALSE(log->get_Visible());
}

TEST_F(OnScreenLogTest, ReattachingKeepsOneHandlerAndDestroyLeavesTheLogger) {
    Vorn::Diagnostics::Logger* first = Logging::GetLogger("onscreen.first");
    Vorn::Diagnostics::Logger* second = Logging::GetLogger("onscreen.second");
    // Counts are compared with these starting values, so handlers a logger already has do not
    // matter.
    const int firstBefore = first->GetHandlerCount();
    const int secondBefore = second->GetHandlerCount();
    auto log = Attached("onscreen.first");
    // Naming the same logger a second time must leave the count at one above the start, not two.
    log->set_AttachToLogger(S("onscreen.first"));
    EXPECT_EQ(first->GetHandlerCount(), firstBefore + 1);
    EXPECT_EQ(log->LoggerAttachedTo(), first);
    log->set_AttachToLogger(S("onscreen.second"));
    EXPECT_EQ(first->GetHandlerCount(), firstBefore);
    EXPECT_EQ(second->GetHandlerCount(), secondBefore + 1);
    EXPECT_EQ(Text(log->get_AttachToLogger()), "onscreen.second");
    first->Warn("not for the window");
    second->Warn("for the window");
    log->Update();
    ASSERT_EQ(log->Messages().size(), 1u);
    EXPECT_NE(log->Messages()[0].find("for the window"), std::string::npos);

    // The immediate form is used because the handler count is checked on the very next line.
    OndraEngine::Object::DestroyImmediate(log.Get());
    EXPECT_EQ(second->GetHandlerCount(), secondBefore);
    // Has no expectation of its own: the call just has to return normally now that the component
    // is destroyed.
    second->Warn("after the window");
}

TEST_F(OnScreenLogTest, ALoggerNamedBeforeAwakeIsAttachedInAwake) {
    Vorn::Diagnostics::Logger* logger = Logging::GetLogger("onscreen.scene");
    const int before = logger->GetHandlerCount();
    // Must come before AddComponent, since on an active object Awake would run at once and there
    // would be no time to set the name first.
    object->SetActive(false);
    auto log = object->AddComponent<OnScreenLog>();
    ASSERT_EQ(log->LoggerAttachedTo(), nullptr) << "Awake ran on an inactive object";
    // Before Awake the setter only keeps the name, so the handler count does not move until the
    // object is activated.
    log->set_AttachToLogger(S("onscreen.scene"));
    EXPECT_EQ(logger->GetHandlerCount(), before);
    object->SetActive(true);
    EXPECT_EQ(log->LoggerAttachedTo(), logger);
    EXPECT_EQ(logger->GetHandlerCount(), before + 1);
    logger->Warn("from the scene's logger");
    log->Update();
    ASSERT_EQ(log->Messages().size(), 1u);
}

TEST_F(OnScreenLogTest, WindowIdsCountFromTheFirstAndRectsScaleWithTheScreen) {
    auto a = object->AddComponent<OnScreenLog>();
    auto b = object->AddComponent<OnScreenLog>();
    EXPECT_EQ(a->id, 3000001);
    EXPECT_EQ(b->id, 3000002);
    EXPECT_NE(a->mouseDeltaDelegate, nullptr);
    const float w = static_cast<float>(OndraEngine::Screen::get_width());
    const float h = static_cast<float>(OndraEngine::Screen::get_height());
    // The window rectangle is in fractions of the screen: full width, starting at 0.7 of the
    // height and 0.3 high. On a screen 1000 pixels high that is y = 700 and height = 300, ending
    // at the bottom edge.
    OndraEngine::Rect r = a->CalcAbsoluteRect(a->get_WindowRect());
    EXPECT_FLOAT_EQ(r.x(), 0);
    EXPECT_FLOAT_EQ(r.y(), 0.7f * h);
    EXPECT_FLOAT_EQ(r.width(), w);
    EXPECT_FLOAT_EQ(r.height(), 0.3f * h);
    OndraEngine::Rect button = a->get_ButtonRect();
    // The open button's width is a fraction as well, while the close button's size is in pixels.
    EXPECT_FLOAT_EQ(button.width(), 0.1f);
    EXPECT_FLOAT_EQ(a->get_CloseButtonSize().x, 40);
    // The trimming test relies on this default, as it sets no limit itself.
    EXPECT_EQ(a->get_MaxMessageCount(), 100);
    EXPECT_TRUE(a->get_AutoScroll());
    EXPECT_TRUE(a->get_ShowOpenButton());
    EXPECT_FALSE(a->get_DontDestroy());
}

} // namespace
} // namespace Vorn::Tarnwick::DiagnosticsHooks::Tests

// The image description is a local static, built on the first call, so the returned reference
// stays valid for later callers.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "OnScreenLogTests", &Vorn::Tarnwick::DiagnosticsHooks::RegisterOnScreenLogClasses, nullptr};
    return image;
}
