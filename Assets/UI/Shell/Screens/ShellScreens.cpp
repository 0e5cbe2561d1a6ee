#include "UI/Shell/Screens/ShellScreens.h"

#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/StartupScreen.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

void RegisterShellScreenClasses(ferrox::Image& image) {
    Startup::RegisterStartupScreenClasses(image);
    DownloadingDialog::RegisterDownloadingDialogClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
