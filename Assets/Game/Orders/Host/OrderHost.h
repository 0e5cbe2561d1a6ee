// An in-process order host for tests: it runs an order the way the game server does, over
// scripted player and alliance states and the shared store double.
//
//   1. the order builds its pipeline with the host's steps factory; each step runs, in
//      registration order, through the processor registered for its manifest (requester,
//      player, alliance, own alliance with soft lock and ally are built in), which fills a
//      processor context from the step's parameters and the scripted states; the step's
//      context action then reads it;
//   2. Validate; the result's `validationPassed` is set to its answer before anything else;
//   3. after a passing validation, the host entry Execute (executor, factory): operations run
//      at once, to their end ("dynamicGet", "dynamicSet", "dynamicIncrement",
//      "dynamicDecrement" on the store, increments atomic; "findOpponent",
//      "getGroupLeaderboardScore" and "sendInvite" from scripted data);
//   4. onRegisterTargets; each target's parameter action runs and the target is recorded
//      (manifest, server type, parameters) in registration order.
//
// Later orders add processors (SetProcessor) and operations (SetOperation) for what they need.
// One host serves one thread; hosts on several threads may share one store.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "MemoryDynamicsStore.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn::ClientKit::Reference {
class IReference;
}

namespace Vorn::Tarnwick::Game::Orders::Host {

using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using PlayRules = Model::Rules::PlayRules;
using AllianceRules = Model::Alliances::Rules::AllianceRules;
using HistoryList = Plexa::Collections::Generic::LinqList<
    ferrox::Ref<Model::Alliances::State::AllianceOperationEntry>>;

// A target the order registered, with the parameters its action put.
struct RecordedTarget {
    std::string manifest; // the manifest class's simple name
    std::string type;     // its server type name
    ferrox::Ref<Parameters> parameters;
};

// A host operation that ran (other than the four store operations).
struct RecordedOperation {
    std::string id;
    ferrox::Ref<Parameters> parameters;
};

// What one run of an order did.
struct HostRun {
    ferrox::Ref<ClientKit::Orders::OrderResponse> response;
    bool validated = false;
    std::vector<std::string> steps; // manifests of the steps run, in order
    std::vector<RecordedTarget> targets;
};

// One scripted alliance: its rules over its state and what its state step reports besides.
struct ScriptedAlliance {
    ferrox::Ref<AllianceRules> rules;
    std::int32_t groupSize = 0;
    ferrox::StringRef ownerNickname;
    ferrox::Ref<HistoryList> history;
    // Another order holds the soft lock: a step asking for it gets softLocked = false.
    bool lockHeldElsewhere = false;
};

// The answer of "findOpponent" for one alliance.
struct ScriptedOpponent {
    ferrox::StringRef opponentId;
    ferrox::Ref<System::Object> opponentState; // an AllianceState
    bool warFinished = false;
};

class OrderHost {
public:
    // Fills a processor context from the step's parameters.
    using Processor = std::function<void(OrderHost&, Parameters&, DynamicProcessorContext&)>;
    // Runs a host operation: parameters in, results into the context.
    using Operation = std::function<void(OrderHost&, Parameters&, DynamicProcessorContext&)>;

    // The store must outlive the host.
    explicit OrderHost(Model::State::Testing::MemoryDynamicsStore* store);
    ~OrderHost();
    OrderHost(const OrderHost&) = delete;
    OrderHost& operator=(const OrderHost&) = delete;

    // ---- Scripted data ----
    void SetReference(ClientKit::Reference::IReference* reference);
    ClientKit::Reference::IReference* Reference() const { return _reference; }
    // The player who sent the order (also a loadable player).
    void SetRequester(const std::string& playerId, ferrox::Ref<PlayRules> rules);
    void AddPlayer(const std::string& playerId, ferrox::Ref<PlayRules> rules);
    ScriptedAlliance& AddAlliance(const std::string& groupId, ferrox::Ref<AllianceRules> rules);
    void ScriptOpponent(const std::string& allianceId, ScriptedOpponent opponent);
    void
    ScriptGroupLeaderboardEntry(const std::string& leaderboard, const std::string& groupId,
                                ferrox::Ref<ClientKit::Leaderboards::GroupLeaderboardEntry> entry);

    // ---- Extension ----
    void SetProcessor(const ferrox::Class* manifest, Processor processor);
    void SetOperation(const std::string& id, Operation operation);

    // ---- Running ----
    HostRun Run(const ferrox::Ref<ClientKit::Orders::Order>& order);

    // ---- What happened ----
    const std::string& RequesterId() const { return _requesterId; }
    ferrox::Ref<PlayRules> Player(const std::string& playerId) const;
    ScriptedAlliance* Alliance(const std::string& groupId);
    const std::vector<RecordedOperation>& Operations() const { return _operations; }
    // Invites recorded by "sendInvite": (inviter, invited player, group).
    struct Invite {
        std::string playerId, invitedPlayerId, groupId;
    };
    const std::vector<Invite>& Invites() const { return _invites; }
    // Records an invite as "sendInvite" does; false when the player already holds one of that
    // group (or a name is empty).
    bool RecordInvite(const Invite& invite);
    // Drops every invite the player holds (his invites list cleared).
    void ForgetInvites(const std::string& invitedPlayerId);
    Model::State::Testing::MemoryDynamicsStore& Store() { return *_store; }

    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> StepsFactory() const;
    ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> TargetsFactory() const;
    ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> Executor() const;
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> OperationsFactory() const;

    // Called by the host's steps and operations.
    void RunStep(const ferrox::Class* manifest,
                 const ferrox::Ref<ClientKit::Orders::ParametersCallback>& args,
                 const ferrox::Ref<ClientKit::Orders::ContextCallback>& callback);
    void RunOperation(const std::string& id,
                      const ferrox::Ref<ClientKit::Orders::ParametersCallback>& args,
                      const ferrox::Ref<ClientKit::Orders::ContextCallback>& callback);
    bool HasProcessor(const ferrox::Class* manifest) const;

private:
    void InstallBuiltIns();

    Model::State::Testing::MemoryDynamicsStore* _store;
    ClientKit::Reference::IReference* _reference = nullptr;
    ferrox::ObjectRef _referenceObject;
    std::string _requesterId;
    std::map<std::string, ferrox::Ref<PlayRules>> _players;
    std::map<std::string, ScriptedAlliance> _alliances;
    std::map<std::string, ScriptedOpponent> _opponents;
    std::map<std::pair<std::string, std::string>,
             ferrox::Ref<ClientKit::Leaderboards::GroupLeaderboardEntry>>
        _groupEntries;
    std::map<const ferrox::Class*, Processor> _processors;
    std::map<std::string, Operation> _operationsById;
    std::vector<RecordedOperation> _operations;
    std::vector<Invite> _invites;
    std::vector<std::string> _heldLocks; // soft locks taken by the running order
    std::vector<std::string>* _currentSteps = nullptr;
    ferrox::ObjectRef _stepsFactory, _targetsFactory, _executor, _operationsFactory;
};

void RegisterOrderHostClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Orders::Host
