/*
 * Describes IConfigEvent with no members and registers it as an interface under the namespace its
 * callers are given.
 */
#include "Game/Play/SystemOperationsSeams.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(IConfigEvent) {}

void RegisterConfigEventClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics.DLC";
    ferrox::RegisterInterface<IConfigEvent>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
