/*
 * Registers everything the settings screen needs: its commands, the shared settings object, the
 * screen's state and the dialogs over it. Show and exit commands never move the state machine
 * themselves; each dispatches an event, and the machine built here turns that event into a step
 * between idle, about and credits. The screen's state combines two parts, the settings dialog and
 * that machine, which is how about and credits come to open over the settings. The container's
 * callbacks resolve their dependencies when they run, not while Register does. A separate function
 * registers the classes with the runtime image.
 */
#include "UI/Screens/Common/Settings/SettingsRegistration.h"

#include "Game/Play/Commands/GameServerSeams.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Settings/About/AboutDialog.h"
#include "UI/Screens/Common/Settings/Credits/CreditsDialog.h"
#include "UI/Screens/Common/Settings/Settings.h"
#include "UI/Screens/Common/Settings/SettingsDialogSeams.h"
#include "UI/Screens/Common/Settings/SettingsScreen.h"
#include "UI/Screens/Common/Settings/SettingsStubs.h"
#include "UI/Screens/Common/Settings/Support/SupportScreen.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Both the exception object and its message may be null, and either gives an empty string, so
// writing the warning cannot itself fail on a null.
std::string MessageOf(const ferrox::ScriptException& failure) {
    ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
    return message ? ferrox::ToUtf8(message.Get()) : std::string();
}

// The scene's audio manager. A container without the scene (nothing of the layout loaded) has
// none to give: the settings then switch no audio, and say so once.
ObjectRef SceneAudioManager(const CRef& c) {
    try {
        // TryResolve can still throw while it builds the manager, hence the catch. The null
        // returned then is a valid argument for Settings::New, whose switches work without audio.
        // Only script exceptions are caught; others pass through.
        return c->TryResolve<Audio::IAudioManager>();
    } catch (const ferrox::ScriptException& failure) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("No audio manager for the settings: " + MessageOf(failure)).Get());
        return nullptr;
    }
}
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::MultiState;
namespace Tools = Common::RegistrationTools;

constexpr const char* kSettingsState = "SettingsUIState";
constexpr const char* kSettingsPrefab = "SettingsDialog";

// The delegate that dispatches a new E to "UINavigation".
template <class D, class E> void RegisterDispatch(DI::Container* container) {
    // The event object is created inside the inner callback, so each invocation of the command
    // dispatches a fresh E and nothing is dispatched at registration.
    container->Register<D>([](CRef c) {
        return D::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}

// An action that resolves D and invokes it when it runs.
template <class D> ferrox::Ref<System::Action<>> Later(DI::Container* c) {
    // D is looked up on each run, so the action can be handed out before D is needed. For example,
    // Later<ShowCredits> resolves ShowCredits on the click, and its Invoke dispatches
    // EvtShowCredits.
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// What the settings screen's about and credits buttons run, for a run that names them.
template <class D> bool RunByName(DI::Container* c) {
    // Returns false only when the container yields no D. True means that the command was invoked,
    // not that a dialog opened: that depends on the machine's state when the event arrives.
    ferrox::Ref<D> command = c->TryResolve<D>();
    if (!command)
        return false;
    command->Invoke();
    return true;
}

ferrox::Ref<ISettingsViewModel> MakeSettingsViewModel(DI::Container* c) {
    // The three actions have the same type, so swapped arguments would still compile: credits
    // comes first, then about, then the one that hides the dialog.
    return SettingsViewModel::New(c->Resolve<ISettings>(), Later<ShowCredits>(c),
                                  Later<ShowAbout>(c), Later<Common::HideMainbarDialog>(c));
}

} // namespace

ObjectRef SettingsRegistration::BuildSettingsMachine(DI::Container* c) {
    // The resting state, with nothing attached to it: while the machine is here, neither dialog is
    // open over the settings.
    const ObjectRef idle = DelegateState::New();
    // Reported by name like the navigation's own screens.
    const ObjectRef about =
        ScreenReport::Watch(ferrox::NewString("AboutUIState"),
                            c->Resolve<About::AboutUIStateFactory>()->Invoke(Later<ExitAbout>(c)));
    // The close action is what leads back out: the close button runs ExitCredits, which dispatches
    // EvtExitCredits, and the transition below returns the machine to idle. Both dialog states are
    // built once with the machine, so reopening a dialog enters the same state object again.
    const ObjectRef credits = ScreenReport::Watch(
        ferrox::NewString("CreditsUIState"),
        c->Resolve<Credits::CreditsUIStateFactory>()->Invoke(Later<ExitCredits>(c)));
    ferrox::Ref<Fsm> machine = Fsm::New();
    // Both show events are declared from idle only. There is no direct step between about and
    // credits, so going from one to the other passes through idle.
    machine->StartsIn(idle)->On<EvtShowAbout>()->TransitTo(about)->On<EvtShowCredits>()->TransitTo(
        credits);
    machine->In(about)->On<EvtExitAbout>()->TransitTo(idle);
    machine->In(credits)->On<EvtExitCredits>()->TransitTo(idle);
    return machine;
}

ObjectRef SettingsRegistration::BuildSettingsState(DI::Container* c) {
    const CRef container(c);
    auto viewModels = Tools::Factory<ISettingsViewModel>::Bind(container, &MakeSettingsViewModel);
    // The length must match the parts filled in below: the dialog itself and the machine for the
    // dialogs over it.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::CreateDialogUIState<ISettingsViewModel, SettingsView>(
        container, ferrox::NewString(kSettingsPrefab), viewModels);
    parts[1] = BuildSettingsMachine(c);
    return MultiState::New(parts);
}

// The about factory is described here and registered with the image further down, whereas the
// credits dialog does both for its own factory.
VORN_DESCRIBE_SHELL_DELEGATE(About::AboutUIStateFactory)

FERROX_DESCRIBE(SettingsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void SettingsRegistration::Register(DI::Container* container) {
    // These four commands are the ones that Later and RunByName resolve by type. Each is paired
    // with the event that the machine listens for, so a wrong pair would compile but trigger the
    // wrong transition or none.
    RegisterDispatch<ShowAbout, EvtShowAbout>(container);
    RegisterDispatch<ExitAbout, EvtExitAbout>(container);
    RegisterDispatch<ShowCredits, EvtShowCredits>(container);
    RegisterDispatch<ExitCredits, EvtExitCredits>(container);
    container
        ->Register<IFacebookLogin>(
            [](CRef) -> ObjectRef { return ferrox::New<FacebookLoginStub>(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IIssueToSupport>(
            [](CRef) -> ObjectRef { return ferrox::New<IssueToSupportStub>(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ISettings>([](CRef c) -> ObjectRef {
            // Making a Settings has effects: it counts a session and starts the switches as on.
            // The number of objects made under this scope therefore matters.
            return Settings::New(SceneAudioManager(c), c->Resolve<IFacebookLogin>(),
                                 c->Resolve<IIssueToSupport>(), System::Action<>::Static([] {}));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // Forwards to the registration above instead of calling Settings::New, which would give the
    // services switches of their own and count another session.
    container
        ->Register<Services::ISettings>([](CRef c) -> ObjectRef { return c->Resolve<ISettings>(); })
        ->Scoped(DI::Scope::Hierarchy);
    // IState is a general interface, so the name tells this state apart. The machine and dialogs
    // are built when the state is resolved, by which time the dialog factories registered below
    // are available.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kSettingsState),
        [](CRef c) -> ObjectRef { return SettingsRegistration::BuildSettingsState(c.Get()); });
    // The dialogs over the settings screen.
    Credits::CreditsRegistration::Register(CRef(container));
    About::AboutRegistration::Register(CRef(container));
    // The support form, which no machine enters (customer care opens the support desk).
    Support::AgentPickerRegistration::Register(CRef(container));
}

void RegisterSettingsScreenClasses(ferrox::Image& image) {
    RegisterSettingsClasses(image);
    RegisterSettingsStubClasses(image);
    RegisterSettingsScreenViewClasses(image);
    ferrox::RegisterClass<About::AboutUIStateFactory>(image, About::kAboutNamespace);
    Credits::RegisterCreditsClasses(image);
    About::RegisterAboutClasses(image);
    Support::RegisterSupportClasses(image);
    ferrox::RegisterClass<SettingsRegistration>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Settings");
    // Lets a run open these dialogs by name. RunByName resolves the same command type that the
    // screen's button uses, so both routes dispatch the same event.
    CommandRunner::AddScreenCommand("ShowAbout", &RunByName<ShowAbout>);
    CommandRunner::AddScreenCommand("ShowCredits", &RunByName<ShowCredits>);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
