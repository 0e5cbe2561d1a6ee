/*
 * Gathers the registration of the PvP screens into one call that passes the same image through
 * sixteen functions in a fixed order. View models go in ahead of the views that show them:
 * matchmaking, team groups, step cards, battle and execution all follow this. The execution and
 * battle registration classes come after their own views.
 */
#include "UI/Screens/Pvp/PvpClasses.h"

#include "UI/Screens/Pvp/Execution/ExecutionRegistration.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/Execution/ResultViewModel.h"
#include "UI/Screens/Pvp/MatchmakingRegistration.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleRegistration.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// Nothing is returned or caught here, so an exception from one call stops the rest. A new group of
// classes needs its include above and a line here, with the view model's line before the view's.
void RegisterPvpClasses(ferrox::Image& image) {
    RegisterMatchmakingViewModelClasses(image);
    RegisterMatchmakingViewClasses(image);
    RegisterMatchmakingRegistrationClasses(image);
    RegisterTeamGroupViewModelClasses(image);
    RegisterTeamGroupItemViewClasses(image);
    StepCards::RegisterStepCardViewModelClasses(image);
    StepCards::RegisterPvpStepCardViewClasses(image);
    RegisterPvpBattleViewModelClasses(image);
    Execution::RegisterExecutionViewModelClasses(image);
    Execution::RegisterResultViewModelClasses(image);
    Execution::RegisterResultViewClasses(image);
    RegisterTeamGroupViewClasses(image);
    Execution::RegisterExecutionViewClasses(image);
    Execution::RegisterExecutionRegistrationClasses(image);
    RegisterPvpBattleViewClasses(image);
    RegisterPvpBattleRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
