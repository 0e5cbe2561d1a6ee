// A hostile client on the warfare orders outside a war, over the two alliances of the warfare
// orders' tests (p1 leads "abc", p2 is a member, p1's soldier stands in str_1).
#include "HostileTables.h"
#include "WarfareOrdersTestSupport.h"

#include "AllianceProcessors.h"
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Alliances::Terms::AllyRank;
using Model::Warfare::TimeGrid;
using V = ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;

// p1 leads abc (roster), p2 is a plain member; p1's soldier stands in str_1.
struct Bastion : WarHost {
    Bastion() {
        auto& roster = *W().A().GetState()->roster;
        roster.Add(Model::Alliances::Tests::Ally("p1", AllyRank::Leader));
        roster.Add(Model::Alliances::Tests::Ally("p2", AllyRank::Member));
        W().Post(false, "p1", "str_1");
        host->AddPlayer("p2", W().world.player.rules);
    }
};

const std::vector<std::string> kRefused{"ResponseManifest"};

struct Case {
    const char* name;
    std::function<OrderRef()> order;
    V code;
};

std::vector<Case> Cases() {
    return {
        {"bastion slots: another alliance's",
         [] { return OrderRef(GetBastionSlotsOrder::New(S("xyz"))); }, V::RequesterIsNotInAlliance},
        {"posting: a target who is no member",
         [] {
             return OrderRef(
                 SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), S("nobody"), S("str_2")));
         },
         V::TargetIsNotInAlliance},
        {"posting: a target who stands elsewhere",
         [] {
             return OrderRef(
                 SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), S("p2"), S("str_2")));
         },
         V::InvalidArgs},
        {"posting: a member onto himself",
         [] {
             return OrderRef(
                 SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p2"), S("p2"), S("str_1")));
         },
         V::InvalidArgs},
        {"refresh: another alliance's soldier",
         [] { return OrderRef(UpdateSlotOrder::New(S("xyz"))); }, V::RequesterIsNotInAlliance},
        {"upgrade: an upgrade the reference does not hold",
         [] { return OrderRef(UpgradeStructureOrder::New(S("abc"), S("hq"), S("nope"))); },
         V::InvalidArgs},
        {"upgrade: no upgrade",
         [] { return OrderRef(UpgradeStructureOrder::New(S("abc"), S("hq"), {})); },
         V::InvalidArgs},
        {"upgrade: another alliance's structure",
         [] { return OrderRef(UpgradeStructureOrder::New(S("xyz"), S("hq"), S("hqLineA_2"))); },
         V::RequesterIsNotInAlliance},
        {"specialise: a structure the reference does not hold",
         [] { return OrderRef(SpecializeStructureOrder::New(S("abc"), S("str_2"), S("nope"))); },
         V::InvalidArgs},
        {"specialise: into a headquarters",
         [] { return OrderRef(SpecializeStructureOrder::New(S("abc"), S("str_2"), S("hq"))); },
         V::InvalidArgs},
        {"specialise: into a warehouse",
         [] { return OrderRef(SpecializeStructureOrder::New(S("abc"), S("str_2"), S("wh"))); },
         V::InvalidArgs},
        {"specialise: another alliance's structure",
         [] { return OrderRef(SpecializeStructureOrder::New(S("xyz"), S("str_2"), S("vault"))); },
         V::RequesterIsNotInAlliance},
        {"keycard: handed to the holder himself",
         [] { return OrderRef(AssignKeycardOrder::New(S("abc"), S("p1"), S("p1"))); },
         V::InvalidArgs},
        {"keycard: handed from a member who holds none",
         [] { return OrderRef(AssignKeycardOrder::New(S("abc"), S("p1"), S("k0"))); },
         V::CardHolderNotFound},
        {"sync: another alliance's war", [] { return OrderRef(SyncWarfareOrder::New(S("xyz"))); },
         V::RequesterIsNotInAlliance},
        {"activity check: another alliance's",
         [] { return OrderRef(CheckDurablesOrder::New(S("xyz"))); }, V::RequesterIsNotInAlliance},
        {"schedule: another alliance's",
         [] {
             return OrderRef(SetWarTimeslotsOrder::New(S("xyz"), {"slot_a"}, TimeGrid::Configured));
         },
         V::RequesterIsNotInAlliance},
        {"schedule: a grid out of range",
         [] {
             return OrderRef(
                 SetWarTimeslotsOrder::New(S("abc"), {"slot_a"}, static_cast<TimeGrid>(9)));
         },
         V::InvalidArgs},
        {"schedule: the debug grid without a slot list",
         [] {
             auto order = SetWarTimeslotsOrder::New(S("abc"), {}, TimeGrid::Debug_Mode);
             order->args->slotIds = nullptr;
             return OrderRef(order);
         },
         V::InvalidArgs},
    };
}

const bool kTable = ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable("warfare orders", [] {
    std::vector<std::string> names;
    for (const Case& c : Cases())
        names.push_back(c.order()->GetClass()->name);
    return names;
});

// A hostile client on the warfare orders: another alliance's bastion, targets that are no
// members or stand elsewhere, a member posted onto himself, upgrades and specialisations the
// reference data does not hold, a keycard handed from a member who holds none, a schedule
// without its slot list, orders on an alliance the requester is not in. Each is refused before the
// rules run (several used to end the host on a missing record), nothing goes out but the response,
// and both alliances' states are, byte for byte in their JSON form, what they were.
TEST_F(WarfareOrdersTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Bastion h;
        h.W().A().GetState()->funds = 1000;
        h.W().A().GetState()->level = 5;
        h.W().Post(false, "k0", "str_3"); // a soldier without a keycard
        auto snapshot = [&h] {
            return Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()) + "|" +
                   Game::Orders::Tests::ToJsonText(h.W().O().GetState().Get());
        };
        const std::string before = snapshot();
        OrderRef order = c.order();
        HostRun run;
        EXPECT_EQ(Model::Rules::Tests::MessageOf([&] { run = h.Run(order); }), "");
        EXPECT_FALSE(run.validated);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code));
        EXPECT_EQ(TargetNames(run), kRefused);
        EXPECT_EQ(snapshot(), before);
    }
}

// The sound controls of the activity check and the schedule: each passes and registers its
// targets (the broadcast of the check without the soft lock, the schedule's slots on the
// alliance).
TEST_F(WarfareOrdersTest, SoundActivityCheckAndSchedulePass) {
    {
        Bastion h;
        h.host->Alliance("abc")->lockHeldElsewhere = true;
        HostRun run = h.Run(CheckDurablesOrder::New(S("abc")));
        EXPECT_TRUE(run.validated);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(V::Passed));
        EXPECT_NE(TargetNames(run), kRefused);
    }
    {
        Bastion h;
        h.host->Alliance("abc")->groupSize = 3;
        h.W().ClearSoldiers();
        const char* structures[] = {"str_1", "str_2", "str_3", "str_4"};
        for (int i = 0; i < 4; ++i)
            h.W().Post(false, ("k" + std::to_string(i)).c_str(), structures[i], true);
        h.W().world.player.clock->now = Model::Rules::Tests::At(2026, 3, 1, 12, 3, 0);
        const std::string before = Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get());
        HostRun run = h.Run(SetWarTimeslotsOrder::New(S("abc"), {"slot_a"}, TimeGrid::Configured));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(V::Passed));
        EXPECT_NE(Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()), before);
    }
}

// The alliance world: the requester's alliance step finds his alliance by his membership,
// whatever the order names.
struct MemberBastion : Bastion {
    Game::Orders::Host::AllianceHostData data;
    MemberBastion() {
        data.allianceIds = {"abc", "xyz"};
        Game::Orders::Host::InstallAllianceProcessors(*host, data);
    }
};

std::vector<Case> NamingCases() {
    const auto xyz = [] { return S("xyz"); };
    return {
        {"refresh", [=] { return OrderRef(UpdateSlotOrder::New(xyz())); },
         V::RequesterIsNotInAlliance},
        {"activity check", [=] { return OrderRef(CheckDurablesOrder::New(xyz())); },
         V::RequesterIsNotInAlliance},
        {"sync", [=] { return OrderRef(SyncWarfareOrder::New(xyz())); },
         V::RequesterIsNotInAlliance},
        {"bastion slots", [=] { return OrderRef(GetBastionSlotsOrder::New(xyz())); },
         V::RequesterIsNotInAlliance},
        {"posting",
         [=] {
             return OrderRef(SetupBastionSlotOrder::New(S("p1"), xyz(), S("p2"), {}, S("str_2")));
         },
         V::RequesterIsNotInAlliance},
        {"upgrade",
         [=] { return OrderRef(UpgradeStructureOrder::New(xyz(), S("hq"), S("hqLineA_2"))); },
         V::RequesterIsNotInAlliance},
        {"specialise",
         [=] { return OrderRef(SpecializeStructureOrder::New(xyz(), S("str_2"), S("vault"))); },
         V::RequesterIsNotInAlliance},
        {"keycard", [=] { return OrderRef(AssignKeycardOrder::New(xyz(), S("p1"), {})); },
         V::RequesterIsNotInAlliance},
        {"schedule",
         [=] {
             return OrderRef(SetWarTimeslotsOrder::New(xyz(), {"slot_a"}, TimeGrid::Debug_Mode));
         },
         V::RequesterIsNotInAlliance},
        {"hit", [=] { return OrderRef(PacketHitSoldierOrder::New(true, xyz(), S("e1"), 1)); },
         V::RequesterIsNotInAlliance},
        // Posting a soldier where he stands already changes nothing.
        {"posting: where he stands",
         [] {
             return OrderRef(
                 SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), {}, S("str_1")));
         },
         V::InvalidArgs},
    };
}

const bool kNamingTable = ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable(
    "warfare orders naming another alliance", [] {
        std::vector<std::string> names;
        for (const Case& c : NamingCases())
            names.push_back(c.order()->GetClass()->name);
        return names;
    });

// A warfare order naming another alliance than the requester's: the membership step loads his
// own, and the order used to act on it (and name the other in its targets). Refused as the
// alliance orders refuse it; nothing goes out but the response, and both alliances are as
// they were.
TEST_F(WarfareOrdersTest, OrdersNamingAnotherAllianceAreRefusedInTheAllianceWorld) {
    for (const Case& c : NamingCases()) {
        SCOPED_TRACE(c.name);
        MemberBastion h;
        auto snapshot = [&h] {
            return Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()) + "|" +
                   Game::Orders::Tests::ToJsonText(h.W().O().GetState().Get()) + "|" +
                   Game::Orders::Tests::ToJsonText(h.W().world.player.state.Get());
        };
        const std::string before = snapshot();
        HostRun run;
        EXPECT_EQ(Model::Rules::Tests::MessageOf([&] { run = h.Run(c.order()); }), "");
        EXPECT_FALSE(run.validated);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code));
        EXPECT_EQ(TargetNames(run), kRefused);
        EXPECT_EQ(snapshot(), before);
    }
}

// The sound controls in the same world: naming his own alliance, the refresh and the activity
// check pass and broadcast the changed bastion; a posting into another structure moves him.
TEST_F(WarfareOrdersTest, OrdersNamingTheOwnAlliancePassInTheAllianceWorld) {
    for (auto make : {+[] { return OrderRef(UpdateSlotOrder::New(S("abc"))); },
                      +[] { return OrderRef(CheckDurablesOrder::New(S("abc"))); }}) {
        MemberBastion h;
        h.host->Alliance("abc")->lockHeldElsewhere = true; // the check broadcasts unlocked
        OrderRef order = make();
        SCOPED_TRACE(order->GetClass()->name);
        HostRun run = h.Run(order);
        EXPECT_TRUE(run.validated);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(V::Passed));
        EXPECT_EQ(TargetNames(run),
                  (std::vector<std::string>{"BroadcastNotificationManifest", "ResponseManifest"}));
        EXPECT_EQ(Param(run, 0, "groupId"), "AllianceNotifications@abc");
    }
    MemberBastion h;
    const std::string before = Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get());
    HostRun run = h.Run(SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), {}, S("str_2")));
    EXPECT_EQ(Code(CodeOf(run.response)), Code(V::Passed));
    EXPECT_NE(Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()), before);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
