// The backend port, its authentication flow, the operations queue and the backend commands:
// their script classes and the queue's container services.
#pragma once

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::VornOn {

// IVornOnPort, the ports, the authentication actions, the queue classes, the command classes,
// in that order.
void RegisterVornOnClasses(ferrox::Image& image);

// The one IOperationsQueue: a MainQueue with id "Main" built from the container's ITimer, its
// IVornOnPort and the bool "useOfflineEmulation"; and IOperationsQueueFactory: a callback that
// builds an OperationsQueue from the same three, names it, enqueues it into the main queue and
// returns it. Both scoped to the container hierarchy.
void RegisterQueueServices(DI::Container* container);

} // namespace Vorn::ClientKit::VornOn
