// The home screen's registration: the state "HomeUIState" (a state that sets the main bar's
// title, then the screen over a new home view model and the named object "HomeView", a new
// instance under "UI2D"), the view-model and appearance functions the state is made from, and
// the item, plate and alliance-war plate view-model factories. Every tap action resolves its
// navigation command from the container when it runs, so registrations may come in any order.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "ferrox/corlib/System/Delegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home {

class IHomeViewModel;

// The named object the home appearance is made from, and the prefab it instantiates.
inline constexpr const char* kHomeViewObject = "HomeView";

// What "HomeUIState" makes its view models and appearances with (container entries).
using HomeViewModelFunction = System::Func<ferrox::Ref<IHomeViewModel>>;
using HomeAppearanceFunction =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<IHomeViewModel>>;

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
