// Vorn.Tarnwick.Game.Model.Reference.Pvp: computer-played opponents, influence ranks, finishing
// moves and the PvP reward tables.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Pvp {

using ::Vorn::ClientKit::Reference::EntityFloatMap;
using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;

// Several starting values are not zero: level, the four stats from offense to energy, and hp all
// start at 1, while rank and influence start at 0. A bot whose data leaves a field out gets these
// values, so changing one here changes each such bot. sc is an integer and sc_chance a float.
#define VORN_BOTGAMEREF_FIELDS(F)                                                                  \
    F(RString, name, "Obfuscado")                                                                  \
    F(RString, playerId, "1234567890")                                                             \
    F(bool, isTutorialOnly, false)                                                                 \
    F(std::int32_t, level, 1)                                                                      \
    F(std::int32_t, rank, 0)                                                                       \
    F(std::int32_t, influence, 0)                                                                  \
    F(std::int32_t, offense, 1)                                                                    \
    F(std::int32_t, defense, 1)                                                                    \
    F(std::int32_t, stamina, 1)                                                                    \
    F(std::int32_t, energy, 1)                                                                     \
    F(std::int32_t, hp, 1)                                                                         \
    F(EnumIntMap<CoreStat>, stats, kAbsent)                                                        \
    F(std::int32_t, sc, 100000)                                                                    \
    F(float, sc_chance, 0.5)                                                                       \
    F(EnumIntMap<Resource>, resources, kAbsent)                                                    \
    F(StringMap, agentIds, kEmpty)                                                                 \
    F(EntityIntMap<Agents::AgentRef>, team, kAbsent)                                               \
    F(StringMap, gearIds, kEmpty)                                                                  \
    F(EntityList<Gear::GearRef>, gear, kAbsent)

// agentIds and gearIds are both text-to-text maps, but their resolved sides differ. team maps each
// agent to an integer, while gear is a plain list, which has no place for a second value per
// entry. Code that needs the text paired with a piece of gear has to go back to gearIds.
class BotGameRef : public EntityRef {
    // Expands to the fields in the order listed, followed by the default constructor, Ctor and
    // Link. The aliases used in the list must be visible in this namespace, which is why they are
    // brought in at the top.
    VORN_ENTITY_BODY(BotGameRef, EntityRef, VORN_BOTGAMEREF_FIELDS)
};

// The numbers start at 0, and the reward starts absent in both forms, as id and as reference. A
// rank without a reward is therefore a state that readers of reward have to expect.
#define VORN_INFLUENCERANKREF_FIELDS(F)                                                            \
    F(std::int32_t, rank, 0)                                                                       \
    F(std::int32_t, influence, 0)                                                                  \
    F(RString, rewardId, kAbsent)                                                                  \
    F(ferrox::Ref<Prizes::RewardRef>, reward, kAbsent)

// rank and influence are plain integers in one entity per rank; the order between ranks is not
// held here, so code that searches for a rank must compare these fields.
class InfluenceRankRef : public EntityRef {
    VORN_ENTITY_BODY(InfluenceRankRef, EntityRef, VORN_INFLUENCERANKREF_FIELDS)
};

// unlockExecutions starts as kAbsent and not as kEmpty like the maps of BotGameRef, so it may be
// null when the data does not give it; test it before iterating. baseSuccessRate is a float, while
// bonusRewardChance and successRateGainChance are integers, so do not mix them in one calculation
// without checking their scale.
#define VORN_PVPEXECUTIONREF_FIELDS(F)                                                             \
    F(std::int32_t, unlockPlayerLevel, 0)                                                          \
    F(StringMap, unlockExecutions, kAbsent)                                                        \
    F(EntityFloatMap<PvpExecutionRef>, unlockExecutionRefs, kAbsent)                               \
    F(float, baseSuccessRate, 0)                                                                   \
    F(RString, rewardId, kAbsent)                                                                  \
    F(ferrox::Ref<Prizes::RewardRef>, reward, kAbsent)                                             \
    F(RString, bonusRewardId, kAbsent)                                                             \
    F(ferrox::Ref<Prizes::RewardRef>, bonusReward, kAbsent)                                        \
    F(std::int32_t, bonusRewardChance, 0)                                                          \
    F(std::int32_t, successRateGainChance, 0)                                                      \
    F(std::int32_t, pvpEnergyCost, 0)

// unlockExecutionRefs is keyed by this same class, so executions can refer to one another and the
// references may form a web. Code that follows them from one execution to the next needs its own
// stop condition, since the types do not rule out a circle.
class PvpExecutionRef : public EntityRef {
    // The class name appears in its own field list before the class is complete. This works
    // because ReferenceClasses.h declares it beforehand and the map holds references to it.
    VORN_ENTITY_BODY(PvpExecutionRef, EntityRef, VORN_PVPEXECUTIONREF_FIELDS)
};

// Three pairs of the same shape, each a list of ids followed by the rewards they stand for. The id
// lists start as kAbsent, unlike those of RewardRef, which start as kEmpty, so code shared between
// the two must handle null here.
#define VORN_PVPREWARDREF_FIELDS(F)                                                                \
    F(std::int32_t, level, 0)                                                                      \
    F(StringList, attackRewardIds, kAbsent)                                                        \
    F(EntityList<Prizes::RewardRef>, attackRewards, kAbsent)                                       \
    F(StringList, defenderDefeatRewardIds, kAbsent)                                                \
    F(EntityList<Prizes::RewardRef>, defenderDefeatRewards, kAbsent)                               \
    F(StringList, winRewardIds, kAbsent)                                                           \
    F(EntityList<Prizes::RewardRef>, winRewards, kAbsent)

// One entity holds the reward lists for one level. The three resolved lists have the same type, so
// passing winRewards where attackRewards is meant would compile; the field name is the only thing
// that tells them apart.
class PvpRewardRef : public EntityRef {
    // RewardRef is needed here by name only, so this header gets by with the forward declaration.
    // Code that reads the amounts of a reward has to include PrizeRefs.h itself.
    VORN_ENTITY_BODY(PvpRewardRef, EntityRef, VORN_PVPREWARDREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Pvp
