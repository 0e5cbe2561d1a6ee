/*
 * Drives one edge connection from the game's frame calls. Connect creates and hooks a connection;
 * each Update then copies its state into m_State and drains its event queue, and the hooked
 * handlers run from there. A connected socket is not yet reported to the game: OnEdgeConnect asks
 * for the public key, OnEdgeMessage answers with an encrypted session key, and
 * OnNewSessionResponse raises the connected events. Later messages go to subscribers by class and
 * then by passthrough. Time-outs, heartbeats and conditional callbacks are polled after Update,
 * while settings and log handlers, which other threads may use, sit behind their own locks.
 */
#include "Vornon/Client/VornonClient.h"

#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Client/RawSocketConnection.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Net/Sockets/Socket.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdlib>
#include <regex>

namespace Vorn::Vornon {

namespace {

// Guards s_Instance. s_LogClient is a separate atomic so that the log sink takes no lock here: a
// line logged while Instance() holds this mutex would otherwise block on it.
std::mutex s_InstanceMutex;
ferrox::Ref<VornonClient> s_Instance;
// A plain pointer that owns nothing. The destructor and Shutdown clear it when it still names
// their own client.
std::atomic<VornonClient*> s_LogClient{nullptr};

// Has the signature the log sink needs and forwards to whichever client is installed; with none
// installed the line is dropped.
void SinkToClient(std::string_view text, LogLevel level, std::int32_t logId) {
    if (VornonClient* client = s_LogClient.load())
        client->LogMessage(text, level, logId);
}

// A null script string becomes an empty one, so log lines and comparisons can use optional message
// fields without a check.
std::string Text(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// An event without subscribers is a null delegate, so it is tested before it is invoked.
template <class D, class... A> void Raise(const ferrox::Ref<D>& event, A&&... args) {
    if (event)
        event->Invoke(std::forward<A>(args)...);
}

} // namespace

// Clears the sink only if it still points here, so destroying an old client does not silence a
// newer one that has installed itself since.
VornonClient::~VornonClient() {
    if (s_LogClient.load() == this)
        s_LogClient.store(nullptr);
    if (m_Connection)
        m_Connection->Close();
}

// Creates the client on first use, under the lock, so that two threads asking at once get the same
// one. After ShutdownInstance the next call makes a new client, but the function-local static
// keeps the exit handler registered just once.
ferrox::Ref<VornonClient> VornonClient::Instance() {
    std::lock_guard guard(s_InstanceMutex);
    if (!s_Instance) {
        // The quit path shuts the client down before main returns (ShutdownInstance); when a
        // process exits without it, this handler does, before the statics made before it are
        // destroyed (the codec's caches, made later, are never destroyed) and before the crypto
        // library the receive thread checks frames with is cleaned up: that library registers
        // its clean-up when it first starts, so it starts before this handler is registered.
        static const bool exitHandler =
            (StartCryptoLibrary(), std::atexit(&VornonClient::ShutdownInstance) == 0);
        (void)exitHandler;
        s_Instance = ferrox::New<VornonClient>();
        s_Instance->InstallAsLogSink();
    }
    return s_Instance;
}

// Returns null instead of creating a client, for callers that must not bring one to life, for
// example while quitting.
ferrox::Ref<VornonClient> VornonClient::ExistingInstance() {
    std::lock_guard guard(s_InstanceMutex);
    return s_Instance;
}

void VornonClient::ShutdownInstance() {
    ferrox::Ref<VornonClient> client;
    {
        // The reference is taken out under the lock but shut down after it is released. Shutdown
        // waits for the connection to close and writes through other code, and anything there that
        // asks for the instance would otherwise wait on this mutex.
        std::lock_guard guard(s_InstanceMutex);
        client = std::move(s_Instance);
    }
    if (client)
        client->Shutdown();
}

// Ends the client without raising events: DropConnection detaches the handlers before closing, so
// OnEdgeDisconnect does not run and the state and login flags must be reset here by hand.
// Disconnect, by contrast, leaves the connection hooked and lets the event arrive through Update.
void VornonClient::Shutdown() {
    ResetHeartbeatState();
    DropConnection(true);
    m_State = ClientState::Disconnected;
    m_WasAuthorized = false;
    m_WasAuthenticated = false;
    if (s_LogClient.load() == this)
        s_LogClient.store(nullptr);
}

void VornonClient::InstallAsLogSink() {
    // The pointer is stored before the sink is installed, so the first line to reach SinkToClient
    // already finds a client.
    s_LogClient.store(this);
    SetVornonLogSink(&SinkToClient);
}

// ---------------------------------------------------------------------------------------------
// Shared settings

std::string VornonClient::host() {
    // Returns a copy made under the lock, as the other getters of this group do, so the caller's
    // value does not change when another thread sets a new one.
    std::lock_guard guard(m_SharedLock);
    return m_Host;
}
std::int32_t VornonClient::port() {
    std::lock_guard guard(m_SharedLock);
    return m_Port;
}
ByteVector VornonClient::sessionKey() {
    std::lock_guard guard(m_SharedLock);
    return m_SessionKey;
}
void VornonClient::SetSessionKey(ByteVector key) {
    std::lock_guard guard(m_SharedLock);
    m_SessionKey = std::move(key);
}
void VornonClient::SetEdgeAddress(std::string edgeHost, std::int32_t edgePort) {
    // Host and port are replaced in one locked step. Connect stores an empty host and port -1 here
    // to mark the address as unknown.
    std::lock_guard guard(m_SharedLock);
    m_Host = std::move(edgeHost);
    m_Port = edgePort;
}
bool VornonClient::RedBlackLoginComplete() {
    std::lock_guard guard(m_SharedLock);
    return m_RedBlackLoginComplete;
}
void VornonClient::SetRedBlackLoginComplete(bool value) {
    std::lock_guard guard(m_SharedLock);
    m_RedBlackLoginComplete = value;
}
std::string VornonClient::LoadBalancerUrl() {
    return loadBalancerUrl;
}
std::string VornonClient::LookupPlayerId() {
    // A source function, when set, takes precedence over the stored player id and is asked anew on
    // each call.
    return playerIdSource ? playerIdSource() : facts.playerId;
}
void VornonClient::SetLoginError(ErrorType type, std::string description) {
    facts.loginError = type;
    facts.loginErrorDescription = std::move(description);
}
// Takes a snapshot of the four switches and the key under one lock. DisableProtection and the
// NewSessionResponse branch change the switches under the same lock, so a snapshot cannot catch
// them half changed.
FrameProtection VornonClient::Protection() {
    std::lock_guard guard(m_SharedLock);
    FrameProtection p;
    p.allowEncryption = allowEncryption;
    p.allowCompression = allowCompression;
    p.encryption = facts.encryption;
    p.compression = facts.compression;
    p.sessionKey = m_SessionKey;
    return p;
}
void VornonClient::AddConditional(std::function<bool()> check) {
    AddConditionalCallback(std::move(check));
}

// ---------------------------------------------------------------------------------------------
// Reporting

void VornonClient::LogMessage(std::string_view text, LogLevel level, std::int32_t logId) {
    // Held while the handler runs, so log and exception handlers of different threads do not
    // overlap. The same thread takes it a second time when a handler fails, because the catch
    // blocks below end in OnNonVornonException; m_HandlerLock must therefore allow re-entry.
    std::lock_guard guard(m_HandlerLock);
    if (!OnLogMessage)
        return;
    try {
        OnLogMessage->Invoke(ferrox::NewString(text), static_cast<std::int32_t>(level), logId);
    } catch (const ferrox::ScriptException& e) {
        // A failing log handler is reported through OnException, whatever the exception's class.
        // Going through ExceptionDetailsToErrorLog would call LogMessage again and could fail the
        // same way without end.
        OnNonVornonException(ferrox::Ref<System::Exception>(e.Get()),
                             Text(e.Get()->get_StackTrace()));
    } catch (const std::exception& e) {
        // Log lines come from the transport's threads too: a fault must not end one.
        Report(e);
    }
}

// Builds one error line from the exception, the optional text of a wrapper and two stack traces:
// the one passed in by the catcher and the exception's own.
void VornonClient::ExceptionDetailsToErrorLog(System::Exception* ex, std::string stackText) {
    if (!stackText.empty()) {
        // Each pattern removes one whole line and the newlines after it, because '.' does not
        // match a newline. "at A\nat B.get_StackTrace\nat C" becomes "at A\nat C", which leaves
        // out the frames of the reporting itself. They are static because building a regex is
        // costly.
        static const std::regex lines[] = {std::regex(R"(.*get_StackTrace.*\n*)"),
                                           std::regex(R"(.*OnEdgeConnectionException.*\n*)"),
                                           std::regex(R"(.*ExceptionEvent.*\n*)")};
        for (const std::regex& line : lines)
            stackText = std::regex_replace(stackText, line, "");
    }
    std::string text;
    ferrox::Ref<System::Exception> inner(ex);
    // A VornonException may wrap the real cause. Its details go first and the wrapped exception is
    // described in its place; a wrapper with nothing inside is described itself.
    if (ex && ferrox::IsInstanceOf(ex, ferrox::ClassOf<VornonException>())) {
        auto* wrapper = static_cast<VornonException*>(ex);
        if (wrapper->details && !wrapper->details->ToUtf8().empty())
            text += wrapper->details->ToUtf8() + "\n";
        if (wrapper->get_exception())
            inner = wrapper->get_exception();
    }
    text +=
        "Exception type: " + (inner ? inner->GetClass()->FullName() : std::string("null")) + "\n";
    text += "Details: " + ferrox::ExceptionMessage(inner.Get()) + "\n";
    // Tested again because the filtering above may have removed every line; the heading is then
    // left out too.
    if (!stackText.empty())
        text += "Environment stack trace (where exception was caught): " + stackText + "\n";
    text +=
        "Exception stack trace: " + (inner ? Text(inner->get_StackTrace()) : std::string()) + "\n";
    LogMessage(text, LogLevel::LOG_LEVEL_ERROR);
}

void VornonClient::OnNonVornonException(ferrox::Ref<System::Exception> ex, std::string frames) {
    std::lock_guard guard(m_HandlerLock);
    // With no OnException handler set, the exception goes no further. It is not written to the log
    // as a substitute.
    if (OnException)
        OnException->Invoke(ex, ferrox::NewString(frames));
}

// Sorts failures into two channels: a VornonException becomes an error log line, and everything
// else goes to the OnException event for the game to handle.
void VornonClient::Report(const ferrox::ScriptException& e) {
    System::Exception* ex = e.Get();
    if (ferrox::IsInstanceOf(ex, ferrox::ClassOf<VornonException>()))
        ExceptionDetailsToErrorLog(ex, Text(ex->get_StackTrace()));
    else
        OnNonVornonException(ferrox::Ref<System::Exception>(ex), Text(ex->get_StackTrace()));
}

// A native exception has no script object or script frames, so its text is wrapped in a new
// System.Exception and the frames are passed as empty.
void VornonClient::Report(const std::exception& e) {
    OnNonVornonException(ferrox::CreateException(ferrox::ClassOf<System::Exception>(), e.what()),
                         "");
}

// ---------------------------------------------------------------------------------------------
// Connection lifecycle

void VornonClient::HookConnection(EdgeConnection& connection) {
    // The client owns the connection, so handlers holding a strong reference back would keep both
    // alive for good. With a weak one, an event that arrives after the client is gone fails to
    // lock and does nothing.
    ferrox::WeakRef<VornonClient> self(this);
    connection.SetOwner(this);
    connection.onConnectDelegate = [self](bool success) {
        if (auto client = self.Lock())
            client->OnEdgeConnect(success);
    };
    connection.onDisconnectDelegate = [self](DisconnectReason reason) {
        if (auto client = self.Lock())
            client->OnEdgeDisconnect(reason);
    };
    connection.onMessageDelegate = [self](ferrox::ObjectRef message) {
        if (auto client = self.Lock())
            client->OnEdgeMessage(std::move(message));
    };
    connection.onExceptionDelegate = [self](ferrox::Ref<System::Exception> ex) {
        if (auto client = self.Lock())
            client->OnEdgeConnectionException(std::move(ex));
    };
}

// Lets go of the current connection without hearing from it again. Doing nothing when there is
// none lets Shutdown, Connect and OnEdgeDisconnect call it in any state.
void VornonClient::DropConnection(bool close) {
    if (!m_Connection)
        return;
    // m_Connection is emptied before Close, so code that runs while Close waits sees no connection
    // rather than one that is closing.
    ferrox::Ref<EdgeConnection> old = std::move(m_Connection);
    // Detached before Close, so that events caused by closing do not reach a client that may
    // already be setting up its next connection.
    old->onConnectDelegate = nullptr;
    old->onDisconnectDelegate = nullptr;
    old->onMessageDelegate = nullptr;
    old->onExceptionDelegate = nullptr;
    if (close)
        old->Close(); // the old socket closes and its threads end before a new one starts
}

// Starts a fresh connection, replacing one that still exists. It returns before the result is
// known: success or failure arrives later through Update as a call to OnEdgeConnect.
void VornonClient::Connect() {
    try {
        m_State = ClientState::Connecting;
        m_Handshaking = false;
        m_ConnectReported = false;
        if (m_Connection) {
            LogMessage("[VornonClient] Resetting the connection object in order to reconnect",
                       LogLevel::LOG_LEVEL_DEBUG);
            // Without this reset, Update would see the old login, deliver the held login response
            // again and move the new connection straight to Authorized.
            m_WasAuthenticated = false;
            m_WasAuthorized = false;
            DropConnection(true);
        }
        if (m_UseWebSockets)
            LogMessage("[VornonClient] WebSockets are not yet implemented in the SDK - reverting "
                       "to RawSocket",
                       LogLevel::LOG_LEVEL_WARN);
        // A factory, when set, supplies the connection, so another transport can be put in place.
        // The WebSocket option above changes only the log, not this choice.
        m_Connection = connectionFactory
                           ? connectionFactory()
                           : ferrox::Ref<EdgeConnection>(ferrox::New<RawSocketConnection>());
        ResetHeartbeatState();
        // The handlers, and the holding of events where it applies, are in place before Connect
        // starts the transport, so that its first event is not missed.
        HookConnection(*m_Connection);
        if (FrameJoins())
            m_Connection->HoldEvents();
        m_ClockReported = MonotonicTicks();
        LogMessage("[VornonClient] Begin Connection Process", LogLevel::LOG_LEVEL_DEBUG);
        m_Connection->Connect();
    } catch (const ferrox::ScriptException& e) {
        // Cleared, the next Connect asks the load balancer again.
        SetEdgeAddress("", -1);
        // A socket failure is treated as a device without network: one warning and a normal
        // disconnect, with no exception report. Other script exceptions go on to Report, and the
        // connection object stays until the next Connect replaces it.
        if (ferrox::IsInstanceOf(e.Get(),
                                 ferrox::ClassOf<System::Net::Sockets::SocketException>())) {
            LogMessage("[VornonClient] Caught SocketException trying to connect - device is likely "
                       "offline",
                       LogLevel::LOG_LEVEL_WARN);
            Disconnect(DisconnectReason::ClientInitiated);
            return;
        }
        Report(e);
    }
}

// Only asks the connection to end. The object stays in m_Connection until its disconnect event
// comes through Update and OnEdgeDisconnect drops it. Heartbeat state is cleared even with no
// connection.
void VornonClient::Disconnect(DisconnectReason reason) {
    ResetHeartbeatState();
    if (!m_Connection)
        return;
    try {
        m_State = ClientState::Disconnecting;
        m_Connection->Disconnect(reason);
    } catch (const ferrox::ScriptException& e) {
        Report(e);
    }
}

void VornonClient::OnDestroy() {
    Disconnect(DisconnectReason::ClientInitiated);
}

bool VornonClient::IsConnected() {
    return m_Connection && m_Connection->IsConnected();
}

// Gives the message to the connection if the state allows it. True means that it was accepted for
// sending, not that it arrived. Outside Connected and Authorized it returns false at once, and
// nothing is kept for later.
bool VornonClient::Send(System::Object* message) {
    if (m_State != ClientState::Connected && m_State != ClientState::Authorized)
        return false;
    try {
        ReportFrameClock();
        m_Connection->Send(message);
        // Reached only when the connection's Send did not raise, so a message that failed to
        // encode is not counted.
        ++m_SentSinceJoin;
        return true;
    } catch (const ferrox::ScriptException& e) {
        Report(e);
        return false;
    }
}

void VornonClient::Think() {
    // Runs first, so an answer already in the queue is handled before the time-outs are checked. A
    // handler that unregisters its passthrough then also cancels a time-out falling due in this
    // very frame.
    Update();
    CheckConditions();
    CheckTimeouts();
}

// The polling half of Think without the queue, for a caller that runs Update separately.
void VornonClient::LateUpdate() {
    CheckConditions();
    CheckTimeouts();
}

void VornonClient::Update() {
    // Kept to log one line for the net change of this call. States passed through in between, such
    // as those set by an event handler and replaced by another, are not logged.
    const ClientState before = m_State;
    try {
        if (m_Connection) {
            switch (m_Connection->State()) {
            case ConnectionState::Connecting:
                m_State = ClientState::Connecting;
                break;
            case ConnectionState::Disconnecting:
                m_State = ClientState::Disconnecting;
                break;
            case ConnectionState::Disconnected:
                m_State = ClientState::Disconnected;
                break;
            case ConnectionState::Connected:
                // The transport knows nothing of logins, so its Connected state is split here:
                // before a successful login it maps to Connected, afterwards to Authorized.
                if (!m_WasAuthorized) {
                    m_State = ClientState::Connected;
                } else if (m_State != ClientState::Authorized) {
                    // A successful login is delivered one Update late. The call that receives the
                    // response only sets the flag and holds it; the next call runs the subscribers
                    // here and then sets Authorized; the call after that finds Authorized and
                    // skips this. Subscribers therefore still see the earlier state.
                    if (m_HeldLoginResponse)
                        TriggerMessageDelegates(m_HeldLoginResponse.Get());
                    m_State = ClientState::Authorized;
                }
                break;
            default:
                break;
            }
        }
        // Tested again, because a login subscriber called just above may have shut the client down
        // and removed the connection.
        if (m_Connection)
            m_Connection->ProcessQueue();
    } catch (const ferrox::ScriptException& e) {
        Report(e);
    } catch (const std::exception& e) {
        // A native handler of a connected or disconnected event is reported, not let out of
        // Think.
        Report(e);
    }
    if (m_State != before)
        LogMessage(std::string("[VornonClient] Edge ConnectionState changed to: ") +
                       ferrox::corlib::EnumName(m_State),
                   LogLevel::LOG_LEVEL_DEBUG);
}

// The general event goes first, then those of the separate services, all with the same result.
void VornonClient::RaiseConnected(bool success) {
    Raise(OnConnected, success);
    Raise(OnConnectedForGetCurrentUTCTime, success);
    Raise(OnConnectedForForgotEmailPassword, success);
    Raise(OnConnectedForUpdateEmailPassword, success);
}

void VornonClient::OnEdgeConnect(bool success) {
    // Recorded for both outcomes, as an answer has now arrived; Connect clears it for the next
    // attempt.
    m_ConnectReported = true;
    if (success) {
        // Must come before the Send below, which refuses messages in any state but Connected and
        // Authorized. The game is not told yet: RaiseConnected(true) waits for the end of the key
        // exchange.
        m_State = ClientState::Connected;
        m_Handshaking = true;
        auto request = ferrox::New<GetPublicKeyRequest>();
        request->clientSdkVersion = ferrox::NewString(kClientSdkVersion);
        Send(request.Get());
        return;
    }
    RaiseConnected(false);
    LogMessage("[VornonClient] Unable to connect to Edge", LogLevel::LOG_LEVEL_ERROR);
    m_State = ClientState::Disconnected;
}

void VornonClient::OnEdgeDisconnect(DisconnectReason reason) {
    ResetHeartbeatState();
    m_Handshaking = false;
    // The connection's own threads end with the disconnect; closing waits for them, so none
    // outlives the connection it served.
    DropConnection(true);
    m_WasAuthorized = false;
    m_WasAuthenticated = false;
    m_State = ClientState::Disconnected;
    // Raised last, when the connection is gone and the state is settled, so a handler can call
    // Connect directly. The description is the text OnEdgeMessage stores when a
    // DisconnectionNotification arrives.
    Raise(OnDisconnectedWithDescription, reason, ferrox::NewString(disconnectReasonDescription));
}

void VornonClient::OnEdgeConnectionException(ferrox::Ref<System::Exception> ex) {
    // No stack text is passed, since the exception came through the queue and the frames here say
    // nothing about its origin. The environment part of the log entry is then left out.
    ExceptionDetailsToErrorLog(ex.Get(), "");
}

void VornonClient::DisableProtection() {
    // All four switches change under one lock, so Protection() cannot hand the transport a mix of
    // old and new values.
    std::lock_guard guard(m_SharedLock);
    allowEncryption = false;
    facts.encryption = false;
    allowCompression = false;
    facts.compression = false;
}

void VornonClient::FailHandshake(const char* line) {
    LogMessage(line, LogLevel::LOG_LEVEL_ERROR);
    DisableProtection();
    // Without a session key the settings decide. If unprotected connections are allowed, the
    // connection counts as ready, but its protocol version is not raised. Otherwise listeners get
    // a failed connect and the connection is ended.
    if (Settings().allowUnprotectedConnection) {
        OnNewSessionResponse(false);
        return;
    }
    // No session key: the connection is not used in clear text.
    LogMessage("[VornonClient] The session has no key; closing the connection (unprotected "
               "connections are not allowed)",
               LogLevel::LOG_LEVEL_ERROR);
    // The handshake ends and the failure is raised before Disconnect, so listeners learn that the
    // connect failed before they hear of a disconnect.
    m_Handshaking = false;
    RaiseConnected(false);
    Disconnect(DisconnectReason::ClientInitiated);
}

void VornonClient::OnEdgeMessage(ferrox::ObjectRef message) {
    // A join's answer is the host's, not the game's: it moves no heartbeat and reaches no one.
    if (IsJoinAnswer(message.Get()))
        return;
    // Whatever passes the check above, even a null message, proves that the link is alive. It
    // restarts the idle time and cancels a pending heartbeat wait or retry, so a busy connection
    // sends few heartbeats.
    m_LastRecvTime = MonotonicTicks();
    m_WaitingForHeartbeatResponse = false;
    m_HeartbeatRetrying = false;
    if (!message)
        return;
    const ferrox::Class* cls = message->GetClass();
    // Pairs each login response class with its kind. Classes are compared by identity, so a class
    // derived from one of these would not match.
    static const std::pair<const ferrox::Class*, AuthType> loginResponses[] = {
        {ferrox::ClassOf<AuthenticatePlayerResponse>(), AuthType::AuthenticatePlayer},
        {ferrox::ClassOf<CreatePlayerResponse>(), AuthType::CreatePlayer},
        {ferrox::ClassOf<AuthenticateFacebookPlayerResponse>(),
         AuthType::AuthenticateFacebookPlayer},
        {ferrox::ClassOf<AuthenticateEmailPlayerResponse>(), AuthType::AuthenticateEmailPlayer},
        {ferrox::ClassOf<RegisterFacebookPlayerResponse>(), AuthType::RegisterFacebookPlayer},
        {ferrox::ClassOf<RegisterEmailPlayerResponse>(), AuthType::RegisterEmailPlayer},
        {ferrox::ClassOf<AuthenticateSessionResponse>(), AuthType::AuthenticateSession}};
    for (const auto& [loginClass, type] : loginResponses) {
        if (cls != loginClass)
            continue;
        auto* response = static_cast<AbstractVornonResponseMessage*>(message.Get());
        // The response is held by reference because the success path reads it in a later Update,
        // after this call has released the message.
        m_HeldLoginResponse = ferrox::Ref<AbstractVornonResponseMessage>(response);
        m_AuthTypeInProgress = type;
        m_WasAuthorized = m_WasAuthenticated = response->status == VornonResponseStatus::SUCCESS;
        // A refused login changes no state, so its subscribers are told at once.
        if (!m_WasAuthorized)
            TriggerMessageDelegates(response);
        return; // a success is delivered by the next Update
    }
    // The branches differ in how they end. PlayerAuthorized, SessionNotification,
    // DisconnectionNotification and ErrorResponse return and do not reach subscribers; the others
    // fall through to TriggerMessageDelegates after their own work.
    if (cls == ferrox::ClassOf<ServiceAttached>()) {
        LogMessage(
            "[VornonClient] Received ServiceAttached: " +
                ferrox::corlib::EnumName(static_cast<ServiceAttached*>(message.Get())->serviceType),
            LogLevel::LOG_LEVEL_DEBUG);
    } else if (cls == ferrox::ClassOf<PlayerAuthorized>()) {
        auto* authorized = static_cast<PlayerAuthorized*>(message.Get());
        LogMessage("[VornonClient] Received PlayerAuthorized message: \nPlayer: " +
                       Text(authorized->playerId) +
                       "\nEdgeServerAddress: " + Text(authorized->edgeServerAddress),
                   LogLevel::LOG_LEVEL_DEBUG);
        return;
    } else if (cls == ferrox::ClassOf<SessionNotification>()) {
        // The session identifier never reaches the log.
        LogMessage("[VornonClient] Received SessionNotification message",
                   LogLevel::LOG_LEVEL_DEBUG);
        return;
    } else if (cls == ferrox::ClassOf<DisconnectionNotification>()) {
        auto* notification = static_cast<DisconnectionNotification*>(message.Get());
        LogMessage("[VornonClient] Received DisconnectionNotification! Reason: " +
                       Text(notification->reason),
                   LogLevel::LOG_LEVEL_DEBUG);
        disconnectReasonDescription = Text(notification->reason);
        return;
    } else if (cls == ferrox::ClassOf<GetCurrentUTCTimeResponse>()) {
        auto* time = static_cast<GetCurrentUTCTimeResponse*>(message.Get());
        time->time = time->time.ToUniversalTime();
        // The game may ask for the server time itself and gets the same response class. The
        // passthrough tells the two apart: only the client's own heartbeat raises OnUtcHeartbeat,
        // while both go on to the subscribers.
        if (Text(time->passthrough) == heartbeatPassthrough) {
            LogMessage("[VornonClient] Received heartbeat response (UTCTimeResponse)",
                       LogLevel::LOG_LEVEL_DEBUG);
            m_WaitingForHeartbeatResponse = false;
            m_HeartbeatRetrying = false;
            Raise(OnUtcHeartbeat, time->time);
        }
    } else if (cls == ferrox::ClassOf<GetPublicKeyResponse>()) {
        auto* response = static_cast<GetPublicKeyResponse*>(message.Get());
        const std::string key = Text(response->p);
        // A success status with an empty key is treated like a failure, as there is nothing to
        // encrypt the session key with.
        if (response->status == VornonResponseStatus::SUCCESS && !key.empty()) {
            publicKey = key;
            ByteVector session = Encryption::GenerateSessionKey();
            const std::string encrypted = Encryption::EncryptRSA(publicKey, session);
            if (session.empty() || encrypted.empty()) {
                FailHandshake("[VornonClient] Failed to encrypt the session key with the server's "
                              "public key, disabling encryption/compression/protocol-upgrade");
            } else {
                // Stored only after the encryption has worked, so a failure in this step does not
                // put a new key in place. The server gets the same key in RSA-encrypted form in
                // the request below.
                SetSessionKey(std::move(session));
                auto request = ferrox::New<NewSessionRequest>();
                request->clientSdkVersion = ferrox::NewString(kClientSdkVersion);
                request->s = ferrox::NewString(encrypted);
                Send(request.Get());
            }
        } else {
            FailHandshake("[VornonClient] Failed to receive public key from server, disabling "
                          "encryption/compression/protocol-upgrade");
        }
    } else if (cls == ferrox::ClassOf<NewSessionResponse>()) {
        auto* response = static_cast<NewSessionResponse*>(message.Get());
        if (response->status != VornonResponseStatus::SUCCESS) {
            FailHandshake("[VornonClient] NewSessionResponse message returned FAILURE status, "
                          "disabling encryption/compression/protocol-upgrade");
        } else {
            response->t = response->t.ToUniversalTime();
            LogMessage("[VornonClient] Received NewSessionResponse with serverTime: " +
                           response->t.Format() +
                           ", allowEncryption: " + (response->e ? "True" : "False") +
                           ", allowCompression: " + (response->c ? "True" : "False"),
                       LogLevel::LOG_LEVEL_DEBUG);
            {
                std::lock_guard guard(m_SharedLock);
                // The server can switch a feature off but not on: the allow flags take its answer,
                // while the matching facts are only ever lowered here. With e true and c false,
                // facts.encryption keeps its value and both compression switches become false.
                allowEncryption = response->e;
                allowCompression = response->c;
                if (!response->e)
                    facts.encryption = false;
                if (!response->c)
                    facts.compression = false;
            }
            if (!response->e)
                LogMessage("[VornonClient] disabling encryption because Server told us to",
                           LogLevel::LOG_LEVEL_WARN);
            if (!response->c)
                LogMessage("[VornonClient] disabling compression because Server told us to",
                           LogLevel::LOG_LEVEL_WARN);
            // Raised before the connected events, so that handlers of those already have the
            // server's time.
            Raise(OnUtcHeartbeat, response->t);
            OnNewSessionResponse(true);
        }
    } else if (cls == ferrox::ClassOf<ErrorResponse>()) {
        LogMessage("[VornonClient] Received ErrorResponse, meaning there was a duplicate request "
                   "(which will timeout)",
                   LogLevel::LOG_LEVEL_DEBUG);
        return;
    }
    // Also reached by the handshake responses and by classes not named above, so a subscriber can
    // listen for any of them.
    TriggerMessageDelegates(message.Get());
}

void VornonClient::OnNewSessionResponse(bool upgrade) {
    m_Handshaking = false;
    // The version is raised before the events, so messages sent from a connected handler already
    // use it. The test covers a connection that has been dropped in the meantime.
    if (upgrade && m_Connection)
        m_Connection->set_protocolVersion(2);
    RaiseConnected(true);
}

// Delivers a message in two rounds: first to all subscribers of its exact class, then, for a
// response, to the one callback registered under its passthrough.
void VornonClient::TriggerMessageDelegates(System::Object* message) {
    auto it = m_Callbacks.find(message->GetClass());
    if (it != m_Callbacks.end()) {
        // Works on a copy, because a callback may subscribe or unsubscribe and so change the list
        // during the loop. A callback removed by an earlier one is still called this time.
        const std::vector<ferrox::Ref<OnMessageDelegate>> copy = it->second;
        for (const ferrox::Ref<OnMessageDelegate>& callback : copy) {
            LogMessage("[VornonClient] Triggering Notification delegate",
                       LogLevel::LOG_LEVEL_DEBUG);
            // Caught per callback, so one that fails does not keep the message from the rest or
            // from the passthrough callback.
            try {
                callback->Invoke(ferrox::ObjectRef(message));
            } catch (const ferrox::ScriptException& e) {
                Report(e);
            } catch (const std::exception& e) {
                Report(e);
            }
        }
    }
    if (!ferrox::IsInstanceOf(message, ferrox::ClassOf<AbstractVornonResponseMessage>()))
        return;
    auto* response = static_cast<AbstractVornonResponseMessage*>(message);
    // Without a passthrough the response cannot be matched to a request, so only the class
    // subscribers above have received it.
    if (!response->passthrough) {
        LogMessage("[VornonClient] Message passthrough set to null:\n" + Text(response->ToString()),
                   LogLevel::LOG_LEVEL_WARN);
        return;
    }
    auto registered = m_PassthroughCallbacks.find(response->passthrough->ToUtf8());
    if (registered == m_PassthroughCallbacks.end())
        return;
    LogMessage("[VornonClient] Triggering response message delegate", LogLevel::LOG_LEVEL_DEBUG);
    // The reference is copied because the callback commonly unregisters its own passthrough, which
    // erases the map entry while it is still running. The entry is not removed here, so it stays
    // until UnregisterFromMessage.
    ferrox::Ref<OnMessageDelegate> callback = registered->second;
    try {
        callback->Invoke(ferrox::ObjectRef(message));
    } catch (const ferrox::ScriptException& e) {
        Report(e);
    } catch (const std::exception& e) {
        Report(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Subscriptions

void VornonClient::SubscribeToMessage(const ferrox::Class* cls,
                                      ferrox::Ref<OnMessageDelegate> callback) {
    LogMessage("[VornonClient] Subscribed to Message: " + cls->name, LogLevel::LOG_LEVEL_DEBUG);
    auto& set = m_Callbacks[cls];
    // Subscribing an equal delegate twice has no effect, so a message calls it once and a single
    // unsubscribe removes it.
    for (const auto& existing : set)
        if (existing->Equals(callback.Get()))
            return;
    set.push_back(std::move(callback));
}

void VornonClient::UnsubscribeFromMessage(const ferrox::Class* cls,
                                          ferrox::Ref<OnMessageDelegate> callback) {
    LogMessage("[VornonClient] Unsubscribed from Message: " + cls->name, LogLevel::LOG_LEVEL_DEBUG);
    auto it = m_Callbacks.find(cls);
    if (it == m_Callbacks.end())
        return;
    auto& set = it->second;
    for (auto entry = set.begin(); entry != set.end(); ++entry)
        if ((*entry)->Equals(callback.Get())) {
            // Erasing invalidates the iterator, so the loop must end here; SubscribeToMessage
            // keeps equal delegates out, so there is no second one to find.
            set.erase(entry);
            return;
        }
}

void VornonClient::RegisterForMessage(const std::string& passthrough,
                                      ferrox::Ref<OnMessageDelegate> callback) {
    LogMessage("[VornonClient] Registered for Message: " + passthrough, LogLevel::LOG_LEVEL_DEBUG);
    // A later registration under the same passthrough replaces the earlier one without an error,
    // unlike SetTimeout, which keeps the first.
    m_PassthroughCallbacks.insert_or_assign(passthrough, std::move(callback));
}

void VornonClient::UnregisterFromMessage(const std::string& passthrough) {
    LogMessage("[VornonClient] Unregistered from Message with passthrough: " + passthrough,
               LogLevel::LOG_LEVEL_DEBUG);
    if (m_PassthroughCallbacks.erase(passthrough) == 0)
        LogMessage("[VornonClient] No callback registerd with that passthrough",
                   LogLevel::LOG_LEVEL_WARN);
    // Time-outs use the same passthrough as their key. Removing both together keeps an answered
    // request from timing out later.
    m_WaitingTimeouts.erase(passthrough);
}

void VornonClient::MapTypeToAssembly(const ferrox::Class* cls) {
    LogMessage("[VornonClient] Mapping type " + cls->name +
                   " with assembly qualified name: " + cls->FullName(),
               LogLevel::LOG_LEVEL_DEBUG);
    // Keyed by the short name, so two classes of the same name in different namespaces collide. A
    // repeat raises before the serializer is touched, leaving the first mapping as it was.
    if (!m_TypeAssemblies.emplace(cls->name, cls->FullName()).second)
        ferrox::RaiseArgument("An item with the same key has already been added: " + cls->name);
    // Only a registered custom game-server class may be named by received data.
    CoreLib::Serialization::RegisterCustomType(cls);
    CoreLib::Serialization::SetCustomTypeMapping(cls->name, cls->FullName());
}

// ---------------------------------------------------------------------------------------------
// Time-outs, heartbeat, conditional callbacks (monotonic clock)

void VornonClient::SetTimeout(TimeoutCallback callback, float seconds,
                              const std::string& passthrough) {
    if (!callback) {
        LogMessage("[VornonClient] SetTimeout - timeoutCallback set to null",
                   LogLevel::LOG_LEVEL_WARN);
        return;
    }
    LogMessage("[VornonClient] SetTimeout - interval: " + std::to_string(seconds),
               LogLevel::LOG_LEVEL_DEBUG);
    // Converts seconds to clock ticks, 10,000,000 to the second: 2.5 s gives 25,000,000. A delay
    // of zero or less falls due at the next check.
    const auto delay = static_cast<std::int64_t>(seconds * 10000000.0f);
    TimeoutCallbackPair pair{std::move(callback), MonotonicTicks() + delay};
    // The first time-out under a passthrough is kept. The error is raised and caught on the spot
    // so that it is reported like other script exceptions while the caller carries on.
    if (!m_WaitingTimeouts.emplace(passthrough, std::move(pair)).second) {
        try {
            ferrox::RaiseArgument("An item with the same key has already been added: " +
                                  passthrough);
        } catch (const ferrox::ScriptException& e) {
            Report(e);
        }
    }
}

// Handles at most one expired request per call, then runs the heartbeat for an authorized client.
// The clock is read once, so both parts judge by the same moment.
void VornonClient::CheckTimeouts() {
    const std::int64_t now = MonotonicTicks();
    try {
        for (auto it = m_WaitingTimeouts.begin(); it != m_WaitingTimeouts.end(); ++it) {
            if (it->second.time > now)
                continue;
            // Key and callback are copied because the callback may unregister the request and
            // erase this entry. The erase below goes by key for the same reason and does nothing
            // if the entry has gone.
            const std::string key = it->first;
            TimeoutCallback callback = it->second.timeoutCallback;
            callback(); // a throw keeps the entry for the next frame
            LogMessage(
                "[VornonClient] Request timed out, so let's skip ahead to a 'retry' heartbeat",
                LogLevel::LOG_LEVEL_DEBUG);
            // A request without an answer may mean a dead link, so a heartbeat goes out now,
            // already marked as the retry. If it is not answered either, the next check past the
            // limit disconnects without a second try.
            if (m_HeartbeatRetrying) {
                LogMessage("[VornonClient] Nevermind last log, heartbeat is already retrying so no "
                           "need",
                           LogLevel::LOG_LEVEL_DEBUG);
            } else {
                m_HeartbeatRetrying = true;
                SendHeartbeat();
            }
            m_WaitingTimeouts.erase(key);
            // The callback or the erase may have invalidated the iterator, so the loop cannot go
            // on; other expired entries wait for the next call.
            break;
        }
        if (m_State != ClientState::Authorized)
            return;
        // The first heartbeat goes out as soon as the client is authorized, without waiting for an
        // idle interval.
        if (!m_InitialHeartbeatSent) {
            m_InitialHeartbeatSent = true;
            LogMessage("[VornonClient] Sending heartbeat..", LogLevel::LOG_LEVEL_DEBUG);
            SendHeartbeat();
            return;
        }
        if (!m_WaitingForHeartbeatResponse) {
            // Sent only after silence: each message that reaches the heartbeat reset in
            // OnEdgeMessage moves m_LastRecvTime and pushes this back.
            if (now > m_LastRecvTime + heartbeatInterval) {
                LogMessage("[VornonClient] Sending heartbeat..", LogLevel::LOG_LEVEL_DEBUG);
                SendHeartbeat();
            }
            return;
        }
        // Two misses end the connection. With a limit of T and a heartbeat sent at 0, the first
        // check after T sends the retry, and the first check more than T after that disconnects. A
        // message in between clears both flags and the count starts over.
        if (now - m_LastHeartbeatSentTime > hearbeatTimeout) {
            if (m_HeartbeatRetrying) {
                m_WaitingForHeartbeatResponse = false;
                LogMessage("[VornonClient] No heartbeat response received twice in a row, assume "
                           "we're disconnected",
                           LogLevel::LOG_LEVEL_DEBUG);
                Disconnect(DisconnectReason::NetworkError);
            } else {
                LogMessage("[VornonClient] No heartbeat response received - retrying..",
                           LogLevel::LOG_LEVEL_DEBUG);
                m_HeartbeatRetrying = true;
                SendHeartbeat();
            }
        }
    } catch (const ferrox::ScriptException& e) {
        Report(e);
    } catch (const std::exception& e) {
        // A native callback's fault is reported like a script one, not let out of Think.
        Report(e);
    }
}

bool VornonClient::SendHeartbeat() {
    // Time and flag are set before Send and whatever its result, so a heartbeat that could not be
    // sent counts as unanswered and leads to the same retry and disconnect.
    m_LastHeartbeatSentTime = MonotonicTicks();
    m_WaitingForHeartbeatResponse = true;
    auto request = ferrox::New<GetCurrentUTCTimeRequest>(ferrox::NewString(heartbeatPassthrough));
    return Send(request.Get());
}

// Called around every connect and disconnect, so the next authorized connection starts with its
// immediate first heartbeat and no leftover wait.
void VornonClient::ResetHeartbeatState() {
    m_InitialHeartbeatSent = false;
    m_WaitingForHeartbeatResponse = false;
    m_HeartbeatRetrying = false;
}

void VornonClient::CheckConditions() {
    // The count is taken once and the loop runs backwards. Callbacks added meanwhile land at the
    // end and wait for the next call. Erasing moves only entries already visited: with three
    // entries, removing index 1 shifts old index 2, which has run, and the loop goes on to 0.
    const std::size_t n = m_Conditions.size();
    for (std::size_t i = n; i-- > 0;) {
        // Stays true if the callback throws, so a failing condition is reported once and removed
        // instead of failing on every frame.
        bool done = true;
        try {
            // Run from a copy, since the callback may add another condition and make the vector
            // move its elements.
            ConditionalCallback callback = m_Conditions[i].callback;
            done = callback();
        } catch (const ferrox::ScriptException& e) {
            Report(e);
        } catch (const std::exception& e) {
            Report(e);
        }
        if (done)
            m_Conditions.erase(m_Conditions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void VornonClient::AddConditionalCallback(ConditionalCallback callback, const void* identity) {
    if (!callback)
        return;
    // With an identity, a condition already waiting under the same one is kept and the new one
    // dropped. A null identity skips the test, so such callbacks can be added repeatedly.
    if (identity)
        for (const Conditional& existing : m_Conditions)
            if (existing.identity == identity)
                return;
    m_Conditions.push_back({std::move(callback), identity});
}

FERROX_DESCRIBE(VornonClient) {
    (void)builder;
}

void RegisterClientClasses(ferrox::Image& image) {
    const ferrox::Class& state = ferrox::RegisterEnum<ClientState>(image, "vorn.Vornon");
    // The numbers given to the script side must match the values of the C++ enum; a state added to
    // ClientState needs an entry here as well.
    ferrox::corlib::SetEnumConstants(&state, {{"Connecting", 0},
                                              {"Connected", 1},
                                              {"AuthenticationFailed", 2},
                                              {"Authorized", 3},
                                              {"Disconnecting", 4},
                                              {"Disconnected", 5}});
    const ferrox::Class& auth = ferrox::RegisterEnum<AuthType>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(&auth, {{"AuthenticatePlayer", 0},
                                             {"CreatePlayer", 1},
                                             {"AuthenticateFacebookPlayer", 2},
                                             {"AuthenticateEmailPlayer", 3},
                                             {"RegisterFacebookPlayer", 4},
                                             {"RegisterEmailPlayer", 5},
                                             {"AuthenticateSession", 6}});
    // Registers the transport's classes along with the client, so one call covers both.
    RegisterClientTransportClasses(image);
    ferrox::RegisterClass<VornonClient>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
