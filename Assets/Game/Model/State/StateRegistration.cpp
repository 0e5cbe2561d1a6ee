/*
 * Runs the registration steps of the record groups on one image in a fixed order, so a caller
 * needs a single call. A new group is registered here only once its own step is added to the
 * sequence.
 */
#include "Game/Model/State/StateRegistration.h"

#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "Game/Model/Warfare/WarfareRecords.h"

namespace Vorn::Tarnwick::Game::Model::State {

void RegisterStateClasses(ferrox::Image& image) {
    Terms::RegisterTermsClasses(image);
    Warfare::RegisterWarfareClasses(image);
    Dynamics::RegisterDynamicsClasses(image);
    Infusions::RegisterInfusionClasses(image);
    // PvE objectives read a finished mission through IPveMissionResult, so the interfaces go in
    // before the objectives.
    Rules::RegisterRulesInterfaces(image);
    Objectives::RegisterObjectiveClasses(image);
    Alliances::State::RegisterSeasonRecordClasses(image);
    Notifications::RegisterNotificationClasses(image);
    Activities::RegisterDurableClasses(image);
    // Comes after the objectives because PvpInfoPatch has two fields of their type WardogRole.
    RegisterPatchClasses(image);
    PlayerClasses::RegisterPlayerClassStateClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Model::State
