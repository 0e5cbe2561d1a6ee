// A hostile client on the PvP orders: each battle order is sent with arguments a client could
// forge (no defender, the requester himself, a player or bot that does not exist, a mission kind
// or rating out of range, an execution move the reference data does not hold, an attack without
// a mission). Each is refused with its validation result, the host does not fail, and neither
// player's state changes, byte for byte in its JSON form.
#include "HostileTables.h"
#include "PvpBattleTestSupport.h"

#include "Game/Rules/State/PlayState.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::State::Pvp::PvpType;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;

ferrox::StringRef Id(const char* id) {
    return id ? S(id) : ferrox::StringRef();
}

OrderRef StartOrder(PvpType type, const char* defenderId, std::int64_t mmr = 0) {
    auto order = StartPvpMissionOrder::New();
    order->args->type = type;
    order->args->defenderId = Id(defenderId);
    order->args->defenderMMR = mmr;
    return OrderRef(order);
}

OrderRef AttackOrder(const char* defenderId) {
    auto order = PerformPvpAttackOrder::New();
    order->args->defenderId = Id(defenderId);
    return OrderRef(order);
}

OrderRef ExecutionOrder(const char* defenderId, const char* executionId) {
    auto order = PerformPvpExecutionOrder::New();
    order->args->defenderId = Id(defenderId);
    order->args->executionId = Id(executionId);
    return OrderRef(order);
}

OrderRef FinishOrder(const char* defenderId) {
    auto order = FinishPvpMissionOrder::New();
    order->args->defenderId = Id(defenderId);
    return OrderRef(order);
}

OrderRef CancelOrder(const char* defenderId) {
    auto order = CancelPvpMissionOrder::New();
    order->args->defenderId = Id(defenderId);
    return OrderRef(order);
}

OrderRef SlotOrder(std::int32_t agentId, std::int32_t slotId) {
    auto order = AssignAgentToSlotOrder::New();
    order->args->agentId = agentId;
    order->args->slotId = slotId;
    return OrderRef(order);
}

OrderRef GearOrder(const char* gearId) {
    auto order = AssignPvpGearOrder::New();
    order->args->gearId = Id(gearId);
    return OrderRef(order);
}

OrderRef FindOrder(std::int32_t count) {
    auto order = FindPvpOpponentOrder::New();
    order->args->count = count;
    return OrderRef(order);
}

struct HostilePvpCase {
    const char* name;
    bool withMission; // a solo mission against "rival" is open before the order
    std::function<OrderRef()> order;
};

std::vector<HostilePvpCase> Cases() {
    const auto solo = PvpType::SOLO;
    return {
        {"start: a mission kind out of range", false,
         [=] { return StartOrder(static_cast<PvpType>(7), "rival"); }},
        {"start: no defender", false, [=] { return StartOrder(solo, nullptr); }},
        {"start: an empty defender id", false, [=] { return StartOrder(solo, ""); }},
        {"start: the requester himself", false, [=] { return StartOrder(solo, "me"); }},
        {"start: a player the backend does not know", false,
         [=] { return StartOrder(solo, "nobody"); }},
        {"start: a bot not among the stored opponents", false,
         [=] { return StartOrder(solo, "##robot_nobody"); }},
        {"start: a social mission against a bot not stored", false,
         [=] { return StartOrder(PvpType::SOCIAL, "##robot_nobody"); }},
        {"start: a negative defender rating", false, [=] { return StartOrder(solo, "rival", -1); }},
        {"start: another rating than the player's", false,
         [=] { return StartOrder(solo, "rival", 2147483647); }},
        {"attack: no mission", false, [] { return AttackOrder("rival"); }},
        {"attack: no defender", true, [] { return AttackOrder(nullptr); }},
        {"execution: no mission", false, [] { return ExecutionOrder("rival", "sure"); }},
        {"execution: an unknown move", true, [] { return ExecutionOrder("rival", "nope"); }},
        {"execution: no move", true, [] { return ExecutionOrder("rival", nullptr); }},
        {"execution: no defender", true, [] { return ExecutionOrder(nullptr, "sure"); }},
        {"finish: no defender", true, [] { return FinishOrder(nullptr); }},
        {"finish: an empty defender id", true, [] { return FinishOrder(""); }},
        {"cancel: no defender", true, [] { return CancelOrder(nullptr); }},
        // Without a mission the finish and the cancel would change nothing.
        {"finish: no mission", false, [] { return FinishOrder("rival"); }},
        {"cancel: no mission", false, [] { return CancelOrder("rival"); }},
        // The set-up orders report only the player's own agents, slots and gear.
        {"slot: a negative slot", false, [] { return SlotOrder(1, -1); }},
        {"slot: a slot past the team", false, [] { return SlotOrder(1, 2147483647); }},
        {"slot: an agent not owned", false, [] { return SlotOrder(99, 0); }},
        {"slot: the empty passport", false, [] { return SlotOrder(0, 0); }},
        {"gear: a gear not held", false, [] { return GearOrder("knife"); }},
        {"gear: no gear", false, [] { return GearOrder(nullptr); }},
        // The search asks the matchmaker for a page of opponents at most.
        {"find: a negative count", false, [] { return FindOrder(-1); }},
        {"find: past the page", false, [] { return FindOrder(101); }},
        {"find: the largest count", false, [] { return FindOrder(2147483647); }},
        {"find: the most negative count", false, [] { return FindOrder(-2147483647 - 1); }},
    };
}

const bool kTable = Hostile::AddTable("PvP orders", [] {
    std::vector<std::string> names;
    for (const HostilePvpCase& c : Cases())
        names.push_back(c.order()->GetClass()->name);
    return names;
});

class HostilePvpOrderTest : public OrdersTest {};

TEST_F(HostilePvpOrderTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const HostilePvpCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Battle b;
        if (c.withMission) {
            ASSERT_TRUE(b.Start("rival"));
        }
        const std::string attackerBefore = StateJson(b.attacker);
        const std::string defenderBefore = StateJson(b.defender);
        OrderRef order = c.order();
        Host::HostRun run;
        EXPECT_EQ(MessageOf([&] { run = b.Run(order); }), "");
        EXPECT_FALSE(run.validated);
        ASSERT_TRUE(run.response);
        EXPECT_FALSE(run.response->validationPassed);
        auto* result = dynamic_cast<ValidatedResponse*>(run.response.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->validationResult, ValidationResult::InvalidArgs);
        EXPECT_EQ(StateJson(b.attacker), attackerBefore);
        EXPECT_EQ(StateJson(b.defender), defenderBefore);
        EXPECT_TRUE(b.pvp.mails.empty());
        EXPECT_TRUE(b.pvp.pushes.empty());
    }
}

// The sound set-up: an owned agent into a slot of the team passes and changes nothing.
TEST_F(HostilePvpOrderTest, AnOwnedAgentIntoATeamSlotPasses) {
    Battle b;
    ASSERT_GT(b.attacker.state->agents->Count(), 0);
    const std::int32_t passport = b.attacker.state->agents->get_Item(0)->passport;
    const std::string before = StateJson(b.attacker);
    EXPECT_TRUE(b.Run(SlotOrder(passport, 0)).validated);
    EXPECT_EQ(StateJson(b.attacker), before);
}

// The sound search: three opponents are stored in the player's state.
TEST_F(HostilePvpOrderTest, ASoundSearchStoresItsOpponents) {
    Battle b;
    const std::string before = StateJson(b.attacker);
    OrderRef order = FindOrder(3);
    EXPECT_TRUE(b.Run(order).validated);
    ASSERT_TRUE(order->Result<FindPvpOpponentOrderResponse>()->opponents);
    EXPECT_EQ(order->Result<FindPvpOpponentOrderResponse>()->opponents->Count(), 3);
    EXPECT_NE(StateJson(b.attacker), before);
}

// A bot the requester's own search found is still a valid opponent.
TEST_F(HostilePvpOrderTest, AStoredBotStillOpensAMission) {
    Battle b;
    const std::string bot = b.FindBot();
    std::int64_t offered = -1;
    for (const auto& o : *b.attacker.state->pvpOpponents)
        if (U(o->id) == bot && o->state)
            offered = o->state->rating;
    OrderRef order = StartOrder(PvpType::SOLO, bot.c_str(), offered);
    EXPECT_TRUE(b.Run(order).validated);
    ASSERT_TRUE(b.attacker.state->pvpMission);
    EXPECT_EQ(U(b.attacker.state->pvpMission->opponentId), bot);
}

// A mission against "rival" is running: the set-up and battle orders a hostile client sends
// then, one row per case.
struct MissionCase {
    const char* name;
    std::function<void(Battle&, std::int32_t passport)> setup; // may be empty
    std::function<OrderRef(std::int32_t passport)> order;
    ValidationResult code = ValidationResult::InvalidArgs;
};

std::vector<MissionCase> MissionCases() {
    auto deploy = [](std::int32_t) { return OrderRef(DeployPvpAgentsOrder::New()); };
    auto team = [](Battle& b) { return b.attacker.rules->GetActiveTeamPreset()->agentPassports; };
    auto attack = [](std::int32_t) { return AttackOrder("rival"); };
    auto execution = [](std::int32_t) { return ExecutionOrder("rival", "sure"); };
    auto noEnergy = [](Battle& b) {
        b.attacker.state->curStats->set_Item(Model::Enums::CoreStat::EPvP, 0);
    };
    // A successful execution ends the mission.
    auto executed = [](Battle& b, std::int32_t) {
        b.DownToThreshold();
        b.Run(ExecutionOrder("rival", "sure"));
    };
    return {
        {"slot: the same agent into a second slot",
         [=](Battle& b, std::int32_t passport) { team(b)->set_Item(0, passport); },
         [](std::int32_t passport) { return SlotOrder(passport, 1); }},
        {"slot: an agent not held", {}, [](std::int32_t) { return SlotOrder(4242, 0); }},
        {"slot: a slot past the team",
         {},
         [](std::int32_t passport) { return SlotOrder(passport, 5); }},
        {"deploy: no mission",
         [](Battle& b, std::int32_t) { b.attacker.state->pvpMission = nullptr; }, deploy},
        {"deploy: an agent not held", [=](Battle& b, std::int32_t) { team(b)->set_Item(0, 4242); },
         deploy},
        {"deploy: one agent twice",
         [=](Battle& b, std::int32_t passport) {
             team(b)->set_Item(0, passport);
             team(b)->set_Item(1, passport);
         },
         deploy},
        {"deploy: no agent",
         [=](Battle& b, std::int32_t) {
             for (std::int32_t i = 0; i < team(b)->Count(); ++i)
                 team(b)->set_Item(i, 0);
         },
         deploy},
        {"execution: a move not earned (it never lands)",
         {},
         [](std::int32_t) { return ExecutionOrder("rival", "nope"); }},
        // The attack is fought against the mission's opponent, with a team that could be
        // deployed, in a mission not over, with energy for it.
        {"attack: a player who is not the opponent",
         {},
         [](std::int32_t) { return AttackOrder("nobody"); }},
        {"attack: a bot who is not the opponent",
         {},
         [](std::int32_t) { return AttackOrder("##robot_b0"); }},
        {"attack: before the team can be deployed (no agent)",
         [=](Battle& b, std::int32_t) {
             for (std::int32_t i = 0; i < team(b)->Count(); ++i)
                 team(b)->set_Item(i, 0);
         },
         attack},
        {"attack: with an agent not held",
         [=](Battle& b, std::int32_t) { team(b)->set_Item(0, 4242); }, attack},
        {"attack: after a successful execution ended the mission", executed, attack},
        {"attack: without PvP energy", [=](Battle& b, std::int32_t) { noEnergy(b); }, attack,
         ValidationResult::NotEnoughEnergy},
        // An execution only as the battle screen offers it.
        {"execution: before any attack (the rival above the threshold)", {}, execution},
        {"execution: after a successful execution ended the mission", executed, execution},
        {"execution: no attempt left",
         [](Battle& b, std::int32_t) {
             b.DownToThreshold();
             b.attacker.state->pvpMission->executionsPerformed =
                 b.attacker.rules->GetMaxPvpExecutionAttempts();
         },
         execution},
        {"execution: without PvP energy",
         [=](Battle& b, std::int32_t) {
             b.DownToThreshold();
             noEnergy(b);
         },
         execution, ValidationResult::NotEnoughEnergy},
    };
}

const bool kMissionTable = Hostile::AddTable("PvP orders during a mission", [] {
    std::vector<std::string> names;
    for (const MissionCase& c : MissionCases())
        names.push_back(c.order(1)->GetClass()->name);
    return names;
});

// A refused order leaves both players' states byte for byte as they were and sends no mail and
// no push.
TEST_F(HostilePvpOrderTest, HostileOrdersDuringAMissionAreRefusedAndChangeNothing) {
    for (const MissionCase& c : MissionCases()) {
        SCOPED_TRACE(c.name);
        Battle b;
        ASSERT_TRUE(b.Start("rival"));
        ASSERT_GT(b.attacker.state->agents->Count(), 0);
        const std::int32_t passport = b.attacker.state->agents->get_Item(0)->passport;
        if (c.setup)
            c.setup(b, passport);
        const std::string attackerBefore = StateJson(b.attacker);
        const std::string defenderBefore = StateJson(b.defender);
        const auto scoresBefore = b.pvp.matchmakingScores;
        const auto boardsBefore = b.pvp.leaderboards;
        OrderRef order = c.order(passport);
        Host::HostRun run;
        EXPECT_EQ(MessageOf([&] { run = b.Run(order); }), "");
        ASSERT_TRUE(run.response);
        EXPECT_FALSE(run.response->validationPassed);
        auto* result = dynamic_cast<ValidatedResponse*>(run.response.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->validationResult, c.code);
        // Nothing registered but the response: no matchmaking score, no board entry.
        EXPECT_EQ(TargetList(run), "ResponseManifest");
        EXPECT_EQ(b.pvp.matchmakingScores, scoresBefore);
        EXPECT_EQ(b.pvp.leaderboards, boardsBefore);
        EXPECT_EQ(StateJson(b.attacker), attackerBefore);
        EXPECT_EQ(StateJson(b.defender), defenderBefore);
        EXPECT_TRUE(b.pvp.mails.empty());
        EXPECT_TRUE(b.pvp.pushes.empty());
    }
}

// The sound control: with a mission running, the seated team goes in, and the attack on the
// mission's opponent passes and changes the state.
TEST_F(HostilePvpOrderTest, ASoundDeploymentAndAttackDuringAMissionPass) {
    Battle b;
    ASSERT_TRUE(b.Start("rival"));
    EXPECT_TRUE(b.Run(OrderRef(DeployPvpAgentsOrder::New())).validated);
    const std::string before = StateJson(b.attacker);
    Host::HostRun run = b.Run(AttackOrder("rival"));
    EXPECT_TRUE(run.validated);
    EXPECT_NE(StateJson(b.attacker), before);
    EXPECT_EQ(TargetList(run),
              "UpdateMatchmakingScoreManifest,UpdateMatchmakingScoreManifest,ResponseManifest");
}

// The sound execution: with the rival brought down to the threshold, the move passes, pays and
// ends the mission.
TEST_F(HostilePvpOrderTest, ASoundExecutionAtTheThresholdPassesAndPays) {
    Battle b;
    ASSERT_TRUE(b.Start("rival"));
    b.DownToThreshold();
    const std::string before = StateJson(b.attacker);
    Host::HostRun run = b.Run(ExecutionOrder("rival", "sure"));
    EXPECT_TRUE(run.validated);
    EXPECT_NE(StateJson(b.attacker), before);
    EXPECT_TRUE(b.attacker.state->pvpMission->lastOutcome->isExecutionSuccess);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
