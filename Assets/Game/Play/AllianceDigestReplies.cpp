/*
 * Turns an alliance order into a queued command and its raw reply into the callback a digest asked
 * for. A reply passes through two layers: the sending function narrows it to a ValidatedResponse,
 * and the handler made by Plain, History or Kick narrows it again and decides who is told.
 * Handlers are built before the order is sent and run when the reply comes, so what they need
 * travels in a closure and is read back by its position in Capture; the two orders must match.
 * Only the kick reply changes state, in the digest it was given.
 */
#include "Game/Play/AllianceDigestReplies.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Play/PlayOrdersActionSupport.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {
// Empty because the interface adds no further interfaces or attributes to its description.
FERROX_DESCRIBE(IPlayerAllianceDigestPushes) {}
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Play {

namespace {

namespace O = ::Vorn::Tarnwick::Game::Model::Orders;
using Actions::Capture;
using Actions::Closure;
using ::Vorn::ClientKit::Orders::OrderCGSCommandFactory;
using ::Vorn::ClientKit::Orders::OrderFailHandler;
using ::Vorn::ClientKit::Orders::OrderResponse;
using ::Vorn::ClientKit::Orders::OrderResponseHandler;

constexpr const char* kAllianceOfflineMessage =
    "You should not execute Alliance orders in offline simulation mode";

// Stands in for a missing failure callback, so that the command gets a handler in either case. It
// holds no state, so one object, made at the first call, serves all orders.
ferrox::Ref<OrderFailHandler> NoFail() {
    static const ferrox::Ref<OrderFailHandler> none = OrderFailHandler::Static([] {});
    return none;
}

} // namespace

ferrox::Ref<System::Object> SendAllianceOrder(System::Object* dispatcher, System::Object* factories,
                                              bool useOfflineEmulation,
                                              ferrox::Ref<O::Alliances::AllianceOrder> order,
                                              ferrox::Ref<AllianceOrderValidated> onResponse) {
    // The sixth argument selects the other overload, where the null becomes NoFail.
    return SendAllianceOrder(dispatcher, factories, useOfflineEmulation, std::move(order),
                             std::move(onResponse), nullptr);
}

ferrox::Ref<System::Object> SendAllianceOrder(System::Object* dispatcher, System::Object* factories,
                                              bool useOfflineEmulation,
                                              ferrox::Ref<O::Alliances::AllianceOrder> order,
                                              ferrox::Ref<AllianceOrderValidated> onResponse,
                                              ferrox::Ref<AllianceOrderFailed> onFail) {
    // Checked before anything else, so an offline call gets this message even when the factories
    // are null. All three throws come before the enqueue, so a refused call leaves the queue as it
    // was.
    if (useOfflineEmulation)
        ferrox::corlib::ThrowInvalidOperation(kAllianceOfflineMessage);
    // A null pointer also ends in the exception below, because dynamic_cast of null gives null.
    auto* source = dynamic_cast<::Vorn::ClientKit::Common::IFactoryFactory*>(factories);
    if (!source)
        ferrox::Throw<System::InvalidCastException>("The alliance orders have no factory factory.");
    auto factory = source->Create<OrderCGSCommandFactory>();
    if (!factory)
        ferrox::corlib::ThrowInvalidOperation("No factory is registered for the order command.");
    auto reply = OrderResponseHandler::Bind(
        Capture(onResponse), [](Closure* call, ferrox::Ref<OrderResponse> response) {
            // The local reference holds the callback while it runs. Whether one was given is
            // tested here and not when sending, so an order without a callback is still sent.
            ferrox::Ref<AllianceOrderValidated> callback(call->Get<AllianceOrderValidated>(0));
            if (callback)
                callback->Invoke(Actions::As<O::ValidatedResponse>(response));
        });
    auto command = factory->Invoke(ferrox::Ref<::Vorn::ClientKit::Orders::Order>(order.Get()),
                                   reply, onFail ? std::move(onFail) : NoFail());
    return ::Vorn::ClientKit::Operations::AsQueue(dispatcher)
        .Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

namespace AllianceDigestReplies {

ferrox::Ref<AllianceOrderValidated> Plain(ferrox::Ref<AllianceOrderReplied> callback) {
    return AllianceOrderValidated::Bind(
        Capture(callback), [](Closure* call, ferrox::Ref<O::ValidatedResponse> response) {
            ferrox::Ref<AllianceOrderReplied> replied(call->Get<AllianceOrderReplied>(0));
            if (replied)
                replied->Invoke(Actions::As<O::AllianceOrderResponse>(response));
        });
}

ferrox::Ref<AllianceOrderValidated> History(ferrox::Ref<AllianceHistoryReceived> onResult,
                                            ferrox::Ref<AllianceOrderFailed> onFail) {
    return AllianceOrderValidated::Bind(
        Capture(onResult, onFail), [](Closure* call, ferrox::Ref<O::ValidatedResponse> response) {
            ferrox::Ref<AllianceHistoryReceived> result(call->Get<AllianceHistoryReceived>(0));
            ferrox::Ref<AllianceOrderFailed> failed(call->Get<AllianceOrderFailed>(1));
            // The choice depends on the reply alone: a passed reply without a result callback ends
            // quietly and does not fall through to the failure callback. A null reply and a reply
            // with validationPassed false both count as failed.
            if (response && response->validationPassed) {
                if (result)
                    result->Invoke(
                        Actions::As<O::Alliances::AllianceHistoryOrderResponse>(response));
            } else if (failed) {
                failed->Invoke();
            }
        });
}

ferrox::Ref<AllianceOrderValidated> Kick(ferrox::Ref<System::Object> playerAllianceDigest,
                                         ferrox::Ref<AllianceOrderValidated> onValidationResult) {
    // Tested when the handler is built, so the caller gets the exception before an order is sent.
    // Null is refused too. The closure keeps this same object, which is why the cast in the reply
    // needs no null check.
    if (!dynamic_cast<Services::IPlayerAllianceDigestPushes*>(playerAllianceDigest.Get()))
        ferrox::Throw<System::InvalidCastException>(
            "The kick reply has no player alliance digest.");
    return AllianceOrderValidated::Bind(
        Capture(playerAllianceDigest, onValidationResult),
        [](Closure* call, ferrox::Ref<O::ValidatedResponse> response) {
            auto* digest =
                dynamic_cast<Services::IPlayerAllianceDigestPushes*>(call->Get<System::Object>(0));
            ferrox::Ref<AllianceOrderValidated> callback(call->Get<AllianceOrderValidated>(1));
            auto kicked = Actions::As<O::AllianceOrderResponse>(response);
            // The order of the tests matters: the revisions must be known to exist before the
            // digest is asked about them. If the same push was handled before this reply came,
            // WasPushHandled is true and the departure is not recorded a second time.
            if (kicked && kicked->validationPassed && kicked->pushRevisions &&
                !digest->WasPushHandled(kicked->pushRevisions)) {
                auto entry = Actions::As<O::Alliances::AllianceKickOrderResponse>(kicked);
                // A passed reply of another class has no history entry; the digest then gets null,
                // and the revisions are still added.
                digest->HandlePlayerLeft(entry ? entry->historyEntry : nullptr);
                digest->AddPushRevisions(kicked->pushRevisions);
            }
            // Runs after the digest is updated, so the callback already finds the member gone. It
            // gets the reply as it came in, even when the digest was left alone.
            if (callback)
                callback->Invoke(response);
        });
}

} // namespace AllianceDigestReplies

// Registers the interface under the services' namespace, where it is declared, and not under that
// of the functions here.
void RegisterAllianceDigestReplyClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Services::IPlayerAllianceDigestPushes>(image,
                                                                     "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Game::Play
