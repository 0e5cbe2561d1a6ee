// The home screen's registration: the state "HomeUIState" (the main bar's title, then the
// screen over a new home view model and a new "HomeView" instance under "UI2D"), and the item,
// plate and alliance-war plate view-model factories. Every tap action resolves its navigation
// command from the container when it runs, so registrations may come in any order.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace HomeRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace HomeRegistrationSteps

// The registration class the composition root runs (a default registrator).
class HomeRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(HomeRegistration, System::Object)
public:
    HomeRegistration() = default;
    void Register(DI::Container* container) override;
};

// The home screen's view models, their factories and the registration class; put after the
// shell's registration classes, so that its "HomeUIState" replaces the shell's stand-in.
void RegisterHomeRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
