/*
 * Builds issues, queues them for the dialogs and registers the whole set with the script runtime
 * and the container. Dispatch puts an issue in a list whose first entry is the one on screen; the
 * dialog's answer runs the issue's callback, removes that entry and opens the dialog for the next.
 * The list and the mark of the current dialog are the state these steps share, and the order in
 * which they change decides what a late or repeated answer can do. No lock guards them, so calls
 * must stay on one thread.
 */
#include "ClientKit/Issues/IssueDialog.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Issues {

// Issue

FERROX_DESCRIBE(Issue) {
    VORN_ISSUE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Issue::Ctor>();
}

// Gives the callbacks a value so that a caller may invoke them unchecked, and the two texts a
// value so that they can be read before anyone fills them. The remaining fields keep their
// defaults, so an issue offers no retry, skip or halt until its maker sets the flags.
void Issue::Ctor() {
    Message = ferrox::NewString("");
    Details = ferrox::NewString("");
    static constexpr auto nothing = [] {};
    OnRetry = IssueCallback::Static(nothing);
    OnSkip = IssueCallback::Static(nothing);
    OnHalt = IssueCallback::Static(nothing);
}

ferrox::Ref<Issue> Issue::New() {
    // Allocation does not run Ctor, so both steps are needed; a bare ferrox::New would leave the
    // texts and callbacks unset.
    ferrox::Ref<Issue> issue = ferrox::New<Issue>();
    issue->Ctor();
    return issue;
}

// IssueDialog

FERROX_DESCRIBE(IIssueDialog) {}
FERROX_DESCRIBE(IssueDialog) {
    builder.AddInterface(ferrox::ClassOf<IIssueDialog>());
    VORN_ISSUEDIALOG_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<IssueDialog> IssueDialog::New(ferrox::Ref<Issue> issue,
                                          ferrox::Ref<System::Object> gui) {
    ferrox::Ref<IssueDialog> dialog = ferrox::New<IssueDialog>();
    dialog->_issue = std::move(issue);
    dialog->_gui = std::move(gui);
    return dialog;
}

// One event's accessors. For OnRetryChosen it yields add_OnRetryChosen and remove_OnRetryChosen,
// both working on the field OnRetryChosen. The result of Combine or Remove is the new callback and
// has to be stored back.
#define VORN_DIALOG_EVENT(Name_)                                                                   \
    void IssueDialog::add_##Name_(ferrox::Ref<DialogChoiceHandler> value) {                        \
        Name_ = ferrox::corlib::Combine(Name_, value);                                             \
    }                                                                                              \
    void IssueDialog::remove_##Name_(ferrox::Ref<DialogChoiceHandler> value) {                     \
        Name_ = ferrox::corlib::Remove(Name_, value);                                              \
    }
VORN_DIALOG_EVENT(OnRetryChosen)
VORN_DIALOG_EVENT(OnSkipChosen)
VORN_DIALOG_EVENT(OnHaltChosen)
#undef VORN_DIALOG_EVENT

// IssueDispatcher

FERROX_DESCRIBE(IIssueDispatcher) {}
FERROX_DESCRIBE(IssueDispatcher) {
    builder.AddInterface(ferrox::ClassOf<IIssueDispatcher>());
    VORN_ISSUEDISPATCHER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, add_OnIssueDispatching, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnIssueDispatching, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnIssueDispatched, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnIssueDispatched, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Dispatch, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, DispatchImmidiately, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, IsDispatching, ferrox::kMethodVirtual);
}

ferrox::Ref<IssueDispatcher>
IssueDispatcher::New(ferrox::Ref<IssueDialogCommand> openFatalErrorDialogCommand,
                     ferrox::Ref<IssueDialogCommand> openNetworkErrorDialogCommand) {
    ferrox::Ref<IssueDispatcher> dispatcher = ferrox::New<IssueDispatcher>();
    // IsDispatching and Dispatch use the list without a null check, so a dispatcher has to come
    // from New.
    dispatcher->_dispatching = IssueList::New();
    dispatcher->_openFatalErrorDialogCommand = std::move(openFatalErrorDialogCommand);
    dispatcher->_openNetworkErrorDialogCommand = std::move(openNetworkErrorDialogCommand);
    dispatcher->OnIssueDispatching = IssueHandler::Static([](ferrox::Ref<Issue>) {});
    dispatcher->OnIssueDispatched = IssueHandler::Static([](ferrox::Ref<Issue>) {});
    return dispatcher;
}

void IssueDispatcher::add_OnIssueDispatching(ferrox::Ref<IssueHandler> value) {
    OnIssueDispatching = ferrox::corlib::Combine(OnIssueDispatching, value);
}
void IssueDispatcher::remove_OnIssueDispatching(ferrox::Ref<IssueHandler> value) {
    OnIssueDispatching = ferrox::corlib::Remove(OnIssueDispatching, value);
}
void IssueDispatcher::add_OnIssueDispatched(ferrox::Ref<IssueHandler> value) {
    OnIssueDispatched = ferrox::corlib::Combine(OnIssueDispatched, value);
}
void IssueDispatcher::remove_OnIssueDispatched(ferrox::Ref<IssueHandler> value) {
    OnIssueDispatched = ferrox::corlib::Remove(OnIssueDispatched, value);
}

void IssueDispatcher::Answer(Issue* issue, IssueDialogResult result) {
    // Holding its own reference keeps the callback alive during the call, even if the callback
    // replaces the field it came from. Restart maps to OnHalt; a value outside the enum or an
    // empty callback does nothing.
    ferrox::Ref<IssueCallback> callback;
    switch (result) {
    case IssueDialogResult::Retry:
        callback = issue->OnRetry;
        break;
    case IssueDialogResult::Skip:
        callback = issue->OnSkip;
        break;
    case IssueDialogResult::Restart:
        callback = issue->OnHalt;
        break;
    default:
        return;
    }
    if (callback)
        callback->Invoke();
}

void IssueDispatcher::Dispatch(ferrox::Ref<Issue> issue) {
    _dispatching->Add(std::move(issue));
    // The count includes the issue on screen. The first Dispatch makes it 1 and opens the dialog;
    // a second makes it 2 and waits. An issue dispatched from inside an answer's callback waits
    // too, since the answered one is still in the list.
    if (_dispatching->Count() == 1)
        DispatchNextIssue();
}

void IssueDispatcher::DispatchImmidiately(ferrox::Ref<Issue> issue) {
    // The answer goes straight to Answer, past _dispatching and m_Showing, so a queued issue on
    // screen is not disturbed.
    auto onResult = IssueResultHandler::Bind(
        issue, [](Issue* shown, IssueDialogResult result) { Answer(shown, result); });
    ferrox::Ref<IssueDialogCommand>(_openFatalErrorDialogCommand)->Invoke(issue, onResult);
}

void IssueDispatcher::DispatchNextIssue() {
    if (_dispatching->Count() == 0)
        return;
    // The issue stays in the list while it is shown; that is what makes IsDispatching true and
    // later calls of Dispatch wait.
    ferrox::Ref<Issue> issue = (*_dispatching)[0];
    if (ferrox::Ref<IssueHandler> dispatching = OnIssueDispatching)
        dispatching->Invoke(issue);
    // A new object for each showing, compared by identity: the same issue may wait twice, so the
    // issue alone could not tell two dialogs apart. It is set before the command runs, because the
    // command may answer before it returns.
    m_Showing = ferrox::New<System::Object>();
    auto closure = System::Runtime::CompilerServices::Capture(ferrox::Ref<IssueDispatcher>(this),
                                                              issue, m_Showing);
    // The slot numbers follow the order of Capture above: dispatcher 0, issue 1, mark 2.
    auto onResult = IssueResultHandler::Bind(
        closure, [](System::Runtime::CompilerServices::Closure* c, IssueDialogResult result) {
            c->Get<IssueDispatcher>(0)->FinishDispatchingIssue(
                ferrox::Ref<Issue>(c->Get<Issue>(1)),
                ferrox::Ref<System::Object>(c->Get<System::Object>(2)), result);
        });
    ferrox::Ref<IssueDialogCommand>(_openNetworkErrorDialogCommand)->Invoke(issue, onResult);
}

void IssueDispatcher::FinishDispatchingIssue(ferrox::Ref<Issue> issue,
                                             ferrox::Ref<System::Object> showing,
                                             IssueDialogResult result) {
    if (!showing || showing != m_Showing)
        return; // a second answer of a dialog already answered
    // With A and B waiting, A's answer runs its callback, clears the mark, leaves [B] and opens B
    // under a new mark. A late answer from A's dialog then carries the old mark and is turned away
    // above.
    Answer(issue.Get(), result);
    m_Showing = {}; // after the callback: one that threw leaves the issue to be answered again
    // Takes out the first match, which is the entry on screen, so a second entry for the same
    // issue keeps its place.
    _dispatching->Remove(issue);
    if (ferrox::Ref<IssueHandler> dispatched = OnIssueDispatched)
        dispatched->Invoke(issue);
    DispatchNextIssue();
}

// Registration

void RegisterIssuesClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Issues";
    ferrox::RegisterClass<Issue>(image, ns);
    ferrox::Class& result = ferrox::RegisterEnum<IssueDialogResult>(image, ns);
    // The numbers must match IssueDialogResult in Issue.h, as scripts and C++ exchange the raw
    // value.
    ferrox::corlib::SetEnumConstants(&result, {{"Retry", 0}, {"Skip", 1}, {"Restart", 2}});
    ferrox::RegisterInterface<IIssueDialog>(image, ns);
    ferrox::RegisterClass<IssueDialog>(image, ns);
    ferrox::RegisterInterface<IIssueDispatcher>(image, ns);
    ferrox::RegisterClass<IssueDispatcher>(image, ns);
    ferrox::RegisterClass<UnhandledExceptionIssues>(image, ns);
}

void RegisterIssueServices(DI::Container* container) {
    container
        ->Register<IIssueDispatcher>([](ferrox::Ref<DI::Container> c) {
            // The commands are looked up when the dispatcher is resolved, not when this function
            // runs, so they may be registered later but must exist by then.
            auto fatal =
                c->Resolve<IssueDialogCommand>(ferrox::NewString("openFatalErrorDialogCommand"));
            auto network =
                c->Resolve<IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"));
            return ferrox::Ref<System::Object>(IssueDispatcher::New(fatal, network).Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IssueFactory>([](ferrox::Ref<DI::Container> c) {
            // The factory keeps the container and looks the name up at each call; a name with no
            // registered issue makes that call throw.
            return IssueFactory::Bind(c, [](DI::Container* from, ferrox::StringRef name) {
                return from->Resolve<Issue>(name);
            });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::ClientKit::Issues
