/*
 * Carries orders to the backend, to the local executor, or to both. The routings wrap the caller's
 * callback in a small record, build an order command through the container's factory and put it
 * into the operations queue; ExecuteOrder and ExecuteDirectiveOrder also run the order locally at
 * once. Replies come back later through the bound callbacks, which cast them to the expected
 * response class. The offline flag given to New decides the path: it drops the sending step of the
 * first two routings and makes the other three throw.
 */
#include "Game/Play/PlayOrders.h"

#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Orders/Alliances/AllianceOrder.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace Orders = ::Vorn::Tarnwick::Game::Model::Orders;
using ClientKit::Orders::OrderCGSCommandFactory;

// Expands the header's field list a second time, so the recorded fields match the declared ones.
FERROX_DESCRIBE(PlayOrders) {
    builder.AddInterface(ferrox::ClassOf<IPlayOrders>());
    VORN_PLAYORDERS_FIELDS(FERROX_RECORD_FIELD)
}

// The caller's callback of an alliance order (null: the reply is accepted silently).
#define VORN_ALLIANCEREPLYCALL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::AllianceOrderValidated>, onResponse,               \
      ferrox::kFieldPublic)
// Bind ties a callback to one target object, so the caller's handler travels in this record until
// the reply arrives. The record also gives the reply lambda a place to test for a null handler.
class AllianceReplyCall final : public System::Object {
    FERROX_CLASS(AllianceReplyCall, System::Object)
public:
    VORN_ALLIANCEREPLYCALL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceReplyCall() = default;
};
FERROX_DESCRIBE(AllianceReplyCall) {
    VORN_ALLIANCEREPLYCALL_FIELDS(FERROX_RECORD_FIELD)
}

// The caller's callback of a PvP or player-request order.
#define VORN_PVPREPLYCALL_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::PvPResponseHandler>, onResponse,                   \
      ferrox::kFieldPublic)
// Does for PvPResponseHandler what AllianceReplyCall does for the alliance handler; the records
// differ just in the callback type they hold.
class PvPReplyCall final : public System::Object {
    FERROX_CLASS(PvPReplyCall, System::Object)
public:
    VORN_PVPREPLYCALL_FIELDS(FERROX_DECLARE_FIELD)
    PvPReplyCall() = default;
};
FERROX_DESCRIBE(PvPReplyCall) {
    VORN_PVPREPLYCALL_FIELDS(FERROX_RECORD_FIELD)
}

#define VORN_PLAYERREPLYCALL_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::PlayerResponseHandler>, onResponse,                \
      ferrox::kFieldPublic)
// The player-request counterpart, with a PlayerResponseHandler.
class PlayerReplyCall final : public System::Object {
    FERROX_CLASS(PlayerReplyCall, System::Object)
public:
    VORN_PLAYERREPLYCALL_FIELDS(FERROX_DECLARE_FIELD)
    PlayerReplyCall() = default;
};
FERROX_DESCRIBE(PlayerReplyCall) {
    VORN_PLAYERREPLYCALL_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// A reply passed as a given type: the reply itself when it has that type, else null.
template <class T> ferrox::Ref<T> As(const ferrox::Ref<ClientKit::Orders::OrderResponse>& reply) {
    // A null reply gives null as well, since dynamic_cast passes null through. The handlers called
    // with this result must therefore expect null.
    return ferrox::Ref<T>(dynamic_cast<T*>(reply.Get()));
}

} // namespace

ferrox::Ref<PlayOrders>
PlayOrders::New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> commandFactory,
                ferrox::Ref<System::Object> orderExecutor,
                ferrox::Ref<System::Object> /*playSession*/,
                ferrox::Ref<Model::Rules::PlayRules> playRules,
                ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> /*timer*/,
                bool useOfflineEmulation, ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
                ferrox::Ref<System::Object> playerPrefs) {
    // Nothing is checked here. A missing queue, command factory or executor shows up as a
    // NullReferenceException when an order first needs it, while missing play rules merely leave
    // directive replies unapplied.
    ferrox::Ref<PlayOrders> orders = ferrox::New<PlayOrders>();
    orders->_dispatcher = std::move(dispatcher);
    orders->_netCmdFactory = std::move(commandFactory);
    orders->_orderExecutor = std::move(orderExecutor);
    orders->_playRules = std::move(playRules);
    orders->_serializer = std::move(serializer);
    orders->_useOfflineEmulation = useOfflineEmulation;
    orders->_gameEvents = std::move(gameEvents);
    orders->_playerPrefs = std::move(playerPrefs);
    return orders;
}

// ---- shared callbacks ----

ferrox::Ref<ClientKit::Orders::OrderResponseHandler> PlayOrders::NoResponse() {
    // Made on the first call and then shared by all facades. It holds no state, so any number of
    // commands can carry it at the same time.
    static const ferrox::Ref<OrderResponseHandler> s_None =
        OrderResponseHandler::Static([](ferrox::Ref<ClientKit::Orders::OrderResponse>) {});
    return s_None;
}

ferrox::Ref<ClientKit::Orders::OrderFailHandler> PlayOrders::NoFail() {
    static const ferrox::Ref<OrderFailHandler> s_None = OrderFailHandler::Static([] {});
    return s_None;
}

// ---- sending and local execution ----

ferrox::Ref<System::Object> PlayOrders::Enqueue(ferrox::Ref<System::Object> command) {
    // The queue is held as a plain System::Object, so a null and an object of the wrong class both
    // end in the exception below.
    auto* queue = dynamic_cast<ClientKit::Operations::IOperationsQueue*>(_dispatcher.Get());
    if (!queue)
        ferrox::Throw<System::NullReferenceException>("The order facade has no operations queue");
    return queue->Enqueue(std::move(command));
}

// The routings pass a real callback in both places, falling back on NoResponse and NoFail, so the
// command gets no null handler from them.
ferrox::Ref<System::Object> PlayOrders::SendOrder(ferrox::Ref<Order> order,
                                                  ferrox::Ref<OrderResponseHandler> onResponse,
                                                  ferrox::Ref<OrderFailHandler> onFail) {
    auto* factories = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
    if (!factories)
        ferrox::Throw<System::NullReferenceException>("The order facade has no command factory");
    // A factory is asked for on each send and used for one command.
    ferrox::Ref<OrderCGSCommandFactory> factory = factories->Create<OrderCGSCommandFactory>();
    ferrox::Ref<ClientKit::Orders::OrderCGSCommand> command =
        factory->Invoke(std::move(order), std::move(onResponse), std::move(onFail));
    return Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

// The executor's result is not passed back, so the routings cannot tell whether the order went
// through.
void PlayOrders::ExecuteLocally(ferrox::Ref<Order> order) {
    auto* executor = dynamic_cast<ClientKit::Orders::OrderExecutor*>(_orderExecutor.Get());
    if (!executor)
        ferrox::Throw<System::NullReferenceException>("The order facade has no order executor");
    executor->Execute(std::move(order));
}

void PlayOrders::RefuseOffline(const char* message) const {
    // Does nothing online. The routings that use it call it first, so a refused order builds no
    // command and leaves nothing in the queue.
    if (_useOfflineEmulation)
        ferrox::corlib::ThrowInvalidOperation(message);
}

// ---- the five routings ----

void PlayOrders::ExecuteOrder(ferrox::Ref<Order> order) {
    // The order is passed as a copy of the reference because the local run still needs it; moving
    // it here would hand null to ExecuteLocally. Online, one call gives one queued command and one
    // local run; offline, just the local run. If sending throws, the order does not run locally
    // either.
    if (!_useOfflineEmulation)
        SendOrder(order, NoResponse(), NoFail());
    ExecuteLocally(std::move(order));
}

void PlayOrders::ExecuteDirectiveOrder(ferrox::Ref<Orders::DirectiveOrder> order) {
    if (!_useOfflineEmulation) {
        // The reply needs the facade's play rules, so the callback is bound to the facade itself
        // and not to a record.
        auto onResponse = OrderResponseHandler::Bind(
            ferrox::Ref<PlayOrders>(this),
            [](PlayOrders* self, ferrox::Ref<ClientKit::Orders::OrderResponse> reply) {
                // Without play rules the reply is dropped.
                if (self->_playRules)
                    Orders::ApplyDirectiveReply(*self->_playRules, reply.Get());
            });
        SendOrder(ferrox::Ref<Order>(order.Get()), std::move(onResponse), NoFail());
    }
    // Runs without waiting for the reply, so the reply is later applied on top of what the order
    // has already done here.
    ExecuteLocally(ferrox::Ref<Order>(order.Get()));
}

// Nothing runs locally: what the order changes on this side is up to the caller's handler once the
// reply is in.
void PlayOrders::ExecutePvPOrder(ferrox::Ref<Orders::PvPOrder> order,
                                 ferrox::Ref<PvPResponseHandler> onResponse) {
    RefuseOffline("You should not execute PvP Orders in offline simulation mode");
    ferrox::Ref<PvPReplyCall> call = ferrox::New<PvPReplyCall>();
    call->onResponse = std::move(onResponse);
    SendOrder(ferrox::Ref<Order>(order.Get()),
              OrderResponseHandler::Bind(
                  call,
                  [](PvPReplyCall* c, ferrox::Ref<ClientKit::Orders::OrderResponse> reply) {
                      // A reply of another class still reaches the handler, as null, so the caller
                      // hears that an answer came but must test it before use.
                      if (c->onResponse)
                          c->onResponse->Invoke(As<Orders::PvPResponse>(reply));
                  }),
              NoFail());
}

// Follows ExecutePvPOrder step by step, with PlayerResponse as the expected class.
void PlayOrders::ExecutePlayerRequestOrder(ferrox::Ref<Orders::PlayerOrder> order,
                                           ferrox::Ref<PlayerResponseHandler> onResponse) {
    RefuseOffline("You should not execute Player Request orders in offline simulation mode");
    ferrox::Ref<PlayerReplyCall> call = ferrox::New<PlayerReplyCall>();
    call->onResponse = std::move(onResponse);
    SendOrder(ferrox::Ref<Order>(order.Get()),
              OrderResponseHandler::Bind(
                  call,
                  [](PlayerReplyCall* c, ferrox::Ref<ClientKit::Orders::OrderResponse> reply) {
                      // A null handler is allowed; the reply is then ignored.
                      if (c->onResponse)
                          c->onResponse->Invoke(As<Orders::PlayerResponse>(reply));
                  }),
              NoFail());
}

void PlayOrders::ExecuteAllianceOrder(ferrox::Ref<Orders::Alliances::AllianceOrder> order,
                                      ferrox::Ref<AllianceOrderValidated> onResponse) {
    // Passing NoFail gives callers without a failure handler the same path as the longer overload.
    ExecuteAllianceOrder(std::move(order), std::move(onResponse), NoFail());
}

// onFail may be null and is then replaced by NoFail. It goes straight to the command, while
// onResponse goes through the record so that the reply can be cast first.
void PlayOrders::ExecuteAllianceOrder(ferrox::Ref<Orders::Alliances::AllianceOrder> order,
                                      ferrox::Ref<AllianceOrderValidated> onResponse,
                                      ferrox::Ref<OrderFailHandler> onFail) {
    RefuseOffline("You should not execute Alliance orders in offline simulation mode");
    ferrox::Ref<AllianceReplyCall> call = ferrox::New<AllianceReplyCall>();
    call->onResponse = std::move(onResponse);
    SendOrder(ferrox::Ref<Order>(order.Get()),
              OrderResponseHandler::Bind(
                  call,
                  [](AllianceReplyCall* c, ferrox::Ref<ClientKit::Orders::OrderResponse> reply) {
                      // The handler gets null when the reply is not a ValidatedResponse, which
                      // differs from onFail being called: here an answer did arrive.
                      if (c->onResponse)
                          c->onResponse->Invoke(As<Orders::ValidatedResponse>(reply));
                  }),
              onFail ? std::move(onFail) : NoFail());
}

// The three reply records are registered along with the facade because the routings create them as
// runtime objects with ferrox::New.
void RegisterPlayOrdersClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play";
    Services::RegisterPlayOrdersSeamClasses(image);
    Services::Analytics::RegisterGameEventsClasses(image);
    ferrox::RegisterClass<AllianceReplyCall>(image, ns);
    ferrox::RegisterClass<PvPReplyCall>(image, ns);
    ferrox::RegisterClass<PlayerReplyCall>(image, ns);
    ferrox::RegisterClass<PlayOrders>(image, ns);
    RegisterPlayOrdersActionClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Play
