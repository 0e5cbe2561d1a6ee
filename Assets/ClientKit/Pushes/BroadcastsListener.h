// Vorn.ClientKit.Pushes: broadcast channels. Pushes for a group of players travel on named
// channels that the client joins and leaves with orders to the game server. The listener
// remembers the joined channels (recorded once the server answered) and joins them again after
// every new authentication, through a queue of its own, since a new connection starts with none.
// The returned operations are not run here: the caller enqueues them.
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"

namespace Vorn::ClientKit::Pushes {

using ChannelCallback = System::Action<>;
using ChannelList = System::Collections::Generic::List<ferrox::StringRef>;

class IBroadcastsListener {
    FERROX_INTERFACE(IBroadcastsListener)
public:
    virtual ~IBroadcastsListener() = default;
    // → the operation (an IOperation object) that joins the channel when the queue runs it.
    virtual ferrox::Ref<System::Object> subscribeTo(ferrox::StringRef channelName,
                                                    ferrox::Ref<ChannelCallback> onSubscribe,
                                                    ferrox::Ref<ChannelCallback> onError) = 0;
    virtual ferrox::Ref<System::Object> unsubscribeFrom(ferrox::StringRef channelName,
                                                        ferrox::Ref<ChannelCallback> onUnsubscribe,
                                                        ferrox::Ref<ChannelCallback> onError) = 0;
};

#define VORN_BROADCASTSLISTENER_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ChannelList>, joinedChannels, ferrox::kFieldPublic)   \
    F(ferrox::Ref<System::Object>, client, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::IOperationsQueueFactory>, queueFactory,           \
      ferrox::kFieldPrivate)

class BroadcastsListener : public System::Object, public IBroadcastsListener {
    FERROX_CLASS(BroadcastsListener, System::Object)
public:
    VORN_BROADCASTSLISTENER_FIELDS(FERROX_DECLARE_FIELD)
    BroadcastsListener() = default;

    // A channel joined already: onSubscribe now and an operation finished from the start.
    ferrox::Ref<System::Object> subscribeTo(ferrox::StringRef channelName,
                                            ferrox::Ref<ChannelCallback> onSubscribe,
                                            ferrox::Ref<ChannelCallback> onError) override;
    // A channel not joined: onUnsubscribe now and an operation finished from the start.
    ferrox::Ref<System::Object> unsubscribeFrom(ferrox::StringRef channelName,
                                                ferrox::Ref<ChannelCallback> onUnsubscribe,
                                                ferrox::Ref<ChannelCallback> onError) override;
    // The port's onAuthenticated subscriber: joins every recorded channel again.
    void Resubscribe();

    virtual ferrox::Ref<System::Object> doSubscribe(ferrox::StringRef channelName,
                                                    ferrox::Ref<ChannelCallback> onSubscribe,
                                                    ferrox::Ref<ChannelCallback> onError) = 0;
    virtual ferrox::Ref<System::Object> doUnsubscribe(ferrox::StringRef channelName,
                                                      ferrox::Ref<ChannelCallback> onUnsubscribe,
                                                      ferrox::Ref<ChannelCallback> onError) = 0;

protected:
    // client: the IVornOnPort.
    void Init(ferrox::Ref<System::Object> port,
              ferrox::Ref<Operations::IOperationsQueueFactory> factory);
};

// (channel name) → the order that joins or leaves the channel.
using ChannelOrderFactory = System::Func<ferrox::Ref<Orders::Order>, ferrox::StringRef>;

#define VORN_EDGEBROADCASTSLISTENER_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, commandsFactory, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ChannelOrderFactory>, subscribeOrderFactory,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ChannelOrderFactory>, unsubscribeOrderFactory,        \
      ferrox::kFieldPrivate)

// Joins and leaves channels with the game's subscribe and unsubscribe orders, each sent as an
// order command.
class EdgeBroadcastsListener final : public BroadcastsListener {
    FERROX_CLASS(EdgeBroadcastsListener, BroadcastsListener)
public:
    // Both take a channel name and return the order; the two names say which way it goes.
    using SubscribeOrderFactory = ChannelOrderFactory;
    using UnsubscribeOrderFactory = ChannelOrderFactory;

    VORN_EDGEBROADCASTSLISTENER_FIELDS(FERROX_DECLARE_FIELD)
    EdgeBroadcastsListener() = default;
    // client: the IVornOnPort; commandsFactory: the IFactoryFactory.
    static ferrox::Ref<EdgeBroadcastsListener>
    New(ferrox::Ref<System::Object> client,
        ferrox::Ref<Operations::IOperationsQueueFactory> queueFactory,
        ferrox::Ref<System::Object> commandsFactory,
        ferrox::Ref<SubscribeOrderFactory> subscribeOrderFactory,
        ferrox::Ref<UnsubscribeOrderFactory> unsubscribeOrderFactory);

    ferrox::Ref<System::Object> doSubscribe(ferrox::StringRef channelName,
                                            ferrox::Ref<ChannelCallback> onSubscribe,
                                            ferrox::Ref<ChannelCallback> onError) override;
    ferrox::Ref<System::Object> doUnsubscribe(ferrox::StringRef channelName,
                                              ferrox::Ref<ChannelCallback> onUnsubscribe,
                                              ferrox::Ref<ChannelCallback> onError) override;

private:
    ferrox::Ref<System::Object> SendOrder(const ferrox::Ref<ChannelOrderFactory>& orders,
                                          ferrox::StringRef channelName,
                                          ferrox::Ref<ChannelCallback> onDone,
                                          ferrox::Ref<ChannelCallback> onError);
};

// Offline: joining and leaving succeed at once and nothing is remembered.
class BroadcastsListenerOffline final : public System::Object, public IBroadcastsListener {
    FERROX_CLASS(BroadcastsListenerOffline, System::Object)
public:
    BroadcastsListenerOffline() = default;
    ferrox::Ref<System::Object> subscribeTo(ferrox::StringRef channelName,
                                            ferrox::Ref<ChannelCallback> onSubscribe,
                                            ferrox::Ref<ChannelCallback> onError) override;
    ferrox::Ref<System::Object> unsubscribeFrom(ferrox::StringRef channelName,
                                                ferrox::Ref<ChannelCallback> onUnsubscribe,
                                                ferrox::Ref<ChannelCallback> onError) override;
};

// IClientPushTransmitter, the transmitters, IBroadcastsListener and the listeners.
void RegisterPushesClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Pushes
