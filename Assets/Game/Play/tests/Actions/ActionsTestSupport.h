// The world of the facade's action tests: the real order executor over the client's pipeline on
// a rules world, the real main operations queue (on a timer that never ticks by itself, so what
// the actions enqueue stays in the queue), and a container whose order-command and mail-command
// factories make the real commands and record what each was made from: the order (with its JSON
// text and the player's state at that moment) or the mail request, and the handlers. A test
// answers a recorded order with a reply through the order command's own reply decoding.
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "DirectiveTestSupport.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/PlayOrders.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

using ClientKit::Orders::Order;
using ClientKit::Orders::OrderFailHandler;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::OrderResponseHandler;
using Orders::Tests::Client;
using Orders::Tests::S;
using Orders::Tests::U;

struct ActionsWorld;

// A frame timer that raises nothing; it also names the world whose factories record.
class QuietTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(QuietTimer, System::Object)
public:
    QuietTimer() = default;
    ActionsWorld* world = nullptr;
    void add_OnEarlyTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void add_OnTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<ClientKit::Common::TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void remove_OnUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<ClientKit::Common::PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<ClientKit::Common::PauseHandler>) override {}
};

// One order command the facade made.
struct SentOrder {
    ferrox::Ref<Order> order;
    std::string orderJson; // the order's JSON text when the command was made
    std::string stateJson; // the player's state then
    ferrox::Ref<OrderResponseHandler> onResponse;
    ferrox::Ref<OrderFailHandler> onFail;
    ferrox::Ref<System::Object> command;
};

// One mail command the facade made.
struct SentMail {
    ferrox::Ref<Vornon::SendMailRequest> request;
    ferrox::Ref<Commands::SendMail::ResponseHandler> onResponse;
    ferrox::Ref<Commands::CommandFail> onFail;
    ferrox::Ref<System::Object> command;
};

struct ActionsWorld {
    Client client;
    ferrox::Ref<QuietTimer> timer;
    ferrox::Ref<System::Object> port;
    ferrox::Ref<ClientKit::Operations::MainQueue> queue;
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    ferrox::Ref<PlayOrders> facade;
    std::vector<SentOrder> sent;
    std::vector<SentMail> mails;

    explicit ActionsWorld(bool offline, const std::string& records = "");
    ~ActionsWorld();
    ActionsWorld(const ActionsWorld&) = delete;
    ActionsWorld& operator=(const ActionsWorld&) = delete;

    Model::Rules::Tests::World& W() { return client.world; }
    std::string StateJson();
    // The operations in the queue, head first.
    std::int32_t Queued();
    ferrox::Ref<System::Object> QueuedAt(std::int32_t index);
    // Answers the i-th order with the reply: its JSON text inside the order command's reply goes
    // through the command's reply decoding and on to the handler the facade gave.
    void Answer(std::size_t index, const ferrox::Ref<OrderResponse>& reply);
    // The command's failure handler, as the command calls it when it ends without a reply.
    void Fail(std::size_t index);
};

// The JSON text of the order's Args (through ArgsJson of the order tests).
std::string ArgsOf(const SentOrder& sent);

} // namespace Vorn::Tarnwick::Game::Play::Tests
