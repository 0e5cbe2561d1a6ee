// The client's registrations of its pipeline: the requester step factory, the pipeline steps
// factory over the local rules and the signed-in player, and the targets factory. The order
// executor of the client kit (RegisterOrderExecutorServices) resolves the last two.
#pragma once

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::Game::Orders {

// RequesterStepFactory: a RequesterStep with the given name and action, the signed-in player's
// id (IVornOnPort's PlayerInfo at the time of the call) and the container's IPlayInfo as the
// play rules. AbstractPipelineStepsFactory: one PipelineStepsFactoryImpl, made once, from the
// container's RequesterStepFactory, IReference and IPlayInfo (the PlayRules) and the player id
// of the port at the time it is made, then the port's player at each sign-in.
// AbstractTargetsFactory: a TargetsFactoryImpl.
void RegisterClientPipelineServices(DI::Container* container);

} // namespace Vorn::Tarnwick::Game::Orders
