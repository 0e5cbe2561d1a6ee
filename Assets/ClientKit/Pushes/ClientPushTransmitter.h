// Vorn.ClientKit.Pushes: the pushes of the game server reach the game. A push arrives as a
// custom-game-server notification whose payload is the JSON text of a ClientPush (its "@type"
// names the concrete push class); the transmitter decodes it and raises onClientPushed on the
// main thread. Pushes are outside input: a text that is not a push (malformed, or an "@type"
// that is no registered push class) raises a FormatException from the decoding, which the
// backend facade's delivery logs; nothing is raised for it.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "Vornon/Client/VornonClient.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::ClientKit::Pushes {

using ClientPushHandler = System::Action<ferrox::Ref<ClientPush>>;

class IClientPushTransmitter {
    FERROX_INTERFACE(IClientPushTransmitter)
public:
    virtual ~IClientPushTransmitter() = default;
    virtual void add_onClientPushed(ferrox::Ref<ClientPushHandler> value) = 0;
    virtual void remove_onClientPushed(ferrox::Ref<ClientPushHandler> value) = 0;
};

#define VORN_CLIENTPUSHTRANSMITTER_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ClientPushHandler>, onClientPushed,                   \
      ferrox::kFieldPublic)

class ClientPushTransmitter final : public System::Object, public IClientPushTransmitter {
    FERROX_CLASS(ClientPushTransmitter, System::Object)
public:
    VORN_CLIENTPUSHTRANSMITTER_FIELDS(FERROX_DECLARE_FIELD)
    ClientPushTransmitter() = default;
    // vornOnPort: the online IVornOnPort (its facade takes the notification callback);
    // serializer: the ISerializer.
    static ferrox::Ref<ClientPushTransmitter> New(ferrox::Ref<System::Object> vornOnPort,
                                                  ferrox::Ref<System::Object> serializer);

    void add_onClientPushed(ferrox::Ref<ClientPushHandler> value) override;
    void remove_onClientPushed(ferrox::Ref<ClientPushHandler> value) override;

    // The facade's notification callback (a CustomGameServerNotification).
    void HandleCGSPush(ferrox::ObjectRef cgsPush);
    // Decodes a push text: none for a text that decodes to nothing; FormatException for one
    // that is not a push.
    static ferrox::Ref<ClientPush> DecodePush(System::Object* serializer,
                                              const System::String* text);

    // The callback registered with the facade.
    ferrox::Ref<Vornon::OnMessageDelegate> notificationCallback;
};

#define VORN_CLIENTPUSHTRANSMITTEROFFLINE_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ClientPushHandler>, onClientPushed,                   \
      ferrox::kFieldPublic)

// Nothing arrives offline.
class ClientPushTransmitterOffline final : public System::Object, public IClientPushTransmitter {
    FERROX_CLASS(ClientPushTransmitterOffline, System::Object)
public:
    VORN_CLIENTPUSHTRANSMITTEROFFLINE_FIELDS(FERROX_DECLARE_FIELD)
    ClientPushTransmitterOffline() = default;
    static ferrox::Ref<ClientPushTransmitterOffline> New();
    void add_onClientPushed(ferrox::Ref<ClientPushHandler> value) override;
    void remove_onClientPushed(ferrox::Ref<ClientPushHandler> value) override;
};

} // namespace Vorn::ClientKit::Pushes
