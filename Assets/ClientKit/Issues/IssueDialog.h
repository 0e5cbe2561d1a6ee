// Vorn.ClientKit.Issues.IIssueDialog: a dialog object for one issue. Nothing creates one through
// the dialog factory; the implementation keeps the issue and the GUI behaviour and never raises
// its events (issues reach the user through the dispatcher's dialog commands).
#pragma once

#include "ClientKit/Issues/Issue.h"

namespace Vorn::ClientKit::Issues {

using DialogChoiceHandler = System::Action<>;

// The three choices as add and remove pairs, the form that script events take. A handler is taken
// off by passing it to the remove method of the same choice.
class IIssueDialog {
    FERROX_INTERFACE(IIssueDialog)
public:
    virtual ~IIssueDialog() = default;
    virtual void add_OnRetryChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
    virtual void remove_OnRetryChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
    virtual void add_OnSkipChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
    virtual void remove_OnSkipChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
    virtual void add_OnHaltChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
    virtual void remove_OnHaltChosen(ferrox::Ref<DialogChoiceHandler> value) = 0;
};

// (issue) → an IIssueDialog object.
using IssueDialogFactory = System::Func<ferrox::Ref<System::Object>, ferrox::Ref<Issue>>;

// Expanded twice: FERROX_DECLARE_FIELD makes the members in the class below, and
// FERROX_RECORD_FIELD lists them in the class description in Issues.cpp, so a field added here
// reaches both. Types carry their full namespace, and none may contain a bare comma, which the
// preprocessor would take as the end of the argument; an alias such as DialogChoiceHandler avoids
// that.
#define VORN_ISSUEDIALOG_FIELDS(F)                                                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::Issue>, _issue, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Object>, _gui, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::DialogChoiceHandler>, OnRetryChosen,                  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::DialogChoiceHandler>, OnSkipChosen,                   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::DialogChoiceHandler>, OnHaltChosen,                   \
      ferrox::kFieldPublic)

// New fills _issue and _gui and nothing else. The choice callbacks get no do-nothing default,
// unlike those of Issue and IssueDispatcher, so code that invokes one must first check that it is
// set.
class IssueDialog final : public System::Object, public IIssueDialog {
    FERROX_CLASS(IssueDialog, System::Object)
public:
    VORN_ISSUEDIALOG_FIELDS(FERROX_DECLARE_FIELD)

    IssueDialog() = default;
    // gui: the IOndraGUI behaviour.
    static ferrox::Ref<IssueDialog> New(ferrox::Ref<Issue> issue, ferrox::Ref<System::Object> gui);

    // Each pair changes the public callback field of the same name; the bodies are generated by a
    // macro in Issues.cpp.
    void add_OnRetryChosen(ferrox::Ref<DialogChoiceHandler> value) override;
    void remove_OnRetryChosen(ferrox::Ref<DialogChoiceHandler> value) override;
    void add_OnSkipChosen(ferrox::Ref<DialogChoiceHandler> value) override;
    void remove_OnSkipChosen(ferrox::Ref<DialogChoiceHandler> value) override;
    void add_OnHaltChosen(ferrox::Ref<DialogChoiceHandler> value) override;
    void remove_OnHaltChosen(ferrox::Ref<DialogChoiceHandler> value) override;
};

} // namespace Vorn::ClientKit::Issues
