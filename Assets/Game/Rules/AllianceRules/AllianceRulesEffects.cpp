// The effects family: the alliance-wide, structure and soldier effect stacks (cached until the
// next invalidation) and every effective value evaluated through them.
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using Effects::EffectDomain;
using Effects::EffectsStack;
using Effects::EffectState;
using Effects::EffectTarget;
using Plexa::Math;

namespace {
// An absent id yields an empty view, so the cache lookups below never dereference a null id. The
// view only borrows the id's characters, which is why the callers copy it into a std::u16string
// when they store an entry.
std::u16string_view Key(const ferrox::StringRef& id) {
    return id ? id->View() : std::u16string_view();
}
// Adds a new entry without looking for the same effect already in the stack, so an effect reached
// by two routes is held twice, each time with its own rank and ratio.
void AppendEffect(EffectsStack& stack, const ferrox::Ref<Reference::Effects::EffectRef>& effect,
                  std::int32_t rank, float ratio) {
    ferrox::Ref<EffectState> entry = EffectState::New();
    entry->eff = effect;
    entry->rank = rank;
    entry->ratio = ratio;
    stack.effects->Add(entry);
}
// Takes the effects of all listed upgrade ranks, not just the highest, each at its own rank number
// and at full ratio. Two ranks whose grades carry 2 and 3 effects add five entries. A missing
// list, grade or effect list adds nothing.
void AppendLines(EffectsStack& stack, W::StructureState& structure) {
    if (!structure.upgradeRanks)
        return;
    for (const auto& rank : *structure.upgradeRanks)
        if (rank->grade && rank->grade->effects)
            for (const auto& effect : *rank->grade->effects)
                AppendEffect(stack, effect, rank->rank, 1.0f);
}
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
} // namespace

// Hands out the cached stack itself, not a copy, so a caller that needs to add entries must clone
// it first, as StructureStack does; otherwise the additions would show up in later alliance-wide
// evaluations.
StackRef AllianceRules::GetAllianceEffectsAll() {
    return AllStack();
}
StackRef AllianceRules::GetAllianceEffectsByStructure(W::StructureState* structure) {
    return StructureStack(structure);
}
StackRef AllianceRules::GetAllianceEffectsBySoldier(W::SoldierState* soldier) {
    return SoldierStack(soldier);
}

// Built on first use from the headquarters' upgrade ranks and kept in _effectsHQ. The structure
// stacks start from a clone of this one, so it has to be dropped together with them when the
// headquarters changes.
const StackRef& AllianceRules::AllStack() {
    if (_effectsHQ)
        return _effectsHQ;
    _effectsHQ = EffectsStack::New();
    // Without a state or a bastion the empty stack is a valid result and stays cached, so values
    // evaluated through it get no structure effects.
    if (!state || !state->bastion)
        return _effectsHQ;
    ferrox::Ref<W::StructureState> hq = GetHQ();
    if (!hq)
        Plexa::Exceptions::ThrowRuntime("AllianceRules: the bastion has no headquarters");
    AppendLines(*_effectsHQ, *hq);
    return _effectsHQ;
}

// Layers three sources in order: the alliance-wide entries, the structure's own upgrade ranks at
// full ratio, then one scaled entry from each qualifying neighbour. The result is cached under the
// structure's id, so later changes to its ranks or its neighbours' ranks are not seen until the
// cache entry is gone.
const StackRef& AllianceRules::StructureStack(W::StructureState* structure) {
    if (!structure)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no structure");
    const std::u16string_view key = Key(structure->structureId);
    if (auto found = _effectsByStructure.find(key); found != _effectsByStructure.end())
        return found->second;
    // The clone keeps this structure's lines out of the shared alliance-wide stack, which would
    // otherwise pass them on to all structures built after it.
    StackRef stack = AllStack()->Clone();
    AppendLines(*stack, *structure);
    if (state && state->bastion)
        for (const auto& neighbour : GetStructureNeighbours(structure)) {
            // Neighbours are read from their own records and not through StructureStack, so
            // effects travel one step only and two structures that adjoin each other cannot
            // recurse into one another.
            if (!neighbour->upgradeRanks || neighbour->upgradeRanks->Count() == 0)
                continue;
            // Only the first effect of the first listed upgrade rank propagates. A neighbour with
            // three ranks of two effects each still contributes a single entry, carrying that
            // first rank's number and the configured ratio instead of 1.
            ferrox::Ref<W::StructureUpgradeRankRef> first = neighbour->upgradeRanks->get_Item(0);
            if (!first->grade || !first->grade->effects || first->grade->effects->Count() == 0)
                continue;
            AppendEffect(*stack, first->grade->effects->get_Item(0), first->rank,
                         Cfg().aw_propagate_ratio);
        }
    return _effectsByStructure.emplace(std::u16string(key), stack).first->second;
}

// A soldier placed in a structure gets that structure's full stack, and through it the
// alliance-wide entries, plus personal effects. A soldier found in no structure has personal
// effects alone. The choice is cached by player id, so moving a soldier changes nothing here until
// the entry is invalidated.
const StackRef& AllianceRules::SoldierStack(W::SoldierState* soldier) {
    if (!soldier)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no soldier");
    const std::u16string_view key = Key(soldier->playerId);
    if (auto found = _effectsBySoldier.find(key); found != _effectsBySoldier.end())
        return found->second;
    StackRef stack;
    ferrox::Ref<W::StructureState> structure =
        state && state->bastion ? GetStructureWithSoldier(soldier->playerId) : nullptr;
    if (structure) {
        // Cloned because the structure's stack is shared by the soldiers stationed there;
        // appending to it directly would give one soldier's personal effects to the others.
        stack = StructureStack(structure.Get())->Clone();
        if (soldier->effects)
            stack->Append(EffectsStack::UnPack(soldier->effects, reference));
    } else {
        stack = soldier->effects ? EffectsStack::UnPack(soldier->effects, reference)->Clone()
                                 : EffectsStack::New();
    }
    return _effectsBySoldier.emplace(std::u16string(key), stack).first->second;
}

// The income getters evaluate against the alliance-wide stack alone, so effects of individual
// structures other than the headquarters do not reach them. The caller decides through canProc
// whether chance-based effects may take part.
std::int32_t AllianceRules::GetEffectiveSCIncome(float baseIncome, bool canProc) {
    return Effective(AllStack(), EffectTarget::AllianceSCIncome, EffectDomain::AW, baseIncome,
                     canProc);
}
std::int32_t AllianceRules::GetEffectiveAllianceFundsIncome(float baseIncome, bool canProc) {
    return Effective(AllStack(), EffectTarget::AllianceFundsIncome, EffectDomain::AW, baseIncome,
                     canProc);
}
// Unlike the two getters above, this one is evaluated in the Facilities domain with the general
// Income target, so it answers to a different set of effects than the AW incomes.
std::int32_t AllianceRules::GetEffectiveAllianceFacilityIncome(std::int32_t baseIncome,
                                                               bool canProc) {
    return Effective(AllStack(), EffectTarget::Income, EffectDomain::Facilities,
                     static_cast<float>(baseIncome), canProc);
}
std::int32_t AllianceRules::GetEffectiveClassXPIncome(float baseIncome, bool canProc) {
    return Effective(AllStack(), EffectTarget::XPGained, EffectDomain::PlayerClasses, baseIncome,
                     canProc);
}
// The configured member cap is the base, raised or lowered by effects, then rounded and held at or
// above alliance_member_min. With a minimum of 10, an evaluated 7.2 gives 10 and 34.8 gives 35.
// Chance effects are switched off so that the cap is stable between calls; CheckMemberCap relies
// on it.
std::int32_t AllianceRules::GetEffectiveMaxAllies() {
    const float value =
        EffectiveFloat(AllStack(), EffectTarget::AllianceMaxAllies, EffectDomain::AW,
                       static_cast<float>(Cfg().alliance_member_cap), false);
    return Math::Clamp(Math::RoundToInt(value), Cfg().alliance_member_min, kMaxInt);
}
std::int32_t AllianceRules::GetEffectiveDonationLimit() {
    return Effective(AllStack(), EffectTarget::AllianceDonationLimit, EffectDomain::None,
                     static_cast<float>(Cfg().alliance_base_donation_limit), false);
}
// The base comes from the structure's reference data, not from its current state, so damage taken
// or soldiers already stationed do not influence the cap.
std::int32_t AllianceRules::GetEffectiveStructureHealthCap(W::StructureState* structure) {
    return Effective(StructureStack(structure), EffectTarget::StructureHP, EffectDomain::AW,
                     static_cast<float>(structure->structureRef->hp), false);
}
std::int32_t AllianceRules::GetEffectiveStructureSolidersCap(W::StructureState* structure) {
    return Effective(StructureStack(structure), EffectTarget::StructureSoldiersCap,
                     EffectDomain::AW, static_cast<float>(structure->structureRef->soldiersCap),
                     false);
}
// Rounding comes before the clamp, so the result stays within 0 and maxValue, which must not be
// negative. With maxValue 10, an evaluated 12.7 becomes 13 and then 10, while -3.0 becomes 0.
std::int32_t AllianceRules::GetEffectiveSoldierAWEStart(W::SoldierState* soldier,
                                                        std::int32_t maxValue) {
    const float value = EffectiveFloat(SoldierStack(soldier), EffectTarget::EAW, EffectDomain::AW,
                                       static_cast<float>(Cfg().aw_basicEnergy), false);
    return Math::Clamp(Math::RoundToInt(value), 0, maxValue);
}
// The alerted flag only selects which configured period is the base; the same effect target then
// modifies either one. The result stays a float without rounding, and reductions that would push
// the period below zero stop at 0.
float AllianceRules::GetEffectiveSoldierEAWRegenPeriod(W::SoldierState* soldier, bool alerted) {
    const float base = static_cast<float>(alerted ? Cfg().regenPeriod_EAW_alerted
                                                  : Cfg().regenPeriod_EAW_nonAlerted);
    const float value = EffectiveFloat(SoldierStack(soldier), EffectTarget::EAWRegenPeriod,
                                       EffectDomain::AW, base, false);
    return Math::Clamp(value, 0.0f, static_cast<float>(kMaxInt));
}

// Generates getters whose base is zero, so whatever they return comes from the soldier's effects.
// Chance effects are off: the getter reports the value or the chance itself, and any draw against
// it is up to the caller.
#define VORN_SOLDIER_ZERO_BASE(Name_, Target_)                                                     \
    std::int32_t AllianceRules::Name_(W::SoldierState* soldier) {                                  \
        return Effective(SoldierStack(soldier), EffectTarget::Target_, EffectDomain::AW, 0.0f,     \
                         false);                                                                   \
    }
// The first argument is the method name and the second the effect target. The two do not always
// match, as with the GuardDogs and RubberMask skills, which read the Chance targets, so a new line
// needs both checked.
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierEAWRestoreOnHeal, EAWRestoreOnHeal)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierEAWRestoreOnClassAttack, EAWRestoreOnClassAttack)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierEAWRestoreOnAOEAttack, EAWRestoreOnAOEAttack)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierEAWRestoreOnCritical, EAWRestoreOnCritical)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierBounceBackCriticalChance, BounceBackCriticalChance)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierGuardDogsSkill, GuardDogsChance)
VORN_SOLDIER_ZERO_BASE(GetEffectiveSoldierRubberMaskSkill, RubberMaskChance)
#undef VORN_SOLDIER_ZERO_BASE

#define VORN_SOLDIER_ARG_BASE(Name_, Target_)                                                      \
    std::int32_t AllianceRules::Name_(W::SoldierState* soldier, float base, bool canProc) {        \
        return Effective(SoldierStack(soldier), EffectTarget::Target_, EffectDomain::AW, base,     \
                         canProc);                                                                 \
    }
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierDamageTaken, DamageTaken)
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierCounterDamage, CounterDamage)
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierSplashDamageTaken, SplashDamageTaken)
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierHealReceive, HealReceive)
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierCounterClassBonusOffence, CounterClassBonusOffence)
VORN_SOLDIER_ARG_BASE(GetEffectiveSoldierCritChance, CriticalChance)
#undef VORN_SOLDIER_ARG_BASE

float AllianceRules::GetEffectiveSoldierCritBonus(W::SoldierState* soldier, bool canProc,
                                                  const Effects::ConditionContextRef& condContext) {
    // Calls the engine directly because this evaluation has to carry the caller's condition
    // context, which the Effective and EffectiveFloat calls in these sources do not take. The
    // result is left as an unrounded float.
    return EffectEngine().ModifyTargetValue(SoldierStack(soldier), EffectTarget::CriticalBonus,
                                            EffectDomain::AW, Cfg().aw_base_critical_bonus, nullptr,
                                            canProc, condContext);
}

// Shares its base, commonMaxHp, with GetEffectiveSoldierHPStart, but the two use separate effect
// targets, so an effect on the cap leaves the starting value unchanged and the other way round.
std::int32_t AllianceRules::GetEffectiveSoldierHPCap(W::SoldierState* soldier) {
    return Effective(SoldierStack(soldier), EffectTarget::StructureSoldiersHP, EffectDomain::AW,
                     static_cast<float>(soldier->commonMaxHp), false);
}
std::int32_t AllianceRules::GetEffectiveSoldierHPStart(W::SoldierState* soldier) {
    return Effective(SoldierStack(soldier), EffectTarget::StructureSoldiersHPStart,
                     EffectDomain::AW, static_cast<float>(soldier->commonMaxHp), false);
}

std::int32_t AllianceRules::GetEffectiveSoldierPlayerOffence(W::SoldierState* soldier,
                                                             bool canProc) {
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::PlayerOffense,
                                           EffectDomain::AW, static_cast<float>(soldier->offence),
                                           canProc));
}
std::int32_t AllianceRules::GetEffectiveSoldierPlayerDefence(W::SoldierState* soldier,
                                                             bool canProc) {
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::PlayerDefense,
                                           EffectDomain::AW, static_cast<float>(soldier->defence),
                                           canProc));
}

namespace {
// Fails loudly instead of reading a missing agent as 0, so the zero initial value is never
// returned for an absent key. The team methods take their agents from the same table's keys and so
// do not run into that failure.
std::int32_t
AgentValue(const ::Vorn::ClientKit::Reference::EntityIntMap<Reference::Agents::AgentRef>& table,
           Reference::Agents::AgentRef* agent) {
    if (!table || !agent)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no agent value");
    std::int32_t value = 0;
    if (!table->TryGetValue(ferrox::Ref<Reference::Agents::AgentRef>(agent), &value))
        Plexa::Exceptions::ThrowRuntime("AllianceRules: the soldier has no value for the agent");
    return value;
}
} // namespace

// This is the first of two layers for an agent: the base from the soldier's table is modified by
// the AgentOffense effects and rounded. The team method then feeds the rounded number into its own
// layer.
std::int32_t AllianceRules::GetEffectiveSoldierAgentOffence(W::SoldierState* soldier,
                                                            Reference::Agents::AgentRef* agent,
                                                            bool canProc) {
    const float base = static_cast<float>(AgentValue(soldier->agentsOffence, agent));
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::AgentOffense,
                                           EffectDomain::AW, base, canProc));
}
std::int32_t AllianceRules::GetEffectiveSoldierAgentDefence(W::SoldierState* soldier,
                                                            Reference::Agents::AgentRef* agent,
                                                            bool canProc) {
    const float base = static_cast<float>(AgentValue(soldier->agentsDefence, agent));
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::AgentDefense,
                                           EffectDomain::AW, base, canProc));
}

std::int32_t AllianceRules::GetEffectiveSoldierTeamOffence(W::SoldierState* soldier, bool canProc) {
    // Each agent's value passes the agent layer, then the team layer (one evaluation, and so one
    // set of chance draws, per agent); the rounded values are summed.
    float sum = 0;
    // A soldier without an agent table has a team value of 0, whereas asking for a single agent's
    // value in that case throws.
    if (soldier->agentsOffence) {
        const auto agentList = soldier->agentsOffence->GetKeysList();
        for (const auto& agent : *agentList) {
            const std::int32_t agentValue =
                GetEffectiveSoldierAgentOffence(soldier, agent.Get(), canProc);
            // Rounding per agent makes the total differ from rounding once at the end: two agents
            // evaluated at 10.4 each count as 10 + 10 = 20, not 21. The final RoundToInt only
            // turns the whole-number sum back into an integer.
            sum += static_cast<float>(Math::RoundToInt(
                EffectiveFloat(SoldierStack(soldier), EffectTarget::TeamOffense, EffectDomain::AW,
                               static_cast<float>(agentValue), canProc)));
        }
    }
    return Math::RoundToInt(sum);
}
std::int32_t AllianceRules::GetEffectiveSoldierTeamDefence(W::SoldierState* soldier, bool canProc) {
    // Each agent's value passes the agent layer, then the team layer (one evaluation, and so one
    // set of chance draws, per agent); the rounded values are summed.
    float sum = 0;
    if (soldier->agentsDefence) {
        const auto agentList = soldier->agentsDefence->GetKeysList();
        for (const auto& agent : *agentList) {
            const std::int32_t agentValue =
                GetEffectiveSoldierAgentDefence(soldier, agent.Get(), canProc);
            sum += static_cast<float>(Math::RoundToInt(
                EffectiveFloat(SoldierStack(soldier), EffectTarget::TeamDefense, EffectDomain::AW,
                               static_cast<float>(agentValue), canProc)));
        }
    }
    return Math::RoundToInt(sum);
}

// Player, team and gear values are added first and the TotalOffense effects then act on the sum,
// on top of the layers the player and team parts already went through. Gear enters unmodified: 50
// for the player, 120 for the team and 30 for gear make a base of 200. With canProc set, each
// layer evaluates its chance effects separately, so repeated calls may give different totals.
std::int32_t AllianceRules::GetEffectiveSoldierTotalOffence(W::SoldierState* soldier,
                                                            bool canProc) {
    const std::int32_t base = GetEffectiveSoldierPlayerOffence(soldier, canProc) +
                              GetEffectiveSoldierTeamOffence(soldier, canProc) +
                              soldier->gearOffence;
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::TotalOffense,
                                           EffectDomain::AW, static_cast<float>(base), canProc));
}
// Mirrors the offence total with the defence targets; a change to the layering in one has to be
// made in the other to keep attack and defence comparable.
std::int32_t AllianceRules::GetEffectiveSoldierTotalDefence(W::SoldierState* soldier,
                                                            bool canProc) {
    const std::int32_t base = GetEffectiveSoldierPlayerDefence(soldier, canProc) +
                              GetEffectiveSoldierTeamDefence(soldier, canProc) +
                              soldier->gearDefence;
    return Math::RoundToInt(EffectiveFloat(SoldierStack(soldier), EffectTarget::TotalDefense,
                                           EffectDomain::AW, static_cast<float>(base), canProc));
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
