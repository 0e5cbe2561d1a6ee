// The shared dialogs' registrations, as far as they stand: the two stacked slots every dialog
// lives in and their background, the stacked game-object appearance, and the fatal-error
// and network-error dialogs behind the issue dispatcher's "openFatalErrorDialogCommand" and
// "openNetworkErrorDialogCommand".
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "Foundation/DI/Container.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// (issue, onFinished) → the fatal-error dialog's appearance, not yet opened.
using FatalErrorDialogFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<ClientKit::Issues::Issue>,
                 ferrox::Ref<ClientKit::Issues::IssueResultHandler>>;

// (issue, onFinished) → the network-error dialog's appearance, not yet opened.
using NetworkErrorDialogFactory = FatalErrorDialogFactory;

namespace NetworkErrorDialogRegistration {
// "openNetworkErrorDialogCommand", "NetworkErrorDialogFactory" (one shared instance) and the
// dialog object "NetworkErrorDialog" (a new instance of the prefab under "UI2D" each time).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace NetworkErrorDialogRegistration

namespace FatalErrorDialogRegistration {
// "openFatalErrorDialogCommand", "FatalErrorDialogFactory" (one shared instance) and the
// dialog object "FatalErrorDialog" (a new instance of the prefab under "UI2D" each time).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace FatalErrorDialogRegistration

void RegisterSystemDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
