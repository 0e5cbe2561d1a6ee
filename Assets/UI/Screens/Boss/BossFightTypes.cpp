/*
 * Describes the boss fight's interface classes and delegates to the ferrox runtime and registers
 * them, along with the folder enum, under a single namespace.
 */
#include "UI/Screens/Boss/BossFightTypes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// Nothing is recorded for the four interfaces; fields are recorded by the concrete classes that
// declare them.
FERROX_DESCRIBE(IBossFightItemViewModel) {}
FERROX_DESCRIBE(IBossFightMemberItemViewModel) {}
FERROX_DESCRIBE(IBossFightLogItemViewModel) {}
FERROX_DESCRIBE(IBossFightViewModel) {}
VORN_DESCRIBE_SHELL_DELEGATE(BossFightMemberItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BossFightLogItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowBossChooseAction)

void RegisterBossFightTypeClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<BossFightFolder>(image, kBossNamespace);
    ferrox::RegisterClass<IBossFightItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossFightMemberItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossFightLogItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossFightViewModel>(image, kBossNamespace);
    // The two factories are registered under an explicit name prefixed with BossFightViewModel,
    // although in C++ they are declared at namespace level. ShowBossChooseAction gets no such
    // name.
    ferrox::RegisterClass<BossFightMemberItemViewModelFactory>(
        image, kBossNamespace, "BossFightViewModel/BossFightMemberItemViewModelFactory");
    ferrox::RegisterClass<BossFightLogItemViewModelFactory>(
        image, kBossNamespace, "BossFightViewModel/BossFightLogItemViewModelFactory");
    ferrox::RegisterClass<ShowBossChooseAction>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
