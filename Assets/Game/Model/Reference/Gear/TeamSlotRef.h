// Vorn.Tarnwick.Game.Model.Reference.Gear.TeamSlotRef: a team slot with its bonus, its effects
// and what unlocks it.
#pragma once

#include "Game/Model/Reference/Effects/EffectRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Gear {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumList;
using ::Vorn::ClientKit::Reference::IntIntMap;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::TeamSlot;
using ::Vorn::Tarnwick::Game::Model::Enums::TeamSlotBonusType;
using ::Vorn::Tarnwick::Game::Model::Enums::TeamSlotUnlockType;

using Effects::EffectRef;

// kAbsent is the default for an int, three enums, strings and a list of references alike, so it
// must convert to each of those types. effectIds starts as kEmpty instead, unlike the effects list
// beside it. unlockValue is a string whatever the unlockType is, so a numeric condition has to be
// parsed from it.
#define VORN_TEAMSLOTREF_FIELDS(F)                                                                 \
    F(StringList, effectIds, kEmpty)                                                               \
    F(EntityList<EffectRef>, effects, kAbsent)                                                     \
    F(TeamSlot, slot, kAbsent)                                                                     \
    F(TeamSlotBonusType, bonusType, kAbsent)                                                       \
    F(std::int32_t, bonusValue, kAbsent)                                                           \
    F(TeamSlotUnlockType, unlockType, kAbsent)                                                     \
    F(RString, unlockValue, kAbsent)                                                               \
    F(RString, unlockDescriptionId, kAbsent)

class TeamSlotRef : public EntityRef {
    FERROX_CLASS(TeamSlotRef, EntityRef)
public:
    VORN_TEAMSLOTREF_FIELDS(VORN_ENTITY_DECLARE)
    TeamSlotRef() = default;
    void Ctor();
    // The override keyword makes the compiler check that a base class has a virtual Link with this
    // same parameter, so changing the signature here alone stops the build. A call through a base
    // pointer reaches this version.
    void Link(IReference* reference) override;
    // Resolves the stored id afresh on each call; the text itself is not kept in the slot.
    RString get_unlockDescription() { return ResolveString(unlockDescriptionId); }
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Gear
