/*
 * Describes the container's interfaces, marker attribute and errors to the script runtime, then
 * registers them in the given image together with the Scope enumeration and the entry, container
 * and injector classes. ServiceEntry and Injector have their descriptions beside their own code.
 */
#include "Foundation/DI/DIRegistration.h"

#include "Foundation/DI/Injector.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::DI {

FERROX_DESCRIBE(IOwned) {
    FERROX_METHOD(builder, OwnedExternally);
}
FERROX_DESCRIBE(IScoped) {}
FERROX_DESCRIBE(IScopedOwned) {
    // ServiceEntry names only IScopedOwned in its own description, so its link to these two
    // parents is recorded here alone.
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
    // The numbers repeat the values of Scope in Interfaces.h; a scope added or renumbered there
    // needs the same change here.
    ferrox::corlib::SetEnumConstants(&scope, {{"None", 0}, {"Container", 1}, {"Hierarchy", 2}});
    ferrox::RegisterInterface<IOwned>(image, "Vorn.DI");
    ferrox::RegisterInterface<IScoped>(image, "Vorn.DI");
    ferrox::RegisterInterface<IScopedOwned>(image, "Vorn.DI");
    ferrox::RegisterInterface<IRegistrator>(image, "Vorn.DI");
    ferrox::RegisterClass<DefaultRegistratorAttribute>(image, "Vorn.DI");
    ferrox::RegisterClass<ServiceEntry>(image, "Vorn.DI");
    ferrox::RegisterClass<Container>(image, "Vorn.DI");
    ferrox::RegisterClass<Injector>(image, "Vorn.DI");
    ferrox::RegisterClass<ResolutionException>(image, "Vorn.DI");
    ferrox::RegisterClass<InjectionException>(image, "Vorn.DI");
    ferrox::RegisterClass<CircularDependencyException>(image, "Vorn.DI");
}

} // namespace Vorn::DI
