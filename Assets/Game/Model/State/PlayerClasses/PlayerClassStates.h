// Vorn.Tarnwick.Game.Model.State.PlayerClasses: the classes the player owns with the experience
// granted to each, and the class abilities with their current upgrade.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses {

#define VORN_PLAYERCLASSSTATE_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      playerClassRef, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, grantedXP, ferrox::kFieldPublic)
class PlayerClassState final : public System::Object {
    FERROX_CLASS(PlayerClassState, System::Object)
public:
    VORN_PLAYERCLASSSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassState() = default;
    // The state of a class the player now owns: no XP granted yet.
    static ferrox::Ref<PlayerClassState>
    New(ferrox::Ref<Reference::PlayerClasses::PlayerClassRef> playerClassRef);
};

#define VORN_PLAYERCLASSABILITYSTATE_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityRef>, \
      abilityRef, ferrox::kFieldPublic)                                                            \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>,  \
      upgrade, ferrox::kFieldPublic)
class PlayerClassAbilityState final : public System::Object {
    FERROX_CLASS(PlayerClassAbilityState, System::Object)
public:
    VORN_PLAYERCLASSABILITYSTATE_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassAbilityState() = default;
    // The state of an ability with no upgrade bought yet.
    static ferrox::Ref<PlayerClassAbilityState>
    New(ferrox::Ref<Reference::PlayerClasses::PlayerClassAbilityRef> abilityRef);
};

void RegisterPlayerClassStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses
