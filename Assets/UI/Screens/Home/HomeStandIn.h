// Stand-in (see docs/SEAMS.md): "HomeUIState" as a plain screen state over the "HomeView"
// prefab's `HomeView` with an empty view model, until the home screen's own registration and
// view model land. It replaces the shell's stand-in of the same name (whose view class the
// prefab no longer carries) when its registration runs after the shell's.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// The empty view model of the stand-in home screen: the view binds nothing over it.
class HomeStandInViewModel final : public IHomeViewModel {
    FERROX_CLASS(HomeStandInViewModel, IHomeViewModel)
public:
    HomeStandInViewModel() = default;
};

namespace HomeStandIn {
// Registers the IState "HomeUIState" (one state object) over `HomeView`.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace HomeStandIn

// The registration class the composition root runs (a default registrator).
class HomeStandInRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(HomeStandInRegistration, System::Object)
public:
    HomeStandInRegistration() = default;
    void Register(DI::Container* container) override;
};

// Registers the stand-in's classes; put after the shell's registration classes, so that its
// registration runs after the shell's (image order).
void RegisterHomeStandInClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
