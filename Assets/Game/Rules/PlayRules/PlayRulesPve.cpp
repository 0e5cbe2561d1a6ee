// The PvE family: which locations, missions and secret operations are open, how far the player
// has come, what a mission still needs, and the life of a mission (start, taps and choices
// through PveRules, resume, finish with the PvE objectives).
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Pve::PveMissionRef;
using R::Pve::SecretOperationRef;
using R::World::LocationRef;
using State::Pve::PveMissionState;
namespace Ex = Tutorial::Exclusions;

namespace {
// Entries are matched by object identity, so a different ref object carrying the same id is not
// found. A null list counts as empty, which lets callers pass optional lists without a check of
// their own.
template <class T> bool ListHolds(const ClientKit::Reference::EntityList<T>& list, const T* item) {
    if (!list)
        return false;
    for (const auto& entry : *list)
        if (entry.Get() == item)
            return true;
    return false;
}

// With no except list the lock has no exceptions, and GetPveMissions then offers nothing while the
// lock is in force.
bool Excepted(const Ex::Game_LockAllPveMissions& lock, const ferrox::StringRef& id) {
    if (lock.except)
        for (const auto& allowed : *lock.except)
            if (Text::Same(allowed, id))
                return true;
    return false;
}
} // namespace

// ---- Mission states ----

ferrox::Ref<PveMissionState> PlayRules::GetPveMissionState(PveMissionRef* missionRef) {
    // A null result means there is no record for the mission yet; the callers below read that as
    // never completed and no intel gathered.
    for (const auto& entry : *S().pveMissions)
        if (entry->missionRef.Get() == missionRef)
            return entry;
    return nullptr;
}

ferrox::Ref<PveMissionState> PlayRules::GetPveMissionState(const ferrox::StringRef& missionId) {
    // An id that resolves to no mission gives null, just like a known mission without a record, so
    // the caller can't tell the two apart.
    ferrox::Ref<PveMissionRef> mission = reference->Get<PveMissionRef>(missionId);
    return mission ? GetPveMissionState(mission.Get()) : nullptr;
}

ferrox::Ref<PveMissionState> PlayRules::GetLastPlayedPveMission() {
    const ferrox::StringRef& id = S().lastPlayedMissionId;
    // The saved id can be missing, empty or the literal text "null". Each of these counts as no
    // last mission and must stop here, before the id is looked up as a real one.
    if (!id || id->GetLength() == 0 || Text::SameCode(id, "null"))
        return nullptr;
    return GetPveMissionState(id);
}

bool PlayRules::IsMissionCompletedAtLeastOnce(PveMissionRef* mission) {
    ferrox::Ref<PveMissionState> state = GetPveMissionState(mission);
    return state && state->completedTimes > 0;
}

bool PlayRules::IsAllItelGathered(PveMissionRef* mission) {
    if (!mission)
        ferrox::RaiseNullReference();
    // A mission with no intel to collect passes before its record is looked at, so it counts as
    // fully gathered even if it was never started. The operation checks further down inherit this.
    if (mission->maxIntelCount == 0)
        return true;
    ferrox::Ref<PveMissionState> state = GetPveMissionState(mission);
    // With a maxIntelCount of 3, a record holding 2 fails and one holding 3 or more passes.
    return state && state->intelGained >= mission->maxIntelCount;
}

bool PlayRules::IsRequiredMissionDone(PveMissionRef* mission) {
    // The text id decides whether there is a prerequisite at all; the resolved ref is then used to
    // look up its record. One completed run is enough here, whereas secret operations ask for all
    // of the intel through IsAllItelGathered.
    if (!mission->reqMission || mission->reqMission->GetLength() == 0)
        return true;
    return IsMissionCompletedAtLeastOnce(mission->reqMissionRef.Get());
}

// ---- Open missions and locations ----

std::vector<ferrox::Ref<PveMissionRef>> PlayRules::GetPveMissions(LocationRef* location) {
    ferrox::Ref<Ex::Game_LockAllPveMissions> lock =
        GetExclusions()->Get<Ex::Game_LockAllPveMissions>();
    std::vector<ferrox::Ref<PveMissionRef>> open;
    for (const auto& mission : AllOf<PveMissionRef>()) {
        // Missions with a chanceGain are left to GetSpecialMissions, so the two lists never share
        // a mission. The operation check has to be explicit, because GetMissionLocation also finds
        // missions inside secret operations and would let them through.
        if (mission->chanceGain != 0 || IsMissionInPveOperation(mission.Get()))
            continue;
        // A null location switches this filter off and gives the open missions of all locations
        // together.
        if (location && !ListHolds(location->pveMissions, mission.Get()))
            continue;
        // A mission that no location lists is dropped even when the caller named no location, so
        // whoever shows the result can rely on GetMissionLocation finding a place for it.
        if (!GetMissionLocation(mission.Get()))
            continue;
        // The lock blocks by default and spares just the ids in its except list. A spared mission
        // still has to meet its own prerequisite below.
        if (lock && !Excepted(*lock, mission->id))
            continue;
        if (IsRequiredMissionDone(mission.Get()))
            open.push_back(mission);
    }
    return open;
}

std::vector<ferrox::Ref<PveMissionRef>> PlayRules::GetSpecialMissions(LocationRef*) {
    std::vector<ferrox::Ref<PveMissionRef>> open;
    // The exclusion empties the whole list before any mission is looked at.
    // Game_LockAllPveMissions is not consulted here; it acts on GetPveMissions alone.
    if (GetExclusions()->Has<Ex::Game_HideSpecialMissions>())
        return open;
    for (const auto& mission : AllOf<PveMissionRef>())
        if (mission->chanceGain != 0 && GetMissionLocation(mission.Get()) &&
            IsRequiredMissionDone(mission.Get()))
            open.push_back(mission);
    return open;
}

ferrox::Ref<LocationRef> PlayRules::GetMissionLocation(PveMissionRef* mission) {
    for (const auto& location : AllOf<LocationRef>()) {
        // Three places can tie a mission to a location: its ordinary list, its special list and
        // the missions of its secret operations. The first location that matches wins, so the
        // order of the reference data decides if a mission is listed twice.
        if (ListHolds(location->pveMissions, mission) ||
            ListHolds(location->specialMissions, mission))
            return location;
        if (location->secretOperations)
            for (const auto& operation : *location->secretOperations)
                if (operation && ListHolds(operation->missions, mission))
                    return location;
    }
    return nullptr;
}

float PlayRules::GetLocationProgress(ferrox::Ref<LocationRef> location) {
    if (!location)
        ferrox::RaiseNullReference();
    // The share is taken over the missions open now, not over all that the location lists. With 4
    // open and 1 completed it is 0.25; if a fifth then opens it falls to 0.2, so the value can go
    // down as the player advances.
    const auto missions = GetPveMissions(location.Get());
    // Without this exit the division below would be zero by zero and give NaN.
    if (missions.empty())
        return 0;
    std::int32_t done = 0;
    for (const auto& mission : missions)
        if (IsMissionCompletedAtLeastOnce(mission.Get()))
            ++done;
    return static_cast<float>(done) / static_cast<float>(missions.size());
}

std::int32_t PlayRules::GetGatheredIntelForLocation(LocationRef* location) {
    if (!location)
        ferrox::RaiseNullReference();
    std::int32_t sum = 0;
    // Just the ordinary missions count, not the special or operation ones, and
    // GetTotalIntelForLocation walks the same list so that the two sums can be compared. A mission
    // without a record adds nothing.
    if (location->pveMissions)
        for (const auto& mission : *location->pveMissions)
            if (ferrox::Ref<PveMissionState> state = GetPveMissionState(mission.Get()))
                sum = Plexa::WrapAdd(sum, state->intelGained);
    return sum;
}

std::int32_t PlayRules::GetTotalIntelForLocation(LocationRef* location) {
    if (!location)
        ferrox::RaiseNullReference();
    std::int32_t sum = 0;
    if (location->pveMissions)
        for (const auto& mission : *location->pveMissions)
            sum = Plexa::WrapAdd(sum, mission->maxIntelCount);
    return sum;
}

bool PlayRules::IsLocationUnlocked(ferrox::Ref<LocationRef> location) {
    if (!location)
        ferrox::RaiseNullReference();
    // One unfinished prerequisite is enough to keep the location closed. A location with a null or
    // empty list is open from the start.
    if (location->reqMissions)
        for (const auto& mission : *location->reqMissions)
            if (!IsMissionCompletedAtLeastOnce(mission.Get()))
                return false;
    return true;
}

std::vector<ferrox::Ref<LocationRef>> PlayRules::GetAllLocations() {
    return AllOf<LocationRef>();
}

std::vector<ferrox::Ref<LocationRef>> PlayRules::GetAllPveLocations() {
    std::vector<ferrox::Ref<LocationRef>> out;
    for (const auto& location : AllOf<LocationRef>())
        if (location->pveMissionArea && location->pveMissionArea->Count() > 0)
            out.push_back(location);
    return out;
}

std::vector<ferrox::Ref<LocationRef>> PlayRules::GetPveLocations() {
    std::vector<ferrox::Ref<LocationRef>> out;
    // Unlocking is tested on top of the mission area filter, so the result is always a subset of
    // GetAllPveLocations, in the same order.
    for (const auto& location : GetAllPveLocations())
        if (IsLocationUnlocked(location))
            out.push_back(location);
    return out;
}

ferrox::Ref<R::Missions::TargetRef> PlayRules::GetVillainById(const ferrox::StringRef& id) {
    ferrox::Ref<R::Missions::TargetRef> villain = reference->Get<R::Missions::TargetRef>(id);
    // An unknown id throws instead of returning null, so callers can use the result unchecked. For
    // a null id the message simply ends without one.
    if (!villain)
        ferrox::Throw<System::Collections::Generic::KeyNotFoundException>(
            "PlayRules.GetVillainById: no villain with id " +
            (id ? ferrox::ToUtf8(id.Get()) : std::string()));
    return villain;
}

std::int32_t PlayRules::GetCurrentLoyalty(R::Factions::FactionRef* faction) {
    return S().loyalties->get_Item(ferrox::Ref<R::Factions::FactionRef>(faction));
}

// ---- Requirements ----

ferrox::Ref<R::Pve::PveRequirement> PlayRules::GetPveMissionRequirement(PveMissionRef* missionRef) {
    if (!missionRef)
        ferrox::RaiseNullReference();
    // The answer is built afresh on each call from the current roster and gear, so it goes stale
    // as soon as either changes. Both maps exist even when the mission asks for nothing, which
    // lets ArePveMissionRequirementsMet walk them without null checks.
    ferrox::Ref<R::Pve::PveRequirement> requirement = ferrox::New<R::Pve::PveRequirement>();
    requirement->agents = decltype(requirement->agents)::Element::New();
    requirement->gears = decltype(requirement->gears)::Element::New();
    if (missionRef->reqAgentsRef)
        for (const auto& agentRef : *missionRef->reqAgentsRef) {
            bool owned = false;
            // Agents are matched by the id of their ref, not by object identity as in ListHolds.
            // An agent the player lacks still gets an entry, with false, so the caller can show
            // who is missing.
            for (const auto& agent : *S().agents)
                owned = owned || (agent->agentRef && Text::Same(agent->agentRef->id, agentRef->id));
            requirement->agents->set_Item(agentRef, owned);
        }
    if (missionRef->reqGearRef)
        for (const auto& pair : missionRef->reqGearRef->GetKeyValueList())
            requirement->gears->set_Item(
                pair.Key, Plexa::Math::Max(
                              Plexa::WrapSub(pair.Value, GetSpecificGearCount(pair.Key.Get())), 0));
    return requirement;
}

bool PlayRules::ArePveMissionRequirementsMet(PveMissionRef* missionRef) {
    ferrox::Ref<R::Pve::PveRequirement> requirement = GetPveMissionRequirement(missionRef);
    for (const auto& pair : requirement->agents->GetKeyValueList())
        if (!pair.Value)
            return false;
    for (const auto& pair : requirement->gears->GetKeyValueList())
        if (pair.Value != 0)
            return false;
    return true;
}

ferrox::Ref<PveRules> PlayRules::GetPveInfo(const ferrox::Ref<PveMissionState>& mission) {
    return PveRules::New(mission, this);
}

// ---- Secret operations ----

std::vector<ferrox::Ref<SecretOperationRef>> PlayRules::GetPveOperations() {
    return AllOf<SecretOperationRef>();
}

bool PlayRules::IsPveOperationLocked(SecretOperationRef* operation) {
    if (!operation)
        ferrox::RaiseNullReference();
    // Completing the required missions is not enough: all of their intel must be gathered. An
    // operation without such missions is never locked.
    if (operation->reqMissions)
        for (const auto& mission : *operation->reqMissions)
            if (!IsAllItelGathered(mission.Get()))
                return true;
    return false;
}

ferrox::Ref<SecretOperationRef> PlayRules::GetPveOperationForMission(PveMissionRef* mission) {
    for (const auto& operation : AllOf<SecretOperationRef>())
        if (ListHolds(operation->missions, mission))
            return operation;
    return nullptr;
}

bool PlayRules::IsMissionInPveOperation(PveMissionRef* mission) {
    return GetPveOperationForMission(mission) != nullptr;
}

bool PlayRules::IsLastMissionInPveOperation(PveMissionRef* mission) {
    ferrox::Ref<SecretOperationRef> operation = GetPveOperationForMission(mission);
    // The count is tested first because an empty list would otherwise be read at index -1.
    return operation && operation->missions && operation->missions->Count() > 0 &&
           operation->missions->get_Item(operation->missions->Count() - 1).Get() == mission;
}

std::int32_t PlayRules::GetCompletedPveOperationMissions(SecretOperationRef* operationRef) {
    if (!operationRef)
        ferrox::RaiseNullReference();
    std::int32_t count = 0;
    if (operationRef->missions)
        for (const auto& mission : *operationRef->missions)
            if (IsAllItelGathered(mission.Get()))
                ++count;
    return count;
}

bool PlayRules::IsPveOperationMissionUnlocked(PveMissionRef* missionRef) {
    if (!missionRef)
        ferrox::RaiseNullReference();
    // Missions outside operations are not judged here and come back as unlocked; their own gate is
    // IsRequiredMissionDone.
    if (!IsMissionInPveOperation(missionRef))
        return true;
    return !missionRef->reqMissionRef || IsAllItelGathered(missionRef->reqMissionRef.Get());
}

bool PlayRules::IsOperationMissionUnlocked(PveMissionRef* mission) {
    if (!mission)
        ferrox::RaiseNullReference();
    if (GetExclusions()->Has<Ex::Game_HideSpecialMissions>())
        return false;
    if (!mission->reqMission || mission->reqMission->GetLength() == 0)
        return true;
    // This asks for a record of the prerequisite as well as its intel. The difference shows when
    // the prerequisite has no intel to give and was never started: IsPveOperationMissionUnlocked
    // says yes, this method says no.
    return mission->reqMissionRef && GetPveMissionState(mission->reqMissionRef.Get()) &&
           IsAllItelGathered(mission->reqMissionRef.Get());
}

// ---- A mission's life ----

ferrox::Ref<PveMissionState> PlayRules::CreateMissionState(const ferrox::Ref<PveMissionRef>&,
                                                           std::int32_t) {
    ferrox::Ref<PveMissionState> state = ferrox::New<PveMissionState>();
    state->statusUpdates = decltype(state->statusUpdates)::Element::New();
    state->specialRewardChance = 0;
    // The record joins the player's list at once, before the mission has started.
    // GetPveMissionState finds records by missionRef, which is not filled in here, so the caller
    // has to go straight on to PveRules::StartMission with the ref.
    S().pveMissions->Add(state);
    return state;
}

void PlayRules::StartPveMission(const ferrox::Ref<PveMissionRef>& missionRef,
                                std::int32_t agentId) {
    if (!missionRef)
        ferrox::RaiseNullReference();
    // Replaying a mission reuses its record, which keeps one record per mission and carries
    // completedTimes and intelGained over to the new run.
    ferrox::Ref<PveMissionState> state = GetPveMissionState(missionRef.Get());
    if (!state)
        state = CreateMissionState(missionRef, agentId);
    if (!state->statusUpdates)
        state->statusUpdates = decltype(state->statusUpdates)::Element::New();
    PveRules::New(state, this)->StartMission(missionRef, agentId);
    // The id is saved and the listeners are told after StartMission has returned. If it throws,
    // the last played mission stays as it was and no start is announced.
    S().lastPlayedMissionId = missionRef->id;
    Raise(m_OnPveMissionStarted, state);
    ThrowEvent();
}

void PlayRules::ResumePveMission(const ferrox::Ref<PveMissionState>& missionState) {
    PveRules::New(missionState, this)->ResumeMission();
}

void PlayRules::PerformPveTap(const ferrox::Ref<PveMissionState>& mission) {
    ferrox::Ref<PveRules> pve = PveRules::New(mission, this);
    // A record may arrive without a list of status updates, so one is supplied before the tap
    // runs. An existing list is kept, together with the updates already in it.
    if (!mission->statusUpdates)
        mission->statusUpdates = decltype(mission->statusUpdates)::Element::New();
    // The two events bracket the tap: listeners of the first still see the mission as it was,
    // those of the second see the result.
    Raise(m_OnRightBeforePveTap);
    pve->PerformTap();
    Raise(m_OnRightAfterPveTap);
}

void PlayRules::MakePveChoise(const ferrox::Ref<PveMissionState>& mission,
                              const ferrox::StringRef& choice) {
    ferrox::Ref<PveRules> pve = PveRules::New(mission, this);
    if (!mission->statusUpdates)
        mission->statusUpdates = decltype(mission->statusUpdates)::Element::New();
    pve->MakeChoice(choice);
    // Raised after the choice has been applied, so listeners read the mission with its effects in
    // place.
    Raise(m_OnChoiceMade, choice);
}

void PlayRules::FinishPveMission(const ferrox::Ref<PveMissionState>& mission) {
    // Listeners hear of the finish before the objectives are advanced, so an objective completed
    // by this very mission is not yet marked when they run.
    Raise(m_OnPveMissionFinished, mission);
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IPveObjective>(S().currentObjectives)) {
        entry->OnPveMissionFinished(this, mission.Get());
        // The entry is seen through the PvE interface, while the completion check takes an
        // IObjective, hence the cast from the underlying object. The check has to follow the
        // notification, as that is what may complete the objective.
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
