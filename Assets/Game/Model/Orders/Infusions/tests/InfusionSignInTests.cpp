// The client's own run of a boss creation through the registered pipeline: the order executor
// (and its steps factory) may be made before the player signs in; a creation for the player who
// signed in afterwards still passes on the client and makes his personal boss.
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Orders/PipelineRegistration.h"
#include "Game/Rules/State/PlayState.h"
#include "InfusionOrdersTestSupport.h"
#include "InfusionSignInPort.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::OrderExecutor;
using Terms::ValidationResult;

// A whole client for one case: its own world, port and container. The container's factories read a
// static list shared by all instances, so only one client may be alive at a time; the table test
// keeps to this by building its client inside the loop body.
struct SignInClient {
    AllianceWorld world{BossOrderRecords(), Model::Infusions::Tests::kBossTuning};
    ferrox::Ref<SigningInPort> port = ferrox::New<SigningInPort>();
    ferrox::Ref<DI::Container> container = DI::Container::New();

    SignInClient() {
        // The positions matter: the factories below capture nothing and fetch the port, the rules
        // and the reference data as slots 0, 1 and 2.
        Objects() = {ferrox::ObjectRef(port.Get()), ferrox::ObjectRef(world.player.rules.Get()),
                     ferrox::ObjectRef(world.player.reference.Get())};
        container->Register<ClientKit::VornOn::IVornOnPort>(
            [](ferrox::Ref<DI::Container>) { return Objects()[0]; });
        container->Register<Model::Rules::IPlayInfo>(
            [](ferrox::Ref<DI::Container>) { return Objects()[1]; });
        container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return Objects()[2]; });
        ::Vorn::Tarnwick::Game::Orders::RegisterClientPipelineServices(container.Get());
        ClientKit::Orders::RegisterOrderExecutorServices(container.Get());
    }
    // The static list outlives the client, so it is emptied here; otherwise it would go on holding
    // this client's objects after the case ended.
    ~SignInClient() { Objects().clear(); }

    static std::vector<ferrox::ObjectRef>& Objects() {
        static std::vector<ferrox::ObjectRef> objects;
        return objects;
    }
    // Runs the order as the client runs it: the container's one executor.
    void Run(const ferrox::Ref<ClientKit::Orders::Order>& order) {
        ferrox::Ref<System::Object> executor = container->Resolve<OrderExecutor>();
        dynamic_cast<OrderExecutor*>(executor.Get())->Execute(order);
    }
    // The creation the boss screen asks for: the boss for the port's current player.
    ferrox::Ref<CreateInfusionOrder> Create() {
        // The player id is read from the port at this moment, not when the executor was made, so a
        // later sign-in changes whom the next creation is for.
        ferrox::Ref<CreateInfusionOrder> order = CreateInfusionOrder::New(
            world.Get<Reference::Infusions::InfusionRef>("boss"), port->PlayerInfo()->PlayerId, 0);
        Run(order);
        return order;
    }
    std::int32_t Personal() { return world.player.state->personalInfusions->Count(); }
};

// Each case ends with "player-7" signed in, so the same expectations hold for all three. What
// differs is who was signed in while the first order ran: that same player, nobody, or "player-3".
TEST_F(InfusionOrdersTest, TheClientsCreationPassesForThePlayerWhoSignedInAfterTheFirstOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> signInsBeforeTheFirstOrder;
        std::vector<const char*> signInsAfterIt;
    };
    const Case cases[] = {
        {"signed in before the first order", {"player-7"}, {}},
        {"signed in after the first order", {}, {"player-7"}},
        {"signed in again as another player", {"player-3"}, {"player-7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInClient client;
        for (const char* id : c.signInsBeforeTheFirstOrder)
            client.port->SignIn(S(id));
        client.Run(ClearActiveInfusionsOrder::New()); // the steps factory is made here
        for (const char* id : c.signInsAfterIt)
            client.port->SignIn(S(id));
        ferrox::Ref<CreateInfusionOrder> order = client.Create();
        EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, ValidationResult::Passed);
        // The count is asserted before the lookup, and the boss before its playerId is read, so a
        // refused creation fails the case without dereferencing null.
        ASSERT_EQ(client.Personal(), 1);
        ferrox::Ref<SI::InfusionState> boss =
            client.world.player.rules->GetPersonalActiveInfusionByRef(
                client.world.Get<Reference::Infusions::InfusionRef>("boss").Get());
        ASSERT_TRUE(boss);
        EXPECT_EQ(U(boss->playerId), "player-7");
    }
}

// The counterpart of the test above: a late sign-in must not switch the player check off. With
// "player-7" signed in, an order naming "player-3" has to end as InvalidArgs and leave no personal
// boss behind.
TEST_F(InfusionOrdersTest, TheClientsCreationForAnotherPlayerIsStillRefused) {
    SignInClient client;
    client.Run(ClearActiveInfusionsOrder::New());
    client.port->SignIn(S("player-7"));
    // Built by hand because Create would take the id from the port and could not name another
    // player.
    ferrox::Ref<CreateInfusionOrder> order = CreateInfusionOrder::New(
        client.world.Get<Reference::Infusions::InfusionRef>("boss"), S("player-3"), 0);
    client.Run(order);
    EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, ValidationResult::InvalidArgs);
    EXPECT_EQ(client.Personal(), 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
