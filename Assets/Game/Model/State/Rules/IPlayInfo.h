// Vorn.Tarnwick.Game.Model.Rules: the play rules' query interface as far as the player-state
// records use it, and the finished-mission facts that PvE objectives read. The play rules
// implement both (IPlayInfo grows there); tests use doubles.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

class IPlayInfo {
    FERROX_INTERFACE(IPlayInfo)
public:
    virtual ~IPlayInfo() = default;
    // Facilities built.
    virtual std::int32_t GetFacilityCount() = 0;
    virtual std::int32_t GetFacilityIncomePerHour() = 0;
    // The location reference, or null.
    virtual ferrox::Ref<Reference::World::LocationRef> GetLocationById(ferrox::StringRef id) = 0;
    // From 0 to 1.
    virtual float GetLocationProgress(ferrox::Ref<Reference::World::LocationRef> location) = 0;
    virtual bool IsLocationUnlocked(ferrox::Ref<Reference::World::LocationRef> location) = 0;
    // The player's current faction, or null before one was chosen.
    virtual ferrox::Ref<Reference::Factions::FactionRef> GetActiveFaction() = 0;
    // The player's hard currency (gold).
    virtual std::int32_t GetPlayerHC() = 0;
    // Raised after any change of the player's state. The play rules implement both; a double
    // that does not takes no listener and never raises.
    virtual void add_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& handler) {
        (void)handler;
    }
    virtual void remove_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& handler) {
        (void)handler;
    }
    // The location where the mission is played, or null (a double knows none).
    virtual ferrox::Ref<Reference::World::LocationRef>
    GetMissionLocation(Reference::Pve::PveMissionRef* mission) {
        (void)mission;
        return nullptr;
    }
};

// What a finished PvE mission's state tells the objectives: its reference and the intel gained.
class IPveMissionResult {
    FERROX_INTERFACE(IPveMissionResult)
public:
    virtual ~IPveMissionResult() = default;
    virtual ferrox::Ref<Reference::Pve::PveMissionRef> GetMissionRef() = 0;
    virtual std::int32_t GetIntelGained() = 0;
};

void RegisterRulesInterfaces(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Rules
