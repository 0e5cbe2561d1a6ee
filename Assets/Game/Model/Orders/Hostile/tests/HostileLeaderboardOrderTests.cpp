// A hostile client on the leaderboard orders, over the scripted leaderboard of the leaderboard
// orders' tests: the requester "p-1" plays the period's board "lb_7" of "pvp" at rank 1, holds
// the unclaimed prize "gold" and has won the prize of the earlier board "lb_6". Boards the client
// invents or names with control characters, prizes not won, the board of another period, ranks
// and pages out of range. Each is refused before anything runs, only the response goes out, and
// the requester's state and the board's mails are what they were; one sound row per order
// passes and changes the state or answers its rows.
#include "HostileTables.h"
#include "LeaderboardTestSupport.h"

#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"
#include "OrderCommands.h"

#include <functional>
#include <limits>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Rules::Tests::At;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
using Event = Model::State::Durables::Abstracts::LeaderboardEvent;
using Model::Reference::Leaderboards::LeaderboardRef;
namespace Prizes = Model::Reference::Prizes;

// A null pointer becomes a default StringRef while "" goes through S, so the table can send a
// missing name and an empty name as two separate rows, as Finish(nullptr) and Finish("") do.
ferrox::StringRef Text(const char* text) {
    return text ? S(text) : ferrox::StringRef();
}

// The requester's period on "lb_7" at rank 1 (two players below), "gold" unclaimed, the prize of
// "lb_6" won before.
struct Boards {
    // Host, requester and scripted board all live in this object, so a new Boards is a new world.
    // An order built from one Boards has to run on that same one, since Reward takes its prize
    // from the requester's references.
    LeaderboardHost h;
    Boards() {
        // The group boards answer no rows here.
        const auto none = [](Host::OrderHost&, ClientKit::Orders::Parameters&,
                             ClientKit::Orders::DynamicProcessorContext&) {};
        h.host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardManifest>(), none);
        h.host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardByScoreRangeManifest>(), none);
        World& world = h.requester;
        // The event is filled in completely, with a period of one hour from 12:00 to 13:00, before
        // the rules receive it as the active one. The rows for "lb_7" and the sync test depend on
        // this name.
        auto evt = ferrox::New<Event>();
        evt->leaderboard = world.Get<LeaderboardRef>("pvp");
        evt->name = S("lb_7");
        evt->durableStarted = At(2026, 3, 1, 12, 0, 0);
        evt->durableToBeFinished = At(2026, 3, 1, 13, 0, 0);
        world.rules->SetActiveLeaderboard(evt);
        // The scores fix the ranks: 500 puts "p-1" at 1, 10 puts "below-1" at 2 and 5 puts
        // "below-2" at 3. The sound queries expect exactly these three rows and rank 2 for
        // "below-1", so a score added here changes their answers.
        h.board.SetScore("lb_7", "p-1", 500, "Kestrel");
        h.board.SetScore("lb_7", "below-1", 10);
        h.board.SetScore("lb_7", "below-2", 5);
        // The requester has a score on the earlier board as well, so the refusal to finish "lb_6"
        // again can't come from a missing row there.
        h.board.SetScore("lb_6", "p-1", 900, "Kestrel");
        // Only "gold" is added here. The refused reward row asks for "silver" and the sound one
        // for "gold", so the two differ just in the prize.
        world.state->leaderboardRewards->Add(world.Get<Prizes::RewardRef>("gold"));
        // A new list replaces whatever the state held, so after the next step the finished boards
        // are exactly "lb_6".
        world.state->finishedLeaderboards =
            System::Collections::Generic::List<ferrox::StringRef>::New();
        world.state->finishedLeaderboards->Add(S("lb_6"));
    }
    Host::HostRun Run(const OrderRef& order) { return h.board.RunAndApply(h.host, order); }
    // Mails enter by their number and not by their content. Two snapshots are equal when the
    // requester's state gives the same JSON and as many mails lie on the board as before.
    std::string Snapshot() {
        return StateJson(h.requester) + "|" + std::to_string(h.board.mails.size());
    }
};

// The order is returned as its base type; a caller that needs the answer keeps the reference and
// reads it with Result after the run.
OrderRef Finish(const char* board) {
    auto order = FinishLeaderboardOrder::New();
    order->args->boardId = Text(board);
    return OrderRef(order);
}

OrderRef Start(const char* board) {
    auto order = StartLeaderboardOrder::New();
    order->args->boardId = Text(board);
    return OrderRef(order);
}

// The prize is looked up by name in the world of b, and a null name leaves the argument null. That
// lookup is why the factories in Case take a Boards.
OrderRef Reward(Boards& b, const char* prize) {
    auto order = RewardLeaderboardOrder::New();
    order->args->reward = prize ? b.h.requester.Get<Prizes::RewardRef>(prize) : nullptr;
    return OrderRef(order);
}

// The ranks go in as given, without clamping or swapping, so values such as -1 or a range of 0 to
// 2000 reach the order's validation unchanged.
OrderRef Players(std::int32_t minRank, std::int32_t maxRank, const char* board) {
    auto order = GetLeaderboardOrder::New();
    order->args->minRank = minRank;
    order->args->maxRank = maxRank;
    order->args->leaderboardName = Text(board);
    return OrderRef(order);
}

OrderRef Groups(std::int32_t minRank, std::int32_t maxRank, const char* board) {
    auto order = GetGroupsLeaderboardOrder::New();
    order->args->minRank = minRank;
    order->args->maxRank = maxRank;
    order->args->leaderboardName = Text(board);
    return OrderRef(order);
}

// The score range stays at 0 to 1000 in each row, which leaves the page, the page size and the
// board as the arguments that a refused row varies.
OrderRef ByScore(std::int32_t page, std::int32_t pageSize, const char* board) {
    auto order = GetGroupLeaderboardByScoreOrder::New();
    order->args->leaderboardName = Text(board);
    order->args->minScore = 0;
    order->args->maxScore = 1000;
    order->args->page = page;
    order->args->pageSize = pageSize;
    return OrderRef(order);
}

// Player and board both go through Text, so either one can be missing while the other is sound.
OrderRef Row(const char* player, const char* board) {
    auto order = GetPlayerLeaderboardScoreOrder::New();
    order->args->playerId = Text(player);
    order->args->leaderboardName = Text(board);
    return OrderRef(order);
}

struct Case {
    const char* name;
    // Called anew for each use of the row, with the Boards the order will run on, so no order
    // object is shared between rows or with the table registration.
    std::function<OrderRef(Boards&)> order;
};

std::vector<Case> Cases() {
    // Static because the rows capture only the pointer from c_str() and are called after Cases()
    // has returned. With a plain local string that pointer would dangle.
    static const std::string longName(200, 'b');
    const char* const tooLong = longName.c_str();
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    return {
        {"finish: no board", [](Boards&) { return Finish(nullptr); }},
        {"finish: an empty board", [](Boards&) { return Finish(""); }},
        {"finish: a control character",
         [](Boards&) {
             // The literal is split because a hex escape takes all hex digits that follow it:
             // "\x1b7" would be one escape and not the character 0x1b followed by "7". The joined
             // text is "lb_", the control character, then "7".
             return Finish("lb_\x1b"
                           "7");
         }},
        {"finish: a line break", [](Boards&) { return Finish("lb_7\n"); }},
        {"finish: a name past its limit", [=](Boards&) { return Finish(tooLong); }},
        {"finish: a board whose prize was won", [](Boards&) { return Finish("lb_6"); }},
        {"reward: no prize", [](Boards& b) { return Reward(b, nullptr); }},
        {"reward: a prize not won", [](Boards& b) { return Reward(b, "silver"); }},
        {"start: no board", [](Boards&) { return Start(nullptr); }},
        {"start: another period's board", [](Boards&) { return Start("lb_6"); }},
        {"start: a board that does not exist", [](Boards&) { return Start("nope"); }},
        {"start: the running board with a control character",
         [](Boards&) { return Start("lb_7\x7f"); }},
        {"players: a negative rank", [](Boards&) { return Players(-1, 10, "lb_7"); }},
        {"players: a range past a page", [](Boards&) { return Players(0, 2000, "lb_7"); }},
        {"players: the widest range", [=](Boards&) { return Players(0, top, "lb_7"); }},
        {"players: no board", [](Boards&) { return Players(1, 10, nullptr); }},
        {"players: a control character", [](Boards&) { return Players(1, 10, "lb\x01"); }},
        {"groups: a negative rank", [](Boards&) { return Groups(-5, 10, "alliances"); }},
        {"groups: the most negative rank",
         [](Boards&) { return Groups(std::numeric_limits<std::int32_t>::min(), 0, "alliances"); }},
        {"groups: an empty board", [](Boards&) { return Groups(1, 10, ""); }},
        {"by score: a negative page", [](Boards&) { return ByScore(-1, 10, "alliances"); }},
        {"by score: a negative page size", [](Boards&) { return ByScore(0, -1, "alliances"); }},
        {"by score: a page past its limit", [](Boards&) { return ByScore(0, 1001, "alliances"); }},
        {"by score: no board", [](Boards&) { return ByScore(0, 10, nullptr); }},
        {"row: no player", [](Boards&) { return Row(nullptr, "lb_7"); }},
        {"row: an empty player", [](Boards&) { return Row("", "lb_7"); }},
        {"row: no board", [](Boards&) { return Row("p-1", nullptr); }},
        {"row: a control character in the player", [](Boards&) { return Row("p-1\x1b", "lb_7"); }},
        {"row: a board past its limit", [=](Boards&) { return Row("p-1", tooLong); }},
    };
}

// The constant exists for its initialiser, which registers the table during static initialisation
// and needs no call from a test.
const bool kTable = Hostile::AddTable("leaderboard orders", [] {
    Boards b;
    // The sync order is listed by hand because it has no row in Cases(); its own test further down
    // covers it.
    std::vector<std::string> names{"SyncLeaderboardOrder"};
    // Each order is built just to read its class name and is not run. A class is entered once per
    // row, so the finish order with its six rows appears six times in the names.
    for (const Case& c : Cases())
        names.push_back(c.order(b)->GetClass()->name);
    return names;
});

// Adds nothing to OrdersTest. The state of a run is kept in a local Boards instead, which lets one
// test build several.
class HostileLeaderboardOrderTest : public OrdersTest {};

TEST_F(HostileLeaderboardOrderTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Built per row, so nothing a row does can reach the next one.
        Boards b;
        // Taken before the order is built, so a change caused by building it would count as a
        // difference too.
        const std::string before = b.Snapshot();
        OrderRef order = c.order(b);
        // Declared outside the lambda so that the checks below can still read the run after
        // MessageOf returns.
        Host::HostRun run;
        EXPECT_EQ(MessageOf([&] { run = b.Run(order); }), "");
        EXPECT_FALSE(run.validated);
        // A failed ASSERT leaves the whole test, so the rows after it are not run, whereas a
        // failed EXPECT lets them go on. ASSERT stands where the next lines would otherwise
        // dereference null or index an empty list.
        ASSERT_TRUE(run.response);
        EXPECT_FALSE(run.response->validationPassed);
        auto* result = dynamic_cast<ValidatedResponse*>(run.response.Get());
        ASSERT_NE(result, nullptr);
        // One result holds for the whole table, which is why Case carries no code. A row that is
        // refused with another result would need a field for it.
        EXPECT_EQ(result->validationResult, ValidationResult::InvalidArgs);
        ASSERT_EQ(run.targets.size(), 1u);
        EXPECT_EQ(run.targets[0].manifest, "ResponseManifest");
        EXPECT_EQ(b.Snapshot(), before);
    }
}

// The sound rows: finishing the running board wins its band's prize (and its mail), claiming the
// unclaimed prize grants it, the running board's start passes, the queries answer the board's
// rows, and the sync keeps the running event.
TEST_F(HostileLeaderboardOrderTest, SoundLeaderboardOrdersPass) {
    {
        Boards b;
        const std::string before = b.Snapshot();
        // The order is kept in a variable because the prize is read from its response after the
        // run; the claim in the next block checks only the run and the snapshot.
        OrderRef order = Finish("lb_7");
        EXPECT_TRUE(b.Run(order).validated);
        EXPECT_TRUE(order->Result<FinishLeaderboardOrderResponse>()->reward);
        EXPECT_NE(b.Snapshot(), before);
    }
    {
        Boards b;
        const std::string before = b.Snapshot();
        EXPECT_TRUE(b.Run(Reward(b, "gold")).validated);
        EXPECT_NE(b.Snapshot(), before);
    }
    {
        Boards b;
        const std::string before = b.Snapshot();
        EXPECT_TRUE(b.Run(Start("lb_7")).validated);
        EXPECT_EQ(b.Snapshot(), before); // the start of a board changes nothing
    }
    {
        Boards b;
        OrderRef players = Players(1, 10, "lb_7");
        EXPECT_TRUE(b.Run(players).validated);
        ASSERT_TRUE(players->Result<GetLeaderboardOrderResponse>()->players);
        // Ranks 1 to 10 are asked for but the board has three players, so the answer holds the
        // three rows and is not padded to ten.
        EXPECT_EQ(players->Result<GetLeaderboardOrderResponse>()->players->Count(), 3);
        OrderRef row = Row("below-1", "lb_7");
        EXPECT_TRUE(b.Run(row).validated);
        ASSERT_TRUE(row->Result<GetPlayerLeaderboardScoreResponse>()->player);
        // Ranks count from 1: "below-1" with 10 points stands behind "p-1" with 500.
        EXPECT_EQ(row->Result<GetPlayerLeaderboardScoreResponse>()->player->rank, 2);
    }
    {
        Boards b;
        OrderRef sync = OrderRef(SyncLeaderboardOrder::New());
        EXPECT_TRUE(b.Run(sync).validated);
        ASSERT_TRUE(sync->Result<SyncLeaderboardOrderResponse>()->evt);
        EXPECT_EQ(U(sync->Result<SyncLeaderboardOrderResponse>()->evt->name), "lb_7");
    }
}

// The sync has no arguments: an epoch, an event or a response in the order's text are not read.
// Sent with them, it keeps the running event and answers what the plain text answers.
TEST_F(HostileLeaderboardOrderTest, TheSyncReadsNoForgedField) {
    const std::string plain = R"({"@type":"SyncLeaderboardOrder"})";
    // "lb_1" appears nowhere in Boards. If one of these fields were taken over, the name would
    // show up as a difference from the plain run.
    const std::string forged =
        R"({"@type":"SyncLeaderboardOrder","start":"2000-01-01T00:00:00","args":{"name":"lb_1"},)"
        R"("states":{"playRules":null},"evt":{"name":"lb_1"},)"
        R"("response":{"@type":"SyncLeaderboardOrderResponse","validationPassed":true,)"
        R"("evt":{"name":"lb_1"}}})";
    // Index 0 holds the plain run and index 1 the forged one, matching the choice made by i below.
    std::string answers[2], states[2];
    for (int i = 0; i < 2; ++i) {
        Boards b;
        Host::HostRun run;
        EXPECT_EQ(MessageOf([&] {
                      // The order goes in as text and not as a built object, since the forged
                      // fields exist only in the text.
                      run = Host::RunOrderCommand(b.h.host, *Json(b.h.requester.reference.Get()),
                                                  "SyncLeaderboardOrder", i ? forged : plain);
                  }),
                  "");
        EXPECT_TRUE(run.validated);
        ASSERT_TRUE(run.response);
        // Both results are turned into text inside the loop because the run and its Boards end
        // with each pass.
        answers[i] = ToJsonText(run.response.Get());
        states[i] = StateJson(b.h.requester);
    }
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(states[1], states[0]);
    // Equality alone would also hold if both answers lacked the event. Finding "lb_7" in the plain
    // answer rules that out, and through the equality above it covers the forged one.
    EXPECT_NE(answers[0].find("lb_7"), std::string::npos);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
