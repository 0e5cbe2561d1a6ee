// The implementation of the facade: initialisation, the protection switches, the per-frame
// Think, connection, the three ways a connection closes, the reset, the server time, the login
// decision, the device identity, logout and the small account operations; the request methods
// (one per backend request and overload, from VornonFacadeRequests and below) and the
// notification callbacks.
#pragma once

#include "Vornon/Api/AccountRequests.h"
#include "Vornon/Facade/AuthenticatePlayerFlow.h"
#include "Vornon/Facade/LoginEmailFlow.h"
#include "Vornon/Facade/LoginFacebookFlow.h"
#include "Vornon/Facade/Vornon.h"

namespace Vorn::Vornon {

class VornonImpl final : public Vornon {
    FERROX_CLASS(VornonImpl, Vornon)
public:
    using OnDisconnectedDelegateInternal = std::function<void()>;
    using OnResetDelegate = std::function<void(bool)>;
    using OnConnected = std::function<void(bool)>;

    VornonImpl() = default;
    static VornonImpl* Instance();
    // Lets the facade go on the quit path, while the run time can still collect what it held
    // (its notifications' handler refers back to them); a later Instance() makes a new one.
    static void ReleaseInstance();

    // Environment form and address form of the initialisation.
    void InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                    OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                    OnExceptionCallback onException, Endpoint endpoint, std::int32_t environmentNum,
                    const char* storeName, bool enableEncryption, bool enableCompression) override;
    void InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                    OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                    OnExceptionCallback onException, const std::string& loadBalancerUrl,
                    const char* storeName, bool enableEncryption, bool enableCompression) override;
    void TestSetEdgeUri(const std::string& testUri, std::int32_t testPort) override;
    bool UseWebSockets() const override { return m_UseWebSockets; }
    void set_UseWebSockets(bool value) override;
    void set_encryption(bool value) override;
    void set_compression(bool value) override;
    void Think() override;
    void Disconnect() override;
    std::optional<System::DateTime> GetUtcTime() override;
    ferrox::Ref<VornonMessage>
    GetCurrentUTCTime(VornonMessage::OnResponse deleg,
                      std::optional<float> timeoutInSeconds = {}) override;

    LoginState Login(OnLoginDelegate onLogin) override;
    LoginState Login(const std::string& login, OnLoginDelegate onLogin) override;
    bool Logout(OnLogoutDelegate onLogout) override;
    void ClearLastLoginHistory() override;
    void ChangeNickName(const std::string* currentName, const std::string* proposedName,
                        AuthenticatePlayerFlow::OnChangedNickName onChangedNickName,
                        std::optional<float> timeoutInSeconds = {}) override;
    void RegisterCGSType(const ferrox::Class* type) override;
    // The custom game server's requests and pushes, the chat, group and mail pushes and the
    // player requests written by hand are the facade's (Vornon).
    // The e-mail password requests. Connected, they are sent at once; otherwise the operation
    // is kept (one per kind: a later call replaces it), the facade connects and sends it then,
    // or, when the connection fails, gives it a failure with the last login error and calls
    // the callback. The returned operation is not sent yet in that case. A null password
    // raises System.ArgumentException before anything is kept or sent.
    ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr,
                        std::optional<float> timeoutInSeconds = {}) override;
    ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        ferrox::StringRef languageCode, OnResponse deleg = nullptr,
                        std::optional<float> timeoutInSeconds = {}) override;
    ferrox::Ref<VornonMessage>
    UpdateEmailPassword(ferrox::StringRef email, ferrox::StringRef oldPassword,
                        ferrox::StringRef newPassword, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr,
                        std::optional<float> timeoutInSeconds = {}) override;
    void OnConnectedForForgotEmailPassword(bool success);
    void OnConnectedForUpdateEmailPassword(bool success);
    LoginState LoginEmailPlayer(const std::string& email, const std::string& emailPassword,
                                OnLoginDelegate onEmailLoginComplete) override;
    LoginState LoginFacebookPlayer(OnLoginDelegate onFacebookLoginComplete) override;
    LoginState RegisterFacebook(OnLoginDelegate onFacebookLoginComplete) override;
    LoginState
    AssociateFacebookToAdditionalPlayer(OnLoginDelegate onFacebookLoginComplete) override;
    std::string GetFacebookName() override;
    LoginState RegisterEmail(const std::string& email, const std::string& emailPassword,
                             OnLoginDelegate onEmailLoginComplete) override;
    LoginState AssociateEmailToAdditionalPlayer(const std::string& email,
                                                const std::string& emailPassword,
                                                OnLoginDelegate onEmailLoginComplete) override;

    bool IsAuthenticated() const { return loginType != LoginType::NONE; }
    bool IsLoggedInToFacebook() const { return loginType == LoginType::FACEBOOK; }
    AuthenticationState AuthenticateDevice(AuthenticatePlayerFlow::OnAuthenticated onAuthenticated);
    std::string getDeviceIdentifier();

    // Internal connection services (also used by the account operations).
    void Connect(OnConnected onConnected);
    void ConnectForGetCurrentUTCTime(OnConnected onConnected);
    // Run the connection for a kept e-mail password request; the handler is called at once
    // with true when already connected, otherwise from the client's slot of that request.
    void ConnectForForgotEmailPassword(ferrox::Ref<OnConnectedDelegate> handler);
    void ConnectForUpdateEmailPassword(ferrox::Ref<OnConnectedDelegate> handler);
    void DisconnectInternal(OnDisconnectedDelegateInternal callersDelegate);
    void Reset(OnResetDelegate onReset);

    // Texts of the register and associate operations.
    struct AccountTexts;

    ferrox::Ref<AuthenticatePlayerFlow> authenticatePlayerFlow;
    ferrox::Ref<LoginEmailFlow> loginEmailFlow;
    ferrox::Ref<LoginFacebookFlow> loginFacebookFlow;
    OnDisconnectedCallback onDisconnectedToClient;

private:
    void InitCore(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                  OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                  OnExceptionCallback onException, Endpoint endpoint, std::int32_t environmentNum);
    void OnDisconnectedByClient(DisconnectReason reason, const std::string& description);
    void OnDisconnectedInternalWithDescription();
    // The flow's handler of a disconnection nobody asked for (refers to the facade weakly).
    AuthenticatePlayerFlow::OnDisconnectedWithDescription UninitiatedDisconnectHandler();
    void OnDisconnectedUninitiatedWithDescription(DisconnectReason reason,
                                                  const std::string& description);
    void OnDisconnectForReset();
    void OnConnectedForReset(bool success);
    void OnUtcHeartbeat(System::DateTime currentTime);
    void OnConnectedForLogin(bool success);
    void AuthenticateDeviceForLogin();
    void OnDeviceAuthenticatedForLogin(bool success);
    void OnAccountLoginCompleteForLogin(const char* line, bool success);
    void InvokeOnLoginDelegateSuccess();
    void InvokeOnLoginDelegateFail();
    // Logout's steps; an exception they raise makes Logout report it and answer false.
    bool LogoutSteps(OnLogoutDelegate onLogout);
    void OnResetForRedBlackConnection(bool success);
    void EnsureFlow();
    void Guarded(const std::function<void()>& body);
    void LogAlreadyConnected();
    void Log(const std::string& text, LogLevel level = LogLevel::LOG_LEVEL_DEBUG);
    void DeleteKeys(std::initializer_list<const char*> keys);
    // The shared procedure of registering or associating an e-mail account (register true:
    // RegisterEmail, false: AssociateEmailToAdditionalPlayer).
    LoginState EmailAccountOperation(bool registering, const std::string& email,
                                     const std::string& emailPassword, OnLoginDelegate callback);
    void OnAccountOperationComplete(const AccountTexts& texts, OnLoginDelegate callback,
                                    bool success);
    LoginState CheckAccountOperation(const char* name);
    LoginState FacebookAccountOperation(bool registering, OnLoginDelegate callback);

    void RegisterNotifications();
    void OnNotification(ferrox::ObjectRef notification);

    // The kept e-mail password request of one kind, until its connection is decided.
    struct PendingRequest {
        ferrox::Ref<VornonMessage> message;
        VornonMessage::OnResponse deleg;
        std::optional<float> timeout;
    };
    ferrox::Ref<VornonMessage> SendOrKeep(const char* name, ferrox::Ref<VornonMessage> operation,
                                          PendingRequest& pending, OnResponse deleg,
                                          std::optional<float> timeoutInSeconds);
    void OnConnectedForPending(const char* name, PendingRequest& pending, bool success);

    PendingRequest m_ForgotEmailPassword;
    PendingRequest m_UpdateEmailPassword;
    OnLoginDelegate m_CallersOnLogin;
    OnLogoutDelegate m_CallersOnLogout;
    OnDisconnectedDelegateInternal m_OnDisconnectedInternal;
    OnResetDelegate m_OnResetInternal;
    bool m_UseWebSockets = false;
    ferrox::Ref<VornonMessage> m_GetCurrentUTCTimeMessage;
    VornonMessage::OnResponse m_CallersUTCTimeDelegate;
    std::optional<float> m_CallersUTCTimeTimeout;
};

void RegisterFacadeClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
