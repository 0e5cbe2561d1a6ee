// The state factories of the two dialogs the settings screen opens over itself: the about dialog
// and the credits dialog. Each takes the dialog's close action and returns its state; each
// dialog registers its own.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About {
inline constexpr const char* kAboutNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Settings.About";
VORN_SHELL_DELEGATE(AboutUIStateFactory, ferrox::Ref<System::Object>, ferrox::Ref<System::Action<>>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits {
inline constexpr const char* kCreditsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Settings.Credits";
VORN_SHELL_DELEGATE(CreditsUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {
void RegisterSettingsDialogSeamClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
