// The interstitial ads bridge: MoPub_Cocoa over the native half over the SDK stand-in, its
// delegate calls made on the caller's thread or a thread of the kit's own and reaching the
// operations on the main thread only; MoPub_Dummy on a stepped engine.
#include "MoPub/MoPubBridge.h"
#include "Platform/MoPub/MoPub.h"

#include "Foundation/Async/Engine/testing/FakeEngine.h"
#include "Host/MainRunLoop.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/InternalCalls.h"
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
using Platform::AdKits::MoPubKit;
using namespace Vorn::MoPub;

void RegisterGame(ferrox::Image& image) {
    RegisterMoPubClasses(image);
}

// The player preferences behind OndraEngine.PlayerPrefs.
std::map<std::string, std::int32_t> g_Prefs;
bool HasKey(System::Object* key) {
    return g_Prefs.count(ferrox::ToUtf8(static_cast<System::String*>(key))) != 0;
}
bool TrySetInt(System::Object* key, std::int32_t value) {
    g_Prefs[ferrox::ToUtf8(static_cast<System::String*>(key))] = value;
    return true;
}

std::string MessageOf(const Vorn::AsyncOperations::Error& error) {
    return error ? ferrox::ExceptionMessage(error.Get()) : std::string("<none>");
}

// Returns the exception's kind and message as one text, so a single comparison checks both. The
// class must match exactly: a subclass of NotImplementedException would come out as "other: ".
template <class Call> std::string RaisedBy(Call call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return std::string(ferrox::ClassOf<System::NotImplementedException>() == e.Get()->GetClass()
                               ? "NotImplemented: "
                               : "other: ") +
               ferrox::ExceptionMessage(e.Get());
    }
    return "nothing";
}

// Moves a script enumerator one step on; true means it is still waiting. The object must implement
// IEnumerator, since the cast's result is used directly.
bool Step(const ferrox::Ref<System::Object>& enumerator) {
    return dynamic_cast<System::Collections::IEnumerator*>(enumerator.Get())->MoveNext();
}

// Runs the bridge over the process-wide kit and main loop. Nothing the kit reports reaches an
// operation until the test calls RunMain, so a test can look at the state before and after
// delivery.
class MoPubTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"Vorn.Game", &RegisterGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        // The static makes the registration happen once per process, while the preferences behind
        // it are emptied for each test.
        static const bool prefs = [] {
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::HasKey", &HasKey);
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::TrySetInt", &TrySetInt);
            return true;
        }();
        (void)prefs;
        g_Prefs.clear();
        // Drains messages an earlier test may have left in the shared loop.
        RunMain();
    }
    void TearDown() override {
        // Queued messages refer to the bridge's callback members, so they are run here, while the
        // fixture's bridge still exists, and before the kit is reset.
        RunMain();
        kit.Reset();
    }
    void RunMain() { Platform::GetMainRunLoop().RunPending(); }

    MoPubKit& kit = Platform::AdKits::GetMoPubKit();
    Vorn::Engine::Testing::FakeEngine engine;
    // Order matters: the bridge needs the kit reference above it, and the install below is undone
    // before the bridge is destroyed.
    MoPubBridge bridge{kit, Platform::GetMainRunLoop()};
    ScopedServiceInstall<MoPubBinding> installed{MoPubBindingSlot(), bridge};
};

TEST_F(MoPubTest, TheApplicationOpenIsReportedOncePerInstallation) {
    MoPub_Cocoa first("app-1");
    MoPub_Cocoa second("app-1");
    // Two managers are constructed but the kit hears one open. The preference written by the first
    // stops the second, and on a device it would do so across launches too.
    EXPECT_EQ(kit.Calls(), std::vector<std::string>{"open app-1"});
    EXPECT_EQ(g_Prefs.at("MOPUB_OPEN_REPORTED"), 1);
    // One manager object, kept across scene loads.
    const auto managers = engine.GameObjectsNamed("MoPubManager");
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_TRUE(engine.Objects().at(managers[0]).dontDestroyOnLoad);
    // A destroyed manager is made again.
    engine.Destroy(managers[0]);
    MoPub_Cocoa third("app-1");
    // The fake engine still lists the destroyed object under its name, so the replacement brings
    // the count to 2.
    EXPECT_EQ(engine.GameObjectsNamed("MoPubManager").size(), 2u);
}

// Runs its test once with the delegate called on the caller's thread and once on a thread of the
// kit; what the operations see must be the same.
class MoPubThreadTest : public MoPubTest, public ::testing::WithParamInterface<CallbackThread> {};

TEST_P(MoPubThreadTest, PrefetchAndShowFinishOnTheMainThread) {
    kit.SetCallbackThread(GetParam());
    MoPub_Cocoa mopub("app");
    std::vector<std::string> seen;
    const std::thread::id main = std::this_thread::get_id();
    Ptr<IMoPubInterstitialPrefetch> finished;
    auto prefetch = mopub.RequestInterstitialAd(
        "unit-1", "game:war", [&](const Ptr<IMoPubInterstitialPrefetch>& op) {
            finished = op;
            seen.push_back(std::this_thread::get_id() == main ? "loaded" : "loaded off-main");
        });
    EXPECT_EQ(kit.Calls().back(), "request unit-1 game:war");
    // The message has to be queued by the time this returns, also in the kit thread's case, or
    // RunMain below would have nothing to deliver.
    ASSERT_TRUE(kit.CompleteLoad("unit-1", true));
    EXPECT_FALSE(prefetch->isFinished()); // only once the main loop delivers the message
    RunMain();
    ASSERT_TRUE(prefetch->isFinished());
    // The callback receives the very operation that the request returned.
    EXPECT_EQ(finished, prefetch);
    EXPECT_EQ(MessageOf(prefetch->exception()), "<none>");
    ASSERT_NE(prefetch->result(), nullptr);

    // An interstitial may be shown more than once; each show is its own operation.
    for (int round = 0; round < 2; ++round) {
        // The second round loads a new ad but shows it through the first prefetch's result, so
        // that object stays usable after a show.
        if (round == 1) {
            auto again = mopub.RequestInterstitialAd("unit-1", "", nullptr);
            kit.CompleteLoad("unit-1", true);
            RunMain();
        }
        auto show = prefetch->result()->Show([&](const Ptr<IMoPubInterstitialShow>&) {
            seen.push_back(std::this_thread::get_id() == main ? "dismissed" : "dismissed off-main");
        });
        EXPECT_EQ(kit.Calls().back(), "show unit-1");
        EXPECT_FALSE(show->isFinished());
        ASSERT_TRUE(kit.Dismiss("unit-1"));
        // The dismissal takes the same way as the load: the show ends only when the main loop runs
        // the message.
        EXPECT_FALSE(show->isFinished());
        RunMain();
        EXPECT_TRUE(show->isFinished());
        EXPECT_EQ(show->exception(), nullptr);
    }
    // "loaded" appears once because the second request passed no callback. A callback on the wrong
    // thread would have added an "off-main" entry.
    const std::vector<std::string> expected = {"loaded", "dismissed", "dismissed"};
    EXPECT_EQ(seen, expected);

    std::ostringstream mainId;
    mainId << main;
    // Checks that the setup was real: with Caller each delegate call came from the main thread,
    // with KitThread none did.
    for (const std::string& thread : kit.DelegateThreads())
        EXPECT_EQ(thread == mainId.str(), GetParam() == CallbackThread::Caller);
}

INSTANTIATE_TEST_SUITE_P(Threads, MoPubThreadTest,
                         ::testing::Values(CallbackThread::Caller, CallbackThread::KitThread));

// A creative player whose movie ends when the test says.
class ScriptedMovies final : public Platform::AdKits::AdMoviePlayer {
public:
    bool playable = true;
    // Play returns at once and keeps the end handler here, so the movie lasts until the test calls
    // it.
    std::function<void(Platform::AdKits::AdMovieEnd)> done;
    bool Probe(const std::string&, std::string& error) override {
        if (!playable)
            error = "broken";
        return playable;
    }
    bool Play(const std::string&, std::function<void(Platform::AdKits::AdMovieEnd)> d) override {
        done = std::move(d);
        return true;
    }
};

// The plug-in's messages as the ad service hears them, by MoPubManager's event names.
class ManagerMessages {
public:
    ManagerMessages() {
        Listen(MoPubManager::interstitialDidLoadAdEvent, "interstitialDidLoadAd");
        Listen(MoPubManager::interstitialDidFailToLoadAdEvent, "interstitialDidFailToLoadAd");
        Listen(MoPubManager::interstitialDidDismissEvent, "interstitialDidDismiss");
        Listen(MoPubManager::adViewDidLoadAdEvent, "adViewDidLoadAd");
        Listen(MoPubManager::adViewDidFailToLoadAdEvent, "adViewDidFailToLoadAd");
        Listen(MoPubManager::interstitialDidExpireEvent, "interstitialDidExpire");
    }
    ~ManagerMessages() {
        // The handlers capture this and the events outlive the object, so each one is removed by
        // the id that Add returned.
        for (auto& [event, id] : m_Ids)
            event->Remove(id);
    }
    std::vector<std::string> heard;

private:
    void Listen(InterstitialEvent& event, std::string name) {
        m_Ids.emplace_back(&event, event.Add([this, name](const std::string& unit) {
            heard.push_back(name + " " + unit);
        }));
    }
    std::vector<std::pair<InterstitialEvent*, std::uint64_t>> m_Ids;
};

TEST_F(MoPubTest, ACreativeLoadsShowsItsBannerClosesAndExpiresThroughTheManagersEvents) {
    ScriptedMovies movies;
    double now = 0;
    // Ads now live 60 seconds on the test's own clock, which is read by reference. With a creative
    // set, the kit finishes loads by itself and CompleteLoad is not needed.
    kit.SetCreative(&movies, "Ads/interstitial.mp4", 60, [&now] { return now; });
    ManagerMessages messages;
    MoPub_Cocoa mopub("app");
    auto prefetch = mopub.RequestInterstitialAd("unit-1", "", nullptr);
    RunMain();
    ASSERT_TRUE(prefetch->isFinished());
    ASSERT_NE(prefetch->result(), nullptr);
    auto show = prefetch->result()->Show(nullptr);
    RunMain();
    EXPECT_FALSE(show->isFinished()); // the movie plays
    ASSERT_TRUE(movies.done);
    // A skipped movie counts as a dismissal, so the show finishes just the same.
    movies.done(Platform::AdKits::AdMovieEnd::Skipped);
    RunMain();
    EXPECT_TRUE(show->isFinished());
    EXPECT_EQ(messages.heard,
              (std::vector<std::string>{"interstitialDidLoadAd unit-1", "adViewDidLoadAd unit-1",
                                        "interstitialDidDismiss unit-1"}));

    // A loaded ad left unseen past its lifetime expires, a turn of the main loop after.
    messages.heard.clear();
    auto late = mopub.RequestInterstitialAd("unit-1", "", nullptr);
    RunMain();
    // One second before the lifetime ends nothing may expire; at exactly 60 the ad does.
    now = 59;
    RunMain();
    EXPECT_EQ(messages.heard, std::vector<std::string>{"interstitialDidLoadAd unit-1"});
    now = 60;
    // The first turn's poll finds the expiry and queues the message, and the second delivers it.
    RunMain();
    RunMain();
    EXPECT_EQ(messages.heard, (std::vector<std::string>{"interstitialDidLoadAd unit-1",
                                                        "interstitialDidExpire unit-1"}));
    // Shown anyway, it cannot play: its view fails and the show ends rather than hang.
    auto stale = late->result()->Show(nullptr);
    RunMain();
    EXPECT_TRUE(stale->isFinished());
    // The order is fixed: the view's failure comes first and the dismissal, which ends the show,
    // comes last.
    EXPECT_EQ(messages.heard.back(), "interstitialDidDismiss unit-1");
    EXPECT_EQ(messages.heard[messages.heard.size() - 2], "adViewDidFailToLoadAd unit-1");

    // No playable creative: the load fails with the bridge's error.
    movies.playable = false;
    auto none = mopub.RequestInterstitialAd("unit-1", "", nullptr);
    RunMain();
    ASSERT_TRUE(none->isFinished());
    EXPECT_EQ(none->result(), nullptr);
    // The script sees only the general text; the player's own reason, "broken", stays in the kit.
    EXPECT_EQ(MessageOf(none->exception()), "Interstitial failed to load");
    EXPECT_EQ(kit.LoadFailure(), "broken");
    EXPECT_EQ(messages.heard.back(), "interstitialDidFailToLoadAd unit-1");
}

TEST_F(MoPubTest, AFailedLoadFinishesWithTheErrorAndAllowsANewRequest) {
    MoPub_Cocoa mopub("app");
    int calls = 0;
    auto prefetch = mopub.RequestInterstitialAd("unit", "", [&](auto&) { ++calls; });
    // Only one prefetch may be pending. The second request raises at once and leaves the first
    // untouched, which still finishes below.
    EXPECT_EQ(RaisedBy([&] { mopub.RequestInterstitialAd("unit", "", nullptr); }),
              "NotImplemented: Can't prefetch multiple interstitials at the same time");
    kit.CompleteLoad("unit", false);
    RunMain();
    ASSERT_TRUE(prefetch->isFinished());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MessageOf(prefetch->exception()), "Interstitial failed to load");
    EXPECT_EQ(prefetch->result(), nullptr);
    // A later message does not finish it twice.
    kit.RequestInterstitial("unit", "");
    // This load was requested from the kit directly, so no operation waits for it. The manager's
    // message arrives all the same and must not touch the finished prefetch, whose callback count
    // stays 1.
    kit.CompleteLoad("unit", true);
    RunMain();
    EXPECT_EQ(calls, 1);

    // A failed prefetch no longer counts as pending, so a new request is accepted.
    auto next = mopub.RequestInterstitialAd("unit", "", nullptr);
    EXPECT_FALSE(next->isFinished());
    kit.CompleteLoad("unit", true);
    RunMain();
    EXPECT_TRUE(next->isFinished());
    EXPECT_NE(next->result(), nullptr);
}

TEST_F(MoPubTest, CancellingIsNotSupported) {
    MoPub_Cocoa mopub("app");
    auto prefetch = mopub.RequestInterstitialAd("unit", "", nullptr);
    // Cancel raises on both kinds of operation. The refusal changes nothing: the prefetch still
    // completes, and the show stays open because nothing dismissed it.
    EXPECT_EQ(RaisedBy([&] { prefetch->Cancel(); }),
              "NotImplemented: MoPub interstitial loading can't be cancelled");
    kit.CompleteLoad("unit", true);
    RunMain();
    auto show = prefetch->result()->Show(nullptr);
    EXPECT_EQ(RaisedBy([&] { show->Cancel(); }),
              "NotImplemented: Interstitial showing can't be cancelled");
    EXPECT_FALSE(show->isFinished());
}

TEST_F(MoPubTest, APrefetchWithoutCallbackIsAwaitedThroughItsEnumerator) {
    MoPub_Cocoa mopub("app");
    auto prefetch = mopub.RequestInterstitialAd("unit", "", nullptr);
    const ferrox::Ref<System::Object> wait = prefetch->GetEnumerator();
    // The enumerator answers true for as long as the load is pending, however often it is stepped,
    // and false once the main loop has delivered the result.
    EXPECT_TRUE(Step(wait));
    EXPECT_TRUE(Step(wait));
    kit.CompleteLoad("unit", true);
    RunMain();
    EXPECT_FALSE(Step(wait));
}

TEST_F(MoPubTest, WithoutAnSdkEveryRequestFailsAtOnce) {
    NullMoPubBinding nullBinding;
    // Replaces the fixture's bridge for this test only. No RunMain follows, because the failure
    // has to be there when the request returns rather than through a message.
    ScopedServiceInstall<MoPubBinding> none{MoPubBindingSlot(), nullBinding};
    MoPub_Cocoa mopub("app");
    auto prefetch = mopub.RequestInterstitialAd("unit", "", nullptr);
    EXPECT_TRUE(prefetch->isFinished());
    EXPECT_EQ(MessageOf(prefetch->exception()), "Interstitial failed to load");
}

TEST_F(MoPubTest, TheDummyLoadsInHalfTheRunsAndShowsAfterAWait) {
    Vorn::AsyncOperations::Coroutines::CoroutineStarter starter;
    MoPub_Dummy dummy(starter);
    int loaded = 0, failed = 0;
    Ptr<IMoPubInterstitial> interstitial;
    // The outcome is random, so the loop runs often enough for both to turn up. With even odds, 60
    // equal results in a row would have a chance of about 2 in 2^60.
    for (int i = 0; i < 60; ++i) {
        auto prefetch = dummy.RequestInterstitialAd("ignored", "ignored", nullptr);
        EXPECT_FALSE(prefetch->isFinished()); // it waits its loading time first
        // The dummy refuses a second pending request with the same exception as the real one, so
        // callers meet the same rule on both.
        EXPECT_EQ(RaisedBy([&] { dummy.RequestInterstitialAd("x", "y", nullptr); }),
                  "NotImplemented: Can't prefetch multiple interstitials at the same time");
        engine.StepFrame(); // the fake engine ends one wait per frame
        ASSERT_TRUE(prefetch->isFinished());
        // A finished prefetch has either a result or an error, never both. The last loaded
        // interstitial is kept for the show below.
        if (prefetch->result()) {
            ++loaded;
            EXPECT_EQ(prefetch->exception(), nullptr);
            interstitial = prefetch->result();
        } else {
            ++failed;
            EXPECT_EQ(MessageOf(prefetch->exception()), "Interstitial failed to load");
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
    ASSERT_NE(interstitial, nullptr);

    bool done = false;
    // The dummy's show also takes one wait, so it is unfinished until the next frame; that frame
    // then finishes it and calls back.
    auto show = interstitial->Show([&](const Ptr<IMoPubInterstitialShow>&) { done = true; });
    EXPECT_FALSE(show->isFinished());
    EXPECT_EQ(RaisedBy([&] { show->Cancel(); }),
              "NotImplemented: Interstitial showing can't be cancelled");
    engine.StepFrame();
    EXPECT_TRUE(show->isFinished());
    EXPECT_TRUE(done);
    EXPECT_EQ(show->exception(), nullptr);
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
