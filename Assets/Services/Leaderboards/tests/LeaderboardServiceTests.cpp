// The leaderboard service over a real player state: checks made while a synchronisation is out
// join it (one order, every listener answered once), a later event finishes the active one, a
// synchronisation that ends without an answer does not block the next check, and a score query
// waits for the synchronisation.
#include "Services/Leaderboards/LeaderboardService.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play {
// Declared by hand, so it must match the signature of the definition.
void RegisterPlayOrdersInterface(ferrox::Image& image);
}

namespace Vorn::Tarnwick::Services::Tests {

using ClientKit::Operations::OperationStatus;
using Game::Play::LeaderboardEventReceived;
using Game::Play::LeaderboardFinished;
using Game::Play::PlayerScoreReceived;
using LeaderboardEvent = Game::Model::State::Durables::Abstracts::LeaderboardEvent;

// An operation whose status the test sets.
class HeldOperation final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(HeldOperation, System::Object)
public:
    HeldOperation() = default;
    // Starts as Executing, so a new synchronisation counts as out until a test says otherwise.
    OperationStatus status = OperationStatus::Executing;
    // Handlers are dropped, so a status change notifies nobody. That is enough here because the
    // service reads Status() at the next check instead of subscribing.
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {
    }
    void Execute() override {}
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler>) override {}
    void Assign(ferrox::Ref<System::Object>) override {}
    OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return {}; }
    ferrox::StringRef Code() override { return {}; }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0; }
    ferrox::StringRef ProgressLabelLocalized() override { return {}; }
};

// Play orders that record what the service asks for and leave the answering to the test. The
// overrides are the three orders the service uses.
class LeaderboardOrders final : public System::Object, public Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(LeaderboardOrders, System::Object)
public:
    LeaderboardOrders() = default;
    // Set: SyncLeaderboards answers with it before returning, as the offline orders do.
    bool answerAtOnce = false;
    // Used only with answerAtOnce; null stands for an answer without an event.
    ferrox::Ref<LeaderboardEvent> immediateAnswer;
    // syncs and operations grow together: entry n of both belongs to the n-th order sent, which
    // Answer relies on.
    std::vector<ferrox::Ref<LeaderboardEventReceived>> syncs;
    std::vector<ferrox::Ref<HeldOperation>> operations;
    // finished and finishCallbacks also run in parallel, one entry for each FinishLeaderboard
    // call.
    std::vector<std::string> finished;
    std::vector<ferrox::Ref<LeaderboardFinished>> finishCallbacks;
    std::vector<std::string> scoreQueries;
    std::vector<ferrox::Ref<PlayerScoreReceived>> scoreCallbacks;

    ferrox::Ref<System::Object>
    SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived> onResponse) override {
        syncs.push_back(onResponse);
        operations.push_back(ferrox::New<HeldOperation>());
        // The operation is finished before the callback runs, the same sequence that Answer
        // follows for a delayed answer.
        if (answerAtOnce) {
            operations.back()->status = OperationStatus::Finalized;
            onResponse->Invoke(immediateAnswer);
        }
        return ferrox::ObjectRef(operations.back().Get());
    }
    void FinishLeaderboard(ferrox::StringRef boardId,
                           ferrox::Ref<LeaderboardFinished> onResponse) override {
        finished.push_back(ferrox::ToUtf8(boardId.Get()));
        finishCallbacks.push_back(onResponse);
    }
    void GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                                   ferrox::Ref<PlayerScoreReceived> onResponse) override {
        // Both ids go into one string, so player "p-1" and board "board-7" are recorded as
        // "p-1/board-7" and a swapped pair would show.
        scoreQueries.push_back(ferrox::ToUtf8(playerId.Get()) + "/" +
                               ferrox::ToUtf8(boardId.Get()));
        // Kept but not invoked, and stored as it came, so a null callback stays visible to the
        // test.
        scoreCallbacks.push_back(onResponse);
    }
};

FERROX_DESCRIBE(HeldOperation) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
}
FERROX_DESCRIBE(LeaderboardOrders) {
    builder.AddInterface(ferrox::ClassOf<Game::Play::IPlayOrders>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// The interface is registered ahead of LeaderboardOrders, whose description names it.
void RegisterLeaderboardTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    Tarnwick::Game::Play::RegisterPlayOrdersInterface(image);
    Tarnwick::Services::RegisterLeaderboardServiceClasses(image);
    constexpr const char* ns = "Services.Tests";
    ferrox::RegisterClass<Tarnwick::Services::Tests::HeldOperation>(image, ns);
    ferrox::RegisterClass<Tarnwick::Services::Tests::LeaderboardOrders>(image, ns);
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

using Game::Model::Rules::Tests::S;

// What the listeners saw, in order ("listener:event name").
std::vector<std::string> g_Heard;
// The handler from SetUp adds 1 and the one added in a test adds 10, so the total tells which of
// them ran.
int g_FinishedCalls = 0;

// A null event is recorded as "none", so an empty answer still leaves a trace in g_Heard.
void Heard(const char* who, const ferrox::Ref<LeaderboardEvent>& evt) {
    g_Heard.push_back(std::string(who) + ":" + (evt ? ferrox::ToUtf8(evt->name.Get()) : "none"));
}

// The lambdas capture nothing, so the label cannot be passed in and each listener has its own
// lambda: 0 is "a", 1 is "b" and any other number is "c".
ferrox::Ref<LeaderboardEventReceived> Listener(int which) {
    switch (which) {
    case 0:
        return LeaderboardEventReceived::Static(
            [](ferrox::Ref<LeaderboardEvent> e) { Heard("a", e); });
    case 1:
        return LeaderboardEventReceived::Static(
            [](ferrox::Ref<LeaderboardEvent> e) { Heard("b", e); });
    default:
        return LeaderboardEventReceived::Static(
            [](ferrox::Ref<LeaderboardEvent> e) { Heard("c", e); });
    }
}

// Uses EXPECT_NE because the ASSERT macros return without a value and cannot be used in a function
// that returns one. The Pending fallback keeps a wrong type from crashing, and it matches none of
// the statuses these tests expect.
OperationStatus StatusOf(const ferrox::Ref<System::Object>& operation) {
    auto* typed = dynamic_cast<ClientKit::Operations::IOperation*>(operation.Get());
    EXPECT_NE(typed, nullptr);
    return typed ? typed->Status() : OperationStatus::Pending;
}

// Gives each test its own world, recording orders and a service built over both. The listeners
// write to globals, so those are reset in SetUp to keep one test's calls out of the next.
class LeaderboardServiceTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        g_Heard.clear();
        g_FinishedCalls = 0;
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        orders = ferrox::New<LeaderboardOrders>();
        // The handler passed here is the one the service hands on with FinishLeaderboard; it
        // ignores entry and reward and only counts.
        service = LeaderboardService::New(
            world->rules, ferrox::ObjectRef(orders.Get()),
            LeaderboardFinished::Static(
                [](ferrox::Ref<Game::Play::PlayOrdersTypes::PlayerEntry>,
                   ferrox::Ref<Game::Model::Reference::Prizes::RewardRef>) { ++g_FinishedCalls; }));
    }
    void TearDown() override { world.reset(); }

    // An event named `name` ending `minutes` after the clock's now.
    ferrox::Ref<LeaderboardEvent> Event(const char* name, double minutes) {
        auto evt = ferrox::New<LeaderboardEvent>();
        evt->name = S(name);
        evt->durableStarted = world->clock->GetUtcTime();
        // Measured from the world's clock, so two events made with the same minutes end together
        // as long as that clock stands still. The case "the same end" depends on this.
        evt->durableToBeFinished = world->clock->GetUtcTime().AddMinutes(minutes);
        return evt;
    }
    // Plays the backend's reply to the order with index sync, counted from 0 in sending order. The
    // ASSERT leaves only this helper, so after a bad index the calling test still goes on.
    void Answer(std::size_t sync, const ferrox::Ref<LeaderboardEvent>& evt) {
        ASSERT_LT(sync, orders->syncs.size());
        orders->operations[sync]->status = OperationStatus::Finalized;
        orders->syncs[sync]->Invoke(evt);
    }

    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<LeaderboardOrders> orders;
    ferrox::Ref<LeaderboardService> service;
};

// Three checks in a row must produce one order, and its single answer must reach all three
// listeners in the order they were added.
TEST_F(LeaderboardServiceTest, ChecksWhileASyncIsOutJoinIt) {
    ferrox::Ref<System::Object> first = service->CheckLeaderboards(Listener(0));
    ferrox::Ref<System::Object> second = service->CheckLeaderboards(Listener(1));
    ferrox::Ref<System::Object> third = service->CheckLeaderboards(Listener(2));
    ASSERT_EQ(orders->syncs.size(), 1u);
    // Compares object identity; the cast brings the HeldOperation pointer to the same base type as
    // the returned reference.
    EXPECT_EQ(first.Get(), static_cast<System::Object*>(orders->operations[0].Get()));
    EXPECT_EQ(StatusOf(first), OperationStatus::Executing);
    // The joining callers do not share the first operation: they get one that is already finished
    // although the answer is still to come.
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(StatusOf(second), OperationStatus::Finalized);
    EXPECT_EQ(StatusOf(third), OperationStatus::Finalized);
    EXPECT_TRUE(g_Heard.empty());

    auto week = Event("week-1", 60);
    Answer(0, week);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:week-1", "b:week-1", "c:week-1"}));
    // The rules must hold the very object that came in the answer, not merely one with the same
    // name.
    EXPECT_EQ(world->rules->GetActiveLeaderboardEvent().Get(), week.Get());

    // The listeners were answered once: the next check sends a new order and only its own
    // listener hears the answer.
    service->CheckLeaderboards(Listener(1));
    ASSERT_EQ(orders->syncs.size(), 2u);
    Answer(1, week);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:week-1", "b:week-1", "c:week-1", "b:week-1"}));
    // The first answer met no active event and the second was the active event itself, whose end
    // is not later than its own, so nothing was finished.
    EXPECT_TRUE(orders->finished.empty());
}

// Lets a callback without captures reach the service. It owns nothing, so the test sets it back to
// null before the fixture lets the service go.
LeaderboardService* g_Service = nullptr;

// Covers a listener that checks again while HandleSynced is still calling listeners.
TEST_F(LeaderboardServiceTest, ACheckFromInsideACallbackWaitsForTheNextAnswer) {
    g_Service = service.Get();
    service->CheckLeaderboards(
        LeaderboardEventReceived::Static([](ferrox::Ref<LeaderboardEvent> e) {
            Heard("a", e);
            // By now the state is NONE and the listener list is empty, so this call sends a second
            // order and "b" is its only listener.
            g_Service->CheckLeaderboards(Listener(1));
        }));
    Answer(0, Event("week-4", 60));
    // Without the listener list being taken out first, "b" could be mixed up with the answer that
    // is being delivered.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:week-4"}));
    // The check made inside the callback sent its own order and hears its answer.
    ASSERT_EQ(orders->syncs.size(), 2u);
    Answer(1, Event("week-5", 60));
    // "a" is not called again: its registration ended with the first answer.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:week-4", "b:week-5"}));
    g_Service = nullptr;
}

// Walks through the comparison of end times, then checks which callback travels with the finish
// order.
TEST_F(LeaderboardServiceTest, ALaterEventFinishesTheActiveOne) {
    struct Case {
        const char* what;
        bool hasCurrent;
        double newEnd; // minutes from now; < -1e8: no event in the answer
        bool finishes;
    };
    // The active event, where there is one, ends 30 minutes from now, so the rows put the new end
    // after it (90), level with it (30) and before it (10).
    const Case cases[] = {
        {"no active event", false, 60, false},
        {"a new event ending later", true, 90, true},
        {"the same end", true, 30, false},
        {"an event ending earlier", true, 10, false},
        {"an answer without an event", true, -1e9, false},
    };
    for (const Case& c : cases) {
        // Only the finish records are cleared. syncs keeps growing over the rows, which is why the
        // answer goes to the last index and not to 0.
        orders->finished.clear();
        orders->finishCallbacks.clear();
        ferrox::Ref<LeaderboardEvent> current = c.hasCurrent ? Event("old", 30) : nullptr;
        // Replaces whatever the previous row left active, so the rows do not depend on each other.
        world->rules->SetActiveLeaderboard(current);
        // The last row's -1e9 lies below the -1e8 limit and becomes a null answer; real rows are
        // far above it.
        ferrox::Ref<LeaderboardEvent> answer = c.newEnd < -1e8 ? nullptr : Event("new", c.newEnd);
        // A null listener is accepted: the check still sends its order and updates the rules.
        service->CheckLeaderboards(nullptr);
        Answer(orders->syncs.size() - 1, answer);
        EXPECT_EQ(orders->finished.size(), c.finishes ? 1u : 0u) << c.what;
        if (c.finishes) {
            // The order must name the event being replaced, "old", and not the one that has just
            // arrived.
            EXPECT_EQ(orders->finished[0], "old") << c.what;
            ASSERT_NE(orders->finishCallbacks[0], nullptr) << c.what;
        }
        // The answer becomes the active event in every case.
        EXPECT_EQ(world->rules->GetActiveLeaderboardEvent().Get(), answer.Get()) << c.what;
    }
    // The finish callback is the registered OnLeaderboardFinished, with added handlers.
    service->add_OnLeaderboardFinished(LeaderboardFinished::Static(
        [](ferrox::Ref<Game::Play::PlayOrdersTypes::PlayerEntry>,
           ferrox::Ref<Game::Model::Reference::Prizes::RewardRef>) { g_FinishedCalls += 10; }));
    world->rules->SetActiveLeaderboard(Event("old", 30));
    service->CheckLeaderboards(nullptr);
    Answer(orders->syncs.size() - 1, Event("new", 90));
    // The last row of the loop cleared the list and finished nothing, so the only entry is from
    // the check just made.
    ASSERT_EQ(orders->finishCallbacks.size(), 1u);
    orders->finishCallbacks[0]->Invoke(nullptr, nullptr);
    // One Invoke runs both handlers, 1 + 10 = 11. The callbacks recorded in the loop were never
    // invoked and add nothing.
    EXPECT_EQ(g_FinishedCalls, 11);
}

// Covers an order whose operation finishes while its callback is never called.
TEST_F(LeaderboardServiceTest, ASyncThatEndsWithoutAnAnswerDoesNotBlockTheNext) {
    service->CheckLeaderboards(Listener(0));
    // Still executing: the next check joins.
    service->CheckLeaderboards(Listener(1));
    ASSERT_EQ(orders->syncs.size(), 1u);
    // The order failed: its operation finished, no answer came.
    orders->operations[0]->status = OperationStatus::Finalized;
    // The state is still SYNCING here, but the finished operation shows that nothing is out, so
    // this check sends a second order.
    service->CheckLeaderboards(Listener(2));
    ASSERT_EQ(orders->syncs.size(), 2u);
    // The waiting listeners hear the new answer, each once.
    Answer(1, Event("week-2", 60));
    // "a" and "b" stayed in the listener list when the first order ended, and "c" was added behind
    // them, which gives this sequence.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:week-2", "b:week-2", "c:week-2"}));
}

// Covers the answer that arrives while CheckLeaderboards is still inside SyncLeaderboards.
TEST_F(LeaderboardServiceTest, AnAnswerBeforeTheOrderReturnsLeavesNothingOut) {
    orders->answerAtOnce = true;
    orders->immediateAnswer = Event("offline", 60);
    ferrox::Ref<System::Object> operation = service->CheckLeaderboards(Listener(0));
    EXPECT_EQ(StatusOf(operation), OperationStatus::Finalized);
    // The listener has already been called by the time CheckLeaderboards returns, so no Answer is
    // needed.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:offline"}));
    service->CheckLeaderboards(Listener(1));
    // A second order shows that the first check did not leave the service in SYNCING; otherwise
    // this check would have joined and "b" would hear nothing.
    EXPECT_EQ(orders->syncs.size(), 2u);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"a:offline", "b:offline"}));
}

TEST_F(LeaderboardServiceTest, TheScoreQueryFollowsTheSync) {
    ferrox::Ref<System::Object> operation = service->GetPlayerLeaderboardScore(
        S("p-1"), S("board-7"),
        PlayerScoreReceived::Static([](ferrox::Ref<Game::Play::PlayOrdersTypes::PlayerEntry>) {}));
    ASSERT_EQ(orders->syncs.size(), 1u);
    // The returned operation belongs to the synchronisation, as no score query has been sent at
    // this point.
    EXPECT_EQ(operation.Get(), static_cast<System::Object*>(orders->operations[0].Get()));
    EXPECT_TRUE(orders->scoreQueries.empty());
    // A second query joins the same synchronisation.
    service->GetPlayerLeaderboardScore(S("p-2"), S("board-7"), nullptr);
    EXPECT_EQ(orders->syncs.size(), 1u);
    Answer(0, Event("week-3", 60));
    // The queries go out in the order in which they were asked for, each with its own captured
    // player id.
    EXPECT_EQ(orders->scoreQueries, (std::vector<std::string>{"p-1/board-7", "p-2/board-7"}));
    EXPECT_NE(orders->scoreCallbacks[0], nullptr);
    // The missing callback of the second query is passed on as null and does not hold the query
    // back.
    EXPECT_EQ(orders->scoreCallbacks[1], nullptr);
}

// Each call lacks one required argument, and New must throw with a message for both. The finish
// handler is null in both calls, but that is allowed and is not what makes them fail.
TEST_F(LeaderboardServiceTest, NeedsPlayOrders) {
    EXPECT_NE(Game::Model::Rules::Tests::MessageOf(
                  [&] { LeaderboardService::New(world->rules, nullptr, nullptr); }),
              "");
    // The play orders are valid here, so the exception can only come from the check on rules.
    EXPECT_NE(Game::Model::Rules::Tests::MessageOf([&] {
                  LeaderboardService::New(nullptr, ferrox::ObjectRef(orders.Get()), nullptr);
              }),
              "");
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
