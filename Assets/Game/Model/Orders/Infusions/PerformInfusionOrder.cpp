// Fighting a boss event: the gathered hits on one target, their log lines, the player's damage
// points, the best kill time and, for a shared boss, the push, leaderboard and operation log.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "InfusionOrderHelpers.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;
using State::Dynamics::RedisDynamicsProvider;
using State::Dynamics::RequestDynamics;

bool PerformInfusionOrder::KillTargetAnywayHonoured() {
#ifdef TARNWICK_CHEATS
    return true;
#else
    return false; // a client's word alone never takes a target's points
#endif
}

bool PerformInfusionOrder::Validate() {
    bool ok = args && args->infState && args->infState->eventRef && states.player &&
              args->attemptCount >= 0 && args->attemptCount <= kMaxAttempts &&
              args->powerCount >= 1 && args->infusionTargetId >= 0;
    if (ok) {
        ferrox::Ref<State::PlayState> play = states.player->GetPlayState();
        // The hits land with the requester's own class (or none), on his own personal boss
        // (Execute finds its counters or does nothing) or on a shared boss event he takes part
        // in; a scope the terms do not define is refused.
        const SI::InfusionScope scope = args->infState->scope;
        const bool shared =
            scope == SI::InfusionScope::Alliance || scope == SI::InfusionScope::Public;
        ok = play &&
             (!args->playerClass || play->activePlayerClassRef.Get() == args->playerClass.Get()) &&
             (scope == SI::InfusionScope::Personal ||
              (shared && states.player->GetActiveInfusion(args->infState.Get())));
        // The power multiplies the energy one hit costs: a player who asks for hits must hold
        // the energy of the first and the hit points to fight (the rules would make no hit);
        // an order of no taps makes no hit and needs neither. The power is capped so that the
        // cost and the damage stay within their 32 bits.
        ok = ok && args->powerCount <= kMaxPower &&
             (args->attemptCount == 0 ||
              (states.player->CanPlayerHitBossByHP() &&
               states.player->GetEffectivePvEEnergyCost(args->powerCount, false) <=
                   states.player->GetEffectiveCoreCurStat(Enums::CoreStat::EPvP)));
    }
    Result<ValidatedResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

bool PerformInfusionOrder::MakeHits(const ferrox::Ref<InfusionDynamics>& dynamics,
                                    const ferrox::Ref<InstantOperationExecutor>& executor,
                                    const ferrox::Ref<AbstractOperationsFactory>& factory) {
    Rules::PlayRules& rules = *states.player;
    ferrox::Ref<InfusionRules> infusion =
        InfusionRules::New(args->infState, dynamics, states.player, logger.Get(), false);
    const bool kill = args->killTargetAnyway && KillTargetAnywayHonoured();
    _outcomeList = infusion->Infuse(args->playerClass, args->infusionTargetId, args->attemptCount,
                                    args->powerCount, kill);
    // Hits asked for and none made: the boss is out of its fight window (not started, beaten,
    // its life time over) or the target is none of the current stage's. The counters are
    // known only now; Infuse wrote nothing, and the order is refused.
    if (_outcomeList->Count() == 0 && (args->attemptCount > 0 || kill)) {
        Result<Model::Infusions::PerformInfusionOrderResponse>()->outcomeList = _outcomeList;
        Result<ValidatedResponse>()->validationResult = Terms::ValidationResult::InvalidArgs;
        response->validationPassed = false;
        return false;
    }
    _cachedScore = infusion->RegisterCausedDamage(_outcomeList);
    auto result = Result<Model::Infusions::PerformInfusionOrderResponse>();
    result->outcomeList = _outcomeList;
    result->dict = dynamics->GetValues();
    result->curStats = rules.GetPlayState()->curStats;
    ferrox::Ref<SI::InfusionActiveState> active = rules.GetActiveInfusion(args->infState.Get());
    result->points = active ? active->causedDamagePoints : 0;
    result->wasHit = true;
    // The best kill time of the entry, for the first beating hit.
    for (const auto& outcome : *_outcomeList) {
        if (!outcome->defeated)
            continue;
        _wasDefeated = true;
        ferrox::Ref<RequestDynamics> best =
            RequestDynamics::New(RedisDynamicsProvider::New(executor, factory));
        ferrox::StringRef key = InfusionRules::GetBestTimeKey(args->infState->eventRef.Get());
        best->AddPacketGetEntry(key);
        best->PacketRequestValues();
        const std::int32_t stored = best->AsInt(key);
        if (stored == 0 || stored > outcome->killDurationMS) {
            best->SetIntValue(key, outcome->killDurationMS);
            best->CommitToReddis();
        }
        break;
    }
    return true;
}

void PerformInfusionOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                   ferrox::Ref<AbstractOperationsFactory> factory) {
    Rules::PlayRules& rules = *states.player;
    ferrox::Ref<SI::InfusionState> state = args->infState;
    switch (state->scope) {
    case SI::InfusionScope::Personal: {
        Reference::Infusions::InfusionRef* ref = state->eventRef.Get();
        ferrox::Ref<InfusionDynamics> dynamics = rules.GetPersonalInfusionDynamics(ref);
        if (!dynamics)
            return;
        _dynamics = dynamics;
        if (!MakeHits(dynamics, executor, factory))
            return;
        rules.SetPersonalInfusionDymanics(ref, dynamics->GetValues());
        ferrox::Ref<SI::InfusionLocalState> local = rules.GetInfusionLocalState(ref);
        const std::int64_t sinceStart = NowMS(rules) - dynamics->GetTimeStartedMS();
        if (local)
            for (const auto& outcome : *_outcomeList)
                local->log->Add(InfusionRules::GetLogString(
                    S(""), outcome->damagedStageId, outcome->damagedTargetId, outcome->damageBoss,
                    outcome->damagePlayer, static_cast<std::int32_t>(sinceStart)));
        return;
    }
    case SI::InfusionScope::Alliance:
    case SI::InfusionScope::Public: {
        ferrox::Ref<InfusionDynamics> dynamics =
            LoadSharedDynamics(FullBossId(state.Get()), state->eventRef, executor, factory);
        _dynamics = dynamics;
        if (!MakeHits(dynamics, executor, factory))
            return;
        for (const auto& outcome : *_outcomeList)
            _logString->Add(InfusionRules::GetLogString(
                states.playerId, outcome->damagedStageId, outcome->damagedTargetId,
                outcome->damageBoss, outcome->damagePlayer, outcome->hitTimeMS));
        return;
    }
    }
    Plexa::Exceptions::ThrowRuntime("Not implemented yet");
}

ferrox::Ref<Model::Infusions::Pushes::BossProgressPush> PerformInfusionOrder::MakeProgressPush() {
    Rules::PlayRules& rules = *states.player;
    ferrox::Ref<State::PlayState> play = rules.GetPlayState();
    auto push = ferrox::New<Model::Infusions::Pushes::BossProgressPush>();
    push->playerId = states.playerId;
    push->curStage = _dynamics->GetCurrentStage();
    push->targetId = args->infusionTargetId;
    push->targetHP = _dynamics->AsInt(InfusionDynamics::GetTargetKey(args->infusionTargetId));
    push->progress = InfusionRules::GetProgress(args->infState.Get(), _dynamics.Get());
    push->isDefeated = _wasDefeated;
    push->playerNickname = play->nickname;
    push->playerClassRefId =
        play->activePlayerClassRef ? play->activePlayerClassRef->id : ferrox::StringRef();
    ferrox::Ref<State::Agents::AgentState> leader = rules.GetActiveTeamLeader();
    push->agentIconId = leader && leader->agentRef ? leader->agentRef->icon : ferrox::StringRef();
    push->agentLevel = rules.GetTeamLeaderTrainingLevel();
    push->playerLevel = play->playerLevel;
    push->playerRank = rules.GetCurrentInfluenceRank();
    push->score = _cachedScore;
    push->outcomeList = _outcomeList;
    return push;
}

void PerformInfusionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    auto result = Result<Model::Infusions::PerformInfusionOrderResponse>();
    const bool shared = args && args->infState &&
                        args->infState->scope != SI::InfusionScope::Personal && _dynamics &&
                        result && result->wasHit;
    if (shared) {
        auto& targets = AsTargets(targetsRegister);
        ferrox::Ref<PerformInfusionOrder> self(this);
        targets.register_(
            factory->construct<::BroadcastNotificationManifest>(ParametersCallback::Bind(
                self, [](PerformInfusionOrder* order, ferrox::Ref<Parameters> p) {
                    using P = ::BroadcastNotificationManifest::Parameters;
                    Put(*p, P::Notification, order->MakeProgressPush().Get());
                    Put(*p, P::GroupId, FullBossId(order->args->infState.Get()).Get());
                })));
        targets.register_(
            factory->construct<::SetLeaderboardEntryManifest>(ParametersCallback::Bind(
                self, [](PerformInfusionOrder* order, ferrox::Ref<Parameters> p) {
                    using P = ::SetLeaderboardEntryManifest::Parameters;
                    Put(*p, P::Leaderboard, FullBossId(order->args->infState.Get()).Get());
                    PutValue(*p, P::Score, static_cast<std::int64_t>(order->_cachedScore));
                    Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                })));
        for (const auto& line : Snapshot(_logString))
            targets.register_(factory->construct<::LogBossActionManifest>(ParametersCallback::Bind(
                Capture(self, line), [](Closure* c, ferrox::Ref<Parameters> p) {
                    auto* order = c->Get<PerformInfusionOrder>(0);
                    Put(*p, ::LogBossActionManifest::Parameters::BossId,
                        FullBossId(order->args->infState.Get()).Get());
                    Put(*p, ::LogBossActionManifest::Parameters::Value, c->Get<System::Object>(1));
                })));
    }
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions
