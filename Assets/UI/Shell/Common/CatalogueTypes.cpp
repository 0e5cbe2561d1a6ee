/*
 * Describes the shell's command delegates to the runtime and registers them as classes under
 * dotted namespace names. A delegate type passes through three places that must agree: its
 * declaration in the header, a describe line here and a RegisterClass line in the function at the
 * end.
 */
#include "UI/Shell/Common/CatalogueTypes.h"

#include "Game/Rules/State/Exclusions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game {

namespace RegionLocked {
// The describe lines stand in the namespace that declares the type, since the macro is given the
// bare name.
VORN_DESCRIBE_SHELL_DELEGATE(ShowRegionLockedDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromRegionLockedDialogCommand)
} // namespace RegionLocked

namespace Common {
VORN_DESCRIBE_SHELL_DELEGATE(ShowTutorialDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ShowTutorialArrowCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ShowTutorialBlinkCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ShowTutorialTextboxCommand)
VORN_DESCRIBE_SHELL_DELEGATE(HideTutorialTextboxCommand)

namespace SimpleItems {
VORN_DESCRIBE_SHELL_DELEGATE(SimpleItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SimpleAgentItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SimpleGearItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SimpleItemViewFactory)
} // namespace SimpleItems

// Lives in Common, so that namespace's types need no qualifier, and RegionLocked is found through
// the enclosing Game namespace.
void RegisterCatalogueTypeClasses(ferrox::Image& image) {
    // A plain string that mirrors the C++ namespace; renaming one does not change the other.
    const char* regionLocked = "Vorn.Tarnwick.UIIoC.Game.RegionLocked";
    ferrox::RegisterClass<RegionLocked::ShowRegionLockedDialogCommand>(image, regionLocked);
    ferrox::RegisterClass<RegionLocked::ExitFromRegionLockedDialogCommand>(image, regionLocked);
    const char* common = "Vorn.Tarnwick.UIIoC.Game.Common";
    ferrox::RegisterClass<ShowTutorialDialogCommand>(image, common);
    ferrox::RegisterClass<ShowTutorialArrowCommand>(image, common);
    ferrox::RegisterClass<ShowTutorialBlinkCommand>(image, common);
    ferrox::RegisterClass<ShowTutorialTextboxCommand>(image, common);
    ferrox::RegisterClass<HideTutorialTextboxCommand>(image, common);
    const char* items = "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems";
    ferrox::RegisterClass<SimpleItems::SimpleItemViewModelFactory>(image, items);
    ferrox::RegisterClass<SimpleItems::SimpleAgentItemViewModelFactory>(image, items);
    ferrox::RegisterClass<SimpleItems::SimpleGearItemViewModelFactory>(image, items);
    ferrox::RegisterClass<SimpleItems::SimpleItemViewFactory>(image, items);
}

} // namespace Common
} // namespace Vorn::Tarnwick::UIIoC::Game
