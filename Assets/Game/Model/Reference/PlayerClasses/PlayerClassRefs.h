// Vorn.Tarnwick.Game.Model.Reference.PlayerClasses: player classes, their abilities, ability
// upgrades and class levels.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::Tarnwick::Game::Model::Enums::GearClass;

// Declares player classes, their abilities, the upgrades of those abilities and the class levels
// as entities that refer to one another. Relations are kept twice, as text ids and as object
// references or lists. Some run both ways: a class lists its levels and a level points to its
// class, and abilities and upgrades do the same. The object graph therefore has cycles, and a
// recursive walk needs a stopping rule.
#define VORN_PLAYERCLASSREF_FIELDS(F)                                                              \
    F(RString, tag, kAbsent)                                                                       \
    F(RString, art, kAbsent)                                                                       \
    F(RString, counterClassId, kAbsent)                                                            \
    F(ferrox::Ref<PlayerClassRef>, counterClassRef, kAbsent)                                       \
    F(RString, debuffClassId, kAbsent)                                                             \
    F(ferrox::Ref<PlayerClassRef>, debuffClassRef, kAbsent)                                        \
    F(float, counterBonus, 1.0)                                                                    \
    F(StringList, battleGearClassesIds, kEmpty)                                                    \
    F(EnumIntMap<GearClass>, gearClassGearCounts, kEmpty)                                          \
    F(StringList, defaultEffectIds, kEmpty)                                                        \
    F(EntityList<Effects::EffectRef>, defaultEffects, kAbsent)                                     \
    F(EntityList<PlayerClassAbilityRef>, attackAbilityRefs, kEmpty)                                \
    F(EntityList<PlayerClassAbilityRef>, buffAbilityRefs, kEmpty)                                  \
    F(EntityList<PlayerClassAbilityRef>, passiveAbilityRefs, kEmpty)                               \
    F(EntityList<PlayerClassLevelRef>, levels, kEmpty)                                             \
    F(std::int32_t, aw_health_multiply, 5)                                                         \
    F(std::int32_t, aw_health_add, 100)

// counterClassRef and debuffClassRef point to the same type as the class itself, so following them
// repeatedly may never end. Abilities are split over three lists, for attack, buff and passive,
// and a full walk has to visit all three. Not every number defaults to 0: counterBonus starts at
// 1.0, aw_health_multiply at 5 and aw_health_add at 100.
class PlayerClassRef : public EntityRef {
    VORN_ENTITY_BODY(PlayerClassRef, EntityRef, VORN_PLAYERCLASSREF_FIELDS)
};

// classTags defaults to kAbsent but effectIds to kEmpty, so unset rows differ between the two and
// classTags needs a test before it is walked. The two ability flags are independent fields, and
// nothing in the declaration stops both from being set.
#define VORN_PLAYERCLASSABILITYREF_FIELDS(F)                                                       \
    F(StringList, classTags, kAbsent)                                                              \
    F(bool, isActiveAbility, false)                                                                \
    F(bool, isBuffAbility, false)                                                                  \
    F(StringList, effectIds, kEmpty)                                                               \
    F(EntityList<Effects::EffectRef>, effects, kAbsent)                                            \
    F(EntityList<PlayerClassAbilityUpgradeRef>, upgrades, kAbsent)

class PlayerClassAbilityRef : public EntityRef {
    VORN_ENTITY_BODY(PlayerClassAbilityRef, EntityRef, VORN_PLAYERCLASSABILITYREF_FIELDS)
};

// An upgrade names its own ability and can carry two separate requirements, one on a class and one
// on an ability. A requirement is an id, its reference and a level: upgReqClassId with
// upgReqClassAtLevel 5 concerns level 5 of that class. abilityLevel is the upgrade's own level and
// not part of either requirement.
#define VORN_PLAYERCLASSABILITYUPGRADEREF_FIELDS(F)                                                \
    F(RString, abilityId, kAbsent)                                                                 \
    F(ferrox::Ref<PlayerClassAbilityRef>, abilityRef, kAbsent)                                     \
    F(std::int32_t, abilityLevel, 0)                                                               \
    F(std::int32_t, costCF, 0)                                                                     \
    F(std::int32_t, duration, 0)                                                                   \
    F(RString, descriptionFullId, kAbsent)                                                         \
    F(RString, upgReqClassId, kAbsent)                                                             \
    F(ferrox::Ref<PlayerClassRef>, upgReqClassRef, kAbsent)                                        \
    F(std::int32_t, upgReqClassAtLevel, 0)                                                         \
    F(RString, upgReqAbilityId, kAbsent)                                                           \
    F(ferrox::Ref<PlayerClassAbilityRef>, upgReqAbilityRef, kAbsent)                               \
    F(std::int32_t, upgReqAbilityAtLevel, 0)

// The reference fields start as kAbsent, so test one before following it. The full description is
// resolved from its id at each call.
class PlayerClassAbilityUpgradeRef : public EntityRef {
    VORN_ENTITY_BODY(PlayerClassAbilityUpgradeRef, EntityRef,
                     VORN_PLAYERCLASSABILITYUPGRADEREF_FIELDS)
    RString get_descriptionFull() { return ResolveString(descriptionFullId); }
};

// playerClassId is the stored link to the class and playerClassRef its object form. Level numbers
// repeat across classes, so level alone does not identify a row; use it together with the class.
#define VORN_PLAYERCLASSLEVELREF_FIELDS(F)                                                         \
    F(RString, playerClassId, kAbsent)                                                             \
    F(ferrox::Ref<PlayerClassRef>, playerClassRef, kAbsent)                                        \
    F(std::int32_t, level, 0)                                                                      \
    F(std::int32_t, xp, 0)

class PlayerClassLevelRef : public EntityRef {
    VORN_ENTITY_BODY(PlayerClassLevelRef, EntityRef, VORN_PLAYERCLASSLEVELREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses
