// Vorn.Tarnwick.Game.Model.Rules.Cheat: the debug cheat record. Each field requests one change
// of the player's own state; an unset field (zero, false or none) requests nothing. It is a
// script record, so it travels as the cheat order's argument and the cheat command's parameter
// through the game's JSON codec under its fields' names. Built only with the TARNWICK_CHEATS
// option, like the rules that apply it.
#pragma once

#ifdef TARNWICK_CHEATS

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Ref.h"
#include <cstdint>
#include <functional>

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::Mail {
class Mail;
}
namespace Vorn::Tarnwick::Game::Model::State::Pve {
class PveMissionState;
} // namespace Vorn::Tarnwick::Game::Model::State::Pve

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace CheatR = ::Vorn::Tarnwick::Game::Model::Reference;

// One agent's timer to speed up (not read by the rules).
#define VORN_AGENTSPEEDUP_FIELDS(F)                                                                \
    F(std::int32_t, agent, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, time, ferrox::kFieldPublic)
class AgentSpeedup final : public System::Object {
    FERROX_CLASS(AgentSpeedup, System::Object)
public:
    VORN_AGENTSPEEDUP_FIELDS(FERROX_DECLARE_FIELD)
    AgentSpeedup() = default;
};

// Loyalty to grant to one faction.
#define VORN_LOYALTYMOD_FIELDS(F)                                                                  \
    F(ferrox::Ref<CheatR::Factions::FactionRef>, faction, ferrox::kFieldPublic)                    \
    F(std::int32_t, amount, ferrox::kFieldPublic)
class LoyaltyMod final : public System::Object {
    FERROX_CLASS(LoyaltyMod, System::Object)
public:
    VORN_LOYALTYMOD_FIELDS(FERROX_DECLARE_FIELD)
    LoyaltyMod() = default;
};

// A random agent of one rarity, made when `generate` is set.
#define VORN_BYRARITY_FIELDS(F)                                                                    \
    F(bool, generate, ferrox::kFieldPublic)                                                        \
    F(::Vorn::Tarnwick::Game::Model::Enums::Rarity, rarity, ferrox::kFieldPublic)
class ByRarity final : public System::Object {
    FERROX_CLASS(ByRarity, System::Object)
public:
    VORN_BYRARITY_FIELDS(FERROX_DECLARE_FIELD)
    ByRarity() = default;
};

// Fields in declaration order. Fields marked "not read" travel with the order and the command
// but no rule applies them (the play layer reads `resetUser` and `sendSelfMail`; the alliance
// cheat order has arguments of the `aw` fields' names). `sendSelfMail` holds a game mail; it is
// declared with the client kit's mail base, below the game's mail classes, and travels with
// its "@type".
#define VORN_CHEAT_FIELDS(F)                                                                       \
    F(bool, skipTutorial, ferrox::kFieldPublic)                                                    \
    F(bool, skipPveTutorial, ferrox::kFieldPublic)                                                 \
    F(bool, resetUser, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, addHC, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, addMoney, ferrox::kFieldPublic)                                                \
    F(std::int32_t, addCF, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, addInfluence, ferrox::kFieldPublic)                                            \
    F(bool, zeroMoney, ferrox::kFieldPublic)                                                       \
    F(bool, zeroHC, ferrox::kFieldPublic)                                                          \
    F(bool, resetUpgradeTimer, ferrox::kFieldPublic)                                               \
    F(std::int32_t, speedUpUpgradeTimer, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<CheatR::Prizes::MysteryBoxRef>, addMysteryBox, ferrox::kFieldPublic)             \
    F(std::int32_t, trainingLevelUpAgentId, ferrox::kFieldPublic)                                  \
    F(std::int32_t, levelToCapAgentId, ferrox::kFieldPublic)                                       \
    F(std::int32_t, grant100XPAgentId, ferrox::kFieldPublic)                                       \
    F(bool, buildAll, ferrox::kFieldPublic)                                                        \
    F(bool, upgrade1, ferrox::kFieldPublic)                                                        \
    F(bool, maxBase, ferrox::kFieldPublic)                                                         \
    F(::Vorn::Tarnwick::Game::Model::Rules::AgentSpeedupList, speedUpAgentTimer,                   \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, resetAgentTimerId, ferrox::kFieldPublic)                                       \
    F(std::int32_t, incapacitatedAgent, ferrox::kFieldPublic)                                      \
    F(std::int32_t, stopIncapacitationAgentId, ferrox::kFieldPublic)                               \
    F(std::int32_t, copyAgent, ferrox::kFieldPublic)                                               \
    F(std::int32_t, removeStructure, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::LoyaltyMod>, addLoyalty,                   \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, changeMMR, ferrox::kFieldPublic)                                               \
    F(std::int32_t, pveEnergy, ferrox::kFieldPublic)                                               \
    F(std::int32_t, pvpEnergy, ferrox::kFieldPublic)                                               \
    F(std::int32_t, awEnergy, ferrox::kFieldPublic)                                                \
    F(std::int32_t, playerLevelUpDelta, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::ClientKit::Mail::Mail>, sendSelfMail, ferrox::kFieldPublic)              \
    F(ferrox::Ref<CheatR::Prizes::RewardRef>, leaderboardReward, ferrox::kFieldPublic)             \
    F(ferrox::Ref<CheatR::Items::ItemRef>, craftComponent, ferrox::kFieldPublic)                   \
    F(std::int32_t, playerExposure, ferrox::kFieldPublic)                                          \
    F(std::int32_t, damagePlayer, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<CheatR::Pve::PveMissionRef>, finishMission, ferrox::kFieldPublic)                \
    F(ferrox::Ref<CheatR::Pve::PveMissionRef>, fiveMission, ferrox::kFieldPublic)                  \
    F(bool, unlockRegions, ferrox::kFieldPublic)                                                   \
    F(bool, addFreeRoll, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<CheatR::Factions::FactionRef>, zeroLoyalty, ferrox::kFieldPublic)                \
    F(ferrox::Ref<CheatR::World::LocationRef>, unlockLocation, ferrox::kFieldPublic)               \
    F(ferrox::Ref<CheatR::World::LocationRef>, unlockSecrets, ferrox::kFieldPublic)                \
    F(ferrox::Ref<CheatR::World::LocationRef>, finishSecrets, ferrox::kFieldPublic)                \
    F(bool, removeBase, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<CheatR::Facilities::FacilityRef>, buildFacility, ferrox::kFieldPublic)           \
    F(ferrox::Ref<CheatR::Facilities::FacilityRef>, upgradeFacility, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::ByRarity>, randomAgent,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<CheatR::Items::RecombinatorRef>, giveRecombinator, ferrox::kFieldPublic)         \
    F(std::int32_t, awELO, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, awBP, ferrox::kFieldPublic)                                                    \
    F(bool, awZeroBP, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, awAF, ferrox::kFieldPublic)                                                    \
    F(bool, awZeroAF, ferrox::kFieldPublic)                                                        \
    F(bool, awCheatSeason, ferrox::kFieldPublic)

using AgentSpeedupList = ::Vorn::ClientKit::Reference::EntityList<AgentSpeedup>;

// A new record (New, or the script constructor) holds an empty speed-up list and empty
// `addLoyalty` and `randomAgent` records, so each of its 54 fields requests nothing; a record
// read from JSON may hold none of them, which requests nothing as well.
class Cheat final : public System::Object {
    FERROX_CLASS(Cheat, System::Object)
public:
    VORN_CHEAT_FIELDS(FERROX_DECLARE_FIELD)
    Cheat() = default;
    void Ctor();
    static ferrox::Ref<Cheat> New();
};

// Registers Cheat and its three part records in "Vorn.Tarnwick.Game.Model.Rules".
void RegisterCheatClasses(ferrox::Image& image);

// The bound on the mission runs of the "play until the intel is full" cheat: a mission whose
// intel stops growing (no energy, no agent able to act) would otherwise repeat for ever.
inline constexpr std::int32_t kCheatMissionMaxRuns = 50;
inline constexpr std::int32_t kCheatMissionMaxIdleRuns = 3;

// Calls oneRun while the state's intel is below maxIntel. Stops with an error after
// kCheatMissionMaxIdleRuns runs in a row that gained no intel, or after kCheatMissionMaxRuns
// runs in all; the runs already played stay. Returns the number of runs.
std::int32_t RunMissionUntilIntelFull(State::Pve::PveMissionState& state, std::int32_t maxIntel,
                                      const std::function<void()>& oneRun);

} // namespace Vorn::Tarnwick::Game::Model::Rules

#endif // TARNWICK_CHEATS
