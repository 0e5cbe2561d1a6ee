// The timer library's script classes and the system services of the composition root.
#pragma once

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Common {

// ITimer, Timer, IOndraGUI, OndraGUI, IFactoryFactory, FactoryFactory, in that order.
void RegisterTimerClasses(ferrox::Image& image);

// The system registrations: ITimer as Timer.Create(), IOndraGUI as OndraGUI.Create() and
// IFactoryFactory as a FactoryFactory around the resolving container, each scoped to the
// container hierarchy (so the whole game shares one of each).
void RegisterSystemServices(DI::Container* container);

} // namespace Vorn::ClientKit::Common
