// The player's hits on bastion soldiers: local prediction, batching per target, the packet-hit
// orders and their answers; and the classes' registration.
#include "Game/Operators/WarDigest/WarfareDigest.h"

#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {
FERROX_DESCRIBE(IWarAllianceDigest) {}
FERROX_DESCRIBE(IWarPlayerAllianceDigest) {}
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Operators {

using namespace WarDigestTypes;
namespace OrdersW = Model::Orders::Warfare;

namespace {
float RealtimeSinceStartup() {
    return UI::GameActions::EngineTimeSlot().Get().RealtimeSinceStartup();
}
// Compares by content, and null equals only null: a null id and an empty string count as
// different.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}
} // namespace

// Returns the local prediction of the war rules at once, while the hit itself is only counted in
// the batch of its target. The order leaves later from SendDuePackets, or right here when the
// prediction asks for it. Offline the result is null.
ferrox::Ref<HitSoldierResult> WarfareDigest::HitSoldier(bool isOpponent,
                                                        ferrox::StringRef targetPlayerId,
                                                        ClassPowerRef classPower) {
    // Offline there are no war rules and nothing to send.
    if (_useOfflineEmulation)
        return {};
    ferrox::Ref<PacketHitInfo> batch;
    for (const auto& pending : *_packetHitsQueue)
        if (SameText(pending->targetId, targetPlayerId)) {
            batch = pending;
            break;
        }
    // No batch waits for this target: it is the first hit, or the earlier batch has gone out and
    // left the queue.
    if (!batch) {
        batch = PacketHitInfo::New(isOpponent, targetPlayerId, classPower);
        _packetHitsQueue->Add(batch);
    }
    ++batch->hitCount;
    // Each hit moves the deadline: after hits at 10.0 and 10.5 seconds the batch is due at 10.5
    // plus PACKET_HIT_WAIT_DURATION, so quick hits leave as one order with hitCount 2.
    batch->timeToSendPacketHits = RealtimeSinceStartup() + PACKET_HIT_WAIT_DURATION;
    ferrox::Ref<HitSoldierResult> result =
        _warfareRules->HitSoldierClient(isOpponent, _playerId, targetPlayerId, classPower);
    HandleBastionChanged();
    // A prediction with additional info does not wait for the deadline; this hit is already
    // counted in the batch.
    if (result && result->additionalInfo && result->additionalInfo->Count() > 0)
        PacketHitSoldier(batch);
    return result;
}

ferrox::Ref<System::Object> WarfareDigest::PacketHitSoldier(ferrox::Ref<PacketHitInfo> batch) {
    // The alliance id is filled by the warfare-order entry (SetMyAllianceId).
    auto order = OrdersW::PacketHitSoldierOrder::New(batch->isOpponent, {}, batch->targetId,
                                                     batch->hitCount, batch->classPower);
    // The closure holds the digest in slot 0 and the batch in slot 1, and the lambda must read
    // them by the same indices. The batch goes along because the answer handler needs its target,
    // side and class power after it has left the queue.
    auto onResponse = WarfareAnswer::Bind(
        System::Runtime::CompilerServices::Capture(ferrox::Ref<WarfareDigest>(this), batch),
        [](System::Runtime::CompilerServices::Closure* c,
           ferrox::Ref<WarfareOrderResponse> answer) {
            c->Get<WarfareDigest>(0)->HandlePacketAnswer(
                ferrox::Ref<PacketHitInfo>(c->Get<PacketHitInfo>(1)), std::move(answer));
        });
    static const ferrox::Ref<WarfareFailed> ignoreFailure = WarfareFailed::Static([] {});
    // The cast to a reference throws std::bad_cast if _allianceOrders does not implement
    // IAllianceWarfareOrders as well.
    ferrox::Ref<System::Object> operation =
        dynamic_cast<IAllianceWarfareOrders&>(*_allianceOrders)
            .ExecuteWarfareOrder(order, onResponse, ignoreFailure);
    _packetHitsQueue->Remove(batch);
    if (OnPacketHitsStarted)
        OnPacketHitsStarted->Invoke();
    return operation;
}

void WarfareDigest::SendDuePackets() {
    const float now = RealtimeSinceStartup();
    // Walks from the end because PacketHitSoldier removes the batch it sends, which shifts only
    // the entries behind it. With three batches, sending index 2 leaves 1 and 0 in place.
    for (std::int32_t i = _packetHitsQueue->Count() - 1; i >= 0; --i) {
        // Sending may run answers synchronously that change the queue: re-check the index.
        if (i >= _packetHitsQueue->Count())
            continue;
        ferrox::Ref<PacketHitInfo> batch = (*_packetHitsQueue)[i];
        if (batch->timeToSendPacketHits <= now)
            PacketHitSoldier(batch);
    }
}

// Takes energy, seed and bastion values from the answer, but only from a packet answer that passed
// validation and carries a result. Otherwise nothing but the closing event is raised.
void WarfareDigest::HandlePacketAnswer(ferrox::Ref<PacketHitInfo> batch,
                                       ferrox::Ref<WarfareOrderResponse> answer) {
    ferrox::Ref<OrdersW::PacketHitSoldierOrderResponse> packet;
    if (answer && ferrox::IsInstanceOf(answer.Get(),
                                       ferrox::ClassOf<OrdersW::PacketHitSoldierOrderResponse>()))
        packet = ferrox::Ref<OrdersW::PacketHitSoldierOrderResponse>(
            static_cast<OrdersW::PacketHitSoldierOrderResponse*>(answer.Get()));
    // An accepted answer without a hit result has nothing to apply.
    if (packet && packet->validationPassed && packet->hitSoldierResult) {
        HitSoldierResult& result = *packet->hitSoldierResult;
        // Listeners run before the values below are applied. The last argument is true for a hit
        // without a class power.
        if (_gameEvents->OnAWMissionAction)
            _gameEvents->OnAWMissionAction->Invoke(packet->hitSoldierResult, batch->isOpponent,
                                                   batch->targetId, !batch->classPower);
        _playRules->SetThirdEnergy(result.energyFinal);
        if (auto state = _playRules->GetPlayState())
            state->seed = result.seed;
        if (result.values)
            _warfareRules->SetBastionDynamicsValues(false, result.values);
        if (batch->isOpponent && result.valuesOfTarget)
            _warfareRules->SetBastionDynamicsValues(true, result.valuesOfTarget);
        if (result.alertedStatusChanged)
            _playRules->SetAlerted(true);
        HandleBastionChanged();
    }
    // Raised for refused answers too; packet is null when the answer was null or of another type,
    // so listeners must check it.
    if (OnPacketHitsResponseReceived)
        OnPacketHitsResponseReceived->Invoke(packet);
}

FERROX_DESCRIBE(IBastionOrders) {}
FERROX_DESCRIBE(IAllianceWarfareOrders) {}

void RegisterWarDigestClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Services::IWarAllianceDigest>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Services::IWarPlayerAllianceDigest>(image, "Vorn.Tarnwick.Services");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Operators";
    ferrox::RegisterInterface<IBastionOrders>(image, ns);
    ferrox::RegisterInterface<IAllianceWarfareOrders>(image, ns);
    ferrox::RegisterInterface<IWarfareDigest>(image, ns);
    ferrox::RegisterClass<PacketHitInfo>(image, ns);
    ferrox::RegisterClass<WarfareDigest>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Operators
