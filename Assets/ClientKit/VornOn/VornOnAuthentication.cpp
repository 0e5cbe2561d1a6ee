/*
 * Logs the client in to the backend as two nested game actions: one performs a single login, the
 * other wraps it in a sequence that counts the try, then reports success or waits and tries again.
 * Success travels outwards through a callback that sets a flag; the flow passes no failure
 * callback, so a failed login shows only as that flag still being false. Methods that take up a
 * result later test _state first and hold a reference to their own object while calling out.
 */
#include "ClientKit/VornOn/VornOnAuthentication.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "Vornon/Facade/VornonImpl.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::VornOn {

using UI::GameActions::ActionCall;
using UI::GameActions::ActionCallback;
using UI::GameActions::ActionConditional;
using UI::GameActions::ActionDelayRealtimeSec;
using UI::GameActions::ActionPredicate;
using UI::GameActions::ActionSequence;
using UI::GameActions::ActionState;

class VornOnAuthenticationFlow::Logger
    : public Diagnostics::LoggerSingleton<VornOnAuthenticationFlow::Logger> {
public:
    static constexpr std::string_view kClassName = "Authentication";
    Logger() { SetLoggerName("Authentication"); }
};

namespace {

void Call(const ferrox::Ref<AuthenticationCallback>& callback) {
    if (callback)
        callback->Invoke();
}

} // namespace

// VornOnAuthenticationAttempt

FERROX_DESCRIBE(VornOnAuthenticationAttempt) {
    VORN_AUTHENTICATIONATTEMPT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleAuthenticationResult);
}

ferrox::Ref<VornOnAuthenticationAttempt>
VornOnAuthenticationAttempt::New(ferrox::Ref<System::Object> vornon,
                                 ferrox::Ref<AuthenticationCallback> onSuccess,
                                 ferrox::Ref<AuthenticationCallback> onFailed) {
    ferrox::Ref<VornOnAuthenticationAttempt> attempt = ferrox::New<VornOnAuthenticationAttempt>();
    attempt->_vornon = std::move(vornon);
    attempt->_onAuthenticaionAttemptSuccess = std::move(onSuccess);
    attempt->_onAuthenticaionAttemptFailed = std::move(onFailed);
    return attempt;
}

void VornOnAuthenticationAttempt::Start() {
    // Must come before Login, because HandleAuthenticationResult drops a result unless _state is
    // Started.
    GameAction::Start();
    ferrox::Ref<VornOnAuthenticationAttempt> self(this);
    // The facade holds the attempt through its callback until it answers.
    const Vornon::LoginState state = AsPort(_vornon.Get()).VornOn()->Login([self](bool success) {
        self->HandleAuthenticationResult(success);
    });
    switch (state) {
    case Vornon::LoginState::LOGIN_IN_PROGRESS:
        return;
    // The callback runs before Finish so that the flow's _authenticated is set before its sequence
    // goes on to the condition that reads it.
    case Vornon::LoginState::ALREADY_LOGGED_IN:
        Call(_onAuthenticaionAttemptSuccess);
        Finish();
        return;
    case Vornon::LoginState::ERROR:
        Call(_onAuthenticaionAttemptFailed);
        Finish();
        return;
    }
    // Reached only by a value outside the three cases; neither callback has run and Finish has not
    // been called.
    ferrox::Throw<System::Exception>("Unknown VornOn login state");
}

void VornOnAuthenticationAttempt::HandleAuthenticationResult(bool success) {
    if (_state != ActionState::Started)
        return; // terminated while the login was under way
    ferrox::Ref<VornOnAuthenticationAttempt> keep(this);
    Call(success ? _onAuthenticaionAttemptSuccess : _onAuthenticaionAttemptFailed);
    Finish();
}

// VornOnAuthenticationFlow

FERROX_DESCRIBE(VornOnAuthenticationFlow){VORN_AUTHENTICATIONFLOW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<VornOnAuthenticationFlow> VornOnAuthenticationFlow::New(
    ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornon,
    ferrox::Ref<AuthenticationCallback> onSuccess, ferrox::Ref<AuthenticationCallback> onFailed) {
    ferrox::Ref<VornOnAuthenticationFlow> flow = ferrox::New<VornOnAuthenticationFlow>();
    flow->_timer = std::move(timer);
    flow->_vornon = std::move(vornon);
    flow->_onAuthenticaionSuccess = std::move(onSuccess);
    flow->_onAuthenticaionFailed = std::move(onFailed);
    flow->_authenticated = false;
    flow->_attemptCount = 0;
    return flow;
}

void VornOnAuthenticationFlow::Start() {
    GameAction::Start();
    Attempt();
}

// The nested sequence is ended while the flow is still Started, then the flow itself. The local
// reference keeps the sequence alive even if _opp changes during the call.
void VornOnAuthenticationFlow::Terminate() {
    ferrox::Ref<VornOnAuthenticationFlow> keep(this);
    if (_state == ActionState::Started)
        if (ferrox::Ref<GameAction> running = _opp)
            running->Terminate();
    GameAction::Terminate();
}

// Builds a new sequence for each try. The count rises after the login has ended, whatever its
// result, so the log line adds one: the first try logs 1 while _attemptCount is 0.
void VornOnAuthenticationFlow::Attempt() {
    ferrox::Ref<VornOnAuthenticationFlow> self(this);
    VORN_LOG_DEBUG(Logger, "Authentication attempt {0}", _attemptCount + 1);
    ferrox::Ref<ActionSequence> sequence = ActionSequence::New(
        {VornOnAuthenticationAttempt::New(
             _vornon,
             AuthenticationCallback::Create<&VornOnAuthenticationFlow::AttemptSucceeded>(self), {}),
         ActionCall::New(ActionCallback::Create<&VornOnAuthenticationFlow::CountAttempt>(self)),
         ActionConditional::New(
             ActionPredicate::Create<&VornOnAuthenticationFlow::IsAuthenticated>(self),
             ActionCall::New(
                 ActionCallback::Create<&VornOnAuthenticationFlow::ReportSuccess>(self)),
             ActionSequence::New(
                 {ActionDelayRealtimeSec::New(_timer, AUTHENTICATION_RETRY_WAIT_SEC),
                  ActionCall::New(
                      ActionCallback::Create<&VornOnAuthenticationFlow::AfterFailureWait>(
                          self))}))});
    // Stored before Start because a login answered at once can run later steps inside that call,
    // and Terminate must find the current sequence in _opp.
    _opp = sequence;
    sequence->Start();
}

void VornOnAuthenticationFlow::ReportSuccess() {
    if (_state != ActionState::Started)
        return;
    ferrox::Ref<VornOnAuthenticationFlow> keep(this);
    Call(_onAuthenticaionSuccess);
    // The callback may have terminated the flow, so the state is read again before finishing.
    if (_state == ActionState::Started)
        Finish();
}

void VornOnAuthenticationFlow::AfterFailureWait() {
    if (_state != ActionState::Started)
        return;
    ferrox::Ref<VornOnAuthenticationFlow> keep(this);
    // With a maximum of 2, the first failure leaves the count at 1 and, after the wait, starts
    // another attempt; the second leaves it at 2, waits again and only then reports failure. Two
    // failed logins thus cost two full waits.
    if (_attemptCount != MAX_AUTHENTICATION_ATTEMPTS) {
        Attempt();
        return;
    }
    VORN_LOG_WARN(Logger, "Authentication failed after {0} attempts", _attemptCount);
    Call(_onAuthenticaionFailed);
    if (_state == ActionState::Started)
        Finish();
}

} // namespace Vorn::ClientKit::VornOn
