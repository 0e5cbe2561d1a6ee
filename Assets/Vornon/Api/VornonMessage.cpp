#include "Vornon/Api/VornonMessage.h"

#include "Vornon/Client/VornonClient.h"
#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "Json/Support/Values.h"

#include <cstdio>
#include <utility>

namespace Vorn::Vornon {

namespace {

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

bool Present(const ferrox::StringRef& text) {
    return static_cast<bool>(text);
}

} // namespace

std::string NewGuidText() {
    std::uint8_t bytes[16];
    System::Security::Cryptography::RandomNumberGenerator::Fill(bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

ferrox::Ref<VornonMessage> VornonMessage::Make(ferrox::Ref<AbstractVornonMessage> request,
                                               const ferrox::Class* responseClass,
                                               Validator validate) {
    auto operation = ferrox::New<VornonMessage>();
    operation->Bind(std::move(request), responseClass, std::move(validate));
    return operation;
}

void VornonMessage::Bind(ferrox::Ref<AbstractVornonMessage> request,
                         const ferrox::Class* responseClass, Validator validate) {
    // The request's class fixes the requests the operation may take later: one is needed.
    if (!request)
        ferrox::RaiseNullReference();
    m_Transaction = NewGuidText();
    m_Request = std::move(request);
    m_Request->passthrough = S(m_Transaction);
    m_RequestClass = m_Request->GetClass();
    m_ResponseClass = responseClass;
    m_Validate = std::move(validate);
    EnsureResponse();
}

void VornonMessage::set_request(ferrox::Ref<AbstractVornonMessage> value) {
    if (value && value->GetClass() != m_RequestClass)
        ferrox::RaiseArgument("The operation sends " + std::string(m_RequestClass->name) +
                              ", not " + value->GetClass()->name);
    m_Request = std::move(value);
    if (m_Request)
        m_Request->passthrough = S(m_Transaction);
}

ferrox::Ref<CustomGameServerMessageMessage>
CustomGameServerMessageMessage::New(ferrox::ObjectRef payload, ferrox::StringRef cgsId) {
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    request->payload = std::move(payload);
    request->cgsId = std::move(cgsId);
    return New(std::move(request));
}

ferrox::Ref<CustomGameServerMessageMessage>
CustomGameServerMessageMessage::New(ferrox::Ref<CustomGameServerMessageRequest> req) {
    if (!req)
        ferrox::RaiseNullReference();
    auto operation = ferrox::New<CustomGameServerMessageMessage>();
    operation->Bind(std::move(req), ferrox::ClassOf<CustomGameServerMessageResponse>(),
                    [](System::Object& r) {
                        return Present(static_cast<CustomGameServerMessageRequest&>(r).cgsId);
                    });
    return operation;
}

void VornonMessage::EnsureResponse() {
    if (!m_Response) {
        ferrox::ObjectRef made = JsonSupport::CreateInstance(m_ResponseClass);
        m_Response = ferrox::Ref<AbstractVornonResponseMessage>(
            static_cast<AbstractVornonResponseMessage*>(made.Get()));
    }
}

void VornonMessage::FailLocally(ErrorType type, const char* text, ErrorAction action) {
    EnsureResponse();
    m_Response->SetFailure(type, text, action);
    m_State = State::ERROR;
    CompleteRequest();
}

static void LogMessageText(VornonClient& client, const char* verb, AbstractVornonMessage& message) {
    // Requests and responses carry player state, chat and mail: the info line names the class,
    // the transaction and the size of the text; the text itself (credentials masked by the
    // messages' text forms) goes to the debug level.
    ferrox::StringRef text = message.ToString();
    const std::string full = text ? text->ToUtf8() : std::string();
    const std::string passthrough = message.passthrough ? message.passthrough->ToUtf8() : "null";
    client.LogMessage(std::string(verb) + message.GetClass()->name + " (passthrough " +
                          passthrough + ", " + std::to_string(full.size()) + " characters of text)",
                      LogLevel::LOG_LEVEL_INFO);
    client.LogMessage(std::string(verb) + full, LogLevel::LOG_LEVEL_DEBUG);
}

void VornonMessage::RenewTransaction() {
    m_Transaction = NewGuidText();
    m_Request->passthrough = S(m_Transaction);
}

void VornonMessage::Send() {
    std::lock_guard guard(m_Mutex);
    if (!m_Request)
        ferrox::RaiseNullReference();
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    // A new sending of a completed request goes under a new transaction: the backend treats a
    // repeated identifier as a duplicate, which could then only time out.
    if (complete())
        RenewTransaction();
    LogMessageText(*client, "Sending ", *m_Request);
    if (!ValidateRequest()) {
        static const char* kText = "The value of a parameter in the request was not within an "
                                   "expected range, or was null where a value was needed.";
        client->LogMessage(kText, LogLevel::LOG_LEVEL_ERROR);
        FailLocally(ErrorType::INVALID_PARAMETERS, kText, ErrorAction::FIX_AND_RESEND);
        return;
    }
    ferrox::Ref<VornonMessage> self(this);
    if (timeout != 0)
        client->SetTimeout([self] { self->CheckTimer(); }, timeout, m_Transaction);
    // A waiting operation is neither registered nor sent a second time (Resend is the way to
    // send it again).
    if (m_State == State::WAITING)
        return;
    client->RegisterForMessage(
        m_Transaction, OnMessageDelegate::Bind(self, [](VornonMessage* op, ferrox::ObjectRef m) {
            op->OnVornonResponse(std::move(m));
        }));
    m_State = State::WAITING;
    if (!client->Send(m_Request.Get())) {
        static const char* kText =
            "Error attempting to send out a request (such that the request never actually sent)";
        client->LogMessage(std::string("VornonMessage: ") + kText, LogLevel::LOG_LEVEL_ERROR);
        FailLocally(ErrorType::SEND_ERROR, kText, ErrorAction::FIX_AND_RESEND);
    }
}

void VornonMessage::Send(float seconds) {
    timeout = seconds;
    Send();
}

void VornonMessage::Send(OnResponse callback) {
    m_OnResponse = std::move(callback);
    if (m_CallbackSendTimeout)
        Send(*m_CallbackSendTimeout);
    else
        Send();
}

void VornonMessage::Send(OnResponse callback, float seconds) {
    m_OnResponse = std::move(callback);
    Send(seconds);
}

bool VornonMessage::ValidateRequest() const {
    return !m_Validate || m_Validate(*m_Request);
}

void VornonMessage::CheckTimer() {
    std::lock_guard guard(m_Mutex);
    if (complete())
        return;
    FailLocally(ErrorType::TIMEOUT,
                "A response was not received for the request within the specified timeout period.",
                ErrorAction::HOLD_AND_RESEND);
}

void VornonMessage::Resend() {
    std::lock_guard guard(m_Mutex);
    // Without a request nothing is given up: the waiting sending stays as it was.
    if (!m_Request)
        ferrox::RaiseNullReference();
    if (m_State == State::WAITING) {
        // Still waiting: the earlier sending is given up (its registration and time-out go,
        // so a late answer to it is dropped) and the request goes out again under a new
        // transaction.
        VornonClient::Instance()->UnregisterFromMessage(m_Transaction);
        m_State = State::NOT_STARTED;
        RenewTransaction();
    }
    Send();
}

void VornonMessage::Cancel() {
    // Logged before the lock, whether or not anything is left to cancel.
    VornonClient::Instance()->LogMessage("Request cancelled.", LogLevel::LOG_LEVEL_INFO);
    std::lock_guard guard(m_Mutex);
    if (complete())
        return;
    FailLocally(ErrorType::CANCELLED,
                "The request was cancelled via the Cancel method prior to receiving a response.",
                ErrorAction::HOLD_AND_RESEND);
}

void VornonMessage::Fail(ErrorType type, const std::string& description, ErrorAction action) {
    std::lock_guard guard(m_Mutex);
    if (complete())
        return;
    FailLocally(type, description.c_str(), action);
}

void VornonMessage::OnVornonResponse(ferrox::ObjectRef message) {
    std::lock_guard guard(m_Mutex);
    if (complete() || !message)
        return;
    if (!ferrox::IsInstanceOf(message.Get(), m_ResponseClass))
        ferrox::RaiseInvalidCast(message->GetClass(), m_ResponseClass);
    auto* response = static_cast<AbstractVornonResponseMessage*>(message.Get());
    m_Response = ferrox::Ref<AbstractVornonResponseMessage>(response);
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    if (!response->passthrough || response->passthrough->ToUtf8() != m_Transaction) {
        client->LogMessage("Received Response - passthrough doesn't match: " +
                               response->ToString()->ToUtf8(),
                           LogLevel::LOG_LEVEL_WARN);
        m_Response = nullptr;
        return;
    }
    LogMessageText(*client, "Received ", *response);
    // Only a SUCCESS status succeeds: a status this client does not know is no success.
    m_State = response->status == VornonResponseStatus::SUCCESS ? State::DONE : State::ERROR;
    CompleteRequest();
}

void VornonMessage::CompleteRequest() {
    // The callback belongs to this round of the request: it is released before it runs, so a
    // callback that holds its owner (which usually holds this operation) leaves no cycle the
    // collector cannot see. The registration goes first, so a callback that sends the request
    // again registers afresh.
    ferrox::Ref<VornonMessage> self(this);
    OnResponse callback = std::exchange(m_OnResponse, nullptr);
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    client->UnregisterFromMessage(m_Transaction);
    client->LogMessage("VornonMessage: Completed request", LogLevel::LOG_LEVEL_DEBUG);
    if (callback)
        callback(*this);
}

void VornonInternal::SendByRules(VornonMessage& operation, OnResponse deleg,
                                 std::optional<float> timeoutInSeconds) {
    if (deleg && timeoutInSeconds)
        operation.Send(std::move(deleg), *timeoutInSeconds);
    else if (timeoutInSeconds)
        operation.Send(*timeoutInSeconds);
    else if (deleg)
        operation.Send(std::move(deleg));
    else
        operation.Send();
}

namespace {

// The fields the backend needs of a login request: the login identifier, the credential (the
// device's password, a session, an e-mail address with a password, or a Facebook token with
// the app's client identifier and secret) and the game; presence alone is tested.
template <class Request> bool LoginFieldsPresent(System::Object& r) {
    auto& q = static_cast<Request&>(r);
    if constexpr (requires { q.email; })
        return Present(q.loginId) && Present(q.email) && Present(q.password) && Present(q.gameId);
    else if constexpr (requires { q.accessToken; })
        return Present(q.loginId) && Present(q.accessToken) && Present(q.clientId) &&
               Present(q.clientSecret) && Present(q.gameId);
    else if constexpr (requires { q.sessionId; })
        return Present(q.loginId) && Present(q.sessionId) && Present(q.gameId);
    else
        return Present(q.loginId) && Present(q.password) && Present(q.gameId);
}

template <class Request, class Response>
ferrox::Ref<VornonMessage> LoginOperation(const ferrox::Ref<AbstractVornonMessage>& request) {
    return VornonMessage::Make(request, ferrox::ClassOf<Response>(), &LoginFieldsPresent<Request>);
}

// The operation of a ready login, registration or association request; null for another class.
ferrox::Ref<VornonMessage> MakeLoginOperation(const ferrox::Ref<AbstractVornonMessage>& request) {
    const ferrox::Class* cls = request->GetClass();
#define VORN_LOGIN_OPERATION(Name_)                                                                \
    if (cls == ferrox::ClassOf<Name_##Request>())                                                  \
        return LoginOperation<Name_##Request, Name_##Response>(request);
    VORN_LOGIN_OPERATION(AuthenticatePlayer)
    VORN_LOGIN_OPERATION(AuthenticateSession)
    VORN_LOGIN_OPERATION(CreatePlayer)
    VORN_LOGIN_OPERATION(AuthenticateEmailPlayer)
    VORN_LOGIN_OPERATION(RegisterEmailPlayer)
    VORN_LOGIN_OPERATION(AssociateEmailToAdditionalPlayer)
    VORN_LOGIN_OPERATION(AuthenticateFacebookPlayer)
    VORN_LOGIN_OPERATION(RegisterFacebookPlayer)
    VORN_LOGIN_OPERATION(AssociateFacebookToAdditionalPlayer)
#undef VORN_LOGIN_OPERATION
    return {};
}

// Sends a login request (its constructor has set the versions) by the four rules.
ferrox::Ref<VornonMessage> SendLogin(ferrox::Ref<AbstractVornonMessage> request,
                                     VornonInternal::OnResponse deleg,
                                     std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation = MakeLoginOperation(request);
    VornonInternal::SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

} // namespace

ferrox::Ref<VornonMessage>
VornonInternal::AuthenticatePlayer(const std::string& loginId, const std::string& password,
                                   const std::string& gameId, const std::string& platform,
                                   const std::string& store, OnResponse deleg,
                                   std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<AuthenticatePlayerRequest>(S(loginId), S(password), S(gameId),
                                                            S(platform), S(store)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonInternal::CreatePlayer(const std::string& loginId,
                                                        const std::string& password,
                                                        const std::string& gameId,
                                                        const std::string& platform,
                                                        const std::string& store, OnResponse deleg,
                                                        std::optional<float> timeoutInSeconds) {
    return SendLogin(
        ferrox::New<CreatePlayerRequest>(S(loginId), S(password), S(gameId), S(platform), S(store)),
        std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage>
VornonInternal::AuthenticateSession(const std::string& loginId, const std::string& sessionId,
                                    const std::string& gameId, OnResponse deleg,
                                    std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<AuthenticateSessionRequest>(S(loginId), S(sessionId), S(gameId)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonInternal::ChangeNickName(const std::string& currentName,
                                                          const std::string& proposedName,
                                                          OnResponse deleg,
                                                          std::optional<float> timeoutInSeconds) {
    auto request = ferrox::New<ChangeNickNameRequest>();
    request->currentName = S(currentName);
    request->proposedName = S(proposedName);
    auto operation = MakeSessionRequestOperation(request);
    SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::Ref<VornonMessage>
VornonInternal::AuthenticateEmailPlayer(const std::string& loginId, const std::string& email,
                                        const std::string& password, const std::string& gameId,
                                        const std::string& platform, const std::string& store,
                                        OnResponse deleg, std::optional<float> timeoutInSeconds) {
    // The request's constructor stores the password's hash, never the password.
    return SendLogin(ferrox::New<AuthenticateEmailPlayerRequest>(S(loginId), S(email), S(password),
                                                                 S(gameId), S(platform), S(store)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage>
VornonInternal::RegisterEmailPlayer(const std::string& loginId, const std::string& email,
                                    const std::string& password, const std::string& gameId,
                                    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return SendLogin(
        ferrox::New<RegisterEmailPlayerRequest>(S(loginId), S(email), S(password), S(gameId)),
        std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonInternal::AssociateEmailToAdditionalPlayer(
    const std::string& loginId, const std::string& email, const std::string& password,
    const std::string& gameId, const std::string& platform, const std::string& store,
    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<AssociateEmailToAdditionalPlayerRequest>(
                         S(loginId), S(email), S(password), S(gameId), S(platform), S(store)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonInternal::AuthenticateFacebookPlayer(
    const std::string& loginId, const std::string& accessToken, const std::string& clientId,
    const std::string& clientSecret, const std::string& gameId, const std::string& platform,
    const std::string& store, OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<AuthenticateFacebookPlayerRequest>(
                         S(loginId), S(accessToken), S(clientId), S(clientSecret), S(gameId),
                         S(platform), S(store)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage>
VornonInternal::RegisterFacebookPlayer(const std::string& loginId, const std::string& accessToken,
                                       const std::string& clientId, const std::string& clientSecret,
                                       const std::string& gameId, OnResponse deleg,
                                       std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<RegisterFacebookPlayerRequest>(
                         S(loginId), S(accessToken), S(clientId), S(clientSecret), S(gameId)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonInternal::AssociateFacebookToAdditionalPlayer(
    const std::string& loginId, const std::string& accessToken, const std::string& clientId,
    const std::string& clientSecret, const std::string& gameId, const std::string& platform,
    const std::string& store, OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return SendLogin(ferrox::New<AssociateFacebookToAdditionalPlayerRequest>(
                         S(loginId), S(accessToken), S(clientId), S(clientSecret), S(gameId),
                         S(platform), S(store)),
                     std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage>
MakeSessionRequestOperation(const ferrox::Ref<AbstractVornonMessage>& request) {
    const ferrox::Class* cls = request ? request->GetClass() : nullptr;
    if (!cls)
        return {};
    if (ferrox::Ref<VornonMessage> login = MakeLoginOperation(request))
        return login;
    if (cls == ferrox::ClassOf<GetCurrentUTCTimeRequest>())
        return VornonMessage::Make(request, ferrox::ClassOf<GetCurrentUTCTimeResponse>());
    if (cls == ferrox::ClassOf<GetPublicKeyRequest>())
        return VornonMessage::Make(
            request, ferrox::ClassOf<GetPublicKeyResponse>(), [](System::Object& r) {
                return Present(static_cast<GetPublicKeyRequest&>(r).clientSdkVersion);
            });
    if (cls == ferrox::ClassOf<NewSessionRequest>())
        return VornonMessage::Make(request, ferrox::ClassOf<NewSessionResponse>(),
                                   [](System::Object& r) {
                                       auto& q = static_cast<NewSessionRequest&>(r);
                                       return Present(q.clientSdkVersion) && Present(q.s);
                                   });
    if (cls == ferrox::ClassOf<ChangeNickNameRequest>())
        return VornonMessage::Make(request, ferrox::ClassOf<ChangeNickNameResponse>(),
                                   [](System::Object& r) {
                                       auto& q = static_cast<ChangeNickNameRequest&>(r);
                                       return Present(q.currentName) && Present(q.proposedName);
                                   });
    if (cls == ferrox::ClassOf<CustomGameServerMessageRequest>())
        return CustomGameServerMessageMessage::New(ferrox::Ref<CustomGameServerMessageRequest>(
            static_cast<CustomGameServerMessageRequest*>(request.Get())));
    return {};
}

ferrox::Ref<VornonMessage>
VornonInternal::GetCurrentUTCTime(OnResponse deleg, std::optional<float> timeoutInSeconds) {
    auto operation = MakeSessionRequestOperation(ferrox::New<GetCurrentUTCTimeRequest>());
    SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::Ref<VornonMessage> VornonInternal::GetPublicKey(ferrox::StringRef clientSdkVersion,
                                                        OnResponse deleg,
                                                        std::optional<float> timeoutInSeconds) {
    auto operation =
        MakeSessionRequestOperation(ferrox::New<GetPublicKeyRequest>(std::move(clientSdkVersion)));
    SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::Ref<VornonMessage> VornonInternal::NewSession(ferrox::StringRef clientSdkVersion,
                                                      ferrox::StringRef s, OnResponse deleg,
                                                      std::optional<float> timeoutInSeconds) {
    auto operation = MakeSessionRequestOperation(
        ferrox::New<NewSessionRequest>(std::move(clientSdkVersion), std::move(s)));
    SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::StringRef VornonMessage::ToString() {
    std::lock_guard guard(m_Mutex);
    static constexpr const char* kStates[] = {"NOT_STARTED", "WAITING", "DONE", "ERROR"};
    auto text = [](AbstractVornonMessage* message) {
        return message ? message->ToString()->ToUtf8() : std::string("null");
    };
    return S("transaction=" + m_Transaction + ", _state=" + kStates[static_cast<int>(m_State)] +
             ", request=" + text(m_Request.Get()) + ", response=" + text(m_Response.Get()));
}

FERROX_DESCRIBE(VornonMessage) {
    FERROX_METHOD(builder, ToString);
}
FERROX_DESCRIBE(CustomGameServerMessageMessage) {
    (void)builder;
}

ferrox::Ref<VornonMessage>
VornonInternal::CustomGameServerMessage(ferrox::ObjectRef payload, const std::string& cgsId,
                                        OnResponse deleg, std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation =
        CustomGameServerMessageMessage::New(std::move(payload), S(cgsId));
    SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

void RegisterVornonMessageClass(ferrox::Image& image) {
    ferrox::RegisterClass<VornonMessage>(image, "vorn.Vornon");
    ferrox::RegisterClass<CustomGameServerMessageMessage>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
