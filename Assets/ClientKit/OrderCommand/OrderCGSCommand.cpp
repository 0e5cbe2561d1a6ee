/*
 * Builds the command that sends an order to the game server, and handles its reply. New serializes
 * the order into the request text and binds HandleReply as the reply callback, while
 * VornOnCGSCommand takes the payload and the remaining callbacks through Init. A reply is decoded
 * and checked first, and only then passed on to the port, the caller and the log. The container
 * gets a factory that gathers the services for each new command.
 */
#include "ClientKit/OrderCommand/OrderCGSCommand.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Orders {

FERROX_DESCRIBE(OrderCGSRequestParameters) {
    VORN_ORDERCGSREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(OrderCGSRequest) {
    VORN_ORDERCGSREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(OrderCGSResponse) {
    VORN_ORDERCGSRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(OrderCGSCommand) {
    VORN_ORDERCGSCOMMAND_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleReply);
}

// Checks its input, writes the payload, then creates and fills the command. The payload is text
// made at this point, so later changes to the order don't reach the request, although CommandName
// and AverageTimeInSec keep reading the order itself.
ferrox::Ref<OrderCGSCommand> OrderCGSCommand::New(
    ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
    ferrox::Ref<VornOn::ClientVersion> version, ferrox::Ref<System::Object> timer,
    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> issueDispatcher,
    ferrox::Ref<Issues::IssueFactory> issueFactory,
    ferrox::Ref<VornOn::ResyncFactory> resyncFactory,
    ferrox::Ref<System::Object> fileOrderReponseLogger, ferrox::Ref<Order> order,
    ferrox::Ref<OrderResponseHandler> onResponse, ferrox::Ref<OrderFailHandler> onFail,
    ferrox::Ref<VornOn::ResyncHandler> onResync,
    ferrox::Ref<VornOn::InvalidVersionHandler> onInvalidVersion) {
    if (!order)
        ferrox::Throw<System::ArgumentNullException>("order");
    // The cast gives null both for a missing serializer and for an object that is no ISerializer,
    // so both raise the same exception.
    auto* codec = dynamic_cast<Common::ISerializer*>(serializer.Get());
    if (!codec)
        ferrox::Throw<System::ArgumentNullException>("serializer");
    ferrox::Ref<OrderCGSRequest> request = ferrox::New<OrderCGSRequest>();
    request->Ctor(vornon, ferrox::NewString(order->GetClass()->name), version.Get());
    request->parameters = ferrox::New<OrderCGSRequestParameters>();
    request->parameters->order = order;
    ferrox::StringRef payload = codec->Serialize(request);

    ferrox::Ref<OrderCGSCommand> command = ferrox::New<OrderCGSCommand>();
    // The handler is bound to the command, so the command has to exist before Init can be given
    // its reply callback.
    ferrox::Ref<VornOn::CGSResponseHandler> reply =
        VornOn::CGSResponseHandler::Create<&OrderCGSCommand::HandleReply>(command);
    // Stays null when the caller gave no onFail; otherwise it wraps the caller's handler in the
    // type Init takes.
    ferrox::Ref<VornOn::CommandFailHandler> fail;
    if (onFail)
        fail = VornOn::CommandFailHandler::Bind(onFail, [](OrderFailHandler* f) { f->Invoke(); });
    // The port and the serializer are passed as copies because the command's own fields take them
    // below. The arguments moved here must not be used afterwards.
    command->Init(std::move(cgsId), vornon, serializer, std::move(timer),
                  std::move(issueDispatcher), std::move(issueFactory), std::move(resyncFactory),
                  std::move(payload), VornOn::VornOnCommandFlow::Question, std::move(reply),
                  std::move(fail), std::move(onResync), std::move(onInvalidVersion));
    command->_orderSerializer = std::move(serializer);
    command->_order = std::move(order);
    command->_orderPort = std::move(vornon);
    command->_fileOrderReponseLogger = std::move(fileOrderReponseLogger);
    command->_onOrderResponse = std::move(onResponse);
    return command;
}

// New rejects a null order, so a command it made has one to ask. The name equals the one written
// into the request.
ferrox::StringRef OrderCGSCommand::CommandName() {
    return ferrox::NewString(_order->GetClass()->name);
}

float OrderCGSCommand::AverageTimeInSec() {
    return _order->AverageTimeInSec();
}

// Serializes the same response class that DecodeReply asks for, so the emulated text can be read
// like a server reply.
ferrox::StringRef OrderCGSCommand::EmulateCGSAnswer(ferrox::StringRef) {
    ferrox::Ref<OrderCGSResponse> response = ferrox::New<OrderCGSResponse>();
    response->result = OrderResponse::New();
    response->result->validationPassed = true;
    return Serializer().Serialize(response);
}

void OrderCGSCommand::HandleReply(ferrox::StringRef payload) {
    // Holds the command until the end: a callback may drop the last other reference, and the
    // logger field is still read after it.
    ferrox::Ref<OrderCGSCommand> keep(this);
    // Throws rather than returning null, so the result can be used below without a check.
    ferrox::Ref<OrderResponse> result = DecodeReply(_orderSerializer.Get(), payload.Get());
    VornOn::AsPort(_orderPort.Get()).SetServerTime(result->utc);
    // The local reference keeps the handler alive during its own call, even if the field changes
    // meanwhile.
    if (ferrox::Ref<OrderResponseHandler> handler = _onOrderResponse)
        handler->Invoke(result);
    // A null logger, or an object of another type, just means that no log is written.
    if (auto* logger = dynamic_cast<IFileOrderReponseLogger*>(_fileOrderReponseLogger.Get()))
        logger->WriteLogEntries(result->log);
}

// Static, so a reply text can be decoded without a command. The serializer is checked before the
// payload, so when both are missing the serializer's exception is the one raised.
ferrox::Ref<OrderResponse> OrderCGSCommand::DecodeReply(System::Object* serializer,
                                                        const System::String* payload) {
    auto* codec = dynamic_cast<Common::ISerializer*>(serializer);
    if (!codec)
        ferrox::Throw<System::NullReferenceException>("The order command has no serializer");
    if (!payload)
        ferrox::Throw<System::ArgumentNullException>("The order reply carries no text");
    ferrox::ObjectRef decoded =
        codec->DeserializeObject(payload, ferrox::ClassOf<OrderCGSResponse>());
    // Covers three cases at once: nothing decoded, an object of another class, and a response
    // without a result.
    auto* reply = dynamic_cast<OrderCGSResponse*>(decoded.Get());
    if (!reply || !reply->result)
        ferrox::corlib::ThrowInvalidOperation("The order reply carries no order response");
    return reply->result;
}

void RegisterOrderCommandClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Orders";
    ferrox::RegisterClass<OrderCGSRequestParameters>(image, ns);
    ferrox::RegisterClass<OrderCGSRequest>(image, ns);
    ferrox::RegisterClass<OrderCGSResponse>(image, ns);
    ferrox::RegisterClass<OrderCGSCommand>(image, ns);
    ferrox::RegisterClass<OrderCGSCommandRegistration>(image, ns);
}

FERROX_DESCRIBE(OrderCGSCommandRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void OrderCGSCommandRegistration::Register(DI::Container* container) {
    RegisterOrderCommandServices(container);
}

// The container stores a factory, not a command, so each call of it builds a new OrderCGSCommand
// with services looked up at that moment.
void RegisterOrderCommandServices(DI::Container* container) {
    container
        ->Register<OrderCGSCommandFactory>([](ferrox::Ref<DI::Container> c) {
            return OrderCGSCommandFactory::Bind(c, [](DI::Container* from, ferrox::Ref<Order> order,
                                                      ferrox::Ref<OrderResponseHandler> onResponse,
                                                      ferrox::Ref<OrderFailHandler> onFail) {
                ferrox::Ref<DI::Container> self(from);
                // Bound to the container and not to the command, so the client is looked up only
                // if a resynchronisation really happens.
                ferrox::Ref<VornOn::ResyncHandler> onResync = VornOn::ResyncHandler::Bind(
                    self, [](DI::Container* at) { at->Resolve<Issues::ResyncClient>()->Invoke(); });
                // C++ leaves the evaluation order of these arguments open, so no lookup may depend
                // on another having run first. The handler for an invalid version is the only one
                // fetched with TryResolve.
                return OrderCGSCommand::New(
                    from->Resolve<System::String>(ferrox::NewString("mainCgsId")),
                    from->Resolve<VornOn::IVornOnPort>(), from->Resolve<VornOn::ClientVersion>(),
                    from->Resolve<Common::ITimer>(), from->Resolve<Common::ISerializer>(),
                    from->Resolve<Issues::IIssueDispatcher>(),
                    from->Resolve<Issues::IssueFactory>(),
                    from->Resolve<VornOn::ResyncFactory>(ferrox::NewString("resync")),
                    from->Resolve<IFileOrderReponseLogger>(), std::move(order),
                    std::move(onResponse), std::move(onFail), std::move(onResync),
                    from->TryResolve<VornOn::InvalidVersionHandler>(
                        ferrox::NewString("resyncVersion")));
            });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::ClientKit::Orders
