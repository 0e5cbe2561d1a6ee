// Vorn.ClientKit.Orders.Order: every player action is an order, which carries the action's
// arguments, names the pipeline steps it needs, validates itself against the player's state and
// executes itself locally; the same order travels to the game server, which answers with an
// OrderResponse.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::ClientKit::Orders {

class InstantOperationExecutor;
class AbstractOperationsFactory;
class AbstractTargetsFactory;
class AbstractPipelineStepsFactory;

#define VORN_ORDERRESPONSE_FIELDS(F)                                                               \
    F(bool, validationPassed, ferrox::kFieldPublic)                                                \
    F(System::DateTime, utc, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::LogEntryList>, log, ferrox::kFieldPublic)

class OrderResponse : public System::Object {
    FERROX_CLASS(OrderResponse, System::Object)
public:
    VORN_ORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    OrderResponse() = default;
    // validationPassed false, the default date-time, an empty log.
    void Ctor();
    static ferrox::Ref<OrderResponse> New();
};

using ClientPushMap =
    Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::Ref<Pushes::ClientPush>>;

#define VORN_ORDERAFFILATES_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ClientPushMap>, clientPushes, ferrox::kFieldPublic)

// What the order produces for others (filled by the server only).
class OrderAffilates final : public System::Object {
    FERROX_CLASS(OrderAffilates, System::Object)
public:
    VORN_ORDERAFFILATES_FIELDS(FERROX_DECLARE_FIELD)
    OrderAffilates() = default;
    void Ctor();
    static ferrox::Ref<OrderAffilates> New();
};

using ResponseFactory = System::Func<ferrox::Ref<OrderResponse>>;

#define VORN_ORDER_FIELDS(F)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse>, response, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::OrderAffilates>, affilates, ferrox::kFieldPublic)     \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ResponseFactory>, _responseFactory,                   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ServerOrderLogger>, logger, ferrox::kFieldPublic)

class Order : public System::Object {
    FERROX_CLASS(Order, System::Object)
public:
    VORN_ORDER_FIELDS(FERROX_DECLARE_FIELD)

    Order() = default;
    // The response factory makes a plain OrderResponse; both create affilates and logger.
    void Ctor();
    // Derived orders pass a factory of their own response type.
    void Ctor(ferrox::Ref<ResponseFactory> responseFactory);

    // Execution with immediate operations: calls the argument-less Execute.
    virtual void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                         ferrox::Ref<AbstractOperationsFactory> factory);
    // True when the order may execute on the current state.
    virtual bool Validate() = 0;
    virtual void Execute() {}
    // targetsRegister: a TargetsRegister object.
    virtual void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                   ferrox::Ref<AbstractTargetsFactory> factory) = 0;
    // builder: a PipelineBuilder object.
    virtual void onBuildPipeline(ferrox::Ref<System::Object> builder,
                                 ferrox::Ref<AbstractPipelineStepsFactory> factory) = 0;
    // Seconds; shapes the order command's progress.
    virtual float AverageTimeInSec() { return 2.0f; }

    // The response, made on first use (its log is the logger's entries list itself), when it is
    // a T; none otherwise, and the response stays.
    template <class T> ferrox::Ref<T> Result() {
        ferrox::Ref<OrderResponse> made = EnsureResponse();
        if (made && ferrox::IsInstanceOf(made.Get(), ferrox::ClassOf<T>()))
            return ferrox::Ref<T>(static_cast<T*>(made.Get()));
        return {};
    }

protected:
    ferrox::Ref<OrderResponse> EnsureResponse();
};

} // namespace Vorn::ClientKit::Orders
