/*
 * Holds the agents screen's mode and turns it into observable values for the view. New checks its
 * inputs, starts in the buy and assign mode and hooks HandleChanged to both the play rules and the
 * mode holder, so that a change in either signals the cached values to look again.
 * currentViewModel is keyed on the mode and builds the tab's model through one of three factories.
 * OnDestroyed undoes both hooks before the base class clears its entries.
 */
#include "UI/Screens/Agents/AgentsScreenViewModel.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using UIIoC::Common::ViewModels::ReadableRef;
using UIIoC::Common::ViewModels::ValueHolder;
using ScreenRef = ferrox::Ref<AgentsScreenViewModel>;

namespace {
// CreateViewModel returns null for a mode outside the three, so the model handed back here may be
// null.
void DestroyTab(ModeViewModelRef vm) {
    if (vm)
        vm->Destroy();
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(AgentAssignViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingTabFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentEvolutionViewModelFactory)

FERROX_DESCRIBE(IAgentsScreenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentsScreenViewModel){VORN_AGENTSSCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ScreenRef AgentsScreenViewModel::New(ferrox::Ref<System::Object> playInfo,
                                     ferrox::Ref<System::Object> audioManager,
                                     ferrox::Ref<AgentAssignViewModelFactory> assign,
                                     ferrox::Ref<AgentTrainingTabFactory> training,
                                     ferrox::Ref<AgentEvolutionViewModelFactory> evolution,
                                     ferrox::Ref<System::Action<>> onOpen,
                                     ferrox::Ref<System::Action<>> onClose) {
    // The required inputs are checked before the object exists, so a throw leaves no handler
    // hooked to the rules.
    if (!IsRules(playInfo))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!assign)
        ferrox::corlib::ThrowArgumentNull("assign");
    if (!training)
        ferrox::corlib::ThrowArgumentNull("training");
    if (!evolution)
        ferrox::corlib::ThrowArgumentNull("evolution");
    ScreenRef vm = ferrox::New<AgentsScreenViewModel>();
    vm->_currentMode = ValueHolder<AgentsScreenMode>::New();
    vm->_playInfo = std::move(playInfo);
    vm->_agentListViewModelFactory = std::move(assign);
    vm->_agentTrainingViewModelFactory = std::move(training);
    vm->_agentEvolutionViewModelFactory = std::move(evolution);
    vm->_audioManager = std::move(audioManager);
    // Set before HandleChanged is hooked below, so the starting mode raises no change signal.
    vm->_currentMode->set_value(AgentsScreenMode::BuyAssign);
    auto changed = System::Action<>::Create<&AgentsScreenViewModel::HandleChanged>(vm);
    RulesOf(vm->_playInfo).add_OnSomeStateChanged(changed);
    vm->_currentMode->add_onValueChanged(changed);
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    vm->_playHavenAgentsShopClose = std::move(onClose);
    // By now the model is complete and hooked, so a rules change made by the open action is
    // already noticed.
    if (onOpen)
        onOpen->Invoke();
    return vm;
}

void AgentsScreenViewModel::OnDestroyed() {
    // The hooked actions hold this object; the local reference keeps it alive while they are
    // removed.
    ScreenRef keep(this);
    if (_playHavenAgentsShopClose)
        _playHavenAgentsShopClose->Invoke();
    // Removal needs an action equal to the one hooked in New: same method, same object.
    auto changed = System::Action<>::Create<&AgentsScreenViewModel::HandleChanged>(keep);
    if (IsRules(_playInfo))
        RulesOf(_playInfo).remove_OnSomeStateChanged(changed);
    if (_currentMode)
        _currentMode->remove_onValueChanged(changed);
    // The tab's view model goes with the entries of the base.
    IAgentsScreenViewModel::OnDestroyed();
}

// The first function gives the key, the second makes the model for it, the third disposes of the
// one replaced. A rules change leaves the mode, and so the key, as it was, and the open tab's
// model stays.
ReadableRef<ModeViewModelRef> AgentsScreenViewModel::currentViewModel() {
    return Cache<AgentsScreenMode, ModeViewModelRef>(
        System::Func<AgentsScreenMode>::Create<&AgentsScreenViewModel::ReadMode>(ScreenRef(this)),
        System::Func<ModeViewModelRef, AgentsScreenMode>::Create<
            &AgentsScreenViewModel::CreateViewModel>(ScreenRef(this)),
        System::Action<ModeViewModelRef>::Static(&DestroyTab));
}

ModeViewModelRef AgentsScreenViewModel::CreateViewModel(AgentsScreenMode mode) {
    switch (mode) {
    case AgentsScreenMode::Train:
        return _agentTrainingViewModelFactory->Invoke();
    case AgentsScreenMode::Evolve:
        return _agentEvolutionViewModelFactory->Invoke();
    case AgentsScreenMode::BuyAssign:
        return _agentListViewModelFactory->Invoke();
    }
    // A mode outside the enum's three gives no model, and the view then shows no tab.
    return nullptr;
}

ReadableRef<std::int32_t> AgentsScreenViewModel::agentsToTrainCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&AgentsScreenViewModel::ReadToTrain>(ScreenRef(this)));
}

std::int32_t AgentsScreenViewModel::ReadToTrain() {
    return RulesOf(_playInfo).GetAgentsToTrainCount();
}

void RegisterAgentsScreenViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentAssignViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentTrainingTabFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentEvolutionViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentsScreenViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsScreenViewModel>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
