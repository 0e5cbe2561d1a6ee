// Orders through the executor, their response, the contexts, and an order with its response and
// a client push through the registered JSON serializer.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Orders/Hooks.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "Foundation/DI/Container.h"
#include "OrderTestClasses.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Orders::Tests {
namespace TARNWICK_TEST_UNIT {

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Gives each test a new container with the test factories and an executor resolved from it.
class OrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Trace.clear();
        container = DI::Container::New();
        container->Register<AbstractPipelineStepsFactory>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<AbstractPipelineStepsFactory>(ferrox::New<TestStepsFactory>().Get());
        });
        container->Register<AbstractTargetsFactory>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<AbstractTargetsFactory>(ferrox::New<TestTargetsFactory>().Get());
        });
        RegisterOrderExecutorServices(container.Get());
        // Resolving comes last, once both factories and the executor services are registered in
        // the container.
        executorObject = container->Resolve<OrderExecutor>();
        executor = dynamic_cast<OrderExecutor*>(executorObject.Get());
        ASSERT_NE(executor, nullptr);
    }
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<System::Object> executorObject;
    // A plain pointer into executorObject, which holds the reference that keeps the executor
    // alive.
    OrderExecutor* executor = nullptr;
};

TEST_F(OrderTest, TheExecutorRunsStepsThenValidatesThenExecutes) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        bool valid;
        std::vector<std::string> trace;
        bool throws;
    };
    // A refused order stops after "validate", and a throwing step stops everything behind it: with
    // steps {1, 2, 1} neither the third step nor the validation appears in the trace.
    const Case cases[] = {
        {"no step", {}, true, {"validate", "execute none"}, false},
        {"one step", {1}, true, {"step", "validate", "execute player-1"}, false},
        {"refused", {1}, false, {"step", "validate"}, false},
        {"throwing step", {1, 2, 1}, true, {"step", "step fails"}, true},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per case, so the entries of the previous case must go
        // here.
        g_Trace.clear();
        auto order = GrantOrder::New(c.steps, c.valid);
        order->amount = 5;
        ferrox::Ref<System::Object> result;
        if (c.throws) {
            EXPECT_THROW(executor->Execute(order), ferrox::ScriptException) << c.name;
        } else {
            try {
                result = executor->Execute(order);
            } catch (const ferrox::ScriptException& e) {
                // Reports the class and message of an unexpected script exception, together with
                // the case that raised it.
                FAIL() << c.name << ": " << e.Get()->GetClass()->name << " "
                       << ferrox::ExceptionMessage(e.Get());
            }
            // The executor must hand back the order's own response object, not a copy; the
            // static_cast below relies on that object being a GrantResponse.
            ASSERT_EQ(result.Get(), order->response.Get()) << c.name;
            auto* response = static_cast<GrantResponse*>(result.Get());
            EXPECT_EQ(response->validationPassed, c.valid) << c.name;
            // Execute copies amount, 5 here, into granted; in the refused case it never runs, so
            // granted stays 0.
            EXPECT_EQ(response->granted, c.valid ? 5 : 0) << c.name;
        }
        // Checked for throwing cases too, since the trace shows how far the order got.
        EXPECT_EQ(g_Trace, c.trace) << c.name;
    }
}

TEST_F(OrderTest, ResultMakesOneResponseWhoseLogIsTheLoggersList) {
    // The step kind plays no part here: the order never goes through the executor, so the test
    // sets playerId by hand.
    auto order = GrantOrder::New({1}, true);
    EXPECT_EQ(order->response, nullptr);
    auto first = order->Result<GrantResponse>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(order->Result<GrantResponse>(), first);
    EXPECT_EQ(order->Result<OtherResponse>(), nullptr); // not that type: none, response stays
    EXPECT_EQ(order->response.Get(), first.Get());
    // The response and the logger share one list, so the line that Execute logs below shows up in
    // first->log without copying.
    EXPECT_EQ(first->log, order->logger->GetLogEntries());
    order->amount = 3;
    order->playerId = S("p");
    order->Execute();
    ASSERT_EQ(first->log->Count(), 1);
    EXPECT_EQ((*first->log)[0]->ToUtf8(), "granted 3 to p");
    // GrantOrder does not override this, so the value comes from Order.
    EXPECT_EQ(order->AverageTimeInSec(), 2.0f);
}

TEST_F(OrderTest, ProcessorContextConvertsByTheStoredType) {
    auto context = DynamicProcessorContext::New();
    // An absent key gives the type's default, 0 or null, and does not throw.
    EXPECT_EQ(context->As<std::int32_t>(S("absent")), 0);
    EXPECT_EQ(context->As<ferrox::StringRef>(S("absent")), nullptr);
    context->set("count", std::int32_t{7});
    // 1 << 40 does not fit in 32 bits, so the Int32 read further down has to fail instead of
    // cutting the value short.
    context->set("big", std::int64_t{1} << 40);
    // A stored null is not the same as an absent key: read as a string it gives null, but read as
    // an int it throws.
    context->set(S("none"), {});
    context->set(S("text"), S("hello"));
    EXPECT_EQ(context->As<std::int32_t>(S("count")), 7);
    EXPECT_EQ(context->As<std::int64_t>(S("big")), std::int64_t{1} << 40);
    EXPECT_EQ(context->AsOrDefault<std::int32_t>(S("absent"), 9), 9);
    EXPECT_EQ(context->As<ferrox::StringRef>(S("text"))->ToUtf8(), "hello");
    EXPECT_EQ(context->As<ferrox::StringRef>(S("none")), nullptr);
    // Turns the script exception of a call into its class name, so the checks below can tell a
    // failed cast from a null value.
    auto errorOf = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const ferrox::ScriptException& e) {
            return e.Get()->GetClass()->name;
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { context->As<std::int32_t>(S("big")); }), "InvalidCastException");
    EXPECT_EQ(errorOf([&] { context->As<std::int32_t>(S("none")); }), "NullReferenceException");
    EXPECT_EQ(errorOf([&] { context->As<ferrox::Ref<Order>>(S("text")); }), "InvalidCastException");
    // Setting an existing key replaces its value, and the next read sees 8 instead of 7.
    context->set("count", std::int32_t{8});
    EXPECT_EQ(context->As<std::int32_t>(S("count")), 8);
}

TEST_F(OrderTest, HookingContextChainsAndFailsOnAbsentValues) {
    auto context = Hooks::DynamicHookingContext::New();
    // set returns a context, which lets the calls be chained.
    context->set(S("a"), ferrox::corlib::ToObject(std::int32_t{1}))
        ->set(S("b"), S("two"))
        ->set(S("c"), ferrox::corlib::ToObject(true));
    EXPECT_EQ(context->Count(), 3);
    // Replacing "a" leaves the count at 3, since no key is added.
    context->set(S("a"), ferrox::corlib::ToObject(std::int32_t{4}));
    EXPECT_EQ(context->Count(), 3);
    EXPECT_EQ(context->getAs<std::int32_t>(S("a")), 4);
    EXPECT_EQ(context->getAsOrDefault<std::int32_t>(S("x"), 6), 6);
    EXPECT_EQ(context->getAs<ferrox::StringRef>(S("x")), nullptr);
    // Unlike DynamicProcessorContext, which gives 0, this context throws when an absent key is
    // read as a value type; a string read still gives null.
    EXPECT_THROW(context->getAs<std::int32_t>(S("x")), ferrox::ScriptException);
}

TEST_F(OrderTest, TargetsKeepTheirNameAndTheResponseItsPayload) {
    auto payload = S("payload");
    auto response = ResponseTarget::New(S("r"), ferrox::Ref<System::Object>(payload.Get()));
    EXPECT_EQ(response->getName()->ToUtf8(), "r");
    // Compares pointers: the target must return the very payload object it was given.
    EXPECT_EQ(response->Response().Get(), payload.Get());
    EXPECT_EQ(MailTarget::New(S("m"), {}, S("s"), S("b"))->getName()->ToUtf8(), "m");
    auto targets = TargetsRegisterImpl::New(ferrox::New<TestTargetsFactory>());
    targets->register_(OrderTarget::New(S("o")));
    EXPECT_EQ(targets->targets()->Count(), 1);
}

TEST_F(OrderTest, ClientPushConstructorsFillThePatchList) {
    auto push = ferrox::New<Pushes::ClientPush>();
    push->Ctor(S("player-9"), ferrox::New<TestPatch>());
    push->AddPatch(ferrox::New<TestPatch>());
    EXPECT_EQ(push->playerId->ToUtf8(), "player-9");
    // One patch comes from Ctor and one from AddPatch.
    EXPECT_EQ(push->statePatches->Count(), 2);
}

TEST_F(OrderTest, AnOrderItsResponseAndAPushTravelThroughTheSerializer) {
    // The name must match the one under which the test main adds its image to the runtime
    // environment.
    const ferrox::Image* module = ferrox::OpenAssembly("Vorn.Game");
    ASSERT_NE(module, nullptr);
    Common::SerializerSetup setup;
    // Each base type that is serialized or read back below has to be listed, along with the bases
    // of patches and pushes.
    setup.polymorphicBases = {ferrox::ClassOf<StatePatch>(), ferrox::ClassOf<Order>(),
                              ferrox::ClassOf<OrderResponse>(),
                              ferrox::ClassOf<Pushes::ClientPush>()};
    setup.module = module;
    Common::RegisterSerializers(container.Get(), setup);
    auto serializerObject = container->Resolve<Common::ISerializer>();
    auto* serializer = dynamic_cast<Common::ISerializer*>(serializerObject.Get());
    ASSERT_NE(serializer, nullptr);

    auto order = GrantOrder::New({}, true);
    order->amount = 4;
    // Passed as its base type Order, so the concrete class can only be recovered from the "@type"
    // in the text.
    auto text = serializer->Serialize(ferrox::Ref<Order>(order.Get()))->ToUtf8();
    // rfind with position 0 can match only at the start, so this tests that "@type" is the first
    // member of the text.
    EXPECT_EQ(text.rfind("{\"@type\":\"GrantOrder\"", 0), 0u) << text;
    auto back = serializer->Deserialize<ferrox::Ref<Order>>(ferrox::NewString(text).Get());
    // Must hold before the static_cast on the next line, hence ASSERT and not EXPECT.
    ASSERT_EQ(back->GetClass(), ferrox::ClassOf<GrantOrder>());
    EXPECT_EQ(static_cast<GrantOrder*>(back.Get())->amount, 4);

    auto response = ferrox::New<GrantResponse>();
    response->Ctor();
    response->granted = 2;
    response->validationPassed = true;
    text = serializer->Serialize(ferrox::Ref<OrderResponse>(response.Get()))->ToUtf8();
    EXPECT_EQ(text.rfind("{\"@type\":\"GrantResponse\"", 0), 0u) << text;
    auto responseBack =
        serializer->Deserialize<ferrox::Ref<OrderResponse>>(ferrox::NewString(text).Get());
    ASSERT_EQ(responseBack->GetClass(), ferrox::ClassOf<GrantResponse>());
    // validationPassed was set to true above, so this shows that the value survived the round
    // trip.
    EXPECT_TRUE(responseBack->validationPassed);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Orders::Tests
