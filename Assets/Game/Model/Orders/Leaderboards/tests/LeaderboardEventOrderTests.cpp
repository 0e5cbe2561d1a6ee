// The leaderboard event orders: one table of the four orders (their "args", the path they take,
// the rules operation they run and their result class, order and reply JSON accepted by
// python3), and the periods of SyncLeaderboardOrder: one "lb_" name for every player of a
// period, the next period at the exact boundary, a time before the epoch, the kept event, and
// the failures that leave the active event as it was.
#include "LeaderboardTestSupport.h"

#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/PlayState.h"

#include <functional>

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

class LeaderboardEventTest : public OrdersTest {};

// An event of the leaderboard "pvp" that ends at `end`.
ferrox::Ref<Event> EventEndingAt(World& world, System::DateTime end, const char* name) {
    auto evt = ferrox::New<Event>();
    evt->leaderboard = world.Get<LeaderboardRef>("pvp");
    evt->durableStarted =
        System::DateTime::FromTicks(end.Ticks() - 36000000000LL, System::DateTimeKind::Utc);
    evt->durableToBeFinished = end;
    evt->name = S(name);
    return evt;
}

enum class Path { SentOnly, LocalAndSent };

struct PartCase {
    const char* name;
    std::function<OrderRef(World&)> make;
    const char* kind;   // the order kind it derives from
    const char* args;   // the "args" member ("" for none)
    Path path;          // sent only (run on the host) or executed locally and sent
    const char* steps;  // the host's steps, in order
    const char* result; // the result class
    // The rules operation it runs, seen on the requester's state after the host run.
    const char* operation;
    std::function<std::string(World&, const OrderRef&)> effect;
    const char* effectAfter;
};

std::string Steps(const Host::HostRun& run) {
    std::string out;
    for (const std::string& step : run.steps)
        out += (out.empty() ? "" : ",") + step;
    return out;
}

TEST_F(LeaderboardEventTest, EachOrderHasItsArgsPathOperationAndResult) {
    const std::string name = "lb_" + std::to_string(SecondsFromEpoch(At(2026, 3, 1, 12, 0, 0)));
    const PartCase cases[] = {
        {"SyncLeaderboardOrder", [](World&) { return OrderRef(SyncLeaderboardOrder::New()); },
         "PvPOrder", "", Path::SentOnly, "RequesterStateManifest", "SyncLeaderboardOrderResponse",
         "PlayRules.SetActiveLeaderboard",
         [](World& w, const OrderRef&) {
             auto evt = w.rules->GetActiveLeaderboardEvent();
             return evt ? U(evt->name) : std::string("none");
         },
         name.c_str()},
        {"FinishLeaderboardOrder",
         [](World&) {
             auto o = FinishLeaderboardOrder::New();
             o->args->boardId = S("lb_7");
             return OrderRef(o);
         },
         "PvPOrder", R"({"boardId":"lb_7"})", Path::SentOnly,
         "RequesterStateManifest,GetPlayerLeaderboardScoreManifest",
         "FinishLeaderboardOrderResponse", "PlayState.leaderboardRewards.Add",
         [](World& w, const OrderRef&) { return Unclaimed(w); }, "gold"},
        {"RewardLeaderboardOrder",
         [](World& w) {
             auto o = RewardLeaderboardOrder::New();
             o->args->reward = w.Get<Prizes::RewardRef>("gold");
             w.state->leaderboardRewards->Add(o->args->reward);
             return OrderRef(o);
         },
         "DirectiveOrder", R"({"reward":"@gold"})", Path::LocalAndSent, "RequesterStateManifest",
         "DirectiveResponse", "PlayRules.GrantReward",
         [](World& w, const OrderRef&) {
             return "HC " + std::to_string(w.Res(Resource::HC)) + " unclaimed [" + Unclaimed(w) +
                    "]";
         },
         "HC 25 unclaimed []"},
        {"StartLeaderboardOrder",
         [](World& w) {
             // The start of the player's running board.
             auto event = ferrox::New<Model::State::Durables::Abstracts::LeaderboardEvent>();
             event->name = S("lb_7");
             w.state->leaderboardEvent = event;
             auto o = StartLeaderboardOrder::New();
             o->args->boardId = S("lb_7");
             return OrderRef(o);
         },
         "DirectiveOrder", R"({"boardId":"lb_7"})", Path::LocalAndSent, "RequesterStateManifest",
         "DirectiveResponse", "none",
         [](World& w, const OrderRef& o) {
             return "HC " + std::to_string(w.Res(Resource::HC)) +
                    (o->Result<DirectiveResponse>()->resources ? " resources" : " no resources");
         },
         "HC 20 no resources"},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardHost h;
        // The requester holds the active event of the current period and rank 1 on "lb_7".
        h.requester.rules->SetActiveLeaderboard(
            EventEndingAt(h.requester, At(2026, 3, 1, 12, 0, 0), "lb_6"));
        h.board.SetScore("lb_7", "p-1", 50);
        OrderRef order = c.make(h.requester);
        EXPECT_EQ(order->GetClass()->parent->name, std::string(c.kind));
        EXPECT_EQ(order->GetClass()->name, std::string(c.name));
        const std::string json = ToJsonText(order.Get());
        EXPECT_TRUE(PythonAcceptsJson(json)) << json;
        EXPECT_EQ(ArgsJson(json), c.args) << json;
        EXPECT_NE(json.find(std::string("\"@type\":\"") + c.name + "\""), std::string::npos);

        if (c.path == Path::LocalAndSent) {
            // Executed locally on the client's own state, with the same outcome as the host's.
            Client client(LeaderboardRecords());
            OrderRef local = c.make(client.world);
            client.Run(local);
            EXPECT_EQ(local->response->GetClass()->name, std::string(c.result));
            EXPECT_EQ(c.effect(client.world, local), c.effectAfter);
        }
        auto run = h.host.Run(order);
        EXPECT_EQ(Steps(run), c.steps);
        EXPECT_TRUE(run.validated);
        ASSERT_TRUE(order->response);
        EXPECT_EQ(order->response->GetClass()->name, std::string(c.result));
        EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, ValidationResult::Passed);
        EXPECT_EQ(c.effect(h.requester, order), c.effectAfter) << c.operation;
        const std::string reply = ToJsonText(order->response.Get());
        EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
        EXPECT_NE(reply.find(std::string("\"@type\":\"") + c.result + "\""), std::string::npos)
            << reply;
    }
}

// Runs a SyncLeaderboardOrder on the host at the requester's clock and answers its event.
ferrox::Ref<Event> Sync(LeaderboardHost& h) {
    auto order = SyncLeaderboardOrder::New();
    auto run = h.host.Run(order);
    EXPECT_EQ(h.requester.rules->GetActiveLeaderboardEvent(),
              order->Result<SyncLeaderboardOrderResponse>()->evt);
    return order->Result<SyncLeaderboardOrderResponse>()->evt;
}

TEST_F(LeaderboardEventTest, PlayersOfOnePeriodShareTheBoardName) {
    LeaderboardHost first, second;
    first.requester.clock->now = At(2026, 3, 1, 12, 0, 1);
    second.requester.clock->now = At(2026, 3, 1, 12, 59, 59);
    auto a = Sync(first);
    auto b = Sync(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    // 2014-09-21 to 2026-03-01 12:00 is 361108800 seconds.
    EXPECT_EQ(U(a->name), "lb_361108800");
    EXPECT_EQ(U(b->name), U(a->name));
    EXPECT_EQ(a->durableStarted, At(2026, 3, 1, 12, 0, 0));
    EXPECT_EQ(a->durableToBeFinished, At(2026, 3, 1, 13, 0, 0));
    EXPECT_EQ(b->durableStarted, a->durableStarted);
    EXPECT_EQ(U(a->leaderboard->id), "pvp"); // the first leaderboard of the reference data
    // UTC, not unspecified: an unspecified date is written to the wire as local time.
    EXPECT_EQ(a->durableStarted.Kind(), System::DateTimeKind::Utc);
    EXPECT_EQ(a->durableToBeFinished.Kind(), System::DateTimeKind::Utc);
    // The event travels with its dates in UTC.
    const std::string json = ToJsonText(a.Get());
    EXPECT_NE(json.find(R"("durableStarted":"2026-03-01 12:00:00")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("durableToBeFinished":"2026-03-01 13:00:00")"), std::string::npos);
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;
}

TEST_F(LeaderboardEventTest, AnEventEndingNowGivesWayToTheNextPeriod) {
    LeaderboardHost h;
    h.requester.clock->now = At(2026, 3, 1, 12, 0, 0);
    auto current = Sync(h);
    ASSERT_TRUE(current);
    EXPECT_EQ(U(current->name), "lb_361108800");

    // One second before the end the event stays, the very object.
    h.requester.clock->now = At(2026, 3, 1, 12, 59, 59);
    EXPECT_EQ(Sync(h).Get(), current.Get());

    // At the exact end the next period opens.
    h.requester.clock->now = At(2026, 3, 1, 13, 0, 0);
    auto next = Sync(h);
    ASSERT_TRUE(next);
    EXPECT_NE(next.Get(), current.Get());
    EXPECT_EQ(U(next->name), "lb_361112400");
    EXPECT_EQ(next->durableStarted, At(2026, 3, 1, 13, 0, 0));
    EXPECT_EQ(next->durableToBeFinished, At(2026, 3, 1, 14, 0, 0));
}

TEST_F(LeaderboardEventTest, PeriodsAroundTheEpochAreEachTheirOwn) {
    struct Case {
        System::DateTime now;
        const char* name;
        System::DateTime started;
    };
    const Case cases[] = {
        {At(2014, 9, 21, 0, 0, 0), "lb_0", At(2014, 9, 21, 0, 0, 0)},
        {At(2014, 9, 21, 0, 59, 59), "lb_0", At(2014, 9, 21, 0, 0, 0)},
        // Before the epoch: the period that ends at the epoch, not the first one after it.
        {At(2014, 9, 20, 23, 59, 59), "lb_-3600", At(2014, 9, 20, 23, 0, 0)},
        {At(2014, 9, 20, 23, 0, 0), "lb_-3600", At(2014, 9, 20, 23, 0, 0)},
        {At(2014, 9, 20, 22, 59, 59), "lb_-7200", At(2014, 9, 20, 22, 0, 0)},
    };
    for (const Case& c : cases) {
        LeaderboardHost h;
        h.requester.clock->now = c.now;
        auto evt = Sync(h);
        ASSERT_TRUE(evt);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U(evt->name), c.name);
        EXPECT_EQ(evt->durableStarted, c.started);
        EXPECT_TRUE(evt->durableStarted <= c.now && c.now < evt->durableToBeFinished);
    }
    EXPECT_EQ(SyncLeaderboardOrder::New()->GetStart(),
              System::DateTime::Create(2014, 9, 21, 0, 0, 0, 0, System::DateTimeKind::Utc));
}

TEST_F(LeaderboardEventTest, AFailedSyncLeavesTheActiveEventAsItWas) {
    struct Case {
        const char* name;
        std::string records;
        const char* message;
    };
    const Case cases[] = {
        {"no leaderboard", "", "the reference data holds no LeaderboardRef"},
        {"period of no length", R"(<r refClass="LeaderboardRef" id="pvp" durationMinutes="0"/>)",
         "A leaderboard period needs a length of at least one minute, not 0"},
        {"negative period", R"(<r refClass="LeaderboardRef" id="pvp" durationMinutes="-5"/>)",
         "A leaderboard period needs a length of at least one minute, not -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardHost h(c.records);
        // An expired event: the order decides to make a new one and then fails.
        auto expired = ferrox::New<Event>();
        expired->name = S("lb_old");
        expired->durableToBeFinished = At(2026, 3, 1, 11, 0, 0);
        h.requester.rules->SetActiveLeaderboard(expired);
        const std::string before = StateJson(h.requester);
        auto order = SyncLeaderboardOrder::New();
        const std::string message = MessageOf([&] { h.host.Run(order); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(h.requester.rules->GetActiveLeaderboardEvent().Get(), expired.Get());
        EXPECT_EQ(StateJson(h.requester), before);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
