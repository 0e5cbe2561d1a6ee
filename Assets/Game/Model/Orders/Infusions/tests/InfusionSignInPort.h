// A backend port whose player signs in when the test says: each sign-in sets the player and
// raises the authentication event, as the real port does once the backend accepted the login.
#pragma once

#include "ClientKit/VornOn/IVornOnPort.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {

#define VORN_SIGNINGINPORT_FIELDS(F)                                                               \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticatedHandler>, onAuthenticated,               \
      ferrox::kFieldPublic)

class SigningInPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(SigningInPort, System::Object)
public:
    VORN_SIGNINGINPORT_FIELDS(FERROX_DECLARE_FIELD)
    SigningInPort() = default;
    void SignIn(ferrox::StringRef id);

    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler> value) override;
    void
    remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler> value) override;
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override;
    bool Authenticated() override { return bool(playerId); }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

void RegisterSigningInPortClass(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
