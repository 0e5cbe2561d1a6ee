// The facade through which game code reaches the backend: the session's identity and state,
// initialisation for a backend environment, connection, login and logout, and the server time.
// `Vornon::Instance()` asks a replaceable factory; the shipped one gives the single VornonImpl.
#pragma once

#include "Vornon/Api/Generated/VornonFacadeRequests.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Vornon {

enum class LoginType : std::int32_t { DEVICE = 0, FACEBOOK = 1, EMAIL = 2, NONE = 3 };
FERROX_ENUM(LoginType);
enum class PlatformType : std::int32_t {
    IOS = 0,
    ANDROID = 1,
    MAC = 2,
    PC = 3,
    WEB = 4,
    UNKNOWN = 5
};
FERROX_ENUM(PlatformType);
enum class LoginState : std::int32_t { LOGIN_IN_PROGRESS = 0, ALREADY_LOGGED_IN = 1, ERROR = 2 };
FERROX_ENUM(LoginState);
enum class AuthenticationState : std::int32_t {
    AUTHENTICATING = 0,
    ALREADY_AUTHENTICATED = 1,
    ERROR = 2
};
FERROX_ENUM(AuthenticationState);
enum class Endpoint : std::int32_t {
    LOCAL = 0,
    STAGE1 = 1,
    STAGE2 = 2,
    PREPROD = 3,
    DEV = 4,
    TEST = 5,
    TEST2 = 6,
    LOAD = 7,
    CERT = 8,
    SUBMISSION = 9,
    PROD = 10
};
FERROX_ENUM(Endpoint);
enum class FacebookStatus : std::int32_t {
    ERROR = 0,
    NOT_STARTED = 1,
    LOGGING_IN = 2,
    COMPLETE = 3
};
FERROX_ENUM(FacebookStatus);

// The host's social-network bridge; none exists in the game, which initialises without one.
class FacebookWrapper {
public:
    virtual ~FacebookWrapper() = default;
    virtual void Login(std::function<void(bool)> onFacebookLoggedIn) = 0;
    virtual void Logout() = 0;
    virtual std::string auth() = 0;
    virtual std::string id() = 0;
    virtual std::string name() = 0;
    virtual FacebookStatus status() = 0;
};

using OnLoginDelegate = std::function<void(bool)>;
using OnLogoutDelegate = std::function<void()>;
using OnDisconnectedCallback = std::function<void(DisconnectReason, std::string)>;
using OnLogCallback = std::function<void(std::string, LogLevel, std::int32_t)>;
using OnExceptionCallback = std::function<void(ferrox::Ref<System::Exception>, std::string)>;
// A nickname change's outcome with the backend's suggested names (null when it gave none).
using OnChangedNickNameDelegate = std::function<void(bool, std::vector<std::string>*)>;

class Vornon;

class VornonFactory {
public:
    virtual ~VornonFactory() = default;
    virtual Vornon* GetVornon() = 0;
};

class DefaultVornonFactory final : public VornonFactory {
public:
    Vornon* GetVornon() override;
};

// The configuration of the load-balancer addresses (host names are settings of the game).
struct Config {
    static constexpr std::int32_t protocolVersion = 1;
    static constexpr const char* clientSdkVersion = "2.1.9";
    std::string edgeDistribtorUriLocal = "localhost:8015/edgeServer";
    std::string edgeDistribtorUriStage1 = "trellis-stage1.vornon.local:8015/edgeServer";
    std::string edgeDistribtorUriStage2 = "trellis-stage2.vornon.local:8015/edgeServer";
    std::string edgeDistribtorUriPreProd = "trellis-preprod.vornon.local:8015/edgeServer";
    std::string edgeDistribtorUriDev = "trellis-dev";
    std::string edgeDistribtorUriTest = "trellis-test";
    std::string edgeDistribtorUriTest2 = "trellis-test2";
    std::string edgeDistribtorUriLoad = "trellis-load";
    std::string edgeDistribtorUriCert = "trellis-cert";
    std::string edgeDistribtorUriSub = "trellis-sub";
    std::string edgeDistribtorUriProd = "trellis";
    std::string edgeDistribtorUriCommon = ".vornon.local:8015/edgeServer";
    // The address the last initialisation computed.
    std::string edgeDistribtorUri;

    // The load-balancer address (without the scheme) of an environment for a game identifier;
    // System.ArgumentException when the identifier has fewer than three "."-separated parts.
    std::string LoadBalancerAddress(const std::string& gameId, Endpoint endpoint,
                                    std::int32_t environmentNum) const;
};
Config& VornonConfig();

// The request API: one method per backend request and overload (VornonFacadeRequests,
// generated from the message schema), the requests written by hand, and the add and remove
// methods of the notification callbacks.
class Vornon : public System::Object, public VornonFacadeRequests {
    FERROX_CLASS(Vornon, System::Object)
public:
    Vornon() = default;

    // The factory's facade, asked on every call: a factory set later takes effect at once.
    static Vornon* Instance();
    // Null sets the shipped factory back.
    static void SetVornonFactory(std::shared_ptr<VornonFactory> factory);
    static std::shared_ptr<VornonFactory> GetVornonFactory();

    // What the game asks of the backend, in the implementation (VornonImpl).
    virtual bool UseWebSockets() const = 0;
    virtual void set_UseWebSockets(bool value) = 0;
    virtual void InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                            OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                            OnExceptionCallback onException, Endpoint endpoint,
                            std::int32_t environmentNum, const char* storeName,
                            bool enableEncryption, bool enableCompression) = 0;
    virtual void InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                            OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                            OnExceptionCallback onException, const std::string& loadBalancerUrl,
                            const char* storeName, bool enableEncryption,
                            bool enableCompression) = 0;
    virtual void TestSetEdgeUri(const std::string& testUri, std::int32_t testPort) = 0;
    virtual void ClearLastLoginHistory() = 0;
    virtual void Think() = 0;
    virtual LoginState Login(OnLoginDelegate onLogin) = 0;
    virtual LoginState Login(const std::string& login, OnLoginDelegate onLogin) = 0;
    virtual void ChangeNickName(const std::string* currentName, const std::string* proposedName,
                                OnChangedNickNameDelegate onChangedNickName,
                                std::optional<float> timeoutInSeconds = {}) = 0;
    virtual void RegisterCGSType(const ferrox::Class* type) = 0;
    virtual std::optional<System::DateTime> GetUtcTime() = 0;
    virtual void Disconnect() = 0;
    virtual std::string GetFacebookName() = 0;
    virtual LoginState LoginFacebookPlayer(OnLoginDelegate onFacebookLoginComplete) = 0;
    virtual LoginState RegisterFacebook(OnLoginDelegate onFacebookLoginComplete) = 0;
    virtual LoginState
    AssociateFacebookToAdditionalPlayer(OnLoginDelegate onFacebookLoginComplete) = 0;
    virtual LoginState LoginEmailPlayer(const std::string& email, const std::string& emailPassword,
                                        OnLoginDelegate onEmailLoginComplete) = 0;
    virtual LoginState RegisterEmail(const std::string& email, const std::string& emailPassword,
                                     OnLoginDelegate onEmailLoginComplete) = 0;
    virtual LoginState AssociateEmailToAdditionalPlayer(const std::string& email,
                                                        const std::string& emailPassword,
                                                        OnLoginDelegate onEmailLoginComplete) = 0;
    virtual bool Logout(OnLogoutDelegate onLogout) = 0;
    virtual ferrox::Ref<VornonMessage>
    GetCurrentUTCTime(VornonMessage::OnResponse deleg,
                      std::optional<float> timeoutInSeconds = {}) = 0;

    // The custom game server: a command with its answer, and the pushes of the server (the
    // callbacks combine: one added twice runs twice; removing takes its last registration).
    virtual ferrox::Ref<VornonMessage>
    CustomGameServerMessage(ferrox::ObjectRef payload, const std::string& cgsId,
                            VornonMessage::OnResponse callback,
                            std::optional<float> timeoutInSeconds = {});
    virtual void AddCustomGameServerCallback(ferrox::Ref<OnMessageDelegate> callback);
    virtual void RemoveCustomGameServerCallback(ferrox::Ref<OnMessageDelegate> callback);
    // The chat, group and mail pushes: each kind's callbacks run in the order added (one added
    // twice runs twice; removing takes its last registration; null adds nothing). A failing
    // callback is reported and the ones after it still run.
#define VORN_FACADE_NOTIFICATION_METHODS(Kind_, Class_)                                            \
    virtual void Add##Kind_##Callback(ferrox::Ref<OnMessageDelegate> callback) {                   \
        Notifications().Add##Kind_##Callback(std::move(callback));                                 \
    }                                                                                              \
    virtual void Remove##Kind_##Callback(ferrox::Ref<OnMessageDelegate> callback) {                \
        Notifications().Remove##Kind_##Callback(std::move(callback));                              \
    }
    VORN_NOTIFICATION_KINDS(VORN_FACADE_NOTIFICATION_METHODS)
#undef VORN_FACADE_NOTIFICATION_METHODS
    // The router of the chat, group and mail pushes (made on first use).
    VornonNotifications& Notifications();

    // The player requests whose methods do more than fill fields (VornonAccountRequests).
    virtual ferrox::Ref<VornonMessage> CheckNickName(ferrox::StringRef nickName,
                                                     ferrox::StringRef gameId,
                                                     OnResponse deleg = nullptr,
                                                     std::optional<float> timeoutInSeconds = {});
    // Deprecated when called directly (a warning line): RegisterPushNotification is the way.
    virtual ferrox::Ref<VornonMessage> RegisterPushNotificationToken(
        ferrox::StringRef deviceUDID, ferrox::StringRef pushNotificationDeviceToken,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    virtual ferrox::Ref<VornonMessage> SendAndroidPlayerPushNotification(
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
        ferrox::StringRef message,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        ferrox::Ref<ValueMap> customData,
        ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    virtual ferrox::Ref<VornonMessage> SendIOSPlayerPushNotification(
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
        ferrox::Ref<IOSNotification> notification, std::int32_t displayNumber,
        ferrox::StringRef soundFileName,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        ferrox::Ref<ValueMap> customData,
        ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    // Registers the push token under the login identifier; without a login only an error line.
    virtual ferrox::Ref<VornonMessage> RegisterPushNotification(
        ferrox::StringRef pushNotificationToken,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        OnResponse onRegisterPushNotification = nullptr,
        std::optional<float> timeoutInSeconds = {});
    // The e-mail password requests, sent at once (the implementation waits for a connection
    // when there is none). A null password raises System.ArgumentException.
    virtual ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    virtual ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        ferrox::StringRef languageCode, OnResponse deleg = nullptr,
                        std::optional<float> timeoutInSeconds = {});
    virtual ferrox::Ref<VornonMessage>
    UpdateEmailPassword(ferrox::StringRef email, ferrox::StringRef oldPassword,
                        ferrox::StringRef newPassword, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});

    // Session identity and state (main thread).
    std::string gameId;
    ferrox::Ref<PlayerInfo> playerInfo;
    std::string deviceId;
    std::string vornId;
    LoginType loginType = LoginType::NONE;
    std::string lastLoginType;
    std::string loginId;
    std::string password;
    std::string session;
    std::string facebookId;
    std::string facebookName;
    std::string emailAddress;
    std::string store;
    PlatformType platform = PlatformType::UNKNOWN;
    FacebookWrapper* facebookWrapper = nullptr;

    ErrorType loginError() const;
    const std::string& loginErrorDescription() const;
    void SetLoginError(ErrorType type, std::string description);

    virtual const std::string& LoginId() const {
        return loginId;
    }
    virtual bool encryption() const;
    virtual bool compression() const;
    virtual void set_encryption(bool value) = 0;
    virtual void set_compression(bool value) = 0;

    // The current server time: the last reported UTC time plus the time elapsed since (on the
    // monotonic clock); absent before the backend reported one.
    std::optional<System::DateTime> currentUtc() const;

protected:
    ferrox::Ref<OnMessageDelegate> m_OnCustomGameServer;
    ferrox::Ref<VornonNotifications> m_Notifications;
    std::optional<System::DateTime> lastServerTime;
    std::int64_t lastHeartbeatResponseTime = 0;
};

} // namespace Vorn::Vornon
