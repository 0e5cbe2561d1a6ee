// Vorn.ClientKit.Orders.OrderExecutor: builds an order's pipeline, runs its steps in order, then
// executes the order when it validates, and answers the order's response field. Nothing is
// caught: an exception from a step, Validate or Execute reaches the caller and later steps do
// not run.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"

namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Orders {

class OrderExecutor {
    FERROX_INTERFACE(OrderExecutor)
public:
    virtual ~OrderExecutor() = default;
    virtual ferrox::Ref<System::Object> Execute(ferrox::Ref<Order> order) = 0;
};

// A new, empty PipelineBuilder object.
using PipelineFactory = System::Func<ferrox::Ref<System::Object>>;
// A new, empty TargetsRegister object.
using TargetsRegisterFactory = System::Func<ferrox::Ref<System::Object>>;
// The two callbacks share one delegate type, so the container keeps them under these names.
inline constexpr const char* kPipelineFactoryName = "pipelineBuilderFactory";
inline constexpr const char* kTargetsRegisterFactoryName = "targetsRegisterFactory";

#define VORN_ORDEREXECUTORIMPL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::PipelineFactory>, _pipelineFactory,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::AbstractPipelineStepsFactory>, _stepsFactory,         \
      ferrox::kFieldPrivate)

class OrderExecutorImpl final : public System::Object, public OrderExecutor {
    FERROX_CLASS(OrderExecutorImpl, System::Object)
public:
    VORN_ORDEREXECUTORIMPL_FIELDS(FERROX_DECLARE_FIELD)
    OrderExecutorImpl() = default;
    // The targets register factory and the targets factory are accepted and not kept: the client
    // never asks an order for its targets.
    static ferrox::Ref<OrderExecutorImpl>
    New(ferrox::Ref<PipelineFactory> pipelineFactory,
        ferrox::Ref<TargetsRegisterFactory> targetsRegisterFactory,
        ferrox::Ref<AbstractPipelineStepsFactory> stepsFactory,
        ferrox::Ref<AbstractTargetsFactory> targetsFactory);
    ferrox::Ref<System::Object> Execute(ferrox::Ref<Order> order) override;
};

// The play orders' registrations: the pipeline-builder factory around the container's
// AbstractPipelineStepsFactory, the targets-register factory around its AbstractTargetsFactory,
// and the one OrderExecutor built from these four. The game registers its step and target
// factories.
void RegisterOrderExecutorServices(DI::Container* container);

// The order loggers' registrations: IFileOrderReponseLogger as "gameLogger" (temporary-cache
// folder + "/gameLog.csv", appended) and unnamed ("/serverResponseLog.txt", emptied when opened),
// each made once; IOrderLogger as ClientOrderLogger.
void RegisterOrderLoggerServices(DI::Container* container);

} // namespace Vorn::ClientKit::Orders
