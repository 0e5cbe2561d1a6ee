// Vorn.Tarnwick.UIIoC.Game.Common.Settings.SettingsRegistration: registers the settings screen
// ("SettingsUIState", its dialogs' navigation delegates) and the player-settings object with
// its two companions, each one instance for the whole container hierarchy. The settings object
// answers both the settings interface and the services' settings (the A/B-test label the
// start-up sets, the local settings the downloading dialog loads).
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

// The registration class the composition root runs (a default registrator).
class SettingsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(SettingsRegistration, System::Object)
public:
    SettingsRegistration() = default;
    // ShowAbout, ExitAbout, ShowCredits, ExitCredits; IFacebookLogin, IIssueToSupport, ISettings
    // (over the container's IAudioManager and a more-games handler that does nothing) and
    // Services.ISettings, the same object; the IState "SettingsUIState" (made anew on every
    // resolution); the credits and about dialogs' state factories.
    void Register(DI::Container* container) override;
    // The settings state: the "SettingsDialog" dialog, then the machine of the dialogs over it.
    static ferrox::Ref<System::Object> BuildSettingsState(DI::Container* container);
    // Idle; about and credits open from idle only and return to it on their exit events.
    static ferrox::Ref<System::Object> BuildSettingsMachine(DI::Container* container);
};

// Every class of the settings: interfaces, the settings object, its companions and the
// registration.
void RegisterSettingsScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
