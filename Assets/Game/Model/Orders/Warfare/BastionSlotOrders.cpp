/*
 * Runs three alliance orders on bastion slots: reading the live values of a bastion and its war
 * opponent's, posting a member into a structure, and refreshing the requester's own posted
 * soldier. Each order registers pipeline steps whose callbacks fill its `states`; Validate turns
 * these into a result code, Execute does the work, and onRegisterTargets decides what is sent.
 * Steps depend on what earlier ones stored, so their order matters. The two orders that change the
 * alliance leave a push in `states`, which is broadcast to the alliance ahead of the response.
 */
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"

#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "Game/Model/Warfare/Rules/BastionDynamics.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClientKit::Orders::AbstractOperationsFactory;
using ClientKit::Orders::InstantOperationExecutor;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;
using Model::State::Dynamics::RedisDynamicsProvider;
using Model::Warfare::BastionDynamics;
using namespace Detail;

// The field lists are macros that take another macro; passing FERROX_RECORD_FIELD expands each
// list into the records of that class's fields.
FERROX_DESCRIBE(GetBastionSlotsOrderArgs){VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GetBastionSlotsOrderResponse) {
    VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GetBastionSlotsOrderResponse::Ctor>();
}
// The cast selects the Ctor overload without parameters, the one the run time can call by itself.
FERROX_DESCRIBE(GetBastionSlotsOrder) {
    VORN_GETBASTIONSLOTSORDER_FIELDS(FERROX_RECORD_FIELD)
    builder
        .Constructor<static_cast<void (GetBastionSlotsOrder::*)()>(&GetBastionSlotsOrder::Ctor)>();
}
FERROX_DESCRIBE(SetupBastionSlotOrderArgs){VORN_SETUPBASTIONSLOTORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SetupBastionSlotOrder) {
    // The two orders that change an alliance are marked with IMyAllianceOrder; the order that
    // reads bastion values is not.
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_SETUPBASTIONSLOTORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (SetupBastionSlotOrder::*)()>(
        &SetupBastionSlotOrder::Ctor)>();
}
FERROX_DESCRIBE(UpdateSlotOrderArgs){
    VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(UpdateSlotOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_UPDATESLOTORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (UpdateSlotOrder::*)()>(&UpdateSlotOrder::Ctor)>();
}

// ---- GetBastionSlotsOrder ----

ferrox::Ref<GetBastionSlotsOrderResponse> GetBastionSlotsOrderResponse::New() {
    ferrox::Ref<GetBastionSlotsOrderResponse> made = ferrox::New<GetBastionSlotsOrderResponse>();
    // Objects are set up in two steps, New and then Ctor, and callers of this function get one
    // that has been through both.
    made->Ctor();
    return made;
}

void GetBastionSlotsOrder::Ctor() {
    // One factory, made at the first order, serves every order of the class.
    static const ferrox::Ref<ResponseFactory> factory = ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(GetBastionSlotsOrderResponse::New()); });
    // The factory makes the base class answer with GetBastionSlotsOrderResponse, the type that
    // Execute later asks Result for. The other two orders pass no factory.
    WarfareOrder::Ctor(factory);
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<GetBastionSlotsOrder> GetBastionSlotsOrder::New(ferrox::StringRef allianceId) {
    ferrox::Ref<GetBastionSlotsOrder> order = ferrox::New<GetBastionSlotsOrder>();
    // Must come before the next line, since Ctor is what creates `args`.
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    return order;
}

// Registers three steps: requester, named alliance, opponent. The callbacks run later than this
// method, when the step before has already stored its results, so a step may read only what an
// earlier one has put into `states`.
void GetBastionSlotsOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                           ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = GetBastionSlotsOrder;
    // The lambdas capture nothing; they get the order as `o` through this reference, which is
    // bound into each callback.
    ferrox::Ref<O> self(this);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::RequesterStateManifest::Context;
            o->states.requesterPlayerId = C::GetPlayerId(c);
            o->states.reference = C::GetReference(c);
            // `reference` is a plain pointer, so the same object is also kept in an ObjectRef,
            // which holds it as long as the states do.
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
        })));
    // Loads whichever alliance the args name, without regard to membership, which is left to
    // Validate. It is read-only because this order changes nothing in the alliance.
    pipeline.register_(factory->construct<::AllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::AllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                     PutValue(p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
        })));
    // The member pointers tell the helper which states to read and where to put the opponent's
    // rules. With no opponent these stay null, and Execute then answers with the requester's side
    // alone.
    RegisterOpponentAllianceStep<&GetBastionSlotsOrder::States::requesterPlayerId,
                                 &GetBastionSlotsOrder::States::allianceRules,
                                 &GetBastionSlotsOrder::States::opponentAllianceRules>(
        this, pipeline, *factory);
}

bool GetBastionSlotsOrder::Validate() {
    // An unknown alliance answers no values; another alliance's bastion is not the requester's
    // to read (its opponent's values come with his own).
    if (states.allianceRules &&
        (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()) ||
         !states.allianceRules->GetAllyState(states.requesterPlayerId)))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    // Passed is also answered when the alliance was not found, so it does not prove that
    // allianceRules is set.
    return Answer(ValidationResult::Passed);
}

// Queues the keys to read for one alliance; nothing is fetched yet. There are three entries for
// the alliance, one per structure and one per soldier: two structures, one with three soldiers and
// one without, give 3 + 2 + 3 = 8.
void GetBastionSlotsOrder::PrepareRequest(RedisDynamicsProvider*, BastionDynamics& dynamics,
                                          W::BastionState* bastion) {
    dynamics.AddPacketGetEntry(BastionDynamics::GetPlayersLiveKey());
    dynamics.AddPacketGetEntry(BastionDynamics::GetAWPointsKey());
    dynamics.AddPacketGetEntry(BastionDynamics::GetKeycardCountKey());
    // An alliance without a bastion or structures still asks for its three general entries.
    if (!bastion || !bastion->structures)
        return;
    for (const auto& structure : *bastion->structures) {
        dynamics.AddPacketGetEntry(BastionDynamics::GetStructureHPKey(structure->structureId));
        if (structure->soldiers)
            for (const auto& soldier : *structure->soldiers)
                dynamics.AddPacketGetEntry(BastionDynamics::GetSoldierHPKey(soldier->playerId));
    }
}

// Reads both sides with a single request. Both BastionDynamics objects queue their keys on the
// same provider, so the sequence is fixed: queue the own side, queue the opponent's, send once,
// then pick out the values.
void GetBastionSlotsOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                   ferrox::Ref<AbstractOperationsFactory> factory) {
    ferrox::Ref<GetBastionSlotsOrderResponse> result = Result<GetBastionSlotsOrderResponse>();
    // The named alliance is not checked by Validate: without it there is nothing to read.
    if (!states.allianceRules)
        return;
    ferrox::Ref<RedisDynamicsProvider> provider = RedisDynamicsProvider::New(executor, factory);
    auto own = BastionDynamics::New(states.allianceRules->GetName(), provider);
    PrepareRequest(provider.Get(), *own, states.allianceRules->GetBastion().Get());
    ferrox::Ref<BastionDynamics> opponent;
    if (states.opponentAllianceRules) {
        opponent = BastionDynamics::New(states.opponentAllianceRules->GetName(), provider);
        PrepareRequest(provider.Get(), *opponent, states.opponentAllianceRules->GetBastion().Get());
    }
    // Has to follow the last PrepareRequest and precede the first GetValues: a key queued later
    // would miss the request, and values taken earlier would not be there yet.
    provider->PacketRequestValues();
    result->values = own->GetValues();
    // Null tells the client that there is no opponent, as distinct from an opponent with empty
    // values.
    result->valuesOpponent = opponent ? opponent->GetValues() : nullptr;
}

void GetBastionSlotsOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    // Reading changes nothing that other members would have to hear of, so the response is the
    // sole target.
    RegisterResponse(AsTargets(targetsRegister), *factory);
}

// ---- SetupBastionSlotOrder ----

void SetupBastionSlotOrder::Ctor() {
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
// All five parameters have the same type, so the compiler won't notice two swapped ids. The
// replacement is the member to be posted; the target is the one who gives up his place, or empty
// for a free place.
ferrox::Ref<SetupBastionSlotOrder> SetupBastionSlotOrder::New(ferrox::StringRef requesterPlayerId,
                                                              ferrox::StringRef allianceId,
                                                              ferrox::StringRef replacementPlayerId,
                                                              ferrox::StringRef targetPlayerId,
                                                              ferrox::StringRef structureId) {
    ferrox::Ref<SetupBastionSlotOrder> order = ferrox::New<SetupBastionSlotOrder>();
    order->Ctor();
    order->args->requesterPlayerId = std::move(requesterPlayerId);
    order->args->allianceId = std::move(allianceId);
    order->args->replacementPlayerId = std::move(replacementPlayerId);
    order->args->targetPlayerId = std::move(targetPlayerId);
    order->args->structureId = std::move(structureId);
    return order;
}

// The number of steps depends on who plays which part, so that nobody's state is loaded twice.
// With requester, replacement and target all different there are seven steps; when the requester
// posts himself into a free place there are three.
void SetupBastionSlotOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = SetupBastionSlotOrder;
    ferrox::Ref<O> self(this);
    // The real requester id is not known until the first step has run, so the steps are chosen by
    // the id in the args. Validate later checks that the two are the same.
    const bool requesterIsReplacement =
        SameText(args->requesterPlayerId, args->replacementPlayerId);
    const bool requesterIsTarget = SameText(args->requesterPlayerId, args->targetPlayerId);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::RequesterStateManifest::Context;
            o->states.requesterPlayerId = C::GetPlayerId(c);
            o->states.reference = C::GetReference(c);
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
            // Files the requester's rules under the part he plays, which replaces the player step
            // left out below. The conditions here and there must stay in line, or the rules would
            // be loaded twice or not at all.
            if (SameText(o->args->requesterPlayerId, o->args->replacementPlayerId))
                o->states.replacementPlayerRules = C::GetRules(c);
            else if (SameText(o->args->requesterPlayerId, o->args->targetPlayerId))
                o->states.targetPlayerRules = C::GetRules(c);
        })));
    if (!requesterIsReplacement)
        pipeline.register_(factory->construct<::PlayerStateManifest>(
            ParametersCallback::Bind(self,
                                     [](O* o, ParametersRef p) {
                                         Put(p, ::PlayerStateManifest::Parameters::PlayerId,
                                             o->args->replacementPlayerId);
                                     }),
            ContextCallback::Bind(self, [](O* o, ContextRef c) {
                o->states.replacementPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
            })));
    // Comes before the ally steps because they look members up by the allianceId stored here, and
    // not by the id in the args.
    pipeline.register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.allianceRules = ::MyAllianceStateManifest::Context::GetRules(c);
            o->states.allianceId = ::MyAllianceStateManifest::Context::GetGroupName(c);
        })));
    pipeline.register_(factory->construct<::AllyStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::AllyStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->states.allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            // The requester's own record is needed in each case, to check his right to assign
            // slots. If he is also the replacement or the target, the same record serves for both.
            o->states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
            if (SameText(o->args->requesterPlayerId, o->args->replacementPlayerId))
                o->states.replacementAllyState = o->states.requesterAllyState;
            else if (SameText(o->args->requesterPlayerId, o->args->targetPlayerId))
                o->states.targetAllyState = o->states.requesterAllyState;
        })));
    if (!requesterIsReplacement)
        pipeline.register_(factory->construct<::AllyStateManifest>(
            ParametersCallback::Bind(self,
                                     [](O* o, ParametersRef p) {
                                         using P = ::AllyStateManifest::Parameters;
                                         Put(p, P::PlayerId, o->args->replacementPlayerId);
                                         Put(p, P::GroupId, o->states.allianceId);
                                     }),
            ContextCallback::Bind(self, [](O* o, ContextRef c) {
                o->states.replacementAllyState = ::AllyStateManifest::Context::GetState(c);
            })));
    // No target means a posting into a free place. The null target states carry that meaning on
    // into Validate and Execute.
    if (IsNullOrEmpty(args->targetPlayerId)) {
        states.targetAllyState = nullptr;
        states.targetPlayerRules = nullptr;
        return;
    }
    // The requester's own steps above have already filled in the target's states.
    if (requesterIsTarget)
        return;
    pipeline.register_(factory->construct<::AllyStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::AllyStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->args->targetPlayerId);
                                     Put(p, P::GroupId, o->states.allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.targetAllyState = ::AllyStateManifest::Context::GetState(c);
        })));
    pipeline.register_(factory->construct<::PlayerStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     Put(p, ::PlayerStateManifest::Parameters::PlayerId,
                                         o->args->targetPlayerId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.targetPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
        })));
}

// The first check that fails sets the code. Identity and alliance come first, then the requester's
// right to assign, then the rules' own check of the move, and last the cases that those rules let
// through.
bool SetupBastionSlotOrder::Validate() {
    // The pipeline sorted the loaded states by the id in the args. If "p-1" sent an order with
    // "p-2" there, the rules of "p-1" would be filed as those of "p-2".
    if (!SameText(states.requesterPlayerId, args->requesterPlayerId))
        return Answer(ValidationResult::InvalidArgs);
    // Must stay ahead of the reference taken below, which needs loaded rules.
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    AllianceRules& alliance = *states.allianceRules;
    ValidationResult code =
        alliance.IsAllyEligibleToAssignSoldierSlot(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Answer(code);
    // A named target must be a member other than the one posted; the rules treat a missing one
    // as a free place.
    if (!IsNullOrEmpty(args->targetPlayerId)) {
        // One member can't be both parts. The pipeline would also have filed a requester named
        // twice as the replacement alone, leaving the target's states empty.
        if (SameText(args->targetPlayerId, args->replacementPlayerId))
            return Answer(ValidationResult::InvalidArgs);
        if (!states.targetAllyState)
            return Answer(ValidationResult::TargetIsNotInAlliance);
    }
    // The replacement's record may still be null at this point, which is why the checks that
    // follow test it before they use it.
    code = alliance.IsAllyEligibleToBePutIntoStructure(
        states.replacementAllyState.Get(), states.targetAllyState.Get(), args->structureId);
    if (code != ValidationResult::Passed)
        return Answer(code);
    // Posting a soldier into the structure he stands in already changes nothing.
    if (!states.targetAllyState && states.replacementAllyState &&
        alliance.GetSoldier(args->structureId, states.replacementAllyState->GetPlayerId()))
        return Answer(ValidationResult::InvalidArgs);
    // The rules skip the structure's cap when a target is named, so the target must be a
    // soldier of that structure; both members' states must load, their soldiers are drawn from
    // them.
    if (states.targetAllyState &&
        !alliance.GetSoldier(args->structureId, states.targetAllyState->GetPlayerId()))
        return Answer(ValidationResult::InvalidArgs);
    // The rules move only a posted soldier: a member without one would be answered as posted.
    if (states.replacementAllyState &&
        !alliance.GetStructureWithSoldier(states.replacementAllyState->GetPlayerId()))
        return Answer(ValidationResult::InvalidArgs);
    // Execute takes its seeds from the target's rules or else from the replacement's. With a free
    // place only the replacement's are required; with a target, both.
    if (!states.replacementPlayerRules || (states.targetAllyState && !states.targetPlayerRules))
        return Answer(ValidationResult::InvalidArgs);
    return Answer(ValidationResult::Passed);
}

// Relies on a passed Validate: the alliance rules are used without a null check, and so are the
// player rules behind the seeds.
void SetupBastionSlotOrder::Execute() {
    AllianceRules& alliance = *states.allianceRules;
    // The seeds are the displaced member's; a posting into a free place has none, so the
    // posted member's are drawn instead of a provider without rules.
    PlayRules* seedRules = states.targetPlayerRules ? states.targetPlayerRules.Get()
                                                    : states.replacementPlayerRules.Get();
    auto seed = Rules::PlayRulesSeedProvider::New(seedRules, true);
    // Set before the replacement below, so that the soldiers drawn there already use these seeds.
    alliance.SetEffectRules(Effects::EffectRules::New(states.reference, seed.Get()));
    alliance.ReplaceSoldierInStructure(
        states.replacementAllyState.Get(), states.targetAllyState.Get(),
        states.replacementPlayerRules.Get(), states.targetPlayerRules.Get(), args->structureId);
    // Built after the move, so a push in `states` means that the bastion was changed. Its alliance
    // id is the one the pipeline loaded, not the one the client sent.
    states.allianceBastionChangedPush =
        Alliances::Pushes::AllianceBastionChangedPush::New(states.requesterPlayerId);
    states.allianceBastionChangedPush->allianceId = states.allianceId;
}

void SetupBastionSlotOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    // A refused order has no push and broadcasts nothing, but the response below is still
    // registered, so the requester learns the code.
    if (Passed() && states.allianceBastionChangedPush)
        RegisterBroadcast(targets, *factory, states.allianceBastionChangedPush, states.allianceId);
    RegisterResponse(targets, *factory);
}

// ---- UpdateSlotOrder ----

void UpdateSlotOrder::Ctor() {
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
// Takes no player id: the soldier to refresh is found from the requester that the pipeline
// reports.
ferrox::Ref<UpdateSlotOrder> UpdateSlotOrder::New(ferrox::StringRef allianceId) {
    ferrox::Ref<UpdateSlotOrder> order = ferrox::New<UpdateSlotOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    return order;
}

void UpdateSlotOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                      ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = UpdateSlotOrder;
    ferrox::Ref<O> self(this);
    // Keeps the requester's rules as well as his id, since Execute renews the soldier from them.
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.requesterRules = ::RequesterStateManifest::Context::GetRules(c);
            o->states.requesterPlayerId = ::RequesterStateManifest::Context::GetPlayerId(c);
        })));
    // Validate and Execute also read the alliance rules, the alliance id and the requester's ally
    // record. The step above sets none of these; they come from the steps registered here.
    RegisterAlliancePair(this, pipeline, *factory, true);
}

// Checks run from missing data to game state, so that each later one can use what the earlier ones
// found: the rules are known to be there before InWar and the search for the soldier are called.
bool UpdateSlotOrder::Validate() {
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    // The alliance was found but holds no record of the requester, which gets the same answer as
    // naming another alliance.
    if (!states.requesterAllyState)
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    if (!states.requesterRules)
        return Answer(ValidationResult::InvalidArgs);
    // A posted soldier keeps his state for the length of a war; the refresh is refused until it is
    // over.
    if (states.allianceRules->InWar())
        return Answer(ValidationResult::AllianceIsAtWar);
    // Searches the structures for the requester's soldier. A member who is not posted has nothing
    // to refresh.
    if (!states.allianceRules->GetStructureWithSoldier(states.requesterPlayerId))
        return Answer(ValidationResult::StructureDoesNotExist);
    return Answer(ValidationResult::Passed);
}

void UpdateSlotOrder::Execute() {
    AllianceRules& alliance = *states.allianceRules;
    alliance.SetLogger(logger.Get());
    // The soldier is the requester's (Validate found it); his ally record names him.
    const ferrox::StringRef playerId = states.requesterAllyState
                                           ? states.requesterAllyState->GetPlayerId()
                                           : states.requesterPlayerId;
    // Without an ally record the player id stands in for the nickname, so the soldier is not left
    // without a name.
    const ferrox::StringRef nickname =
        states.requesterAllyState ? states.requesterAllyState->GetNickname() : playerId;
    // Looks the soldier up by player alone, whichever structure he stands in; his state is then
    // renewed from the requester's present rules.
    if (ferrox::Ref<W::SoldierState> soldier = alliance.GetSoldier(playerId))
        alliance.UpdateSoldierState(soldier.Get(), nickname, states.requesterRules.Get());
    // Tells the alliance with the same push that a posting uses, so clients handle both changes in
    // one way.
    states.allianceBastionChangedPush =
        Alliances::Pushes::AllianceBastionChangedPush::New(states.requesterPlayerId);
    states.allianceBastionChangedPush->allianceId = states.allianceId;
}

void UpdateSlotOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                        ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    // Both conditions are needed: the code must be Passed, and Execute must have built the push
    // that is sent.
    if (Passed() && states.allianceBastionChangedPush)
        RegisterBroadcast(targets, *factory, states.allianceBastionChangedPush, states.allianceId);
    RegisterResponse(targets, *factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
