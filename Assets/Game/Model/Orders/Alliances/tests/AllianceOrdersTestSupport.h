// Two small alliances on the order host, over the alliance rules' test reference:
//   "abc" (owner p1): p1 Leader "Ann", p2 Officer "Bob", p3 Member "Cid", p4 Initiate "Dee";
//   "xyz" (owner q1): q1 Leader "Quin", q2 Member "Quo";
//   free players f1 "Fay" (level 5) and f2 "Gus" (level 1).
// Game settings: member cap 6 (at least 3), war minimum 3 members, creation cost 15 HC, rename
// cost 5 HC, donations 0.25 XP and 0.5 funds per soft currency, daily donation limit 60.
#pragma once

#include "AllianceProcessors.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "OrdersTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {

using Model::Alliances::Tests::Name;
using Model::Rules::Tests::At;
using Model::State::Testing::MemoryDynamicsStore;
using ::Vorn::Tarnwick::Game::Orders::Host::AllianceHostData;
using ::Vorn::Tarnwick::Game::Orders::Host::HostRun;
using ::Vorn::Tarnwick::Game::Orders::Host::OrderHost;
using ::Vorn::Tarnwick::Game::Orders::Host::RecordedTarget;
using ::Vorn::Tarnwick::Game::Orders::Tests::AllianceWorld;
using ::Vorn::Tarnwick::Game::Orders::Tests::OrdersTest;
using ::Vorn::Tarnwick::Game::Orders::Tests::S;
using ::Vorn::Tarnwick::Game::Orders::Tests::U;

extern const char* const kAllianceGameSettings;

struct AllianceOrdersWorld {
    AllianceWorld base;
    ferrox::Ref<AllianceRules> abc, xyz;
    MemoryDynamicsStore store;
    OrderHost host{&store};
    AllianceHostData data;
    std::map<std::string, ferrox::Ref<PlayRules>> players;

    AllianceOrdersWorld();
    // A player of its own state on the shared reference and clock.
    ferrox::Ref<PlayRules> NewPlayer(const char* id, const char* nickname, std::int32_t level);
    // Puts the player into the alliance's roster with a soldier.
    ferrox::Ref<AllyState> Enlist(AllianceRules& alliance, const char* id, AllyRank rank);
    ferrox::Ref<PlayRules> P(const char* id) { return players.at(id); }
    ferrox::Ref<AllyState> AllyOf(AllianceRules& alliance, const char* id) {
        return alliance.GetAllyState(S(id));
    }
    // Runs the order as the player.
    HostRun RunAs(const char* playerId, const ferrox::Ref<ClientKit::Orders::Order>& order);
    // Starts a war for the alliance (an opponent and no result yet).
    void AtWar(AllianceRules& alliance);
};

// The manifests of the run's targets, in order.
std::vector<std::string> TargetNames(const HostRun& run);
// A target's parameter as text ("<null>" when absent), number or object.
std::string TextOf(const RecordedTarget& target, const char* key);
std::int64_t LongOf(const RecordedTarget& target, const char* key);
System::Object* ObjectOf(const RecordedTarget& target, const char* key);
// The validation code of the run's result.
ValidationResult CodeOf(const HostRun& run);

class AllianceOrdersTest : public OrdersTest {};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
