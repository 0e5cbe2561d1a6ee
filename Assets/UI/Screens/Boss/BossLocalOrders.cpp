#include "UI/Screens/Boss/BossLocalOrders.h"

#include "UI/Screens/Boss/BossNames.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using ClientKit::Orders::DynamicProcessorContext;

FERROX_DESCRIBE(EmptyStoreOperation){
    VORN_EMPTYSTOREOPERATION_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EmptyStoreOperations) {}
FERROX_DESCRIBE(EmptyStore){VORN_EMPTYSTORE_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ClientKit::Orders::InstantOperation> EmptyStoreOperations::construct(
    const ferrox::Class*, ferrox::StringRef, ferrox::Ref<ClientKit::Orders::ParametersCallback>,
    ferrox::Ref<ClientKit::Orders::ContextCallback> callback) {
    auto operation = ferrox::New<EmptyStoreOperation>();
    // The manifest, the id and the argument callback are dropped, because no operation here looks
    // anything up.
    operation->callback = std::move(callback);
    return ferrox::Ref<ClientKit::Orders::InstantOperation>(operation.Get());
}

ferrox::Ref<EmptyStore> EmptyStore::New() {
    auto store = ferrox::New<EmptyStore>();
    store->_factory = ferrox::New<EmptyStoreOperations>();
    return store;
}

void EmptyStore::execute(ferrox::Ref<ClientKit::Orders::InstantOperation> operation) {
    // Only operations built by EmptyStoreOperations carry the callback needed here, so a foreign
    // one raises an argument error.
    auto* op = dynamic_cast<EmptyStoreOperation*>(operation.Get());
    if (!op)
        ferrox::RaiseArgument("EmptyStore: not an operation of its factory");
    // The callback runs before execute returns. Each operation gets its own context, so nothing
    // put into one reaches the next.
    if (op->callback)
        op->callback->Invoke(DynamicProcessorContext::New());
}

ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> EmptyStore::factory() {
    return ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory>(_factory.Get());
}

ferrox::Ref<ClientKit::Orders::OrderResponse>
RunBossOrderLocally(ClientKit::Orders::Order& order,
                    const ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>& steps) {
    if (!steps)
        ferrox::corlib::ThrowInvalidOperation(
            "A boss order runs locally only over pipeline steps.");
    auto pipeline = ClientKit::Orders::PipelineBuilderImpl::New(steps);
    order.onBuildPipeline(ferrox::Ref<System::Object>(pipeline.Get()), steps);
    ferrox::Ref<ClientKit::Orders::StepList> built = pipeline->steps();
    // Steps run in list order and all before Validate, which may depend on what they set up.
    for (std::int32_t i = 0; i < built->Count(); ++i)
        ferrox::Ref<ClientKit::Orders::Step>((*built)[i])->Execute();
    if (order.Validate()) {
        ferrox::Ref<EmptyStore> store = EmptyStore::New();
        order.Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor>(store.Get()),
                      store->factory());
    }
    // Also reached when validation fails, so the caller gets whatever result the order holds
    // without having executed.
    return order.Result<ClientKit::Orders::OrderResponse>();
}

void RegisterBossLocalOrderClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EmptyStoreOperation>(image, kBossNamespace);
    ferrox::RegisterClass<EmptyStoreOperations>(image, kBossNamespace);
    ferrox::RegisterClass<EmptyStore>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
