/*
 * Builds a facade whose orders and mails are recorded as they are made. The container's factories
 * are bound to the world's QuietTimer and use its back pointer to append each command, with its
 * handlers, to sent or mails. The commands are real ones, so Answer can feed a serialized reply to
 * a recorded command, while Fail calls the recorded failure handler directly. The timer, port and
 * queue are created before the container and the facade that use them.
 */
#include "ActionsTestSupport.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Play::Tests {

FERROX_DESCRIBE(QuietTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

namespace {

using ClientKit::Orders::OrderCGSCommand;
using ClientKit::Orders::OrderCGSCommandFactory;

ferrox::Ref<OrderCGSCommandFactory> RecordingOrderFactory(const ferrox::Ref<QuietTimer>& timer) {
    return OrderCGSCommandFactory::Bind(timer, [](QuietTimer* t, ferrox::Ref<Order> order,
                                                  ferrox::Ref<OrderResponseHandler> onResponse,
                                                  ferrox::Ref<OrderFailHandler> onFail) {
        // The pointer is valid only while the ActionsWorld lives; its destructor sets it to null,
        // so a factory kept longer must not be invoked.
        ActionsWorld* world = t->world;
        SentOrder sent;
        sent.order = order;
        sent.orderJson = Orders::Tests::ToJsonText(order.Get());
        // Taken as text at this moment, because the state goes on changing. Tests compare it with
        // the later state to see whether the rules ran before or after the command was made.
        sent.stateJson = world->StateJson();
        // Copied, not moved: the same order and handlers are moved into the command below.
        sent.onResponse = onResponse;
        sent.onFail = onFail;
        auto* json = Model::Rules::Tests::Json(world->client.world.reference.Get());
        ferrox::Ref<OrderCGSCommand> command = OrderCGSCommand::New(
            S("cgs-main"), world->port, {}, ferrox::Ref<System::Object>(world->timer.Get()),
            ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(json)), {}, {}, {}, {},
            std::move(order), std::move(onResponse), std::move(onFail),
            ClientKit::VornOn::ResyncHandler::Static([] {}), {});
        sent.command = ferrox::Ref<System::Object>(command.Get());
        world->sent.push_back(sent);
        return command;
    });
}

ferrox::Ref<Commands::SendMail::Factory>
RecordingMailFactory(const ferrox::Ref<QuietTimer>& timer) {
    return Commands::SendMail::Factory::Bind(
        timer, [](QuietTimer* t, ferrox::Ref<Vornon::SendMailRequest> request,
                  ferrox::Ref<Commands::SendMail::ResponseHandler> onResponse,
                  ferrox::Ref<Commands::CommandFail> onFail) {
            ActionsWorld* world = t->world;
            // The command slot stays empty until the command exists; the request and handlers are
            // copied here before being moved from.
            SentMail sent{request, onResponse, onFail, {}};
            ferrox::Ref<Commands::SendMail> command = Commands::SendMail::New(
                world->port, ferrox::Ref<System::Object>(world->timer.Get()), {}, {},
                std::move(request), std::move(onResponse), std::move(onFail));
            sent.command = ferrox::Ref<System::Object>(command.Get());
            world->mails.push_back(sent);
            return command;
        });
}

} // namespace

ActionsWorld::ActionsWorld(bool offline, const std::string& records) : client(records) {
    timer = ferrox::New<QuietTimer>();
    // Set before the facade exists, since both recording factories reach the world through the
    // timer.
    timer->world = this;
    // The offline port serves both modes; the offline flag goes to the queue and the facade alone.
    port = ferrox::Ref<System::Object>(
        ClientKit::VornOn::VornOnPortOffline::New(ferrox::Ref<System::Object>(timer.Get())).Get());
    queue = ClientKit::Operations::MainQueue::New(ferrox::Ref<System::Object>(timer.Get()), port,
                                                  offline);
    container = DI::Container::New();
    container->Register<OrderCGSCommandFactory>(DI::Factory<OrderCGSCommandFactory>::Bind(
        timer, [](QuietTimer* t, ferrox::Ref<DI::Container>) {
            return RecordingOrderFactory(ferrox::Ref<QuietTimer>(t));
        }));
    container->Register<Commands::SendMail::Factory>(DI::Factory<Commands::SendMail::Factory>::Bind(
        timer, [](QuietTimer* t, ferrox::Ref<DI::Container>) {
            return RecordingMailFactory(ferrox::Ref<QuietTimer>(t));
        }));
    events = Services::Analytics::GameEvents::New();
    auto* json = Model::Rules::Tests::Json(client.world.reference.Get());
    facade = PlayOrders::New(
        ferrox::Ref<System::Object>(queue.Get()),
        ferrox::Ref<System::Object>(ClientKit::Common::FactoryFactory::New(container).Get()),
        ferrox::Ref<System::Object>(client.executor.Get()), {}, client.world.rules,
        ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(json)), {}, offline, events, {});
}

ActionsWorld::~ActionsWorld() {
    if (queue)
        queue->StopTimer();
    // The timer is reference counted and may outlive the world, so its raw pointer must not be
    // left dangling.
    timer->world = nullptr;
}

std::string ActionsWorld::StateJson() {
    return Orders::Tests::StateJson(client.world);
}

std::int32_t ActionsWorld::Queued() {
    return queue->Entries()->Count();
}

ferrox::Ref<System::Object> ActionsWorld::QueuedAt(std::int32_t index) {
    return queue->Entries()->get_Item(index);
}

void ActionsWorld::Answer(std::size_t index, const ferrox::Ref<OrderResponse>& reply) {
    // A failed ASSERT leaves this function only; the calling test carries on after it.
    ASSERT_LT(index, sent.size());
    auto envelope = ferrox::New<ClientKit::Orders::OrderCGSResponse>();
    envelope->result = reply;
    auto* json = Model::Rules::Tests::Json(client.world.reference.Get());
    ferrox::StringRef text = json->Serialize(envelope);
    auto* command = dynamic_cast<ClientKit::Orders::OrderCGSCommand*>(sent[index].command.Get());
    ASSERT_NE(command, nullptr);
    command->HandleReply(text);
}

void ActionsWorld::Fail(std::size_t index) {
    ASSERT_LT(index, sent.size());
    // An order recorded without a failure handler is passed over silently.
    if (sent[index].onFail)
        sent[index].onFail->Invoke();
}

std::string ArgsOf(const SentOrder& sent) {
    return Orders::Tests::ArgsJson(sent.orderJson);
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
