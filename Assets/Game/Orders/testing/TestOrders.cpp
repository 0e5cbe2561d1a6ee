/*
 * Probe orders that run through the order machinery and leave what they saw in public fields for
 * tests to read. HostProbeOrder covers the longest path: its pipeline actions store rules,
 * Validate depends on them, Execute works on counters, and its targets depend on the validation
 * result. The other probes cover a directive with arguments and a pipeline built from a chosen
 * list of manifests.
 */
#include "TestOrders.h"

#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using ClientKit::Orders::PipelineBuilder;
using ClientKit::Orders::TargetsRegister;
using Model::State::Dynamics::RedisDynamicsProvider;
using Model::State::Dynamics::RequestDynamics;

FERROX_DESCRIBE(ProbeArgs){
    VORN_PROBEARGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ProbeDirectiveOrder) {
    VORN_PROBEDIRECTIVEORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (ProbeDirectiveOrder::*)()>(&ProbeDirectiveOrder::Ctor)>();
}
FERROX_DESCRIBE(ProbePlayerOrder) {}
FERROX_DESCRIBE(ProbePvPOrder) {}
FERROX_DESCRIBE(HostProbeArgs){
    // TestPort names IVornOnPort as an interface in its runtime description, besides inheriting it
    // in C++.
    VORN_HOSTPROBEARGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TestPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
FERROX_DESCRIBE(HostProbeOrder) {
    VORN_HOSTPROBEORDER_FIELDS(FERROX_RECORD_FIELD)
}

namespace {
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
// Orders receive the builder as a plain object, so its real type has to be recovered before
// register_ can be called. The caller must pass a PipelineBuilder.
PipelineBuilder& AsPipeline(const ferrox::Ref<System::Object>& builder) {
    return *dynamic_cast<PipelineBuilder*>(builder.Get());
}
} // namespace

// The base Ctor runs first, then the argument record is created. New writes through args, so it
// must call Ctor before it sets any argument.
void ProbeDirectiveOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<ProbeArgs>();
}
ferrox::Ref<ProbeDirectiveOrder> ProbeDirectiveOrder::New(std::int32_t agentPassport,
                                                          const char* note) {
    ferrox::Ref<ProbeDirectiveOrder> order = ferrox::New<ProbeDirectiveOrder>();
    order->Ctor();
    order->args->agentPassport = agentPassport;
    // A null note stays a null string reference and is never passed to NewString.
    order->args->note = note ? S(note) : ferrox::StringRef();
    return order;
}
// The agentPassport argument doubles as the amount of Money: with 250, GainResource is called with
// 250. Without a player state the gain is skipped, and the base Execute runs in both cases.
void ProbeDirectiveOrder::Execute() {
    if (states.player)
        states.player->GainResource(Model::Enums::Resource::Money, args->agentPassport, {});
    DirectiveOrder::Execute();
}

// An empty list selects the pipeline of PlayerOrder. A list with one null entry is not empty, so
// it selects a custom pipeline with no steps.
ferrox::Ref<ProbePlayerOrder> ProbePlayerOrder::New(std::vector<const ferrox::Class*> manifests) {
    ferrox::Ref<ProbePlayerOrder> order = ferrox::New<ProbePlayerOrder>();
    order->Ctor();
    // Read before the vector is moved on the next line; afterwards its content could no longer be
    // relied on.
    order->useOwnPipeline = manifests.empty();
    order->manifests = std::move(manifests);
    return order;
}
void ProbePlayerOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                       ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    if (useOwnPipeline) {
        PlayerOrder::onBuildPipeline(builder, factory);
        return;
    }
    for (const ferrox::Class* manifest : manifests) {
        if (!manifest)
            continue; // a null entry: register no step at all
        // Both actions do nothing, so the test sees only whether the factory accepts the manifest.
        // If construct throws, the entries after it are not registered.
        AsPipeline(builder).register_(factory->construct(
            manifest, ParametersCallback::Static([](ferrox::Ref<Parameters>) {}),
            ContextCallback::Static([](ferrox::Ref<DynamicProcessorContext>) {})));
    }
}
// The base Execute is not called. The order only notes that it ran and whether a player state was
// there at that time.
void ProbePlayerOrder::Execute() {
    executed = true;
    playerSeenAtExecute = static_cast<bool>(states.player);
}

// ---- HostProbeOrder ----

ferrox::Ref<HostProbeOrder> HostProbeOrder::New(const char* targetPlayerId,
                                                const char* allianceId) {
    // Ctor comes before the arguments are set, and args is created here, since Validate, Execute
    // and the pipeline actions all read it.
    ferrox::Ref<HostProbeOrder> order = ferrox::New<HostProbeOrder>();
    order->Ctor();
    order->args = ferrox::New<HostProbeArgs>();
    order->args->targetPlayerId = S(targetPlayerId);
    order->args->allianceId = S(allianceId);
    return order;
}

// Registers the base pipeline first, then a step for the target player and one for the alliance.
// The actions read the order's fields when they are called, not when the pipeline is built, so a
// player id that is set in between is still picked up.
void HostProbeOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                     ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    ferrox::Ref<HostProbeOrder> self(this);
    AsPipeline(builder).register_(factory->construct<::PlayerStateManifest>(
        ParametersCallback::Bind(self,
                                 [](HostProbeOrder* order, ferrox::Ref<Parameters> p) {
                                     p->put(S(::PlayerStateManifest::Parameters::PlayerId),
                                            ferrox::ObjectRef(order->args->targetPlayerId.Get()));
                                 }),
        ContextCallback::Bind(
            self, [](HostProbeOrder* order, ferrox::Ref<DynamicProcessorContext> context) {
                // Kept for Validate, which refuses the order while this is unset.
                order->targetRules = ::PlayerStateManifest::Context::GetRules(context);
            })));
    AsPipeline(builder).register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](HostProbeOrder* order, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     p->put(S(P::PlayerId),
                                            ferrox::ObjectRef(order->states.playerId.Get()));
                                     p->put(S(P::GroupId),
                                            ferrox::ObjectRef(order->args->allianceId.Get()));
                                     // Parameters take objects, so the flag is boxed. The context
                                     // action below reads back whether the lock was reported.
                                     p->put(S(P::SoftLock), ferrox::corlib::ToObject(true));
                                 }),
        ContextCallback::Bind(
            self, [](HostProbeOrder* order, ferrox::Ref<DynamicProcessorContext> context) {
                order->allianceRules = ::MyAllianceStateManifest::Context::GetRules(context);
                order->softLocked = ::MyAllianceStateManifest::Context::IsSoftLocked(context);
            })));
}

// Passes only if the test did not ask for a refusal, the player state is present and the target's
// rules were delivered. A step that never calls its context action leaves targetRules unset, and
// the result is then InvalidArgs. The allianceRules and softLocked fields have no influence.
bool HostProbeOrder::Validate() {
    auto result = Result<Model::Orders::PlayerResponse>();
    const bool ok = !args->refuse && states.player && targetRules;
    result->validationResult =
        ok ? Model::Terms::ValidationResult::Passed : Model::Terms::ValidationResult::InvalidArgs;
    return ok;
}

// Reads three counters in one packet, writes three entries in a second one, then increments a
// counter call by call. The tests can thus compare grouped and single operations through the same
// executor and factory.
void HostProbeOrder::Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                             ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) {
    // Captured before any counter work, so a test can tell whether the validation result was
    // already visible when Execute began.
    passedAtExecute = response && response->validationPassed;
    ferrox::Ref<RedisDynamicsProvider> provider = RedisDynamicsProvider::New(executor, factory);
    ferrox::Ref<RequestDynamics> counters = RequestDynamics::New(provider);
    for (const char* key : {"bastion_hp", "bastion_shield", "bastion_alarm"})
        counters->AddPacketGetEntry(S(key));
    // The entries added above are only queued; this call requests them together and must come
    // before the values are read.
    counters->PacketRequestValues();
    for (const char* key : {"bastion_hp", "bastion_shield", "bastion_alarm"}) {
        // The key is looked up first, so a counter without a value is recorded as
        // "bastion_hp=null" and GetValue is not called for it. A stored 120 gives
        // "bastion_hp=120".
        ferrox::StringRef value = counters->GetValues()->ContainsKey(S(key))
                                      ? counters->GetValue(S(key))
                                      : ferrox::StringRef();
        // The list is appended to and not cleared, so a second Execute adds three more lines.
        readBack.push_back(std::string(key) + "=" + (value ? value->ToUtf8() : "null"));
    }
    // Two integers and one string are queued, which exercises both kinds of value; PacketSetValues
    // then sends them as one packet.
    counters->AddPacketSetEntry(S("probe_a"), 1);
    counters->AddPacketSetEntry(S("probe_b"), 2);
    counters->AddPacketSetEntry(S("probe_c"), S("three"));
    counters->PacketSetValues();
    // With hits 3, IncreaseValue is called three times with 5, and lastIncrement keeps the third
    // result. With hits 0 the loop is skipped and lastIncrement stays as it was.
    for (std::int32_t i = 0; i < args->hits; ++i)
        lastIncrement = counters->IncreaseValue(S("bastion_hp"), 5);
}

// Adds the notification target whatever the validation result, and the join broadcast only after a
// passed validation, so a test can tell the two cases apart by the targets that are registered.
void HostProbeOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                       ferrox::Ref<AbstractTargetsFactory> factory) {
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
    auto& targets = *dynamic_cast<TargetsRegister*>(targetsRegister.Get());
    ferrox::Ref<HostProbeOrder> self(this);
    targets.register_(factory->construct<::NotificationManifest>(
        ParametersCallback::Bind(self, [](HostProbeOrder* order, ferrox::Ref<Parameters> p) {
            // The parameter is filled with the target player's id, a plain string that a test can
            // recognise, and not with a notification record.
            p->put(S(::NotificationManifest::Parameters::Notification),
                   ferrox::ObjectRef(order->args->targetPlayerId.Get()));
        })));
    // A missing response counts as not passed, and the null check has to come first because the
    // second test reads through it.
    if (!response || !response->validationPassed)
        return;
    targets.register_(factory->construct<::JoinBroadcastManifest>(
        ParametersCallback::Bind(self, [](HostProbeOrder* order, ferrox::Ref<Parameters> p) {
            // The broadcast pairs the signed-in player's id with the alliance id from the
            // arguments, both read when the action runs.
            p->put(S(::JoinBroadcastManifest::Parameters::PlayerId),
                   ferrox::ObjectRef(order->states.playerId.Get()));
            p->put(S(::JoinBroadcastManifest::Parameters::GroupId),
                   ferrox::ObjectRef(order->args->allianceId.Get()));
        })));
}

// Registers the probes together with the port types they use. The port interface and its player
// info go under their own namespace name, "Vorn.ClientKit.VornOn", while TestPort belongs to the
// test namespace.
void RegisterOrderTestClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Orders.Tests";
    ferrox::RegisterClass<ProbeArgs>(image, ns);
    ferrox::RegisterClass<ProbeDirectiveOrder>(image, ns);
    ferrox::RegisterClass<ProbePlayerOrder>(image, ns);
    ferrox::RegisterClass<ProbePvPOrder>(image, ns);
    ferrox::RegisterClass<HostProbeArgs>(image, ns);
    ferrox::RegisterClass<HostProbeOrder>(image, ns);
    ferrox::RegisterInterface<ClientKit::VornOn::IVornOnPort>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<ClientKit::VornOn::VornOnPlayerInfo>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<TestPort>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
