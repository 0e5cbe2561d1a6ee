// Vorn.Tarnwick.Game.Model.Rules.Cheat: the debug cheat record. Each field requests one change
// of the player's own state; an unset field (zero, false or none) requests nothing. Built only
// with the TARNWICK_CHEATS option, like the rules that apply it.
#pragma once

#ifdef TARNWICK_CHEATS

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Ref.h"
#include <cstdint>
#include <functional>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Pve {
class PveMissionState;
} // namespace Vorn::Tarnwick::Game::Model::State::Pve

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace CheatR = ::Vorn::Tarnwick::Game::Model::Reference;

struct AgentSpeedup {
    std::int32_t agent = 0;
    std::int32_t time = 0;
};

struct LoyaltyMod {
    ferrox::Ref<CheatR::Factions::FactionRef> faction;
    std::int32_t amount = 0;
};

struct ByRarity {
    bool generate = false;
    Enums::Rarity rarity{};
};

// Fields in declaration order. Fields marked "not read" travel with the order but no rule
// applies them. The mail to oneself is not carried: the mail record is not part of the client.
struct Cheat {
    bool skipTutorial = false;
    bool skipPveTutorial = false;
    bool resetUser = false; // not read
    std::int32_t addHC = 0;
    std::int32_t addMoney = 0;
    std::int32_t addCF = 0;
    std::int32_t addInfluence = 0;
    bool zeroMoney = false;
    bool zeroHC = false;
    bool resetUpgradeTimer = false;       // not read
    std::int32_t speedUpUpgradeTimer = 0; // not read
    ferrox::Ref<CheatR::Prizes::MysteryBoxRef> addMysteryBox;
    std::int32_t trainingLevelUpAgentId = 0;
    std::int32_t levelToCapAgentId = 0;
    std::int32_t grant100XPAgentId = 0;
    bool buildAll = false;
    bool upgrade1 = false;
    bool maxBase = false;
    std::vector<AgentSpeedup> speedUpAgentTimer; // not read
    std::int32_t resetAgentTimerId = 0;          // not read
    std::int32_t incapacitatedAgent = 0;
    std::int32_t stopIncapacitationAgentId = 0;
    std::int32_t copyAgent = 0;
    std::int32_t removeStructure = 0; // not read
    LoyaltyMod addLoyalty;
    std::int32_t changeMMR = 0;
    std::int32_t pveEnergy = 0;
    std::int32_t pvpEnergy = 0;
    std::int32_t awEnergy = 0;
    std::int32_t playerLevelUpDelta = 0;
    ferrox::Ref<CheatR::Prizes::RewardRef> leaderboardReward;
    ferrox::Ref<CheatR::Items::ItemRef> craftComponent;
    std::int32_t playerExposure = 0;
    std::int32_t damagePlayer = 0;
    ferrox::Ref<CheatR::Pve::PveMissionRef> finishMission;
    ferrox::Ref<CheatR::Pve::PveMissionRef> fiveMission;
    bool unlockRegions = false;
    bool addFreeRoll = false;
    ferrox::Ref<CheatR::Factions::FactionRef> zeroLoyalty;
    ferrox::Ref<CheatR::World::LocationRef> unlockLocation;
    ferrox::Ref<CheatR::World::LocationRef> unlockSecrets;
    ferrox::Ref<CheatR::World::LocationRef> finishSecrets;
    bool removeBase = false;
    ferrox::Ref<CheatR::Facilities::FacilityRef> buildFacility;
    ferrox::Ref<CheatR::Facilities::FacilityRef> upgradeFacility;
    ByRarity randomAgent;
    ferrox::Ref<CheatR::Items::RecombinatorRef> giveRecombinator;
    // Read by the alliance cheat order only.
    std::int32_t awELO = 0;
    std::int32_t awBP = 0;
    bool awZeroBP = false;
    std::int32_t awAF = 0;
    bool awZeroAF = false;
    bool awCheatSeason = false;
};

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
