// The reference look-ups of the analytics tracker's PvE missions: a mission's kind, the tier of
// the location that holds it and its reference entry.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Reference {
class IReference;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveMissionRef;
}

namespace Vorn::Tarnwick::Services::Analytics {

enum class MissionType : std::int32_t;

namespace TrackerLookups {

// The reference data held as an object; a missing one raises InvalidOperationException.
ClientKit::Reference::IReference& Reference(System::Object* reference);
// The mission's entry; an id that names no PvE mission raises "Mission <id> is not PVE".
Game::Model::Reference::Pve::PveMissionRef& PveMission(ClientKit::Reference::IReference& reference,
                                                       const ferrox::StringRef& missionId);
// secret when a secret operation lists it, specops for a special assignment, else field.
MissionType GetPveMissionType(ClientKit::Reference::IReference& reference,
                              const ferrox::StringRef& missionId);
// The tierNum of the location that holds it (through its secret operation, its special
// missions or its PvE missions, in that order); 0 when no location does.
std::int32_t GetPveMissionTier(ClientKit::Reference::IReference& reference,
                               const ferrox::StringRef& missionId);
// The entry's missionNum.
std::int32_t GetPveMissionNumber(ClientKit::Reference::IReference& reference,
                                 const ferrox::StringRef& missionId);
// Whether the mission is a special assignment (its chanceGain is above 0).
bool IsSpecialAssignment(const Game::Model::Reference::Pve::PveMissionRef& mission);

} // namespace TrackerLookups

} // namespace Vorn::Tarnwick::Services::Analytics
