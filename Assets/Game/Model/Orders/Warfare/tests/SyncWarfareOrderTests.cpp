// The war synchronisation order on the host: a war of two alliances over several syncs across
// debug slot boundaries (waiting, launch with the opponent search and both bastions' starting
// counters, a second sync in the same slot, a packet that wipes out the opponent, the early
// decision, the close and the reward, the next launch), a reward booked only to the XP boards,
// the retry without the soft lock, the alliance without a time grid, the leaderboard entries
// kept, corrected or moved on a change of league or season, and its refusal.
#include "WarfareOrdersTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Rules::Tests::At;
using Model::Warfare::AllianceWarResult;
using Model::Warfare::TimeGrid;

std::string Fixed(int deal) {
    const std::string d = std::to_string(deal);
    return R"(aw_stat_random_roll="1" aw_damage_min=")" + d + R"(" aw_damage_max=")" + d +
           R"(" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0")"
           R"( aw_crit_chance="0" aw_unalerted_player_damage_coef="1")"
           R"( aw_unalerted_player_counter_coef="1")";
}

ferrox::Ref<SyncWarfareOrderResponse> Reply(const HostRun& run) {
    return ferrox::Ref<SyncWarfareOrderResponse>(
        dynamic_cast<SyncWarfareOrderResponse*>(run.response.Get()));
}

std::vector<std::string> Lines(const ferrox::Ref<SyncWarfareOrder>& order) {
    std::vector<std::string> lines;
    for (const auto& line : *order->logger->GetLogEntries())
        lines.push_back(U(line));
    return lines;
}

bool Logged(const ferrox::Ref<SyncWarfareOrder>& order, const std::string& start) {
    for (const auto& line : Lines(order))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

std::size_t Searches(OrderHost& host) {
    return static_cast<std::size_t>(
        std::count_if(host.Operations().begin(), host.Operations().end(),
                      [](const auto& op) { return op.id == "findOpponent"; }));
}

// p1 on abc's roster: only a member synchronises his alliance's war.
struct MemberHost : WarHost {
    MemberHost() {
        W().A().GetState()->roster->Add(
            Model::Alliances::Tests::Ally("p1", Model::Alliances::Terms::AllyRank::Member));
    }
};

// Two alliances in the debug grid: p1 (keycard) in abc's str_1, e1 (keycard) in xyz's str_4.
struct DebugWar : WarHost {
    explicit DebugWar(const std::string& attributes = "") : WarHost(Fixed(1000) + attributes) {
        W().Post(false, "p1", "str_1", true);
        W().Post(true, "e1", "str_4", true);
        W().A().GetState()->roster->Add(
            Model::Alliances::Tests::Ally("p1", Model::Alliances::Terms::AllyRank::Leader));
        W().A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                                TimeGrid::Debug_Mode);
        W().O().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                                TimeGrid::Debug_Mode);
        host->ScriptOpponent("abc", {S("xyz"), ferrox::ObjectRef(W().O().GetState().Get()), false});
    }
    void At(int hour, int minute, int second) {
        W().world.player.clock->now = Model::Rules::Tests::At(2026, 3, 1, hour, minute, second);
    }
    HostRun Sync(ferrox::Ref<SyncWarfareOrder>* made = nullptr) {
        auto order = SyncWarfareOrder::New(S("abc"));
        if (made)
            *made = order;
        return Run(order);
    }
};

TEST_F(WarfareOrdersTest, AWarOfTwoAlliancesRunsOverSeveralSyncs) {
    DebugWar h;
    // Waiting: no slot runs at 11:59; the next check is the 12:00 slot's start.
    h.At(11, 59, 0);
    HostRun run = h.Sync();
    ASSERT_TRUE(run.validated);
    auto reply = Reply(run);
    ASSERT_TRUE(reply->warState);
    EXPECT_TRUE(reply->nextCheckTimeSet);
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 0, 0));
    EXPECT_FALSE(reply->newWarStarted);
    EXPECT_EQ(Searches(*h.host), 0u);

    // Launch in the 12:00-12:02 slot: opponent found, both bastions' counters written.
    h.At(12, 0, 30);
    ferrox::Ref<SyncWarfareOrder> launch;
    run = h.Sync(&launch);
    reply = Reply(run);
    EXPECT_EQ(Searches(*h.host), 1u);
    EXPECT_EQ(U(h.host->Operations().back().parameters->getAs<ferrox::StringRef>(S("timeslot"))),
              "timeslot_debug");
    EXPECT_EQ(
        U(h.host->Operations().back().parameters->getAs<ferrox::StringRef>(S("myAllianceId"))),
        "abc");
    ASSERT_TRUE(reply->warState);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::Pending);
    EXPECT_EQ(U(reply->warState->opponentId), "xyz");
    EXPECT_TRUE(reply->newWarStarted);
    EXPECT_FALSE(reply->newWarStarter);
    EXPECT_EQ(reply->numAwWars, 1);
    EXPECT_GT(reply->thirdEnergy, 0);
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 2, 0));
    ASSERT_TRUE(h.store.Get("abc_playersLive"));
    EXPECT_EQ(*h.store.Get("abc_playersLive"), "1");
    ASSERT_TRUE(h.store.Get("xyz_playersLive"));
    EXPECT_EQ(*h.store.Get("xyz_playersLive"), "1");
    EXPECT_TRUE(h.store.Get("xyz_e1_hp"));
    EXPECT_TRUE(Logged(launch, "[SyncWarfareOrder] ShouldStartNewWar=true"));
    EXPECT_TRUE(Logged(launch, "[SyncWarfareOrder] opponentId=xyz"));
    EXPECT_TRUE(Logged(launch, "[SyncWarfareOrder] nextCheckTime="));

    // A second sync in the same slot neither searches again nor counts p1 again.
    h.At(12, 1, 0);
    reply = Reply(h.Sync());
    EXPECT_EQ(Searches(*h.host), 1u);
    EXPECT_FALSE(reply->newWarStarted);
    EXPECT_EQ(reply->numAwWars, 1);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::Pending);

    // p1 wipes out xyz; the next sync decides the war early and re-scores the alliance.
    HostRun hit = h.Run(PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 5));
    ASSERT_TRUE(hit.validated);
    EXPECT_EQ(*h.store.Get("xyz_playersLive"), "0");
    h.At(12, 1, 20);
    run = h.Sync();
    reply = Reply(run);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::Finished);
    ASSERT_TRUE(reply->warResult);
    // The battle is over though the slot runs: the next check is the next slot's start.
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 4, 0));
    auto names = TargetNames(run);
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "UpdateAWMatchmakingScoreManifest"),
              names.end());
    EXPECT_EQ(names.back(), "ResponseManifest");

    // The decided war's reward is p1's at once, with its contribution leaderboards (two for
    // the funds and two for the XP it brings); later syncs grant it no more.
    ASSERT_TRUE(reply->reward);
    EXPECT_TRUE(reply->reward->victory);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ApplyDeltaToLeaderboardEntryManifest"),
              (reply->reward->cf > 0 ? 2 : 0) + (reply->reward->classXP > 0 ? 2 : 0));
    h.At(12, 3, 0);
    reply = Reply(h.Sync());
    EXPECT_FALSE(reply->reward);
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 4, 0));

    // The next slot launches a new war with a new search and counts p1 again.
    h.At(12, 4, 30);
    reply = Reply(h.Sync());
    EXPECT_EQ(Searches(*h.host), 2u);
    EXPECT_TRUE(reply->newWarStarted);
    EXPECT_EQ(reply->numAwWars, 2);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::Pending);
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 6, 0));
}

// A reward without funds (cf 0) and with 30 class XP books only the two XP contribution
// leaderboards, each by 30.
TEST_F(WarfareOrdersTest, ARewardWithoutFundsBooksOnlyTheXPLeaderboards) {
    DebugWar h(R"( aw_ally_war_win_classXP="30" aw_ally_cf_win="0" aw_ally_CF_per_war_point="0")");
    h.At(12, 0, 30);
    ASSERT_TRUE(Reply(h.Sync())->newWarStarted);
    ASSERT_TRUE(h.Run(PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 5)).validated);
    h.At(12, 1, 20);
    HostRun run = h.Sync();
    auto reply = Reply(run);
    ASSERT_TRUE(reply->reward);
    EXPECT_EQ(reply->reward->cf, 0);
    EXPECT_EQ(reply->reward->classXP, 30);
    std::vector<std::pair<std::string, std::string>> deltas;
    for (std::size_t i = 0; i < run.targets.size(); ++i)
        if (run.targets[i].manifest == "ApplyDeltaToLeaderboardEntryManifest")
            deltas.emplace_back(Param(run, i, "leaderboard"), Param(run, i, "delta"));
    ASSERT_EQ(deltas.size(), 2u);
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(deltas[0].first, "XPNoDonations")) << deltas[0].first;
    EXPECT_TRUE(endsWith(deltas[1].first, "XP") && !endsWith(deltas[1].first, "NoDonations"))
        << deltas[1].first;
    EXPECT_EQ(deltas[0].second, "30");
    EXPECT_EQ(deltas[1].second, "30");
}

TEST_F(WarfareOrdersTest, SyncWithoutAnOpponentRecordsNoOpponent) {
    DebugWar h;
    h.host->ScriptOpponent("abc", {});
    h.At(12, 0, 30);
    ferrox::Ref<SyncWarfareOrder> order;
    auto reply = Reply(h.Sync(&order));
    ASSERT_TRUE(reply->warState);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::NoOpponent);
    EXPECT_FALSE(reply->warState->opponentId);
    EXPECT_EQ(reply->warState->opponentBattleRank, 0);
    EXPECT_FALSE(h.store.Get("abc_playersLive"));
    // The battle is over at once: the next check is the next slot's start.
    EXPECT_EQ(reply->nextCheckTime, At(2026, 3, 1, 12, 4, 0));
}

TEST_F(WarfareOrdersTest, SyncWithoutTheSoftLockAsksAgainOneToFiveSecondsLater) {
    DebugWar h;
    h.host->Alliance("abc")->lockHeldElsewhere = true;
    h.At(12, 0, 30);
    const std::int32_t seed = h.W().Player().GetPlayState()->seedServerOnly;
    auto reply = Reply(h.Sync());
    EXPECT_TRUE(reply->nextCheckTimeSet);
    EXPECT_FALSE(reply->warState);
    EXPECT_EQ(reply->numAwWars, 0);
    const auto delay = (reply->nextCheckTime - At(2026, 3, 1, 12, 0, 30)).TotalMilliseconds();
    EXPECT_GE(delay, 1000);
    EXPECT_LE(delay, 5000);
    EXPECT_EQ(h.W().Player().GetPlayState()->seedServerOnly, seed + 1);
    EXPECT_EQ(Searches(*h.host), 0u);
}

TEST_F(WarfareOrdersTest, SyncWithoutATimeGridOnlySyncsSeasons) {
    MemberHost h;
    h.W().A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                              TimeGrid::None);
    auto order = SyncWarfareOrder::New(S("abc"));
    HostRun run = h.Run(order);
    ASSERT_TRUE(run.validated);
    auto reply = Reply(run);
    EXPECT_FALSE(reply->warState);
    EXPECT_FALSE(reply->nextCheckTimeSet);
    EXPECT_FALSE(Logged(order, "[SyncWarfareOrder] nextCheckTime="));
    EXPECT_EQ(run.steps,
              (std::vector<std::string>{"RequesterStateManifest", "MyAllianceStateManifest",
                                        "AllyStateManifest"}));
}

// The war leaderboard entry of an unchanged season and league is corrected by a delta; without
// an entry it is removed from the previous name and entered with the full battle points.
TEST_F(WarfareOrdersTest, SyncKeepsTheSeasonLeaderboardEntries) {
    for (bool entered : {false, true}) {
        MemberHost h;
        h.W().A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                                  TimeGrid::None);
        if (entered) {
            auto entry = ferrox::New<ClientKit::Leaderboards::GroupLeaderboardEntry>();
            entry->score = 5;
            entry->rank = 2;
            h.host->ScriptGroupLeaderboardEntry("s1_bronze_AW_V3", "abc", entry);
            h.host->ScriptGroupLeaderboardEntry("s1_VILL_V3", "abc", entry);
        }
        auto order = SyncWarfareOrder::New(S("abc"));
        HostRun run = h.Run(order);
        if (entered) {
            EXPECT_EQ(TargetNames(run),
                      (std::vector<std::string>{"ApplyDeltaToLeaderboardEntryManifest",
                                                "ResponseManifest"}));
            EXPECT_EQ(Param(run, 0, "leaderboard"), "s1_bronze_AW_V3");
            EXPECT_EQ(Param(run, 0, "delta"), "-5");
            EXPECT_EQ(Param(run, 0, "groupId"), "abc");
            EXPECT_TRUE(Logged(
                order, "[SyncWarfareOrder] awLeaderboardGroupEntry: s1_bronze_AW_V3, 2 (5)"));
        } else {
            EXPECT_EQ(TargetNames(run), (std::vector<std::string>{"RemoveLeaderboardEntryManifest",
                                                                  "SetLeaderboardEntryManifest",
                                                                  "RemoveLeaderboardEntryManifest",
                                                                  "SetLeaderboardEntryManifest",
                                                                  "ResponseManifest"}));
            EXPECT_EQ(Param(run, 1, "leaderboard"), "s1_bronze_AW_V3");
            EXPECT_EQ(Param(run, 1, "score"), "0");
            EXPECT_EQ(Param(run, 3, "leaderboard"), "s1_VILL_V3");
            EXPECT_TRUE(Logged(
                order, "[SyncWarfareOrder] villainsLeaderboardGroupEntry: s1_VILL_V3, null"));
        }
        EXPECT_TRUE(Logged(order, "[SyncWarfareOrder] MyAllianceStateManifest: abc softLock=true"));
    }
}

// With both entries on the boards: a change of league moves the war entry to the new league's
// board with the full battle points; a change of season moves both entries to the new season's
// boards and tells the alliance's channel.
TEST_F(WarfareOrdersTest, ASeasonOrLeagueChangeMovesTheLeaderboardEntries) {
    struct Case {
        const char* what;
        int battlePoints;
        int day; // of March 2026; the first season ends on the 10th
        std::vector<std::string> targets;
        std::vector<std::pair<std::size_t, std::pair<const char*, std::string>>> params;
    };
    const std::vector<Case> cases = {
        {"league changed",
         150,
         1,
         {"RemoveLeaderboardEntryManifest", "SetLeaderboardEntryManifest", "ResponseManifest"},
         {{0, {"leaderboard", "s1_bronze_AW_V3"}},
          {1, {"leaderboard", "s1_silver_AW_V3"}},
          {1, {"score", "150"}}}},
        {"season changed",
         150,
         11,
         {"RemoveLeaderboardEntryManifest", "SetLeaderboardEntryManifest",
          "RemoveLeaderboardEntryManifest", "SetLeaderboardEntryManifest",
          "BroadcastNotificationManifest", "ResponseManifest"},
         {{0, {"leaderboard", "s1_bronze_AW_V3"}},
          {1, {"leaderboard", "s2_bronze_AW_V3"}},
          {1, {"score", "0"}},
          {2, {"leaderboard", "s1_VILL_V3"}},
          {3, {"leaderboard", "s2_VILL_V3"}},
          {4, {"groupId", "AllianceNotifications@abc"}}}},
    };
    for (const Case& c : cases) {
        MemberHost h;
        h.W().A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                                  TimeGrid::None);
        h.W().A().GetState()->allianceSeasonState->battlePoints = c.battlePoints;
        h.W().world.player.clock->now = At(2026, 3, c.day, 12, 0, 0);
        auto entry = ferrox::New<ClientKit::Leaderboards::GroupLeaderboardEntry>();
        entry->score = c.battlePoints;
        entry->rank = 4;
        h.host->ScriptGroupLeaderboardEntry("s1_bronze_AW_V3", "abc", entry);
        h.host->ScriptGroupLeaderboardEntry("s1_VILL_V3", "abc", entry);
        HostRun run = h.Run(SyncWarfareOrder::New(S("abc")));
        ASSERT_TRUE(run.validated) << c.what;
        EXPECT_EQ(TargetNames(run), c.targets) << c.what;
        for (const auto& [target, param] : c.params)
            EXPECT_EQ(Param(run, target, param.first), param.second) << c.what << ": " << target;
    }
}

TEST_F(WarfareOrdersTest, SyncOfAnUnknownAllianceIsRefused) {
    WarHost h;
    HostRun run = h.Run(SyncWarfareOrder::New(S("nope")));
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(Code(CodeOf(run.response)), Code(ValidationResult::AllianceDoesNotExist));
    EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
