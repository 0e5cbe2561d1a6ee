// The client's pipeline: the order executor over the client's steps factory hands the local
// rules to the order, runs orders with empty or no steps, refuses steps of the server only with
// "Unsupported step: " and the manifest's simple name, and builds no targets.
#include "OrdersTestSupport.h"
#include "TestOrders.h"

#include "ClientKit/Orders/OrderExecutor.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Orders/PipelineRegistration.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"

#include <functional>
#include <utility>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::OrderExecutorImpl;
using ClientKit::Orders::PipelineBuilderImpl;
using ClientKit::Orders::PipelineFactory;
using Model::Enums::Resource;
using Model::Orders::DirectiveResponse;

// One client set up for a single test or case. The world is declared first because the constructor
// reads it while it builds the steps, and members are made in the order they are declared. The
// money checks below all count from a world that starts with 100.
struct Client {
    World world;
    ferrox::Ref<PipelineStepsFactoryImpl> steps;
    ferrox::Ref<OrderExecutorImpl> executor;
    Client() {
        steps =
            PipelineStepsFactoryImpl::New({}, world.reference.Get(), world.rules, S("player-42"));
        // The same steps factory is used twice: each pipeline builder is made over it, and the
        // executor also takes it directly. The builder function makes a new builder at every call,
        // so one order's steps do not collect in the next order's builder.
        executor = OrderExecutorImpl::New(
            PipelineFactory::Bind(steps,
                                  [](PipelineStepsFactoryImpl* factory) {
                                      return ferrox::Ref<System::Object>(
                                          PipelineBuilderImpl::New(
                                              ferrox::Ref<PipelineStepsFactoryImpl>(factory))
                                              .Get());
                                  }),
            {}, steps, ferrox::New<TargetsFactoryImpl>());
    }
};

class PipelineTest : public OrdersTest {};

TEST_F(PipelineTest, DirectiveOrderRunsOnTheLocalRules) {
    Client client;
    auto order = ProbeDirectiveOrder::New(25, nullptr);
    // The order grants 25 money before the base Execute makes its response, so the table reads 100
    // + 25 = 125 below.
    client.executor->Execute(order);
    EXPECT_EQ(U(order->Seen().playerId), "player-42");
    // Compared by address: the order has to work on the client's own rules object, and an equal
    // copy would fail here.
    EXPECT_EQ(order->Seen().player.Get(), client.world.rules.Get());
    EXPECT_EQ(order->Seen().reference,
              static_cast<ClientKit::Reference::IReference*>(client.world.reference.Get()));
    auto result = order->Result<DirectiveResponse>();
    // The live resource table of the local state: later changes show in the result.
    EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
    EXPECT_EQ(result->resources->get_Item(Resource::Money), 125);
    // This gain comes after the order has finished. The result holds the state's table itself and
    // not a snapshot, so the value read through it goes from 125 to 130.
    client.world.rules->GainResource(Resource::Money, 5, {});
    EXPECT_EQ(result->resources->get_Item(Resource::Money), 130);
    EXPECT_FALSE(result->validationPassed);
}

// The two named steps are accepted but hand the order nothing, so all three cases must end alike:
// the order runs, sees no player and keeps a null player id.
TEST_F(PipelineTest, EmptyStepsAndNoStepsLeaveTheStatesEmpty) {
    struct Case {
        const char* name;
        std::vector<const ferrox::Class*> manifests;
    };
    // The last case holds one null manifest and not an empty list, since the probe order takes an
    // empty list as the wish for its own pipeline, which would hand it a player.
    const Case cases[] = {
        {"player state step", {ferrox::ClassOf<::PlayerStateManifest>()}},
        {"my alliance step", {ferrox::ClassOf<::MyAllianceStateManifest>()}},
        {"no step at all", {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client per case, so nothing handed over in one case can reach the next.
        Client client;
        auto order = ProbePlayerOrder::New(c.manifests);
        client.executor->Execute(order);
        EXPECT_TRUE(order->executed);
        EXPECT_FALSE(order->playerSeenAtExecute);
        EXPECT_FALSE(order->Seen().playerId);
    }
}

// A refused step must stop the whole order: the exception leaves the executor before the order's
// Execute is reached, so neither the executed flag nor a response is set.
TEST_F(PipelineTest, StepsOfTheServerOnlyAreRefused) {
    const ferrox::Class* manifests[] = {
        ferrox::ClassOf<::MatchmakerManifest>(),
        ferrox::ClassOf<::AllianceStateManifest>(),
        ferrox::ClassOf<::ResponseManifest>(),
    };
    for (const ferrox::Class* manifest : manifests) {
        SCOPED_TRACE(manifest->name);
        Client client;
        auto order = ProbePlayerOrder::New({manifest});
        // MessageOf gives the exception's class name, a colon and the message, so the matchmaker
        // case reads "Exception: Unsupported step: MatchmakerManifest".
        EXPECT_EQ(MessageOf([&] { client.executor->Execute(order); }),
                  "Exception: Unsupported step: " + manifest->name);
        EXPECT_FALSE(order->executed);
        EXPECT_FALSE(order->response); // nothing of the order ran
    }
    // The loop builds its expected text from the manifest's own name and would not notice if that
    // name were wrong; this check spells the name out.
    EXPECT_EQ(UnsupportedStepMessage(ferrox::ClassOf<::MatchmakerManifest>()),
              "Unsupported step: MatchmakerManifest");
}

TEST_F(PipelineTest, TargetsAndFlaggedStepsAreNotImplemented) {
    Client client;
    const std::string expected = "NotImplementedException: The method doesn't implemented";
    // Callbacks that do nothing; they only fill the parameter lists, as the calls below are
    // expected to throw.
    auto noArgs = ClientKit::Orders::ParametersCallback::Static(
        [](ferrox::Ref<ClientKit::Orders::Parameters>) {});
    auto noContext = ClientKit::Orders::ContextCallback::Static(
        [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>) {});
    EXPECT_EQ(MessageOf([&] {
                  ferrox::New<TargetsFactoryImpl>()->construct<::ResponseManifest>(noArgs);
              }),
              expected);
    // The flags argument picks the overload that throws, even with no flag set and for the
    // requester's manifest.
    EXPECT_EQ(MessageOf([&] {
                  client.steps->construct<::RequesterStateManifest>(
                      noArgs, noContext, Plexa::Flags<ClientKit::Orders::AccessMode>());
              }),
              expected);
    // The player order's targets cannot be built on the client either.
    auto order = ProbePlayerOrder::New();
    auto targets = ClientKit::Orders::TargetsRegisterImpl::New(ferrox::New<TargetsFactoryImpl>());
    // Calls the order directly, without the executor, so the exception can only come from
    // registering targets.
    EXPECT_EQ(MessageOf([&] {
                  order->onRegisterTargets(ferrox::ObjectRef(targets.Get()),
                                           ferrox::New<TargetsFactoryImpl>());
              }),
              expected);
}

TEST_F(PipelineTest, RequesterStepHandsExactlyTheThreeKeys) {
    Client client;
    ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> seen;
    // The callback below captures nothing, so it reaches the local through this static pointer.
    // The pointer is set again on each run and is good only while this test is running, which is
    // why the step is executed before the test returns.
    static ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>* sink;
    sink = &seen;
    auto step = RequesterStep::New(
        S("ignored"),
        ClientKit::Orders::ContextCallback::Static(
            [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> c) { *sink = c; }),
        S("p-1"), client.world.rules);
    step->Execute();
    // Stops the test when the callback was not called, because the getters below need a context to
    // read.
    ASSERT_TRUE(seen);
    EXPECT_EQ(U(::RequesterStateManifest::Context::GetPlayerId(seen)), "p-1");
    EXPECT_EQ(::RequesterStateManifest::Context::GetRules(seen).Get(), client.world.rules.Get());
    // The test passes the step a name, a callback, a player id and the rules, but no reference, so
    // a reference found here was supplied by the step itself.
    EXPECT_NE(::RequesterStateManifest::Context::GetReference(seen), nullptr);
    // Looks the values up by their plain key names as well, which ties the manifest's typed
    // getters to the strings the context is filled with.
    EXPECT_TRUE(seen->contains(S("reference")) && seen->contains(S("rules")) &&
                seen->contains(S("playerId")));
}

TEST_F(PipelineTest, MatchmakingRecordsAndContexts) {
    auto attempt = MatchmakingSearchAttempt::New(80, 120, 5);
    EXPECT_EQ(attempt->minScore, 80);
    EXPECT_EQ(attempt->maxScore, 120);
    EXPECT_EQ(attempt->count, 5);
    auto score = MatchmakingTableScore::New(42, S("timeslot_debug"));
    EXPECT_EQ(score->score, 42);
    EXPECT_EQ(U(score->tableId), "timeslot_debug");
    auto matchmaker = MatchmakerProcessorContext::New();
    // A new context already owns an empty list of opponents, so code that fills it need not create
    // one. The assertion guards the Count call in the next line.
    ASSERT_TRUE(matchmaker->opponents);
    EXPECT_EQ(matchmaker->opponents->Count(), 0);
    EXPECT_TRUE(ferrox::IsInstanceOf(matchmaker.Get(),
                                     ferrox::ClassOf<ClientKit::Orders::ExecutionContext>()));
}

TEST_F(PipelineTest, RegisteredPipelineRunsOrdersForTheSignedInPlayer) {
    World world;
    auto port = ferrox::New<TestPort>();
    port->playerId = S("backend-7");
    // The registration callbacks capture nothing and so read these statics. They must be filled
    // before the first Resolve, and they keep the objects alive until they are cleared at the end
    // of the test.
    static ferrox::ObjectRef g_Port, g_Rules, g_Reference;
    g_Port = ferrox::ObjectRef(port.Get());
    g_Rules = ferrox::ObjectRef(world.rules.Get());
    g_Reference = ferrox::ObjectRef(world.reference.Get());
    auto container = DI::Container::New();
    container->Register<ClientKit::VornOn::IVornOnPort>(
        [](ferrox::Ref<DI::Container>) { return g_Port; });
    container->Register<Model::Rules::IPlayInfo>(
        [](ferrox::Ref<DI::Container>) { return g_Rules; });
    container->Register<ClientKit::Reference::IReference>(
        [](ferrox::Ref<DI::Container>) { return g_Reference; });
    // The pipeline's services and the executor's are registered apart; both are needed before the
    // executor is resolved.
    RegisterClientPipelineServices(container.Get());
    ClientKit::Orders::RegisterOrderExecutorServices(container.Get());

    ferrox::Ref<System::Object> executor = container->Resolve<ClientKit::Orders::OrderExecutor>();
    auto order = ProbeDirectiveOrder::New(3, nullptr);
    dynamic_cast<ClientKit::Orders::OrderExecutor*>(executor.Get())->Execute(order);
    EXPECT_EQ(U(order->Seen().playerId), "backend-7");
    EXPECT_EQ(order->Seen().player.Get(), world.rules.Get());
    // 100 at the start plus the 3 granted by the order.
    EXPECT_EQ(world.Res(Resource::Money), 103);
    // The steps factory is made once and takes a new player at a sign-in only (this port raises
    // none; the boss orders' tests sign in after the first order): a player changed without one
    // is not seen.
    port->playerId = S("backend-8");
    // Grants 0, since only the player id matters for this order.
    auto next = ProbeDirectiveOrder::New(0, nullptr);
    dynamic_cast<ClientKit::Orders::OrderExecutor*>(executor.Get())->Execute(next);
    EXPECT_EQ(U(next->Seen().playerId), "backend-7");
    // The requester step factory reads the port when it is called.
    ferrox::Ref<RequesterStepFactory> stepFactory = container->Resolve<RequesterStepFactory>();
    // Static for the same reason as the objects above: the callback has no captures. It is cleared
    // after the checks so that the context does not outlive the test.
    static ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> seen;
    stepFactory
        ->Invoke(S("step"),
                 ClientKit::Orders::ContextCallback::Static(
                     [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> c) { seen = c; }))
        ->Execute();
    EXPECT_EQ(U(::RequesterStateManifest::Context::GetPlayerId(seen)), "backend-8");
    EXPECT_EQ(::RequesterStateManifest::Context::GetRules(seen).Get(), world.rules.Get());
    seen = nullptr;
    // Every registration of the executor and its pipeline is one object for the container and
    // its children.
    ferrox::Ref<DI::Container> child = container->Child();
    using Resolver = std::function<ferrox::ObjectRef(DI::Container&)>;
    // Each resolver turns its service into a plain object reference, so that services of different
    // types can be compared by identity in one loop. The two function services also need their
    // registered name.
    const std::pair<const char*, Resolver> shared[] = {
        {"OrderExecutor",
         [](DI::Container& c) { return c.Resolve<ClientKit::Orders::OrderExecutor>(); }},
        {"pipeline builder function",
         [](DI::Container& c) {
             return ferrox::ObjectRef(c.Resolve<ClientKit::Orders::PipelineFactory>(
                 S(ClientKit::Orders::kPipelineFactoryName)));
         }},
        {"targets register function",
         [](DI::Container& c) {
             return ferrox::ObjectRef(c.Resolve<ClientKit::Orders::TargetsRegisterFactory>(
                 S(ClientKit::Orders::kTargetsRegisterFactoryName)));
         }},
        {"AbstractPipelineStepsFactory",
         [](DI::Container& c) {
             return c.Resolve<ClientKit::Orders::AbstractPipelineStepsFactory>();
         }},
        {"AbstractTargetsFactory",
         [](DI::Container& c) { return c.Resolve<ClientKit::Orders::AbstractTargetsFactory>(); }},
        {"RequesterStepFactory",
         [](DI::Container& c) { return ferrox::ObjectRef(c.Resolve<RequesterStepFactory>()); }},
    };
    for (const auto& [label, resolve] : shared) {
        SCOPED_TRACE(label);
        ferrox::ObjectRef first = resolve(*container);
        // Without this, a service that resolves to null each time would pass the two comparisons
        // below, as null equals null.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(resolve(*container), first);
        EXPECT_EQ(resolve(*child), first);
    }
    // Releases the port, rules and reference; as statics they would otherwise hold this test's
    // objects until the program ends.
    g_Port = g_Rules = g_Reference = nullptr;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
