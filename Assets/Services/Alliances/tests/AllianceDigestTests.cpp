// The alliance digest over real alliance rules and reference tables (the alliance rules' test
// world), the real "JSON_1_0_0" codec, recording backend queries whose answers the test gives,
// and a recording queue behind the real order routing.
#include "AllianceTestSupport.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Services/Alliances/AllianceDigest.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using ClientKit::Operations::OperationStatus;
using Game::Model::Alliances::Tests::AllianceWorld;
using Game::Model::Alliances::Tests::S;
using Game::Model::Alliances::Tests::U;
namespace Ops = ::Vorn::ClientKit::Operations;
namespace Q = ::Vorn::Tarnwick::Game::Operators;
namespace AS = ::Vorn::Tarnwick::Game::Model::Alliances::State;
namespace OA = ::Vorn::Tarnwick::Game::Model::Orders::Alliances;
using Game::Model::Alliances::Tests::MessageOf;
using Game::Model::Rules::Tests::Json;

class Op final : public System::Object, public Ops::IOperation {
    FERROX_CLASS(Op, System::Object)
public:
    Op() = default;
    OperationStatus status = OperationStatus::Executing;
    void add_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler>) override {}
    void Execute() override {}
    void Terminate(ferrox::Ref<Ops::TerminatedHandler>) override {
        status = OperationStatus::Finalized;
    }
    void Assign(ferrox::Ref<System::Object>) override {}
    OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("op"); }
    ferrox::StringRef Code() override { return S("op"); }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
};

struct AttributeAsk {
    std::string alliance;
    std::vector<std::string> names;
    ferrox::Ref<Q::AttributesHandler> onResponse;
    ferrox::Ref<Op> op;
};
struct RosterAsk {
    std::string alliance;
    std::int32_t page, size;
    ferrox::Ref<Q::RosterHandler> onResponse;
    ferrox::Ref<Op> op;
};

class Requests final : public System::Object, public Q::IVornOnRequests {
    FERROX_CLASS(Requests, System::Object)
public:
    Requests() = default;
    std::vector<AttributeAsk> attributes;
    std::vector<RosterAsk> rosters;

    ferrox::Ref<System::Object>
    RequestAllianceStateAttributes(ferrox::StringRef allianceId, ferrox::Ref<Q::StringList> names,
                                   ferrox::Ref<Q::AttributesHandler> onResponse,
                                   ferrox::Ref<Q::QueryFail>) override {
        AttributeAsk ask{U(allianceId), {}, onResponse, ferrox::New<Op>()};
        for (std::int32_t i = 0; names && i < names->Count(); ++i)
            ask.names.push_back(U(names->get_Item(i)));
        attributes.push_back(ask);
        return ask.op;
    }
    ferrox::Ref<System::Object> RequestAllianceRoster(ferrox::StringRef allianceId,
                                                      std::int32_t pageNumber,
                                                      std::int32_t pageSize,
                                                      ferrox::Ref<Q::RosterHandler> onResponse,
                                                      ferrox::Ref<Q::QueryFail>) override {
        rosters.push_back({U(allianceId), pageNumber, pageSize, onResponse, ferrox::New<Op>()});
        return rosters.back().op;
    }
    // Summary asks carry "displayName"; bastion asks do not.
    std::vector<AttributeAsk*> Asks(bool summary) {
        std::vector<AttributeAsk*> found;
        for (auto& ask : attributes) {
            bool isSummary =
                std::find(ask.names.begin(), ask.names.end(), "displayName") != ask.names.end();
            if (isSummary == summary)
                found.push_back(&ask);
        }
        return found;
    }

#define VORN_UNUSED_QUERY(...)                                                                     \
    { return nullptr; }
    ferrox::Ref<System::Object> FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef,
                                              ferrox::Ref<Q::DigestListHandler>,
                                              ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> SuggestAlliances(
            std::int32_t, ferrox::Ref<Q::DigestListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> RequestInvites(
            ferrox::Ref<Q::InviteListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> RequestApplications(
            ferrox::Ref<Q::ApplicationListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> FindPlayerByNickname(
            ferrox::StringRef, ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>,
            ferrox::Ref<Q::QueryDone>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> GetPlayersInRoom(
            ferrox::StringRef, ferrox::Ref<Q::ShortcutListHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> SendRoomMessage(
            ferrox::StringRef, ferrox::Ref<Game::Model::Chat::TextMessage>,
            ferrox::Ref<Q::QueryDone>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> LeaveRoom(
            ferrox::StringRef, ferrox::Ref<Q::QueryDone>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef,
                                                                 ferrox::Ref<Q::QueryDone>,
                                                                 ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> GetPlayerAlliance(
            ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> RequestPlayerAllyState(
            ferrox::StringRef, ferrox::Ref<Q::AllyStateHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY() ferrox::Ref<System::Object> GetAttributesForPlayers(
            ferrox::Ref<Q::StringList>, ferrox::Ref<Q::StringList>,
            ferrox::Ref<Q::PlayersAttributesHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_UNUSED_QUERY()
#undef VORN_UNUSED_QUERY
};

// The queue the order commands go to: it records them and hands back an operation per command
// (the test ends it as the queue would).
class RecordingQueue final : public System::Object, public Ops::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    int enqueued = 0;
    std::vector<ferrox::Ref<Op>> commands;
    void add_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    ferrox::Ref<Ops::QueueEntryList> Entries() override { return nullptr; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object>) override {
        ++enqueued;
        commands.push_back(ferrox::New<Op>());
        return commands.back();
    }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<Ops::OnAllDispatchedHandler>) override {}
    void ClearQueue() override {}
    void StopTimer() override {}
};

class ContainerFactories final : public System::Object, public ClientKit::Common::IFactoryFactory {
    FERROX_CLASS(ContainerFactories, System::Object)
public:
    ContainerFactories() = default;
    ferrox::Ref<DI::Container> container;

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return container; }
};

struct SentOrder {
    ferrox::Ref<ClientKit::Orders::Order> order;
    ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse;
};

// Keeps the orders the order-command factory was asked to wrap.
class OrderLog final : public System::Object {
    FERROX_CLASS(OrderLog, System::Object)
public:
    OrderLog() = default;
    std::vector<SentOrder> sent;
    std::vector<std::string> events; // the digest's events, by name
};

} // namespace

FERROX_DESCRIBE(Op) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperation>());
}
FERROX_DESCRIBE(Requests) {
    builder.AddInterface(ferrox::ClassOf<Q::IVornOnRequests>());
}
FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperationsQueue>());
}
FERROX_DESCRIBE(OrderLog) {}
FERROX_DESCRIBE(ContainerFactories) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::IFactoryFactory>());
}

} // namespace Vorn::Tarnwick::Services::Tests

void RegisterOrdersTestClasses(ferrox::Image& image);

void RegisterAllianceDigestTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick;
    RegisterOrdersTestClasses(image);
    ferrox::RegisterInterface<Services::IAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                         "IAllianceDigest");
    ferrox::RegisterInterface<Services::IWarAllianceDigest>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Game::Operators::IVornOnRequests>(image,
                                                                "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterInterface<Vorn::ClientKit::Operations::IOperationsQueue>(
        image, "Vorn.ClientKit.Operations");
    ferrox::RegisterInterface<Vorn::ClientKit::Common::IFactoryFactory>(image,
                                                                        "Vorn.ClientKit.Common");
    Game::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    Services::RegisterAllianceDigestClasses(image);
    ferrox::RegisterClass<Services::Tests::ContainerFactories>(image,
                                                               "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::Op>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::Requests>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::RecordingQueue>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::OrderLog>(image, "Vorn.Tarnwick.Services.Tests");
}

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using ClientKit::Orders::OrderCGSCommand;
using ClientKit::Orders::OrderCGSCommandFactory;

struct DigestWorld {
    AllianceWorld world;
    ferrox::Ref<Requests> requests = ferrox::New<Requests>();
    ferrox::Ref<RecordingQueue> queue = ferrox::New<RecordingQueue>();
    ferrox::Ref<OrderLog> orders = ferrox::New<OrderLog>();
    ferrox::Ref<AllianceDigest> digest;

    explicit DigestWorld(const char* alliance, bool offline = false) {
        auto container = DI::Container::New();
        container->Register<OrderCGSCommandFactory>(DI::Factory<OrderCGSCommandFactory>::Bind(
            orders, [](OrderLog* log, ferrox::Ref<DI::Container>) {
                return OrderCGSCommandFactory::Bind(
                    ferrox::Ref<OrderLog>(log),
                    [](OrderLog* l, ferrox::Ref<ClientKit::Orders::Order> order,
                       ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse,
                       ferrox::Ref<ClientKit::Orders::OrderFailHandler>) {
                        l->sent.push_back({order, onResponse});
                        return ferrox::Ref<OrderCGSCommand>();
                    });
            }));
        auto factories = ferrox::New<ContainerFactories>();
        factories->container = container;
        auto* json = Json(world.player.reference.Get());
        digest =
            AllianceDigest::New(S("p1"), world.player.rules, requests, nullptr,
                                alliance ? S(alliance) : nullptr, 100, queue, factories, offline,
                                ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(json)),
                                nullptr, world.player.reference, world.player.clock);
        Watch();
    }

    void Watch() {
        digest->add_OnSummarySynced(Recorder("summary"));
        digest->add_OnHistorySynced(Recorder("history"));
        digest->add_OnRosterSynced(Recorder("roster"));
        digest->add_OnFullSync(Recorder("full"));
        digest->add_OnBastionChanged(Recorder("bastion"));
    }

    ferrox::Ref<System::Action<>> Recorder(const char* name);

    void AnswerSummary(std::size_t index, const char* displayName) {
        auto asks = requests->Asks(true);
        ASSERT_LT(index, asks.size());
        auto map = Q::AttributeDictionary::New();
        map->set_Item(S("displayName"), ferrox::ObjectRef(S(displayName).Get()));
        asks[index]->op->status = OperationStatus::Finalized;
        asks[index]->onResponse->Invoke(map);
    }
    void AnswerRoster(std::size_t index, std::vector<const char*> players) {
        ASSERT_LT(index, requests->rosters.size());
        auto roster = AllianceRosterList::New();
        for (const char* id : players) {
            auto ally = ferrox::New<AS::AllyState>();
            ally->playerId = S(id);
            roster->Add(ally);
        }
        requests->rosters[index].op->status = OperationStatus::Finalized;
        requests->rosters[index].onResponse->Invoke(roster);
    }
    // Answers the history order sent as `index` with a page of `entries` entries.
    void AnswerHistory(std::size_t index, bool passed, int entries = 1) {
        ASSERT_LT(index, orders->sent.size());
        auto response = ferrox::New<OA::AllianceHistoryOrderResponse>();
        response->Ctor();
        response->validationPassed = passed;
        response->history = ::Vorn::Plexa::Collections::Generic::LinqList<
            ferrox::Ref<AS::AllianceOperationEntry>>::New();
        for (int i = 0; i < entries; ++i)
            response->history->Add(ferrox::New<AS::AllianceOperationEntry>());
        orders->sent[index].onResponse->Invoke(response);
    }
    std::string Events() {
        std::string all;
        for (const auto& e : orders->events)
            all += (all.empty() ? "" : " ") + e;
        orders->events.clear();
        return all;
    }
};

ferrox::Ref<System::Action<>> DigestWorld::Recorder(const char* name) {
    return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(orders, S(name)),
                                  [](System::Runtime::CompilerServices::Closure* call) {
                                      call->Get<OrderLog>(0)->events.push_back(
                                          U(ferrox::StringRef(call->Get<System::String>(1))));
                                  });
}

class AllianceDigestTest : public Game::Model::Rules::Tests::RulesTest {};

TEST_F(AllianceDigestTest, SetAllianceKeepsTheSameAllianceAndClearsOnLeaving) {
    DigestWorld w("abc");
    EXPECT_TRUE(w.digest->HasAlliance());
    EXPECT_EQ(U(w.digest->GetName()), "abc");
    w.digest->RequestSummary();
    w.AnswerSummary(0, "The ABC");
    ASSERT_TRUE(w.digest->HasValidSummary());
    ferrox::Ref<AllianceDigest::AllianceRules> rules = w.digest->GetRules();
    w.Events();

    w.digest->SetAlliance(S("abc"), true);
    EXPECT_EQ(w.digest->GetRules().Get(), rules.Get());
    EXPECT_TRUE(w.digest->HasValidSummary());
    EXPECT_EQ(w.Events(), "");
    EXPECT_EQ(w.requests->attributes.size(), 1u);

    w.digest->SetAlliance(S(""), true);
    EXPECT_FALSE(w.digest->HasAlliance());
    EXPECT_NE(w.digest->GetRules().Get(), rules.Get());
    EXPECT_FALSE(w.digest->HasValidSummary());
    EXPECT_FALSE(w.digest->GetRules()->GetState()->displayName);
    EXPECT_EQ(w.Events(), "summary history roster full");
}

TEST_F(AllianceDigestTest, RequestsWithoutAllianceThrow) {
    DigestWorld w(nullptr);
    EXPECT_FALSE(w.digest->HasAlliance());
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"There is no alliance to request summary for", [&] { w.digest->RequestSummary(); }},
        {"There is no alliance to request history for", [&] { w.digest->RequestHistory(0); }},
        {"There is no alliance to request roster for", [&] { w.digest->RequestRoster(0); }},
        {"There is no alliance to request bastion for", [&] { w.digest->RequestBastion(true); }},
    };
    for (const Case& c : cases)
        EXPECT_NE(MessageOf(c.call).find(c.message), std::string::npos) << c.message;
    EXPECT_TRUE(w.requests->attributes.empty());
    EXPECT_TRUE(w.requests->rosters.empty());
    EXPECT_TRUE(w.orders->sent.empty());
}

TEST_F(AllianceDigestTest, SummaryIsAskedOnceWhileOut) {
    DigestWorld w("abc");
    ferrox::Ref<System::Object> first = w.digest->RequestSummary();
    ferrox::Ref<System::Object> second = w.digest->RequestSummary();
    EXPECT_EQ(first.Get(), second.Get());
    ASSERT_EQ(w.requests->attributes.size(), 1u);
    EXPECT_EQ(w.requests->attributes[0].alliance, "abc");
    EXPECT_FALSE(w.digest->HasValidSummary());

    w.AnswerSummary(0, "The ABC");
    EXPECT_TRUE(w.digest->HasValidSummary());
    EXPECT_EQ(U(w.digest->GetInfo()->GetState()->displayName), "The ABC");
    EXPECT_EQ(w.Events(), "summary");
    // The answered request has finished: the next one goes out.
    w.digest->RequestSummary();
    EXPECT_EQ(w.requests->attributes.size(), 2u);
}

TEST_F(AllianceDigestTest, EveryRosterRequestGoesOutAndTheLastAnswerStays) {
    DigestWorld w("abc");
    w.digest->RequestRoster(0);
    w.digest->RequestRoster(1, 5);
    ASSERT_EQ(w.requests->rosters.size(), 2u);
    EXPECT_EQ(w.requests->rosters[0].size, w.world.player.rules->GetAllianceRosterPageSize());
    EXPECT_EQ(w.requests->rosters[1].page, 1);
    EXPECT_EQ(w.requests->rosters[1].size, 5);

    w.AnswerRoster(0, {"p2", "p3"});
    EXPECT_EQ(w.digest->GetRosterCount(), 2);
    auto first = w.digest->GetRoster();
    for (std::int32_t i = 0; i < first->Count(); ++i)
        EXPECT_FALSE(first->get_Item(i)->isLocalPlayer) << i;

    w.AnswerRoster(1, {"p4", "p1"});
    EXPECT_TRUE(w.digest->HasValidRoster());
    auto roster = w.digest->GetRoster();
    ASSERT_EQ(roster->Count(), 2);
    EXPECT_EQ(U(roster->get_Item(0)->playerId), "p4");
    EXPECT_FALSE(roster->get_Item(0)->isLocalPlayer);
    EXPECT_TRUE(roster->get_Item(1)->isLocalPlayer);
    // The local player's entry carries the player's current team leader.
    EXPECT_EQ(U(roster->get_Item(1)->teamLeaderRefId),
              U(w.world.player.rules->GetTeamLeaderRefId()));
    EXPECT_EQ(w.digest->GetAllyInfo(S("p1")).Get(), roster->get_Item(1).Get());
    EXPECT_EQ(w.Events(), "roster roster");
}

TEST_F(AllianceDigestTest, FullSyncOnceAllThreeArrivedInAnyOrder) {
    const std::vector<std::vector<char>> orders = {
        {'s', 'h', 'r'}, {'r', 'h', 's'}, {'h', 's', 'r'}, {'r', 's', 'h'}};
    for (const auto& order : orders) {
        DigestWorld w("abc");
        w.digest->RequestEverything();
        ASSERT_EQ(w.requests->attributes.size(), 1u);
        ASSERT_EQ(w.requests->rosters.size(), 1u);
        ASSERT_EQ(w.orders->sent.size(), 1u);
        auto* history = dynamic_cast<OA::AllianceHistoryOrder*>(w.orders->sent[0].order.Get());
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(U(history->args->allianceId), "abc");
        EXPECT_EQ(history->args->pageIndex, 0);
        EXPECT_EQ(history->args->pageSize, 100);
        std::string expected;
        for (char piece : order) {
            EXPECT_FALSE(w.digest->HasValidEverything());
            if (piece == 's') {
                w.AnswerSummary(0, "The ABC");
                expected += " summary";
            } else if (piece == 'h') {
                w.AnswerHistory(0, true, 2);
                expected += " history";
            } else {
                w.AnswerRoster(0, {"p1"});
                expected += " roster";
            }
        }
        EXPECT_TRUE(w.digest->HasValidEverything());
        EXPECT_EQ(w.Events(), expected.substr(1) + " full");
        // Later syncs raise their own events only.
        w.digest->RequestRoster(0);
        w.AnswerRoster(1, {"p1"});
        EXPECT_EQ(w.Events(), "roster");
    }
}

TEST_F(AllianceDigestTest, HistoryEntriesOnlyAfterAPageAndARefusedPageEndsTheRequest) {
    DigestWorld w("abc");
    w.digest->AddHistoryEntry(ferrox::New<AS::AllianceOperationEntry>());
    EXPECT_EQ(w.Events(), "");
    EXPECT_FALSE(w.digest->HasValidHistory());

    w.digest->RequestHistory(0);
    w.digest->RequestHistory(0);
    ASSERT_EQ(w.orders->sent.size(), 1u);
    w.AnswerHistory(0, false);
    EXPECT_FALSE(w.digest->HasValidHistory());
    EXPECT_EQ(w.Events(), "");

    w.digest->RequestHistory(1, 10);
    ASSERT_EQ(w.orders->sent.size(), 2u);
    w.AnswerHistory(1, true, 3);
    EXPECT_TRUE(w.digest->HasValidHistory());
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 3);
    w.digest->AddHistoryEntry(ferrox::New<AS::AllianceOperationEntry>());
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 4);
    w.digest->AddHistoryEntry(nullptr);
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 4);
    EXPECT_EQ(w.Events(), "history history");
    EXPECT_EQ(w.queue->enqueued, 2);
}

TEST_F(AllianceDigestTest, AHistoryCommandEndingWithoutAnswerEndsTheRequest) {
    DigestWorld w("abc");
    w.digest->RequestHistory(0);
    w.digest->RequestHistory(0);
    ASSERT_EQ(w.orders->sent.size(), 1u);
    // The command failed in transport: it is finished, and no page or refusal came.
    w.queue->commands.back()->status = OperationStatus::Finalized;
    w.digest->RequestHistory(0);
    ASSERT_EQ(w.orders->sent.size(), 2u);
    w.AnswerHistory(1, true, 2);
    EXPECT_TRUE(w.digest->HasValidHistory());
    EXPECT_EQ(w.Events(), "history");
}

TEST_F(AllianceDigestTest, OfflineEmulationSendsNoOrder) {
    DigestWorld w("abc", true);
    EXPECT_NE(MessageOf([&] {
                  w.digest->RequestHistory(0);
              }).find("You should not execute Alliance orders in offline simulation mode"),
              std::string::npos);
    EXPECT_TRUE(w.orders->sent.empty());
    EXPECT_EQ(w.queue->enqueued, 0);
    // Nothing is out, so the next request is tried (and refused) again.
    EXPECT_NE(MessageOf([&] { w.digest->RequestHistory(0); }), "");
}

TEST_F(AllianceDigestTest, AnswersForAnEarlierAllianceAreDropped) {
    DigestWorld w("abc");
    w.digest->RequestSummary();
    w.digest->RequestRoster(0);
    w.digest->RequestHistory(0);
    w.digest->SetAlliance(S("xyz"), false);
    w.Events();
    w.AnswerSummary(0, "The ABC");
    w.AnswerRoster(0, {"p1"});
    w.AnswerHistory(0, true);
    EXPECT_FALSE(w.digest->HasValidSummary());
    EXPECT_FALSE(w.digest->HasValidRoster());
    EXPECT_FALSE(w.digest->HasValidHistory());
    EXPECT_FALSE(w.digest->GetRules()->GetState()->displayName);
    EXPECT_EQ(w.Events(), "");
}

TEST_F(AllianceDigestTest, BastionAsksTheRosterFirstWhenAllowedAndMissing) {
    DigestWorld w("abc");
    ferrox::Ref<System::Object> first = w.digest->RequestBastion(true);
    EXPECT_EQ(w.digest->RequestBastion(true).Get(), first.Get());
    EXPECT_EQ(w.requests->rosters.size(), 1u);
    auto asks = w.requests->Asks(false);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->names, (std::vector<std::string>{"durables", "bastion", "funds"}));

    auto map = Q::AttributeDictionary::New();
    map->set_Item(S("funds"), ferrox::Box(std::int32_t{420}));
    asks[0]->op->status = OperationStatus::Finalized;
    asks[0]->onResponse->Invoke(map);
    EXPECT_TRUE(w.digest->HasValidBastion());
    EXPECT_EQ(w.digest->GetRules()->GetState()->funds, 420);
    w.AnswerRoster(0, {"p1"});
    EXPECT_EQ(w.Events(), "bastion roster");

    // With a valid roster, or not allowed to, no roster request goes with it.
    w.digest->RequestBastion(true);
    w.digest->RequestBastion(false);
    EXPECT_EQ(w.requests->rosters.size(), 1u);
}

} // namespace

} // namespace Vorn::Tarnwick::Services::Tests
