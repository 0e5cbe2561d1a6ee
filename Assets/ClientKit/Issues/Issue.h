// Vorn.ClientKit.Issues: a failure that the user must see. An issue is made by name from the
// container's catalogue, filled with the failure's details and with what retry, skip and halt
// mean for it, and shown by the issue dispatcher.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Issues {

using IssueCallback = System::Action<>;
using IssueEnvironmentMap =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;

#define VORN_ISSUE_FIELDS(F)                                                                       \
    F(ferrox::StringRef, IssueName, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, SourceName, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, ErrorName, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, IssueCode, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, SourceCode, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, Message, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, Details, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueEnvironmentMap>, Environment,                    \
      ferrox::kFieldPublic)                                                                        \
    F(bool, CanBeRetried, ferrox::kFieldPublic)                                                    \
    F(bool, CanBeSkipped, ferrox::kFieldPublic)                                                    \
    F(bool, CanBeHalted, ferrox::kFieldPublic)                                                     \
    F(bool, HelpShiftAvailable, ferrox::kFieldPublic)                                              \
    F(bool, justWarning, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueCallback>, OnRetry, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueCallback>, OnSkip, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueCallback>, OnHalt, ferrox::kFieldPublic)

class Issue final : public System::Object {
    FERROX_CLASS(Issue, System::Object)
public:
    VORN_ISSUE_FIELDS(FERROX_DECLARE_FIELD)

    Issue() = default;
    // Message and Details empty, the three callbacks a shared do-nothing callback.
    void Ctor();
    static ferrox::Ref<Issue> New();
};

enum class IssueDialogResult : std::int32_t { Retry = 0, Skip = 1, Restart = 2 };
FERROX_ENUM(IssueDialogResult);

// (issueName) → a new issue from the catalogue.
using IssueFactory = System::Func<ferrox::Ref<Issue>, ferrox::StringRef>;
// Starts a resynchronisation of the client's state.
using ResyncClient = System::Action<>;
using IssueResultHandler = System::Action<IssueDialogResult>;
// The UI shell's dialog commands, registered as "openFatalErrorDialogCommand" and
// "openNetworkErrorDialogCommand": show the dialog for the issue and call the result callback
// once with the user's choice.
using IssueDialogCommand = System::Action<ferrox::Ref<Issue>, ferrox::Ref<IssueResultHandler>>;

} // namespace Vorn::ClientKit::Issues
