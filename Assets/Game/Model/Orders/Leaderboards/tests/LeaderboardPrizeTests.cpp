// Leaderboard prizes: FinishLeaderboardOrder on the host with the scripted scores (prize bands at
// their inclusive edges, overlapping bands, a rank outside every band, no row, an unknown board,
// a row without an active event, the finish mail and its target), claiming a prize once and
// twice through the client's executor and on the host, a prize that is not unclaimed, and the
// host's rank-range query.
#include "LeaderboardTestSupport.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::Resource;
using Model::Rules::Tests::At;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
using Event = Model::State::Durables::Abstracts::LeaderboardEvent;
using Model::Reference::Leaderboards::LeaderboardRef;
namespace Prizes = Model::Reference::Prizes;

class LeaderboardPrizeTest : public OrdersTest {};

// Opens the period's event on "pvp" for the requester.
void OpenEvent(World& world) {
    auto evt = ferrox::New<Event>();
    evt->leaderboard = world.Get<LeaderboardRef>("pvp");
    evt->name = S("lb_7");
    evt->durableStarted = At(2026, 3, 1, 12, 0, 0);
    evt->durableToBeFinished = At(2026, 3, 1, 13, 0, 0);
    world.rules->SetActiveLeaderboard(evt);
}

// Puts the requester at `rank` on "lb_7" (rank - 1 players above it, two below).
void Rank(Host::LeaderboardHostWorld& board, std::int32_t rank) {
    for (std::int32_t i = 1; i < rank; ++i)
        board.SetScore("lb_7", "above-" + std::to_string(i), 1000 - i);
    board.SetScore("lb_7", "p-1", 500, "Kestrel");
    board.SetScore("lb_7", "below-1", 10);
    board.SetScore("lb_7", "below-2", 5);
}

ferrox::Ref<FinishLeaderboardOrder> Finish(const char* boardId = "lb_7") {
    auto order = FinishLeaderboardOrder::New();
    order->args->boardId = S(boardId);
    return order;
}

std::string TargetNames(const Host::HostRun& run) {
    std::string names;
    for (const auto& target : run.targets)
        names += (names.empty() ? "" : ",") + target.manifest;
    return names;
}

TEST_F(LeaderboardPrizeTest, TheRankWinsTheFirstBandHoldingItBothEndsInclusive) {
    struct Case {
        std::int32_t rank;
        const char* prize; // "" for none
    };
    // Bands: 1-1 gold, 2-5 silver, 5-10 bronze.
    const Case cases[] = {{1, "gold"},   {2, "silver"},  {4, "silver"}, {5, "silver"},
                          {6, "bronze"}, {10, "bronze"}, {11, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        LeaderboardHost h;
        OpenEvent(h.requester);
        Rank(h.board, c.rank);
        auto order = Finish();
        auto run = h.board.RunAndApply(h.host, order);
        auto result = order->Result<FinishLeaderboardOrderResponse>();
        ASSERT_TRUE(result->result);
        EXPECT_EQ(result->result->rank, c.rank);
        EXPECT_EQ(U(result->result->playerId), "p-1");
        EXPECT_EQ(result->result->score, 500);
        EXPECT_EQ(result->reward ? U(result->reward->id) : "", c.prize);
        EXPECT_EQ(Unclaimed(h.requester), c.prize);
        EXPECT_EQ(TargetNames(run),
                  *c.prize ? "ResponseManifest,MailManifest" : "ResponseManifest");
        const std::string reply = ToJsonText(order->response.Get());
        EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
        if (*c.prize) {
            EXPECT_NE(reply.find(std::string(R"("reward":"@)") + c.prize + "\""), std::string::npos)
                << reply;
        }
    }
}

TEST_F(LeaderboardPrizeTest, TheFinishMailGoesToThePlayerWithItsPrize) {
    LeaderboardHost h;
    OpenEvent(h.requester);
    Rank(h.board, 2);
    auto order = Finish();
    auto run = h.board.RunAndApply(h.host, order);
    ASSERT_EQ(run.targets.size(), 2u);
    // The step asked for the board only: the requester's own row.
    EXPECT_EQ(run.targets[1].type, ::MailManifest::Type);
    ASSERT_EQ(h.board.mails.size(), 1u);
    const auto& mail = h.board.mails[0];
    EXPECT_EQ(mail.sender, "p-1");
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"p-1"});
    EXPECT_EQ(mail.subject, "Finish Leaderboard Mail");
    EXPECT_EQ(mail.expireDate, At(2026, 3, 31, 12, 0, 0)); // the clock's now plus 30 days
    EXPECT_EQ(mail.tags, (std::vector<std::string>{"General", "Notifications",
                                                   "Notifications_CantMarkManually"}));
    auto* body = dynamic_cast<Model::Mailing::LeaderboardMail*>(mail.body.Get());
    ASSERT_TRUE(body);
    EXPECT_EQ(U(body->boardName), "lb_7");
    EXPECT_EQ(body->rank, 2);
    EXPECT_EQ(body->score, 500);
    EXPECT_EQ(U(body->reward->id), "silver");
    EXPECT_EQ(order->GetStates().mail.Get(), body);
    const std::string json = ToJsonText(mail.body.Get());
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;

    // A host that hands no mail: the order registers the response target only.
    LeaderboardHost quiet;
    quiet.board.mailOnFinish = false;
    OpenEvent(quiet.requester);
    Rank(quiet.board, 2);
    auto silent = Finish();
    EXPECT_EQ(TargetNames(quiet.board.RunAndApply(quiet.host, silent)), "ResponseManifest");
    EXPECT_TRUE(quiet.board.mails.empty());
    EXPECT_EQ(Unclaimed(quiet.requester), "silver");
}

TEST_F(LeaderboardPrizeTest, WithoutARowNothingChanges) {
    struct Case {
        const char* name;
        const char* board;
        bool event;
    };
    const Case cases[] = {
        {"no row on the board", "lb_7", true},
        {"an unknown board", "lb_nowhere", true},
        {"no row and no event", "lb_nowhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardHost h;
        if (c.event)
            OpenEvent(h.requester);
        h.board.SetScore("lb_7", "p-2", 80);
        const std::string before = StateJson(h.requester);
        auto order = Finish(c.board);
        auto run = h.board.RunAndApply(h.host, order);
        auto result = order->Result<FinishLeaderboardOrderResponse>();
        EXPECT_FALSE(result->result);
        EXPECT_FALSE(result->reward);
        EXPECT_EQ(StateJson(h.requester), before);
        EXPECT_EQ(TargetNames(run), "ResponseManifest");
        EXPECT_TRUE(h.board.mails.empty());
        const std::string reply = ToJsonText(order->response.Get());
        EXPECT_NE(reply.find(R"("result":null)"), std::string::npos) << reply;
        EXPECT_NE(reply.find(R"("reward":null)"), std::string::npos) << reply;
        EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
    }
}

TEST_F(LeaderboardPrizeTest, ABandWithoutAPrizeWinsNothing) {
    // "zz_weekly" fills its first tier only (1-100 bronze); the other two are bands 0-0 without
    // a prize. A backend that counts ranks from 0 puts its leader in such a band.
    struct Case {
        std::int32_t rank;
        const char* prize;
    };
    const Case cases[] = {{0, ""}, {1, "bronze"}, {100, "bronze"}, {101, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        LeaderboardHost h;
        OpenEvent(h.requester);
        h.requester.rules->GetActiveLeaderboardEvent()->leaderboard =
            h.requester.Get<LeaderboardRef>("zz_weekly");
        const std::int32_t rank = c.rank;
        h.host.SetProcessor(ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>(),
                            [rank](Host::OrderHost&, ClientKit::Orders::Parameters&,
                                   ClientKit::Orders::DynamicProcessorContext& context) {
                                auto row =
                                    ferrox::New<ClientKit::Leaderboards::PlayerLeaderboardEntry>();
                                row->playerId = S("p-1");
                                row->rank = rank;
                                row->score = 7;
                                context.set(S("entry"), ferrox::ObjectRef(row.Get()));
                            });
        auto order = Finish();
        auto run = h.host.Run(order);
        auto result = order->Result<FinishLeaderboardOrderResponse>();
        ASSERT_TRUE(result->result);
        EXPECT_EQ(result->reward ? U(result->reward->id) : "", c.prize);
        EXPECT_EQ(Unclaimed(h.requester), c.prize);
        EXPECT_EQ(TargetNames(run), "ResponseManifest"); // this step hands no mail
    }
    EXPECT_FALSE(FinishLeaderboardOrder::FindPrizeBand(nullptr, 1));
}

TEST_F(LeaderboardPrizeTest, ARowWithoutAnActiveEventFailsAndChangesNothing) {
    LeaderboardHost h;
    Rank(h.board, 1);
    const std::string before = StateJson(h.requester);
    auto order = Finish();
    const std::string message = MessageOf([&] { h.host.Run(order); });
    EXPECT_NE(message.find("no active leaderboard event"), std::string::npos) << message;
    EXPECT_EQ(StateJson(h.requester), before);
}

TEST_F(LeaderboardPrizeTest, APrizeIsClaimedOnceOnly) {
    // Locally through the client's executor (the directive path) and on the host.
    for (bool onHost : {false, true}) {
        SCOPED_TRACE(onHost ? "host" : "client");
        LeaderboardHost h;
        Client client(LeaderboardRecords());
        World& world = onHost ? h.requester : client.world;
        auto gold = world.Get<Prizes::RewardRef>("gold");
        auto silver = world.Get<Prizes::RewardRef>("silver");
        world.state->leaderboardRewards->Add(gold);
        world.state->leaderboardRewards->Add(silver);
        world.state->leaderboardRewards->Add(gold);
        auto claim = [&](const ferrox::Ref<Prizes::RewardRef>& prize) {
            auto order = RewardLeaderboardOrder::New();
            order->args->reward = prize;
            if (onHost)
                h.host.Run(order);
            else
                client.Run(order);
            auto result = order->Result<DirectiveResponse>();
            // A prize not among the unclaimed ones is refused before anything runs.
            const bool held = result->validationResult == ValidationResult::Passed;
            EXPECT_EQ(held, static_cast<bool>(result->resources));
            if (result->resources) {
                EXPECT_EQ(result->resources->get_Item(Resource::HC), world.Res(Resource::HC));
            }
            return order;
        };
        claim(gold);
        EXPECT_EQ(world.Res(Resource::HC), 25);
        EXPECT_EQ(Unclaimed(world), "silver,gold"); // the first occurrence went
        claim(silver);
        EXPECT_EQ(world.Res(Resource::Money), 140);
        EXPECT_EQ(Unclaimed(world), "gold");
        claim(gold);
        EXPECT_EQ(world.Res(Resource::HC), 30);
        EXPECT_EQ(Unclaimed(world), "");
        // Twice in a row: the list no longer holds it, the claim is refused, nothing is
        // granted.
        const std::string before = StateJson(world);
        for (auto prize :
             {gold, world.Get<Prizes::RewardRef>("bronze"), ferrox::Ref<Prizes::RewardRef>()})
            EXPECT_EQ(claim(prize)->Result<DirectiveResponse>()->validationResult,
                      ValidationResult::InvalidArgs);
        EXPECT_EQ(world.Res(Resource::HC), 30);
        EXPECT_EQ(StateJson(world), before);
    }
}

// A board's prize is won once: finishing the same board again is refused before anything runs,
// grants no second prize and sends no second mail; another board (an earlier period's) still
// wins, and a finish that won nothing records nothing.
TEST_F(LeaderboardPrizeTest, ABoardsPrizeIsWonOnce) {
    LeaderboardHost h;
    OpenEvent(h.requester);
    for (int i = 1; i <= 10; ++i)
        h.board.SetScore("lb_5", "above-" + std::to_string(i), 1000 - i);
    h.board.SetScore("lb_5", "p-1", 500, "Kestrel"); // rank 11: no band
    auto nothing = Finish("lb_5");
    h.board.RunAndApply(h.host, nothing);
    EXPECT_TRUE(nothing->response->validationPassed);
    EXPECT_FALSE(nothing->Result<FinishLeaderboardOrderResponse>()->reward);
    EXPECT_FALSE(h.requester.state->finishedLeaderboards); // no prize: nothing recorded

    Rank(h.board, 2);
    auto first = Finish();
    h.board.RunAndApply(h.host, first);
    EXPECT_EQ(Unclaimed(h.requester), "silver");
    ASSERT_TRUE(h.requester.state->finishedLeaderboards);
    EXPECT_EQ(h.requester.state->finishedLeaderboards->Count(), 1);
    ASSERT_EQ(h.board.mails.size(), 1u);

    const std::string before = StateJson(h.requester);
    auto again = Finish();
    auto run = h.board.RunAndApply(h.host, again);
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(again->Result<ValidatedResponse>()->validationResult, ValidationResult::InvalidArgs);
    EXPECT_FALSE(again->Result<FinishLeaderboardOrderResponse>()->reward);
    EXPECT_EQ(TargetNames(run), "ResponseManifest");
    EXPECT_EQ(h.board.mails.size(), 1u);
    EXPECT_EQ(StateJson(h.requester), before);

    h.board.SetScore("lb_6", "p-1", 900, "Kestrel");
    auto earlier = Finish("lb_6");
    h.board.RunAndApply(h.host, earlier);
    EXPECT_TRUE(earlier->response->validationPassed);
    EXPECT_EQ(Unclaimed(h.requester), "silver,gold");
    EXPECT_EQ(h.requester.state->finishedLeaderboards->Count(), 2);
}

// The board queries read at most a thousand rows: a range from below 0 or longer than that, a
// negative page or a page size past it is refused before the backend's board is read.
TEST_F(LeaderboardPrizeTest, QueriesPastTheirBoundsAreRefused) {
    // The group boards answer no rows here; only the validation is looked at.
    const auto groupBoards = [](Host::OrderHost& host) {
        const auto none = [](Host::OrderHost&, ClientKit::Orders::Parameters&,
                             ClientKit::Orders::DynamicProcessorContext&) {};
        host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardManifest>(), none);
        host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardByScoreRangeManifest>(), none);
    };
    struct Case {
        const char* name;
        std::int32_t minRank, maxRank;
        bool passes;
    };
    const Case ranks[] = {{"a page", 1, 1000, true},
                          {"an empty range", 5, 2, true},
                          {"a thousand and one", 1, 1001, false},
                          {"the whole board", 0, 2147483647, false},
                          {"below 0", -1, 10, false},
                          {"from the lowest int", -2147483647 - 1, 2147483647, false}};
    for (const Case& c : ranks) {
        SCOPED_TRACE(c.name);
        LeaderboardHost h;
        groupBoards(h.host);
        h.board.SetScore("lb_7", "p-1", 90, "Kestrel");
        auto players = GetLeaderboardOrder::New();
        players->args->leaderboardName = S("lb_7");
        players->args->minRank = c.minRank;
        players->args->maxRank = c.maxRank;
        auto groups = GetGroupsLeaderboardOrder::New();
        groups->args->leaderboardName = S("groups");
        groups->args->minRank = c.minRank;
        groups->args->maxRank = c.maxRank;
        for (const ferrox::Ref<ClientKit::Orders::Order>& order :
             {OrderRef(players), OrderRef(groups)}) {
            auto run = h.host.Run(order);
            EXPECT_EQ(run.validated, c.passes);
            EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult,
                      c.passes ? ValidationResult::Passed : ValidationResult::InvalidArgs);
        }
        if (!c.passes) {
            EXPECT_FALSE(players->Result<GetLeaderboardOrderResponse>()->players);
        }
    }
    struct Page {
        std::int32_t page, pageSize;
        bool passes;
    };
    for (const Page& c : {Page{0, 20, true}, Page{3, 1000, true}, Page{-1, 20, false},
                          Page{0, 1001, false}, Page{0, -5, false}}) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.pageSize));
        LeaderboardHost h;
        groupBoards(h.host);
        auto order = GetGroupLeaderboardByScoreOrder::New();
        order->args->leaderboardName = S("groups");
        order->args->page = c.page;
        order->args->pageSize = c.pageSize;
        EXPECT_EQ(h.host.Run(order).validated, c.passes);
    }
}

TEST_F(LeaderboardPrizeTest, TheHostRanksBoardsFromOneWithInclusiveRanges) {
    LeaderboardHost h;
    h.board.SetScore("lb_7", "p-3", 40, "Wren");
    h.board.SetScore("lb_7", "p-1", 90, "Kestrel");
    h.board.SetScore("lb_7", "p-2", 60, "Heron");
    h.board.SetScore("lb_7", "p-4", 60, "Egret"); // tied with p-2: by player id
    auto query = GetLeaderboardOrder::New();
    query->args->leaderboardName = S("lb_7");
    query->args->minRank = 2;
    query->args->maxRank = 3;
    h.host.Run(query);
    auto rows = query->Result<GetLeaderboardOrderResponse>()->players;
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->get_Count(), 2);
    EXPECT_EQ(U(rows->get_Item(0)->playerId), "p-2");
    EXPECT_EQ(rows->get_Item(0)->rank, 2);
    EXPECT_EQ(U(rows->get_Item(1)->playerId), "p-4");
    EXPECT_EQ(rows->get_Item(1)->rank, 3);
    EXPECT_EQ(U(rows->get_Item(1)->nickname), "Egret");

    // Another player's row by id; scores written by targets move the ranks.
    auto score = GetPlayerLeaderboardScoreOrder::New();
    score->args->leaderboardName = S("lb_7");
    score->args->playerId = S("p-3");
    h.host.Run(score);
    ASSERT_TRUE(score->Result<GetPlayerLeaderboardScoreResponse>()->player);
    EXPECT_EQ(score->Result<GetPlayerLeaderboardScoreResponse>()->player->rank, 4);
    h.board.SetScore("lb_7", "p-3", 100);
    auto again = GetPlayerLeaderboardScoreOrder::New();
    again->args->leaderboardName = S("lb_7");
    again->args->playerId = S("p-3");
    h.host.Run(again);
    EXPECT_EQ(again->Result<GetPlayerLeaderboardScoreResponse>()->player->rank, 1);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

// A whole period for two players on one backend: both open the same board, their scores land on
// it, both close it when the period is over and claim what they won; the replies read back on the
// client with their prize and event resolved in the reference data.
TEST_F(LeaderboardPrizeTest, TwoPlayersPlayOnePeriodToItsPrizes) {
    using Model::Rules::Tests::FromJson;
    LeaderboardHost one, two;
    two.host.SetRequester("p-2", two.requester.rules);
    one.board.Install(two.host); // one backend for both players
    one.requester.clock->now = At(2026, 3, 1, 12, 10, 0);
    two.requester.clock->now = At(2026, 3, 1, 12, 50, 0);

    auto sync = [](LeaderboardHost& h) {
        auto order = SyncLeaderboardOrder::New();
        h.host.Run(order);
        return order;
    };
    auto first = sync(one);
    auto second = sync(two);
    const std::string board = U(first->Result<SyncLeaderboardOrderResponse>()->evt->name);
    EXPECT_EQ(U(second->Result<SyncLeaderboardOrderResponse>()->evt->name), board);

    // The event reads back on the client: the leaderboard is the reference's own entity.
    auto evtBack = FromJson<SyncLeaderboardOrderResponse>(ToJsonText(first->response.Get()),
                                                          one.requester.reference.Get());
    ASSERT_TRUE(evtBack && evtBack->evt);
    EXPECT_EQ(U(evtBack->evt->name), board);
    EXPECT_EQ(evtBack->evt->leaderboard.Get(), one.requester.Get<LeaderboardRef>("pvp").Get());
    EXPECT_EQ(evtBack->evt->durableStarted, At(2026, 3, 1, 12, 0, 0));

    // Scores written by mission ends (the leaderboard-entry targets).
    one.board.SetScore(board, "p-1", 300);
    one.board.SetScore(board, "p-2", 900);
    one.board.SetScore(board, "p-3", 100);

    // The period ends: the next sync opens a new board, the old one is closed by name.
    one.requester.clock->now = At(2026, 3, 1, 13, 0, 0);
    two.requester.clock->now = At(2026, 3, 1, 13, 0, 5);
    auto finish = [&](LeaderboardHost& h) {
        auto order = Finish(board.c_str());
        one.board.RunAndApply(h.host, order);
        return order;
    };
    auto closedOne = finish(one);
    auto closedTwo = finish(two);
    EXPECT_EQ(closedOne->Result<FinishLeaderboardOrderResponse>()->result->rank, 2);
    EXPECT_EQ(closedTwo->Result<FinishLeaderboardOrderResponse>()->result->rank, 1);
    EXPECT_EQ(Unclaimed(one.requester), "silver");
    EXPECT_EQ(Unclaimed(two.requester), "gold");
    ASSERT_EQ(one.board.mails.size(), 2u);
    EXPECT_EQ(one.board.mails[1].recipients, std::vector<std::string>{"p-2"});
    EXPECT_NE(U(sync(one)->Result<SyncLeaderboardOrderResponse>()->evt->name), board);

    // The reply reads back on the client with the prize resolved.
    auto back = FromJson<FinishLeaderboardOrderResponse>(ToJsonText(closedTwo->response.Get()),
                                                         two.requester.reference.Get());
    ASSERT_TRUE(back && back->reward && back->result);
    EXPECT_EQ(back->reward.Get(), two.requester.Get<Prizes::RewardRef>("gold").Get());
    EXPECT_EQ(back->result->rank, 1);
    EXPECT_EQ(back->result->score, 900);

    auto claim = RewardLeaderboardOrder::New();
    claim->args->reward = back->reward;
    two.host.Run(claim);
    EXPECT_EQ(two.requester.Res(Resource::HC), 25);
    EXPECT_EQ(Unclaimed(two.requester), "");
}

// The prize bands are the PvP period board's: the player leads every board below, but only a
// period that is over wins its prize; the running period, a later one, a boss board, an
// alliance board and names of no period are refused and change nothing.
TEST_F(LeaderboardPrizeTest, OnlyAPvpPeriodThatIsOverWinsItsPrize) {
    const auto period = [](int hour) {
        return "lb_" + std::to_string(SecondsFromEpoch(At(2026, 3, 1, hour, 0, 0)));
    };
    struct Case {
        const char* name;
        std::string board;
        bool wins;
    };
    const Case cases[] = {
        {"the period before", period(11), true},
        {"the period running", period(12), false},
        {"the period after", period(13), false},
        {"a public boss board", "#public_boss_1", false},
        {"an alliance board", "abcFunds", false},
        {"no digits", "lb_", false},
        {"digits and more", period(11) + "x", false},
        {"past 32 bits", "lb_99999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardHost h;
        h.requester.clock->now = At(2026, 3, 1, 12, 30, 0);
        auto sync = SyncLeaderboardOrder::New();
        h.host.Run(sync);
        ASSERT_EQ(U(sync->Result<SyncLeaderboardOrderResponse>()->evt->name), period(12));
        h.board.SetScore(c.board, "p-1", 500, "Kestrel"); // rank 1: gold
        const std::string before = StateJson(h.requester);
        auto order = Finish(c.board.c_str());
        auto run = h.board.RunAndApply(h.host, order);
        EXPECT_EQ(run.validated, c.wins);
        if (c.wins) {
            EXPECT_EQ(Unclaimed(h.requester), "gold");
        } else {
            EXPECT_EQ(order->Result<FinishLeaderboardOrderResponse>()->validationResult,
                      ValidationResult::InvalidArgs);
            EXPECT_EQ(StateJson(h.requester), before);
            EXPECT_EQ(TargetNames(run), "ResponseManifest");
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
