// Vorn.ClientKit.VornOn.VornOnPort (online) and VornOnPortOffline (offline emulation).
//
// The online port starts the backend client from the environment provider, calls the facade's
// Think on every timer update, and authenticates: a delay, then an authentication flow; after a
// failed flow the client is shut down and started again and a new cycle begins. The delay
// before a cycle grows after each failed cycle (1 s, then 2, 4, ... capped at one minute) and
// is back to one second after a success or a disconnect. A disconnect clears the authenticated
// flag at once and starts a new cycle without restarting the client.
#pragma once

#include "ClientKit/Timer/FlagSet.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "Vornon/Facade/VornonImpl.h"

namespace Vorn::ClientKit::VornOn {

using EnvironmentProvider = System::Func<ferrox::Ref<VornOnEnvironment>>;
using PortUpdateHandler = System::Action<>;

enum class VornOnPortState : std::int32_t { AUTHENTICATED = 1 };
FERROX_ENUM(VornOnPortState);
using VornOnPortFlags = Common::FlagSet<VornOnPortState>;

#define VORN_VORNONPORT_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::EnvironmentProvider>, _credentials,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionSequence>, _authenticationOpp,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _inited, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnPortFlags>, _state, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticatedHandler>, onAuthenticated,               \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::PortUpdateHandler>, _update, ferrox::kFieldPrivate)   \
    F(std::int32_t, _failedCycles, ferrox::kFieldPrivate)

class VornOnPort final : public System::Object, public IVornOnPort {
    FERROX_CLASS(VornOnPort, System::Object)
public:
    static constexpr float kFirstCycleDelaySec = 1.0f;
    static constexpr float kMaxCycleDelaySec = 60.0f;

    VORN_VORNONPORT_FIELDS(FERROX_DECLARE_FIELD)
    // The class logger "VornOnPort".
    class Logger;
    VornOnPort() = default;
    // timer: the ITimer; the issue dispatcher is accepted and not kept.
    static ferrox::Ref<VornOnPort> New(ferrox::Ref<EnvironmentProvider> credentials,
                                       ferrox::Ref<System::Object> timer,
                                       ferrox::Ref<System::Object> issueDisptacher = {});

    void add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) override;
    void remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) override;
    Vornon::Vornon* VornOn() override;
    ferrox::Ref<VornOnPlayerInfo> PlayerInfo() override;
    bool Authenticated() override;
    void Init() override;
    bool Initialized() override { return _inited; }
    void SetServerTime(System::DateTime) override {}

    void Reset();
    void Update();
    // The delay before the next authentication cycle, in seconds.
    float CycleDelay() const;

    // The backend client's callbacks.
    void HandleVornonLogMessage(const std::string& messageText, Vornon::LogLevel logLevel,
                                std::int32_t systemId);
    void HandleVornonDisconnect(Vornon::DisconnectReason reason, const std::string& description);
    void HandleVornonException(const ferrox::Ref<System::Exception>& ex,
                               const std::string& stackFrames);

private:
    void InitializeVornOn();
    void Authenticate();
    void OnAuthenticationSuccess();
    void OnAuthenticationFailed();
};

#define VORN_VORNONPORTOFFLINE_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::AuthenticatedHandler>, onAuthenticated,               \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::PortUpdateHandler>, _update, ferrox::kFieldPrivate)

// Always initialised and authenticated; the facade is not to be used offline.
class VornOnPortOffline final : public System::Object, public IVornOnPort {
    FERROX_CLASS(VornOnPortOffline, System::Object)
public:
    static constexpr const char* kPlayerId = "offline-player";
    static constexpr const char* kPlayerNick = "Offline Agent";

    VORN_VORNONPORTOFFLINE_FIELDS(FERROX_DECLARE_FIELD)
    // The class logger "VornOnPortOffline".
    class Logger;
    VornOnPortOffline() = default;
    static ferrox::Ref<VornOnPortOffline> New(ferrox::Ref<System::Object> timer);

    void add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) override;
    void remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) override;
    // InvalidOperationException "You should not use VornOn service while emulation".
    Vornon::Vornon* VornOn() override;
    ferrox::Ref<VornOnPlayerInfo> PlayerInfo() override;
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
    void Update() {}
};

} // namespace Vorn::ClientKit::VornOn
