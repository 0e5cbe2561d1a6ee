/*
 * Gathers the globe screen's five groups of classes into one call, so that the game's image is
 * filled by a single entry point and a new group is added here.
 */
#include "UI/Screens/Globe/GlobeClasses.h"

#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeRegistration.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Screens/Globe/GlobeViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

void RegisterGlobeClasses(ferrox::Image& image) {
    RegisterGlobeViewModelClasses(image);
    RegisterGlobeTrajectoryClasses(image);
    RegisterGlobeSpotClasses(image);
    RegisterGlobe3DViewClasses(image);
    RegisterGlobeRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
