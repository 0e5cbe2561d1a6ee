// The game-centre bridge over the platform fake: immediate and queued answers, one queued
// answer per frame, friends and their photos, progress through the achievement cache, scores.
#include "Classes/GameCenter.h"

#include "Classes/DeviceFacts.h"
#include "Classes/OndraPlayerControl.h"
#include "Core/BaseObject/Object.h"
#include "Device/DeviceProfile.h"
#include "GameKit/GameKitFake.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tarnwick::Platform::GetGameKit;

// Takes the place of the script side and writes each call as one line of text, so a test can
// compare names, arguments and order across all kinds of calls at once. Scores and images are kept
// apart, for tests that look inside them.
class Recorder : public GameCenterScripts {
public:
    std::vector<std::string> calls;
    void Call(const char* method, int32_t value) override {
        // kNoArgument marks a method called without a value, so the line ends after the name:
        // "TriggerAchievementDescriptionCallback", but "ScoreCallbackWrapper 1".
        calls.push_back(value == kNoArgument ? std::string(method)
                                             : std::string(method) + " " + std::to_string(value));
    }
    void SetUser(const char* method, const GcUserProfileData& user, int32_t index) override {
        calls.push_back(std::string(method) + " " + user.userName + " " + std::to_string(index));
        // Most records come without an image; only real ones are kept, for the test to look at and
        // destroy.
        if (user.image != nullptr)
            userImages.push_back(user.image);
    }
    std::vector<Texture2D*> userImages;
    void SetImage(const char* method, Texture2D* texture, int32_t index) override {
        calls.push_back(std::string(method) + " " + std::to_string(index));
        images.push_back(texture);
    }
    std::vector<Texture2D*> images;
    void SetAchievementDescription(const GcAchievementDescriptionData& data,
                                   int32_t index) override {
        calls.push_back("SetAchievementDescription " + data.identifier + " " +
                        std::to_string(index));
        // The flag is set from inside the data call because the image request for this description
        // is the next one made. Set any earlier, it would fail the load of the descriptions
        // instead.
        if (index == failImageOfDescription)
            Tarnwick::Platform::GetGameKit().failNextRequest = true; // its image request fails
    }
    // Index of the description whose image shall fail; -1 matches none.
    int failImageOfDescription = -1;
    void AchievementCallback(const std::vector<GcAchievementData>& list) override {
        calls.push_back("AchievementCallbackWrapper " + std::to_string(list.size()));
    }
    void ScoreLoaderCallback(const std::vector<GcScoreData>& list) override {
        calls.push_back("ScoreLoaderCallbackWrapper " + std::to_string(list.size()));
        // Replaced by each score call, so it holds the last list and not a sum.
        scores = list;
    }
    void SetScores(ScriptingObjectPtr owner, const std::vector<GcScoreData>& list) override {
        calls.push_back(Owner(owner) + "SetScores " + std::to_string(list.size()));
        scores = list;
    }
    void SetLocalScore(ScriptingObjectPtr owner, const GcScoreData& score) override {
        calls.push_back(Owner(owner) + "SetLocalScore " + score.playerID);
    }
    void SetMaxRange(ScriptingObjectPtr owner, uint32_t range) override {
        calls.push_back(Owner(owner) + "SetMaxRange " + std::to_string(range));
    }
    void SetTitle(ScriptingObjectPtr owner, const std::string& title) override {
        calls.push_back(Owner(owner) + "SetTitle " + title);
    }
    // Shows in the recorded line whether the owner arrived: "owner." if it did, "?." if it was
    // null.
    static std::string Owner(ScriptingObjectPtr owner) {
        return owner == nullptr ? "?." : "owner.";
    }
    std::vector<GcScoreData> scores;
};

class GameCenterTest : public ::testing::Test {
public:
    void SetUp() override {
        // The fake framework and the bridge both keep state for the whole process, so both are
        // reset before and after a test.
        Tarnwick::Platform::ResetGameKit();
        GameCenter::Reset();
        SetGameCenterScripts(&recorder);
        GetGameKit().frameworkPresent = true;
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the bridge has to let go of it before the
        // fixture is destroyed.
        SetGameCenterScripts(nullptr);
        GameCenter::Reset();
        Tarnwick::Platform::ResetGameKit();
    }
    // Delivers the framework's answers, then runs frames until the queue is empty.
    void Settle() {
        // One delivery is enough even for loads in several steps: requests made while answers are
        // delivered, such as those for photos, are answered in the same go. Each
        // ProcessCallbackQueue call then stands for one frame and takes one answer.
        GetGameKit().DeliverAnswers();
        while (GameCenter::QueuedCallbackCount() > 0)
            GameCenter::ProcessCallbackQueue();
    }
    Recorder recorder;
};

// Three ways to the answer: without the framework it is 0, given during the call; with it, the
// answer comes through the queue; once authenticated, it is 1 and again immediate.
TEST_F(GameCenterTest, AuthenticationAnswers) {
    GetGameKit().frameworkPresent = false;
    GameCenter::Authenticate();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AuthenticateCallbackWrapper 0"});
    GetGameKit().frameworkPresent = true;
    recorder.calls.clear();
    GameCenter::Authenticate();
    EXPECT_TRUE(recorder.calls.empty()); // waits for the framework
    Settle();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AuthenticateCallbackWrapper 1"});
    recorder.calls.clear();
    GameCenter::Authenticate(); // already authenticated: during the same call
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AuthenticateCallbackWrapper 1"});
}

TEST_F(GameCenterTest, OneQueuedAnswerPerFrameInOrder) {
    // Set directly, so that no authentication answer mixes with the three under test.
    GetGameKit().authenticated = true;
    GameCenter::ReportScore(1, "a");
    GameCenter::ResetAllAchievements();
    GameCenter::ReportScore(2, "a");
    // The framework answers on its own thread.
    std::thread framework([] { GetGameKit().DeliverAnswers(); });
    // The join makes sure that all answers are queued before the count is read. The recorder is
    // then called from this thread alone, through ProcessCallbackQueue.
    framework.join();
    ASSERT_EQ(GameCenter::QueuedCallbackCount(), 3u);
    GameCenter::ProcessCallbackQueue();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"ScoreCallbackWrapper 1"});
    GameCenter::ProcessCallbackQueue();
    GameCenter::ProcessCallbackQueue();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ScoreCallbackWrapper 1",
                                                        "TriggerResetAchievementCallback 1",
                                                        "ScoreCallbackWrapper 1"}));
    // Three requests but two scores: the reset in between is answered in its turn and reports
    // none.
    EXPECT_EQ(GetGameKit().reportedScores.size(), 2u);
}

TEST_F(GameCenterTest, FriendsAndTheirPhotos) {
    // Refused during the call, with no request to the framework and so no Settle before the check.
    GameCenter::LoadFriends(); // before authentication
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"TriggerFriendsCallbackWrapper 0"});
    recorder.calls.clear();
    GetGameKit().authenticated = true;
    GameCenter::LoadFriends(); // no friends
    // Having no friends is a success: the answer is 1, and there is no ClearFriends call.
    Settle();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"TriggerFriendsCallbackWrapper 1"});
    recorder.calls.clear();
    auto& kit = GetGameKit();
    kit.friendIDs = {"p1", "p2", "p3"};
    kit.players = {
        {"p1", {"Ann", "p1", true}}, {"p2", {"Bob", "p2", true}}, {"p3", {"Cy", "p3", true}}};
    GameCenter::LoadFriends();
    Settle();
    // The order matters to the scripts: the list is sized first, then filled with the records,
    // then the photos come by index, and the final callback tells them that nothing more follows.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"ClearFriends 3", "SetFriends Ann 0", "SetFriends Bob 1",
                                        "SetFriends Cy 2", "SetFriendImage 0", "SetFriendImage 1",
                                        "SetFriendImage 2", "TriggerFriendsCallbackWrapper 1"}));
}

TEST_F(GameCenterTest, DescriptionsAndTheirImages) {
    auto& kit = GetGameKit();
    // A failed load and an empty one look alike to the scripts: a clear to 0 entries, then the end
    // callback, which carries no result.
    kit.failNextRequest = true;
    GameCenter::LoadAchievementDescriptions();
    Settle();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ClearAchievementDescriptions 0",
                                                        "TriggerAchievementDescriptionCallback"}));
    recorder.calls.clear();
    GameCenter::LoadAchievementDescriptions(); // none
    Settle();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ClearAchievementDescriptions 0",
                                                        "TriggerAchievementDescriptionCallback"}));
    recorder.calls.clear();
    kit.descriptions = {{"a", "A", "", "", false, 5}, {"b", "B", "", "", true, 10}};
    GameCenter::LoadAchievementDescriptions();
    kit.DeliverAnswers();
    // The data calls come at once, the image calls as the images arrive, the end a frame later.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ClearAchievementDescriptions 2",
                                                        "SetAchievementDescription a 0",
                                                        "SetAchievementDescription b 1",
                                                        "SetAchievementDescriptionImage 0",
                                                        "SetAchievementDescriptionImage 1"}));
    // The end callback is the only one that went through the queue; the data and image calls were
    // already made during delivery.
    ASSERT_EQ(GameCenter::QueuedCallbackCount(), 1u);
    GameCenter::ProcessCallbackQueue();
    EXPECT_EQ(recorder.calls.back(), "TriggerAchievementDescriptionCallback");
    // A failed image is counted without an image call, so the load still ends.
    recorder.calls.clear();
    // The load ends after a count of answered images. If a failed one were not counted, the end
    // callback would never come; here image 0 is missing and the end still follows image 1.
    recorder.failImageOfDescription = 0;
    GameCenter::LoadAchievementDescriptions();
    Settle();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ClearAchievementDescriptions 2",
                                                        "SetAchievementDescription a 0",
                                                        "SetAchievementDescription b 1",
                                                        "SetAchievementDescriptionImage 1",
                                                        "TriggerAchievementDescriptionCallback"}));
}

TEST_F(GameCenterTest, ProgressThroughTheAchievementCache) {
    auto& kit = GetGameKit();
    // What the framework already knows about the player; the bridge compares a new report with it
    // before sending.
    Tarnwick::Platform::GKAchievementInfo cached;
    cached.identifier = "spy";
    cached.percentComplete = 60.0;
    kit.achievements = {cached};
    // 50 is not above 60, so the answer is 0 and nothing is sent: progress never goes back.
    GameCenter::ReportProgress("spy", 50.0); // not above the cached 60
    Settle();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"ProgressCallbackWrapper 0"});
    EXPECT_TRUE(kit.reportedAchievements.empty());
    recorder.calls.clear();
    GameCenter::ShowDefaultAchievementBanner(true);
    GameCenter::ReportProgress("spy", 80.0);
    // An identifier that the cache does not hold has nothing to be compared with, so even 10
    // percent is sent.
    GameCenter::ReportProgress("new", 10.0);
    Settle();
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"ProgressCallbackWrapper 1", "ProgressCallbackWrapper 1"}));
    ASSERT_EQ(kit.reportedAchievements.size(), 2u);
    EXPECT_EQ(kit.reportedAchievements[0].percentComplete, 80.0);
    // The banner choice made before the two reports is written into the report itself, here the
    // second one.
    EXPECT_TRUE(kit.reportedAchievements[1].showsCompletionBanner);
    recorder.calls.clear();
    // 86400 seconds after the start of 1970 is exactly one day, which the log line shows as
    // 1970-01-02 00:00:00.
    kit.achievements[0].lastReportedDate = 86400;
    kit.achievements[0].completed = true;
    // Capturing starts only now, so the log holds nothing from the reports above.
    EngineLogCapture log;
    GameCenter::LoadAchievements();
    Settle();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AchievementCallbackWrapper 1"});
    // Each loaded achievement is logged: number, identifier, completed flag, last report.
    std::vector<std::string> lines;
    for (const CapturedConsoleLine& line : log.Console())
        lines.push_back(line.text);
    EXPECT_EQ(lines, std::vector<std::string>{"Nr 0: spy - 1 - 1970-01-02 00:00:00 +0000\n"});
}

TEST_F(GameCenterTest, ScoresKeepBothHalves) {
    // The value travels as two 32-bit halves: 2^32 + 5 splits into high 1 and low 5. Whoever joins
    // them again has to take the low half as unsigned.
    const GcScoreData data = GameCenter::ScoreData("c", (int64_t(1) << 32) + 5, 7, "f", "p", 1);
    EXPECT_EQ(data.valueLow, 5);
    EXPECT_EQ(data.valueHigh, 1);
    auto& kit = GetGameKit();
    // The fields are category, value, date, formatted value, player and rank. A date of 100
    // seconds gives the 00:01:40 in the log line.
    kit.scores = {{"c", -2, 100, "-2", "p1", 1}};
    {
        // The capture ends with this block, so the failing load further down is not part of it.
        EngineLogCapture log;
        GameCenter::LoadScores("c");
        Settle();
        // Each loaded score is logged: number, player, formatted value, date.
        std::vector<std::string> lines;
        for (const CapturedConsoleLine& line : log.Console())
            lines.push_back(line.text);
        EXPECT_EQ(lines, std::vector<std::string>{"Nr 0: p1 - -2 - 1970-01-01 00:01:40 +0000\n"});
    }
    ASSERT_EQ(recorder.scores.size(), 1u);
    // In 64 bits, -2 is FFFFFFFF FFFFFFFE, so the halves read as -1 (high) and -2 (low).
    EXPECT_EQ(recorder.scores[0].valueLow, -2);
    EXPECT_EQ(recorder.scores[0].valueHigh, -1);
    kit.failNextRequest = true;
    GameCenter::LoadScores("c");
    Settle();
    // A failed load still answers, with an empty list, so the scripts are not left waiting.
    EXPECT_EQ(recorder.calls.back(), "ScoreLoaderCallbackWrapper 0");
}

// The plain load answers the category's top-ranked score, whatever order the scores are kept in.
TEST_F(GameCenterTest, PlainScoreLoadAnswersTheTopScore) {
    auto& kit = GetGameKit();
    // The best score stands in third place and another category has a higher value, so neither
    // taking the first entry nor taking the highest value overall would pass.
    kit.scores = {{"c", 40, 0, "40", "third", 3},
                  {"other", 99, 0, "99", "elsewhere", 1},
                  {"c", 70, 0, "70", "first", 1},
                  {"c", 55, 0, "55", "second", 2}};
    GameCenter::LoadScores("c");
    Settle();
    EXPECT_EQ(recorder.calls.back(), "ScoreLoaderCallbackWrapper 1");
    ASSERT_EQ(recorder.scores.size(), 1u);
    EXPECT_EQ(recorder.scores[0].playerID, "first");
    EXPECT_EQ(recorder.scores[0].valueLow, 70);
    // A category without scores gives an empty list, not the last answer again.
    GameCenter::LoadScores("none");
    Settle();
    EXPECT_EQ(recorder.calls.back(), "ScoreLoaderCallbackWrapper 0");
}

// A stand-in for the script GcLeaderboard object: only its address is used.
ScriptingObjectPtr FakeOwner() {
    // Static, so its address stays valid and is the same for every board a test makes.
    static int owner;
    return reinterpret_cast<ScriptingObjectPtr>(&owner);
}

TEST_F(GameCenterTest, OwnedLeaderboardLoadsItsRange) {
    auto& kit = GetGameKit();
    kit.localPlayer = {"me", "G:1", false};
    kit.friendIDs = {"G:2"};
    kit.leaderboardTitles["high"] = "High scores";
    // Ranks are added out of order, so the boards have to sort them. The value is 100 minus the
    // rank: G:1 has 99 and G:4 has 96.
    for (int rank : {3, 1, 2, 4})
        kit.scores.push_back(
            {"high", 100 - rank, 0, std::to_string(100 - rank), "G:" + std::to_string(rank), rank});
    // A score in another category for the same player; it must not show up in any result or count.
    kit.scores.push_back({"other", 7, 0, "7", "G:1", 1});

    struct Case {
        int playerScope, from, count;
        std::vector<std::string> players;
        std::vector<std::string> expectedPlayers;
        std::vector<std::string> calls;
    };
    // Ranks 1 to 2 of everyone give G:1 and G:2, with a range of 4 in all. From rank 3 with a
    // count of 10, only G:3 and G:4 are left. Scope 1 takes the local player and the friend G:2,
    // so the range is 2. The named players come back by rank, not in the order given, and without
    // SetLocalScore, since G:1 is not among them.
    const Case cases[] = {
        {0,
         1,
         2,
         {},
         {"G:1", "G:2"},
         {"owner.SetScores 2", "owner.SetLocalScore G:1", "owner.SetMaxRange 4",
          "owner.SetTitle High scores", "LeaderboardCallbackWrapper 1"}},
        {0,
         3,
         10,
         {},
         {"G:3", "G:4"},
         {"owner.SetScores 2", "owner.SetLocalScore G:1", "owner.SetMaxRange 4",
          "owner.SetTitle High scores", "LeaderboardCallbackWrapper 1"}},
        {1,
         1,
         10,
         {},
         {"G:1", "G:2"},
         {"owner.SetScores 2", "owner.SetLocalScore G:1", "owner.SetMaxRange 2",
          "owner.SetTitle High scores", "LeaderboardCallbackWrapper 1"}},
        {0,
         1,
         10,
         {"G:4", "G:3"},
         {"G:3", "G:4"},
         {"owner.SetScores 2", "owner.SetMaxRange 2", "owner.SetTitle High scores",
          "LeaderboardCallbackWrapper 1"}},
    };
    for (const Case& c : cases) {
        // The recorder lives through all four cases, and each case compares the whole list of
        // calls.
        recorder.calls.clear();
        // A case with a list of players uses the other way to make a board, which takes no range;
        // its scope, from and count are not used.
        GameCenterLeaderboard* board =
            c.players.empty()
                ? GameCenterLeaderboard::CreateNative(FakeOwner(), "high", 2, c.playerScope, c.from,
                                                      c.count)
                : GameCenterLeaderboard::CreateNativeWithPlayers(FakeOwner(), "high", 1, c.players);
        EXPECT_FALSE(board->IsLoading());
        board->LoadScores();
        EXPECT_TRUE(board->IsLoading());
        // Only the framework's answer is delivered here, not the queue, to catch the moment when
        // loading is over but the completion has not yet been called.
        GetGameKit().DeliverAnswers();
        EXPECT_FALSE(board->IsLoading());
        // The data calls come at once; the completion waits for the next frame.
        EXPECT_EQ(recorder.calls.size(), c.calls.size() - 1);
        Settle();
        EXPECT_EQ(recorder.calls, c.calls);
        std::vector<std::string> players;
        for (const GcScoreData& score : recorder.scores)
            players.push_back(score.playerID);
        EXPECT_EQ(players, c.expectedPlayers);
        // The test owns the board it made and has to give it back itself.
        GameCenterLeaderboard::Dispose(board);
    }
}

TEST_F(GameCenterTest, OwnedLeaderboardErrorsAndDisposal) {
    GameCenterLeaderboard* board =
        GameCenterLeaderboard::CreateNative(FakeOwner(), "high", 2, 0, 1, 10);
    // On failure the completion comes alone, with 0: no scores, range or title are set on the
    // owner.
    GetGameKit().failNextRequest = true;
    board->LoadScores();
    Settle();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"LeaderboardCallbackWrapper 0"});

    // Disposed while loading: the answer reaches nobody.
    recorder.calls.clear();
    board->LoadScores();
    // The request is still open in the framework. Its answer arrives in Settle, when the board is
    // gone, and must not be passed on to the owner.
    GameCenterLeaderboard::Dispose(board);
    Settle();
    EXPECT_TRUE(recorder.calls.empty());
    // Disposing nothing is allowed, so a caller need not check first.
    GameCenterLeaderboard::Dispose(nullptr);

    // A second load on the same script object lets the first handle go.
    GameCenterLeaderboard* first =
        GameCenterLeaderboard::CreateNative(FakeOwner(), "high", 2, 0, 1, 10);
    first->LoadScores();
    // Replace takes over the first board, so that pointer must not be used or disposed afterwards;
    // only the second is disposed below.
    GameCenterLeaderboard* second = GameCenterLeaderboard::Replace(
        first, GameCenterLeaderboard::CreateNative(FakeOwner(), "high", 2, 0, 1, 10));
    second->LoadScores();
    Settle();
    // Both boards had a load under way, but a single completion may arrive. Counting it alone
    // leaves out the data calls, which are also in the list.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(),
                         std::string("LeaderboardCallbackWrapper 1")),
              1);
    GameCenterLeaderboard::Dispose(second);
}

// Opens and closes both screens once with the gameCenterUI flag set and once without. The flag
// decides whether presenting uses a completion; all else must be the same.
TEST_F(GameCenterTest, ScreensArePresentedAndDismissed) {
    auto& kit = GetGameKit();
    struct Case {
        bool gameCenterUIFlag;
        bool withCompletion;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // The log is compared as a whole at the end of each pass, so the first pass must leave
        // nothing in it.
        kit.screenLog.clear();
        GetSystemVersionFlags().gameCenterUI = c.gameCenterUIFlag;
        GameCenter::ShowAchievementsUI();
        EXPECT_TRUE(GameCenter::IsAchievementsUIShown());
        EXPECT_EQ(kit.presented.kind, "achievements");
        EXPECT_TRUE(kit.presented.animated);
        EXPECT_EQ(kit.presented.withCompletion, c.withCompletion);
        GameCenter::AchievementViewControllerDidFinish();
        EXPECT_FALSE(GameCenter::IsAchievementsUIShown());

        GameCenter::ShowLeaderboardUI();
        EXPECT_EQ(kit.presented.kind, "leaderboard");
        EXPECT_EQ(kit.presented.category, ""); // no category: no time scope either
        EXPECT_EQ(kit.presented.timeScope, -1);
        GameCenter::LeaderboardViewControllerDidFinish();
        // With a category given, the time scope is passed on too, unlike in the plain call above,
        // where it stays at -1.
        GameCenter::ShowSpecificLeaderboardUI("high", 1);
        EXPECT_EQ(kit.presented.category, "high");
        EXPECT_EQ(kit.presented.timeScope, 1);
        EXPECT_TRUE(GameCenter::IsLeaderboardUIShown());
        GameCenter::LeaderboardViewControllerDidFinish();
        // Closing twice must not dismiss twice: the log below has three pairs of lines and no
        // seventh entry.
        GameCenter::LeaderboardViewControllerDidFinish(); // already closed: nothing
        EXPECT_FALSE(GameCenter::IsLeaderboardUIShown());
        EXPECT_EQ(kit.screenLog,
                  (std::vector<std::string>{"present achievements", "dismiss achievements",
                                            "present leaderboard", "dismiss leaderboard",
                                            "present leaderboard", "dismiss leaderboard"}));
    }
    // No script call for either screen.
    EXPECT_TRUE(recorder.calls.empty());
    // The flags are shared by the process, and the last pass has changed them.
    GetSystemVersionFlags() = SystemVersionFlags();
}

// Below system 5.0 there are no photos and no completion banner: a friend's record carries the
// placeholder, the load ends right after the records, and reported progress shows no banner.
TEST_F(GameCenterTest, OlderSystemsHavePlaceholdersAndNoBanner) {
    Tarnwick::Platform::DeviceProfile older;
    older.systemVersion = "4.3";
    Tarnwick::Platform::SetDeviceProfile(older);
    // The system version is one of the facts kept from the profile, so they have to be reset for
    // 4.3 to take effect.
    ResetDeviceFacts();
    EngineWorldOptions options;
    // The placeholder is a real texture object, so the engine has to run with the textures module
    // before friends are loaded.
    options.modules = {&TexturesModule()};
    EngineWorld world(options);
    ASSERT_TRUE(world.IsBooted());
    auto& kit = GetGameKit();
    kit.authenticated = true;
    kit.friendIDs = {"p1", "p2"};
    kit.players = {{"p1", {"Ann", "p1", true}}, {"p2", {"Bob", "p2", true}}};
    GameCenter::LoadFriends();
    Settle();
    // No SetFriendImage lines here: with the placeholder already in the record there is no photo
    // to wait for.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"ClearFriends 2", "SetFriends Ann 0", "SetFriends Bob 1",
                                        "TriggerFriendsCallbackWrapper 1"}));
    ASSERT_EQ(recorder.userImages.size(), 2u);
    for (Texture2D* image : recorder.userImages) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetDataWidth(), 76);
        // Each friend has a texture of their own, so each is destroyed separately. It has to
        // happen while the engine is still up.
        DestroySingleObject(image);
    }
    GameCenter::ShowDefaultAchievementBanner(true);
    GameCenter::ReportProgress("new", 10.0);
    Settle();
    ASSERT_EQ(kit.reportedAchievements.size(), 1u);
    // The banner was asked for just above, but the older system wins.
    EXPECT_FALSE(kit.reportedAchievements[0].showsCompletionBanner);
    // The world is still running here, but later tests must find the default device again.
    Tarnwick::Platform::SetDeviceProfile(Tarnwick::Platform::DeviceProfile());
    ResetDeviceFacts();
}

TEST_F(GameCenterTest, TexturesMadeInCode) {
    // Checked before the world is made: without the texture class the result is null, not a crash.
    EXPECT_EQ(CreateGameCenterPlaceholderTexture(), nullptr); // no engine: no texture class
    EngineWorldOptions options;
    options.modules = {&TexturesModule()};
    EngineWorld world(options);
    ASSERT_TRUE(world.IsBooted());
    Texture2D* placeholder = CreateGameCenterPlaceholderTexture();
    ASSERT_NE(placeholder, nullptr);
    // An instance ID other than 0 shows that the texture is registered with the engine as an
    // object.
    EXPECT_NE(placeholder->GetInstanceID(), 0);
    EXPECT_EQ(placeholder->GetDataWidth(), 76);
    EXPECT_EQ(placeholder->GetDataHeight(), 76);
    EXPECT_EQ(placeholder->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_FALSE(placeholder->HasMipMap());
    struct Case {
        bool failed;
        int width, height, expectedWidth;
    };
    // A failed load gives the 76-pixel placeholder whatever size is passed. A load that worked
    // keeps its size, even 0 by 0, so an empty photo does not turn into the placeholder.
    for (const Case c : {Case{true, 0, 0, 76}, Case{false, 0, 0, 0}, Case{false, 30, 20, 30}}) {
        Texture2D* texture = GameCenterImageTexture(c.failed, c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), c.expectedWidth);
        DestroySingleObject(texture);
    }
    DestroySingleObject(placeholder);

    // The local player's photo: the host's player has none, so an empty texture after the
    // photo answer, and the completion one frame later.
    GetGameKit().localPlayer = {"me", "G:1", false};
    GameCenter::Authenticate();
    // Authenticate only starts the request; no image is stored before the framework has answered.
    EXPECT_EQ(GameCenter::StoredLocalUserImage(), nullptr);
    Settle();
    ASSERT_NE(GameCenter::StoredLocalUserImage(), nullptr);
    EXPECT_EQ(GameCenter::StoredLocalUserImage()->GetDataWidth(), 0);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AuthenticateCallbackWrapper 1"});
    // The stored image belongs to the engine world above, so it is destroyed before that world
    // ends with the test.
    DestroySingleObject(GameCenter::StoredLocalUserImage());
}

} // namespace
