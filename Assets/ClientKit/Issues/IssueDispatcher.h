// Vorn.ClientKit.Issues.IssueDispatcher: shows issues to the user through the UI shell's two
// dialog commands. Dispatched issues are shown one at a time in the network-error dialog, in
// arrival order, each after the user has answered the one before; an issue dispatched
// immediately goes to the fatal-error dialog at once, whatever is on screen. The answer calls
// the issue's OnRetry, OnSkip or OnHalt (any other value calls none).
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"

namespace Vorn::ClientKit::Issues {

using IssueHandler = System::Action<ferrox::Ref<Issue>>;

class IIssueDispatcher {
    FERROX_INTERFACE(IIssueDispatcher)
public:
    virtual ~IIssueDispatcher() = default;
    virtual void add_OnIssueDispatching(ferrox::Ref<IssueHandler> value) = 0;
    virtual void remove_OnIssueDispatching(ferrox::Ref<IssueHandler> value) = 0;
    virtual void add_OnIssueDispatched(ferrox::Ref<IssueHandler> value) = 0;
    virtual void remove_OnIssueDispatched(ferrox::Ref<IssueHandler> value) = 0;
    virtual void Dispatch(ferrox::Ref<Issue> issue) = 0;
    virtual void DispatchImmidiately(ferrox::Ref<Issue> issue) = 0;
    virtual bool IsDispatching() = 0;
};

using IssueList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Issue>>;

#define VORN_ISSUEDISPATCHER_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueList>, _dispatching, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueDialogCommand>, _openFatalErrorDialogCommand,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueDialogCommand>, _openNetworkErrorDialogCommand,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueHandler>, OnIssueDispatching,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueHandler>, OnIssueDispatched, ferrox::kFieldPublic)

class IssueDispatcher final : public System::Object, public IIssueDispatcher {
    FERROX_CLASS(IssueDispatcher, System::Object)
public:
    VORN_ISSUEDISPATCHER_FIELDS(FERROX_DECLARE_FIELD)

    IssueDispatcher() = default;
    static ferrox::Ref<IssueDispatcher>
    New(ferrox::Ref<IssueDialogCommand> openFatalErrorDialogCommand,
        ferrox::Ref<IssueDialogCommand> openNetworkErrorDialogCommand);

    void add_OnIssueDispatching(ferrox::Ref<IssueHandler> value) override;
    void remove_OnIssueDispatching(ferrox::Ref<IssueHandler> value) override;
    void add_OnIssueDispatched(ferrox::Ref<IssueHandler> value) override;
    void remove_OnIssueDispatched(ferrox::Ref<IssueHandler> value) override;
    // Appends the issue; shows it when it is the only one.
    void Dispatch(ferrox::Ref<Issue> issue) override;
    // Shows the issue in the fatal-error dialog at once; it does not enter the waiting list and
    // raises neither event.
    void DispatchImmidiately(ferrox::Ref<Issue> issue) override;
    // An issue is on screen or waiting.
    bool IsDispatching() override { return _dispatching->Count() > 0; }

    // Calls the issue's callback for the answer.
    static void Answer(Issue* issue, IssueDialogResult result);

private:
    void DispatchNextIssue();
    void FinishDispatchingIssue(ferrox::Ref<Issue> issue, ferrox::Ref<System::Object> showing,
                                IssueDialogResult result);
    // Marks the dialog now on screen: only its first answer ends the issue, so a dialog that
    // answers twice can neither end the next waiting issue nor show it twice.
    ferrox::Ref<System::Object> m_Showing;
};

} // namespace Vorn::ClientKit::Issues
