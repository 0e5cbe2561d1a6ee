// Vorn.Tarnwick.Game.Model.State.PlayState: the player's whole game state, one plain-data graph
// that the backend sends on load and the play rules change afterwards. Its public fields, in
// declaration order, are its wire form's members.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Game/Rules/State/StateTypes.h"

namespace Vorn::ClientKit::Orders {
// Element type of softResyncPatches, a list that Ctor does not create. It is null in a new state
// while most other lists are empty, so test for null before looping over it or adding to it.
class StatePatch;
}
namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
// Element type of durables, which starts as an empty list.
class Durable;
// PlayState holds one of these directly, in leaderboardEvent, apart from the durables list. Ctor
// leaves that reference unset, although it does create the leaderboardRewards list.
class LeaderboardEvent;
} // namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts
namespace Vorn::Tarnwick::Game::Model::State::Notifications {
// Queued in pendingNotifications, which a new state has as an empty list.
class Notification;
}
namespace Vorn::Tarnwick::Game::Model::State::Objectives {
// currentObjectives holds these objects, but completedObjectives holds only strings. An objective
// that moves from the first list to the second keeps nothing but its string, so anything else
// needed from it must be read before the move.
class ObjectiveState;
}
namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts {
// Element type of pendingPushes, a separate list from pendingNotifications with its own element
// type.
class PendingPush;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
// activeInfusions and personalInfusions are separate lists with different element types, so an
// entry cannot simply be moved from one to the other.
class InfusionActiveState;
class InfusionLocalState;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses {
// activePlayerClassRef points to a PlayerClassRef, not to an entry of playerClasses. To reach the
// active class's own state, code has to search that list for the entry that belongs to the
// reference. The reference is unset in a new state.
class PlayerClassState;
// Abilities lie in one flat list beside playerClasses, so adding or removing a class entry leaves
// this list untouched.
class PlayerClassAbilityState;
} // namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses
namespace Vorn::Tarnwick::Game::Model::Warfare {
// lastParticipatedWar and lastRewardedWar are two references of this type, both unset in a new
// state. Comparing them as references tells only whether they are the same object, not whether
// they describe the same slot.
class TimeSlotState;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::State {
// Values of seasonsRewards, which is keyed by SeasonRef. The map has its own alias below because
// the comma between its two type arguments would split an F entry of the field list.
class SeasonRewards;
// Ctor creates this record along with the tutorial state, so a new PlayState has both ready. Most
// other single references start unset.
class SeasonSyncInfo;
} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
namespace Vorn::Tarnwick::Game::Model::Tutorial::State {
// Ctor builds this one through the class's own New.
class TutorialState;
}
namespace Vorn::Tarnwick::Game::Model::Chat {
// Element type of blockedUsers.
class PlayerShortcut;
}

namespace Vorn::Tarnwick::Game::Model::State {

// Five fields hold a reference to one of these: hpMiner, pvpEnergyMiner, pveEnergyMiner,
// awEnergyMiner and bossParticipationHpMiner. Ctor creates none of them, so code that may run on a
// new state must check the one it needs.
class Miner;
class FacilityState;
namespace Agents {
// The player's own agents are whole objects in the agents list, so finding one by its number means
// walking the list.
class AgentState;
}
namespace Teams {
// teamPresets starts empty, and activeTeamPreset is a plain integer that nothing here ties to the
// list. On a new state there is no preset to find, whatever number the field holds.
class TeamPreset;
}
namespace Store {
// buyingTimeStart is a list of these records, unlike buyingCount, which is a map keyed by
// StoreItemRef. The count for an item is a direct lookup, while its offer record has to be
// searched for.
class StoreOfferRecord;
}
namespace Pve {
// pveMissions is a list, not a map, so a mission's progress is found by comparing missionRef entry
// by entry. intel, in contrast, is keyed by location. If a mission appeared twice, nothing in the
// list type would reject it.
class PveMissionState;
}
namespace Pvp {
// pvpMission is a single reference, so the state has room for one mission at a time and assigning
// a new one drops the old. It is unset in a new state.
class PvpMissionState;
// Entries of pvpOpponents, created empty by Ctor.
class PvpOpponent;
} // namespace Pvp

namespace PlayStateTypes {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace R = Types::R;
using Types::BoolList;
using Types::EntityIntMap;
using Types::EntityList;
using Types::IntList;
using Types::PlainStringList;
using Types::PlainStringMap;
using Types::ResourceMap;
using Types::RMap;
using Types::StatMap;
using Types::StringFloatMap;
using Types::StringList;
using PatchList = EntityList<::Vorn::ClientKit::Orders::StatePatch>;
using ShortcutList = EntityList<M::Chat::PlayerShortcut>;
using DurableList = EntityList<M::State::Durables::Abstracts::Durable>;
using NotificationList = EntityList<M::State::Notifications::Notification>;
using FactionIntMap = EntityIntMap<R::Factions::FactionRef>;
using MinerRef = ferrox::Ref<M::State::Miner>;
using AgentList = EntityList<M::State::Agents::AgentState>;
using FacilityList = EntityList<M::State::FacilityState>;
using ItemIntMap = EntityIntMap<R::Items::ItemRef>;
using ClassList = EntityList<M::State::PlayerClasses::PlayerClassState>;
using AbilityList = EntityList<M::State::PlayerClasses::PlayerClassAbilityState>;
using ActiveInfusionList = EntityList<M::State::Infusions::InfusionActiveState>;
using LocalInfusionList = EntityList<M::State::Infusions::InfusionLocalState>;
using LocationList = EntityList<R::World::LocationRef>;
using PveMissionList = EntityList<M::State::Pve::PveMissionState>;
using LocationIntMap = EntityIntMap<R::World::LocationRef>;
using OpponentList = EntityList<M::State::Pvp::PvpOpponent>;
using RewardList = EntityList<R::Prizes::RewardRef>;
using ObjectiveList = EntityList<M::State::Objectives::ObjectiveState>;
using PresetList = EntityList<M::State::Teams::TeamPreset>;
using StoreItemIntMap = EntityIntMap<R::Items::StoreItemRef>;
using OfferList = EntityList<M::State::Store::StoreOfferRecord>;
using TimeSlotRef = ferrox::Ref<M::Warfare::TimeSlotState>;
using SeasonRewardsMap =
    RMap<ferrox::Ref<R::Alliances::SeasonRef>, ferrox::Ref<M::Alliances::State::SeasonRewards>>;
using PendingPushList = EntityList<M::State::Pushes::Abstracts::PendingPush>;
} // namespace PlayStateTypes

#define VORN_PLAYSTATE_FIELDS(F)                                                                   \
    F(ferrox::StringRef, version, ferrox::kFieldPublic)                                            \
    F(PlayStateTypes::PlainStringList, conversions, ferrox::kFieldPublic)                          \
    F(PlayStateTypes::PlainStringMap, abTestingResolution, ferrox::kFieldPublic)                   \
    F(bool, isBot, ferrox::kFieldPublic)                                                           \
    F(bool, registered, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(bool, resyncRequired, ferrox::kFieldPublic)                                                  \
    F(PlayStateTypes::PatchList, softResyncPatches, ferrox::kFieldPublic)                          \
    F(System::DateTime, firstLaunchDateTime, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, motto, ferrox::kFieldPublic)                                              \
    F(PlayStateTypes::ShortcutList, blockedUsers, ferrox::kFieldPublic)                            \
    F(std::int32_t, passport, ferrox::kFieldPublic)                                                \
    F(PlayStateTypes::DurableList, durables, ferrox::kFieldPublic)                                 \
    F(PlayStateTypes::NotificationList, pendingNotifications, ferrox::kFieldPublic)                \
    F(std::int32_t, lastPassportIndex, ferrox::kFieldPublic)                                       \
    F(std::int32_t, seed, ferrox::kFieldPublic)                                                    \
    F(std::int32_t, seedServerOnly, ferrox::kFieldPublic)                                          \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerXP, ferrox::kFieldPublic)                                                \
    F(std::int32_t, playerXpForAllTime, ferrox::kFieldPublic)                                      \
    F(std::int32_t, freeMboxCount, ferrox::kFieldPublic)                                           \
    F(PlayStateTypes::StatMap, maxStats, ferrox::kFieldPublic)                                     \
    F(PlayStateTypes::StatMap, curStats, ferrox::kFieldPublic)                                     \
    F(std::int32_t, attributePoints, ferrox::kFieldPublic)                                         \
    F(PlayStateTypes::FactionIntMap, loyalties, ferrox::kFieldPublic)                              \
    F(PlayStateTypes::FactionIntMap, dailyLoyalties, ferrox::kFieldPublic)                         \
    F(std::int32_t, battlePoints, ferrox::kFieldPublic)                                            \
    F(std::int32_t, battleRank, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<PlayStateTypes::R::Factions::FactionRef>, activeFaction, ferrox::kFieldPublic)   \
    F(ferrox::Ref<PlayStateTypes::R::Factions::FactionRef>, permanentFaction,                      \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, maxGainedInfluenceRank, ferrox::kFieldPublic)                                  \
    F(PlayStateTypes::MinerRef, hpMiner, ferrox::kFieldPublic)                                     \
    F(PlayStateTypes::MinerRef, pvpEnergyMiner, ferrox::kFieldPublic)                              \
    F(PlayStateTypes::MinerRef, pveEnergyMiner, ferrox::kFieldPublic)                              \
    F(PlayStateTypes::MinerRef, awEnergyMiner, ferrox::kFieldPublic)                               \
    F(PlayStateTypes::MinerRef, bossParticipationHpMiner, ferrox::kFieldPublic)                    \
    F(PlayStateTypes::ResourceMap, resources, ferrox::kFieldPublic)                                \
    F(PlayStateTypes::AgentList, agents, ferrox::kFieldPublic)                                     \
    F(PlayStateTypes::FacilityList, facilities, ferrox::kFieldPublic)                              \
    F(PlayStateTypes::ItemIntMap, inventory, ferrox::kFieldPublic)                                 \
    F(PlayStateTypes::ClassList, playerClasses, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<PlayStateTypes::R::PlayerClasses::PlayerClassRef>, activePlayerClassRef,         \
      ferrox::kFieldPublic)                                                                        \
    F(PlayStateTypes::AbilityList, playerClassAbilities, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<PlayStateTypes::R::PlayerClasses::PlayerClassAbilityUpgradeRef>, prevClassPower, \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, prevClassPowerCounter, ferrox::kFieldPublic)                                   \
    F(PlayStateTypes::ActiveInfusionList, activeInfusions, ferrox::kFieldPublic)                   \
    F(PlayStateTypes::LocalInfusionList, personalInfusions, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<PlayStateTypes::R::World::LocationRef>, location, ferrox::kFieldPublic)          \
    F(std::int32_t, normalMissionsComplete, ferrox::kFieldPublic)                                  \
    F(std::int32_t, secretMissionsComplete, ferrox::kFieldPublic)                                  \
    F(PlayStateTypes::LocationList, unlockedLocations, ferrox::kFieldPublic)                       \
    F(PlayStateTypes::PveMissionList, pveMissions, ferrox::kFieldPublic)                           \
    F(PlayStateTypes::LocationIntMap, intel, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, lastPlayedMissionId, ferrox::kFieldPublic)                                \
    F(std::int32_t, matchmakingRating, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState>, pvpMission,         \
      ferrox::kFieldPublic)                                                                        \
    F(PlayStateTypes::OpponentList, pvpOpponents, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::LeaderboardEvent>,    \
      leaderboardEvent, ferrox::kFieldPublic)                                                      \
    F(PlayStateTypes::RewardList, leaderboardRewards, ferrox::kFieldPublic)                        \
    F(PlayStateTypes::StringFloatMap, executionChanceBonus, ferrox::kFieldPublic)                  \
    F(std::int32_t, pvpWins, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, pvpLoses, ferrox::kFieldPublic)                                                \
    F(std::int32_t, executionsPerformed, ferrox::kFieldPublic)                                     \
    F(std::int32_t, timesExecuted, ferrox::kFieldPublic)                                           \
    F(std::int32_t, iapPurchaseCount, ferrox::kFieldPublic)                                        \
    F(float, iapRealMoneySpent, ferrox::kFieldPublic)                                              \
    F(PlayStateTypes::StringList, completedObjectives, ferrox::kFieldPublic)                       \
    F(PlayStateTypes::ObjectiveList, currentObjectives, ferrox::kFieldPublic)                      \
    F(PlayStateTypes::PresetList, teamPresets, ferrox::kFieldPublic)                               \
    F(PlayStateTypes::BoolList, teamSlotLockStates, ferrox::kFieldPublic)                          \
    F(std::int32_t, activeTeamPreset, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderTrainingLevel, ferrox::kFieldPublic)                                 \
    F(PlayStateTypes::StoreItemIntMap, buyingCount, ferrox::kFieldPublic)                          \
    F(PlayStateTypes::OfferList, buyingTimeStart, ferrox::kFieldPublic)                            \
    F(PlayStateTypes::TimeSlotRef, lastParticipatedWar, ferrox::kFieldPublic)                      \
    F(PlayStateTypes::TimeSlotRef, lastRewardedWar, ferrox::kFieldPublic)                          \
    F(std::int32_t, warPoints, ferrox::kFieldPublic)                                               \
    F(std::int32_t, donatedToday, ferrox::kFieldPublic)                                            \
    F(System::DateTime, lastTimeDonated, ferrox::kFieldPublic)                                     \
    F(bool, alerted, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::SeasonSyncInfo>,                \
      seasonSyncInfo, ferrox::kFieldPublic)                                                        \
    F(PlayStateTypes::SeasonRewardsMap, seasonsRewards, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Tutorial::State::TutorialState>, tutorialState,   \
      ferrox::kFieldPublic)                                                                        \
    F(PlayStateTypes::PendingPushList, pendingPushes, ferrox::kFieldPublic)                        \
    F(PlayStateTypes::PlainStringList, finishedLeaderboards, ferrox::kFieldPublic)

// Collections here are references, so copying a field to another state shares the collection.
// Adding an agent through one state then shows in the other, and a separate copy has to be made
// element by element. The class does not check its fields against each other: playerLevel and
// playerXP, or curStats and maxStats, can be set independently, so the code that writes them must
// keep them consistent. The class is final, so new members belong in the field list and not in a
// subclass.
class PlayState final : public ::Vorn::ClientKit::State::RootState {
    FERROX_CLASS(PlayState, ::Vorn::ClientKit::State::RootState)
public:
    VORN_PLAYSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PlayState() = default;
    // The collections marked new, a new season synchronisation record and tutorial state, and
    // the passport counter at 1; softResyncPatches and the miners stay unset.
    void Ctor();
    // Allocates and then runs Ctor, so the result has its collections ready. Each call returns a
    // separate state with collections of its own.
    static ferrox::Ref<PlayState> New();
};

// Registers every record of the player state that this library declares.
void RegisterPlayStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State
