// A protocol peer on 127.0.0.1 for the client's tests. It shares no code with the client's
// codec: BSON through libbson, AES, RSA, SHA-256 and Base64 through OpenSSL's EVP directly,
// LZ4 through liblz4. It runs the handshake with a real RSA key, reads and writes frames of
// both versions, answers by type code and can misbehave on request.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::VornonTests {

using Bytes = std::vector<std::uint8_t>;

std::int32_t PackCode(const char* code);

// A received message: type code and the decoded document's top-level string members.
struct PeerMessage {
    std::string code;
    int version = 1;
    std::map<std::string, std::string> strings;
    std::size_t bsonSize = 0;
};

class EdgePeer {
public:
    enum class Fault {
        None,
        IgnoreHeartbeat,   // never answers "timr"
        EmptyPublicKey,    // "pubr" with an empty key
        GarbageAfterLogin, // answers "aprq" with bytes that are no frame
        BadSignature,      // answers "aprq" with a v2 frame whose signature is wrong
        TruncatedAndClose, // answers "aprq" with half a frame, then closes
        HugeLength,        // answers "aprq" with a 1 GiB length prefix
        SlowLogin,         // answers "aprq" byte by byte
        UnknownPlayer,     // answers "aprq" with CREDENTIAL_NOT_FOUND (then "cprq" succeeds)
        RefuseSession,     // answers "aspq" with AUTHENTICATION_FAILURE
        RefuseRegister,    // answers "repq" with EMAIL_ALREADY_REGISTERED
        // as RefuseRegister, and after that refusal every login ("aprq", "aspq") with
        // AUTHENTICATION_FAILURE
        RefuseRegisterAndRelogin,
    };

    explicit EdgePeer(bool ipv6 = false);
    ~EdgePeer();
    EdgePeer(const EdgePeer&) = delete;
    EdgePeer& operator=(const EdgePeer&) = delete;

    std::uint16_t Port() const { return m_Port; }
    void SetFault(Fault fault) { m_Fault.store(fault); }
    void SetProtection(bool encryption, bool compression) {
        m_AllowEncryption = encryption;
        m_AllowCompression = compression;
    }
    // Messages received so far (all connections).
    std::vector<PeerMessage> Received();
    // The messages received after the first `first` (all connections): a poller that keeps its
    // count copies only what is new, not the whole history with every heartbeat.
    std::vector<PeerMessage> ReceivedSince(std::size_t first);
    int Connections() const { return m_Connections.load(); }
    int ClosedByClient() const { return m_ClosedByClient.load(); }
    Bytes SessionKey();
    // Closes the current connection from the server's side.
    void DropConnection();
    // An answer to requests of a code the peer has no rule of its own for: the answer's code
    // and extra keys (a BSON document, may be empty) after passthrough and status, then the
    // notifications pushed after it (code and keys).
    struct CannedAnswer {
        std::string code;
        Bytes extra;
        std::vector<std::pair<std::string, Bytes>> pushes;
    };
    void SetAnswer(const std::string& requestCode, CannedAnswer answer);
    // A custom-game-server request ("cgsq") is echoed unless a canned answer is set for it.
    // An answer used once, before the standing one of SetAnswer (several queue up in order).
    void PushAnswerOnce(const std::string& requestCode, CannedAnswer answer);
    // A failure answer (status "FAILURE" with the error type's name and the description, then
    // the keys of `extra`, a BSON document, may be empty), used once before the standing answer.
    void PushFailureOnce(const std::string& requestCode, const std::string& responseCode,
                         const std::string& errorType, const std::string& description,
                         Bytes extra = {});
    // A game server behind the peer: it answers a custom-game-server request ("cgsq") before
    // the canned answers and the echo. It runs on the peer's thread with the id of the player
    // the peer last logged in and the request's payload text, and returns the reply's payload
    // text ("cgsp", SUCCESS), or nothing to leave the request to the canned answers and echo.
    using GameServer = std::function<std::optional<std::string>(const std::string& playerId,
                                                                const std::string& payload)>;
    void SetGameServer(GameServer server);
    // The player id of the peer's last login answer ("" before any).
    std::string LoggedInPlayer();
    // A backend service behind the peer (a group store, say): it answers the requests the
    // peer has no rule of its own for, before the canned answers. It runs on the peer's thread
    // with the id of the player the peer last logged in, the request's type code and its BSON
    // document, and returns the answer, or nothing to leave the request to the canned answers.
    struct ServiceAnswer {
        std::string code;        // the response's type code
        Bytes members;           // a BSON document: the members after passthrough and status
        std::string errorType;   // empty: a success; else the error type's name (a failure)
        std::string description; // the failure's description
    };
    using Service = std::function<std::optional<ServiceAnswer>(
        const std::string& playerId, const std::string& code, const Bytes& request)>;
    void SetService(Service service);

private:
    bool HasCannedAnswer(const std::string& requestCode);
    std::optional<std::string> AskGameServer(const std::string& payload);
    void LoggedIn(const char* playerId);
    void AcceptLoop();
    void Serve(int fd);
    bool ReadFrame(int fd, int& version, Bytes& body);
    void Handle(int fd, int& version, const Bytes& body);
    void Reply(int fd, int version, const char* code, const std::function<void(void*)>& fill);
    Bytes MakeFrameV2(const char* code, const Bytes& bson, bool badSignature);

    int m_Listen = -1;
    std::uint16_t m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<Fault> m_Fault{Fault::None};
    std::atomic<bool> m_RefuseLogins{false};
    bool m_AllowEncryption = true;
    bool m_AllowCompression = true;
    std::atomic<int> m_Connections{0};
    std::atomic<int> m_ClosedByClient{0};
    std::atomic<int> m_Current{-1};
    std::mutex m_Lock;
    std::vector<PeerMessage> m_Received;
    std::map<std::string, CannedAnswer> m_Answers;
    struct OnceAnswer {
        CannedAnswer answer;
        std::string errorType; // empty: a success
        std::string description;
    };
    std::map<std::string, std::vector<OnceAnswer>> m_OnceAnswers;
    Bytes m_SessionKey;
    GameServer m_GameServer;
    Service m_Service;
    std::string m_LoggedInPlayer;
    void* m_Key = nullptr; // EVP_PKEY
    std::string m_PublicKeyBase64;
};

// A one-shot HTTP server on 127.0.0.1 that answers every request with a fixed body and
// records the request text.
class HttpPeer {
public:
    explicit HttpPeer(std::string body);
    ~HttpPeer();
    std::uint16_t Port() const { return m_Port; }
    std::string LastRequest();

private:
    int m_Listen = -1;
    std::uint16_t m_Port = 0;
    std::string m_Body;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Lock;
    std::string m_Request;
};

} // namespace Vorn::VornonTests
