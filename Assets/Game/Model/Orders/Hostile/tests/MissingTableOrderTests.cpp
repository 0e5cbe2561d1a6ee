// Orders over a catalogue that lacks a table they list. The reference's full list of a class it
// holds no record of raises, so each order asks for the list only if the table is there and
// goes on without it: the disband, and the leave and the kick that take an alliance below the
// war minimum, take the alliance out of the debug slot table only (a catalogue without slot
// tables has no other it could be in); the boss fetch reads no best time (a catalogue without a
// boss table holds no boss). Each runs without raising, passes and still sends its answer. The
// recruitment terms over a catalogue without its level table are the alliance orders' own test
// (AcceptAndRankOrderTests.cpp).
#include "AllianceOrdersTestSupport.h"
#include "InfusionHost.h"
#include "InfusionOrdersTestSupport.h"

#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"

#include <functional>
#include <sstream>

namespace Vorn::Tarnwick::Game::Model::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace A = ::Vorn::Tarnwick::Game::Model::Orders::Alliances;
namespace I = ::Vorn::Tarnwick::Game::Model::Orders::Infusions;
using ::Vorn::Tarnwick::Game::Orders::Host::HostRun;
using ::Vorn::Tarnwick::Game::Orders::Host::InfusionHostWorld;
using ::Vorn::Tarnwick::Game::Orders::Host::OrderHost;
using ::Vorn::Tarnwick::Game::Orders::Tests::OrdersTest;
using ::Vorn::Tarnwick::Game::Orders::Tests::S;
using ::Vorn::Tarnwick::Game::Orders::Tests::U;

// The alliance tables without their daily war slots.
std::string AllianceRecordsWithoutSlots() {
    std::istringstream records(Model::Alliances::Tests::AllianceRecords());
    std::string kept, line;
    while (std::getline(records, line))
        if (line.find(R"(refClass="TimeSlotRef")") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// What a row's order did, as one line of text a row expects.
struct Outcome {
    bool validated = false;
    std::string what;
};

// The matchmaking tables the run takes the alliance out of, in order ("<no removal>" without
// the target).
std::string RemovalTables(const HostRun& run) {
    for (const auto& target : run.targets) {
        if (target.manifest != "RemoveFromAWMatchmakingManifest")
            continue;
        auto* tables = dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::StringRef>*>(
            A::Tests::ObjectOf(target, "tables"));
        if (!tables)
            return "<no tables>";
        std::string names;
        for (const auto& table : *tables)
            names += (names.empty() ? "" : ",") + U(table);
        return "[" + names + "]";
    }
    return "<no removal>";
}

// An alliance order run by the requester on the alliance orders' two alliances, the host's
// catalogue without slot tables; "abc" has three members on the server's count, so one leaving
// takes it below the war minimum.
Outcome AllianceRun(const char* requester, const ferrox::Ref<ClientKit::Orders::Order>& order) {
    A::Tests::AllianceOrdersWorld w;
    ferrox::Ref<ClientKit::Reference::Reference> catalogue =
        Model::Rules::Tests::LoadRecords(AllianceRecordsWithoutSlots());
    EXPECT_FALSE(catalogue->TrySortedEntities(ferrox::ClassOf<Model::Warfare::TimeSlotRef>()));
    w.host.SetReference(catalogue.Get());
    w.host.Alliance("abc")->groupSize = 3;
    HostRun run = w.RunAs(requester, order);
    EXPECT_TRUE(run.response);
    EXPECT_FALSE(run.targets.empty());
    if (!run.targets.empty())
        EXPECT_EQ(run.targets.back().manifest, "ResponseManifest");
    return {run.validated, RemovalTables(run)};
}

ferrox::Ref<ClientKit::Orders::Order> Disband() {
    auto order = A::AllianceDisbandOrder::New();
    order->SetMyAllianceId(S("abc"));
    return ferrox::Ref<ClientKit::Orders::Order>(order);
}

ferrox::Ref<ClientKit::Orders::Order> Leave() {
    auto order = A::AllianceLeaveOrder::New();
    order->SetMyAllianceId(S("abc"));
    return ferrox::Ref<ClientKit::Orders::Order>(order);
}

ferrox::Ref<ClientKit::Orders::Order> Kick(const char* target) {
    auto order = A::AllianceKickOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S(target);
    return ferrox::Ref<ClientKit::Orders::Order>(order);
}

// The boss fetch of a player whose catalogue (the play rules' base tables) holds no boss table,
// on a host with the boss steps over an empty store.
Outcome BossFetch() {
    Model::Rules::Tests::World player;
    EXPECT_FALSE(player.reference->TrySortedEntities(
        ferrox::ClassOf<Model::Reference::Infusions::InfusionRef>()));
    Model::State::Testing::MemoryDynamicsStore store;
    OrderHost host{&store};
    InfusionHostWorld bosses;
    host.SetReference(player.reference.Get());
    host.SetRequester("p1", player.rules);
    bosses.Install(host);
    auto order = I::FetchActiveBossesOrder::New();
    HostRun run = host.Run(order);
    auto result = order->Result<Model::Infusions::FetchActiveBossesOrderResponse>();
    if (!result || !result->bestInfusionTimeMS || !result->activeInfusionInfo)
        return {run.validated, "<no answer>"};
    return {run.validated, "best times " + std::to_string(result->bestInfusionTimeMS->Count()) +
                               ", boss events " +
                               std::to_string(result->activeInfusionInfo->Count())};
}

TEST_F(OrdersTest, OrdersOverACatalogueWithoutATableTheyListRunWithoutIt) {
    struct Case {
        const char* name;
        std::function<Outcome()> run;
        const char* expected;
    };
    const Case cases[] = {
        {"disband", [] { return AllianceRun("p1", Disband()); }, "[timeslot_debug]"},
        {"leave below the war minimum", [] { return AllianceRun("p3", Leave()); },
         "[timeslot_debug]"},
        {"kick below the war minimum", [] { return AllianceRun("p1", Kick("p4")); },
         "[timeslot_debug]"},
        {"boss fetch", BossFetch, "best times 0, boss events 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        bool raised = true;
        EXPECT_NO_THROW({
            outcome = c.run();
            raised = false;
        });
        if (raised)
            continue;
        EXPECT_TRUE(outcome.validated);
        EXPECT_EQ(outcome.what, c.expected);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Tests
