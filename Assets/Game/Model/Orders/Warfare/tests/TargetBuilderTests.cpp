// The leaderboard target builders of the warfare order base: manifests, parameters in the
// order put, deltas widened to long, scores kept whole; a refused order registers only its
// response.
#include "WarfareOrdersTestSupport.h"

#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {

// Registers the four builders' targets after its own steps (the requester only).
class BuilderProbeOrder final : public WarfareOrder {
    FERROX_CLASS(BuilderProbeOrder, WarfareOrder)
public:
    BuilderProbeOrder() = default;
    // Picks the answer of Validate and must be set before the order is run: false lets the
    // builders run, true leaves the response alone in the targets.
    bool refuse = false;
    // Both callbacks do nothing: the step gives the order a pipeline to run, and the targets under
    // test come from onRegisterTargets alone.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override {
        AsPipeline(builder).register_(factory->construct<::RequesterStateManifest>(
            ClientKit::Orders::ParametersCallback::Static(
                [](ferrox::Ref<ClientKit::Orders::Parameters>) {}),
            ClientKit::Orders::ContextCallback::Static(
                [](ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>) {})));
    }
    bool Validate() override {
        return Answer(refuse ? ValidationResult::InvalidArgs : ValidationResult::Passed);
    }
    // The four builder calls depend on Passed(), while the response is registered outside that
    // branch and last. A refused order therefore still answers, and a passed one yields four
    // leaderboard targets followed by the response. The test compares this exact order, so moving
    // a call means changing the expected lists too.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override {
        TargetsRegister& targets = AsTargets(targetsRegister);
        if (Passed()) {
            ApplyDeltaToPlayersLeaderboardEntry(S("abcWarPoints"), S("p1"), -5, targets, *factory);
            ApplyDeltaToGroupLeaderboardEntry(S("aw_s1_bronze"), S("p1"), S("abc"), 7, targets,
                                              *factory);
            // 2147483648 is 2^31, one more than a signed 32-bit integer can hold, so a builder
            // that narrowed the score would not give it back whole.
            AddGroupLeaderboardEntry(S("aw_s1_silver"), S("p1"), S("abc"), 2147483648LL, targets,
                                     *factory);
            RemoveGroupLeaderboardEntry(S("aw_s0_gold"), S("p1"), S("abc"), targets, *factory);
        }
        RegisterResponse(targets, *factory);
    }
};

FERROX_DESCRIBE(BuilderProbeOrder) {}

namespace {

// "key=value" for every key of the manifest's parameters that the target holds.
std::string Put(const HostRun& run, std::size_t target) {
    std::string text;
    // The text follows the order of this list, whatever order the parameters hold. A key added to
    // a builder stays unseen by the test until it is listed here too.
    for (const char* key : {"leaderboard", "delta", "score", "playerId", "groupId"}) {
        const std::string value = Param(run, target, key);
        // Absent keys are left out, but a key that holds null shows as "<null>", so the two cases
        // give different texts.
        if (value != "<absent>")
            text += std::string(key) + "=" + value + ";";
    }
    return text;
}

TEST_F(WarfareOrdersTest, LeaderboardTargetBuildersPutTheirParameters) {
    WarHost h;
    auto order = ferrox::New<BuilderProbeOrder>();
    order->Ctor();
    HostRun run = h.Run(order);
    ASSERT_EQ(TargetNames(run),
              (std::vector<std::string>{"ApplyDeltaToLeaderboardEntryManifest",
                                        "ApplyDeltaToLeaderboardEntryManifest",
                                        "SetLeaderboardEntryManifest",
                                        "RemoveLeaderboardEntryManifest", "ResponseManifest"}));
    // The player builder gets no group, so the text ends at playerId; a groupId put by mistake
    // would show up here.
    EXPECT_EQ(Put(run, 0), "leaderboard=abcWarPoints;delta=-5;playerId=p1;");
    EXPECT_EQ(Put(run, 1), "leaderboard=aw_s1_bronze;delta=7;playerId=p1;groupId=abc;");
    EXPECT_EQ(Put(run, 2), "leaderboard=aw_s1_silver;score=2147483648;playerId=p1;groupId=abc;");
    EXPECT_EQ(Put(run, 3), "leaderboard=aw_s0_gold;playerId=p1;groupId=abc;");
    // Deltas travel as longs.
    EXPECT_EQ(run.targets[0].parameters->getAs<std::int64_t>(S("delta")), -5);
    // In Put's texts an int and a long of the same value look alike, hence these typed 64-bit
    // reads next to the text comparison.
    EXPECT_EQ(run.targets[2].parameters->getAs<std::int64_t>(S("score")), 2147483648LL);
    EXPECT_EQ(
        run.targets[1].type,
        "com.vorn.tarnwick.game.orders.leaderboards.targets.ApplyDeltaToLeaderboardEntryTarget");

    // The same order with only the flag changed: Passed() is false, the builders are skipped and
    // one target remains of the five.
    auto refused = ferrox::New<BuilderProbeOrder>();
    refused->Ctor();
    refused->refuse = true;
    EXPECT_EQ(TargetNames(h.Run(refused)), std::vector<std::string>{"ResponseManifest"});
}

// Every order of one result type makes its result with one shared factory, and each result type
// has its own.
template <class O> ClientKit::Orders::ResponseFactory* FactoryOfNew() {
    // The order's reference ends with this function, so the caller gets a bare address. The test
    // below compares it with others and does not dereference it.
    auto order = ferrox::New<O>();
    order->Ctor();
    return order->_responseFactory.Get();
}

TEST_F(WarfareOrdersTest, OrdersOfOneResultTypeShareTheirResultFactory) {
    ClientKit::Orders::ResponseFactory* const factories[] = {
        FactoryOfNew<BuilderProbeOrder>(), FactoryOfNew<SyncWarfareOrder>(),
        FactoryOfNew<GetBastionSlotsOrder>(), FactoryOfNew<PacketHitSoldierOrder>()};
    // A second, separate order of each type must give the address found in the first round; a
    // factory made per order would fail here.
    EXPECT_EQ(FactoryOfNew<BuilderProbeOrder>(), factories[0]);
    EXPECT_EQ(FactoryOfNew<SyncWarfareOrder>(), factories[1]);
    EXPECT_EQ(FactoryOfNew<GetBastionSlotsOrder>(), factories[2]);
    EXPECT_EQ(FactoryOfNew<PacketHitSoldierOrder>(), factories[3]);
    // Starting j at i + 1 compares each pair once and no factory with itself: four factories give
    // six pairs, from (0, 1) to (2, 3).
    for (std::size_t i = 0; i < std::size(factories); ++i)
        for (std::size_t j = i + 1; j < std::size(factories); ++j)
            EXPECT_NE(factories[i], factories[j]) << i << " " << j;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests

// RegisterWarfareOrdersTestClasses calls this through a declaration written by hand in its own
// source file, so a change of signature has to be made in both places or the link fails.
void RegisterWarfareOrdersProbeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<
        Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests::TARNWICK_TEST_UNIT::BuilderProbeOrder>(
        image, "Vorn.Tarnwick.Game.Model.Orders.Warfare.Tests");
}
