// The player's actions on a boss: local hits applied at once by the boss rules and sent in
// batches, the attack answer, joining, sharing (with the alliance's help mail) and the reward.
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossDigestParts.h"
#include "UI/Screens/Boss/BossLobby.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace MO = ::Vorn::Tarnwick::Game::Model::Orders;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Parts = BossDigestParts;
} // namespace

void BossDigestStub::FakeInfuse() {
    if (_destroyed)
        return;
    if (!_infDynamics) {
        _lastClickReward = nullptr;
        return;
    }
    const std::int32_t stage = CurrentStage();
    const std::int32_t savedTarget = _targetId;
    auto rules = Parts::Rules(*this);
    auto outcomes = rules->Infuse(_rules->GetActivePlayerClass(), _targetId, 1, _powerCount, false);
    const std::int32_t made = outcomes ? outcomes->Count() : 0;
    if (made == 0) {
        // A tap that hit nothing (the boss is not running, the hit could not be made) is no
        // hit to send.
        _lastClickReward = nullptr;
        RaiseChanged();
        return;
    }
    rules->RegisterCausedDamage(outcomes);
    if (Parts::IsShared(*this))
        EditSharedLeaderboard();
    else
        CreatePersonalLeaderboard();
    auto* proto = Parts::Proto(*this);
    _lastClickReward = proto ? proto->clickRewardRef : nullptr;
    for (std::int32_t i = 0; i < made; ++i) {
        auto outcome = outcomes->get_Item(i);
        auto item = InfusionRules::ParseLogItem(InfusionRules::GetLogString(
            Parts::Empty(), outcome->damagedStageId, outcome->damagedTargetId, outcome->damageBoss,
            outcome->damagePlayer, outcome->hitTimeMS));
        if (item) {
            item->playerNickname = _info->GetPlayerNickname();
            _log->Add(item);
            SortLogByTime();
        }
        if (outcome->defeated) {
            ++_fakeHitCount;
            FlushInfuse();
            StorePersonalCounters();
            return;
        }
    }
    RetargetAfter(outcomes, stage);
    const std::int32_t previous = _fakeHitCount;
    _fakeHitCount = previous + 1;
    const bool holdBack = previous < MAX_FAKE_INFUSE_COUNT &&
                          TargetPoints(_targetId) >= NO_FAKE_INFUSE_THRESHOLD &&
                          _targetId == savedTarget;
    if (!holdBack) {
        // The held-back hits were dealt to the saved target: they go out addressed to it.
        _targetId = savedTarget;
        FlushInfuse();
    }
    RaiseChanged();
}

// A personal boss's counters live in the player's state, where the hit's answer stores them. The
// hit that beats the boss stores them at once: the beaten fight opens the reward dialog, which
// collects before that answer comes (offline no answer brings counters), and the rules grant the
// reward only for a boss the state says is beaten. A copy: an answer replaces it.
void BossDigestStub::StorePersonalCounters() {
    auto* proto = Parts::Proto(*this);
    if (_destroyed || !_infDynamics || !proto || Parts::IsShared(*this))
        return;
    auto values = ::Vorn::ClientKit::Reference::StringMap::Element::New();
    if (auto current = _infDynamics->GetValues())
        for (auto pair : *current)
            values->set_Item(pair.Key, pair.Value);
    _rules->SetPersonalInfusionDymanics(proto, values);
}

bool BossDigestStub::FlushInfuse() {
    if (_destroyed || _fakeHitCount <= 0)
        return false;
    // Counted off first: sending runs the queue's hook, which flushes again.
    const std::int32_t count = _fakeHitCount;
    _fakeHitCount = 0;
    Infuse(count, false);
    return true;
}

void BossDigestStub::OnBeforeExecution(ferrox::Ref<System::Object>) {
    FlushInfuse();
}

void BossDigestStub::Infuse(std::int32_t attemptCount, bool killTargetAnyway) {
    if (!_infDynamics || !_dispatcher)
        return;
    auto order = OI::PerformInfusionOrder::New(_infInfo->state, _rules->GetActivePlayerClass(),
                                               attemptCount, _targetId, _powerCount);
    if (order->args)
        order->args->killTargetAnyway = killTargetAnyway;
    auto command = Command(ferrox::Ref<ClientKit::Orders::Order>(order.Get()),
                           BossOrderReply::Create<&BossDigestStub::OnPerformInfusionOrderResponce>(
                               ferrox::Ref<BossDigestStub>(this)),
                           true);
    // Ahead of every waiting command, so that no other command overtakes the hits.
    ClientKit::Operations::AsQueue(_dispatcher.Get()).Insert(command);
}

void BossDigestStub::OnPerformInfusionOrderResponce(ferrox::Ref<OrderResponse> response) {
    auto* hit = dynamic_cast<MI::PerformInfusionOrderResponse*>(response.Get());
    if (!hit && IsOfflineAnswer(response.Get()) && !Parts::IsShared(*this)) {
        AnswerPersonalHitLocally();
        return;
    }
    if (_destroyed || !hit || !hit->wasHit)
        return;
    if (_gameEvents && _gameEvents->OnBossMissionAction && !_bWasDefeated) {
        const std::int32_t count = hit->outcomeList ? hit->outcomeList->Count() : 0;
        auto outcomes = ferrox::ArrayRef<ferrox::Ref<MI::InfusionOutcome>>::New(count);
        for (std::int32_t i = 0; i < count; ++i)
            outcomes[i] = hit->outcomeList->get_Item(i);
        _gameEvents->OnBossMissionAction->Invoke(outcomes, _infInfo->state);
    }
    RefreshInfusionDynamicsImpl(hit->dict);
    Parts::Rules(*this)->AdjustCausedDamagePoints(hit->points);
    if (!Parts::IsShared(*this)) {
        if (hit->dict)
            _rules->SetPersonalInfusionDymanics(Parts::Proto(*this), hit->dict);
        CreatePersonalLeaderboard();
    }
    for (std::int32_t i = 0; hit->outcomeList && i < hit->outcomeList->Count(); ++i) {
        if (!hit->outcomeList->get_Item(i)->defeated)
            continue;
        if (!_bWasDefeated && _gameEvents && _gameEvents->OnBossDefeated) {
            _bWasDefeated = true;
            _gameEvents->OnBossDefeated->Invoke(_infInfo->state);
        }
        return;
    }
    RetargetAfter(hit->outcomeList, CurrentStage());
    FlushInfuse();
}

// Offline, every order is answered by a bare acknowledgment and nothing else will answer the hit.
bool BossDigestStub::IsOfflineAnswer(System::Object* response) {
    return Boss::IsOfflineAnswer(response);
}

// A personal boss's counters are the player's own, which the local hits have already changed:
// they are what the answer would bring, so they are stored as an answer's are and the fight
// moves on from them.
void BossDigestStub::AnswerPersonalHitLocally() {
    if (_destroyed || !_infDynamics)
        return;
    StorePersonalCounters();
    CreatePersonalLeaderboard();
    if (get_status() == InfusionStatus::Beaten) {
        if (!_bWasDefeated && _gameEvents && _gameEvents->OnBossDefeated) {
            _bWasDefeated = true;
            _gameEvents->OnBossDefeated->Invoke(_infInfo->state);
        }
    } else if (_targetId < 0 || _targetId >= StageTargetCount() || TargetPoints(_targetId) <= 0) {
        // A killed target, or one of the stage before the kill that opened this one.
        SetTargetID();
    }
    RaiseChanged();
    FlushInfuse();
}

void BossDigestStub::Join(ferrox::Ref<System::Action<>> onJoined,
                          ferrox::Ref<System::Action<>> onFailed) {
    auto* proto = Parts::Proto(*this);
    if (_destroyed || !proto || !_rules->CanBossBeJoined(proto) ||
        _infInfo->participants >= proto->maxParticipantsCount)
        return;
    auto reply = BossOrderReply::Bind(
        Capture(ferrox::Ref<BossDigestStub>(this), onJoined, onFailed),
        [](Closure* call, ferrox::Ref<OrderResponse> response) {
            auto* self = call->Get<BossDigestStub>(0);
            if (self->_destroyed)
                return;
            auto* joined = dynamic_cast<MI::JoinInfusionOrderResponse*>(response.Get());
            if (joined && joined->wasJoined) {
                if (auto state = self->_rules->GetPlayState())
                    StoreBossStates(*state, joined->activeInfusions, state->personalInfusions);
                if (auto* done = call->Get<System::Action<>>(1))
                    done->Invoke();
            } else if (auto* failed = call->Get<System::Action<>>(2)) {
                failed->Invoke();
            }
        });
    Enqueue(Command(
        ferrox::Ref<ClientKit::Orders::Order>(OI::JoinInfusionOrder::New(_infInfo->state).Get()),
        reply, true));
}

void BossDigestStub::Share(InfusionScope scope) {
    auto* state = Parts::State(*this);
    if (_destroyed || !state || state->scope != InfusionScope::Personal)
        return;
    Enqueue(Command(ferrox::Ref<ClientKit::Orders::Order>(
                        OI::ShareInfusionOrder::New(_infInfo->state, scope).Get()),
                    BossOrderReply::Create<&BossDigestStub::OnShareInfusionOrderResponce>(
                        ferrox::Ref<BossDigestStub>(this)),
                    true));
}

void BossDigestStub::OnShareInfusionOrderResponce(ferrox::Ref<OrderResponse> response) {
    auto* shared = dynamic_cast<MI::ShareInfusionOrderResponse*>(response.Get());
    if (_destroyed || !shared || !shared->wasShared)
        return;
    if (auto state = _rules->GetPlayState())
        StoreBossStates(*state, shared->activeInfusions, shared->personalInfusions);
    if (shared->sharedState)
        _infInfo->state = shared->sharedState;
    SendSharingMail();
}

void BossDigestStub::SendSharingMail() {
    if (get_scope() != InfusionScope::Alliance)
        return;
    auto mail = MO::SendShareInfusionMailOrder::New(get_allianceId(), get_progress(),
                                                    get_timeLeft(), get_infRef());
    Enqueue(Command(ferrox::Ref<ClientKit::Orders::Order>(mail.Get()), nullptr, false));
}

void BossDigestStub::Reward() {
    auto* orders = dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(_orders.Get());
    if (_destroyed || !orders || !_infInfo)
        return;
    orders->RewardActiveInfusion(_infInfo->state);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
