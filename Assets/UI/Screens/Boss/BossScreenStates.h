// The boss screens' states: the boss screen (titled "IDS_BOSSES") and the fight, each beside its
// own machine of dialogs, the five dialog states (creation, settings, reward list, resulted
// reward, choose action), the two screens' appearance factories and the named fresh instances
// of their prefabs, "BossScreenView" and "BossFightView".
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Screens/Boss/BossFightTypes.h"
#include "UI/Screens/Boss/BossScreenViewModel.h"
#include "UI/Shell/Navigation/GameSeams.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// (close action) → the dialog's state, started by its show event.
#define VORN_BOSS_DIALOG_STATE_FACTORIES(X)                                                        \
    X(BossCreationUIStateFactory)                                                                  \
    X(BossSettingsUIStateFactory)                                                                  \
    X(BossRewardListUIStateFactory)                                                                \
    X(BossResultedRewardUIStateFactory)                                                            \
    X(BossChooseActionUIStateFactory)
#define VORN_BOSS_DIALOG_STATE_DELEGATE(Name_)                                                     \
    VORN_SHELL_DELEGATE(Name_, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                    \
                        ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)
VORN_BOSS_DIALOG_STATE_FACTORIES(VORN_BOSS_DIALOG_STATE_DELEGATE)
#undef VORN_BOSS_DIALOG_STATE_DELEGATE

// (view model) → the opened screen's appearance (an IAppearance, not yet opened).
VORN_SHELL_DELEGATE(BossScreenAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IBossScreenViewModel>)
VORN_SHELL_DELEGATE(BossFightAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IBossFightViewModel>)

namespace BossScreenStates {
inline constexpr const char* kScreenPrefab = "BossScreen";
inline constexpr const char* kFightPrefab = "BossFightView";
// The screen and fight state factories, the dialog state factories, the appearance factories
// and the two named prefab instances.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace BossScreenStates

void RegisterBossScreenStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
