// The loopback backend's PvP opponents: the order host's matchmaker offers the backend's own
// players within the requester's reach (never the requester), the server refuses an opponent
// request beyond its bound, and an opponent is added once, under an id and a nickname of its own.
#include "LoopbackPvp.h"

#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "MemoryDynamicsStore.h"
#include "OrdersTestSupport.h"
#include "RulesTestSupport.h"

#include <memory>
#include <string>
#include <vector>

void RegisterOrdersTestClasses(ferrox::Image& image);

void RegisterLoopbackPvpTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterPvpOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ::Tarnwick::LoopbackBackend::LoopbackPvp;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

// A location and a player class, which offered opponents carry, and a faction whose agent leads
// their teams; a rating spread of 1 and the team preset a new player's state seats its leader in.
constexpr const char* kRecords = R"(<r refClass="LocationRef" id="city"/>
    <r refClass="PlayerClassRef" id="spy_class"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" rate_OFF="2" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="FactionRef" id="faction_a" agentId="spy" increaseStat="Offense" increaseStatValue="1"/>)";
constexpr const char* kGame = R"(maxPvpInfDifference="1" team_presets_count="1")";

class LoopbackPvpTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        me = std::make_unique<World>(kRecords, kGame);
        host = std::make_unique<Host::OrderHost>(&store);
        host->SetReference(me->reference.Get());
        host->SetRequester("me", me->rules);
        pvp.Install(*host);
    }
    void TearDown() override {
        host.reset();
        me.reset();
    }
    bool Add(const std::string& id, const std::string& nickname, std::int64_t score) {
        std::string error;
        bool added = false;
        const std::string raised = MessageOf(
            [&] { added = pvp.AddOpponent(*host, *me->reference, id, nickname, score, error); });
        EXPECT_EQ(raised, "");
        EXPECT_EQ(added, error.empty()) << error;
        return added;
    }
    Host::HostRun Find(std::int32_t count) {
        auto order = Orders::FindPvpOpponentOrder::New();
        order->args->count = count;
        Host::HostRun run = host->Run(order);
        pvp.Apply(run);
        return run;
    }
    std::vector<std::string> Offered() {
        std::vector<std::string> ids;
        for (const auto& opponent : me->rules->GetPvpOpponents())
            ids.push_back(U(opponent->id) + " " + U(opponent->name));
        return ids;
    }

    std::unique_ptr<World> me;
    State::Testing::MemoryDynamicsStore store;
    std::unique_ptr<Host::OrderHost> host;
    LoopbackPvp pvp;
};

TEST_F(LoopbackPvpTest, TheMatchmakerOffersTheBackendsPlayersInReachByFallingScore) {
    ASSERT_TRUE(Add("rival-1", "Kestrel", 0));
    ASSERT_TRUE(Add("rival-2", "Merlin", 1));
    ASSERT_TRUE(Add("far", "Osprey", 500)); // beyond the rating spread
    me->state->matchmakingRating = 0;
    const Host::HostRun run = Find(2);
    ASSERT_TRUE(run.response && run.response->validationPassed);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"rival-2 Merlin", "rival-1 Kestrel"}));
    EXPECT_EQ(pvp.Opponents(), (std::vector<std::string>{"rival-1", "rival-2", "far"}));
    // The opponents are loadable players, the requester stays who it was.
    EXPECT_TRUE(host->Player("rival-1"));
    EXPECT_EQ(host->RequesterId(), "me");
}

TEST_F(LoopbackPvpTest, AnOpponentRequestBeyondTheServersBoundIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Add("rival-1", "Kestrel", 0));
    for (std::int32_t count : {-1, 101}) {
        const Host::HostRun run = Find(count);
        ASSERT_TRUE(run.response);
        EXPECT_FALSE(run.response->validationPassed) << count;
        EXPECT_TRUE(Offered().empty()) << count;
    }
}

TEST_F(LoopbackPvpTest, AnOpponentIsAddedOnceUnderAnIdAndANicknameOfItsOwn) {
    ASSERT_TRUE(Add("rival-1", "Kestrel", 0));
    struct Case {
        const char *id, *nickname;
    };
    for (const Case& c : {Case{"", "Merlin"}, Case{"rival-2", ""}, Case{"rival-1", "Merlin"},
                          Case{"me", "Merlin"}, Case{"rival-2", "Kestrel"}}) {
        std::string error;
        EXPECT_FALSE(pvp.AddOpponent(*host, *me->reference, c.id, c.nickname, 0, error))
            << c.id << " " << c.nickname;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(pvp.Opponents(), std::vector<std::string>{"rival-1"});
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
