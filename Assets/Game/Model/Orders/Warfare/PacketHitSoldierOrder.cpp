/*
 * Replays a packet of taps by one player on a soldier in a running alliance war. The pipeline
 * loads the attacker, his alliance and its opponent; Validate refuses packets that are out of
 * time, out of range or name a soldier or class power that does not fit. Execute gives both
 * alliances the same seed, connects the live counters of both bastions and lets WarfareRules
 * replay the hits. It leaves the pushes and earned points in states, and onRegisterTargets sends
 * them to both alliances and the leaderboard.
 */
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"

#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClientKit::Orders::AbstractOperationsFactory;
using ClientKit::Orders::InstantOperationExecutor;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;
using Model::State::Dynamics::RedisDynamicsProvider;
using Model::Warfare::BastionDynamics;
using Model::Warfare::Rules::WarfareRules;
using namespace Detail;

// The response has its own Ctor and is registered with it, while the args are described by their
// fields alone.
FERROX_DESCRIBE(PacketHitSoldierOrderArgs){VORN_PACKETHITSOLDIERORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PacketHitSoldierOrderResponse) {
    VORN_PACKETHITSOLDIERORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PacketHitSoldierOrderResponse::Ctor>();
}
FERROX_DESCRIBE(PacketHitSoldierOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_PACKETHITSOLDIERORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (PacketHitSoldierOrder::*)()>(
        &PacketHitSoldierOrder::Ctor)>();
}

// Runs Ctor on the new object, so the response factory below hands out responses whose base is
// already set up.
ferrox::Ref<PacketHitSoldierOrderResponse> PacketHitSoldierOrderResponse::New() {
    ferrox::Ref<PacketHitSoldierOrderResponse> made = ferrox::New<PacketHitSoldierOrderResponse>();
    made->Ctor();
    return made;
}

void PacketHitSoldierOrder::Ctor() {
    // One factory, made at the first order, serves every order of the class.
    static const ferrox::Ref<ResponseFactory> factory = ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(PacketHitSoldierOrderResponse::New()); });
    // The factory goes to the base so that the order's response has this class's type; Execute
    // later asks for it as PacketHitSoldierOrderResponse. The local static above is initialised
    // once, even if two threads make their first order at the same time.
    WarfareOrder::Ctor(factory);
    args = ferrox::New<Args>();
    states = States{};
}

ferrox::Ref<PacketHitSoldierOrder> PacketHitSoldierOrder::New(bool isOpponent,
                                                              ferrox::StringRef allianceId,
                                                              ferrox::StringRef targetPlayerId,
                                                              std::int32_t hitCount,
                                                              ClassPowerRef classPower) {
    ferrox::Ref<PacketHitSoldierOrder> order = ferrox::New<PacketHitSoldierOrder>();
    order->Ctor();
    order->args->isOpponent = isOpponent;
    order->args->allianceId = std::move(allianceId);
    order->args->targetPlayerId = std::move(targetPlayerId);
    order->args->hitCount = hitCount;
    // Optional: a null class power means a plain hit, and Validate then skips the check of the
    // ability.
    order->args->classPower = std::move(classPower);
    return order;
}

void PacketHitSoldierOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = PacketHitSoldierOrder;
    ferrox::Ref<O> self(this);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::RequesterStateManifest::Context;
            o->states.attackerPlayerId = C::GetPlayerId(c);
            // The attacker's rules supply the war energy, the class abilities, the clock and the
            // seed, so nearly every later step depends on this one.
            o->states.attackerRules = C::GetRules(c);
            o->states.reference = C::GetReference(c);
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
        })));
    pipeline.register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.attackerPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                     // Asks for the alliance read-only. SetWarTimeslotsOrder,
                                     // which edits the alliance's schedule, puts no such
                                     // parameter.
                                     PutValue(p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.attackerAllianceRules = ::MyAllianceStateManifest::Context::GetRules(c);
        })));
    // The template arguments are pointers to members that tell the shared helper which states to
    // use. The first two are filled by the steps above, so this step has to follow them; the third
    // is the opponent that Validate checks for null.
    RegisterOpponentAllianceStep<&PacketHitSoldierOrder::States::attackerPlayerId,
                                 &PacketHitSoldierOrder::States::attackerAllianceRules,
                                 &PacketHitSoldierOrder::States::targetAllianceRules>(
        this, pipeline, *factory);
}

bool PacketHitSoldierOrder::Validate() {
    // The null checks on the attacker, his alliance and the opponent come first because the later
    // checks dereference all three without asking again.
    if (!states.attackerRules)
        return Answer(ValidationResult::PlayerNotFound);
    if (!states.attackerAllianceRules ||
        NamesAnotherAlliance(args->allianceId, states.attackerAllianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    if (!states.targetAllianceRules)
        return Answer(ValidationResult::TargetIsNotInAlliance);
    if (!states.attackerAllianceRules->InWar())
        return Answer(ValidationResult::AllianceIsNotAtWar);
    // The war lasts as long as its slot by the server's clock: after the slot it stays "in
    // progress" until a sync closes it, but it is over.
    if (!WarSlotOpen())
        return Answer(ValidationResult::AllianceIsNotAtWar);
    // A count below 1 is refused as well as 0: a packet without hits has nothing to replay.
    if (args->hitCount < 1)
        return Answer(ValidationResult::PacketHitCountZero);
    // The client sends its taps every half second: a packet past kMaxPacketHits is forged, and
    // replaying it would hold the server in the hit loop.
    if (args->hitCount > kMaxPacketHits)
        return Answer(ValidationResult::InvalidArgs);
    // Each tap costs war energy: the client refuses one below 1, and so does the replay, which
    // stops at the first hit without it (HitSoldierServer).
    if (states.attackerRules->GetEffectiveCoreCurStat(Enums::CoreStat::EAW) < 1)
        return Answer(ValidationResult::NotEnoughEnergy);
    // The hit needs the attacker's soldier and a soldier of the target on the side hit (the rules
    // fail on either missing), and a class power only at the level the attacker holds (its
    // effects strengthen the hit).
    AllianceRules& side =
        args->isOpponent ? *states.targetAllianceRules : *states.attackerAllianceRules;
    // The attacker's soldier is looked up in his own alliance in both cases. The target is looked
    // up in the opponent's alliance when isOpponent is true and in the attacker's own when it is
    // false, so a member's id with the wrong flag is refused.
    if (!states.attackerAllianceRules->GetSoldier(states.attackerPlayerId) ||
        IsNullOrEmpty(args->targetPlayerId) || !side.GetSoldier(args->targetPlayerId))
        return Answer(ValidationResult::InvalidArgs);
    if (args->classPower) {
        // Compares object identity, not level numbers: the requested power must be the very object
        // that the attacker's ability state points to. A lower level he held before is refused
        // just like a higher one.
        auto held =
            states.attackerRules->GetPlayerClassAbilityState(args->classPower->abilityRef.Get());
        if (!held || held->upgrade.Get() != args->classPower.Get())
            return Answer(ValidationResult::InvalidArgs);
    }
    return Answer(ValidationResult::Passed);
}

// Expects the attacker's rules and alliance to be loaded; Validate calls it only after checking
// both.
bool PacketHitSoldierOrder::WarSlotOpen() const {
    ferrox::Ref<W::WarState> war = states.attackerAllianceRules->GetWarState();
    ferrox::Ref<W::TimeSlotState> slot = war ? war->launchedWar : nullptr;
    // Covers two cases at once, no war state and a war state without a launched slot. Both count
    // as closed.
    if (!slot)
        return false;
    const System::DateTime now = states.attackerRules->DateTimeUtcNow();
    // The start belongs to the slot and the end does not. For a slot from 10:00 to 11:00 a packet
    // at exactly 10:00 is accepted and one at exactly 11:00 is refused.
    return slot->starting <= now && now < slot->ending;
}

void PacketHitSoldierOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                    ferrox::Ref<AbstractOperationsFactory> factory) {
    // One seed provider is handed to both alliances and to their effect rules, so the two sides do
    // not work from different seeds. This has to be done before the hits are replayed below.
    auto seed = Rules::PlayRulesSeedProvider::New(states.attackerRules.Get(), false);
    AllianceRules& attacker = *states.attackerAllianceRules;
    AllianceRules& target = *states.targetAllianceRules;
    attacker.SetSeed(seed.Get());
    attacker.SetEffectRules(Effects::EffectRules::New(states.reference, seed.Get()));
    target.SetSeed(seed.Get());
    target.SetEffectRules(Effects::EffectRules::New(states.reference, seed.Get()));

    // Wraps the executor and factory passed to this overload of Execute, which is why the order
    // overrides this one. Both bastions share the provider, and each gets its own BastionDynamics
    // under its alliance's name.
    ferrox::Ref<RedisDynamicsProvider> provider = RedisDynamicsProvider::New(executor, factory);
    auto own = BastionDynamics::New(attacker.GetName(), provider);
    ferrox::Ref<WarfareRules> warfare = WarfareRules::New(
        states.attackerAllianceRules, own, states.attackerRules, logger.Get(), states.reference);
    // WarfareRules::New receives only the attacker's side. The opponent is added here and has to
    // be in place before HitSoldierServer, which may be asked to hit a soldier of that side.
    warfare->SetAlliance(true, states.targetAllianceRules,
                         BastionDynamics::New(target.GetName(), provider));

    ferrox::Ref<W::PacketHitSoldierResult> packet =
        warfare->HitSoldierServer(args->isOpponent, states.attackerPlayerId, args->targetPlayerId,
                                  args->hitCount, args->classPower);

    ferrox::Ref<PacketHitSoldierOrderResponse> result = Result<PacketHitSoldierOrderResponse>();
    // The rules replay no hit when the attacker or the target is already eliminated (their
    // counters are read here, after Validate): the packet is refused, only the response goes out.
    if (!packet->hitSoldierResult || packet->hitSoldierResult->numAttacks < 1) {
        // The pushes and points in states are assigned further down, so at this point they still
        // hold the empty values from Ctor and no broadcast can arise from a refused packet.
        Answer(ValidationResult::InvalidArgs);
        response->validationPassed = false;
        return;
    }
    result->hitSoldierResult = packet->hitSoldierResult;
    // Points and pushes are only stored here. The response is filled now, but broadcasts and the
    // leaderboard change wait for onRegisterTargets.
    states.warPointsEarned = packet->warPointsEarned;
    states.dynamicsPush = packet->dynamicsPush;
    if (states.dynamicsPush) {
        // The attacker gets the push with his own response as well, entered under his player id,
        // and its revision is listed in the result. The same push object is later broadcast to
        // both alliances.
        affilates->clientPushes->set_Item(
            states.attackerPlayerId,
            ferrox::Ref<ClientKit::Pushes::ClientPush>(states.dynamicsPush.Get()));
        result->pushRevisions = PushRevisionList::New();
        result->pushRevisions->Add(states.dynamicsPush->revision);
    }
    states.syncPush = nullptr;
    const auto& info = packet->hitSoldierResult
                           ? packet->hitSoldierResult->additionalInfo
                           : decltype(packet->hitSoldierResult->additionalInfo){};
    // The extra sync push is made only when the last soldier of either side has fallen. An absent
    // info list is normal for other hits and has to be tested before Contains.
    if (info && (info->Contains(W::HitSoldierAdditionalInfo::AllOpponentSoldiersKilled) ||
                 info->Contains(W::HitSoldierAdditionalInfo::AllAllySoldiersKilled))) {
        states.syncPush = Alliances::Pushes::AllianceSyncWarfarePush::New(states.attackerPlayerId);
        states.syncPush->allianceId = attacker.GetName();
        states.syncPush->revision += 1000;
    }
}

void PacketHitSoldierOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    // The alliance names are read inside this branch because a refused order may have no alliance
    // loaded at all.
    if (Passed()) {
        const ferrox::StringRef own = states.attackerAllianceRules->GetName();
        const ferrox::StringRef opponent = states.targetAllianceRules->GetName();
        if (states.dynamicsPush) {
            // Each push is registered twice, once per alliance, since a broadcast reaches one
            // alliance only. The sync push comes after the dynamics push.
            RegisterBroadcast(targets, *factory, states.dynamicsPush, own);
            RegisterBroadcast(targets, *factory, states.dynamicsPush, opponent);
        }
        if (states.syncPush) {
            RegisterBroadcast(targets, *factory, states.syncPush, own);
            RegisterBroadcast(targets, *factory, states.syncPush, opponent);
        }
        // A packet that earned nothing leaves the leaderboard untouched; the entry is changed by
        // the earned amount, not set to it.
        if (states.warPointsEarned > 0)
            ApplyDeltaToPlayersLeaderboardEntry(
                states.attackerAllianceRules->GetLeaderboardNameWarPoints(),
                states.attackerPlayerId, states.warPointsEarned, targets, *factory);
    }
    // Outside the branch on purpose of order: accepted or refused, the requester gets an answer,
    // and it is registered after the broadcasts.
    RegisterResponse(targets, *factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
