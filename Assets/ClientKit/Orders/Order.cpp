/*
 * Builds the starting state of orders, their responses and pushes, and makes an order's response
 * on first use. An order's constructor sets the response factory, the affilates and the logger but
 * leaves the response empty. EnsureResponse later fills it from the factory and replaces its log
 * with the logger's own list, so lines logged after that still show up in the response. The
 * describe blocks record fields, constructors and methods for the runtime.
 */
#include "ClientKit/Orders/Order.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Pushes {

FERROX_DESCRIBE(ClientPush) {
    VORN_CLIENTPUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
    FERROX_METHOD(builder, AddPatch);
}

void ClientPush::Ctor() {
    statePatches = StatePatchList::New();
}
void ClientPush::Ctor(ferrox::StringRef player) {
    Ctor();
    playerId = std::move(player);
}
// Each overload runs the shorter one first, so the patch list exists by the time AddPatch appends
// to it.
void ClientPush::Ctor(ferrox::StringRef player, ferrox::Ref<Orders::StatePatch> patch) {
    Ctor(std::move(player));
    AddPatch(std::move(patch));
}
void ClientPush::AddPatch(ferrox::Ref<Orders::StatePatch> patch) {
    statePatches->Add(std::move(patch));
}

} // namespace Vorn::ClientKit::Pushes

namespace Vorn::ClientKit::Orders {

FERROX_DESCRIBE(StatePatch) {}

FERROX_DESCRIBE(OrderResponse) {
    VORN_ORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&OrderResponse::Ctor>();
}
void OrderResponse::Ctor() {
    validationPassed = false;
    utc = System::DateTime();
    log = LogEntryList::New();
}
ferrox::Ref<OrderResponse> OrderResponse::New() {
    ferrox::Ref<OrderResponse> made = ferrox::New<OrderResponse>();
    made->Ctor();
    return made;
}

FERROX_DESCRIBE(OrderAffilates) {
    VORN_ORDERAFFILATES_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&OrderAffilates::Ctor>();
}
void OrderAffilates::Ctor() {
    clientPushes = ClientPushMap::New();
}
ferrox::Ref<OrderAffilates> OrderAffilates::New() {
    ferrox::Ref<OrderAffilates> made = ferrox::New<OrderAffilates>();
    made->Ctor();
    return made;
}

FERROX_DESCRIBE(Order) {
    VORN_ORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (Order::*)()>(&Order::Ctor)>();
    FERROX_METHOD(builder, Validate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, AverageTimeInSec, ferrox::kMethodVirtual);
}

void Order::Ctor() {
    Ctor(ResponseFactory::Static([] { return OrderResponse::New(); }));
}

void Order::Ctor(ferrox::Ref<ResponseFactory> responseFactory) {
    _responseFactory = std::move(responseFactory);
    affilates = OrderAffilates::New();
    logger = ServerOrderLogger::New();
}

// The inner call is virtual, so an order that overrides only the argument-less Execute runs from
// here too.
void Order::Execute(ferrox::Ref<InstantOperationExecutor>, ferrox::Ref<AbstractOperationsFactory>) {
    Execute();
}

ferrox::Ref<OrderResponse> Order::EnsureResponse() {
    // A response that is already set, by an earlier call or from outside, is kept as it is, its
    // log included.
    if (!response) {
        // An order read from JSON ran no constructor of ours: fall back to the plain response.
        ferrox::Ref<ResponseFactory> factory = _responseFactory;
        // A factory may answer none; the response then stays empty and the next call asks the
        // factory again.
        response = factory ? factory->Invoke() : OrderResponse::New();
        if (response)
            response->log = logger ? logger->GetLogEntries() : LogEntryList::New();
    }
    return response;
}

} // namespace Vorn::ClientKit::Orders
