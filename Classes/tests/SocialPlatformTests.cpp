// The social platform end to end: the script classes call the registered internal calls, the
// application's game centre drives the platform fake, which answers on its own thread, and the
// answers come back to the script classes' static methods by name (at once, or one queued
// answer per frame).
#include "Classes/GameCenter.h"
#include "Classes/ScriptServices.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "GameKit/GameKitFake.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/SocialPlatforms/GameCenterPlatform.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Gc = OndraEngine::SocialPlatforms::GameCenter;
namespace Impl = OndraEngine::SocialPlatforms::Impl;
using Gc::GameCenterPlatform;
using Gc::GcLeaderboard;
using OndraEngine::SocialPlatforms::UserState;
using Tarnwick::Platform::GetGameKit;

// Drives GameCenterPlatform through its requests and checks what its callbacks hear. A request
// reaches the GameKit fake, whose answer waits until AnswerOffThread delivers it on a second
// thread; the application then queues it, and Frame hands one queued answer back to the script
// side. Callbacks made by Hear append to g_Heard, so tests compare both content and order. The
// script statics, the game centre and the fake outlive a test, so the fixture resets them before
// and after each one. Tests that need an authenticated player call SignIn before their first
// request.
NullGfxDevice g_Device;

// A null reference becomes "<null>", so a failed comparison prints a readable value instead of
// dereferencing null.
std::string Text(const ferrox::StringRef& text) {
    return text == nullptr ? std::string("<null>") : ferrox::ToUtf8(text.Get());
}

// What the scripts' callbacks heard, in order.
std::vector<std::string> g_Heard;

// A callback that records its name (its target) and the answer.
ferrox::Ref<Impl::BoolCallback> Hear(const char* name) {
    // The name travels as the delegate's target and comes back as self, so the lambda captures
    // nothing. Hear("score") answered with true records "score true".
    return Impl::BoolCallback::Bind(ferrox::NewString(name), [](System::String* self, bool value) {
        g_Heard.push_back(ferrox::ToUtf8(self) + (value ? " true" : " false"));
    });
}

class SocialPlatformTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the runtime and its loaded image are shared by its tests.
    // That is why the script classes' statics survive from one test to the next and need
    // ResetScriptStatics.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // Static storage keeps the array valid after this function returns, whether or not the
        // runtime holds on to it.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &TexturesModule(),
                           &TextureBindingsModule()};
        // Both device slots get the same null device. It lives at namespace scope, so the lambdas
        // need no capture and the pointer stays valid for each test's world.
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Called again for every world although the suite's set-up has already done it, so the
        // registration has to tolerate being repeated.
        RegisterInternalCallsAndModules();
        {
            // Swallows what loading the manager logs. The scope ends before the fixture's own log
            // starts, so the two captures don't overlap.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        InstallApplicationScriptServices();
        Tarnwick::Platform::ResetGameKit();
        ::GameCenter::Reset();
        // Set after the reset, so that the reset cannot overwrite it. One test turns it off again
        // to play a device without the framework.
        GetGameKit().frameworkPresent = true;
        // The name and the ID that AuthenticateTwice expects to read back from the local user,
        // "me" and "G:1".
        GetGameKit().localPlayer = {"me", "G:1", false};
        ResetScriptStatics();
        g_Heard.clear();
        platform = ferrox::New<GameCenterPlatform>();
        // Started last, so the log counts in the tests cover only what happens after set-up.
        log = std::make_unique<EngineLogCapture>();
    }
    // Takes things down roughly in the reverse of SetUp: the log, the script references, the
    // application's services, the manager, and the world last, because the objects before it were
    // made while it was up.
    void TearDown() override {
        log.reset();
        platform = nullptr;
        ResetScriptStatics();
        ::GameCenter::Reset();
        Tarnwick::Platform::ResetGameKit();
        UninstallApplicationScriptServices();
        // The manager is held by a raw pointer that frees nothing by itself, so it is destroyed by
        // hand while the world still exists.
        DestroySingleObject(manager);
        world.reset();
    }
    // Drops the cached users, friends, boards and descriptions together with the pending
    // callbacks. A static left out here would carry its object or callback into the next test. A
    // new static on the platform class belongs in this list too.
    static void ResetScriptStatics() {
        GameCenterPlatform::m_LocalUser = nullptr;
        GameCenterPlatform::m_GcBoards = nullptr;
        GameCenterPlatform::s_friends = {};
        GameCenterPlatform::s_users = {};
        GameCenterPlatform::s_adCache = {};
        GameCenterPlatform::s_AuthenticateCallback = nullptr;
        GameCenterPlatform::s_FriendsCallback = nullptr;
        GameCenterPlatform::s_ProgressCallback = nullptr;
        GameCenterPlatform::s_ScoreCallback = nullptr;
        GameCenterPlatform::s_LeaderboardCallback = nullptr;
        GameCenterPlatform::s_ResetAchievements = nullptr;
        GameCenterPlatform::s_AchievementLoaderCallback = nullptr;
        GameCenterPlatform::s_AchievementDescriptionLoaderCallback = nullptr;
        GameCenterPlatform::s_ScoreLoaderCallback = nullptr;
        GameCenterPlatform::s_UsersCallback = nullptr;
    }
    // The framework answers on a thread of its own.
    static void AnswerOffThread() {
        // The thread is joined at once, so the answers have been handed over before the caller
        // goes on and the test can check the queue without a race.
        std::thread framework([] { GetGameKit().DeliverAnswers(); });
        framework.join();
    }
    // One frame's share of the queued answers.
    static void Frame() { ::GameCenter::ProcessCallbackQueue(); }
    // Delivers the framework's answers once, then runs frames until the queue is empty. With three
    // answers queued the loop takes three passes, since a frame handles one.
    static void Settle() {
        AnswerOffThread();
        while (::GameCenter::QueuedCallbackCount() > 0)
            Frame();
    }
    // Requests made before authentication are refused, so most tests start here. The record is
    // cleared at the end, so a test's expected list holds only its own answers.
    void SignIn() {
        platform->Authenticate(nullptr, Hear("authenticate").Get());
        Settle();
        g_Heard.clear();
    }

    std::unique_ptr<EngineWorld> world;
    // Captures from the end of SetUp to the start of TearDown.
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    ferrox::Ref<GameCenterPlatform> platform;
};

TEST_F(SocialPlatformTest, AuthenticateTwice) {
    // Answers before any script read localUser make the local user instead of failing.
    platform->Authenticate(nullptr, Hear("authenticate").Get());
    EXPECT_TRUE(g_Heard.empty()); // the framework has not answered
    AnswerOffThread();
    EXPECT_TRUE(g_Heard.empty()); // queued for the next frame
    Frame();
    EXPECT_EQ(g_Heard, std::vector<std::string>{"authenticate true"});
    auto user = platform->get_localUser();
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_EQ(Text(user->get_userName()), "me");
    EXPECT_EQ(Text(user->get_id()), "G:1");
    EXPECT_TRUE(user->get_image());
    // Already authenticated: answered during the same call.
    platform->Authenticate(nullptr, Hear("again").Get());
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"authenticate true", "again true"}));
    // An empty queue shows that the second answer took the direct path and is not also waiting for
    // a frame.
    EXPECT_EQ(::GameCenter::QueuedCallbackCount(), 0u);
}

// This test runs neither AnswerOffThread nor Frame, so whatever g_Heard holds was answered inside
// the request itself.
TEST_F(SocialPlatformTest, RequestsBeforeAuthenticationAnswerAtOnce) {
    GetGameKit().frameworkPresent = false;
    platform->Authenticate(nullptr, Hear("authenticate").Get());
    EXPECT_EQ(g_Heard, std::vector<std::string>{"authenticate false"});
    EXPECT_FALSE(platform->get_localUser()->get_authenticated());
    platform->ReportScore(5, ferrox::NewString("board").Get(), Hear("score").Get());
    // A null callback is skipped, not called.
    platform->ReportProgress(ferrox::NewString("spy").Get(), 10.0, nullptr);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"authenticate false", "score false"}));
    EXPECT_TRUE(log->Count("Must authenticate first") > 0);
    // The refused score stopped in the application and never reached the framework.
    EXPECT_TRUE(GetGameKit().reportedScores.empty());
}

// Three requests of two kinds are answered together, and the frames must hand the answers back one
// at a time in the order of the requests.
TEST_F(SocialPlatformTest, ThreeAnswersOnThreeFrames) {
    SignIn();
    platform->ReportScore(1, ferrox::NewString("a").Get(), Hear("score").Get());
    GameCenterPlatform::ResetAllAchievements(Hear("reset").Get());
    platform->ReportScore(2, ferrox::NewString("a").Get(), Hear("score").Get());
    AnswerOffThread();
    ASSERT_EQ(::GameCenter::QueuedCallbackCount(), 3u);
    // Each row is the whole of g_Heard after that frame, not just the new entry, so an answer that
    // came early or twice would fail its row.
    const std::vector<std::vector<std::string>> frames = {
        {"score true"}, {"score true", "reset true"}, {"score true", "reset true", "score true"}};
    for (const auto& expected : frames) {
        Frame();
        EXPECT_EQ(g_Heard, expected);
    }
    EXPECT_EQ(GetGameKit().reportedScores.size(), 2u);
}

TEST_F(SocialPlatformTest, FriendsNoneAndThree) {
    SignIn();
    // The IDs the framework returns and the user names expected for them, in the same order: p1
    // gives Ann, p2 Bob, p3 Cy. The empty row checks that having no friends still answers true,
    // with a list of length 0.
    struct Case {
        std::vector<std::string> friends;
        std::vector<std::string> names;
    } const cases[] = {{{}, {}}, {{"p1", "p2", "p3"}, {"Ann", "Bob", "Cy"}}};
    auto& kit = GetGameKit();
    kit.players = {
        {"p1", {"Ann", "p1", true}}, {"p2", {"Bob", "p2", true}}, {"p3", {"Cy", "p3", true}}};
    for (const Case& c : cases) {
        g_Heard.clear();
        kit.friendIDs = c.friends;
        platform->LoadFriends(nullptr, Hear("friends").Get());
        Settle();
        EXPECT_EQ(g_Heard, std::vector<std::string>{"friends true"});
        auto friends = platform->get_localUser()->get_friends();
        ASSERT_EQ(friends.Length(), std::int32_t(c.names.size()));
        for (std::int32_t i = 0; i < friends.Length(); ++i) {
            EXPECT_EQ(Text(friends[i]->get_userName()), c.names[size_t(i)]);
            EXPECT_TRUE(friends[i]->get_isFriend());
            EXPECT_EQ(friends[i]->get_state(), UserState::Offline);
            EXPECT_TRUE(friends[i]->get_image()); // the photo answer's texture
        }
    }
}

// The game centre knows "spy" at 60 percent. A report of 50 would lower it, so it is answered
// false and not passed on; a report of 70 is answered true.
TEST_F(SocialPlatformTest, ProgressFiftyAgainstSixty) {
    SignIn();
    Tarnwick::Platform::GKAchievementInfo cached;
    cached.identifier = "spy";
    cached.percentComplete = 60.0;
    cached.lastReportedDate = 86400;
    GetGameKit().achievements = {cached};
    // Static, so the lambda below can store into it without a capture.
    static Impl::Achievements s_Loaded;
    platform->LoadAchievements(
        Impl::AchievementsCallback::Static([](Impl::Achievements list) { s_Loaded = list; }).Get());
    Settle();
    ASSERT_TRUE(s_Loaded);
    ASSERT_EQ(s_Loaded.Length(), 1);
    EXPECT_EQ(Text(s_Loaded[0]->get_id()), "spy");
    EXPECT_EQ(s_Loaded[0]->get_percentCompleted(), 60.0);
    // Seconds become ticks of 100 nanoseconds: 86400 x 10,000,000 = 864,000,000,000 ticks after
    // the Unix epoch, which is one day.
    EXPECT_EQ(s_Loaded[0]->get_lastReportedDate().Ticks(),
              System::DateTime::UnixEpochTicks + 86400LL * 10000000LL);
    // Lets go of the script array, because the static outlives this test's world.
    s_Loaded = {};

    platform->ReportProgress(ferrox::NewString("spy").Get(), 50.0, Hear("progress").Get());
    Settle();
    EXPECT_EQ(g_Heard, std::vector<std::string>{"progress false"});
    EXPECT_TRUE(GetGameKit().reportedAchievements.empty());
    platform->ReportProgress(ferrox::NewString("spy").Get(), 70.0, Hear("progress").Get());
    Settle();
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"progress false", "progress true"}));
}

TEST_F(SocialPlatformTest, ScoresKeepTheirSixtyFourBits) {
    SignIn();
    // 4294967301. Cut to 32 bits it would read 5, so a lost upper half shows at once.
    const std::int64_t big = (std::int64_t(1) << 32) + 5;
    platform->ReportScore(big, ferrox::NewString("high").Get(), Hear("score").Get());
    Settle();
    ASSERT_EQ(GetGameKit().reportedScores.size(), 1u);
    EXPECT_EQ(GetGameKit().reportedScores[0].value, big);

    // The bridge's record of 2^32 + 5 is (5, 1); the board's score reads it whole.
    auto& kit = GetGameKit();
    kit.scores = {{"high", big, 0, "4294967301", "G:1", 1}};
    kit.leaderboardTitles["high"] = "High scores";
    auto board = platform->CreateLeaderboard();
    board->set_id(ferrox::NewString("high").Get());
    platform->LoadScores(board.Get(), Hear("board").Get());
    // The load has been sent but not answered, so the board counts as loading until Settle brings
    // the answer in.
    EXPECT_TRUE(platform->GetLoading(board.Get()));
    Settle();
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"score true", "board true"}));
    EXPECT_FALSE(platform->GetLoading(board.Get()));
    ASSERT_EQ(board->get_scores().Length(), 1);
    EXPECT_EQ(board->get_scores()[0]->get_value(), big);
    EXPECT_EQ(Text(board->get_title()), "High scores");
    EXPECT_EQ(board->get_maxRange(), 1u);

    // The low half counts as unsigned and the high half as signed: value = high x 2^32 + low. For
    // (-1, 0) the low half is 4294967295, where sign extension would give -1. For (-2, -1) it is
    // -4294967296 + 4294967294 = -2.
    struct Case {
        std::int32_t low, high;
        std::int64_t value;
    } const cases[] = {{-1, 0, 4294967295LL}, {5, 1, big}, {-2, -1, -2}, {0, 0, 0}};
    for (const Case& c : cases) {
        Gc::GcScoreData data{nullptr, c.low, c.high, 0, nullptr, nullptr, 0};
        EXPECT_EQ(Gc::ToScore(data)->get_value(), c.value) << c.low << "," << c.high;
    }
}

TEST_F(SocialPlatformTest, DisposeTwiceAndHandlesNeverLeak) {
    SignIn();
    auto board = platform->CreateLeaderboard();
    // Used directly rather than through the platform, so the test can watch the native handle in
    // m_InternalLeaderboard. It is null before a load and again after Dispose.
    auto query = ferrox::New<GcLeaderboard>();
    query->Ctor(board.Get());
    query->Dispose(); // never loaded: nothing
    EXPECT_EQ(query->m_InternalLeaderboard, nullptr);
    query->Internal_LoadScores(ferrox::NewString("high").Get(), 1, 10, 0, 2);
    void* first = query->m_InternalLeaderboard;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(query->Loading());
    // A second load frees the first handle (the sanitizer's leak check sees one left behind).
    query->Internal_LoadScores(ferrox::NewString("high").Get(), 1, 10, 0, 2);
    // Checked only for not being null. The new handle may get the address of the freed one, so
    // comparing it with the first would prove nothing.
    EXPECT_NE(query->m_InternalLeaderboard, nullptr);
    // Disposes while the load is still unanswered, which must also end the loading state.
    query->Dispose();
    EXPECT_EQ(query->m_InternalLeaderboard, nullptr);
    query->Dispose();
    EXPECT_EQ(query->m_InternalLeaderboard, nullptr);
    EXPECT_FALSE(query->Loading());
    // The disposed loads deliver nothing.
    Settle();
    EXPECT_TRUE(g_Heard.empty());
}

// When the last reference goes on another thread, the native handle is not released there. The
// object waits in the release queue until the main thread drains it.
TEST_F(SocialPlatformTest, AFinaliserOffTheMainThreadDisposesOnTheMainThread) {
    SignIn();
    auto query = ferrox::New<GcLeaderboard>();
    query->Internal_LoadScores(ferrox::NewString("high").Get(), 1, 10, 0, 2);
    ASSERT_NE(query->m_InternalLeaderboard, nullptr);
    // The reference is moved, not copied: a copy left in this function would keep the object alive
    // and nothing would be released on the collector thread. The lambda is mutable because it sets
    // its own captured reference to null.
    std::thread collector([q = std::move(query)]() mutable { q = nullptr; });
    collector.join();
    // Exactly one object was waiting, the query.
    EXPECT_EQ(ferrox::DrainMainThreadReleases(), 1u);
    // Disposed: the load's answer reaches no one.
    AnswerOffThread();
    EXPECT_EQ(::GameCenter::QueuedCallbackCount(), 0u);
}

// Calls the platform's static methods directly, as the bridge would, so no sign-in is needed. A
// cache of 2 takes the indexes 0 and 1: index 2 is logged and dropped, index 1 is stored.
TEST_F(SocialPlatformTest, BridgeIndexesOutsideTheArraysAreLoggedAndDropped) {
    GameCenterPlatform::ClearAchievementDescriptions(2);
    // Held in a variable because data carries only the raw pointer to the string.
    auto identifier = ferrox::NewString("a");
    Gc::GcAchievementDescriptionData data{identifier.Get(), nullptr, nullptr, nullptr,
                                          nullptr,          0,       10};
    GameCenterPlatform::SetAchievementDescription(data, 2);
    EXPECT_TRUE(log->Count("Achievement description number out of bounds") > 0);
    GameCenterPlatform::SetAchievementDescription(data, 1);
    EXPECT_EQ(GameCenterPlatform::s_adCache[1]->get_points(), 10);
    GameCenterPlatform::ClearFriends(3);
    // Holding this reference keeps the first array alive, so an equal address after the second
    // ClearFriends(3) can only mean that the same array was kept.
    auto kept = GameCenterPlatform::s_friends;
    GameCenterPlatform::ClearFriends(3);
    EXPECT_EQ(GameCenterPlatform::s_friends.Get(), kept.Get());
    // One call with two faults: no texture, and index 7 in a list of 3. Both messages are
    // expected, so the first check must not return before the second.
    GameCenterPlatform::SetFriendImage(nullptr, 7);
    EXPECT_TRUE(log->Count("Invalid texture when setting user image") > 0);
    EXPECT_TRUE(log->Count("User number out of bounds when setting image") > 0);
}

TEST_F(SocialPlatformTest, DescriptionsAndUsersArriveWhole) {
    SignIn();
    auto& kit = GetGameKit();
    kit.descriptions = {{"spy", "Spy", "Done", "Not yet", false, 10},
                        {"ace", "Ace", "Done", "Not yet", true, 50}};
    kit.players = {{"p1", {"Ann", "p1", false}}};
    static Impl::AchievementDescriptions s_Descriptions;
    static Impl::UserProfiles s_Users;
    platform->LoadAchievementDescriptions(
        Impl::AchievementDescriptionsCallback::Static([](Impl::AchievementDescriptions list) {
            s_Descriptions = list;
        }).Get());
    // Two IDs are asked for but the fake knows only p1. The unknown one is left out of the answer,
    // not returned as a null entry, hence the length of 1 below.
    auto ids = ferrox::ArrayRef<ferrox::Ref<System::String>>::New(2);
    ids[0] = ferrox::NewString("p1");
    ids[1] = ferrox::NewString("nobody");
    platform->LoadUsers(ids, Impl::UserProfilesCallback::Static([](Impl::UserProfiles list) {
                                 s_Users = list;
                             }).Get());
    // Both loads are outstanding at this point, and one Settle delivers the two answers.
    Settle();
    ASSERT_TRUE(s_Descriptions);
    ASSERT_EQ(s_Descriptions.Length(), 2);
    EXPECT_EQ(Text(s_Descriptions[1]->get_title()), "Ace");
    EXPECT_TRUE(s_Descriptions[1]->get_hidden());
    EXPECT_EQ(s_Descriptions[1]->get_points(), 50);
    ASSERT_TRUE(s_Users);
    ASSERT_EQ(s_Users.Length(), 1);
    // The printed order is ID, user name, whether it is a friend, and state.
    EXPECT_EQ(Text(s_Users[0]->ToString()), "p1 - Ann - False - Offline");
    s_Descriptions = {};
    s_Users = {};
}

// The board has no ID, title or scores yet, so the text shows the values a new board starts with.
TEST_F(SocialPlatformTest, ANewLeaderboardPrints) {
    EXPECT_EQ(Text(platform->CreateLeaderboard()->ToString()),
              "ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' "
              "Scores: '0' UserScope: 'Global' TimeScope: 'AllTime' UserFilter: '0");
    // The platform has started no load for this board, so it reports false.
    EXPECT_FALSE(platform->GetLoading(platform->CreateLeaderboard().Get()));
}

} // namespace
