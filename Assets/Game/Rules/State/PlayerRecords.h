// The small records of the player's state: owned agents and their deployment cost, facilities,
// team presets, store offer start times, blocked-user shortcuts and the season synchronisation
// record. Plain data; the rules change them.
#pragma once

#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/StateTypes.h"

namespace Vorn::Tarnwick::Game::Model::Chat {

#define VORN_PLAYERSHORTCUT_FIELDS(F)                                                              \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)
class PlayerShortcut final : public System::Object {
    FERROX_CLASS(PlayerShortcut, System::Object)
public:
    VORN_PLAYERSHORTCUT_FIELDS(FERROX_DECLARE_FIELD)
    PlayerShortcut() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Chat

namespace Vorn::Tarnwick::Game::Model::State::Agents {

#define VORN_AGENTSTATE_FIELDS(F)                                                                  \
    F(ferrox::Ref<Types::R::Agents::AgentRef>, agentRef, ferrox::kFieldPublic)                     \
    F(Types::IntList, trainingLevels, ferrox::kFieldPublic)                                        \
    F(std::int32_t, xpLevel, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, passport, ferrox::kFieldPublic)                                                \
    F(std::int32_t, stamina, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Miner>, miner, ferrox::kFieldPublic)
// An owned agent: the training level of each merged copy (the first is the agent's own), its
// level and XP, its passport and stamina.
class AgentState final : public System::Object {
    FERROX_CLASS(AgentState, System::Object)
public:
    VORN_AGENTSTATE_FIELDS(FERROX_DECLARE_FIELD)
    AgentState() = default;
};

#define VORN_DEPLOYMENTCOST_FIELDS(F)                                                              \
    F(Types::ResourceMap, resources, ferrox::kFieldPublic)                                         \
    F(std::int32_t, energy, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, hc, ferrox::kFieldPublic)
class DeploymentCost final : public System::Object {
    FERROX_CLASS(DeploymentCost, System::Object)
public:
    VORN_DEPLOYMENTCOST_FIELDS(FERROX_DECLARE_FIELD)
    DeploymentCost() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Agents

namespace Vorn::Tarnwick::Game::Model::State {

#define VORN_FACILITYSTATE_FIELDS(F)                                                               \
    F(ferrox::Ref<Types::R::Facilities::FacilityRef>, facility, ferrox::kFieldPublic)              \
    F(ferrox::Ref<Types::R::Facilities::FacilityUpgradeRef>, upgrade, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Miner>, miner, ferrox::kFieldPublic)       \
    F(bool, isUpgrading, ferrox::kFieldPublic)
// An owned facility with its current upgrade (none while not built) and income accumulator.
class FacilityState final : public System::Object {
    FERROX_CLASS(FacilityState, System::Object)
public:
    VORN_FACILITYSTATE_FIELDS(FERROX_DECLARE_FIELD)
    FacilityState() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State

namespace Vorn::Tarnwick::Game::Model::State::Teams {

#define VORN_TEAMPRESET_FIELDS(F) F(Types::IntList, agentPassports, ferrox::kFieldPublic)
// One passport per team slot; 0 marks an empty slot.
class TeamPreset final : public System::Object {
    FERROX_CLASS(TeamPreset, System::Object)
public:
    VORN_TEAMPRESET_FIELDS(FERROX_DECLARE_FIELD)
    TeamPreset() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Teams

namespace Vorn::Tarnwick::Game::Model::State::Store {

#define VORN_STOREOFFERRECORD_FIELDS(F)                                                            \
    F(ferrox::Ref<Types::R::Items::StoreItemRef>, itemRef, ferrox::kFieldPublic)                   \
    F(System::DateTime, startTime, ferrox::kFieldPublic)
class StoreOfferRecord final : public System::Object {
    FERROX_CLASS(StoreOfferRecord, System::Object)
public:
    VORN_STOREOFFERRECORD_FIELDS(FERROX_DECLARE_FIELD)
    StoreOfferRecord() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Store

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

#define VORN_SEASONSYNCINFO_FIELDS(F)                                                              \
    F(ferrox::StringRef, lastSeasonAllianceId, ferrox::kFieldPublic)                               \
    F(System::DateTime, lastSeasonSync, ferrox::kFieldPublic)                                      \
    F(bool, lastSeasonSyncHasValue, ferrox::kFieldPublic)                                          \
    F(std::int32_t, lastSeasonMaxLeagueRank, ferrox::kFieldPublic)
// Which alliance's seasons were last synchronised into the player's rewards, and when.
class SeasonSyncInfo final : public System::Object {
    FERROX_CLASS(SeasonSyncInfo, System::Object)
public:
    VORN_SEASONSYNCINFO_FIELDS(FERROX_DECLARE_FIELD)
    SeasonSyncInfo() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State

namespace Vorn::Tarnwick::Game::Model::State {
void RegisterPlayerRecordClasses(ferrox::Image& image);
}
