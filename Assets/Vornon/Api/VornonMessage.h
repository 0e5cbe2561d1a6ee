// The request operation every backend request goes through: it gives the request a fresh
// passthrough (a GUID), checks its required fields, sets a time-out, registers for the answer
// with the backend client, sends, and completes exactly once with a response present (the
// real one, or a failure for a time-out, a cancel, a refusal or a send error). Also the login
// request methods of VornonInternal.
#pragma once

#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace Vorn::Vornon {

class VornonMessage : public System::Object {
    FERROX_CLASS(VornonMessage, System::Object)
public:
    enum class State : std::int32_t { NOT_STARTED = 0, WAITING = 1, DONE = 2, ERROR = 3 };
    using OnResponse = std::function<void(VornonMessage&)>;
    using Validator = std::function<bool(System::Object& request)>;

    static constexpr float DEFAULT_TIMEOUT = 7.5f;
    static constexpr float DEFAULT_DOCUMENT_TIMEOUT = 35.0f;

    VornonMessage() = default;
    // An operation for `request` answered by a response of `responseClass`; `validate` tests
    // the request's required fields (absent: always valid).
    static ferrox::Ref<VornonMessage> Make(ferrox::Ref<AbstractVornonMessage> request,
                                           const ferrox::Class* responseClass,
                                           Validator validate = nullptr);

    void Send();
    void Send(float seconds);
    // With a callback alone the request waits the time set by SetCallbackSendTimeout (the
    // document reads and writes wait DEFAULT_DOCUMENT_TIMEOUT), else the current `timeout`.
    void Send(OnResponse callback);
    void Send(OnResponse callback, float seconds);
    // Sends the request again under a new transaction identifier (a waiting sending is given
    // up first). The callback is released when the operation completes: a request sent again
    // after its completion is given its callback again (Send(callback)); Resend sends without
    // one. Any Send of a completed operation also takes a new identifier.
    void Resend();
    void Cancel();
    // Completes the operation with a failure the client reports itself (a request that could
    // not be sent because no connection came up).
    void Fail(ErrorType type, const std::string& description, ErrorAction action);

    AbstractVornonMessage* request() const { return m_Request.Get(); }
    // Replaces the request, whose passthrough becomes the operation's transaction. It must be
    // of the class the operation was made for (its answers are of one response class): another
    // class raises System.ArgumentException. Null is kept, and a Send then raises
    // System.NullReferenceException before anything is logged or sent.
    void set_request(ferrox::Ref<AbstractVornonMessage> value);
    // An empty response of the response class from construction on; null only while a
    // response under another passthrough was dropped and nothing has completed since.
    AbstractVornonResponseMessage* response() const { return m_Response.Get(); }
    // The response as T: null when there is none or it is not a T.
    template <class T> T* Response() const {
        return ferrox::IsInstanceOf(m_Response.Get(), ferrox::ClassOf<T>())
                   ? static_cast<T*>(m_Response.Get())
                   : nullptr;
    }
    const std::string& transaction() const { return m_Transaction; }
    State state() const { return m_State; }
    bool succeeded() const { return m_State == State::DONE; }
    bool failed() const { return m_State == State::ERROR; }
    bool complete() const { return succeeded() || failed(); }
    bool ready() const { return m_State != State::WAITING; }
    float timeout = DEFAULT_TIMEOUT;
    void SetCallbackSendTimeout(float seconds) { m_CallbackSendTimeout = seconds; }
    // "transaction=T, _state=S, request=R, response=P": the request's and response's text
    // forms (credentials left out), or null.
    ferrox::StringRef ToString();

protected:
    // Binds a new operation to its request (whose passthrough becomes the operation's
    // transaction), its response class and its validity test, and makes its empty response;
    // what Make does.
    void Bind(ferrox::Ref<AbstractVornonMessage> request, const ferrox::Class* responseClass,
              Validator validate);
    // The backend client's answer under this operation's transaction. A message that is not
    // of the response class raises System.InvalidCastException before anything is stored (the
    // client reports it); one under another passthrough is dropped with a warning. Either way
    // the operation keeps waiting.
    void OnVornonResponse(ferrox::ObjectRef message);

private:
    // Whether the request's required fields are present (the test given at construction).
    bool ValidateRequest() const;
    void CheckTimer();
    void RenewTransaction();
    void FailLocally(ErrorType type, const char* text, ErrorAction action);
    void CompleteRequest();
    void EnsureResponse();

    ferrox::Ref<AbstractVornonMessage> m_Request;
    ferrox::Ref<AbstractVornonResponseMessage> m_Response;
    const ferrox::Class* m_RequestClass = nullptr;
    const ferrox::Class* m_ResponseClass = nullptr;
    Validator m_Validate;
    OnResponse m_OnResponse;
    std::optional<float> m_CallbackSendTimeout;
    State m_State = State::NOT_STARTED;
    std::string m_Transaction;
    std::recursive_mutex m_Mutex;
};

// The operation of the custom game server's command ("cgsq", answered by "cgsp"): made from
// the payload (usually the command's serialized text) and the game server's identifier, or
// from a request; sent by the caller through any Send overload. Valid when cgsId is set (an
// empty identifier is sent).
class CustomGameServerMessageMessage final : public VornonMessage {
    FERROX_CLASS(CustomGameServerMessageMessage, VornonMessage)
public:
    CustomGameServerMessageMessage() = default;
    static ferrox::Ref<CustomGameServerMessageMessage> New(ferrox::ObjectRef payload,
                                                           ferrox::StringRef cgsId);
    static ferrox::Ref<CustomGameServerMessageMessage>
    New(ferrox::Ref<CustomGameServerMessageRequest> req);
    CustomGameServerMessageRequest* Request() const {
        return static_cast<CustomGameServerMessageRequest*>(request());
    }
    CustomGameServerMessageResponse* Response() const {
        return VornonMessage::Response<CustomGameServerMessageResponse>();
    }
};

// The login request methods: each builds its request, sends it by the four sending rules
// (callback and time-out, time-out only, callback only, neither) and returns the operation.
struct VornonInternal {
    using OnResponse = VornonMessage::OnResponse;
    static ferrox::Ref<VornonMessage>
    AuthenticatePlayer(const std::string& loginId, const std::string& password,
                       const std::string& gameId, const std::string& platform,
                       const std::string& store, OnResponse deleg,
                       std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    CreatePlayer(const std::string& loginId, const std::string& password, const std::string& gameId,
                 const std::string& platform, const std::string& store, OnResponse deleg,
                 std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    AuthenticateSession(const std::string& loginId, const std::string& sessionId,
                        const std::string& gameId, OnResponse deleg,
                        std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> ChangeNickName(const std::string& currentName,
                                                     const std::string& proposedName,
                                                     OnResponse deleg,
                                                     std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    AuthenticateEmailPlayer(const std::string& loginId, const std::string& email,
                            const std::string& password, const std::string& gameId,
                            const std::string& platform, const std::string& store, OnResponse deleg,
                            std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    RegisterEmailPlayer(const std::string& loginId, const std::string& email,
                        const std::string& password, const std::string& gameId, OnResponse deleg,
                        std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    AssociateEmailToAdditionalPlayer(const std::string& loginId, const std::string& email,
                                     const std::string& password, const std::string& gameId,
                                     const std::string& platform, const std::string& store,
                                     OnResponse deleg, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> AuthenticateFacebookPlayer(
        const std::string& loginId, const std::string& accessToken, const std::string& clientId,
        const std::string& clientSecret, const std::string& gameId, const std::string& platform,
        const std::string& store, OnResponse deleg, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    RegisterFacebookPlayer(const std::string& loginId, const std::string& accessToken,
                           const std::string& clientId, const std::string& clientSecret,
                           const std::string& gameId, OnResponse deleg,
                           std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> AssociateFacebookToAdditionalPlayer(
        const std::string& loginId, const std::string& accessToken, const std::string& clientId,
        const std::string& clientSecret, const std::string& gameId, const std::string& platform,
        const std::string& store, OnResponse deleg, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    CustomGameServerMessage(ferrox::ObjectRef payload, const std::string& cgsId, OnResponse deleg,
                            std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> GetCurrentUTCTime(OnResponse deleg,
                                                        std::optional<float> timeoutInSeconds = {});
    // The two steps of the session handshake as plain requests (the client's own handshake
    // sends its requests itself when a connection opens).
    static ferrox::Ref<VornonMessage> GetPublicKey(ferrox::StringRef clientSdkVersion,
                                                   OnResponse deleg,
                                                   std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> NewSession(ferrox::StringRef clientSdkVersion,
                                                 ferrox::StringRef s, OnResponse deleg,
                                                 std::optional<float> timeoutInSeconds = {});
    // Sends by the four rules.
    static void SendByRules(VornonMessage& operation, OnResponse deleg,
                            std::optional<float> timeoutInSeconds);
};

// The operation of a ready request of the login, registration and association, the current
// time, the public key, a new session, the nickname change or the custom game server (these
// are not service requests of the schema), or null for another class.
ferrox::Ref<VornonMessage>
MakeSessionRequestOperation(const ferrox::Ref<AbstractVornonMessage>& request);

// A new GUID in its 36-character lower-case text form.
std::string NewGuidText();

void RegisterVornonMessageClass(ferrox::Image& image);

} // namespace Vorn::Vornon
