/*
 * Builds the fixture for the leaderboard order tests: class registration, reference records, a
 * host with one requester, and two helpers that turn state into text or numbers a test can
 * compare. The host is given the requester's own reference data, so both look up the same
 * leaderboards and prizes.
 */
#include "LeaderboardTestSupport.h"

#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayState.h"

void RegisterOrdersTestClasses(ferrox::Image& image);

// Everything the order tests register, then the directive and leaderboard orders.
void RegisterLeaderboardOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    namespace O = Vorn::Tarnwick::Game::Model::Orders;
    O::RegisterDirectiveOrderClasses(image);
    O::RegisterLeaderboardQueryClasses(image);
    O::RegisterLeaderboardEventClasses(image);
}

namespace Vorn::Tarnwick::Game::Orders::Tests {

std::string LeaderboardRecords() {
    return R"(<r refClass="RewardRef" id="gold" rewardHC="5"/>
    <r refClass="RewardRef" id="silver" rewardMON="40"/>
    <r refClass="RewardRef" id="bronze" rewardMON="10"/>
    <r refClass="LeaderboardRef" id="pvp" durationMinutes="60" t1_start="1" t1_end="1" t1_prizeId="gold" t2_start="2" t2_end="5" t2_prizeId="silver" t3_start="5" t3_end="10" t3_prizeId="bronze"/>
    <r refClass="LeaderboardRef" id="zz_weekly" durationMinutes="10080" t1_start="1" t1_end="100" t1_prizeId="bronze"/>
)";
}

// Members are destroyed in reverse order of declaration, so `requester` and `store`, to which
// `host` is given raw pointers, outlive it.
LeaderboardHost::LeaderboardHost(const std::string& records) : requester(records) {
    host.SetReference(requester.reference.Get());
    host.SetRequester("p-1", requester.rules);
    board.Install(host);
}

std::string Unclaimed(World& world) {
    std::string ids;
    // An absent list and an empty one both give "". A null entry is kept visible: a reward "a"
    // followed by a null gives "a,null".
    if (world.state->leaderboardRewards)
        for (const auto& reward : *world.state->leaderboardRewards)
            ids += (ids.empty() ? "" : ",") + (reward ? U(reward->id) : std::string("null"));
    return ids;
}

std::int64_t SecondsFromEpoch(System::DateTime moment) {
    const System::DateTime epoch =
        System::DateTime::Create(2014, 9, 21, 0, 0, 0, 0, System::DateTimeKind::Utc);
    // A tick is 100 ns, so 15,000,000 ticks (1.5 s) give 1. The division truncates toward zero:
    // half a second before the epoch gives 0, not -1.
    return (moment.Ticks() - epoch.Ticks()) / 10000000;
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
