// The order host: a test order's steps, validation, validationPassed before Execute and its
// targets in order; counters on the host's store with one exchange per batch and atomic
// increments; the scripted host operations; processors added by later orders.
#include "OrdersTestSupport.h"
#include "TestOrders.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Manifests/Manifests.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "ferrox/runtime/Threads.h"

#include <thread>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using Host::HostRun;
using Host::OrderHost;
using Model::State::Testing::MemoryDynamicsStore;
using Model::Terms::ValidationResult;

// Keeps order and duplicates, so comparing the result checks the sequence in which targets were
// registered, not just their presence.
std::vector<std::string> TargetNames(const HostRun& run) {
    std::vector<std::string> names;
    for (const auto& target : run.targets)
        names.push_back(target.manifest);
    return names;
}

// A requester "p1" in alliance "abc", a target player "p2", the store seeded with two counters.
struct HostWorld {
    AllianceWorld alliance;
    World other;
    // Declared before the host, which takes its address: members are built in this order and
    // destroyed in reverse, so the store outlives the host.
    MemoryDynamicsStore store;
    OrderHost host{&store};
    HostWorld() {
        host.SetReference(alliance.player.reference.Get());
        host.SetRequester("p1", alliance.player.rules);
        host.AddPlayer("p2", other.rules);
        host.AddAlliance("abc", alliance.alliance).groupSize = 3;
        store.Set("bastion_hp", "100");
        store.Set("bastion_shield", "7");
    }
};

class OrderHostTest : public OrdersTest {};

TEST_F(OrderHostTest, RunsStepsValidationExecutionAndTargetsInOrder) {
    HostWorld w;
    auto order = HostProbeOrder::New("p2", "abc");
    HostRun run = w.host.Run(order);
    EXPECT_EQ(run.steps, (std::vector<std::string>{"RequesterStateManifest", "PlayerStateManifest",
                                                   "MyAllianceStateManifest"}));
    EXPECT_EQ(U(order->Seen().playerId), "p1");
    // Compared by address: the order must see the very rules object given to the host, not an
    // equal copy. The next two checks do the same for the target player and the alliance.
    EXPECT_EQ(order->Seen().player.Get(), w.alliance.player.rules.Get());
    EXPECT_EQ(order->targetRules.Get(), w.other.rules.Get());
    EXPECT_EQ(order->allianceRules.Get(), w.alliance.alliance.Get());
    EXPECT_TRUE(order->softLocked);
    EXPECT_TRUE(run.validated);
    EXPECT_TRUE(order->passedAtExecute); // set before the host entry ran
    EXPECT_TRUE(run.response->validationPassed);
    // The first two targets also appear for a refused order; the broadcast is the one that depends
    // on the order having executed.
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"ResponseManifest", "NotificationManifest",
                                        "JoinBroadcastManifest"}));
    EXPECT_EQ(run.targets[0].type, std::string(::ResponseManifest::Type));
    // The response target's payload is the order's response when the target was built.
    EXPECT_EQ(run.targets[0].parameters->get(S("payload")).Get(), run.response.Get());
    EXPECT_EQ(U(run.targets[2].parameters->getAs<ferrox::StringRef>(S("groupId"))), "abc");
    EXPECT_EQ(run.targets[2].type,
              "com.vorn.tarnwick.game.orders.general.targets.JoinBroadcastTarget");
}

TEST_F(OrderHostTest, RefusedOrderExecutesNothingAndRegistersItsResponse) {
    HostWorld w;
    auto order = HostProbeOrder::New("p2", "abc");
    order->args->refuse = true;
    // Hits are asked for on purpose: were the refused order executed, its counter work would show
    // up in the store's operation log checked below.
    order->args->hits = 4;
    HostRun run = w.host.Run(order);
    EXPECT_FALSE(run.validated);
    EXPECT_FALSE(run.response->validationPassed);
    EXPECT_EQ(order->Result<Model::Orders::PlayerResponse>()->validationResult,
              ValidationResult::InvalidArgs);
    // Not even the read batch may have happened, so validation has to stop the order before any
    // exchange with the store.
    EXPECT_TRUE(w.store.Operations().empty());
    EXPECT_EQ(*w.store.Get("bastion_hp"), "100");
    // A refusal is still answered: the response and the notification are registered, and only the
    // join broadcast is gone.
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"ResponseManifest", "NotificationManifest"}));
}

TEST_F(OrderHostTest, UnknownPlayerOrLockHeldElsewhere) {
    HostWorld w;
    // Set on the host's own alliance entry, so the alliance is still known and only its lock is
    // unavailable.
    w.host.Alliance("abc")->lockHeldElsewhere = true;
    auto order = HostProbeOrder::New("nobody", "abc");
    HostRun run = w.host.Run(order);
    EXPECT_FALSE(order->softLocked);
    EXPECT_FALSE(order->targetRules);
    EXPECT_FALSE(run.validated); // the probe refuses without its target player
    // Here the player exists and the alliance does not. The lock flag set above belongs to "abc",
    // so the failed lock now comes from the unknown alliance.
    auto other = HostProbeOrder::New("p2", "no-such-alliance");
    w.host.Run(other);
    EXPECT_FALSE(other->allianceRules);
    EXPECT_FALSE(other->softLocked);
}

TEST_F(OrderHostTest, CountersMakeOneExchangePerBatch) {
    HostWorld w;
    auto order = HostProbeOrder::New("p2", "abc");
    order->args->hits = 3;
    w.host.Run(order);
    // Three keys are read with one get and the writes go out in one set, whatever their number,
    // while each of the three hits is an increment of its own.
    EXPECT_EQ(w.store.Operations(),
              (std::vector<std::string>{"dynamicGet", "dynamicSet", "dynamicIncrement",
                                        "dynamicIncrement", "dynamicIncrement"}));
    // A key that was not seeded reads as null instead of failing the batch. The value 100 also
    // shows that the read came before the increments.
    EXPECT_EQ(order->readBack, (std::vector<std::string>{"bastion_hp=100", "bastion_shield=7",
                                                         "bastion_alarm=null"}));
    // Each hit adds 5, so three hits take the seeded 100 to 115.
    EXPECT_EQ(order->lastIncrement, 115);
    EXPECT_EQ(*w.store.Get("bastion_hp"), "115");
    EXPECT_EQ(*w.store.Get("probe_a"), "1");
    EXPECT_EQ(*w.store.Get("probe_b"), "2");
    EXPECT_EQ(*w.store.Get("probe_c"), "three");
    // A second order on the same store sees the first one's writes.
    auto second = HostProbeOrder::New("p2", "abc");
    second->args->hits = 1;
    w.host.Run(second);
    // The read sees 115 from the first order, and the single hit then brings it to 120.
    EXPECT_EQ(second->readBack.front(), "bastion_hp=115");
    EXPECT_EQ(*w.store.Get("bastion_hp"), "120");
}

// Runs one operation through the host's executor and keeps the context it answered.
ferrox::Ref<DynamicProcessorContext>
RunOperation(OrderHost& host, const char* id,
             std::vector<std::pair<const char*, const char*>> parameters) {
    // The two callbacks below capture nothing and reach their data through these statics, so calls
    // to this helper must not overlap or nest.
    static ferrox::Ref<DynamicProcessorContext> answered;
    static std::vector<std::pair<const char*, const char*>>* pending;
    // Cleared first, so that an operation that never answers gives null and not the context of the
    // previous call.
    answered = nullptr;
    // Points at this call's own argument, which is gone once the function returns; the parameters
    // must be filled in before then.
    pending = &parameters;
    auto op = host.OperationsFactory()->construct(
        nullptr, S(id), ParametersCallback::Static([](ferrox::Ref<Parameters> p) {
            for (const auto& [key, value] : *pending)
                p->put(S(key), ferrox::ObjectRef(S(value).Get()));
        }),
        ContextCallback::Static([](ferrox::Ref<DynamicProcessorContext> c) { answered = c; }));
    host.Executor()->execute(op);
    // Read right after execute, so the helper relies on the operation answering before execute
    // returns.
    return answered;
}

TEST_F(OrderHostTest, HostOperationsAnswerFromScriptedData) {
    HostWorld w;
    // sendInvite: recorded once; the same invite again is not sent.
    auto sent = RunOperation(w.host, "sendInvite",
                             {{"playerId", "p1"}, {"invitedPlayerId", "p9"}, {"groupId", "abc"}});
    EXPECT_TRUE(sent->As<bool>(S("inviteSent")));
    auto again = RunOperation(w.host, "sendInvite",
                              {{"playerId", "p1"}, {"invitedPlayerId", "p9"}, {"groupId", "abc"}});
    EXPECT_FALSE(again->As<bool>(S("inviteSent")));
    ASSERT_EQ(w.host.Invites().size(), 1u);
    EXPECT_EQ(w.host.Invites()[0].invitedPlayerId, "p9");

    // findOpponent: the scripted opponent of the alliance, nothing for another.
    w.host.ScriptOpponent(
        "abc", {S("enemy"), ferrox::ObjectRef(w.alliance.alliance->GetState().Get()), true});
    // Found by the alliance id alone; the requester's id is passed along, and the unscripted
    // alliance below is asked for without one.
    auto found =
        RunOperation(w.host, "findOpponent", {{"playerId", "p1"}, {"myAllianceId", "abc"}});
    EXPECT_EQ(U(found->As<ferrox::StringRef>(S("warOpponent"))), "enemy");
    EXPECT_TRUE(found->As<bool>(S("warOpponentWarFinished")));
    auto none = RunOperation(w.host, "findOpponent", {{"myAllianceId", "zzz"}});
    // No opponent means the key is absent, not present with a null, which is why the flag below is
    // read with a default.
    EXPECT_FALSE(none->contains(S("warOpponent")));
    EXPECT_FALSE(none->AsOrDefault<bool>(S("warOpponentWarFinished"), false));

    // getGroupLeaderboardScore: the scripted entry, or none.
    auto entry = ferrox::New<ClientKit::Leaderboards::GroupLeaderboardEntry>();
    entry->score = 321;
    entry->rank = 4;
    w.host.ScriptGroupLeaderboardEntry("s1_bronze_AW_V3", "abc", entry);
    auto score =
        RunOperation(w.host, "getGroupLeaderboardScore",
                     {{"playerId", "p1"}, {"leaderboard", "s1_bronze_AW_V3"}, {"groupId", "abc"}});
    // The context must hand back the scripted entry itself, compared by address.
    EXPECT_EQ(::GetGroupLeaderboardScoreManifest::Context::GetEntry(score).Get(), entry.Get());
    auto missing = RunOperation(w.host, "getGroupLeaderboardScore",
                                {{"leaderboard", "other"}, {"groupId", "abc"}});
    EXPECT_FALSE(::GetGroupLeaderboardScoreManifest::Context::GetEntry(missing));

    // Every host operation is recorded with its parameters, and counted on the store.
    EXPECT_EQ(w.host.Operations().size(), 6u);
    // The six operations are two invites, two opponent searches and two score reads. The repeated
    // invite counts here although it was not sent, and index 2 below is the first opponent search.
    EXPECT_EQ(w.store.Count("sendInvite"), 2);
    EXPECT_EQ(U(w.host.Operations()[2].parameters->getAs<ferrox::StringRef>(S("myAllianceId"))),
              "abc");
}

TEST_F(OrderHostTest, HostsOnTwoThreadsShareOneStoreWithoutLostUpdates) {
    HostWorld w;
    // A separate host over the same store, given the same rules and alliance objects as the first,
    // so the counters are where the two threads' writes add up.
    OrderHost second(&w.store);
    second.SetReference(w.alliance.player.reference.Get());
    second.SetRequester("p1", w.alliance.player.rules);
    second.AddPlayer("p2", w.other.rules);
    second.AddAlliance("abc", w.alliance.alliance);
    // The orders are made here; each thread runs its own on its own host.
    std::vector<ferrox::Ref<HostProbeOrder>> orders[2];
    for (auto& list : orders)
        for (int i = 0; i < 20; ++i) {
            list.push_back(HostProbeOrder::New("p2", "abc"));
            list.back()->args->hits = 10;
        }
    OrderHost* hosts[2] = {&w.host, &second};
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads are starting; the
    // lists and hosts are captured by reference and stay alive until the joins.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            // Attached before the first order and detached after the last, so all of the thread's
            // work on runtime objects lies in between.
            ferrox::ThreadRecord* record = ferrox::AttachCurrentThread();
            for (const auto& order : orders[t])
                hosts[t]->Run(order);
            ferrox::DetachThread(record);
        });
    // Both threads must end before the store is read, and a std::thread destroyed while still
    // joinable would terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    // Two threads with 20 orders of 10 hits, each adding 5, give 100 + 2000 = 2100. One lost
    // increment would leave the total 5 short.
    EXPECT_EQ(*w.store.Get("bastion_hp"), std::to_string(100 + 2 * 20 * 10 * 5));
    EXPECT_EQ(w.store.Count("dynamicIncrement"), 2 * 20 * 10);
    // One read batch per order makes 40, against 400 increments, however the threads interleave.
    EXPECT_EQ(w.store.Count("dynamicGet"), 2 * 20);
}

TEST_F(OrderHostTest, LaterOrdersAddProcessorsAndOperations) {
    HostWorld w;
    auto order = ProbePlayerOrder::New({ferrox::ClassOf<::ChatRoomNameGeneratorManifest>()});
    EXPECT_EQ(MessageOf([&] { w.host.Run(order); }),
              "InvalidOperationException: The order host has no processor for "
              "ChatRoomNameGeneratorManifest");
    // The missing processor raises out of Run while the steps are being made, so the order never
    // gets to execute.
    EXPECT_FALSE(order->executed);

    int calls = 0;
    // Added to the host that has just refused the manifest: processors can be supplied after a
    // failed run, without a new host.
    w.host.SetProcessor(ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
                        [&calls](OrderHost&, Parameters&, DynamicProcessorContext& context) {
                            ++calls;
                            context.set(S("name"), ferrox::ObjectRef(S("room-1").Get()));
                        });
    auto again = ProbePlayerOrder::New({ferrox::ClassOf<::ChatRoomNameGeneratorManifest>()});
    HostRun run = w.host.Run(again);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(again->executed);
    EXPECT_EQ(run.steps, std::vector<std::string>{"ChatRoomNameGeneratorManifest"});

    // Operations are keyed by their string id, while processors are keyed by the manifest's class.
    w.host.SetOperation("rollDice", [](OrderHost&, Parameters&, DynamicProcessorContext& context) {
        context.set("value", std::int64_t{6});
    });
    EXPECT_EQ(RunOperation(w.host, "rollDice", {})->As<std::int64_t>(S("value")), 6);
    // The error for an unknown id reaches the caller through the helper, with the id in its text.
    EXPECT_EQ(MessageOf([&] { RunOperation(w.host, "unknownOperation", {}); }),
              "InvalidOperationException: The order host has no operation unknownOperation");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
