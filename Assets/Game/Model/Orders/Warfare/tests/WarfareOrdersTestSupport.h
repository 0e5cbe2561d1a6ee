// The warfare orders' fixtures: a war of two small alliances (the requester p1's "abc" and
// "xyz", each a 3 x 3 bastion with a headquarters) over the warfare rules' WarWorld, both
// alliances scripted in an order host whose store double carries the bastion counters, and a
// scripted clock.
#pragma once

#include "OrderHost.h"
#include "OrdersTestSupport.h"
#include "WarfareTestSupport.h"

#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {

using Game::Orders::Host::HostRun;
using Game::Orders::Host::OrderHost;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using Model::State::Testing::MemoryDynamicsStore;
using Model::Warfare::Tests::StoreProvider;
using Model::Warfare::Tests::WarWorld;
using Terms::ValidationResult;

class WarfareOrdersTest : public Game::Orders::Tests::OrdersTest {};

// A war world bound to a store, and a host over it for the requester p1 (or another member).
struct WarHost {
    MemoryDynamicsStore store;
    std::unique_ptr<WarWorld> war;
    std::unique_ptr<OrderHost> host;
    explicit WarHost(const std::string& gameAttributes = "", const std::string& extra = "");
    WarWorld& W() { return *war; }
    HostRun Run(const ferrox::Ref<ClientKit::Orders::Order>& order) { return host->Run(order); }
};

// "<manifest>" per target, in order.
std::vector<std::string> TargetNames(const HostRun& run);
// The parameters of a target as "key=value" texts, in the order put.
std::string Param(const HostRun& run, std::size_t target, const char* key);
std::string Code(ValidationResult result);
ValidationResult CodeOf(const ferrox::Ref<ClientKit::Orders::OrderResponse>& response);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
