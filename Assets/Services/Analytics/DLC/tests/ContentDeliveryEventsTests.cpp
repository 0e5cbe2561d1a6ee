// The content-delivery analytics records over a real hub and a stepped real-time clock: each
// record's started and finished events share one fresh identifier, request durations are whole
// seconds truncated, and the measuring downloader reports a request at once when nothing is to
// be downloaded, on the operation's finish or error otherwise, always on its latest request.
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Analytics/DLC/TrackingAssetDownloader.h"

#include "Services/Events/GameEvents.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics::DLC {
namespace TARNWICK_TEST_UNIT {

// The hub's classes and the two Services interfaces are registered ahead of the records that refer
// to them.
void RegisterAll(ferrox::Image& image) {
    RegisterGameEventsClasses(image);
    Services::RegisterConfigEventClasses(image);
    ferrox::RegisterInterface<Services::IABTestingEvent>(image,
                                                         "Vorn.Tarnwick.Services.Analytics.DLC");
    RegisterContentDeliveryEventClasses(image);
}
// Initialised at namespace scope, so the environment is added before main starts running tests.
const auto* const kRuntime =
    ferrox::harness::AddRuntimeEnvironment({{"Vorn.Tarnwick.Services", &RegisterAll}});

using namespace GameEventTypes;
using ClientKit::DLC::AssetType;
using ClientKit::DLC::IAssetsDownloading;
using ClientKit::DLC::OperationStatus;

// The clock in seconds, moved by hand so that durations are exact and no test has to wait.
// Realtime is a plain function because its address is installed as the engine's internal call.
float g_Realtime = 0.0f;
float Realtime() {
    return g_Realtime;
}

// What the hub raised, one line per event: "<event> <guid> <args...>".
std::vector<std::string> g_Raised;

// A null string is written as a visible marker, so it shows up in a failed comparison.
std::string Str(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}
// Covers both a null exception and an exception without a message.
std::string Message(const Error& e) {
    return e && e->get_Message() ? ferrox::ToUtf8(e->get_Message().Get()) : std::string("<none>");
}

// Builds a real hub whose handlers all append to g_Raised, so one list keeps the order across
// different kinds of event. The handlers capture nothing, which is why the list is a global. For
// the request events the duration comes last, after any error message.
ferrox::Ref<GameEvents> RecordingHub() {
    auto hub = GameEvents::New();
    hub->OnConfigLoadStarted = OnTwoTexts::Static(
        [](Text g, Text u) { g_Raised.push_back("configStarted " + Str(g) + " " + Str(u)); });
    hub->OnConfigLoadFinished = OnTwoTexts::Static(
        [](Text g, Text u) { g_Raised.push_back("configFinished " + Str(g) + " " + Str(u)); });
    hub->OnConfigLoadFinishedWithError = OnTwoTextsError::Static([](Text g, Text u, Error e) {
        g_Raised.push_back("configError " + Str(g) + " " + Str(u) + " " + Message(e));
    });
    hub->OnABTestingResolutionStarted =
        OnText::Static([](Text g) { g_Raised.push_back("abStarted " + Str(g)); });
    hub->OnABTestingResolutionFinished = OnTwoTexts::Static(
        [](Text g, Text v) { g_Raised.push_back("abFinished " + Str(g) + " " + Str(v)); });
    hub->OnABTestingResolutionFinishedWithError = OnTextError::Static(
        [](Text g, Error e) { g_Raised.push_back("abError " + Str(g) + " " + Message(e)); });
    hub->OnRequestStarted = OnTwoTexts::Static(
        [](Text g, Text c) { g_Raised.push_back("requestStarted " + Str(g) + " " + Str(c)); });
    hub->OnRequestFinished = OnTwoTextsInt::Static([](Text g, Text c, std::int32_t d) {
        g_Raised.push_back("requestFinished " + Str(g) + " " + Str(c) + " " + std::to_string(d));
    });
    hub->OnRequestFinishedWithError =
        OnTwoTextsErrorInt::Static([](Text g, Text c, Error e, std::int32_t d) {
            g_Raised.push_back("requestError " + Str(g) + " " + Str(c) + " " + Message(e) + " " +
                               std::to_string(d));
        });
    return hub;
}

// Makes a managed System::Exception without throwing it, since Failure just needs the object.
Error NewError(const std::string& message) {
    return ferrox::CreateException(ferrox::ClassOf<System::Exception>(), message);
}

// Splits a recorded line into its words.
std::vector<std::string> Words(const std::string& line) {
    // Identifiers and urls contain no spaces and stay whole, but an error message is split: "HTTP
    // status 404" becomes three words. Tests with such messages therefore compare the full line or
    // its beginning.
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it, so it is added here. An empty line gives one empty
    // word, and two spaces in a row give an empty word between them.
    out.push_back(word);
    return out;
}

// An operation the test finishes or fails by hand.
class ManualDownloading final : public IAssetsDownloading {
public:
    // Pending by default, so the tracker subscribes to the operation. A test can also assign this
    // field directly to set up a state without calling any handler.
    OperationStatus status = OperationStatus::Pending;
    std::vector<StatusHandler> statusHandlers;
    std::vector<ErrorHandler> errorHandlers;

    // The status is stored before the handlers run, so one that asks Status() sees the new value.
    // Setting the same value twice notifies twice, which the test of a late finish relies on.
    void SetStatus(OperationStatus value) {
        status = value;
        for (auto& h : statusHandlers)
            h(value);
    }
    // Leaves the status as it was; an error and a status change are separate signals here.
    void Fail(const Error& error) {
        for (auto& h : errorHandlers)
            h(error);
    }
    OperationStatus Status() override { return status; }
    // The token is the count after adding, so the first handler gets 1. Removal does nothing in
    // this fake, and handlers stay for the life of the operation.
    int add_OnStatusChanged(StatusHandler handler) override {
        statusHandlers.push_back(std::move(handler));
        return static_cast<int>(statusHandlers.size());
    }
    void remove_OnStatusChanged(int) override {}
    // Goes through SetStatus so that subscribers hear of the end.
    void Terminate() override { SetStatus(OperationStatus::Finalized); }
    float Progress() override { return 0; }
    std::int64_t TotalSize() override { return 0; }
    int add_onError(ErrorHandler handler) override {
        errorHandlers.push_back(std::move(handler));
        return static_cast<int>(errorHandlers.size());
    }
    void remove_onError(int) override {}
    void StartDownloading() override {}
    void StopDownloading() override {}
    void InvalidateDownloading() override {}
    ClientKit::DLC::PackNames GetLoadedPacks() override { return {}; }
    ClientKit::DLC::PackNames GetRemainingPacks() override { return {}; }
};

// Hands out the queued operation (none when empty) and records every call.
class ScriptedDownloader final : public ClientKit::DLC::IAssetsDownloader {
public:
    // Operations are handed out from the front, in the order the tests push them.
    std::vector<std::shared_ptr<IAssetsDownloading>> next;
    std::vector<std::string> calls;
    // The getters return references to these two members, which lets a test compare addresses.
    ClientKit::DLC::DownloadingQueues queues;
    ClientKit::DLC::PackNames packs{"pack_1"};

    bool IsAssetDownloaded(AssetType, const std::string& name,
                           const ClientKit::DLC::OptionalString&) override {
        // The call log keeps the order of calls across all methods, with a short prefix telling
        // them apart.
        calls.push_back("downloaded? " + name);
        return name == "present";
    }
    std::int64_t EstimateSizeToDownloadContent(AssetType, const std::string& name,
                                               const ClientKit::DLC::OptionalString&) override {
        calls.push_back("size " + name);
        return 4096;
    }
    std::shared_ptr<IAssetsDownloading> RequestDownloading(
        AssetType, const std::string& name, const ClientKit::DLC::OptionalString& context,
        ClientKit::DLC::QueuePriority priority, ClientKit::DLC::QueuePosition position) override {
        // The request's start is raised before the wrapped downloader is asked.
        calls.push_back("request " + name + " " + context.value_or("-") + " " +
                        std::to_string(static_cast<int>(priority)) + " " +
                        std::to_string(static_cast<int>(position)) + " after " +
                        std::to_string(g_Raised.size()));
        // A null operation is how this fake says there is nothing to download.
        if (next.empty())
            return nullptr;
        // Copied before the erase, which destroys the element that front() refers to.
        auto op = next.front();
        next.erase(next.begin());
        return op;
    }
    const ClientKit::DLC::DownloadingQueues& GetDonwloadingStatus() override {
        calls.push_back("status");
        return queues;
    }
    const ClientKit::DLC::PackNames& GetDownloadedPacks() override {
        calls.push_back("packs");
        return packs;
    }
    void Reset() override { calls.push_back("reset"); }
};

// Gives each test a tracker over a scripted downloader and a recording hub, with the request
// factory bound to that same hub.
class ContentDeliveryEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ferrox::AddInternalCall("OndraEngine.Time::get_realtimeSinceStartup()", &Realtime);
        // The clock and the list are globals that outlive a test, so they are reset here. Starting
        // at 10 and not at 0 means a duration that ignored the start time would show up as a wrong
        // number.
        g_Realtime = 10.0f;
        g_Raised.clear();
        hub = RecordingHub();
        wrapped = std::make_shared<ScriptedDownloader>();
        tracker = TrackingAssetDownloader::Create(wrapped, MakeRequestEventFactory(hub));
    }
    // The wrapped downloader is kept alongside the tracker so that tests can script it and read
    // its call log. This is the fixture's one strong reference to the tracker, so resetting it
    // destroys the tracker.
    ferrox::Ref<GameEvents> hub;
    std::shared_ptr<ScriptedDownloader> wrapped;
    std::shared_ptr<TrackingAssetDownloader> tracker;
};

// Anchored at both ends, so braces, upper-case digits or extra characters fail the match.
const std::regex kGuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");

TEST_F(ContentDeliveryEventsTest, ConfigEventsShareOneFreshIdentifierAndTheUrl) {
    auto factory = MakeConfigEventFactory(hub);
    // The ObjectRef keeps the record alive while the interface pointer cast from it is in use.
    ferrox::ObjectRef first = factory->Invoke(ferrox::NewString("https://cdn.example/client.json"));
    ferrox::ObjectRef second = factory->Invoke(ferrox::NewString("https://cdn.example/game.lzh"));
    auto* ok = dynamic_cast<IConfigEvent*>(first.Get());
    auto* failed = dynamic_cast<IConfigEvent*>(second.Get());
    ASSERT_TRUE(ok && failed);
    ok->Success();
    failed->Failure(NewError("HTTP status 404"));
    // Both records start before either ends, so a mix-up of their identifiers would be seen. The
    // expected order is start, start, finish, error.
    ASSERT_EQ(g_Raised.size(), 4u);
    const auto started = Words(g_Raised[0]), otherStarted = Words(g_Raised[1]);
    const auto finished = Words(g_Raised[2]), error = Words(g_Raised[3]);
    EXPECT_EQ(started[0], "configStarted");
    EXPECT_EQ(started[2], "https://cdn.example/client.json");
    EXPECT_TRUE(std::regex_match(started[1], kGuid)) << started[1];
    EXPECT_TRUE(std::regex_match(otherStarted[1], kGuid)) << otherStarted[1];
    EXPECT_NE(started[1], otherStarted[1]);
    EXPECT_EQ(finished, (std::vector<std::string>{"configFinished", started[1], started[2]}));
    // Compared as a whole line because the message itself contains spaces.
    EXPECT_EQ(g_Raised[3],
              "configError " + otherStarted[1] + " https://cdn.example/game.lzh HTTP status 404");
    // Each further call raises again.
    ok->Success();
    ASSERT_EQ(g_Raised.size(), 5u);
    // The repeated line is identical, identifier included, since a configuration event carries no
    // duration.
    EXPECT_EQ(g_Raised[4], g_Raised[2]);
}

TEST_F(ContentDeliveryEventsTest, AbTestingEventsCarryTheVariantOrTheError) {
    auto factory = MakeABTestingEventFactory(hub);
    ferrox::ObjectRef first = factory->Invoke();
    auto* resolved = dynamic_cast<IABTestingEvent*>(first.Get());
    ASSERT_TRUE(resolved);
    ASSERT_EQ(g_Raised.size(), 1u);
    // The start line is "abStarted" followed by the identifier, so word 1 is the identifier that
    // the end has to repeat.
    const std::string guid = Words(g_Raised[0])[1];
    EXPECT_TRUE(std::regex_match(guid, kGuid)) << guid;
    resolved->Success(ferrox::NewString("variant_b"));
    EXPECT_EQ(g_Raised.back(), "abFinished " + guid + " variant_b");

    ferrox::ObjectRef second = factory->Invoke();
    auto* refused = dynamic_cast<IABTestingEvent*>(second.Get());
    ASSERT_TRUE(refused);
    const std::string other = Words(g_Raised.back())[1];
    EXPECT_NE(other, guid);
    // The message contains a line break, so the check below looks at the beginning of the recorded
    // line. Searching with rfind from position 0 can match nowhere else, and gives 0 exactly when
    // the line starts with the expected text.
    refused->Failure(NewError("Error while trying to resolve ABTesting\n timeout"));
    EXPECT_EQ(
        g_Raised.back().rfind("abError " + other + " Error while trying to resolve ABTesting", 0),
        0u)
        << g_Raised.back();
}

TEST_F(ContentDeliveryEventsTest, RequestDurationsAreWholeSecondsTruncated) {
    struct Case {
        float elapsed;
        bool fails;
        int duration;
    };
    // 0.99 and 2.9 tell truncation from rounding: they must give 0 and 2, where rounding would
    // give 1 and 3. 3.0 checks that an exact whole second is not lost, and the failing cases show
    // that errors carry the duration too.
    const Case cases[] = {{0.0f, false, 0}, {0.99f, false, 0}, {2.9f, false, 2},
                          {3.0f, false, 3}, {2.9f, true, 2},   {61.5f, true, 61}};
    auto factory = MakeRequestEventFactory(hub);
    for (const Case& c : cases) {
        // Emptied for every case so that index 0 is the start and index 1 the end.
        g_Raised.clear();
        g_Realtime = 100.0f;
        ferrox::ObjectRef held = factory->Invoke(ferrox::NewString("localization_pack:Pack"));
        auto* request = dynamic_cast<IRequestEvent*>(held.Get());
        ASSERT_TRUE(request);
        // The checked at() throws when nothing was raised, which fails the test instead of reading
        // past the end of the list.
        const std::string guid = Words(g_Raised.at(0))[1];
        EXPECT_EQ(g_Raised[0], "requestStarted " + guid + " localization_pack:Pack");
        // Set from the fixed start of 100 and not added to the previous value, so no case depends
        // on the one before it.
        g_Realtime = 100.0f + c.elapsed;
        if (c.fails)
            request->Failure(NewError("pack_404"));
        else
            request->Success();
        const std::string expected =
            c.fails ? "requestError " + guid + " localization_pack:Pack pack_404 " +
                          std::to_string(c.duration)
                    : "requestFinished " + guid + " localization_pack:Pack " +
                          std::to_string(c.duration);
        EXPECT_EQ(g_Raised.at(1), expected) << c.elapsed;
    }
}

TEST_F(ContentDeliveryEventsTest, PresentContentIsReportedBeforeTheRequestReturns) {
    // No operation: everything is loaded already.
    auto none = tracker->RequestDownloading(AssetType::Pack, "localization_pack", std::nullopt,
                                            ClientKit::DLC::QueuePriority::Normal,
                                            ClientKit::DLC::QueuePosition::Tail);
    EXPECT_EQ(none, nullptr);
    // Both events are there by the time the call returns. The clock has not moved between them,
    // hence the duration of 0.
    ASSERT_EQ(g_Raised.size(), 2u);
    const std::string guid = Words(g_Raised[0])[1];
    EXPECT_EQ(g_Raised[0], "requestStarted " + guid + " localization_pack:Pack");
    EXPECT_EQ(g_Raised[1], "requestFinished " + guid + " localization_pack:Pack 0");
    // The arguments pass unchanged, after the start was raised.
    EXPECT_EQ(wrapped->calls,
              (std::vector<std::string>{"request localization_pack - 1 1 after 1"}));

    // An operation that is already finalized is reported the same way and returned.
    g_Raised.clear();
    auto done = std::make_shared<ManualDownloading>();
    // Assigned directly, before the tracker sees the operation, so that the request finds it
    // already finished.
    done->status = OperationStatus::Finalized;
    wrapped->next.push_back(done);
    auto same = tracker->RequestDownloading(AssetType::Sprite, "badge", std::string("hud"),
                                            ClientKit::DLC::QueuePriority::Immidiate,
                                            ClientKit::DLC::QueuePosition::Head);
    EXPECT_EQ(same, done);
    ASSERT_EQ(g_Raised.size(), 2u);
    EXPECT_EQ(g_Raised[1], "requestFinished " + Words(g_Raised[0])[1] + " badge:Sprite 0");
    // Proves that the end came from the immediate path and that a later status change of this
    // operation cannot report again.
    EXPECT_TRUE(done->statusHandlers.empty());
    // Reads as name, pack context, priority 2, position 0, and one event raised so far; the list
    // was cleared above, so that one is this request's start.
    EXPECT_EQ(wrapped->calls.back(), "request badge hud 2 0 after 1");
}

TEST_F(ContentDeliveryEventsTest, PendingDownloadsReportOnFinishOrErrorOfTheLatestRequest) {
    auto first = std::make_shared<ManualDownloading>();
    wrapped->next.push_back(first);
    auto returned = tracker->RequestDownloading(AssetType::Bundle, "hq", std::nullopt,
                                                ClientKit::DLC::QueuePriority::Background,
                                                ClientKit::DLC::QueuePosition::Tail);
    EXPECT_EQ(returned, first);
    ASSERT_EQ(g_Raised.size(), 1u);
    const std::string guid = Words(g_Raised[0])[1];
    // Executing is not an end; Finalized after 2.9 s reports 2 seconds.
    first->SetStatus(OperationStatus::Executing);
    // The count is unchanged, so the Executing status raised nothing.
    EXPECT_EQ(g_Raised.size(), 1u);
    // The clock goes from 10 to 12.9, and the difference of 2.9 is cut to 2.
    g_Realtime += 2.9f;
    first->SetStatus(OperationStatus::Finalized);
    ASSERT_EQ(g_Raised.size(), 2u);
    EXPECT_EQ(g_Raised[1], "requestFinished " + guid + " hq:Bundle 2");

    // A second request replaces the event: the first operation's callbacks now report on it.
    auto second = std::make_shared<ManualDownloading>();
    wrapped->next.push_back(second);
    g_Raised.clear();
    // The returned operation can be ignored because the test already holds it as second.
    tracker->RequestDownloading(AssetType::Pack, "maps", std::nullopt,
                                ClientKit::DLC::QueuePriority::Normal,
                                ClientKit::DLC::QueuePosition::Tail);
    const std::string latest = Words(g_Raised.at(0))[1];
    EXPECT_NE(latest, guid);
    // The second request started at 12.9, so the clock now stands at 14.4 and 1.5 seconds are
    // reported as 1.
    g_Realtime += 1.5f;
    second->Fail(NewError("pack maps_0a1b failed"));
    ASSERT_EQ(g_Raised.size(), 2u);
    EXPECT_EQ(g_Raised[1], "requestError " + latest + " maps:Pack pack maps_0a1b failed 1");
    // The error text is that of the first operation, but the identifier and content id are those
    // of the second request, because the callback looks up the current event when it runs.
    first->Fail(NewError("late"));
    EXPECT_EQ(g_Raised.back(), "requestError " + latest + " maps:Pack late 1");
    // So does its finish: it ends the latest request, not its own.
    first->SetStatus(OperationStatus::Finalized);
    // The list now holds the start, two errors and this finish, all under the latest identifier.
    ASSERT_EQ(g_Raised.size(), 4u);
    EXPECT_EQ(g_Raised[3], "requestFinished " + latest + " maps:Pack 1");

    // Operations that outlive the downloader report nothing.
    tracker.reset();
    second->SetStatus(OperationStatus::Finalized);
    EXPECT_EQ(g_Raised.size(), 4u);
}

TEST_F(ContentDeliveryEventsTest, TheOtherOperationsForwardUnchanged) {
    EXPECT_TRUE(tracker->IsAssetDownloaded(AssetType::Pack, "present", std::nullopt));
    EXPECT_FALSE(tracker->IsAssetDownloaded(AssetType::Pack, "absent", std::nullopt));
    // 4096 is the fake's fixed answer, so getting it back shows that the tracker passes the result
    // through.
    EXPECT_EQ(tracker->EstimateSizeToDownloadContent(AssetType::Pack, "absent", std::nullopt),
              4096);
    // Comparing addresses shows that the wrapped downloader's own object is returned and not a
    // copy.
    EXPECT_EQ(&tracker->GetDonwloadingStatus(), &wrapped->queues);
    EXPECT_EQ(&tracker->GetDownloadedPacks(), &wrapped->packs);
    tracker->Reset();
    // One entry per call, in order, shows that the tracker neither repeats nor skips a forwarded
    // call.
    EXPECT_EQ(wrapped->calls,
              (std::vector<std::string>{"downloaded? present", "downloaded? absent", "size absent",
                                        "status", "packs", "reset"}));
    // No request was made, so nothing may have been raised, not even by Reset.
    EXPECT_TRUE(g_Raised.empty());
}

TEST_F(ContentDeliveryEventsTest, ContentIdsNameTheAssetThenItsType) {
    EXPECT_EQ(TrackingAssetDownloader::ContentId(AssetType::Pack, "localization_pack"),
              "localization_pack:Pack");
    EXPECT_EQ(TrackingAssetDownloader::ContentId(AssetType::Text, "intro"), "intro:Text");
    // An empty name is accepted and the separator stays, so the type can still be read after the
    // colon.
    EXPECT_EQ(TrackingAssetDownloader::ContentId(AssetType::Map, ""), ":Map");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Services::Analytics::DLC
