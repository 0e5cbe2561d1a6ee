// The agents screen's tabs and the face its tab view models share.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

enum class AgentsScreenMode : std::int32_t { BuyAssign = 0, Train = 1, Evolve = 2 };
FERROX_ENUM(AgentsScreenMode);

// The view model of one tab; the screen destroys it when another tab is chosen.
class IAgentsScreenModeViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentsScreenModeViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentsScreenModeViewModel() = default;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
