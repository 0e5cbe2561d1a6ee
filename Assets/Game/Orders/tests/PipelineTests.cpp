// The client's pipeline: the order executor over the client's steps factory hands the local
// rules to the order, runs orders with empty or no steps, refuses steps of the server only with
// "Unsupported step: " and the manifest's simple name, and builds no targets.
#include "OrdersTestSupport.h"
#include "TestOrders.h"

#include "ClientKit/Orders/OrderExecutor.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace {

using ClientKit::Orders::OrderExecutorImpl;
using ClientKit::Orders::PipelineBuilderImpl;
using ClientKit::Orders::PipelineFactory;
using Model::Enums::Resource;
using Model::Orders::DirectiveResponse;

struct Client {
    World world;
    ferrox::Ref<PipelineStepsFactoryImpl> steps;
    ferrox::Ref<OrderExecutorImpl> executor;
    Client() {
        steps =
            PipelineStepsFactoryImpl::New({}, world.reference.Get(), world.rules, S("player-42"));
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
    client.executor->Execute(order);
    EXPECT_EQ(U(order->Seen().playerId), "player-42");
    EXPECT_EQ(order->Seen().player.Get(), client.world.rules.Get());
    EXPECT_EQ(order->Seen().reference,
              static_cast<ClientKit::Reference::IReference*>(client.world.reference.Get()));
    auto result = order->Result<DirectiveResponse>();
    // The live resource table of the local state: later changes show in the result.
    EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
    EXPECT_EQ(result->resources->get_Item(Resource::Money), 125);
    client.world.rules->GainResource(Resource::Money, 5, {});
    EXPECT_EQ(result->resources->get_Item(Resource::Money), 130);
    EXPECT_FALSE(result->validationPassed);
}

TEST_F(PipelineTest, EmptyStepsAndNoStepsLeaveTheStatesEmpty) {
    struct Case {
        const char* name;
        std::vector<const ferrox::Class*> manifests;
    };
    const Case cases[] = {
        {"player state step", {ferrox::ClassOf<::PlayerStateManifest>()}},
        {"my alliance step", {ferrox::ClassOf<::MyAllianceStateManifest>()}},
        {"no step at all", {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client;
        auto order = ProbePlayerOrder::New(c.manifests);
        client.executor->Execute(order);
        EXPECT_TRUE(order->executed);
        EXPECT_FALSE(order->playerSeenAtExecute);
        EXPECT_FALSE(order->Seen().playerId);
    }
}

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
        EXPECT_EQ(MessageOf([&] { client.executor->Execute(order); }),
                  "Exception: Unsupported step: " + manifest->name);
        EXPECT_FALSE(order->executed);
        EXPECT_FALSE(order->response); // nothing of the order ran
    }
    EXPECT_EQ(UnsupportedStepMessage(ferrox::ClassOf<::MatchmakerManifest>()),
              "Unsupported step: MatchmakerManifest");
}

TEST_F(PipelineTest, TargetsAndFlaggedStepsAreNotImplemented) {
    Client client;
    const std::string expected = "NotImplementedException: The method doesn't implemented";
    auto noArgs = ClientKit::Orders::ParametersCallback::Static(
        [](ferrox::Ref<ClientKit::Orders::Parameters>) {});
    auto noContext = ClientKit::Orders::ContextCallback::Static(
        [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>) {});
    EXPECT_EQ(MessageOf([&] {
                  ferrox::New<TargetsFactoryImpl>()->construct<::ResponseManifest>(noArgs);
              }),
              expected);
    EXPECT_EQ(MessageOf([&] {
                  client.steps->construct<::RequesterStateManifest>(
                      noArgs, noContext, Plexa::Flags<ClientKit::Orders::AccessMode>());
              }),
              expected);
    // The player order's targets cannot be built on the client either.
    auto order = ProbePlayerOrder::New();
    auto targets = ClientKit::Orders::TargetsRegisterImpl::New(ferrox::New<TargetsFactoryImpl>());
    EXPECT_EQ(MessageOf([&] {
                  order->onRegisterTargets(ferrox::ObjectRef(targets.Get()),
                                           ferrox::New<TargetsFactoryImpl>());
              }),
              expected);
}

TEST_F(PipelineTest, RequesterStepHandsExactlyTheThreeKeys) {
    Client client;
    ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> seen;
    static ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>* sink;
    sink = &seen;
    auto step = RequesterStep::New(
        S("ignored"),
        ClientKit::Orders::ContextCallback::Static(
            [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext> c) { *sink = c; }),
        S("p-1"), client.world.rules);
    step->Execute();
    ASSERT_TRUE(seen);
    EXPECT_EQ(U(::RequesterStateManifest::Context::GetPlayerId(seen)), "p-1");
    EXPECT_EQ(::RequesterStateManifest::Context::GetRules(seen).Get(), client.world.rules.Get());
    EXPECT_NE(::RequesterStateManifest::Context::GetReference(seen), nullptr);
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
    ASSERT_TRUE(matchmaker->opponents);
    EXPECT_EQ(matchmaker->opponents->Count(), 0);
    EXPECT_TRUE(ferrox::IsInstanceOf(matchmaker.Get(),
                                     ferrox::ClassOf<ClientKit::Orders::ExecutionContext>()));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Orders::Tests
