/*
 * Describes the pipeline, target, executor and hook types to the script runtime and implements
 * their construction and the run of one order. The executor asks its delegate for a new builder,
 * lets the order register steps on it, runs those steps in list order, and only then validates and
 * executes the order. Steps pass what they gather through a context, a map from string keys to
 * objects. The factory functions here set up the lists and maps that the other methods use without
 * a check, so objects should be made through them.
 */
#include "ClientKit/Orders/Hooks.h"
#include "ClientKit/Orders/OrderExecutor.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Orders {

FERROX_DESCRIBE(Parameters) {}
FERROX_DESCRIBE(ExecutionContext) {}

FERROX_DESCRIBE(DynamicProcessorContext) {
    // The field list is one macro, expanded in the class to declare the fields and here to record
    // them, so a field added to the macro reaches both places.
    VORN_DYNAMICPROCESSORCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&DynamicProcessorContext::Ctor>();
}
// The accessors use _map without a null check, so this must run before any of them. New does so
// straight after allocating.
void DynamicProcessorContext::Ctor() {
    _map = ObjectMap::New();
}
ferrox::Ref<DynamicProcessorContext> DynamicProcessorContext::New() {
    ferrox::Ref<DynamicProcessorContext> context = ferrox::New<DynamicProcessorContext>();
    context->Ctor();
    return context;
}
void DynamicProcessorContext::set(ferrox::StringRef key, ferrox::Ref<System::Object> value) {
    _map->set_Item(std::move(key), std::move(value));
}
ferrox::Ref<System::Object> DynamicProcessorContext::get(ferrox::StringRef key) {
    // A key stored with a none value gives the same result as a missing key; contains tells the
    // two apart.
    ferrox::Ref<System::Object> value;
    _map->TryGetValue(key, &value);
    return value;
}
ferrox::Ref<System::Object>
DynamicProcessorContext::getOrDefault(ferrox::StringRef key,
                                      ferrox::Ref<System::Object> defaultValue) {
    ferrox::Ref<System::Object> value;
    // The default stands in only for a missing key. If the key is present with a none value, none
    // is returned and not the default.
    return _map->TryGetValue(key, &value) ? value : defaultValue;
}
bool DynamicProcessorContext::contains(ferrox::StringRef key) {
    return _map->ContainsKey(key);
}

FERROX_DESCRIBE(Step) {}
FERROX_DESCRIBE(PipelineStepsFactory) {}
FERROX_DESCRIBE(TargetsFactory) {}
FERROX_DESCRIBE(AbstractPipelineStepsFactory) {
    builder.AddInterface(ferrox::ClassOf<PipelineStepsFactory>());
}
FERROX_DESCRIBE(PipelineBuilder) {}
FERROX_DESCRIBE(PipelineBuilderImpl) {
    // Inheriting the C++ interface is not enough for the class record, so the interface is added
    // to it here as well.
    builder.AddInterface(ferrox::ClassOf<PipelineBuilder>());
    VORN_PIPELINEBUILDERIMPL_FIELDS(FERROX_RECORD_FIELD)
}
ferrox::Ref<PipelineBuilderImpl>
PipelineBuilderImpl::New(ferrox::Ref<AbstractPipelineStepsFactory> stepsFactory) {
    ferrox::Ref<PipelineBuilderImpl> made = ferrox::New<PipelineBuilderImpl>();
    // The list is created here and not in the default constructor. register_ appends to it
    // unchecked, so a builder made by ferrox::New alone would have no list to append to.
    made->_steps = StepList::New();
    made->_stepsFactory = std::move(stepsFactory);
    return made;
}

FERROX_DESCRIBE(Target){VORN_TARGET_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(OrderTarget) {}
FERROX_DESCRIBE(MailTarget) {}
FERROX_DESCRIBE(NotificationTarget) {}
FERROX_DESCRIBE(ResponseTarget){VORN_RESPONSETARGET_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::Ref<OrderTarget> OrderTarget::New(ferrox::StringRef name) {
    ferrox::Ref<OrderTarget> made = ferrox::New<OrderTarget>();
    made->name = std::move(name);
    return made;
}
ferrox::Ref<MailTarget> MailTarget::New(ferrox::StringRef name, ferrox::Ref<StringList>,
                                        ferrox::StringRef, ferrox::StringRef) {
    ferrox::Ref<MailTarget> made = ferrox::New<MailTarget>();
    made->name = std::move(name);
    return made;
}
ferrox::Ref<NotificationTarget> NotificationTarget::New(ferrox::StringRef name,
                                                        ferrox::Ref<Pushes::ClientPush>) {
    ferrox::Ref<NotificationTarget> made = ferrox::New<NotificationTarget>();
    made->name = std::move(name);
    return made;
}
ferrox::Ref<ResponseTarget> ResponseTarget::New(ferrox::StringRef name,
                                                ferrox::Ref<System::Object> payload) {
    ferrox::Ref<ResponseTarget> made = ferrox::New<ResponseTarget>();
    made->name = std::move(name);
    // The payload is held by reference, so Response hands back the same object that was passed in.
    made->_payload = std::move(payload);
    return made;
}

FERROX_DESCRIBE(AbstractTargetsFactory) {
    builder.AddInterface(ferrox::ClassOf<TargetsFactory>());
}
FERROX_DESCRIBE(TargetsRegister) {}
FERROX_DESCRIBE(TargetsRegisterImpl) {
    builder.AddInterface(ferrox::ClassOf<TargetsRegister>());
    VORN_TARGETSREGISTERIMPL_FIELDS(FERROX_RECORD_FIELD)
}
ferrox::Ref<TargetsRegisterImpl>
TargetsRegisterImpl::New(ferrox::Ref<AbstractTargetsFactory> targetsFactory) {
    ferrox::Ref<TargetsRegisterImpl> made = ferrox::New<TargetsRegisterImpl>();
    // As with the pipeline builder, the list must exist before register_ is called.
    made->_targets = TargetList::New();
    made->_targetsFactory = std::move(targetsFactory);
    return made;
}

FERROX_DESCRIBE(InstantOperation) {}
FERROX_DESCRIBE(AbstractOperationsFactory) {}
FERROX_DESCRIBE(InstantOperationExecutor) {}

// The executor

FERROX_DESCRIBE(OrderExecutor) {}
FERROX_DESCRIBE(OrderExecutorImpl) {
    builder.AddInterface(ferrox::ClassOf<OrderExecutor>());
    VORN_ORDEREXECUTORIMPL_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<OrderExecutorImpl> OrderExecutorImpl::New(
    ferrox::Ref<PipelineFactory> pipelineFactory, ferrox::Ref<TargetsRegisterFactory>,
    ferrox::Ref<AbstractPipelineStepsFactory> stepsFactory, ferrox::Ref<AbstractTargetsFactory>) {
    ferrox::Ref<OrderExecutorImpl> made = ferrox::New<OrderExecutorImpl>();
    // Keeps the two things Execute works with: the delegate that makes builders and the factory
    // handed to the order.
    made->_pipelineFactory = std::move(pipelineFactory);
    made->_stepsFactory = std::move(stepsFactory);
    return made;
}

ferrox::Ref<System::Object> OrderExecutorImpl::Execute(ferrox::Ref<Order> order) {
    ferrox::Ref<System::Object> pipeline = ferrox::Ref<PipelineFactory>(_pipelineFactory)->Invoke();
    // builder is a plain pointer into the object held by pipeline, so pipeline has to stay in
    // scope while builder is used. An empty result also casts to null and ends in the exception
    // below.
    auto* builder = dynamic_cast<PipelineBuilder*>(pipeline.Get());
    if (!builder)
        ferrox::Throw<System::InvalidCastException>(
            "The pipeline factory made no pipeline builder.");
    // The order fills the builder here, so the step list is read afterwards. An order that
    // registers nothing leaves it empty and goes straight to validation.
    order->onBuildPipeline(pipeline, _stepsFactory);
    ferrox::Ref<StepList> steps = builder->steps();
    // Count is read again on each pass and steps is the builder's own list, so a step appended
    // while the loop runs is executed too. An exception from a step is not caught here and ends
    // the call before validation.
    for (std::int32_t i = 0; i < steps->Count(); ++i)
        ferrox::Ref<Step>((*steps)[i])->Execute();
    // Validation comes after the steps so that it can judge the data they handed to the order.
    // When it fails, the order is not executed, yet the response it holds at that point is still
    // returned.
    if (order->Validate())
        order->Execute();
    return ferrox::Ref<System::Object>(order->response.Get());
}

} // namespace Vorn::ClientKit::Orders

namespace Vorn::ClientKit::Hooks {

FERROX_DESCRIBE(HookingContext) {}
FERROX_DESCRIBE(DynamicHookingContext) {
    builder.AddInterface(ferrox::ClassOf<HookingContext>());
    VORN_DYNAMICHOOKINGCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&DynamicHookingContext::Ctor>();
}
void DynamicHookingContext::Ctor() {
    _map = Orders::ObjectMap::New();
}
ferrox::Ref<DynamicHookingContext> DynamicHookingContext::New() {
    ferrox::Ref<DynamicHookingContext> made = ferrox::New<DynamicHookingContext>();
    made->Ctor();
    return made;
}
ferrox::Ref<DynamicHookingContext> DynamicHookingContext::set(ferrox::StringRef key,
                                                              ferrox::Ref<System::Object> value) {
    _map->set_Item(std::move(key), std::move(value));
    // Returning this lets calls be chained: setting two different keys in a row on a new context
    // leaves Count at 2, while setting the same key twice leaves it at 1.
    return ferrox::Ref<DynamicHookingContext>(this);
}
ferrox::Ref<System::Object> DynamicHookingContext::get(ferrox::StringRef key) {
    ferrox::Ref<System::Object> value;
    _map->TryGetValue(key, &value);
    return value;
}
ferrox::Ref<System::Object> DynamicHookingContext::getOrDefault(ferrox::StringRef key,
                                                                ferrox::Ref<System::Object> value) {
    // Looks the key up twice, but with the same outcome as DynamicProcessorContext::getOrDefault:
    // a stored none is returned as it is.
    return contains(key) ? get(key) : value;
}
bool DynamicHookingContext::contains(ferrox::StringRef key) {
    return _map->ContainsKey(key);
}
std::int32_t DynamicHookingContext::Count() {
    return _map->get_Count();
}

FERROX_DESCRIBE(Interceptor) {}
FERROX_DESCRIBE(Interceptors) {}

} // namespace Vorn::ClientKit::Hooks
