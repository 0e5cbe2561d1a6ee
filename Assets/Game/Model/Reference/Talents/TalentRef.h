// Vorn.Tarnwick.Game.Model.Reference.Talents.TalentRef: a talent, a list of effects.
#pragma once

#include "Game/Model/Reference/Effects/EffectRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Talents {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumList;
using ::Vorn::ClientKit::Reference::IntIntMap;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

using Effects::EffectRef;

// One field list serves both the declarations in the class below and the description in
// TalentRefs.cpp, so a field added here reaches both. effectIds holds the ids, and effects holds
// the entities that Link resolves from them.
#define VORN_TALENTREF_FIELDS(F)                                                                   \
    F(StringList, effectIds, kAbsent)                                                              \
    F(EntityList<EffectRef>, effects, kAbsent)

class TalentRef : public EntityRef {
    FERROX_CLASS(TalentRef, EntityRef)
public:
    VORN_TALENTREF_FIELDS(VORN_ENTITY_DECLARE)
    TalentRef() = default;
    void Ctor();
    // Replaces effects with the entities named by effectIds, after the base class has linked its
    // own part.
    void Link(IReference* reference) override;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Talents
