// The status tracker over a recording loader and the real issue dispatcher: the forced update
// and maintenance verdicts with their events and issues, the minute of unpaused ticks, resume
// checks, a pending issue not dispatched twice, a refused document keeping the held one, the
// forced-update address check, and the key file that only cheat builds honour.
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Status/StatusTracker.h"

#include "BackendWorld.h"
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "Game/Play/ISystemOperations.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {
namespace {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueDialogResult;
using namespace Game::Play;

// Records each configuration download; the test answers it.
class RecordingSystem final : public System::Object, public ISystemOperations {
    FERROX_CLASS(RecordingSystem, System::Object)
public:
    // Of the interface only LoadETaggedFile is recorded below; the other overrides ignore their
    // arguments and return an empty reference, so a test never sees a call to them.
    RecordingSystem() = default;
    struct Load {
        std::string url, name;
        bool front;
        // Both handlers are kept rather than called, so a download stays open until a test invokes
        // one of them. That lets a test look at the state between the request and its answer.
        ferrox::Ref<BytesHandler> onLoaded;
        ferrox::Ref<ErrorHandler> onError;
    };
    std::vector<Load> loads;
    ferrox::ObjectRef VornOnAuthenticate(ferrox::Ref<AuthenticatedHandler>) override { return {}; }
    ferrox::ObjectRef ABTestingResolve(ferrox::Ref<TextMapHandler>) override { return {}; }
    ferrox::ObjectRef LoadAndUnzipConfiguration(ferrox::StringRef, ferrox::StringRef,
                                                ferrox::Ref<TextHandler>) override {
        return {};
    }
    ferrox::ObjectRef LoadConfiguration(ferrox::StringRef, ferrox::StringRef,
                                        ferrox::Ref<TextHandler>) override {
        return {};
    }
    ferrox::ObjectRef LoadAndUnzipConfigurationOf(ferrox::StringRef, ferrox::StringRef,
                                                  const ferrox::Class*,
                                                  ferrox::Ref<ValueHandler>) override {
        return {};
    }
    ferrox::ObjectRef LoadConfigurationOf(ferrox::StringRef, ferrox::StringRef,
                                          const ferrox::Class*, ferrox::Ref<ValueHandler>,
                                          bool) override {
        return {};
    }
    ferrox::ObjectRef LoadETaggedFile(ferrox::StringRef url, ferrox::StringRef name,
                                      ferrox::Ref<BytesHandler> onLoaded,
                                      ferrox::Ref<ErrorHandler> onError, bool front) override {
        loads.push_back(
            {ferrox::ToUtf8(url.Get()), ferrox::ToUtf8(name.Get()), front, onLoaded, onError});
        return {};
    }
    ferrox::ObjectRef LoadPlayState(ferrox::Ref<LoadStateHandler>,
                                    ferrox::Ref<ReplyFailHandler>) override {
        return {};
    }
    ferrox::ObjectRef GetServerTime(ferrox::Ref<ServerTimeHandler>,
                                    ferrox::Ref<ReplyFailHandler>) override {
        return {};
    }
    ferrox::ObjectRef SoftResync(ferrox::Ref<ResyncResponseHandler>,
                                 ferrox::Ref<ReplyFailHandler>) override {
        return {};
    }
};
// StatusTracker stores its operations as a plain System::Object, so the interface is recorded in
// the runtime class description as well as in the C++ base list.
FERROX_DESCRIBE(RecordingSystem) {
    builder.AddInterface(ferrox::ClassOf<ISystemOperations>());
}

// Registers the real configuration, event and tracker classes next to the test's own loader.
// RecordingSystem comes last, after ISystemOperations, the interface its description names.
void RegisterTestClasses(ferrox::Image& image) {
    RegisterClientConfigurationClasses(image);
    Analytics::RegisterGameEventsClasses(image);
    RegisterStatusTrackerClasses(image);
    RegisterConfigEventClasses(image);
    ferrox::RegisterInterface<IABTestingEvent>(image, "Vorn.Tarnwick.Services.Analytics.DLC");
    Analytics::DLC::RegisterContentDeliveryEventClasses(image);
    ferrox::RegisterInterface<ISystemOperations>(image, "Vorn.Tarnwick.Game.Play");
    ferrox::RegisterClass<RecordingSystem>(image, "Vorn.Tarnwick.Services.Tests");
}
// The comma expression exists for its side effect: initialising this constant hands
// RegisterTestClasses to the shared backend runtime during static initialisation, before a test
// body runs. The value true itself carries no result.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterTestClasses), true);

// The internal calls are plain functions and the lambdas in SetUp capture nothing, so what they
// record goes to globals or static members. SetUp has to clear these, or one case would see the
// records of the one before.
std::vector<std::string> g_Opened;
std::string g_CacheFolder;
// The argument arrives as a System::Object and is cast without a check; the signature this
// function is registered under promises a System.String.
void OpenUrl(System::Object* url) {
    g_Opened.push_back(ferrox::ToUtf8(static_cast<System::String*>(url)));
}
ferrox::ObjectRef TemporaryCachePath() {
    return ferrox::ObjectRef(ferrox::NewString(g_CacheFolder).Get());
}

// One issue that reached the user: the name it was made with and the handler that answers it.
// Holding the handler keeps the issue waiting, which is the state the pending-issue tests need.
struct Shown {
    std::string key;
    ferrox::Ref<ClientKit::Issues::IssueResultHandler> answer;
};
std::vector<Shown> g_Shown;

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

class StatusTrackerTest : public ::testing::Test {
protected:
    // Several tests call this again in their body to get a fresh tracker, so it must rebuild every
    // object and clear every record by itself, without relying on a TearDown in between.
    void SetUp() override {
        ferrox::AddInternalCall("OndraEngine.Application::OpenURL(System.String)", &OpenUrl);
        ferrox::AddInternalCall("OndraEngine.Application::get_temporaryCachePath()",
                                &TemporaryCachePath);
        g_Opened.clear();
        g_Shown.clear();
        // The process id in the folder name keeps test processes that run side by side from seeing
        // each other's key file.
        g_CacheFolder =
            std::filesystem::temp_directory_path() / ("status-" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_CacheFolder);
        // Showing an issue only records it and does not answer, so the tracker treats it as
        // pending until Reply is called.
        auto show = ClientKit::Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<Issue> issue, ferrox::Ref<ClientKit::Issues::IssueResultHandler> done) {
                g_Shown.push_back({ferrox::ToUtf8(issue->IssueName.Get()), done});
            });
        // The same command is given for both parameters, so an issue lands in g_Shown whichever of
        // the two the dispatcher uses.
        dispatcher = ClientKit::Issues::IssueDispatcher::New(show, show);
        system = ferrox::New<RecordingSystem>();
        events = Analytics::GameEvents::New();
        events->OnForceUpdateProcessed = Analytics::GameEventTypes::OnBool::Static(
            [](bool passed) { g_Events.push_back(passed ? "update ok" : "update required"); });
        events->OnMaintenance =
            Analytics::GameEventTypes::None::Static([] { g_Events.push_back("maintenance"); });
        g_Events.clear();
        g_Restarts = 0;
        configuration = ClientConfiguration::New();
        serializer = ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
        // The factory copies the key it is asked for into IssueName, which is how g_Shown can tell
        // "Maintenance" from "ForcedUpdateRequired" or "DownloadingFailed".
        auto factory = ClientKit::Issues::IssueFactory::Static([](ferrox::StringRef key) {
            auto issue = Issue::New();
            issue->IssueName = key;
            return issue;
        });
        // The build tag "2.0.0" is the one kObsolete lists. The timer is left empty, so time
        // passes only when a test calls HandleTimerTick itself.
        tracker = StatusTracker::New(
            configuration, ferrox::ObjectRef(dispatcher.Get()), factory,
            ferrox::ObjectRef(system.Get()), RestartClient::Static([] { ++g_Restarts; }),
            S("https://cfg.example"), S("2.0.0"), {}, events, ferrox::ObjectRef(serializer.Get()));
    }
    // Tests that loop over cases call this themselves and the framework calls it once more at the
    // end. The second run finds no folder and does nothing, and the error_code overload keeps a
    // failed removal from throwing.
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(g_CacheFolder, error);
    }
    // Puts a document in force directly, without a download, so system->loads stays as it was.
    // ApplyText returns an empty text on success. A failed assertion leaves only this helper, not
    // the test that called it.
    void Apply(const std::string& text) {
        ASSERT_EQ(configuration->ApplyText(S(text).Get(), *serializer), "");
    }
    // Answers the newest download with `text`.
    void Answer(const std::string& text) {
        ASSERT_FALSE(system->loads.empty());
        // The array is exactly as long as the text, with no terminating zero, as a downloaded file
        // would be.
        auto bytes = ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(text.size()));
        std::copy(text.begin(), text.end(), bytes.begin());
        system->loads.back().onLoaded->Invoke(bytes);
    }
    // Answers the oldest issue shown, not the newest. A test that has already answered one and
    // then sees a second would invoke the first handler again.
    void Reply(IssueDialogResult result) {
        ASSERT_FALSE(g_Shown.empty());
        g_Shown.front().answer->Invoke(result);
    }

    static inline std::vector<std::string> g_Events;
    static inline int g_Restarts = 0;
    ferrox::Ref<ClientKit::Issues::IssueDispatcher> dispatcher;
    ferrox::Ref<RecordingSystem> system;
    ferrox::Ref<Analytics::GameEvents> events;
    ferrox::Ref<ClientConfiguration> configuration;
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<StatusTracker> tracker;
};

// Each sound document carries a Network section because the reader refuses one without it;
// ARefusedDocumentKeepsTheHeldOneAndOffersRetry relies on that.
const std::string kOpen = R"({"Status": {"Maintenance": "OFF"}, "Network": {}})";
const std::string kMaintenance = R"({"Status": {"Maintenance": "ON"}, "Network": {}})";
const std::string kObsolete =
    R"({"Status": {"Maintenance": "OFF", "ObsoleteTags": ["2.0.0"], "ForcedUpdateUrl": "https://apps.apple.com/app/id1"}, "Network": {}})";

// Checks the return value, the events in their order and the issue together, since the tracker
// must keep all three consistent for one document.
TEST_F(StatusTrackerTest, TheVerdictOfEachStatus) {
    struct Case {
        const char* name;
        std::string document;
        bool passes;
        std::vector<std::string> events;
        const char* issue;
    };
    // The order of events is part of the expectation: the update verdict is reported first, so
    // maintenance gives "update ok" and then "maintenance". A tag listed only as deprecated counts
    // as a pass, with no issue.
    const std::vector<Case> cases = {
        {"open", kOpen, true, {"update ok"}, nullptr},
        {"maintenance", kMaintenance, false, {"update ok", "maintenance"}, "Maintenance"},
        {"obsolete", kObsolete, false, {"update required"}, "ForcedUpdateRequired"},
        {"deprecated only",
         R"({"Status": {"Maintenance": "OFF", "DeprecatedTags": ["2.0.0"]}, "Network": {}})",
         true,
         {"update ok"},
         nullptr},
    };
    for (const Case& c : cases) {
        // Each row needs its own tracker. With a shared one, the unanswered maintenance issue of
        // the second row would keep the third row's forced update from being shown.
        SetUp();
        Apply(c.document);
        EXPECT_EQ(tracker->CheckStatus(), c.passes) << c.name;
        EXPECT_EQ(g_Events, c.events) << c.name;
        if (c.issue) {
            // A fatal assertion, because the next line reads g_Shown[0] and would go out of range
            // on an empty list.
            ASSERT_EQ(g_Shown.size(), 1u) << c.name;
            EXPECT_EQ(g_Shown[0].key, c.issue);
        } else {
            EXPECT_TRUE(g_Shown.empty()) << c.name;
        }
        TearDown();
    }
}

// Without a document, or with one applied without its Status section, the check raises a clear
// error before any event or issue.
TEST_F(StatusTrackerTest, ACheckWithoutAStatusSectionRaises) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no document", ClientConfiguration::NOT_LOADED},
        {"no Status section", StatusTracker::NO_STATUS_SECTION},
    };
    for (const auto& [name, message] : cases) {
        SetUp();
        // Applies an object with nothing set in it instead of a text, so the held document has no
        // Status whatever the text reader would accept. The other row applies nothing at all.
        if (std::string(name) == "no Status section")
            configuration->Apply(ferrox::New<Configuration::ClientCfg>());
        // Stays empty when nothing is raised, so a check that returns normally fails the
        // comparison with the message below.
        std::string raised;
        try {
            (void)tracker->CheckStatus();
        } catch (const ferrox::ScriptException& e) {
            raised = ferrox::ExceptionMessage(e.Get());
        }
        EXPECT_EQ(raised, message) << name;
        EXPECT_TRUE(g_Events.empty()) << name;
        EXPECT_TRUE(g_Shown.empty()) << name;
        TearDown();
    }
}

// A retry on the forced update does two things: it opens the address from the document and
// restarts the client, each exactly once.
TEST_F(StatusTrackerTest, RetryOpensTheStorePageAndRestarts) {
    Apply(kObsolete);
    EXPECT_FALSE(tracker->CheckStatus());
    Reply(IssueDialogResult::Retry);
    EXPECT_EQ(g_Opened, (std::vector<std::string>{"https://apps.apple.com/app/id1"}));
    EXPECT_EQ(g_Restarts, 1);
}

// The host is compared as a whole, so "apps.apple.com.evil.example" does not match although it
// begins with a store host. Another scheme, a user name before the host or an explicit port is
// refused as well, while an address without a path passes.
TEST_F(StatusTrackerTest, OnlyStorePagesOverHttpsAreOpened) {
    const std::vector<std::pair<const char*, bool>> urls = {
        {"https://apps.apple.com/app/id1", true},
        {"https://itunes.apple.com", true},
        {"http://apps.apple.com/app", false},
        {"https://apps.apple.com.evil.example/app", false},
        {"https://user@apps.apple.com/app", false},
        {"https://apps.apple.com:444/app", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& [url, allowed] : urls)
        EXPECT_EQ(StatusTracker::IsAllowedUpdateUrl(url), allowed) << url;
    // Here the address comes from the document and breaks the rule. The retry still opens a page,
    // but the default one takes the place of the refused address.
    Apply(
        R"({"Status": {"ObsoleteTags": ["2.0.0"], "ForcedUpdateUrl": "http://evil.example"}, "Network": {}})");
    tracker->CheckStatus();
    Reply(IssueDialogResult::Retry);
    EXPECT_EQ(g_Opened, (std::vector<std::string>{Configuration::kDefaultForcedUpdateUrl}));
}

// The limit is strict: a total of exactly 60.0 does not check, 60.5 does. Ticks of 1.0 add up
// without rounding in a float, so the boundary is hit exactly.
TEST_F(StatusTrackerTest, AMinuteOfUnpausedTicksChecksOnce) {
    Apply(kOpen);
    tracker->Enable();
    for (int i = 0; i < 60; ++i)
        tracker->HandleTimerTick(1.0f); // exactly 60.0 s
    EXPECT_TRUE(system->loads.empty());
    tracker->HandleTimerTick(0.5f);
    ASSERT_EQ(system->loads.size(), 1u);
    EXPECT_EQ(system->loads[0].url, "https://cfg.example/client.conf");
    EXPECT_EQ(system->loads[0].name, "client.conf");
    EXPECT_TRUE(system->loads[0].front);
    // The count starts again from 0; paused and disabled ticks do not count.
    tracker->HandleApplicationPause(true);
    for (int i = 0; i < 100; ++i)
        tracker->HandleTimerTick(1.0f);
    EXPECT_EQ(system->loads.size(), 1u);
    tracker->HandleApplicationPause(false); // a resume checks at once
    // The second load comes from the resume alone; the 100 paused ticks before it added nothing.
    EXPECT_EQ(system->loads.size(), 2u);
    tracker->Disable();
    for (int i = 0; i < 100; ++i)
        tracker->HandleTimerTick(1.0f);
    // While tracking is disabled a resume does not check either, so the count of loads stays at 2.
    tracker->HandleApplicationPause(false);
    EXPECT_EQ(system->loads.size(), 2u);
    tracker->Enable();
    // Sixty ticks again reach only the limit, which shows that the total was still 0 here: neither
    // the paused nor the disabled ticks had left anything in it. The 0.01 that follows takes it
    // past 60.
    for (int i = 0; i < 60; ++i)
        tracker->HandleTimerTick(1.0f);
    EXPECT_EQ(system->loads.size(), 2u);
    tracker->HandleTimerTick(0.01f);
    EXPECT_EQ(system->loads.size(), 3u);
}

// The test never calls CheckStatus; the answer to the download must both replace the held document
// and run the check on it.
TEST_F(StatusTrackerTest, AReloadedDocumentIsAppliedAndChecked) {
    Apply(kOpen);
    tracker->CheckConfigurationAndStatus();
    Answer(kMaintenance);
    EXPECT_EQ(configuration->Get()->Status->Maintenance, Configuration::Switch::ON);
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].key, "Maintenance");
}

// While the issue waits, checks still return false and downloads still start; only the second
// dispatch is held back. Answering the issue ends the wait, so the next failing check shows a new
// one.
TEST_F(StatusTrackerTest, APendingIssueIsNotDispatchedAgain) {
    Apply(kMaintenance);
    EXPECT_FALSE(tracker->CheckStatus());
    EXPECT_FALSE(tracker->CheckStatus());
    tracker->CheckConfigurationAndStatus();
    Answer(kMaintenance);
    EXPECT_EQ(g_Shown.size(), 1u);
    Reply(IssueDialogResult::Retry);
    EXPECT_EQ(g_Restarts, 1);
    EXPECT_FALSE(tracker->CheckStatus());
    EXPECT_EQ(g_Shown.size(), 2u);
}

TEST_F(StatusTrackerTest, ARefusedDocumentKeepsTheHeldOneAndOffersRetry) {
    Apply(kOpen);
    // Keeps the held object itself, so the comparison below is by identity: a refused document
    // must not even be swapped for an equal copy.
    ferrox::Ref<Configuration::ClientCfg> held = configuration->Get();
    tracker->CheckConfigurationAndStatus();
    Answer(R"({"Status": {"Maintenance": "ON"}})"); // no Network
    EXPECT_EQ(configuration->Get().Get(), held.Get());
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].key, "DownloadingFailed");
    Reply(IssueDialogResult::Retry);
    // One load from the call above and one from the retry, which downloads again instead of
    // restarting the client.
    EXPECT_EQ(system->loads.size(), 2u);
}

TEST_F(StatusTrackerTest, EachDownloadOfTheDocumentIsReportedForAnalytics) {
    // Static so that the handlers, which capture nothing, can reach it. It therefore outlives the
    // test body and is cleared before use.
    static std::vector<std::string> s_Reports;
    s_Reports.clear();
    events->OnConfigLoadStarted =
        Analytics::GameEventTypes::OnTwoTexts::Static([](ferrox::StringRef, ferrox::StringRef url) {
            s_Reports.push_back("start " + ferrox::ToUtf8(url.Get()));
        });
    events->OnConfigLoadFinished = Analytics::GameEventTypes::OnTwoTexts::Static(
        [](ferrox::StringRef, ferrox::StringRef) { s_Reports.push_back("success"); });
    events->OnConfigLoadFinishedWithError = Analytics::GameEventTypes::OnTwoTextsError::Static(
        [](ferrox::StringRef, ferrox::StringRef, ferrox::ExceptionRef) {
            s_Reports.push_back("failure");
        });
    // SetUp installs no event factory, so downloads go unreported until this call. It must come
    // before the first download of the loop.
    tracker->SetConfigEventFactory(Analytics::DLC::MakeConfigEventFactory(events));
    Apply(kOpen);
    struct Case {
        const char* what;
        std::function<void()> end;
        const char* report;
    };
    // The rows share one tracker. The refused document leaves its issue unanswered, yet the failed
    // download after it must still be reported: a pending issue does not silence analytics.
    const Case cases[] = {
        {"a sound document", [&] { Answer(kOpen); }, "success"},
        {"a refused document", [&] { Answer(R"({"Status": {}})"); }, "failure"},
        {"a failed download",
         [&] {
             system->loads.back().onError->Invoke(ferrox::CreateException(
                 ferrox::ClassOf<System::Exception>(), "the connection went"));
         },
         "failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_Reports.clear();
        // Each download gives a pair of reports, the start with the full address and then one
        // ending. The record made at the start is told the outcome when the answer comes.
        tracker->CheckConfigurationAndStatus();
        c.end();
        EXPECT_EQ(s_Reports,
                  (std::vector<std::string>{"start https://cfg.example/client.conf", c.report}));
    }
}

TEST_F(StatusTrackerTest, TheKeyFilePassesMaintenanceOnlyInCheatBuilds) {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the tracker looks for it.
    std::ofstream(std::filesystem::path(g_CacheFolder) / StatusTracker::QA_KEY_FILE) << "qa";
#ifdef TARNWICK_CHEATS
    // The expected result follows the same build switch, so the test is meaningful in both kinds
    // of build.
    const bool honoured = true;
#else
    const bool honoured = false;
#endif
    EXPECT_EQ(StatusTracker::CanAvoidMaintenance(), honoured);
    Apply(kMaintenance);
    EXPECT_EQ(tracker->CheckStatus(), honoured);
    // The key file never passes a forced update.
    SetUp();
    // SetUp has just made a new tracker, so no maintenance issue from the first half is pending.
    // The key file is written again so that this half does not depend on what the folder still
    // holds.
    std::ofstream(std::filesystem::path(g_CacheFolder) / StatusTracker::QA_KEY_FILE) << "qa";
    Apply(kObsolete);
    EXPECT_FALSE(tracker->CheckStatus());
}

} // namespace
} // namespace Vorn::Tarnwick::Services
