/*
 * Registers the client's factories for requester steps, pipeline steps and targets, so that
 * resolving one builds it from what the container holds. The pipeline steps factory resolves the
 * requester step factory, and both draw on the signed-in player and the local play rules. They
 * stay current in different ways: a requester step looks both up when it is made, while the steps
 * factory keeps the player id it was built with until a sign-in event replaces it.
 */
#include "Game/Orders/PipelineRegistration.h"

#include "ClientKit/Reference/IReference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Tarnwick::Game::Orders {

namespace {

ferrox::StringRef SignedInPlayerId(DI::Container* container) {
    ferrox::Ref<System::Object> port = container->Resolve<ClientKit::VornOn::IVornOnPort>();
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info =
        ClientKit::VornOn::AsPort(port.Get()).PlayerInfo();
    // Without player information the id is a null reference, so callers have to expect one before
    // sign-in.
    return info ? info->PlayerId : ferrox::StringRef();
}

// The container's play information as the play rules (none when it holds other rules).
ferrox::Ref<PlayRules> LocalRules(DI::Container* container) {
    ferrox::Ref<System::Object> info = container->Resolve<Model::Rules::IPlayInfo>();
    return ferrox::Ref<PlayRules>(dynamic_cast<PlayRules*>(info.Get()));
}

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// The steps factory is made with the first order the client runs, which may come before the
// sign-in (offline data, the start's own orders): from then on each sign-in hands the factory the
// port's player, so orders that name the signed-in player (a boss created for him) pass.
void FollowSignIns(DI::Container* container, const ferrox::Ref<PipelineStepsFactoryImpl>& steps) {
    ferrox::Ref<System::Object> port = container->Resolve<ClientKit::VornOn::IVornOnPort>();
    // Without a port there is no event to follow, and the factory keeps the id it was built with.
    if (!port)
        return;
    ClientKit::VornOn::AsPort(port.Get())
        .add_onAuthenticated(ClientKit::VornOn::AuthenticatedHandler::Bind(
            Capture(steps, port), [](Closure* captured) {
                // Asked again when the event fires, since the player may have changed since
                // subscribing. The indexes follow the order given to Capture: 0 is the steps
                // factory, 1 the port.
                ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info =
                    ClientKit::VornOn::AsPort(captured->Get<System::Object>(1)).PlayerInfo();
                captured->Get<PipelineStepsFactoryImpl>(0)->_playerId =
                    info ? info->PlayerId : ferrox::StringRef();
            }));
}

} // namespace

void RegisterClientPipelineServices(DI::Container* container) {
    container
        ->Register<RequesterStepFactory>([](ferrox::Ref<DI::Container> c) {
            return RequesterStepFactory::Bind(c, [](DI::Container* from, ferrox::StringRef name,
                                                    ferrox::Ref<ContextCallback> action) {
                // Both lookups happen on each call, not when the factory is bound, so a step made
                // after a sign-in carries the new player's id.
                return ferrox::Ref<Step>(RequesterStep::New(std::move(name), std::move(action),
                                                            SignedInPlayerId(from),
                                                            LocalRules(from))
                                             .Get());
            });
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ClientKit::Orders::AbstractPipelineStepsFactory>(
            [](ferrox::Ref<DI::Container> c) {
                // Held in a local reference so that the object stays alive while the raw pointer
                // cast from it is passed to the constructor.
                ferrox::Ref<System::Object> reference =
                    c->Resolve<ClientKit::Reference::IReference>();
                ferrox::Ref<PipelineStepsFactoryImpl> steps = PipelineStepsFactoryImpl::New(
                    c->Resolve<RequesterStepFactory>(),
                    dynamic_cast<ClientKit::Reference::IReference*>(reference.Get()),
                    LocalRules(c.Get()), SignedInPlayerId(c.Get()));
                // Subscribed once the factory exists, as the handler writes into it; the id passed
                // above covers a player who is already signed in.
                FollowSignIns(c.Get(), steps);
                return ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>(steps.Get());
            })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ClientKit::Orders::AbstractTargetsFactory>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory>(
                ferrox::New<TargetsFactoryImpl>().Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::Tarnwick::Game::Orders
