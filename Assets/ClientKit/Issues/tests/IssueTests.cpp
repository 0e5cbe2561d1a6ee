// Issues shown one at a time through the UI shell's dialog commands (test doubles registered
// under their names that keep the result callback for the test to answer), the immediate
// dispatch, and the exceptions filter on the main thread and on another thread.
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Timer/Timer.h"
#include "FakeEngine.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/Logging.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::ClientKit::Issues {
namespace {

// One opened dialog: which command was called, the issue it got and the callback through which the
// test plays the user.
struct Shown {
    std::string dialog;
    ferrox::Ref<Issue> issue;
    ferrox::Ref<IssueResultHandler> answer;
};
// Globals, because the command and event lambdas below capture nothing. SetUp empties both, so no
// test sees another's entries.
std::vector<Shown> g_Shown;
std::vector<std::string> g_Events;

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

class IssueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Shown.clear();
        g_Events.clear();
        container = DI::Container::New();
        // Neither dialog double answers by itself, so an issue stays on screen until the test
        // invokes the stored callback. That lets a test look at the dispatcher between showing and
        // answer, or answer twice.
        container->Register<IssueDialogCommand>(
            S("openNetworkErrorDialogCommand"), [](ferrox::Ref<DI::Container>) {
                return IssueDialogCommand::Static(
                    [](ferrox::Ref<Issue> issue, ferrox::Ref<IssueResultHandler> answer) {
                        g_Shown.push_back({"network", issue, answer});
                    });
            });
        container->Register<IssueDialogCommand>(
            S("openFatalErrorDialogCommand"), [](ferrox::Ref<DI::Container>) {
                return IssueDialogCommand::Static(
                    [](ferrox::Ref<Issue> issue, ferrox::Ref<IssueResultHandler> answer) {
                        g_Shown.push_back({"fatal", issue, answer});
                    });
            });
        // The catalogue's entry for exceptions.
        container->Register<Issue>(S("UnhandledException"), [](ferrox::Ref<DI::Container>) {
            // Runs at each resolve, so every request for this name gets a fresh issue.
            auto issue = Issue::New();
            issue->IssueName = ferrox::NewString("UnhandledException");
            issue->SourceName = ferrox::NewString("Client");
            issue->SourceCode = ferrox::NewString("10");
            issue->Message = ferrox::NewString("Error has occured. Restart is required.");
            return issue;
        });
        // Uses the commands registered above, which the dispatcher looks up when it is resolved on
        // the next line.
        RegisterIssueServices(container.Get());
        dispatcherObject = container->Resolve<IIssueDispatcher>();
        dispatcher = dynamic_cast<IssueDispatcher*>(dispatcherObject.Get());
        ASSERT_NE(dispatcher, nullptr);
        // The handlers write to the same list as the issue callbacks, so a single comparison
        // checks the order of events and callbacks together.
        dispatcher->add_OnIssueDispatching(IssueHandler::Static([](ferrox::Ref<Issue> i) {
            g_Events.push_back("dispatching " + i->IssueName->ToUtf8());
        }));
        dispatcher->add_OnIssueDispatched(IssueHandler::Static([](ferrox::Ref<Issue> i) {
            g_Events.push_back("dispatched " + i->IssueName->ToUtf8());
        }));
    }

    // An issue whose callbacks record its own name; each is bound to the issue so that it can read
    // IssueName when called.
    static ferrox::Ref<Issue> Named(const char* name) {
        auto issue = Issue::New();
        issue->IssueName = ferrox::NewString(name);
        issue->OnRetry = IssueCallback::Bind(
            issue, [](Issue* i) { g_Events.push_back("retry " + i->IssueName->ToUtf8()); });
        issue->OnSkip = IssueCallback::Bind(
            issue, [](Issue* i) { g_Events.push_back("skip " + i->IssueName->ToUtf8()); });
        issue->OnHalt = IssueCallback::Bind(
            issue, [](Issue* i) { g_Events.push_back("halt " + i->IssueName->ToUtf8()); });
        return issue;
    }

    ferrox::Ref<DI::Container> container;
    ferrox::Ref<System::Object> dispatcherObject;
    // Points into dispatcherObject, which keeps the dispatcher alive; valid once SetUp has run.
    IssueDispatcher* dispatcher = nullptr;
};

TEST_F(IssueTest, ANewIssueHasEmptyTextsAndDoNothingCallbacks) {
    auto issue = Issue::New();
    EXPECT_EQ(issue->Message->ToUtf8(), "");
    EXPECT_EQ(issue->Details->ToUtf8(), "");
    ASSERT_NE(issue->OnRetry, nullptr);
    issue->OnRetry->Invoke();
    // New never assigns the flag, so this checks the field's default.
    EXPECT_FALSE(issue->CanBeRetried);
}

TEST_F(IssueTest, ThreeIssuesAreShownOneAfterAnotherInArrivalOrder) {
    dispatcher->Dispatch(Named("A"));
    dispatcher->Dispatch(Named("B"));
    dispatcher->Dispatch(Named("C"));
    // The first Dispatch opened a dialog; the other two found the list occupied and waited.
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_TRUE(dispatcher->IsDispatching());
    // The answer opens the next dialog before Invoke returns, so the size can be checked at once.
    g_Shown[0].answer->Invoke(IssueDialogResult::Retry);
    ASSERT_EQ(g_Shown.size(), 2u);
    g_Shown[1].answer->Invoke(IssueDialogResult::Skip);
    ASSERT_EQ(g_Shown.size(), 3u);
    g_Shown[2].answer->Invoke(IssueDialogResult::Restart);
    EXPECT_FALSE(dispatcher->IsDispatching());
    for (const Shown& shown : g_Shown)
        EXPECT_EQ(shown.dialog, "network");
    // For each issue the dispatching event comes before the dialog, the callback before the
    // dispatched event, and all of it before the next issue starts.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A", "retry A", "dispatched A",
                                                  "dispatching B", "skip B", "dispatched B",
                                                  "dispatching C", "halt C", "dispatched C"}));
}

TEST_F(IssueTest, AnAnswerOutsideTheThreeCallsNothingButShowsTheNext) {
    dispatcher->Dispatch(Named("A"));
    dispatcher->Dispatch(Named("B"));
    // 7 is no member of the enum: no callback runs, yet A is removed and B appears, so an unknown
    // answer cannot block the queue.
    g_Shown[0].answer->Invoke(static_cast<IssueDialogResult>(7));
    ASSERT_EQ(g_Shown.size(), 2u);
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"dispatching A", "dispatched A", "dispatching B"}));
}

TEST_F(IssueTest, ASecondAnswerOfTheSameDialogChangesNothing) {
    // The same issue waits twice; the dialog of its first showing answers twice.
    auto a = Named("A");
    // The list is now [a, a, B], with the first entry on screen.
    dispatcher->Dispatch(a);
    dispatcher->Dispatch(a);
    dispatcher->Dispatch(Named("B"));
    g_Shown[0].answer->Invoke(IssueDialogResult::Retry);
    // Comes from the first dialog while the second shows the same issue. Compared by issue it
    // would pass; compared by the mark of the showing it does not, so no "skip A" is recorded yet.
    g_Shown[0].answer->Invoke(IssueDialogResult::Skip);
    ASSERT_EQ(g_Shown.size(), 2u);
    EXPECT_EQ(g_Shown[1].issue, a);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A", "retry A", "dispatched A",
                                                  "dispatching A"}));
    g_Shown[1].answer->Invoke(IssueDialogResult::Skip);
    ASSERT_EQ(g_Shown.size(), 3u);
    EXPECT_EQ(g_Shown[2].issue->IssueName->ToUtf8(), "B");
    // The dialog of the second showing answers again while B is on screen; B must stay unanswered.
    g_Shown[1].answer->Invoke(IssueDialogResult::Retry);
    g_Shown[2].answer->Invoke(IssueDialogResult::Restart);
    // The last issue has ended and the mark is empty, so the repeated answer matches nothing.
    g_Shown[2].answer->Invoke(IssueDialogResult::Restart);
    EXPECT_FALSE(dispatcher->IsDispatching());
    EXPECT_EQ(g_Shown.size(), 3u);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A", "retry A", "dispatched A",
                                                  "dispatching A", "skip A", "dispatched A",
                                                  "dispatching B", "halt B", "dispatched B"}));
}

// A callback that throws reaches the code that reported the answer; its issue stays first and
// may be answered again, and the issues behind it keep waiting.
TEST_F(IssueTest, ACallbackThatThrowsLeavesItsIssueOnScreen) {
    auto a = Named("A");
    a->OnRetry = IssueCallback::Static([] { ferrox::RaiseArgument("retry failed"); });
    dispatcher->Dispatch(a);
    dispatcher->Dispatch(Named("B"));
    // The exception leaves FinishDispatchingIssue before the mark is cleared or A is removed. The
    // list is still [A, B], no dispatched event follows and B is not shown.
    EXPECT_THROW(g_Shown[0].answer->Invoke(IssueDialogResult::Retry), ferrox::ScriptException);
    EXPECT_EQ(g_Shown.size(), 1u);
    EXPECT_TRUE(dispatcher->IsDispatching());
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A"}));
    // The same dialog's callback is accepted again because its mark is still the current one; this
    // time the callback returns and the queue moves on.
    g_Shown[0].answer->Invoke(IssueDialogResult::Skip);
    ASSERT_EQ(g_Shown.size(), 2u);
    EXPECT_EQ(g_Shown[1].issue->IssueName->ToUtf8(), "B");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A", "skip A", "dispatched A",
                                                  "dispatching B"}));
}

TEST_F(IssueTest, AnImmediateIssueGoesToTheFatalDialogAtOnce) {
    dispatcher->Dispatch(Named("A"));
    dispatcher->DispatchImmidiately(Named("F"));
    ASSERT_EQ(g_Shown.size(), 2u);
    EXPECT_EQ(g_Shown[1].dialog, "fatal");
    EXPECT_TRUE(dispatcher->IsDispatching());
    // F's answer calls its own OnHalt and stops there: no dispatched event for F, and A keeps its
    // place in the list.
    g_Shown[1].answer->Invoke(IssueDialogResult::Restart);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dispatching A", "halt F"}));
    EXPECT_TRUE(dispatcher->IsDispatching()); // A is still on screen

    // Alone, it leaves the dispatcher idle and raises neither event.
    g_Shown[0].answer->Invoke(IssueDialogResult::Skip);
    // Drops the events of A's answer, so that the check below sees what G causes and nothing else.
    g_Events.clear();
    dispatcher->DispatchImmidiately(Named("G"));
    EXPECT_FALSE(dispatcher->IsDispatching());
    EXPECT_TRUE(g_Events.empty());
}

// The record points to the caller's arguments, so they must outlive it; callers pass a named
// variable or use the record within the same statement.
Diagnostics::LogRecord Record(std::int32_t level, std::string_view format,
                              const Diagnostics::FormatArgs& args) {
    Diagnostics::LogRecord record;
    record.Name = "OndraLog";
    record.Level = level;
    record.Format = format;
    record.Args = &args;
    return record;
}

TEST_F(IssueTest, TheFilterTurnsExceptionReportsIntoOneIssue) {
    auto factory = container->Resolve<IssueFactory>();
    // No timer is given. These reports are logged on the test's own thread and so are raised
    // directly.
    ExceptionsFilter filter(factory, dispatcherObject);
    struct Case {
        std::int32_t level;
        const char* format;
        const char* stack;
        bool issue;
    };
    // In order: ERROR without the marker in its format, a level too low, the ignored curve
    // evaluation in the second argument, then two that are reported. The CRITICAL one also shows
    // that the text around the placeholders reaches the details.
    const Case cases[] = {
        {Diagnostics::ERROR, "{0}", "at Game.Run ()", false},
        {Diagnostics::WARN, "{0}\nStack:\n{1}", "at Game.Run ()", false},
        {Diagnostics::ERROR, "{0}\nStack:\n{1}", "OndraEngine.AnimationCurve:Evaluate(Single)\n",
         false},
        {Diagnostics::ERROR, "{0}\nStack:\n{1}", "at Game.Run ()", true},
        {Diagnostics::CRITICAL, "Assert: {0}\nStack:\n{1}", "at Game.Run ()", true},
    };
    for (const Case& c : cases) {
        g_Shown.clear();
        const Diagnostics::FormatArgs args{"NullReferenceException: boom", c.stack};
        // True is expected in the ignored cases too: the filter lets the record through whether or
        // not it makes an issue.
        EXPECT_TRUE(filter.Filter(Record(c.level, c.format, args)));
        ASSERT_EQ(g_Shown.size(), c.issue ? 1u : 0u) << c.format << " " << c.stack;
        if (c.issue) {
            EXPECT_EQ(g_Shown[0].issue->IssueName->ToUtf8(), "UnhandledException");
            EXPECT_EQ(g_Shown[0].issue->Details->ToUtf8(),
                      std::string(c.level == Diagnostics::CRITICAL ? "Assert: " : "") +
                          "NullReferenceException: boom\nStack:\nat Game.Run ()");
            // A second report while the first is shown yields no issue.
            EXPECT_TRUE(filter.Filter(Record(c.level, c.format, args)));
            EXPECT_EQ(g_Shown.size(), 1u);
            // Empties the dispatcher for the next case, which would otherwise be dropped as a
            // report made during a showing.
            g_Shown[0].answer->Invoke(IssueDialogResult::Skip);
        }
    }
}

// Without an issue registered as "UnhandledException" the factory's failure leaves the filter.
TEST_F(IssueTest, TheFilterLetsAFailingIssueFactoryThrow) {
    // This container has the services but no catalogue entry. Its dispatcher is never resolved, so
    // the absent dialog commands do not matter.
    auto empty = DI::Container::New();
    RegisterIssueServices(empty.Get());
    // The dispatcher is the fixture's and is idle, so Raise gets past its busy check and reaches
    // the failing factory.
    ExceptionsFilter filter(empty->Resolve<IssueFactory>(), dispatcherObject);
    const Diagnostics::FormatArgs args{"Exception: bad", "at Game.Run ()"};
    EXPECT_THROW(filter.Filter(Record(Diagnostics::ERROR, "{0}\nStack:\n{1}", args)),
                 ferrox::ScriptException);
    // The factory throws before Dispatch is called, so no dialog was opened.
    EXPECT_TRUE(g_Shown.empty());
}

TEST_F(IssueTest, TheEngineLogCaptureReachesTheFilter) {
    auto factory = container->Resolve<IssueFactory>();
    auto filter = std::make_shared<ExceptionsFilter>(factory, dispatcherObject);
    Diagnostics::Logger* log = Diagnostics::Logging::GetLogger("OndraLog");
    log->AddFilter(filter);
    // Goes in where the engine's log enters, so the level and the format with "Stack:" come from
    // the logger instead of from the test.
    Diagnostics::OndraLogLogger::LogCallback("Exception: bad", "at Game.Run ()",
                                             Diagnostics::LogType::Exception);
    // Done before the ASSERT, which leaves the test when it fails and would skip the removal, with
    // the filter still attached to the logger.
    log->RemoveFilter(filter);
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].issue->Details->ToUtf8(), "Exception: bad\nStack:\nat Game.Run ()");
}

TEST_F(IssueTest, AReportOnAnotherThreadIsRaisedByTheNextFrame) {
    Testing::FakeEngine engine;
    auto timer = Common::Timer::Create();
    auto factory = container->Resolve<IssueFactory>();
    // With a timer the constructor subscribes to its early update, which is what makes queueing
    // possible.
    ExceptionsFilter filter(factory, dispatcherObject, ferrox::Ref<System::Object>(timer.Get()));
    std::thread worker([&] {
        // The arguments die with the worker, before the frame that raises the issue, so the
        // details checked below must have been formatted inside Filter.
        const Diagnostics::FormatArgs args{"Exception: off the main thread", "at Worker.Run ()"};
        filter.Filter(Record(Diagnostics::ERROR, "{0}\nStack:\n{1}", args));
    });
    // Joined first, so the report is certainly queued and still no dialog has been opened.
    worker.join();
    EXPECT_TRUE(g_Shown.empty());
    engine.Frame();
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].issue->Details->ToUtf8(),
              "Exception: off the main thread\nStack:\nat Worker.Run ()");
    // The first frame emptied the queue, so another one adds nothing.
    engine.Frame();
    EXPECT_EQ(g_Shown.size(), 1u);
}

TEST_F(IssueTest, TheIssueFactoryResolvesANewIssueByName) {
    auto factory = container->Resolve<IssueFactory>();
    auto first = factory->Invoke(S("UnhandledException"));
    auto second = factory->Invoke(S("UnhandledException"));
    // Two calls must not share an issue: the filter writes its details into the one it gets.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->SourceCode->ToUtf8(), "10");
    // An unknown name throws instead of giving back an empty reference, which is why the filter
    // can use the result unchecked.
    EXPECT_THROW(factory->Invoke(S("Unknown")), ferrox::ScriptException);
}

} // namespace
} // namespace Vorn::ClientKit::Issues
