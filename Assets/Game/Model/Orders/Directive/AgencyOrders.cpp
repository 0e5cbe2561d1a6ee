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
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <vector>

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

// The timed orders (a facility level, a craft, gear, an ability level) may ask for the work to
// be finished at once. The game's screens never do; finishing at once costs what speeding up
// the whole wait costs, so such an order starts the timed work and speeds up what it started,
// through the rules' own speed-up, and is refused when the player cannot pay for that too.
namespace {
// The hard currency that finishing `seconds` of waiting costs, as the speed-up of a running
// activity would charge it now; -1 when the reference data prices no such wait (no time
// bracket, or a gap between brackets).
std::int64_t SpeedupPrice(PlayRules& rules, std::int32_t seconds) {
    try {
        return rules.GetHCPriceForSpeedup(seconds < 0 ? 0 : seconds);
    } catch (const ferrox::ScriptException&) {
        return -1;
    }
}

// Whether the player holds the hard currency `hc` (0..32 bits).
bool HoldsHC(PlayRules& rules, std::int64_t hc) {
    return Checks::PriceFits(hc) && rules.IsEnoughHC(static_cast<std::int32_t>(hc));
}

// Runs `start` (the timed form of the rules' action), then speeds up every activity it added.
template <class F> void StartAndFinish(PlayRules& rules, F start) {
    std::vector<State::Durables::Abstracts::Durable*> before;
    for (const auto& durable : *rules.GetPlayState()->durables)
        before.push_back(durable.Get());
    start();
    std::vector<ferrox::Ref<State::Durables::Abstracts::Activity>> added;
    for (const auto& durable : *rules.GetPlayState()->durables)
        if (std::find(before.begin(), before.end(), durable.Get()) == before.end())
            if (auto* activity = dynamic_cast<State::Durables::Abstracts::Activity*>(durable.Get()))
                added.emplace_back(activity);
    for (const auto& activity : added)
        rules.SpeedUpDurable(activity);
}
} // namespace

// A facility level the reference data holds, the next one of its facility, unlocked, while no
// facility is being built (the base builds one at a time), at a price the player can pay.
bool UpgradeFacilityOrder::Validate() {
    if (!states.player || !args->upgrade || !states.player->GetPlayState())
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    ferrox::Ref<Reference::Facilities::FacilityRef> facility =
        rules.FindFacilityRef(args->upgrade->tag);
    if (!facility || rules.FindNextUpgrade(facility.Get()).Get() != args->upgrade.Get() ||
        rules.HasAnyFacilityUpgrading() || !rules.IsUpgradeUnlocked(args->upgrade.Get()))
        return Answer(*this, ValidationResult::InvalidArgs);
    const std::int32_t price = rules.GetEffectiveFacilityUpgradeCost(args->upgrade.Get());
    if (price < 0)
        return Answer(*this, ValidationResult::InvalidArgs);
    if (!rules.IsEnoughResource(Resource::Money, price))
        return Answer(*this, ValidationResult::NotEnoughMON);
    if (args->isInstant &&
        !HoldsHC(rules,
                 SpeedupPrice(rules, rules.GetEffectiveFacilityUpgradingTime(args->upgrade.Get()))))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void UpgradeFacilityOrder::Execute() {
    if (states.player) {
        ferrox::Ref<Reference::Facilities::FacilityUpgradeRef> upgrade =
            RequireEntity(args->upgrade, "UpgradeFacilityOrder", "upgrade");
        PlayRules& rules = *states.player;
        if (args->isInstant)
            StartAndFinish(rules, [&] { rules.UpgradeFacility(upgrade, false); });
        else
            rules.UpgradeFacility(upgrade, false);
    }
    DirectiveOrder::Execute();
}

void CollectFacilityIncomeOrder::Execute() {
    if (states.player)
        states.player->CollectFacilityIncomeImpl();
    DirectiveOrder::Execute();
}

// A craftable item whose components the player holds, not locked by level, not being crafted
// already.
bool CraftItemOrder::Validate() {
    if (!states.player || !args->item || !states.player->GetPlayState())
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    if (!args->item->isCraftable || !rules.HasAllCompoments(args->item.Get()) ||
        rules.IsItemLockedForCrafting(args->item.Get()) || rules.IsItemCrafting(args->item.Get()))
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->isInstant && !HoldsHC(rules, SpeedupPrice(rules, args->item->craftDuration)))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void CraftItemOrder::Execute() {
    if (states.player) {
        ferrox::Ref<Reference::Items::ItemRef> item =
            RequireEntity(args->item, "CraftItemOrder", "item");
        PlayRules& rules = *states.player;
        if (args->isInstant)
            StartAndFinish(rules, [&] { rules.CraftItem(item, false); });
        else
            rules.CraftItem(item, false);
    }
    DirectiveOrder::Execute();
}

// Every gear one the reference data holds and not locked for the player, every count at least 1
// and at most kMaxItemCount, and each purchase's price within 32 bits: the rules multiply the
// price by the count in 32 bits. The whole order's prices (and, when finished at once, the
// speed-up of every delivery) are held.
bool PurchaseGearOrder::Validate() {
    if (!states.player || !args->gears || !states.player->GetPlayState())
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    std::int64_t totalMoney = 0;
    std::int64_t totalHC = 0;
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
        totalMoney += money;
        totalHC += hc;
        if (args->isInstant) {
            const std::int64_t speedup = SpeedupPrice(rules, pair.Key->purchaseDurationSec);
            if (speedup < 0)
                return Answer(*this, ValidationResult::InvalidArgs);
            totalHC += speedup;
        }
        if (!Checks::PriceFits(totalMoney) || !Checks::PriceFits(totalHC))
            return Answer(*this, ValidationResult::InvalidArgs);
    }
    if (!rules.IsEnoughResource(Resource::Money, static_cast<std::int32_t>(totalMoney)))
        return Answer(*this, ValidationResult::NotEnoughMON);
    if (!HoldsHC(rules, totalHC))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void PurchaseGearOrder::Execute() {
    if (states.player && args->gears) {
        PlayRules& rules = *states.player;
        const auto buy = [&] {
            for (const auto& pair : args->gears->GetKeyValueList())
                rules.PurchaseGear(RequireEntity(pair.Key, "PurchaseGearOrder", "gears"),
                                   pair.Value, false);
        };
        if (args->isInstant)
            StartAndFinish(rules, buy);
        else
            buy();
    }
    DirectiveOrder::Execute();
}

// An ability whose next level is open (not locked, not the last, no ability upgrade running),
// at a price in class currency the player can pay.
bool UpgradePlayerClassAbilityOrder::Validate() {
    if (!states.player || !args->abilityRef || !states.player->GetPlayState())
        return Answer(*this, ValidationResult::InvalidArgs);
    PlayRules& rules = *states.player;
    ferrox::Ref<Reference::PlayerClasses::PlayerClassAbilityUpgradeRef> next =
        rules.GetPlayerClassAbilityNextUpgrade(args->abilityRef.Get());
    if (!next || rules.IsAnyClassAbilityUpgrading() ||
        rules.GetPlayerClassAbilityStatusInt(next.Get()) !=
            Rules::PlayerClassAbilityStatus::Available)
        return Answer(*this, ValidationResult::InvalidArgs);
    const std::int32_t price = rules.GetEffectivePlayerClassAbilityUpgradeCost(next.Get());
    if (price < 0 || !rules.IsEnoughResource(Resource::CF, price))
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->isInstant &&
        !HoldsHC(rules, SpeedupPrice(
                            rules, rules.GetEffectivePlayerClassAbilityUpgradingTime(next.Get()))))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void UpgradePlayerClassAbilityOrder::Execute() {
    if (states.player) {
        ferrox::Ref<Reference::PlayerClasses::PlayerClassAbilityRef> ability =
            RequireEntity(args->abilityRef, "UpgradePlayerClassAbilityOrder", "abilityRef");
        PlayRules& rules = *states.player;
        if (args->isInstant)
            StartAndFinish(rules, [&] { rules.UpgradePlayerClassAbility(ability, false); });
        else
            rules.UpgradePlayerClassAbility(ability, false);
    }
    DirectiveOrder::Execute();
}

// A passport that names a running activity of the player, whose speed-up the player can pay
// (the price is the rules': the remaining wait).
bool SpeedupDurableOrder::Validate() {
    if (!states.player || !states.player->GetPlayState())
        return Answer(*this, ValidationResult::InvalidArgs);
    ferrox::Ref<State::Durables::Abstracts::Activity> activity =
        states.player->GetActivity(args->passport);
    if (!activity)
        return Answer(*this, ValidationResult::InvalidArgs);
    std::int64_t price = -1;
    try {
        price = states.player->GetHCPriceForSpeedup(activity.Get());
    } catch (const ferrox::ScriptException&) {
    }
    return Answer(*this, HoldsHC(*states.player, price) ? ValidationResult::Passed
                                                        : ValidationResult::InvalidArgs);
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
