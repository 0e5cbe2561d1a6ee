/*
 * Creates the state objects for player classes and their abilities and makes both types known to
 * the ferrox runtime. The describe blocks expand the field lists that also declare the members, so
 * the recorded fields cannot drift from the declared ones.
 */
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"

#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses {

FERROX_DESCRIBE(PlayerClassState){
    VORN_PLAYERCLASSSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PlayerClassAbilityState){
    VORN_PLAYERCLASSABILITYSTATE_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<PlayerClassState> PlayerClassState::New(
    ferrox::Ref<Reference::PlayerClasses::PlayerClassRef> playerClassRef) {
    ferrox::Ref<PlayerClassState> state = ferrox::New<PlayerClassState>();
    // Only the reference is set; grantedXP keeps the value a fresh object starts with.
    state->playerClassRef = std::move(playerClassRef);
    return state;
}

ferrox::Ref<PlayerClassAbilityState> PlayerClassAbilityState::New(
    ferrox::Ref<Reference::PlayerClasses::PlayerClassAbilityRef> abilityRef) {
    ferrox::Ref<PlayerClassAbilityState> state = ferrox::New<PlayerClassAbilityState>();
    // upgrade is left untouched, and that is what marks an ability without one.
    state->abilityRef = std::move(abilityRef);
    return state;
}

void RegisterPlayerClassStateClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.PlayerClasses";
    ferrox::RegisterClass<PlayerClassState>(image, ns);
    ferrox::RegisterClass<PlayerClassAbilityState>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses
