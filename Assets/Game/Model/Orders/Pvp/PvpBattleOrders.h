// Vorn.Tarnwick.Game.Model.Orders: the orders that carry a PvP mission from its first attack to
// its end. PerformPvpAttackOrder plays one attack and moves money, stats and experience between
// attacker and defender; PerformPvpExecutionOrder plays an execution move; FinishPvpMissionOrder
// closes the mission (leaderboard scores, the defender's report mail and push);
// CancelPvpMissionOrder closes it by retreat with the same report mail.
//
// Only an available defender is changed, patched, mailed or pushed: its state was loaded (never
// for a "##robot_" id), the id the order was sent with is the mission's opponent, and its
// tutorial lets resources be stolen. When the attacker's PvP energy is below 1 the rules play
// nothing and write no new outcome: the attack and execution orders then apply nothing and
// return no patches, so an earlier outcome is never applied twice.
#pragma once

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/State/MissionRecords.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

// ---- PerformPvpAttackOrder ----

class PerformPvpAttackOrderResponse final : public PvPResponse {
    FERROX_CLASS(PerformPvpAttackOrderResponse, PvPResponse)
public:
    PerformPvpAttackOrderResponse() = default;
    void Ctor() { PvPResponse::Ctor(); }
    static ferrox::Ref<PerformPvpAttackOrderResponse> New();
};

#define VORN_PERFORMPVPATTACKORDER_ARGS(F)                                                         \
    F(ferrox::StringRef, defenderId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, groupId, ferrox::kFieldPublic)
class PerformPvpAttackOrder final : public PvPOrder {
    FERROX_CLASS(PerformPvpAttackOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_PERFORMPVPATTACKORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        ferrox::Ref<Rules::PlayRules> attackerRules;
        ferrox::Ref<Rules::PlayRules> defenderRules; // null for a bot
        ferrox::Ref<Model::Alliances::Rules::AllianceRules> requesterAllianceRules;
        ferrox::StringRef allianceId;
        std::int32_t donationFunds = 0;
        ferrox::StringRef attackerId;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    ferrox::Ref<Args> args;
    PerformPvpAttackOrder() = default;
    void Ctor();
    static ferrox::Ref<PerformPvpAttackOrder> New();
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }
    // The requester's alliance and the funds it contributed, for the funds-contribution
    // leaderboard targets; the order's own steps never fill them, a host step may.
    void SetRequesterAlliance(ferrox::Ref<Model::Alliances::Rules::AllianceRules> rules,
                              ferrox::StringRef allianceId, std::int32_t donationFunds);

private:
    States states;
};

// ---- PerformPvpExecutionOrder ----

class PerformPvpExecutionOrderResponse final : public PvPResponse {
    FERROX_CLASS(PerformPvpExecutionOrderResponse, PvPResponse)
public:
    PerformPvpExecutionOrderResponse() = default;
    void Ctor() { PvPResponse::Ctor(); }
    static ferrox::Ref<PerformPvpExecutionOrderResponse> New();
};

#define VORN_PERFORMPVPEXECUTIONORDER_ARGS(F)                                                      \
    F(ferrox::StringRef, defenderId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, executionId, ferrox::kFieldPublic)
class PerformPvpExecutionOrder final : public PvPOrder {
    FERROX_CLASS(PerformPvpExecutionOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_PERFORMPVPEXECUTIONORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        ferrox::Ref<Rules::PlayRules> attackerRules;
        ferrox::Ref<Rules::PlayRules> defenderRules;
    };
    ferrox::Ref<Args> args;
    PerformPvpExecutionOrder() = default;
    void Ctor();
    static ferrox::Ref<PerformPvpExecutionOrder> New();
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }

private:
    States states;
};

// ---- FinishPvpMissionOrder ----

class FinishPvpMissionOrderResponse final : public PvPResponse {
    FERROX_CLASS(FinishPvpMissionOrderResponse, PvPResponse)
public:
    FinishPvpMissionOrderResponse() = default;
    void Ctor() { PvPResponse::Ctor(); }
    static ferrox::Ref<FinishPvpMissionOrderResponse> New();
};

#define VORN_FINISHPVPMISSIONORDER_ARGS(F) F(ferrox::StringRef, defenderId, ferrox::kFieldPublic)
class FinishPvpMissionOrder final : public PvPOrder {
    FERROX_CLASS(FinishPvpMissionOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_FINISHPVPMISSIONORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        ferrox::StringRef attackerId;
        ferrox::Ref<Rules::PlayRules> attackerRules;
        ferrox::Ref<Rules::PlayRules> defenderRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        ferrox::Ref<Mailing::PvPReportMail> mailDefender;
    };
    ferrox::Ref<Args> args;
    FinishPvpMissionOrder() = default;
    void Ctor();
    static ferrox::Ref<FinishPvpMissionOrder> New();
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }

private:
    bool DefenderAvailable() const;
    States states;
    ferrox::StringRef _missionOpponentId; // remembered before the mission is cleared
};

// ---- CancelPvpMissionOrder ----

#define VORN_CANCELPVPMISSIONORDER_ARGS(F) F(ferrox::StringRef, defenderId, ferrox::kFieldPublic)
class CancelPvpMissionOrder final : public DirectiveOrder {
    FERROX_CLASS(CancelPvpMissionOrder, DirectiveOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_CANCELPVPMISSIONORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    // What the order's own steps hand it besides the directive order's states.
    struct Info {
        ferrox::StringRef attackerId;
        ferrox::Ref<Rules::PlayRules> attackerRules;
        ferrox::Ref<Rules::PlayRules> defenderRules;
        ferrox::Ref<Mailing::PvPReportMail> mailDefender;
    };
    ferrox::Ref<Args> args;
    CancelPvpMissionOrder() = default;
    void Ctor();
    static ferrox::Ref<CancelPvpMissionOrder> New();
    bool Validate() override;
    void Execute() override;
    using DirectiveOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const Info& GetInfo() const { return _info; }

private:
    bool DefenderAvailable() const;
    Info _info;
    ferrox::StringRef _sentDefenderId;    // args.defenderId as sent
    ferrox::StringRef _missionOpponentId; // remembered before the mission is cleared
};

void RegisterPvpBattleOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
