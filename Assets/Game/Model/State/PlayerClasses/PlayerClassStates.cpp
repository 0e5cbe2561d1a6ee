#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"

#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses {

FERROX_DESCRIBE(PlayerClassState){
    VORN_PLAYERCLASSSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PlayerClassAbilityState) {
    VORN_PLAYERCLASSABILITYSTATE_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterPlayerClassStateClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.PlayerClasses";
    ferrox::RegisterClass<PlayerClassState>(image, ns);
    ferrox::RegisterClass<PlayerClassAbilityState>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::PlayerClasses
