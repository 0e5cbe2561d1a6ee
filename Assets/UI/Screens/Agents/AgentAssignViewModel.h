// The buy and assign tab: the carousel of team presets (shown preset, paging that wraps, whether
// the shown one is the active team) and the agents list in rows of three: owned agents, then
// unlocked agents for sale, then level-locked ones, then agents locked otherwise. It owns the
// list mode every card and slot shares, and hides the main bar's bottom while an assignment is
// under way.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"
#include "UI/Screens/Agents/AgentsScreenModes.h"
#include "UI/Screens/Agents/TeamPresets.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using GroupRef = ferrox::Ref<AgentGroup::IAgentGroupViewModel>;
using PresetItemRef = ferrox::Ref<ITeamPresetItemViewModel>;
using GroupCollection = UIIoC::Common::ViewModels::DelegateCollection<std::int32_t, GroupRef>;
using PresetCollection = UIIoC::Common::ViewModels::DelegateCollection<std::int32_t, PresetItemRef>;
using ModeHolder = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<AgentMode>>;
using MainBarAction = System::Action<bool>;

// (list mode, agent query, first position, count): one row of the list.
VORN_SHELL_DELEGATE(AgentAssignGroupFactory, ::Vorn::Tarnwick::UIIoC::Game::Agents::GroupRef,
                    ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentQuery>,
                    std::int32_t, std::int32_t)
// (preset index, list mode): one preset of the carousel.
VORN_SHELL_DELEGATE(TeamPresetItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::PresetItemRef, std::int32_t,
                    ferrox::Ref<System::Object>)

class IAgentAssignViewModel : public IAgentsScreenModeViewModel {
    FERROX_CLASS(IAgentAssignViewModel, IAgentsScreenModeViewModel)
public:
    IAgentAssignViewModel() = default;
    virtual ferrox::Ref<GroupCollection> groups() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isTeamActive() = 0;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>
    selectedPresetIndex() = 0;
    virtual ferrox::Ref<PresetCollection> teamPresets() = 0;
    virtual ferrox::Ref<ModeHolder> mode() = 0;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> lockScroll() = 0;
    virtual void CancelAssign() = 0;
    virtual void NextPreset() = 0;
    virtual void PreviousPreset() = 0;
    virtual void ShowHelp() = 0;
};

#define VORN_AGENTASSIGNVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignGroupFactory>, _groupFactory,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemViewModelFactory>,          \
      _teamPresetItemViewModelFactory, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::MainBarAction>, _showMainBar,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>, _selectedPreset,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::ModeHolder>, _mode,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _lockScroll, ferrox::kFieldPrivate)

class AgentAssignViewModel final : public IAgentAssignViewModel {
    FERROX_CLASS(AgentAssignViewModel, IAgentAssignViewModel)
public:
    // The row and preset factories under the view model's own names.
    using GroupFactory = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignGroupFactory;
    using TeamPresetItemViewModelFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemViewModelFactory;
    VORN_AGENTASSIGNVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t _agentsPerGroup = 3;
    AgentAssignViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<AgentAssignViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<AgentAssignGroupFactory> groupFactory,
        ferrox::Ref<TeamPresetItemViewModelFactory> presetFactory,
        ferrox::Ref<MainBarAction> showMainBar, ferrox::Ref<System::Action<>> showHelp);

    ferrox::Ref<GroupCollection> groups() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isTeamActive() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>
    selectedPresetIndex() override {
        return _selectedPreset;
    }
    ferrox::Ref<PresetCollection> teamPresets() override;
    ferrox::Ref<ModeHolder> mode() override { return _mode; }
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> lockScroll() override {
        return _lockScroll;
    }
    void CancelAssign() override;
    void NextPreset() override;
    void PreviousPreset() override;
    void ShowHelp() override;

    // Every agent of the list in its order (owned, for sale unlocked, level-locked, locked).
    ferrox::Ref<AgentGroup::AgentList> Query();
    // The list the rows read: Query run once per state change and shared by every row (each
    // row re-reads on the same signal, after this view model, which subscribed first). The rows
    // only read it; the next signal makes a new list.
    ferrox::Ref<AgentGroup::AgentList> SharedQuery();
    // Owned agent states plus agents for sale.
    std::int32_t GetAgentsCount();
    ferrox::Ref<System::Collections::Generic::List<std::int32_t>> ReadRows();
    ferrox::Ref<System::Collections::Generic::List<std::int32_t>> ReadPresets();
    GroupRef MakeGroup(std::int32_t row);
    PresetItemRef MakePreset(std::int32_t index);
    bool ReadTeamActive();
    void OnModeChanged();
    void HandleChanged() {
        m_SharedAgents = nullptr;
        SignalStuffThatChanged();
    }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<AgentGroup::AgentList> m_SharedAgents;
};

void RegisterAgentAssignViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
