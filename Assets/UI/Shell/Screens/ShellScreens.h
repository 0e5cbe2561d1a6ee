// The script classes of the shell's screens and small views, registered with the shell's own,
// and the registrations of those that need nothing the game has not built yet.
#pragma once

#include "Foundation/DI/Container.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

void RegisterShellScreenClasses(ferrox::Image& image);

// The region-locked dialog's commands and state factory, the screen-blocker view's view model
// and injection, the simple item factories and the two mappers. The start-up screen and the
// downloading dialog (StartupRegistration, DownloadingDialogRegistration) replace the
// navigation's stand-ins only once the start-up service registers its status record, its
// operation and the client settings.
void RegisterShellScreens(const ferrox::Ref<DI::Container>& container);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
