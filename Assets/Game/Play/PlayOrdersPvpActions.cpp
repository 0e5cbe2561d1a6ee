// The PvP actions of the order facade. The team set-up actions go the plain way (sent unless
// offline, and run locally); matchmaking and the mission start only send their order and apply
// the reply themselves; the attack, the execution and the finish apply the local rules and send
// their order, which the backend alone decides. In offline emulation every backend-only PvP
// action refuses before it changes anything locally and tells the caller through the
// routing's invalid-operation error; matchmaking answers an empty list.
#include "ClientKit/Operations/EmptyOperation.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersActionSupport.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {

namespace O = ::Vorn::Tarnwick::Game::Model::Orders;
namespace Pvp = ::Vorn::Tarnwick::Game::Model::State::Pvp;
using Actions::Capture;
using Actions::Closure;
using ::Vorn::ClientKit::Orders::OrderResponse;
using ::Vorn::ClientKit::Orders::OrderResponseHandler;

// The record a matchmaking reply needs: the facade (its rules and events) and the caller's
// callback.
ferrox::Ref<OrderResponseHandler> OpponentsReply(PlayOrders* facade,
                                                 const ferrox::Ref<PvpOpponentsFound>& onResponse) {
    return OrderResponseHandler::Bind(
        Capture(ferrox::Ref<PlayOrders>(facade), onResponse),
        [](Closure* call, ferrox::Ref<OrderResponse> reply) {
            auto* self = call->Get<PlayOrders>(0);
            auto* callback = call->Get<PvpOpponentsFound>(1);
            PlayOrdersTypes::OpponentList opponents;
            if (auto found = Actions::As<O::FindPvpOpponentOrderResponse>(reply))
                opponents = found->opponents;
            if (!opponents || opponents->Count() == 0)
                Actions::RaiseMatchmakingFailed(self->_gameEvents.Get(), "NOT_FOUND");
            self->_playRules->SetPvpOpponents(opponents);
            if (callback)
                callback->Invoke(opponents);
        });
}

// The failure handler given with matchmaking: the "SERVER" report. The command keeps it and
// calls it only when it ends without a reply.
ferrox::Ref<::Vorn::ClientKit::Orders::OrderFailHandler> OpponentsFailed(PlayOrders* facade) {
    return ::Vorn::ClientKit::Orders::OrderFailHandler::Bind(
        ferrox::Ref<PlayOrders>(facade), [](PlayOrders* self) {
            Actions::RaiseMatchmakingFailed(self->_gameEvents.Get(), "SERVER");
        });
}

} // namespace

// ---- Team set-up: plain path ----

void PlayOrders::AssignAgentToPvpMission(ferrox::Ref<AgentState> agent, std::int32_t slot) {
    if (!agent)
        ferrox::Throw<System::NullReferenceException>("There is no agent to assign to the slot.");
    auto order = O::AssignAgentToSlotOrder::New();
    Actions::ArgsOf(order)->agentId = agent->passport;
    order->args->slotId = slot;
    ExecuteOrder(order);
}

void PlayOrders::EquipGearToPvpMission(ferrox::Ref<PvpMissionState>, ferrox::StringRef gearId) {
    auto order = O::AssignPvpGearOrder::New();
    Actions::ArgsOf(order)->gearId = std::move(gearId);
    ExecuteOrder(order);
}

void PlayOrders::ExchangePvpSlots(ferrox::Ref<PvpMissionState>, WardogRole role, std::int32_t slot1,
                                  std::int32_t slot2) {
    auto order = O::ExchangePvpSlotsOrder::New();
    Actions::ArgsOf(order)->role = role;
    order->args->slot1 = slot1;
    order->args->slot2 = slot2;
    ExecuteOrder(order);
}

void PlayOrders::DeployPvpAgents(ferrox::Ref<PvpMissionState>) {
    ExecuteOrder(O::DeployPvpAgentsOrder::New());
}

void PlayOrders::GainPvpEnergy(std::int32_t amount) {
    auto order = O::GainPvpEnergyOrder::New();
    Actions::ArgsOf(order)->amount = amount;
    ExecuteOrder(order);
}

void PlayOrders::RetreatFromPvpMission(ferrox::Ref<PvpMissionState> mission) {
    if (!mission)
        return;
    auto order = O::CancelPvpMissionOrder::New();
    Actions::ArgsOf(order)->defenderId = mission->opponentId;
    ExecuteOrder(order);
}

// ---- Matchmaking and the mission start: sent alone ----

ferrox::Ref<System::Object>
PlayOrders::FindPvpOpponents(std::int32_t count, ferrox::Ref<PvpOpponentsFound> onResponse) {
    auto order = O::FindPvpOpponentOrder::New();
    Actions::ArgsOf(order)->count = count;
    if (_useOfflineEmulation) {
        if (onResponse)
            onResponse->Invoke(PlayOrdersTypes::OpponentList::Element::New());
        return ferrox::Ref<System::Object>(::Vorn::ClientKit::Operations::EmptyOperation::New());
    }
    Actions::RaiseMatchmakingStarted(_gameEvents.Get());
    return SendOrder(order, OpponentsReply(this, onResponse), OpponentsFailed(this));
}

void PlayOrders::StartPvpMission(PvpType type, ferrox::Ref<PvpOpponent> opponent,
                                 ferrox::Ref<PvpOpponentState> opponentState,
                                 ferrox::Ref<PvpMissionStarted> onResponse) {
    if (!opponent || !opponentState)
        ferrox::Throw<System::NullReferenceException>(
            "There is no opponent to start a PvP mission against.");
    auto order = O::StartPvpMissionOrder::New();
    Actions::ArgsOf(order)->type = type;
    order->args->defenderId = opponent->id;
    order->args->defenderMMR = opponentState->rating;
    order->args->defenderAllianceId = opponent->alliance;
    // Offline, a started mission could only end in the attack's refusal after its local changes:
    // the start is refused at once instead.
    RefuseOffline(Actions::kPvpOfflineMessage);
    auto reply = OrderResponseHandler::Bind(
        Capture(ferrox::Ref<PlayOrders>(this), onResponse),
        [](Closure* call, ferrox::Ref<OrderResponse> response) {
            ferrox::Ref<PlayOrders> self(call->Get<PlayOrders>(0));
            ferrox::Ref<PvpMissionStarted> callback(call->Get<PvpMissionStarted>(1));
            ferrox::Ref<PvpMissionState> mission;
            if (auto started = Actions::As<O::StartPvpMissionOrderResponse>(response))
                mission = started->missionState;
            // A refused start carries no mission: nothing to attack, the caller hears of it.
            if (mission) {
                self->_playRules->GetPlayState()->pvpMission = mission;
                self->PerformPvpAttack(mission);
            }
            if (callback)
                callback->Invoke(mission);
        });
    SendOrder(order, reply, NoFail());
}

// ---- The battle: local rules, then the order to the backend ----

void PlayOrders::PerformPvpAttack(ferrox::Ref<PvpMissionState> mission) {
    if (!mission)
        ferrox::Throw<System::NullReferenceException>("There is no PvP mission to attack in.");
    auto order = O::PerformPvpAttackOrder::New();
    Actions::ArgsOf(order)->defenderId = mission->opponentId;
    RefuseOffline(Actions::kPvpOfflineMessage);
    _playRules->PerformPvpAttack(mission, order->logger.Get());
    ferrox::Ref<Pvp::StateChanges> attacker =
        mission->lastOutcome->statChanges->get_Item(WardogRole::Attacker);
    auto money = Model::Rules::ResourceMap::Element::New();
    money->set_Item(Model::Enums::Resource::Money, attacker->money);
    _playRules->ApplyResourceChanges(money, Actions::PvpSource(), Actions::PvpSink());
    _playRules->ApplyStatChanges(attacker->stats);
    _playRules->GrantPlayerXP(attacker->xp, true, Actions::PvpSource());
    ExecutePvPOrder(order, Actions::NoPvpResponse());
}

void PlayOrders::PerformPvpExecution(
    ferrox::Ref<PvpMissionState> mission,
    ferrox::Ref<PlayOrdersTypes::R::Pvp::PvpExecutionRef> executionRef) {
    if (!mission)
        ferrox::Throw<System::NullReferenceException>("There is no PvP mission to execute in.");
    if (!executionRef)
        ferrox::Throw<System::NullReferenceException>("There is no execution to perform.");
    auto order = O::PerformPvpExecutionOrder::New();
    Actions::ArgsOf(order)->defenderId = mission->opponentId;
    order->args->executionId = executionRef->id;
    ExecutePvPOrder(order, Actions::NoPvpResponse());
    _playRules->PerformPvpExecution(mission, executionRef, order->logger.Get());
}

void PlayOrders::FinishPvpMission(ferrox::Ref<PvpMissionState> mission) {
    if (!mission)
        return;
    auto order = O::FinishPvpMissionOrder::New();
    Actions::ArgsOf(order)->defenderId = mission->opponentId;
    RefuseOffline(Actions::kPvpOfflineMessage);
    _playRules->FinishPvpMission(mission, order->logger.Get());
    ExecutePvPOrder(order, Actions::NoPvpResponse());
}

} // namespace Vorn::Tarnwick::Game::Play
