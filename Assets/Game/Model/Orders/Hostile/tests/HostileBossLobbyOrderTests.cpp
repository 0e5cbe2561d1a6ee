// The boss lobby's orders without arguments (the fetch of the player's boss events, the search
// for boss events to join, the player's own shared boss entries, the clearing of his boss
// lists), over the boss world of the boss orders' tests with p1's personal boss running. Their
// private lists (the alliance the search looks in, the ids found, the boss events to drop) are
// the server's: a client's text that carries them, or a passed response, is not read. Sent with
// them, each order answers, targets and leaves the state as its plain text does.
#include "HostileTables.h"
#include "InfusionOrdersTestSupport.h"

#include "Game/Rules/State/PlayState.h"
#include "OrderCommands.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace T = ::Vorn::Tarnwick::Game::Orders::Tests;

struct LobbyCase {
    const char* command;
    const char* forged; // members added to the order's text
};

std::vector<LobbyCase> LobbyCases() {
    const char* response = R"("response":{"@type":"DirectiveResponse","validationPassed":true,)"
                           R"("validationResult":"Passed","resources":{"HC":999999}})";
    static const std::string fetch =
        std::string(R"("_sharedStateToRemove":[],"_sharedStateToUnsubscribeBroadcast":[],)") +
        response;
    static const std::string find =
        std::string(R"("_info":{"allianceId":"xyz"},"_allianceBossesIds":["forged@xyz"],)"
                    R"("_publicBossesIds":["forged"],"_sharedInfoToRemove":[],)") +
        response;
    static const std::string define =
        std::string(R"("states":{"playerId":"p2","player":null},)") + response;
    static const std::string clear = std::string(R"("args":{"keep":true},)") + response;
    return {{"FetchActiveBossesOrder", fetch.c_str()},
            {"FindBossOrder", find.c_str()},
            {"DefineInfusionsCreatedByPlayerOrder", define.c_str()},
            {"ClearActiveInfusionsOrder", clear.c_str()}};
}

const bool kTable = T::Hostile::AddTable("boss lobby orders", [] {
    std::vector<std::string> names;
    for (const LobbyCase& c : LobbyCases())
        names.push_back(c.command);
    return names;
});

TEST_F(InfusionOrdersTest, BossLobbyOrdersReadNoForgedField) {
    for (const LobbyCase& c : LobbyCases()) {
        const std::string plain = std::string(R"({"@type":")") + c.command + "\"}";
        const std::string forged =
            std::string(R"({"@type":")") + c.command + "\"," + c.forged + "}";
        SCOPED_TRACE(forged);
        std::string outcome[2];
        for (int i = 0; i < 2; ++i) {
            BossOrdersWorld w;
            ASSERT_TRUE(w.CreatePersonal());
            ferrox::Ref<ClientKit::Orders::Order> order;
            HostRun run;
            EXPECT_EQ(MessageOf([&] {
                          order = Game::Orders::Host::ReadOrderCommand(
                              *T::Json(w.p1.player.reference.Get()), c.command, i ? forged : plain);
                          run = w.Run1(order);
                      }),
                      "");
            EXPECT_TRUE(run.validated);
            std::string targets;
            for (const std::string& name : Manifests(run))
                targets += name + ",";
            outcome[i] = (run.response ? T::ToJsonText(run.response.Get()) : "<none>") + "|" +
                         targets + "|" + T::ToJsonText(w.p1.player.state.Get());
        }
        EXPECT_EQ(outcome[1], outcome[0]);
        EXPECT_EQ(outcome[0].find("999999"), std::string::npos);
        EXPECT_EQ(outcome[0].find("forged"), std::string::npos);
    }
}

// The sound rows: the fetch answers the personal boss, the clear empties both lists.
TEST_F(InfusionOrdersTest, SoundBossLobbyOrdersAnswer) {
    BossOrdersWorld w;
    ASSERT_TRUE(w.CreatePersonal());
    auto fetch = FetchActiveBossesOrder::New();
    EXPECT_TRUE(w.Run1(fetch).validated);
    auto fetched =
        fetch->Result<::Vorn::Tarnwick::Game::Model::Infusions::FetchActiveBossesOrderResponse>();
    ASSERT_TRUE(fetched && fetched->activeInfusionInfo);
    EXPECT_EQ(fetched->activeInfusionInfo->Count(), 1);
    const std::string before = T::ToJsonText(w.p1.player.state.Get());
    EXPECT_TRUE(w.Run1(ClearActiveInfusionsOrder::New()).validated);
    EXPECT_NE(T::ToJsonText(w.p1.player.state.Get()), before);
    EXPECT_EQ(w.p1.player.state->activeInfusions->Count(), 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
