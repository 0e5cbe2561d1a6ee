// The order facade's plain actions: each builds its order, fills the Args from the arguments
// and routes it (the directive routing unless said otherwise); the nickname command, the pending
// pushes and the bundles on sale.
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/StateDates.h"
#include "Vornon/Facade/Vornon.h"
#include "Vornon/Protocol/Protection.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <span>
#include <string>

namespace Vorn::Tarnwick::Game::Play {

namespace Orders = ::Vorn::Tarnwick::Game::Model::Orders;
namespace Inf = ::Vorn::Tarnwick::Game::Model::Orders::Infusions;

// A new order of class O with its Args made, routed through the directive routing after `fill`
// has set the Args.
#define VORN_DIRECTIVE_ACTION(O, fill)                                                             \
    do {                                                                                           \
        ferrox::Ref<O> order = O::New();                                                           \
        auto& args = *order->args;                                                                 \
        fill;                                                                                      \
        (void)args;                                                                                \
        ExecuteDirectiveOrder(ferrox::Ref<Orders::DirectiveOrder>(order.Get()));                   \
    } while (false)

// The macro dereferences order->args before the fill runs, so it suits only order classes whose
// New() already makes the Args. The fill is a single macro argument: braces don't protect commas,
// so a comma outside parentheses would split it. Fields are therefore set in statements separated
// by semicolons.
void PlayOrders::ChangeMotto(ferrox::StringRef newMotto) {
    VORN_DIRECTIVE_ACTION(Orders::ChangeMottoOrder, args.motto = std::move(newMotto));
}

void PlayOrders::PurchaseAgent(ferrox::StringRef agentRefId) {
    VORN_DIRECTIVE_ACTION(Orders::PurchaseAgentOrder, args.agentRefId = std::move(agentRefId));
}

void PlayOrders::SpeedupDurable(std::int32_t durablePassport) {
    VORN_DIRECTIVE_ACTION(Orders::SpeedupDurableOrder, args.passport = durablePassport);
}

// The count and the free flag reach the order exactly as the caller gave them, and the outcome
// isn't returned.
void PlayOrders::BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) {
    VORN_DIRECTIVE_ACTION(Orders::BuyStoreItemOrder, {
        args.itemId = std::move(itemId);
        args.itemCount = count;
        args.canUseFree = canUseFree;
    });
}

void PlayOrders::UseStoreItem(ferrox::StringRef itemId) {
    VORN_DIRECTIVE_ACTION(Orders::UseStoreItemOrder, args.itemId = std::move(itemId));
}

void PlayOrders::PurchaseGearOrder(PlayOrdersTypes::GearMap gearsDict, bool instant) {
    VORN_DIRECTIVE_ACTION(Orders::PurchaseGearOrder, {
        args.gears = std::move(gearsDict);
        args.isInstant = instant;
    });
}

void PlayOrders::CraftItemOrder(ferrox::Ref<PlayOrdersTypes::R::Items::ItemRef> itemRef,
                                bool instant) {
    VORN_DIRECTIVE_ACTION(Orders::CraftItemOrder, {
        args.item = std::move(itemRef);
        args.isInstant = instant;
    });
}

// The sink record travels inside the order's Args, so the caller chooses how the spending is
// reported.
void PlayOrders::PurchaseResourcesForHCOrder(PlayOrdersTypes::ResourceMap requiredResources,
                                             ferrox::Ref<AnalyticSinkInfo> sinkInfo) {
    VORN_DIRECTIVE_ACTION(Orders::PurchaseResourcesForHCOrder, {
        args.requiredResources = std::move(requiredResources);
        args.sinkInfo = std::move(sinkInfo);
    });
}

void PlayOrders::ClaimObjectiveReward(ferrox::StringRef objectiveId) {
    VORN_DIRECTIVE_ACTION(Orders::ClaimObjectiveRewardOrder,
                          args.objectiveId = std::move(objectiveId));
}

void PlayOrders::SpendAttributePoints(PlayOrdersTypes::StatMap spent) {
    VORN_DIRECTIVE_ACTION(Orders::SpendAttributePointsOrder, args.spent = std::move(spent));
}

void PlayOrders::PurchaseHeal(std::int32_t cost) {
    VORN_DIRECTIVE_ACTION(Orders::PurchaseHealOrder, args.cost = cost);
}

void PlayOrders::SetFaction(ferrox::Ref<PlayOrdersTypes::R::Factions::FactionRef> faction,
                            bool grantAgent) {
    VORN_DIRECTIVE_ACTION(Orders::SetFactionOrder, {
        args.faction = std::move(faction);
        args.grantAgent = grantAgent;
    });
}

void PlayOrders::SetTeamPresetActive(std::int32_t presetIndx) {
    VORN_DIRECTIVE_ACTION(Orders::SetTeamPresetActiveOrder, args.presetIndx = presetIndx);
}

// The preset and the slot are indexes, while the agent is named by its passport. All three are
// plain int32 values, so the compiler won't notice swapped arguments.
void PlayOrders::SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                                   std::int32_t agentPassport) {
    VORN_DIRECTIVE_ACTION(Orders::SetTeamPresetSlotOrder, {
        args.presetIndx = presetIndx;
        args.slotIndx = slotIndx;
        args.agentPassport = agentPassport;
    });
}

void PlayOrders::PurchaseAgentHeal(std::int32_t agentPassport) {
    VORN_DIRECTIVE_ACTION(Orders::PurchaseAgentHealOrder, args.passport = agentPassport);
}

// The agent's passport travels under the name agentId here, whereas PurchaseAgentHeal puts the
// same number in passport. With agentPassport 7 the order carries agentId 7.
void PlayOrders::TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) {
    VORN_DIRECTIVE_ACTION(Orders::TrainAgentOrder, {
        args.agentId = agentPassport;
        args.initialTrainingLevel = initialTrainingLevel;
    });
}

// Three agents go into one order: the one that evolves and the two used for it. As in TrainAgent,
// the Id fields hold the numbers passed in by the caller.
void PlayOrders::EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                             std::int32_t agentUsed1, std::int32_t agentUsed2) {
    VORN_DIRECTIVE_ACTION(Orders::EvolveAgentOrder, {
        args.agentId = agentPassport;
        args.initialTrainingLevel = initialTrainingLevel;
        args.agentUsed1Id = agentUsed1;
        args.agentUsed2Id = agentUsed2;
    });
}

void PlayOrders::UpgradeFacility(
    ferrox::Ref<PlayOrdersTypes::R::Facilities::FacilityUpgradeRef> facility, bool instant) {
    VORN_DIRECTIVE_ACTION(Orders::UpgradeFacilityOrder, {
        args.upgrade = std::move(facility);
        args.isInstant = instant;
    });
}

// With no Args to fill, the order skips the macro, which would dereference args. The same goes for
// the other orders that are built and routed in one expression.
void PlayOrders::CollectFacilityIncome() {
    ExecuteDirectiveOrder(
        ferrox::Ref<Orders::DirectiveOrder>(Orders::CollectFacilityIncomeOrder::New().Get()));
}

void PlayOrders::CreatePersonalInfusion(
    ferrox::Ref<PlayOrdersTypes::R::Infusions::InfusionRef> infusionRef,
    ferrox::StringRef playerId) {
    // The creation time comes from the rules' clock rather than from the system clock directly, so
    // it follows whatever time the rules work with. It is expressed in milliseconds.
    const std::int64_t creationTimeMS =
        Model::State::Dates::TotalMilliseconds(_playRules->DateTimeUtcNow());
    // This order is allocated and constructed in two steps. Ctor must run before the lines below,
    // because they dereference args without a check.
    ferrox::Ref<Inf::CreateInfusionOrder> order = ferrox::New<Inf::CreateInfusionOrder>();
    order->Ctor();
    order->args->infusion = std::move(infusionRef);
    order->args->playerId = std::move(playerId);
    order->args->creationTimeMS = creationTimeMS;
    ExecuteDirectiveOrder(ferrox::Ref<Orders::DirectiveOrder>(order.Get()));
}

// The infusion state is handed to the order's New instead of being set on its Args afterwards.
void PlayOrders::RewardActiveInfusion(ferrox::Ref<InfusionState> infusionState) {
    ExecuteDirectiveOrder(ferrox::Ref<Orders::DirectiveOrder>(
        Inf::RewardInfusionOrder::New(std::move(infusionState)).Get()));
}

void PlayOrders::ClearActiveInfusions() {
    ExecuteDirectiveOrder(
        ferrox::Ref<Orders::DirectiveOrder>(Inf::ClearActiveInfusionsOrder::New().Get()));
}

void PlayOrders::StartPveMission(ferrox::Ref<PlayOrdersTypes::R::Pve::PveMissionRef> missionRef,
                                 ferrox::Ref<AgentState> agent) {
    // A missing reference or agent fails here, before anything is sent.
    ferrox::StringRef missionId = missionRef->id;
    // The order gets only the agent's passport number, not the AgentState, so later changes to
    // that object don't reach it.
    const std::int32_t agentId = agent->passport;
    VORN_DIRECTIVE_ACTION(Orders::StartPveMissionOrder, {
        args.missionId = std::move(missionId);
        args.agentId = agentId;
    });
}

void PlayOrders::MakePveChoice(ferrox::Ref<PveMissionState> mission, ferrox::StringRef choice) {
    // The id is read through two references before the macro creates the order, so a mission
    // without its reference fails while there is still nothing to route. PerformPveTap and
    // ResumePveMission keep the same order of steps.
    ferrox::StringRef missionId = mission->missionRef->id;
    VORN_DIRECTIVE_ACTION(Orders::MakePveChoiceOrder, {
        args.missionId = std::move(missionId);
        args.choice = std::move(choice);
    });
}

void PlayOrders::PerformPveTap(ferrox::Ref<PveMissionState> mission) {
    ferrox::StringRef missionId = mission->missionRef->id;
    VORN_DIRECTIVE_ACTION(Orders::PerformPveTapOrder, args.missionId = std::move(missionId));
}

void PlayOrders::ResumePveMission(ferrox::Ref<PveMissionState> mission) {
    ferrox::StringRef missionId = mission->missionRef->id;
    VORN_DIRECTIVE_ACTION(Orders::ResumePveMissionOrder, args.missionId = std::move(missionId));
}

// Here the order takes the reference object itself, unlike the mission actions, which send only an
// id string.
void PlayOrders::SetActivePlayerClass(
    ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassRef> playerClassRef) {
    VORN_DIRECTIVE_ACTION(Model::PlayerClasses::SetActivePlayerClassOrder,
                          args.playerClassRef = std::move(playerClassRef));
}

void PlayOrders::UpgradePlayerClassAbility(
    ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef> abilityRef,
    bool isInstant) {
    VORN_DIRECTIVE_ACTION(Orders::UpgradePlayerClassAbilityOrder, {
        args.abilityRef = std::move(abilityRef);
        args.isInstant = isInstant;
    });
}

void PlayOrders::SetNextTutorialStep(TutorialStep step) {
    VORN_DIRECTIVE_ACTION(Orders::SetNextTutorialStepOrder, args.step = step);
}

void PlayOrders::ClaimGrantedSeasonsRewards() {
    ExecuteDirectiveOrder(
        ferrox::Ref<Orders::DirectiveOrder>(Orders::ClaimSeasonsRewardsOrder::New().Get()));
}

// This one goes through ExecuteOrder as a plain Order, not through the directive routing, which is
// why it doesn't use the macro. GetBundlesOnSale calls it for bundles whose offer timer isn't
// saved yet.
void PlayOrders::SaveOfferTime(ferrox::Ref<PlayOrdersTypes::R::Items::StoreItemRef> itemRef) {
    ferrox::Ref<Orders::SaveOfferStartTimeOrder> order = Orders::SaveOfferStartTimeOrder::New();
    order->args->item = std::move(itemRef);
    ExecuteOrder(ferrox::Ref<Order>(order.Get()));
}

#undef VORN_DIRECTIVE_ACTION

// ---- the nickname ----

// The caller's nickname and callback, until the server answers.
#define VORN_NICKNAMECALL_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::PlayOrders>, owner, ferrox::kFieldPublic)          \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::NicknameChanged>, onResponse,                      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Action<>>, onFailure, ferrox::kFieldPublic)                              \
    F(bool, ended, ferrox::kFieldPublic)
// The reply and failure handlers are bound to the same instance, so an ended flag set by one is
// seen by the other. It also holds the facade reference that the reply handler needs for the local
// change.
class NicknameCall final : public System::Object {
    FERROX_CLASS(NicknameCall, System::Object)
public:
    // The field list is expanded twice, here as declarations and below as runtime records, so a
    // field added to the list lands in both places.
    VORN_NICKNAMECALL_FIELDS(FERROX_DECLARE_FIELD)
    NicknameCall() = default;
};
FERROX_DESCRIBE(NicknameCall) {
    VORN_NICKNAMECALL_FIELDS(FERROX_RECORD_FIELD)
}

void PlayOrders::ChangeNickname(ferrox::StringRef nickname,
                                ferrox::Ref<NicknameChanged> onResponse) {
    // With no failure callback, an unanswered command ends without telling the caller.
    ChangeNicknameOrFail(std::move(nickname), std::move(onResponse), nullptr);
}

void PlayOrders::ChangeNicknameOrFail(ferrox::StringRef nickname,
                                      ferrox::Ref<NicknameChanged> onResponse,
                                      ferrox::Ref<System::Action<>> onFailure) {
    using Command = Commands::ChangeNickname;
    // The text is copied out before nickname is moved into the call object below; reading it after
    // the move would lose the name. The string must also stay alive while the span over its bytes
    // is encoded.
    const std::string text = ferrox::ToUtf8(nickname.Get());
    auto parameters = ferrox::New<Command::Parameters>();
    // The server receives the name as Base64 of its UTF-8 bytes, while the call object keeps the
    // readable form for the local update. For example, "Bob" is the bytes 42 6F 62 and is sent as
    // "Qm9i".
    parameters->nickname =
        ferrox::NewString(::Vorn::Vornon::Base64Encode(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    ferrox::Ref<NicknameCall> call = ferrox::New<NicknameCall>();
    call->owner = ferrox::Ref<PlayOrders>(this);
    call->nickname = std::move(nickname);
    call->onResponse = std::move(onResponse);
    call->onFailure = std::move(onFailure);
    auto onReply = Command::ResponseHandler::Bind(
        call, [](NicknameCall* c, ferrox::Ref<Command::Response> response) {
            // Set before any callback runs, so a failure signalled after the reply finds the call
            // finished and does nothing.
            c->ended = true;
            // The local name changes only on an OK result. A null response or another result code
            // skips this block but still reaches onResponse below.
            if (response && response->result == Commands::ChangeNicknameResponseCode::OK) {
                // The backend's copy of the name is updated only when an instance and its player
                // info exist. The rules are updated either way, so the game state doesn't depend
                // on the backend being up.
                if (::Vorn::Vornon::Vornon* backend = ::Vorn::Vornon::Vornon::Instance();
                    backend && backend->playerInfo)
                    backend->playerInfo->nickName = c->nickname;
                c->owner->_playRules->ChangeNickname(c->nickname);
            }
            // The caller gets the response whatever its result, possibly null, so it has to look
            // at the result code itself. On success the new name is already in the rules by then.
            if (c->onResponse)
                c->onResponse->Invoke(response);
        });
    // An unanswered command tells the caller once (so a screen it blocked is released).
    auto onFail = Commands::GameServerFail::Bind(call, [](NicknameCall* c) {
        // True after a reply or an earlier failure; in both cases the caller has already had its
        // answer.
        if (c->ended)
            return;
        // Marked before the callback is invoked, so a second failure signal, even one raised from
        // inside the callback, can't report again.
        c->ended = true;
        // The callback is null when the call came through ChangeNickname, and the failure then
        // only marks the call as ended.
        if (ferrox::Ref<System::Action<>> failed = c->onFailure)
            failed->Invoke();
    });
    // The cast gives null both for an unset factory and for one that lacks the interface, so a
    // single check covers the two. The throw comes before anything is queued, and neither callback
    // runs.
    auto* factories = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
    if (!factories)
        ferrox::Throw<System::NullReferenceException>("The order facade has no command factory");
    // The factory for this command type is looked up by type, then invoked with the parameters and
    // both handlers, so the command carries everything it needs to finish on its own.
    ferrox::Ref<Command> command =
        factories->Create<Command::Factory>()->Invoke(parameters, onReply, onFail);
    // Queuing the command returns at once as far as the caller is concerned; the outcome arrives
    // through the handlers.
    Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

// ---- pushes and bundles ----

ferrox::Ref<System::Object> PlayOrders::SyncPendingPushes() {
    ferrox::Ref<Orders::SyncPendingPushesOrder> order = Orders::SyncPendingPushesOrder::New();
    // The local change comes first and happens in both modes; only the sending depends on offline
    // emulation.
    ExecuteLocally(ferrox::Ref<Order>(order.Get()));
    // Offline there is nothing to send, so the caller gets an empty operation and can treat the
    // result the same way in both modes.
    if (_useOfflineEmulation)
        return ferrox::Ref<System::Object>(ClientKit::Operations::EmptyOperation::New().Get());
    // The order already executed locally is the one sent, with the shared callbacks that do
    // nothing, so a caller follows progress through the returned object alone.
    return SendOrder(ferrox::Ref<Order>(order.Get()), NoResponse(), NoFail());
}

// Reading the list has a side effect: a bundle without a saved offer timer gets a SaveOfferTime
// order. If one of three bundles lacks its timer, one order goes out and all three bundles are
// returned. An empty list sends nothing.
PlayOrdersTypes::BundleList PlayOrders::GetBundlesOnSale() {
    PlayOrdersTypes::BundleList bundles = _playRules->GetBundlesOnSale();
    for (const auto& item : bundles)
        if (!_playRules->IsOfferTimerSaved(item.Get()))
            SaveOfferTime(item);
    return bundles;
}

// Makes the nickname call object known to the runtime under the game's namespace. Another runtime
// class defined beside it would need its own line here.
void RegisterPlayOrdersActionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NicknameCall>(image, "Vorn.Tarnwick.Game.Play");
}

} // namespace Vorn::Tarnwick::Game::Play
