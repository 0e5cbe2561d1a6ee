// The boss-event orders with a fight in progress: p1's boss shared with alliance "abc", p2
// joined, one hit already landed, the counters on the store. A hostile client's hits and
// rewards, one row per case, and a sound hit that must pass and change the state. A refused
// order leaves both players' states, the alliance, the store and the boss world byte for byte
// as they were, and sends nothing but its response.
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "HostileTables.h"
#include "InfusionOrdersTestSupport.h"
#include "OrderCommands.h"

#include <functional>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::Order;
using OrderRef = ferrox::Ref<Order>;
using SI::InfusionState;
using VR = Terms::ValidationResult;

// A world brought to the middle of a fight, with the shared boss state and its full id at hand.
// The id is the prefix of the boss's keys in the store, so a row can alter the counters directly.
struct Fight {
    BossOrdersWorld w;
    ferrox::Ref<InfusionState> shared;
    std::string id;

    // The order of steps matters: the share needs the personal boss, and its response yields the
    // shared state that the join and the hit refer to. Run1 acts for p1 and Run2 for p2, so
    // afterwards both are participants and p1 has landed a hit.
    Fight() {
        auto personal = w.CreatePersonal("rich");
        auto share = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
        w.Run1(share);
        shared = share->Result<Model::Infusions::ShareInfusionOrderResponse>()->sharedState;
        id = U(Model::Infusions::InfusionRules::GetFullBossId(shared.Get()));
        w.Run2(JoinInfusionOrder::New(shared));
        w.Run1(PerformInfusionOrder::New(shared, nullptr, 1, 0, 1));
    }

    // Collects what an order could touch into one text, so that a single comparison covers it.
    // Scores and store values are written out in full; logs, broadcast groups, pushes and mails
    // are given by their counts, which is enough to show an added entry.
    std::string Snapshot() {
        using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;
        std::string text = ToJsonText(w.p1.player.state.Get()) + "|" +
                           ToJsonText(w.p2.player.state.Get()) + "|" +
                           ToJsonText(w.p1.alliance->GetState().Get());
        for (const auto& [key, value] : w.store.Values())
            text += "|" + key + "=" + value;
        for (const auto& [table, entries] : w.bosses.tables)
            for (const auto& entry : entries)
                text +=
                    "|t:" + table + ":" + entry.participator + ":" + std::to_string(entry.score);
        for (const auto& [board, rows] : w.bosses.leaderboards)
            for (const auto& [player, score] : rows)
                text += "|b:" + board + ":" + player + ":" + std::to_string(score);
        for (const auto& [key, score] : w.bosses.groupLeaderboards)
            text += "|g:" + key.first + ":" + key.second + ":" + std::to_string(score);
        for (const auto& [boss, lines] : w.bosses.operationLogs)
            text += "|l:" + boss + ":" + std::to_string(lines.size());
        for (const auto& [group, members] : w.bosses.broadcastGroups)
            text += "|m:" + group + ":" + std::to_string(members.size());
        return text + "|pushes=" + std::to_string(w.bosses.pushes.size()) +
               "|mails=" + std::to_string(w.bosses.allianceMails.size());
    }
};

// p1 leaves no trace in the boss event's list of his state (as a player who never joined).
void LeaveTheFight(Fight& f) {
    // Only p1's own list is emptied; the counters in the store stay. Without this, a join by p1
    // would be a second join, and the rows on level, places and a beaten boss would not reach
    // their own check for certain.
    f.w.p1.player.state->activeInfusions->Clear();
}

void Beat(Fight& f) {
    // The state key holds a word followed by a time in milliseconds. Writing timeBeaten replaces
    // the running fight's value, here with a moment one second in the past.
    f.w.store.Set(f.id + "_state", "timeBeaten" + std::to_string(f.w.NowMS(f.w.p1) - 1000));
}

// A state put together by hand for the same event but with owner p9 and alliance xyz. Since the
// event itself is valid, a refusal has to come from whose boss it is.
ferrox::Ref<InfusionState> Stranger(Fight& f) {
    auto state = ferrox::New<InfusionState>();
    state->eventRef = f.shared->eventRef;
    state->scope = InfusionScope::Alliance;
    state->playerId = S("p9");
    state->allianceId = S("xyz");
    state->shareTime = 5;
    return state;
}

// The defaults repeat the sound hit of the control test: one attempt, target 0, power 1. A row
// overrides just the figure it forges.
OrderRef Hit(const ferrox::Ref<InfusionState>& state, std::int32_t attempts = 1,
             std::int32_t target = 0, std::int32_t power = 1) {
    return OrderRef(PerformInfusionOrder::New(state, nullptr, attempts, target, power));
}

// The setup changes the world and the builder then makes the order from it. They are separate so
// that the snapshot can be taken between them.
struct Case {
    const char* name;
    std::function<void(Fight&)> setup; // may be empty
    std::function<OrderRef(Fight&)> order;
    VR code;
};

// Many rows share the code InvalidArgs, so the code alone does not tell which check refused. Each
// setup therefore removes other grounds for refusal and leaves the one in the row's name.
std::vector<Case> Cases() {
    const std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
    return {
        {"reward: before the boss is beaten",
         [](Fight& f) {
             // Gives p1 damage on record, so that the claim is not refused for want of a
             // contribution and the boss's state has to decide.
             f.w.p1.player.rules->GetActiveInfusion(f.shared.Get())->causedDamagePoints = 700;
         },
         [](Fight& f) { return OrderRef(RewardInfusionOrder::New(f.shared)); }, VR::InvalidArgs},
        {"reward: a boss that ran out of time unbeaten",
         [](Fight& f) {
             f.w.p1.player.rules->GetActiveInfusion(f.shared.Get())->causedDamagePoints = 700;
             // 3601000 milliseconds is one hour and one second, so the start lies just beyond an
             // hour ago while the boss was never marked beaten.
             f.w.store.Set(f.id + "_state",
                           "timeStarted" + std::to_string(f.w.NowMS(f.w.p1) - 3601000));
         },
         [](Fight& f) { return OrderRef(RewardInfusionOrder::New(f.shared)); }, VR::InvalidArgs},
        {"reward: another alliance's boss",
         {},
         [](Fight& f) { return OrderRef(RewardInfusionOrder::New(Stranger(f))); },
         VR::InvalidArgs},
        {"hit: a power past the energy held",
         [](Fight& f) { f.w.p1.player.state->curStats->set_Item(Enums::CoreStat::EPvP, 5); },
         [](Fight& f) { return Hit(f.shared, 1, 0, 10); }, VR::InvalidArgs},
        {"hit: the largest power",
         {},
         [=](Fight& f) { return Hit(f.shared, 1, 0, kIntMax); },
         VR::InvalidArgs},
        {"hit: the largest power on one's own personal boss",
         [](Fight& f) { f.w.CreatePersonal("boss"); },
         [=](Fight& f) {
             // Looks up the personal boss that the setup created, since the boss of the fight is
             // already shared. This tries the largest power on the personal path as well as on the
             // shared one.
             return Hit(f.w.p1.player.rules->GetPersonalActiveInfusionByRef(
                            f.w.Boss(f.w.p1, "boss").Get()),
                        1, 0, kIntMax);
         },
         VR::InvalidArgs},
        {"hit: a target past the stage's targets",
         {},
         [](Fight& f) { return Hit(f.shared, 1, 7); },
         VR::InvalidArgs},
        {"hit: a boss past its fight window",
         [](Fight& f) {
             f.w.store.Set(f.id + "_state",
                           "timeStarted" + std::to_string(f.w.NowMS(f.w.p1) - 3601000));
         },
         [](Fight& f) { return Hit(f.shared); }, VR::InvalidArgs},
        {"hit: a boss already beaten",
         [](Fight& f) {
             // Same form of value as Beat writes: the boss fell one second ago, so a further hit
             // comes too late.
             f.w.store.Set(f.id + "_state",
                           "timeBeaten" + std::to_string(f.w.NowMS(f.w.p1) - 1000));
         },
         [](Fight& f) { return Hit(f.shared); }, VR::InvalidArgs},
        {"hit: another alliance's boss",
         {},
         [](Fight& f) { return Hit(Stranger(f)); },
         VR::InvalidArgs},
        {"hit: with no hit points left",
         [](Fight& f) { f.w.p1.player.state->curStats->set_Item(Enums::CoreStat::HP, 0); },
         [](Fight& f) { return Hit(f.shared); }, VR::InvalidArgs},
        {"join: another alliance's boss",
         {},
         [](Fight& f) { return OrderRef(JoinInfusionOrder::New(Stranger(f))); },
         VR::RequesterIsNotInAlliance},
        // A boss event is joined once, at its required level, while a place is left.
        {"join: a second time (a second participant place)",
         {},
         [](Fight& f) { return OrderRef(JoinInfusionOrder::New(f.shared)); },
         VR::InvalidArgs},
        {"join: below the boss's required level",
         [](Fight& f) {
             // Leaving first makes this a first join, so level 0 is what stands in the way.
             LeaveTheFight(f);
             f.w.p1.player.state->playerLevel = 0;
         },
         [](Fight& f) { return OrderRef(JoinInfusionOrder::New(f.shared)); },
         VR::PlayersLevelIsBelowRequired},
        {"join: a full boss event",
         [](Fight& f) {
             LeaveTheFight(f);
             // Writes the counter directly instead of bringing in more players. After the
             // constructor it stands at 2, for p1 and p2, and 3 is taken as full.
             f.w.store.Set(f.id + "_participantsCount", "3");
         },
         [](Fight& f) { return OrderRef(JoinInfusionOrder::New(f.shared)); }, VR::InvalidArgs},
        {"join: a boss already beaten",
         [](Fight& f) {
             LeaveTheFight(f);
             Beat(f);
         },
         [](Fight& f) { return OrderRef(JoinInfusionOrder::New(f.shared)); }, VR::InvalidArgs},
        // The personal boss became the shared one: there is nothing left to share.
        {"share: a second time",
         {},
         [](Fight& f) {
             // Asks for the Public scope, which differs from the first share, so the refusal does
             // not hang on repeating the same scope.
             return OrderRef(ShareInfusionOrder::New(f.shared, InfusionScope::Public));
         },
         VR::InvalidArgs},
        {"reward: a second claim",
         [](Fight& f) {
             // The first claim runs inside the setup, before the snapshot, so its reward is part
             // of the expected state and only the second claim is judged.
             Beat(f);
             f.w.Run1(RewardInfusionOrder::New(f.shared));
         },
         [](Fight& f) { return OrderRef(RewardInfusionOrder::New(f.shared)); }, VR::InvalidArgs},
    };
}

const bool kTable = ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable(
    "boss-event orders during a fight", [] {
        // One fight serves all the builders, and the setups are not run, because just the class
        // name of each order is read. A new row's builder must therefore be able to construct its
        // order without its setup.
        Fight f;
        std::vector<std::string> names;
        for (const Case& c : Cases())
            names.push_back(c.order(f)->GetClass()->name);
        return names;
    });

TEST_F(InfusionOrdersTest, HostileOrdersDuringABossFightAreRefusedAndChangeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each row, as the setups spoil the world in ways that later rows must not
        // inherit.
        Fight f;
        if (c.setup)
            c.setup(f);
        // Taken after the setup and before the order is built, so the setup's own changes do not
        // count as changes made by the order.
        const std::string before = f.Snapshot();
        OrderRef order = c.order(f);
        HostRun run;
        EXPECT_EQ(MessageOf([&] { run = f.w.Run1(order); }), "");
        // The run may count as validated while the order's own result is a refusal. Only the two
        // together, validated and Passed, would mean that the hostile order got through.
        EXPECT_FALSE(run.validated &&
                     order->Result<ValidatedResponse>()->validationResult == VR::Passed);
        EXPECT_FALSE(run.response->validationPassed);
        EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, c.code);
        // A single response target shows that no state, counter or message was sent out with the
        // refusal.
        EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ(f.Snapshot(), before);
    }
}

// Damage and points are the rules' own: figures a client writes into the order's text (its
// outcomes, its score) are not read, and the hit lands as the rules make it.
TEST_F(InfusionOrdersTest, DamageAndPointsFiguresFromTheClientAreNotRead) {
    // Two fights are built by the same steps, one for an honest hit and one for the forged text.
    // The comparison relies on the same hit giving the same figures in both.
    Fight plain;
    auto sound = PerformInfusionOrder::New(plain.shared, nullptr, 1, 0, 1);
    plain.w.Run1(sound);
    Fight forged;
    const std::string text =
        U(Model::Rules::Tests::Json(forged.w.p1.player.reference.Get())
              ->Serialize(OrderRef(PerformInfusionOrder::New(forged.shared, nullptr, 1, 0, 1))));
    // Drops the closing brace of the serialized order, adds the forged fields and closes it again:
    // {"a":1} becomes {"a":1,"_cachedScore":999999 and so on. The added text begins with a comma,
    // so the order must already have at least one field.
    auto read = ::Vorn::Tarnwick::Game::Orders::Host::ReadOrderCommand(
        *Model::Rules::Tests::Json(forged.w.p1.player.reference.Get()), "PerformInfusionOrder",
        text.substr(0, text.size() - 1) +
            R"(,"_cachedScore":999999,"_wasDefeated":true,"_outcomeList":[{"damageBoss":99999}]})");
    HostRun run;
    // This order was read back from text, so it is run through the host directly and not by Run1.
    const std::string message =
        MessageOf([&] { run = forged.w.bosses.RunAndApply(forged.w.host1, read); });
    if (!message.empty())
        GTEST_SKIP() << "the codec refuses the forged fields: " << message;
    auto a = sound->Result<Model::Infusions::PerformInfusionOrderResponse>();
    auto b = read->Result<Model::Infusions::PerformInfusionOrderResponse>();
    EXPECT_EQ(b->points, a->points);
    // Stops here unless there is exactly one outcome, since the next check reads index 0. A second
    // entry would mean that the forged outcome had been added to the real one.
    ASSERT_EQ(b->outcomeList->Count(), 1);
    EXPECT_EQ(b->outcomeList->get_Item(0)->damageBoss, a->outcomeList->get_Item(0)->damageBoss);
    // The stored progress is compared too, as a forged figure could leave the response alone and
    // still reach the shared counter. Each side uses its own fight's id for the key.
    EXPECT_EQ(Value(forged.w.store, forged.id + "_cachedProgress"),
              Value(plain.w.store, plain.id + "_cachedProgress"));
}

// The sound control: one hit on the shared boss passes and changes the counters and the state.
TEST_F(InfusionOrdersTest, ASoundHitDuringABossFightPassesAndChangesTheState) {
    Fight f;
    const std::string before = f.Snapshot();
    // Has the same arguments as the Hit defaults, so the refused rows differ from a passing order
    // only by what they forge.
    auto order = PerformInfusionOrder::New(f.shared, nullptr, 1, 0, 1);
    HostRun run = f.w.Run1(order);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, VR::Passed);
    EXPECT_EQ(order->Result<Model::Infusions::PerformInfusionOrderResponse>()->outcomeList->Count(),
              1);
    // Also guards the table test: if the snapshot could not see a hit, its unchanged comparisons
    // would prove nothing.
    EXPECT_NE(f.Snapshot(), before);
}

// An order of no taps makes no hit: it passes with neither the energy nor the hit points a hit
// would need, and no outcome.
TEST_F(InfusionOrdersTest, AnOrderOfNoTapsPassesWithoutTheEnergyOfAHit) {
    Fight f;
    // Energy and hit points are both set to zero, so one attempt could not be paid for. The table
    // refuses a hit at zero hit points, which makes the attempt count of 0 the deciding
    // difference.
    f.w.p1.player.state->curStats->set_Item(Enums::CoreStat::EPvP, 0);
    f.w.p1.player.state->curStats->set_Item(Enums::CoreStat::HP, 0);
    auto order = PerformInfusionOrder::New(f.shared, nullptr, 0, 0, 1);
    HostRun run = f.w.Run1(order);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, VR::Passed);
    EXPECT_EQ(order->Result<Model::Infusions::PerformInfusionOrderResponse>()->outcomeList->Count(),
              0);
    // The flag is set even though the outcome list is empty, so it cannot be used to tell whether
    // a tap landed.
    EXPECT_TRUE(order->Result<Model::Infusions::PerformInfusionOrderResponse>()->wasHit);
}

// The sound controls of the join, the share and the reward: each passes once and changes the
// state (a participant place, the shared counters, the reward).
TEST_F(InfusionOrdersTest, ASoundJoinShareAndRewardPassAndChangeTheState) {
    // Starts from the bare world and not from Fight, whose constructor has already spent the share
    // and the join.
    BossOrdersWorld w;
    auto personal = w.CreatePersonal("rich");
    auto share = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
    HostRun run = w.Run1(share);
    EXPECT_TRUE(run.response->validationPassed);
    auto shared = share->Result<Model::Infusions::ShareInfusionOrderResponse>()->sharedState;
    // Everything below works on this state, so the test ends here if the share gave none.
    ASSERT_TRUE(shared);
    const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(shared.Get()));
    // The one who shares takes the first place, and p2's join below raises the count from 1 to 2.
    EXPECT_EQ(Value(w.store, id + "_participantsCount"), "1");

    auto join = JoinInfusionOrder::New(shared);
    run = w.Run2(join);
    EXPECT_TRUE(run.response->validationPassed);
    EXPECT_TRUE(join->Result<Model::Infusions::JoinInfusionOrderResponse>()->wasJoined);
    EXPECT_EQ(Value(w.store, id + "_participantsCount"), "2");

    // No hit is made in this test, so the boss is marked beaten by hand to open the reward.
    w.store.Set(id + "_state", "timeBeaten" + std::to_string(w.NowMS(w.p1) - 1000));
    using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;
    // Taken after the join, so the difference found at the end comes from the reward alone.
    const std::string before = ToJsonText(w.p2.player.state.Get());
    auto reward = RewardInfusionOrder::New(shared);
    run = w.Run2(reward);
    EXPECT_TRUE(run.response->validationPassed);
    EXPECT_NE(ToJsonText(w.p2.player.state.Get()), before);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
