// Alliance fixtures over the play rules' test support: the runtime with the alliance classes,
// reference tables of structures, upgrade lines, leagues and seasons, and alliance rules bound to
// a default alliance, a clock and a player's rules.
#pragma once

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "RulesTestSupport.h"

#include "ferrox/runtime/Box.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {

using Model::Rules::Tests::At;
using Model::Rules::Tests::Json;
using Model::Rules::Tests::MessageOf;
using Model::Rules::Tests::S;
using Model::Rules::Tests::TestClock;
using Model::Rules::Tests::U;
using Model::Rules::Tests::World;
using Rules::AllianceRules;
using Terms::AllyRank;
using ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
namespace W = ::Vorn::Tarnwick::Game::Model::Warfare;

// Structure types (hq; wh the warehouse; "vault" specialized, at most one; "tower" specialized,
// at most two), their upgrade lines with effects, ranks, daily war slots, three leagues and
// two seasons around the clock's 2026-03-01.
std::string AllianceRecords();

// A player's rules (the play rules' World over AllianceRecords plus `extra`) and alliance rules
// over a default alliance, both on the World's clock.
struct AllianceWorld {
    World player;
    ferrox::Ref<AllianceRules> alliance;
    explicit AllianceWorld(const std::string& extra = "", const std::string& gameAttributes = "");
    State::AllianceState& A() { return *alliance->GetState(); }
    template <class T> ferrox::Ref<T> Get(const char* id) { return player.Get<T>(id); }
    ferrox::Ref<W::StructureState> Str(const char* id) { return alliance->GetStructure(S(id)); }
    // A registered member with a soldier placed automatically.
    ferrox::Ref<State::AllyState> Member(const char* playerId, AllyRank rank);
};

// A member record without a soldier.
ferrox::Ref<State::AllyState> Ally(const char* playerId, AllyRank rank);

std::string Name(ValidationResult result);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
