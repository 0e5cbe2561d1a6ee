/*
 * Gathers the registrations of the shell's screens and small views into two calls, one for the
 * script classes and one for the container, each handing its argument on to the screens' own
 * functions.
 */
#include "UI/Shell/Screens/ShellScreens.h"

#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "UI/Shell/Views/DownloadRegion.h"
#include "UI/Shell/Views/Mappers.h"
#include "UI/Shell/Views/Marquee.h"
#include "UI/Shell/Views/ScreenBlockerView.h"
#include "UI/Shell/Views/SimpleItems.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// Covers more than RegisterShellScreens does: the start-up, downloading, marquee and
// download-region classes are registered here without a container registration below. A new
// screen's classes therefore belong in this list even if its container registration has to wait.
void RegisterShellScreenClasses(ferrox::Image& image) {
    Startup::RegisterStartupScreenClasses(image);
    DownloadingDialog::RegisterDownloadingDialogClasses(image);
    RegionLocked::RegisterRegionLockedClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::ScreenBlocker::RegisterScreenBlockerViewClasses(image);
    SimpleItems::RegisterSimpleItemClasses(image);
    Mappers::RegisterMapperClasses(image);
    Marquee::RegisterMarqueeClasses(image);
    DownloadRegion::RegisterDownloadRegionClasses(image);
}

void RegisterShellScreens(const ferrox::Ref<DI::Container>& container) {
    RegionLocked::RegionLockedRegistration::Register(container);
    ::Vorn::Tarnwick::UIIoC::Game::ScreenBlocker::ScreenBlockerRegistration::Register(container);
    ::Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration::Register(container);
    Mappers::RarityToColorRegistration::Register(container);
    Mappers::CoreStatMapperRegistration::Register(container);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
