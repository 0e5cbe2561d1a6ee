#include "UI/Screens/Globe/GlobeClasses.h"

#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Screens/Globe/GlobeViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

void RegisterGlobeClasses(ferrox::Image& image) {
    RegisterGlobeViewModelClasses(image);
    RegisterGlobeTrajectoryClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
