// The backend's season reward on the order host: the granted final reward of the catalogue's
// last season, which the client's claim order takes once; the host pays from its own record
// only, so a player the backend granted nothing gets nothing for a claim.
#include "LoopbackSeasons.h"
#include "ServerOrdersTestSupport.h"

#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"

#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::Resource;
using ::Tarnwick::LoopbackBackend::GrantLastSeasonReward;
using ::Tarnwick::LoopbackBackend::HoldsUnclaimedFinalSeasonReward;

// A league, a season whose top three alliances' members get 50 HC, and a later season whose
// position reward gives them 7 HC: the later one is the last.
constexpr const char* kSeasons = R"(
    <r refClass="AWLeagueRef" id="bronze" leagueIndex="1" BP_required="0"/>
    <r refClass="RewardRef" id="topMembers" rewardHC="50"/>
    <r refClass="RewardRef" id="laterMembers" rewardHC="7"/>
    <r refClass="AllianceRewardRef" id="topAlliance" allianceFunds="10" membersRewardId="topMembers"/>
    <r refClass="AllianceRewardRef" id="laterAlliance" allianceFunds="10" membersRewardId="laterMembers"/>
    <r refClass="SeasonRewardRef" id="top3" leagueId="bronze" leaderboardPositionHighest="1" leaderboardPositionLowest="3" allianceRewardId="topAlliance"/>
    <r refClass="SeasonRewardRef" id="later3" leagueId="bronze" leaderboardPositionHighest="1" leaderboardPositionLowest="3" allianceRewardId="laterAlliance"/>
    <r refClass="SeasonRef" id="s1" startDate="2026-01-01 00:00:00" endDate="2026-02-01 00:00:00" seasonRewardIds="top3" leagueAllianceRewardIds=""/>
    <r refClass="SeasonRef" id="s2" startDate="2026-02-01 00:00:00" endDate="2040-01-01 00:00:00" seasonRewardIds="later3" leagueAllianceRewardIds=""/>)";

// A host over one player on the season records (the host's own state of him).
struct SeasonHost {
    World player{kSeasons};
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    SeasonHost() {
        host.SetReference(player.reference.Get());
        host.SetRequester("p-1", player.rules);
    }
    // The claim as the client sends it; whether the host passed it.
    bool Claim() {
        Host::HostRun run = host.Run(ferrox::Ref<ClientKit::Orders::Order>(
            ferrox::Ref<ClaimSeasonsRewardsOrder>(ClaimSeasonsRewardsOrder::New()).Get()));
        return run.response && run.response->validationPassed;
    }
};

class LoopbackSeasonsTest : public OrdersTest {};

TEST_F(LoopbackSeasonsTest, TheGrantedRewardIsTheLastSeasonsAndTheClaimPaysItOnce) {
    SeasonHost w;
    std::string error;
    ASSERT_TRUE(GrantLastSeasonReward(*w.player.rules, *w.player.reference, error)) << error;
    auto granted = w.player.rules->GetGrantedSeasonsRewards();
    ASSERT_EQ(granted->Count(), 1);
    auto s2 = w.player.Get<Model::Reference::Alliances::SeasonRef>("s2");
    ASSERT_TRUE(granted->ContainsKey(s2));
    EXPECT_TRUE(granted->get_Item(s2)->seasonRewardGranted);
    EXPECT_TRUE(HoldsUnclaimedFinalSeasonReward(*w.player.rules));

    const std::int32_t hc = w.player.Res(Resource::HC);
    EXPECT_TRUE(w.Claim());
    EXPECT_EQ(w.player.Res(Resource::HC), hc + 7);
    EXPECT_FALSE(HoldsUnclaimedFinalSeasonReward(*w.player.rules));
    // A second claim (a client that claims again, or replays the order) pays nothing more.
    w.Claim();
    EXPECT_EQ(w.player.Res(Resource::HC), hc + 7);
}

TEST_F(LoopbackSeasonsTest, AClaimOfRewardsTheHostNeverGrantedPaysNothing) {
    SeasonHost w;
    EXPECT_FALSE(HoldsUnclaimedFinalSeasonReward(*w.player.rules));
    const std::int32_t hc = w.player.Res(Resource::HC);
    const std::int32_t money = w.player.Res(Resource::Money);
    w.Claim();
    EXPECT_EQ(w.player.Res(Resource::HC), hc);
    EXPECT_EQ(w.player.Res(Resource::Money), money);
}

TEST_F(LoopbackSeasonsTest, ACatalogueWithoutSeasonsGrantsNothing) {
    World player;
    std::string error;
    EXPECT_FALSE(GrantLastSeasonReward(*player.rules, *player.reference, error));
    EXPECT_EQ(error, "the catalogue has no alliance-war season");
    EXPECT_EQ(player.rules->GetGrantedSeasonsRewards()->Count(), 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
