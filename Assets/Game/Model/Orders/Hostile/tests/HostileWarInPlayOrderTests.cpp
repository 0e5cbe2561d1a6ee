// The warfare orders during a running war (soldiers posted on both sides, the bastion counters
// on the store): a hostile client's hits and postings, one row per case, and a sound hit that
// must pass and change the counters. A refused order leaves the requester's state, both
// alliances and the bastion counters byte for byte as they were.
#include "HostileTables.h"
#include "WarfareOrdersTestSupport.h"

#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Rules/State/PlayState.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;

void StartWar(WarWorld& w) {
    w.Post(false, "p1", "str_1", true);
    w.Post(false, "p2", "str_2");
    w.Post(true, "e1", "str_4", true);
    w.Post(true, "e2", "str_4");
    w.Post(true, "e3", "str_5");
    w.Launch();
    w.Start();
}

const char* const kCounters[] = {
    "abc_p1_hp",       "abc_p2_hp",       "xyz_e1_hp",           "xyz_e2_hp",     "xyz_e3_hp",
    "xyz_str_4_hp",    "xyz_str_5_hp",    "abc_str_1_hp",        "abc_aw_points", "xyz_aw_points",
    "abc_playersLive", "xyz_playersLive", "xyz_aw_keycard_count"};

std::string Snapshot(WarHost& h) {
    std::string text = Game::Orders::Tests::ToJsonText(h.W().world.player.state.Get()) + "|" +
                       Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()) + "|" +
                       Game::Orders::Tests::ToJsonText(h.W().O().GetState().Get());
    for (const char* key : kCounters)
        text += std::string("|") + key + "=" + h.store.Get(key).value_or("<absent>");
    return text;
}

void SetWarEnergy(WarHost& h, std::int32_t energy) {
    h.W().world.player.state->curStats->set_Item(Model::Enums::CoreStat::EAW, energy);
}

OrderRef Hit(bool opponent, const char* alliance, const char* target, int hits = 1) {
    return OrderRef(PacketHitSoldierOrder::New(opponent, S(alliance), S(target), hits));
}

struct Case {
    const char* name;
    std::function<void(WarHost&)> setup; // may be empty
    std::function<OrderRef()> order;
    ValidationResult code;
};

std::vector<Case> Cases() {
    return {
        {"hit: naming the opponent's alliance as one's own",
         {},
         [] { return Hit(true, "xyz", "e1"); },
         ValidationResult::TargetIsNotInAlliance},
        {"hit: a soldier of the opponent who is not posted",
         {},
         [] { return Hit(true, "abc", "q9"); },
         ValidationResult::InvalidArgs},
        {"hit: one's own soldier named on the opponent's side",
         {},
         [] { return Hit(true, "abc", "p2"); },
         ValidationResult::InvalidArgs},
        {"hit: an opponent already eliminated", [](WarHost& h) { h.store.Set("xyz_e1_hp", "0"); },
         [] { return Hit(true, "abc", "e1"); }, ValidationResult::InvalidArgs},
        {"hit: from an eliminated soldier", [](WarHost& h) { h.store.Set("abc_p1_hp", "0"); },
         [] { return Hit(true, "abc", "e1"); }, ValidationResult::InvalidArgs},
        // Each hit costs war energy: the client taps no more below 1.
        {"hit: without war energy", [](WarHost& h) { SetWarEnergy(h, 0); },
         [] { return Hit(true, "abc", "e1", 1000); }, ValidationResult::NotEnoughEnergy},
        // The war lasts as long as its slot: it stays "in progress" until a sync closes it.
        {"hit: a day after the slot began, nobody synced",
         [](WarHost& h) {
             h.W().world.player.clock->now = h.W().world.player.clock->now.AddDays(1);
         },
         [] { return Hit(true, "abc", "e1"); }, ValidationResult::AllianceIsNotAtWar},
        {"hit: as the slot ends",
         [](WarHost& h) {
             h.W().world.player.clock->now = h.W().A().GetWarState()->launchedWar->ending;
         },
         [] { return Hit(true, "abc", "e1"); }, ValidationResult::AllianceIsNotAtWar},
        {"hit: before the slot began",
         [](WarHost& h) {
             h.W().world.player.clock->now = h.W().world.player.clock->now.AddSeconds(-1);
         },
         [] { return Hit(true, "abc", "e1"); }, ValidationResult::AllianceIsNotAtWar},
        {"hit: a packet past its size",
         {},
         [] { return Hit(true, "abc", "e1", PacketHitSoldierOrder::kMaxPacketHits + 1); },
         ValidationResult::InvalidArgs},
        {"posting: onto the opponent's bastion",
         {},
         [] {
             return OrderRef(
                 SetupBastionSlotOrder::New(S("p1"), S("xyz"), S("p2"), {}, S("str_4")));
         },
         ValidationResult::RequesterIsNotInAlliance},
        {"refresh: the opponent's soldier",
         {},
         [] { return OrderRef(UpdateSlotOrder::New(S("xyz"))); },
         ValidationResult::RequesterIsNotInAlliance},
        {"keycard: during the war",
         {},
         [] { return OrderRef(AssignKeycardOrder::New(S("abc"), S("p2"), S("p1"))); },
         ValidationResult::AllianceIsAtWar},
        {"upgrade: the opponent's structure",
         {},
         [] { return OrderRef(UpgradeStructureOrder::New(S("xyz"), S("hq"), S("hqLineA_2"))); },
         ValidationResult::RequesterIsNotInAlliance},
        {"sync: the opponent's war",
         {},
         [] { return OrderRef(SyncWarfareOrder::New(S("xyz"))); },
         ValidationResult::RequesterIsNotInAlliance},
    };
}

const bool kTable =
    ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable("warfare orders during a war", [] {
        std::vector<std::string> names;
        for (const Case& c : Cases())
            names.push_back(c.order()->GetClass()->name);
        return names;
    });

TEST_F(WarfareOrdersTest, HostileOrdersDuringAWarAreRefusedAndChangeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        WarHost h;
        StartWar(h.W());
        if (c.setup)
            c.setup(h);
        const std::string before = Snapshot(h);
        OrderRef order = c.order();
        HostRun run;
        EXPECT_EQ(Model::Rules::Tests::MessageOf([&] { run = h.Run(order); }), "");
        // A hit on an eliminated soldier passes Validate (the counters are read by the rules)
        // and is refused once they are read: the response says so.
        EXPECT_FALSE(run.response->validationPassed);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code));
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ(Snapshot(h), before);
    }
}

// The sound control: one hit on a posted opponent passes and changes the counters.
TEST_F(WarfareOrdersTest, ASoundHitDuringAWarPassesAndChangesTheCounters) {
    WarHost h;
    StartWar(h.W());
    const std::string before = Snapshot(h);
    HostRun run = h.Run(Hit(true, "abc", "e1"));
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(Code(CodeOf(run.response)), Code(ValidationResult::Passed));
    EXPECT_NE(Snapshot(h), before);
}

// A packet holds no more hits than the war energy pays for: with 2 energy, 1000 hits replay
// at most two (each costs 1), and the energy ends at 0, not below.
TEST_F(WarfareOrdersTest, AHitPacketEndsWithTheWarEnergy) {
    WarHost h;
    StartWar(h.W());
    SetWarEnergy(h, 2);
    const std::string before = Snapshot(h);
    auto order = PacketHitSoldierOrder::New(true, S("abc"), S("e3"), 1000);
    HostRun run = h.Run(OrderRef(order));
    EXPECT_TRUE(run.validated);
    auto result = order->Result<PacketHitSoldierOrderResponse>()->hitSoldierResult;
    ASSERT_TRUE(result);
    EXPECT_GE(result->numAttacks, 1);
    EXPECT_LE(result->numAttacks, 2);
    EXPECT_EQ(h.W().world.player.rules->GetEffectiveCoreCurStat(Model::Enums::CoreStat::EAW), 0);
    EXPECT_NE(Snapshot(h), before);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
