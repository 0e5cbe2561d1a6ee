// Vorn.ClientKit.VornOn.VornOnCommand: the base of every backend command, one request to the
// backend run as a client operation by the operations queue.
//
// Online, the queue's Execute sends the current request operation with a 30-second time-out and
// the command polls it on every timer update. A success goes to the success callback and
// OnCommandSuccessed, and the command finishes. A failure is sorted by the markers in the
// response's description (substring, case-sensitive, in this order):
// - "CLIENT_RESYNC_REQUIRED": a fresh request operation, the command Pending again (to be run
//   after the resynchronisation the derived command puts ahead of it);
// - "INVALID_VERSION": the derived command is told, and the command dies (Executing for good);
// - "LOCK_CONTENTION_ERROR": the request is sent again after a growing delay (0.5 s, doubling
//   to at most 8 s); the fifth such answer in a row raises the retry issue instead;
// otherwise the error handler may claim the failure, or the command raises an issue
// ("VornOnMessageTimeout" or "VornOnMessageFailed") that the user can retry.
// In offline emulation the queue calls ExecuteEmulated: nothing is sent; one second of game
// time later the derived command's emulated answer is taken as a success.
// The fail handler is called once when the command ends without a successful reply (it is
// terminated before one came), never after a reply reached the success handler, and not when
// the error handler claimed the failure (the caller has been told through it).
//
// The command is not generic here: it works with the backend's abstract request and response
// messages, and each derived command knows its concrete types.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/VornOn/IOperationEmulation.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "Vornon/Facade/VornonMessage.h"
#include "ferrox/corlib/System/DateTime.h"

#include <memory>

namespace Vorn::ClientKit::Common {
class UpdateGate;
}

namespace Vorn::ClientKit::VornOn {

enum class VornOnCommandFlow : std::int32_t { Directive = 0, Question = 1, Exchange = 2 };
FERROX_ENUM(VornOnCommandFlow);

enum class VornOnCommandState : std::int32_t {
    PendingForSend = 0,
    SentAndWaitingForResponse = 1,
    IssuedAndWaitingForDispatch = 2,
    CompletedWithSuccess = 3,
    CompletedWithIssue = 4
};
FERROX_ENUM(VornOnCommandState);

using VornonResponse = Vornon::AbstractVornonResponseMessage;
// → a new, unsent request operation.
using VornonMessageFactory = System::Func<ferrox::Ref<Vornon::VornonMessage>>;
using CommandResponseHandler = System::Action<ferrox::Ref<VornonResponse>>;
using CommandFailHandler = System::Action<>;
// (failed response) → true when the caller claims the failure.
using CommandErrorHandler = System::Func<bool, ferrox::Ref<VornonResponse>>;
using CommandUpdateHandler = System::Action<>;

#define VORN_VORNONCOMMAND_FIELDS(F)                                                               \
    F(::Vorn::ClientKit::VornOn::VornOnCommandState, _state, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<::Vorn::Vornon::VornonMessage>, _vornOnMessage, ferrox::kFieldPrivate)           \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::VornonMessageFactory>, _vornOnMessageFactory,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Vornon::AbstractVornonMessage>, _request, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::VornonResponse>, _response, ferrox::kFieldPrivate)    \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::CommandResponseHandler>, _successHandler,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::CommandFailHandler>, _failHandler,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::CommandErrorHandler>, _errorHandler,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _vornon, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _issueDispatcher, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory>, _issueFactory, ferrox::kFieldPrivate)  \
    F(::Vorn::ClientKit::VornOn::VornOnCommandFlow, _flow, ferrox::kFieldPrivate)                  \
    F(ferrox::WeakRef<System::Object>, _queue, ferrox::kFieldPrivate)                              \
    F(System::DateTime, _started, ferrox::kFieldPrivate)                                           \
    F(bool, _dead, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::CommandResponseHandler>, OnCommandSuccessed,          \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::CommandUpdateHandler>, _update,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _pending, ferrox::kFieldPrivate)           \
    F(std::int32_t, _lockContentions, ferrox::kFieldPrivate)

class VornOnCommand : public System::Object,
                      public Operations::IOperation,
                      public IOperationEmulation {
    FERROX_CLASS(VornOnCommand, System::Object)
public:
    static constexpr std::int32_t AVERAGE_TIME_SEC = 2;
    static constexpr float kSendTimeoutSec = 30.0f;
    static constexpr std::int32_t kMaxLockContentions = 5;
    static constexpr float kFirstLockContentionDelaySec = 0.5f;
    static constexpr float kMaxLockContentionDelaySec = 8.0f;

    VORN_VORNONCOMMAND_FIELDS(FERROX_DECLARE_FIELD)
    VornOnCommand() = default;

    void add_OnCommandSuccessed(ferrox::Ref<CommandResponseHandler> value);
    void remove_OnCommandSuccessed(ferrox::Ref<CommandResponseHandler> value);

    // IOperation
    void add_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) override;
    void Execute() override;
    void Terminate(ferrox::Ref<Operations::TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = queue; }
    Operations::OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override { return CommandName(); }
    ferrox::StringRef Code() override { return CommandCode(); }
    ferrox::Ref<System::Object> Queue() override { return _queue.Lock(); }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override;

    // IOperationEmulation
    void ExecuteEmulated() override;

    virtual bool HandleVornOnError(ferrox::Ref<VornonResponse> response);
    // The local answer used in offline emulation.
    virtual ferrox::Ref<VornonResponse>
    EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) = 0;
    // The concrete command class's name.
    virtual ferrox::StringRef CommandName();
    virtual ferrox::StringRef CommandCode() { return Name(); }
    virtual float AverageTimeInSec() { return static_cast<float>(AVERAGE_TIME_SEC); }

    VornOnCommandState CommandState() const { return _state; }
    Vornon::VornonMessage* CurrentMessage() const { return _vornOnMessage.Get(); }

    // Timer's OnUpdate subscriber: polls the request while it is out.
    void Update();

protected:
    // The construction shared by both forms (the error handler may be none).
    void Init(ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,
              ferrox::Ref<System::Object> issueDispatcher,
              ferrox::Ref<Issues::IssueFactory> issueFactory, VornOnCommandFlow flow,
              ferrox::Ref<VornonMessageFactory> vornOnMessageFactory,
              ferrox::Ref<CommandResponseHandler> onResponse,
              ferrox::Ref<CommandFailHandler> failHandler,
              ferrox::Ref<CommandErrorHandler> errorHandler = {});

    void Send();
    void ReSend();
    void Reset();
    void CheckForResponse();
    void Die();
    void StartIssueDispatch();
    void FinalizeExecution();

private:
    // Calls the fail handler unless a reply or the error handler has ended the command.
    void ReportFailOnce();
    bool m_Answered = false;
    // Raised when the request operation sent last completes: the timer calls Update only then
    // (a waiting command costs the timer a flag test). Shared with the operation's callback,
    // which may outlive the command.
    std::shared_ptr<Common::UpdateGate> m_UpdateGate;

    void RaiseSuccessed();
    void EmulatedAnswer();
    void ResendAfterLockContention();
    void UnsubscribeUpdate();
};

} // namespace Vorn::ClientKit::VornOn
