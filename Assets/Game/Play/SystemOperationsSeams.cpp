#include "Game/Play/SystemOperationsSeams.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(IConfigEvent) {}
FERROX_DESCRIBE(SilentConfigEvent) {
    builder.AddInterface(ferrox::ClassOf<IConfigEvent>());
}

void RegisterConfigEventClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterInterface<IConfigEvent>(image, ns);
    ferrox::RegisterClass<SilentConfigEvent>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
