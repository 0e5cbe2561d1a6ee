#include "Game/Model/State/StateRegistration.h"

#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "Game/Model/Warfare/WarfareRecords.h"

namespace Vorn::Tarnwick::Game::Model::State {

void RegisterStateClasses(ferrox::Image& image) {
    Terms::RegisterTermsClasses(image);
    Warfare::RegisterWarfareClasses(image);
    Dynamics::RegisterDynamicsClasses(image);
    Infusions::RegisterInfusionClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Model::State
