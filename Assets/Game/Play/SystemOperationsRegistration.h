// The container registrations of the system operations and the world requests, called by the
// play operations' registration class.
#pragma once

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::Game::Play {

// Registers, with the scope Hierarchy: ISystemOperations as a new SystemOperations made from the
// container's IVornOnPort, IOperationsQueue, IFactoryFactory, OrderExecutor, ISerializer,
// ITimer, the bool "useOfflineEmulation" and the ConfigEventFactory (when registered; without
// it the loads report to no analytics), and IWorldRequests as a new WorldRequests from the
// IOperationsQueue and the IFactoryFactory. The e-tagged file operation's factory
// (LoadETaggedFile.Factory) comes from Content::LoadETaggedFileRegistration.
void RegisterSystemOperations(DI::Container* container);

} // namespace Vorn::Tarnwick::Game::Play
