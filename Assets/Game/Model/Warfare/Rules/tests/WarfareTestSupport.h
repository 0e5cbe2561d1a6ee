// A war between two alliances over the alliance fixtures: the own alliance "abc" (the
// requester p1's) and the opponent "xyz", each with a 3 x 3 bastion and a headquarters, warfare
// rules over both, and bastion counters either local (the client's form) or bound to a shared
// store (the store double, or any executor the test brings).
#pragma once

#include "AllianceTestSupport.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "MemoryDynamicsStore.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {

using Alliances::Tests::AllianceWorld;
using Model::Rules::Tests::At;
using Model::Rules::Tests::MessageOf;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using Rules::WarfareRules;
using State::Dynamics::RedisDynamicsProvider;
using State::Testing::MemoryDynamicsStore;
using State::Testing::StoreOperationExecutor;
namespace AR = Alliances::Rules;

class WarfareTest : public Model::Rules::Tests::RulesTest {};

struct WarWorld {
    AllianceWorld world;
    ferrox::Ref<AR::AllianceRules> opponent;
    ferrox::Ref<BastionDynamics> own;
    ferrox::Ref<BastionDynamics> opp;
    ferrox::Ref<ClientKit::Orders::ServerOrderLogger> logger;
    ferrox::Ref<WarfareRules> rules;
    ferrox::Ref<RedisDynamicsProvider> provider;

    // `provider` binds both bastions' counters to a shared store; without one they are local.
    explicit WarWorld(const std::string& gameAttributes = "", const std::string& extra = "",
                      ferrox::Ref<RedisDynamicsProvider> provider = {});
    AR::AllianceRules& A() { return *world.alliance; }
    AR::AllianceRules& O() { return *opponent; }
    Model::Rules::PlayRules& Player() { return *world.player.rules; }
    // Posts a new soldier for the player into the structure of that side (moving none).
    ferrox::Ref<SoldierState> Post(bool opponentSide, const char* playerId, const char* structureId,
                                   bool keycard = false);
    // Empties every structure of both bastions.
    void ClearSoldiers();
    // A pending war launched for a debug slot at the clock's time.
    void Launch();
    // Writes both sides' starting counters and sends them.
    void Start();
    std::int32_t Own(const std::string& key) { return own->AsInt(S(key.c_str())); }
    std::int32_t Opp(const std::string& key) { return opp->AsInt(S(key.c_str())); }
    std::vector<std::string> Log();
};

// A provider over the store double.
ferrox::Ref<RedisDynamicsProvider> StoreProvider(MemoryDynamicsStore& store);

std::string Sorted(const ::Vorn::ClientKit::Reference::StringMap& values);

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests
