/*
 * Builds the network-error and fatal-error dialogs and makes them reachable through the container.
 * In both registrations a command resolves a factory by name, the factory instantiates a dialog
 * object and wires it for one issue, and the command opens the appearance it gets back. A
 * DialogCallbacks object ties the pieces together: the dialog holds actions bound to it, and it
 * holds the appearance to close and the handler to report to. The endings differ: the fatal dialog
 * closes and reports, while the network dialog also destroys its appearance and, on Restart,
 * invokes the client's restart action.
 */
#include "UI/Shell/Dialogs/SystemDialogs.h"

#include "Platform/HelpShift/HelpShift.h"
#include "Services/Events/GameEvents.h"
#include "Services/Startup/StartupNames.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueDialogCommand;
using ClientKit::Issues::IssueResultHandler;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::AppearanceRef;
using UIIoC::Common::Views::Appearances::GameObjectAppearance;
using UIIoC::Common::Views::Appearances::IAppearance;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Pairs an object with its IAppearance face. A null object and an object of another type both give
// a null face and end in a null-reference exception, so callers use the result unchecked.
AppearanceRef AppearanceOf(ObjectRef o) {
    auto* face = dynamic_cast<IAppearance*>(o.Get());
    if (!face)
        ferrox::RaiseNullReference();
    // The face has to be found before this move, because o gives up its object here.
    return AppearanceRef(std::move(o), face);
}

// One list serves both the field declarations and the class description below, so a field added
// here reaches both. An instance serves one dialog: either _dialog or _networkDialog is set and
// the other stays null, and _container is filled in for the network dialog only.
#define VORN_DIALOGCALLBACKS_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _appearance, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::FatalErrorDialog>, _dialog,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NetworkErrorDialog>, _networkDialog,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueResultHandler>, _onFinished,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

// What the slots' and the dialogs' callbacks capture.
class DialogCallbacks final : public System::Object {
    FERROX_CLASS(DialogCallbacks, System::Object)
public:
    VORN_DIALOGCALLBACKS_FIELDS(FERROX_DECLARE_FIELD)
    DialogCallbacks() = default;
    // The fatal-error dialog's close: close its appearance, then report the choice.
    void CloseFatal() {
        AppearanceOf(_appearance)->Close();
        // The choice is read from the dialog after the close. The handler needs no null check
        // because FatalErrorDialogAppearance refuses a missing one.
        _onFinished->Invoke(_dialog->result);
    }
    // The network-error dialog's close: close and destroy its appearance, then report. Restart
    // then restarts the client (start-up screen and service anew): the issues' own restart
    // callbacks do nothing, and the button must not leave the player where the failure stopped.
    void CloseNetwork() {
        AppearanceRef appearance = AppearanceOf(_appearance);
        appearance->Close();
        appearance->Destroy();
        // Copied before the handler runs, so the Restart test below sees the same value that was
        // reported, whatever the handler does with the dialog.
        const ClientKit::Issues::IssueDialogResult result = _networkDialog->result;
        _onFinished->Invoke(result);
        if (result != ClientKit::Issues::IssueDialogResult::Restart || !_container)
            return;
        // The restart action is optional: if none is registered under this name, the dialog has
        // simply closed and reported. It runs after the handler, so the issue has its result
        // before the client starts anew.
        if (ferrox::Ref<System::Action<>> restart = _container->TryResolve<System::Action<>>(
                ferrox::NewString(Services::Startup::kRestartClient)))
            restart->Invoke();
    }
    // Opens the support desk; the dialog stays open.
    void ShowSupport() { Vorn::HelpShift::Launch(); }
};

FERROX_DESCRIBE(DialogCallbacks) {
    VORN_DIALOGCALLBACKS_FIELDS(FERROX_RECORD_FIELD)
}

// Creates the exception, stores the parameter's name in it and raises it. It does not return, so
// code after a call can rely on the argument being there.
[[noreturn]] void RaiseArgumentNull(const char* param) {
    ferrox::ExceptionRef e = ferrox::CreateException(
        ferrox::ClassOf<System::ArgumentNullException>(), "Value cannot be null.");
    static_cast<System::ArgumentNullException*>(e.Get())->m_paramName = ferrox::NewString(param);
    ferrox::Raise(std::move(e));
}

// Wires one fatal-error dialog for one issue and returns its appearance unopened; the open command
// calls Open on it.
ObjectRef FatalErrorDialogAppearance(CRef c, ferrox::Ref<Issue> issue,
                                     ferrox::Ref<IssueResultHandler> onFinished) {
    // The result callback is called without a further check: refuse a missing one here.
    if (!onFinished)
        RaiseArgumentNull("onFinished");
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString("FatalErrorDialog"));
    // The named factory wraps the dialog object in its appearance, and CloseFatal later closes
    // that same appearance.
    ObjectRef appearance = c->Resolve<NamedDialogAppearanceFactory>(
                                ferrox::NewString("GameObjectStackedDialogAppearanceFactory"))
                               ->Invoke(go);
    // The component must sit on the instantiated object itself; a prefab without it ends in a
    // null-reference exception before any callback is bound.
    ferrox::Ref<FatalErrorDialog> dialog = go->GetComponent<FatalErrorDialog>();
    if (!dialog)
        ferrox::RaiseNullReference();
    ferrox::Ref<DialogCallbacks> callbacks = ferrox::New<DialogCallbacks>();
    callbacks->_appearance = appearance;
    callbacks->_dialog = dialog;
    callbacks->_onFinished = std::move(onFinished);
    // The callbacks object is filled in before Setup receives the action, so a close can find its
    // appearance, dialog and handler from the moment the dialog knows the action.
    dialog->Setup(std::move(issue), DialogAction::Create<&DialogCallbacks::CloseFatal>(callbacks));
    return appearance;
}

// Wires one network-error dialog for one issue. Both arguments are checked before anything is
// raised or instantiated, so a refused call leaves no event and no dialog object behind.
ObjectRef NetworkErrorDialogAppearance(CRef c, ferrox::Ref<Issue> issue,
                                       ferrox::Ref<IssueResultHandler> onFinished) {
    if (!issue)
        RaiseArgumentNull("issue");
    if (!onFinished)
        RaiseArgumentNull("onFinished");
    // Issues marked as just a warning show the dialog but raise no analytics event. For the others
    // the two codes are joined without a separator: a source code "A" with an issue code "12" is
    // raised as "A12".
    if (!issue->justWarning) {
        ferrox::Ref<Services::Analytics::GameEvents> events =
            c->Resolve<Services::Analytics::GameEvents>();
        Services::Analytics::Raise(events->OnNetworkError,
                                   ferrox::NewString(ferrox::ToUtf8(issue->SourceCode.Get()) +
                                                     ferrox::ToUtf8(issue->IssueCode.Get())));
    }
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString("NetworkErrorDialog"));
    // Built straight from the object, not through the stacked factory the fatal dialog uses.
    // CloseNetwork closes and destroys this appearance itself.
    ferrox::Ref<GameObjectAppearance> appearance = GameObjectAppearance::New(go);
    ferrox::Ref<NetworkErrorDialog> dialog = go->GetComponent<NetworkErrorDialog>();
    if (!dialog)
        ferrox::RaiseNullReference();
    ferrox::Ref<DialogCallbacks> callbacks = ferrox::New<DialogCallbacks>();
    callbacks->_appearance = appearance;
    callbacks->_networkDialog = dialog;
    callbacks->_onFinished = std::move(onFinished);
    // Kept for CloseNetwork, which looks up the restart action in it after the player has chosen.
    callbacks->_container = c;
    // The issue and both actions are set before UpdateContent, so the content is refreshed with
    // this dialog's own data in place.
    dialog->_issue = std::move(issue);
    dialog->_closeAction = DialogAction::Create<&DialogCallbacks::CloseNetwork>(callbacks);
    dialog->_showSupport = DialogAction::Create<&DialogCallbacks::ShowSupport>(callbacks);
    dialog->UpdateContent();
    // Whoever watches the interface sees the dialog come up (its Retry, Skip and Restart wait).
    ScreenReport::Report(ScreenReport::ScreenEvent::Entered, "NetworkErrorDialog");
    return appearance;
}

} // namespace

namespace NetworkErrorDialogRegistration {

// Registers a chain of three names: the command resolves the factory, and the factory resolves the
// dialog object. Each is looked up when it is needed, so the order of the registrations here does
// not matter.
void Register(const CRef& c) {
    c->Register<IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"), [](CRef c) {
        return IssueDialogCommand::Bind(c, [](DI::Container* c, ferrox::Ref<Issue> issue,
                                              ferrox::Ref<IssueResultHandler> onFinished) {
            // Resolved at every call of the command, not when the command is created.
            ObjectRef appearance = c->Resolve<NetworkErrorDialogFactory>(
                                        ferrox::NewString("NetworkErrorDialogFactory"))
                                       ->Invoke(std::move(issue), std::move(onFinished));
            AppearanceOf(std::move(appearance))->Open();
        });
    });
    c->Register<
         NetworkErrorDialogFactory>(ferrox::NewString("NetworkErrorDialogFactory"), [](CRef c) {
         return NetworkErrorDialogFactory::Bind(c, [](DI::Container* c, ferrox::Ref<Issue> issue,
                                                      ferrox::Ref<IssueResultHandler> onFinished) {
             // The bound function gets a plain pointer; the counted reference made here is the one
             // the dialog's callbacks go on holding.
             return NetworkErrorDialogAppearance(CRef(c), std::move(issue), std::move(onFinished));
         });
     })->Scoped(DI::Scope::Hierarchy);
    // Not scoped like the factory above. Wiring overwrites the dialog's issue and actions, so an
    // instance shared by two issues would lose the first one's handler.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("NetworkErrorDialog"), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString("NetworkErrorDialog").Get());
    });
}

} // namespace NetworkErrorDialogRegistration

namespace FatalErrorDialogRegistration {

// Mirrors the network dialog's registration under its own names; the two chains share no entry.
void Register(const CRef& c) {
    c->Register<IssueDialogCommand>(ferrox::NewString("openFatalErrorDialogCommand"), [](CRef c) {
        return IssueDialogCommand::Bind(c, [](DI::Container* c, ferrox::Ref<Issue> issue,
                                              ferrox::Ref<IssueResultHandler> onFinished) {
            ObjectRef appearance =
                c->Resolve<FatalErrorDialogFactory>(ferrox::NewString("FatalErrorDialogFactory"))
                    ->Invoke(std::move(issue), std::move(onFinished));
            // The factory returns the appearance closed, and opening it is left to the command, so
            // code that resolves the factory directly has to call Open itself.
            AppearanceOf(std::move(appearance))->Open();
        });
    });
    c->Register<FatalErrorDialogFactory>(ferrox::NewString("FatalErrorDialogFactory"), [](CRef c) {
         return FatalErrorDialogFactory::Bind(c, [](DI::Container* c, ferrox::Ref<Issue> issue,
                                                    ferrox::Ref<IssueResultHandler> onFinished) {
             return FatalErrorDialogAppearance(CRef(c), std::move(issue), std::move(onFinished));
         });
     })->Scoped(DI::Scope::Hierarchy);
    // Unscoped for the same reason as the network dialog: Setup ties an instance to one issue and
    // one close action.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("FatalErrorDialog"), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString("FatalErrorDialog").Get());
    });
}

} // namespace FatalErrorDialogRegistration

// DialogCallbacks sits in the unnamed namespace, so its registration has to be done from here.
void RegisterSystemDialogClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DialogCallbacks>(image, kDialogsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
