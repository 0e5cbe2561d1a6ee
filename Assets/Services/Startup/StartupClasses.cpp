/*
 * Describes the start-up's types to the runtime and registers them in an image, in two separate
 * calls: one for the progress record, one for the interface, its variants and the caching
 * operation.
 */
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/PackCachingOperation.h"
#include "Services/Startup/StartupService.h"
#include "Services/Startup/StartupServiceOffline.h"
#include "Services/Startup/StartupStatus.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(Startup::Status){VORN_STARTUPSTATUS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(IStartupService) {}

void RegisterStartupStatusClasses(ferrox::Image& image) {
    // The name given here is the service's full name, not the bare namespace that the other
    // classes use.
    ferrox::RegisterClass<Startup::Status>(image, "Vorn.Tarnwick.Services.StartupService");
}

void RegisterStartupServiceClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterInterface<IStartupService>(image, ns);
    ferrox::RegisterClass<StartupService>(image, ns);
    ferrox::RegisterClass<StartupServiceOffline>(image, ns);
    ferrox::RegisterClass<PackCachingOperation>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
