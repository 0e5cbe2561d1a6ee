// Vorn.Tarnwick.Game.Model.Reference.Facilities: the base's facilities and their upgrade levels.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Facilities {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::Tarnwick::Game::Model::Enums::FacilityType;

// The limiting facility and the effects come as ids with a resolved field each, which Link fills.
// The two description ids have no such twin, because their text is fetched through the getters
// below.
#define VORN_FACILITYREF_FIELDS(F)                                                                 \
    F(FacilityType, facilityType, kAbsent)                                                         \
    F(RString, tag, kAbsent)                                                                       \
    F(RString, levelLimitationFacilityId, kAbsent)                                                 \
    F(std::int32_t, levelLimitationDelta, 0)                                                       \
    F(RString, effectDescriptionId, kAbsent)                                                       \
    F(RString, descriptionShortId, kAbsent)                                                        \
    F(ferrox::Ref<FacilityRef>, levelLimitationRef, kAbsent)                                       \
    F(StringList, effectIds, kAbsent)                                                              \
    F(EntityList<Effects::EffectRef>, effects, kAbsent)

class FacilityRef : public EntityRef {
    // The macro declares the Link override that is defined with the other entity links, so only
    // the getters are written out here.
    VORN_ENTITY_BODY(FacilityRef, EntityRef, VORN_FACILITYREF_FIELDS)
    RString get_effectDescription() { return ResolveString(effectDescriptionId); }
    // The text is resolved anew on each call and not kept in the entity, so the getter follows
    // whatever ResolveString returns at that moment. Both getters are also registered by name in
    // the class description, so a rename has to be made there too.
    RString get_descriptionShort() { return ResolveString(descriptionShortId); }
};

// One entity describes one level. The requirements combine a player level, a mission and a
// facility with its level; the mission and facility refs are filled by Link only when their ids
// are set. Income per hour is the one fractional value, while the capacities, cost and time are
// whole numbers.
#define VORN_FACILITYUPGRADEREF_FIELDS(F)                                                          \
    F(RString, tag, kAbsent)                                                                       \
    F(std::int32_t, level, 0)                                                                      \
    F(std::int32_t, upgCost, 0)                                                                    \
    F(std::int32_t, upgTime, 0)                                                                    \
    F(std::int32_t, upgReqPlayerLevel, 0)                                                          \
    F(RString, upgReqPveMissionId, kAbsent)                                                        \
    F(ferrox::Ref<Pve::PveMissionRef>, upgReqPveMission, kAbsent)                                  \
    F(RString, upgReqFacilityLevelId, kAbsent)                                                     \
    F(ferrox::Ref<FacilityRef>, upgReqFacility, kAbsent)                                           \
    F(std::int32_t, upgReqFacilityLevel, 0)                                                        \
    F(float, incomePerHour, 0)                                                                     \
    F(std::int32_t, safeCapacity, 0)                                                               \
    F(std::int32_t, lockCapacity, 0)

// An upgrade holds no ref to the facility it belongs to: it carries a tag string, and Link does
// not resolve it. The upgReqFacility ref is a requirement, not the owner.
class FacilityUpgradeRef : public EntityRef {
    VORN_ENTITY_BODY(FacilityUpgradeRef, EntityRef, VORN_FACILITYUPGRADEREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Facilities
