#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupStatus.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(Startup::Status){VORN_STARTUPSTATUS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(IStartupService) {}

void RegisterStartupStatusClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Startup::Status>(image, "Vorn.Tarnwick.Services.StartupService");
}

void RegisterStartupServiceClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IStartupService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
