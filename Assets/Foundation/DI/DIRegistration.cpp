#include "Foundation/DI/DIRegistration.h"

#include "Foundation/DI/Injector.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::DI {

FERROX_DESCRIBE(IOwned) {
    builder.Def<&IOwned::OwnedExternally>("OwnedExternally");
}
FERROX_DESCRIBE(IScoped) {}
FERROX_DESCRIBE(IScopedOwned) {
    builder.AddInterface(ferrox::ClassOf<IScoped>());
    builder.AddInterface(ferrox::ClassOf<IOwned>());
}
FERROX_DESCRIBE(IRegistrator) {}
FERROX_DESCRIBE(DefaultRegistratorAttribute) {}
FERROX_DESCRIBE(ResolutionException) {}
FERROX_DESCRIBE(InjectionException) {}
FERROX_DESCRIBE(CircularDependencyException) {}

void RegisterDIClasses(ferrox::Image& image) {
    ferrox::Class& scope = ferrox::RegisterEnum<Scope>(image, "Vorn.DI", "Scope");
    ferrox::corlib::SetEnumConstants(&scope, {{"None", 0}, {"Container", 1}, {"Hierarchy", 2}});
    ferrox::RegisterInterface<IOwned>(image, "Vorn.DI", "IOwned");
    ferrox::RegisterInterface<IScoped>(image, "Vorn.DI", "IScoped");
    ferrox::RegisterInterface<IScopedOwned>(image, "Vorn.DI", "IScopedOwned");
    ferrox::RegisterInterface<IRegistrator>(image, "Vorn.DI", "IRegistrator");
    ferrox::RegisterClass<DefaultRegistratorAttribute>(image, "Vorn.DI",
                                                       "DefaultRegistratorAttribute");
    ferrox::RegisterClass<ServiceEntry>(image, "Vorn.DI", "ServiceEntry");
    ferrox::RegisterClass<Container>(image, "Vorn.DI", "Container");
    ferrox::RegisterClass<Injector>(image, "Vorn.DI", "Injector");
    ferrox::RegisterClass<ResolutionException>(image, "Vorn.DI", "ResolutionException");
    ferrox::RegisterClass<InjectionException>(image, "Vorn.DI", "InjectionException");
    ferrox::RegisterClass<CircularDependencyException>(image, "Vorn.DI",
                                                       "CircularDependencyException");
}

} // namespace Vorn::DI
