/*
 * Answers questions about a PvE mission by searching the reference data afresh on each call, with
 * no cache of its own. A mission id is first resolved to its entry, and that entry is then looked
 * for in the lists of secret operations and locations. The lists are walked from start to end, so
 * the first match in the reference's sorted order decides.
 */
#include "Services/Analytics/Tracker/TrackerLookups.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::Services::Analytics::TrackerLookups {

namespace {

using Game::Model::Reference::Pve::PveMissionRef;
using Game::Model::Reference::Pve::SecretOperationRef;
using Game::Model::Reference::World::LocationRef;

// Matches by address and not by id, so the list must refer to the same object that the reference
// data returned for the mission. A null list holds nothing.
template <class List, class T> bool Holds(const List& list, const T* entry) {
    if (!list)
        return false;
    for (std::int32_t i = 0; i < list->get_Count(); ++i)
        if ((*list)[i].Get() == entry)
            return true;
    return false;
}

// Turns a missing entity list into an empty one, so callers can loop without a null test. The
// static casts in those loops rely on the list holding entities of class T alone.
template <class T>
const std::vector<ClientKit::Reference::EntityRef*>&
All(ClientKit::Reference::IReference& reference) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<ClientKit::Reference::EntityRef*> none;
    const auto* entities = reference.TrySortedEntities(ferrox::ClassOf<T>());
    return entities ? *entities : none;
}

SecretOperationRef* SecretOperationOf(ClientKit::Reference::IReference& reference,
                                      const PveMissionRef* mission) {
    for (auto* entity : All<SecretOperationRef>(reference)) {
        auto* operation = static_cast<SecretOperationRef*>(entity);
        if (Holds(operation->missions, mission))
            return operation;
    }
    return nullptr;
}

} // namespace

ClientKit::Reference::IReference& Reference(System::Object* reference) {
    auto* typed = dynamic_cast<ClientKit::Reference::IReference*>(reference);
    if (!typed)
        ferrox::Throw<System::InvalidOperationException>(
            "The analytics tracker has no reference data");
    return *typed;
}

// The result outlives the local Ref, so it is valid only as long as the reference data itself
// keeps the entry.
PveMissionRef& PveMission(ClientKit::Reference::IReference& reference,
                          const ferrox::StringRef& missionId) {
    ferrox::Ref<PveMissionRef> mission = reference.Get<PveMissionRef>(missionId);
    // The inner test keeps a null id from being dereferenced; the message then has empty text in
    // its place.
    if (!mission)
        ferrox::Throw<System::InvalidOperationException>(
            "Mission " + (missionId ? ferrox::ToUtf8(missionId.Get()) : std::string()) +
            " is not PVE");
    return *mission;
}

bool IsSpecialAssignment(const PveMissionRef& mission) {
    return mission.chanceGain > 0;
}

MissionType GetPveMissionType(ClientKit::Reference::IReference& reference,
                              const ferrox::StringRef& missionId) {
    PveMissionRef& mission = PveMission(reference, missionId);
    // Tested first, so a mission listed by a secret operation is secret even when its chanceGain
    // is above 0.
    if (SecretOperationOf(reference, &mission))
        return MissionType::secret;
    if (IsSpecialAssignment(mission))
        return MissionType::specops;
    return MissionType::field;
}

std::int32_t GetPveMissionNumber(ClientKit::Reference::IReference& reference,
                                 const ferrox::StringRef& missionId) {
    return PveMission(reference, missionId).missionNum;
}

std::int32_t GetPveMissionTier(ClientKit::Reference::IReference& reference,
                               const ferrox::StringRef& missionId) {
    PveMissionRef& mission = PveMission(reference, missionId);
    const auto& locations = All<LocationRef>(reference);
    // Once an operation lists the mission, only the locations' secretOperations count. If none
    // holds the operation the answer is 0, without a look at the other lists.
    if (SecretOperationRef* operation = SecretOperationOf(reference, &mission)) {
        for (auto* entity : locations) {
            auto* location = static_cast<LocationRef*>(entity);
            if (Holds(location->secretOperations, operation))
                return location->tierNum;
        }
        return 0;
    }
    // A full pass over the special missions comes before the PvE pass. If a tier 1 location lists
    // the mission as PvE and a later tier 3 location lists it as special, the result is 3.
    for (auto* entity : locations) {
        auto* location = static_cast<LocationRef*>(entity);
        if (Holds(location->specialMissions, &mission))
            return location->tierNum;
    }
    for (auto* entity : locations) {
        auto* location = static_cast<LocationRef*>(entity);
        if (Holds(location->pveMissions, &mission))
            return location->tierNum;
    }
    return 0;
}

} // namespace Vorn::Tarnwick::Services::Analytics::TrackerLookups
