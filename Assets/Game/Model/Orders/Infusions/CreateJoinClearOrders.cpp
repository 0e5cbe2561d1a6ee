// Creating a personal boss event, joining a shared one, clearing the player's boss lists.
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "InfusionOrderHelpers.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;
using Model::Infusions::InfusionStatus;

// Validate has already tied playerId to the requester and capped the creation time at one minute
// past the server clock: with now at 1,000,000 ms, 1,060,000 passes and 1,060,001 is refused.
void CreateInfusionOrder::Execute() {
    if (states.player && args)
        states.player->CreateInfusionLocalState(args->infusion, args->playerId,
                                                args->creationTimeMS);
    DirectiveOrder::Execute();
}

void ClearActiveInfusionsOrder::Execute() {
    if (states.player)
        states.player->ClearActiveInfusions();
    DirectiveOrder::Execute();
}

void JoinInfusionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                        ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // The added step fills RequesterAllianceId(), which Validate compares with the boss's alliance
    // through MaySeeBoss. With no id there, an alliance boss would be refused with
    // RequesterIsNotInAlliance.
    PlayerOrder::onBuildPipeline(builder, factory);
    // An alliance boss event is joined only by its alliance's members.
    RegisterRequesterAlliance(this, builder, factory);
}

void JoinInfusionOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                ferrox::Ref<AbstractOperationsFactory> factory) {
    // Validate refuses an order without a player, so the pointer is dereferenced here without a
    // check.
    Rules::PlayRules& rules = *states.player;
    InfusionStateRef state = args ? args->infState : InfusionStateRef();
    if (!state || !state->eventRef)
        return;
    Reference::Infusions::InfusionRef* ref = state->eventRef.Get();
    if (!rules.CanBossBeJoined(ref))
        return;
    ferrox::Ref<InfusionDynamics> dynamics =
        LoadSharedDynamics(FullBossId(state.Get()), state->eventRef, executor, factory);
    // A full boss event, or one out of its fight window, is not joined: known only once the
    // counters are read, the join is refused here and nothing is written.
    if (dynamics->AsInt(S(InfusionDynamics::PARTICIPANTS_COUNT)) >= ref->maxParticipantsCount ||
        InfusionRules::GetStatus(dynamics.Get(), ref, NowMS(rules)) != InfusionStatus::Active) {
        // Validate has left Passed in the response by now, so a late refusal must overwrite the
        // result and the flag. With maxParticipantsCount at 50, a loaded count of 49 goes on and
        // 50 ends here.
        Result<ValidatedResponse>()->validationResult = Terms::ValidationResult::InvalidArgs;
        response->validationPassed = false;
        // Leaving before _wasJoined is set also keeps onRegisterTargets from registering the
        // broadcast and leaderboard targets.
        return;
    }
    // The rules get the same dynamics object that was just checked, so the counters are not loaded
    // a second time.
    ferrox::Ref<InfusionRules> infusion =
        InfusionRules::New(state, dynamics, states.player, logger.Get(), true);
    infusion->Join();
    _push->playerId = states.playerId;
    // Count and progress are read after Join(), from the object the rules worked on, so the push
    // tells of the boss as the join left it.
    _push->participantsCount = dynamics->AsInt(S(InfusionDynamics::PARTICIPANTS_COUNT));
    _push->progress = InfusionRules::GetProgress(state.Get(), dynamics.Get());
    _wasJoined = true;
    auto result = Result<Model::Infusions::JoinInfusionOrderResponse>();
    result->activeInfusions = rules.GetPlayState()->activeInfusions;
    result->wasJoined = true;
}

void JoinInfusionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                          ferrox::Ref<AbstractTargetsFactory> factory) {
    if (_wasJoined) {
        auto& targets = AsTargets(targetsRegister);
        // Each callback is bound to a Ref of the order and reads the player and boss ids from it
        // when it is called, not at registration.
        ferrox::Ref<JoinInfusionOrder> self(this);
        targets.register_(factory->construct<::JoinBroadcastManifest>(
            ParametersCallback::Bind(self, [](JoinInfusionOrder* order, ferrox::Ref<Parameters> p) {
                Put(*p, ::JoinBroadcastManifest::Parameters::PlayerId,
                    order->GetStates().playerId.Get());
                Put(*p, ::JoinBroadcastManifest::Parameters::GroupId,
                    FullBossId(order->args->infState.Get()).Get());
            })));
        // The leaderboard is named by the full boss id, the same text as the broadcast group. The
        // score is put as a 64-bit zero, so a new participant starts with no points.
        targets.register_(factory->construct<::SetLeaderboardEntryManifest>(
            ParametersCallback::Bind(self, [](JoinInfusionOrder* order, ferrox::Ref<Parameters> p) {
                using P = ::SetLeaderboardEntryManifest::Parameters;
                Put(*p, P::Leaderboard, FullBossId(order->args->infState.Get()).Get());
                PutValue(*p, P::Score, std::int64_t{0});
                Put(*p, P::PlayerId, order->GetStates().playerId.Get());
            })));
        targets.register_(factory->construct<::BroadcastNotificationManifest>(
            ParametersCallback::Bind(self, [](JoinInfusionOrder* order, ferrox::Ref<Parameters> p) {
                using P = ::BroadcastNotificationManifest::Parameters;
                Put(*p, P::Notification, order->Push().Get());
                Put(*p, P::GroupId, FullBossId(order->args->infState.Get()).Get());
            })));
    }
    // This stands outside the condition, so the base targets are registered for a refused join as
    // well.
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions
