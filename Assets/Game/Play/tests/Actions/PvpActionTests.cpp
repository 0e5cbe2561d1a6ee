// The facade's PvP actions on the real rules, executor and operations queue: the set-up actions
// as a table (order, Args, routing), the attack's outcome applied through the rules before its
// order goes, the mission start's reply, matchmaking, and the offline refusals that leave the
// player's state as it was.
#include "ActionsTestSupport.h"

#include "ClientKit/Operations/EmptyOperation.h"
#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

namespace O = Model::Orders;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::State::Pvp::PvpMissionState;
using Model::State::Pvp::PvpOpponent;
using Model::State::Pvp::PvpOpponentState;
using Model::State::Pvp::PvpType;
using Model::State::Pvp::WardogRole;

// Agents "spy" and "ace", executions "sure" (100 %) and "never" (0 %), the prize "loot".
const char* kPvp = R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" rate_OFF="2" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="ace" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="PlayerClassRef" id="cls"/>
    <r refClass="LocationRef" id="loc"/>
    <r refClass="BotGameRef" id="b0" playerId="p0" rank="0" influence="1" agentIds="spy:4"/>
    <r refClass="RewardRef" id="loot" rewardHC="2"/>
    <r refClass="PvpExecutionRef" id="sure" baseSuccessRate="100" rewardId="loot" bonusRewardId="loot" bonusRewardChance="0" successRateGainChance="100"/>
    <r refClass="PvpExecutionRef" id="never" baseSuccessRate="0" rewardId="loot" successRateGainChance="100"/>)";

// Adds nothing to the order tests' fixture; it gives the tests below a suite name of their own.
class PvpActionTest : public Orders::Tests::OrdersTest {};

// A running mission of the world's player against a second player, the opponent "rival-7".
ferrox::Ref<PvpMissionState> StartMission(ActionsWorld& w) {
    // The second player is needed only for the start and goes away with this function; the mission
    // is read back from the state of w. The rules are called directly, so the facade sends nothing
    // for it.
    Model::Rules::Tests::World defender(kPvp);
    w.W().rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = w.W().state->pvpMission;
    // Set by hand so that the orders' Args have a known defenderId to look for.
    mission->opponentId = S("rival-7");
    return mission;
}

// The name comes without its namespace, which is how the expectations below spell it.
std::string ClassOf(const SentOrder& sent) {
    return sent.order->GetClass()->name;
}

using Orders::Tests::MessageOf;

// Runs six actions online and offline, twelve fresh worlds in all. Online, one order must be made
// and its command queued; offline, nothing may be sent or queued. The local effect is checked in
// both modes for the energy and the retreat.
TEST_F(PvpActionTest, SetUpActionsGoThePlainWay) {
    struct Case {
        const char* name;
        std::function<void(ActionsWorld&, const ferrox::Ref<PvpMissionState>&)> act;
        const char* order;
        // Fragments searched for anywhere in the JSON text of Args; an empty list, as for the
        // deploy case, leaves only the order's class to be checked.
        std::vector<const char*> args;
    };
    const std::vector<Case> cases = {
        {"assign",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>&) {
             auto agent = w.W().AddAgent("spy");
             // The order names the agent by its passport, so this 7 is the agentId expected below,
             // and the 2 passed to the facade is the slotId.
             agent->passport = 7;
             w.facade->AssignAgentToPvpMission(agent, 2);
         },
         "AssignAgentToSlotOrder",
         {"\"agentId\":7", "\"slotId\":2"}},
        {"gear",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m) {
             w.facade->EquipGearToPvpMission(m, S("knife"));
         },
         "AssignPvpGearOrder",
         {"\"gearId\":\"knife\""}},
        {"exchange",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m) {
             w.facade->ExchangePvpSlots(m, WardogRole::Defender, 1, 3);
         },
         "ExchangePvpSlotsOrder",
         {"\"slot1\":1", "\"slot2\":3"}},
        {"deploy",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m) {
             w.facade->DeployPvpAgents(m);
         },
         "DeployPvpAgentsOrder",
         {}},
        {"energy",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>&) { w.facade->GainPvpEnergy(3); },
         "GainPvpEnergyOrder",
         {"\"amount\":3"}},
        {"retreat",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m) {
             w.facade->RetreatFromPvpMission(m);
         },
         "CancelPvpMissionOrder",
         {"\"defenderId\":\"rival-7\""}},
    };
    for (const Case& c : cases)
        for (bool offline : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (offline ? " offline" : " online"));
            ActionsWorld w(offline, kPvp);
            auto mission = StartMission(w);
            // Pinned after the mission has started, so the energy case has a known base whatever
            // the start did to the stat: 10 + 3 gives the 13 checked below.
            w.W().state->curStats->set_Item(CoreStat::EPvP, 10);
            c.act(w, mission);
            if (offline) {
                EXPECT_TRUE(w.sent.empty());
                EXPECT_EQ(w.Queued(), 0);
            } else {
                ASSERT_EQ(w.sent.size(), 1u);
                EXPECT_EQ(w.Queued(), 1);
                // Compared by identity: the queue must hold the very command that was recorded,
                // not a second one made from the same order.
                EXPECT_EQ(w.QueuedAt(0).Get(), w.sent[0].command.Get());
                EXPECT_EQ(ClassOf(w.sent[0]), c.order);
                for (const char* arg : c.args) {
                    EXPECT_NE(ArgsOf(w.sent[0]).find(arg), std::string::npos) << ArgsOf(w.sent[0]);
                }
            }
            // Run locally in both cases (the energy is the one visible effect); online the command
            // was made before the local run.
            if (std::string(c.name) == "energy") {
                EXPECT_EQ(w.W().Cur(CoreStat::EPvP), 13);
                if (!offline) {
                    // The recorded text has EPvP at 10 and the current state has it at 13, so the
                    // two differ. Had the rules run before the command was made, they would be
                    // equal.
                    EXPECT_NE(w.sent[0].stateJson, w.StateJson());
                }
            }
            if (std::string(c.name) == "retreat") {
                // The retreat clears the mission from the state in both modes, online without
                // waiting for a reply.
                EXPECT_FALSE(w.W().state->pvpMission);
            }
        }
}

// Covers two kinds of refusal. A null mission makes the retreat and the finish return quietly,
// while a null agent, a null mission for the attack and a null execution throw a ScriptException.
TEST_F(PvpActionTest, AMissingMissionOrAgentIsRefusedBeforeAnythingIsSent) {
    ActionsWorld w(false, kPvp);
    w.facade->RetreatFromPvpMission(nullptr);
    w.facade->FinishPvpMission(nullptr);
    EXPECT_THROW(w.facade->AssignAgentToPvpMission(nullptr, 1), ferrox::ScriptException);
    EXPECT_THROW(w.facade->PerformPvpAttack(nullptr), ferrox::ScriptException);
    // A real mission is passed here so that the missing execution is what gets refused.
    auto mission = StartMission(w);
    EXPECT_THROW(w.facade->PerformPvpExecution(mission, nullptr), ferrox::ScriptException);
    EXPECT_TRUE(w.sent.empty());
    EXPECT_EQ(w.Queued(), 0);
}

// Predicts the attack by playing it in a second world, then checks that the facade brings the
// first world to the same result and makes its order only afterwards. Three seeds vary the
// outcome's input.
TEST_F(PvpActionTest, TheAttackAppliesTheAttackersOutcomeBeforeItsOrderGoes) {
    for (int seed : {0, 31, 999}) {
        SCOPED_TRACE(seed);
        ActionsWorld w(false, kPvp);
        auto mission = StartMission(w);
        mission->defenderLevel = 1;
        w.W().state->seed = seed;
        // What the same attack does on a copy of the rules alone.
        ActionsWorld reference(true, kPvp);
        auto expected = StartMission(reference);
        expected->defenderLevel = 1;
        // The seed and the defender level must match those of w, or the two attacks could play out
        // differently and the prediction would be worthless.
        reference.W().state->seed = seed;
        // Goes to the rules and not through the facade, because this world is offline and an
        // offline facade refuses the attack.
        reference.W().rules->PerformPvpAttack(expected, nullptr);
        auto changes = expected->lastOutcome->statChanges->get_Item(WardogRole::Attacker);

        // Plain copies of the values before the attack, since the state is changed in place.
        const int money = w.W().Res(Resource::Money);
        const int hp = w.W().Cur(CoreStat::HP);
        const int xp = w.W().state->playerXpForAllTime;
        w.facade->PerformPvpAttack(mission);

        ASSERT_TRUE(mission->lastOutcome);
        EXPECT_EQ(w.W().Res(Resource::Money), money + changes->money);
        // Health stops at zero: with 50 HP and a change of -80 the expected value is 0, not -30.
        EXPECT_EQ(w.W().Cur(CoreStat::HP),
                  std::max(0, hp + changes->stats->get_Item(CoreStat::HP)));
        // Compares two booleans, so it checks that experience grew exactly when the outcome grants
        // some, not by how much.
        EXPECT_EQ(w.W().state->playerXpForAllTime > xp, changes->xp > 0);
        ASSERT_EQ(w.sent.size(), 1u);
        EXPECT_EQ(ClassOf(w.sent[0]), "PerformPvpAttackOrder");
        EXPECT_NE(ArgsOf(w.sent[0]).find("\"defenderId\":\"rival-7\""), std::string::npos);
        // The command was made after every local change.
        EXPECT_EQ(w.sent[0].stateJson, w.StateJson());
        EXPECT_EQ(w.Queued(), 1);
    }
}

// Without PvP energy the rules play nothing and leave the earlier outcome: the prediction must
// not apply it a second time (the server applies nothing either), yet the order still goes.
TEST_F(PvpActionTest, WithoutPvpEnergyTheEarlierOutcomeIsNotAppliedAgain) {
    ActionsWorld w(false, kPvp);
    auto mission = StartMission(w);
    mission->defenderLevel = 1;
    w.facade->PerformPvpAttack(mission);
    // Without an outcome from the first attack there would be nothing that could be applied twice,
    // and the rest of the test would prove nothing.
    ASSERT_TRUE(mission->lastOutcome);
    // Consumes exactly what is left, so the energy is zero whatever the first attack cost.
    w.W().rules->ConsumeStat(CoreStat::EPvP, w.W().Cur(CoreStat::EPvP));
    ASSERT_EQ(w.W().Cur(CoreStat::EPvP), 0);

    const int money = w.W().Res(Resource::Money);
    const int hp = w.W().Cur(CoreStat::HP);
    const int xp = w.W().state->playerXpForAllTime;
    w.facade->PerformPvpAttack(mission);

    EXPECT_EQ(w.W().Res(Resource::Money), money);
    EXPECT_EQ(w.W().Cur(CoreStat::HP), hp);
    EXPECT_EQ(w.W().state->playerXpForAllTime, xp);
    // Both attacks sent an order; index 1 is the one made without energy.
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(ClassOf(w.sent[1]), "PerformPvpAttackOrder");
}

// The two actions order their steps differently, and the state recorded with each command shows
// it: it differs from the final state when the send came first and equals it when the local run
// came first.
TEST_F(PvpActionTest, TheExecutionSendsFirstAndTheFinishAppliesFirst) {
    ActionsWorld w(false, kPvp);
    auto mission = StartMission(w);
    const int hc = w.W().Res(Resource::HC);
    w.facade->PerformPvpExecution(mission,
                                  w.W().Get<Model::Reference::Pvp::PvpExecutionRef>("sure"));
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(ClassOf(w.sent[0]), "PerformPvpExecutionOrder");
    EXPECT_NE(ArgsOf(w.sent[0]).find("\"executionId\":\"sure\""), std::string::npos);
    // The execution "sure" has a success rate of 100 and pays "loot", worth 2 HC. Its bonus is a
    // second "loot", but the chance of 0 keeps it out, so the gain is 2 and not 4.
    EXPECT_EQ(w.W().Res(Resource::HC), hc + 2);
    EXPECT_NE(w.sent[0].stateJson, w.StateJson()); // the execution ran after the send

    w.facade->FinishPvpMission(mission);
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(ClassOf(w.sent[1]), "FinishPvpMissionOrder");
    EXPECT_FALSE(w.W().state->pvpMission);
    EXPECT_EQ(w.sent[1].stateJson, w.StateJson()); // the finish ran before the send
    // The timer raises no ticks, so the execution's command is still in the queue when the finish
    // adds its own.
    EXPECT_EQ(w.Queued(), 2);
}

// Runs the attack, the execution, the finish and the start in offline worlds. Each must throw the
// same refusal and leave the state, the outcome, the sent orders and the queue untouched.
TEST_F(PvpActionTest, OfflineTheBackendOnlyPvpActionsRefuseAndChangeNothing) {
    const std::string refusal =
        "InvalidOperationException: You should not execute PvP Orders in offline simulation mode";
    struct Case {
        const char* name;
        // The int counts calls that came back normally; only the start case raises it, and the
        // others ignore it.
        std::function<void(ActionsWorld&, const ferrox::Ref<PvpMissionState>&, int&)> act;
    };
    const std::vector<Case> cases = {
        {"attack", [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m,
                      int&) { w.facade->PerformPvpAttack(m); }},
        {"execution",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m, int&) {
             w.facade->PerformPvpExecution(
                 m, w.W().Get<Model::Reference::Pvp::PvpExecutionRef>("sure"));
         }},
        {"finish", [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>& m,
                      int&) { w.facade->FinishPvpMission(m); }},
        {"start",
         [](ActionsWorld& w, const ferrox::Ref<PvpMissionState>&, int& calls) {
             auto opponent = ferrox::New<PvpOpponent>();
             opponent->id = S("rival-7");
             auto opponentState = ferrox::New<PvpOpponentState>();
             // Two checks guard this call: the callback fails the test if it ever runs, and the
             // increment after it is reached only if no exception was thrown.
             w.facade->StartPvpMission(
                 PvpType::SOLO, opponent, opponentState,
                 PvpMissionStarted::Bind(ferrox::Ref<System::Object>(w.events.Get()),
                                         [](System::Object*, ferrox::Ref<PvpMissionState>) {
                                             ADD_FAILURE() << "no mission offline";
                                         }));
             ++calls;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionsWorld w(true, kPvp);
        auto mission = StartMission(w);
        // Taken after StartMission, so the running mission is part of the baseline, and a finish
        // that cleared it would show up as a difference.
        const std::string before = w.StateJson();
        int calls = 0;
        // The whole text is compared, exception class and message, so a refusal for another reason
        // fails the test too.
        EXPECT_EQ(MessageOf([&] { c.act(w, mission, calls); }), refusal);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(w.StateJson(), before);
        EXPECT_FALSE(mission->lastOutcome);
        EXPECT_TRUE(w.sent.empty());
        EXPECT_EQ(w.Queued(), 0);
    }
}

// What the matchmaking events and the caller received.
struct Matchmaking {
    int started = 0;
    std::vector<std::string> failed;
    int answers = 0;
    // Kept as a plain object: the online part compares it by identity, and the offline part casts
    // it back to count its elements.
    ferrox::Ref<System::Object> lastList;
};
// The lambdas given to Static capture nothing, so they reach the running test's record through
// this pointer. It must be set before a handler made by Listen or Record runs.
Matchmaking* g_Matchmaking = nullptr;

void Listen(ActionsWorld& w) {
    // Assigned, not added, so it replaces whatever handler the event held.
    w.events->OnPvpMatchmakingStarted =
        Services::Analytics::GameEventTypes::None::Static([] { ++g_Matchmaking->started; });
    w.events->OnPvpMatchmakingFailed = Services::Analytics::GameEventTypes::OnText::Static(
        [](ferrox::StringRef reason) { g_Matchmaking->failed.push_back(U(reason)); });
}

ferrox::Ref<PvpOpponentsFound> Record() {
    return PvpOpponentsFound::Static([](PlayOrdersTypes::OpponentList list) {
        ++g_Matchmaking->answers;
        g_Matchmaking->lastList = ferrox::Ref<System::Object>(list.Get());
    });
}

// Walks through three endings online, namely opponents found, an empty answer and no reply, and
// then the offline answer. Listen counts what the events report and Record what the caller hears,
// which shows that a failed search reports "SERVER" without calling the caller back.
TEST_F(PvpActionTest, MatchmakingHandsOnTheOpponentsAndReportsWhyNoneCame) {
    Matchmaking seen;
    g_Matchmaking = &seen;
    {
        ActionsWorld w(false, kPvp);
        Listen(w);
        ferrox::Ref<System::Object> operation = w.facade->FindPvpOpponents(5, Record());
        EXPECT_EQ(seen.started, 1);
        ASSERT_EQ(w.sent.size(), 1u);
        // The caller gets the command itself as the operation.
        EXPECT_EQ(operation.Get(), w.sent[0].command.Get());
        EXPECT_EQ(ClassOf(w.sent[0]), "FindPvpOpponentOrder");
        EXPECT_NE(ArgsOf(w.sent[0]).find("\"count\":5"), std::string::npos);
        // Two opponents: stored and handed on.
        auto found = O::FindPvpOpponentOrderResponse::New();
        found->opponents = PlayOrdersTypes::OpponentList::Element::New();
        for (const char* id : {"a-1", "a-2"}) {
            auto opponent = ferrox::New<PvpOpponent>();
            opponent->id = S(id);
            found->opponents->Add(opponent);
        }
        // The index counts the orders sent in this world: 0 is this search, 1 the one answered
        // with an empty list and 2 the one that fails.
        w.Answer(0, found);
        EXPECT_EQ(seen.answers, 1);
        ASSERT_TRUE(w.W().state->pvpOpponents);
        EXPECT_EQ(w.W().state->pvpOpponents->Count(), 2);
        // The reply travelled as JSON text, so the opponents are new objects and are recognised by
        // their ids.
        EXPECT_EQ(U(w.W().state->pvpOpponents->get_Item(1)->id), "a-2");
        // The caller receives the same list object that the state holds, so a caller that edits
        // the list edits the state too.
        EXPECT_EQ(seen.lastList.Get(), w.W().state->pvpOpponents.Get());
        EXPECT_TRUE(seen.failed.empty());
        // An empty answer: "NOT_FOUND", still stored and still handed on.
        w.facade->FindPvpOpponents(5, Record());
        auto none = O::FindPvpOpponentOrderResponse::New();
        none->opponents = PlayOrdersTypes::OpponentList::Element::New();
        w.Answer(1, none);
        EXPECT_EQ(seen.failed, std::vector<std::string>{"NOT_FOUND"});
        EXPECT_EQ(seen.answers, 2);
        EXPECT_EQ(w.W().state->pvpOpponents->Count(), 0);
        // The command ends without a reply: "SERVER", the caller hears nothing.
        w.facade->FindPvpOpponents(5, Record());
        w.Fail(2);
        EXPECT_EQ(seen.failed, (std::vector<std::string>{"NOT_FOUND", "SERVER"}));
        EXPECT_EQ(seen.answers, 2);
    }
    {
        // Offline: an empty list at once and an operation already complete; nothing is raised.
        ActionsWorld w(true, kPvp);
        Listen(w);
        // The online part left its counts behind, so the record is emptied in place; g_Matchmaking
        // still points to the same object.
        seen = Matchmaking{};
        ferrox::Ref<System::Object> operation = w.facade->FindPvpOpponents(5, Record());
        auto* empty = dynamic_cast<ClientKit::Operations::EmptyOperation*>(operation.Get());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->Status(), ClientKit::Operations::OperationStatus::Finalized);
        EXPECT_EQ(seen.answers, 1);
        ASSERT_TRUE(seen.lastList);
        // Undoes the widening done in Record; the static cast checks nothing, so the element type
        // here has to match that of OpponentList.
        EXPECT_EQ(static_cast<Plexa::Collections::Generic::LinqList<ferrox::Ref<PvpOpponent>>*>(
                      seen.lastList.Get())
                      ->Count(),
                  0);
        EXPECT_EQ(seen.started, 0);
        EXPECT_TRUE(w.sent.empty());
        EXPECT_EQ(w.Queued(), 0);
    }
    // The record is a local of this test, so the pointer is cleared before it goes out of scope.
    g_Matchmaking = nullptr;
}

// What the mission start's caller received, and what had been sent by then.
struct Started {
    int calls = 0;
    ferrox::Ref<PvpMissionState> mission;
    // The number of orders made by the time the callback ran; 2 means the attack's order came
    // before the caller heard of the mission.
    std::size_t sentThen = 0;
    bool outcomeThen = false;
};
Started* g_Started = nullptr;
// Lets the callback look at the world at the moment it runs, which the checks after Answer returns
// could not do.
ActionsWorld* g_StartWorld = nullptr;

ferrox::Ref<PvpMissionStarted> RecordStart() {
    return PvpMissionStarted::Static([](ferrox::Ref<PvpMissionState> mission) {
        ++g_Started->calls;
        g_Started->mission = mission;
        g_Started->sentThen = g_StartWorld->sent.size();
        // A refused start passes a null mission, so it is tested before its outcome is read.
        g_Started->outcomeThen = mission && mission->lastOutcome;
    });
}

// Follows a start from its order, through the reply, to the first attack and only then the
// caller's callback. A second, refused start must leave the earlier mission in place.
TEST_F(PvpActionTest, AStartedMissionIsKeptAttackedAndThenHandedToTheCaller) {
    ActionsWorld w(false, kPvp);
    Started seen;
    g_Started = &seen;
    g_StartWorld = &w;
    auto opponent = ferrox::New<PvpOpponent>();
    opponent->id = S("rival-7");
    opponent->alliance = S("owls");
    auto opponentState = ferrox::New<PvpOpponentState>();
    // Larger than a 32-bit integer can hold, so finding 5000000000 in the Args shows that the
    // rating is not narrowed on its way into the order.
    opponentState->rating = 5000000000LL;
    w.facade->StartPvpMission(PvpType::SOCIAL, opponent, opponentState, RecordStart());
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(ClassOf(w.sent[0]), "StartPvpMissionOrder");
    const std::string args = ArgsOf(w.sent[0]);
    for (const char* part : {"\"defenderId\":\"rival-7\"", "\"defenderMMR\":5000000000",
                             "\"defenderAllianceId\":\"owls\""})
        EXPECT_NE(args.find(part), std::string::npos) << args;
    EXPECT_FALSE(w.W().state->pvpMission); // nothing runs locally before the reply

    // The backend's mission, built here as the rules build one.
    ActionsWorld donor(true, kPvp);
    // Built in another world so that w has no mission until the reply brings one. The donor being
    // offline does not matter, because the rules are called directly.
    auto mission = StartMission(donor);
    mission->defenderLevel = 1;
    auto reply = O::StartPvpMissionOrderResponse::New();
    reply->missionState = mission;
    w.Answer(0, reply);
    ASSERT_TRUE(w.W().state->pvpMission);
    // The mission was rebuilt from the reply's text, so it is recognised by its opponentId and not
    // by comparing it with the donor's object.
    EXPECT_EQ(U(w.W().state->pvpMission->opponentId), "rival-7");
    // The test made no attack call: handling the reply sent this second order by itself.
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(ClassOf(w.sent[1]), "PerformPvpAttackOrder");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.mission.Get(), w.W().state->pvpMission.Get());
    EXPECT_EQ(seen.sentThen, 2u);
    EXPECT_TRUE(seen.outcomeThen);

    // A refused start carries no mission: no attack, the caller hears of it with none.
    auto refused = O::StartPvpMissionOrderResponse::New();
    refused->validationPassed = false;
    w.facade->StartPvpMission(PvpType::SOLO, opponent, opponentState, RecordStart());
    auto kept = w.W().state->pvpMission;
    // Index 2 is the second start, after the first start at 0 and the attack at 1.
    w.Answer(2, refused);
    // An attack following the refused start would have made this 4.
    EXPECT_EQ(w.sent.size(), 3u);
    EXPECT_EQ(seen.calls, 2);
    EXPECT_FALSE(seen.mission);
    EXPECT_EQ(w.W().state->pvpMission.Get(), kept.Get());
    g_Started = nullptr;
    g_StartWorld = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
