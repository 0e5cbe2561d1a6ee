// The interstitial service over a real player state, in-memory preferences, a two-switch audio
// manager, a bridge double whose prefetches the test answers, a clock the test sets and the
// service's coroutines stepped by hand: the open limits (one more than the day's amount, the day
// change, the pauses, the tutorial, sessions and spenders), the sound and music put back as they
// were, one prefetch at a time and a failed one dropped after the real-time check, and a switched
// off or missing section that never makes the bridge.
#include "Services/Ads/MoPubService.h"

#include "AdsTestSupport.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/MoPub/MoPubPlugin.h"
#include "RulesTestSupport.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using Game::Model::Rules::Tests::S;
using MoPub::Ptr;
using TutorialStep = Game::Model::Tutorial::Enums::TutorialStep;

// Never reports itself finished; a show ends when the test calls the callback kept in Shows.
class FakeShow final : public MoPub::IMoPubInterstitialShow {
public:
    bool isFinished() override { return false; }
    void Cancel() override {}
    ferrox::Ref<System::Object> GetEnumerator() override { return {}; }
    AsyncOperations::Error exception() override { return nullptr; }
};

// The finish callbacks of the shows on screen, so its size is the number of interstitials the
// service has opened and not yet seen closed.
struct Shows {
    std::vector<MoPub::ShowCallback> pending;
};

class FakeInterstitial final : public MoPub::IMoPubInterstitial {
public:
    // Keeps a reference to the bridge's Shows, so every interstitial reports to the same list; the
    // bridge has to outlive it.
    explicit FakeInterstitial(Shows& shows) : _shows(shows) {}
    Ptr<MoPub::IMoPubInterstitialShow> Show(MoPub::ShowCallback onFinish) override {
        _shows.pending.push_back(std::move(onFinish));
        return std::make_shared<FakeShow>();
    }

private:
    Shows& _shows;
};

// The test sets both fields through FakeMoPub::Answer. Finished with a null interstitial stands
// for a prefetch that found no ad.
class FakePrefetch final : public MoPub::IMoPubInterstitialPrefetch {
public:
    bool finished = false;
    Ptr<MoPub::IMoPubInterstitial> loaded;
    bool isFinished() override { return finished; }
    void Cancel() override {}
    ferrox::Ref<System::Object> GetEnumerator() override { return {}; }
    AsyncOperations::Error exception() override { return nullptr; }
    Ptr<MoPub::IMoPubInterstitial> result() override { return loaded; }
};

// Keeps each prefetch for the test to answer.
class FakeMoPub final : public MoPub::IMoPub {
public:
    struct Request {
        std::string adUnit;
        std::shared_ptr<FakePrefetch> prefetch;
        MoPub::PrefetchCallback done;
    };
    std::vector<Request> requests;
    Shows shows;

    Ptr<MoPub::IMoPubInterstitialPrefetch>
    RequestInterstitialAd(const std::string& adUnitId, const std::string&,
                          MoPub::PrefetchCallback onFinish) override {
        // The record and the service share one prefetch object, so what Answer sets later is seen
        // by the service.
        requests.push_back({adUnitId, std::make_shared<FakePrefetch>(), std::move(onFinish)});
        return requests.back().prefetch;
    }
    // Answers the latest prefetch, with or without an interstitial.
    void Answer(bool withAd) {
        // Needs at least one request: back() on an empty vector is undefined.
        Request& last = requests.back();
        // The prefetch is completed before its callback runs, so code that looks at it from the
        // callback finds it finished and its result in place.
        last.prefetch->finished = true;
        if (withAd)
            last.prefetch->loaded = std::make_shared<FakeInterstitial>(shows);
        last.done(last.prefetch);
    }
};

// What the environment's lambdas read through a pointer, so a test can change the clock, the
// network or the device type after the service is made. Noon leaves room to move by minutes
// without changing the day.
struct Device {
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    float realtime = 3600.0f;
    bool reachable = true;
    bool tablet = false;
    int appsMade = 0;
    std::string appId;
    std::vector<std::string> renderers;
};

} // namespace

class MoPubServiceTest : public Game::Model::Rules::Tests::RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        // A step that the tutorial limit lets through; the limits test sets FinalDialog to have it
        // refuse.
        world->state->tutorialState->currentStep = TutorialStep::AllianceBaseExplain;
        prefs = ferrox::New<MemoryPrefs>();
        audio = ferrox::New<RecordingAudioManager>();
        events = Analytics::GameEvents::New();
        section = ferrox::New<Configuration::MoPubCfg>();
        // These settings let an open pass: no pauses, ads for spenders too and a minimum of one
        // session. Each test then tightens just the limit it is about.
        section->Switch = Configuration::Switch::ON;
        section->MoPubITunesAppId = S("itunes-app-424242");
        section->MoPubAdUnitPhones = S("unit-phone-secret");
        section->MoPubAdUnitTablets = S("unit-tablet-secret");
        section->MoPubAmountPerDay = 2;
        section->MoPubSessionNumber = 1;
        section->MoPubNumMinutesBeforeNextAd = 0;
        section->MoPubNumMinutesBeforeFirstAd = 0;
        section->MoPubAvailableForNonSpendersOnly = Configuration::Switch::OFF;
    }
    void TearDown() override {
        // The service was given the world's rules, so it is released before the world.
        service = nullptr;
        world.reset();
    }

    // The lambdas hold plain pointers to fixture members, so an environment must not be used after
    // its fixture is gone.
    MoPubEnvironment Environment() {
        MoPubEnvironment env;
        Device* d = &device;
        env.utcNow = [d] { return d->now; };
        env.realtimeSinceStartup = [d] { return d->realtime; };
        env.internetReachable = [d] { return d->reachable; };
        env.isTablet = [d] { return d->tablet; };
        FakeMoPub* bridge = &moPub;
        env.createMoPub = [d, bridge](const std::string& appId) {
            ++d->appsMade;
            d->appId = appId;
            // The bridge is a fixture member, so the shared pointer gets a deleter that does
            // nothing; the default one would delete memory that was not allocated with new.
            return std::shared_ptr<MoPub::IMoPub>(bridge, [](MoPub::IMoPub*) {});
        };
        env.turnOffSceneRenderers = [d] { d->renderers.push_back("off"); };
        env.turnOnSceneRenderers = [d] { d->renderers.push_back("on"); };
        env.waitFixedUpdate = [] { return ferrox::Ref<System::Object>(); };
        return env;
    }

    // Accepts a null section, which stands for a configuration without one. The session count and
    // the failure callback go through static members because the lambdas capture nothing.
    void Make(const Configuration::MoPubCfg* cfg) {
        service = MoPubService::New(
            ferrox::ObjectRef(prefs.Get()), coroutines,
            ferrox::ObjectRef(MoPubConfigurationParameters::New(cfg).Get()),
            ferrox::ObjectRef(MoPubInitializationParameters::New(cfg).Get()), world->rules,
            ferrox::ObjectRef(audio.Get()),
            SessionCount::Static([]() -> std::int32_t { return s_Sessions; }),
            OpenMoPubFailed::Static([] { ++s_OpenFailed; }), events, Environment());
    }
    // Made, loaded and with an interstitial waiting.
    void MakeLoaded() {
        Make(section.Get());
        // Raised before the step, because the coroutine requests nothing until the player state
        // has loaded.
        Analytics::Raise(events->OnLoadComplete, world->rules);
        coroutines.Step();
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_EQ(moPub.requests.size(), 1u);
        moPub.Answer(true);
        coroutines.Step();
    }
    // Closes the interstitial on screen; the prefetch coroutine fetches the next.
    void Dismiss(bool withAd = true) {
        ASSERT_FALSE(moPub.shows.pending.empty());
        // Copied and taken off the list before the call, so the show no longer counts as open
        // while the service handles its end.
        auto done = moPub.shows.pending.back();
        moPub.shows.pending.pop_back();
        done(nullptr);
        // This step lets the service send its next prefetch. Without it the answer below would go
        // to the previous request again.
        coroutines.Step();
        moPub.Answer(withAd);
        coroutines.Step();
    }

    // Five sessions pass the section's minimum of 1 and fall short of the 6 that one limits case
    // asks for.
    static inline std::int32_t s_Sessions = 5;
    // Kept from test to test because it is static, so a test that counts failures sets it to 0
    // first.
    static inline int s_OpenFailed = 0;
    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<MemoryPrefs> prefs;
    ferrox::Ref<RecordingAudioManager> audio;
    ferrox::Ref<Analytics::GameEvents> events;
    ferrox::Ref<Configuration::MoPubCfg> section;
    ferrox::Ref<MoPubService> service;
    SteppedCoroutines coroutines;
    FakeMoPub moPub;
    Device device;
};

TEST_F(MoPubServiceTest, AnAmountOfTwoShowsThreeADayAndRefusesTheFourth) {
    MakeLoaded();
    for (int show = 0; show < 3; ++show) {
        // The counter reads 0, 1 and 2 before the three shows. With an amount of 2 all of these
        // pass, and only 3 is over the limit.
        EXPECT_EQ(prefs->ints["MoPubService.CounterPerDay"], show);
        EXPECT_TRUE(service->Request(S("any"))) << "show " << show;
        Dismiss();
    }
    EXPECT_EQ(prefs->ints["MoPubService.CounterPerDay"], 3);
    // The last dismissal left a new interstitial loaded, so the day's amount is the only thing
    // that can refuse here.
    EXPECT_FALSE(service->Open(false));
    EXPECT_EQ(moPub.shows.pending.size(), 0u);
}

TEST_F(MoPubServiceTest, TheFirstOpenOfANewDayResetsTheCounterBeforeTheLimit) {
    MakeLoaded();
    for (int show = 0; show < 3; ++show) {
        ASSERT_TRUE(service->Open(false));
        Dismiss();
    }
    ASSERT_FALSE(service->Open(false));
    // 1 March 2026 is day 60 of the year (31 + 28 + 1), so the show on the next day has to store
    // 61.
    const std::int32_t firstDay = device.now.DayOfYear();
    device.now = device.now.AddDays(1);
    EXPECT_TRUE(service->Open(false));
    // The show stored the new day (the last open time is now today).
    EXPECT_EQ(prefs->ints["MoPubService.CurrentDay"], firstDay + 1);
    // The old count of 3 went back to 0 before the limit was checked, and the show then made it 1.
    EXPECT_EQ(prefs->ints["MoPubService.CounterPerDay"], 1);
}

TEST_F(MoPubServiceTest, ARefusedOpenOfANewDayStoresTheLastShowsDay) {
    MakeLoaded();
    ASSERT_TRUE(service->Open(false));
    Dismiss();
    const std::int32_t showDay = device.now.DayOfYear();
    device.now = device.now.AddDays(1);
    // Without a network the open is refused, which separates the work of the day change from the
    // work of a show.
    device.reachable = false;
    EXPECT_FALSE(service->Open(false));
    EXPECT_EQ(prefs->ints["MoPubService.CounterPerDay"], 0);
    // The counter is already reset, yet the stored day is still that of the last show, day 60 and
    // not 61, because no show has moved the last open time.
    EXPECT_EQ(prefs->ints["MoPubService.CurrentDay"], showDay);
}

TEST_F(MoPubServiceTest, EachLimitRefusesOnItsOwn) {
    struct Case {
        const char* name;
        // A plain function pointer, so an arrangement captures nothing and reaches the fixture
        // through its argument.
        void (*arrange)(MoPubServiceTest&);
        bool shows;
    };
    const Case cases[] = {
        {"everything passes", [](MoPubServiceTest&) {}, true},
        {"a spender with ads for non-spenders only",
         [](MoPubServiceTest& t) {
             t.section->MoPubAvailableForNonSpendersOnly = Configuration::Switch::ON;
             t.world->state->iapRealMoneySpent = 0.99f;
         },
         false},
        {"a spender when ads are for everyone",
         [](MoPubServiceTest& t) { t.world->state->iapRealMoneySpent = 0.99f; }, true},
        {"a non-spender with ads for non-spenders only",
         [](MoPubServiceTest& t) {
             t.section->MoPubAvailableForNonSpendersOnly = Configuration::Switch::ON;
         },
         true},
        {"too soon after the last show",
         [](MoPubServiceTest& t) {
             t.section->MoPubNumMinutesBeforeNextAd = 10;
             // The time is stored as the decimal text of DateTime::ToBinary. A show 9.5 minutes
             // ago falls short of the 10 minute pause; the next case shows that exactly 10 minutes
             // is enough.
             t.prefs->strings["MoPubService.LastOpenTime"] =
                 std::to_string(t.device.now.AddMinutes(-9.5).ToBinary());
         },
         false},
        {"long enough after the last show",
         [](MoPubServiceTest& t) {
             t.section->MoPubNumMinutesBeforeNextAd = 10;
             t.prefs->strings["MoPubService.LastOpenTime"] =
                 std::to_string(t.device.now.AddMinutes(-10).ToBinary());
         },
         true},
        {"a last show time that does not parse reads as long ago",
         [](MoPubServiceTest& t) {
             t.section->MoPubNumMinutesBeforeNextAd = 10;
             t.prefs->strings["MoPubService.LastOpenTime"] = "yesterday";
         },
         true},
        {"too soon after start-up",
         [](MoPubServiceTest& t) {
             t.section->MoPubNumMinutesBeforeFirstAd = 5;
             // Five minutes are 300 seconds of real time, so 299 is refused and 300, in the next
             // case, passes.
             t.device.realtime = 299.0f;
         },
         false},
        {"long enough after start-up",
         [](MoPubServiceTest& t) {
             t.section->MoPubNumMinutesBeforeFirstAd = 5;
             t.device.realtime = 300.0f;
         },
         true},
        {"the tutorial at FinalDialog",
         [](MoPubServiceTest& t) {
             t.world->state->tutorialState->currentStep = TutorialStep::FinalDialog;
         },
         false},
        {"too few sessions", [](MoPubServiceTest& t) { t.section->MoPubSessionNumber = 6; }, false},
        {"no internet", [](MoPubServiceTest& t) { t.device.reachable = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case a new world, section and preferences. The device is not
        // reset, so a change to it carries over to later cases; the one without internet therefore
        // stands last.
        TearDown();
        SetUp();
        // Assigned in place, so the bridge keeps its address and starts with no requests, which
        // MakeLoaded counts on when it expects exactly one.
        moPub = FakeMoPub();
        // Otherwise the coroutines of the previous case would be stepped along with the new ones.
        coroutines.started.clear();
        c.arrange(*this);
        // The prefetch is expected in every case, even the one without internet, so the limits are
        // tested on the opening alone.
        MakeLoaded();
        EXPECT_EQ(service->Open(false), c.shows);
        EXPECT_EQ(moPub.shows.pending.size(), c.shows ? 1u : 0u);
    }
}

TEST_F(MoPubServiceTest, SoundAndMusicComeBackAsTheyWere) {
    // Sound first, then music. The false values matter most: a service that simply switched both
    // on after a show would fail on them.
    const bool values[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    MakeLoaded();
    for (const auto& v : values) {
        SCOPED_TRACE(std::to_string(v[0]) + std::to_string(v[1]));
        // Four rounds are more than the three shows an amount of 2 allows, so the count starts
        // again each time.
        prefs->ints["MoPubService.CounterPerDay"] = 0;
        audio->soundEnabled = v[0];
        audio->musicEnabled = v[1];
        device.renderers.clear();
        ASSERT_TRUE(service->Open(false));
        EXPECT_FALSE(audio->soundEnabled);
        EXPECT_FALSE(audio->musicEnabled);
        EXPECT_FALSE(service->Open(false)) << "a second interstitial while one is on screen";
        Dismiss();
        EXPECT_EQ(audio->soundEnabled, v[0]);
        EXPECT_EQ(audio->musicEnabled, v[1]);
        // One switch each way per show: the refused second open must not touch the renderers.
        EXPECT_EQ(device.renderers, (std::vector<std::string>{"off", "on"}));
    }
}

TEST_F(MoPubServiceTest, OnePrefetchAtATimeOnlyAfterTheStateHasLoaded) {
    // Set before the service is made, so that the tablet unit is the one requested below.
    device.tablet = true;
    Make(section.Get());
    EXPECT_EQ(device.appId, "itunes-app-424242");
    for (int i = 0; i < 3; ++i)
        coroutines.Step();
    EXPECT_TRUE(moPub.requests.empty());
    Analytics::Raise(events->OnLoadComplete, world->rules);
    for (int i = 0; i < 3; ++i)
        coroutines.Step();
    // Three steps after the load still give one request, because an unanswered prefetch blocks the
    // next.
    ASSERT_EQ(moPub.requests.size(), 1u);
    EXPECT_EQ(moPub.requests[0].adUnit, "unit-tablet-secret");
    // Nothing loaded: kept until the real-time check drops it, then requested again.
    moPub.Answer(false);
    for (int i = 0; i < 3; ++i)
        coroutines.Step();
    EXPECT_EQ(moPub.requests.size(), 1u);
    // Moves the clock by exactly the interval. Two steps are enough to drop the old prefetch and
    // request again, and the new one then holds back a third.
    device.realtime += MoPubService::REQUEST_TIME_INTERVAL;
    coroutines.Step();
    coroutines.Step();
    EXPECT_EQ(moPub.requests.size(), 2u);
}

TEST_F(MoPubServiceTest, OnlyAForcedOpenWithoutAnInterstitialReportsTheFailure) {
    // Other tests share this static counter.
    s_OpenFailed = 0;
    Make(section.Get());
    Analytics::Raise(events->OnLoadComplete, world->rules);
    coroutines.Step();
    EXPECT_FALSE(service->Open(false));
    EXPECT_EQ(s_OpenFailed, 0);
    EXPECT_FALSE(service->Open(true));
    EXPECT_EQ(s_OpenFailed, 1);
    // A prefetch that found nothing is dropped by the failed open and asked for again.
    moPub.Answer(false);
    // The clock has not moved, so the new request below is due to this failed open and not to the
    // real-time check.
    EXPECT_FALSE(service->Open(false));
    coroutines.Step();
    EXPECT_EQ(moPub.requests.size(), 2u);
}

TEST_F(MoPubServiceTest, SwitchedOffOrWithoutItsSectionNothingIsMadeOrShown) {
    section->Switch = Configuration::Switch::OFF;
    // Both ways of having no ads have to behave alike: a section switched off and no section at
    // all.
    const Configuration::MoPubCfg* sections[] = {section.Get(), nullptr};
    for (const Configuration::MoPubCfg* cfg : sections) {
        SCOPED_TRACE(cfg ? "switched off" : "no section");
        ScopedLogCapture log;
        Make(cfg);
        Analytics::Raise(events->OnLoadComplete, world->rules);
        EXPECT_EQ(device.appsMade, 0);
        EXPECT_TRUE(coroutines.started.empty());
        EXPECT_FALSE(service->Request(S("any")));
        EXPECT_FALSE(service->Open(true));
        // Not even a day or a counter may be stored; reads through GetInt leave the map empty, so
        // an entry would mean a write.
        EXPECT_TRUE(prefs->ints.empty());
        EXPECT_TRUE(audio->calls.empty());
    }
}

TEST_F(MoPubServiceTest, TheManagersMessagesReachTheHubAndKeysAreNotLogged) {
    ScopedLogCapture log;
    std::vector<std::string> heard;
    static std::vector<std::string>* s_Heard = nullptr;
    // The handlers are made from lambdas without captures, so they reach the local list through a
    // static pointer.
    s_Heard = &heard;
    events->OnADDisplay = Analytics::GameEventTypes::OnText::Static(
        [](ferrox::StringRef ad) { s_Heard->push_back("display " + ferrox::ToUtf8(ad.Get())); });
    events->OnADClicked = Analytics::GameEventTypes::OnText::Static(
        [](ferrox::StringRef ad) { s_Heard->push_back("clicked " + ferrox::ToUtf8(ad.Get())); });
    MakeLoaded();
    MoPub::MoPubManager::adViewDidLoadAdEvent.Raise("unit-phone-secret");
    MoPub::MoPubManager::interstitialDidDismissEvent.Raise("unit-phone-secret");
    MoPub::MoPubManager::interstitialDidExpireEvent.Raise("unit-phone-secret");
    // Three messages give two entries, and the hub hears the text MOPUB instead of the ad unit the
    // messages carried.
    EXPECT_EQ(heard, (std::vector<std::string>{"display MOPUB", "clicked MOPUB"}));
    // A whole show and its dismissal are run as well, so that their log lines are covered by the
    // key check at the end.
    ASSERT_TRUE(service->Open(false));
    Dismiss();
    // A service that is gone (its coroutines ended) hears nothing more.
    coroutines.started.clear();
    // The load handler and the coroutines can hold the service too, so they are dropped before the
    // fixture's own reference.
    events->OnLoadComplete = nullptr;
    service = nullptr;
    MoPub::MoPubManager::adViewDidLoadAdEvent.Raise("unit-phone-secret");
    EXPECT_EQ(heard.size(), 2u);
    // The capture covers every level from before the service was made, so a key logged at any
    // point up to here is found.
    for (const char* secret : {"itunes-app-424242", "unit-phone-secret", "unit-tablet-secret"})
        EXPECT_EQ(log.handler->All().find(secret), std::string::npos) << secret;
}

} // namespace Vorn::Tarnwick::Services::Tests
