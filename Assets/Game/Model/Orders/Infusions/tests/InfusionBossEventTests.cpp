// A whole boss event on the order host: p1 creates a personal boss and hits it, shares it with
// his alliance, p2 finds and joins it, the two fight it stage by stage until it falls, the log
// and leaderboard and the counters are read, and both collect their rewards.
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "InfusionOrdersTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Infusions::InfusionRules;

// Hits the first standing target of the current stage with one attempt; answers the order.
ferrox::Ref<PerformInfusionOrder> HitOnce(BossOrdersWorld& w, bool second,
                                          const ferrox::Ref<SI::InfusionState>& state,
                                          HostRun* run) {
    AllianceWorld& player = second ? w.p2 : w.p1;
    // Refilled before each hit, because one player may have to hit many times in a row of up to
    // 400 turns.
    BossOrdersWorld::Refill(player);
    const std::string id = U(InfusionRules::GetFullBossId(state.Get()));
    std::int32_t target = 0;
    // Reads the target's points from the store, where a missing counter counts as 0, meaning
    // fallen. With points 0 and 35 for targets 0 and 1 the scan stops at 1. It ends at target 2
    // without asking for more, so a beaten boss still yields a valid index.
    while (w.store.Get(id + "_targetPoints_" + std::to_string(target)).value_or("0") == "0" &&
           target < 2)
        ++target;
    auto order = PerformInfusionOrder::New(state, nullptr, 1, target, 1);
    *run = second ? w.Run2(order) : w.Run1(order);
    return order;
}

// One world carries through the whole test, and each section builds on the last: the id, the
// states boss1 and boss2 and the count of log lines made early on are checked against to the end.
TEST_F(InfusionOrdersTest, AWholeBossEventOnTheHost) {
    BossOrdersWorld w;
    // p1 creates a personal boss and hits it twice.
    auto personal = w.CreatePersonal("rich");
    ASSERT_TRUE(personal);
    // Kept from before the share, since both the full boss id and the shared state must still
    // carry this time afterwards.
    const std::int64_t created = personal->shareTime;
    // Two attempts at target 0 in a single order, which is why the local log holds two lines.
    HostRun run = w.Run1(PerformInfusionOrder::New(personal, nullptr, 2, 0, 1));
    auto local = w.p1.player.rules->GetInfusionLocalState(w.Boss(w.p1, "rich").Get());
    ASSERT_EQ(local->log->Count(), 2);
    const std::string personalLine = U(local->log->get_Item(0));
    const std::int32_t p1Points =
        w.p1.player.rules->GetActiveInfusion(personal.Get())->causedDamagePoints;
    // Guards the leaderboard check below: with zero points it could not tell a carried-over score
    // from an empty one.
    ASSERT_GT(p1Points, 0);

    // p1 shares it with his alliance.
    auto share = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
    run = w.Run1(share);
    // Spelled out by hand instead of asking InfusionRules, so a change to the id's format fails
    // here.
    const std::string id =
        "abc_#playerId_p1_#shareTime_" + std::to_string(created) + "_#infRefId_rich";
    auto shared = share->Result<Model::Infusions::ShareInfusionOrderResponse>();
    ASSERT_TRUE(shared->wasShared);
    EXPECT_EQ(U(share->FullBossId()), id);
    EXPECT_EQ(shared->sharedState->scope, InfusionScope::Alliance);
    EXPECT_EQ(U(shared->sharedState->allianceId), "abc");
    EXPECT_EQ(shared->sharedState->shareTime, created);
    EXPECT_EQ(shared->personalInfusions->Count(), 0);
    // The exact order counts: the share's own targets first, the response last.
    ASSERT_EQ(Manifests(run),
              (std::vector<std::string>{"UpdateCustomMatchmakingScoreManifest",
                                        "JoinBroadcastManifest", "SetLeaderboardEntryManifest",
                                        "CreateBossOperationLogManifest", "ResponseManifest"}));
    ASSERT_EQ(w.bosses.tables["#allianceBosses_abc"].size(), 1u);
    EXPECT_EQ(w.bosses.tables["#allianceBosses_abc"][0].participator, id);
    EXPECT_EQ(w.bosses.tables["#allianceBosses_abc"][0].score, 1); // the entry's reqLevel
    EXPECT_EQ(w.bosses.leaderboards[id]["p1"], p1Points);
    // Lifetime plus cool-down in milliseconds, 4,200,000 for this entry.
    EXPECT_EQ(w.bosses.logExpirations[id], (3600 + 600) * 1000);
    ASSERT_EQ(w.bosses.operationLogs[id].size(), 2u);
    EXPECT_EQ(w.bosses.operationLogs[id][0], "p1" + personalLine); // sharer's id first
    EXPECT_EQ(w.bosses.broadcastGroups[id], std::vector<std::string>{"p1"});
    // The counters moved into the store under the full boss id.
    EXPECT_EQ(Value(w.store, id + "_participantsCount"), "1");
    EXPECT_EQ(Value(w.store, id + "_currentStage"), "0");
    // A result of 0 from rfind with start 0 means the text begins with that word; the time that
    // follows is left unchecked.
    EXPECT_EQ(Value(w.store, id + "_state").rfind("timeStarted", 0), 0u);
    // Sharing it again finds no personal record: refused.
    auto again = ShareInfusionOrder::New(personal, InfusionScope::Public);
    EXPECT_EQ(Manifests(w.Run1(again)), std::vector<std::string>{"ResponseManifest"});
    EXPECT_FALSE(again->response->validationPassed);

    // p2 finds and joins it.
    auto find = FindBossOrder::New();
    w.Run2(find);
    auto found = find->Result<Model::Infusions::FindBossOrderResponse>()->allianceInfusionInfo;
    ASSERT_EQ(found->Count(), 1);
    ferrox::Ref<SI::InfusionState> boss2 = found->get_Item(0)->state;
    // Only the sharer counts so far; p2 has seen the event but not joined it.
    EXPECT_EQ(found->get_Item(0)->participants, 1);
    auto join = JoinInfusionOrder::New(boss2);
    run = w.Run2(join);
    ASSERT_TRUE(join->Result<Model::Infusions::JoinInfusionOrderResponse>()->wasJoined);
    EXPECT_EQ(Value(w.store, id + "_participantsCount"), "2");
    EXPECT_EQ(w.bosses.broadcastGroups[id], (std::vector<std::string>{"p1", "p2"}));
    // Joining enters p2 on the leaderboard at once, with no damage yet.
    EXPECT_EQ(w.bosses.leaderboards[id]["p2"], 0);
    ASSERT_EQ(w.bosses.pushes.size(), 1u);
    // Finding again: p2 takes part now, nothing to offer.
    auto findAgain = FindBossOrder::New();
    w.Run2(findAgain);
    EXPECT_EQ(
        findAgain->Result<Model::Infusions::FindBossOrderResponse>()->allianceInfusionInfo->Count(),
        0);

    // The two fight it stage by stage until it falls.
    ferrox::Ref<SI::InfusionState> boss1 = shared->sharedState;
    std::vector<std::string> stages;
    bool defeated = false;
    // Starts at the two lines carried over from the personal log, so the check in the loop proves
    // that each hit adds exactly one line.
    std::size_t logLines = w.bosses.operationLogs[id].size();
    // The limit of 400 keeps a boss that never falls from hanging the test; the assertion after
    // the loop then fails.
    for (int i = 0; i < 400 && !defeated; ++i) {
        // The players take turns, p1 on even i and p2 on odd i, each with the state from his own
        // response.
        const bool second = i % 2 == 1;
        auto order = HitOnce(w, second, second ? boss2 : boss1, &run);
        auto result = order->Result<Model::Infusions::PerformInfusionOrderResponse>();
        ASSERT_TRUE(result->wasHit);
        ASSERT_EQ(result->outcomeList->Count(), 1) << "hit " << i;
        auto outcome = result->outcomeList->get_Item(0);
        const std::string stage = Value(w.store, id + "_currentStage");
        // Noted only when it changes, and read after the hit. A skipped stage or a step back would
        // therefore show up in the final comparison with 0, 1.
        if (stages.empty() || stages.back() != stage)
            stages.push_back(stage);
        // Also secures the indexes used next: targets[1] is the leaderboard entry and targets[2]
        // the log line.
        ASSERT_EQ(Manifests(run),
                  (std::vector<std::string>{"BroadcastNotificationManifest",
                                            "SetLeaderboardEntryManifest", "LogBossActionManifest",
                                            "ResponseManifest"}));
        // The log line has to open with the id of the player who made this hit.
        EXPECT_EQ(StringParam(run.targets[2], "value").rfind(second ? "p2_" : "p1_", 0), 0u);
        // The leaderboard receives the player's points as the response reports them, the same
        // number the push carries as its score.
        EXPECT_EQ(run.targets[1].parameters->getAs<std::int64_t>(S("score")), result->points);
        EXPECT_EQ(w.bosses.operationLogs[id].size(), ++logLines);
        defeated = outcome->defeated;
        auto* push = dynamic_cast<Model::Infusions::Pushes::BossProgressPush*>(
            w.bosses.pushes.back().notification.Get());
        ASSERT_TRUE(push);
        EXPECT_EQ(w.bosses.pushes.back().groupId, id);
        EXPECT_EQ(U(push->playerId), second ? "p2" : "p1");
        EXPECT_EQ(push->score, result->points);
        EXPECT_EQ(push->isDefeated, outcome->defeated);
        EXPECT_EQ(push->outcomeList->Count(), 1);
        // The push must name the stage as it stands after the hit, the same value the store now
        // holds.
        EXPECT_EQ(std::to_string(push->curStage), Value(w.store, id + "_currentStage"));
        if (defeated) {
            // The falling hit alone is checked for a kill duration of 0 or more. The store starts
            // fresh for this test, so this first kill also sets the best time for the entry.
            EXPECT_GT(outcome->killDurationMS, -1);
            EXPECT_EQ(Value(w.store, "infusionBestTime_rich"),
                      std::to_string(outcome->killDurationMS));
            // The state counter, which began with timeStarted after the share, now begins with
            // timeBeaten.
            EXPECT_EQ(Value(w.store, id + "_state").rfind("timeBeaten", 0), 0u);
        }
    }
    ASSERT_TRUE(defeated);
    EXPECT_EQ(stages, (std::vector<std::string>{"0", "1"}));

    // Hits after the fall make no outcome: they are refused and only the response goes out.
    auto late = HitOnce(w, true, boss2, &run);
    EXPECT_EQ(late->Result<Model::Infusions::PerformInfusionOrderResponse>()->outcomeList->Count(),
              0);
    EXPECT_FALSE(run.response->validationPassed);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});

    // Log and leaderboard, counters.
    auto logOrder = RequestInfusionLogAndLeaderboardOrder::New(boss2);
    w.Run2(logOrder);
    auto log = logOrder->Result<RequestInfusionLogAndLeaderboardOrderResponse>();
    // The answer holds at most 50 lines: 30 logged lines would all come back, 120 would come back
    // as 50.
    EXPECT_EQ(log->operationLog->Count(),
              std::min<std::int32_t>(50, static_cast<std::int32_t>(logLines)));
    ASSERT_EQ(log->leaderboard->Count(), 2);
    auto dynamics = RequestInfusionDynamicsOrder::New(boss2);
    w.Run2(dynamics);
    auto dict = dynamics->Result<Model::Infusions::RequestInfusionDynamicsOrderResponse>()->dict;
    // The dictionary's keys are the bare counter names, without the full boss id that precedes
    // them in the store.
    EXPECT_EQ(U(dict->get_Item(S("participantsCount"))), "2");
    EXPECT_EQ(U(dict->get_Item(S("state"))).rfind("timeBeaten", 0), 0u);

    // Fetching keeps the beaten boss within its cool-down.
    auto fetch = FetchActiveBossesOrder::New();
    w.Run1(fetch);
    auto infos =
        fetch->Result<Model::Infusions::FetchActiveBossesOrderResponse>()->activeInfusionInfo;
    ASSERT_EQ(infos->Count(), 1);
    // A beaten boss reports -1 as its start time, as its state no longer holds one.
    EXPECT_EQ(infos->get_Item(0)->timeStartedMS, -1);
    EXPECT_EQ(infos->get_Item(0)->participants, 2);

    // Both collect their reward by their damage points.
    for (bool second : {false, true}) {
        AllianceWorld& player = second ? w.p2 : w.p1;
        auto& state = second ? boss2 : boss1;
        const std::int32_t points =
            player.player.rules->GetActiveInfusion(state.Get())->causedDamagePoints;
        std::int32_t expected = 0;
        // Picks the highest key strictly below the points: 501 points give 500, exactly 500 give
        // 100, and 100 or fewer give 0.
        for (std::int32_t key : {100, 500, 1000})
            if (key < points)
                expected = key;
        auto reward = RewardInfusionOrder::New(state);
        second ? w.Run2(reward) : w.Run1(reward);
        EXPECT_EQ(reward->CachedScore(), expected) << (second ? "p2" : "p1");
        // The mark is kept per player, so it is read from the rules of the one who collected.
        EXPECT_TRUE(player.player.rules->GetActiveInfusion(state.Get())->wasRewardCollected);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
