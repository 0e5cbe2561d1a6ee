/*
 * Makes the screen's delegates and navigation events known to the ferrox runtime. Each type needs
 * two entries, a describe block that lists its contents and a RegisterClass call that places it in
 * the managed namespace, so a new event or delegate has to be added in both places.
 */
#include "UI/Screens/Factions/FactionsTypes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

VORN_DESCRIBE_SHELL_DELEGATE(FactionFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowRewards)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAssistanceNotification)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAssistanceGranted)
VORN_DESCRIBE_SHELL_DELEGATE(ExitAssistanceGranted)
VORN_DESCRIBE_SHELL_DELEGATE(ShowRewardsList)
VORN_DESCRIBE_SHELL_DELEGATE(ExitRewardsList)

FERROX_DESCRIBE(EvtShowAssistanceGranted) {}
// The body is empty because the event has no fields: its type alone selects the transition.
FERROX_DESCRIBE(EvtExitAssistanceGranted) {}
FERROX_DESCRIBE(EvtExitRewardsList) {}
FERROX_DESCRIBE(EvtShowRewardsList) {
    // Uses the same list that declares the member in the header, so the recorded and the declared
    // fields cannot drift apart.
    VORN_EVTSHOWREWARDSLIST_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterFactionsTypeClasses(ferrox::Image& image) {
    // The slash marks a type nested in FactionsViewModel. In C++ these three delegates stand at
    // namespace level, so the nested name has to be given explicitly.
    ferrox::RegisterClass<FactionFactory>(image, kFactionsNamespace,
                                          "FactionsViewModel/FactionFactory");
    ferrox::RegisterClass<ShowRewards>(image, kFactionsNamespace, "FactionsViewModel/ShowRewards");
    ferrox::RegisterClass<ShowAssistanceNotification>(
        image, kFactionsNamespace, "FactionsViewModel/ShowAssistanceNotification");
    ferrox::RegisterClass<ShowAssistanceGranted>(image, kFactionsNamespace);
    ferrox::RegisterClass<ExitAssistanceGranted>(image, kFactionsNamespace);
    ferrox::RegisterClass<ShowRewardsList>(image, kFactionsNamespace);
    ferrox::RegisterClass<ExitRewardsList>(image, kFactionsNamespace);
    ferrox::RegisterClass<EvtShowAssistanceGranted>(image, kFactionsNamespace);
    ferrox::RegisterClass<EvtExitAssistanceGranted>(image, kFactionsNamespace);
    ferrox::RegisterClass<EvtShowRewardsList>(image, kFactionsNamespace);
    ferrox::RegisterClass<EvtExitRewardsList>(image, kFactionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
