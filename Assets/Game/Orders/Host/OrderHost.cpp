/*
 * Runs one order through its whole life in memory: pipeline steps, validation, operations and
 * targets. Run gives the order factories whose objects just remember what they were given;
 * executing a step or an operation leads back to the host, which finds a processor by manifest
 * class or an operation by id. That handler reads the parameters and fills a context from the
 * scripted players, alliances and opponents, and the order's callback receives it. Plain store
 * operations go to the store double instead. A manifest or id without a handler throws.
 */
#include "OrderHost.h"

#include "HostObjects.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Manifests/Manifests.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Orders::Host {

using ClientKit::Orders::InstantOperation;
using ClientKit::Orders::Order;
using ClientKit::Orders::OrderResponse;
using Model::State::Testing::StoreOperationExecutor;
using Model::State::Testing::StoreOperationsFactory;
using Model::State::Testing::StoreParameters;

FERROX_DESCRIBE(HostStep){
    VORN_HOSTSTEP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HostStepsFactory) {}
FERROX_DESCRIBE(HostTarget){
    VORN_HOSTTARGET_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HostTargetsFactory) {}
FERROX_DESCRIBE(HostOperation){
    VORN_HOSTOPERATION_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HostOperationsFactory) {}
FERROX_DESCRIBE(HostOperationExecutor) {}

namespace {

// A null string becomes an empty one, so callers cannot tell the two apart.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
// A null pointer gives an empty reference. The handlers below rely on this to set a key whose
// value is null.
ferrox::ObjectRef Obj(System::Object* object) {
    return ferrox::ObjectRef(object);
}
// A missing key gives an empty string and no error, so a handler that needs an id finds nothing
// under it instead of failing.
std::string StringParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(Text(key)));
}
// The order of the tests matters: first that the key exists, then that its value is not null, and
// then the reading as bool. Missing and null both count as false.
bool BoolParameter(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) && parameters.get(Text(key)) &&
           parameters.getAs<bool>(Text(key));
}

bool IsStoreOperation(const std::string& id) {
    return id == "dynamicGet" || id == "dynamicSet" || id == "dynamicIncrement" ||
           id == "dynamicDecrement";
}

} // namespace

// ---- The machinery's objects ----

ferrox::Ref<ClientKit::Orders::Step>
HostStepsFactory::construct(const ferrox::Class* manifest, ferrox::Ref<ParametersCallback> args,
                            ferrox::Ref<ContextCallback> callback) {
    // This runs while the order is still building its pipeline, before any of its steps has
    // executed. A null manifest is reported as "no manifest".
    if (!host->HasProcessor(manifest))
        ferrox::corlib::ThrowInvalidOperation(std::string("The order host has no processor for ") +
                                              (manifest ? manifest->name : "no manifest"));
    ferrox::Ref<HostStep> step = ferrox::New<HostStep>();
    step->host = host;
    step->manifest = manifest;
    step->args = std::move(args);
    step->callback = std::move(callback);
    return step;
}

ferrox::Ref<ClientKit::Orders::Target>
HostTargetsFactory::construct(const ferrox::Class* manifest, ferrox::Ref<ParametersCallback> args) {
    // The manifest is not checked here. Run looks it up in the catalogue later and accepts one
    // that is not listed.
    ferrox::Ref<HostTarget> target = ferrox::New<HostTarget>();
    target->manifest = manifest;
    target->args = std::move(args);
    return target;
}

// The manifest argument is ignored: the id alone decides what will run.
ferrox::Ref<InstantOperation>
HostOperationsFactory::construct(const ferrox::Class*, ferrox::StringRef id,
                                 ferrox::Ref<ParametersCallback> args,
                                 ferrox::Ref<ContextCallback> callback) {
    ferrox::Ref<HostOperation> operation = ferrox::New<HostOperation>();
    operation->id = std::move(id);
    operation->args = std::move(args);
    operation->callback = std::move(callback);
    return operation;
}

void HostOperationExecutor::execute(ferrox::Ref<InstantOperation> operation) {
    // The cast also gives null for a null operation, so both cases end in the same exception.
    auto* op = dynamic_cast<HostOperation*>(operation.Get());
    if (!op)
        ferrox::corlib::ThrowInvalidOperation("The order host runs only operations of its factory");
    host->RunOperation(Utf8(op->id), op->args, op->callback);
}

ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> HostOperationExecutor::factory() {
    return host->OperationsFactory();
}

// ---- The host ----

OrderHost::OrderHost(Model::State::Testing::MemoryDynamicsStore* store) : _store(store) {
    ferrox::Ref<HostStepsFactory> steps = ferrox::New<HostStepsFactory>();
    steps->host = this;
    _stepsFactory = Obj(steps.Get());
    // Obj takes its own reference before the temporary from New is released, so the factory stays
    // alive in the member.
    _targetsFactory = Obj(ferrox::New<HostTargetsFactory>().Get());
    ferrox::Ref<HostOperationExecutor> executor = ferrox::New<HostOperationExecutor>();
    executor->host = this;
    _executor = Obj(executor.Get());
    _operationsFactory = Obj(ferrox::New<HostOperationsFactory>().Get());
    // The built-ins go in through the same setters that callers use, so a later SetProcessor or
    // SetOperation replaces them.
    InstallBuiltIns();
}

OrderHost::~OrderHost() {
    // The objects may outlive the host in an order's fields: they must not reach it any more.
    static_cast<HostStepsFactory*>(_stepsFactory.Get())->host = nullptr;
    // The targets and operations factories hold no host, so these two are the ones to clear.
    static_cast<HostOperationExecutor*>(_executor.Get())->host = nullptr;
}

ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> OrderHost::StepsFactory() const {
    return ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>(
        static_cast<ClientKit::Orders::AbstractPipelineStepsFactory*>(_stepsFactory.Get()));
}
ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> OrderHost::TargetsFactory() const {
    return ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory>(
        static_cast<ClientKit::Orders::AbstractTargetsFactory*>(_targetsFactory.Get()));
}
ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> OrderHost::Executor() const {
    return ferrox::Ref<ClientKit::Orders::InstantOperationExecutor>(
        static_cast<ClientKit::Orders::InstantOperationExecutor*>(_executor.Get()));
}
ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> OrderHost::OperationsFactory() const {
    return ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory>(
        static_cast<ClientKit::Orders::AbstractOperationsFactory*>(_operationsFactory.Get()));
}

// The second member holds the same object as a counted reference. It stays empty if the reference
// is null or is not a System::Object.
void OrderHost::SetReference(ClientKit::Reference::IReference* reference) {
    _reference = reference;
    _referenceObject = Obj(dynamic_cast<System::Object*>(reference));
}
// The requester is stored among the players as well, so PlayerStateManifest finds it by id. A
// later call changes the requester but leaves the earlier one in the player map.
void OrderHost::SetRequester(const std::string& playerId, ferrox::Ref<PlayRules> rules) {
    _requesterId = playerId;
    _players[playerId] = std::move(rules);
}
void OrderHost::AddPlayer(const std::string& playerId, ferrox::Ref<PlayRules> rules) {
    _players[playerId] = std::move(rules);
}
// The entry is returned so that the caller can set its size, owner nickname or lock state. Adding
// the same id again replaces the rules and starts a new history, but leaves those other settings
// as they were.
ScriptedAlliance& OrderHost::AddAlliance(const std::string& groupId,
                                         ferrox::Ref<AllianceRules> rules) {
    ScriptedAlliance& alliance = _alliances[groupId];
    alliance.rules = std::move(rules);
    alliance.history = HistoryList::New();
    return alliance;
}
// The key is the id of the alliance that is looking for an opponent, not the opponent's:
// findOpponent searches with myAllianceId.
void OrderHost::ScriptOpponent(const std::string& allianceId, ScriptedOpponent opponent) {
    _opponents[allianceId] = std::move(opponent);
}
void OrderHost::ScriptGroupLeaderboardEntry(
    const std::string& leaderboard, const std::string& groupId,
    ferrox::Ref<ClientKit::Leaderboards::GroupLeaderboardEntry> entry) {
    _groupEntries[{leaderboard, groupId}] = std::move(entry);
}

// An unknown id gives an empty reference, not an exception, and handlers pass that on as null
// rules.
ferrox::Ref<PlayRules> OrderHost::Player(const std::string& playerId) const {
    auto found = _players.find(playerId);
    return found == _players.end() ? ferrox::Ref<PlayRules>() : found->second;
}
// Null means that the alliance was never added. The pointer leads to the host's own entry, so
// changes through it are seen by later steps.
ScriptedAlliance* OrderHost::Alliance(const std::string& groupId) {
    auto found = _alliances.find(groupId);
    return found == _alliances.end() ? nullptr : &found->second;
}

// One processor per manifest class: a second call for the same class replaces the first.
void OrderHost::SetProcessor(const ferrox::Class* manifest, Processor processor) {
    _processors[manifest] = std::move(processor);
}
// Registering one of the four store ids here takes that operation away from the store double,
// because RunOperation looks for an override first.
void OrderHost::SetOperation(const std::string& id, Operation operation) {
    _operationsById[id] = std::move(operation);
}
bool OrderHost::HasProcessor(const ferrox::Class* manifest) const {
    return _processors.count(manifest) != 0;
}

// Does the work of one step: the order fills the parameters, the processor turns them into a
// context, and the order's callback receives it. Since the callback runs before the next step
// starts, later steps can build on earlier results.
void OrderHost::RunStep(const ferrox::Class* manifest, const ferrox::Ref<ParametersCallback>& args,
                        const ferrox::Ref<ContextCallback>& callback) {
    auto found = _processors.find(manifest);
    if (found == _processors.end())
        ferrox::corlib::ThrowInvalidOperation(std::string("The order host has no processor for ") +
                                              (manifest ? manifest->name : "no manifest"));
    // Null outside Run, so a step executed on its own is not recorded. The name is noted before
    // the processor runs, which puts the list in execution order.
    if (_currentSteps)
        _currentSteps->push_back(manifest->name);
    ferrox::Ref<StoreParameters> parameters = StoreParameters::New();
    if (args)
        args->Invoke(ferrox::Ref<Parameters>(parameters.Get()));
    ferrox::Ref<DynamicProcessorContext> context = DynamicProcessorContext::New();
    // The processor is called even when the order gave no parameters; it then sees an empty set.
    found->second(*this, *parameters, *context);
    if (callback)
        callback->Invoke(context);
}

void OrderHost::RunOperation(const std::string& id, const ferrox::Ref<ParametersCallback>& args,
                             const ferrox::Ref<ContextCallback>& callback) {
    // An override wins over the store. With "dynamicGet" registered through SetOperation, this
    // branch is skipped and the registered handler runs.
    if (IsStoreOperation(id) && !_operationsById.count(id)) {
        // The store double answers the four store operations (atomic increments).
        ferrox::Ref<StoreOperationExecutor> store = StoreOperationExecutor::New(_store);
        store->execute(store->factory()->construct(nullptr, Text(id), args, callback));
        // Returning here means that operations answered by the store double do not appear in
        // _operations.
        return;
    }
    auto found = _operationsById.find(id);
    if (found == _operationsById.end())
        ferrox::corlib::ThrowInvalidOperation("The order host has no operation " + id);
    ferrox::Ref<StoreParameters> parameters = StoreParameters::New();
    if (args)
        args->Invoke(ferrox::Ref<Parameters>(parameters.Get()));
    // Recorded once the parameters are filled but before the handler runs, so an operation whose
    // handler throws is still on record, while an unknown id leaves no trace.
    _store->Record(id);
    // The record shares the parameters object with the handler and is not a copy.
    _operations.push_back({id, ferrox::Ref<Parameters>(parameters.Get())});
    ferrox::Ref<DynamicProcessorContext> context = DynamicProcessorContext::New();
    found->second(*this, *parameters, *context);
    if (callback)
        callback->Invoke(context);
}

// The phases have a fixed order: build, load, validate, execute, register targets. The host has
// one step record and one lock list, so a processor or operation must not start another run on the
// same host.
HostRun OrderHost::Run(const ferrox::Ref<Order>& order) {
    if (!order)
        ferrox::Throw<System::ArgumentNullException>("order");
    HostRun run;
    _heldLocks.clear();
    // The destructor does the clean-up on every way out, exceptions included. Without it
    // _currentSteps would keep pointing at the step list of a run that no longer exists.
    struct StepsScope {
        OrderHost* host;
        ~StepsScope() {
            host->_currentSteps = nullptr;
            host->_heldLocks.clear(); // soft locks end with the run
        }
    } scope{this};
    _currentSteps = &run.steps;

    ferrox::Ref<ClientKit::Orders::PipelineBuilderImpl> pipeline =
        ClientKit::Orders::PipelineBuilderImpl::New(StepsFactory());
    // The whole pipeline is built before the first step executes, so a manifest without a
    // processor stops the order before anything is loaded.
    order->onBuildPipeline(ferrox::Ref<System::Object>(pipeline.Get()), StepsFactory());
    ferrox::Ref<ClientKit::Orders::StepList> steps = pipeline->steps();
    for (std::int32_t i = 0; i < steps->Count(); ++i)
        ferrox::Ref<ClientKit::Orders::Step>((*steps)[i])->Execute();

    // Validation comes after the last step because the order judges the state that the steps have
    // loaded.
    run.validated = order->Validate();
    // An order may have no response at this point. If there is one, the verdict is written to it
    // before Execute, so the operations' callbacks can already see it.
    ferrox::Ref<OrderResponse> response = order->Result<OrderResponse>();
    if (response)
        response->validationPassed = run.validated;
    // A refused order runs no operations but still goes on to register its targets, which leaves
    // it to the order whether a refusal is sent to anyone.
    if (run.validated)
        order->Execute(Executor(), OperationsFactory());

    ferrox::Ref<ClientKit::Orders::TargetsRegisterImpl> targets =
        ClientKit::Orders::TargetsRegisterImpl::New(TargetsFactory());
    order->onRegisterTargets(ferrox::Ref<System::Object>(targets.Get()), TargetsFactory());
    ferrox::Ref<ClientKit::Orders::TargetList> registered = targets->targets();
    // Targets are recorded and not delivered: each becomes an entry with the manifest name, the
    // catalogue type and the filled parameters.
    for (std::int32_t i = 0; i < registered->Count(); ++i) {
        ferrox::Ref<ClientKit::Orders::Target> target = (*registered)[i];
        auto* hostTarget = dynamic_cast<HostTarget*>(target.Get());
        if (!hostTarget)
            ferrox::corlib::ThrowInvalidOperation("A target not made by the host's factory");
        ferrox::Ref<StoreParameters> parameters = StoreParameters::New();
        if (ferrox::Ref<ParametersCallback> args = hostTarget->args)
            args->Invoke(ferrox::Ref<Parameters>(parameters.Get()));
        RecordedTarget record;
        record.manifest = hostTarget->manifest ? hostTarget->manifest->name : "";
        // The type comes from the catalogue entry with the same class. If there is none, the type
        // keeps its initial value and the target is recorded all the same.
        for (const Vorn::Manifests::ManifestEntry& entry : Vorn::Manifests::ManifestCatalogue())
            if (entry.cls() == hostTarget->manifest)
                record.type = entry.type;
        record.parameters = ferrox::Ref<Parameters>(parameters.Get());
        run.targets.push_back(std::move(record));
    }
    // Read again from the order instead of reusing the earlier variable, so the run returns
    // whatever response the order holds after executing.
    run.response = order->response;
    return run;
}

// ---- The built-in processors and operations ----

namespace {

// Loads one alliance into the context and takes the soft lock if asked. The lock list belongs to
// the host and lasts for one run.
void PutAlliance(OrderHost& host, Parameters& parameters, DynamicProcessorContext& context,
                 std::vector<std::string>& heldLocks) {
    std::string groupId = StringParameter(parameters, "groupId");
    ScriptedAlliance* alliance = host.Alliance(groupId);
    if (!alliance || !alliance->rules)
        return; // an unknown alliance: nothing loaded
    AllianceRules& rules = *alliance->rules;
    context.set(Text("groupName"), Obj(rules.GetName().Get()));
    context.set("groupSize", alliance->groupSize);
    // Rules without a state give a null owner id instead of a failure.
    context.set(Text("ownerId"), Obj(rules.GetState() ? rules.GetState()->ownerId.Get() : nullptr));
    context.set(Text("ownerNickname"), Obj(alliance->ownerNickname.Get()));
    context.set(Text("reference"), Obj(dynamic_cast<System::Object*>(host.Reference())));
    context.set(Text("rules"), Obj(alliance->rules.Get()));
    context.set(Text("history"), Obj(alliance->history.Get()));
    bool locked = false;
    // A lock held elsewhere is not an error: the alliance is loaded as usual and softLocked stays
    // false, so the order itself has to react.
    if (BoolParameter(parameters, "softLock") && !alliance->lockHeldElsewhere) {
        // A group already locked in this run counts as locked again without a second entry. Two
        // steps asking for "g1" both get softLocked = true, and the list holds "g1" once.
        bool mine = false;
        for (const std::string& held : heldLocks)
            mine = mine || held == groupId;
        if (!mine)
            heldLocks.push_back(groupId);
        locked = true;
    }
    // Set for every known alliance, also when no lock was asked for, and then it is false.
    context.set("softLocked", locked);
}

} // namespace

void OrderHost::InstallBuiltIns() {
    // Takes no parameters: the requester is looked up when the step runs, so SetRequester may be
    // called after the host is built.
    SetProcessor(ferrox::ClassOf<::RequesterStateManifest>(), [](OrderHost& host, Parameters&,
                                                                 DynamicProcessorContext& context) {
        context.set(Text("reference"), Obj(dynamic_cast<System::Object*>(host.Reference())));
        context.set(Text("rules"), Obj(host.Player(host.RequesterId()).Get()));
        context.set(Text("playerId"), Obj(Text(host.RequesterId()).Get()));
    });
    SetProcessor(ferrox::ClassOf<::PlayerStateManifest>(),
                 [](OrderHost& host, Parameters& parameters, DynamicProcessorContext& context) {
                     std::string playerId = StringParameter(parameters, "playerId");
                     context.set(Text("reference"),
                                 Obj(dynamic_cast<System::Object*>(host.Reference())));
                     // For an unknown player the rules are null, but the id that was asked for is
                     // still returned.
                     context.set(Text("rules"), Obj(host.Player(playerId).Get()));
                     context.set(Text("playerId"), Obj(Text(playerId).Get()));
                 });
    // One processor serves both alliance manifests. Both take the group from the groupId
    // parameter, so MyAllianceStateManifest does not work it out from the requester.
    Processor alliance = [](OrderHost& host, Parameters& parameters,
                            DynamicProcessorContext& context) {
        PutAlliance(host, parameters, context, host._heldLocks);
    };
    SetProcessor(ferrox::ClassOf<::AllianceStateManifest>(), alliance);
    SetProcessor(ferrox::ClassOf<::MyAllianceStateManifest>(), alliance);
    SetProcessor(ferrox::ClassOf<::AllyStateManifest>(), [](OrderHost& host, Parameters& parameters,
                                                            DynamicProcessorContext& context) {
        ScriptedAlliance* scripted = host.Alliance(StringParameter(parameters, "groupId"));
        // Nothing is set for an unknown alliance, not even the reference.
        if (!scripted || !scripted->rules)
            return;
        context.set(Text("rules"), Obj(scripted->rules.Get()));
        context.set(Text("reference"), Obj(dynamic_cast<System::Object*>(host.Reference())));
        std::string playerId = StringParameter(parameters, "playerId");
        context.set(Text("state"), Obj(scripted->rules->GetAllyState(Text(playerId)).Get()));
    });

    SetOperation("findOpponent",
                 [](OrderHost& host, Parameters& parameters, DynamicProcessorContext& context) {
                     auto found = host._opponents.find(StringParameter(parameters, "myAllianceId"));
                     // Leaving the context untouched is how "no opponent" is reported: the order
                     // sees missing keys, not null values.
                     if (found == host._opponents.end())
                         return; // no opponent for this slot
                     context.set(Text("warOpponent"), Obj(found->second.opponentId.Get()));
                     context.set(Text("warOpponentState"), found->second.opponentState);
                     context.set("warOpponentWarFinished", found->second.warFinished);
                 });
    SetOperation("getGroupLeaderboardScore", [](OrderHost& host, Parameters& parameters,
                                                DynamicProcessorContext& context) {
        auto found = host._groupEntries.find(
            {StringParameter(parameters, "leaderboard"), StringParameter(parameters, "groupId")});
        // A group without a scripted entry leaves "entry" unset.
        if (found != host._groupEntries.end())
            context.set(Text("entry"), Obj(found->second.Get()));
    });
    SetOperation("sendInvite",
                 [](OrderHost& host, Parameters& parameters, DynamicProcessorContext& context) {
                     Invite invite{StringParameter(parameters, "playerId"),
                                   StringParameter(parameters, "invitedPlayerId"),
                                   StringParameter(parameters, "groupId")};
                     // An invitation counts once per invited player and group, whoever sends it.
                     // After p1 invites p2 to g1, p3 inviting p2 to g1 gives false, while p2 to g2
                     // gives true. An empty player or group id is never fresh.
                     bool fresh = !invite.invitedPlayerId.empty() && !invite.groupId.empty();
                     for (const Invite& earlier : host._invites)
                         fresh = fresh && !(earlier.invitedPlayerId == invite.invitedPlayerId &&
                                            earlier.groupId == invite.groupId);
                     // Accepted invitations stay with the host between runs, so a repeat in a
                     // later run is refused too.
                     if (fresh)
                         host._invites.push_back(invite);
                     // Set in either case, so the order can always read the outcome.
                     context.set("inviteSent", fresh);
                 });
}

// A class added to HostObjects.h needs a line here as well as its FERROX_DESCRIBE above.
void RegisterOrderHostClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Orders.Host";
    ferrox::RegisterClass<HostStep>(image, ns);
    ferrox::RegisterClass<HostStepsFactory>(image, ns);
    ferrox::RegisterClass<HostTarget>(image, ns);
    ferrox::RegisterClass<HostTargetsFactory>(image, ns);
    ferrox::RegisterClass<HostOperation>(image, ns);
    ferrox::RegisterClass<HostOperationsFactory>(image, ns);
    ferrox::RegisterClass<HostOperationExecutor>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
