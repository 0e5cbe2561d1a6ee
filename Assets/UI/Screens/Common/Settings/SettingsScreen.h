// The settings screen: a main-bar dialog with the sound, music and notification switches of the
// player settings and buttons to the credits, the about dialog and the attributions page. The
// credits and about dialogs open over it through its own small state machine.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

// The dialogs' navigation events: classes without fields.
#define VORN_SETTINGS_EVENTS(X) X(EvtShowAbout) X(EvtExitAbout) X(EvtShowCredits) X(EvtExitCredits)
#define VORN_SETTINGS_EVENT(Name_)                                                                 \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
VORN_SETTINGS_EVENTS(VORN_SETTINGS_EVENT)
#undef VORN_SETTINGS_EVENT

// Each dispatches its event to "UINavigation".
VORN_SHELL_DELEGATE(ShowAbout, void)
VORN_SHELL_DELEGATE(ExitAbout, void)
VORN_SHELL_DELEGATE(ShowCredits, void)
VORN_SHELL_DELEGATE(ExitCredits, void)

class ISettingsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISettingsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISettingsViewModel() = default;
    // The settings object's own switches.
    virtual Switch isSoundEnabled() = 0;
    virtual Switch isMusicEnabled() = 0;
    virtual Switch areNotificationsEnabled() = 0;
    virtual void ShowCredits() = 0;
    virtual void ShowAbout() = 0;
    // Opens the attributions page.
    virtual void ShowLicense() = 0;
    virtual void Close() = 0;
};

#define VORN_SETTINGSVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _settings, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showCredits, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _showAbout, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

class SettingsViewModel final : public ISettingsViewModel {
    FERROX_CLASS(SettingsViewModel, ISettingsViewModel)
public:
    VORN_SETTINGSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SettingsViewModel() = default;
    // settings: an ISettings (ArgumentNullException without one). While the view model lives,
    // every change of the sound or music switch is stored at once (both keys).
    static ferrox::Ref<SettingsViewModel> New(ferrox::Ref<System::Object> settings,
                                              ferrox::Ref<System::Action<>> showCredits,
                                              ferrox::Ref<System::Action<>> showAbout,
                                              ferrox::Ref<System::Action<>> close);

    Switch isSoundEnabled() override { return Face().get_isSoundEnabled(); }
    Switch isMusicEnabled() override { return Face().get_isMusicEnabled(); }
    Switch areNotificationsEnabled() override { return Face().get_areNotificationsEnabled(); }
    void ShowCredits() override { Run(_showCredits); }
    void ShowAbout() override { Run(_showAbout); }
    void ShowLicense() override { Face().ShowLicense(); }
    void Close() override { Run(_close); }
    void SaveSettings() { Face().SaveLocal(); }

protected:
    // Unsubscribes from both switches, then the base's teardown.
    void OnDestroyed() override;

private:
    ISettings& Face();
    static void Run(const ferrox::Ref<System::Action<>>& action) {
        if (action)
            action->Invoke();
    }
    ferrox::Ref<System::Action<>> SaveHandler();
};

#define VORN_SETTINGSVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UIToggle>, soundButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIToggle>, musicButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIToggle>, notificationButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, creditsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, aboutButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, licenseButton, ferrox::kFieldPublic)

class SettingsView final : public UIIoC::Common::Views::FerroxBehaviourView<ISettingsViewModel> {
    FERROX_CLASS(SettingsView, UIIoC::Common::Views::FerroxBehaviourView<ISettingsViewModel>)
public:
    VORN_SETTINGSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SettingsView() = default;

protected:
    // The toggles bound both ways to the switches, the buttons to the view model's actions.
    void Wire() override;
};

void RegisterSettingsScreenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
