/*
 * Runs three server orders on an alliance's bastion structures through the same phases: the
 * pipeline loads the alliance into states, Validate checks it, Execute acts and prepares a push,
 * and onRegisterTargets registers that push and the response. The two purchase orders share their
 * pipeline and their push; the third buys nothing and only announces a change. The states struct
 * is the carrier between the phases, so a phase may rely only on what an earlier one put there. A
 * push that was not made means that nothing is broadcast.
 */
#include "Game/Model/Orders/Warfare/StructureOrders.h"

#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using namespace Detail;

// The field lists come from the header macros, so a field added there is recorded here without a
// further edit.
FERROX_DESCRIBE(UpgradeStructureOrderArgs){VORN_UPGRADESTRUCTUREORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SpecializeStructureOrderArgs){
    VORN_SPECIALIZESTRUCTUREORDERARGS_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(CheckDurablesOrderArgs){
    VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(UpgradeStructureOrder) {
    // This repeats the C++ base IMyAllianceOrder for the runtime's class description; the two have
    // to be kept in step by hand.
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_UPGRADESTRUCTUREORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (UpgradeStructureOrder::*)()>(
        &UpgradeStructureOrder::Ctor)>();
}
FERROX_DESCRIBE(SpecializeStructureOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_SPECIALIZESTRUCTUREORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (SpecializeStructureOrder::*)()>(
        &SpecializeStructureOrder::Ctor)>();
}
FERROX_DESCRIBE(CheckDurablesOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_CHECKDURABLESORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (CheckDurablesOrder::*)()>(&CheckDurablesOrder::Ctor)>();
}

namespace {
// The requester step of both purchase orders: his id only.
template <class O>
void RegisterPurchasePipeline(O* order, PipelineBuilder& pipeline,
                              AbstractPipelineStepsFactory& factory) {
    // The bound callback runs later, while the pipeline is worked through, so it carries a
    // reference to the order instead of a bare pointer.
    ferrox::Ref<O> self(order);
    pipeline.register_(factory.construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.requesterPlayerId = ::RequesterStateManifest::Context::GetPlayerId(c);
        })));
    // The step above fills only requesterPlayerId; the alliance rules and the ally state that
    // Validate tests are left to this pair, registered after it.
    RegisterAlliancePair(order, pipeline, factory, true);
}

// Builds the push that both purchases broadcast. It reads durables and funds from the alliance's
// present state, so it must be called after the purchase: with 500 funds and a price of 200 it
// reports 300, while a call before the purchase would report 500. The alliance rules must be
// loaded, as they are read without a test.
ferrox::Ref<Alliances::Pushes::AllianceBastionStructureUpgradeStartPush>
UpgradeStartPush(StructurePurchaseStates& states, const ferrox::StringRef& structureId) {
    auto push =
        Alliances::Pushes::AllianceBastionStructureUpgradeStartPush::New(states.requesterPlayerId);
    push->allianceId = states.allianceId;
    push->durables = states.allianceRules->GetState()->durables;
    push->structureId = structureId;
    push->currentFunds = states.allianceRules->GetState()->funds;
    return push;
}
} // namespace

// ---- UpgradeStructureOrder ----

void UpgradeStructureOrder::Ctor() {
    // The base is set up first, then fresh args and empty states, so the order starts with nothing
    // loaded and no push.
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<UpgradeStructureOrder> UpgradeStructureOrder::New(ferrox::StringRef allianceId,
                                                              ferrox::StringRef structureId,
                                                              ferrox::StringRef upgradeId) {
    ferrox::Ref<UpgradeStructureOrder> order = ferrox::New<UpgradeStructureOrder>();
    // Ctor makes args, so it has to run before the three ids are stored in them.
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    order->args->structureId = std::move(structureId);
    order->args->upgradeId = std::move(upgradeId);
    return order;
}
void UpgradeStructureOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    RegisterPurchasePipeline(this, AsPipeline(builder), *factory);
}
// Each test makes the next one possible: without the alliance rules, the name, eligibility and
// upgrade questions would read through null. The first failing test decides the code, so a
// requester who is no member gets RequesterIsNotInAlliance even when his upgrade id is wrong too.
bool UpgradeStructureOrder::Validate() {
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    if (!states.requesterAllyState)
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    ValidationResult code =
        states.allianceRules->IsAllyEligibleToUpgradeStructure(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Answer(code);
    // The rules read the upgrade's rank and grade without asking whether the id names one.
    auto upgrade =
        states.allianceRules->GetReference()->Get<Model::Warfare::StructureUpgradeRankRef>(
            args->upgradeId);
    if (!upgrade || !upgrade->grade)
        return Answer(ValidationResult::InvalidArgs);
    // The rules have the last word on this structure and rank, and their code is passed on
    // unchanged.
    return Answer(states.allianceRules->CanStructureBeUpgraded(args->structureId, args->upgradeId));
}
// Relies on what Validate established and does not test it again. The purchase comes before the
// push, which copies the funds and durables left after it.
void UpgradeStructureOrder::Execute() {
    states.allianceRules->UpgradeStructure(args->structureId, args->upgradeId);
    states.upgradeStartPush = UpgradeStartPush(states, args->structureId);
}
void UpgradeStructureOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    // Passed() covers the verdict, and the push shows that Execute got as far as making it.
    if (Passed() && states.upgradeStartPush)
        RegisterBroadcast(targets, *factory, states.upgradeStartPush, states.allianceId);
    // Registered outside the test, so that a refused order is answered too.
    RegisterResponse(targets, *factory);
}

// ---- SpecializeStructureOrder ----

void SpecializeStructureOrder::Ctor() {
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
// The structure id names what stands in the bastion now, the specialised id what it is to become.
ferrox::Ref<SpecializeStructureOrder>
SpecializeStructureOrder::New(ferrox::StringRef allianceId, ferrox::StringRef structureId,
                              ferrox::StringRef specializedStructureId) {
    ferrox::Ref<SpecializeStructureOrder> order = ferrox::New<SpecializeStructureOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    order->args->structureId = std::move(structureId);
    order->args->specializedStructureId = std::move(specializedStructureId);
    return order;
}
void SpecializeStructureOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                               ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    RegisterPurchasePipeline(this, AsPipeline(builder), *factory);
}
// Asks the same questions as an upgrade up to the requester's eligibility, which is the very same
// rule; from there on a target structure is judged instead of a rank.
bool SpecializeStructureOrder::Validate() {
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    if (!states.requesterAllyState)
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    ValidationResult code =
        states.allianceRules->IsAllyEligibleToUpgradeStructure(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Answer(code);
    // Only a specialised structure of the reference data replaces a warehouse.
    auto target = states.allianceRules->GetReference()->Get<Model::Warfare::StructureRef>(
        args->specializedStructureId);
    // An unknown id and a known id of another category get the same answer. The null test has to
    // come first, because the category is read from the target.
    if (!target || target->category != Model::Warfare::StructureCategory::Specialized)
        return Answer(ValidationResult::InvalidArgs);
    return Answer(states.allianceRules->CanStructureBeSpecialized(args->structureId,
                                                                  args->specializedStructureId));
}
void SpecializeStructureOrder::Execute() {
    states.allianceRules->SpecializeStructure(args->structureId, args->specializedStructureId);
    // The push names the structure that was ordered to change, not the specialised one it turns
    // into.
    states.upgradeStartPush = UpgradeStartPush(states, args->structureId);
}
void SpecializeStructureOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                                 ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    if (Passed() && states.upgradeStartPush)
        RegisterBroadcast(targets, *factory, states.upgradeStartPush, states.allianceId);
    RegisterResponse(targets, *factory);
}

// ---- CheckDurablesOrder ----

void CheckDurablesOrder::Ctor() {
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<CheckDurablesOrder> CheckDurablesOrder::New(ferrox::StringRef allianceId) {
    ferrox::Ref<CheckDurablesOrder> order = ferrox::New<CheckDurablesOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    return order;
}
// Loads the requester and then his alliance, with no step for his ally state; Validate looks him
// up in the alliance rules instead.
void CheckDurablesOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                         ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = CheckDurablesOrder;
    ferrox::Ref<O> self(this);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.requesterRules = ::RequesterStateManifest::Context::GetRules(c);
            o->states.requesterPlayerId = ::RequesterStateManifest::Context::GetPlayerId(c);
        })));
    pipeline.register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     // Read when the step asks for its parameters, not at
                                     // registration, when requesterPlayerId has not been filled
                                     // yet.
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                     PutValue(p, P::SoftLock, true);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::MyAllianceStateManifest::Context;
            o->states.allianceRules = C::GetRules(c);
            // Taken from the loaded group rather than from args; it goes into the push and names
            // the alliance of the broadcast.
            o->states.allianceId = C::GetGroupName(c);
            o->states.isSoftLocked = C::IsSoftLocked(c);
        })));
}
bool CheckDurablesOrder::Validate() {
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    // The id is tested before it serves as the key of the member lookup.
    if (!states.requesterPlayerId || !states.allianceRules->GetAllyState(states.requesterPlayerId))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    return true;
}
void CheckDurablesOrder::Execute() {
    if (states.isSoftLocked)
        return;
    states.allianceBastionChangedPush =
        Alliances::Pushes::AllianceBastionChangedPush::New(states.requesterPlayerId);
    states.allianceBastionChangedPush->allianceId = states.allianceId;
}
void CheckDurablesOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                           ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    if (Passed() && states.allianceBastionChangedPush)
        RegisterBroadcast(targets, *factory, states.allianceBastionChangedPush, states.allianceId);
    RegisterResponse(targets, *factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
