// "HomeUIState" as a plain screen state over the "HomeView" prefab with an empty view model: the
// shell's layout tests show a home screen with it, without the home screen's own library.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kHomeViewPrefab = "HomeView";

// The empty view model of the stand-in home screen.
class HomeStandInViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(HomeStandInViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    HomeStandInViewModel() = default;
};

// The view the "HomeView" prefab carries while the stand-in is in place: it binds nothing.
class HomeStandInView final
    : public UIIoC::Common::Views::FerroxBehaviourView<HomeStandInViewModel> {
    FERROX_CLASS(HomeStandInView, UIIoC::Common::Views::FerroxBehaviourView<HomeStandInViewModel>)
public:
    HomeStandInView() = default;

protected:
    void Wire() override {}
};

namespace HomeStandIn {
// Registers the IState "HomeUIState" (one state object) in place of the empty one.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace HomeStandIn

void RegisterHomeStandInClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
