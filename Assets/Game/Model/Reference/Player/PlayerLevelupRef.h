// Vorn.Tarnwick.Game.Model.Reference.Player.PlayerLevelupRef: one row of the player level table.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Player {

using ::Vorn::ClientKit::Reference::EntityRef;

// Declares a player level row as two integers, the level and the XP for the next one, both 0 when
// unset; the row refers to no other entity and declares no Link of its own.
#define VORN_PLAYERLEVELUPREF_FIELDS(F)                                                            \
    F(std::int32_t, level, 0)                                                                      \
    F(std::int32_t, nextLevelXp, 0)

class PlayerLevelupRef : public EntityRef {
    FERROX_CLASS(PlayerLevelupRef, EntityRef)
public:
    VORN_PLAYERLEVELUPREF_FIELDS(VORN_ENTITY_DECLARE)
    PlayerLevelupRef() = default;
    void Ctor();
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Player
