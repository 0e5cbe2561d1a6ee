// What the directive order tests share: the order test run time with this library's orders, a
// client (the order executor over the client's pipeline on a rules world) and the "args" member
// of an order's JSON form.
#pragma once

#include "ClientKit/Orders/OrderExecutor.h"
#include "Game/Orders/PipelineSteps.h"
#include "OrdersTestSupport.h"

#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {

// The order executor of the client over a world's rules, as the order facade uses it.
struct Client {
    World world;
    ferrox::Ref<PipelineStepsFactoryImpl> steps;
    ferrox::Ref<ClientKit::Orders::OrderExecutorImpl> executor;
    explicit Client(const std::string& records = "");
    void Run(const ferrox::Ref<ClientKit::Orders::Order>& order) { executor->Execute(order); }
};

// The text of the "args" member of the order's JSON form ("" when it has none).
std::string ArgsJson(const std::string& orderJson);
// The JSON form of the whole state, to compare two states.
std::string StateJson(World& world);
// Agents "cheap" and "spare" (30 money, in the shop) and "gold" (unlocked at level 3), their
// levels and rarity; facility "mine"
// (upgrades mine1, mine2); gears "knife" (5 money) and "vest" (3 money), each bought as timed
// work; item "chip".
std::string DirectiveRecords();

} // namespace Vorn::Tarnwick::Game::Orders::Tests
