// The loopback backend's alliance leaderboards on the order host: the client's own group
// leaderboard orders (the alliance leaderboard screen's page of a score range, a rank range)
// answered from the backend's boards, pages of ten by falling score with ranks over the whole
// board; requests the board cannot answer get no rows, one without a board name is refused; a
// passed run's group entries change the board and a refused one does not.
#include "LoopbackLeaderboards.h"
#include "ServerOrdersTestSupport.h"

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"

#include <climits>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Terms::ValidationResult;
using ::Tarnwick::LoopbackBackend::LoopbackLeaderboards;

// The orders, the seeded scores and the "leaderboard" parameter built in Target must all use this
// one name, since scores are kept per board: the case asking for "other_VILL_V3" finds no rows.
constexpr const char* kBoard = "season_running_league_bronze_AW_V3";

// The backend's steps on a host; the board holds twelve alliances "a01" (score 10) to "a12"
// (score 120), and "tie" with a01's score.
struct BackendBoards {
    // Declared before boards, so it is destroyed after them and the host outlives the boards
    // installed on it.
    HostWorld world;
    LoopbackLeaderboards boards;
    BackendBoards() {
        boards.Install(world.host);
        // The zero padding gives the ids equal width, so order by name agrees with order by
        // number: 9 becomes "a09" with score 90, 10 becomes "a10" with 100.
        for (int i = 1; i <= 12; ++i)
            boards.SetScore(kBoard, (i < 10 ? "a0" : "a") + std::to_string(i), 10 * i);
        // The thirteenth entry. At score 10 the name decides, so a01 takes rank 12 and tie rank
        // 13; equal scores do not share a rank.
        boards.SetScore(kBoard, "tie", 10);
    }
};

// The rows as "name:rank:score" joined with " " ("null" when nothing was delivered).
std::string Rows(const ferrox::Ref<::ManifestTypes::GroupLeaderboardEntryList>& rows) {
    // A missing list and an empty one must stay apart: "null" means the request was not answered,
    // "" that it was answered with no rows, as for page 99.
    if (!rows)
        return "null";
    std::string out;
    for (std::int32_t i = 0; i < rows->Count(); ++i) {
        const auto& row = rows->get_Item(i);
        out += (out.empty() ? "" : " ") + U(row->groupName) + ":" + std::to_string(row->rank) +
               ":" + std::to_string(row->score);
    }
    return out;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class LoopbackLeaderboardsTest : public OrdersTest {};

TEST_F(LoopbackLeaderboardsTest, TheScreensPageOfAScoreRangeIsAnsweredFromTheBoard) {
    struct Case {
        const char* name;
        const char* board;
        // Both score bounds are inclusive (50 to 70 keeps a05 and a07), and INT_MIN with INT_MAX
        // leaves the range open. Pages count from 0.
        std::int32_t minScore, maxScore, page, pageSize;
        bool ascending;
        // Passed does not imply rows: a page size of 0 or a reversed score range passes the
        // order's validation and still yields "null", while a negative page already fails
        // validation.
        ValidationResult validation;
        const char* rows;
    };
    // Page 1 of size 10 skips ten of the thirteen entries and leaves three. Rising order reverses
    // the whole ranking, ties included, but keeps the rank numbers: up to score 30 the entries are
    // tie, a01, a02 and a03, and a page of two returns tie:13 and a01:12.
    const Case cases[] = {
        {"first page of ten", kBoard, INT_MIN, INT_MAX, 0, 10, false, ValidationResult::Passed,
         "a12:1:120 a11:2:110 a10:3:100 a09:4:90 a08:5:80 a07:6:70 a06:7:60 a05:8:50 a04:9:40 "
         "a03:10:30"},
        {"second page: the rest, ties by name", kBoard, INT_MIN, INT_MAX, 1, 10, false,
         ValidationResult::Passed, "a02:11:20 a01:12:10 tie:13:10"},
        {"page 99", kBoard, INT_MIN, INT_MAX, 99, 10, false, ValidationResult::Passed, ""},
        {"a score range keeps the board's ranks", kBoard, 50, 70, 0, 10, false,
         ValidationResult::Passed, "a07:6:70 a06:7:60 a05:8:50"},
        {"rising", kBoard, INT_MIN, 30, 0, 2, true, ValidationResult::Passed,
         "tie:13:10 a01:12:10"},
        {"a board nobody scored on", "other_VILL_V3", INT_MIN, INT_MAX, 0, 10, false,
         ValidationResult::Passed, ""},
        // The order refuses a board without a name before the backend is asked.
        {"no board name is refused", "", INT_MIN, INT_MAX, 0, 10, false,
         ValidationResult::InvalidArgs, "null"},
        {"page size 0", kBoard, INT_MIN, INT_MAX, 0, 0, false, ValidationResult::Passed, "null"},
        {"page size above the most", kBoard, INT_MIN, INT_MAX, 0,
         LoopbackLeaderboards::kMaxPageSize + 1, false, ValidationResult::Passed, "null"},
        {"range end below its start", kBoard, 90, 10, 0, 10, false, ValidationResult::Passed,
         "null"},
        {"a page below 0 is refused", kBoard, INT_MIN, INT_MAX, -1, 10, false,
         ValidationResult::InvalidArgs, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and board for each case, so no order can affect the next one.
        BackendBoards backend;
        auto order = GetGroupLeaderboardByScoreOrder::New();
        order->args->leaderboardName = S(c.board);
        order->args->minScore = c.minScore;
        order->args->maxScore = c.maxScore;
        order->args->page = c.page;
        order->args->pageSize = c.pageSize;
        order->args->ascending = c.ascending;
        backend.world.host.Run(order);
        // The result is dereferenced for refused orders too, so a refusal must still leave a
        // response, with its groups null.
        EXPECT_EQ(order->Result<PlayerResponse>()->validationResult, c.validation);
        EXPECT_EQ(Rows(order->Result<GetGroupLeaderboardByScoreOrderResponse>()->groups), c.rows);
    }
}

TEST_F(LoopbackLeaderboardsTest, EachAnsweredPageIsReportedOnceAndAnUnansweredOneIsNot) {
    BackendBoards backend;
    // Four orders run: page 1 with sizes 10 and 0, then page 0 with the same sizes. Starting with
    // page 1 shows that the reports keep the order of the requests, not of the page numbers.
    for (const std::int32_t page : {1, 0})
        for (const std::int32_t pageSize : {10, 0}) {
            auto order = GetGroupLeaderboardByScoreOrder::New();
            order->args->leaderboardName = S(kBoard);
            order->args->minScore = INT_MIN;
            order->args->maxScore = INT_MAX;
            order->args->page = page;
            order->args->pageSize = pageSize;
            backend.world.host.Run(order);
        }
    EXPECT_EQ(backend.boards.TakeServedPages(),
              (std::vector<std::string>{std::string(kBoard) + " page 1 rows 3",
                                        std::string(kBoard) + " page 0 rows 10"}));
    // Taking the reports also clears them, so whoever calls first gets them all and a second call
    // finds none.
    EXPECT_TRUE(backend.boards.TakeServedPages().empty());
}

TEST_F(LoopbackLeaderboardsTest, ARankRangeIsAnsweredFromTheSameBoard) {
    struct Case {
        std::int32_t minRank, maxRank;
        const char* rows;
    };
    // Ranks start at 1 and both ends are inclusive. An end past the board is cut off, so 12 to 20
    // gives ranks 12 and 13, while an end below its start gives no list at all.
    const Case cases[] = {
        {2, 3, "a11:2:110 a10:3:100"}, {12, 20, "a01:12:10 tie:13:10"}, {5, 4, "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minRank) + ".." + std::to_string(c.maxRank));
        BackendBoards backend;
        auto order = GetGroupsLeaderboardOrder::New();
        order->args->leaderboardName = S(kBoard);
        order->args->minRank = c.minRank;
        order->args->maxRank = c.maxRank;
        backend.world.host.Run(order);
        EXPECT_EQ(Rows(order->Result<GetGroupsLeaderboardOrderResponse>()->groups), c.rows);
    }
}

// A run as the host records it: its response passed or refused, with the targets.
Host::HostRun RunWith(bool passed, std::initializer_list<Host::RecordedTarget> targets) {
    Host::HostRun run;
    run.response = ClientKit::Orders::OrderResponse::New();
    run.response->validationPassed = passed;
    run.targets = targets;
    return run;
}
Host::RecordedTarget Target(const char* manifest, const char* group, const char* key,
                            std::int64_t value) {
    auto parameters = Model::State::Testing::StoreParameters::New();
    parameters->put(S("leaderboard"), ferrox::ObjectRef(S(kBoard).Get()));
    parameters->put(S("groupId"), ferrox::ObjectRef(S(group).Get()));
    // A removal has no amount, so it passes a null key and its value is ignored.
    if (key)
        parameters->put(S(key), ferrox::corlib::ToObject(value));
    return {manifest, "", ferrox::Ref<ClientKit::Orders::Parameters>(parameters.Get())};
}

TEST_F(LoopbackLeaderboardsTest, PassedRunsChangeTheBoardAndRefusedOnesDoNot) {
    BackendBoards backend;
    // Had this run been applied, "new" with 500 would lead the board; a12 with 120 still being
    // first proves it was skipped.
    backend.boards.Apply(
        RunWith(false, {Target("SetLeaderboardEntryManifest", "new", "score", 500)}));
    EXPECT_EQ(backend.boards.Ranked(kBoard).front().groupId, "a12");
    backend.boards.Apply(
        RunWith(true, {Target("SetLeaderboardEntryManifest", "new", "score", 500),
                       Target("ApplyDeltaToLeaderboardEntryManifest", "a01", "delta", 105),
                       Target("RemoveLeaderboardEntryManifest", "a12", nullptr, 0)}));
    const auto ranked = backend.boards.Ranked(kBoard);
    // Thirteen entries, plus "new", minus a12, is thirteen again. The assertion ends the test on a
    // wrong size, before the indexing below could run past the end.
    ASSERT_EQ(ranked.size(), 13u);
    EXPECT_EQ(ranked[0].groupId, "new");
    // The delta is added to the stored score, not put in its place: 115 moves a01 from rank 12 to
    // just above a11's 110.
    EXPECT_EQ(ranked[1].groupId, "a01"); // 10 and 105
    EXPECT_EQ(ranked[1].score, 115);
    // With its 120, a12 would have stood second, ahead of a01, had the removal not taken effect.
    EXPECT_EQ(ranked[2].groupId, "a11"); // a12 gone
}

TEST_F(LoopbackLeaderboardsTest, AnAllianceTheHostDoesNotHoldIsNotRanked) {
    BackendBoards backend;
    std::string error;
    // Failure is reported twice, by the false result and by the text left in error, which names
    // the missing id and is compared in full below.
    EXPECT_FALSE(backend.boards.RankAlliance(backend.world.host, "nobody", 1, 1, error));
    EXPECT_EQ(error, "no alliance nobody to rank");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
