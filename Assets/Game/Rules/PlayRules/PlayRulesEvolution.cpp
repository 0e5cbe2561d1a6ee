// The second agent family: incapacitation as a timed activity, healing for soft currency, the
// team-leader getters, and evolution (one copy a training level up for a recombinator and two
// copies of other agents of the same rarity).
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Agents::AgentRef;
using State::Activities::IncapacitationActivity;

namespace {
// Gives the first running incapacitation whose agentId equals the passport, or null when the agent
// has none. Taking the first match is enough because IncapacitateAgent refuses to start a second
// one while this finds a result.
ferrox::Ref<IncapacitationActivity> FirstOngoingIncapacitation(PlayRules& rules,
                                                               std::int32_t passport) {
    for (const auto& activity : rules.GetOngoingDurables<IncapacitationActivity>())
        if (activity->agentId == passport)
            return activity;
    return nullptr;
}
} // namespace

// ---- Incapacitation and healing ----

void PlayRules::IncapacitateAgent(const ferrox::Ref<AgentState>& agentState) {
    if (!agentState)
        ferrox::RaiseArgument("PlayRules.IncapacitateAgent: no agent");
    // A wound while an incapacitation is still running adds nothing: a second activity would
    // outlive a paid heal of the first.
    if (FirstOngoingIncapacitation(*this, agentState->passport))
        return;
    ferrox::Ref<IncapacitationActivity> activity = ferrox::New<IncapacitationActivity>();
    // One reading of the clock serves both ends, so the activity's length is exactly the
    // configured duration.
    const System::DateTime now = DateTimeUtcNow();
    activity->durableStarted = now;
    activity->durableToBeFinished = State::Dates::AddSeconds(now, Cfg().incapacitationDuration);
    activity->agentId = agentState->passport;
    AddDurable(activity);
    Raise(m_OnAgentWounded, agentState);
}

// Walks the whole durables list rather than GetOngoingDurables, so an incapacitation counts here
// for as long as it stays in the list. The agent must not be null, since its passport is read
// without a check.
bool PlayRules::IsAgentIncapacitated(AgentState* agentState) {
    for (const auto& durable : *S().durables)
        if (auto* activity = dynamic_cast<IncapacitationActivity*>(durable.Get()))
            if (activity->agentId == agentState->passport)
                return true;
    return false;
}

std::int32_t PlayRules::GetIncapacitationActivityRemainingSeconds(AgentState* agentState) {
    ferrox::Ref<IncapacitationActivity> activity =
        FirstOngoingIncapacitation(*this, agentState->passport);
    // An agent with no running incapacitation has 0 seconds left, which in turn gives
    // GetHealingResourcesRequired a base price of 0.
    return activity ? GetActivityRemainingSeconds(activity.Get()) : 0;
}

bool PlayRules::IsActiveLeaderIncapacitated() {
    // An empty leader slot is not incapacitated.
    ferrox::Ref<AgentState> leader = GetActiveTeamLeader();
    return leader && IsAgentIncapacitated(leader.Get());
}

// The price follows the time left, so it falls as the incapacitation runs down. It has to be read
// before the heal, because once the activity is removed the seconds become 0.
ResourceMap PlayRules::GetHealingResourcesRequired(AgentState* agentState) {
    const std::int32_t seconds = GetIncapacitationActivityRemainingSeconds(agentState);
    ResourceMap price = Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    // Seconds times the price per second: 90 seconds at 2 gives 180 Money. The product is formed
    // in unsigned arithmetic so that an overflow wraps, where a signed one would be undefined
    // behaviour in C++.
    price->set_Item(Resource::Money, static_cast<std::int32_t>(
                                         static_cast<std::uint32_t>(seconds) *
                                         static_cast<std::uint32_t>(Cfg().agentHealingPriceSC)));
    return GetEffectiveHealingCost(price,
                                   Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New());
}

// Returns false with nothing changed when the passport finds no agent or the resources fall short.
// Otherwise the order is payment, m_OnHealAgent with the price paid, then HealAgent, which removes
// the activity.
bool PlayRules::PurchaseAgentHeal(std::int32_t agentPassport) {
    ferrox::Ref<AgentState> agent = GetAgentState(agentPassport);
    if (!agent)
        return false;
    ResourceMap price = GetHealingResourcesRequired(agent.Get());
    if (!IsEnoughResources(price))
        return false;
    ConsumeResources(price, []() {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = Text::Code("HEAL");
        info->itemCategory = Text::Code(Enums::ItemCategory::AGENT);
        return info;
    });
    Raise(m_OnHealAgent, agent, price);
    HealAgent(agentPassport);
    return true;
}

// Takes every entry of the transaction and raises m_OnResourcesChanged once after the loop, not
// once per resource. Nothing is checked for affordability here; PurchaseAgentHeal asks
// IsEnoughResources first.
void PlayRules::ConsumeResources(const ResourceMap& transaction, const SinkFn& getSinkInfo) {
    for (const auto& pair : transaction->GetKeyValueList())
        ConsumeResource(pair.Key, pair.Value, getSinkInfo);
    Raise(m_OnResourcesChanged);
    ThrowEvent();
}

// Ends the incapacitation without charging, and does nothing for an agent that has none.
// PurchaseAgentHeal is the paid way in.
void PlayRules::HealAgent(std::int32_t agentPassport) {
    ferrox::Ref<IncapacitationActivity> activity = FirstOngoingIncapacitation(*this, agentPassport);
    if (!activity)
        return;
    // Removed before the completion handling, so that code reached from HandleActivityDone no
    // longer finds this activity in the durables.
    RemoveDurable(activity);
    HandleActivityDone(activity);
}

void PlayRules::RemoveDurable(const ferrox::Ref<Durable>& durable) {
    S().durables->Remove(durable);
}

ferrox::StringRef PlayRules::GetTeamLeaderRefId() {
    return S().teamLeaderRefId;
}

std::int32_t PlayRules::GetTeamLeaderTrainingLevel() {
    return S().teamLeaderTrainingLevel;
}

// ---- Evolution ----

ferrox::Ref<R::Items::RecombinatorRef> PlayRules::GetRecombinatorNeeded(AgentRef* agentRef) {
    // A null id means the rarity asks for no recombinator. An id that matches no RecombinatorRef
    // also ends in null, so callers see the two cases as one.
    const ferrox::StringRef& id = agentRef->rarityRef->recombinatorId;
    if (!id)
        return nullptr;
    for (const auto& recombinator : AllOf<R::Items::RecombinatorRef>())
        if (Text::Same(recombinator->id, id))
            return recombinator;
    return nullptr;
}

// False when none is held, and also when GetRecombinatorNeeded gives null. A caller that must tell
// "needs none" from "has none" should ask GetRecombinatorNeeded itself.
bool PlayRules::HaveRecombinator(AgentRef* agentRef) {
    ferrox::Ref<R::Items::RecombinatorRef> recombinator = GetRecombinatorNeeded(agentRef);
    return recombinator && GetInventoryItemCount(recombinator.Get()) > 0;
}

// Spends the recombinator, raises one copy, reports to analytics, then takes the donor copies. It
// does not test whether the evolution is allowed; CheckAgentForEvolve and HaveRecombinator answer
// that beforehand.
void PlayRules::EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                            std::int32_t agentUsed1, std::int32_t agentUsed2) {
    const std::int32_t level = initialTrainingLevel;
    ferrox::Ref<AgentState> agent = GetAgentState(agentPassport);
    if (!agent)
        return;
    AgentRef* agentRef = agent->agentRef.Get();
    // Both passports may name the same agent. The array then holds that agent twice, and the loops
    // below report and take one copy for each entry.
    const ferrox::Ref<AgentState> used[] = {GetAgentState(agentUsed1), GetAgentState(agentUsed2)};
    // Supplies a blank record, so the recombinator's loss is reported without details of what it
    // was spent on.
    const SinkFn emptySink = []() { return AnalyticSinkInfo::New(); };
    // A rarity without a recombinator consumes none.
    if (ferrox::Ref<R::Items::RecombinatorRef> recombinator = GetRecombinatorNeeded(agentRef))
        RemoveItemFromInventory(recombinator.Get(), emptySink);
    // trainingLevels has one entry per copy, and TrainingLevelUpAgent is given the position of a
    // copy, not its level. With levels 3, 1, 1 and level 1, position 1 is raised. Without the
    // break the copy at position 2 would be raised as well.
    for (std::int32_t i = 0; i < agent->trainingLevels->Count(); ++i)
        if (agent->trainingLevels->get_Item(i) == level) {
            TrainingLevelUpAgent(agent.Get(), i);
            break;
        }
    if (analyticsIsOn) {
        for (const auto& donor : used) {
            if (!donor)
                continue;
            AgentRef* donorRef = donor->agentRef.Get();
            const ferrox::StringRef category = GetEntityCategory(donorRef);
            const ferrox::StringRef evolvedId = agentRef->id;
            // The callback captures its values by copy, so it does not depend on this loop's
            // locals. The donor appears as the source and the evolved agent as the item it went
            // into.
            AnalyticsGameItemLost(donorRef, 1, [donorRef, category, evolvedId, level]() {
                ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
                info->source = donorRef->id;
                info->sourceType = category;
                info->sourceLevel = level;
                info->itemName = evolvedId;
                info->itemCategory = Text::Code(Enums::ItemCategory::AGENT);
                info->itemLevelBeforeCraft = level;
                return info;
            });
        }
        // Read after the level-up, so the record carries the level reached and not the one started
        // from.
        const std::int32_t after = GetTrainingLevel(agent.Get());
        AnalyticsAgentAcquired(agentRef, true, [after]() {
            ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
            info->source = Text::Code(Enums::ItemSource::EVOLUTION);
            info->sourceType = Text::Code(Enums::ItemSourceType::CRAFT);
            info->sourceLevelAfterCraft = after;
            return info;
        });
    }
    for (const auto& donor : used) {
        if (!donor)
            continue;
        // One copy at the starting level goes per donor entry. If one agent fills both entries
        // with levels 1, 1, 3 and level 1, the first pass leaves 1, 3 and the second leaves 3.
        // IndexOf gives a negative index when no copy has that level, and RemoveAt must not see
        // it.
        const std::int32_t index = donor->trainingLevels->IndexOf(level);
        if (index >= 0)
            donor->trainingLevels->RemoveAt(index);
    }
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ITrainAgentsObjective>(S().currentObjectives)) {
        entry->AgentTrained(GetTrainingLevel(agent.Get()));
        // The entry is typed as ITrainAgentsObjective, while the completion check takes an
        // IObjective, so the underlying object is cast across to the other interface.
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    ThrowEvent();
}

// Counts the copies an agent can give up. An agent of another rarity gives none, and one copy is
// held back when the required level is the agent's own: three copies at that level leave two to
// use. The Count test keeps an agent without copies from dropping to -1.
std::int32_t PlayRules::GetNumberCopiesOfAgentSuitableToUseForEvolve(
    AgentState* agent, Enums::Rarity requiredRarity, std::int32_t requiredTrainingLevel) {
    if (agent->agentRef->rarity != requiredRarity)
        return 0;
    std::int32_t count = AgentTrainingLevelCount(agent, requiredTrainingLevel);
    if (agent->trainingLevels->Count() > 0 && requiredTrainingLevel == GetTrainingLevel(agent))
        --count;
    return count;
}

// Each agent is listed at most once, however many copies it can give, so the size of the result is
// a number of agents, not of copies. The trainee itself is left out.
std::vector<ferrox::Ref<AgentState>>
PlayRules::GetAgentsToUseForEvolve(AgentRef* trainee,
                                   const std::vector<ferrox::Ref<AgentRef>>& excludeList,
                                   std::int32_t trainingLevel) {
    std::vector<ferrox::Ref<AgentState>> out;
    for (const auto& agent : *S().agents) {
        if (agent->agentRef.Get() == trainee)
            continue;
        // excludeList may name an agent several times, each time standing for one copy already
        // chosen. An agent with two usable copies stays on offer when listed once (1 < 2) and
        // drops out when listed twice (2 < 2).
        std::int32_t picked = 0;
        for (const auto& excluded : excludeList)
            if (excluded.Get() == agent->agentRef.Get())
                ++picked;
        if (picked < GetNumberCopiesOfAgentSuitableToUseForEvolve(agent.Get(), trainee->rarity,
                                                                  trainingLevel))
            out.push_back(agent);
    }
    return out;
}

// Asks whether two donor copies exist for an agent below its maximum level. The recombinator is
// not considered here.
bool PlayRules::CheckAgentForEvolve(AgentState* agent, std::int32_t trainingLevel) {
    if (IsAgentAtMaxTrainingLevel(agent))
        return false;
    std::vector<ferrox::Ref<AgentState>> candidates =
        GetAgentsToUseForEvolve(agent->agentRef.Get(), {}, trainingLevel);
    if (candidates.empty())
        return false;
    if (candidates.size() >= 2)
        return true;
    // A single candidate can still fill both donor places, provided it has at least two copies to
    // spare.
    return GetNumberCopiesOfAgentSuitableToUseForEvolve(candidates[0].Get(),
                                                        agent->agentRef->rarity, trainingLevel) > 1;
}

// ---- Inventory reads and removals ----

std::int32_t PlayRules::GetInventoryItemCount(R::Items::ItemRef* itemRef) {
    // Stays 0 for a null item and for one the inventory has no entry for.
    std::int32_t count = 0;
    if (itemRef)
        S().inventory->TryGetValue(ferrox::Ref<R::Items::ItemRef>(itemRef), &count);
    return count;
}

void PlayRules::RemoveItemFromInventory(R::Items::ItemRef* itemRef, const SinkFn& getSinkInfo) {
    const ferrox::Ref<R::Items::ItemRef> key(itemRef);
    std::int32_t count = 0;
    // With nothing held there is no loss to report and no event to send.
    if (!S().inventory->TryGetValue(key, &count) || count == 0)
        return;
    if (analyticsIsOn)
        AnalyticsGameItemLost(itemRef, 1, getSinkInfo);
    // The entry stays in the table with a count of 0 after the last item goes, so a key being
    // present does not mean that the item is held.
    S().inventory->set_Item(key, Plexa::WrapSub(count, 1));
    ThrowEvent(EventListType::Inventory);
}

// Takes the full count or nothing: with 3 held and 5 asked, the inventory, analytics and listeners
// are all left alone, while 5 held and 2 asked leaves 3.
void PlayRules::RemoveItemFromInventory(R::Items::ItemRef* itemRef, std::int32_t count,
                                        const SinkFn& getSinkInfo) {
    const ferrox::Ref<R::Items::ItemRef> key(itemRef);
    std::int32_t held = 0;
    if (!S().inventory->TryGetValue(key, &held) || held < count)
        return;
    if (analyticsIsOn)
        AnalyticsGameItemLost(itemRef, count, getSinkInfo);
    S().inventory->set_Item(key, Plexa::WrapSub(held, count));
    ThrowEvent(EventListType::Inventory);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
