// The remaining effective values (agents, team, totals, damage, costs, durations, incomes,
// capacities), core-stat contributors, the alliance-war effect stacks and the effect texts.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Effects::EffectDomain;
using Effects::EffectsStack;
using Effects::EffectTarget;
using Plexa::Math;

namespace {
// Turns base numbers from the reference data and the state into the values play uses, by running
// them through the player's effect stack for a given target and domain. Combat values build up in
// layers: agent, then team, then a total with gear and the player's own stat, each layer applying
// its own effects to the result of the one below. Costs, durations and capacities take one pass
// and are then held to a lower bound. Passing canProc as false keeps chance effects from rolling,
// which costs and durations always do. The end of the code gathers effects for display and
// alliance war, writes their texts and chooses the gear that counts in combat.
constexpr std::int32_t kMaxInt = 2147483647;

ResourceMap NewResourceMap() {
    return Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
}

// A bonus as shown: a leading "+" above 0.
std::string Signed(std::int32_t value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}
} // namespace

// ---- Agents, team and totals ----

std::int32_t PlayRules::GetEffectiveAgentOffence(AgentState* agent, EffectDomain context,
                                                 bool canProc) {
    // The agent's own stats are the base, and the stack is the one selected for this agent's
    // reference entry, not the player's full stack. Team effects come later, in TeamValue.
    return Effective(GetPlayerEffectsByAgent(agent->agentRef.Get()), EffectTarget::AgentOffense,
                     context, static_cast<float>(GetAgentStats(agent)->get_Item(CoreStat::Offense)),
                     nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveAgentDefence(AgentState* agent, EffectDomain context,
                                                 bool canProc) {
    return Effective(GetPlayerEffectsByAgent(agent->agentRef.Get()), EffectTarget::AgentDefense,
                     context, static_cast<float>(GetAgentStats(agent)->get_Item(CoreStat::Defense)),
                     nullptr, canProc);
}

namespace {
// Shared by team offence and defence: agentValue gives one agent's effective stat, and modify
// applies the team effects to it. The effects run once per agent and not once on the sum, so a
// flat +5 on agents worth 100 and 50 gives 105 + 55 = 160, not 155.
template <class AgentValue>
std::int32_t
TeamValue(PlayRules& rules, EffectTarget target, EffectDomain context, bool canProc,
          AgentValue&& agentValue,
          const std::function<std::int32_t(EffectTarget, EffectDomain, float, bool)>& modify) {
    float sum = 0;
    for (const std::int32_t passport : *rules.GetActiveTeamPreset()->agentPassports) {
        // Unused preset slots hold the empty passport, so a team smaller than its slot count is
        // normal.
        if (passport == PlayConst::EMPTY_PASSPORT)
            continue;
        ferrox::Ref<AgentState> agent = rules.GetAgentState(passport);
        // A passport whose agent is not in the state adds nothing to the team.
        if (!agent)
            continue;
        const std::int32_t base = agentValue(agent.Get());
        sum += static_cast<float>(modify(target, context, static_cast<float>(base), canProc));
    }
    // Each modify result is already a whole number, so rounding happens per agent and this step
    // only converts the sum back.
    return Math::RoundToInt(sum);
}
} // namespace

std::int32_t PlayRules::GetEffectiveTeamOffence(EffectDomain context, bool canProc) {
    return TeamValue(
        *this, EffectTarget::TeamOffense, context, canProc,
        [&](AgentState* agent) { return GetEffectiveAgentOffence(agent, context, canProc); },
        [this](EffectTarget target, EffectDomain domain, float base, bool proc) {
            return Effective(GetPlayerEffectsAll(), target, domain, base, nullptr, proc);
        });
}

std::int32_t PlayRules::GetEffectiveTeamDefence(EffectDomain context, bool canProc) {
    return TeamValue(
        *this, EffectTarget::TeamDefense, context, canProc,
        [&](AgentState* agent) { return GetEffectiveAgentDefence(agent, context, canProc); },
        [this](EffectTarget target, EffectDomain domain, float base, bool proc) {
            return Effective(GetPlayerEffectsAll(), target, domain, base, nullptr, proc);
        });
}

std::int32_t PlayRules::GetEffectiveTotalOffence(EffectDomain context, bool canProc,
                                                 State::Pvp::PvpType type) {
    // The base is summed in 64 bits, so large gear, player and team values can't overflow before
    // the conversion to float.
    std::int64_t base = 0;
    for (const auto& gear : GetPvpGear(type))
        base += gear->statBoost->get_Item(CoreStat::Offense);
    // The player and team parts arrive with their own effects applied, and the total effects then
    // work on top of them. With canProc set, each layer makes its own rolls, so two calls may give
    // different totals.
    base += GetEffectivePlayerOffence(context, canProc);
    base += GetEffectiveTeamOffence(context, canProc);
    return Effective(GetPlayerEffectsAll(), EffectTarget::TotalOffense, context,
                     static_cast<float>(base), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveTotalDefence(EffectDomain context, bool canProc,
                                                 State::Pvp::PvpType type) {
    std::int64_t base = 0;
    for (const auto& gear : GetPvpGear(type))
        base += gear->statBoost->get_Item(CoreStat::Defense);
    base += GetEffectivePlayerDefence(context, canProc);
    base += GetEffectiveTeamDefence(context, canProc);
    return Effective(GetPlayerEffectsAll(), EffectTarget::TotalDefense, context,
                     static_cast<float>(base), nullptr, canProc);
}

// ---- Plain members ----

std::int32_t PlayRules::GetEffectiveDamageDeal(std::int32_t baseDamageDeal, EffectDomain context,
                                               bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::DamageDeal, context,
                     static_cast<float>(baseDamageDeal), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveDamageTaken(std::int32_t baseDamageTaken, EffectDomain context,
                                                bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::DamageTaken, context,
                     static_cast<float>(baseDamageTaken), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveCounterClassBonusOffence(std::int32_t baseOffence,
                                                             EffectDomain context, bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::CounterClassBonusOffence, context,
                     static_cast<float>(baseOffence), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveExecutionThreshold(EffectDomain context, bool canProc) {
    // The base threshold comes from the game configuration, not from the caller, unlike the
    // neighbouring damage and cost values.
    return Effective(GetPlayerEffectsAll(), EffectTarget::ExecutionThreshold, context,
                     static_cast<float>(Cfg().pvpHpThreshold), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveExecutionCost(std::int32_t baseCost, EffectDomain context,
                                                  bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::ExecutionCost, context,
                     static_cast<float>(baseCost), nullptr, canProc);
}

std::int32_t PlayRules::GetEffectiveLoyaltyGain(std::int32_t baseValue, EffectDomain context,
                                                const TagList& sourceTags, bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::Loyalty, context,
                     static_cast<float>(baseValue), sourceTags, canProc);
}

std::int32_t PlayRules::GetEffectiveIncome(std::int32_t baseIncome, EffectDomain context,
                                           const TagList& sourceTags, bool canProc) {
    // The player's effects come first, and for facilities the alliance then works on that result
    // rather than on baseIncome, so the two bonuses build on each other.
    const std::int32_t value = Effective(GetPlayerEffectsAll(), EffectTarget::Income, context,
                                         static_cast<float>(baseIncome), sourceTags, canProc);
    // The alliance's part never rolls chances: the player's roll alone decides a chance.
    if (alliance && context == EffectDomain::Facilities)
        return alliance->GetEffectiveAllianceFacilityIncome(value, false);
    return value;
}

ResourceMap PlayRules::GetEffectiveIncome(const ResourceMap& baseIncome, EffectDomain context,
                                          const TagList& tags, bool canProc) {
    // Only Money goes through the income effects; CF and HC are copied unchanged. A resource
    // missing from the base stays missing instead of appearing as 0, and other resources are not
    // carried over.
    ResourceMap result = NewResourceMap();
    std::int32_t value = 0;
    if (baseIncome->TryGetValue(Resource::Money, &value))
        result->set_Item(Resource::Money, GetEffectiveIncome(value, context, tags, canProc));
    if (baseIncome->TryGetValue(Resource::CF, &value))
        result->set_Item(Resource::CF, value);
    if (baseIncome->TryGetValue(Resource::HC, &value))
        result->set_Item(Resource::HC, value);
    return result;
}

std::int32_t PlayRules::GetEffectiveCost(std::int32_t baseCost, EffectDomain context,
                                         const TagList& itemTags) {
    // The lower bound of 1 means effects can't make an item free, and also that a base of 0 left
    // at 0 by the effects comes out as 1. A caller with something free must not ask for its cost
    // here. The upper bound is the int32 maximum itself, so only the lower one changes a result.
    return Math::Clamp(Effective(GetPlayerEffectsAll(), EffectTarget::ItemsCost, context,
                                 static_cast<float>(baseCost), itemTags, false),
                       1, kMaxInt);
}

ResourceMap PlayRules::GetEffectiveCost(const ResourceMap& baseCost, EffectDomain context,
                                        const TagList& tags) {
    // Money is priced through the effects and so is at least 1 whenever the base lists it. HC is
    // copied as it is, so discounts never touch it.
    ResourceMap result = NewResourceMap();
    std::int32_t value = 0;
    if (baseCost->TryGetValue(Resource::Money, &value))
        result->set_Item(Resource::Money, GetEffectiveCost(value, context, tags));
    if (baseCost->TryGetValue(Resource::HC, &value))
        result->set_Item(Resource::HC, value);
    return result;
}

ResourceMap PlayRules::GetEffectiveHealingCost(const ResourceMap& baseCost, const TagList& tags) {
    return GetEffectiveCost(baseCost, EffectDomain::Agent, tags);
}

std::int32_t PlayRules::GetEffectiveDuration(std::int32_t baseDuration, EffectDomain context,
                                             const TagList& itemTags) {
    // A duration is held to at least 1, so strong reductions can't bring it to zero or below.
    return Math::Clamp(Effective(GetPlayerEffectsAll(), EffectTarget::Duration, context,
                                 static_cast<float>(baseDuration), itemTags, false),
                       1, kMaxInt);
}

std::int32_t PlayRules::GetEffectiveSafeCapacity(R::Facilities::FacilityUpgradeRef* upgrade) {
    // The upgrade itself supplies only the capacity; the tags that effects match on belong to its
    // facility, found through the upgrade's tag. That tag must therefore name a facility in the
    // catalogue.
    const TagList& tags = FindFacilityRef(upgrade->tag)->tags;
    // Unlike costs and durations, a capacity may drop to 0 but not below it.
    return Math::Clamp(Effective(GetPlayerEffectsAll(), EffectTarget::Capacity,
                                 EffectDomain::Facilities,
                                 static_cast<float>(upgrade->safeCapacity), tags, false),
                       0, kMaxInt);
}

std::int32_t PlayRules::GetEffectiveAWFundsIncome(std::int32_t baseIncome, bool canProc) {
    return Math::Clamp(Effective(GetPlayerEffectsAll(), EffectTarget::AllianceFundsIncome,
                                 EffectDomain::AW, static_cast<float>(baseIncome), nullptr,
                                 canProc),
                       0, kMaxInt);
}

std::int32_t PlayRules::GetEffectiveGearCost(R::Gear::GearRef* gear) {
    // Only the Money part of the gear's price is used. It follows the same rule as other costs and
    // is never below 1.
    return GetEffectiveCost(gear->cost->get_Item(Resource::Money), EffectDomain::Gear, gear->tags);
}

std::int32_t PlayRules::GetEffectiveCraftingTime(R::Gear::GearRef* gear) {
    return GetEffectiveDuration(gear->craftDuration, EffectDomain::Gear, gear->tags);
}

std::int32_t
PlayRules::GetEffectiveFacilityUpgradingTime(R::Facilities::FacilityUpgradeRef* upgrade) {
    // Effects are matched against the facility's tags, so an effect aimed at one facility changes
    // the time of all its upgrades. The upgrade cost below works the same way.
    return GetEffectiveDuration(upgrade->upgTime, EffectDomain::Facilities,
                                FindFacilityRef(upgrade->tag)->tags);
}

std::int32_t
PlayRules::GetEffectiveFacilityUpgradeCost(R::Facilities::FacilityUpgradeRef* upgrade) {
    return GetEffectiveCost(upgrade->upgCost, EffectDomain::Facilities,
                            FindFacilityRef(upgrade->tag)->tags);
}

std::int32_t PlayRules::GetEffectivePlayerClassAbilityUpgradeCost(
    R::PlayerClasses::PlayerClassAbilityUpgradeRef* upgrade) {
    // This price is in CF, yet it goes through the single-value overload, so cost effects do apply
    // and the result is at least 1.
    return GetEffectiveCost(upgrade->costCF, EffectDomain::PlayerClasses,
                            upgrade->abilityRef->tags);
}

std::int32_t PlayRules::GetEffectiveDonationLimit() {
    // What is left of today's limit; a handle without an alliance state answers below 0.
    if (alliance) {
        const std::int32_t limit = alliance->GetEffectiveDonationLimit();
        // With a limit of 500 and 200 donated today, 300 is left. If the limit has since dropped
        // to 150 the answer is -50, so callers must read values below 0 as nothing left.
        if (limit >= 0)
            return Plexa::WrapSub(limit, S().donatedToday);
    }
    // Reached without an alliance, or when the alliance answers below 0; the configured base is
    // then returned as it stands.
    return Cfg().alliance_base_donation_limit;
}

std::int32_t PlayRules::GetTeamStat(CoreStat stat) {
    // Adds up the agents' own stats with no effects applied, skipping empty slots and missing
    // agents as TeamValue does.
    float sum = 0;
    for (const std::int32_t passport : *GetActiveTeamPreset()->agentPassports) {
        if (passport == PlayConst::EMPTY_PASSPORT)
            continue;
        if (ferrox::Ref<AgentState> agent = GetAgentState(passport))
            sum += static_cast<float>(GetAgentStats(agent.Get())->get_Item(stat));
    }
    return Math::RoundToInt(sum);
}

std::int32_t PlayRules::GetTotalStat(CoreStat stat, State::Pvp::PvpType type) {
    std::int64_t total = 0;
    for (const auto& gear : GetPvpGear(type))
        total += gear->statBoost->get_Item(stat);
    // The player's part is the maximum stat, not the current one, so spending a stat does not
    // lower this total. No effects are applied to any part.
    total += S().maxStats->get_Item(stat);
    total += GetTeamStat(stat);
    // The 64-bit sum is cut to its low 32 bits, so a total past the int32 maximum wraps:
    // 2147483647 + 1 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(total)));
}

// ---- Contributors and alliance-war stacks ----

std::vector<ferrox::Ref<Effects::EffectContributor>>
PlayRules::GetStatEffectContributors(CoreStat stat) {
    // Lists each source of effects on the stat once, in stack order. When one entity brings
    // several effects, the description of its first matching entry is the one shown.
    std::vector<ferrox::Ref<Effects::EffectContributor>> contributors;
    for (const auto& entry : *GetPlayerEffectsAll()->effects) {
        // An entry without a contributor or a description has nothing to show and is left out,
        // although it still counts in the effective values.
        if (!IsAffectsCoreStat(entry->eff.Get(), stat) || !entry->contributorRef ||
            !entry->description)
            continue;
        bool listed = false;
        for (const auto& contributor : contributors)
            listed = listed || contributor->entityRef.Get() == entry->contributorRef.Get();
        // Sources are compared by reference, so two entries count as the same source only if they
        // point to the same entity object.
        if (listed)
            continue;
        ferrox::Ref<Effects::EffectContributor> contributor =
            ferrox::New<Effects::EffectContributor>();
        contributor->entityRef = entry->contributorRef;
        contributor->description = entry->description;
        contributors.push_back(contributor);
    }
    return contributors;
}

namespace {
bool InDomain(R::Effects::EffectRef* effect, EffectDomain domain) {
    if (!effect)
        ferrox::RaiseNullReference();
    // An effect without a domain list belongs to no domain, so the alliance-war filters below drop
    // it.
    if (!effect->domains)
        return false;
    for (const EffectDomain d : *effect->domains)
        if (d == domain)
            return true;
    return false;
}
} // namespace

ferrox::Ref<EffectsStack> PlayRules::GetAllBakedAndPackedSoldierEffects() {
    ferrox::Ref<EffectsStack> stack = GetPlayerEffectsByScope(nullptr, nullptr, true);
    // This edits the stack in place, so GetPlayerEffectsByScope has to return one of its own; on a
    // shared stack the other domains' effects would be lost to everyone. Filtering comes before
    // Pack, so only alliance-war entries are packed.
    stack->effects->RemoveAll([](const ferrox::Ref<Effects::EffectState>& entry) {
        return !InDomain(entry->eff.Get(), EffectDomain::AW);
    });
    return stack->Pack();
}

ferrox::Ref<EffectsStack>
PlayRules::GetClassPowerEffects(R::PlayerClasses::PlayerClassAbilityUpgradeRef* classPower,
                                bool baked) {
    ferrox::Ref<EffectsStack> stack = EffectsStack::New();
    // No class power gives an empty stack rather than null, so callers can use the result without
    // a test.
    if (!classPower)
        return stack;
    const ferrox::StringRef description = GetClassAbilityDescription(classPower);
    if (classPower->abilityRef->effects)
        for (const auto& effect : *classPower->abilityRef->effects) {
            // Empty places in the effect list are skipped here, before InDomain, which raises on a
            // null effect.
            if (!effect || !InDomain(effect.Get(), EffectDomain::AW))
                continue;
            ferrox::Ref<Effects::EffectState> entry = Effects::EffectState::New();
            entry->eff = effect;
            // All entries share the ability's one description, and their rank is the level of this
            // upgrade, so the same ability at a higher level yields the same effects at a higher
            // rank.
            entry->description = description;
            entry->rank = classPower->abilityLevel;
            entry->ratio = 1.0f;
            stack->effects->Add(entry);
        }
    // Unbaked callers get one entry per effect; baked ones get whatever Pack makes of the same
    // stack.
    return baked ? stack->Pack() : stack;
}

// ---- Texts ----

ferrox::StringRef PlayRules::GetTalentsDescription(R::Agents::AgentRef* agent, std::int32_t rank) {
    std::u16string result;
    for (const auto& talent : *agent->talents) {
        const ferrox::StringRef text = GetTalentDescription(talent.Get(), rank);
        if (text)
            result += text->View();
        // The line break is added even when a talent has no text, so lines keep matching the
        // talents' positions. Two talents A and B give "A", break, "B", break, with a break at the
        // end too.
        result += u'\n';
    }
    return ferrox::NewStringUtf16(result);
}

ferrox::StringRef PlayRules::GetFacilityBonusDescription(R::Facilities::FacilityRef* facility,
                                                         std::int32_t rank) {
    const ferrox::StringRef text = facility->get_effectDescription();
    std::u16string result = text ? std::u16string(text->View()) : std::u16string();
    std::int32_t k = 0;
    for (const auto& effect : *facility->effects) {
        // Placeholders are numbered from 1 in the order of the facility's effects: the first
        // effect fills {e1_1} and {e1_2}, the second {e2_1} and {e2_2}. Reordering the effects in
        // the data therefore changes which number lands where in the text.
        ++k;
        const std::u16string current = Text::Utf16("{e" + std::to_string(k) + "_1}");
        const std::u16string next = Text::Utf16("{e" + std::to_string(k) + "_2}");
        if (!effect)
            ferrox::RaiseNullReference();
        // A missing template fails only where there is something to put into it.
        auto replace = [&](const std::u16string& placeholder, const std::u16string& with) {
            if (!text)
                ferrox::RaiseNullReference();
            Text::ReplaceAll(result, placeholder, with);
        };
        // Rank 0 shows a plain 0 as its current value. Because this replaces the placeholder
        // first, a rank 0 entry in rankedValues finds nothing left to fill.
        if (rank == 0)
            replace(current, u"0");
        std::int32_t value = 0;
        // For rank 2 with values 10 at rank 2 and 15 at rank 3, {e1_1} becomes "+10" and {e1_2}
        // becomes "+15".
        if (effect->rankedValues && effect->rankedValues->TryGetValue(rank, &value))
            replace(current, Text::Utf16(Signed(value)));
        // At the highest listed rank there is no next value, so the second placeholder stays in
        // the text. The unsigned step keeps rank + 1 from overflowing.
        if (effect->rankedValues &&
            effect->rankedValues->TryGetValue(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(rank) + 1u), &value))
            replace(next, Text::Utf16(Signed(value)));
    }
    // A facility without a template returns the null text itself, not an empty string, so callers
    // can tell the two apart.
    return text ? ferrox::NewStringUtf16(result) : text;
}

// ---- Gear the effects read ----

std::vector<ferrox::Ref<R::Gear::GearRef>> PlayRules::GetOwnedGear() {
    std::vector<ferrox::Ref<R::Gear::GearRef>> owned;
    for (const auto& pair : S().inventory->GetKeyValueList())
        if (auto* gear = dynamic_cast<R::Gear::GearRef*>(pair.Key.Get()))
            for (std::int32_t i = 0; i < pair.Value; ++i)
                owned.push_back(ferrox::Ref<R::Gear::GearRef>(gear));
    return owned;
}

// The fight type is not read, so every type gets the same answer. The result holds at most one
// piece, the strongest owned, which means the gear loops in the total values add one item's boost
// and not the whole inventory's.
std::vector<ferrox::Ref<R::Gear::GearRef>> PlayRules::GetPvpGear(State::Pvp::PvpType) {
    const std::vector<ferrox::Ref<R::Gear::GearRef>> owned = GetOwnedGear();
    if (owned.empty())
        return {};
    ferrox::Ref<R::Gear::GearRef> best;
    std::int64_t bestBoost = 0;
    for (const auto& gear : owned) {
        // Attack and defence are added in 64 bits, so two large boosts can't overflow the
        // comparison.
        const std::int64_t boost =
            static_cast<std::int64_t>(gear->statBoostAttack) + gear->statBoostDefence;
        // The strict comparison keeps the first of equals: with boosts 3 + 4 and then 5 + 2, both
        // 7, the first piece stays.
        if (boost > bestBoost) {
            best = gear;
            bestBoost = boost;
        }
    }
    // best is still null when no piece has a combined boost above 0. The first owned piece is used
    // then, so a player with gear always gets one.
    return {best ? best : owned.front()};
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
