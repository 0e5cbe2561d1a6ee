// The start-up service's registration: a new service at each resolve, the offline variant when
// "useOfflineEmulation" is set. Each initialisation action resolves its service when invoked
// (constructing it starts the kit behind it).
#pragma once

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::Junk {

void RegisterStartupServiceFactory(DI::Container* container);

} // namespace Vorn::Tarnwick::Junk
