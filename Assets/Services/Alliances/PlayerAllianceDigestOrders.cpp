// The player digest's orders: war orders (the war-state synchronisation, the bastion slots, the
// durables check) and the refusal of an invite. Only the backend executes them; the cache
// changes when the answer (or the push of the same change) arrives.
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Events/GameEvents.h"
#include "Services/Notifications/InGameNotifications.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

namespace OW = ::Vorn::Tarnwick::Game::Model::Orders::Warfare;
namespace OA = ::Vorn::Tarnwick::Game::Model::Orders::Alliances;
namespace Ops = ::Vorn::ClientKit::Operations;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using ::Vorn::ClientKit::Orders::OrderCGSCommandFactory;
using ::Vorn::ClientKit::Orders::OrderFailHandler;
using ::Vorn::ClientKit::Orders::OrderResponse;
using ::Vorn::ClientKit::Orders::OrderResponseHandler;

// A null reference, or an object that is not an IOperation, counts as not out. Every status other
// than Finalized counts as out, so an operation still waiting in the queue does too.
bool IsOut(System::Object* operation) {
    auto* op = dynamic_cast<Ops::IOperation*>(operation);
    return op && op->Status() != Ops::OperationStatus::Finalized;
}

// Passes the answer on as the validated response (the bastion orders' callbacks).
ferrox::Ref<PlayerAllianceDigest::WarfareAnswer>
AsValidated(ferrox::Ref<PlayerAllianceDigest::ValidationAnswer> answer) {
    // The wrapper itself is never null, even for a null answer, so the null test sits inside the
    // lambda. Capture slot 0 holds the answer. A null response is passed on as null, so answers
    // must test it before reading it.
    return PlayerAllianceDigest::WarfareAnswer::Bind(
        Capture(answer), [](Closure* call, ferrox::Ref<OW::WarfareOrderResponse> response) {
            ferrox::Ref<PlayerAllianceDigest::ValidationAnswer> callback(
                call->Get<PlayerAllianceDigest::ValidationAnswer>(0));
            if (callback)
                callback->Invoke(
                    ferrox::Ref<Game::Model::Orders::ValidatedResponse>(response.Get()));
        });
}

} // namespace

// The one path by which the war orders here reach the backend: it checks the preconditions, wraps
// both callbacks in the order command's handler types and queues the command. The returned object
// is what the queue hands back; SyncWarState keeps it to tell whether its order is still running.
// Exactly which callback runs is decided later, by the command.
ferrox::Ref<System::Object>
PlayerAllianceDigest::ExecuteWarfareOrder(ferrox::Ref<OW::WarfareOrder> order,
                                          ferrox::Ref<WarfareAnswer> onResponse,
                                          ferrox::Ref<WarfareFailed> onFail) {
    // These checks throw before anything is queued, so after an exception from them neither
    // onResponse nor onFail will run. A caller that changed state beforehand must undo it itself,
    // as HandleOnDurableFinished does.
    if (_useOfflineEmulation)
        ferrox::corlib::ThrowInvalidOperation(
            "You should not execute Alliance orders in offline simulation mode");
    if (!order)
        ferrox::corlib::ThrowArgumentNull("order");
    // Orders about the player's own alliance get the id at sending time, so the current
    // _allianceName replaces whatever id they were built with. Other order types pass through
    // untouched.
    if (auto* mine = dynamic_cast<Game::Model::Orders::IMyAllianceOrder*>(order.Get()))
        mine->SetMyAllianceId(_allianceName);
    // The member is held under another type, so the factory interface has to be asked for at run
    // time; a null member fails the same test and throws.
    auto* source = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
    if (!source)
        ferrox::Throw<System::InvalidCastException>("The alliance orders have no factory factory.");
    auto factory = source->Create<OrderCGSCommandFactory>();
    if (!factory)
        ferrox::corlib::ThrowInvalidOperation("No factory is registered for the order command.");
    // The command answers with the general OrderResponse. The dynamic_cast narrows it, and a
    // response of another type reaches the callback as null, not as an error, so each
    // WarfareAnswer must cope with null.
    auto reply = OrderResponseHandler::Bind(
        Capture(onResponse), [](Closure* call, ferrox::Ref<OrderResponse> response) {
            ferrox::Ref<WarfareAnswer> callback(call->Get<WarfareAnswer>(0));
            if (callback)
                callback->Invoke(ferrox::Ref<OW::WarfareOrderResponse>(
                    dynamic_cast<OW::WarfareOrderResponse*>(response.Get())));
        });
    // The failure handler carries no response or reason; it only forwards the signal, and a null
    // onFail is allowed.
    auto failed = OrderFailHandler::Bind(Capture(onFail), [](Closure* call) {
        ferrox::Ref<WarfareFailed> callback(call->Get<WarfareFailed>(0));
        if (callback)
            callback->Invoke();
    });
    auto command =
        factory->Invoke(ferrox::Ref<ClientKit::Orders::Order>(order.Get()), reply, failed);
    return Ops::AsQueue(_dispatcher.Get()).Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

// Keeps at most one synchronisation running. While the last one is unfinished, a further call
// sends nothing and gets that same operation back; the answer invoked is the one given with the
// call that sent the order.
ferrox::Ref<System::Object>
PlayerAllianceDigest::SyncWarState(ferrox::Ref<ValidationAnswer> answer) {
    if (IsOut(_warStateOperation.Get()))
        return _warStateOperation;
    // Taken before sending, because the answer overwrites the cached war. Comparing this value
    // with the later one is how the end of a war is noticed.
    const bool inWar = _allianceRules && _allianceRules->InWar();
    ferrox::Ref<AllianceRules> rules = _allianceRules;
    // The lambda reads the captures by position: 0 is this digest, 1 the rules at sending time, 2
    // the answer, 3 the boxed war flag. Changing the order here means changing the indexes below.
    auto onResponse = WarfareAnswer::Bind(
        Capture(ferrox::Ref<PlayerAllianceDigest>(this), rules, answer,
                ferrox::Ref<System::Object>(ferrox::Box(inWar).Get())),
        [](Closure* call, ferrox::Ref<OW::WarfareOrderResponse> response) {
            auto* self = call->Get<PlayerAllianceDigest>(0);
            const bool wasInWar = ferrox::UnboxAs<bool>(call->Get<System::Object>(3));
            // Null for a missing response or one of another type; the cache then stays as it is,
            // but the answer is still invoked.
            auto* sync = dynamic_cast<OW::SyncWarfareOrderResponse*>(response.Get());
            // Only the alliance the order was sent for takes the war state.
            const bool sameCache = call->Get<System::Object>(1) ==
                                   static_cast<System::Object*>(self->_allianceRules.Get());
            // All four conditions must hold before the cache is touched. If the player changed
            // alliance while the order was under way, _allianceRules is a different object and the
            // late war state is dropped.
            if (sync && sync->validationPassed && sameCache && self->HasAlliance()) {
                if (ferrox::Ref<AllianceState> state = self->GetState())
                    state->currentWar = sync->warState;
                // A summary is requested for a reward or for a war that has just ended: wasInWar
                // true and InWar() now false asks for one, false before and no reward does not.
                // The unchecked _allianceRules is sound here because wasInWar can only be true if
                // rules existed at sending, and sameCache means they are still the same object.
                if (sync->reward || (wasInWar && !self->_allianceRules->InWar()))
                    self->RequestSummary();
            }
            // Invoked last, so the caller already sees the new war state in the cache. It also
            // runs when validation failed.
            ferrox::Ref<ValidationAnswer> callback(call->Get<ValidationAnswer>(2));
            if (callback)
                callback->Invoke(
                    ferrox::Ref<Game::Model::Orders::ValidatedResponse>(response.Get()));
        });
    // A failed order raises the matchmaking event only; the caller's answer is not invoked on this
    // path.
    auto onFail = WarfareFailed::Bind(
        ferrox::Ref<PlayerAllianceDigest>(this), [](PlayerAllianceDigest* self) {
            if (self->_gameEvents)
                Analytics::Raise(self->_gameEvents->OnAWMatchmakingFailed,
                                 ferrox::NewString("SERVER"));
        });
    // Drops the finished operation first, so if the next call throws, the field is null and does
    // not keep the old one.
    _warStateOperation = nullptr;
    ferrox::Ref<System::Object> operation = ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(OW::SyncWarfareOrder::New(_allianceName).Get()), onResponse,
        onFail);
    _warStateOperation = operation;
    return operation;
}

// The alliance id comes from the caller, not from _allianceName, and membership is not required
// here. If the order fails, the empty handler runs and the answer is not invoked.
ferrox::Ref<System::Object>
PlayerAllianceDigest::GetBastionSlots(ferrox::StringRef allianceId,
                                      ferrox::Ref<ValidationAnswer> answer) {
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(OW::GetBastionSlotsOrder::New(std::move(allianceId)).Get()),
        AsValidated(std::move(answer)), WarfareFailed::Static([] {}));
}

ferrox::Ref<System::Object> PlayerAllianceDigest::SetupBastionSlot(
    ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
    ferrox::StringRef structureId, ferrox::Ref<ValidationAnswer> answer) {
    return SetupBastionSlotOrFail(std::move(replacementPlayerId), std::move(targetPlayerId),
                                  std::move(structureId), std::move(answer), nullptr);
}

// Replacement, target and structure ids share one type, so swapping them still compiles; keep the
// order that the constructor call uses. A null onFailure is replaced by an empty handler.
ferrox::Ref<System::Object> PlayerAllianceDigest::SetupBastionSlotOrFail(
    ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
    ferrox::StringRef structureId, ferrox::Ref<ValidationAnswer> answer,
    ferrox::Ref<WarfareFailed> onFailure) {
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(
            OW::SetupBastionSlotOrder::New(_playerId, _allianceName, std::move(replacementPlayerId),
                                           std::move(targetPlayerId), std::move(structureId))
                .Get()),
        AsValidated(std::move(answer)),
        onFailure ? std::move(onFailure) : WarfareFailed::Static([] {}));
}

ferrox::Ref<System::Object>
PlayerAllianceDigest::AssignKeycard(ferrox::StringRef playerHolderId,
                                    ferrox::StringRef previousHolderId,
                                    ferrox::Ref<ValidationAnswer> answer) {
    return AssignKeycardOrFail(std::move(playerHolderId), std::move(previousHolderId),
                               std::move(answer), nullptr);
}

// The holder's id goes before the previous holder's, both as plain strings, so a swap would go
// unnoticed by the compiler.
ferrox::Ref<System::Object> PlayerAllianceDigest::AssignKeycardOrFail(
    ferrox::StringRef playerHolderId, ferrox::StringRef previousHolderId,
    ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> onFailure) {
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(OW::AssignKeycardOrder::New(_allianceName,
                                                                  std::move(playerHolderId),
                                                                  std::move(previousHolderId))
                                          .Get()),
        AsValidated(std::move(answer)),
        onFailure ? std::move(onFailure) : WarfareFailed::Static([] {}));
}

// Without an alliance nothing is sent: the result is null and the answer is never invoked, so
// callers must not wait for it.
ferrox::Ref<System::Object> PlayerAllianceDigest::UpdateSlot(ferrox::Ref<ValidationAnswer> answer) {
    if (!HasAlliance())
        return nullptr;
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(OW::UpdateSlotOrder::New(_allianceName).Get()),
        AsValidated(std::move(answer)), WarfareFailed::Static([] {}));
}

ferrox::Ref<System::Object>
PlayerAllianceDigest::UpgradeStructure(ferrox::StringRef structureId, ferrox::StringRef upgradeId,
                                       ferrox::Ref<ValidationAnswer> answer) {
    return UpgradeStructureOrFail(std::move(structureId), std::move(upgradeId), std::move(answer),
                                  nullptr);
}

ferrox::Ref<System::Object> PlayerAllianceDigest::UpgradeStructureOrFail(
    ferrox::StringRef structureId, ferrox::StringRef upgradeId,
    ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> onFailure) {
    // Returning here runs neither answer nor onFailure; the null result is the caller's only sign
    // that no order went out.
    if (!HasAlliance())
        return nullptr;
    return ExecuteWarfareOrder(ferrox::Ref<OW::WarfareOrder>(
                                   OW::UpgradeStructureOrder::New(
                                       _allianceName, std::move(structureId), std::move(upgradeId))
                                       .Get()),
                               AsValidated(std::move(answer)),
                               onFailure ? std::move(onFailure) : WarfareFailed::Static([] {}));
}

ferrox::Ref<System::Object>
PlayerAllianceDigest::SpecializeStructure(ferrox::StringRef structureId,
                                          ferrox::StringRef specializedStructureId,
                                          ferrox::Ref<ValidationAnswer> answer) {
    return SpecializeStructureOrFail(std::move(structureId), std::move(specializedStructureId),
                                     std::move(answer), nullptr);
}

// The structure's current id comes first and the specialised one second. As with the upgrade, no
// alliance means a null result and no callback.
ferrox::Ref<System::Object> PlayerAllianceDigest::SpecializeStructureOrFail(
    ferrox::StringRef structureId, ferrox::StringRef specializedStructureId,
    ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> onFailure) {
    if (!HasAlliance())
        return nullptr;
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(
            OW::SpecializeStructureOrder::New(_allianceName, std::move(structureId),
                                              std::move(specializedStructureId))
                .Get()),
        AsValidated(std::move(answer)),
        onFailure ? std::move(onFailure) : WarfareFailed::Static([] {}));
}

ferrox::Ref<System::Object> PlayerAllianceDigest::SetWarTimeslots(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>> slotIds,
    Game::Model::Warfare::TimeGrid timeGridMode, ferrox::Ref<ValidationAnswer> answer) {
    return SetWarTimeslotsOrFail(std::move(slotIds), timeGridMode, std::move(answer), nullptr);
}

ferrox::Ref<System::Object> PlayerAllianceDigest::SetWarTimeslotsOrFail(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>> slotIds,
    Game::Model::Warfare::TimeGrid timeGridMode, ferrox::Ref<ValidationAnswer> answer,
    ferrox::Ref<WarfareFailed> onFailure) {
    if (!HasAlliance())
        return nullptr;
    // The order takes UTF-8 strings, so the list is copied. Null entries are skipped while order
    // and duplicates are kept: "a", null, "b" becomes "a", "b". A null list gives an empty vector,
    // and the order is still sent with it.
    std::vector<std::string> ids;
    for (std::int32_t i = 0; slotIds && i < slotIds->Count(); ++i)
        if (ferrox::StringRef id = slotIds->get_Item(i))
            ids.push_back(id->ToUtf8());
    return ExecuteWarfareOrder(
        ferrox::Ref<OW::WarfareOrder>(
            OW::SetWarTimeslotsOrder::New(_allianceName, ids, timeGridMode).Get()),
        AsValidated(std::move(answer)),
        onFailure ? std::move(onFailure) : WarfareFailed::Static([] {}));
}

void PlayerAllianceDigest::SetupNotificationDigest(ferrox::Ref<System::Object> digest) {
    // The cast has to come before the move below, which empties digest. The raw pointer stays
    // valid afterwards because the member now holds the reference.
    auto* notifications =
        dynamic_cast<ClientKit::Notifications::INotificationDigest*>(digest.Get());
    _notificationDigest = std::move(digest);
    // An object of another type, or null, is stored without subscribing.
    if (notifications)
        notifications->add_OnPendingChanged(ClientKit::Notifications::PendingChangedHandler::Create<
                                            &PlayerAllianceDigest::HandlePlayRulesNotification>(
            ferrox::Ref<PlayerAllianceDigest>(this)));
}

// The event brings no argument, so the handler reads the pending notification from the stored
// digest each time.
void PlayerAllianceDigest::HandlePlayRulesNotification() {
    auto* notifications =
        dynamic_cast<ClientKit::Notifications::INotificationDigest*>(_notificationDigest.Get());
    if (!notifications)
        return;
    auto* pending =
        dynamic_cast<Notifications::PlayRulesNotification*>(notifications->GetPending().Get());
    // Only a level-up notification leads to a slot update; a null or different one is ignored. The
    // empty answer is enough because nothing here depends on the result, and UpdateSlot itself
    // does nothing without an alliance.
    if (pending && dynamic_cast<Game::Model::State::Notifications::LevelUpNotification*>(
                       pending->notification.Get()))
        UpdateSlot(
            ValidationAnswer::Static([](ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {}));
}

// The order needs the invite's own id, so the invite is looked up in the cache by alliance id
// first. When none is found, onValidationResult is not invoked.
void PlayerAllianceDigest::AllianceRejectInvite(
    ferrox::StringRef allianceId,
    ferrox::Ref<Game::Operators::ValidationResultCallback> onValidationResult) {
    ferrox::Ref<InviteState> invite =
        _allianceRules ? _allianceRules->GetInvite(allianceId) : nullptr;
    if (!invite)
        return; // no cached invite: nothing to refuse
    auto order = OA::AllianceRejectInviteOrder::New();
    order->args->inviteId = invite->id;
    order->args->playerId = _playerId;
    // The invite is captured so that exactly the object found now is removed later, whatever the
    // cache holds by then. Slots: 0 this digest, 1 the invite, 2 the callback.
    auto onResponse = AllianceOrderResponded::Bind(
        Capture(ferrox::Ref<PlayerAllianceDigest>(this), invite, onValidationResult),
        [](Closure* call, ferrox::Ref<Game::Model::Orders::AllianceOrderResponse> response) {
            auto* self = call->Get<PlayerAllianceDigest>(0);
            // The invite leaves the cache only once the backend has accepted the refusal;
            // otherwise it stays. It is removed before the event is raised, so listeners find it
            // already gone.
            if (response && response->validationPassed) {
                self->RemoveInvite(ferrox::Ref<InviteState>(call->Get<InviteState>(1)));
                if (self->_gameEvents)
                    Analytics::Raise(self->_gameEvents->OnAllianceDeclineInvite);
            }
            // Runs for accepted, rejected and null responses alike, after the cache has changed.
            ferrox::Ref<Game::Operators::ValidationResultCallback> callback(
                call->Get<Game::Operators::ValidationResultCallback>(2));
            if (callback)
                callback->Invoke(ferrox::Ref<OrderResponse>(response.Get()));
        });
    ExecuteAllianceOrder(ferrox::Ref<OA::AllianceOrder>(order.Get()), onResponse);
}

// ---- The durables check ----

void PlayerAllianceDigest::HandleOnDurableFinished() {
    // Has to come before the screen is disabled: leaving after that point without sending would
    // leave nothing to enable it again.
    if (!HasAlliance())
        return;
    // From here the screen is off until one of three ends: an answer, a failed order, or an
    // exception while sending.
    if (_enableScreenCommand)
        _enableScreenCommand->Invoke(false);
    ferrox::Ref<PlayerAllianceDigest> self(this);
    try {
        ExecuteWarfareOrder(
            ferrox::Ref<OW::WarfareOrder>(OW::CheckDurablesOrder::New(_allianceName).Get()),
            WarfareAnswer::Create<&PlayerAllianceDigest::HandleDurablesChecked>(self),
            WarfareFailed::Create<&PlayerAllianceDigest::HandleDurablesCheckFailed>(self));
    } catch (...) {
        // Nothing went out (offline emulation): the screen must not stay disabled.
        HandleDurablesCheckFailed();
        // Rethrown so that the caller still learns that the check was not sent; the handler above
        // only restores the screen.
        throw;
    }
}

// The response is not looked at, so the rules check their durables after any answer. The screen is
// enabled first, so it is already back whatever CheckDurables does.
void PlayerAllianceDigest::HandleDurablesChecked(ferrox::Ref<OW::WarfareOrderResponse>) {
    if (_enableScreenCommand)
        _enableScreenCommand->Invoke(true);
    if (_allianceRules)
        _allianceRules->CheckDurables();
}

// Reached from the order's failure callback and from the catch block in HandleOnDurableFinished.
// Unlike the answered case, it leaves the rules alone.
void PlayerAllianceDigest::HandleDurablesCheckFailed() {
    // Every end of the check gives the screen back.
    if (_enableScreenCommand)
        _enableScreenCommand->Invoke(true);
}

} // namespace Vorn::Tarnwick::Services
