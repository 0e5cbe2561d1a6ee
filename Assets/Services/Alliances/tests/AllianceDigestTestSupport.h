// Doubles for the alliance digests' tests: backend queries that record each request with its
// answer callback, a queue that records the order commands, a factory that records the orders,
// a push transmitter the test drives; and a world over the alliance rules' test world.
#pragma once

#include "AllianceTestSupport.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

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

// The operation handed back for a recorded request. It does nothing by itself: the test moves it
// on by writing `status`, and code that wants to know whether a request is still out has to read
// Status().
class Op final : public System::Object, public Ops::IOperation {
    FERROX_CLASS(Op, System::Object)
public:
    Op() = default;
    // Starts as Executing, so a request counts as out from the moment it is recorded until the
    // test sets Finalized.
    OperationStatus status = OperationStatus::Executing;
    // Handlers are dropped, so changing `status` notifies nobody.
    void add_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<Ops::StatusChangedHandler>) override {}
    void Execute() override {}
    // Ends the operation at once, without calling the handler it was given.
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

// One recorded attribute query. `op` refers to the same object the caller got back, so finishing
// it here is what the caller sees.
struct AttributeAsk {
    std::string alliance;
    std::vector<std::string> names;
    ferrox::Ref<Q::AttributesHandler> onResponse;
    ferrox::Ref<Op> op;
};
// One recorded roster query, with the page and size exactly as they were passed; a test can check
// through them which default size was filled in.
struct RosterAsk {
    std::string alliance;
    std::int32_t page, size;
    ferrox::Ref<Q::RosterHandler> onResponse;
    ferrox::Ref<Op> op;
};

// Backend queries that never answer by themselves: a call stores its callback and returns an
// operation, and the test later picks the request by index and invokes the callback. This lets a
// test answer late, out of order or not at all. Failure callbacks are ignored except for invites.
class Requests final : public System::Object, public Q::IVornOnRequests {
    FERROX_CLASS(Requests, System::Object)
public:
    Requests() = default;
    std::vector<AttributeAsk> attributes;
    std::vector<RosterAsk> rosters;
    // Pairs by index with allyStateOps: entry i of both belongs to the same call, so the two must
    // be appended together.
    std::vector<ferrox::Ref<Q::AllyStateHandler>> allyStates;
    // Runs in step with inviteFails and inviteOps; one RequestInvites call adds one entry to each
    // of the three.
    std::vector<ferrox::Ref<Q::InviteListHandler>> invites;
    std::vector<ferrox::Ref<Q::QueryFail>> inviteFails;
    std::vector<ferrox::Ref<Q::ApplicationListHandler>> applications;
    // The player ids of each GetAttributesForPlayers call, in step with playerAttributes. No
    // operation is kept for these calls.
    std::vector<std::vector<std::string>> attributePlayers;
    std::vector<ferrox::Ref<Q::PlayersAttributesHandler>> playerAttributes;
    std::vector<ferrox::Ref<Op>> allyStateOps, inviteOps, applicationOps;

    ferrox::Ref<System::Object>
    RequestAllianceStateAttributes(ferrox::StringRef allianceId, ferrox::Ref<Q::StringList> names,
                                   ferrox::Ref<Q::AttributesHandler> onResponse,
                                   ferrox::Ref<Q::QueryFail>) override {
        AttributeAsk ask{U(allianceId), {}, onResponse, ferrox::New<Op>()};
        // A null name list is recorded as an empty one. The names must be in place before the
        // push_back below, because the vector stores a copy of the ask.
        for (std::int32_t i = 0; names && i < names->Count(); ++i)
            ask.names.push_back(U(names->get_Item(i)));
        attributes.push_back(ask);
        // The copy in the vector and this return value share one Op, so setting its status through
        // the vector ends the request for the caller too.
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

    // Keeps the failure callback as well, so a test can make an invite request fail as well as
    // succeed.
    ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<Q::InviteListHandler> onResponse,
                                               ferrox::Ref<Q::QueryFail> onFail) override {
        invites.push_back(onResponse);
        inviteFails.push_back(onFail);
        inviteOps.push_back(ferrox::New<Op>());
        return inviteOps.back();
    }
    ferrox::Ref<System::Object>
    RequestApplications(ferrox::Ref<Q::ApplicationListHandler> onResponse,
                        ferrox::Ref<Q::QueryFail>) override {
        applications.push_back(onResponse);
        applicationOps.push_back(ferrox::New<Op>());
        return applicationOps.back();
    }
    ferrox::Ref<System::Object> RequestPlayerAllyState(ferrox::StringRef,
                                                       ferrox::Ref<Q::AllyStateHandler> onResponse,
                                                       ferrox::Ref<Q::QueryFail>) override {
        allyStates.push_back(onResponse);
        allyStateOps.push_back(ferrox::New<Op>());
        return allyStateOps.back();
    }
    // Records whose attributes were asked but not which attributes: the second list is ignored. A
    // null player list is stored as an empty one.
    ferrox::Ref<System::Object>
    GetAttributesForPlayers(ferrox::Ref<Q::StringList> players, ferrox::Ref<Q::StringList>,
                            ferrox::Ref<Q::PlayersAttributesHandler> onResponse,
                            ferrox::Ref<Q::QueryFail>) override {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; players && i < players->Count(); ++i)
            ids.push_back(U(players->get_Item(i)));
        attributePlayers.push_back(ids);
        playerAttributes.push_back(onResponse);
        // This operation is not stored, so a test cannot finish it through the double; it stays
        // Executing unless its holder terminates it.
        return ferrox::New<Op>();
    }
    // The queries the digests do not make.
    ferrox::Ref<System::Object> FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef,
                                              ferrox::Ref<Q::DigestListHandler>,
                                              ferrox::Ref<Q::QueryFail>) override {
        // Unlike the recorded queries, this one and those below leave no trace and return null in
        // place of an operation.
        return nullptr;
    }
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t, ferrox::Ref<Q::DigestListHandler>,
                                                 ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> FindPlayerByNickname(ferrox::StringRef, ferrox::Ref<Q::TextHandler>,
                                                     ferrox::Ref<Q::QueryFail>,
                                                     ferrox::Ref<Q::QueryDone>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> GetPlayersInRoom(ferrox::StringRef,
                                                 ferrox::Ref<Q::ShortcutListHandler>,
                                                 ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> SendRoomMessage(ferrox::StringRef,
                                                ferrox::Ref<Game::Model::Chat::TextMessage>,
                                                ferrox::Ref<Q::QueryDone>,
                                                ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef, ferrox::Ref<Q::QueryDone>,
                                          ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef, ferrox::Ref<Q::QueryDone>,
                                         ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> GetPlayerAlliance(ferrox::Ref<Q::TextHandler>,
                                                  ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
};

// The queue the order commands go to: it records them and hands back an operation per command
// (the test ends it as the queue would).
class RecordingQueue final : public System::Object, public Ops::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    // Goes up with each Enqueue and so equals commands.size(); Insert does not count.
    int enqueued = 0;
    std::vector<ferrox::Ref<Op>> commands;
    void add_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    ferrox::Ref<Ops::QueueEntryList> Entries() override { return nullptr; }
    // Ignores the command it is given, which may be null: the factory lambda in DigestWorld
    // returns a null command. What is stored is the fresh operation handed back, so
    // commands.back() belongs to the latest enqueued order, while the order itself is found in
    // OrderLog::sent.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object>) override {
        ++enqueued;
        commands.push_back(ferrox::New<Op>());
        return commands.back();
    }
    // Returns its own argument and records nothing, so an inserted command appears neither in
    // `enqueued` nor in `commands`.
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<Ops::OnAllDispatchedHandler>) override {}
    void ClearQueue() override {}
    void StopTimer() override {}
};

// Supplies the container that factories resolve from. `container` starts null and has to be set
// before anything resolves through it; DigestWorld does so before it builds the digest.
class ContainerFactories final : public System::Object, public ClientKit::Common::IFactoryFactory {
    FERROX_CLASS(ContainerFactories, System::Object)
public:
    ContainerFactories() = default;
    ferrox::Ref<DI::Container> container;

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return container; }
};

// The client-push transmitter: the test delivers pushes.
class Transmitter final : public System::Object, public ClientKit::Pushes::IClientPushTransmitter {
    FERROX_CLASS(Transmitter, System::Object)
public:
    Transmitter() = default;
    // The combined subscribers, null as long as nobody has subscribed.
    ferrox::Ref<ClientKit::Pushes::ClientPushHandler> handlers;
    void add_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler> value) override {
        handlers = ferrox::corlib::Combine(handlers, value);
    }
    void remove_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler> value) override {
        handlers = ferrox::corlib::Remove(handlers, value);
    }
    // Delivers the push synchronously: the subscribers have run by the time it returns, so a test
    // can check their effects on the next line. With no subscriber the push is lost, not kept for
    // later.
    void Push(const ferrox::Ref<ClientKit::Pushes::ClientPush>& push) {
        if (handlers)
            handlers->Invoke(push);
    }
};

// The broadcast channels: records "subscribe <channel>" and "unsubscribe <channel>" into the log
// the test reads (set by the world), and hands back an operation per call.
class Channels final : public System::Object, public ClientKit::Pushes::IBroadcastsListener {
    FERROX_CLASS(Channels, System::Object)
public:
    Channels() = default;
    // Both kinds of call share this list, so a test can check that leaving one channel came before
    // joining the next.
    std::vector<std::string> calls;
    ferrox::Ref<System::Object>
    subscribeTo(ferrox::StringRef channelName, ferrox::Ref<ClientKit::Pushes::ChannelCallback>,
                ferrox::Ref<ClientKit::Pushes::ChannelCallback>) override {
        // The callbacks are not kept, so the test cannot deliver a broadcast through this double;
        // it shows only which channels were asked for.
        calls.push_back("subscribe " + U(channelName));
        return ferrox::New<Op>();
    }
    ferrox::Ref<System::Object>
    unsubscribeFrom(ferrox::StringRef channelName, ferrox::Ref<ClientKit::Pushes::ChannelCallback>,
                    ferrox::Ref<ClientKit::Pushes::ChannelCallback>) override {
        calls.push_back("unsubscribe " + U(channelName));
        return ferrox::New<Op>();
    }
};

// The port of a signed-in player whose backend facade is the real one.
class FacadePort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(FacadePort, System::Object)
public:
    FacadePort() = default;
    // The handler is dropped and never called. Code that needs a signed-in player has to find out
    // from Authenticated(), which is true from the start.
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    // The process's backend facade (Vornon/Facade/Vornon.h).
    Vornon::Vornon* VornOn() override;
    // Makes a new object on each call, so compare its ids and not its address. The id "p1" matches
    // the one DigestWorld gives the digest; change both together, or port and digest speak for
    // different players.
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(S("p1"), S("p1"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// One order as the command factory received it, with the two callbacks through which the test can
// answer it or make it fail.
struct SentOrder {
    ferrox::Ref<ClientKit::Orders::Order> order;
    ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse;
    ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail;
};

// Keeps the orders the order-command factory was asked to wrap.
class OrderLog final : public System::Object {
    FERROX_CLASS(OrderLog, System::Object)
public:
    OrderLog() = default;
    // In the order the orders were made; the index is what AnswerHistory takes.
    std::vector<SentOrder> sent;
    std::vector<std::string> events; // the digest's events, by name
};

using ClientKit::Orders::OrderCGSCommand;
using ClientKit::Orders::OrderCGSCommandFactory;

// Builds a digest over real rules with the doubles around it, and offers helpers that answer its
// requests. The usual course is to construct the world, call the digest, answer by index, then
// compare Events().
struct DigestWorld {
    // Declared first, so it is built before the other members and destroyed after them; its rules,
    // reference tables and clock are handed to the digest.
    AllianceWorld world;
    ferrox::Ref<Requests> requests = ferrox::New<Requests>();
    ferrox::Ref<RecordingQueue> queue = ferrox::New<RecordingQueue>();
    ferrox::Ref<OrderLog> orders = ferrox::New<OrderLog>();
    ferrox::Ref<AllianceDigest> digest;
    // Set when the world holds the player's digest (then `digest` is the same object).
    ferrox::Ref<PlayerAllianceDigest> player;
    ferrox::Ref<Transmitter> transmitter = ferrox::New<Transmitter>();
    ferrox::Ref<Channels> channels = ferrox::New<Channels>();
    ferrox::Ref<Analytics::GameEvents> gameEvents = Analytics::GameEvents::New();

    // Selects the class under test: Plain makes an AllianceDigest, Player a PlayerAllianceDigest.
    enum Kind { Plain, Player };
    // port: the backend port of the player's digest (none by default).
    explicit DigestWorld(const char* alliance, bool offline = false, Kind kind = Plain,
                         const std::string& gameAttributes = "",
                         ferrox::Ref<System::Object> port = nullptr)
        : world("", gameAttributes) {
        auto container = DI::Container::New();
        // Two levels: resolving from the container yields a command factory, and calling that
        // factory with an order yields a command. Both lambdas are bound to `orders`, so each
        // order ends up in the same log whichever factory instance was resolved.
        container->Register<OrderCGSCommandFactory>(DI::Factory<OrderCGSCommandFactory>::Bind(
            orders, [](OrderLog* log, ferrox::Ref<DI::Container>) {
                return OrderCGSCommandFactory::Bind(
                    ferrox::Ref<OrderLog>(log),
                    [](OrderLog* l, ferrox::Ref<ClientKit::Orders::Order> order,
                       ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse,
                       ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail) {
                        // Logging the order here, when its command is made, gives the test the
                        // order and its callbacks without a real command being run.
                        l->sent.push_back({order, onResponse, onFail});
                        // A null command is enough, since RecordingQueue does not look at what it
                        // is given.
                        return ferrox::Ref<OrderCGSCommand>();
                    });
            }));
        auto factories = ferrox::New<ContainerFactories>();
        factories->container = container;
        auto* json = Json(world.player.reference.Get());
        // The digests take the codec as a plain System::Object, so the cast fetches that side of
        // it; it would give null for a codec that is not one.
        ferrox::Ref<System::Object> serializer(dynamic_cast<System::Object*>(json));
        // A null alliance becomes a null string, which is the state of a player without an
        // alliance. The port, transmitter, channels, game events and screen command are passed for
        // Player only, so a Plain world never logs "screen:on" or "screen:off", and its `port`
        // argument has no effect.
        if (kind == Player) {
            player = PlayerAllianceDigest::New(
                S("p1"), world.player.rules, requests, nullptr, alliance ? S(alliance) : nullptr,
                100, queue, factories, offline, port, serializer, nullptr, transmitter, channels,
                world.player.reference, Screen(), world.player.clock, gameEvents);
            // The helpers and Watch work through `digest`, so it has to be set for both kinds.
            digest = player;
        } else {
            digest = AllianceDigest::New(S("p1"), world.player.rules, requests, nullptr,
                                         alliance ? S(alliance) : nullptr, 100, queue, factories,
                                         offline, serializer, nullptr, world.player.reference,
                                         world.player.clock);
        }
        // Comes last because it needs `digest`. Digest events raised during construction are
        // therefore not in the log, whereas the screen command was passed in and is logged from
        // the start.
        Watch();
    }

    // The names given here are the words tests compare with Events(), so renaming one means
    // changing the expected strings.
    void Watch() {
        digest->add_OnSummarySynced(Recorder("summary"));
        digest->add_OnHistorySynced(Recorder("history"));
        digest->add_OnRosterSynced(Recorder("roster"));
        digest->add_OnFullSync(Recorder("full"));
        digest->add_OnBastionChanged(Recorder("bastion"));
    }

    ferrox::Ref<System::Action<>> Recorder(const char* name);
    // Records "screen:off" and "screen:on".
    ferrox::Ref<DigestScreenCommand> Screen();
    // The player's ally state answer to request `index`.
    void AnswerAllyState(std::size_t index, AS::AllyState* ally);

    // `index` counts summary queries only, not all attribute queries. The answer holds just the
    // display name; other attributes asked for are absent from the map.
    void AnswerSummary(std::size_t index, const char* displayName) {
        auto asks = requests->Asks(true);
        ASSERT_LT(index, asks.size());
        auto map = Q::AttributeDictionary::New();
        map->set_Item(S("displayName"), ferrox::ObjectRef(S(displayName).Get()));
        // Finished first, then answered: a handler that asks again from inside the callback finds
        // the previous request already over.
        asks[index]->op->status = OperationStatus::Finalized;
        asks[index]->onResponse->Invoke(map);
    }
    // Answers with one entry per id, in the given order. Only playerId is filled in, so whether an
    // entry is the local player's is left to the digest to work out.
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
        // Ctor runs before the fields are filled in, so nothing it assigns can replace them.
        response->Ctor();
        response->validationPassed = passed;
        // The page is filled even when `passed` is false. With the default of one entry, a refused
        // answer still carries history, and a test can tell that the refusal kept it out and not
        // an empty page.
        response->history = ::Vorn::Plexa::Collections::Generic::LinqList<
            ferrox::Ref<AS::AllianceOperationEntry>>::New();
        for (int i = 0; i < entries; ++i)
            response->history->Add(ferrox::New<AS::AllianceOperationEntry>());
        orders->sent[index].onResponse->Invoke(response);
    }
    // Joins the log with single spaces and empties it, so each check covers only what happened
    // since the last one: after "summary" and "history" it returns "summary history", and a second
    // call returns "". Calling it and ignoring the result discards earlier events.
    std::string Events() {
        std::string all;
        for (const auto& e : orders->events)
            all += (all.empty() ? "" : " ") + e;
        orders->events.clear();
        return all;
    }
};

} // namespace Vorn::Tarnwick::Services::Tests
