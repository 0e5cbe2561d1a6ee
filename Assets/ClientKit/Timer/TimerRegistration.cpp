/*
 * Describes the timer types to the script runtime and binds three interfaces to factories in a
 * container. The two registration functions work on different targets: one fills an image with
 * class descriptions, the other fills a container with lambdas that build objects when an
 * interface is resolved. The timer and GUI lambdas ignore the container they are given, while the
 * factory's lambda passes it to FactoryFactory::New, which stores it.
 */
#include "ClientKit/Timer/TimerRegistration.h"

#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/OndraGUI.h"
#include "ClientKit/Timer/Timer.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::Common {

FERROX_DESCRIBE(ITimer) {}
FERROX_DESCRIBE(IOndraGUI) {}
FERROX_DESCRIBE(IFactoryFactory) {}
FERROX_DESCRIBE(FactoryFactory) {
    builder.AddInterface(ferrox::ClassOf<IFactoryFactory>());
    VORN_FACTORYFACTORY_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<FactoryFactory> FactoryFactory::New(ferrox::Ref<DI::Container> container) {
    ferrox::Ref<FactoryFactory> factory = ferrox::New<FactoryFactory>();
    factory->_container = std::move(container);
    return factory;
}

void RegisterTimerClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Common";
    ferrox::RegisterInterface<ITimer>(image, ns);
    ferrox::RegisterClass<Timer>(image, ns);
    ferrox::RegisterInterface<IOndraGUI>(image, ns);
    ferrox::RegisterClass<OndraGUI>(image, ns);
    ferrox::RegisterInterface<IFactoryFactory>(image, ns);
    ferrox::RegisterClass<FactoryFactory>(image, ns);
}

void RegisterSystemServices(DI::Container* container) {
    container
        ->Register<ITimer>([](ferrox::Ref<DI::Container>) {
            // The lambda's result is a System::Object reference, so the concrete reference is
            // unwrapped and wrapped again as the base type.
            return ferrox::Ref<System::Object>(Timer::Create().Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IOndraGUI>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<System::Object>(OndraGUI::Create().Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IFactoryFactory>([](ferrox::Ref<DI::Container> resolving) {
            return ferrox::Ref<System::Object>(FactoryFactory::New(resolving).Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::ClientKit::Common
