/*
 * Drives the agent assignment screen from the play rules: agents split into rows of groups, a
 * carousel of team presets, and a mode that controls the main bar and the scroll lock. New
 * subscribes to the rules, the selected preset and the mode, and OnDestroyed takes the same
 * subscriptions off again. Query builds one sorted agent list, which SharedQuery keeps so that the
 * groups can each show their own range of it. Row and preset collections are keyed by plain
 * indices, from which the factories make the items.
 */
#include "UI/Screens/Agents/AgentAssignViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace M = Tarnwick::Game::Model;
using M::Enums::AgentUnlockRequirement;
using M::Enums::CoreStat;
using UIIoC::Common::ViewModels::ReadableRef;
using UIIoC::Common::ViewModels::ValueHolder;
using AssignRef = ferrox::Ref<AgentAssignViewModel>;
using IntList = System::Collections::Generic::List<std::int32_t>;

namespace {

bool SameKey(std::int32_t a, std::int32_t b) {
    return a == b;
}
template <class VM> void DestroyItem(VM vm) {
    if (vm)
        vm->Destroy();
}

// Adds only offense and defense: 30 and 45 give 75. A missing stat map gives 0, as both values
// start at zero.
std::int32_t GetAgentStatsSum(AgentRef* agent, std::int32_t trainingLevel, std::int32_t level) {
    M::Rules::StatMap stats = PlayRules::GetAgentStats(agent, trainingLevel, level);
    std::int32_t offense = 0, defense = 0;
    if (stats) {
        stats->TryGetValue(CoreStat::Offense, &offense);
        stats->TryGetValue(CoreStat::Defense, &defense);
    }
    return offense + defense;
}

// One agent of the list with the keys of its block.
struct Entry {
    ferrox::Ref<AgentRef> agent;
    // Which keys are filled depends on the block: rarity and stats for owned and otherwise locked
    // agents, cost for unlocked ones, level for level-locked ones. The rest stay zero and are not
    // compared.
    std::int32_t rarity = 0;
    std::int32_t stats = 0;
    std::int32_t cost = 0;
    std::int32_t level = 0;
    std::string name;
};

std::string NameOf(AgentRef& agent) {
    ferrox::StringRef name = agent.get_name();
    return name ? name->ToUtf8() : std::string();
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(AgentAssignGroupFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TeamPresetItemViewModelFactory)

FERROX_DESCRIBE(IAgentsScreenModeViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAgentAssignViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentAssignViewModel) {
    VORN_AGENTASSIGNVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CancelAssign);
    FERROX_METHOD(builder, NextPreset);
    FERROX_METHOD(builder, PreviousPreset);
    FERROX_METHOD(builder, ShowHelp);
}

// The arguments are checked before anything is created or subscribed, so a failed call leaves no
// handler behind. An info object that is not the rules is reported just like null.
AssignRef AgentAssignViewModel::New(ferrox::Ref<System::Object> info,
                                    ferrox::Ref<AgentAssignGroupFactory> groupFactory,
                                    ferrox::Ref<TeamPresetItemViewModelFactory> presetFactory,
                                    ferrox::Ref<MainBarAction> showMainBar,
                                    ferrox::Ref<System::Action<>> showHelp) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!groupFactory)
        ferrox::corlib::ThrowArgumentNull("groupFactory");
    if (!presetFactory)
        ferrox::corlib::ThrowArgumentNull("presetFactory");
    if (!showMainBar)
        ferrox::corlib::ThrowArgumentNull("showMainBar");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    AssignRef vm = ferrox::New<AgentAssignViewModel>();
    vm->_selectedPreset = ValueHolder<std::int32_t>::New();
    vm->_mode = ModeHolder::New();
    vm->_lockScroll = ValueHolder<bool>::New();
    vm->_info = std::move(info);
    vm->_groupFactory = std::move(groupFactory);
    vm->_teamPresetItemViewModelFactory = std::move(presetFactory);
    vm->_showMainBar = std::move(showMainBar);
    vm->_showHelp = std::move(showHelp);
    PlayRules& rules = RulesOf(vm->_info);
    // The carousel opens on the active team.
    vm->_selectedPreset->set_value(rules.GetTeamPresetIndx(rules.GetActiveTeamPreset().Get()));
    // No subscription yet: the main bar is not touched.
    vm->CancelAssign();
    vm->_mode->add_onValueChanged(
        System::Action<>::Create<&AgentAssignViewModel::OnModeChanged>(vm));
    // One delegate serves both the rules and the selected preset. OnDestroyed builds it again from
    // the same target and method to remove it.
    auto changed = System::Action<>::Create<&AgentAssignViewModel::HandleChanged>(vm);
    rules.add_OnSomeStateChanged(changed);
    vm->_selectedPreset->add_onValueChanged(changed);
    return vm;
}

// The local reference keeps this object alive while its handlers are removed, since they may hold
// references to it. The holders are tested because they exist only after New has set them.
void AgentAssignViewModel::OnDestroyed() {
    AssignRef keep(this);
    auto changed = System::Action<>::Create<&AgentAssignViewModel::HandleChanged>(keep);
    if (_mode)
        _mode->remove_onValueChanged(
            System::Action<>::Create<&AgentAssignViewModel::OnModeChanged>(keep));
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(changed);
    if (_selectedPreset)
        _selectedPreset->remove_onValueChanged(changed);
    IAgentAssignViewModel::OnDestroyed();
}

std::int32_t AgentAssignViewModel::GetAgentsCount() {
    PlayRules& rules = RulesOf(_info);
    auto owned = rules.GetAgents();
    const std::int32_t ownedCount = owned ? owned->get_Count() : 0;
    return ownedCount + static_cast<std::int32_t>(rules.GetAgentsForPurchase().size());
}

// Sorts four blocks separately and joins them: owned, unlocked, level-locked, otherwise locked. An
// owned agent thus comes before any agent for purchase, however rare. Null entries and states
// without an agent are skipped.
ferrox::Ref<AgentGroup::AgentList> AgentAssignViewModel::Query() {
    PlayRules& rules = RulesOf(_info);
    std::vector<Entry> owned, unlocked, levelLocked, otherLocked;
    if (auto states = rules.GetAgents())
        for (std::int32_t i = 0; i < states->get_Count(); ++i) {
            auto state = states->get_Item(i);
            if (!state || !state->agentRef)
                continue;
            Entry e;
            e.agent = state->agentRef;
            e.rarity = static_cast<std::int32_t>(e.agent->rarity);
            e.stats = GetAgentStatsSum(e.agent.Get(), PlayRules::GetTrainingLevel(state.Get()),
                                       state->xpLevel);
            e.name = NameOf(*e.agent);
            owned.push_back(std::move(e));
        }
    for (const ferrox::Ref<AgentRef>& agent : rules.GetAgentsForPurchase()) {
        if (!agent)
            continue;
        Entry e;
        e.agent = agent;
        e.name = NameOf(*agent);
        // Tested before the unlock type, so an agent whose level requirement is already met is
        // sorted by cost with the unlocked ones.
        if (AgentIsUnlockedSafely(rules, agent.Get())) {
            e.cost = agent->cost_MON;
            unlocked.push_back(std::move(e));
        } else if (agent->unlockType == AgentUnlockRequirement::PlayerLevel) {
            // A requirement that does not read as a number sorts after every level.
            e.level =
                RequiredPlayerLevel(*agent).value_or(std::numeric_limits<std::int32_t>::max());
            levelLocked.push_back(std::move(e));
        } else {
            e.rarity = static_cast<std::int32_t>(agent->rarity);
            // An agent not yet owned has no state to read levels from, so it is compared at
            // training level 1 and level 1.
            e.stats = GetAgentStatsSum(agent.Get(), 1, 1);
            otherLocked.push_back(std::move(e));
        }
    }
    const NameOrder names;
    // Higher rarity wins, then the higher stat sum, then the name: rarity 3 with 120 comes before
    // rarity 3 with 90, and both before rarity 2 with 200.
    auto byRarityStatsName = [&names](const Entry& a, const Entry& b) {
        if (a.rarity != b.rarity)
            return a.rarity > b.rarity;
        if (a.stats != b.stats)
            return a.stats > b.stats;
        return names.Less(a.name, b.name);
    };
    std::stable_sort(owned.begin(), owned.end(), byRarityStatsName);
    std::stable_sort(unlocked.begin(), unlocked.end(), [&names](const Entry& a, const Entry& b) {
        if (a.cost != b.cost)
            return a.cost < b.cost;
        return names.Less(a.name, b.name);
    });
    // Lowest required level first: 5, then 12, then a requirement that could not be read, which
    // holds the largest int.
    std::stable_sort(levelLocked.begin(), levelLocked.end(),
                     [&names](const Entry& a, const Entry& b) {
                         if (a.level != b.level)
                             return a.level < b.level;
                         return names.Less(a.name, b.name);
                     });
    std::stable_sort(otherLocked.begin(), otherLocked.end(), byRarityStatsName);
    // The order of the pointers below is the order of the blocks in the list. The agents are moved
    // out, so the entries are spent afterwards.
    ferrox::Ref<AgentGroup::AgentList> list = AgentGroup::AgentList::New();
    for (auto* block : {&owned, &unlocked, &levelLocked, &otherLocked})
        for (Entry& e : *block)
            list->Add(std::move(e.agent));
    return list;
}

// Queries only while m_SharedAgents is null, so the groups share one sort. The field must be
// cleared before a changed set of agents can appear.
ferrox::Ref<AgentGroup::AgentList> AgentAssignViewModel::SharedQuery() {
    if (!m_SharedAgents)
        m_SharedAgents = Query();
    return m_SharedAgents;
}

// Rounds up so that a partly filled last row counts: 13 agents at 4 per group give (13 + 3) / 4 =
// 4 rows, keys 0 to 3. No agents give 3 / 4 = 0 rows. The group size must be above zero.
ferrox::Ref<IntList> AgentAssignViewModel::ReadRows() {
    ferrox::Ref<IntList> rows = IntList::New();
    const std::int32_t count = (GetAgentsCount() + _agentsPerGroup - 1) / _agentsPerGroup;
    for (std::int32_t i = 0; i < count; ++i)
        rows->Add(i);
    return rows;
}

ferrox::Ref<IntList> AgentAssignViewModel::ReadPresets() {
    ferrox::Ref<IntList> presets = IntList::New();
    const std::int32_t count = RulesOf(_info).GetTeamPresetsCount();
    for (std::int32_t i = 0; i < count; ++i)
        presets->Add(i);
    return presets;
}

// Turns the row key into a start offset: row 2 at 4 per group starts at agent 8. The group
// receives the query, not a finished list, and shares this mode holder.
GroupRef AgentAssignViewModel::MakeGroup(std::int32_t row) {
    auto query =
        AgentGroup::AgentQuery::Create<&AgentAssignViewModel::SharedQuery>(AssignRef(this));
    return _groupFactory->Invoke(_mode, query, row * _agentsPerGroup, _agentsPerGroup);
}

PresetItemRef AgentAssignViewModel::MakePreset(std::int32_t index) {
    return _teamPresetItemViewModelFactory->Invoke(index, _mode);
}

// The key is only a row number and says nothing about the agents in that row; a group gets those
// through its query. Removed groups are destroyed by the remover.
ferrox::Ref<GroupCollection> AgentAssignViewModel::groups() {
    return CacheCollection<std::int32_t, GroupRef>(
        GroupCollection::Query::Create<&AgentAssignViewModel::ReadRows>(AssignRef(this)),
        GroupCollection::Comparer::Static(&SameKey),
        GroupCollection::Factory::Create<&AgentAssignViewModel::MakeGroup>(AssignRef(this)),
        GroupCollection::Remover::Static(&DestroyItem<GroupRef>));
}

ferrox::Ref<PresetCollection> AgentAssignViewModel::teamPresets() {
    return CacheCollection<std::int32_t, PresetItemRef>(
        PresetCollection::Query::Create<&AgentAssignViewModel::ReadPresets>(AssignRef(this)),
        PresetCollection::Comparer::Static(&SameKey),
        PresetCollection::Factory::Create<&AgentAssignViewModel::MakePreset>(AssignRef(this)),
        PresetCollection::Remover::Static(&DestroyItem<PresetItemRef>));
}

ReadableRef<bool> AgentAssignViewModel::isTeamActive() {
    return Cache<bool>(
        System::Func<bool>::Create<&AgentAssignViewModel::ReadTeamActive>(AssignRef(this)));
}

// The answer depends on both the carousel position and the rules, and both of them report to the
// same change handler.
bool AgentAssignViewModel::ReadTeamActive() {
    return RulesOf(_info).IsTeamPresetActive(_selectedPreset->get_value());
}

void AgentAssignViewModel::CancelAssign() {
    _mode->set_value(AgentMode::GetDefaultMode());
}

// Wraps at the end: with 3 presets, index 2 goes to 0. The early return avoids a modulo by zero.
void AgentAssignViewModel::NextPreset() {
    const std::int32_t count = teamPresets()->get_Count();
    if (count <= 0)
        return;
    _selectedPreset->set_value((_selectedPreset->get_value() + 1) % count);
}

// Adding count before subtracting keeps the operand from going negative at index 0: with 3
// presets, (0 + 3 - 1) % 3 is 2, while -1 % 3 would be -1 in C++.
void AgentAssignViewModel::PreviousPreset() {
    const std::int32_t count = teamPresets()->get_Count();
    if (count <= 0)
        return;
    _selectedPreset->set_value((_selectedPreset->get_value() + count - 1) % count);
}

void AgentAssignViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// The main bar is told whether the mode is the default one, and scrolling is locked only for an
// AssignAgentMode; a null mode unlocks it. The change signal comes last, after both are up to
// date.
void AgentAssignViewModel::OnModeChanged() {
    AssignRef keep(this);
    ferrox::Ref<AgentMode> mode = _mode->get_value();
    _showMainBar->Invoke(AgentMode::IsDefault(mode.Get()));
    _lockScroll->set_value(dynamic_cast<AssignAgentMode*>(mode.Get()) != nullptr);
    SignalStuffThatChanged();
}

// The enum and the two factory delegate types are registered together with the view model classes
// that use them.
void RegisterAgentAssignViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<AgentsScreenMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentsScreenModeViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentAssignGroupFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamPresetItemViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentAssignViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentAssignViewModel>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
