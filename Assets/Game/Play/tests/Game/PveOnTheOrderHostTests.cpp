// A PvE mission played through the order facade online: the start, every tap, the loyalty
// choice and the resume are predicted on the client and sent to the peer, whose game server runs
// each on the order host over the server's copy of the player. The dice are seeded from the
// state, so both sides roll alike and their states agree once the replies are in.
#include "GameWorld.h"

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/State/PlayState.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

using Model::Reference::Factions::FactionRef;
using Model::Reference::Pve::PveMissionRef;

// "raid": three taps of 5 energy, 3 money a tap, two intel, a choice between the two factions
// worth 10 loyalty; its city holds it in area "a".
const char* kPveRecords =
    R"(<r refClass="RewardRef" id="raid_step" rewardMON="3"/>
    <r refClass="StatusUpdateRef" id="raid_su1" actionTextId="act1" updateTextId="upd1"/>
    <r refClass="StatusUpdateRef" id="raid_wound" icon="wound"/>
    <r refClass="NarrativeThemeRef" id="raid_theme" actionSequenceIds="1:raid_su1" incapacitationUpdateId="raid_wound"/>
    <r refClass="FactionRef" id="raid_fa" dailyCap="100"/>
    <r refClass="FactionRef" id="raid_fb" dailyCap="100"/>
    <r refClass="PveMissionRef" id="raid" actionsNum="3" actionCostNrj="5" actionRewardId="raid_step" narrativeThemeId="raid_theme" maxIntelCount="2" choiseFaction1="raid_fa" choiseFaction2="raid_fb" loyaltyGain="10"/>
    <r refClass="LocationRef" id="raid_city" pveMissionAreaIds="a:raid"/>
)";

class PveOnTheOrderHost : public GameWorld {
protected:
    std::string ExtraRecords() override { return kPveRecords; }
    void SetUp() override {
        GameWorld::SetUp();
        // Both sides start alike: the factions at no loyalty, the first agent leading, one seed.
        for (World* side : {client.get(), server.get()}) {
            for (const char* id : {"raid_fa", "raid_fb"}) {
                side->state->loyalties->set_Item(side->Get<FactionRef>(id), 0);
                side->state->dailyLoyalties->set_Item(side->Get<FactionRef>(id), 0);
            }
            side->Seat(0, side->state->agents->get_Item(0)->passport);
            side->state->seed = 4242;
        }
    }
    std::vector<std::string> ServedCommands() {
        std::vector<std::string> commands;
        for (const auto& served : gameServer->Runs()) {
            commands.push_back(served.command + (served.run.validated ? "" : " (refused)"));
            EXPECT_EQ(served.playerId, kPlayer);
        }
        return commands;
    }
};

TEST_F(PveOnTheOrderHost, AMissionPlayedThroughTheOrdersLeavesTheServersCopyEqualToTheClients) {
    ASSERT_EQ(ClientState(), ServerState());
    Online();
    auto mission = client->Get<PveMissionRef>("raid");
    ASSERT_TRUE(mission);
    const std::int32_t money = client->Res(Model::Enums::Resource::Money);

    orders->StartPveMission(mission, client->state->agents->get_Item(0));
    ferrox::Ref<Model::State::Pve::PveMissionState> run =
        client->rules->GetPveMissionState(mission.Get());
    ASSERT_TRUE(run);
    for (int tap = 0; tap < 3; ++tap)
        orders->PerformPveTap(run);
    // Predicted at once: the run is complete and paid before any reply.
    EXPECT_EQ(run->completedTimes, 1);
    EXPECT_EQ(client->Res(Model::Enums::Resource::Money), money + 9);
    orders->MakePveChoice(run, S("raid_fa"));
    orders->ResumePveMission(run);
    ASSERT_TRUE(AwaitQueue());

    EXPECT_EQ(ServedCommands(),
              (std::vector<std::string>{"StartPveMissionOrder", "PerformPveTapOrder",
                                        "PerformPveTapOrder", "PerformPveTapOrder",
                                        "MakePveChoiceOrder", "ResumePveMissionOrder"}));
    auto served = server->rules->GetPveMissionState(server->Get<PveMissionRef>("raid").Get());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->completedTimes, 1);
    EXPECT_EQ(served->intelGained, run->intelGained);
    EXPECT_EQ(server->state->seed, client->state->seed);
    EXPECT_NE(server->state->seed, 4242); // the taps rolled the dice
    EXPECT_EQ(server->state->loyalties->get_Item(server->Get<FactionRef>("raid_fa")), 10);
    EXPECT_EQ(server->Res(Model::Enums::Resource::Money), money + 9);
    EXPECT_EQ(ClientState(), ServerState());
    EXPECT_EQ(failures, 0);
}

// A tap on a mission the server's copy never started is refused there and changes nothing on
// it, while the client's prediction stands until the state is loaded again.
TEST_F(PveOnTheOrderHost, ATapOnAMissionTheServerNeverStartedIsRefusedThere) {
    client->rules->StartPveMission(client->Get<PveMissionRef>("raid"),
                                   client->state->agents->get_Item(0)->passport);
    const std::string before = ServerState();
    Online();
    orders->PerformPveTap(
        client->rules->GetPveMissionState(client->Get<PveMissionRef>("raid").Get()));
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(ServedCommands(), (std::vector<std::string>{"PerformPveTapOrder (refused)"}));
    EXPECT_EQ(ServerState(), before);
    EXPECT_NE(ClientState(), ServerState());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
