/*
 * Runs one backend request as an operation: Init builds the first message and subscribes to the
 * timer, Execute sends it, and a timer poll reads the outcome. CheckForResponse is the hub: it
 * finishes the command, prepares a resend, raises an issue or kills the command. Two values move
 * separately: _status is what the queue sees, while _state tells whether a message is out and
 * decides if a poll or a send happens. The update gate links a message's completion to the next
 * poll, so replies are handled in Update and not inside the message callback.
 */
#include "ClientKit/VornOn/VornOnCommand.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/VornOnSupport.h"
#include "Foundation/Logging/EngineLog.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::ClientKit::VornOn {

using Operations::OperationStatus;
using UI::GameActions::ActionCall;
using UI::GameActions::ActionCallback;
using UI::GameActions::ActionDelaySec;
using UI::GameActions::ActionSequence;

using Support::Holds;
using Support::TimerOf;

namespace {

constexpr const char* kResyncMarker = "CLIENT_RESYNC_REQUIRED";
constexpr const char* kInvalidVersionMarker = "INVALID_VERSION";
constexpr const char* kLockContentionMarker = "LOCK_CONTENTION_ERROR";

// Only the marker is logged, not the response's own description.
void LogMarker(const char* marker) {
    Diagnostics::GetEngineLog().debugLog(Diagnostics::LogType::Error, marker, nullptr);
}

} // namespace

FERROX_DESCRIBE(VornOnCommand) {
    builder.AddInterface(ferrox::ClassOf<Operations::IOperation>());
    builder.AddInterface(ferrox::ClassOf<IOperationEmulation>());
    VORN_VORNONCOMMAND_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

// Both arguments are checked and the first message is made before the timer subscription, so a
// throwing Init leaves no handler behind on the timer.
void VornOnCommand::Init(ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,
                         ferrox::Ref<System::Object> issueDispatcher,
                         ferrox::Ref<Issues::IssueFactory> issueFactory, VornOnCommandFlow flow,
                         ferrox::Ref<VornonMessageFactory> vornOnMessageFactory,
                         ferrox::Ref<CommandResponseHandler> onResponse,
                         ferrox::Ref<CommandFailHandler> failHandler,
                         ferrox::Ref<CommandErrorHandler> errorHandler) {
    // A do-nothing handler gives the event a value from the start; RaiseSuccessed still tests for
    // none because removals can empty it.
    OnCommandSuccessed = CommandResponseHandler::Static([](ferrox::Ref<VornonResponse>) {});
    if (!vornOnMessageFactory)
        ferrox::Throw<System::ArgumentNullException>("vornOnMessageFactory");
    if (!timer)
        ferrox::Throw<System::ArgumentNullException>("timer");
    _vornOnMessageFactory = std::move(vornOnMessageFactory);
    _vornOnMessage = _vornOnMessageFactory->Invoke();
    if (!_vornOnMessage)
        ferrox::Throw<System::ArgumentException>("The request operation factory made nothing");
    _status = OperationStatus::Pending;
    _state = VornOnCommandState::PendingForSend;
    _timer = std::move(timer);
    _vornon = std::move(vornon);
    _issueDispatcher = std::move(issueDispatcher);
    _issueFactory = std::move(issueFactory);
    _flow = flow;
    // Taken from the first message and not replaced by Reset; EmulatedAnswer hands it to the
    // derived command.
    _request = ferrox::Ref<Vornon::AbstractVornonMessage>(_vornOnMessage->request());
    _successHandler = std::move(onResponse);
    _failHandler = std::move(failHandler);
    _errorHandler = std::move(errorHandler);
    // The gate must exist before the handler that is built on it. The cast relies on the handler
    // being created with this command as its object.
    m_UpdateGate = std::make_shared<Common::UpdateGate>(
        [](System::Object* command) { static_cast<VornOnCommand*>(command)->Update(); });
    _update = Common::UpdateGate::Handler(this, *m_UpdateGate);
    TimerOf(_timer.Get()).add_OnUpdate(_update);
}

void VornOnCommand::add_OnCommandSuccessed(ferrox::Ref<CommandResponseHandler> value) {
    OnCommandSuccessed = ferrox::corlib::Combine(OnCommandSuccessed, value);
}
void VornOnCommand::remove_OnCommandSuccessed(ferrox::Ref<CommandResponseHandler> value) {
    OnCommandSuccessed = ferrox::corlib::Remove(OnCommandSuccessed, value);
}
void VornOnCommand::add_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void VornOnCommand::remove_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

void VornOnCommand::Execute() {
    _status = OperationStatus::Executing;
    // Restarts the clock that Progress measures from, also when the request is already out.
    _started = System::DateTime::UtcNow();
    // A request resent for a retry or a lock contention is out already; sending the same
    // operation once more would put a second copy of the request on the wire.
    if (_state != VornOnCommandState::SentAndWaitingForResponse)
        Send();
}

void VornOnCommand::Terminate(ferrox::Ref<Operations::TerminatedHandler> onTerminated) {
    // Dropping the timer handler or running a callback may release the last outside reference, so
    // the command holds itself until the end.
    ferrox::Ref<VornOnCommand> keep(this);
    if (_state == VornOnCommandState::SentAndWaitingForResponse && _vornOnMessage)
        _vornOnMessage->Cancel();
    // The field is emptied before the action is stopped, so a nested Terminate finds nothing left
    // to stop.
    if (ferrox::Ref<UI::GameActions::GameAction> pending = std::exchange(_pending, {}))
        pending->Terminate();
    // Finalized is set before the callbacks run, so they see a finished command and a late
    // ResendAfterLockContention does nothing.
    FinalizeExecution();
    ReportFailOnce();
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
}

float VornOnCommand::Progress() {
    switch (_status) {
    case OperationStatus::Pending:
        return 0.0f;
    case OperationStatus::Finalized:
        return 1.0f;
    case OperationStatus::Executing:
        break;
    default:
        ferrox::corlib::ThrowInvalidOperation("Unhandled state");
    }
    // Progress rises linearly to 0.8 at the average time, then creeps towards 1. With an average
    // of 2 s: 1 s gives 0.4, 2 s gives 0.8, and 4 s gives 0.8 + 0.2 * (1 - e^-2), about 0.97. Both
    // branches meet at 0.8, so the bar does not jump.
    const float a = AverageTimeInSec();
    const float t = static_cast<float>((System::DateTime::UtcNow() - _started).TotalSeconds());
    float progress;
    if (t / a < 1.0f)
        progress = 0.8f * (t / a);
    else
        progress = 0.8f + 0.2f * (1.0f - std::pow(2.7182817f, -(t - a)));
    return std::clamp(progress, 0.0f, 1.0f);
}

ferrox::StringRef VornOnCommand::ProgressLabelLocalized() {
    return ferrox::NewString("Connecting");
}

ferrox::StringRef VornOnCommand::CommandName() {
    return ferrox::NewString(GetClass()->name);
}

// The result matters only for failures without a marker: false leads to an issue, true ends the
// command. For the resynchronisation and invalid-version markers CheckForResponse ignores it.
bool VornOnCommand::HandleVornOnError(ferrox::Ref<VornonResponse> response) {
    if (ferrox::Ref<CommandErrorHandler> handler = _errorHandler)
        return handler->Invoke(std::move(response));
    return false;
}

void VornOnCommand::Send() {
    // Every completion of the operation calls its callback, which raises the gate: the timer
    // never passes over the poll of a completed operation.
    m_UpdateGate->Lower();
    // The gate is lowered before sending because the callback could come at once; lowering it
    // afterwards would wipe out that signal and the reply would not be polled. The callback
    // captures the gate alone, so it does not keep the command alive.
    _vornOnMessage->Send([gate = m_UpdateGate](Vornon::VornonMessage&) { gate->Raise(); },
                         kSendTimeoutSec);
    _state = VornOnCommandState::SentAndWaitingForResponse;
}

// Makes a new message because the old one has already completed. Nothing is sent here: the command
// is left as Init left it, ready for Execute.
void VornOnCommand::Reset() {
    if (_vornOnMessageFactory)
        _vornOnMessage = _vornOnMessageFactory->Invoke();
    _state = VornOnCommandState::PendingForSend;
    _status = OperationStatus::Pending;
}

// Leaves _status at Pending although the message is out. A following Execute sees that in _state
// and only marks the command Executing.
void VornOnCommand::ReSend() {
    Reset();
    Send();
}

void VornOnCommand::Update() {
    // The gate may still be raised from an earlier message while the command waits for a delay or
    // an issue; the state test makes such calls do nothing.
    if (_state == VornOnCommandState::SentAndWaitingForResponse)
        CheckForResponse();
}

void VornOnCommand::CheckForResponse() {
    // This refers to the message now held by the command. Reset replaces that message, so the
    // response is copied to _response first and the reference is not used after Reset.
    Vornon::VornonMessage& message = *_vornOnMessage;
    if (!message.complete())
        return;
    ferrox::Ref<VornOnCommand> keep(this);
    if (message.succeeded()) {
        _response = ferrox::Ref<VornonResponse>(message.response());
        _lockContentions = 0;
        // Set before the handler runs, so a handler that terminates the command does not also
        // trigger the fail handler.
        m_Answered = true;
        if (ferrox::Ref<CommandResponseHandler> handler = _successHandler)
            handler->Invoke(_response);
        _state = VornOnCommandState::CompletedWithSuccess;
        RaiseSuccessed();
        FinalizeExecution();
        return;
    }
    if (!message.failed())
        ferrox::Throw<System::Exception>("Unknown vornOn message state: " +
                                         ferrox::ToUtf8(message.request()->ToString().Get()));
    _response = ferrox::Ref<VornonResponse>(message.response());
    const ferrox::Ref<System::String> description = _response ? _response->description : nullptr;
    if (Holds(description, kResyncMarker)) {
        LogMarker(kResyncMarker);
        _lockContentions = 0;
        // Reset comes before the derived command is told, so when the resynchronisation is queued
        // this command is already Pending with an unsent message.
        Reset();
        HandleVornOnError(_response);
        return;
    }
    if (Holds(description, kInvalidVersionMarker)) {
        LogMarker(kInvalidVersionMarker);
        HandleVornOnError(_response);
        // m_Answered stays false here, so a later Terminate still calls the fail handler.
        Die();
        return;
    }
    if (Holds(description, kLockContentionMarker)) {
        LogMarker(kLockContentionMarker);
        // Answers one to four wait 0.5, 1, 2 and 4 s; the fifth raises the issue. The count is
        // cleared first, so a user's retry gets a full new series. The upper delay limit would
        // matter only with a higher kMaxLockContentions.
        if (++_lockContentions >= kMaxLockContentions) {
            _lockContentions = 0;
            StartIssueDispatch();
            return;
        }
        // Wait before the next try, growing; the command stays Executing meanwhile.
        const float delay =
            std::min(kFirstLockContentionDelaySec * static_cast<float>(1 << (_lockContentions - 1)),
                     kMaxLockContentionDelaySec);
        // Leaving the waiting state keeps Update from reading the same failed message again during
        // the delay.
        _state = VornOnCommandState::PendingForSend;
        ferrox::Ref<ActionSequence> wait = ActionSequence::New(
            {ActionDelaySec::New(_timer, delay),
             ActionCall::New(ActionCallback::Create<&VornOnCommand::ResendAfterLockContention>(
                 ferrox::Ref<VornOnCommand>(this)))});
        // Kept so that Terminate can stop the wait before the resend.
        _pending = wait;
        wait->Start();
        return;
    }
    // Any other failure breaks the row, so only consecutive lock contentions count.
    _lockContentions = 0;
    // A claimed failure ends the command like a success: OnCommandSuccessed subscribers receive
    // the failed response, while the success handler is not called.
    if (HandleVornOnError(_response)) {
        m_Answered = true;
        RaiseSuccessed();
        FinalizeExecution();
        return;
    }
    StartIssueDispatch();
}

// The delay may end after the command has died or finished; sending then would put out a request
// that nobody polls.
void VornOnCommand::ResendAfterLockContention() {
    _pending = {};
    if (_dead || _status == OperationStatus::Finalized)
        return;
    ReSend();
}

// The flag is set and the handler moved out before the call, so a handler that terminates the
// command again cannot be called twice.
void VornOnCommand::ReportFailOnce() {
    if (m_Answered)
        return;
    m_Answered = true;
    if (ferrox::Ref<CommandFailHandler> handler = std::exchange(_failHandler, {}))
        handler->Invoke();
}

void VornOnCommand::RaiseSuccessed() {
    if (ferrox::Ref<CommandResponseHandler> handlers = OnCommandSuccessed)
        handlers->Invoke(_response);
}

void VornOnCommand::StartIssueDispatch() {
    // Update ignores the command in this state; it moves on when the issue's retry calls ReSend or
    // when Terminate is called.
    _state = VornOnCommandState::IssuedAndWaitingForDispatch;
    // A failure without a response is reported as NO_ERROR with an empty message and uses the
    // general failure key.
    const Vornon::ErrorType errorType =
        _response ? _response->errorType : Vornon::ErrorType::NO_ERROR;
    const char* key =
        errorType == Vornon::ErrorType::TIMEOUT ? "VornOnMessageTimeout" : "VornOnMessageFailed";
    ferrox::Ref<Issues::Issue> issue = _issueFactory->Invoke(ferrox::NewString(key));
    const std::string description =
        _response && _response->description ? _response->description->ToUtf8() : std::string();
    issue->Details = ferrox::NewString("VornOnError: " + ferrox::corlib::EnumName(errorType) +
                                       ", Message: " + description);
    issue->SourceName = CommandName();
    issue->SourceCode = CommandCode();
    issue->CanBeRetried = true;
    // ReSend is added to the callbacks the factory may have set, not put in their place.
    issue->OnRetry = ferrox::corlib::Combine(
        issue->OnRetry,
        Issues::IssueCallback::Create<&VornOnCommand::ReSend>(ferrox::Ref<VornOnCommand>(this)));
    auto* dispatcher = dynamic_cast<Issues::IIssueDispatcher*>(_issueDispatcher.Get());
    if (!dispatcher)
        ferrox::Throw<System::NullReferenceException>("The command has no issue dispatcher");
    dispatcher->Dispatch(issue);
}

void VornOnCommand::ExecuteEmulated() {
    _status = OperationStatus::Executing;
    // The message made by Init is not sent and _state does not change, so Update stays idle and
    // the answer comes from this sequence alone.
    ferrox::Ref<ActionSequence> emulation =
        ActionSequence::New({ActionDelaySec::New(_timer, 1.0f),
                             ActionCall::New(ActionCallback::Create<&VornOnCommand::EmulatedAnswer>(
                                 ferrox::Ref<VornOnCommand>(this)))});
    _pending = emulation;
    emulation->Start();
}

void VornOnCommand::EmulatedAnswer() {
    ferrox::Ref<VornOnCommand> keep(this);
    _pending = {};
    _response = EmulateMessageResponse(_request);
    // As with a real reply, the flag goes up before the handlers, so terminating from one of them
    // does not report a failure.
    m_Answered = true;
    if (ferrox::Ref<CommandResponseHandler> handler = _successHandler)
        handler->Invoke(_response);
    RaiseSuccessed();
    FinalizeExecution();
}

// Removal needs the same handler object that was added, hence the field. Emptying it makes a
// second call do nothing, so Terminate can follow a normal finish.
void VornOnCommand::UnsubscribeUpdate() {
    if (ferrox::Ref<CommandUpdateHandler> update = std::exchange(_update, {}))
        TimerOf(_timer.Get()).remove_OnUpdate(update);
}

void VornOnCommand::FinalizeExecution() {
    UnsubscribeUpdate();
    _status = OperationStatus::Finalized;
}

// Without the timer no further poll comes, and Executing keeps the queue from seeing an end.
// Terminate can still bring the command to Finalized.
void VornOnCommand::Die() {
    _dead = true;
    UnsubscribeUpdate();
    _status = OperationStatus::Executing;
}

} // namespace Vorn::ClientKit::VornOn
