/*
 * Binds three analytics event factories in the container, each through a function that captures
 * nothing and looks up the GameEvents hub in the container it is resolved from.
 */
#include "DLC/Registration/DLCEventsRegistration.h"

#include "Foundation/DI/Container.h"
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Registry {

namespace {

namespace Analytics = Services::Analytics;
using ContainerRef = ferrox::Ref<DI::Container>;

// The lookup happens while a factory is being resolved, not while Register runs, so the hub may be
// registered after these entries but must be there before the first factory is asked for.
ferrox::Ref<Analytics::GameEvents> Hub(const ContainerRef& from) {
    return from->Resolve<Analytics::GameEvents>();
}

} // namespace

FERROX_DESCRIBE(DLCEventsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void DLCEventsRegistration::Register(DI::Container* container) {
    // No scope: each resolution makes a new factory over the hub registered at that time.
    container->Register<Analytics::DLC::ABTestingEventFactory>(
        [](ContainerRef from) { return Analytics::DLC::MakeABTestingEventFactory(Hub(from)); });
    container->Register<Analytics::DLC::ConfigEventFactory>(
        [](ContainerRef from) { return Analytics::DLC::MakeConfigEventFactory(Hub(from)); });
    container->Register<Analytics::DLC::RequestEventFactory>(
        [](ContainerRef from) { return Analytics::DLC::MakeRequestEventFactory(Hub(from)); });
}

void RegisterDLCEventsRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DLCEventsRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::Registry
