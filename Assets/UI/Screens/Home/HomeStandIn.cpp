/*
 * Registers a minimal "HomeUIState" that shows HomeView over an empty view model. The registrator
 * forwards to HomeStandIn::Register, which builds the factory and the state.
 */
#include "UI/Screens/Home/HomeStandIn.h"

#include "UI/Screens/Home/HomeView.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace Shell = UIIoC::Game::Common;

FERROX_DESCRIBE(HomeStandInViewModel) {}

FERROX_DESCRIBE(HomeStandInRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void HomeStandIn::Register(const ferrox::Ref<DI::Container>& container) {
    // The factory makes a new view model at each call, while the state around it is built once,
    // during registration. HomeRegistration differs there: it registers a function that makes the
    // state.
    auto factory = Shell::RegistrationTools::Factory<IHomeViewModel>::Static(
        []() -> ferrox::Ref<IHomeViewModel> { return ferrox::New<HomeStandInViewModel>(); });
    Shell::RegistrationDetail::RegisterState(
        *container, ferrox::NewString("HomeUIState"),
        Shell::RegistrationTools::CreateScreenUIState<IHomeViewModel, HomeView>(
            container, ferrox::NewString("HomeView"), factory));
}

void HomeStandInRegistration::Register(DI::Container* container) {
    HomeStandIn::Register(ferrox::Ref<DI::Container>(container));
}

// HomeStandInRegistration goes into the registry namespace, apart from the view model it creates.
void RegisterHomeStandInClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HomeStandInViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeStandInRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
