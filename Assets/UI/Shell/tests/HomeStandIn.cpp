#include "HomeStandIn.h"

#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

FERROX_DESCRIBE(HomeStandInViewModel) {}
FERROX_DESCRIBE(HomeStandInView) {}

void HomeStandIn::Register(const ferrox::Ref<DI::Container>& container) {
    auto factory = RegistrationTools::Factory<HomeStandInViewModel>::Static(
        [] { return ferrox::New<HomeStandInViewModel>(); });
    RegistrationDetail::RegisterState(
        *container, ferrox::NewString("HomeUIState"),
        RegistrationTools::CreateScreenUIState<HomeStandInViewModel, HomeStandInView>(
            container, ferrox::NewString(kHomeViewPrefab), factory));
}

void RegisterHomeStandInClasses(ferrox::Image& image) {
    // Both classes go in the shell states' namespace, not in a test one.
    ferrox::RegisterClass<HomeStandInViewModel>(image, kShellStatesNamespace);
    ferrox::RegisterClass<HomeStandInView>(image, kShellStatesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
