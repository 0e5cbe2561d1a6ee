// The navigation commands: the delegate types through which screens and view models navigate.
// Each is resolved from the container by its type and, invoked, builds a fresh event from its
// arguments and hands it to a recording operation (NavigationOps.h): recorded and dispatched,
// recorded under a validity predicate and dispatched, or dispatched only.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Shell/Navigation/ScreenSeams.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// (name, result, arguments...). Opponents, missions, locations, digests, help topics and
// operations travel as their objects.
#define VORN_SCREEN_COMMANDS(X)                                                                    \
    X(NavigateToHomeCommand, void)                                                                 \
    X(NavigateToGlobeCommand, void)                                                                \
    X(NavigateToFactionsCommand, void)                                                             \
    X(NavigateToFacilitiesCommand, void)                                                           \
    X(NavigateToPvpMatchmaking, void)                                                              \
    X(NavigateToObjectivesCommand, void)                                                           \
    X(NavigateToSoloPvpBattle, void, ferrox::Ref<System::Object>)                                  \
    X(NavigateToSocialPvpBattle, void, ferrox::Ref<System::Object>)                                \
    X(NavigateToSoloPvpBattleFromMail, void, ferrox::Ref<System::Object>)                          \
    X(NavigateToSocialPvpBattleFromMail, void, ferrox::Ref<System::Object>)                        \
    X(NavigateToPve, void, ferrox::Ref<System::Object>, bool)                                      \
    X(NavigateToPveSecretOperation, void, ferrox::Ref<System::Object>, ferrox::StringRef)          \
    X(NavigateToDistributeAp, void)                                                                \
    X(NavigateToAllianceLandingPage, void)                                                         \
    X(NavigateToAgentListCommand, void)                                                            \
    X(NavigateToGearShopCommand, void)                                                             \
    X(NavigateToCraftLaboratoryCommand, void)                                                      \
    X(NavigateToBossScreenCommand, void)                                                           \
    X(NavigateToBossFightCommand, void, ferrox::Ref<System::Object>)                               \
    X(NavigateToDownloadedMapCommand, void, ferrox::Ref<System::Object>)                           \
    X(NavigateToCreateAlliance, void)                                                              \
    X(NavigateToSearchAlliance, void)                                                              \
    X(NavigateToAllianceScreen, void, ferrox::Ref<System::Object>)                                 \
    X(NavigateToAllianceDonateScreen, void)                                                        \
    X(NavigateToAllianceMemberList, void, ferrox::Ref<System::Object>)                             \
    X(NavigateToEditAllianceSummary, void)                                                         \
    X(NavigateToEditAllianceName, void)                                                            \
    X(NavigateToAllianceLeaderboard, void, ferrox::Ref<System::Object>)                            \
    X(NavigateToClassShop, void)                                                                   \
    X(NavigateToAllianceBastion, void)                                                             \
    X(NavigateToStructureDeployment, void, ferrox::StringRef)                                      \
    X(NavigateToHQDeployment, void, ferrox::StringRef)                                             \
    X(NavigateToStructureAttack, void, bool, ferrox::StringRef)                                    \
    X(NavigateToStore, void, ::Vorn::Tarnwick::UIIoC::Game::Common::StoreFocusItem)                \
    X(NavigateToShopBank, void, ::Vorn::Tarnwick::UIIoC::Game::Common::StoreFocusItem)             \
    X(NavigateToShopMysteryBox, void, ::Vorn::Tarnwick::UIIoC::Game::Common::StoreFocusItem)       \
    X(ShowMailbox, void)                                                                           \
    X(NavigateToMoreMenu, void)                                                                    \
    X(NavigateToSettings, void)

// Entries have the same (name, result, arguments...) shape as the screen list. Main-bar and
// super-dialog commands stand here side by side, while their container registration is split
// between two functions below, so a new entry must also go to the registrar of its group. An
// argument type with a comma outside parentheses, such as a template with two parameters, would be
// split by the preprocessor into two arguments; Ref<Action<>> has none and passes whole.
#define VORN_DIALOG_COMMANDS(X)                                                                    \
    X(ShowChangeNickname, void)                                                                    \
    X(ShowRefillPveEnergy, void)                                                                   \
    X(ShowRefillPvpEnergy, void)                                                                   \
    X(ShowRestoreHP, void)                                                                         \
    X(HideMainbarDialog, void)                                                                     \
    X(ShowInGameDistributeAp, void, ferrox::Ref<System::Action<>>)                                 \
    X(NotEnoughGoldNotificationCommand, void, ferrox::Ref<System::Action<>>)                       \
    X(ShowHelp, void, ferrox::Ref<System::Object>)                                                 \
    X(ShowDownloadingDialog, void, ferrox::Ref<System::Object>, ferrox::Ref<System::Action<>>,     \
      ferrox::Ref<System::Action<>>)                                                               \
    X(HideSuperDialog, void)

// Expanding the lists gives each command a delegate type of its own. Resolving by type depends on
// that: NavigateToHomeCommand and NavigateToGlobeCommand both take nothing and return void, so as
// aliases of one delegate type they would share a single container key. NavigateBack and
// ShowGameCommand are in neither list, so another macro applied to the lists does not reach them
// and they have to be named separately.
VORN_SCREEN_COMMANDS(VORN_SHELL_DELEGATE)
VORN_DIALOG_COMMANDS(VORN_SHELL_DELEGATE)
VORN_SHELL_DELEGATE(NavigateBack, void)
VORN_SHELL_DELEGATE(ShowGameCommand, void)

namespace UINavigationRegistration {
// The back stack (one shared instance) and every navigation command: NavigateBack,
// ShowGameCommand, the screen, main-bar dialog and super-dialog commands.
void RegisterCommands(const ferrox::Ref<DI::Container>& container);
// Building a fresh event for each invocation matters for recorded screens, because the back
// stack's record keeps a reference to the event and not a copy. If one battle event were reused
// for opponent A and then opponent B, the entry made for A would also replay B.
void RegisterScreenNavigationDelegates(const ferrox::Ref<DI::Container>& container);
// Whether going back can return to a dialog depends on the operation its command uses. Dispatch
// leaves no entry, so the back stack never learns of the dialog, while DispatchToHistory and
// PushToHistory make it a place of its own.
void RegisterMainbarDialogDelegates(const ferrox::Ref<DI::Container>& container);
// Some dialog commands take Action<> callbacks, which travel inside the event. If such an event is
// recorded, its entry holds the callback, and whatever that callback captured, for as long as the
// entry exists.
void RegisterSuperDialogDelegates(const ferrox::Ref<DI::Container>& container);
} // namespace UINavigationRegistration

// Works on the runtime image, not on a container: this concerns the delegate types as runtime
// classes, while the Register...Delegates functions above bind the commands that get resolved. A
// new command needs both.
void RegisterNavigationCommandClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
