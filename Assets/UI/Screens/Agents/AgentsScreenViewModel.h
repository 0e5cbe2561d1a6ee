// The agents screen: its three tabs (buy and assign, train, evolve), the view model of the tab
// shown (made anew when the tab changes, the previous one destroyed), and the train tab's badge.
// Every visit starts on the buy and assign tab with the menu music.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentsScreenModes.h"
#include "UI/Shell/Common/ShellDelegate.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using ModeViewModelRef = ferrox::Ref<IAgentsScreenModeViewModel>;

// The tab view models' factories (each returns a new view model).
VORN_SHELL_DELEGATE(AgentAssignViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef)
VORN_SHELL_DELEGATE(AgentTrainingTabFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef)
VORN_SHELL_DELEGATE(AgentEvolutionViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef)

class IAgentsScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentsScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentsScreenViewModel() = default;
    virtual UIIoC::Common::ViewModels::ReadableRef<ModeViewModelRef> currentViewModel() = 0;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<AgentsScreenMode>> currentMode() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<std::int32_t> agentsToTrainCount() = 0;
};

// `_playInfo` is the play rules, `_audioManager` the IAudioManager (may be none).
#define VORN_AGENTSSCREENVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignViewModelFactory>,             \
      _agentListViewModelFactory, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingTabFactory>,                 \
      _agentTrainingViewModelFactory, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionViewModelFactory>,          \
      _agentEvolutionViewModelFactory, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _playHavenAgentsShopClose, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentsScreenMode>>,                               \
      _currentMode, ferrox::kFieldPrivate)

class AgentsScreenViewModel final : public IAgentsScreenViewModel {
    FERROX_CLASS(AgentsScreenViewModel, IAgentsScreenViewModel)
public:
    // The nested names of the tab factories it is given.
    using AgentAssignViewModelFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignViewModelFactory;
    using AgentTrainingViewModelFactory = AgentTrainingTabFactory;
    VORN_AGENTSSCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentsScreenViewModel() = default;
    // The play rules and the three factories are required; the audio manager and the two
    // actions may be none. onOpen runs at once, onClose when the view model is destroyed.
    static ferrox::Ref<AgentsScreenViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> audioManager,
        ferrox::Ref<AgentAssignViewModelFactory> assign,
        ferrox::Ref<AgentTrainingTabFactory> training,
        ferrox::Ref<AgentEvolutionViewModelFactory> evolution, ferrox::Ref<System::Action<>> onOpen,
        ferrox::Ref<System::Action<>> onClose);

    UIIoC::Common::ViewModels::ReadableRef<ModeViewModelRef> currentViewModel() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<AgentsScreenMode>> currentMode() override {
        return _currentMode;
    }
    UIIoC::Common::ViewModels::ReadableRef<std::int32_t> agentsToTrainCount() override;

    AgentsScreenMode ReadMode() { return _currentMode->get_value(); }
    ModeViewModelRef CreateViewModel(AgentsScreenMode mode);
    std::int32_t ReadToTrain();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterAgentsScreenViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
