// Whole PvP missions on the order host with its PvP processors: the opponent search finds the
// rival among bots, the mission starts, attacks and an execution change both players, the
// finish writes both leaderboard scores, mails the defender its report and pushes it; a second
// mission is cancelled by retreat with the same report and no push. The retreat also runs on the
// client's executor, where no defender is loaded.
#include "PvpBattleTestSupport.h"

#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
namespace MS = Model::State;

class PvpMissionHostTest : public OrdersTest {};

TEST_F(PvpMissionHostTest, AWholeMissionChangesBothPlayersAndReachesTheDefender) {
    Battle b;
    auto event = ferrox::New<MS::Durables::Abstracts::LeaderboardEvent>();
    event->name = S("lb_5");
    b.attacker.state->leaderboardEvent = event;

    // The search: the rival (in range) first, topped up with bots whose state is never loaded.
    auto find = FindPvpOpponentOrder::New();
    find->args->count = 3;
    EXPECT_EQ(StepList(b.Run(find)), "RequesterStateManifest,MatchmakerManifest");
    auto opponents = find->Result<FindPvpOpponentOrderResponse>()->opponents;
    ASSERT_EQ(opponents->Count(), 3);
    EXPECT_EQ(U(opponents->get_Item(0)->id), "rival");
    EXPECT_EQ(U(opponents->get_Item(0)->name), "Kestrel");
    EXPECT_TRUE(StartPvpMissionOrder::IsBot(opponents->get_Item(1)->id));

    ferrox::Ref<PvpMissionState> mission = b.Start("rival");
    ASSERT_TRUE(mission);
    EXPECT_EQ(U(mission->opponentId), "rival");

    const std::int32_t attackerMoney = b.attacker.Res(Resource::Money);
    const std::int32_t defenderMoney = b.defender.Res(Resource::Money);
    std::int32_t attackerGain = 0, defenderGain = 0, defenderFights = 0;
    for (int i = 0; i < 2; ++i) {
        auto attack = Attack("rival");
        b.Run(attack);
        auto changes = mission->lastOutcome->statChanges;
        attackerGain += changes->get_Item(WardogRole::Attacker)->money;
        defenderGain += changes->get_Item(WardogRole::Defender)->money;
        ++defenderFights;
        EXPECT_EQ(attack->Result<PvPResponse>()->statePatches->Count(), 3);
    }
    b.DownToThreshold(); // the attacks brought the rival down
    b.Run(Execution("rival", "sure"));
    EXPECT_TRUE(mission->lastOutcome->isExecutionSuccess);
    EXPECT_EQ(b.attacker.Res(Resource::Money), attackerMoney + attackerGain);
    EXPECT_EQ(b.defender.Res(Resource::Money), defenderMoney + defenderGain);
    EXPECT_EQ(b.defender.state->pvpWins + b.defender.state->pvpLoses, defenderFights);
    EXPECT_EQ(b.defender.state->timesExecuted, 1);
    EXPECT_TRUE(b.defender.state->resyncRequired);
    EXPECT_EQ(b.defender.state->softResyncPatches->Count(), 4 * 2 + 2);
    const bool won = mission->lastOutcome->winner == WardogRole::Attacker;

    auto finish = Finish("rival");
    Host::HostRun run = b.Run(finish);
    EXPECT_EQ(TargetList(run),
              "SetLeaderboardEntryManifest,SetLeaderboardEntryManifest,MailManifest,"
              "ResponseManifest,NotificationManifest");
    EXPECT_FALSE(b.attacker.state->pvpMission);
    EXPECT_EQ(b.attacker.log->Count("finished"), 1);

    // Leaderboard scores and matchmaking scores: both players' influence ranks now.
    EXPECT_EQ(b.pvp.leaderboards["lb_5"]["me"], b.attacker.rules->GetCurrentInfluenceRank());
    EXPECT_EQ(b.pvp.leaderboards["lb_5"]["rival"], b.defender.rules->GetCurrentInfluenceRank());
    EXPECT_EQ(b.pvp.leaderboards["lb_5"].size(), 2u);
    EXPECT_EQ(b.pvp.matchmakingScores["me"], b.attacker.rules->GetCurrentInfluenceRank());
    EXPECT_EQ(b.pvp.matchmakingScores["rival"], b.defender.rules->GetCurrentInfluenceRank());

    // The defender's report mail and push.
    auto mails = b.pvp.MailsTo("rival");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].sender, "rival"); // the game's own mail: from the defender
    EXPECT_EQ(mails[0].subject, "PvP Battle Finished");
    EXPECT_EQ(mails[0].expires, b.attacker.clock->now.AddDays(30));
    auto* report = dynamic_cast<Model::Mailing::PvPReportMail*>(mails[0].body.Get());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->won, won);
    EXPECT_EQ(U(report->attackerName), "Marten");
    EXPECT_EQ(report->resourcesLost->get_Item(Resource::Money), attackerGain);
    EXPECT_EQ(b.pvp.MailsTo("me").size(), 0u);
    auto pushes = b.pvp.PushesTo("rival");
    ASSERT_EQ(pushes.size(), 1u);
    auto* push = dynamic_cast<Model::Pushes::PvPFinishPush*>(pushes[0].notification.Get());
    ASSERT_TRUE(push);
    EXPECT_EQ(U(push->playerId), "rival");
    const std::string finishReply = ToJsonText(finish->response.Get());
    EXPECT_TRUE(PythonAcceptsJson(finishReply)) << finishReply;

    // A second mission, cancelled by retreat after one attack: the report again, no push.
    ferrox::Ref<PvpMissionState> second = b.Start("rival");
    b.Run(Attack("rival"));
    const std::int32_t lost =
        second->finalOutcome->statChanges->get_Item(WardogRole::Attacker)->money;
    auto cancel = Cancel("rival");
    EXPECT_EQ(TargetList(b.Run(cancel)), "ResponseManifest,MailManifest");
    EXPECT_FALSE(b.attacker.state->pvpMission);
    EXPECT_EQ(b.attacker.log->Count("cancelled"), 1);
    mails = b.pvp.MailsTo("rival");
    ASSERT_EQ(mails.size(), 2u);
    auto* retreat = dynamic_cast<Model::Mailing::PvPReportMail*>(mails[1].body.Get());
    ASSERT_TRUE(retreat);
    EXPECT_EQ(retreat->resourcesLost->get_Item(Resource::Money), lost);
    EXPECT_EQ(b.pvp.PushesTo("rival").size(), 1u);
    EXPECT_EQ(b.defender.state->softResyncPatches->Count(), 4 * 3 + 2);
    const std::string cancelReply = ToJsonText(cancel->response.Get());
    EXPECT_TRUE(PythonAcceptsJson(cancelReply)) << cancelReply;
}

TEST_F(PvpMissionHostTest, TheRetreatAlsoRunsOnTheClient) {
    Client client(kPvpRecords);
    Fighter defender("Kestrel");
    client.world.rules->StartPvpMission(defender.rules.Get(), nullptr);
    client.world.state->pvpMission->opponentId = S("rival");
    auto order = Cancel("rival");
    // Written before execution, as the directive path sends it.
    const std::string json = ToJsonText(order.Get());
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;
    EXPECT_NE(json.find(R"("response":null)"), std::string::npos) << json;
    const std::string defenderBefore = StateJson(defender);

    client.Run(order);
    EXPECT_FALSE(client.world.state->pvpMission);
    auto result = order->Result<DirectiveResponse>();
    EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
    // The client loads no defender: the report is built but goes nowhere.
    EXPECT_FALSE(order->GetInfo().defenderRules);
    EXPECT_TRUE(order->GetInfo().mailDefender);
    EXPECT_EQ(StateJson(defender), defenderBefore);
    EXPECT_TRUE(PythonAcceptsJson(ToJsonText(order->response.Get())));
}

// The server makes up bots for the opponents it does not find, so the count is bounded.
TEST_F(PvpMissionHostTest, AnOpponentCountOutOfRangeIsRefused) {
    for (std::int32_t count : {-1, 101, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(count);
        Battle b;
        const std::string before = StateJson(b.attacker);
        auto find = FindPvpOpponentOrder::New();
        find->args->count = count;
        Host::HostRun run = b.Run(find);
        EXPECT_FALSE(run.validated);
        EXPECT_EQ(find->Result<ValidatedResponse>()->validationResult,
                  Model::Terms::ValidationResult::InvalidArgs);
        EXPECT_EQ(StateJson(b.attacker), before);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
