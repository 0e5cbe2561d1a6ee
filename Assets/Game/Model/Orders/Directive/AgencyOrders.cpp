#include "Game/Model/Orders/Directive/AgencyOrders.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/OrderChecks.h"
#include "Game/Model/Orders/Directive/RequireEntity.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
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
// rules; without them (an order run outside a pipeline) it changes nothing, like the base, and
// its Validate refuses (InvalidArgs): there is nothing to check the arguments against.

namespace {
using Checks::Answer;
using Rules::PlayRules;

// The player's agent with the passport, or none.
ferrox::Ref<State::Agents::AgentState> OwnedAgent(PlayRules& rules, std::int32_t passport) {
    return passport == Rules::PlayConst::EMPTY_PASSPORT ? nullptr : rules.GetAgentState(passport);
}

bool HasTrainingLevel(State::Agents::AgentState& agent, std::int32_t level) {
    return agent.trainingLevels && PlayRules::AgentTrainingLevelCount(&agent, level) >= 1;
}
} // namespace

bool TrainAgentOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    ferrox::Ref<State::Agents::AgentState> agent = OwnedAgent(*states.player, args->agentId);
    if (!agent)
        return Answer(*this, ValidationResult::AgentNotAvailable);
    // Training merges two copies at the level the order names.
    if (!agent->trainingLevels ||
        PlayRules::AgentTrainingLevelCount(agent.Get(), args->initialTrainingLevel) < 2)
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void TrainAgentOrder::Execute() {
    if (states.player)
        states.player->TrainAgent(args->agentId, args->initialTrainingLevel);
    DirectiveOrder::Execute();
}

bool EvolveAgentOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    ferrox::Ref<State::Agents::AgentState> agent = OwnedAgent(rules, args->agentId);
    if (!agent || !agent->agentRef || !OwnedAgent(rules, args->agentUsed1Id) ||
        !OwnedAgent(rules, args->agentUsed2Id))
        return Answer(*this, ValidationResult::AgentNotAvailable);
    if (!HasTrainingLevel(*agent, args->initialTrainingLevel) ||
        !rules.CheckAgentForEvolve(agent.Get(), args->initialTrainingLevel))
        return Answer(*this, ValidationResult::InvalidArgs);
    if (rules.GetRecombinatorNeeded(agent->agentRef.Get()) &&
        !rules.HaveRecombinator(agent->agentRef.Get()))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void EvolveAgentOrder::Execute() {
    if (states.player)
        states.player->EvolveAgent(args->agentId, args->initialTrainingLevel, args->agentUsed1Id,
                                   args->agentUsed2Id);
    DirectiveOrder::Execute();
}

// Only an agent the shop offers (not yet bought, in the shop) and whose unlock the player has
// reached, at a price the player can pay.
bool PurchaseAgentOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    ferrox::Ref<Reference::Agents::AgentRef> agent =
        Checks::Lookup<Reference::Agents::AgentRef>(states.reference, args->agentRefId);
    if (!agent || !agent->cost)
        return Answer(*this, ValidationResult::InvalidArgs);
    bool offered = false;
    for (const auto& unlocked : rules.GetUnlockedAgents())
        offered = offered || unlocked.Get() == agent.Get();
    if (!offered)
        return Answer(*this, ValidationResult::AgentNotAvailable);
    const std::int32_t money = agent->cost->get_Item(Resource::Money);
    const std::int32_t hc = agent->cost->get_Item(Resource::HC);
    if (money < 0 || hc < 0)
        return Answer(*this, ValidationResult::InvalidArgs);
    if (!rules.IsEnoughResource(Resource::Money, money))
        return Answer(*this, ValidationResult::NotEnoughMON);
    if (!rules.IsEnoughResource(Resource::HC, hc))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void PurchaseAgentOrder::Execute() {
    if (states.player)
        states.player->PurchaseAgent(args->agentRefId);
    DirectiveOrder::Execute();
}

// Only an owned agent that is incapacitated, at a price the player can pay.
bool PurchaseAgentHealOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    ferrox::Ref<State::Agents::AgentState> agent = OwnedAgent(rules, args->passport);
    if (!agent)
        return Answer(*this, ValidationResult::AgentNotAvailable);
    if (!rules.IsAgentIncapacitated(agent.Get()))
        return Answer(*this, ValidationResult::InvalidArgs);
    auto price = rules.GetHealingResourcesRequired(agent.Get());
    if (!price)
        return Answer(*this, ValidationResult::InvalidArgs);
    for (const auto& pair : price->GetKeyValueList())
        if (pair.Value < 0)
            return Answer(*this, ValidationResult::InvalidArgs);
    if (!rules.IsEnoughResources(price))
        return Answer(*this, price->ContainsKey(Resource::Money) &&
                                     !rules.IsEnoughResource(Resource::Money,
                                                             price->get_Item(Resource::Money))
                                 ? ValidationResult::NotEnoughMON
                                 : ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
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

// Each stat a real one whose point has a price, each count at least 0, and the whole price at
// most the points the player holds (summed without overflow).
bool SpendAttributePointsOrder::Validate() {
    if (!states.player || !args->spent)
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    std::int64_t total = 0;
    for (const auto& pair : args->spent->GetKeyValueList()) {
        if (!Checks::Defined(pair.Key) || pair.Value < 0)
            return Answer(*this, ValidationResult::InvalidArgs);
        if (pair.Value == 0)
            continue;
        const std::int64_t cost = rules.GetStatAttributePointCost(pair.Key);
        if (cost <= 0)
            return Answer(*this, ValidationResult::InvalidArgs);
        total += cost * pair.Value;
        if (total > rules.GetAttributePoints())
            return Answer(*this, ValidationResult::InvalidArgs);
    }
    return Answer(*this, ValidationResult::Passed);
}

void SpendAttributePointsOrder::Execute() {
    if (states.player && args->spent) {
        for (const auto& pair : args->spent->GetKeyValueList())
            for (std::int32_t i = 0; i < pair.Value; ++i)
                states.player->SpendAttributePoint(pair.Key);
    }
    DirectiveOrder::Execute();
}

// The team-preset orders leave the result's resources absent. Their indexes name a preset and
// a slot the player has, and the passport an owned agent or the empty slot.
bool SetTeamPresetActiveOrder::Validate() {
    if (!states.player || args->presetIndx < 0 ||
        args->presetIndx >= states.player->GetTeamPresetsCount())
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void SetTeamPresetActiveOrder::Execute() {
    if (states.player)
        states.player->SetActiveTeamPreset(args->presetIndx);
}

bool SetTeamPresetSlotOrder::Validate() {
    if (!states.player || args->presetIndx < 0 ||
        args->presetIndx >= states.player->GetTeamPresetsCount())
        return Answer(*this, ValidationResult::InvalidArgs);
    ferrox::Ref<State::Teams::TeamPreset> preset = states.player->GetTeamPreset(args->presetIndx);
    if (!preset || !preset->agentPassports || args->slotIndx < 0 ||
        args->slotIndx >= preset->agentPassports->Count())
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->agentPassport != Rules::PlayConst::EMPTY_PASSPORT &&
        !OwnedAgent(*states.player, args->agentPassport))
        return Answer(*this, ValidationResult::AgentNotAvailable);
    return Answer(*this, ValidationResult::Passed);
}

void SetTeamPresetSlotOrder::Execute() {
    if (states.player)
        states.player->SetTeamPresetSlot(args->presetIndx, args->slotIndx, args->agentPassport);
}

// The entity orders: the entity must be one the reference data holds (the codec hands an unknown
// id over as absent); what it costs and whether it is open is the rules' to decide.
bool UpgradeFacilityOrder::Validate() {
    return Answer(*this, states.player && args->upgrade ? ValidationResult::Passed
                                                        : ValidationResult::InvalidArgs);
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

bool CraftItemOrder::Validate() {
    return Answer(*this, states.player && args->item ? ValidationResult::Passed
                                                     : ValidationResult::InvalidArgs);
}

void CraftItemOrder::Execute() {
    if (states.player)
        states.player->CraftItem(RequireEntity(args->item, "CraftItemOrder", "item"),
                                 args->isInstant);
    DirectiveOrder::Execute();
}

// Every gear one the reference data holds and not locked for the player, every count at least 1
// and at most kMaxItemCount, and each purchase's price within 32 bits: the rules multiply the
// price by the count in 32 bits.
bool PurchaseGearOrder::Validate() {
    if (!states.player || !args->gears)
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    for (const auto& pair : args->gears->GetKeyValueList()) {
        if (!pair.Key || !pair.Key->cost || !Checks::CountInRange(pair.Value))
            return Answer(*this, ValidationResult::InvalidArgs);
        if (rules.GearIsLocked(pair.Key.Get()))
            return Answer(*this, ValidationResult::InvalidArgs);
        const std::int64_t money =
            static_cast<std::int64_t>(rules.GetEffectiveGearCost(pair.Key.Get())) * pair.Value;
        const std::int64_t hc =
            static_cast<std::int64_t>(pair.Key->cost->get_Item(Resource::HC)) * pair.Value;
        if (!Checks::PriceFits(money) || !Checks::PriceFits(hc))
            return Answer(*this, ValidationResult::InvalidArgs);
    }
    return Answer(*this, ValidationResult::Passed);
}

void PurchaseGearOrder::Execute() {
    if (states.player && args->gears) {
        for (const auto& pair : args->gears->GetKeyValueList())
            states.player->PurchaseGear(RequireEntity(pair.Key, "PurchaseGearOrder", "gears"),
                                        pair.Value, args->isInstant);
    }
    DirectiveOrder::Execute();
}

bool UpgradePlayerClassAbilityOrder::Validate() {
    return Answer(*this, states.player && args->abilityRef ? ValidationResult::Passed
                                                           : ValidationResult::InvalidArgs);
}

void UpgradePlayerClassAbilityOrder::Execute() {
    if (states.player)
        states.player->UpgradePlayerClassAbility(
            RequireEntity(args->abilityRef, "UpgradePlayerClassAbilityOrder", "abilityRef"),
            args->isInstant);
    DirectiveOrder::Execute();
}

// A passport that names no running activity changes nothing (the order still reports the
// resources), so any passport is accepted; the price of the speed-up is the rules'.
bool SpeedupDurableOrder::Validate() {
    return Answer(*this, states.player ? ValidationResult::Passed : ValidationResult::InvalidArgs);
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

bool SetActivePlayerClassOrder::Validate() {
    return Orders::Checks::Answer(*this, states.player && args->playerClassRef
                                             ? Terms::ValidationResult::Passed
                                             : Terms::ValidationResult::InvalidArgs);
}

void SetActivePlayerClassOrder::Execute() {
    if (states.player)
        states.player->SetActivePlayerClass(Orders::RequireEntity(
            args->playerClassRef, "SetActivePlayerClassOrder", "playerClassRef"));
    DirectiveOrder::Execute();
}

} // namespace Vorn::Tarnwick::Game::Model::PlayerClasses
