// Vorn.Tarnwick.Services.ClientPushHandler: what the game does with the game server's pushes.
// The state patches of a push addressed to the logged-in player are applied to the player's
// rules (a push naming another player, or none, changes nothing: pushes are outside input); a
// PvP-finish push resynchronises the client; a money gift the rules take in becomes a mail to
// the player's own mailbox.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::Pushes {
class ClientPush;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts {
class PendingPush;
}

namespace Vorn::Tarnwick::Services {

#define VORN_CLIENTPUSHHANDLER_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _transmitter, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playRules,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timeProvider, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::ResyncClient>, _resyncClient, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)

class ClientPushHandler final : public System::Object {
    FERROX_CLASS(ClientPushHandler, System::Object)
public:
    VORN_CLIENTPUSHHANDLER_FIELDS(FERROX_DECLARE_FIELD)
    ClientPushHandler() = default;
    // transmitter: the IClientPushTransmitter; playOrders: the IPlayOrders; timeProvider: the
    // ITimeProvider; vornOnPort: the IVornOnPort whose player is the one pushes may patch.
    static ferrox::Ref<ClientPushHandler> New(ferrox::Ref<System::Object> transmitter,
                                              ferrox::Ref<Game::Model::Rules::PlayRules> playRules,
                                              ferrox::Ref<System::Object> playOrders,
                                              ferrox::Ref<System::Object> timeProvider,
                                              ferrox::Ref<ClientKit::Issues::ResyncClient> resync,
                                              ferrox::Ref<System::Object> vornOnPort);

    void HandlePush(ferrox::Ref<ClientKit::Pushes::ClientPush> push);
    // Only a money gift makes a mail.
    void NotifyWithMail(ferrox::Ref<Game::Model::State::Pushes::Abstracts::PendingPush> push);

private:
    bool IsForLoggedInPlayer(const ClientKit::Pushes::ClientPush& push);
};

void RegisterClientPushHandlerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
