// The loopback backend's boss world, installed on the order host around the alliance steps as
// the backend installs them: a boss created, shared with the alliance, found, joined and hit
// through orders on the host, each answered from what the runs before left on the world (the
// own alliance found by the roster, the boss's leaderboard ranked); a refused run leaves the
// world as it was.
#include "AllianceProcessors.h"
#include "LoopbackBosses.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "InfusionOrdersTestSupport.h"

#include <string>
#include <vector>

void RegisterOrdersTestClasses(ferrox::Image& image);

void RegisterLoopbackBossesTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Infusions::RegisterInfusionRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ::Tarnwick::LoopbackBackend::LoopbackBosses;
namespace Host = ::Vorn::Tarnwick::Game::Orders::Host;
using Alliances::Terms::AllyRank;

// Two players of the alliance "abc" (on its roster), one host each over one store, the boss
// world shared by both and installed as the backend installs it.
struct BackendBosses {
    AllianceWorld p1{BossOrderRecords(), Model::Infusions::Tests::kBossTuning};
    AllianceWorld p2{BossOrderRecords(), Model::Infusions::Tests::kBossTuning};
    MemoryDynamicsStore store;
    OrderHost host1{&store};
    OrderHost host2{&store};
    Host::AllianceHostData alliances1, alliances2;
    LoopbackBosses bosses;

    BackendBosses() {
        for (const char* id : {"p1", "p2"})
            p1.alliance->GetState()->roster->Add(
                Alliances::Tests::Ally(id, id[1] == '1' ? AllyRank::Leader : AllyRank::Member));
        Setup(host1, alliances1, p1, "p1");
        Setup(host2, alliances2, p2, "p2");
        for (AllianceWorld* w : {&p1, &p2}) {
            w->player.state->curStats->set_Item(Enums::CoreStat::HP, 100000);
            w->player.state->curStats->set_Item(Enums::CoreStat::EPvP, 100000);
        }
    }
    void Setup(OrderHost& host, Host::AllianceHostData& data, AllianceWorld& w, const char* id) {
        host.SetReference(w.player.reference.Get());
        host.SetRequester(id, w.player.rules);
        data.AddAlliance(host, "abc", p1.alliance).groupSize = 2;
        bosses.Install(host);
        Host::InstallAllianceProcessors(host, data);
        bosses.InstallLeaderboards(host);
    }
    // Runs the order on the player's host and carries out what passed, as the backend does.
    HostRun Run(bool second, const ferrox::Ref<ClientKit::Orders::Order>& order) {
        HostRun run = (second ? host2 : host1).Run(order);
        bosses.Apply(run, second ? "p2" : "p1", "abc");
        return run;
    }
    std::int64_t NowMS() const {
        return (p1.player.clock->now.Ticks() - 621355968000000000LL) / 10000;
    }
    ferrox::Ref<Reference::Infusions::InfusionRef> Boss(AllianceWorld& w) {
        return w.Get<Reference::Infusions::InfusionRef>("rich");
    }
    bool Passed(const HostRun& run) const { return run.response && run.response->validationPassed; }
};

void CreateShareJoinAndHit();

TEST_F(InfusionOrdersTest, ABossIsCreatedSharedJoinedAndHitOnTheBackendsWorld) {
    EXPECT_EQ(MessageOf(CreateShareJoinAndHit), "");
}

void CreateShareJoinAndHit() {
    BackendBosses w;
    HostRun run = w.Run(false, CreateInfusionOrder::New(w.Boss(w.p1), S("p1"), w.NowMS()));
    ASSERT_TRUE(w.Passed(run));
    auto personal = w.p1.player.rules->GetPersonalActiveInfusionByRef(w.Boss(w.p1).Get());
    ASSERT_TRUE(personal);
    auto fetch = FetchActiveBossesOrder::New();
    ASSERT_TRUE(w.Passed(w.Run(false, fetch)));

    // Shared with the alliance the roster holds p1 in (the alliance steps' own-alliance step).
    auto share = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
    ASSERT_TRUE(w.Passed(w.Run(false, share)));
    auto shared = share->Result<Model::Infusions::ShareInfusionOrderResponse>();
    ASSERT_TRUE(shared->wasShared);
    const std::string id = U(share->FullBossId());
    const auto& world = w.bosses.World();
    ASSERT_EQ(world.tables.at("#allianceBosses_abc").size(), 1u);
    EXPECT_EQ(world.tables.at("#allianceBosses_abc")[0].participator, id);
    EXPECT_EQ(world.broadcastGroups.at(id), std::vector<std::string>{"p1"});

    // p2 finds it on the table the share wrote, joins and hits it.
    auto find = FindBossOrder::New();
    ASSERT_TRUE(w.Passed(w.Run(true, find)));
    auto found = find->Result<Model::Infusions::FindBossOrderResponse>()->allianceInfusionInfo;
    ASSERT_EQ(found->Count(), 1);
    ferrox::Ref<SI::InfusionState> boss2 = found->get_Item(0)->state;
    auto join = JoinInfusionOrder::New(boss2);
    ASSERT_TRUE(w.Passed(w.Run(true, join)));
    ASSERT_TRUE(join->Result<Model::Infusions::JoinInfusionOrderResponse>()->wasJoined);
    EXPECT_EQ(world.broadcastGroups.at(id), (std::vector<std::string>{"p1", "p2"}));
    const std::size_t pushes = world.pushes.size();
    auto hit = PerformInfusionOrder::New(boss2, nullptr, 3, 0, 1);
    ASSERT_TRUE(w.Passed(w.Run(true, hit)));
    const std::int64_t p2Points =
        hit->Result<Model::Infusions::PerformInfusionOrderResponse>()->points;
    ASSERT_GT(p2Points, 0);
    ASSERT_EQ(world.pushes.size(), pushes + 1);
    EXPECT_EQ(world.pushes.back().groupId, id); // to the boss's channel: p1 and p2
    EXPECT_EQ(world.leaderboards.at(id).at("p2"), p2Points);

    // p1 reads the boss's leaderboard and log: ranked by score from 0, the hit logged.
    auto read = RequestInfusionLogAndLeaderboardOrder::New(shared->sharedState);
    ASSERT_TRUE(w.Passed(w.Run(false, read)));
    auto answer = read->Result<RequestInfusionLogAndLeaderboardOrderResponse>();
    ASSERT_TRUE(answer->leaderboard);
    std::vector<std::string> ranked;
    for (const auto& entry : *answer->leaderboard)
        ranked.push_back(U(entry->playerId) + " " + std::to_string(entry->rank) + " " +
                         std::to_string(entry->score));
    const std::int64_t p1Points = world.leaderboards.at(id).at("p1");
    std::vector<std::string> expected{"p2 0 " + std::to_string(p2Points),
                                      "p1 1 " + std::to_string(p1Points)};
    if (p1Points > p2Points)
        expected = {"p1 0 " + std::to_string(p1Points), "p2 1 " + std::to_string(p2Points)};
    EXPECT_EQ(ranked, expected);
    ASSERT_TRUE(answer->operationLog);
    EXPECT_EQ(answer->operationLog->Count(),
              static_cast<std::int32_t>(world.operationLogs.at(id).size()));
}

// Hits the server refuses: the taps, power or target out of bounds, or a shared boss the
// requester does not take part in. Nothing reaches the world.
TEST_F(InfusionOrdersTest, ARefusedHitLeavesTheBackendsWorldAsItWas) {
    struct Case {
        const char* name;
        bool joined;
        std::int32_t attempts, target, power;
    };
    const Case cases[] = {{"negative taps", true, -1, 0, 1},
                          {"too many taps", true, PerformInfusionOrder::kMaxAttempts + 1, 0, 1},
                          {"no power", true, 1, 0, 0},
                          {"negative target", true, 1, -1, 1},
                          {"not taking part", false, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackendBosses w;
        w.Run(false, CreateInfusionOrder::New(w.Boss(w.p1), S("p1"), w.NowMS()));
        auto personal = w.p1.player.rules->GetPersonalActiveInfusionByRef(w.Boss(w.p1).Get());
        ASSERT_TRUE(personal);
        auto share = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
        ASSERT_TRUE(w.Passed(w.Run(false, share)));
        auto find = FindBossOrder::New();
        w.Run(true, find);
        auto found = find->Result<Model::Infusions::FindBossOrderResponse>()->allianceInfusionInfo;
        ASSERT_EQ(found->Count(), 1);
        ferrox::Ref<SI::InfusionState> boss2 = found->get_Item(0)->state;
        if (c.joined)
            ASSERT_TRUE(w.Passed(w.Run(true, JoinInfusionOrder::New(boss2))));
        const auto& world = w.bosses.World();
        const std::size_t pushes = world.pushes.size();
        const auto boards = world.leaderboards;
        const auto logs = world.operationLogs;
        const HostRun run =
            w.Run(true, PerformInfusionOrder::New(boss2, nullptr, c.attempts, c.target, c.power));
        EXPECT_FALSE(w.Passed(run));
        EXPECT_EQ(world.pushes.size(), pushes);
        EXPECT_EQ(world.leaderboards, boards);
        EXPECT_EQ(world.operationLogs, logs);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
