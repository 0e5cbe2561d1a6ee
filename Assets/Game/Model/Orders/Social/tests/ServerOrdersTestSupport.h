// What the host tests of the server-run orders share: the run time with these orders' classes,
// a host over a requester's world with other players, and reading a recorded target's or
// step's parameters.
#pragma once

#include "Manifests/Manifests.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "OrdersTestSupport.h"

#include <map>
#include <memory>
#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {

// A host whose requester "p-1" plays on `requester`; other players are added by id.
struct HostWorld {
    World requester;
    std::map<std::string, std::unique_ptr<World>> others;
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    HostWorld();
    World& AddPlayer(const std::string& id, const std::string& nickname);
};

// The text value of a parameter ("" when absent or not text).
std::string TextParam(const ferrox::Ref<ClientKit::Orders::Parameters>& p, const char* key);
// The manifests of the targets, in order, joined with ",".
std::string TargetNames(const Host::HostRun& run);

} // namespace Vorn::Tarnwick::Game::Orders::Tests
