// The boss's fight log and leaderboard, its shared counters, and collecting the reward.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "InfusionOrderHelpers.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;

// Registers two reads, the leaderboard and the operation log. Each has a parameters callback that
// fills in the request and a context callback that stores the answer in _info, where Execute picks
// it up. On the early return neither read is registered, so nothing here fills _info->members or
// _info->log.
void RequestInfusionLogAndLeaderboardOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder, ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    // The board and log of a boss event are read only for one the requester may see.
    RegisterRequesterAlliance(this, builder, factory);
    // Without a boss event's identity there is no board or log to read; Validate refuses.
    if (!args || !HasIdentity(args->infState.Get()))
        return;
    // The lambdas capture nothing, so the order is bound to each callback through this reference
    // and comes back as the first argument.
    ferrox::Ref<RequestInfusionLogAndLeaderboardOrder> self(this);
    AsPipeline(builder).register_(factory->construct<::PlayerLeaderboardManifest>(
        ParametersCallback::Bind(
            self,
            [](RequestInfusionLogAndLeaderboardOrder* order, ferrox::Ref<Parameters> p) {
                using P = ::PlayerLeaderboardManifest::Parameters;
                // PerformInfusionOrder writes scores under this same FullBossId key; if the two
                // keys differed, this read would miss the scores of the fight.
                Put(*p, P::Leaderboard, FullBossId(order->args->infState.Get()).Get());
                // The rank bounds are passed as explicit 64-bit integers, so the request covers
                // ranks 0 to 99999 and not the whole board without limit.
                PutValue(*p, P::MinRank, std::int64_t{0});
                PutValue(*p, P::MaxRank, std::int64_t{99999});
            }),
        ContextCallback::Bind(self, [](RequestInfusionLogAndLeaderboardOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->members = ::PlayerLeaderboardManifest::Context::GetEntries(context);
        })));
    AsPipeline(builder).register_(factory->construct<::BossOperationLogManifest>(
        ParametersCallback::Bind(
            self,
            [](RequestInfusionLogAndLeaderboardOrder* order, ferrox::Ref<Parameters> p) {
                // The id must match the BossId that PerformInfusionOrder gives
                // LogBossActionManifest, or its hit lines would not be found.
                Put(*p, ::BossOperationLogManifest::Parameters::BossId,
                    FullBossId(order->args->infState.Get()).Get());
            }),
        ContextCallback::Bind(self, [](RequestInfusionLogAndLeaderboardOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->log = ::BossOperationLogManifest::Context::GetLog(context);
        })));
}

// Chooses one of two sources. A personal boss with local state answers from the log that
// PerformInfusionOrder appends to in the player's own state, and sets no leaderboard. Otherwise
// both leaderboard and log come from what the pipeline left in _info.
void RequestInfusionLogAndLeaderboardOrder::Execute() {
    auto result = Result<RequestInfusionLogAndLeaderboardOrderResponse>();
    ::Vorn::ClientKit::Reference::StringList log;
    ferrox::Ref<SI::InfusionLocalState> local;
    // local stays null for a shared scope, for a missing player, or when the player holds no local
    // state for this event; each of these cases takes the _info branch below.
    if (args->infState->scope == SI::InfusionScope::Personal && states.player)
        local = states.player->GetInfusionLocalState(args->infState->eventRef.Get());
    if (local) {
        log = local->log;
    } else {
        result->leaderboard = _info->members;
        log = _info->log;
    }
    // A new list is filled, so the cap below shortens only the response and leaves the source log
    // as it was. With a null log the response carries an empty list, not null.
    auto lines = ::Vorn::ClientKit::Reference::StringList::Element::New();
    if (log)
        for (std::int32_t i = 0; i < log->Count() && i < LOG_LINES_COUNT; ++i)
            lines->Add(log->get_Item(i));
    result->operationLog = lines;
}

void RequestInfusionDynamicsOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder, ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    // The counters of a boss event are read only for one the requester may see.
    RegisterRequesterAlliance(this, builder, factory);
}

void RequestInfusionDynamicsOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                           ferrox::Ref<AbstractOperationsFactory> factory) {
    // Personal counters are kept with the player, where PerformInfusionOrder reads them through
    // GetPersonalInfusionDynamics, so the order stops before it looks for them in the shared
    // store.
    if (args->infState->scope == SI::InfusionScope::Personal)
        Plexa::Exceptions::ThrowRuntime("Don't use this order for personal bosses");
    ferrox::Ref<InfusionDynamics> dynamics = LoadSharedDynamics(
        FullBossId(args->infState.Get()), args->infState->eventRef, executor, factory);
    Result<Model::Infusions::RequestInfusionDynamicsOrderResponse>()->dict = dynamics->GetValues();
}

void RewardInfusionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                          ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    ferrox::Ref<RewardInfusionOrder> self(this);
    AsPipeline(builder).register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](RewardInfusionOrder* order, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                                     // The alliance state is only consulted here, for its group
                                     // name and rules, so it is requested read-only.
                                     PutValue(*p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](RewardInfusionOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->allianceId = ::MyAllianceStateManifest::Context::GetGroupName(context);
            order->_info->allianceRules = ::MyAllianceStateManifest::Context::GetRules(context);
        })));
}

// The gate in front of the parameterless Execute, which does the granting. A personal boss goes
// straight through without loading any shared counters.
void RewardInfusionOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                  ferrox::Ref<AbstractOperationsFactory> factory) {
    // On the server a shared boss's counters are read first: its reward is collected only once
    // it is beaten, else the order is refused and nothing is granted.
    if (args->infState->scope != SI::InfusionScope::Personal) {
        ferrox::Ref<InfusionDynamics> dynamics = LoadSharedDynamics(
            FullBossId(args->infState.Get()), args->infState->eventRef, executor, factory);
        // The status is worked out from the counters and the current time, and every value other
        // than Beaten is refused.
        if (InfusionRules::GetStatus(dynamics.Get(), args->infState->eventRef.Get(),
                                     NowMS(*states.player)) != InfusionStatus::Beaten) {
            Result<ValidatedResponse>()->validationResult = Terms::ValidationResult::InvalidArgs;
            // onRegisterTargets reads this flag, so a refused order also leaves the season
            // leaderboard alone.
            response->validationPassed = false;
            return;
        }
    }
    Execute();
}

void RewardInfusionOrder::Execute() {
    if (states.player && args && args->infState) {
        // The flag is read before the reward call, so it tells of an earlier collection and not of
        // this one. With no active state it counts as not collected.
        ferrox::Ref<SI::InfusionActiveState> active =
            states.player->GetActiveInfusion(args->infState.Get());
        // A reward already collected is not granted again, nor counted again.
        _alreadyCollected = active && active->wasRewardCollected;
        // The score is kept for onRegisterTargets, which sends it as the leaderboard delta. A
        // first collection returning 250 adds 250; a repeat keeps 0 and registers no delta at all.
        _cachedScore =
            _alreadyCollected ? 0 : states.player->RewardActiveInfusion(args->infState.Get());
    }
    DirectiveOrder::Execute();
}

// Adds the collected score to the alliance's villain season leaderboard, if there is one. It
// relies on Execute having set _alreadyCollected and _cachedScore, and on the pipeline having
// filled _info.
void RewardInfusionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                            ferrox::Ref<AbstractTargetsFactory> factory) {
    const bool passed = response && response->validationPassed;
    // A player without an alliance may show up as a null or an empty group name; both are ruled
    // out.
    const bool inAlliance = _info->allianceId && _info->allianceId->GetLength() > 0;
    // The callback below dereferences the rules and the leaderboard name without checking them
    // again, so both must be tested before it is registered.
    if (passed && inAlliance && _info->allianceRules && !_alreadyCollected &&
        _info->allianceRules->GetLastActiveSeasonLeaderboardNameVillains()) {
        ferrox::Ref<RewardInfusionOrder> self(this);
        AsTargets(targetsRegister)
            .register_(factory->construct<::ApplyDeltaToLeaderboardEntryManifest>(
                ParametersCallback::Bind(self, [](RewardInfusionOrder* order,
                                                  ferrox::Ref<Parameters> p) {
                    using P = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
                    Put(*p, P::Leaderboard,
                        order->_info->allianceRules->GetLastActiveSeasonLeaderboardNameVillains()
                            .Get());
                    // This is an increment on the existing entry, unlike the score
                    // PerformInfusionOrder sends through SetLeaderboardEntryManifest, so
                    // registering it twice would count the reward twice.
                    PutValue(*p, P::Delta, static_cast<std::int64_t>(order->_cachedScore));
                    Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                    Put(*p, P::GroupId, order->_info->allianceId.Get());
                })));
    }
    // The base targets are registered in every case, including a refused order or a player with no
    // alliance.
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions
