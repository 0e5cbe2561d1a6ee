// Vorn.ClientKit.VornOn: authentication as game actions. An attempt is one login through the
// backend facade; a flow makes at most two attempts, waits two seconds (real time) after each
// failure, and reports success or failure once.
#pragma once

#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/GameActions/GameActionKinds.h"

namespace Vorn::ClientKit::VornOn {

using AuthenticationCallback = System::Action<>;

#define VORN_AUTHENTICATIONATTEMPT_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _vornon, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticationCallback>,                              \
      _onAuthenticaionAttemptSuccess, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticationCallback>,                              \
      _onAuthenticaionAttemptFailed, ferrox::kFieldPrivate)

class VornOnAuthenticationAttempt final : public UI::GameActions::GameAction {
    FERROX_CLASS(VornOnAuthenticationAttempt, UI::GameActions::GameAction)
public:
    VORN_AUTHENTICATIONATTEMPT_FIELDS(FERROX_DECLARE_FIELD)
    VornOnAuthenticationAttempt() = default;
    // vornon: the IVornOnPort; either callback may be none.
    static ferrox::Ref<VornOnAuthenticationAttempt>
    New(ferrox::Ref<System::Object> vornon, ferrox::Ref<AuthenticationCallback> onSuccess,
        ferrox::Ref<AuthenticationCallback> onFailed);

    // Logs in with the stored credentials; finishes at once when the facade answers
    // ALREADY_LOGGED_IN (success) or ERROR (failure), else when its login callback comes.
    void Start() override;
    // The facade's login callback; ignored once the attempt is no longer running.
    void HandleAuthenticationResult(bool success);
};

#define VORN_AUTHENTICATIONFLOW_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _vornon, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(bool, _authenticated, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, _attemptCount, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticationCallback>, _onAuthenticaionSuccess,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticationCallback>, _onAuthenticaionFailed,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _opp, ferrox::kFieldPrivate)

class VornOnAuthenticationFlow final : public UI::GameActions::GameAction {
    FERROX_CLASS(VornOnAuthenticationFlow, UI::GameActions::GameAction)
public:
    static constexpr std::int32_t MAX_AUTHENTICATION_ATTEMPTS = 2;
    static constexpr float AUTHENTICATION_RETRY_WAIT_SEC = 2.0f;

    VORN_AUTHENTICATIONFLOW_FIELDS(FERROX_DECLARE_FIELD)
    VornOnAuthenticationFlow() = default;
    // timer: the ITimer; vornon: the IVornOnPort; either callback may be none.
    static ferrox::Ref<VornOnAuthenticationFlow> New(ferrox::Ref<System::Object> timer,
                                                     ferrox::Ref<System::Object> vornon,
                                                     ferrox::Ref<AuthenticationCallback> onSuccess,
                                                     ferrox::Ref<AuthenticationCallback> onFailed);

    void Start() override;
    // Ends the current attempt sequence first when the flow runs; no callback runs afterwards.
    void Terminate() override;

    std::int32_t AttemptCount() const { return _attemptCount; }

    // The class logger, named "Authentication".
    class Logger;

private:
    void Attempt();
    void AttemptSucceeded() { _authenticated = true; }
    void CountAttempt() { ++_attemptCount; }
    bool IsAuthenticated() { return _authenticated; }
    void ReportSuccess();
    void AfterFailureWait();
};

} // namespace Vorn::ClientKit::VornOn
