// The player state's mission records: PvE mission progress
// (Vorn.Tarnwick.Game.Model.State.Pve) and the running PvP mission, its outcomes and the offered
// opponents (Vorn.Tarnwick.Game.Model.State.Pvp). Plain data; the mission rules fill them.
#pragma once

#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/State/StateTypes.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
// Forward declarations are enough here because the records hold these types only inside
// ferrox::Ref or EntityList. Code that makes one, or reads a member of one, must include its full
// definition.
class PveStepOutcome;
class PveStatusUpdate;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Pve
namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
// Type of executionReward and executionBonusReward in the PvP outcome. The plain reward field
// beside them holds a RewardRef instead, so the three are not one kind of value.
class RewardInfo;
}

namespace Vorn::Tarnwick::Game::Model::State::Agents {
// PlayState.agents, PvpMissionState.defenderAgents and PvpOpponentState.pvpAgents all list this
// one class, so a field added to it reaches the player's own agents, a running mission's defenders
// and the offered opponents alike.
class AgentState;
}

namespace Vorn::Tarnwick::Game::Model::State::Pve {

// Each F entry gives a type, a name and flags, and the class below expands the list with
// FERROX_DECLARE_FIELD to declare its members in this order. The list can be expanded again with
// another macro, as PlayState does with FERROX_RECORD_FIELD, so that a field is written down once.
// Each line but the last must end in a backslash. A // comment placed inside would swallow the
// entries after it, because the lines are joined before comments are removed.
#define VORN_PVEMISSIONSTATE_FIELDS(F)                                                             \
    F(ferrox::Ref<Types::R::Pve::PveMissionRef>, missionRef, ferrox::kFieldPublic)                 \
    F(std::int32_t, currentStepIdx, ferrox::kFieldPublic)                                          \
    F(std::int32_t, intelGained, ferrox::kFieldPublic)                                             \
    F(std::int32_t, agentId, ferrox::kFieldPublic)                                                 \
    F(float, specialRewardChance, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<Types::R::Pve::PveStepOutcome>, lastOutcome, ferrox::kFieldPublic)               \
    F(std::int32_t, completedTimes, ferrox::kFieldPublic)                                          \
    F(Types::EntityList<Types::R::Pve::PveStatusUpdate>, statusUpdates, ferrox::kFieldPublic)
// One mission's progress, held as an entry of PlayState.pveMissions. Through IPveMissionResult a
// caller can read the mission and the intel gained without knowing this class. No Ctor here
// creates statusUpdates, so code that builds a record by hand must set that list before adding to
// it.
class PveMissionState final : public System::Object, public Rules::IPveMissionResult {
    FERROX_CLASS(PveMissionState, System::Object)
public:
    VORN_PVEMISSIONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PveMissionState() = default;
    // Hands back the field as it stands, so an unset missionRef comes back null.
    ferrox::Ref<Types::R::Pve::PveMissionRef> GetMissionRef() override { return missionRef; }
    // Reads the live field, not a saved result: if intelGained goes from 3 to 5 between two calls,
    // the first returns 3 and the second 5.
    std::int32_t GetIntelGained() override { return intelGained; }
};

} // namespace Vorn::Tarnwick::Game::Model::State::Pve

namespace Vorn::Tarnwick::Game::Model::State::Pvp {

using Objectives::WardogRole;

// The numbers are written out so that a value added later cannot shift the existing ones. A
// missionType of zero reads as SOLO, so zero cannot be told apart from a type that was never
// chosen.
enum class PvpType : std::int32_t { SOLO = 0, SOCIAL = 1 };

#define VORN_STATECHANGES_FIELDS(F)                                                                \
    F(std::int32_t, money, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(Types::StatMap, stats, ferrox::kFieldPublic)
// The changes for one side of a PvP mission, stored per role in PvpMissionOutcome.statChanges.
// money and xp are signed, so the type can hold a loss such as -50 as well as a gain. stats is a
// reference to a table: assigning one record's table to another makes both see later changes.
class StateChanges final : public System::Object {
    FERROX_CLASS(StateChanges, System::Object)
public:
    VORN_STATECHANGES_FIELDS(FERROX_DECLARE_FIELD)
    StateChanges() = default;
    // money 0, xp 0 and an empty stats table.
    void Ctor();
    static ferrox::Ref<StateChanges> New();
};

using RoleChangesMap = Types::RMap<WardogRole, ferrox::Ref<StateChanges>>;
using RoleIntMap = Types::EnumIntMap<WardogRole>;

// The two maps keyed by WardogRole go in through the aliases above. The preprocessor splits macro
// arguments at a comma inside angle brackets, so RMap<WardogRole, ...> written straight into F
// would arrive as too many arguments. The leading :: on names from this namespace keeps them
// resolving the same way wherever the list is expanded.
#define VORN_PVPMISSIONOUTCOME_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::Game::Model::State::Pvp::WardogRole, winner, ferrox::kFieldPublic)         \
    F(::Vorn::Tarnwick::Game::Model::State::Pvp::RoleChangesMap, statChanges,                      \
      ferrox::kFieldPublic)                                                                        \
    F(bool, isExecutionSuccess, ferrox::kFieldPublic)                                              \
    F(float, successRateUp, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<Types::R::Prizes::RewardInfo>, executionReward, ferrox::kFieldPublic)            \
    F(ferrox::Ref<Types::R::Prizes::RewardInfo>, executionBonusReward, ferrox::kFieldPublic)       \
    F(float, attackerPoints, ferrox::kFieldPublic)                                                 \
    F(float, defenderPoints, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<Types::R::Pvp::InfluenceRankRef>, newInfluenceRank, ferrox::kFieldPublic)        \
    F(std::int32_t, energyConsumed, ferrox::kFieldPublic)                                          \
    F(Types::EntityList<Types::R::Items::PackageItemRef>, itemsFromMbox, ferrox::kFieldPublic)     \
    F(::Vorn::Tarnwick::Game::Model::State::Pvp::RoleIntMap, staminaLoss, ferrox::kFieldPublic)    \
    F(bool, isDefenderIsDead, ferrox::kFieldPublic)                                                \
    F(bool, isAttackerIsDead, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<Types::R::Prizes::RewardRef>, reward, ferrox::kFieldPublic)
// PvpMissionState points to this class twice, as lastOutcome and as finalOutcome. winner has the
// same type as the keys of statChanges and staminaLoss, so it can be used directly to look up the
// winner's entries. Check that the role is present first, since nothing here fills in both roles.
class PvpMissionOutcome final : public System::Object {
    FERROX_CLASS(PvpMissionOutcome, System::Object)
public:
    VORN_PVPMISSIONOUTCOME_FIELDS(FERROX_DECLARE_FIELD)
    PvpMissionOutcome() = default;
};

// The two sides are stored differently. attackerAgents is a list of integers, which must be
// resolved against agents kept elsewhere, while defenderAgents carries whole AgentState objects
// that can be read from this record alone. defenderInfluenceRank is 64-bit, whereas
// PlayState.maxGainedInfluenceRank is 32-bit, so copying from the first to the second narrows the
// value.
#define VORN_PVPMISSIONSTATE_FIELDS(F)                                                             \
    F(Types::IntList, attackerAgents, ferrox::kFieldPublic)                                        \
    F(Types::EntityList<Types::R::Gear::GearRef>, attackerGear, ferrox::kFieldPublic)              \
    F(std::int32_t, defenderMoney, ferrox::kFieldPublic)                                           \
    F(Types::StatMap, defenderAgentsStats, ferrox::kFieldPublic)                                   \
    F(Types::StatMap, defenderStats, ferrox::kFieldPublic)                                         \
    F(Types::StatMap, defenderMaxStats, ferrox::kFieldPublic)                                      \
    F(Types::EntityList<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>, defenderAgents, \
      ferrox::kFieldPublic)                                                                        \
    F(Types::EntityList<Types::R::Gear::GearRef>, defenderGears, ferrox::kFieldPublic)             \
    F(ferrox::Ref<Types::R::PlayerClasses::PlayerClassRef>, defenderPlayerClass,                   \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, defenderStatToCompare, ferrox::kFieldPublic)                                   \
    F(std::int32_t, executionsPerformed, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, opponentId, ferrox::kFieldPublic)                                         \
    F(std::int64_t, defenderInfluenceRank, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<Types::R::World::LocationRef>, location, ferrox::kFieldPublic)                   \
    F(std::int32_t, defenderLevel, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionOutcome>, lastOutcome,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionOutcome>, finalOutcome,     \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, attackerAllyCount, ferrox::kFieldPublic)                                       \
    F(std::int32_t, defenderAllyCount, ferrox::kFieldPublic)                                       \
    F(::Vorn::Tarnwick::Game::Model::State::Pvp::PvpType, missionType, ferrox::kFieldPublic)
// The running mission, reached through the single reference PlayState.pvpMission. lastOutcome and
// finalOutcome are separate references: setting one leaves the other as it was, and both may point
// to the same object. executionsPerformed here is a different field from the one of that name in
// PlayState, so a change to one does not reach the other.
class PvpMissionState final : public System::Object {
    FERROX_CLASS(PvpMissionState, System::Object)
public:
    VORN_PVPMISSIONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PvpMissionState() = default;
};

// rating is 64-bit while PlayState.matchmakingRating is 32-bit, so do arithmetic between them in
// 64 bits.
#define VORN_PVPOPPONENTSTATE_FIELDS(F)                                                            \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(std::int64_t, rating, ferrox::kFieldPublic)                                                  \
    F(ferrox::StringRef, alliance, ferrox::kFieldPublic)                                           \
    F(std::int32_t, membersCount, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderTrainingLevel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<Types::R::PlayerClasses::PlayerClassRef>, activePlayerClassRef,                  \
      ferrox::kFieldPublic)                                                                        \
    F(Types::ResourceMap, resources, ferrox::kFieldPublic)                                         \
    F(Types::EntityList<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>, pvpAgents,      \
      ferrox::kFieldPublic)
// The detailed half of an opponent, reached through PvpOpponent.state. It carries the resources
// and the agents, which the outer record lacks.
class PvpOpponentState final : public System::Object {
    FERROX_CLASS(PvpOpponentState, System::Object)
public:
    VORN_PVPOPPONENTSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PvpOpponentState() = default;
};

// Some details are also found in the nested state: alliance and teamLeaderRefId appear in both
// under the same names. Nothing in either class keeps the copies equal, so code that changes one
// has to consider the other. activePlayerClass is a string here, while the state's
// activePlayerClassRef is an object reference.
#define VORN_PVPOPPONENT_FIELDS(F)                                                                 \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(std::int32_t, level, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<Types::R::World::LocationRef>, location, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpOpponentState>, state,             \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, alliance, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderLevel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<Types::R::Pvp::BotGameRef>, bot, ferrox::kFieldPublic)                           \
    F(ferrox::StringRef, activePlayerClass, ferrox::kFieldPublic)
// An entry of PlayState.pvpOpponents. Both state and bot are references and may be null, so test
// them before reading through them.
class PvpOpponent final : public System::Object {
    FERROX_CLASS(PvpOpponent, System::Object)
public:
    VORN_PVPOPPONENT_FIELDS(FERROX_DECLARE_FIELD)
    PvpOpponent() = default;
};

// name, firstName and lastName are three stored strings; changing one does not rebuild the others.
#define VORN_WARDOGSTATE_FIELDS(F)                                                                 \
    F(std::int32_t, passport, ferrox::kFieldPublic)                                                \
    F(std::int32_t, associatedAgentPassport, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, firstName, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, lastName, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, speciality, ferrox::kFieldPublic)                                         \
    F(std::int32_t, stamina, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, maxStamina, ferrox::kFieldPublic)                                              \
    F(std::int32_t, tier, ferrox::kFieldPublic)                                                    \
    F(Types::StatMap, stats, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, level, ferrox::kFieldPublic)                                                   \
    F(ferrox::StringRef, icon, ferrox::kFieldPublic)
// The record does not hold stamina within maxStamina. With a maxStamina of 10, a stamina of 12 is
// stored as it is, so the code that writes it has to apply the limit.
class WardogState final : public System::Object {
    FERROX_CLASS(WardogState, System::Object)
public:
    VORN_WARDOGSTATE_FIELDS(FERROX_DECLARE_FIELD)
    WardogState() = default;
};

// RegisterPlayStateClasses calls this after the player records and before PlayState itself. It is
// declared in the Pvp namespace, so callers outside that namespace qualify the name.
void RegisterMissionRecordClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Pvp
