/*
 * Logs a player in through the shared client and leaves the player, login type and any login error
 * in the facade. A login goes out either with the stored session or with the device's credentials,
 * and an unknown player leads on to creating an account before the outcome is told. Each request's
 * answer comes back through the callback built by Answer(), which frees the kept operation and
 * then runs the handler for that step. m_AuthenticationInProgress decides who hears of a lost
 * connection: the login callback while a login is open, the disconnect callback otherwise.
 * Handlers set the states and the facade's error before they report or disconnect, since either
 * may run the caller's code at once.
 */
#include "Vornon/Facade/AuthenticatePlayerFlow.h"

#include "Vornon/Facade/GuardedCall.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Protocol/Protection.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <utility>

namespace Vorn::Vornon {

namespace {

// The state's numeric value is the index, so the names must stay in the enum's order and a new
// state needs its name at the same position.
const char* ConnectionStateText(AuthenticatePlayerFlow::ConnectionState state) {
    static const char* names[] = {"NotConnected", "Connecting", "Connected", "Disconnecting",
                                  "Error"};
    return names[static_cast<int>(state)];
}

const char* FlowStateText(AuthenticatePlayerFlow::AuthenticatePlayerFlowState state) {
    static const char* names[] = {
        "NotAuthenticated", "Authenticating", "Authenticated", "AccountNotExist",
        "AccountCreating",  "Disconnecting",  "Error"};
    return names[static_cast<int>(state)];
}

void FlowLog(const std::string& text, LogLevel level = LogLevel::LOG_LEVEL_DEBUG) {
    VornonClient::Instance()->LogMessage(text, level);
}

// A null string reads as empty text, so whoever uses the result cannot tell the two apart.
std::string FlowText(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

} // namespace

// A value outside the table gives "UNKNOWN"; a negative one does too, because the cast to an
// unsigned type turns it into a huge index.
const char* PlatformName(PlatformType platform) {
    static const char* names[] = {"IOS", "ANDROID", "MAC", "PC", "WEB", "UNKNOWN"};
    const auto index = static_cast<std::size_t>(platform);
    return index < std::size(names) ? names[index] : "UNKNOWN";
}

// The two delegates are assigned on the one shared client, so a flow made later takes these events
// over from an earlier one.
ferrox::Ref<AuthenticatePlayerFlow> AuthenticatePlayerFlow::New() {
    auto flow = ferrox::New<AuthenticatePlayerFlow>();
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    client->OnConnected = OnConnectedDelegate::Bind(
        flow, [](AuthenticatePlayerFlow* f, bool success) { f->OnConnected(success); });
    client->OnDisconnectedWithDescription = OnDisconnectedDelegateWithDescription::Bind(
        flow, [](AuthenticatePlayerFlow* f, DisconnectReason dr, ferrox::StringRef description) {
            f->OnDiscoWithDescription(dr, FlowText(description));
        });
    return flow;
}

VornonMessage::OnResponse
AuthenticatePlayerFlow::Answer(void (AuthenticatePlayerFlow::*handler)(VornonMessage&)) {
    // The flow keeps its operations; an operation refers back to the flow only weakly, so the
    // pair is no cycle (the collector does not see into the callback). A completed operation is
    // released by the flow before its handler runs: nothing of a finished request stays alive.
    ferrox::WeakRef<AuthenticatePlayerFlow> owner(this);
    return [owner, handler](VornonMessage& operation) {
        // The strong reference keeps the flow alive until the handler returns, even if the
        // caller's callback drops the last other one.
        ferrox::Ref<AuthenticatePlayerFlow> flow = owner.Lock();
        if (!flow || flow->m_Abandoning)
            return;
        flow->Release(operation);
        ((*flow).*handler)(operation);
    };
}

// Matches by identity, so a newer operation in the same slot is left alone. An operation that
// completes while it is being sent is in no slot yet, and nothing changes for it here.
void AuthenticatePlayerFlow::Release(VornonMessage& operation) {
    for (ferrox::Ref<VornonMessage>* kept :
         {&m_AuthenticatePlayerMessage, &m_AuthenticateSessionMessage, &m_CreatePlayerMessage,
          &m_ChangeNickNameMessage})
        if (kept->Get() == &operation)
            *kept = nullptr;
}

// The operation is created and sent while the arguments are evaluated, so for one that completes
// at once the handler's log lines come before `createdLine`. Such a handler may already have
// filled another slot: OnAuthorized can store the create request before the authenticate slot is
// set to null here. A null operation logs nothing and clears the slot.
void AuthenticatePlayerFlow::Keep(ferrox::Ref<VornonMessage>& slot,
                                  ferrox::Ref<VornonMessage> operation, const char* createdLine) {
    if (operation)
        FlowLog(createdLine);
    // An operation that completed while it was sent (refused by its check, or not sent) has
    // already run its handler: only one still waiting for its answer is kept.
    slot = operation && !operation->complete() ? std::move(operation) : nullptr;
}

// A nickname change is not part of a login, so its operation stays in its slot and its handler can
// still run.
void AuthenticatePlayerFlow::AbandonLoginOperations() {
    // The connection is gone, so no answer to a login request in flight can come. Such requests
    // are cancelled now (their handlers do not run: the flow reports the failure itself) rather
    // than left registered until their time-out, which would report a stale failure later.
    ferrox::Ref<VornonMessage> pending[] = {std::exchange(m_AuthenticatePlayerMessage, nullptr),
                                            std::exchange(m_AuthenticateSessionMessage, nullptr),
                                            std::exchange(m_CreatePlayerMessage, nullptr)};
    // The callbacks made by Answer() return early while this is set, so a Cancel() that calls back
    // cannot start a handler, report a second outcome or send a follow-up request.
    m_Abandoning = true;
    for (const ferrox::Ref<VornonMessage>& operation : pending)
        if (operation && !operation->complete())
            operation->Cancel();
    m_Abandoning = false;
}

// The connection state's name is appended directly, so `text` has to end with its label,
// "ConnectionState: ". Both states are read at the time of the call: a caller that wants the new
// state logged must set it first.
void AuthenticatePlayerFlow::StateLine(const std::string& text) {
    FlowLog(text + ConnectionStateText(m_connection_state) +
            "\n[AuthenticatePlayerFlow] AuthenticatePlayerFlowState: " + FlowStateText(m_state));
}

// Ends a login that the backend refused. The caller sets the states and the facade's login error
// beforehand, because the login callback may run inside this call.
void AuthenticatePlayerFlow::DisconnectAfterFailure() {
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    // Without an open connection no disconnected event follows, and the login waiting for it
    // would never hear its outcome: it is told now.
    const bool eventFollows = client->IsConnected();
    client->Disconnect();
    // The flag is tested after Disconnect(): had a disconnected event come during that call,
    // OnDiscoWithDescription would have cleared it and reported, and the login must not hear its
    // outcome twice.
    if (!eventFollows && m_AuthenticationInProgress) {
        m_AuthenticationInProgress = false;
        Report(false);
    }
}

// Calls a copy, so a callback that starts another login, and so replaces onAuthenticated, does not
// destroy the function that is running. The stored callback is not cleared afterwards.
void AuthenticatePlayerFlow::Report(bool success) {
    OnAuthenticated callback = onAuthenticated;
    if (callback)
        GuardedCall([&] { callback(success); });
}

// Turns false as soon as Disconnect() is called, before the disconnected event, because that call
// already sets m_state to NotAuthenticated.
bool AuthenticatePlayerFlow::IsAuthenticated() const {
    return m_state == AuthenticatePlayerFlowState::Authenticated &&
           (m_connection_state == ConnectionState::Connected ||
            m_connection_state == ConnectionState::Disconnecting);
}

// Shared by AuthenticateDevice and OnConnected. The credentials are read from the facade at this
// moment, so they must be set there before either runs.
void AuthenticatePlayerFlow::SendAuthenticatePlayer() {
    Vornon* facade = Vornon::Instance();
    Keep(m_AuthenticatePlayerMessage,
         VornonInternal::AuthenticatePlayer(facade->loginId, facade->password, facade->gameId,
                                            PlatformName(facade->platform), facade->store,
                                            Answer(&AuthenticatePlayerFlow::OnAuthorized)),
         "[AuthenticatePlayerFlow] AuthenticatePlayerMessage Created!");
}

// The callback, the flag and both states are set before anything is sent, because a request
// refused while it is sent runs its handler, and perhaps `onAuth`, before this method returns.
// AUTHENTICATING is returned even then: the outcome comes through the callback alone.
AuthenticationState AuthenticatePlayerFlow::AuthenticateDevice(OnAuthenticated onAuth) {
    onAuthenticated = std::move(onAuth);
    m_AuthenticationInProgress = true;
    m_connection_state = ConnectionState::Connected;
    m_state = AuthenticatePlayerFlowState::Authenticating;
    Vornon* facade = Vornon::Instance();
    // A stored session is preferred and goes out with the login id but without the password; an
    // empty one means a login with the device's credentials.
    if (facade->session.empty()) {
        StateLine("[AuthenticatePlayerFlow] Now authenticating device! ConnectionState: ");
        SendAuthenticatePlayer();
    } else {
        StateLine(
            "[AuthenticatePlayerFlow] Now authenticating device via SessionId! ConnectionState: ");
        Keep(m_AuthenticateSessionMessage,
             VornonInternal::AuthenticateSession(
                 facade->loginId, facade->session, facade->gameId,
                 Answer(&AuthenticatePlayerFlow::OnAuthorizedSession)),
             "[AuthenticatePlayerFlow] AuthenticateSessionMessage Created!");
    }
    return AuthenticationState::AUTHENTICATING;
}

// With a null `info` the facade keeps the player it had, and that player's id is what gets saved.
// Only the id goes to the preferences; the nickname lives in the facade alone.
void AuthenticatePlayerFlow::RecordPlayer(PlayerInfo* info) {
    Vornon* facade = Vornon::Instance();
    if (info) {
        facade->playerInfo->playerId = info->playerId;
        facade->playerInfo->nickName = info->nickName;
    }
    PlayerPreferences& prefs = PlayerPreferencesSlot().Get();
    prefs.SetString(Constants::PlayerIdString, FlowText(facade->playerInfo->playerId));
    prefs.Save();
}

// Ends a session login in one of three ways: success, a session that is no longer accepted, which
// leaves the connection open, or another error, which closes it.
void AuthenticatePlayerFlow::OnAuthorizedSession(VornonMessage& operation) {
    StateLine("[AuthenticatePlayerFlow] OnAuthorized() called! ConnectionState: ");
    auto* response = operation.Response<AuthenticateSessionResponse>();
    Vornon* facade = Vornon::Instance();
    if (response->status == VornonResponseStatus::SUCCESS) {
        facade->vornId = FlowText(response->vornId);
        RecordPlayer(response->playerInfo.Get());
        // The session in the answer replaces the one that was sent, and the next
        // AuthenticateDevice uses it. If the answer carries none, the text is empty and that next
        // login uses the device's credentials.
        facade->session = FlowText(response->session);
        // Any other remembered type, an empty one included, counts as DEVICE.
        facade->loginType = facade->lastLoginType == Constants::FacebookString ? LoginType::FACEBOOK
                            : facade->lastLoginType == Constants::EmailString  ? LoginType::EMAIL
                                                                               : LoginType::DEVICE;
        // Cleared before Report(true): the callback may start a new login, whose flag must not be
        // wiped afterwards. From here on a lost connection goes to the disconnect callback instead
        // of counting as a failed login.
        m_AuthenticationInProgress = false;
        m_state = AuthenticatePlayerFlowState::Authenticated;
        StateLine("[AuthenticatePlayerFlow] AuthenticateSession success! ConnectionState: ");
        Report(true);
        return;
    }
    const ErrorType type = response->errorType;
    // These four errors are taken as the end of the session: the saved copy is deleted and the
    // facade is told INVALID_SESSION whichever one came, so VORNID_DISABLED reads as
    // INVALID_SESSION there too.
    if (type == ErrorType::INVALID_SESSION || type == ErrorType::SESSION_EXPIRED ||
        type == ErrorType::AUTHENTICATION_FAILURE || type == ErrorType::VORNID_DISABLED) {
        m_state = AuthenticatePlayerFlowState::NotAuthenticated;
        StateLine("[AuthenticatePlayerFlow] Session Invalid/Expired! ConnectionState: ");
        PlayerPreferences& prefs = PlayerPreferencesSlot().Get();
        if (prefs.HasKey(Constants::SessionString))
            prefs.DeleteKey(Constants::SessionString);
        prefs.Save();
        facade->SetLoginError(ErrorType::INVALID_SESSION,
                              "The Session has either expired or is invalid.");
        Report(false);
        return;
    }
    FlowLog(
        "[AuthenticatePlayerFlow] Unexpected error response in OnAuthorizedSession! Errortype: " +
            ferrox::corlib::EnumName(type),
        LogLevel::LOG_LEVEL_ERROR);
    m_connection_state = ConnectionState::Disconnecting;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] ConnectionState: ");
    // Set before the disconnect, so that a login callback told of the failure finds the reason in
    // the facade.
    facade->SetLoginError(type, "OnAuthorizedSession error: " + FlowText(response->description));
    DisconnectAfterFailure();
}

// Handles the answer to a login by credentials. An unknown player is not a failure here but the
// way to a new account.
void AuthenticatePlayerFlow::OnAuthorized(VornonMessage& operation) {
    StateLine("[AuthenticatePlayerFlow] OnAuthorized() called! ConnectionState: ");
    auto* response = operation.Response<AuthenticatePlayerResponse>();
    Vornon* facade = Vornon::Instance();
    if (response->status == VornonResponseStatus::SUCCESS) {
        RecordPlayer(response->playerInfo.Get());
        facade->loginType = LoginType::DEVICE;
        m_AuthenticationInProgress = false;
        m_state = AuthenticatePlayerFlowState::Authenticated;
        StateLine("[AuthenticatePlayerFlow] AuthenticatePlayer success! ConnectionState: ");
        Report(true);
        return;
    }
    const ErrorType type = response->errorType;
    // The same credentials now create the player. m_AuthenticationInProgress stays set and nothing
    // is reported yet, so the caller hears one outcome for both requests: PLAYER_NOT_FOUND, then
    // CreatePlayer, then SUCCESS in OnCreated gives a single Report(true).
    if (type == ErrorType::PLAYER_NOT_FOUND || type == ErrorType::CREDENTIAL_NOT_FOUND) {
        m_state = AuthenticatePlayerFlowState::AccountCreating;
        StateLine("[AuthenticatePlayerFlow] Player/Credential not found! Creating player. "
                  "ConnectionState: ");
        Keep(m_CreatePlayerMessage,
             VornonInternal::CreatePlayer(facade->loginId, facade->password, facade->gameId,
                                          PlatformName(facade->platform), facade->store,
                                          Answer(&AuthenticatePlayerFlow::OnCreated)),
             "[AuthenticatePlayerFlow] CreatePlayerMessage Created!");
        return;
    }
    FlowLog("[AuthenticatePlayerFlow] Unexpected error response in OnAuthorized! Errortype: " +
                ferrox::corlib::EnumName(type),
            LogLevel::LOG_LEVEL_ERROR);
    m_connection_state = ConnectionState::Disconnecting;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] ConnectionState: ");
    facade->SetLoginError(type, "AuthenticatePlayer error: " + FlowText(response->description));
    DisconnectAfterFailure();
}

// The last step of a login by credentials. A created player counts as logged in without a second
// authenticate request, and every error ends the login, since there is no further step to fall
// back on.
void AuthenticatePlayerFlow::OnCreated(VornonMessage& operation) {
    StateLine("[AuthenticatePlayerFlow] OnCreated() called! ConnectionState: ");
    auto* response = operation.Response<CreatePlayerResponse>();
    Vornon* facade = Vornon::Instance();
    if (response->status == VornonResponseStatus::SUCCESS) {
        RecordPlayer(response->playerInfo.Get());
        facade->loginType = LoginType::DEVICE;
        m_AuthenticationInProgress = false;
        m_state = AuthenticatePlayerFlowState::Authenticated;
        StateLine("[AuthenticatePlayerFlow] CreatePlayerResponse success! ConnectionState: ");
        Report(true);
        return;
    }
    FlowLog("[AuthenticatePlayerFlow] Unexpected error response in OnCreated! ErrorType: " +
            ferrox::corlib::EnumName(response->errorType));
    m_connection_state = ConnectionState::Disconnecting;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] Unexpected error response in OnCreated! ConnectionState: ");
    facade->SetLoginError(response->errorType,
                          "CreatePlayer error: " + FlowText(response->description));
    DisconnectAfterFailure();
}

void AuthenticatePlayerFlow::OnConnected(bool success) {
    StateLine("[AuthenticatePlayerFlow] OnConnected() called! ConnectionState: ");
    // Only a flow that is waiting for its connection logs in here. AuthenticateDevice sets
    // Connected itself, so an event that arrives after it does not send a second login.
    if (m_connection_state != ConnectionState::Connecting)
        return;
    if (success) {
        m_connection_state = ConnectionState::Connected;
        m_state = AuthenticatePlayerFlowState::Authenticating;
        StateLine("[AuthenticatePlayerFlow] Now Authenticating! ConnectionState: ");
        SendAuthenticatePlayer();
        return;
    }
    m_connection_state = ConnectionState::Disconnecting;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] OnConnected() failed! ConnectionState: ");
    VornonClient::Instance()->Disconnect();
}

void AuthenticatePlayerFlow::OnDiscoWithDescription(DisconnectReason dr,
                                                    const std::string& description) {
    FlowLog("[AuthenticatePlayerFlow] OnDiscoWithDescription() called with reason: " +
            ferrox::corlib::EnumName(dr) + "\nDescription: " + description);
    // Both states are reset before any callback runs, so the caller's code already sees the flow
    // as disconnected and logged out.
    m_connection_state = ConnectionState::NotConnected;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] ConnectionState: ");
    AbandonLoginOperations();
    // One disconnect reaches one listener. If the connection drops while the account is being
    // created, the login callback gets false and the disconnect callback is not called; if it
    // drops after a successful login, only the disconnect callback is. No login error is set here,
    // so one recorded before DisconnectAfterFailure is still in the facade.
    if (m_AuthenticationInProgress) {
        m_AuthenticationInProgress = false;
        Report(false);
        return;
    }
    if (onDisconnectedWithDescription)
        onDisconnectedWithDescription(dr, description);
}

void AuthenticatePlayerFlow::ChangeNickName(const std::string& currentName,
                                            const std::string& proposedName,
                                            OnChangedNickName onChange,
                                            std::optional<float> seconds) {
    // Kept for OnChangeNickName, which on success puts this text in the facade rather than a name
    // from the answer. It is stored before the request is created, because a request refused at
    // once runs that handler inside this call.
    m_ProposedName = proposedName;
    onChangedNickname = std::move(onChange);
    timeout = seconds;
    StateLine("[AuthenticatePlayerFlow] ChangeNickName() started! ConnectionState: ");
    Keep(m_ChangeNickNameMessage,
         VornonInternal::ChangeNickName(currentName, proposedName,
                                        Answer(&AuthenticatePlayerFlow::OnChangeNickName), seconds),
         "[AuthenticatePlayerFlow] ChangeNickNameMessage Created!");
}

void AuthenticatePlayerFlow::OnChangeNickName(VornonMessage& operation) {
    StateLine("[AuthenticatePlayerFlow] OnChangeNickname called! ConnectionState: ");
    auto* response = operation.Response<ChangeNickNameResponse>();
    // `names` is valid only during the callback, as it points to a vector local to this handler: a
    // callback that wants the names later must copy them. The callback is copied first, so it may
    // itself call ChangeNickName and replace the stored one.
    auto report = [&](bool success, std::vector<std::string>* names) {
        OnChangedNickName callback = onChangedNickname;
        if (callback)
            GuardedCall([&] { callback(success, names); });
    };
    if (response->status == VornonResponseStatus::SUCCESS) {
        // Updated before the report, so the callback already reads the new name from the facade.
        Vornon::Instance()->playerInfo->nickName = ferrox::NewString(m_ProposedName);
        StateLine("[AuthenticatePlayerFlow] OnChangeNickname success! ConnectionState: ");
        report(true, nullptr);
        return;
    }
    if (response->errorType == ErrorType::PLAYER_ALREADY_EXISTS) {
        FlowLog("[AuthenticatePlayerFlow] ChangeNickName failed with PLAYER_ALREADY_EXISTS. We'll "
                "provide "
                "suggestedNames to developer callback.");
        // The backend's list as it came: none stays none.
        std::vector<std::string> names;
        if (response->suggestedNames)
            for (const ferrox::StringRef& name : *response->suggestedNames)
                names.push_back(FlowText(name));
        // The callback can tell no list from an empty one: a null list gives a null pointer, a
        // list without entries a pointer to an empty vector.
        report(false, response->suggestedNames ? &names : nullptr);
        return;
    }
    // Any other failure is logged and reported without names. The login and the connection stay as
    // they are, unlike after a failed login request.
    FlowLog("[AuthenticatePlayerFlow] ChangeNickName failed!");
    FlowLog("Error Type: " + ferrox::corlib::EnumName(response->errorType) +
                "\nDescription: " + FlowText(response->description) +
                "\nAction: " + ferrox::corlib::EnumName(response->action),
            LogLevel::LOG_LEVEL_WARN);
    report(false, nullptr);
}

// `onDisco` runs later, from OnDiscoWithDescription. If a login is still in progress when that
// event comes, the login callback gets false and `onDisco` is not called for it.
void AuthenticatePlayerFlow::Disconnect(OnDisconnectedWithDescription onDisco) {
    onDisconnectedWithDescription = std::move(onDisco);
    m_connection_state = ConnectionState::Disconnecting;
    m_state = AuthenticatePlayerFlowState::NotAuthenticated;
    StateLine("[AuthenticatePlayerFlow] Disconnect() called! ConnectionState: ");
    VornonClient::Instance()->Disconnect();
}

FERROX_DESCRIBE(AuthenticatePlayerFlow) {
    (void)builder;
}

} // namespace Vorn::Vornon
