/*
 * Binds the settings screen's switches and buttons to one shared settings object. The view wires
 * its widgets to the view model, which hands out that object's own switches, so a flipped toggle
 * changes the settings directly. A change of sound or music then calls back into the view model,
 * which has the settings saved. Button presses run either an action given at creation or a call on
 * the settings object. Teardown has to undo the subscriptions made at creation.
 */
#include "UI/Screens/Common/Settings/SettingsScreen.h"

#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace {
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using UIIoC::Common::Views::Bindings::UIToggleCheckBoxBinding;
} // namespace

// Expanded once per name in the shared event list, so an event added to that list is described
// here without a further line. The navigation delegates are not in the list and need their own
// line.
#define VORN_DESCRIBE_SETTINGS_EVENT(Name_)                                                        \
    FERROX_DESCRIBE(Name_) {}
VORN_SETTINGS_EVENTS(VORN_DESCRIBE_SETTINGS_EVENT)
#undef VORN_DESCRIBE_SETTINGS_EVENT
VORN_DESCRIBE_SHELL_DELEGATE(ShowAbout)
VORN_DESCRIBE_SHELL_DELEGATE(ExitAbout)
VORN_DESCRIBE_SHELL_DELEGATE(ShowCredits)
VORN_DESCRIBE_SHELL_DELEGATE(ExitCredits)

FERROX_DESCRIBE(ISettingsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(SettingsViewModel) {
    VORN_SETTINGSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SaveSettings);
}

ferrox::Ref<SettingsViewModel> SettingsViewModel::New(ferrox::Ref<System::Object> settings,
                                                      ferrox::Ref<System::Action<>> showCredits,
                                                      ferrox::Ref<System::Action<>> showAbout,
                                                      ferrox::Ref<System::Action<>> close) {
    // The cast yields null both for a null reference and for an object of another type, so either
    // one ends in the same exception before a view model exists.
    if (!dynamic_cast<ISettings*>(settings.Get()))
        ferrox::corlib::ThrowArgumentNull("settings");
    ferrox::Ref<SettingsViewModel> vm = ferrox::New<SettingsViewModel>();
    // Must be set before the subscriptions below, because both switches are fetched through this
    // field.
    vm->_settings = std::move(settings);
    vm->_showCredits = std::move(showCredits);
    vm->_showAbout = std::move(showAbout);
    vm->_close = std::move(close);
    vm->isSoundEnabled()->add_onValueChanged(vm->SaveHandler());
    vm->isMusicEnabled()->add_onValueChanged(vm->SaveHandler());
    return vm;
}

ISettings& SettingsViewModel::Face() {
    // A reference cast has no null result to test. It relies on the type check made at creation.
    return dynamic_cast<ISettings&>(*_settings);
}

ferrox::Ref<System::Action<>> SettingsViewModel::SaveHandler() {
    // Each call builds a new delegate, so unsubscribing depends on delegates being equal by target
    // and method, not by identity.
    return System::Action<>::Create<&SettingsViewModel::SaveSettings>(
        ferrox::Ref<SettingsViewModel>(this));
}

void SettingsViewModel::OnDestroyed() {
    // The handlers removed below carry references to this object. This one keeps it alive until
    // the method ends.
    const ferrox::Ref<SettingsViewModel> keep(this);
    // An instance made without New has no settings, hence no switches to unsubscribe from.
    if (_settings) {
        isSoundEnabled()->remove_onValueChanged(SaveHandler());
        isMusicEnabled()->remove_onValueChanged(SaveHandler());
    }
    ISettingsViewModel::OnDestroyed();
}

FERROX_DESCRIBE(SettingsView) {
    VORN_SETTINGSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void SettingsView::Wire() {
    const ferrox::Ref<ISettingsViewModel> vm = get_viewModel();
    // Ticking soundButton sets the settings' own switch, whose change event runs SaveSettings and
    // so SaveLocal.
    AddBinding(UIToggleCheckBoxBinding::Create(vm->isSoundEnabled(), soundButton));
    AddBinding(UIToggleCheckBoxBinding::Create(vm->isMusicEnabled(), musicButton));
    AddBinding(UIToggleCheckBoxBinding::Create(vm->areNotificationsEnabled(), notificationButton));
    AddBinding(UIButtonBinding::Create(closeButton,
                                       System::Action<>::Create<&ISettingsViewModel::Close>(vm)));
    AddBinding(UIButtonBinding::Create(
        creditsButton, System::Action<>::Create<&ISettingsViewModel::ShowCredits>(vm)));
    AddBinding(UIButtonBinding::Create(
        aboutButton, System::Action<>::Create<&ISettingsViewModel::ShowAbout>(vm)));
    AddBinding(UIButtonBinding::Create(
        licenseButton, System::Action<>::Create<&ISettingsViewModel::ShowLicense>(vm)));
}

void RegisterSettingsScreenViewClasses(ferrox::Image& image) {
// Uses the same event list as the declarations, so the registered classes cannot drift from the
// declared ones.
#define VORN_REGISTER_SETTINGS_EVENT(Name_) ferrox::RegisterClass<Name_>(image, kSettingsNamespace);
    VORN_SETTINGS_EVENTS(VORN_REGISTER_SETTINGS_EVENT)
#undef VORN_REGISTER_SETTINGS_EVENT
    ferrox::RegisterClass<ShowAbout>(image, kSettingsNamespace);
    ferrox::RegisterClass<ExitAbout>(image, kSettingsNamespace);
    ferrox::RegisterClass<ShowCredits>(image, kSettingsNamespace);
    ferrox::RegisterClass<ExitCredits>(image, kSettingsNamespace);
    ferrox::RegisterClass<ISettingsViewModel>(image, kSettingsNamespace);
    ferrox::RegisterClass<SettingsViewModel>(image, kSettingsNamespace);
    ferrox::RegisterClass<SettingsView>(image, kSettingsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
