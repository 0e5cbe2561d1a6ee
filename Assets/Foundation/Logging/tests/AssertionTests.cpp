/*
 * Checks the path an assertion takes: the report is logged through the "Assertion" logger, then
 * the filter is asked, and the fail handler runs when the filter answers true. The fixture
 * replaces both hooks with counting lambdas and attaches a recording handler, so each step can be
 * observed on its own. One test removes those lambdas to reach the hooks of DiagnosticsHandlers, a
 * script class, instead.
 */
#include "Foundation/Logging/Assertion.h"
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/Logging.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

namespace Diagnostics {
// The application's hooks as the assertion facility finds them by name.
class DiagnosticsHandlers final : public System::Object {
    FERROX_CLASS(DiagnosticsHandlers, System::Object)
public:
    DiagnosticsHandlers() = default;
    // Static because the hooks are static; the values last from test to test, so a test that reads
    // them must zero the counters first.
    static inline int filterCalls = 0;
    static inline int failCalls = 0;
    static inline std::string lastMessage;
    static bool FilterAssertion(ferrox::StringRef message,
                                ferrox::ArrayRef<ferrox::StringRef> frames) {
        ++filterCalls;
        lastMessage = ferrox::ToUtf8(message.Get());
        // True only when frames arrived, so a counted FailAssertion also shows that the stack
        // reached this hook.
        return frames.Length() > 0;
    }
    static void FailAssertion() { ++failCalls; }
};
FERROX_DESCRIBE(DiagnosticsHandlers) {
    FERROX_METHOD(builder, FilterAssertion, ferrox::kMethodStatic);
    FERROX_METHOD(builder, FailAssertion, ferrox::kMethodStatic);
}
void RegisterTestHandlers(ferrox::Image& image) {
    ferrox::RegisterClass<DiagnosticsHandlers>(image, "Diagnostics");
}
} // namespace Diagnostics

namespace Vorn::Diagnostics {
namespace {

class Recording : public HandlerBase {
public:
    void Emit(const LogRecord& record) override {
        // The arguments are formatted here, giving level, logger name and message in one string,
        // such as "40|Assertion|value 5" followed by the stack.
        lines.push_back(std::to_string(record.Level) + "|" + std::string(record.Name) + "|" +
                        SimpleFormatter::FormatMessage(record.Format, *record.Args));
    }
    std::vector<std::string> lines;
};

class AssertionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroy ends the life of earlier Logger pointers, so the logger is fetched and fitted
        // with its handler only afterwards.
        Logging::Destroy();
        handler = std::make_shared<Recording>();
        Logging::GetLogger("Assertion")->AddHandler(handler);
        // Keeps the reports of these tests from the root logger's handlers.
        Logging::GetLogger("Assertion")->SetPropagate(false);
        filterAnswer = false;
        filterCalls = failCalls = 0;
        Assertion::SetAssertionFilter(
            [this](const std::string& message, const std::vector<Assertion::Frame>& frames) {
                ++filterCalls;
                lastMessage = message;
                lastFrames = frames;
                return filterAnswer;
            });
        Assertion::SetFailHandler([this] { ++failCalls; });
    }
    void TearDown() override { Logging::Destroy(); }

    std::shared_ptr<Recording> handler;
    bool filterAnswer = false;
    int filterCalls = 0, failCalls = 0;
    std::string lastMessage;
    std::vector<Assertion::Frame> lastFrames;
};

TEST_F(AssertionTest, TrueCheckDoesNothing) {
    VORN_CHECK(true, "{0}", 1);
    VORN_CHECK(1 + 1 == 2);
    EXPECT_TRUE(handler->lines.empty());
    EXPECT_EQ(filterCalls, 0);
}

TEST_F(AssertionTest, FailReportsMessageAndCallerFrame) {
    // VORN_FAIL must stay on the very next line, because the expected frame is built from __LINE__
    // + 1.
    const int line = __LINE__ + 1;
    VORN_FAIL("value {0}", 5);
    ASSERT_EQ(handler->lines.size(), 1u);
    const std::string expectedStart =
        "40|Assertion|value 5\n\nTestBody (at " __FILE__ ":" + std::to_string(line) + ")\n";
    // Only the start is compared, as the frames below TestBody are not fixed by the test.
    EXPECT_EQ(handler->lines[0].substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(lastMessage, "value 5");
    ASSERT_FALSE(lastFrames.empty());
    EXPECT_EQ(lastFrames[0].line, line);
    EXPECT_EQ(failCalls, 0); // the filter said no: the caller continues
}

TEST_F(AssertionTest, BadFormatGivesAnEmptyMessage) {
    VORN_CHECK(false, "{3}", 1);
    ASSERT_EQ(handler->lines.size(), 1u);
    // The prefix "40|Assertion|" is 13 characters long, so the blank line starts at 13 when the
    // message is empty; the frames are still reported.
    EXPECT_EQ(handler->lines[0].substr(0, 13), "40|Assertion|");
    EXPECT_EQ(handler->lines[0].substr(13, 2), "\n\n");
    EXPECT_NE(handler->lines[0].find("(at "), std::string::npos);
}

TEST_F(AssertionTest, TheReportIsLoggedAsFinishedText) {
    // An argument that looks like a placeholder must reach the log as it is, not be formatted a
    // second time (which would drop the message or the whole report).
    VORN_FAIL("left {0} right", "{1}");
    ASSERT_EQ(handler->lines.size(), 1u);
    const std::string expected = "40|Assertion|left {1} right\n\n";
    EXPECT_EQ(handler->lines[0].substr(0, expected.size()), expected);
    EXPECT_EQ(lastMessage, "left {1} right");
}

TEST_F(AssertionTest, AHandlersErrorReachesTheCallerBeforeTheFilter) {
    class Throwing : public HandlerBase {
    public:
        void Emit(const LogRecord&) override { throw std::runtime_error("disk full"); }
    };
    auto throwing = std::make_shared<Throwing>();
    Logging::GetLogger("Assertion")->AddHandler(throwing);
    // The handler's exception leaves VORN_FAIL during logging, so neither hook is reached.
    EXPECT_THROW(VORN_FAIL("lost"), std::runtime_error);
    EXPECT_EQ(filterCalls, 0);
    EXPECT_EQ(failCalls, 0);
    Logging::GetLogger("Assertion")->RemoveHandler(throwing);
}

TEST_F(AssertionTest, FatalFilterRunsTheHandlerOncePerAssertion) {
    filterAnswer = true;
    // The fail handler here only counts and returns, so execution goes on to the second assertion.
    VORN_FAIL();
    VORN_CHECK(false);
    EXPECT_EQ(failCalls, 2);
    EXPECT_EQ(filterCalls, 2);
}

TEST_F(AssertionTest, ThresholdSilencesTheReportButNotTheFilter) {
    Logging::GetLogger("Assertion")->SetLevel(CRITICAL);
    // The threshold includes its own level: 40 silences the level 40 report, but the filter is
    // still asked.
    Logging::Disable(40);
    VORN_FAIL("x");
    EXPECT_TRUE(handler->lines.empty());
    EXPECT_EQ(filterCalls, 1);
    Logging::Disable(0);
    VORN_FAIL("y"); // the report raises the logger back to ERROR
    EXPECT_EQ(handler->lines.size(), 1u);
}

TEST_F(AssertionTest, HooksBindToTheApplicationsHandlers) {
    // With both hooks cleared, the next assertion falls back to the static methods of
    // DiagnosticsHandlers.
    Assertion::SetAssertionFilter(nullptr);
    Assertion::SetFailHandler(nullptr);
    ::Diagnostics::DiagnosticsHandlers::filterCalls = 0;
    ::Diagnostics::DiagnosticsHandlers::failCalls = 0;
    VORN_FAIL("bound {0}", "x");
    EXPECT_EQ(::Diagnostics::DiagnosticsHandlers::filterCalls, 1);
    EXPECT_EQ(::Diagnostics::DiagnosticsHandlers::lastMessage, "bound x");
    EXPECT_EQ(::Diagnostics::DiagnosticsHandlers::failCalls, 1);
}

TEST_F(AssertionTest, DefaultHandlerRaisesInTheEditor) {
    EngineLog log = GetEngineLog();
    log.platform = [] { return kPlatformOSXEditor; };
    // Taken before SetEngineLog, so that the original platform can be put back after the check.
    const EngineLog saved = GetEngineLog();
    SetEngineLog(log);
    try {
        Assertion::DefaultFailedAssertionHandler();
        ADD_FAILURE();
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Assertion triggered");
    }
    SetEngineLog(saved);
}

} // namespace
} // namespace Vorn::Diagnostics
