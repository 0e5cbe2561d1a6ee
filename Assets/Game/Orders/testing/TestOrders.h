// Orders the order tests run: a directive order with arguments, a player order without any, a
// PvP order, an order whose pipeline names a step of the server only, and a host probe that uses
// steps, validation, shared counters and targets.
#pragma once

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Tests {

using Model::Orders::DirectiveOrder;
using Model::Orders::PlayerOrder;
using Model::Orders::PvPOrder;

#define VORN_PROBEARGS_FIELDS(F)                                                                   \
    F(std::int32_t, agentPassport, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, note, ferrox::kFieldPublic)

class ProbeArgs final : public System::Object {
    FERROX_CLASS(ProbeArgs, System::Object)
public:
    VORN_PROBEARGS_FIELDS(FERROX_DECLARE_FIELD)
    ProbeArgs() = default;
};

#define VORN_PROBEDIRECTIVEORDER_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::Tests::ProbeArgs>, args, ferrox::kFieldPublic)

// A directive order that gives the player `agentPassport` money before the base Execute.
class ProbeDirectiveOrder final : public DirectiveOrder {
    FERROX_CLASS(ProbeDirectiveOrder, DirectiveOrder)
public:
    VORN_PROBEDIRECTIVEORDER_FIELDS(FERROX_DECLARE_FIELD)
    ProbeDirectiveOrder() = default;
    void Ctor();
    static ferrox::Ref<ProbeDirectiveOrder> New(std::int32_t agentPassport, const char* note);
    void Execute() override;
    using DirectiveOrder::Execute;
    const States& Seen() const { return states; }
};

// A player order without arguments that records what it saw.
class ProbePlayerOrder final : public PlayerOrder {
    FERROX_CLASS(ProbePlayerOrder, PlayerOrder)
public:
    ProbePlayerOrder() = default;
    static ferrox::Ref<ProbePlayerOrder> New(std::vector<const ferrox::Class*> manifests = {});
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    void Execute() override;
    using PlayerOrder::Execute;
    const States& Seen() const { return states; }
    // Empty: the player order's own pipeline; else one step per manifest (no context read for
    // the others than the requester's).
    std::vector<const ferrox::Class*> manifests;
    bool useOwnPipeline = true;
    bool executed = false;
    bool playerSeenAtExecute = false;
};

class ProbePvPOrder final : public PvPOrder {
    FERROX_CLASS(ProbePvPOrder, PvPOrder)
public:
    ProbePvPOrder() = default;
    void onRegisterTargets(ferrox::Ref<System::Object>,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory>) override {}
    void onBuildPipeline(ferrox::Ref<System::Object>,
                         ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>) override {}
};

#define VORN_HOSTPROBEARGS_FIELDS(F)                                                               \
    F(ferrox::StringRef, targetPlayerId, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(bool, refuse, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, hits, ferrox::kFieldPublic)

class HostProbeArgs final : public System::Object {
    FERROX_CLASS(HostProbeArgs, System::Object)
public:
    VORN_HOSTPROBEARGS_FIELDS(FERROX_DECLARE_FIELD)
    HostProbeArgs() = default;
};

#define VORN_HOSTPROBEORDER_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::Tests::HostProbeArgs>, args, ferrox::kFieldPublic)

// On the host: requester, target player and own alliance (soft lock) steps; refuses with
// InvalidArgs when asked; the host entry reads three counters in one batch, writes three in one
// batch and adds `hits` to "bastion_hp" one increment at a time; targets: the response, a
// notification to the target player and, after a passing validation only, a broadcast join.
class HostProbeOrder final : public PlayerOrder {
    FERROX_CLASS(HostProbeOrder, PlayerOrder)
public:
    VORN_HOSTPROBEORDER_FIELDS(FERROX_DECLARE_FIELD)
    HostProbeOrder() = default;
    static ferrox::Ref<HostProbeOrder> New(const char* targetPlayerId, const char* allianceId);
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    bool Validate() override;
    void Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) override;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;

    const States& Seen() const { return states; }
    ferrox::Ref<Model::Rules::PlayRules> targetRules;
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> allianceRules;
    bool softLocked = false;
    bool passedAtExecute = false;
    std::vector<std::string> readBack; // "key=value" of the batched read
    std::int32_t lastIncrement = 0;
};

// A signed-in backend port: only its player id is read.
class TestPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(TestPort, System::Object)
public:
    TestPort() = default;
    ferrox::StringRef playerId;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(playerId, playerId);
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

} // namespace Vorn::Tarnwick::Game::Orders::Tests
