// The assertion hooks with a recording alert: the alert's title, text and buttons, "Break"
// stopping, "Ignore always" silencing one file and line only, stacks without a file offering
// no "Ignore always", the identifier read from the facility's frame lines, the facility finding
// the hooks by name, and the abort ending the process.
#include "Services/Diagnostics/DiagnosticsHandlers.h"

#include "Foundation/Logging/Assertion.h"
#include "Platform/NativeMessage/NativeMessage.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::DiagnosticsHooks {
namespace TARNWICK_TEST_UNIT {

// Initialising this constant registers the environment before the tests run, with the hooks'
// classes under the "Diagnostics" image name.
const auto* const kRuntime =
    ferrox::harness::AddRuntimeEnvironment({{"Diagnostics", &RegisterDiagnosticsHandlersClasses}});

struct Alert {
    std::string title, message;
    std::vector<std::string> buttons;
};

// Stands in for the native dialog: it records what would have been shown and returns the scripted
// answer at once, so no test waits for a user.
class ScriptedAlerts final : public NativeMessagePlatform {
public:
    void NativeMessageShowAlert(Callback, int, const char*, const char*, const char**,
                                int) override {}
    int NativeMessageShowAlertSync(const char* title, const char* message, const char** buttons,
                                   int count) override {
        // The texts and buttons are copied into strings, because the caller's pointers need not
        // outlive the call.
        Alert alert{title, message, {}};
        for (int i = 0; i < count; ++i)
            alert.buttons.push_back(buttons[i]);
        shown.push_back(alert);
        return answer;
    }
    std::vector<Alert> shown;
    // The index of the button pressed; 1, "Ignore", unless a test changes it.
    int answer = 1;
};

// Builds the managed array that the facility would hand over, one element per line and in the same
// order.
ferrox::ArrayRef<ferrox::StringRef> Frames(const std::vector<std::string>& lines) {
    auto frames = ferrox::ArrayRef<ferrox::StringRef>::New(static_cast<std::int32_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        frames[static_cast<std::int32_t>(i)] = ferrox::NewString(lines[i]);
    return frames;
}

using Strings = std::vector<std::string>;

class DiagnosticsHandlersTest : public ::testing::Test {
protected:
    // The set of silenced places lives as long as the process, so without this an "Ignore always"
    // from one test would hide alerts in the next.
    void SetUp() override { DiagnosticsHandlers::ResetForTests(); }
    ScriptedAlerts alerts;
    // Declared after alerts, so it is destroyed first and the platform slot lets go of the object
    // while that still exists.
    ScopedServiceInstall<NativeMessagePlatform> installed{NativeMessagePlatformSlot(), alerts};
};

TEST_F(DiagnosticsHandlersTest, TheAlertShowsTheMessageAndStackAndBreakStops) {
    const auto frames = Frames({"Game.Mission.Start (at Assets/Mission.cpp:42)\n",
                                "Game.Loop.Tick (at Assets/Loop.cpp:7)\n"});
    // 0 is the index of "Break", the one answer for which the filter returns true.
    alerts.answer = 0;
    EXPECT_TRUE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("no agent"), frames));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Assertion!");
    EXPECT_EQ(alerts.shown[0].message, "no agent\n\n"
                                       "-Game.Mission.Start (at Assets/Mission.cpp:42)\n"
                                       "-Game.Loop.Tick (at Assets/Loop.cpp:7)\n");
    EXPECT_EQ(alerts.shown[0].buttons, (Strings{"Break", "Ignore", "Ignore always"}));
    alerts.answer = 1;
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("no agent"), frames));
    alerts.answer = -1; // no alert could be shown: continue
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("no agent"), frames));
    // Three alerts for the same place: neither "Ignore" nor a missing answer silences it.
    EXPECT_EQ(alerts.shown.size(), 3u);
    // An empty message starts with the stack.
    EXPECT_EQ(ferrox::ToUtf8(DiagnosticsHandlers::GetMessageText(ferrox::NewString(""),
                                                                 Frames({"A.B (at f:1)\n"}))
                                 .Get()),
              "-A.B (at f:1)\n");
}

TEST_F(DiagnosticsHandlersTest, IgnoreAlwaysSilencesOnlyThatFileAndLine) {
    alerts.answer = 2;
    const auto here = Frames({"Game.A.F (at Assets/A.cpp:10)\n"});
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("x"), here));
    // A different message at the same place stays silent too, as the text is no part of the
    // identifier; the count of 1 below shows that no second alert came.
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("other text"), here));
    EXPECT_EQ(alerts.shown.size(), 1u);
    // From here on plain "Ignore", so the next two calls add nothing to the set. Each differs from
    // the silenced place in one part, first the line and then the file, and each must show its own
    // alert.
    alerts.answer = 1;
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("x"),
                                                      Frames({"Game.A.F (at Assets/A.cpp:11)\n"})));
    EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("x"),
                                                      Frames({"Game.B.F (at Assets/B.cpp:10)\n"})));
    EXPECT_EQ(alerts.shown.size(), 3u);
}

TEST_F(DiagnosticsHandlersTest, StacksWithoutAFileOfferNoIgnoreAlways) {
    // One stack with no frames and one whose frame has a line but no file; both lead to an empty
    // file name.
    for (const auto& frames : {Frames({}), Frames({"native_step (at :0)\n"})}) {
        alerts.shown.clear();
        alerts.answer = 2; // not offered: counts as any other answer
        EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("m"), frames));
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].buttons, (Strings{"Break", "Ignore"}));
        // Asked a second time with the same stack: had the empty name been stored, this call would
        // show no alert.
        EXPECT_FALSE(DiagnosticsHandlers::FilterAssertion(ferrox::NewString("m"), frames));
        EXPECT_EQ(alerts.shown.size(), 2u); // and nothing was silenced
    }
}

// The table covers the parser's branches: no frame, several frames, a path with its own colon, a
// missing file, no "(at" part, and a line that isn't a number.
TEST_F(DiagnosticsHandlersTest, TheIdentifierIsTheFirstFramesFileAndLine) {
    const struct {
        Strings lines;
        std::string file;
        int line;
    } cases[] = {
        {{}, "", 0},
        {{"A.B (at Assets/A.cpp:12)\n", "C.D (at Assets/C.cpp:3)\n"}, "Assets/A.cpp", 12},
        {{"A.B (at C:/work/A.cpp:7)\n"}, "C:/work/A.cpp", 7},
        {{"native_step (at :0)\n"}, "", 0},
        {{"garbled"}, "", 0},
        {{"A.B (at Assets/A.cpp:x)\n"}, "Assets/A.cpp", 0},
    };
    // The frame's text is added to a failure message, since the loop would otherwise not tell
    // which case broke.
    for (const auto& c : cases) {
        const auto id = DiagnosticsHandlers::IdentifierOf(Frames(c.lines));
        EXPECT_EQ(id.fileName, c.file) << (c.lines.empty() ? "none" : c.lines[0]);
        EXPECT_EQ(id.lineNumber, c.line) << (c.lines.empty() ? "none" : c.lines[0]);
    }
    using Id = DiagnosticsHandlers::AssertionIdentifier;
    // The set needs equality and hash to agree: equal identifiers must have equal hashes, while
    // unequal ones may collide, so no inequality of hashes is tested.
    EXPECT_EQ((Id{"a", 1}), (Id{"a", 1}));
    EXPECT_NE((Id{"a", 1}), (Id{"a", 2}));
    EXPECT_EQ((Id{"a", 1}).Hash(), (Id{"a", 1}).Hash());
}

TEST_F(DiagnosticsHandlersTest, TheAssertionFacilityFindsTheHooksByName) {
    int failed = 0;
    // A static pointer can be used in the lambda without capturing it, which keeps the lambda
    // convertible to a plain function pointer.
    static int* s_failed = nullptr;
    s_failed = &failed;
    // Replaces the real ending of the process with a counter, so that the test survives "Break".
    Diagnostics::Assertion::SetFailHandler([] { ++*s_failed; });
    alerts.answer = 0;
    Diagnostics::Assertion::Check(false, "count is {0}", 3);
    ASSERT_EQ(alerts.shown.size(), 1u);
    // rfind with position 0 can match just at the start, so this checks the prefix and leaves the
    // stack after it open.
    EXPECT_EQ(alerts.shown[0].message.rfind("count is 3\n\n", 0), 0u) << alerts.shown[0].message;
    EXPECT_EQ(failed, 1);
    alerts.answer = 1;
    Diagnostics::Assertion::Check(false, "again");
    // Still 1: after "Ignore" the fail handler must not run again.
    EXPECT_EQ(failed, 1);
    // Takes the counter out again, because it points to a local variable of this test.
    Diagnostics::Assertion::SetFailHandler(nullptr);
}

TEST_F(DiagnosticsHandlersTest, FailAssertionEndsTheProcess) {
    // The death test runs the call in a child process, so the abort doesn't take the test runner
    // with it.
    EXPECT_DEATH(DiagnosticsHandlers::FailAssertion(), "");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::DiagnosticsHooks
