// The scripted game, online over the loopback peer (whose game server runs the orders on the
// order host) and offline: log in, load the state, train an agent (the local prediction equals
// the server's state after the reply), join an alliance.
#include "GameWorld.h"

#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

using Model::Enums::Resource;
using namespace Model::Orders;

ferrox::Ref<TrainAgentOrder> Train(std::int32_t passport) {
    auto order = TrainAgentOrder::New();
    order->args->agentId = passport;
    order->args->initialTrainingLevel = 1;
    return order;
}

class ScriptedGame : public GameWorld {};

TEST_F(ScriptedGame, OnlineTheServerRunsTheOrderAndTheLocalPredictionMatchesIt) {
    Online();
    EXPECT_EQ(peer->LoggedInPlayer(), kPlayer);
    const std::string before = ClientState();
    ASSERT_EQ(before, ServerState());

    auto command = Play(Train(1));
    ASSERT_TRUE(AwaitResponses(1));
    ASSERT_EQ(failures, 0);
    ASSERT_EQ(gameServer->Runs().size(), 1u);
    EXPECT_EQ(gameServer->Runs()[0].command, "TrainAgentOrder");
    EXPECT_EQ(gameServer->Runs()[0].playerId, kPlayer);
    EXPECT_TRUE(gameServer->Runs()[0].run.validated);
    EXPECT_TRUE(responses[0]->validationPassed);
    EXPECT_NE(ClientState(), before);
    EXPECT_EQ(ClientState(), ServerState());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
