/*
 * Implements the test order, its step and the step factory, and registers the test classes with a
 * runtime image. While the pipeline is built, the order asks the factory for one step per entry of
 * stepKinds and gives each a callback; a step that runs passes that callback a context, from which
 * the order takes its player id. Steps and order append to the shared g_Trace, so a test can
 * compare the sequence of calls, provided the trace is cleared between runs.
 */
#include "OrderTestClasses.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Orders::Tests {

std::vector<std::string> g_Trace;

FERROX_DESCRIBE(RequesterManifest) {}
FERROX_DESCRIBE(FailingManifest) {}
FERROX_DESCRIBE(TestStep){
    VORN_TESTSTEP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TestStepsFactory) {}
FERROX_DESCRIBE(TestTargetsFactory) {}
FERROX_DESCRIBE(GrantResponse){
    VORN_GRANTRESPONSE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(OtherResponse) {}
// Only amount and playerId are recorded as fields of this class; stepKinds and valid stay plain
// C++ members.
FERROX_DESCRIBE(GrantOrder) {
    VORN_GRANTORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (GrantOrder::*)()>(&GrantOrder::Ctor)>();
}
FERROX_DESCRIBE(TestPatch) {}

void TestStep::Execute() {
    // Recorded before the throw, so a failing step still leaves its entry in the trace.
    g_Trace.push_back(fails ? "step fails" : "step");
    if (fails)
        ferrox::corlib::ThrowInvalidOperation("step failed");
    auto context = DynamicProcessorContext::New();
    context->set(ferrox::NewString("playerId"), ferrox::NewString("player-1"));
    ferrox::Ref<ContextCallback>(callback)->Invoke(context);
}

ferrox::Ref<Step> TestStepsFactory::construct(const ferrox::Class* manifest,
                                              ferrox::Ref<ParametersCallback>,
                                              ferrox::Ref<ContextCallback> callback) {
    auto step = ferrox::New<TestStep>();
    step->callback = std::move(callback);
    // The manifest class alone decides the outcome: FailingManifest gives a throwing step, any
    // other class a normal one.
    step->fails = manifest == ferrox::ClassOf<FailingManifest>();
    return step;
}
ferrox::Ref<Step> TestStepsFactory::construct(const ferrox::Class* manifest,
                                              ferrox::Ref<ParametersCallback> args,
                                              ferrox::Ref<ContextCallback> callback,
                                              const Plexa::Flags<AccessMode>&) {
    // The flags are ignored, so both overloads build the same step.
    return construct(manifest, std::move(args), std::move(callback));
}

void GrantOrder::Ctor() {
    // The callback makes the response on demand: a new order has a null response until Result is
    // first called.
    Order::Ctor(ResponseFactory::Static([] {
        auto made = ferrox::New<GrantResponse>();
        made->Ctor();
        return ferrox::Ref<OrderResponse>(made.Get());
    }));
}

ferrox::Ref<GrantOrder> GrantOrder::New(std::vector<int> kinds, bool isValid) {
    auto order = ferrox::New<GrantOrder>();
    order->Ctor();
    order->stepKinds = std::move(kinds);
    order->valid = isValid;
    return order;
}

bool GrantOrder::Validate() {
    g_Trace.push_back("validate");
    // Result creates the response if there is none yet, so a refused order also has one, with
    // validationPassed false.
    Result<GrantResponse>()->validationPassed = valid;
    return valid;
}

void GrantOrder::Execute() {
    // playerId is still null when no step delivered a context, which gives "execute none".
    g_Trace.push_back("execute " + (playerId ? playerId->ToUtf8() : std::string("none")));
    Result<GrantResponse>()->granted = amount;
    logger->Log("granted %d to %s", amount, playerId);
}

void GrantOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                 ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    auto* pipeline = dynamic_cast<PipelineBuilder*>(builder.Get());
    // Kind 2 gives the failing step and any other number the normal one: {1, 2, 1} registers
    // normal, failing, normal, in that order.
    for (int kind : stepKinds) {
        auto callback =
            ContextCallback::Bind(ferrox::Ref<GrantOrder>(this),
                                  [](GrantOrder* order, ferrox::Ref<DynamicProcessorContext> c) {
                                      order->playerId =
                                          c->As<ferrox::StringRef>(ferrox::NewString("playerId"));
                                  });
        if (kind == 2)
            pipeline->register_(factory->construct<FailingManifest>({}, callback));
        else
            pipeline->register_(factory->construct<RequesterManifest>({}, callback));
    }
}

// Each test class has both a FERROX_DESCRIBE above and a line here; a new one needs the same pair.
void RegisterOrderTestClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Orders.Tests";
    ferrox::RegisterClass<RequesterManifest>(image, ns);
    ferrox::RegisterClass<FailingManifest>(image, ns);
    ferrox::RegisterClass<TestStep>(image, ns);
    ferrox::RegisterClass<TestStepsFactory>(image, ns);
    ferrox::RegisterClass<TestTargetsFactory>(image, ns);
    ferrox::RegisterClass<GrantResponse>(image, ns);
    ferrox::RegisterClass<OtherResponse>(image, ns);
    ferrox::RegisterClass<GrantOrder>(image, ns);
    ferrox::RegisterClass<TestPatch>(image, ns);
}

} // namespace Vorn::ClientKit::Orders::Tests
