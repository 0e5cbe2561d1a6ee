/*
 * Tells the dependency container how to build the system operations and the world requests. Each
 * registration is a function that resolves the collaborators from the container it is given and
 * returns the finished object as a plain reference. Both use the Hierarchy scope.
 */
#include "Game/Play/SystemOperationsRegistration.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Play/WorldRequests.h"

namespace Vorn::Tarnwick::Game::Play {

void RegisterSystemOperations(DI::Container* container) {
    container
        ->Register<ISystemOperations>([](ferrox::Ref<DI::Container> c) -> ferrox::ObjectRef {
            // The arguments follow the parameter order of New, where most are plain object
            // references, so the compiler would not notice two of them swapped. The flag is looked
            // up by name because bool alone does not say which value is meant. TryResolve makes
            // the analytics factory optional: with a null one, Load makes no record.
            auto operations =
                SystemOperations::New(c->Resolve<ClientKit::VornOn::IVornOnPort>(),
                                      c->Resolve<ClientKit::Operations::IOperationsQueue>(),
                                      c->Resolve<ClientKit::Common::IFactoryFactory>(),
                                      c->Resolve<ClientKit::Orders::OrderExecutor>(),
                                      c->Resolve<ClientKit::Common::ISerializer>(),
                                      c->Resolve<ClientKit::Common::ITimer>(),
                                      c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")),
                                      c->TryResolve<Services::ConfigEventFactory>());
            return ferrox::ObjectRef(operations.Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IWorldRequests>([](ferrox::Ref<DI::Container> c) -> ferrox::ObjectRef {
            // World requests need only the queue and the command factory, the same two services
            // that carry the commands of the system operations.
            auto requests =
                WorldRequests::New(c->Resolve<ClientKit::Operations::IOperationsQueue>(),
                                   c->Resolve<ClientKit::Common::IFactoryFactory>());
            return ferrox::ObjectRef(requests.Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::Tarnwick::Game::Play
