// Vorn.Tarnwick.Game.Model.Warfare: the reference records of the alliance war read from the game
// configuration (structure types, their upgrade lines and ranks, daily war slots), and the
// player specialization entity (Vorn.Tarnwick.Game.Model.Specs) that soldiers carry.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/Warfare/WarfareEnums.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;

// The third argument is the field's default and not a flag as in the state records. With these
// values a structure type that states no category is an HQ, its duration is 120, and its count and
// soldier caps are 0, so a usable type has to configure its caps.
#define VORN_STRUCTUREREF_FIELDS(F)                                                                \
    F(StructureCategory, category, StructureCategory::HQ)                                          \
    F(std::int32_t, countCap, 0)                                                                   \
    F(std::int32_t, soldiersCap, 0)                                                                \
    F(std::int32_t, hp, 0)                                                                         \
    F(RString, listIcon, "")                                                                       \
    F(std::int32_t, costFunds, 0)                                                                  \
    F(std::int32_t, duration, 120)                                                                 \
    F(RString, shortDescriptionId, kAbsent)

class StructureRef : public EntityRef {
    VORN_ENTITY_BODY(StructureRef, EntityRef, VORN_STRUCTUREREF_FIELDS)
    RString get_shortDescription() { return ResolveString(shortDescriptionId); }
};

// Two pairs work together: parentId with parent, and effectIds with effects. The ids are the
// configured text and the other halves are filled by Link, so parent starts absent and must not be
// followed before linking.
#define VORN_STRUCTUREUPGRADEREF_FIELDS(F)                                                         \
    F(RString, parentId, kAbsent)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureRef>, parent, kAbsent)          \
    F(RString, listIcon, "")                                                                       \
    F(StringList, effectIds, kEmpty)                                                               \
    F(EntityList<::Vorn::Tarnwick::Game::Model::Reference::Effects::EffectRef>, effects, kAbsent)  \
    F(RString, effectDescriptionId, kAbsent)                                                       \
    F(RString, shortDescriptionId, kAbsent)

// Describes an upgrade line as a whole; the price, duration and level lock belong to its ranks, in
// StructureUpgradeRankRef.
class StructureUpgradeRef : public EntityRef {
    VORN_ENTITY_BODY(StructureUpgradeRef, EntityRef, VORN_STRUCTUREUPGRADEREF_FIELDS)
    RString get_effectDescription() { return ResolveString(effectDescriptionId); }
    // Resolves the id on each call and stores nothing, so the result is not kept in the entity.
    RString get_shortDescription() { return ResolveString(shortDescriptionId); }
};

// Ranks point up to their line through grade, and the line has no list of its ranks, so finding
// all ranks of a line means searching for those with its id in gradeId.
#define VORN_STRUCTUREUPGRADERANKREF_FIELDS(F)                                                     \
    F(RString, gradeId, kAbsent)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureUpgradeRef>, grade, kAbsent)    \
    F(std::int32_t, rank, 0)                                                                       \
    F(std::int32_t, levelLock, 0)                                                                  \
    F(std::int32_t, costFunds, 0)                                                                  \
    F(std::int32_t, duration, 120)

class StructureUpgradeRankRef : public EntityRef {
    VORN_ENTITY_BODY(StructureUpgradeRankRef, EntityRef, VORN_STRUCTUREUPGRADERANKREF_FIELDS)
};

// A time of day with no date; left at the defaults it means 0:00. The dated start and end are in
// TimeSlotState.
#define VORN_TIMESLOTREF_FIELDS(F) F(std::int32_t, hour, 0) F(std::int32_t, minute, 0)

class TimeSlotRef : public EntityRef {
    VORN_ENTITY_BODY(TimeSlotRef, EntityRef, VORN_TIMESLOTREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Specs {

// Empty on purpose: the entity macros take a field list as an argument, and this one expands to
// nothing.
#define VORN_PLAYERSPECREF_FIELDS(F)

// A player specialization: a reference entity kind with no fields of its own.
class PlayerSpecRef : public ::Vorn::ClientKit::Reference::EntityRef {
    VORN_ENTITY_BODY(PlayerSpecRef, ::Vorn::ClientKit::Reference::EntityRef,
                     VORN_PLAYERSPECREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Specs
