// The scripted game through the order facade and the system operations, online over the
// loopback peer (whose game server runs the orders on the order host) and offline: log in, load
// the state, train an agent (the local prediction equals the server's state after the reply),
// join an alliance.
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

// What the system operations' callbacks delivered.
struct Delivered {
    int authenticated = 0;
    std::vector<ferrox::Ref<LoadStateOrderResponse>> states;
    std::vector<ferrox::ExceptionRef> refused;
};
Delivered g_Delivered;

ferrox::Ref<AuthenticatedHandler> OnAuthenticated() {
    return AuthenticatedHandler::Static([] { ++g_Delivered.authenticated; });
}
ferrox::Ref<LoadStateHandler> OnLoaded() {
    return LoadStateHandler::Static(
        [](ferrox::Ref<LoadStateOrderResponse> r) { g_Delivered.states.push_back(std::move(r)); });
}
ferrox::Ref<ReplyFailHandler> OnRefused() {
    return ReplyFailHandler::Static(
        [](ferrox::ExceptionRef e) { g_Delivered.refused.push_back(std::move(e)); });
}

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

std::int32_t TrainingCopies(World& side) {
    return side.state->agents->get_Item(0)->trainingLevels->Count();
}

class ScriptedGame : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        g_Delivered = {};
    }
    void TearDown() override {
        g_Delivered = {};
        GameWorld::TearDown();
    }
};

TEST_F(ScriptedGame, AnOnlineGameLogsInLoadsTrainsAndJoinsAnAlliance) {
    // The server's copy of the player differs from what the client starts with.
    server->state->resources->set_Item(Resource::Money, 480);
    server->state->nickname = S("Agent Seven");
    server->state->battleRank = 1; // what the alliance asks of a new member
    OpenAlliance();

    // Log in: the port authenticates against the peer; the login wait answers at once.
    Online();
    EXPECT_EQ(peer->LoggedInPlayer(), kPlayer);
    system->VornOnAuthenticate(OnAuthenticated());
    ASSERT_TRUE(Pump([] { return g_Delivered.authenticated == 1; }));

    // Load the state: the server's state replaces the client's.
    ASSERT_NE(ClientState(), ServerState());
    system->LoadPlayState(OnLoaded(), OnRefused());
    ASSERT_TRUE(Pump([] { return !g_Delivered.states.empty(); }));
    ASSERT_TRUE(g_Delivered.states[0]->playState);
    LoadIntoClient(g_Delivered.states[0]->playState);
    EXPECT_EQ(client->Res(Resource::Money), 480);
    EXPECT_EQ(ClientState(), ServerState());

    // Train an agent through the facade: predicted locally at once, confirmed by the server,
    // whose reply re-synchronises the resources.
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1);
    EXPECT_EQ(TrainingCopies(*server), 2);
    ASSERT_TRUE(AwaitQueue());
    ASSERT_EQ(gameServer->Runs().size(), 2u);
    EXPECT_EQ(gameServer->Runs()[1].command, "TrainAgentOrder");
    EXPECT_EQ(gameServer->Runs()[1].playerId, kPlayer);
    EXPECT_TRUE(gameServer->Runs()[1].run.validated);
    EXPECT_EQ(TrainingCopies(*server), 1);
    EXPECT_EQ(ClientState(), ServerState());

    // Join the alliance (the facade has no join action: the order command the alliance screens
    // send): the server validates it and registers the membership.
    auto join = Alliances::AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    Play(join, false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_TRUE(responses[0]->validationPassed) << ValidationOf(responses[0]);
    ASSERT_EQ(gameServer->Runs().size(), 3u);
    const auto& run = gameServer->Runs()[2].run;
    EXPECT_EQ(gameServer->Runs()[2].command, "AllianceJoinOrder");
    EXPECT_TRUE(run.validated);
    EXPECT_TRUE(Has(run.targets, "JoinGroupTargetManifest"));
    EXPECT_TRUE(Has(run.targets, "WriteAllyStateManifest"));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(g_Delivered.refused.empty());
}

TEST_F(ScriptedGame, TheServerRefusesWhatItsCopyOfThePlayerCannotDo) {
    // The client believes it can train "cheap"; the server's copy holds one copy only.
    server->state->agents->get_Item(0)->trainingLevels->RemoveAt(1);
    OpenAlliance(); // asks battle rank 0: the client's state is ranked 0, so this passes...
    alliance->GetState()->playerBattleRankRequired = 3; // ...until the alliance raises it
    Online();
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1); // predicted
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(TrainingCopies(*server), 1); // nothing to train with on the server
    EXPECT_NE(ClientState(), ServerState());

    auto join = Alliances::AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    Play(join, false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_FALSE(responses[0]->validationPassed);
    EXPECT_EQ(ValidationOf(responses[0]), "PlayersBattleRankIsBelowRequired");
    EXPECT_FALSE(Has(gameServer->Runs().back().run.targets, "JoinGroupTargetManifest"));
}

TEST_F(ScriptedGame, AnOrderOfAPlayerTheServerDoesNotKnowIsRefused) {
    gameServer->RemovePlayer(kPlayer);
    Online();
    Play(Train(1), false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_FALSE(responses[0]->validationPassed);
    EXPECT_EQ(gameServer->Runs().size(), 1u);
    EXPECT_EQ(TrainingCopies(*server), 2);
}

TEST_F(ScriptedGame, OfflineTheFacadePlaysLocallyAndNothingReachesThePeer) {
    Offline();
    const std::string before = ClientState();
    system->VornOnAuthenticate(OnAuthenticated());
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(g_Delivered.authenticated, 1);

    // The emulated answer of the state request carries no state: the caller hears of it.
    system->LoadPlayState(OnLoaded(), OnRefused());
    ASSERT_TRUE(AwaitQueue());
    EXPECT_TRUE(g_Delivered.states.empty());
    EXPECT_EQ(g_Delivered.refused.size(), 1u);

    // Directive actions run locally only.
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1);
    EXPECT_EQ(queue->Entries()->Count(), 0);
    EXPECT_NE(ClientState(), before);

    // An order command sent offline gets the emulated answer after its delay.
    Play(Train(2), false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_TRUE(responses[0]->validationPassed);
    EXPECT_TRUE(gameServer->Runs().empty());
    EXPECT_TRUE(peer->Received().empty());
    EXPECT_EQ(TrainingCopies(*server), 2); // only the client played
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
