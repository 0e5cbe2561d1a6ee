// Effects and effective values: gathering the player's effect stack by scope, its cache, the
// counters, descriptions and the effective core stats and costs.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Effects::EffectDomain;
using Effects::EffectsStack;
using Effects::EffectState;
using Effects::EffectTarget;
using Plexa::Math;

namespace {

// The new entry's nid is never set here; StackSink::Matches relies on that to tell gathered
// entries from others. The raw contributor pointer is wrapped in a Ref, so the entry holds its own
// reference to the contributor.
void Add(EffectsStack& stack, const ferrox::Ref<R::Effects::EffectRef>& effect, std::int32_t rank,
         float ratio, ClientKit::Reference::EntityRef* contributor,
         const ferrox::StringRef& description) {
    ferrox::Ref<EffectState> entry = EffectState::New();
    entry->eff = effect;
    entry->rank = rank;
    entry->ratio = ratio;
    entry->contributorRef = ferrox::Ref<ClientKit::Reference::EntityRef>(contributor);
    entry->description = description;
    stack.effects->Add(entry);
}

// Compares by content, with a shortcut for the same string object. The shortcut also makes two
// null strings equal, while a null and an empty string count as different.
bool SameEntryText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (a.Get() == b.Get())
        return true;
    return a && b && a->View() == b->View();
}

// Where a gathering goes: into a new stack, or, given the stack gathered last time for the same
// scope, along that stack for as long as every entry comes out the same as its entry there. A
// gathering that ends with all the kept entries matched, no more and no fewer, yields the kept
// stack itself; at the first difference the matched entries are taken into a new stack and the
// gathering goes on into it.
class StackSink {
public:
    // Leaving _stack null is what marks the sink as still matching. With nothing usable to compare
    // against, _stack is made at once and every entry is simply added.
    explicit StackSink(const ferrox::Ref<EffectsStack>& kept) : _kept(kept) {
        if (!_kept || !_kept->effects)
            _stack = EffectsStack::New();
    }
    void Add(const ferrox::Ref<R::Effects::EffectRef>& effect, std::int32_t rank, float ratio,
             ClientKit::Reference::EntityRef* contributor, const ferrox::StringRef& description) {
        // Once _stack exists, matching is never tried again, so a later entry that happens to
        // equal a kept one is still added as new. Example: kept A, B, C and gathered A, B, D gives
        // _matched = 2, then a new stack with A, B taken over and D added.
        if (!_stack) {
            if (Matches(effect, rank, ratio, contributor, description)) {
                ++_matched;
                return;
            }
            Diverge();
        }
        // The Rules:: prefix is needed: inside the class a plain Add would name this member and
        // not the free function above.
        Rules::Add(*_stack, effect, rank, ratio, contributor, description);
    }
    // The gathered stack, and whether it is the kept one.
    ferrox::Ref<EffectsStack> Finish() {
        // Reaching the end while matching is not enough, as the kept stack may be longer. Kept A,
        // B, C and gathered A, B leaves _matched at 2 against a count of 3, so a new stack with
        // just A and B is returned. Two empty gatherings match at 0 and give back the kept stack.
        if (!_stack) {
            if (_matched == _kept->effects->Count())
                return _kept;
            Diverge();
        }
        return _stack;
    }

private:
    // The comparison is by position, so the same entries in another order count as a difference.
    // Effect and contributor are compared by identity, the ratio exactly and the description by
    // its text.
    bool Matches(const ferrox::Ref<R::Effects::EffectRef>& effect, std::int32_t rank, float ratio,
                 ClientKit::Reference::EntityRef* contributor,
                 const ferrox::StringRef& description) const {
        // More entries were gathered than the kept stack has; this check also keeps the index
        // below in range.
        if (_matched >= _kept->effects->Count())
            return false;
        const ferrox::Ref<EffectState>& entry = _kept->effects->get_Item(_matched);
        return entry && !entry->nid && entry->eff.Get() == effect.Get() && entry->rank == rank &&
               entry->ratio == ratio && entry->contributorRef.Get() == contributor &&
               SameEntryText(entry->description, description);
    }
    // The matched entries go into the new stack as they are (the same objects, as a stack
    // appended from another shares them): they hold exactly what gathering them again gave.
    void Diverge() {
        _stack = EffectsStack::New();
        for (std::int32_t i = 0; i < _matched; ++i)
            _stack->effects->Add(_kept->effects->get_Item(i));
    }

    ferrox::Ref<EffectsStack> _kept;
    ferrox::Ref<EffectsStack> _stack;
    // Number of leading kept entries matched so far, and so also the index of the kept entry to
    // compare next. It stops changing once _stack exists.
    std::int32_t _matched = 0;
};

} // namespace

// Passing no kept stack makes each call build a new one. The cached stacks and _effectsRevision
// are left alone, so a gathering made here does not count as a change.
ferrox::Ref<EffectsStack> PlayRules::GetPlayerEffectsByScope(R::Agents::AgentRef* agentScope,
                                                             R::Gear::TeamSlotRef* slotScope,
                                                             bool allTeamAndSlotsScope) {
    return GatherPlayerEffects(agentScope, slotScope, allTeamAndSlotsScope, nullptr);
}

// The scopes narrow only the first step, the talents and slot effects; gear, facility, faction and
// class effects go into every stack. A null scope means no narrowing: with an agent scope alone,
// the effects of all filled slots are still included. allTeamAndSlotsScope overrides both scopes.
// The order of the steps should stay stable between calls, since StackSink compares entries by
// position.
ferrox::Ref<EffectsStack> PlayRules::GatherPlayerEffects(R::Agents::AgentRef* agentScope,
                                                         R::Gear::TeamSlotRef* slotScope,
                                                         bool allTeamAndSlotsScope,
                                                         const ferrox::Ref<EffectsStack>& kept) {
    PlayState& s = S();
    StackSink stack(kept);
    // The counter becomes the entry's ratio: 1.0 for an effect without counter tags, otherwise the
    // number of things the player has with those tags, which can be 0. An entry with ratio 0 is
    // still added.
    auto counter = [this](const ferrox::Ref<R::Effects::EffectRef>& effect) {
        return static_cast<float>(GetPlayerEffectCounter(effect.Get()));
    };
    // 1. Team slots: the talents of the agents in scope and the slot effects in scope.
    {
        ferrox::Ref<State::Teams::TeamPreset> preset = GetActiveTeamPreset();
        for (std::int32_t i = 0; i < preset->agentPassports->Count(); ++i) {
            const std::int32_t passport = preset->agentPassports->get_Item(i);
            // The position in agentPassports decides the slot, so passport i belongs to slot i and
            // the list must keep its empty places.
            ferrox::Ref<R::Gear::TeamSlotRef> slotRef = GetTeamSlotRef(i);
            // An empty place gives neither talents nor the slot's own effects. A filled place
            // whose agent state is not found still gives the slot's effects, as only the talent
            // part below tests the agent.
            if (passport == PlayConst::EMPTY_PASSPORT)
                continue;
            ferrox::Ref<AgentState> agent = GetAgentState(passport);
            if (agent &&
                (allTeamAndSlotsScope || !agentScope || agent->agentRef.Get() == agentScope)) {
                for (const auto& talent : *agent->agentRef->talents) {
                    // One description per talent, made at its first effect.
                    ferrox::StringRef description;
                    bool described = false;
                    for (const auto& effect : *talent->effects) {
                        if (!described) {
                            description = GetTalentDescription(talent.Get(), 1);
                            described = true;
                        }
                        stack.Add(effect, GetTrainingLevel(agent.Get()), counter(effect),
                                  agent->agentRef.Get(), description);
                    }
                }
            }
            if (!slotScope || slotRef.Get() == slotScope || allTeamAndSlotsScope) {
                // The slot's bonus text, once per slot (the slot's own entry is the one its
                // slot value finds).
                ferrox::StringRef description;
                bool described = false;
                for (const auto& effect : *slotRef->effects) {
                    if (!described) {
                        description =
                            GetEffectsDescription(slotRef->get_description(), slotRef->effects, 1);
                        described = true;
                    }
                    stack.Add(effect, 1, counter(effect), slotRef.Get(), description);
                }
            }
        }
    }
    // 2. Gear bonuses of every agent of the active team.
    {
        ferrox::Ref<State::Teams::TeamPreset> preset = GetActiveTeamPreset();
        // The whole active team is walked whatever the scopes are. If two agents list the same
        // gear, its effects are added once for each of them, with the same gear as contributor.
        for (const std::int32_t passport : *preset->agentPassports) {
            ferrox::Ref<AgentState> agent = GetAgentState(passport);
            if (!agent || !agent->agentRef->gearEffects)
                continue;
            if (!agent->agentRef->gearEffectsRef)
                continue;
            for (const auto& pair : agent->agentRef->gearEffectsRef->GetKeyValueList()) {
                ferrox::Ref<R::Gear::GearRef> gear = reference->Get<R::Gear::GearRef>(pair.Key);
                // Owning at least one piece turns the bonus on. Further pieces do not add entries
                // here; they can only matter through the effect's own counter.
                if (GetSpecificGearCount(gear.Get()) < 1)
                    continue;
                for (const auto& effect : *pair.Value->effects)
                    stack.Add(effect, 1, counter(effect), gear.Get(), gear->get_description());
            }
        }
    }
    // 3. Built facilities at their level.
    for (const auto& facility : *s.facilities) {
        for (const auto& effect : *facility->facility->effects) {
            // A facility without an upgrade has no level to use as rank, so it gives nothing. The
            // null test on the effect must come before the counter, which raises on null.
            if (!effect || !facility->upgrade)
                continue;
            stack.Add(effect, facility->upgrade->level, counter(effect), facility->facility.Get(),
                      facility->facility->get_description());
        }
    }
    // 4. Factions.
    for (const FactionEffect& entry : GetFactionEffects())
        stack.Add(entry.effect, 1, 1.0f, entry.faction.Get(), entry.faction->get_description());
    // 5. The active player class.
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> cls = GetActivePlayerClass();
    // Without an active class the stack is complete with the first four steps. Every exit has to
    // go through Finish, which decides between the kept stack and a new one.
    if (!cls)
        return stack.Finish();
    // Default effects have a fixed rank and ratio of 1; neither a level nor the counter is
    // involved.
    if (cls->defaultEffects) {
        const ferrox::StringRef description =
            GetEffectsDescription(cls->get_description(), cls->defaultEffects, 1);
        for (const auto& effect : *cls->defaultEffects)
            if (effect)
                stack.Add(effect, 1, 1.0f, cls.Get(), description);
    }
    for (const auto& ability : *cls->passiveAbilityRefs) {
        if (!ability->effects)
            continue;
        ferrox::Ref<State::PlayerClasses::PlayerClassAbilityState> abilityState =
            GetPlayerClassAbilityState(ability.Get());
        // A passive ability counts only once the player has a state with an upgrade for it. The
        // upgrade then supplies both the rank and the numbers in the description.
        if (!abilityState || !abilityState->upgrade)
            continue;
        const ferrox::StringRef description =
            GetClassAbilityDescription(abilityState->upgrade.Get());
        for (const auto& effect : *ability->effects)
            if (effect)
                stack.Add(effect, abilityState->upgrade->abilityLevel, 1.0f, ability.Get(),
                          description);
    }
    return stack.Finish();
}

namespace {

// The stack of a scope kept from before the last clearing, or none.
template <class Key>
ferrox::Ref<EffectsStack>
KeptFor(const std::vector<std::pair<ferrox::Ref<Key>, ferrox::Ref<EffectsStack>>>& kept, Key* key) {
    for (const auto& [k, stack] : kept)
        if (k.Get() == key)
            return stack;
    return nullptr;
}

template <class Key>
void Keep(std::vector<std::pair<ferrox::Ref<Key>, ferrox::Ref<EffectsStack>>>& kept,
          std::vector<std::pair<ferrox::Ref<Key>, ferrox::Ref<EffectsStack>>>& cached) {
    // Newly cached stacks replace kept ones of the same key, and kept stacks of scopes not asked
    // for since the last clearing stay. Example: kept X:s1, Y:s2 and cached X:s3 end as kept X:s3,
    // Y:s2 with the cache empty.
    for (auto& [key, stack] : cached) {
        bool replaced = false;
        for (auto& [k, old] : kept)
            if (k.Get() == key.Get()) {
                old = std::move(stack);
                replaced = true;
                // The stack has been moved away by now, so the search must end here and not assign
                // it a second time.
                break;
            }
        if (!replaced)
            kept.emplace_back(std::move(key), std::move(stack));
    }
    // The entries left in the cache have had their stacks moved out. Without this clear, a lookup
    // by key would still find them and return a moved-from stack instead of gathering.
    cached.clear();
}

} // namespace

// Gathers on the first request after a clearing and serves later requests from _effects.
ferrox::Ref<EffectsStack> PlayRules::GetPlayerEffectsAll() {
    if (!_effects) {
        _effects = GatherPlayerEffects(nullptr, nullptr, false, _keptEffects);
        // The revision rises only when the gathering gave another stack object. From revision 5, a
        // clearing followed by identical entries leaves it at 5, and a changed rank makes it 6.
        // The very first gathering has nothing kept and so counts as a change.
        if (_effects.Get() != _keptEffects.Get())
            ++_effectsRevision;
        _keptEffects = nullptr;
    }
    return _effects;
}

// The key is compared by identity. A null agent is a valid key too and stands for a stack without
// agent narrowing. These stacks do not touch _effectsRevision, which follows the player's whole
// stack only.
ferrox::Ref<EffectsStack> PlayRules::GetPlayerEffectsByAgent(R::Agents::AgentRef* agent) {
    for (const auto& [key, stack] : _effectsByAgent)
        if (key.Get() == agent)
            return stack;
    ferrox::Ref<EffectsStack> stack =
        GatherPlayerEffects(agent, nullptr, false, KeptFor(_keptEffectsByAgent, agent));
    _effectsByAgent.emplace_back(ferrox::Ref<R::Agents::AgentRef>(agent), stack);
    return stack;
}

ferrox::Ref<EffectsStack> PlayRules::GetPlayerEffectsBySlot(R::Gear::TeamSlotRef* slot) {
    for (const auto& [key, stack] : _effectsBySlot)
        if (key.Get() == slot)
            return stack;
    // The kept entry stays in _keptEffectsBySlot after use; the next clearing overwrites it with
    // the stack cached here.
    ferrox::Ref<EffectsStack> stack =
        GatherPlayerEffects(nullptr, slot, false, KeptFor(_keptEffectsBySlot, slot));
    _effectsBySlot.emplace_back(ferrox::Ref<R::Gear::TeamSlotRef>(slot), stack);
    return stack;
}

// Must be called after a change to anything the gathering reads, or the cached stacks go on being
// served. Two calls in a row do no harm to the kept stack: the second finds _effects null and
// skips the move, so _keptEffects is not overwritten with null. Kept values need no clearing here,
// as Effective checks them against the revision.
void PlayRules::InvalidateEffectsCache() {
    // The stacks are kept aside: the next request for a scope gathers its effects again and
    // gives back the kept stack when every entry came out the same.
    if (_effects)
        _keptEffects = std::move(_effects);
    _effects = nullptr;
    Keep(_keptEffectsBySlot, _effectsBySlot);
    Keep(_keptEffectsByAgent, _effectsByAgent);
}

std::uint64_t PlayRules::GetEffectsRevision() {
    // The gathering has to come first: after a clearing, only a new gathering can tell whether the
    // number must rise. Reading the field alone would give the old number.
    GetPlayerEffectsAll();
    return _effectsRevision;
}

// Adds up the gear, facilities and agents that carry the effect's counter tags. The agents are all
// those the player has, not only the active team, and facilities count even without an upgrade.
// Example: 3 matching pieces of gear, 1 facility and 2 agents give 6.
std::int32_t PlayRules::GetPlayerEffectCounter(R::Effects::EffectRef* effect) {
    // A source listing an effect the tables do not hold fails as a missing entity does.
    if (!effect)
        ferrox::RaiseNullReference();
    const TagList& tags = effect->counterGroupTags;
    // An effect that does not count anything applies once, so its ratio is 1 and not 0.
    if (!tags || tags->Count() == 0)
        return 1;
    PlayState& s = S();
    std::vector<ClientKit::Reference::EntityRef*> facilities;
    for (const auto& facility : *s.facilities)
        facilities.push_back(facility->facility.Get());
    std::vector<ClientKit::Reference::EntityRef*> agents;
    for (const auto& agent : *s.agents)
        agents.push_back(agent->agentRef.Get());
    // Casting the first operand makes both additions 64-bit, so the sum itself cannot overflow
    // before it is narrowed at the return.
    const std::int64_t total = static_cast<std::int64_t>(GetGearCountWithTags(tags)) +
                               GetItemsCountWithTags(facilities, tags) +
                               GetItemsCountWithTags(agents, tags);
    return static_cast<std::int32_t>(total);
}

std::int32_t
PlayRules::GetItemsCountWithTags(const std::vector<ClientKit::Reference::EntityRef*>& items,
                                 const TagList& tags) {
    // With no tags the loop below would leave all true for every item and count the whole list, so
    // this case is answered first.
    if (!tags || tags->Count() == 0)
        return 0;
    std::int32_t count = 0;
    for (ClientKit::Reference::EntityRef* item : items) {
        if (!item)
            ferrox::RaiseNullReference();
        // An item counts only if it carries every wanted tag, compared by text. For wanted a and
        // b, items tagged a-b-c, a and b-a give 2. An item without tags never counts, and a null
        // among the wanted tags matches nothing.
        bool all = true;
        for (const auto& tag : *tags) {
            bool found = false;
            if (item->tags)
                for (const auto& own : *item->tags)
                    found = found || (own && tag && own->View() == tag->View());
            all = all && found;
        }
        if (all)
            ++count;
    }
    return count;
}

namespace {

// The effects of a list, element by element, as a description entry keeps them.
bool SameEffects(const std::vector<ferrox::ObjectRef>& kept,
                 const ::Vorn::ClientKit::Reference::EntityList<R::Effects::EffectRef>& effects) {
    // The equal length is also what keeps the index into kept within range in the loop.
    if (kept.size() != static_cast<std::size_t>(effects->Count()))
        return false;
    std::size_t i = 0;
    for (const auto& effect : *effects)
        if (kept[i++].Get() != static_cast<System::Object*>(effect.Get()))
            return false;
    return true;
}

} // namespace

// Remembers filled-in descriptions, one entry per pair of effect list and rank. The entry also
// holds the source text and the list's elements, so a changed text or a list altered in place
// leads to a new description. Changes inside an effect, such as to its ranked values, are not
// noticed, because the elements are compared by identity.
ferrox::StringRef PlayRules::GetEffectsDescription(
    const ferrox::StringRef& text,
    const ::Vorn::ClientKit::Reference::EntityList<R::Effects::EffectRef>& effects,
    std::int32_t rank) {
    if (!effects)
        return text;
    // A null text has no content to compare, so it goes past the remembered entries. The result is
    // then null, or a raise if some effect has a number to fill in.
    if (!text)
        return MakeEffectsDescription(text, effects, rank);
    const std::u16string_view view = text->View();
    EffectsDescriptionEntry* slot = nullptr;
    for (EffectsDescriptionEntry& entry : _effectsDescriptions) {
        if (entry.list.Get() != static_cast<System::Object*>(effects.Get()) || entry.rank != rank)
            continue;
        // A hit returns the very same string object as before, which lets SameEntryText succeed on
        // its pointer test when effects are gathered again.
        if (entry.text == view && SameEffects(entry.effects, effects))
            return entry.description;
        // The entry is for the right list and rank but out of date. It is refilled below instead
        // of adding a second one, which keeps one entry per pair and lets the search stop.
        slot = &entry;
        break;
    }
    ferrox::StringRef description = MakeEffectsDescription(text, effects, rank);
    if (!slot) {
        slot = &_effectsDescriptions.emplace_back();
        slot->list = ferrox::ObjectRef(effects.Get());
        slot->rank = rank;
    }
    // The old elements must go first, or the new ones would be appended behind them and
    // SameEffects would fail on the length each time.
    slot->effects.clear();
    for (const auto& effect : *effects)
        slot->effects.emplace_back(effect.Get());
    slot->text.assign(view);
    slot->description = description;
    return description;
}

// Fills the placeholders {eNvalue}, {eNchance} and {eNcondition}, where N is the effect's place in
// the list counted from 1. Example: in "Gain {e1value} or {e2value}" at a rank where the effects
// hold 10 and 25, the result is "Gain 10 or 25". A placeholder whose effect has no number for the
// rank stays in the text as written.
ferrox::StringRef PlayRules::MakeEffectsDescription(
    const ferrox::StringRef& text,
    const ::Vorn::ClientKit::Reference::EntityList<R::Effects::EffectRef>& effects,
    std::int32_t rank) {
    std::u16string result = text ? std::u16string(text->View()) : std::u16string();
    std::int32_t k = 0;
    for (const auto& effect : *effects) {
        // Counted for every effect, including those with nothing to fill in, so that the numbers
        // in the text keep pointing at the right effects.
        ++k;
        const std::string prefix = "{e" + std::to_string(k);
        std::int32_t value = 0;
        // The closing word and brace are part of the searched token, so {e1value} cannot match
        // inside {e10value}.
        if (effect->rankedValues && effect->rankedValues->TryGetValue(rank, &value)) {
            // The null text is refused only when there is something to replace; with no number to
            // fill in, the null is handed back at the end.
            if (!text)
                ferrox::RaiseNullReference();
            Text::ReplaceAll(result, Text::Utf16(prefix + "value}"),
                             Text::Utf16(std::to_string(value)));
        }
        if (effect->rankedChances && effect->rankedChances->TryGetValue(rank, &value)) {
            if (!text)
                ferrox::RaiseNullReference();
            Text::ReplaceAll(result, Text::Utf16(prefix + "chance}"),
                             Text::Utf16(std::to_string(value)));
        }
        // An effect with the Pass test has no condition to show, so its condition placeholder is
        // left alone.
        if (effect->conditionTest != Effects::EffectConditionTest::Pass) {
            if (!text)
                ferrox::RaiseNullReference();
            Text::ReplaceAll(result, Text::Utf16(prefix + "condition}"),
                             Text::Utf16(std::to_string(effect->conditionTestValue)));
        }
    }
    if (!text)
        return text;
    return ferrox::NewStringUtf16(result);
}

ferrox::StringRef PlayRules::GetTalentDescription(R::Agents::AgentTalentRef* talent,
                                                  std::int32_t rank) {
    return GetEffectsDescription(talent->get_description(), talent->effects, rank);
}

ferrox::StringRef
PlayRules::GetClassAbilityDescription(R::PlayerClasses::PlayerClassAbilityUpgradeRef* classPower) {
    ferrox::Ref<R::PlayerClasses::PlayerClassAbilityRef> ability = classPower->abilityRef;
    ferrox::StringRef text = ability->get_description();
    // The upgrade's level is the rank, so the same ability text shows other numbers after an
    // upgrade.
    if (ability->effects)
        return GetEffectsDescription(text, ability->effects, classPower->abilityLevel);
    return text;
}

// ---- Effective values ----

std::int32_t PlayRules::Effective(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                                  EffectDomain domain, float base, const TagList& tags,
                                  bool canProc) {
    // Without chances and target tags a value is a function of the stack's entries and the
    // base alone: the values of the player's whole stack are kept while the stack is the same.
    const bool keepable = !canProc && !tags && stack && stack.Get() == _effects.Get();
    if (keepable) {
        // The list is dropped when the whole stack has changed, and also when it holds 32 values,
        // which bounds both its memory and the linear search below.
        if (_keptValuesRevision != _effectsRevision || _keptValues.size() >= 32) {
            _keptValues.clear();
            _keptValuesRevision = _effectsRevision;
        }
        // The base is part of the key, so a changed base stat is computed anew and never answered
        // with the value of the old one.
        for (const KeptValue& kept : _keptValues)
            if (kept.target == target && kept.domain == domain && kept.base == base)
                return kept.value;
    }
    const float value = effectRules->ModifyTargetValue(stack, target, domain, base, tags, canProc);
    // Rounding happens once, after all effects have been applied to the float, and the rounded
    // number is what is kept.
    const std::int32_t rounded = Math::RoundToInt(value);
    if (keepable)
        _keptValues.push_back({target, domain, base, rounded});
    return rounded;
}

namespace {
// The upper bound is the largest 32-bit integer, so only the lower one has an effect: with low 1,
// -3 becomes 1 and 7 stays 7.
std::int32_t ClampLow(std::int32_t value, std::int32_t low) {
    return Math::Clamp(value, low, 2147483647);
}
} // namespace

// The base is the stored maximum from maxStats. GetPlayerEffectsAll fills _effects before
// Effective runs, so with canProc false the result can come from the kept values; with canProc
// true it is computed on each call.
std::int32_t PlayRules::GetEffectivePlayerOffence(EffectDomain context, bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::PlayerOffense, context,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::Offense)), nullptr,
                     canProc);
}

std::int32_t PlayRules::GetEffectivePlayerDefence(EffectDomain context, bool canProc) {
    return Effective(GetPlayerEffectsAll(), EffectTarget::PlayerDefense, context,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::Defense)), nullptr,
                     canProc);
}

std::int32_t PlayRules::GetEffectiveHP() {
    return Effective(GetPlayerEffectsAll(), EffectTarget::HP, EffectDomain::None,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::HP)), nullptr, false);
}

std::int32_t PlayRules::GetEffectiveEPvE() {
    return Effective(GetPlayerEffectsAll(), EffectTarget::EPvE, EffectDomain::None,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::EPvE)), nullptr, false);
}

std::int32_t PlayRules::GetEffectiveEPvP() {
    return Effective(GetPlayerEffectsAll(), EffectTarget::EPvP, EffectDomain::None,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::EPvP)), nullptr, false);
}

std::int32_t PlayRules::GetEffectiveEAW() {
    return Effective(GetPlayerEffectsAll(), EffectTarget::EAW, EffectDomain::None,
                     static_cast<float>(S().maxStats->get_Item(CoreStat::EAW)), nullptr, false);
}

// Influence takes no effects: the stored maximum is the effective one.
std::int32_t PlayRules::GetEffectiveInfluence() {
    return S().maxStats->get_Item(CoreStat::Influence);
}

std::int32_t PlayRules::GetEffectivePvEEnergyCost(std::int32_t baseCost, bool canProc) {
    // Effects can lower the cost to 1 but not to nothing. The floor applies to the base as well,
    // so a base cost of 0 also comes out as at least 1.
    return ClampLow(Effective(GetPlayerEffectsAll(), EffectTarget::PvEEnergySpendCost,
                              EffectDomain::None, static_cast<float>(baseCost), nullptr, canProc),
                    1);
}

// Unlike the PvE cost, this one passes the caller's context on as the effect domain.
std::int32_t PlayRules::GetEffectivePvPEnergyCost(std::int32_t baseCost, EffectDomain context,
                                                  bool canProc) {
    return ClampLow(Effective(GetPlayerEffectsAll(), EffectTarget::PvPEnergySpendCost, context,
                              static_cast<float>(baseCost), nullptr, canProc),
                    1);
}

// The base is 0, so the result is purely what the effects give. Chances are allowed, so the value
// is worked out anew on each call and callers that need one consistent number should hold on to
// it.
std::int32_t PlayRules::GetEffectiveXPGained(R::Gear::TeamSlotRef* slot) {
    return Effective(GetPlayerEffectsBySlot(slot), EffectTarget::XPGained, EffectDomain::TeamSlot,
                     0.0f, nullptr, true);
}

std::int32_t PlayRules::GetEffectiveXPGained(AgentState* agent) {
    // The stack is looked up by the agent's reference, so states that share a reference share one
    // stack.
    return Effective(GetPlayerEffectsByAgent(agent->agentRef.Get()), EffectTarget::XPGained,
                     EffectDomain::Agent, 0.0f, nullptr, true);
}

// Chances are off on every path here, so reading a maximum does not roll anything. A stat not
// listed raises.
std::int32_t PlayRules::GetEffectiveCoreMaxStat(CoreStat stat) {
    switch (stat) {
    case CoreStat::Influence:
        return GetEffectiveInfluence();
    case CoreStat::Offense:
        return GetEffectivePlayerOffence(EffectDomain::None, false);
    case CoreStat::Defense:
        return GetEffectivePlayerDefence(EffectDomain::None, false);
    case CoreStat::EPvE:
        return GetEffectiveEPvE();
    case CoreStat::EPvP:
        return GetEffectiveEPvP();
    case CoreStat::HP:
        return GetEffectiveHP();
    case CoreStat::EAW:
        return GetEffectiveEAW();
    default:
        Plexa::Exceptions::ThrowRuntime("Invalid state");
    }
}

std::int32_t PlayRules::GetEffectiveCoreCurStat(CoreStat stat) {
    switch (stat) {
    case CoreStat::Influence:
    case CoreStat::EPvE:
    case CoreStat::EPvP:
    case CoreStat::HP:
    case CoreStat::EAW:
        return S().curStats->get_Item(stat);
    // Offense and Defense are not read from curStats; their current value is the effective
    // maximum. The other stats return the stored current value with no effects applied.
    case CoreStat::Offense:
    case CoreStat::Defense:
        return GetEffectiveCoreMaxStat(stat);
    default:
        Plexa::Exceptions::ThrowRuntime("Invalid state");
    }
}

namespace {
// The stats that the four map builders below go through. Each must be handled by both switches
// above, since one unhandled stat raises and no map is returned.
constexpr CoreStat kCoreStats[] = {CoreStat::Offense,  CoreStat::Defense, CoreStat::HP,
                                   CoreStat::EPvE,     CoreStat::EPvP,    CoreStat::EAW,
                                   CoreStat::Influence};
StatMap NewStatMap() {
    return Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
}
} // namespace

// The first stat that needs effects may trigger a gathering; the others then work on the same
// cached stack.
StatMap PlayRules::GetEffectiveCoreMaxStats() {
    StatMap stats = NewStatMap();
    for (CoreStat stat : kCoreStats)
        stats->set_Item(stat, GetEffectiveCoreMaxStat(stat));
    return stats;
}

StatMap PlayRules::GetEffectiveCoreCurStats() {
    StatMap stats = NewStatMap();
    for (CoreStat stat : kCoreStats)
        stats->set_Item(stat, GetEffectiveCoreCurStat(stat));
    return stats;
}

// The stored maxima before any effects, which GetDeltaCoreMaxStats subtracts from the effective
// ones.
StatMap PlayRules::GetCleanCoreMaxStats() {
    StatMap stats = NewStatMap();
    for (CoreStat stat : kCoreStats)
        stats->set_Item(stat, S().maxStats->get_Item(stat));
    return stats;
}

StatMap PlayRules::GetDeltaCoreMaxStats() {
    StatMap stats = NewStatMap();
    // Effective minus stored maximum: 130 against 100 gives 30, and a stat lowered by effects
    // gives a negative number. Influence always comes out as 0. The subtraction is done in 64 bits
    // so that it cannot overflow.
    for (CoreStat stat : kCoreStats)
        stats->set_Item(stat, static_cast<std::int32_t>(
                                  static_cast<std::int64_t>(GetEffectiveCoreMaxStat(stat)) -
                                  S().maxStats->get_Item(stat)));
    return stats;
}

// Tests only what the effect is aimed at, not its rank, ratio or domain. Offense and Defense also
// accept the agent, team and total targets, which is wider than the single player target their
// effective values are computed with.
bool PlayRules::IsAffectsCoreStat(R::Effects::EffectRef* effect, CoreStat stat) {
    if (!effect)
        ferrox::RaiseNullReference();
    const EffectTarget target = effect->target;
    switch (stat) {
    case CoreStat::Offense:
        return target == EffectTarget::PlayerOffense || target == EffectTarget::AgentOffense ||
               target == EffectTarget::TeamOffense || target == EffectTarget::TotalOffense;
    case CoreStat::Defense:
        return target == EffectTarget::PlayerDefense || target == EffectTarget::AgentDefense ||
               target == EffectTarget::TeamDefense || target == EffectTarget::TotalDefense;
    case CoreStat::EPvE:
        return target == EffectTarget::EPvE;
    case CoreStat::EPvP:
        return target == EffectTarget::EPvP;
    case CoreStat::HP:
        return target == EffectTarget::HP;
    case CoreStat::EAW:
        return target == EffectTarget::EAW;
    // Influence ends up here, in line with its effective value taking no effects. An unknown stat
    // gives false and does not raise.
    default:
        return false;
    }
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
