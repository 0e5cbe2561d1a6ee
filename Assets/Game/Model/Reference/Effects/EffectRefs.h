// Vorn.Tarnwick.Game.Model.Reference.Effects: effect definitions and the domains each effect
// target supports.
#pragma once

#include "ClientKit/Reference/EntityRef.h"
#include "Game/Model/Effects/EffectEnums.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Effects {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumList;
using ::Vorn::ClientKit::Reference::IntIntMap;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectConditionParam;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectConditionTest;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectDomain;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectImpact;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectOperation;
using ::Vorn::Tarnwick::Game::Model::Effects::EffectTarget;

// Raw and parsed forms stand side by side: domainsIds, conditionParamId, conditionTestId, values
// and chance are the inputs, and Link fills domains, conditionParam, conditionTest, rankedValues
// and rankedChances from them. Read the parsed fields only after Link has run. The target,
// operation and impact rows are typed enums from the start and have no id twin, and Link leaves
// both group tag lists as they are.
#define VORN_EFFECTREF_FIELDS(F)                                                                   \
    F(EffectTarget, target, kAbsent)                                                               \
    F(EffectOperation, operation, kAbsent)                                                         \
    F(EffectImpact, impact, kAbsent)                                                               \
    F(StringList, domainsIds, kEmpty)                                                              \
    F(EnumList<EffectDomain>, domains, kAbsent)                                                    \
    F(bool, stacked, kAbsent)                                                                      \
    F(RString, conditionParamId, kAbsent)                                                          \
    F(EffectConditionParam, conditionParam, kAbsent)                                               \
    F(RString, conditionTestId, kAbsent)                                                           \
    F(EffectConditionTest, conditionTest, kAbsent)                                                 \
    F(std::int32_t, conditionTestValue, kAbsent)                                                   \
    F(StringMap, values, kAbsent)                                                                  \
    F(IntIntMap, rankedValues, kAbsent)                                                            \
    F(StringMap, chance, kEmpty)                                                                   \
    F(IntIntMap, rankedChances, kAbsent)                                                           \
    F(StringList, targetsGroupTags, kAbsent)                                                       \
    F(StringList, counterGroupTags, kAbsent)

// For the two ranked maps, Link turns text pairs into integer pairs, so an entry "2" to "15" in
// values becomes 2 to 15 in rankedValues. An edit to values or chance after that does not show in
// the ranked maps until Link runs again.
class EffectRef : public EntityRef {
    FERROX_CLASS(EffectRef, EntityRef)
public:
    // Expanding the list here declares the members, so a field added to the list appears in the
    // class without a second edit.
    VORN_EFFECTREF_FIELDS(VORN_ENTITY_DECLARE)
    EffectRef() = default;
    void Ctor();
    // The override has to call EntityRef::Link itself, because a virtual call reaches only this
    // version.
    void Link(IReference* reference) override;
};

// Here target is already an enum, while the domains arrive as names in supportedDomainsIds and are
// parsed into supportedDomains.
#define VORN_EFFECTTARGETREF_FIELDS(F)                                                             \
    F(EffectTarget, target, kAbsent)                                                               \
    F(StringList, supportedDomainsIds, kAbsent)                                                    \
    F(EnumList<EffectDomain>, supportedDomains, kAbsent)

// This entity is tied to effects by the shared EffectTarget value, not by a ref, so neither class
// needs the other to be linked first.
class EffectTargetRef : public EntityRef {
    FERROX_CLASS(EffectTargetRef, EntityRef)
public:
    VORN_EFFECTTARGETREF_FIELDS(VORN_ENTITY_DECLARE)
    EffectTargetRef() = default;
    void Ctor();
    // Link replaces supportedDomains with a newly parsed list, so changes made to that list by
    // hand are lost on the next link.
    void Link(IReference* reference) override;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Effects
