// Vorn.Tarnwick.Game.Model.Reference.Talents.TalentRef: a talent, a list of effects.
#pragma once

#include "Game/Model/Reference/Effects/EffectRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Talents {

using namespace ::Vorn::ClientKit::Reference;
using Effects::EffectRef;

#define VORN_TALENTREF_FIELDS(F)                                                                   \
    F(StringList, effectIds, kAbsent)                                                              \
    F(EntityList<EffectRef>, effects, kAbsent)

class TalentRef : public EntityRef {
    FERROX_CLASS(TalentRef, EntityRef)
public:
    VORN_TALENTREF_FIELDS(VORN_ENTITY_DECLARE)
    TalentRef() = default;
    void Ctor();
    void Link(IReference* reference) override;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Talents
