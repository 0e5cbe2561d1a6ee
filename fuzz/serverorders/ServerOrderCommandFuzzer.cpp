// Fuzzes the order host with hostile warfare, boss-event, PvP and alliance order commands: an
// input is the command's name, a newline, and the order's JSON text. A boss-event command (its
// name holds "Infusion" or "Boss") runs for "p1" of alliance "abc", who runs a personal boss, over
// the boss world (matchmaking tables, boards, logs, mails) of the boss orders' tests; a PvP
// command (its name holds "Pvp" or "PvP", or the team slot's) runs for "me" with a solo mission
// against "rival" open, over the battle of the PvP orders' tests; an alliance command (its name
// holds "Alliance") runs for the officer "p2" of "abc" over the two alliances and eight players
// of the alliance orders' tests, with the host's alliance processors; any other runs for "p1" in
// the war of "abc" and "xyz" of the warfare orders' tests. The host must answer or refuse it with
// a script error, never crash, and an order it refuses at validation must leave the requester's
// state, the alliances' states, every player's state, the boss world and both fighters' states
// (and their mails and pushes) unchanged.
#include "AllianceOrdersTestSupport.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "InfusionOrdersTestSupport.h"
#include "OrderCommands.h"
#include "PvpBattleTestSupport.h"
#include "WarfareTestSupport.h"
#include "ferrox/corlib/System/GC.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

void RegisterOrdersTestClasses(ferrox::Image& image);

// The boss orders' test support registers the help mail's test classes through this; the
// target reads no mailbox.
void RegisterInfusionHelpMailClasses(ferrox::Image&) {}
// The warfare rules' fixtures register their own tests' redis classes through this.
void RegisterWarfareRedisTestClasses(ferrox::Image&) {}
// The PvP battle's support registers the report mailbox's test classes through this; the
// target reads no mailbox.
void RegisterPvpReportMailboxClasses(ferrox::Image&) {}

// The order test classes, the warfare rules and orders, the boss rules and orders with the
// mails they write, the directive, PvP and alliance orders.
void RegisterServerOrderFuzzClasses(ferrox::Image& image) {
    namespace G = Vorn::Tarnwick::Game::Model;
    RegisterOrdersTestClasses(image);
    G::Warfare::Rules::RegisterWarfareRulesClasses(image);
    G::Orders::Warfare::RegisterWarfareOrderClasses(image);
    G::Infusions::RegisterInfusionRulesClasses(image);
    G::Chat::RegisterChatClasses(image);
    G::Mailing::RegisterMailClasses(image);
    G::Orders::Infusions::RegisterInfusionOrderClasses(image);
    G::Orders::RegisterDirectiveOrderClasses(image);
    G::Orders::RegisterPvpOrderClasses(image);
    G::Orders::Alliances::RegisterAllianceOrderClasses(image);
}

namespace {

using namespace Vorn::Tarnwick::Game;
namespace MOI = Model::Orders::Infusions;
namespace MOW = Model::Orders::Warfare;
using Model::Rules::Tests::S;
using OrderRef = ferrox::Ref<Vorn::ClientKit::Orders::Order>;

std::string JsonOf(System::Object* value) {
    return Orders::Tests::ToJsonText(value);
}

// The war of the warfare orders' tests, both alliances on the host.
struct War {
    Model::State::Testing::MemoryDynamicsStore store;
    Model::Warfare::Tests::WarWorld war{"", "", Model::Warfare::Tests::StoreProvider(store)};
    Orders::Host::OrderHost host{&store};
    War() {
        host.SetReference(war.world.player.reference.Get());
        host.SetRequester("p1", war.world.player.rules);
        host.AddAlliance("abc", war.world.alliance).groupSize = 3;
        host.AddAlliance("xyz", war.opponent).groupSize = 3;
    }
    System::Object* Reference() { return war.world.player.reference.Get(); }
    std::string Snapshot() {
        return JsonOf(war.world.player.state.Get()) + "|" +
               JsonOf(war.world.alliance->GetState().Get()) + "|" +
               JsonOf(war.opponent->GetState().Get());
    }
    Orders::Host::HostRun Run(const std::string& command, const std::string& text) {
        return Orders::Host::RunOrderCommand(host, *Model::Rules::Tests::Json(Reference()), command,
                                             text);
    }
};

// The boss world of the boss orders' tests, p1 with a personal boss of "boss".
struct Bosses {
    MOI::Tests::BossOrdersWorld w;
    ferrox::Ref<Model::State::Infusions::InfusionState> own = w.CreatePersonal();
    System::Object* Reference() { return w.p1.player.reference.Get(); }
    std::string Snapshot() {
        return JsonOf(w.p1.player.state.Get()) + "|" + std::to_string(w.bosses.tables.size()) +
               "|" + std::to_string(w.bosses.leaderboards.size()) + "|" +
               std::to_string(w.bosses.operationLogs.size()) + "|" +
               std::to_string(w.bosses.allianceMails.size()) + "|" +
               std::to_string(w.bosses.pushes.size());
    }
    Orders::Host::HostRun Run(const std::string& command, const std::string& text) {
        return w.bosses.RunAndApply(
            w.host1,
            Orders::Host::ReadOrderCommand(*Model::Rules::Tests::Json(Reference()), command, text));
    }
};

// The battle of the PvP orders' tests: "me" with a solo mission against "rival" open.
struct Pvp {
    Orders::Tests::Battle battle;
    Pvp() { battle.Start("rival"); }
    System::Object* Reference() { return battle.attacker.reference.Get(); }
    std::string Snapshot() {
        return JsonOf(battle.attacker.state.Get()) + "|" + JsonOf(battle.defender.state.Get()) +
               "|" + std::to_string(battle.pvp.mails.size()) + "|" +
               std::to_string(battle.pvp.pushes.size());
    }
    Orders::Host::HostRun Run(const std::string& command, const std::string& text) {
        return battle.Run(
            Orders::Host::ReadOrderCommand(*Model::Rules::Tests::Json(Reference()), command, text));
    }
};

// The two alliances of the alliance orders' tests: "abc" (p1 its leader, p2 an officer, p3 and
// p4) and "xyz" (q1, q2), and f1, f2 of none; the requester is the officer p2.
struct Alliances {
    Model::Orders::Alliances::Tests::AllianceOrdersWorld w;
    Alliances() { w.host.SetRequester("p2", w.P("p2")); }
    System::Object* Reference() { return w.base.player.reference.Get(); }
    std::string Snapshot() {
        std::string text = JsonOf(w.abc->GetState().Get()) + "|" + JsonOf(w.xyz->GetState().Get());
        for (const auto& [id, rules] : w.players)
            text += "|" + id + ":" + JsonOf(rules->GetPlayState().Get());
        return text;
    }
    Orders::Host::HostRun Run(const std::string& command, const std::string& text) {
        return Orders::Host::RunOrderCommand(w.host, *Model::Rules::Tests::Json(Reference()),
                                             command, text);
    }
};

bool IsAllianceCommand(const std::string& command) {
    return command.find("Alliance") != std::string::npos;
}

bool IsPvpCommand(const std::string& command) {
    return command.find("Pvp") != std::string::npos || command.find("PvP") != std::string::npos ||
           command == "AssignAgentToSlotOrder";
}

bool IsBossCommand(const std::string& command) {
    return command.find("Infusion") != std::string::npos ||
           command.find("Boss") != std::string::npos;
}

template <class World>
void Write(const std::string& directory, std::size_t& index, World& world,
           const std::vector<OrderRef>& orders) {
    for (const OrderRef& order : orders) {
        const std::string path = directory + "/order-" + std::to_string(index++);
        std::ofstream out(path, std::ios::binary);
        out << order->GetClass()->name << "\n"
            << Model::Rules::Tests::U(
                   Model::Rules::Tests::Json(world.Reference())->Serialize(order));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
}

// The seeds: sound and forged orders, as the game's serializer writes them.
void WriteSeeds(const std::string& directory) {
    std::size_t index = 0;
    {
        War war;
        Write(directory, index, war,
              {MOW::GetBastionSlotsOrder::New(S("xyz")),
               MOW::SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), S("p2"), S("str_2")),
               MOW::SyncWarfareOrder::New(S("abc")), MOW::UpdateSlotOrder::New(S("abc")),
               MOW::UpgradeStructureOrder::New(S("abc"), S("str_1"), S("nope")),
               MOW::AssignKeycardOrder::New(S("abc"), S("p1"), S("p2")),
               MOW::SpecializeStructureOrder::New(S("abc"), S("str_1"), S("nope")),
               MOW::CheckDurablesOrder::New(S("xyz")),
               MOW::PacketHitSoldierOrder::New(true, S("abc"), S("p9"), 5)});
    }
    {
        Bosses bosses;
        auto& w = bosses.w;
        auto other = ferrox::New<Model::State::Infusions::InfusionState>();
        other->eventRef = w.Boss(w.p1);
        other->scope = Model::State::Infusions::InfusionScope::Alliance;
        other->playerId = S("p9");
        other->allianceId = S("xyz");
        other->shareTime = 5;
        Write(directory, index, bosses,
              {MOI::JoinInfusionOrder::New(other),
               MOI::RequestInfusionLogAndLeaderboardOrder::New(other),
               MOI::RequestInfusionDynamicsOrder::New(other),
               MOI::ShareInfusionOrder::New(bosses.own,
                                            Model::State::Infusions::InfusionScope::Public),
               MOI::PerformInfusionOrder::New(bosses.own, nullptr, 3, 0, 1),
               MOI::RewardInfusionOrder::New(other),
               MOI::CreateInfusionOrder::New(w.Boss(w.p1, "plain"), S("p2"), 1),
               MOI::FindBossOrder::New(), MOI::FetchActiveBossesOrder::New(),
               Model::Orders::SendShareInfusionMailOrder::New(S("xyz"), 0.5f, 60, w.Boss(w.p1)),
               // His own alliance, for the boss he has not shared with it.
               Model::Orders::SendShareInfusionMailOrder::New(S("abc"), 0.5f, 60, w.Boss(w.p1))});
    }
    {
        Alliances alliances;
        namespace MOA = Model::Orders::Alliances;
        auto join = MOA::AllianceJoinOrder::New();
        join->args->allianceId = S("xyz");
        auto kick = MOA::AllianceKickOrder::New();
        kick->args->allianceId = S("abc");
        kick->args->targetAllyId = S("p3");
        auto rank = MOA::AllianceChangeRankOrder::New();
        rank->args->allianceId = S("abc");
        rank->args->targetAllyId = S("p4");
        rank->args->newRank = MOA::AllyRank::Member;
        auto donate = MOA::AllianceDonationOrder::New();
        donate->args->allianceId = S("abc");
        donate->args->donationSC = 40;
        auto rename = MOA::ChangeAllianceNameOrder::New();
        rename->args->allianceId = S("abc");
        rename->args->displayName = S("Night Owls");
        auto summary = MOA::ChangeAllianceSummaryOrder::New();
        summary->args->allianceId = S("abc");
        summary->args->banner = S("banner2");
        summary->args->description = S("We meet at dusk.");
        auto apply = MOA::AllianceSendApplicationOrder::New();
        apply->args->allianceId = S("xyz");
        auto invite = MOA::AllianceSendInviteOrder::New();
        invite->args->allianceId = S("abc");
        invite->args->targetPlayerId = S("f1");
        auto history = MOA::AllianceHistoryOrder::New();
        history->args->allianceId = S("abc");
        history->args->pageIndex = 0;
        history->args->pageSize = 10;
        auto leave = MOA::AllianceLeaveOrder::New();
        leave->args->allianceId = S("abc");
        auto disband = MOA::AllianceDisbandOrder::New();
        disband->args->allianceId = S("abc");
        Write(directory, index, alliances,
              {join, kick, rank, donate, rename, summary, apply, invite, history, leave, disband});
    }
    {
        Pvp pvp;
        namespace MO = Model::Orders;
        auto start = MO::StartPvpMissionOrder::New();
        start->args->type = Model::State::Pvp::PvpType::SOLO;
        start->args->defenderId = S("rival");
        auto slot = MO::AssignAgentToSlotOrder::New();
        slot->args->agentId = pvp.battle.attacker.state->agents->get_Item(0)->passport;
        slot->args->slotId = 1;
        auto gear = MO::AssignPvpGearOrder::New();
        gear->args->gearId = S("knife");
        Write(directory, index, pvp,
              {start, OrderRef(MO::DeployPvpAgentsOrder::New()), Orders::Tests::Attack("rival"),
               Orders::Tests::Execution("rival", "sure"), Orders::Tests::Finish("rival"),
               Orders::Tests::Cancel("rival"), slot, gear});
    }
}

template <class World> void RunOne(const std::string& command, const std::string& text) {
    World world;
    const std::string before = world.Snapshot();
    Orders::Host::HostRun run;
    try {
        run = world.Run(command, text);
    } catch (const ferrox::ScriptException&) {
        return; // refused before it ran, or failed in the rules: a clear error
    }
    if (!run.validated && world.Snapshot() != before) {
        std::fprintf(stderr, "a refused %s changed the state\n", command.c_str());
        std::abort();
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The worlds' store doubles are script objects made before the worlds start the run time.
    Model::Rules::Tests::EnsureRuntime();
    // Each input gets fresh worlds over the references their records make once.
    Model::Rules::Tests::ReuseLoadedRecords(true);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string::npos)
        return 0;
    const std::string command = input.substr(0, newline);
    if (IsBossCommand(command))
        RunOne<Bosses>(command, input.substr(newline + 1));
    else if (IsAllianceCommand(command))
        RunOne<Alliances>(command, input.substr(newline + 1));
    else if (IsPvpCommand(command))
        RunOne<Pvp>(command, input.substr(newline + 1));
    else
        RunOne<War>(command, input.substr(newline + 1));
    // The worlds hold cycles (rules and the states they watch): collect them, or each input's
    // world would stay alive.
    System::GC::Collect();
    return 0;
}
