/*
 * Implements a sign-in port driven by the test: SignIn stores the id, then calls whatever handlers
 * were combined into the event field.
 */
#include "InfusionSignInPort.h"

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {

using ClientKit::VornOn::AuthenticatedHandler;

FERROX_DESCRIBE(SigningInPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
    VORN_SIGNINGINPORT_FIELDS(FERROX_RECORD_FIELD)
}

void SigningInPort::SignIn(ferrox::StringRef id) {
    playerId = std::move(id);
    // The id is already stored here, so a handler asking for the player sees the new one. With no
    // handlers subscribed, signing in only changes the id.
    if (ferrox::Ref<AuthenticatedHandler> handlers = onAuthenticated)
        handlers->Invoke();
}

void SigningInPort::add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Combine(onAuthenticated, value);
}

void SigningInPort::remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Remove(onAuthenticated, value);
}

ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> SigningInPort::PlayerInfo() {
    // The one id fills both arguments; before the first sign-in it is null.
    return ClientKit::VornOn::VornOnPlayerInfo::New(playerId, playerId);
}

void RegisterSigningInPortClass(ferrox::Image& image) {
    ferrox::RegisterClass<SigningInPort>(image, "Vorn.Tarnwick.Game.Model.Orders.Infusions.Tests");
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
