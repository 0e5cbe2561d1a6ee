// The PvP battle orders one by one on the order host: their arguments, steps, targets, rules
// operation and result class; what an attack and an execution move between attacker and
// defender; when the defender is left alone (a bot, still in the tutorial, another player than
// the mission's opponent); the report mail; no second application of an outcome without PvP
// energy; and the attack predicted on the client's rules giving the host's attacker state.
#include "PvpBattleTestSupport.h"

#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/ManifestTypes.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
namespace MS = Model::State;

// Adds nothing to OrdersTest; each test builds its own Battle, and the looped ones build a new one
// per pass, so no energy, seed or queued patch carries over from one case to the next.
class PvpBattleOrderTest : public OrdersTest {};

// Must run before the finish order does. With an event in the attacker's state a finish also
// writes leaderboard entries; without one it writes none, as
// FinishingWithoutALeaderboardEventStillMailsAndPushes shows.
void SetLeaderboardEvent(World& world, const char* name) {
    auto event = ferrox::New<MS::Durables::Abstracts::LeaderboardEvent>();
    event->name = S(name);
    world.state->leaderboardEvent = event;
}

// Reads the mission's last outcome at the moment of the call, so call it after the attack or
// execution whose changes are wanted. A mission with no outcome yet must not be passed:
// lastOutcome is dereferenced unchecked.
ferrox::Ref<MS::Pvp::StateChanges> Side(const ferrox::Ref<PvpMissionState>& mission,
                                        WardogRole role) {
    return mission->lastOutcome->statChanges->get_Item(role);
}

// One row per battle order. The row is run twice, against the player "rival" and against a bot,
// and the bot's expectations are either a column of their own or derived from the player's.
struct PartCase {
    const char* order;
    // A factory rather than a ready order, because a bot's id is known only once the row's Battle
    // exists and FindBot has searched it.
    std::function<OrderRef(const std::string& defenderId)> make;
    const char* args;    // the "args" member, sent against "rival"
    bool directive;      // executed on the client too (directive), or only sent (PvP)
    const char* steps;   // against "rival"; against a bot the player step is left out
    const char* targets; // against "rival", with a leaderboard event running
    const char* botTargets;
    // "attack" and "execution" are checked on the mission itself; the other two names are looked
    // up as they stand in the attacker's rules log, so they must match the logged text.
    const char* operation; // what the rules did
    const char* result;
};

TEST_F(PvpBattleOrderTest, EachOrderItsArgsPathStepsTargetsOperationAndResult) {
    const PartCase cases[] = {
        {"PerformPvpAttackOrder", [](const std::string& id) { return OrderRef(Attack(id)); },
         R"({"defenderId":"rival","groupId":null})", false,
         "RequesterStateManifest,PlayerStateManifest",
         "UpdateMatchmakingScoreManifest,UpdateMatchmakingScoreManifest,ResponseManifest",
         "UpdateMatchmakingScoreManifest,ResponseManifest", "attack",
         "PerformPvpAttackOrderResponse"},
        {"PerformPvpExecutionOrder",
         [](const std::string& id) { return OrderRef(Execution(id, "sure")); },
         R"({"defenderId":"rival","executionId":"sure"})", false,
         "RequesterStateManifest,PlayerStateManifest", "ResponseManifest", "ResponseManifest",
         "execution", "PerformPvpExecutionOrderResponse"},
        {"FinishPvpMissionOrder", [](const std::string& id) { return OrderRef(Finish(id)); },
         R"({"defenderId":"rival"})", false, "RequesterStateManifest,PlayerStateManifest",
         "SetLeaderboardEntryManifest,SetLeaderboardEntryManifest,MailManifest,ResponseManifest,"
         "NotificationManifest",
         "SetLeaderboardEntryManifest,ResponseManifest", "finished",
         "FinishPvpMissionOrderResponse"},
        {"CancelPvpMissionOrder", [](const std::string& id) { return OrderRef(Cancel(id)); },
         R"({"defenderId":"rival"})", true,
         "RequesterStateManifest,RequesterStateManifest,PlayerStateManifest",
         "ResponseManifest,MailManifest", "ResponseManifest", "cancelled", "DirectiveResponse"},
    };
    for (const PartCase& c : cases) {
        for (bool bot : {false, true}) {
            SCOPED_TRACE(std::string(c.order) + (bot ? " against a bot" : " against a player"));
            Battle b;
            // The event is set on the attacker alone, yet a finish against "rival" is expected to
            // write two leaderboard entries and one against a bot a single entry.
            SetLeaderboardEvent(b.attacker, "lb_5");
            const std::string defenderId = bot ? b.FindBot() : "rival";
            ASSERT_FALSE(defenderId.empty());
            // The reference keeps the mission readable after the run. Finish and cancel clear it
            // from the attacker's state, while attack and execution write their outcome into this
            // same object.
            ferrox::Ref<PvpMissionState> mission = b.Start(defenderId);
            ASSERT_TRUE(mission);
            OrderRef order = c.make(defenderId);
            EXPECT_EQ(std::string(order->GetClass()->name), c.order);
            // The two casts must give opposite answers: an order is either a directive or a PvP
            // order, never both and never neither.
            EXPECT_EQ(dynamic_cast<DirectiveOrder*>(order.Get()) != nullptr, c.directive);
            EXPECT_EQ(dynamic_cast<PvPOrder*>(order.Get()) != nullptr, !c.directive);
            const std::string json = ToJsonText(order.Get());
            EXPECT_TRUE(PythonAcceptsJson(json)) << json;
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: "@type" has to be the first member of the JSON, not merely present.
            EXPECT_EQ(json.rfind(std::string(R"({"@type":")") + c.order + "\"", 0), 0u) << json;
            // The args column names "rival", so it cannot be compared when the order carries a
            // bot's id.
            if (!bot) {
                EXPECT_EQ(ArgsJson(json), c.args);
            }

            // An execution needs the opponent brought down first. This comes before the energy is
            // read, so the difference measured below belongs to the order's run alone.
            if (std::string(c.operation) == "execution")
                b.DownToThreshold();
            const std::int32_t energy = b.attacker.Cur(CoreStat::EPvP);
            Host::HostRun run = b.Run(order);
            std::string steps = c.steps;
            // Cuts the list at the last ",PlayerStateManifest", comma included. For the cancel
            // order "RequesterStateManifest,RequesterStateManifest,PlayerStateManifest" becomes
            // the two requester steps.
            if (bot)
                steps = steps.substr(0, steps.rfind(",PlayerStateManifest"));
            EXPECT_EQ(StepList(run), steps);
            EXPECT_TRUE(run.validated);
            // The lists are compared as text, so the order of the targets counts as well as their
            // number.
            EXPECT_EQ(TargetList(run), bot ? c.botTargets : c.targets);
            EXPECT_EQ(std::string(order->response->GetClass()->name), c.result);
            EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult,
                      Model::Terms::ValidationResult::Passed);

            const std::string operation = c.operation;
            if (operation == "attack") {
                EXPECT_TRUE(mission->lastOutcome);
                // An attack costs exactly one point of PvP energy, whoever wins it.
                EXPECT_EQ(b.attacker.Cur(CoreStat::EPvP), energy - 1);
            } else if (operation == "execution") {
                EXPECT_EQ(mission->executionsPerformed, 1);
                EXPECT_TRUE(mission->lastOutcome->isExecutionSuccess);
            } else {
                // Finish and cancel must reach the rules exactly once and leave the attacker
                // without a mission, which is what allows a new one to be started.
                EXPECT_EQ(b.attacker.log->Count(operation), 1);
                EXPECT_FALSE(b.attacker.state->pvpMission);
            }
            const std::string reply = ToJsonText(order->response.Get());
            EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
            EXPECT_EQ(reply.rfind(std::string(R"({"@type":")") + c.result + "\"", 0), 0u) << reply;
        }
    }
}

TEST_F(PvpBattleOrderTest, AnAttackMovesMoneyStatsAndExperienceBetweenBothPlayers) {
    Battle b;
    ferrox::Ref<PvpMissionState> mission = b.Start();
    // These baselines are plain numbers taken before the run, since the order changes both states
    // in place.
    const std::int32_t attackerMoney = b.attacker.Res(Resource::Money);
    const std::int32_t defenderMoney = b.defender.Res(Resource::Money);
    const std::int32_t attackerHp = b.attacker.Cur(CoreStat::HP);
    const std::int32_t defenderHp = b.defender.Cur(CoreStat::HP);
    const std::int32_t attackerXp = b.attacker.state->playerXpForAllTime;
    const std::int32_t defenderXp = b.defender.state->playerXpForAllTime;
    auto order = Attack("rival");
    Host::HostRun run = b.Run(order);
    // Both sides are fetched after the run, because the attack is what sets the outcome they are
    // read from.
    auto a = Side(mission, WardogRole::Attacker);
    auto d = Side(mission, WardogRole::Defender);
    ASSERT_NE(a->money, 0); // both hold 100 money: half of it moves
    // Money is only moved, never created. If the attacker wins, a->money is 50 and d->money is
    // -50, so the holdings of 100 each become 150 and 50; if the defender wins, the signs swap.
    EXPECT_EQ(a->money, -d->money);

    EXPECT_EQ(b.attacker.Res(Resource::Money), attackerMoney + a->money);
    EXPECT_EQ(b.defender.Res(Resource::Money), defenderMoney + d->money);
    EXPECT_EQ(b.attacker.Cur(CoreStat::HP), attackerHp + a->stats->get_Item(CoreStat::HP));
    EXPECT_EQ(b.defender.Cur(CoreStat::HP), defenderHp + d->stats->get_Item(CoreStat::HP));
    EXPECT_EQ(b.attacker.state->playerXpForAllTime, attackerXp + a->xp);
    EXPECT_EQ(b.defender.state->playerXpForAllTime, defenderXp + d->xp);

    // The attacker's three patches travel in the result, tagged as PvP gains.
    auto patches = order->Result<PvPResponse>()->statePatches;
    // The order is fixed, and the indexes 0 to 2 below depend on it. ASSERT stops the test here on
    // a mismatch, before a failed cast could be dereferenced.
    ASSERT_EQ(PatchClasses(patches), "ResourcePatch,CoreStatPatch,PlayerXpPatch");
    auto money = dynamic_cast<MS::ResourcePatch*>(patches->get_Item(0).Get());
    EXPECT_EQ(money->resources->get_Item(Resource::Money), a->money);
    EXPECT_EQ(U(money->source), "PVP");
    EXPECT_EQ(U(money->sourceType), "GAME");
    EXPECT_EQ(
        dynamic_cast<MS::CoreStatPatch*>(patches->get_Item(1).Get())->stats->get_Item(CoreStat::HP),
        a->stats->get_Item(CoreStat::HP));
    auto xp = dynamic_cast<MS::PlayerXpPatch*>(patches->get_Item(2).Get());
    EXPECT_EQ(xp->xp, a->xp);
    EXPECT_EQ(U(xp->source), "PVP");

    // The defender counts the fight and waits for a soft resync with its four patches.
    const bool defenderWon = mission->lastOutcome->winner == WardogRole::Defender;
    // A new defender starts with both counters at zero, so one fight must raise exactly one of
    // them.
    EXPECT_EQ(b.defender.state->pvpWins, defenderWon ? 1 : 0);
    EXPECT_EQ(b.defender.state->pvpLoses, defenderWon ? 0 : 1);
    // The two players learn of the attack by different routes: the attacker's patches come back in
    // the response, while the defender's are queued in the state and flagged for a resync.
    EXPECT_TRUE(b.defender.state->resyncRequired);
    auto queued = b.defender.state->softResyncPatches;
    ASSERT_EQ(PatchClasses(queued), "ResourcePatch,CoreStatPatch,PlayerXpPatch,PvpInfoPatch");
    auto info = dynamic_cast<MS::PvpInfoPatch*>(queued->get_Item(3).Get());
    EXPECT_EQ(info->type, MS::PvpInfoPatchType::PvpAttackPerformed);
    EXPECT_EQ(info->playerRole, WardogRole::Defender);
    EXPECT_EQ(info->winner, mission->lastOutcome->winner);
    // The info patch carries the defender's own change with its sign, so a lost fight shows as a
    // negative gain, such as -50.
    EXPECT_EQ(info->scGained, d->money);
    EXPECT_EQ(info->xpGained, d->xp);
    EXPECT_FALSE(b.attacker.state->resyncRequired);

    // Both matchmaking scores are the players' influence ranks now.
    EXPECT_EQ(LongOf(run.targets[0], "score"), b.attacker.rules->GetCurrentInfluenceRank());
    // The second target belongs to the defender. The score is read back from the PvP service,
    // which shows the target was also delivered, and is compared with the rank held after the
    // attack.
    EXPECT_EQ(TextOf(run.targets[1], "playerId"), "rival");
    EXPECT_EQ(b.pvp.matchmakingScores["rival"], b.defender.rules->GetCurrentInfluenceRank());
}

TEST_F(PvpBattleOrderTest, TheDefenderIsLeftAloneWhenItCannotBeRobbed) {
    // pastTutorial goes to the Battle's constructor, bot picks the opponent, and sentTo lets the
    // orders name someone other than the mission's opponent.
    struct AloneCase {
        const char* name;
        bool pastTutorial;
        bool bot;
        const char* sentTo; // "" = the mission's opponent
        const char* attackTargets;
    };
    const AloneCase cases[] = {
        {"a bot", true, true, "", "UpdateMatchmakingScoreManifest,ResponseManifest"},
        {"a player still in the tutorial", false, false, "",
         "UpdateMatchmakingScoreManifest,UpdateMatchmakingScoreManifest,ResponseManifest"},
        // The attack on him is refused (its loot would come from no one): no score is written.
        {"another player than the mission's opponent", true, false, "other", "ResponseManifest"},
    };
    for (const AloneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b(c.pastTutorial);
        Fighter other("Osprey");
        // The second player is registered in every case, so that orders naming "other" find a real
        // player to load and a wrongly robbed bystander would show up in the final comparison.
        b.pvp.AddPlayer(b.host, "other", other.rules, 1400);
        const std::string opponent = c.bot ? b.FindBot() : "rival";
        ferrox::Ref<PvpMissionState> mission = b.Start(opponent);
        // Tests the first character: an empty sentTo falls back to the opponent, and "other" is
        // used as it stands.
        const std::string sentTo = *c.sentTo ? c.sentTo : opponent;
        // Both snapshots are taken after the mission opens and compared once at the end, so they
        // cover the attack, the execution, the finish, the second start and the cancel together.
        const std::string defenderBefore = StateJson(b.defender);
        const std::string otherBefore = StateJson(other);
        const std::int32_t attackerMoney = b.attacker.Res(Resource::Money);

        const bool toOpponent = sentTo == opponent;
        auto attack = Attack(sentTo);
        EXPECT_EQ(TargetList(b.Run(attack)), c.attackTargets);
        if (toOpponent) { // the attacker's side is applied in full
            EXPECT_EQ(PatchClasses(attack->Result<PvPResponse>()->statePatches),
                      "ResourcePatch,CoreStatPatch,PlayerXpPatch");
            EXPECT_EQ(b.attacker.Res(Resource::Money),
                      attackerMoney + Side(mission, WardogRole::Attacker)->money);
        } else {
            // A refused attack still gets a response, with an empty patch list rather than none,
            // so the count can be read.
            EXPECT_FALSE(attack->response->validationPassed);
            EXPECT_EQ(attack->Result<PvPResponse>()->statePatches->Count(), 0);
            EXPECT_EQ(b.attacker.Res(Resource::Money), attackerMoney);
        }
        b.DownToThreshold();
        // Unlike the attack, an execution sent to "other" is not refused: it plays out on the open
        // mission and succeeds there, but the named player's state must stay untouched.
        b.Run(Execution(sentTo, "sure"));
        EXPECT_TRUE(mission->lastOutcome->isExecutionSuccess);
        auto finish = Finish(sentTo);
        EXPECT_EQ(TargetList(b.Run(finish)), "ResponseManifest"); // no mail, no push
        EXPECT_EQ(b.attacker.log->Count("finished"), 1);

        // The finish above closed the mission, so a second one is needed for the cancel to have
        // something to end.
        b.Start(opponent);
        auto cancel = Cancel(sentTo);
        EXPECT_EQ(TargetList(b.Run(cancel)), "ResponseManifest");
        // The cancel order corrects its own argument during the run: sent with "other", it holds
        // "rival" afterwards.
        EXPECT_EQ(U(cancel->args->defenderId), opponent); // the mission's opponent
        EXPECT_EQ(b.attacker.log->Count("cancelled"), 1);

        EXPECT_EQ(StateJson(b.defender), defenderBefore);
        EXPECT_EQ(StateJson(other), otherBefore);
        EXPECT_FALSE(b.attacker.state->softResyncPatches);
        // Of the three cases the tutorial player is the one that gets here. Being spared the
        // losses does not spare him the score update, which is a target of the order and not a
        // change to his state.
        if (!c.bot && toOpponent) { // the loaded player's score is written all the same
            EXPECT_EQ(b.pvp.matchmakingScores[sentTo],
                      (sentTo == "rival" ? b.defender : other).rules->GetCurrentInfluenceRank());
        }
        EXPECT_TRUE(b.pvp.mails.empty());
        EXPECT_TRUE(b.pvp.pushes.empty());
    }
}

TEST_F(PvpBattleOrderTest, AFailedExecutionHurtsTheDefenderWithoutCountingIt) {
    // "never" is a move that fails and "sure" one that succeeds, so both results are reached
    // without depending on the dice.
    for (const char* move : {"never", "sure"}) {
        SCOPED_TRACE(move);
        const bool success = std::string(move) == "sure";
        Battle b;
        ferrox::Ref<PvpMissionState> mission = b.Start();
        b.DownToThreshold();
        auto order = Execution("rival", move);
        b.Run(order);
        EXPECT_EQ(mission->lastOutcome->isExecutionSuccess, success);
        // An execution gives the attacker no patches, even when it succeeds; its effects are
        // queued for the defender.
        EXPECT_EQ(order->Result<PvPResponse>()->statePatches->Count(), 0);
        // The stat patch is queued either way, because a failed move still hurts. The info patch,
        // like the timesExecuted counter, comes with success alone.
        EXPECT_EQ(PatchClasses(b.defender.state->softResyncPatches),
                  success ? "CoreStatPatch,PvpInfoPatch" : "CoreStatPatch");
        EXPECT_EQ(b.defender.state->timesExecuted, success ? 1 : 0);
        // Starts at zero for the case where the outcome has no HP entry. The sum below starts from
        // 100, so DownToThreshold leaves the defender's own HP alone and the execution's change is
        // the one applied: -30 would leave 70.
        std::int32_t hpChange = 0;
        Side(mission, WardogRole::Defender)->stats->TryGetValue(CoreStat::HP, &hpChange);
        EXPECT_EQ(b.defender.Cur(CoreStat::HP), 100 + hpChange);
        if (success) {
            auto info = dynamic_cast<MS::PvpInfoPatch*>(
                b.defender.state->softResyncPatches->get_Item(1).Get());
            EXPECT_EQ(info->type, MS::PvpInfoPatchType::PvpExecutionPerformed);
            EXPECT_EQ(info->winner, WardogRole::Attacker);
            // An execution moves no money and no experience, so its info patch reports zero for
            // both, unlike the one an attack queues.
            EXPECT_EQ(info->scGained, 0);
            EXPECT_EQ(info->xpGained, 0);
        }
    }
}

TEST_F(PvpBattleOrderTest, ARetreatBeforeAnyAttackReportsADefeatWithNothingLost) {
    Battle b;
    b.Start();
    auto order = Cancel("rival");
    Host::HostRun run = b.Run(order);
    ASSERT_EQ(TargetList(run), "ResponseManifest,MailManifest");
    // The directive result: the attacker's own resource table.
    auto result = order->Result<DirectiveResponse>();
    // Compares pointers, not contents: the result refers to the attacker's live table, so a later
    // change to the state shows in the result too.
    EXPECT_EQ(result->resources.Get(), b.attacker.state->resources.Get());

    const Host::RecordedTarget& mail = run.targets[1];
    // The game server's mail travels as the defender's own mail (from the defender).
    EXPECT_EQ(TextOf(mail, "playerId"), "rival");
    EXPECT_EQ(TextOf(mail, "subject"), "PvP Battle Finished");
    // The parameter is stored as a general object, so the cast also checks its type; a wrong type
    // gives null and stops the test at the assertion.
    auto* recipients =
        dynamic_cast<::ManifestTypes::StringList*>(mail.parameters->get(S("recipients")).Get());
    ASSERT_TRUE(recipients);
    ASSERT_EQ(recipients->Count(), 1);
    EXPECT_EQ(U(recipients->get_Item(0)), "rival");
    // The expiry is counted from the attacker's game clock, not from the machine's time, which
    // keeps the expected date exact.
    EXPECT_EQ(mail.parameters->getAs<System::DateTime>(S("expireDate")),
              b.attacker.clock->now.AddDays(30));
    auto* report =
        dynamic_cast<Model::Mailing::PvPReportMail*>(mail.parameters->get(S("body")).Get());
    ASSERT_TRUE(report);
    // The mail carries the very object the order holds in mailDefender, not a copy.
    EXPECT_EQ(report, order->GetInfo().mailDefender.Get());
    EXPECT_TRUE(report->won);
    EXPECT_EQ(U(report->GetTitle()), "You were defeated");
    // The lookup expects a Money entry even though no attack was made: nothing lost is reported as
    // zero, not left out.
    EXPECT_EQ(report->resourcesLost->get_Item(Resource::Money), 0);
    EXPECT_EQ(report->influenceDelta, 0);
    EXPECT_EQ(U(report->attackerName), "Marten");
    EXPECT_EQ(U(report->senderAgent->id), "spy");
    EXPECT_EQ(report->trainintLevel, 2);
    auto* tags = dynamic_cast<::ManifestTypes::StringList*>(mail.parameters->get(S("tags")).Get());
    ASSERT_TRUE(tags);
    // The two tag lists are compared as JSON, hence by content and order.
    EXPECT_EQ(ToJsonText(tags), ToJsonText(report->GetTags().Get()));
    EXPECT_TRUE(PythonAcceptsJson(ToJsonText(report)));
    ASSERT_EQ(b.pvp.MailsTo("rival").size(), 1u);
    EXPECT_TRUE(b.pvp.pushes.empty());
}

TEST_F(PvpBattleOrderTest, FinishingWithoutALeaderboardEventStillMailsAndPushes) {
    Battle b;
    ferrox::Ref<PvpMissionState> mission = b.Start();
    b.Run(Attack("rival"));
    // Whoever won the single attack decides the expected title, so the test holds for either roll
    // of the dice.
    const bool attackerWon = mission->lastOutcome->winner == WardogRole::Attacker;
    auto order = Finish("rival");
    Host::HostRun run = b.Run(order);
    // Without an event the leaderboard entries drop out and the rest keeps its order. Here the
    // mail precedes the response, whereas a cancel sends the response first.
    EXPECT_EQ(TargetList(run), "MailManifest,ResponseManifest,NotificationManifest");
    EXPECT_TRUE(b.pvp.leaderboards.empty());
    // One stat patch without stat values, in the result and in the defender's push.
    auto patches = order->Result<PvPResponse>()->statePatches;
    ASSERT_EQ(PatchClasses(patches), "CoreStatPatch");
    EXPECT_EQ(dynamic_cast<MS::CoreStatPatch*>(patches->get_Item(0).Get())->stats->Count(), 0);
    // The count is asserted before element 0 is used below; exactly one push goes to the defender.
    ASSERT_EQ(b.pvp.PushesTo("rival").size(), 1u);
    auto* push =
        dynamic_cast<Model::Pushes::PvPFinishPush*>(b.pvp.PushesTo("rival")[0].notification.Get());
    ASSERT_TRUE(push);
    ASSERT_EQ(PatchClasses(push->statePatches), "CoreStatPatch");
    EXPECT_EQ(
        dynamic_cast<MS::CoreStatPatch*>(push->statePatches->get_Item(0).Get())->stats->Count(), 0);
    const std::string pushJson = ToJsonText(push);
    EXPECT_TRUE(PythonAcceptsJson(pushJson)) << pushJson;
    // Applying the push's patch is no stat change.
    const std::string before = StateJson(b.defender);
    // A patch without stat values must be accepted by the rules and change nothing, as the equal
    // JSON before and after shows.
    b.defender.rules->ApplyPatch(push->statePatches->get_Item(0));
    EXPECT_EQ(StateJson(b.defender), before);

    // The report reads the mission's total for the attacker; its title is the defender's view.
    auto mails = b.pvp.MailsTo("rival");
    ASSERT_EQ(mails.size(), 1u);
    auto* report = dynamic_cast<Model::Mailing::PvPReportMail*>(mails[0].body.Get());
    ASSERT_TRUE(report);
    // won follows the attacker's result while the title addresses the defender: when the attacker
    // wins, won is true and the title reads "You were defeated".
    EXPECT_EQ(report->won, attackerWon);
    EXPECT_EQ(U(report->GetTitle()), attackerWon ? "You were defeated" : "You were victorious");
    // Read from finalOutcome, the mission's total, and not from lastOutcome, which holds one
    // attack. The mission reference outlives the finish that removed it from the state.
    EXPECT_EQ(report->resourcesLost->get_Item(Resource::Money),
              mission->finalOutcome->statChanges->get_Item(WardogRole::Attacker)->money);
    EXPECT_EQ(report->influenceDelta,
              mission->finalOutcome->statChanges->get_Item(WardogRole::Attacker)
                  ->stats->get_Item(CoreStat::Influence));
    EXPECT_EQ(mails[0].expires, b.attacker.clock->now.AddDays(30));
}

TEST_F(PvpBattleOrderTest, WithoutAMissionFinishAndCancelDoNothingWhileAttacksAreRefused) {
    Battle b;
    const std::string attackerBefore = StateJson(b.attacker);
    auto finish = Finish("rival");
    // The order is still answered; the missing mission just removes the mail and the push from its
    // targets.
    EXPECT_EQ(TargetList(b.Run(finish)), "ResponseManifest");
    EXPECT_FALSE(finish->GetStates().mailDefender);
    auto cancel = Cancel("rival");
    EXPECT_EQ(TargetList(b.Run(cancel)), "ResponseManifest");
    EXPECT_FALSE(cancel->GetInfo().mailDefender);
    EXPECT_FALSE(cancel->Result<DirectiveResponse>()->resources); // nothing executed
    // Counts cannot be negative, so a sum of zero proves that neither operation reached the rules.
    EXPECT_EQ(b.attacker.log->Count("finished") + b.attacker.log->Count("cancelled"), 0);
    EXPECT_TRUE(b.pvp.mails.empty());
    EXPECT_TRUE(b.pvp.pushes.empty());

    // An attack or execution without a mission, or with a move the reference data does not
    // hold, is refused before the rules run: the host does not fail.
    const auto refused = [&](const ferrox::Ref<ClientKit::Orders::Order>& order) {
        Host::HostRun run;
        // The run is assigned inside the lambda so that it can be inspected afterwards; an empty
        // message means the host raised no error.
        EXPECT_EQ(MessageOf([&] { run = b.Run(order); }), "");
        EXPECT_FALSE(run.validated);
        return order->Result<PvPResponse>()->validationResult;
    };
    EXPECT_EQ(refused(Attack("rival")), Model::Terms::ValidationResult::InvalidArgs);
    EXPECT_EQ(refused(Execution("rival", "sure")), Model::Terms::ValidationResult::InvalidArgs);
    // Checked before the mission is started, since starting one changes the attacker's state.
    EXPECT_EQ(StateJson(b.attacker), attackerBefore);
    // With a mission open, the unknown move "nope" is the remaining reason for the refusal.
    b.Start();
    EXPECT_EQ(refused(Execution("rival", "nope")), Model::Terms::ValidationResult::InvalidArgs);
}

TEST_F(PvpBattleOrderTest, AnAllianceContributionWritesBothFundsBoards) {
    // 25 is a real contribution; 0 is the edge case in which neither board may be written.
    for (std::int32_t funds : {25, 0}) {
        SCOPED_TRACE(funds);
        Battle b;
        AllianceWorld alliance;
        alliance.A().name = S("Owls");
        b.Start();
        auto order = Attack("rival");
        // The alliance and the contributed funds are handed to the order before it runs, because
        // its targets are built from them.
        order->SetRequesterAlliance(alliance.alliance, S("a-1"), funds);
        Host::HostRun run = b.Run(order);
        if (funds == 0) {
            EXPECT_EQ(TargetList(run), "UpdateMatchmakingScoreManifest,"
                                       "UpdateMatchmakingScoreManifest,ResponseManifest");
            continue;
        }
        ASSERT_EQ(TargetList(run), "UpdateMatchmakingScoreManifest,UpdateMatchmakingScoreManifest,"
                                   "ApplyDeltaToLeaderboardEntryManifest,"
                                   "ApplyDeltaToLeaderboardEntryManifest,ResponseManifest");
        // Targets 0 and 1 are the matchmaking scores, so the boards are 2 and 3. The flag passed
        // for the name is true for target 2 and false for target 3.
        for (int i : {2, 3}) {
            EXPECT_EQ(TextOf(run.targets[i], "playerId"), "me");
            EXPECT_EQ(LongOf(run.targets[i], "delta"), 25);
            EXPECT_EQ(TextOf(run.targets[i], "leaderboard"),
                      U(alliance.alliance->GetLeaderboardNameFunds(i == 2)));
        }
        // Makes sure the flag really selects two boards; with equal names the loop above would
        // pass while one board got both deltas.
        EXPECT_NE(TextOf(run.targets[2], "leaderboard"), TextOf(run.targets[3], "leaderboard"));
        // The board starts empty for this Battle, so 25 means the delta was applied once.
        EXPECT_EQ(b.pvp.leaderboards[TextOf(run.targets[2], "leaderboard")]["me"], 25);
    }
}

// Without PvP energy the rules play nothing. The attack and execution then apply nothing to
// either player and return no patches: the mission's earlier outcome (or the blank one the
// rules leave before any attack) is never applied again.
TEST_F(PvpBattleOrderTest, WithoutPvpEnergyNothingIsAppliedAgain) {
    for (bool afterAnAttack : {true, false}) {
        SCOPED_TRACE(afterAnAttack ? "after an attack" : "before any attack");
        Battle b;
        b.Start();
        if (afterAnAttack)
            b.Run(Attack("rival"));
        // Emptied after the optional first attack, which needs energy itself, and before the
        // snapshots, so that this edit is not taken for a change made by the orders.
        b.attacker.state->curStats->set_Item(CoreStat::EPvP, 0);
        const std::string attackerBefore = StateJson(b.attacker);
        const std::string defenderBefore = StateJson(b.defender);
        // Kept apart from the snapshot because the attacker's whole state is compared in one of
        // the two cases only, while the seed must hold in both.
        const std::int32_t seed = b.attacker.state->seed;

        auto attack = Attack("rival");
        b.Run(attack);
        EXPECT_EQ(attack->Result<PvPResponse>()->statePatches->Count(), 0);
        EXPECT_EQ(b.attacker.state->seed, seed); // no dice rolled
        auto execution = Execution("rival", "sure");
        b.Run(execution);
        EXPECT_EQ(execution->Result<PvPResponse>()->statePatches->Count(), 0);
        // The mission stays open and the move is not counted, although "sure" would succeed with
        // energy.
        EXPECT_EQ(b.attacker.state->pvpMission->executionsPerformed, 0);

        EXPECT_EQ(StateJson(b.defender), defenderBefore);
        if (afterAnAttack) { // before any attack the rules leave a blank outcome in the mission
            EXPECT_EQ(StateJson(b.attacker), attackerBefore);
        }
        // The counter holds the one fight from the first attack, or none; the powerless attack
        // must not count as a win or a loss.
        EXPECT_EQ(b.attacker.state->pvpWins + b.attacker.state->pvpLoses, afterAnAttack ? 1 : 0);
    }
}

// The client predicts an attack with the play rules (attack, then the attacker's money, stats
// and experience); the host runs the order. Both attackers end in the same state and seeds.
TEST_F(PvpBattleOrderTest, AnAttackPredictedOnTheClientMatchesTheHost) {
    Battle b;
    Fighter local("Marten");
    // The seeds and results can agree only if both attackers start alike, so the local fighter
    // gets the values the Battle gives its own.
    local.state->curStats->set_Item(CoreStat::Influence, 0); // as the battle's attacker
    local.state->matchmakingRating = 0;
    Fighter localDefender("Kestrel");
    ferrox::Ref<PvpMissionState> hostMission = b.Start();
    local.rules->StartPvpMission(localDefender.rules.Get(), nullptr);
    ferrox::Ref<PvpMissionState> localMission = local.rules->GetActivePvpMission();
    // Starting through the rules, without the order, leaves these two fields to be set by hand so
    // that the local mission equals the host's.
    localMission->opponentId = S("rival");
    localMission->defenderInfluenceRank = 0;
    // The mission goes through JSON and back, so the prediction runs on a parsed copy; a field
    // lost on the way would show in the comparison below.
    local.state->pvpMission = Model::Rules::Tests::FromJson<PvpMissionState>(
        ToJsonText(localMission.Get()), local.reference.Get());
    // The parsed copy is a new object. Without this line the attacks would change the old mission,
    // which the state no longer holds.
    localMission = local.state->pvpMission;
    // An assertion, since differing start states would make each later mismatch meaningless.
    ASSERT_EQ(StateJson(local), StateJson(b.attacker));

    // Both sides carry their state from one attack to the next, so a small drift in a seed or a
    // rounding would surface in a later pass.
    for (int attack = 0; attack < 4; ++attack) {
        SCOPED_TRACE(attack);
        local.rules->PerformPvpAttack(localMission, nullptr);
        auto a = Side(localMission, WardogRole::Attacker);
        // The outcome is applied in the order of the host's patches: money, then stats, then
        // experience. The map holds the one resource an attack moves.
        auto money = Model::Rules::ResourceMap::Element::New();
        money->set_Item(Resource::Money, a->money);
        local.rules->ApplyResourceChanges(money, {}, {});
        local.rules->ApplyStatChanges(a->stats);
        local.rules->GrantPlayerXP(a->xp, true, {});

        b.Run(Attack("rival"));
        // The seeds are compared on their own first, so a different number of dice rolls is
        // reported directly instead of being buried in the full state.
        EXPECT_EQ(b.attacker.state->seed, local.state->seed);
        EXPECT_EQ(b.attacker.state->seedServerOnly, local.state->seedServerOnly);
        EXPECT_EQ(ToJsonText(hostMission->lastOutcome.Get()),
                  ToJsonText(localMission->lastOutcome.Get()));
        // The whole state is compared after each attack, mission included, so the first pass that
        // differs is the one named in the trace.
        EXPECT_EQ(StateJson(b.attacker), StateJson(local));
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
