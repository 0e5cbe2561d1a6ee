// Vorn.Tarnwick.Game.Model.Reference.World.LocationRef: a map location grouping missions.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::World {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringEntityMap;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

// Each entry gives a type, a name and a starting value. The missions come in three groups with the
// same shape: a string map of area ids, an entity map and an entity list. For example,
// secretOperationAreaIds goes with secretOperationArea and secretOperations. The first two groups
// hold PveMissionRef and the third SecretOperationRef, so the types within a group must change
// together. The id maps and reqMissionIds start as kEmpty, while the entity fields start as
// kAbsent. tierNum starts at 1, unlike the other numbers, which start at 0.
#define VORN_LOCATIONREF_FIELDS(F)                                                                 \
    F(float, latitude, 0)                                                                          \
    F(float, longitude, 0)                                                                         \
    F(RString, map, kAbsent)                                                                       \
    F(RString, regionId, kAbsent)                                                                  \
    F(std::int32_t, tierNum, 1)                                                                    \
    F(std::int32_t, defaultCamX, 0)                                                                \
    F(std::int32_t, defaultCamY, 0)                                                                \
    F(StringMap, pveMissionAreaIds, kEmpty)                                                        \
    F(StringEntityMap<Pve::PveMissionRef>, pveMissionArea, kAbsent)                                \
    F(EntityList<Pve::PveMissionRef>, pveMissions, kAbsent)                                        \
    F(StringMap, specialMissionAreaIds, kEmpty)                                                    \
    F(StringEntityMap<Pve::PveMissionRef>, specialMissionArea, kAbsent)                            \
    F(EntityList<Pve::PveMissionRef>, specialMissions, kAbsent)                                    \
    F(StringMap, secretOperationAreaIds, kEmpty)                                                   \
    F(StringEntityMap<Pve::SecretOperationRef>, secretOperationArea, kAbsent)                      \
    F(EntityList<Pve::SecretOperationRef>, secretOperations, kAbsent)                              \
    F(StringList, reqMissionIds, kEmpty)                                                           \
    F(EntityList<Pve::PveMissionRef>, reqMissions, kAbsent)                                        \
    F(RString, introId, "")                                                                        \
    F(ferrox::Ref<Pve::PveDialogRef>, intro, kAbsent)

// Adds no members by hand: the fields come from the list above, so a new field belongs there and
// not in this body.
class LocationRef : public EntityRef {
    // The macro takes the class, its base and the field list together, where TalentRef writes out
    // its class declaration, field declarations and Link separately.
    VORN_ENTITY_BODY(LocationRef, EntityRef, VORN_LOCATIONREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::World
