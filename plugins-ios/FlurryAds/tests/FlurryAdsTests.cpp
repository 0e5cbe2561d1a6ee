// The rewarded-ads bridge end to end: FlurryAds over the native half over the SDK stand-in, with
// the SDK's delegate calls made on the caller's thread or on a thread of the kit's own; callbacks
// reach script code on the main thread only, through the main run loop.
#include "FlurryAds/FlurryAdsInterface.h"
#include "Platform/FlurryAds/FlurryAds.h"

#include "Foundation/Async/Engine/testing/FakeEngine.h"
#include "Host/MainRunLoop.h"
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Threads.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace {

using Platform::AdKits::CallbackThread;
using Platform::AdKits::FlurryKit;
using Vorn::FlurryAds::AdEvent;
using Vorn::FlurryAds::FlurryAds;
using Vorn::FlurryAds::RewardEvent;

void RegisterGame(ferrox::Image& image) {
    Vorn::FlurryAds::RegisterFlurryAdsClasses(image);
}

// What the game saw, with whether each event came on the main thread.
std::vector<std::string> g_Events;
std::thread::id g_MainThread;

// A suffix is added only when the thread is wrong, so comparing exact event lists also checks the
// thread: a stray call would read "started off-main".
void Note(const std::string& event) {
    g_Events.push_back(event + (std::this_thread::get_id() == g_MainThread ? "" : " off-main") +
                       (ferrox::IsMainThread() ? "" : " not-script-main"));
}

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Sets up the whole chain for each test: the script runtime, a fake engine, the shared ad kit and
// a bridge installed as the native half. Tests act through FlurryAds or the kit and then turn the
// main loop by hand, which lets them look at the state before and after queued work runs.
class FlurryAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"Vorn.Game", &RegisterGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        g_MainThread = std::this_thread::get_id();
        g_Events.clear();
        kit.Reset();
        FlurryAds::ResetForTests();
        Platform::GetMainRunLoop().RunPending();
    }
    void TearDown() override {
        // Queued tasks point into the bridge's delegate and callbacks, so they must run now, while
        // the bridge member still exists.
        Platform::GetMainRunLoop().RunPending();
        FlurryAds::ResetForTests();
        kit.Reset();
    }

    // The handlers capture nothing and write to the global event list, which is why set-up has to
    // clear that list.
    void Subscribe() {
        FlurryAds::add_onStarted(AdEvent::Static([] { Note("started"); }).Get());
        FlurryAds::add_onFinished(AdEvent::Static([] { Note("finished"); }).Get());
        FlurryAds::add_onReward(RewardEvent::Static([](std::uint32_t amount) {
                                    Note("reward " + std::to_string(amount));
                                }).Get());
    }
    void RunMain() { Platform::GetMainRunLoop().RunPending(); }
    int Fetches() const {
        int n = 0;
        // The kit logs calls as text, and rfind with position 0 is a prefix test: "fetch space
        // ..." counts, "nofill space" does not.
        for (const std::string& call : kit.Calls())
            n += call.rfind("fetch ", 0) == 0 ? 1 : 0;
        return n;
    }

    // This refers to the one kit that GetFlurryKit hands out, so its state is reset both before
    // and after a test.
    FlurryKit& kit = Platform::AdKits::GetFlurryKit();
    Vorn::Engine::Testing::FakeEngine engine;
    FlurryAdsBridge bridge{kit, Platform::GetMainRunLoop()};
    // Declared after the bridge and so destroyed before it: the installation ends while the bridge
    // is still alive.
    ScopedServiceInstall<Vorn::FlurryAds::FlurryAdsNative> installed{
        Vorn::FlurryAds::FlurryAdsNativeSlot(), bridge};
};

TEST_F(FlurryAdsTest, NothingIsAvailableOrShownBeforeInit) {
    kit.FetchAd("space", {}, 3); // an ad is ready in the SDK, but the bridge was never set up
    Subscribe();
    EXPECT_FALSE(FlurryAds::IsAvailable());
    // A ready ad in the kit is not enough. With no delegate made, the bridge's Show returns before
    // it asks the kit to display.
    FlurryAds::Show();
    RunMain();
    EXPECT_TRUE(g_Events.empty());
    EXPECT_EQ(FlurryAds::GetExpectedReward(), 0u);
}

TEST_F(FlurryAdsTest, InitStartsTheSessionFetchesAndKeepsTheFirstReward) {
    FlurryAds::Init(S("key-1").Get(), S("rewarded").Get(), 25);
    RunMain(); // the fetch runs on the main queue
    EXPECT_EQ(kit.SessionKey(), "key-1");
    // The fetch entry ends with the screen bounds that the bridge passes along, here 320x480 at
    // the origin.
    const std::vector<std::string> expected = {"session", "initialize root",
                                               "fetch rewarded 3 0x0+320x480"};
    EXPECT_EQ(kit.Calls(), expected);
    EXPECT_TRUE(FlurryAds::IsAvailable());
    EXPECT_EQ(FlurryAds::GetExpectedReward(), 25u);

    FlurryAds::Init(S("key-2").Get(), S("other").Get(), 40); // ignored
    RunMain();
    EXPECT_EQ(FlurryAds::GetExpectedReward(), 25u);
    EXPECT_EQ(kit.SessionKey(), "key-1");
    // The bridge itself would start a session again on a second Initialize, so an unchanged count
    // of three shows that the repeated Init stops before reaching it.
    EXPECT_EQ(kit.Calls().size(), expected.size());

    // One fetcher object, kept across scene loads, running the periodic fetch.
    const auto objects = engine.GameObjectsNamed("FlurryAdsFetcher");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(engine.Objects().at(objects[0]).dontDestroyOnLoad);
    EXPECT_EQ(engine.RunningCoroutines(), 1u);
}

TEST_F(FlurryAdsTest, NoScreenFetchesWithAnEmptyFrame) {
    // Without a screen the fetch must still go out, only with a frame of zero size.
    kit.SetMainScreen({});
    FlurryAds::Init(S("key").Get(), S("space").Get(), 1);
    RunMain();
    EXPECT_EQ(kit.Calls().back(), "fetch space 3 0x0+0x0");
}

// The reward flow, with the SDK's delegate calls on each kind of thread.
class FlurryAdsThreadTest : public FlurryAdsTest,
                            public ::testing::WithParamInterface<CallbackThread> {};

// Runs once per callback thread. The expected events are the same in both runs; only the threads
// recorded for the delegate calls differ.
TEST_P(FlurryAdsThreadTest, RewardFlowReachesScriptsOnTheMainThread) {
    kit.SetCallbackThread(GetParam());
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 25);
    RunMain();
    ASSERT_TRUE(FlurryAds::IsAvailable());

    FlurryAds::Show();
    kit.FinishVideo("space");
    kit.Dismiss("space", true);
    EXPECT_TRUE(g_Events.empty()); // nothing enters script code before the main loop runs
    RunMain();
    // The order follows the posting order: opened when the ad is about to show, reward when the
    // video ends, closed on dismissal.
    const std::vector<std::string> expected = {"started", "reward 25", "finished"};
    EXPECT_EQ(g_Events, expected);
    EXPECT_EQ(Fetches(), 2); // at start, and the next ad after the dismissal

    const std::vector<std::string> threads = kit.DelegateThreads();
    // One entry for each delegate call: the display question, the video's end and the dismissal.
    ASSERT_EQ(threads.size(), 3u);
    std::ostringstream main;
    // A thread id turns into text only through a stream, and the kit records its threads as text.
    main << g_MainThread;
    for (const std::string& thread : threads)
        EXPECT_EQ(thread == main.str(), GetParam() == CallbackThread::Caller);
}

INSTANTIATE_TEST_SUITE_P(Threads, FlurryAdsThreadTest,
                         ::testing::Values(CallbackThread::Caller, CallbackThread::KitThread));

// With fullScreen false the dismissal returns at once, so the one fetch counted is the one from
// Init.
TEST_F(FlurryAdsTest, ABannerRaisesNothingAndFetchesNothing) {
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 5);
    RunMain();
    kit.SetCallbackThread(CallbackThread::KitThread);
    // The SDK's delegate is the bridge's interface: drive it as the SDK would for a banner.
    kit.Dismiss("space", false);
    RunMain();
    EXPECT_TRUE(g_Events.empty());
    EXPECT_EQ(Fetches(), 1);
}

TEST_F(FlurryAdsTest, ShouldDisplayOfABannerAnswersYesWithoutStarted) {
    Subscribe();
    FlurryAdsInterface::Callbacks callbacks;
    // Only the opened callback is set. The others stay null, which the posted task would skip.
    callbacks.opened = &FlurryAds::platform::ViewOpenedEntry;
    // This delegate is not registered with the kit. The test calls it directly, and it keeps a
    // reference to the callbacks declared above.
    FlurryAdsInterface delegate(kit, Platform::GetMainRunLoop(), callbacks, "space");
    EXPECT_TRUE(delegate.ShouldDisplayAd("space", false));
    RunMain();
    EXPECT_TRUE(g_Events.empty());
    EXPECT_TRUE(delegate.ShouldDisplayAd("space", true));
    RunMain();
    EXPECT_EQ(g_Events, std::vector<std::string>{"started"});
}

// The native callbacks are still posted here, so what is tested is that the script side copes with
// an event that has no handlers.
TEST_F(FlurryAdsTest, WithoutSubscribersTheCallbacksDoNothing) {
    FlurryAds::Init(S("key").Get(), S("space").Get(), 25);
    RunMain();
    FlurryAds::Show();
    kit.FinishVideo("space");
    kit.Dismiss("space", true);
    RunMain();
    EXPECT_TRUE(g_Events.empty());
    // A removed handler is not called either.
    auto handler = RewardEvent::Static([](std::uint32_t) { Note("reward"); });
    FlurryAds::add_onReward(handler.Get());
    FlurryAds::remove_onReward(handler.Get());
    kit.FinishVideo("space");
    RunMain();
    EXPECT_TRUE(g_Events.empty());
}

TEST_F(FlurryAdsTest, AHandlerThatThrowsIsLoggedAndTheNextEventStillArrives) {
    FlurryAds::add_onStarted(
        AdEvent::Static([] { ferrox::corlib::ThrowInvalidOperation("boom"); }).Get());
    // Subscribing after the throwing handler puts the "started" note behind it. The note's absence
    // below shows that the throw ends that event's handlers, while the reward comes from a
    // separate task and still arrives.
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 3);
    RunMain();
    FlurryAds::Show();
    kit.FinishVideo("space");
    RunMain();
    EXPECT_EQ(g_Events, std::vector<std::string>{"reward 3"});
}

TEST_F(FlurryAdsTest, ShowWithoutAReadyAdDoesNothing) {
    // The fetch is made but brings no ad, so the readiness check stops Show before the display
    // call.
    kit.SetFills(false);
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 3);
    RunMain();
    EXPECT_FALSE(FlurryAds::IsAvailable());
    FlurryAds::Show();
    RunMain();
    EXPECT_TRUE(g_Events.empty());
    for (const std::string& call : kit.Calls())
        EXPECT_NE(call.rfind("display", 0), 0u) << call;
}

TEST_F(FlurryAdsTest, SetUserIDPassesTheCookie) {
    FlurryAds::Init(S("key").Get(), S("space").Get(), 3);
    // The cookie goes straight to the kit on the calling thread, so the main loop needs no turn
    // before the check.
    FlurryAds::SetUserID(S("player-42").Get());
    const std::map<std::string, std::string> expected = {{"user_id", "player-42"}};
    EXPECT_EQ(kit.UserCookies(), expected);
}

TEST_F(FlurryAdsTest, TheFetcherWaitsTheIntervalBeforeEachFetch) {
    FlurryAds::Init(S("key").Get(), S("space").Get(), 3);
    RunMain();
    EXPECT_EQ(Fetches(), 1);
    // The fake engine resumes a coroutine once per frame: each frame ends one wait.
    for (int i = 0; i < 3; ++i)
        engine.StepFrame();
    RunMain();
    // One fetch from Init and one for each of the three frames, 1 + 3 = 4. The loop runs the three
    // later ones together.
    EXPECT_EQ(Fetches(), 4);

    int raised = 0;
    // The handler cannot capture the local count, so it reaches it through a static pointer that
    // is set again on each run.
    static int* counter = nullptr;
    counter = &raised;
    auto loop = Vorn::FlurryAds::FlurryAdsFetcher::FetchLoop(
        Vorn::FlurryAds::FlurryAdsFetcher::kSleepInterval, AdEvent::Static([] { ++*counter; }));
    ferrox::Ref<System::Collections::Iterator> iterator = loop;
    // The first step stops at the wait and raises nothing. The second step passes that wait and
    // raises the event once.
    ASSERT_TRUE(iterator->MoveNext());
    auto* wait = dynamic_cast<OndraEngine::WaitForSeconds*>(iterator->get_Current().Get());
    ASSERT_NE(wait, nullptr);
    // The interval is in seconds, so the fetcher waits three minutes between ads.
    EXPECT_EQ(wait->m_Seconds, 180.0f);
    EXPECT_EQ(raised, 0); // the first fetch comes after the first wait
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(raised, 1);
}

// A creative player whose movie ends when the test says, as it says.
class ScriptedMovies final : public Platform::AdKits::AdMoviePlayer {
public:
    // The two switches fail at different stages: playable decides whether a fetch is filled, while
    // starts decides whether a filled ad can begin to play.
    bool playable = true;
    bool starts = true;
    std::vector<std::string> played;
    std::function<void(Platform::AdKits::AdMovieEnd)> done;

    bool Probe(const std::string& movie, std::string& error) override {
        if (!playable)
            error = movie + ": no such movie";
        return playable;
    }
    bool Play(const std::string& movie,
              std::function<void(Platform::AdKits::AdMovieEnd)> whenDone) override {
        if (!starts)
            return false;
        played.push_back(movie);
        // The callback is kept, not called, so a test can look at the events while the movie is
        // still running. A refused start returns earlier and never stores it.
        done = std::move(whenDone);
        return true;
    }
    void End(Platform::AdKits::AdMovieEnd end) {
        // The callback is moved out and the member cleared before the call, so a movie started
        // from inside the callback can store its own without losing it.
        auto call = std::move(done);
        done = nullptr;
        // Ending a movie when none is playing fails the test here instead of calling an empty
        // function.
        ASSERT_TRUE(call);
        call(end);
    }
};

// Each case shows an ad, checks that only "started" has arrived, and then ends the movie in its
// own way. Only a completed movie adds the reward; all three endings still report "finished".
TEST_F(FlurryAdsTest, ACreativeRewardsOnlyAVideoPlayedToItsEnd) {
    using Platform::AdKits::AdMovieEnd;
    struct Case {
        const char* name;
        AdMovieEnd end;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"completed", AdMovieEnd::Completed, {"started", "reward 25", "finished"}},
        {"skipped", AdMovieEnd::Skipped, {"started", "finished"}},
        {"failed", AdMovieEnd::Failed, {"started", "finished"}},
    };
    ScriptedMovies movies;
    kit.SetCreative(&movies, "Ads/rewarded.mp4");
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 25);
    RunMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Events.clear();
        // From the second case on, this ad comes from the fetch that the previous dismissal
        // queued, so the check also proves the refill.
        ASSERT_TRUE(FlurryAds::IsAvailable());
        FlurryAds::Show();
        RunMain();
        EXPECT_EQ(g_Events, std::vector<std::string>{"started"});
        EXPECT_EQ(movies.played.back(), "Ads/rewarded.mp4");
        movies.End(c.end);
        RunMain(); // the callbacks and the fetch of the next ad
        // A second turn gives tasks posted during the first one their chance to run.
        RunMain();
        EXPECT_EQ(g_Events, c.events);
    }
    // One fetch from Init and one after each of the three dismissals.
    EXPECT_EQ(Fetches(), 4);
}

// Walks through three failures in turn: a movie that the probe rejects, no movie at all, and a
// movie that is accepted but will not start.
TEST_F(FlurryAdsTest, ACreativeThatCannotBePlayedIsNoFillOrClosesWithoutAReward) {
    ScriptedMovies movies;
    movies.playable = false;
    kit.SetCreative(&movies, "Ads/rewarded.mp4");
    Subscribe();
    FlurryAds::Init(S("key").Get(), S("space").Get(), 25);
    RunMain();
    EXPECT_FALSE(FlurryAds::IsAvailable());
    EXPECT_EQ(kit.NoFillReason(), "Ads/rewarded.mp4: no such movie");
    EXPECT_EQ(kit.Calls().back(), "nofill space");
    FlurryAds::Show();
    RunMain();
    EXPECT_TRUE(g_Events.empty());

    // Without a movie configured: no fill either.
    kit.SetCreative(&movies, "");
    // The player would now accept a movie, so the lack of an ad can only come from the empty name.
    movies.playable = true;
    // Asks for a new ad by hand in place of the periodic fetcher; the request itself still waits
    // for the main loop.
    FlurryAds::OnFetch();
    RunMain();
    EXPECT_FALSE(FlurryAds::IsAvailable());
    EXPECT_EQ(kit.NoFillReason(), "no movie is configured for the ad");

    // Filled, but the player cannot start it (another movie plays): closed, no reward.
    kit.SetCreative(&movies, "Ads/rewarded.mp4");
    FlurryAds::OnFetch();
    RunMain();
    ASSERT_TRUE(FlurryAds::IsAvailable());
    EXPECT_TRUE(kit.NoFillReason().empty());
    // Switched off only after the fetch, so the ad counts as available and the failure comes at
    // the start of play.
    movies.starts = false;
    FlurryAds::Show();
    RunMain();
    RunMain();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"started", "finished"}));
}

// Needs no fixture, since the null object answers without a kit, a runtime or a main loop.
TEST(FlurryAdsNullTwin, AnswersNothing) {
    Vorn::FlurryAds::NullFlurryAdsNative null;
    EXPECT_FALSE(null.IsAvailable());
    EXPECT_FALSE(null.SetUserID("x"));
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
