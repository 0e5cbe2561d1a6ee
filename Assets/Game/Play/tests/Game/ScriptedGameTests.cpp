// The scripted game, online over the loopback peer (whose game server runs the orders on the
// order host) and offline: log in, load the state, train an agent (the local prediction equals
// the server's state after the reply), join an alliance.
#include "GameWorld.h"

#include "AllianceTestSupport.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>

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

bool Has(const std::vector<Orders::Host::RecordedTarget>& targets, const char* manifest) {
    return std::any_of(targets.begin(), targets.end(),
                       [&](const auto& t) { return t.manifest == manifest; });
}

std::string ValidationOf(const ferrox::Ref<ClientKit::Orders::OrderResponse>& response) {
    auto* validated = dynamic_cast<ValidatedResponse*>(response.Get());
    return validated ? Model::Alliances::Tests::Name(validated->validationResult) : "<none>";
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

TEST_F(ScriptedGame, AnOnlineGameLogsInLoadsTrainsAndJoinsAnAlliance) {
    // The server's copy of the player differs from what the client starts with.
    server->state->resources->set_Item(Resource::Money, 480);
    server->state->nickname = S("Agent Seven");
    server->state->battleRank = 1; // what the alliance asks of a new member
    OpenAlliance();

    // Log in.
    Online();
    EXPECT_EQ(peer->LoggedInPlayer(), kPlayer);

    // Load the state: the server's state replaces the client's.
    ASSERT_NE(ClientState(), ServerState());
    Play(LoadStateOrder::New(), false);
    ASSERT_TRUE(AwaitResponses(1));
    auto* loaded = dynamic_cast<LoadStateOrderResponse*>(responses[0].Get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->playState);
    LoadIntoClient(loaded->playState);
    EXPECT_EQ(client->Res(Resource::Money), 480);
    EXPECT_EQ(ClientState(), ServerState());

    // Train an agent: predicted locally at once, then confirmed by the server.
    Play(Train(1));
    EXPECT_EQ(client->state->agents->get_Item(0)->trainingLevels->Count(), 1);
    ASSERT_TRUE(AwaitResponses(2));
    EXPECT_TRUE(responses[1]->validationPassed);
    EXPECT_EQ(ClientState(), ServerState());

    // Join the alliance: the server validates it and registers the membership.
    auto join = Alliances::AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    Play(join, false);
    ASSERT_TRUE(AwaitResponses(3));
    EXPECT_TRUE(responses[2]->validationPassed) << ValidationOf(responses[2]);
    ASSERT_EQ(gameServer->Runs().size(), 3u);
    const auto& run = gameServer->Runs()[2].run;
    EXPECT_EQ(gameServer->Runs()[2].command, "AllianceJoinOrder");
    EXPECT_TRUE(run.validated);
    EXPECT_TRUE(Has(run.targets, "JoinGroupTargetManifest"));
    EXPECT_TRUE(Has(run.targets, "WriteAllyStateManifest"));
    EXPECT_EQ(failures, 0);
}

TEST_F(ScriptedGame, AnOrderOfAPlayerTheServerDoesNotKnowIsRefused) {
    gameServer->RemovePlayer(kPlayer);
    Online();
    Play(Train(1), false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_FALSE(responses[0]->validationPassed);
    EXPECT_EQ(gameServer->Runs().size(), 1u);
    EXPECT_EQ(server->state->agents->get_Item(0)->trainingLevels->Count(), 2);
}

TEST_F(ScriptedGame, OfflineOrdersRunLocallyAndTheEmulatedAnswersArriveWithoutTheServer) {
    Offline();
    const std::string before = ClientState();
    Play(LoadStateOrder::New());
    Play(Train(1));
    EXPECT_NE(ClientState(), before); // predicted at once
    ASSERT_TRUE(AwaitResponses(2));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(responses[0]->validationPassed);
    EXPECT_TRUE(responses[1]->validationPassed);
    EXPECT_TRUE(gameServer->Runs().empty());
    EXPECT_TRUE(peer->Received().empty());
    // The server's copy is untouched: only the client played.
    EXPECT_EQ(server->state->agents->get_Item(0)->trainingLevels->Count(), 2);
    EXPECT_EQ(client->state->agents->get_Item(0)->trainingLevels->Count(), 1);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
