// Vorn.Tarnwick.Game.Model.Reference.Factions.FactionRef: a faction with its loyalty rewards
// and modifiers.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Factions {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::IntEntityMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;

// The first four rows default to non-zero values, so a faction that leaves them out still gets a
// loyalty limit of 6000 and a daily cap of 100. The rewards change key type between the two forms:
// rewardIds is keyed by text, rewards by integer, so its keys must be readable as numbers. Partial
// and full modifiers are kept as separate id lists with separate effect lists. The agentRef row
// stands last, away from the agentId it belongs to.
#define VORN_FACTIONREF_FIELDS(F)                                                                  \
    F(std::int32_t, maxLoyalty, 6000)                                                              \
    F(std::int32_t, dailyCap, 100)                                                                 \
    F(std::int32_t, buffDuration, 86400)                                                           \
    F(std::int32_t, activationReward, 100)                                                         \
    F(RString, agentId, kAbsent)                                                                   \
    F(StringMap, rewardIds, kEmpty)                                                                \
    F(IntEntityMap<Prizes::RewardRef>, rewards, kAbsent)                                           \
    F(StringList, modIds, kEmpty)                                                                  \
    F(EntityList<Effects::EffectRef>, mods, kAbsent)                                               \
    F(StringList, fullModIds, kEmpty)                                                              \
    F(EntityList<Effects::EffectRef>, fullMods, kAbsent)                                           \
    F(CoreStat, increaseStat, CoreStat::Undefined)                                                 \
    F(std::int32_t, increaseStatValue, 0)                                                          \
    F(RString, smallIcon, kAbsent)                                                                 \
    F(RString, bigIcon, kAbsent)                                                                   \
    F(ferrox::Ref<Agents::AgentRef>, agentRef, kAbsent)

// The default for increaseStat is Undefined with a value of 0, so check the stat before using the
// value. The macro declares a Link override here as well, and rewards, mods, fullMods and agentRef
// are the typed counterparts of the id fields.
class FactionRef : public EntityRef {
    VORN_ENTITY_BODY(FactionRef, EntityRef, VORN_FACTIONREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Factions
