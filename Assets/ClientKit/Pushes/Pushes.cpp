/*
 * Delivers server pushes to subscribers and tracks the broadcast channels a client has joined,
 * each in an online and an offline form. A push enters through HandleCGSPush, becomes an object in
 * DecodePush and goes out through the onClientPushed handlers. Channel calls return an operation
 * that the caller must run, and the listener updates joinedChannels only once that operation
 * reports success. After a new login Resubscribe reads the same list and prepares the joins again.
 */
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Vornon/Facade/VornonImpl.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cctype>
#include <string>

namespace Vorn::ClientKit::Pushes {

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

namespace {

// Gives the paths with nothing to send an operation that is already complete, so callers can treat
// it like that of a real request.
ferrox::Ref<System::Object> Finished() {
    return ferrox::Ref<System::Object>(Operations::EmptyOperation::New().Get());
}

void Call(const ferrox::Ref<ChannelCallback>& callback) {
    if (callback)
        callback->Invoke();
}

} // namespace

// ClientPushTransmitter

FERROX_DESCRIBE(IClientPushTransmitter) {}

FERROX_DESCRIBE(ClientPushTransmitter) {
    builder.AddInterface(ferrox::ClassOf<IClientPushTransmitter>());
    VORN_CLIENTPUSHTRANSMITTER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleCGSPush);
}

// Builds a transmitter that is already listening. The port registration comes last, because a push
// could reach HandleCGSPush from then on and needs the serializer and the handler list in place.
ferrox::Ref<ClientPushTransmitter>
ClientPushTransmitter::New(ferrox::Ref<System::Object> vornOnPort,
                           ferrox::Ref<System::Object> serializer) {
    ferrox::Ref<ClientPushTransmitter> transmitter = ferrox::New<ClientPushTransmitter>();
    transmitter->onClientPushed = ClientPushHandler::Static([](ferrox::Ref<ClientPush>) {});
    transmitter->_vornOnPort = std::move(vornOnPort);
    transmitter->_serializer = std::move(serializer);
    // Kept in a field because RemoveCustomGameServerCallback takes the same delegate that was
    // added; whoever retires the transmitter needs it for that.
    transmitter->notificationCallback =
        Vornon::OnMessageDelegate::Create<&ClientPushTransmitter::HandleCGSPush>(transmitter);
    VornOn::AsPort(transmitter->_vornOnPort.Get())
        .VornOn()
        ->AddCustomGameServerCallback(transmitter->notificationCallback);
    return transmitter;
}

void ClientPushTransmitter::add_onClientPushed(ferrox::Ref<ClientPushHandler> value) {
    onClientPushed = ferrox::corlib::Combine(onClientPushed, value);
}
void ClientPushTransmitter::remove_onClientPushed(ferrox::Ref<ClientPushHandler> value) {
    onClientPushed = ferrox::corlib::Remove(onClientPushed, value);
}

// Has three outcomes: an object, an empty reference for a push of nothing, or an exception.
ferrox::Ref<ClientPush> ClientPushTransmitter::DecodePush(System::Object* serializer,
                                                          const System::String* text) {
    auto* codec = dynamic_cast<Common::ISerializer*>(serializer);
    if (!codec)
        ferrox::Throw<System::NullReferenceException>("The push transmitter has no serializer");
    if (!text)
        ferrox::Throw<System::FormatException>("The push carries no text");
    // The JSON literal null is a push of nothing (the codec reads no object from it).
    std::string literal = text->ToUtf8();
    // The cast to unsigned char matters: isspace is undefined for negative values, and bytes of
    // non-ASCII UTF-8 can be negative as plain char.
    while (!literal.empty() && std::isspace(static_cast<unsigned char>(literal.back())))
        literal.pop_back();
    if (literal.find_first_not_of(" \t\r\n") != std::string::npos)
        literal.erase(0, literal.find_first_not_of(" \t\r\n"));
    if (literal == "null")
        return {};
    ferrox::ObjectRef decoded = codec->DeserializeObject(text, ferrox::ClassOf<ClientPush>());
    if (!decoded)
        return {};
    // The text can name its own class, so the codec may return an object of another type. This
    // check must stay ahead of the static_cast below, which verifies nothing.
    if (!ferrox::IsInstanceOf(decoded.Get(), ferrox::ClassOf<ClientPush>()))
        ferrox::Throw<System::FormatException>(
            std::string("The push names a class that is no push: ") + decoded->GetClass()->name);
    return ferrox::Ref<ClientPush>(static_cast<ClientPush*>(decoded.Get()));
}

void ClientPushTransmitter::HandleCGSPush(ferrox::ObjectRef cgsPush) {
    auto* notification = dynamic_cast<Vornon::CustomGameServerNotification*>(cgsPush.Get());
    if (!notification)
        ferrox::Throw<System::FormatException>("The push is no custom-game-server notification");
    // A handler may drop the last outside reference to this transmitter, so this one keeps it
    // alive until the method returns.
    ferrox::Ref<ClientPushTransmitter> keep(this);
    // A payload that is not a string casts to null, which DecodePush refuses with a
    // FormatException.
    ferrox::Ref<ClientPush> push =
        DecodePush(_serializer.Get(), dynamic_cast<System::String*>(notification->payload.Get()));
    if (!push)
        return;
    // The local reference keeps the current list alive while it runs, even if a handler subscribes
    // or unsubscribes and so replaces the field.
    if (ferrox::Ref<ClientPushHandler> handlers = onClientPushed)
        handlers->Invoke(push);
}

FERROX_DESCRIBE(ClientPushTransmitterOffline) {
    builder.AddInterface(ferrox::ClassOf<IClientPushTransmitter>());
    VORN_CLIENTPUSHTRANSMITTEROFFLINE_FIELDS(FERROX_RECORD_FIELD)
}

// Takes no port or serializer and registers no callback, so subscribers are stored but no
// notification is requested for them.
ferrox::Ref<ClientPushTransmitterOffline> ClientPushTransmitterOffline::New() {
    ferrox::Ref<ClientPushTransmitterOffline> transmitter =
        ferrox::New<ClientPushTransmitterOffline>();
    transmitter->onClientPushed = ClientPushHandler::Static([](ferrox::Ref<ClientPush>) {});
    return transmitter;
}

void ClientPushTransmitterOffline::add_onClientPushed(ferrox::Ref<ClientPushHandler> value) {
    onClientPushed = ferrox::corlib::Combine(onClientPushed, value);
}
void ClientPushTransmitterOffline::remove_onClientPushed(ferrox::Ref<ClientPushHandler> value) {
    onClientPushed = ferrox::corlib::Remove(onClientPushed, value);
}

// BroadcastsListener

FERROX_DESCRIBE(IBroadcastsListener) {}

FERROX_DESCRIBE(BroadcastsListener) {
    builder.AddInterface(ferrox::ClassOf<IBroadcastsListener>());
    VORN_BROADCASTSLISTENER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Resubscribe);
}

// Shared setup that a concrete listener must run before use. The list and the queue factory are
// set before the login handler is added, since Resubscribe reads both.
void BroadcastsListener::Init(ferrox::Ref<System::Object> port,
                              ferrox::Ref<Operations::IOperationsQueueFactory> factory) {
    joinedChannels = ChannelList::New();
    client = std::move(port);
    queueFactory = std::move(factory);
    VornOn::AsPort(client.Get())
        .add_onAuthenticated(VornOn::AuthenticatedHandler::Create<&BroadcastsListener::Resubscribe>(
            ferrox::Ref<BroadcastsListener>(this)));
}

ferrox::Ref<System::Object>
BroadcastsListener::subscribeTo(ferrox::StringRef channelName,
                                ferrox::Ref<ChannelCallback> onSubscribe,
                                ferrox::Ref<ChannelCallback> onError) {
    // Only recorded channels count. Two calls for one channel before the first answer both reach
    // doSubscribe, and the list then holds the name twice.
    if (joinedChannels->Contains(channelName)) {
        Call(onSubscribe);
        return Finished();
    }
    // The indices in the lambda follow the order of Capture: 0 is the listener, 1 the channel
    // name, 2 the caller's callback.
    ferrox::Ref<ChannelCallback> joined = ChannelCallback::Bind(
        Capture(ferrox::Ref<BroadcastsListener>(this), channelName, onSubscribe), [](Closure* c) {
            // Recorded before the caller is told, so a callback that subscribes to the same
            // channel again finds it present.
            c->Get<BroadcastsListener>(0)->joinedChannels->Add(
                ferrox::StringRef(c->Get<System::String>(1)));
            Call(ferrox::Ref<ChannelCallback>(c->Get<ChannelCallback>(2)));
        });
    return doSubscribe(std::move(channelName), std::move(joined), std::move(onError));
}

// Mirrors subscribeTo: a channel not on the list counts as left already, and the name stays listed
// until the server confirms.
ferrox::Ref<System::Object>
BroadcastsListener::unsubscribeFrom(ferrox::StringRef channelName,
                                    ferrox::Ref<ChannelCallback> onUnsubscribe,
                                    ferrox::Ref<ChannelCallback> onError) {
    if (!joinedChannels->Contains(channelName)) {
        Call(onUnsubscribe);
        return Finished();
    }
    ferrox::Ref<ChannelCallback> left = ChannelCallback::Bind(
        Capture(ferrox::Ref<BroadcastsListener>(this), channelName, onUnsubscribe), [](Closure* c) {
            // Takes out one entry. With boss-9 listed twice, one confirmed leave still leaves it
            // listed once.
            c->Get<BroadcastsListener>(0)->joinedChannels->Remove(
                ferrox::StringRef(c->Get<System::String>(1)));
            Call(ferrox::Ref<ChannelCallback>(c->Get<ChannelCallback>(2)));
        });
    return doUnsubscribe(std::move(channelName), std::move(left), std::move(onError));
}

// Calls doSubscribe directly, because subscribeTo would find each name on the list and answer
// without sending. The list therefore keeps its content and order.
void BroadcastsListener::Resubscribe() {
    if (joinedChannels->Count() == 0)
        return;
    ferrox::Ref<BroadcastsListener> keep(this);
    // This method only fills the queue; the factory is responsible for placing it where it gets
    // run.
    ferrox::Ref<Operations::OperationsQueue> queue =
        queueFactory->Invoke(ferrox::NewString("broadcastsListener-resubscription"));
    // The response handler in SendOrder invokes the success callback without a null test, so a
    // real delegate that does nothing is passed.
    const ferrox::Ref<ChannelCallback> nothing = ChannelCallback::Static([] {});
    for (std::int32_t i = 0; i < joinedChannels->Count(); ++i)
        queue->Enqueue(doSubscribe((*joinedChannels)[i], nothing, nothing));
}

// EdgeBroadcastsListener

FERROX_DESCRIBE(EdgeBroadcastsListener){VORN_EDGEBROADCASTSLISTENER_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<EdgeBroadcastsListener> EdgeBroadcastsListener::New(
    ferrox::Ref<System::Object> client,
    ferrox::Ref<Operations::IOperationsQueueFactory> queueFactory,
    ferrox::Ref<System::Object> commandsFactory,
    ferrox::Ref<SubscribeOrderFactory> subscribeOrderFactory,
    ferrox::Ref<UnsubscribeOrderFactory> unsubscribeOrderFactory) {
    ferrox::Ref<EdgeBroadcastsListener> listener = ferrox::New<EdgeBroadcastsListener>();
    // Init comes first; a login in between would find an empty channel list and return before
    // needing the order factories.
    listener->Init(std::move(client), std::move(queueFactory));
    listener->commandsFactory = std::move(commandsFactory);
    listener->subscribeOrderFactory = std::move(subscribeOrderFactory);
    listener->unsubscribeOrderFactory = std::move(unsubscribeOrderFactory);
    return listener;
}

// Wraps one channel order in a command and returns it for the caller to queue. Joining and leaving
// both come through here and differ only in the order factory.
ferrox::Ref<System::Object> EdgeBroadcastsListener::SendOrder(
    const ferrox::Ref<ChannelOrderFactory>& orders, ferrox::StringRef channelName,
    ferrox::Ref<ChannelCallback> onDone, ferrox::Ref<ChannelCallback> onError) {
    auto* factories = dynamic_cast<Common::IFactoryFactory*>(commandsFactory.Get());
    if (!factories)
        ferrox::Throw<System::NullReferenceException>("The listener has no factory factory");
    ferrox::Ref<Orders::OrderCGSCommand::Factory> factory =
        factories->Create<Orders::OrderCGSCommand::Factory>();
    ferrox::Ref<Orders::Order> order = orders->Invoke(std::move(channelName));
    // The content of the response is ignored: an answer is enough to report success, and onDone
    // must not be null.
    ferrox::Ref<Orders::OrderResponseHandler> onResponse = Orders::OrderResponseHandler::Bind(
        onDone, [](ChannelCallback* done, ferrox::Ref<Orders::OrderResponse>) { done->Invoke(); });
    ferrox::Ref<Orders::OrderFailHandler> onFail;
    if (onError)
        onFail = Orders::OrderFailHandler::Bind(onError, [](ChannelCallback* e) { e->Invoke(); });
    return ferrox::Ref<System::Object>(
        factory->Invoke(std::move(order), std::move(onResponse), std::move(onFail)).Get());
}

ferrox::Ref<System::Object>
EdgeBroadcastsListener::doSubscribe(ferrox::StringRef channelName,
                                    ferrox::Ref<ChannelCallback> onSubscribe,
                                    ferrox::Ref<ChannelCallback> onError) {
    return SendOrder(subscribeOrderFactory, std::move(channelName), std::move(onSubscribe),
                     std::move(onError));
}

ferrox::Ref<System::Object>
EdgeBroadcastsListener::doUnsubscribe(ferrox::StringRef channelName,
                                      ferrox::Ref<ChannelCallback> onUnsubscribe,
                                      ferrox::Ref<ChannelCallback> onError) {
    return SendOrder(unsubscribeOrderFactory, std::move(channelName), std::move(onUnsubscribe),
                     std::move(onError));
}

// BroadcastsListenerOffline

FERROX_DESCRIBE(BroadcastsListenerOffline) {
    builder.AddInterface(ferrox::ClassOf<IBroadcastsListener>());
}

// Keeps no record, so a repeated subscription succeeds each time.
ferrox::Ref<System::Object>
BroadcastsListenerOffline::subscribeTo(ferrox::StringRef, ferrox::Ref<ChannelCallback> onSubscribe,
                                       ferrox::Ref<ChannelCallback>) {
    Call(onSubscribe);
    return Finished();
}

ferrox::Ref<System::Object> BroadcastsListenerOffline::unsubscribeFrom(
    ferrox::StringRef, ferrox::Ref<ChannelCallback> onUnsubscribe, ferrox::Ref<ChannelCallback>) {
    Call(onUnsubscribe);
    return Finished();
}

// Each interface precedes the classes that implement it, and BroadcastsListener precedes
// EdgeBroadcastsListener, which builds on it.
void RegisterPushesClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Pushes";
    ferrox::RegisterInterface<IClientPushTransmitter>(image, ns);
    ferrox::RegisterClass<ClientPushTransmitter>(image, ns);
    ferrox::RegisterClass<ClientPushTransmitterOffline>(image, ns);
    ferrox::RegisterInterface<IBroadcastsListener>(image, ns);
    ferrox::RegisterClass<BroadcastsListener>(image, ns);
    ferrox::RegisterClass<EdgeBroadcastsListener>(image, ns);
    ferrox::RegisterClass<BroadcastsListenerOffline>(image, ns);
}

} // namespace Vorn::ClientKit::Pushes
