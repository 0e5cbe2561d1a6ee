// The device authentication flow: logs the device's player in over the open connection with
// the stored session or with the login identifier and password, creates the player when the
// backend knows none, records the identity in the facade and the preferences, and reports the
// outcome once. Also changes the nickname and disconnects on request.
#pragma once

#include "Vornon/Api/VornonMessage.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Vornon {

class AuthenticatePlayerFlow final : public System::Object {
    FERROX_CLASS(AuthenticatePlayerFlow, System::Object)
public:
    enum class ConnectionState : std::int32_t {
        NotConnected = 0,
        Connecting = 1,
        Connected = 2,
        Disconnecting = 3,
        Error = 4
    };
    enum class AuthenticatePlayerFlowState : std::int32_t {
        NotAuthenticated = 0,
        Authenticating = 1,
        Authenticated = 2,
        AccountNotExist = 3,
        AccountCreating = 4,
        Disconnecting = 5,
        Error = 6
    };
    using OnAuthenticated = std::function<void(bool)>;
    using OnChangedNickName = std::function<void(bool, std::vector<std::string>*)>;
    using OnDisconnectedWithDescription = std::function<void(DisconnectReason, std::string)>;

    AuthenticatePlayerFlow() = default;
    // Installs the flow's handlers as the backend client's connected and disconnected handlers.
    static ferrox::Ref<AuthenticatePlayerFlow> New();

    bool IsAuthenticated() const;
    AuthenticationState AuthenticateDevice(OnAuthenticated onAuth);
    void ChangeNickName(const std::string& currentName, const std::string& proposedName,
                        OnChangedNickName onChange, std::optional<float> timeout);
    void Disconnect(OnDisconnectedWithDescription onDisco);
    void OnConnected(bool success);
    void OnDiscoWithDescription(DisconnectReason dr, const std::string& description);

    OnAuthenticated onAuthenticated;
    OnChangedNickName onChangedNickname;
    OnDisconnectedWithDescription onDisconnectedWithDescription;
    std::optional<float> timeout;
    ConnectionState m_connection_state = ConnectionState::NotConnected;
    AuthenticatePlayerFlowState m_state = AuthenticatePlayerFlowState::NotAuthenticated;

private:
    void OnAuthorizedSession(VornonMessage& asm_);
    void OnAuthorized(VornonMessage& apm);
    void OnCreated(VornonMessage& cpm);
    void OnChangeNickName(VornonMessage& message);
    // The callback of an operation of this flow: runs `handler` on the flow if it still lives.
    VornonMessage::OnResponse Answer(void (AuthenticatePlayerFlow::*handler)(VornonMessage&));
    // Drops the flow's reference to a completed operation.
    void Release(VornonMessage& operation);
    // Keeps `operation` in `slot` while it waits for its answer, and logs `createdLine`.
    void Keep(ferrox::Ref<VornonMessage>& slot, ferrox::Ref<VornonMessage> operation,
              const char* createdLine);
    // Cancels and releases the login requests still in flight when the connection closes.
    void AbandonLoginOperations();
    void StateLine(const std::string& text);
    void Report(bool success);
    // Closes the connection after a refused login request and reports the failure (at once when
    // no connection is open).
    void DisconnectAfterFailure();
    void SendAuthenticatePlayer();
    void RecordPlayer(PlayerInfo* info);

    ferrox::Ref<VornonMessage> m_AuthenticatePlayerMessage;
    ferrox::Ref<VornonMessage> m_AuthenticateSessionMessage;
    ferrox::Ref<VornonMessage> m_CreatePlayerMessage;
    ferrox::Ref<VornonMessage> m_ChangeNickNameMessage;
    bool m_AuthenticationInProgress = false;
    bool m_Abandoning = false; // cancelling abandoned requests: their handlers do not run
    std::string m_ProposedName;
};

const char* PlatformName(PlatformType platform);

} // namespace Vorn::Vornon
