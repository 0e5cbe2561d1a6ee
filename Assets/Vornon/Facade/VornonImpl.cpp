#include "Vornon/Facade/VornonImpl.h"

#include "Vornon/Client/EdgeConnection.h"
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Facade/CGSHeader.h"
#include "Vornon/Facade/GuardedCall.h"
#include "Vornon/Facade/OndraMocks.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <iterator>
#include <mutex>
#include <utility>

namespace Vorn::Vornon {

namespace {
const VornonImpl::AccountTexts* AccountTextsOf(int which);
}

namespace {

std::mutex s_InstanceMutex;
ferrox::Ref<VornonImpl> s_Instance;
std::shared_ptr<VornonFactory> s_Factory = std::make_shared<DefaultVornonFactory>();

std::string ImplText(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// The engine's platform (the code the host puts in the settings) as the backend knows it.
PlatformType PlatformOfEngine(std::int32_t code) {
    using VornonSDK::OndraMocks::RuntimePlatform;
    switch (static_cast<RuntimePlatform>(code)) {
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::WindowsPlayer:
        return PlatformType::PC;
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
        return PlatformType::MAC;
    case RuntimePlatform::Android:
        return PlatformType::ANDROID;
    case RuntimePlatform::IPhonePlayer:
        return PlatformType::IOS;
    case RuntimePlatform::WindowsWebPlayer:
    case RuntimePlatform::OSXWebPlayer:
        return PlatformType::WEB;
    default:
        return PlatformType::UNKNOWN;
    }
}

// The engine platform's member name; a code outside the enumeration is written as its number.
std::string EnginePlatformName(std::int32_t code) {
    static constexpr const char* kNames[] = {"OSXEditor",
                                             "OSXPlayer",
                                             "WindowsPlayer",
                                             "OSXWebPlayer",
                                             "OSXDashboardPlayer",
                                             "WindowsWebPlayer",
                                             "WiiPlayer",
                                             "WindowsEditor",
                                             "IPhonePlayer",
                                             "XBOX360",
                                             "PS3",
                                             "Android",
                                             "NaCl",
                                             "FlashPlayer",
                                             "WP8Player"};
    static_assert(std::size(kNames) ==
                  static_cast<std::size_t>(VornonSDK::OndraMocks::RuntimePlatform::WP8Player) + 1);
    if (code >= 0 && static_cast<std::size_t>(code) < std::size(kNames))
        return kNames[code];
    return std::to_string(code);
}

std::optional<System::DateTime> FacadeUtc() {
    Vornon* facade = Vornon::Instance();
    return facade ? facade->currentUtc() : std::nullopt;
}

PlayerPreferences& Prefs() {
    return PlayerPreferencesSlot().Get();
}

bool IsTransportError(ErrorType type) {
    const int value = static_cast<int>(type);
    return (value >= 90 && value <= 95) || type == ErrorType::TIMEOUT ||
           type == ErrorType::SEND_ERROR;
}

// A callback the facade hands to one of its flows (which the facade owns) refers back to the
// facade weakly: a strong reference inside a std::function is a cycle the collector cannot see.
// Whether a request can go out now: the transport reports its socket connected from its own
// thread before the client has taken the connection on, in between a send is refused.
bool ClientTakesRequests() {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    return client->IsConnected() && (client->state() == ClientState::Connected ||
                                     client->state() == ClientState::Authorized);
}

// Whether a connection attempt is running whose outcome the client will still report (to every
// connected slot at once): a request kept for the connection then waits for that attempt
// rather than starting another, which would drop the one under way (a login's, say).
bool ConnectionUnderWay() {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    ferrox::Ref<EdgeConnection> connection = client->connection();
    if (!connection || client->state() != ClientState::Connecting)
        return false;
    const ConnectionState state = connection->State();
    // A direct connect stays Initialized until its thread starts connecting.
    return state >= ConnectionState::Initialized && state <= ConnectionState::Connected;
}

template <class Body> auto Weakly(VornonImpl* impl, Body body) {
    return [owner = ferrox::WeakRef<VornonImpl>(impl), body](auto&&... args) {
        if (ferrox::Ref<VornonImpl> self = owner.Lock())
            body(self.Get(), std::forward<decltype(args)>(args)...);
    };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Facade

Vornon* DefaultVornonFactory::GetVornon() {
    return VornonImpl::Instance();
}

Vornon* Vornon::Instance() {
    return s_Factory->GetVornon();
}

void Vornon::SetVornonFactory(std::shared_ptr<VornonFactory> factory) {
    s_Factory = factory ? std::move(factory) : std::make_shared<DefaultVornonFactory>();
}

std::shared_ptr<VornonFactory> Vornon::GetVornonFactory() {
    return s_Factory;
}

ErrorType Vornon::loginError() const {
    return VornonClient::Instance()->facts.loginError;
}

const std::string& Vornon::loginErrorDescription() const {
    return VornonClient::Instance()->facts.loginErrorDescription;
}

void Vornon::SetLoginError(ErrorType type, std::string description) {
    VornonClient::Instance()->SetLoginError(type, std::move(description));
}

bool Vornon::encryption() const {
    return VornonClient::Instance()->facts.encryption;
}

bool Vornon::compression() const {
    return VornonClient::Instance()->facts.compression;
}

std::optional<System::DateTime> Vornon::currentUtc() const {
    if (!lastServerTime)
        return std::nullopt;
    // Elapsed time on the monotonic clock: a change of the device's wall clock or zone does
    // not move the server time.
    return lastServerTime->AddTicks(MonotonicTicks() - lastHeartbeatResponseTime);
}

Config& VornonConfig() {
    static Config config;
    return config;
}

std::string Config::LoadBalancerAddress(const std::string& gameIdentifier, Endpoint endpoint,
                                        std::int32_t environmentNum) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = gameIdentifier.find('.', start);
        parts.push_back(gameIdentifier.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 3)
        ferrox::RaiseArgument("The game identifier \"" + gameIdentifier +
                              "\" has fewer than three '.'-separated parts");
    std::string address = parts[2] + ".";
    switch (endpoint) {
    case Endpoint::LOCAL:
        return address + edgeDistribtorUriLocal;
    case Endpoint::STAGE1:
        return address + edgeDistribtorUriStage1;
    case Endpoint::STAGE2:
        return address + edgeDistribtorUriStage2;
    case Endpoint::PREPROD:
        return address + edgeDistribtorUriPreProd;
    case Endpoint::DEV:
        address += edgeDistribtorUriDev;
        break;
    case Endpoint::TEST:
        address += edgeDistribtorUriTest;
        break;
    case Endpoint::TEST2:
        address += edgeDistribtorUriTest2;
        break;
    case Endpoint::LOAD:
        address += edgeDistribtorUriLoad;
        break;
    case Endpoint::CERT:
        address += edgeDistribtorUriCert;
        break;
    case Endpoint::SUBMISSION:
        address += edgeDistribtorUriSub;
        break;
    default:
        address += edgeDistribtorUriProd;
        break;
    }
    if (environmentNum >= 2)
        address += std::to_string(environmentNum);
    return address + edgeDistribtorUriCommon;
}

// ---------------------------------------------------------------------------------------------
// Initialisation

VornonImpl* VornonImpl::Instance() {
    std::lock_guard guard(s_InstanceMutex);
    if (!s_Instance) {
        s_Instance = ferrox::New<VornonImpl>();
        s_Instance->playerInfo = ferrox::New<PlayerInfo>();
        VornonAccountRequests::SetLoginIdSource([] {
            Vornon* facade = Vornon::Instance();
            return facade ? facade->loginId : std::string();
        });
    }
    return s_Instance.Get();
}

void VornonImpl::ReleaseInstance() {
    ferrox::Ref<VornonImpl> facade;
    {
        std::lock_guard guard(s_InstanceMutex);
        facade = std::move(s_Instance);
    }
    if (facade && facade->m_Notifications)
        facade->m_Notifications->DropHandler();
}

void VornonImpl::Log(const std::string& text, LogLevel level) {
    VornonClient::Instance()->LogMessage(text, level);
}

void VornonImpl::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
    } catch (const std::exception& e) {
        // A native continuation's failure stays inside the operation as a script one does.
        ferrox::ExceptionRef wrapped =
            ferrox::CreateException(ferrox::ClassOf<System::Exception>(), e.what());
        VornonClient::Instance()->ExceptionDetailsToErrorLog(wrapped.Get(),
                                                             ferrox::CurrentStackTrace());
    }
}

void VornonImpl::InitCore(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                          OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                          OnExceptionCallback onException, Endpoint endpoint,
                          std::int32_t environmentNum) {
    onDisconnectedToClient = std::move(onDisconnected);
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    client->SetEdgeAddress("", -1);
    ferrox::Ref<VornonImpl> self(this);
    client->OnUtcHeartbeat = OnUtcHeartbeatDelegate::Bind(
        self, [](VornonImpl* impl, System::DateTime time) { impl->OnUtcHeartbeat(time); });
    // The previous connection's threads may still be logging through the old handlers.
    std::unique_lock handlers(client->HandlerLock());
    client->OnLogMessage = {};
    if (onLogMessage) {
        static OnLogCallback s_Log;
        s_Log = std::move(onLogMessage);
        client->OnLogMessage = OnLogMessageDelegate::Static(
            [](ferrox::StringRef text, std::int32_t level, std::int32_t id) {
                s_Log(text ? text->ToUtf8() : std::string(), static_cast<LogLevel>(level), id);
            });
    }
    client->OnException = {};
    if (onException) {
        static OnExceptionCallback s_Exception;
        s_Exception = std::move(onException);
        client->OnException = OnExceptionDelegate::Static(
            [](ferrox::Ref<System::Exception> ex, ferrox::StringRef frames) {
                s_Exception(ex, frames ? frames->ToUtf8() : std::string());
            });
    }
    handlers.unlock();
    client->set_UseWebSockets(m_UseWebSockets);
    client->playerIdSource = [] {
        Vornon* facade = Vornon::Instance();
        return facade && facade->playerInfo ? ImplText(facade->playerInfo->playerId)
                                            : std::string();
    };
    SetUtcTimeSource(&FacadeUtc);
    facebookWrapper = wrapper;
    RegisterNotifications();
    gameId = gameIdentifier;
    set_compression(true);
    set_encryption(true);
    authenticatePlayerFlow = AuthenticatePlayerFlow::New();
    authenticatePlayerFlow->onDisconnectedWithDescription = UninitiatedDisconnectHandler();
    loginFacebookFlow = LoginFacebookFlow::New(facebookWrapper);
    loginEmailFlow = ferrox::New<LoginEmailFlow>();
    Config& config = VornonConfig();
    const std::string address =
        config.LoadBalancerAddress(gameIdentifier, endpoint, environmentNum);
    platform = PlatformOfEngine(Settings().runtimePlatform);
    config.edgeDistribtorUri = "http://" + address;
    if (client->loadBalancerUrl.empty()) {
        client->loadBalancerUrl = config.edgeDistribtorUri;
        Log("[VornonImpl] Vornon TRELLIS (Load Balancer) URL: " + config.edgeDistribtorUri,
            LogLevel::LOG_LEVEL_INFO);
    } else {
        Log("[VornonImpl] Vornon TRELLIS (Load Balancer) URL - using override URL from "
            "TestSetLoadBalancerUrl: " +
                client->loadBalancerUrl,
            LogLevel::LOG_LEVEL_WARN);
    }
    Log("[VornonImpl] Vornon initialized.", LogLevel::LOG_LEVEL_INFO);
}

void VornonImpl::InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                            OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                            OnExceptionCallback onException, Endpoint endpoint,
                            std::int32_t environmentNum, const char* storeName,
                            bool enableEncryption, bool enableCompression) {
    if (storeName) {
        Log(std::string("[VornonImpl] StoreType has been set! StoreType: ") + storeName +
                " PlatformType: " + EnginePlatformName(Settings().runtimePlatform),
            LogLevel::LOG_LEVEL_INFO);
        store = storeName;
    }
    InitCore(gameIdentifier, wrapper, std::move(onLogMessage), std::move(onDisconnected),
             std::move(onException), endpoint, environmentNum);
    if (!enableEncryption) {
        Log("[VornonImpl] enableEncryption manually set to: False", LogLevel::LOG_LEVEL_WARN);
        set_encryption(false);
    }
    if (!enableCompression) {
        Log("[VornonImpl] enableCompression manually set to: False", LogLevel::LOG_LEVEL_WARN);
        set_compression(false);
    }
}

void VornonImpl::InitVornon(const std::string& gameIdentifier, FacebookWrapper* wrapper,
                            OnLogCallback onLogMessage, OnDisconnectedCallback onDisconnected,
                            OnExceptionCallback onException, const std::string& loadBalancerUrl,
                            const char* storeName, bool enableEncryption, bool enableCompression) {
    if (storeName) {
        Log(std::string("[VornonImpl] StoreType has been set! StoreType: ") + storeName +
                " PlatformType: " + EnginePlatformName(Settings().runtimePlatform),
            LogLevel::LOG_LEVEL_INFO);
        store = storeName;
    }
    if (!loadBalancerUrl.empty()) {
        Log("[VornonImpl] TRELLIS Url manually set to " + loadBalancerUrl,
            LogLevel::LOG_LEVEL_WARN);
        VornonClient::Instance()->loadBalancerUrl = loadBalancerUrl;
    }
    InitCore(gameIdentifier, wrapper, std::move(onLogMessage), std::move(onDisconnected),
             std::move(onException), Endpoint::PROD, 1);
    if (!enableEncryption) {
        Log("[VornonImpl] enableEncryption manually set to: False", LogLevel::LOG_LEVEL_WARN);
        set_encryption(false);
    }
    if (!enableCompression) {
        Log("[VornonImpl] enableCompression manually set to: False", LogLevel::LOG_LEVEL_WARN);
        set_compression(false);
    }
}

void VornonImpl::TestSetEdgeUri(const std::string& testUri, std::int32_t testPort) {
    Log("[VornonImpl] Edge Uri manually set to " + testUri + ":" + std::to_string(testPort) +
            "\n**** ONLY USE FOR TESTING! DO NOT PUSH TO PRODUCTION! ***",
        LogLevel::LOG_LEVEL_WARN);
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    client->SetRedBlackLoginComplete(true);
    client->SetEdgeAddress(testUri, testPort);
}

void VornonImpl::set_UseWebSockets(bool value) {
    if (value)
        Log("[VornonImpl] Vornon doesn't currently support WebSockets, so this will revert to a "
            "Raw "
            "socket protocol",
            LogLevel::LOG_LEVEL_WARN);
    m_UseWebSockets = value;
    VornonClient::Instance()->set_UseWebSockets(value);
}

void VornonImpl::set_encryption(bool value) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (!client->allowEncryption) {
        Log("[VornonImpl] Server has set allowEncryption to false, so we will not allow encryption "
            "from client ",
            LogLevel::LOG_LEVEL_WARN);
        client->facts.encryption = false;
        return;
    }
    if (value != client->facts.encryption)
        Log(std::string("[VornonImpl] Setting encryption flag to ") + (value ? "True" : "False"),
            LogLevel::LOG_LEVEL_WARN);
    client->facts.encryption = value;
}

void VornonImpl::set_compression(bool value) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (!client->allowCompression) {
        Log("[VornonImpl] Server has set allowCompression to false, so we will not allow "
            "compression from client ",
            LogLevel::LOG_LEVEL_WARN);
        client->facts.compression = false;
        return;
    }
    if (value != client->facts.compression)
        Log(std::string("[VornonImpl] Setting compression flag to ") + (value ? "True" : "False"),
            LogLevel::LOG_LEVEL_WARN);
    client->facts.compression = value;
}

void VornonImpl::Think() {
    Guarded([] { VornonClient::Instance()->Think(); });
}

// ---------------------------------------------------------------------------------------------
// Connection, disconnection, reset, server time

void VornonImpl::LogAlreadyConnected() {
    Log("[VornonImpl] Connect called but we're already connected - we'll just fire the callback "
        "with success");
}

void VornonImpl::Connect(OnConnected onConnected) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (client->IsConnected()) {
        LogAlreadyConnected();
        onConnected(true);
        return;
    }
    static OnConnected s_Pending;
    s_Pending = std::move(onConnected);
    client->OnConnected = OnConnectedDelegate::Static([](bool success) {
        VornonClient::Instance()->OnConnected = {};
        OnConnected callback = s_Pending;
        if (callback)
            callback(success);
    });
    client->Connect();
}

void VornonImpl::ConnectForGetCurrentUTCTime(OnConnected onConnected) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (ClientTakesRequests()) {
        LogAlreadyConnected();
        onConnected(true);
        return;
    }
    static OnConnected s_Pending;
    s_Pending = std::move(onConnected);
    client->OnConnectedForGetCurrentUTCTime = OnConnectedDelegate::Static([](bool success) {
        VornonClient::Instance()->OnConnectedForGetCurrentUTCTime = {};
        OnConnected callback = s_Pending;
        if (callback)
            callback(success);
    });
    if (!ConnectionUnderWay())
        client->Connect();
}

void VornonImpl::Disconnect() {
    Guarded([&] {
        if (VornonClient::Instance()->IsConnected()) {
            Log("[VornonImpl] DEPRECATED - Logout() should be used instead",
                LogLevel::LOG_LEVEL_WARN);
            EnsureFlow();
            authenticatePlayerFlow->Disconnect(
                Weakly(this, [](VornonImpl* impl, DisconnectReason r, std::string d) {
                    impl->OnDisconnectedByClient(r, d);
                }));
        } else {
            Log("[VornonImpl] Disconnect called but we're already disconnected, trigger callback");
            OnDisconnectedByClient(DisconnectReason::ClientInitiated, "Already disconnected");
        }
    });
}

void VornonImpl::OnDisconnectedByClient(DisconnectReason reason, const std::string& description) {
    Guarded([&] {
        loginType = LoginType::NONE;
        Log("[VornonImpl] Disconnected (client initiated)", LogLevel::LOG_LEVEL_INFO);
        // The game's callback failing is the game's fault: its exception goes to the game's
        // exception handler with its frames, not to the library's error report.
        if (onDisconnectedToClient)
            GuardedCall([&] { onDisconnectedToClient(reason, description); });
    });
}

void VornonImpl::DisconnectInternal(OnDisconnectedDelegateInternal callersDelegate) {
    Guarded([&] {
        m_OnDisconnectedInternal = std::move(callersDelegate);
        if (VornonClient::Instance()->IsConnected()) {
            Log("[VornonImpl] SDK initiated disconnect internally...");
            EnsureFlow();
            authenticatePlayerFlow->Disconnect(
                Weakly(this, [](VornonImpl* impl, DisconnectReason, std::string) {
                    impl->OnDisconnectedInternalWithDescription();
                }));
        } else {
            Log("[VornonImpl] DisconnectInternal called but we're already disconnected, trigger "
                "callback");
            OnDisconnectedInternalWithDescription();
        }
    });
}

void VornonImpl::OnDisconnectedInternalWithDescription() {
    Guarded([&] {
        loginType = LoginType::NONE;
        Log("[VornonImpl] Disconnected internally with Description (SDK initiated)");
        OnDisconnectedDelegateInternal callback = m_OnDisconnectedInternal;
        if (callback)
            callback();
        if (authenticatePlayerFlow)
            authenticatePlayerFlow->onDisconnectedWithDescription = UninitiatedDisconnectHandler();
    });
}

AuthenticatePlayerFlow::OnDisconnectedWithDescription VornonImpl::UninitiatedDisconnectHandler() {
    return Weakly(this, [](VornonImpl* impl, DisconnectReason reason, std::string description) {
        impl->OnDisconnectedUninitiatedWithDescription(reason, description);
    });
}

void VornonImpl::OnDisconnectedUninitiatedWithDescription(DisconnectReason reason,
                                                          const std::string& description) {
    Guarded([&] {
        loginType = LoginType::NONE;
        Log("[VornonImpl] Disconnected from Edge unexpectedly, triggering onDisconnectedToClient "
            "callback with reason.");
        if (onDisconnectedToClient)
            GuardedCall([&] { onDisconnectedToClient(reason, description); });
    });
}

void VornonImpl::Reset(OnResetDelegate onReset) {
    Guarded([&] {
        Log("[VornonImpl] Reset called...");
        m_OnResetInternal = std::move(onReset);
        ferrox::Ref<VornonImpl> self(this);
        if (VornonClient::Instance()->IsConnected()) {
            DisconnectInternal([self] { self->OnDisconnectForReset(); });
        } else {
            Log("[VornonImpl] Skipping Disconnect since we are not actually connected - triggering "
                "OnDisconnectForReset directly");
            loginType = LoginType::NONE;
            OnDisconnectForReset();
        }
    });
}

void VornonImpl::OnDisconnectForReset() {
    Guarded([&] {
        Log("[VornonImpl] OnDisconnectForReset called! Let's connect again...");
        ferrox::Ref<VornonImpl> self(this);
        Connect([self](bool success) { self->OnConnectedForReset(success); });
    });
}

void VornonImpl::OnConnectedForReset(bool success) {
    VornonClient::Instance()->OnConnected = {};
    if (success) {
        Log("[VornonImpl] Connect success, invoking Reset callback");
    } else {
        Log("[VornonImpl] Connect failed during Reset, need to trigger developers OnDisconnected",
            LogLevel::LOG_LEVEL_WARN);
        if (onDisconnectedToClient)
            onDisconnectedToClient(DisconnectReason::NetworkError,
                                   "Unable to connect during a Reset");
    }
    OnResetDelegate callback = m_OnResetInternal;
    if (callback)
        callback(success);
}

void VornonImpl::OnUtcHeartbeat(System::DateTime currentTime) {
    lastServerTime = currentTime;
    lastHeartbeatResponseTime = MonotonicTicks();
}

std::optional<System::DateTime> VornonImpl::GetUtcTime() {
    std::optional<System::DateTime> result;
    Guarded([&] { result = currentUtc(); });
    return result;
}

ferrox::Ref<VornonMessage> VornonImpl::GetCurrentUTCTime(VornonMessage::OnResponse deleg,
                                                         std::optional<float> timeoutInSeconds) {
    if (ClientTakesRequests())
        return VornonInternal::GetCurrentUTCTime(std::move(deleg), timeoutInSeconds);
    Log("[VornonImpl] We need to connect in order to GetCurrentUTCTime...");
    ferrox::Ref<VornonMessage> operation = VornonMessage::Make(
        ferrox::New<GetCurrentUTCTimeRequest>(), ferrox::ClassOf<GetCurrentUTCTimeResponse>());
    m_GetCurrentUTCTimeMessage = operation;
    m_CallersUTCTimeDelegate = std::move(deleg);
    m_CallersUTCTimeTimeout = timeoutInSeconds;
    ferrox::Ref<VornonImpl> self(this);
    ConnectForGetCurrentUTCTime([self](bool success) {
        // The facade keeps the operation and the caller's callback only until the connection
        // is decided; from then on the operation (and whoever the caller gave it to) owns them.
        ferrox::Ref<VornonMessage> kept = std::exchange(self->m_GetCurrentUTCTimeMessage, nullptr);
        VornonMessage::OnResponse deleg = std::exchange(self->m_CallersUTCTimeDelegate, nullptr);
        if (!kept)
            return;
        if (success) {
            self->Log("[VornonImpl] Connected - now we can GetCurrentUTCTime");
            VornonInternal::SendByRules(*kept, std::move(deleg), self->m_CallersUTCTimeTimeout);
            return;
        }
        self->Log("[VornonImpl] Failed to connect to Edge for GetCurrentUTCTime",
                  LogLevel::LOG_LEVEL_WARN);
        // The kept operation completes with the facade's login error.
        kept->Fail(self->loginError(), self->loginErrorDescription(), ErrorAction::DISCARD);
        if (deleg)
            deleg(*kept);
    });
    return operation;
}

// ---------------------------------------------------------------------------------------------
// Login

void VornonImpl::EnsureFlow() {
    if (!loginFacebookFlow)
        loginFacebookFlow = LoginFacebookFlow::New(facebookWrapper);
    if (!loginEmailFlow)
        loginEmailFlow = ferrox::New<LoginEmailFlow>();
    if (authenticatePlayerFlow)
        return;
    authenticatePlayerFlow = AuthenticatePlayerFlow::New();
    authenticatePlayerFlow->onDisconnectedWithDescription = UninitiatedDisconnectHandler();
}

void VornonImpl::DeleteKeys(std::initializer_list<const char*> keys) {
    PlayerPreferences& prefs = Prefs();
    for (const char* key : keys)
        if (prefs.HasKey(key))
            prefs.DeleteKey(key);
    prefs.Save();
}

LoginState VornonImpl::Login(const std::string& login, OnLoginDelegate onLogin) {
    loginId = login;
    return Login(std::move(onLogin));
}

LoginState VornonImpl::Login(OnLoginDelegate onLogin) {
    try {
        Log("[VornonImpl] Beginning Login, first make sure we're not already logged in");
        if (loginType != LoginType::NONE) {
            Log("[VornonImpl] User was already logged in with loginType: " +
                ferrox::corlib::EnumName(loginType));
            return LoginState::ALREADY_LOGGED_IN;
        }
        Log("[VornonImpl] Connecting to Edge...");
        SetLoginError(ErrorType::NO_ERROR, "");
        EnsureFlow();
        m_CallersOnLogin = std::move(onLogin);
        PlayerPreferences& prefs = Prefs();
        lastLoginType = prefs.GetString(Constants::LastLoginTypeString);
        Log("[VornonImpl] Last login type: " + lastLoginType);
        session = prefs.GetString(Constants::SessionString);
        const std::string storedPlayer = prefs.GetString(Constants::PlayerIdString);
        playerInfo->playerId =
            storedPlayer.empty() ? ferrox::StringRef() : ferrox::NewString(storedPlayer);
        if (!storedPlayer.empty())
            Log("[VornonImpl] PlayerId from previous login is known");
        if (lastLoginType == Constants::FacebookString) {
            facebookId = prefs.GetString(Constants::FacebookIdString);
            facebookName = prefs.GetString(Constants::FacebookNameString);
        } else if (lastLoginType == Constants::EmailString) {
            emailAddress = prefs.GetString(Constants::EmailAddressString);
        }
        ferrox::Ref<VornonImpl> self(this);
        if (lastLoginType.empty() || !session.empty()) {
            Connect([self](bool success) { self->OnConnectedForLogin(success); });
            return LoginState::LOGIN_IN_PROGRESS;
        }
        if (lastLoginType == Constants::FacebookString)
            return LoginFacebookPlayer([self](bool ok) {
                self->OnAccountLoginCompleteForLogin(
                    "[VornonImpl] LoginFacebook (for Login) callback hit, with 'success': ", ok);
            });
        if (lastLoginType != Constants::EmailString)
            return LoginState::ERROR;
        // The stored e-mail credential lives in the keychain, not in the preferences.
        const std::optional<std::string> stored =
            CredentialStoreSlot().Get().Get(Constants::EncryptedLoginEmailPasswordString);
        if (!stored || stored->empty()) {
            Log("[VornonImpl] LastLoginType set to email, but no credentials were set in "
                "PlayerPrefs",
                LogLevel::LOG_LEVEL_WARN);
            DeleteKeys({Constants::LastLoginTypeString, Constants::SessionString});
            session.clear();
            return LoginState::ERROR;
        }
        const ByteVector plain =
            Encryption::DecryptAES(*stored, Settings().storedCredentialKey, true);
        const std::string text(plain.begin(), plain.end());
        const std::size_t colon = text.find(':');
        if (text.empty() || colon == std::string::npos) {
            SetLoginError(
                ErrorType::INVALID_EMAIL,
                "The email/password in PlayerPrefs is invalid, please have the user login again!");
            return LoginState::ERROR;
        }
        return LoginEmailPlayer(text.substr(0, colon), text.substr(colon + 1), [self](bool ok) {
            self->OnAccountLoginCompleteForLogin(
                "[VornonImpl] LoginEmail (for Login) callback hit, with 'success': ", ok);
        });
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        SetLoginError(ErrorType::EXCEPTION, loginErrorDescription());
        return LoginState::ERROR;
    }
}

void VornonImpl::OnConnectedForLogin(bool success) {
    VornonClient::Instance()->OnConnected = {};
    if (success) {
        Log(session.empty()
                ? "[VornonImpl] Connected (for Login), LastLoginType not set, so we'll just "
                  "AuthenticateDevice"
                : "[VornonImpl] Connected (for Login), SessionId exists, so we'll "
                  "AuthenticateSession");
        AuthenticateDeviceForLogin();
        return;
    }
    Log("[VornonImpl] Failed to connect to Edge");
    if (loginError() == ErrorType::NO_ERROR)
        SetLoginError(ErrorType::SEND_ERROR, "Could not connect to Vornon");
    InvokeOnLoginDelegateFail();
}

void VornonImpl::AuthenticateDeviceForLogin() {
    const AuthenticationState state =
        AuthenticateDevice(Weakly(this, [](VornonImpl* impl, bool success) {
            impl->OnDeviceAuthenticatedForLogin(success);
        }));
    if (state == AuthenticationState::AUTHENTICATING) {
        Log("[VornonImpl] AuthenticatePlayer in-progress");
        return;
    }
    const std::string name = ferrox::corlib::EnumName(state);
    Log("[VornonImpl] Authentication error before sending request: " + name);
    if (loginError() == ErrorType::NO_ERROR)
        SetLoginError(ErrorType::SEND_ERROR, "AuthenticateDevicePlayer returned " + name);
    InvokeOnLoginDelegateFail();
}

void VornonImpl::OnDeviceAuthenticatedForLogin(bool success) {
    Log(std::string("[VornonImpl] AuthenticatePlayer (for Login) callback hit, with 'success': ") +
        (success ? "True" : "False"));
    if (success) {
        InvokeOnLoginDelegateSuccess();
        return;
    }
    if (loginError() == ErrorType::INVALID_SESSION) {
        Log("[VornonImpl] Invalid Session hit, trying to login again (with the session now wiped "
            "from "
            "PlayerPrefs)...");
        if (Login(m_CallersOnLogin) != LoginState::LOGIN_IN_PROGRESS)
            InvokeOnLoginDelegateFail();
        return;
    }
    InvokeOnLoginDelegateFail();
}

void VornonImpl::OnAccountLoginCompleteForLogin(const char* line, bool success) {
    Log(std::string(line) + (success ? "True" : "False"));
    if (success) {
        InvokeOnLoginDelegateSuccess();
        return;
    }
    if (IsTransportError(loginError())) {
        loginType = LoginType::NONE;
        InvokeOnLoginDelegateFail();
        return;
    }
    Log("[VornonImpl] Deleting LastLoginType from PlayerPrefs");
    DeleteKeys({Constants::LastLoginTypeString, Constants::SessionString});
    lastLoginType.clear();
    session.clear();
    if (loginType == LoginType::DEVICE) {
        InvokeOnLoginDelegateSuccess();
        return;
    }
    loginType = LoginType::NONE;
    // The account login may have closed the connection (the Facebook path does before signing
    // in); the device login needs one.
    if (!ClientTakesRequests()) {
        ferrox::Ref<VornonImpl> self(this);
        Connect([self](bool connected) { self->OnConnectedForLogin(connected); });
        return;
    }
    AuthenticateDeviceForLogin();
}

void VornonImpl::InvokeOnLoginDelegateSuccess() {
    Log("[VornonImpl] Invoking developer delegate for OnLogin, notifying of success");
    if (VornonClient::Instance()->RedBlackLoginComplete()) {
        if (m_CallersOnLogin)
            m_CallersOnLogin(true);
        return;
    }
    Log("[VornonImpl] Completed initial loign - Resetting login state and reconnecting to Vornon "
        "for "
        "red/black support");
    ferrox::Ref<VornonImpl> self(this);
    Reset([self](bool success) { self->OnResetForRedBlackConnection(success); });
}

void VornonImpl::OnResetForRedBlackConnection(bool success) {
    if (success) {
        Log("[VornonImpl] Reset success, now re-connect login flow with red/black");
        if (Login(m_CallersOnLogin) != LoginState::LOGIN_IN_PROGRESS)
            InvokeOnLoginDelegateFail();
        return;
    }
    Log("[VornonImpl] Reset failed, set error details and return developer callback...");
    if (loginError() == ErrorType::NO_ERROR)
        SetLoginError(ErrorType::SEND_ERROR,
                      "Connection reset failed after login trying to re-connect with red/black");
    InvokeOnLoginDelegateFail();
}

void VornonImpl::InvokeOnLoginDelegateFail() {
    Log("[VornonImpl] Invoking developer delegate for OnLogin, notifying of error");
    if (m_CallersOnLogin)
        m_CallersOnLogin(false);
}

AuthenticationState
VornonImpl::AuthenticateDevice(AuthenticatePlayerFlow::OnAuthenticated onAuthenticated) {
    try {
        if (IsAuthenticated()) {
            Log("[VornonImpl] AuthenticateDevice called when already authenticated",
                LogLevel::LOG_LEVEL_WARN);
            return AuthenticationState::ALREADY_AUTHENTICATED;
        }
        Log(session.empty() ? "[VornonImpl] Authenticating device..."
                            : "[VornonImpl] Authenticating Session (via device flow)...",
            LogLevel::LOG_LEVEL_INFO);
        PlayerPreferences& prefs = Prefs();
        if (loginId.empty()) {
            Log("[VornonImpl] Checking PlayerPrefs for VornonLoginId in AuthenticateDevice()");
            loginId = prefs.GetString(Constants::VornonLoginIdString);
            if (loginId.empty()) {
                deviceId = getDeviceIdentifier();
                if (deviceId.empty())
                    return AuthenticationState::ERROR;
                loginId = deviceId;
                prefs.SetString(Constants::VornonLoginIdString, loginId);
                prefs.Save();
                Log("[VornonImpl] loginId string saved into PlayerPrefs");
            }
        }
        // The login identifier is an account identifier: it is not written to the log.
        password = Settings().devicePassword;
        if (deviceId.empty())
            deviceId = getDeviceIdentifier();
        EnsureFlow();
        return authenticatePlayerFlow->AuthenticateDevice(std::move(onAuthenticated));
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        return AuthenticationState::ERROR;
    }
}

std::string VornonImpl::getDeviceIdentifier() {
    const std::string os = Settings().operatingSystem;
    std::string stripped = os;
    for (std::size_t at; (at = stripped.find("iPhone OS ")) != std::string::npos;)
        stripped.erase(at, 10);
    const std::string version = stripped.substr(0, stripped.find('.'));
    int major = 0;
    try {
        std::size_t used = 0;
        major = std::stoi(version, &used);
        if (used != version.size())
            major = 0;
    } catch (const std::exception&) {
        major = 0;
    }
    Log("[VornonImpl] operatingSystemString: " + os + "\nversionString: " + version +
        "\niOSVersion: " + std::to_string(major));
    if (major < 7) {
        Log("[VornonImpl] iOSVersion less than 7, using Ondra's deviceUniqueIdentifier");
        return Settings().deviceUniqueIdentifier;
    }
    Log("[VornonImpl] iOSVersion 7 or above, need to use the vendor identifier");
    const std::string vendor = CommonIOSPlugin::GetVendorIdentifier().value_or("");
    if (vendor.empty())
        Log("[VornonImpl] Could not retrieve vendorId from iOS libs", LogLevel::LOG_LEVEL_ERROR);
    return vendor;
}

bool VornonImpl::Logout(OnLogoutDelegate onLogout) {
    try {
        return LogoutSteps(std::move(onLogout));
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        return false;
    }
}

bool VornonImpl::LogoutSteps(OnLogoutDelegate onLogout) {
    Log("[VornonImpl] Logout called, need to log out of: " + ferrox::corlib::EnumName(loginType),
        LogLevel::LOG_LEVEL_INFO);
    Log("[VornonImpl] Resetting Instance variables and PlayerPrefs");
    vornId.clear();
    loginId.clear();
    playerInfo->nickName = {};
    playerInfo->playerId = {};
    session.clear();
    lastLoginType.clear();
    VornonClient::Instance()->SetRedBlackLoginComplete(false);
    if (loginType == LoginType::EMAIL || loginType == LoginType::FACEBOOK)
        DeleteKeys({Constants::VornonLoginIdString});
    DeleteKeys(
        {Constants::LastLoginTypeString, Constants::SessionString, Constants::PlayerIdString});
    ferrox::Ref<VornonImpl> self(this);
    switch (loginType) {
    case LoginType::DEVICE:
        loginType = LoginType::NONE;
        m_CallersOnLogout = std::move(onLogout);
        DisconnectInternal([self] {
            self->Log("[VornonImpl] OnDisconnectedForLogout hit, trigger OnLogout callback");
            if (self->m_CallersOnLogout)
                self->m_CallersOnLogout();
        });
        return true;
    case LoginType::EMAIL:
        loginType = LoginType::NONE;
        Log("[VornonImpl] Logging out of Email.", LogLevel::LOG_LEVEL_INFO);
        Log("[VornonImpl] Resetting EncryptedLogin and EmailAddress in PlayerPrefs, then "
            "disconnecting");
        emailAddress.clear();
        CredentialStoreSlot().Get().Delete(Constants::EncryptedLoginEmailPasswordString);
        DeleteKeys({Constants::EmailAddressString});
        m_CallersOnLogout = std::move(onLogout);
        DisconnectInternal([self] {
            self->Log(
                "[VornonImpl] OnDisconnectedForLogoutEmail hit, trigger OnLogoutEmail callback");
            if (self->m_CallersOnLogout)
                self->m_CallersOnLogout();
        });
        return true;
    case LoginType::FACEBOOK: {
        loginType = LoginType::NONE;
        Log("[VornonImpl] Logging out of Facebook, then disconnecting", LogLevel::LOG_LEVEL_INFO);
        const bool loggedOut = loginFacebookFlow && loginFacebookFlow->FacebookLogout();
        m_CallersOnLogout = std::move(onLogout);
        DisconnectInternal([self] {
            self->Log("[VornonImpl] OnDisconnectedForLogoutFacebook hit, trigger OnLogoutFacebook "
                      "callback");
            if (self->m_CallersOnLogout)
                self->m_CallersOnLogout();
        });
        return loggedOut;
    }
    case LoginType::NONE:
        if (onLogout)
            onLogout();
        return true;
    }
    return false;
}

void VornonImpl::ClearLastLoginHistory() {
    Log("[VornonImpl] Erasing LastLoginType and Session keys from PlayerPrefs...");
    DeleteKeys({Constants::LastLoginTypeString, Constants::SessionString,
                Constants::VornonLoginIdString, Constants::PlayerIdString});
}

void VornonImpl::ChangeNickName(const std::string* currentName, const std::string* proposedName,
                                AuthenticatePlayerFlow::OnChangedNickName onChangedNickName,
                                std::optional<float> timeoutInSeconds) {
    if (!currentName || !proposedName)
        return;
    Guarded([&] {
        EnsureFlow();
        authenticatePlayerFlow->onDisconnectedWithDescription = UninitiatedDisconnectHandler();
        authenticatePlayerFlow->ChangeNickName(*currentName, *proposedName,
                                               std::move(onChangedNickName), timeoutInSeconds);
    });
}

void VornonImpl::RegisterCGSType(const ferrox::Class* type) {
    Guarded([&] {
        Log("[VornonImpl] Registered CGS type: " + type->name, LogLevel::LOG_LEVEL_INFO);
        VornonClient::Instance()->MapTypeToAssembly(type);
    });
}

LoginState VornonImpl::LoginEmailPlayer(const std::string& email, const std::string& emailPassword,
                                        OnLoginDelegate onEmailLoginComplete) {
    try {
        if (loginType != LoginType::NONE) {
            SetLoginError(ErrorType::ALREADY_LOGGED_IN,
                          "Already Logged in with: " + ferrox::corlib::EnumName(loginType) +
                              ", need to first Logout");
            return LoginState::ALREADY_LOGGED_IN;
        }
        SetLoginError(ErrorType::NO_ERROR, "");
        EnsureFlow();
        Log("[VornonImpl] Logging in with Email...", LogLevel::LOG_LEVEL_INFO);
        ferrox::Ref<VornonImpl> self(this);
        OnLoginDelegate callback = std::move(onEmailLoginComplete);
        Connect([self, email, emailPassword, callback](bool success) {
            VornonClient::Instance()->OnConnected = {};
            if (success) {
                self->Log("[VornonImpl] Connect success, now login email player in Email Flow");
                if (!self->loginEmailFlow)
                    self->loginEmailFlow = ferrox::New<LoginEmailFlow>();
                self->loginEmailFlow->LoginEmailPlayer(email, emailPassword, callback);
                self->deviceId = self->getDeviceIdentifier();
                return;
            }
            self->Log(
                "[VornonImpl] Connect failed, set error details and return developer AuthEmail "
                "callback...");
            if (self->loginError() == ErrorType::NO_ERROR)
                self->SetLoginError(ErrorType::SEND_ERROR, "Connect failed prior to Email login");
            callback(false);
        });
        return LoginState::LOGIN_IN_PROGRESS;
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        SetLoginError(ErrorType::EXCEPTION, loginErrorDescription());
        return LoginState::ERROR;
    }
}

LoginState VornonImpl::RegisterEmail(const std::string& email, const std::string& emailPassword,
                                     OnLoginDelegate onEmailLoginComplete) {
    return EmailAccountOperation(true, email, emailPassword, std::move(onEmailLoginComplete));
}

LoginState VornonImpl::AssociateEmailToAdditionalPlayer(const std::string& email,
                                                        const std::string& emailPassword,
                                                        OnLoginDelegate onEmailLoginComplete) {
    return EmailAccountOperation(false, email, emailPassword, std::move(onEmailLoginComplete));
}

LoginState VornonImpl::EmailAccountOperation(bool registering, const std::string& email,
                                             const std::string& emailPassword,
                                             OnLoginDelegate callback) {
    const char* name = registering ? "RegisterEmail" : "AssociateEmailToAdditionalPlayer";
    try {
        const LoginState check = CheckAccountOperation(name);
        if (check != LoginState::LOGIN_IN_PROGRESS)
            return check;
        Log(std::string(
                "[VornonImpl] Logged in with DEVICE as intended, resetting, then calling ") +
            name + "...");
        ferrox::Ref<VornonImpl> self(this);
        Reset([self, registering, email, emailPassword, callback](bool success) {
            if (!success) {
                self->Log(registering ? "[VornonImpl] Reset failed, set error details and return "
                                        "developer RegisterEmail callback..."
                                      : "[VornonImpl] Reset failed, set error details and return "
                                        "developer AssociateEmail callback...");
                if (self->loginError() == ErrorType::NO_ERROR)
                    self->SetLoginError(ErrorType::SEND_ERROR,
                                        registering
                                            ? "Connection reset failed prior to Email register"
                                            : "Connection reset failed prior to Email association");
                callback(false);
                return;
            }
            self->Log(registering
                          ? "[VornonImpl] Reset success, now register email player in Email Flow"
                          : "[VornonImpl] Reset success, now associate email player in Email Flow");
            if (!self->loginEmailFlow)
                self->loginEmailFlow = ferrox::New<LoginEmailFlow>();
            auto done = [self, registering, callback](bool ok) {
                self->OnAccountOperationComplete(*AccountTextsOf(registering ? 2 : 3), callback,
                                                 ok);
            };
            if (registering)
                self->loginEmailFlow->RegisterEmailPlayer(email, emailPassword, done);
            else
                self->loginEmailFlow->AssociateEmailToAdditionalPlayer(email, emailPassword, done);
            self->deviceId = self->getDeviceIdentifier();
        });
        return LoginState::LOGIN_IN_PROGRESS;
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        SetLoginError(ErrorType::EXCEPTION, loginErrorDescription());
        return LoginState::ERROR;
    }
}

struct VornonImpl::AccountTexts {
    const char* name;         // the operation
    const char* relogin;      // the re-login line
    const char* afterFailure; // the after-failure text
};

namespace {
const VornonImpl::AccountTexts* AccountTextsOf(int which) {
    static const VornonImpl::AccountTexts texts[] = {
        {"RegisterFacebook", "Since Register failed we need to re-login to device",
         " after RegisterFacebook failed, this was not expected.. trigger developer's "
         "RegisterFacebook "
         "callback and OnDisconnected"},
        {"AssociateFacebookToAdditionalPlayer",
         "Since Association failed we need to re-login to device",
         " after AssociateFacebookToAdditionalPlayer failed, this was not expected.. trigger "
         "developer's "
         "AssociateFacebookToAdditionalPlayer callback and OnDisconnected"},
        {"RegisterEmail", "Since Register failed we need to re-login to device",
         " after RegisterEmail failed, this was not expected.. trigger developer's RegisterEmail "
         "callback "
         "and OnDisconnected"},
        {"AssociateEmailToAdditionalPlayer",
         "Since association failed we need to re-login to device",
         " after AssociateEmailToAnotherPlayer failed, this was not expected.. trigger developer's "
         "AssociateEmailToAnotherPlayer callback and OnDisconnected"}};
    return &texts[which];
}
} // namespace

void VornonImpl::OnAccountOperationComplete(const AccountTexts& texts, OnLoginDelegate callback,
                                            bool success) {
    if (success) {
        callback(true);
        return;
    }
    const std::string name = texts.name;
    Log(texts.relogin);
    const ErrorType savedError = loginError();
    const std::string savedDescription = loginErrorDescription();
    const std::string reloginFailure = "Failed to re-Login with device after " + name + " failed";
    const AuthenticationState state =
        AuthenticateDevice(Weakly(this, [callback, savedError, savedDescription, reloginFailure,
                                         name](VornonImpl* self, bool ok) {
            if (!ok) {
                self->Log(
                    "[VornonImpl] AuthenticateDevice failed after " + name +
                        " failure, loginError: " + ferrox::corlib::EnumName(self->loginError()) +
                        ", loginErrorDescription: " + self->loginErrorDescription(),
                    LogLevel::LOG_LEVEL_WARN);
            }
            // The account operation failed either way; its error stays in the facade.
            self->SetLoginError(savedError, savedDescription);
            callback(false);
            if (!ok)
                self->OnDisconnectedByClient(DisconnectReason::ClientInitiated, reloginFailure);
        }));
    if (state == AuthenticationState::AUTHENTICATING)
        return;
    Log("AuthenticateDevice returned " + ferrox::corlib::EnumName(state) + texts.afterFailure,
        LogLevel::LOG_LEVEL_WARN);
    SetLoginError(savedError, savedDescription);
    callback(false);
    OnDisconnectedByClient(DisconnectReason::ClientInitiated, reloginFailure);
}

LoginState VornonImpl::CheckAccountOperation(const char* name) {
    if (loginId.empty())
        loginId = Prefs().GetString(Constants::VornonLoginIdString);
    if (loginId.empty())
        loginId = getDeviceIdentifier();
    if (loginId.empty()) {
        SetLoginError(ErrorType::SEND_ERROR, "Unable to set the device Id");
        return LoginState::ERROR;
    }
    if (loginType == LoginType::FACEBOOK || loginType == LoginType::EMAIL) {
        SetLoginError(ErrorType::ALREADY_LOGGED_IN,
                      "Already Logged in with: " + ferrox::corlib::EnumName(loginType) +
                          ", need to first Logout");
        return LoginState::ALREADY_LOGGED_IN;
    }
    if (loginType == LoginType::NONE) {
        SetLoginError(ErrorType::NOT_LOGGED_IN,
                      std::string("Login() must be called successfully prior to ") + name);
        return LoginState::ERROR;
    }
    return LoginState::LOGIN_IN_PROGRESS;
}

LoginState VornonImpl::LoginFacebookPlayer(OnLoginDelegate onFacebookLoginComplete) {
    try {
        if (loginType != LoginType::NONE) {
            SetLoginError(ErrorType::ALREADY_LOGGED_IN,
                          "Already Logged in with: " + ferrox::corlib::EnumName(loginType) +
                              ", need to first Logout");
            return LoginState::ALREADY_LOGGED_IN;
        }
        SetLoginError(ErrorType::NO_ERROR, "");
        EnsureFlow();
        Log("[VornonImpl] Make sure we're disconnected, then login with Facebook...",
            LogLevel::LOG_LEVEL_INFO);
        ferrox::Ref<VornonImpl> self(this);
        OnLoginDelegate callback = std::move(onFacebookLoginComplete);
        DisconnectInternal([self, callback] {
            self->Log(
                "[VornonImpl] Disconnected (for LoginFacebook) - now we can LoginFacebookPlayer");
            self->loginFacebookFlow->LoginFacebookPlayer(callback);
            self->deviceId = self->getDeviceIdentifier();
        });
        return LoginState::LOGIN_IN_PROGRESS;
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        SetLoginError(ErrorType::EXCEPTION, loginErrorDescription());
        return LoginState::ERROR;
    }
}

LoginState VornonImpl::RegisterFacebook(OnLoginDelegate onFacebookLoginComplete) {
    return FacebookAccountOperation(true, std::move(onFacebookLoginComplete));
}

LoginState
VornonImpl::AssociateFacebookToAdditionalPlayer(OnLoginDelegate onFacebookLoginComplete) {
    return FacebookAccountOperation(false, std::move(onFacebookLoginComplete));
}

LoginState VornonImpl::FacebookAccountOperation(bool registering, OnLoginDelegate callback) {
    try {
        const LoginState check = CheckAccountOperation(
            registering ? "RegisterFacebook" : "AssociateFacebookToAdditionalPlayer");
        if (check != LoginState::LOGIN_IN_PROGRESS)
            return check;
        Log("[VornonImpl] Disconnecting as prerequisite for Facebook login...");
        ferrox::Ref<VornonImpl> self(this);
        DisconnectInternal([self, registering, callback] {
            self->Log(
                registering
                    ? "[VornonImpl] Disconnected (for RegisterFacebook) - now we can "
                      "RegisterFacebook"
                    : "[VornonImpl] Disconnected (for AssociateFacebookToAdditionalPlayer) - now "
                      "we can AssociateFacebookToAdditionalPlayer");
            auto done = [self, registering, callback](bool ok) {
                self->OnAccountOperationComplete(*AccountTextsOf(registering ? 0 : 1), callback,
                                                 ok);
            };
            if (registering)
                self->loginFacebookFlow->RegisterFacebookPlayer(done);
            else
                self->loginFacebookFlow->AssociateFacebookToAdditionalPlayer(done);
            self->deviceId = self->getDeviceIdentifier();
        });
        return LoginState::LOGIN_IN_PROGRESS;
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        SetLoginError(ErrorType::EXCEPTION, loginErrorDescription());
        return LoginState::ERROR;
    }
}

std::string VornonImpl::GetFacebookName() {
    std::string name;
    Guarded([&] {
        Log("[VornonImpl] Getting Facebook Name...", LogLevel::LOG_LEVEL_INFO);
        if (IsLoggedInToFacebook() && loginFacebookFlow)
            name = loginFacebookFlow->GetFacebookName();
    });
    return name;
}

void VornonImpl::RegisterNotifications() {
    Guarded([&] {
        // The client keeps a handler once per class, so a repeated initialisation adds nothing.
        // The custom game server's pushes are routed here; the chat, group and mail pushes by
        // the notification router.
        static ferrox::Ref<OnMessageDelegate> s_Handler;
        if (!s_Handler)
            s_Handler = OnMessageDelegate::Static([](ferrox::ObjectRef notification) {
                VornonImpl::Instance()->OnNotification(std::move(notification));
            });
        ferrox::Ref<VornonClient> client = VornonClient::Instance();
        client->SubscribeToMessage(ferrox::ClassOf<CustomGameServerNotification>(), s_Handler);
        Notifications().Subscribe(*client);
    });
}

VornonNotifications& Vornon::Notifications() {
    if (!m_Notifications)
        m_Notifications = ferrox::New<VornonNotifications>();
    return *m_Notifications;
}

void VornonImpl::OnNotification(ferrox::ObjectRef notification) {
    Guarded([&] {
        if (!notification)
            return;
        auto* message = static_cast<AbstractVornonMessage*>(notification.Get());
        // The pushes of the game server carry player state: the info line gives class and
        // size only, the text goes to the debug level.
        const std::string text = ImplText(message->ToString());
        Log("[VornonImpl] Received " + message->GetClass()->name + " (" +
                std::to_string(text.size()) + " characters of text)",
            LogLevel::LOG_LEVEL_INFO);
        Log("[VornonImpl] Received " + text, LogLevel::LOG_LEVEL_DEBUG);
        if (notification->GetClass() == ferrox::ClassOf<CustomGameServerNotification>() &&
            m_OnCustomGameServer)
            m_OnCustomGameServer->Invoke(notification);
    });
}

void Vornon::AddCustomGameServerCallback(ferrox::Ref<OnMessageDelegate> callback) {
    m_OnCustomGameServer = ferrox::corlib::Combine(m_OnCustomGameServer, callback);
}

void Vornon::RemoveCustomGameServerCallback(ferrox::Ref<OnMessageDelegate> callback) {
    m_OnCustomGameServer = ferrox::corlib::Remove(m_OnCustomGameServer, callback);
}

ferrox::Ref<VornonMessage> Vornon::CustomGameServerMessage(ferrox::ObjectRef payload,
                                                           const std::string& cgsId,
                                                           VornonMessage::OnResponse callback,
                                                           std::optional<float> timeoutInSeconds) {
    try {
        return VornonInternal::CustomGameServerMessage(std::move(payload), cgsId,
                                                       std::move(callback), timeoutInSeconds);
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(),
                                                             ImplText(e.Get()->get_StackTrace()));
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// The player requests written by hand, and the e-mail password requests that may wait for a
// connection

ferrox::Ref<VornonMessage> Vornon::CheckNickName(ferrox::StringRef nickName,
                                                 ferrox::StringRef gameId, OnResponse deleg,
                                                 std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::CheckNickName(std::move(nickName), std::move(gameId),
                                                std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::RegisterPushNotificationToken(
    ferrox::StringRef deviceUDID, ferrox::StringRef pushNotificationDeviceToken,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags, OnResponse deleg,
    std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::RegisterPushNotificationToken(
        std::move(deviceUDID), std::move(pushNotificationDeviceToken), std::move(tags),
        std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::SendAndroidPlayerPushNotification(
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
    ferrox::StringRef message,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
    ferrox::Ref<ValueMap> customData,
    ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::SendAndroidPlayerPushNotification(
        std::move(playerIds), std::move(message), std::move(tags), std::move(customData),
        std::move(scheduledTime), std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::SendIOSPlayerPushNotification(
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
    ferrox::Ref<IOSNotification> notification, std::int32_t displayNumber,
    ferrox::StringRef soundFileName,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
    ferrox::Ref<ValueMap> customData,
    ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::SendIOSPlayerPushNotification(
        std::move(playerIds), std::move(notification), displayNumber, std::move(soundFileName),
        std::move(tags), std::move(customData), std::move(scheduledTime), std::move(deleg),
        timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::RegisterPushNotification(
    ferrox::StringRef pushNotificationToken,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
    OnResponse onRegisterPushNotification, std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::RegisterPushNotification(
        std::move(pushNotificationToken), std::move(tags), std::move(onRegisterPushNotification),
        timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::ForgotEmailPassword(ferrox::StringRef email,
                                                       ferrox::StringRef gameId, OnResponse deleg,
                                                       std::optional<float> timeoutInSeconds) {
    return ForgotEmailPassword(std::move(email), std::move(gameId), ferrox::StringRef(),
                               std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::ForgotEmailPassword(ferrox::StringRef email,
                                                       ferrox::StringRef gameId,
                                                       ferrox::StringRef languageCode,
                                                       OnResponse deleg,
                                                       std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::ForgotEmailPassword(std::move(email), std::move(gameId),
                                                      std::move(languageCode), std::move(deleg),
                                                      timeoutInSeconds);
}

ferrox::Ref<VornonMessage> Vornon::UpdateEmailPassword(ferrox::StringRef email,
                                                       ferrox::StringRef oldPassword,
                                                       ferrox::StringRef newPassword,
                                                       ferrox::StringRef gameId, OnResponse deleg,
                                                       std::optional<float> timeoutInSeconds) {
    return VornonAccountRequests::UpdateEmailPassword(std::move(email), std::move(oldPassword),
                                                      std::move(newPassword), std::move(gameId),
                                                      std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonImpl::SendOrKeep(const char* name,
                                                  ferrox::Ref<VornonMessage> operation,
                                                  PendingRequest& pending, OnResponse deleg,
                                                  std::optional<float> timeoutInSeconds) {
    if (ClientTakesRequests()) {
        VornonInternal::SendByRules(*operation, std::move(deleg), timeoutInSeconds);
        return operation;
    }
    Log(std::string("[VornonImpl] We need to connect in order to call ") + name + "...");
    pending = PendingRequest{operation, std::move(deleg), timeoutInSeconds};
    return operation;
}

void VornonImpl::OnConnectedForPending(const char* name, PendingRequest& pending, bool success) {
    // The facade keeps the operation and the caller's callback only until the connection is
    // decided; from then on the operation (and whoever the caller gave it to) owns them.
    PendingRequest kept = std::exchange(pending, PendingRequest{});
    if (!kept.message)
        return;
    if (success) {
        Log(std::string("[VornonImpl] Connected - now we can call ") + name);
        VornonInternal::SendByRules(*kept.message, std::move(kept.deleg), kept.timeout);
        return;
    }
    Log(std::string("[VornonImpl] Failed to connect to Edge for ") + name,
        LogLevel::LOG_LEVEL_WARN);
    // Nothing was sent: the operation completes with the facade's last login error.
    kept.message->Fail(loginError(), loginErrorDescription(), ErrorAction::DISCARD);
    if (kept.deleg)
        kept.deleg(*kept.message);
}

ferrox::Ref<VornonMessage> VornonImpl::ForgotEmailPassword(ferrox::StringRef email,
                                                           ferrox::StringRef gameId,
                                                           OnResponse deleg,
                                                           std::optional<float> timeoutInSeconds) {
    return ForgotEmailPassword(std::move(email), std::move(gameId), ferrox::StringRef(),
                               std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonImpl::ForgotEmailPassword(ferrox::StringRef email,
                                                           ferrox::StringRef gameId,
                                                           ferrox::StringRef languageCode,
                                                           OnResponse deleg,
                                                           std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation = VornonAccountRequests::MakeForgotEmailPassword(
        std::move(email), std::move(gameId), std::move(languageCode));
    const bool connected = ClientTakesRequests();
    operation = SendOrKeep("ForgotEmailPassword", std::move(operation), m_ForgotEmailPassword,
                           std::move(deleg), timeoutInSeconds);
    if (!connected)
        ConnectForForgotEmailPassword(
            OnConnectedDelegate::Create<&VornonImpl::OnConnectedForForgotEmailPassword>(
                ferrox::Ref<VornonImpl>(this)));
    return operation;
}

ferrox::Ref<VornonMessage>
VornonImpl::UpdateEmailPassword(ferrox::StringRef email, ferrox::StringRef oldPassword,
                                ferrox::StringRef newPassword, ferrox::StringRef gameId,
                                OnResponse deleg, std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation = VornonAccountRequests::MakeUpdateEmailPassword(
        std::move(email), std::move(oldPassword), std::move(newPassword), std::move(gameId));
    const bool connected = ClientTakesRequests();
    operation = SendOrKeep("UpdateEmailPassword", std::move(operation), m_UpdateEmailPassword,
                           std::move(deleg), timeoutInSeconds);
    if (!connected)
        ConnectForUpdateEmailPassword(
            OnConnectedDelegate::Create<&VornonImpl::OnConnectedForUpdateEmailPassword>(
                ferrox::Ref<VornonImpl>(this)));
    return operation;
}

void VornonImpl::OnConnectedForForgotEmailPassword(bool success) {
    VornonClient::Instance()->OnConnectedForForgotEmailPassword = {};
    OnConnectedForPending("ForgotEmailPassword", m_ForgotEmailPassword, success);
}

void VornonImpl::OnConnectedForUpdateEmailPassword(bool success) {
    VornonClient::Instance()->OnConnectedForUpdateEmailPassword = {};
    OnConnectedForPending("UpdateEmailPassword", m_UpdateEmailPassword, success);
}

void VornonImpl::ConnectForForgotEmailPassword(ferrox::Ref<OnConnectedDelegate> handler) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (ClientTakesRequests()) {
        LogAlreadyConnected();
        handler->Invoke(true);
        return;
    }
    client->OnConnectedForForgotEmailPassword = std::move(handler);
    if (!ConnectionUnderWay())
        client->Connect();
}

void VornonImpl::ConnectForUpdateEmailPassword(ferrox::Ref<OnConnectedDelegate> handler) {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (ClientTakesRequests()) {
        LogAlreadyConnected();
        handler->Invoke(true);
        return;
    }
    client->OnConnectedForUpdateEmailPassword = std::move(handler);
    if (!ConnectionUnderWay())
        client->Connect();
}

FERROX_DESCRIBE(Vornon) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(VornonImpl) {
    (void)builder;
}

void RegisterFacadeClasses(ferrox::Image& image) {
    RegisterVornonMessageClass(image);
    RegisterCGSClasses(image);
    ferrox::RegisterClass<AuthenticatePlayerFlow>(image, "vorn.Vornon");
    ferrox::RegisterClass<LoginEmailFlow>(image, "vorn.Vornon");
    ferrox::RegisterClass<LoginFacebookFlow>(image, "vorn.Vornon");
    ferrox::RegisterClass<Vornon>(image, "vorn.Vornon");
    ferrox::RegisterClass<VornonImpl>(image, "vorn.Vornon");
    const ferrox::Class& login = ferrox::RegisterEnum<LoginType>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(&login,
                                     {{"DEVICE", 0}, {"FACEBOOK", 1}, {"EMAIL", 2}, {"NONE", 3}});
    const ferrox::Class& state = ferrox::RegisterEnum<AuthenticationState>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(
        &state, {{"AUTHENTICATING", 0}, {"ALREADY_AUTHENTICATED", 1}, {"ERROR", 2}});
}

} // namespace Vorn::Vornon
