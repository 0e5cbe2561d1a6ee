// The boss-order tests' world: two players ("p1" in alliance "abc", "p2" joining it) with
// their own rules over the alliance and boss tables, one order host each over one shared store,
// and one boss world (matchmaking tables, leaderboards, operation logs) shared by both hosts.
#pragma once

#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "InfusionHost.h"
#include "InfusionTestSupport.h"
#include "MemoryDynamicsStore.h"
#include "OrdersTestSupport.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {

using Alliances::Tests::AllianceWorld;
using Model::Rules::Tests::MessageOf;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using SI::InfusionScope;
using State::Testing::MemoryDynamicsStore;
using ::Vorn::Tarnwick::Game::Orders::Host::HostRun;
using ::Vorn::Tarnwick::Game::Orders::Host::InfusionHostWorld;
using ::Vorn::Tarnwick::Game::Orders::Host::OrderHost;
using ::Vorn::Tarnwick::Game::Orders::Host::RecordedTarget;

// The boss tables plus an entry "rich" with rewards at 100, 500 and 1000 points.
std::string BossOrderRecords();

struct BossOrdersWorld {
    AllianceWorld p1{BossOrderRecords(), Model::Infusions::Tests::kBossTuning};
    AllianceWorld p2{BossOrderRecords(), Model::Infusions::Tests::kBossTuning};
    MemoryDynamicsStore store;
    OrderHost host1{&store};
    OrderHost host2{&store};
    InfusionHostWorld bosses;
    BossOrdersWorld();

    ferrox::Ref<Reference::Infusions::InfusionRef> Boss(AllianceWorld& w, const char* id = "boss") {
        return w.Get<Reference::Infusions::InfusionRef>(id);
    }
    std::int64_t NowMS(AllianceWorld& w) const;
    // Gives the player plenty of hit points and energy for the next hits.
    static void Refill(AllianceWorld& w);
    // p1's personal boss of the entry, created now through the order.
    ferrox::Ref<SI::InfusionState> CreatePersonal(const char* id = "boss");
    // Marks p1's personal boss of the entry beaten now (its reward may be collected).
    void BeatPersonal(const char* id = "boss");
    // p1's boss of the entry, created now and shared with his alliance through the orders;
    // whether the share was made.
    bool ShareWithAlliance(const char* id = "boss");
    HostRun Run1(const ferrox::Ref<ClientKit::Orders::Order>& order) {
        return bosses.RunAndApply(host1, order);
    }
    HostRun Run2(const ferrox::Ref<ClientKit::Orders::Order>& order) {
        return bosses.RunAndApply(host2, order);
    }
};

// The manifests of a run's targets, in order.
std::vector<std::string> Manifests(const HostRun& run);
std::string StringParam(const RecordedTarget& target, const char* key);
std::string Value(MemoryDynamicsStore& store, const std::string& key);

class InfusionOrdersTest : public ::Vorn::Tarnwick::Game::Orders::Tests::OrdersTest {};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
