// The backend client: owns the edge connection, runs the session handshake, delivers received
// messages on the main thread (to subscribers by exact class and to the callback registered
// under a response's passthrough), watches time-outs and the heartbeat, and carries the
// settings the transport reads. Nothing runs by itself: Think runs once per frame.
#pragma once

#include "Vornon/Client/EdgeConnection.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Protocol/VornonLog.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Vorn::Vornon {

enum class ClientState : std::int32_t {
    Connecting = 0,
    Connected = 1,
    AuthenticationFailed = 2,
    Authorized = 3,
    Disconnecting = 4,
    Disconnected = 5
};
FERROX_ENUM(ClientState);

enum class AuthType : std::int32_t {
    AuthenticatePlayer = 0,
    CreatePlayer = 1,
    AuthenticateFacebookPlayer = 2,
    AuthenticateEmailPlayer = 3,
    RegisterFacebookPlayer = 4,
    RegisterEmailPlayer = 5,
    AuthenticateSession = 6
};
FERROX_ENUM(AuthType);

using OnMessageDelegate = System::Action<ferrox::ObjectRef>;
using OnConnectedDelegate = System::Action<bool>;
using OnDisconnectedDelegateWithDescription = System::Action<DisconnectReason, ferrox::StringRef>;
using OnExceptionDelegate = System::Action<ferrox::Ref<System::Exception>, ferrox::StringRef>;
using OnLogMessageDelegate = System::Action<ferrox::StringRef, std::int32_t, std::int32_t>;
using OnUtcHeartbeatDelegate = System::Action<System::DateTime>;
using TimeoutCallback = std::function<void()>;
using ConditionalCallback = std::function<bool()>;

// The facade's login facts that the transport reads and writes (the facade keeps them here, so
// the client and the connection need no link to the facade).
struct SessionFacts {
    ErrorType loginError = ErrorType::NO_ERROR;
    std::string loginErrorDescription;
    std::string playerId;
    bool encryption = true;  // the facade's `encryption` setting
    bool compression = true; // the facade's `compression` setting
};

class VornonClient final : public System::Object, public EdgeConnectionOwner {
    FERROX_CLASS(VornonClient, System::Object)
public:
    static constexpr std::int32_t LOGID_SDK = 0;

    VornonClient() = default;
    ~VornonClient() override;

    // The single client, made on first use (from any thread). Its log line sink is installed.
    static ferrox::Ref<VornonClient> Instance();
    // The single client if it was made (null otherwise); makes none.
    static ferrox::Ref<VornonClient> ExistingInstance();
    // Shuts the single client down if it was made, and lets it go. The first Instance registers
    // it as an exit handler, so a process that exits while connected has no thread of the
    // client still decoding frames while the process's statics are destroyed.
    static void ShutdownInstance();
    // Routes the library's log lines (transport, codec) to this client's LogMessage.
    void InstallAsLogSink();

    void Think();
    void Update();
    void LateUpdate();
    void OnDestroy();
    // The client's own shut-down: closes the connection, joins its threads (none outlives this
    // call; from one of the connection's own threads, every other one) and stops taking log
    // lines. Nothing is raised. Shutting down twice does nothing.
    void Shutdown();
    void Connect();
    void Disconnect(DisconnectReason reason = DisconnectReason::ClientInitiated);
    bool IsConnected();
    bool Send(System::Object* message);
    ClientState state() const { return m_State; }

    void SubscribeToMessage(const ferrox::Class* cls, ferrox::Ref<OnMessageDelegate> callback);
    void UnsubscribeFromMessage(const ferrox::Class* cls, ferrox::Ref<OnMessageDelegate> callback);
    void RegisterForMessage(const std::string& passthrough,
                            ferrox::Ref<OnMessageDelegate> callback);
    void UnregisterFromMessage(const std::string& passthrough);
    void MapTypeToAssembly(const ferrox::Class* cls);
    void set_UseWebSockets(bool value) { m_UseWebSockets = value; }

    void LogMessage(std::string_view text, LogLevel level, std::int32_t logId = LOGID_SDK);
    void ExceptionDetailsToErrorLog(System::Exception* ex, std::string stackText);
    void OnNonVornonException(ferrox::Ref<System::Exception> ex, std::string frames);

    // Time-outs, heartbeat and conditional callbacks (run by Think).
    void SetTimeout(TimeoutCallback callback, float seconds, const std::string& passthrough);
    // Fires at most one expired time-out per call (the others wait for the next frames).
    void CheckTimeouts();
    // Whether a time-out is still registered under the passthrough.
    bool HasTimeout(const std::string& passthrough) const {
        return m_WaitingTimeouts.contains(passthrough);
    }
    bool SendHeartbeat();
    void ResetHeartbeatState();
    void CheckConditions();
    void AddConditionalCallback(ConditionalCallback callback, const void* identity = nullptr);

    // A headless run joins the backend's answers at each frame boundary (main thread): what the
    // frames before sent has its answers read before the next frame runs, however long the
    // backend takes, so the frame that handles an answer is fixed by the run's input. A connection
    // being made is waited for until it is made or fails (the load balancer's answer first);
    // once connected, anything sent since the last join is followed by a join request, a
    // game-server command of the text kJoinPassthrough (and its passthrough, numbered), which the
    // backend answers after everything sent before it (it answers in order), and its answer is
    // waited for (it reaches no one); during the handshake, whose two requests go one at a time and
    // change the frames' form, the one answer. The next frame then processes the events up to
    // what was waited for and no more (EdgeConnection::HoldEvents): what comes later, while it
    // runs, is the frame after's. Waits at most `limit`: false, with `awaited` naming what was not
    // answered, when it ran out.
    static constexpr const char* kJoinPassthrough = "frame-join";
    bool JoinAnswers(std::chrono::milliseconds limit, std::string& awaited);
    // Whether connections hold their events for the joins (the headless host's frames) from
    // their start, so that an answer that comes while a frame runs, the connection's own report
    // among them, waits for the next frame's join. Off: each frame processes what is there.
    static void SetFrameJoins(bool on);
    static bool FrameJoins();
    // With frame joins, the first message a frame sends once authorized is preceded by a
    // game-server command of the text kFrameClockPayload, a space and the ticks (100 ns) the
    // frames took since the connection started or the last such report (MonotonicTicks): a
    // backend whose clock the frames drive then handles the frame's requests at the frame's time.
    // Its answer reaches no one.
    static constexpr const char* kFrameClockPayload = "frame-clock";

    // Events (each a multicast delegate; raised only when set).
    ferrox::Ref<OnConnectedDelegate> OnConnected;
    ferrox::Ref<OnConnectedDelegate> OnConnectedForGetCurrentUTCTime;
    ferrox::Ref<OnConnectedDelegate> OnConnectedForForgotEmailPassword;
    ferrox::Ref<OnConnectedDelegate> OnConnectedForUpdateEmailPassword;
    ferrox::Ref<OnDisconnectedDelegateWithDescription> OnDisconnectedWithDescription;
    // The log and exception handlers are called from the connection's threads: replace them
    // only while holding HandlerLock(), which each call holds too.
    ferrox::Ref<OnExceptionDelegate> OnException;
    ferrox::Ref<OnLogMessageDelegate> OnLogMessage;
    ferrox::Ref<OnUtcHeartbeatDelegate> OnUtcHeartbeat;
    std::recursive_mutex& HandlerLock() { return m_HandlerLock; }

    // Public settings (main thread).
    std::string loadBalancerUrl;
    bool allowEncryption = true;
    bool allowCompression = true;
    std::string publicKey;
    std::string disconnectReasonDescription = "(none)";
    std::int64_t heartbeatInterval = 200'000'000; // ticks (20 s)
    std::int64_t hearbeatTimeout = 75'000'000;    // ticks (7.5 s)
    std::string heartbeatPassthrough = "heartbeat";
    SessionFacts facts;
    // Where the load-balancer lookup takes the player's identifier (the facade's player record);
    // unset: `facts.playerId`.
    std::function<std::string()> playerIdSource;

    // Host and port of the edge server, the red/black flag and the session key (read by the
    // transport's threads, hence behind a lock).
    std::string host();
    std::int32_t port();
    ByteVector sessionKey();
    void SetSessionKey(ByteVector key);

    // EdgeConnectionOwner
    std::string Host() override { return host(); }
    std::int32_t Port() override { return port(); }
    void SetEdgeAddress(std::string edgeHost, std::int32_t edgePort) override;
    bool RedBlackLoginComplete() override;
    void SetRedBlackLoginComplete(bool value) override;
    std::string LoadBalancerUrl() override;
    std::string LookupPlayerId() override;
    void SetLoginError(ErrorType type, std::string description) override;
    FrameProtection Protection() override;
    void AddConditional(std::function<bool()> check) override;

    // The current connection (tests and the facade's reset).
    ferrox::Ref<EdgeConnection> connection() const { return m_Connection; }
    // Makes the connection object of each Connect (tests give one of their own).
    std::function<ferrox::Ref<EdgeConnection>()> connectionFactory;

private:
    static bool IsJoinAnswer(System::Object* message);
    void ReportFrameClock();
    void OnEdgeConnect(bool success);
    void OnEdgeDisconnect(DisconnectReason reason);
    void OnEdgeMessage(ferrox::ObjectRef message);
    void OnEdgeConnectionException(ferrox::Ref<System::Exception> ex);
    void OnNewSessionResponse(bool upgrade);
    void FailHandshake(const char* line);
    void RaiseConnected(bool success);
    void TriggerMessageDelegates(System::Object* message);
    void Report(const ferrox::ScriptException& e);
    void Report(const std::exception& e);
    void DisableProtection();
    void HookConnection(EdgeConnection& connection);
    void DropConnection(bool close);

    struct TimeoutCallbackPair {
        TimeoutCallback timeoutCallback;
        std::int64_t time = 0;
    };
    struct Conditional {
        ConditionalCallback callback;
        const void* identity = nullptr;
    };

    ClientState m_State = ClientState::Disconnected;
    ferrox::Ref<EdgeConnection> m_Connection;
    ferrox::Ref<AbstractVornonResponseMessage> m_HeldLoginResponse;
    AuthType m_AuthTypeInProgress = AuthType::AuthenticatePlayer;
    bool m_WasAuthorized = false;
    bool m_WasAuthenticated = false;
    bool m_InitialHeartbeatSent = false;
    bool m_WaitingForHeartbeatResponse = false;
    bool m_HeartbeatRetrying = false;
    std::int64_t m_LastRecvTime = 0;
    std::int64_t m_LastHeartbeatSentTime = 0;
    bool m_UseWebSockets = false;
    // Messages sent since the last join (JoinAnswers); the handshake's requests are in flight.
    std::uint64_t m_SentSinceJoin = 0;
    std::uint64_t m_Joins = 0;
    bool m_Handshaking = false;
    bool m_ConnectReported = false;   // the connection's made-or-failed event has been handled
    std::int64_t m_ClockReported = 0; // MonotonicTicks when the frames' time was last reported

    std::mutex m_SharedLock; // host, port, red/black flag, session key, protection switches
    // Held while a log or exception handler runs or is replaced (a handler may log again).
    std::recursive_mutex m_HandlerLock;
    std::string m_Host;
    std::int32_t m_Port = -1;
    bool m_RedBlackLoginComplete = false;
    ByteVector m_SessionKey;

    std::map<const ferrox::Class*, std::vector<ferrox::Ref<OnMessageDelegate>>> m_Callbacks;
    std::map<std::string, ferrox::Ref<OnMessageDelegate>> m_PassthroughCallbacks;
    std::map<std::string, TimeoutCallbackPair> m_WaitingTimeouts;
    std::vector<Conditional> m_Conditions;
    std::map<std::string, std::string> m_TypeAssemblies;
};

void RegisterClientClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
