// Vorn.Tarnwick.Game.Model.Reference.Economy.UpsellRef: an upsell price band.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Economy {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::Tarnwick::Game::Model::Enums::UpsellType;

// The two integer pairs default to 0 at both ends, so an unset band runs from 0 to 0. The resource
// row is typed UpsellType, not the Resource enum used for bot games.
#define VORN_UPSELLREF_FIELDS(F)                                                                   \
    F(std::int32_t, minValue, 0)                                                                   \
    F(std::int32_t, maxValue, 0)                                                                   \
    F(std::int32_t, minHC, 0)                                                                      \
    F(std::int32_t, maxHC, 0)                                                                      \
    F(UpsellType, resource, kAbsent)

// No field holds an id to resolve, so the class declares no Link and uses the one from EntityRef.
class UpsellRef : public EntityRef {
    FERROX_CLASS(UpsellRef, EntityRef)
public:
    VORN_UPSELLREF_FIELDS(VORN_ENTITY_DECLARE)
    UpsellRef() = default;
    void Ctor();
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Economy
