#include "Game/Model/Orders/Directive/AgencyOrders.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/RequireEntity.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

using Enums::CoreStat;
using Enums::Resource;
using Terms::ValidationResult;

VORN_ORDER_ARGS_DESCRIBE(TrainAgentOrder, VORN_TRAINAGENTORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(EvolveAgentOrder, VORN_EVOLVEAGENTORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseAgentOrder, VORN_PURCHASEAGENTORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseAgentHealOrder, VORN_PURCHASEAGENTHEALORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseHealOrder, VORN_PURCHASEHEALORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SpendAttributePointsOrder, VORN_SPENDATTRIBUTEPOINTSORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetTeamPresetActiveOrder, VORN_SETTEAMPRESETACTIVEORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetTeamPresetSlotOrder, VORN_SETTEAMPRESETSLOTORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(UpgradeFacilityOrder, VORN_UPGRADEFACILITYORDER_ARGS)
VORN_ORDER_NOARGS_DESCRIBE(CollectFacilityIncomeOrder)
VORN_ORDER_ARGS_DESCRIBE(CraftItemOrder, VORN_CRAFTITEMORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseGearOrder, VORN_PURCHASEGEARORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(UpgradePlayerClassAbilityOrder, VORN_UPGRADEPLAYERCLASSABILITYORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SpeedupDurableOrder, VORN_SPEEDUPDURABLEORDER_ARGS)

// Every order below runs its rules operation only when the pipeline handed it the player's
// rules; without them (an order run outside a pipeline) it changes nothing, like the base.

void TrainAgentOrder::Execute() {
    if (states.player)
        states.player->TrainAgent(args->agentId, args->initialTrainingLevel);
    DirectiveOrder::Execute();
}

void EvolveAgentOrder::Execute() {
    if (states.player)
        states.player->EvolveAgent(args->agentId, args->initialTrainingLevel, args->agentUsed1Id,
                                   args->agentUsed2Id);
    DirectiveOrder::Execute();
}

void PurchaseAgentOrder::Execute() {
    if (states.player)
        states.player->PurchaseAgent(args->agentRefId);
    DirectiveOrder::Execute();
}

void PurchaseAgentHealOrder::Execute() {
    if (states.player)
        states.player->PurchaseAgentHeal(args->passport);
    DirectiveOrder::Execute();
}

bool PurchaseHealOrder::Validate() {
    auto result = Result<DirectiveResponse>();
    ValidationResult code = ValidationResult::Passed;
    if (!states.player || args->cost < states.player->GetPlayerHealingSCRequired())
        code = ValidationResult::InvalidArgs;
    else if (!states.player->IsEnoughResource(Resource::Money, args->cost))
        code = ValidationResult::NotEnoughMON;
    result->validationResult = code;
    return code == ValidationResult::Passed;
}

void PurchaseHealOrder::Execute() {
    if (states.player)
        states.player->PurchasePlayerHeal(args->cost);
    DirectiveOrder::Execute();
}

void SpendAttributePointsOrder::Execute() {
    if (states.player && args->spent) {
        for (const auto& pair : args->spent->GetKeyValueList())
            for (std::int32_t i = 0; i < pair.Value; ++i)
                states.player->SpendAttributePoint(pair.Key);
    }
    DirectiveOrder::Execute();
}

// The team-preset orders leave the result's resources absent.
void SetTeamPresetActiveOrder::Execute() {
    if (states.player)
        states.player->SetActiveTeamPreset(args->presetIndx);
}

void SetTeamPresetSlotOrder::Execute() {
    if (states.player)
        states.player->SetTeamPresetSlot(args->presetIndx, args->slotIndx, args->agentPassport);
}

void UpgradeFacilityOrder::Execute() {
    if (states.player)
        states.player->UpgradeFacility(
            RequireEntity(args->upgrade, "UpgradeFacilityOrder", "upgrade"), args->isInstant);
    DirectiveOrder::Execute();
}

void CollectFacilityIncomeOrder::Execute() {
    if (states.player)
        states.player->CollectFacilityIncomeImpl();
    DirectiveOrder::Execute();
}

void CraftItemOrder::Execute() {
    if (states.player)
        states.player->CraftItem(RequireEntity(args->item, "CraftItemOrder", "item"),
                                 args->isInstant);
    DirectiveOrder::Execute();
}

void PurchaseGearOrder::Execute() {
    if (states.player && args->gears) {
        for (const auto& pair : args->gears->GetKeyValueList())
            states.player->PurchaseGear(RequireEntity(pair.Key, "PurchaseGearOrder", "gears"),
                                        pair.Value, args->isInstant);
    }
    DirectiveOrder::Execute();
}

void UpgradePlayerClassAbilityOrder::Execute() {
    if (states.player)
        states.player->UpgradePlayerClassAbility(
            RequireEntity(args->abilityRef, "UpgradePlayerClassAbilityOrder", "abilityRef"),
            args->isInstant);
    DirectiveOrder::Execute();
}

void SpeedupDurableOrder::Execute() {
    if (states.player) {
        ferrox::Ref<State::Durables::Abstracts::Activity> activity =
            states.player->GetActivity(args->passport);
        if (activity)
            states.player->SpeedUpDurable(activity);
    }
    DirectiveOrder::Execute();
}

void RegisterAgencyOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, TrainAgentOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, EvolveAgentOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseAgentOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseAgentHealOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseHealOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SpendAttributePointsOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetTeamPresetActiveOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetTeamPresetSlotOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, UpgradeFacilityOrder)
    ferrox::RegisterClass<CollectFacilityIncomeOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, CraftItemOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseGearOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, UpgradePlayerClassAbilityOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SpeedupDurableOrder)
    using PlayerClasses::SetActivePlayerClassOrder;
    VORN_REGISTER_ORDER_WITH_ARGS(image, "Vorn.Tarnwick.Game.Model.PlayerClasses",
                                  SetActivePlayerClassOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders

namespace Vorn::Tarnwick::Game::Model::PlayerClasses {

VORN_ORDER_ARGS_DESCRIBE(SetActivePlayerClassOrder, VORN_SETACTIVEPLAYERCLASSORDER_ARGS)

void SetActivePlayerClassOrder::Execute() {
    if (states.player)
        states.player->SetActivePlayerClass(Orders::RequireEntity(
            args->playerClassRef, "SetActivePlayerClassOrder", "playerClassRef"));
    DirectiveOrder::Execute();
}

} // namespace Vorn::Tarnwick::Game::Model::PlayerClasses
