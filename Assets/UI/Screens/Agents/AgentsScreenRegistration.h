// The agents screen's registration: its state (the screen over a new view model and view, with
// the machine that opens its dialogs), the view-model and appearance factories, the tab
// registrations of the buy and assign and the train tabs (rows, cards, presets, slots, training
// entries) and the dialogs' show and exit dispatchers.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Agents/AgentsScreenViewModel.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

VORN_SHELL_DELEGATE(AgentsScreenViewModelFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::IAgentsScreenViewModel>)
VORN_SHELL_DELEGATE(AgentsScreenAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::IAgentsScreenViewModel>)

namespace AgentsScreenRegistrationSteps {
// The screen's state factory, the view-model and view factories, the tabs' registrations and
// the dialogs' dispatchers.
void Register(const ferrox::Ref<DI::Container>& container);
// AgentsScreenUIStateFactory alone.
void RegisterState(const ferrox::Ref<DI::Container>& container);
// The screen's state (what AgentsScreenUIStateFactory builds).
ferrox::Ref<System::Object> BuildState(DI::Container* c);
} // namespace AgentsScreenRegistrationSteps

namespace AgentAssignRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentAssignRegistration

namespace AgentTrainingRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentTrainingRegistration

// The registration class the composition root runs (a default registrator).
class AgentsScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AgentsScreenRegistration, System::Object)
public:
    // The nested names of the screen's own factories.
    using ViewModelFactory = AgentsScreenViewModelFactory;
    using AppearanceFactory = AgentsScreenAppearanceFactory;
    AgentsScreenRegistration() = default;
    void Register(DI::Container* container) override;
};

// Every class of the agents screen; put after the shell's registration classes, so that its
// state factory replaces the shell's empty one.
void RegisterAgentsScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
