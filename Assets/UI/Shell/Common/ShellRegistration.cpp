/*
 * Fills a container with the shell's services in one pass and registers the class that does so.
 * Register only calls the separate registrations in a fixed order: view model support, dialog
 * appearances, the dialogs, screen states, navigation, and last the tutorial and audio listeners.
 * It keeps no state of its own, so what it sets up lives in the container it is given.
 */
#include "UI/Shell/Common/ShellRegistration.h"

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Shell/Audio/AudioEventListener.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Dialogs/SystemDialogs.h"
#include "UI/Shell/Layout/UILayoutRegistration.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "UI/Shell/Screens/ShellScreens.h"
#include "UI/Shell/Tutorial/TutorialRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Registry {

namespace Shell = UIIoC::Game::Common;

FERROX_DESCRIBE(UIShellRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    // The interface supplies Register; the attribute marks the class as a default registrator.
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void UIShellRegistration::Register(DI::Container* container) {
    const ferrox::Ref<DI::Container> c(container);
    // Every view model made through the container gets its timer.
    ferrox::New<UIIoC::Common::ViewModels::BaseViewModelRegistration>()->Register(c);
    // The appearance factories go in ahead of the dialogs that are shown through them.
    Shell::DialogAppearanceFactoryRegistration::Register(c);
    Shell::ConfirmationDialogRegistration::Register(c);
    Shell::MessageDialogRegistration::Register(c);
    Shell::FatalErrorDialogRegistration::Register(c);
    Shell::NetworkErrorDialogRegistration::Register(c);
    Shell::NotEnoughResourcesDialogRegistration::Register(c);
    Shell::SpendGoldDialogRegistration::Register(c);
    Shell::UINavigationRegistration::RegisterScreenStandIns(c);
    Shell::RegisterShellScreens(c);
    Shell::UINavigationRegistration::Register(c);
    UIIoC::Game::Tutorial::TutorialRegistration::Register(c);
    UIIoC::Game::Audio::AudioEventListenerRegistration::Register(c);
}

void RegisterUIShellRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<UIShellRegistration>(image, "Vorn.Tarnwick.Registry");
    // The scene layout runs after the shell's registration (image order).
    ferrox::RegisterClass<UIIoC::Game::Common::UILayoutRegistration>(
        image, UIIoC::Game::Common::kShellNamespace);
}

} // namespace Vorn::Tarnwick::Registry
