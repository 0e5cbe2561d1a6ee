/*
 * Registers the factories of the order facade, the e-tagged file load and the system operations in
 * one Register call. The facade's part is a separate function, so a container can be given the
 * order facade alone. Its services are looked up when IPlayOrders is resolved, not at
 * registration, so they may be registered afterwards.
 */
#include "Game/Play/PlayOperationsRegistration.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Content/LoadETaggedFile.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/SystemOperationsRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Registry {

// Records the interface and the default-registrator attribute on the runtime class, beside the C++
// inheritance declared in the header.
FERROX_DESCRIBE(PlayOperationsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void PlayOperationsRegistration::Register(DI::Container* container) {
    RegisterPlayOrdersServices(container);
    Content::LoadETaggedFileRegistration::Register(container);
    Game::Play::RegisterSystemOperations(container);
}

void RegisterPlayOrdersServices(DI::Container* container) {
    container
        ->Register<Game::Play::IPlayOrders>([](ferrox::Ref<DI::Container> c) {
            // The arguments are matched by position, and several parameters are plain
            // System::Object, so two swapped services would still compile. C++ leaves the order of
            // these Resolve calls open; no service may count on another in the list being resolved
            // first.
            return ferrox::Ref<System::Object>(
                Game::Play::PlayOrders::New(
                    c->Resolve<ClientKit::Operations::IOperationsQueue>(),
                    c->Resolve<ClientKit::Common::IFactoryFactory>(),
                    c->Resolve<ClientKit::Orders::OrderExecutor>(),
                    c->Resolve<Game::Model::Rules::IPlayInfo>(),
                    c->Resolve<Game::Model::Rules::PlayRules>(),
                    c->Resolve<ClientKit::Common::ISerializer>(),
                    c->Resolve<ClientKit::Common::ITimer>(),
                    c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")),
                    c->Resolve<Services::Analytics::GameEvents>(),
                    c->Resolve<Services::IPlayerPrefsWrapper>())
                    .Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

void RegisterPlayOperationsRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayOperationsRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::Registry
