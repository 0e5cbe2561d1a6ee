// The agent family: the roster and its copies, unlocking and buying, training (merging two copies
// at one training level), agent XP with its sharing across the active team, XP levels and caps,
// agent stats, and the analytics of acquired and lost agents.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Agents::AgentRef;
using State::Notifications::AgentLevelUpNotification;
using AgentListType = Plexa::Collections::Generic::LinqList<ferrox::Ref<AgentState>>;

namespace {
StatMap NewAgentStatMap() {
    return Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
}
} // namespace

// ---- Roster ----

ferrox::Ref<AgentState> PlayRules::GetAgentState(std::int32_t passport) {
    for (const auto& agent : *S().agents)
        if (agent->passport == passport)
            return agent;
    return nullptr;
}

ferrox::Ref<AgentState> PlayRules::GetAgentState(const ferrox::StringRef& agentRefId) {
    for (const auto& agent : *S().agents)
        if (agent->agentRef && Text::Same(agent->agentRef->id, agentRefId))
            return agent;
    return nullptr;
}

State::PlayStateTypes::AgentList PlayRules::GetAgents() {
    return S().agents;
}

AgentOperatingState PlayRules::GetAgentOperatingState(AgentState*) {
    return AgentOperatingState::Idle;
}

State::PlayStateTypes::AgentList
PlayRules::GetAgentsByOperatingState(AgentOperatingState operatingState) {
    ferrox::Ref<AgentListType> list = AgentListType::New();
    for (const auto& agent : *S().agents)
        if (GetAgentOperatingState(agent.Get()) == operatingState)
            list->Add(agent);
    return list;
}

std::int32_t PlayRules::GetPossibleUniqueAgentsCount() {
    return static_cast<std::int32_t>(AllOf<AgentRef>().size());
}

std::int32_t PlayRules::GetOwnedAgentCount(AgentRef* agentRef) {
    ferrox::Ref<AgentState> agent = agentRef ? GetAgentState(agentRef->id) : nullptr;
    return agent ? agent->trainingLevels->Count() : 0;
}

bool PlayRules::AgentIsBought(AgentRef* agentRef) {
    for (const auto& agent : *S().agents)
        if (agent->agentRef.Get() == agentRef)
            return true;
    return false;
}

bool PlayRules::AgentIsUnlocked(AgentRef* agentRef) {
    if (AgentIsBought(agentRef))
        return true;
    if (agentRef->unlockType == Enums::AgentUnlockRequirement::MysteryBox)
        return GetAgentState(agentRef->id) != nullptr;
    if (agentRef->unlockType != Enums::AgentUnlockRequirement::PlayerLevel)
        return true;
    const std::int32_t level = Plexa::Limits::PlexaInteger::Parse(agentRef->unlockValue.Get());
    if (level < 0 && !GetAgentState(agentRef->id))
        return false;
    return S().playerLevel >= level;
}

std::vector<ferrox::Ref<AgentRef>> PlayRules::GetAgentsForPurchase() {
    std::vector<ferrox::Ref<AgentRef>> out;
    for (const auto& agentRef : AllOf<AgentRef>())
        if (!AgentIsBought(agentRef.Get()) && agentRef->isInShop)
            out.push_back(agentRef);
    return out;
}

std::vector<ferrox::Ref<AgentRef>> PlayRules::GetUnlockedAgents() {
    std::vector<ferrox::Ref<AgentRef>> out;
    for (const auto& agentRef : GetAgentsForPurchase())
        if (AgentIsUnlocked(agentRef.Get()))
            out.push_back(agentRef);
    return out;
}

void PlayRules::RegisterAgent(const ferrox::Ref<AgentState>& agent) {
    PlayState& s = S();
    s.agents->Add(agent);
    agent->passport = s.lastPassportIndex;
    s.lastPassportIndex = Plexa::WrapAdd(s.lastPassportIndex, 1);
}

void PlayRules::UnregisterAgent(const ferrox::Ref<AgentState>& agent) {
    S().agents->Remove(agent);
}

ferrox::Ref<AgentState> PlayRules::CreateAgent(ferrox::Ref<AgentRef> agentRef,
                                               const SourceFn& source, std::int32_t trainingLevel) {
    if (analyticsIsOn)
        AnalyticsAgentAcquired(agentRef.Get(), true, source);
    ferrox::Ref<AgentState> agent = ferrox::New<AgentState>();
    agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    agent->trainingLevels->Add(trainingLevel);
    agent->xpLevel = 1;
    agent->xp = 0;
    agent->agentRef = agentRef;
    agent->passport = PlayConst::EMPTY_PASSPORT;
    ferrox::Ref<AgentState> owned = GetAgentState(agentRef->id);
    if (!owned) {
        RegisterAgent(agent);
        return agent;
    }
    owned->trainingLevels->Add(1);
    return owned;
}

// ---- Team leader ----

ferrox::Ref<AgentState> PlayRules::GetTeamLeader(std::int32_t teamIndex) {
    return GetAgentStateAtSlot(teamIndex, Enums::TeamSlot::Slot1);
}

ferrox::Ref<AgentState> PlayRules::GetActiveTeamLeader() {
    return GetTeamLeader(S().activeTeamPreset);
}

void PlayRules::UpdateTeamLeaderInfo() {
    ferrox::Ref<AgentState> leader = GetActiveTeamLeader();
    if (!leader)
        return;
    S().teamLeaderRefId = leader->agentRef->id;
    S().teamLeaderTrainingLevel = GetTrainingLevel(leader.Get());
}

// ---- Purchase ----

bool PlayRules::PurchaseAgent(const ferrox::StringRef& agentRefId) {
    ferrox::Ref<AgentRef> agentRef = reference->Get<AgentRef>(agentRefId);
    // An id that names no agent is refused with a clear error before anything changes.
    if (!agentRef)
        Plexa::Exceptions::ThrowRuntime(
            "PlayRules.PurchaseAgent: no agent '" +
            (agentRefId ? ferrox::ToUtf8(agentRefId.Get()) : std::string()) + "'");
    const std::int32_t hcPrice = agentRef->cost->get_Item(Resource::HC);
    const std::int32_t moneyPrice = agentRef->cost->get_Item(Resource::Money);
    if (!IsEnoughResource(Resource::Money, moneyPrice) || !IsEnoughResource(Resource::HC, hcPrice))
        return false;
    const SinkFn sink = [agentRef]() {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = agentRef->id;
        info->itemCategory = Text::Code(Enums::ItemCategory::AGENT);
        return info;
    };
    if (hcPrice >= 1)
        ConsumeResource(Resource::HC, hcPrice, sink);
    else if (moneyPrice > 0)
        ConsumeResource(Resource::Money, moneyPrice, sink);
    const bool analytics = analyticsIsOn;
    const SourceFn source = [analytics, hcPrice, moneyPrice]() -> ferrox::Ref<AnalyticSourceInfo> {
        if (!analytics)
            return nullptr;
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::AGENT);
        info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
        if (hcPrice >= 1) {
            info->itemCurrency = Enums::ItemCurrency::HC;
            info->currencyAmount = hcPrice;
        } else if (moneyPrice >= 1) {
            info->itemCurrency = Enums::ItemCurrency::SC;
            info->currencyAmount = moneyPrice;
        }
        return info;
    };
    ferrox::Ref<AgentState> agent = CreateAgent(agentRef, source, 1);
    Raise(m_OnHcSpent, agentRefId, hcPrice);
    Raise(m_OnAgentPurchased, agent, moneyPrice);
    ThrowEvent();
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IRecruitAgentsObjective>(S().currentObjectives)) {
        entry->AgentRecruited();
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    return true;
}

// ---- Training ----

void PlayRules::TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) {
    const std::int32_t level = initialTrainingLevel;
    ferrox::Ref<AgentState> agent = GetAgentState(agentPassport);
    if (!agent || AgentTrainingLevelCount(agent.Get(), level) < 2)
        return;
    AgentRef* agentRef = agent->agentRef.Get();
    bool first = true;
    for (std::int32_t i = 0; i < agent->trainingLevels->Count(); ++i) {
        if (agent->trainingLevels->get_Item(i) != level)
            continue;
        if (first) {
            TrainingLevelUpAgent(agent.Get(), i);
            first = false;
            continue;
        }
        if (analyticsIsOn) {
            const ferrox::StringRef category = GetEntityCategory(agentRef);
            AnalyticsGameItemLost(agentRef, 1, [agentRef, category, level]() {
                ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
                info->source = agentRef->id;
                info->sourceType = category;
                info->sourceLevel = level;
                info->itemName = agentRef->id;
                info->itemCategory = Text::Code(Enums::ItemCategory::AGENT);
                info->itemLevelBeforeCraft = level;
                return info;
            });
            const std::int32_t after = GetTrainingLevel(agent.Get());
            AnalyticsAgentAcquired(agentRef, true, [after]() {
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = Text::Code(Enums::ItemSource::FUSION);
                info->sourceType = Text::Code(Enums::ItemSourceType::CRAFT);
                info->sourceLevelAfterCraft = after;
                return info;
            });
        }
        agent->trainingLevels->RemoveAt(i);
        break;
    }
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ITrainAgentsObjective>(S().currentObjectives)) {
        entry->AgentTrained(GetTrainingLevel(agent.Get()));
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    ThrowEvent();
}

void PlayRules::TrainingLevelUpAgent(AgentState* agent, std::int32_t levelNum) {
    if (GetTrainingLevel(agent) == GetAgentMaxTrainingLevel(agent->agentRef.Get()))
        return;
    agent->trainingLevels->set_Item(levelNum,
                                    Plexa::WrapAdd(agent->trainingLevels->get_Item(levelNum), 1));
    if (levelNum != 0)
        return;
    if (GetActiveTeamLeader().Get() == agent)
        UpdateTeamLeaderInfo();
    ThrowEvent();
}

std::vector<R::Agents::AgentToTrain> PlayRules::GetAgentsToTrain() {
    std::vector<R::Agents::AgentToTrain> out;
    for (const auto& agent : *S().agents) {
        const std::int32_t top = Math::Min(GetTrainingLevel(agent.Get()),
                                           GetAgentMaxTrainingLevel(agent->agentRef.Get()) - 1);
        for (std::int32_t t = 1; t <= top; ++t)
            if (AgentTrainingLevelCount(agent.Get(), t) > 1)
                out.emplace_back(agent->agentRef, t);
    }
    return out;
}

std::int32_t PlayRules::GetAgentsToTrainCount() {
    std::int32_t count = 0;
    for (const auto& agent : *S().agents) {
        std::int32_t top = GetTrainingLevel(agent.Get());
        if (top == GetAgentMaxTrainingLevel(agent->agentRef.Get()))
            --top;
        for (std::int32_t t = 1; t <= top; ++t)
            if (AgentTrainingLevelCount(agent.Get(), t) > 1)
                ++count;
    }
    return count;
}

std::int32_t PlayRules::GetOwnedAgentsCountAtGivenTrainingLevel(AgentRef* agentRef,
                                                                std::int32_t trainingLevel) {
    ferrox::Ref<AgentState> agent = agentRef ? GetAgentState(agentRef->id) : nullptr;
    return agent ? AgentTrainingLevelCount(agent.Get(), trainingLevel) : 0;
}

std::int32_t PlayRules::AgentTrainingLevelCount(AgentState* agent, std::int32_t trainingLevel) {
    std::int32_t count = 0;
    for (std::int32_t level : *agent->trainingLevels)
        if (level == trainingLevel)
            ++count;
    return count;
}

std::int32_t PlayRules::GetTrainingLevel(AgentState* agent) {
    return agent->trainingLevels->get_Item(0);
}

std::int32_t PlayRules::GetAgentMaxTrainingLevel(AgentRef* agentRef) {
    return agentRef->rarityRef->trainingLevelsCaps->Count();
}

bool PlayRules::IsAgentAtMaxTrainingLevel(AgentState* agent) {
    return GetTrainingLevel(agent) == GetAgentMaxTrainingLevel(agent->agentRef.Get());
}

// ---- XP ----

std::int32_t PlayRules::GetAgentMaxXpLevel(AgentRef* agentRef, std::int32_t trainingLevel) {
    return agentRef->rarityRef->trainingLevelsCaps->get_Item(trainingLevel - 1);
}

bool PlayRules::IsAgentAtMaxXpLevel(AgentState* agent) {
    return agent->xpLevel == GetAgentMaxXpLevel(agent->agentRef.Get(), GetTrainingLevel(agent));
}

std::int32_t PlayRules::GetXPRequiredForLevel(AgentRef*, std::int32_t xpLevel) {
    std::int32_t total = 0;
    for (const auto& level : AllOf<R::Agents::AgentLevelRef>())
        if (level->xpLevel <= xpLevel)
            total = Plexa::WrapAdd(total, level->xp);
    return total;
}

std::vector<ferrox::Ref<R::Agents::AgentLevelRef>>
PlayRules::GetAllAgentLevelsUpToCurrent(AgentRef*, std::int32_t currentLevel) {
    std::vector<ferrox::Ref<R::Agents::AgentLevelRef>> out;
    for (const auto& level : AllOf<R::Agents::AgentLevelRef>())
        if (level->xpLevel <= currentLevel)
            out.push_back(level);
    return out;
}

std::int32_t PlayRules::GetAgentNextLevelXP(AgentRef* agentRef, std::int32_t trainingLevel,
                                            std::int32_t xpLevel) {
    if (xpLevel == GetAgentMaxXpLevel(agentRef, trainingLevel))
        return GetXPRequiredForLevel(agentRef, xpLevel);
    return GetXPRequiredForLevel(agentRef, xpLevel + 1);
}

std::int32_t PlayRules::GetEffectiveXPShared(AgentState* agent) {
    return Effective(GetPlayerEffectsByAgent(agent->agentRef.Get()),
                     Effects::EffectTarget::XPShared, Effects::EffectDomain::Agent, 0.0f, nullptr,
                     true);
}

void PlayRules::GrantAgentXPShared(AgentState* agent, std::int32_t amount) {
    const std::int32_t share = Math::RoundToInt(
        static_cast<float>(amount) * static_cast<float>(GetEffectiveXPShared(agent)) / 100.0f);
    if (share < 1)
        return;
    // A share that this agent already passes on higher up the same chain would repeat the whole
    // chain below it forever: that branch passes nothing on.
    const std::pair<std::int32_t, std::int32_t> link{agent->passport, share};
    if (std::find(_xpShareChain.begin(), _xpShareChain.end(), link) != _xpShareChain.end())
        return;
    _xpShareChain.push_back(link);
    struct Pop {
        std::vector<std::pair<std::int32_t, std::int32_t>>& chain;
        ~Pop() { chain.pop_back(); }
    } pop{_xpShareChain};
    for (const auto& [other, slot] : GetActiveAgents())
        if (other.Get() != agent)
            GrantAgentXP(other->passport, share);
}

void PlayRules::GrantAgentXP(std::int32_t agentId, std::int32_t amount) {
    ferrox::Ref<AgentState> agent = GetAgentState(agentId);
    if (!agent)
        return;
    GrantAgentXPShared(agent.Get(), amount);
    AgentRef* agentRef = agent->agentRef.Get();
    const std::int32_t training = GetTrainingLevel(agent.Get());
    const std::int32_t max = GetAgentMaxXpLevel(agentRef, training);
    if (agent->xpLevel == max)
        return;
    std::int32_t need = GetAgentNextLevelXP(agentRef, training, agent->xpLevel);
    const std::int32_t oldLevel = agent->xpLevel;
    agent->xp = Plexa::WrapAdd(agent->xp, amount);
    if (agent->xp <= need)
        return;
    ferrox::Ref<AgentLevelUpNotification> last;
    do {
        ferrox::Ref<AgentLevelUpNotification> notification = XpLevelUpAgent(agent);
        if (!notification)
            break;
        last = notification;
        // At or past the cap the surplus is dropped (past it only with a cap table that
        // shrank under an agent's level).
        if (agent->xpLevel >= max) {
            agent->xp = need;
            break;
        }
        need = GetAgentNextLevelXP(agentRef, training, agent->xpLevel);
    } while (need < agent->xp);
    if (!last)
        return;
    StatMap before = GetAgentStats(agentRef, training, oldLevel);
    StatMap after = GetAgentStats(agentRef, training, agent->xpLevel);
    const std::int32_t offBefore = before->get_Item(CoreStat::Offense);
    const std::int32_t defBefore = before->get_Item(CoreStat::Defense);
    last->offenseDelta = Plexa::WrapSub(after->get_Item(CoreStat::Offense), offBefore);
    last->defenseDelta = Plexa::WrapSub(after->get_Item(CoreStat::Defense), defBefore);
    last->offenseOld = offBefore;
    last->defenseOld = defBefore;
    CreateNotification(last);
}

ferrox::Ref<AgentLevelUpNotification>
PlayRules::XpLevelUpAgent(const ferrox::Ref<AgentState>& agent) {
    if (IsAgentAtMaxXpLevel(agent.Get()))
        return nullptr;
    agent->xpLevel = Plexa::WrapAdd(agent->xpLevel, 1);
    ThrowEvent();
    ferrox::Ref<AgentLevelUpNotification> notification = ferrox::New<AgentLevelUpNotification>();
    notification->newAgentLevel = agent->xpLevel;
    notification->agentId = agent->passport;
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ITrainAgentsObjective>(S().currentObjectives)) {
        entry->AgentXpLevelGained(agent->xpLevel);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    Raise(m_OnAgentLevelup, agent);
    return notification;
}

std::vector<std::pair<ferrox::Ref<AgentState>, std::int32_t>> PlayRules::GetActiveAgents() {
    std::vector<std::pair<ferrox::Ref<AgentState>, std::int32_t>> active;
    ferrox::Ref<State::Teams::TeamPreset> preset = GetActiveTeamPreset();
    for (std::int32_t i = 0; i < preset->agentPassports->Count(); ++i) {
        const std::int32_t passport = preset->agentPassports->get_Item(i);
        if (passport == PlayConst::EMPTY_PASSPORT)
            continue;
        if (ferrox::Ref<AgentState> agent = GetAgentState(passport))
            active.emplace_back(agent, i);
    }
    return active;
}

// ---- Stats ----

StatMap PlayRules::GetAgentStats(AgentRef* agent, std::int32_t trainingLevel,
                                 std::int32_t xpLevel) {
    // An agent whose reference data is missing is an error, not a read through null.
    if (!agent)
        ferrox::Throw<System::NullReferenceException>("PlayRules: no agent reference");
    const auto sum = [trainingLevel](const ClientKit::Reference::IntIntMap& deltas) {
        std::int32_t total = 0;
        for (std::int32_t key = 1; key <= trainingLevel; ++key)
            total = Plexa::WrapAdd(total, deltas->get_Item(key));
        return total;
    };
    const std::int32_t levels = Plexa::WrapSub(xpLevel, 1);
    StatMap stats = NewAgentStatMap();
    stats->set_Item(CoreStat::Offense, Plexa::WrapAdd(Plexa::WrapMul(agent->rate_OFF, levels),
                                                      sum(agent->trainingDeltas_O)));
    stats->set_Item(CoreStat::Defense, Plexa::WrapAdd(Plexa::WrapMul(agent->rate_DEF, levels),
                                                      sum(agent->trainingDeltas_D)));
    return stats;
}

StatMap PlayRules::GetAgentStats(AgentState* agent) {
    return GetAgentStats(agent->agentRef.Get(), GetTrainingLevel(agent), agent->xpLevel);
}

StatMap PlayRules::GetAgentStats(std::int32_t agentId) {
    ferrox::Ref<AgentState> agent = GetAgentState(agentId);
    if (!agent)
        ferrox::RaiseNullReference();
    return GetAgentStats(agent.Get());
}

StatMap PlayRules::GetAgentMaxStats(AgentRef* agentRef, std::int32_t trainingLevel) {
    return GetAgentStats(agentRef, trainingLevel, GetAgentMaxXpLevel(agentRef, trainingLevel));
}

StatMap PlayRules::GetAgentInitialStats(AgentState*) {
    return NewAgentStatMap();
}

StatMap PlayRules::GetAgentInitialStats(AgentRef*) {
    return NewAgentStatMap();
}

std::vector<ferrox::Ref<R::Agents::AgentTalentRef>> PlayRules::GetAgentTalents(AgentRef*,
                                                                               std::int32_t) {
    return AllOf<R::Agents::AgentTalentRef>();
}

std::vector<ferrox::Ref<AgentState>> PlayRules::GetAgentsSortedByStat(CoreStat sortStat) {
    using StatList = Plexa::Collections::Generic::LinqList<ferrox::Ref<AgentStat>>;
    ferrox::Ref<StatList> list = StatList::New();
    for (const auto& agent : *S().agents) {
        ferrox::Ref<AgentStat> entry = ferrox::New<AgentStat>();
        entry->agent = agent;
        entry->stat = GetAgentStats(agent.Get());
        list->Add(entry);
    }
    // The stats hold Offense and Defense only; any other stat reads as 0.
    const auto value = [sortStat](const ferrox::Ref<AgentStat>& entry) {
        std::int32_t v = 0;
        entry->stat->TryGetValue(sortStat, &v);
        return v;
    };
    list->Sort([&value](const ferrox::Ref<AgentStat>& a, const ferrox::Ref<AgentStat>& b) {
        return Plexa::Limits::PlexaInteger::CompareTo(value(a), value(b));
    });
    std::vector<ferrox::Ref<AgentState>> out;
    for (const auto& entry : *list)
        out.push_back(entry->agent);
    return out;
}

// ---- Analytics ----

void PlayRules::AnalyticsAgentAcquired(AgentRef* itemRef, bool isUpgrade,
                                       const SourceFn& getSourceInfo) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(getSourceInfo);
    if (!record)
        return;
    std::string name = ferrox::ToUtf8(itemRef->id.Get());
    if (isUpgrade)
        name += "_up";
    record->itemName = ferrox::NewString(name.c_str());
    record->itemCategory = Text::Code(Enums::ItemCategory::AGENT);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

void PlayRules::AnalyticsGameItemLost(R::Items::ItemRef* itemRef, std::int32_t count,
                                      const SinkFn& getSinkInfo) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SinkRecord(getSinkInfo);
    if (!record)
        return;
    if (!record->itemName) {
        record->itemName = itemRef->id;
        record->itemCategory = GetEntityCategory(itemRef);
    }
    record->quantity = count;
    Raise(m_OnGameItemLost, record);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
