#include "UI/Screens/Pvp/PvpClasses.h"

#include "UI/Screens/Pvp/MatchmakingRegistration.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

void RegisterPvpClasses(ferrox::Image& image) {
    RegisterMatchmakingViewModelClasses(image);
    RegisterMatchmakingViewClasses(image);
    RegisterMatchmakingRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
