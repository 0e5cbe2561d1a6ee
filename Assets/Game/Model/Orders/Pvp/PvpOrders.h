// Vorn.Tarnwick.Game.Model.Orders: the PvP orders (the battle orders are in PvpBattleOrders.h).
// FindPvpOpponentOrder asks the backend's matchmaker for real players in one rating range around
// the requester's, tops the list up with bots and stores it as the player's opponents. The team
// set-up orders (AssignAgentToSlotOrder, AssignPvpGearOrder, DeployPvpAgentsOrder) carry the
// player's choice and change nothing.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace PvpTypes {
using OpponentStates = ::Vorn::ClientKit::Reference::EntityList<State::Pvp::PvpOpponentState>;
using Opponents = State::PlayStateTypes::OpponentList;
} // namespace PvpTypes

#define VORN_FINDPVPOPPONENTORDERRESPONSE_FIELDS(F)                                                \
    F(::Vorn::Tarnwick::Game::Model::Orders::PvpTypes::Opponents, opponents, ferrox::kFieldPublic)
// The opponents now stored in the player's state.
class FindPvpOpponentOrderResponse final : public PlayerResponse {
    FERROX_CLASS(FindPvpOpponentOrderResponse, PlayerResponse)
public:
    VORN_FINDPVPOPPONENTORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    FindPvpOpponentOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<FindPvpOpponentOrderResponse> New();
};

#define VORN_FINDPVPOPPONENTORDER_ARGS(F) F(std::int32_t, count, ferrox::kFieldPublic)
class FindPvpOpponentOrder final : public PvPOrder {
    FERROX_CLASS(FindPvpOpponentOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_FINDPVPOPPONENTORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        PvpTypes::OpponentStates opponents; // null when the matchmaker delivered nothing
        ferrox::Ref<Rules::PlayRules> playRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    ferrox::Ref<Args> args;
    FindPvpOpponentOrder() = default;
    void Ctor();
    static ferrox::Ref<FindPvpOpponentOrder> New();
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    float AverageTimeInSec() override { return 2.0f; }
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }

private:
    States states;
};

#define VORN_STARTPVPMISSIONORDERRESPONSE_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState>, missionState,       \
      ferrox::kFieldPublic)
// The mission just opened.
class StartPvpMissionOrderResponse final : public PlayerResponse {
    FERROX_CLASS(StartPvpMissionOrderResponse, PlayerResponse)
public:
    VORN_STARTPVPMISSIONORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    StartPvpMissionOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<StartPvpMissionOrderResponse> New();
};

// Opens a solo or social PvP mission against one opponent. A real defender's state is loaded
// by the backend; a bot ("##robot_" in its id) is built from the requester's stored opponent,
// with rules that read the requester's clock.
#define VORN_STARTPVPMISSIONORDER_ARGS(F)                                                          \
    F(::Vorn::Tarnwick::Game::Model::State::Pvp::PvpType, type, ferrox::kFieldPublic)              \
    F(ferrox::StringRef, defenderId, ferrox::kFieldPublic)                                         \
    F(std::int64_t, defenderMMR, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, defenderAllianceId, ferrox::kFieldPublic)
class StartPvpMissionOrder final : public PvPOrder {
    FERROX_CLASS(StartPvpMissionOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_STARTPVPMISSIONORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        ferrox::Ref<Rules::PlayRules> attackerRules;
        ferrox::Ref<Rules::PlayRules> defenderRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        ferrox::StringRef attackerId;
        ferrox::StringRef attackerAlliance;
        std::int32_t attackerAllyCount = 0;
        std::int32_t defenderAllyCount = 0;
    };
    ferrox::Ref<Args> args;
    StartPvpMissionOrder() = default;
    void Ctor();
    static ferrox::Ref<StartPvpMissionOrder> New();
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }
    // Whether the player id is a bot's.
    static bool IsBot(const ferrox::StringRef& playerId);

private:
    std::int64_t KnownDefenderRating(State::Pvp::PvpOpponent* offered) const;

    States states;
};

// The three team set-up orders: the requester step, the response target, no effect.
class PvpSetupOrder : public PvPOrder {
    FERROX_CLASS(PvpSetupOrder, PvPOrder)
public:
    PvpSetupOrder() = default;
    void Ctor() { PvPOrder::Ctor(); }
    void Execute() override {}
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    ferrox::Ref<Rules::PlayRules> GetRules() const { return states.rules; }
    ClientKit::Reference::IReference* GetReference() const { return states.reference; }

protected:
    struct States {
        ferrox::Ref<Rules::PlayRules> rules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    States states;
};

#define VORN_ASSIGNAGENTTOSLOTORDER_ARGS(F)                                                        \
    F(std::int32_t, agentId, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, slotId, ferrox::kFieldPublic)
#define VORN_ASSIGNPVPGEARORDER_ARGS(F) F(ferrox::StringRef, gearId, ferrox::kFieldPublic)

#define VORN_PVP_SETUP_ORDER(Name_, ArgsFields_)                                                   \
    class Name_ final : public PvpSetupOrder {                                                     \
        FERROX_CLASS(Name_, PvpSetupOrder)                                                         \
    public:                                                                                        \
        class Args final : public System::Object {                                                 \
            FERROX_CLASS(Args, System::Object)                                                     \
        public:                                                                                    \
            ArgsFields_(FERROX_DECLARE_FIELD) Args() = default;                                    \
        };                                                                                         \
        ferrox::Ref<Args> args;                                                                    \
        Name_() = default;                                                                         \
        void Ctor();                                                                               \
        static ferrox::Ref<Name_> New();                                                           \
        bool Validate() override;                                                                  \
    };
VORN_PVP_SETUP_ORDER(AssignAgentToSlotOrder, VORN_ASSIGNAGENTTOSLOTORDER_ARGS)
VORN_PVP_SETUP_ORDER(AssignPvpGearOrder, VORN_ASSIGNPVPGEARORDER_ARGS)

class DeployPvpAgentsOrder final : public PvpSetupOrder {
    FERROX_CLASS(DeployPvpAgentsOrder, PvpSetupOrder)
public:
    DeployPvpAgentsOrder() = default;
    void Ctor() { PvpSetupOrder::Ctor(); }
    static ferrox::Ref<DeployPvpAgentsOrder> New();
    // Refuses (InvalidArgs) without a running mission, and an active team with no agent, an
    // agent not owned or one agent in two slots.
    bool Validate() override;
};

// Whether the requester's active team is one the backend may take into a running mission: a
// mission open, the team's agents owned, each once, at least one. The deployment checks it, and
// so does every attack: deploying changes no state, so an attack is fought only with a team
// that could have been deployed.
bool IsPvpTeamDeployable(Rules::PlayRules& rules);

// Registers every PvP order, the battle orders (PvpBattleOrders.h) among them.
void RegisterPvpOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
