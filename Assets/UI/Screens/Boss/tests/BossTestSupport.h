// Doubles for the boss screens' tests, over the boss rules' small generated boss and the real
// play rules: backend queries that record the attribute asks, a queue that records what goes in
// (and at which end) and runs its before-execution hook on demand, an order-command factory
// that records each order with its handlers, a push transmitter and broadcast channels the test
// drives, a screen command that counts blocks, and order facades that record the reward.
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "InfusionTestSupport.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossDigestStub.h"
#include "UI/Screens/Boss/BossLobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

using ClientKit::Operations::OperationStatus;
using Tarnwick::Game::Model::Infusions::Tests::BossWorld;
using Tarnwick::Game::Model::Rules::Tests::S;
using Tarnwick::Game::Model::Rules::Tests::U;
namespace Ops = ::Vorn::ClientKit::Operations;
namespace Q = ::Vorn::Tarnwick::Game::Operators;
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
namespace MI = ::Vorn::Tarnwick::Game::Model::Infusions;
namespace OI = ::Vorn::Tarnwick::Game::Model::Orders::Infusions;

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

// A client-kit timer whose update runs only when the test steps it.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    SteppedTimer() = default;
    std::vector<ferrox::Ref<UpdateHandler>> updates;
    void Step() {
        auto now = updates;
        for (auto& handler : now)
            handler->Invoke();
    }
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { updates.push_back(value); }
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) override {
        for (auto it = updates.begin(); it != updates.end(); ++it)
            if ((*it)->Equals(value.Get())) {
                updates.erase(it);
                return;
            }
    }
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

// The backend queries: only the players' attribute asks are recorded (each with its answer).
struct AttributeAsk {
    std::vector<std::string> players, keys;
    ferrox::Ref<Q::PlayersAttributesHandler> onResponse;
    // The operation handed back for the ask.
    ferrox::Ref<Op> request;
};

class Requests final : public System::Object, public Q::IVornOnRequests {
    FERROX_CLASS(Requests, System::Object)
public:
    Requests() = default;
    std::vector<AttributeAsk> asks;
    ferrox::Ref<System::Object>
    GetAttributesForPlayers(ferrox::Ref<Q::StringList> players, ferrox::Ref<Q::StringList> keys,
                            ferrox::Ref<Q::PlayersAttributesHandler> onResponse,
                            ferrox::Ref<Q::QueryFail>) override {
        AttributeAsk ask;
        for (std::int32_t i = 0; players && i < players->Count(); ++i)
            ask.players.push_back(U(players->get_Item(i)));
        for (std::int32_t i = 0; keys && i < keys->Count(); ++i)
            ask.keys.push_back(U(keys->get_Item(i)));
        ask.onResponse = onResponse;
        ask.request = ferrox::New<Op>();
        asks.push_back(ask);
        return ask.request;
    }
    ferrox::Ref<System::Object> FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef,
                                              ferrox::Ref<Q::DigestListHandler>,
                                              ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t, ferrox::Ref<Q::DigestListHandler>,
                                                 ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<Q::InviteListHandler>,
                                               ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestApplications(ferrox::Ref<Q::ApplicationListHandler>,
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
    ferrox::Ref<System::Object>
    SendRoomMessage(ferrox::StringRef, ferrox::Ref<Tarnwick::Game::Model::Chat::TextMessage>,
                    ferrox::Ref<Q::QueryDone>, ferrox::Ref<Q::QueryFail>) override {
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
    ferrox::Ref<System::Object> RequestAllianceRoster(ferrox::StringRef, std::int32_t, std::int32_t,
                                                      ferrox::Ref<Q::RosterHandler>,
                                                      ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestAllianceStateAttributes(ferrox::StringRef,
                                                               ferrox::Ref<Q::StringList>,
                                                               ferrox::Ref<Q::AttributesHandler>,
                                                               ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestPlayerAllyState(ferrox::StringRef,
                                                       ferrox::Ref<Q::AllyStateHandler>,
                                                       ferrox::Ref<Q::QueryFail>) override {
        return nullptr;
    }
};

// One order the factory wrapped: the order, its handlers and where the queue put it.
struct SentOrder {
    ferrox::Ref<ClientKit::Orders::Order> order;
    ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse;
    ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail;
    std::string queued; // "enqueue", "insert" or "" (not queued)
    std::string Name() const { return order ? std::string(order->GetClass()->name) : ""; }
};

// What the screens sent, in order: orders (through the factory) and channel calls.
class Journal final : public System::Object {
    FERROX_CLASS(Journal, System::Object)
public:
    Journal() = default;
    std::vector<SentOrder> orders;
    std::vector<std::string> channels;
    // The orders of a class, in sending order.
    std::vector<SentOrder*> Of(const std::string& name);
    std::size_t Count(const std::string& name) { return Of(name).size(); }
};

// The queue: an order command (the factory's null) is matched to the last order sent; other
// operations are only counted. RunHook runs the before-execution subscribers as the queue does
// before it starts an operation.
class RecordingQueue final : public System::Object, public Ops::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    ferrox::Ref<Journal> journal;
    ferrox::Ref<Ops::OperationHandler> beforeExecution;
    int operations = 0;
    void add_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler> h) override {
        beforeExecution = ferrox::corlib::Combine(beforeExecution, h);
    }
    void remove_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler> h) override {
        beforeExecution = ferrox::corlib::Remove(beforeExecution, h);
    }
    ferrox::Ref<Ops::QueueEntryList> Entries() override { return nullptr; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> op) override {
        return Put(op, "enqueue");
    }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override {
        return Put(op, "insert");
    }
    void WaitForAllDispatched(ferrox::Ref<Ops::OnAllDispatchedHandler>) override {}
    void ClearQueue() override {}
    void StopTimer() override {}
    void RunHook() {
        if (beforeExecution)
            beforeExecution->Invoke(ferrox::New<Op>());
    }

private:
    ferrox::Ref<System::Object> Put(const ferrox::Ref<System::Object>& op, const char* where);
};

class ContainerFactories final : public System::Object, public ClientKit::Common::IFactoryFactory {
    FERROX_CLASS(ContainerFactories, System::Object)
public:
    ContainerFactories() = default;
    ferrox::Ref<DI::Container> container;
    // A container whose order-command factory records each order with its handlers into the
    // journal and makes no command (the queue matches the null to the order).
    static ferrox::Ref<ContainerFactories> Recording(const ferrox::Ref<Journal>& journal);

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return container; }
};

class Transmitter final : public System::Object, public ClientKit::Pushes::IClientPushTransmitter {
    FERROX_CLASS(Transmitter, System::Object)
public:
    Transmitter() = default;
    ferrox::Ref<ClientKit::Pushes::ClientPushHandler> handlers;
    void add_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler> value) override {
        handlers = ferrox::corlib::Combine(handlers, value);
    }
    void remove_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler> value) override {
        handlers = ferrox::corlib::Remove(handlers, value);
    }
    void Push(const ferrox::Ref<ClientKit::Pushes::ClientPush>& push) {
        if (handlers)
            handlers->Invoke(push);
    }
};

// Records "subscribe <channel>" and "unsubscribe <channel>" into the journal.
class Channels final : public System::Object, public ClientKit::Pushes::IBroadcastsListener {
    FERROX_CLASS(Channels, System::Object)
public:
    Channels() = default;
    ferrox::Ref<Journal> journal;
    ferrox::Ref<System::Object>
    subscribeTo(ferrox::StringRef channelName, ferrox::Ref<ClientKit::Pushes::ChannelCallback>,
                ferrox::Ref<ClientKit::Pushes::ChannelCallback>) override {
        journal->channels.push_back("subscribe " + U(channelName));
        return ferrox::New<Op>();
    }
    ferrox::Ref<System::Object>
    unsubscribeFrom(ferrox::StringRef channelName, ferrox::Ref<ClientKit::Pushes::ChannelCallback>,
                    ferrox::Ref<ClientKit::Pushes::ChannelCallback>) override {
        journal->channels.push_back("unsubscribe " + U(channelName));
        return ferrox::New<Op>();
    }
};

// The signed-in player: "me" unless the test names another.
class Port final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(Port, System::Object)
public:
    Port() = default;
    std::string playerId = "me", nickname = "Me";
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(S(playerId.c_str()), S(nickname.c_str()));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// Records the rewards asked for.
class RewardOrders final : public System::Object,
                           public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(RewardOrders, System::Object)
public:
    RewardOrders() = default;
    std::vector<ferrox::Ref<SI::InfusionState>> rewarded;
    std::vector<std::string> created; // "<boss> <player>"
    // When set, a create order makes the personal boss in these rules, as the order would.
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> createIn;
    std::int64_t createdAtMS = 0;
    void RewardActiveInfusion(ferrox::Ref<SI::InfusionState> state) override {
        rewarded.push_back(state);
    }
    void CreatePersonalInfusion(
        ferrox::Ref<Tarnwick::Game::Model::Reference::Infusions::InfusionRef> boss,
        ferrox::StringRef playerId) override {
        created.push_back(U(boss->id) + " " + U(playerId));
        if (createIn)
            createIn->CreateInfusionLocalState(boss, playerId, createdAtMS);
    }
};

// Counts the screen's blocks: each false adds one, each true takes one away.
class ScreenCounter final : public System::Object {
    FERROX_CLASS(ScreenCounter, System::Object)
public:
    ScreenCounter() = default;
    int blocked = 0;
    int taken = 0;
};

// The boss world with the doubles; digests and the lobby are made over it.
// A boss of four grunts in its first stage ("quad"), next to the small world's bosses.
extern const char* const kQuadBoss;

struct BossScene {
    // The grunts keep 1000 points unless the test says otherwise, so taps do not kill them.
    BossWorld world;
    ferrox::Ref<Journal> journal = ferrox::New<Journal>();
    ferrox::Ref<RecordingQueue> queue = ferrox::New<RecordingQueue>();
    ferrox::Ref<ContainerFactories> factories = ContainerFactories::Recording(journal);
    ferrox::Ref<Requests> requests = ferrox::New<Requests>();
    ferrox::Ref<Transmitter> transmitter = ferrox::New<Transmitter>();
    ferrox::Ref<Channels> channels = ferrox::New<Channels>();
    ferrox::Ref<Port> port = ferrox::New<Port>();
    ferrox::Ref<RewardOrders> orders = ferrox::New<RewardOrders>();
    ferrox::Ref<ScreenCounter> screen = ferrox::New<ScreenCounter>();
    ferrox::Ref<Services::Analytics::GameEvents> events = Services::Analytics::GameEvents::New();
    ferrox::Ref<BossLiveChannel> live = ferrox::New<BossLiveChannel>();

    explicit BossScene(const std::string& gruntAttributes = R"(maxPoints="1000")",
                       const std::string& extraRecords = "");
    ferrox::Ref<Common::EnableScreenCommand> EnableScreen();
    std::int64_t Now() const { return world.NowMS(); }
    void Advance(std::int64_t ms);
    ferrox::Ref<BossLobby> Lobby();
    // A summary of a boss of the prototype: personal for "me", or shared (alliance "a1").
    ferrox::Ref<SI::InfusionInfo> Info(SI::InfusionScope scope, const char* proto = "boss",
                                       std::int64_t startedMS = -1, std::int64_t beatenMS = -1,
                                       const char* creator = "me");
    ferrox::Ref<BossDigestStub> Digest(const ferrox::Ref<SI::InfusionInfo>& info);
    // The personal boss started now, with its digest refreshed (live).
    ferrox::Ref<BossDigestStub> PersonalFight();
    // A shared boss, its digest refreshed and answered with counters whose targets of the
    // first stage have `points` left.
    ferrox::Ref<BossDigestStub> SharedFight(std::vector<std::int32_t> points,
                                            const char* creator = "other");
    // The dynamics answer of a shared boss: started now, stage `stage`, targets' points.
    void AnswerDynamics(SentOrder& sent, std::int32_t stage, std::vector<std::int32_t> points);
};

// The fight tests' doubles (BossFightTests.cpp).
void RegisterBossFightTestClasses(ferrox::Image& image);
// The registration tests' doubles (BossRegistrationTests.cpp).
void RegisterBossRegistrationTestClasses(ferrox::Image& image);
// The entries' tests' doubles (BossRunningItemTests.cpp).
void RegisterBossRunningItemTestClasses(ferrox::Image& image);
// The dialogs' tests' doubles (BossDialogTests.cpp).
void RegisterBossDialogTestClasses(ferrox::Image& image);
// The recording dialog state and screen appearance of the states' tests.
void RegisterBossStateTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
