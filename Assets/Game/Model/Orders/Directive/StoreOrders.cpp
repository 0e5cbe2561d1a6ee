#include "Game/Model/Orders/Directive/StoreOrders.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Orders/Directive/RequireEntity.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
using Enums::CoreStat;
using Enums::Resource;
using Terms::ValidationResult;

VORN_ORDER_ARGS_DESCRIBE_ONLY(BuyStoreItemOrder, VORN_BUYSTOREITEMORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(UseStoreItemOrder, VORN_USESTOREITEMORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseResourcesForHCOrder, VORN_PURCHASERESOURCESFORHCORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(OpenMysteryBoxOrder, VORN_MYSTERYBOXORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseAndOpenMysteryBoxOrder, VORN_MYSTERYBOXORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(GainPvpEnergyOrder, VORN_GAINPVPENERGYORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ExchangePvpSlotsOrder, VORN_EXCHANGEPVPSLOTSORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(StartPveMissionOrder, VORN_STARTPVEMISSIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ResumePveMissionOrder, VORN_RESUMEPVEMISSIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(MakePveChoiceOrder, VORN_MAKEPVECHOICEORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PerformPveTapOrder, VORN_PERFORMPVETAPORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetNextTutorialStepOrder, VORN_SETNEXTTUTORIALSTEPORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ChangeMottoOrder, VORN_CHANGEMOTTOORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ChangeNicknameOrder, VORN_CHANGENICKNAMEORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetFactionOrder, VORN_SETFACTIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ClaimObjectiveRewardOrder, VORN_CLAIMOBJECTIVEREWARDORDER_ARGS)
VORN_ORDER_NOARGS_DESCRIBE(ClaimSeasonsRewardsOrder)
VORN_ORDER_ARGS_DESCRIBE(CloseNotificationOrder, VORN_CLOSENOTIFICATIONORDER_ARGS)

namespace {
// The entity of class T with the id, or none (no reference data, or an id it does not hold).
template <class T>
ferrox::Ref<T> Lookup(ClientKit::Reference::IReference* reference, const ferrox::StringRef& id) {
    if (!reference || !id)
        return nullptr;
    return reference->Get<T>(id.Get());
}
} // namespace

void BuyStoreItemOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<Args>();
    args->itemCount = 1;
}

void BuyStoreItemOrder::Execute() {
    if (states.player)
        states.player->PurchaseAndUseInventoryItem(
            RequireEntity(Lookup<R::Items::StoreItemRef>(states.reference, args->itemId),
                          "BuyStoreItemOrder", "itemId"),
            args->itemCount, args->canUseFree);
    DirectiveOrder::Execute();
}

void UseStoreItemOrder::Execute() {
    if (states.player)
        states.player->UseStoreItem(
            RequireEntity(Lookup<R::Items::StoreItemRef>(states.reference, args->itemId),
                          "UseStoreItemOrder", "itemId"));
    DirectiveOrder::Execute();
}

void PurchaseResourcesForHCOrder::Execute() {
    if (!args->requiredResources || !args->requiredResources->ContainsKey(Resource::Money))
        Plexa::Exceptions::ThrowNotImplemented();
    if (states.player)
        states.player->PurchaseScForHc(args->requiredResources->get_Item(Resource::Money),
                                       args->sinkInfo);
    DirectiveOrder::Execute();
}

void OpenMysteryBoxOrder::Execute() {}
void PurchaseAndOpenMysteryBoxOrder::Execute() {}

bool GainPvpEnergyOrder::Validate() {
    auto result = Result<DirectiveResponse>();
    bool ok = false;
    if (states.player && states.player->GetPlayState() && args->amount >= 1) {
        const std::int64_t max = states.player->GetEffectiveCoreMaxStat(CoreStat::EPvP);
        const std::int64_t cur = states.player->GetPlayState()->curStats->get_Item(CoreStat::EPvP);
        ok = args->amount <= max - cur;
    }
    result->validationResult = ok ? ValidationResult::Passed : ValidationResult::InvalidArgs;
    return ok;
}

void GainPvpEnergyOrder::Execute() {
    if (states.player)
        states.player->GrantStat(CoreStat::EPvP, args->amount);
    DirectiveOrder::Execute();
}

void ExchangePvpSlotsOrder::Execute() {
    DirectiveOrder::Execute();
}

namespace {
// The player's state of the mission; a mission the player never started has none, and the
// rules would dereference it.
ferrox::Ref<State::Pve::PveMissionState> MissionState(const PlayerOrder::States& states,
                                                      const ferrox::StringRef& missionId,
                                                      const char* order) {
    ferrox::Ref<R::Pve::PveMissionRef> mission =
        Lookup<R::Pve::PveMissionRef>(states.reference, missionId);
    ferrox::Ref<State::Pve::PveMissionState> state =
        mission ? states.player->GetPveMissionState(mission.Get()) : nullptr;
    if (!state)
        Plexa::Exceptions::ThrowRuntime(std::string(order) + ": the player has no mission " +
                                        (missionId ? missionId->ToUtf8() : std::string("null")));
    return state;
}
} // namespace

void StartPveMissionOrder::Execute() {
    if (states.player)
        states.player->StartPveMission(
            Lookup<R::Pve::PveMissionRef>(states.reference, args->missionId), args->agentId);
    DirectiveOrder::Execute();
}

void ResumePveMissionOrder::Execute() {
    if (states.player)
        states.player->ResumePveMission(
            MissionState(states, args->missionId, "ResumePveMissionOrder"));
    DirectiveOrder::Execute();
}

void MakePveChoiceOrder::Execute() {
    if (states.player)
        states.player->MakePveChoise(MissionState(states, args->missionId, "MakePveChoiceOrder"),
                                     args->choice);
    DirectiveOrder::Execute();
}

void PerformPveTapOrder::Execute() {
    if (states.player)
        states.player->PerformPveTap(MissionState(states, args->missionId, "PerformPveTapOrder"));
    DirectiveOrder::Execute();
}

void SetNextTutorialStepOrder::Execute() {
    if (states.player)
        states.player->SetTutorialStep(args->step);
    DirectiveOrder::Execute();
}

void ChangeMottoOrder::Execute() {
    if (states.player)
        states.player->ChangeMotto(args->motto);
    DirectiveOrder::Execute();
}

void ChangeNicknameOrder::Execute() {
    if (states.player)
        states.player->ChangeNickname(args->nickname);
    DirectiveOrder::Execute();
}

void SetFactionOrder::Execute() {
    if (states.player)
        states.player->SetCurrentFaction(args->faction, args->grantAgent);
    DirectiveOrder::Execute();
}

void ClaimObjectiveRewardOrder::Execute() {
    if (states.player)
        states.player->ClaimObjectiveReward(
            Lookup<R::Objectives::ObjectiveRef>(states.reference, args->objectiveId).Get());
    DirectiveOrder::Execute();
}

void ClaimSeasonsRewardsOrder::Execute() {
    if (states.player)
        states.player->ClaimSeasonsRewards();
    DirectiveOrder::Execute();
}

void CloseNotificationOrder::Execute() {
    if (states.player && states.player->GetPlayState()) {
        auto& pending = states.player->GetPlayState()->pendingNotifications;
        if (pending) {
            const ferrox::StringRef id = args->notificationId;
            pending->RemoveAll([&](const ferrox::Ref<State::Notifications::Notification>& n) {
                ferrox::StringRef own = n ? n->GetId() : ferrox::StringRef();
                if (!own || !id)
                    return !own && !id;
                return own->ToUtf8() == id->ToUtf8();
            });
        }
    }
    DirectiveOrder::Execute();
}

void RegisterStoreOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, BuyStoreItemOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, UseStoreItemOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseResourcesForHCOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, OpenMysteryBoxOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseAndOpenMysteryBoxOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GainPvpEnergyOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ExchangePvpSlotsOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, StartPveMissionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ResumePveMissionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, MakePveChoiceOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PerformPveTapOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetNextTutorialStepOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ChangeMottoOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ChangeNicknameOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetFactionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ClaimObjectiveRewardOrder)
    ferrox::RegisterClass<ClaimSeasonsRewardsOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, CloseNotificationOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
