// Vorn.ClientKit.Orders.OrderCGSCommand: carries one order to the game's custom game server and
// brings back the server's OrderResponse. The request payload is the serializer's text of an
// OrderCGSCommand.Request: `command` = the order's class name, the three client versions, and
// `parameters.order` = the order itself (with its "@type"). The reply is the text of an
// OrderCGSCommand.Response whose `result` is the order's response: its time stamp goes to the
// port, the response to the caller, and its log lines to the server-response log.
//
// The nested types of the order command are classes of their own here, OrderCGSRequest,
// OrderCGSRequestParameters and OrderCGSResponse (the codec names a class by its own name), and
// are reached under their nested names as well: OrderCGSCommand::Request,
// OrderCGSCommand::Request::Parameters, OrderCGSCommand::Response and OrderCGSCommand::Factory.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"

namespace Vorn::ClientKit::Orders {

#define VORN_ORDERCGSREQUESTPARAMETERS_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::Order>, order, ferrox::kFieldPublic)

class OrderCGSRequestParameters final : public System::Object {
    FERROX_CLASS(OrderCGSRequestParameters, System::Object)
public:
    VORN_ORDERCGSREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    OrderCGSRequestParameters() = default;
};

#define VORN_ORDERCGSREQUEST_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::OrderCGSRequestParameters>, parameters,               \
      ferrox::kFieldPublic)

class OrderCGSRequest final : public VornOn::VornOnCGSRequest {
    FERROX_CLASS(OrderCGSRequest, VornOn::VornOnCGSRequest)
public:
    using Parameters = OrderCGSRequestParameters;

    VORN_ORDERCGSREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    OrderCGSRequest() = default;
};

#define VORN_ORDERCGSRESPONSE_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse>, result, ferrox::kFieldPublic)

class OrderCGSResponse final : public System::Object {
    FERROX_CLASS(OrderCGSResponse, System::Object)
public:
    VORN_ORDERCGSRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    OrderCGSResponse() = default;
};

using OrderResponseHandler = System::Action<ferrox::Ref<OrderResponse>>;
using OrderFailHandler = System::Action<>;

#define VORN_ORDERCGSCOMMAND_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _orderSerializer, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::Order>, _order, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Object>, _orderPort, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _fileOrderReponseLogger, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponseHandler>, _onOrderResponse,              \
      ferrox::kFieldPrivate)

class OrderCGSCommand final : public VornOn::VornOnCGSCommand {
    FERROX_CLASS(OrderCGSCommand, VornOn::VornOnCGSCommand)
public:
    using Request = OrderCGSRequest;
    using Response = OrderCGSResponse;
    // (order, onResponse, onFail) → a new order command (not queued).
    using Factory = System::Func<ferrox::Ref<OrderCGSCommand>, ferrox::Ref<Order>,
                                 ferrox::Ref<OrderResponseHandler>, ferrox::Ref<OrderFailHandler>>;

    VORN_ORDERCGSCOMMAND_FIELDS(FERROX_DECLARE_FIELD)
    OrderCGSCommand() = default;

    // vornon: the IVornOnPort; timer: the ITimer; serializer: the ISerializer; issueDispatcher:
    // the IIssueDispatcher; fileOrderReponseLogger: the IFileOrderReponseLogger of the server
    // responses.
    static ferrox::Ref<OrderCGSCommand>
    New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
        ferrox::Ref<VornOn::ClientVersion> version, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<Issues::IssueFactory> issueFactory,
        ferrox::Ref<VornOn::ResyncFactory> resyncFactory,
        ferrox::Ref<System::Object> fileOrderReponseLogger, ferrox::Ref<Order> order,
        ferrox::Ref<OrderResponseHandler> onResponse, ferrox::Ref<OrderFailHandler> onFail,
        ferrox::Ref<VornOn::ResyncHandler> onResync,
        ferrox::Ref<VornOn::InvalidVersionHandler> onInvalidVersion);

    ferrox::StringRef CommandName() override;
    ferrox::StringRef CommandCode() override { return CommandName(); }
    float AverageTimeInSec() override;
    // A Response with a plain OrderResponse: validation passed, the default date-time, an empty
    // log; the request is not read.
    ferrox::StringRef EmulateCGSAnswer(ferrox::StringRef request) override;

    Order* GetOrder() const { return _order.Get(); }
    // The reply's payload text: decoded (a text the serializer cannot read fails here, before
    // anything else happens), then the server time, the caller, the server-response log.
    void HandleReply(ferrox::StringRef payload);
    // The order response of a reply text; the serializer's exception for a text it cannot
    // read, ArgumentNullException for none, InvalidOperationException for a reply without one.
    static ferrox::Ref<OrderResponse> DecodeReply(System::Object* serializer,
                                                  const System::String* payload);
};

using OrderCGSCommandFactory = OrderCGSCommand::Factory;

} // namespace Vorn::ClientKit::Orders
