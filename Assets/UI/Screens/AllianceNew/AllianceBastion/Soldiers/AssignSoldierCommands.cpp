/*
 * Turns the two assignment dialog commands into navigation events. Resolving a command gives a
 * delegate bound to the container, and invoking it creates a new event, fills it in and dispatches
 * it through that container. Callers therefore open or close the dialog without knowing the event
 * types.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierCommands.h"

#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using CRef = ferrox::Ref<DI::Container>;

void AssignSoldierRegistration::Register(DI::Container* container) {
    container->Register<AssignSoldier>([](CRef c) {
        return AssignSoldier::Bind(
            c, [](DI::Container* c, ferrox::StringRef structureId, ferrox::StringRef playerId) {
                // A new event is made per call, so two openings never share ids.
                auto evt = ferrox::New<EvtAssignSoldier>();
                evt->structureId = std::move(structureId);
                evt->playerId = std::move(playerId);
                Common::Dispatch(CRef(c), std::move(evt));
            });
    });
    container->Register<ExitFromAssignSoldier>([](CRef c) {
        return ExitFromAssignSoldier::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromAssignSoldier>());
        });
    });
}

FERROX_DESCRIBE(EvtAssignSoldier){
    VORN_EVTASSIGNSOLDIER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromAssignSoldier) {}
FERROX_DESCRIBE(AssignSoldierRegistration) {
    // The interface and the attribute are recorded by hand so that the runtime's class data shows
    // this class as a default registrator.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// The events are registered along with the registrator, since they are runtime classes too.
void RegisterAssignSoldierCommandClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<EvtAssignSoldier>(image, ns);
    ferrox::RegisterClass<EvtExitFromAssignSoldier>(image, ns);
    ferrox::RegisterClass<AssignSoldierRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
