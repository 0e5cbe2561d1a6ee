/*
 * Plays the server end of a client connection for tests, on loopback ports the system picks. One
 * background thread per peer accepts a connection, cuts the byte stream into length-prefixed
 * frames, records each frame and then answers it by its four-letter code. A connection starts with
 * plain version 1 frames and moves to signed version 2 frames once a session key has been
 * exchanged. Test code steers the answers from its own thread through setters, so the shared state
 * sits behind m_Lock or in atomics. A second, much smaller peer answers HTTP requests with a fixed
 * body.
 */
#include "EdgePeer.h"

#include <arpa/inet.h>
#include <bson/bson.h>
#include <lz4.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>

namespace Vorn::VornonTests {

namespace {

std::string B64(const Bytes& bytes) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte: 32 input bytes need 4 *
    // 11 + 1 = 45. Its return value leaves the NUL out, so the resize below trims the string to
    // 44.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes UnB64(const std::string& text) {
    // Base64 text comes in groups of four characters. Empty or ragged text gives an empty result,
    // the same as text that fails to decode.
    if (text.empty() || text.size() % 4)
        return {};
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts the zero bytes that stand for '=' padding as output. A 44-character
    // SHA-256 text decodes to 33 bytes, and its single '=' brings that down to the real 32.
    std::size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// Runs AES-128 in ECB mode with the library's default block padding, so there is no IV and the
// output of an encryption is a multiple of 16 bytes. The key has to supply 16 bytes. A failed
// decryption, such as one with broken padding, comes back as an empty result.
Bytes Aes(bool encrypt, const Bytes& key, const Bytes& in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // Padding can add up to one block of 16 bytes, so 32 spare bytes cover both the update and the
    // final call.
    Bytes out(in.size() + 32);
    int n1 = 0, n2 = 0;
    bool ok = EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

Bytes Sha256(const Bytes& in) {
    Bytes out(32);
    unsigned int n = 0;
    EVP_Digest(in.data(), in.size(), out.data(), &n, EVP_sha256(), nullptr);
    return out;
}

void PutLe(Bytes& b, std::int32_t v) {
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01. The cast to unsigned keeps the
    // shift free of sign extension for negative values.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

std::int32_t GetLe(const std::uint8_t* p) {
    // The top byte is widened to unsigned before its shift, because a value of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

bool WriteAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the data, so the loop continues from what is done.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, into + done, count - done, 0);
        // Zero means the other end closed the connection. A close in the middle of the wanted
        // bytes therefore counts as failure, and the partly filled buffer must not be used.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reverses PackCode by reading the highest byte first: 0x70756271 becomes "pubq". Zero bytes are
// left out, so a code shorter than four letters comes back without NULs in front.
std::string CodeText(std::int32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xff);
        if (c)
            out += c;
    }
    return out;
}

// Opens an IPv6-only listener on the loopback address and reports its port through the parameter.
// If the address can't be bound, the result is -1 and the port is left as it was.
int Listen6(std::uint16_t& port) {
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin6_port);
    return fd;
}

// The IPv4 counterpart, which likewise binds port 0 and reads the chosen port back, so that
// several peers can run at once without agreeing on numbers.
int Listen(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits for a connection while checking the stop flag.
int AcceptOrStop(int listenFd, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p{listenFd, POLLIN, 0};
        // The 50 ms limit bounds how long a stop request can go unnoticed while no client
        // connects. A timeout or a poll error just leads back to the check of the flag.
        if (::poll(&p, 1, 50) > 0)
            return ::accept(listenFd, nullptr, nullptr);
    }
    return -1;
}

} // namespace

// Packs the letters with the first one in the highest byte, so "pubq" becomes 0x70756271. Only
// four letters fit; with a longer code the earliest letters would be shifted out.
std::int32_t PackCode(const char* code) {
    std::uint32_t v = 0;
    for (const char* c = code; *c; ++c)
        v = (v << 8) | static_cast<std::uint8_t>(*c);
    return static_cast<std::int32_t>(v);
}

// Creates a fresh RSA key for each peer and keeps its public half as Base64 of the DER form, ready
// for the pubq answer.
EdgePeer::EdgePeer(bool ipv6) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 1024);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    m_Key = key;
    unsigned char* der = nullptr;
    const int n = i2d_PUBKEY(key, &der);
    m_PublicKeyBase64 = B64(Bytes(der, der + n));
    // i2d_PUBKEY allocated this buffer itself because der was null, so it is released with the
    // OpenSSL call rather than delete or free.
    OPENSSL_free(der);
    m_Listen = ipv6 ? Listen6(m_Port) : Listen(m_Port);
    // Started last, because the loop uses the key, the encoded public key and the listener without
    // further synchronisation.
    m_Thread = std::thread([this] { AcceptLoop(); });
}

EdgePeer::~EdgePeer() {
    // The flag is set before the connection is shut down, so that Serve sees a stop rather than a
    // lost client when its wait ends. The shutdown also wakes a thread that is blocked in recv.
    // The listener and the key are released only after the join, since the thread uses both until
    // then.
    m_Stop.store(true);
    DropConnection();
    m_Thread.join();
    if (m_Listen >= 0)
        ::close(m_Listen);
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

std::vector<PeerMessage> EdgePeer::Received() {
    std::lock_guard guard(m_Lock);
    return m_Received;
}

// Returns the messages from index first onwards. A test can remember the size of the record,
// trigger something and then look at just the new entries; an index at or past the end gives an
// empty list.
std::vector<PeerMessage> EdgePeer::ReceivedSince(std::size_t first) {
    std::lock_guard guard(m_Lock);
    if (first >= m_Received.size())
        return {};
    return {m_Received.begin() + static_cast<std::ptrdiff_t>(first), m_Received.end()};
}

Bytes EdgePeer::SessionKey() {
    std::lock_guard guard(m_Lock);
    return m_SessionKey;
}

// Shuts the connection down but doesn't close it, because AcceptLoop owns the descriptor and
// closes it once Serve returns. The peer keeps listening, so a client can connect again.
void EdgePeer::DropConnection() {
    const int fd = m_Current.load();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void EdgePeer::AcceptLoop() {
    // A listener that could not be opened has the value -1, which ends the thread at once.
    while (!m_Stop.load() && m_Listen >= 0) {
        const int fd = AcceptOrStop(m_Listen, m_Stop);
        if (fd < 0)
            continue;
        ++m_Connections;
        m_Current.store(fd);
        // Serve returns only when the connection is over, so clients are handled one after another
        // and a second one waits in the listen backlog.
        Serve(fd);
        // Cleared before the close, so that a later DropConnection doesn't act on a descriptor
        // number the system may already have given to something else.
        m_Current.store(-1);
        ::close(fd);
    }
}

void EdgePeer::Serve(int fd) {
    // Belongs to the connection: a client that reconnects starts again with version 1 and has to
    // repeat the key exchange. Handle changes it through the reference.
    int version = 1;
    for (;;) {
        Bytes body;
        int frameVersion = version;
        pollfd p{fd, POLLIN, 0};
        // Waits in 50 ms steps for the first byte of a frame, so the stop flag is seen on an idle
        // connection. Once data is there, ReadFrame blocks until the frame is complete.
        while (!m_Stop.load() && ::poll(&p, 1, 50) == 0) {
        }
        if (m_Stop.load())
            return;
        if (!ReadFrame(fd, frameVersion, body)) {
            // Counts the connections that ended by a failed read and not by the peer's own stop.
            // An unacceptable length and a DropConnection call land here too.
            ++m_ClosedByClient;
            return;
        }
        Handle(fd, version, body);
    }
}

bool EdgePeer::ReadFrame(int fd, int& version, Bytes& body) {
    std::uint8_t prefix[4];
    if (!ReadAll(fd, prefix, 4))
        return false;
    const std::int32_t length = GetLe(prefix);
    // The length counts the bytes after the prefix and must lie between 1 and 16 MiB. The check
    // comes before the resize, so a nonsensical prefix can't cause a huge allocation.
    if (length < 1 || length > (16 << 20))
        return false;
    body.resize(static_cast<std::size_t>(length));
    if (!ReadAll(fd, body.data(), body.size()))
        return false;
    (void)version;
    return true;
}

// Decodes one frame into a record, stores the record, then picks the answer by code. It runs on
// the peer's thread and must not hold m_Lock while it replies, since the reply path takes that
// lock again.
void EdgePeer::Handle(int fd, int& version, const Bytes& body) {
    PeerMessage message;
    message.version = version;
    Bytes bson;
    // A frame too short for its header, or whose header is no document, is recorded and dropped
    // rather than parsed past its end.
    const auto malformed = [&] {
        message.code = "<malformed>";
        std::lock_guard guard(m_Lock);
        m_Received.push_back(message);
    };
    // Both versions have eight bytes in front of their first document, and the subtraction of 8
    // from the size further down relies on this check.
    if (body.size() < 8)
        return malformed();
    if (version == 1) {
        message.code = CodeText(GetLe(body.data()));
        // The code fills the first four bytes and the next four are skipped, so the document
        // starts at offset 8.
        bson.assign(body.begin() + 8, body.end());
    } else {
        // In version 2 the second field is the length of the header document, which starts at
        // offset 8 and is followed directly by the payload. No BSON document is shorter than 5
        // bytes: four for its length and one terminator.
        const std::int32_t h = GetLe(body.data() + 4);
        bson_t header;
        if (h < 5 || static_cast<std::size_t>(h) > body.size() - 8 ||
            !bson_init_static(&header, body.data() + 8, static_cast<std::size_t>(h)))
            return malformed();
        bson_iter_t it;
        std::string signature;
        bool encrypted = false, compressed = false;
        if (bson_iter_init_find(&it, &header, "signature"))
            signature = bson_iter_utf8(&it, nullptr);
        if (bson_iter_init_find(&it, &header, "messageType"))
            message.code = CodeText(bson_iter_int32(&it));
        if (bson_iter_init_find(&it, &header, "encrypted"))
            encrypted = bson_iter_bool(&it);
        if (bson_iter_init_find(&it, &header, "compressed"))
            compressed = bson_iter_bool(&it);
        const Bytes payload(body.begin() + 8 + h, body.end());
        // The signature: AES of "<ms>#<Base64 SHA-256 of the payload>".
        const Bytes plain = Aes(false, SessionKey(), UnB64(signature));
        const std::string text(plain.begin(), plain.end());
        const std::string expected = B64(Sha256(payload));
        // If there is no '#', find returns npos and adding 1 wraps to 0, so the whole text is
        // compared and fails to match. A mismatch is only noted in the record for the test to see;
        // the message is still handled.
        if (text.substr(text.find('#') + 1) != expected)
            message.strings["<signature>"] = "bad";
        const std::string payloadText(payload.begin(), payload.end());
        Bytes raw = payload;
        // An encrypted payload is Base64 around AES, with the compressed data inside if both flags
        // are set. One that is only compressed is Base64 around LZ4, and one with neither flag is
        // the plain BSON.
        if (encrypted)
            raw = Aes(false, SessionKey(), UnB64(payloadText));
        else if (compressed)
            raw = UnB64(payloadText);
        if (compressed) {
            // The frame doesn't carry the unpacked size, so the buffer is sized for LZ4's highest
            // ratio of about 255 to 1: 100 bytes get 25564. A failed decompression leaves an empty
            // document.
            Bytes out(raw.size() * 255 + 64);
            const int n = LZ4_decompress_safe(
                reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(out.data()),
                static_cast<int>(raw.size()), static_cast<int>(out.size()));
            out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            raw = out;
        }
        message.strings["<encrypted>"] = encrypted ? "true" : "false";
        message.strings["<compressed>"] = compressed ? "true" : "false";
        bson = raw;
    }
    message.bsonSize = bson.size();
    bson_t doc;
    // The document is a view into bson and copies nothing. Only top-level strings go into the
    // record; nested documents and other types are passed over.
    if (bson_init_static(&doc, bson.data(), bson.size())) {
        bson_iter_t it;
        if (bson_iter_init(&it, &doc))
            while (bson_iter_next(&it))
                if (BSON_ITER_HOLDS_UTF8(&it))
                    message.strings[bson_iter_key(&it)] = bson_iter_utf8(&it, nullptr);
    }
    {
        // Recorded before any answer is sent, so a test that has seen the answer will also find
        // the request in Received.
        std::lock_guard guard(m_Lock);
        m_Received.push_back(message);
    }
    const std::string passthrough =
        message.strings.count("passthrough") ? message.strings["passthrough"] : "";
    // Echoes the request's passthrough string, if it had one, and reports success. Branches that
    // may report FAILURE append the passthrough themselves, as this would put a second status into
    // the document.
    auto fillPassthrough = [&](bson_t* d) {
        if (!passthrough.empty())
            BSON_APPEND_UTF8(d, "passthrough", passthrough.c_str());
        BSON_APPEND_UTF8(d, "status", "SUCCESS");
    };
    // Read once, so a test that changes the fault meanwhile can't make one message follow two
    // different faults.
    const Fault fault = m_Fault.load();
    if (message.code == "pubq") {
        Reply(fd, 1, "pubr", [&](void* d) {
            BSON_APPEND_UTF8(static_cast<bson_t*>(d), "status", "SUCCESS");
            BSON_APPEND_UTF8(static_cast<bson_t*>(d), "p",
                             fault == Fault::EmptyPublicKey ? "" : m_PublicKeyBase64.c_str());
        });
    } else if (message.code == "gnsq") {
        // Raw RSA with the private key: the last 16 bytes are the session key.
        const Bytes cipher = UnB64(message.strings["s"]);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_Key), nullptr);
        EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING);
        // Without padding the plaintext is as long as the 1024-bit modulus, 128 bytes, so the key
        // is taken from bytes 112 to 127.
        Bytes plain(cipher.size());
        std::size_t n = plain.size();
        EVP_PKEY_decrypt(ctx, plain.data(), &n, cipher.data(), cipher.size());
        EVP_PKEY_CTX_free(ctx);
        {
            std::lock_guard guard(m_Lock);
            m_SessionKey.assign(plain.end() - 16, plain.end());
        }
        Reply(fd, 1, "gnsp", [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            BSON_APPEND_UTF8(doc2, "status", "SUCCESS");
            BSON_APPEND_DATE_TIME(doc2, "t", 1700000000000);
            BSON_APPEND_BOOL(doc2, "e", m_AllowEncryption);
            BSON_APPEND_BOOL(doc2, "c", m_AllowCompression);
        });
        // Switched only after the reply: gnsp itself still goes out as version 1, and every later
        // frame in either direction on this connection uses version 2.
        version = 2;
    } else if (message.code == "timr") {
        if (fault == Fault::IgnoreHeartbeat)
            return;
        Reply(fd, version, "timp", [&](void* d) {
            fillPassthrough(static_cast<bson_t*>(d));
            BSON_APPEND_DATE_TIME(static_cast<bson_t*>(d), "time", 1700000001000);
        });
    } else if (message.code == "cgsq" && message.strings.count("payload") != 0 && [&] {
                   // This lambda is part of the condition and sends the reply as a side effect.
                   // When no game server is set or it gives no answer, it returns false and the
                   // same request falls through to the echo or the canned answer. A game server
                   // therefore takes precedence over a canned answer for cgsq.
                   std::optional<std::string> answer = AskGameServer(message.strings["payload"]);
                   if (!answer)
                       return false;
                   Reply(fd, version, "cgsp", [&](void* d) {
                       fillPassthrough(static_cast<bson_t*>(d));
                       BSON_APPEND_UTF8(static_cast<bson_t*>(d), "payload", answer->c_str());
                   });
                   return true;
               }()) {
        // Answered by the game server behind the peer.
    } else if (message.code == "cgsq" && !HasCannedAnswer(message.code)) {
        // Echo the payload in the answer, then push it once more as a notification. The
        // payload is whatever the game server's command carried (usually its text, sometimes
        // a document); it comes back with its own BSON type.
        bson_t request;
        bson_init_static(&request, bson.data(), bson.size());
        bson_iter_t payload;
        // A null payload is treated like a missing one and is left out of both frames.
        const bool hasPayload =
            bson_iter_init_find(&payload, &request, "payload") && !BSON_ITER_HOLDS_NULL(&payload);
        // The order matters to the client: first the answer to its request, with the passthrough,
        // then the notification, which carries none because it belongs to no request.
        for (const char* answer : {"cgsp", "cgnc"}) {
            Reply(fd, version, answer, [&](void* d) {
                auto* doc2 = static_cast<bson_t*>(d);
                if (std::strcmp(answer, "cgsp") == 0)
                    fillPassthrough(doc2);
                else
                    BSON_APPEND_UTF8(doc2, "status", "SUCCESS");
                if (hasPayload)
                    bson_append_iter(doc2, "payload", -1, &payload);
            });
        }
    } else if (message.code == "aspq" && !HasCannedAnswer(message.code)) {
        Reply(fd, version, "aspp", [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            if (!passthrough.empty())
                BSON_APPEND_UTF8(doc2, "passthrough", passthrough.c_str());
            // Refusal has two sources: the fault currently set, and the flag that a refused
            // registration can leave behind.
            if (fault == Fault::RefuseSession || m_RefuseLogins.load()) {
                BSON_APPEND_UTF8(doc2, "status", "FAILURE");
                BSON_APPEND_UTF8(doc2, "errorType", "AUTHENTICATION_FAILURE");
                BSON_APPEND_UTF8(doc2, "action", "DISCARD");
                return;
            }
            BSON_APPEND_UTF8(doc2, "status", "SUCCESS");
            BSON_APPEND_UTF8(doc2, "vornId", "vorn-1");
            BSON_APPEND_UTF8(doc2, "session", "session-2");
            bson_t child;
            BSON_APPEND_DOCUMENT_BEGIN(doc2, "playerInfo", &child);
            BSON_APPEND_UTF8(&child, "playerId", "player-7");
            // Noted while the reply is still being built, so LoggedInPlayer is already right when
            // the client receives the answer.
            LoggedIn("player-7");
            BSON_APPEND_UTF8(&child, "nickName", "Agent Seven");
            bson_append_document_end(doc2, &child);
        });
    } else if ((message.code == "aepq" || message.code == "repq" || message.code == "aapq" ||
                message.code == "afpq" || message.code == "rfpq" || message.code == "abpq") &&
               !HasCannedAnswer(message.code)) {
        std::string answer = message.code;
        answer[3] = 'p'; // the response code of each account request ends in p
        Reply(fd, version, answer.c_str(), [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            if (!passthrough.empty())
                BSON_APPEND_UTF8(doc2, "passthrough", passthrough.c_str());
            if ((fault == Fault::RefuseRegister || fault == Fault::RefuseRegisterAndRelogin) &&
                message.code == "repq") {
                // The flag belongs to the peer and not to the connection, so later aspq and aprq
                // requests are refused even after the client reconnects.
                if (fault == Fault::RefuseRegisterAndRelogin)
                    m_RefuseLogins.store(true);
                BSON_APPEND_UTF8(doc2, "status", "FAILURE");
                BSON_APPEND_UTF8(doc2, "errorType", "EMAIL_ALREADY_REGISTERED");
                BSON_APPEND_UTF8(doc2, "description", "taken");
                return;
            }
            BSON_APPEND_UTF8(doc2, "status", "SUCCESS");
            BSON_APPEND_UTF8(doc2, "vornId", "vorn-mail");
            BSON_APPEND_UTF8(doc2, "session", "session-3");
            BSON_APPEND_UTF8(doc2, "loginId", "email-login");
            bson_t child;
            BSON_APPEND_DOCUMENT_BEGIN(doc2, "playerInfo", &child);
            BSON_APPEND_UTF8(&child, "playerId", "player-mail");
            LoggedIn("player-mail");
            BSON_APPEND_UTF8(&child, "nickName", "Mailer");
            bson_append_document_end(doc2, &child);
        });
    } else if (message.code == "cprq" ||
               (message.code == "cpnq" && !HasCannedAnswer(message.code))) {
        // Both codes share the acknowledgement, but only cprq returns a player and makes it the
        // logged-in one. A canned answer can replace cpnq but not cprq.
        const bool create = message.code == "cprq";
        Reply(fd, version, create ? "cprp" : "cpnr", [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            fillPassthrough(doc2);
            if (!create)
                return;
            bson_t child;
            BSON_APPEND_DOCUMENT_BEGIN(doc2, "playerInfo", &child);
            BSON_APPEND_UTF8(&child, "playerId", "player-new");
            LoggedIn("player-new");
            BSON_APPEND_UTF8(&child, "nickName", "Rookie");
            bson_append_document_end(doc2, &child);
        });
    } else if (message.code == "aprq" && (fault == Fault::UnknownPlayer || m_RefuseLogins.load())) {
        // A refused login wins over the unknown-player fault when both apply, and only the refusal
        // tells the client to discard.
        const bool refused = m_RefuseLogins.load();
        Reply(fd, version, "aprp", [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            if (!passthrough.empty())
                BSON_APPEND_UTF8(doc2, "passthrough", passthrough.c_str());
            BSON_APPEND_UTF8(doc2, "status", "FAILURE");
            BSON_APPEND_UTF8(doc2, "errorType",
                             refused ? "AUTHENTICATION_FAILURE" : "CREDENTIAL_NOT_FOUND");
            if (refused)
                BSON_APPEND_UTF8(doc2, "action", "DISCARD");
        });
    } else if (message.code == "aprq") {
        if (fault == Fault::GarbageAfterLogin) {
            // The length of 12 matches the bytes that follow, so the frame is complete, but its
            // header claims 65535 bytes where four remain.
            WriteAll(fd, Bytes{12, 0, 0, 0, 2, 0, 0, 0, 0xff, 0xff, 0, 0, 1, 2, 3, 4});
            return;
        }
        if (fault == Fault::HugeLength) {
            // Announces 0x40000000 bytes, 1 GiB, and sends just four of them. The connection stays
            // open, so the client has to judge the length itself.
            WriteAll(fd, Bytes{0, 0, 0, 0x40, 2, 0, 0, 0});
            return;
        }
        // Assembled here rather than through Reply, because the faults below need the finished
        // frame to alter it or to send it in pieces.
        bson_t* doc2 = bson_new();
        fillPassthrough(doc2);
        BSON_APPEND_UTF8(doc2, "loginId", message.strings["loginId"].c_str());
        BSON_APPEND_UTF8(doc2, "session", "session-1");
        bson_t child;
        BSON_APPEND_DOCUMENT_BEGIN(doc2, "playerInfo", &child);
        BSON_APPEND_UTF8(&child, "playerId", "player-7");
        LoggedIn("player-7");
        BSON_APPEND_UTF8(&child, "nickName", "Agent Seven");
        bson_append_document_end(doc2, &child);
        BSON_APPEND_UTF8(doc2, "padding", std::string(3000, 'x').c_str()); // compresses
        const Bytes reply(bson_get_data(doc2), bson_get_data(doc2) + doc2->len);
        bson_destroy(doc2);
        Bytes frame = MakeFrameV2("aprp", reply, fault == Fault::BadSignature);
        if (fault == Fault::TruncatedAndClose) {
            // Half a frame followed by a shutdown makes the client meet the end of the stream in
            // the middle of a message.
            frame.resize(frame.size() / 2);
            WriteAll(fd, frame);
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
        if (fault == Fault::SlowLogin) {
            // One byte per send with a pause of at least 200 microseconds makes the client join a
            // frame from many small reads; 1000 bytes take 0.2 seconds or more.
            for (std::uint8_t b : frame) {
                WriteAll(fd, Bytes{b});
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return;
        }
        WriteAll(fd, frame);
    } else {
        // Reached by codes without a built-in answer and by those that gave way to a canned one.
        // The service is asked first, then the one-time answers, then the standing answer.
        CannedAnswer answer;
        std::string errorType, errorText;
        Service service;
        std::string player;
        {
            std::lock_guard guard(m_Lock);
            // Copied under the lock and called without it, so the service can take its time or
            // call the peer's own methods.
            service = m_Service;
            player = m_LoggedInPlayer;
        }
        if (std::optional<ServiceAnswer> served =
                service ? service(player, message.code, bson) : std::nullopt) {
            answer.code = served->code;
            answer.extra = served->members;
            errorType = served->errorType;
            errorText = served->description;
        } else {
            std::lock_guard guard(m_Lock);
            auto once = m_OnceAnswers.find(message.code);
            if (once != m_OnceAnswers.end() && !once->second.empty()) {
                // One-time answers are used up in the order they were added and come before the
                // standing answer.
                answer = once->second.front().answer;
                errorType = once->second.front().errorType;
                errorText = once->second.front().description;
                once->second.erase(once->second.begin());
            } else {
                auto found = m_Answers.find(message.code);
                // With no answer of any kind the request stays recorded and the client gets
                // nothing back, which lets a test provoke a timeout.
                if (found == m_Answers.end())
                    return;
                answer = found->second;
            }
        }
        // Adds the members of a ready-made BSON document to the one being built. Empty bytes mean
        // there is nothing to add.
        auto append = [](bson_t* d, const Bytes& extra) {
            if (extra.empty())
                return;
            bson_t more;
            bson_init_static(&more, extra.data(), extra.size());
            bson_concat(d, &more);
        };
        Reply(fd, version, answer.code.c_str(), [&](void* d) {
            auto* doc2 = static_cast<bson_t*>(d);
            // An error type alone decides between success and failure. The extra members are
            // appended in both cases.
            if (errorType.empty()) {
                fillPassthrough(doc2);
            } else {
                if (!passthrough.empty())
                    BSON_APPEND_UTF8(doc2, "passthrough", passthrough.c_str());
                BSON_APPEND_UTF8(doc2, "status", "FAILURE");
                BSON_APPEND_UTF8(doc2, "errorType", errorType.c_str());
                BSON_APPEND_UTF8(doc2, "description", errorText.c_str());
            }
            append(doc2, answer.extra);
        });
        // Pushes follow the answer in their stored order and without the passthrough, as they
        // aren't tied to the request.
        for (const auto& push : answer.pushes)
            Reply(fd, version, push.first.c_str(), [&](void* d) {
                BSON_APPEND_UTF8(static_cast<bson_t*>(d), "status", "SUCCESS");
                append(static_cast<bson_t*>(d), push.second);
            });
    }
}

// Sets the standing answer for a code and replaces an earlier one. It is used for every matching
// request, unlike the one-time answers.
void EdgePeer::SetAnswer(const std::string& requestCode, CannedAnswer answer) {
    std::lock_guard guard(m_Lock);
    m_Answers[requestCode] = std::move(answer);
}

void EdgePeer::SetService(Service service) {
    std::lock_guard guard(m_Lock);
    m_Service = std::move(service);
}

void EdgePeer::SetGameServer(GameServer server) {
    std::lock_guard guard(m_Lock);
    m_GameServer = std::move(server);
}

std::string EdgePeer::LoggedInPlayer() {
    std::lock_guard guard(m_Lock);
    return m_LoggedInPlayer;
}

void EdgePeer::LoggedIn(const char* playerId) {
    std::lock_guard guard(m_Lock);
    m_LoggedInPlayer = playerId;
}

std::optional<std::string> EdgePeer::AskGameServer(const std::string& payload) {
    GameServer server;
    std::string player;
    {
        std::lock_guard guard(m_Lock);
        server = m_GameServer;
        player = m_LoggedInPlayer;
    }
    // Called without the lock: the game server may take its time (it may hand the request to
    // another thread and wait).
    return server ? server(player, payload) : std::nullopt;
}

bool EdgePeer::HasCannedAnswer(const std::string& requestCode) {
    std::lock_guard guard(m_Lock);
    auto once = m_OnceAnswers.find(requestCode);
    // The list of one-time answers stays in the map after its last entry is used, so finding the
    // key isn't enough and the list must also be non-empty.
    return m_Answers.count(requestCode) != 0 ||
           (once != m_OnceAnswers.end() && !once->second.empty());
}

// Queues a success for a single request; the empty error fields are what mark it as one.
void EdgePeer::PushAnswerOnce(const std::string& requestCode, CannedAnswer answer) {
    std::lock_guard guard(m_Lock);
    m_OnceAnswers[requestCode].push_back(OnceAnswer{std::move(answer), {}, {}});
}

void EdgePeer::PushFailureOnce(const std::string& requestCode, const std::string& responseCode,
                               const std::string& errorType, const std::string& description,
                               Bytes extra) {
    std::lock_guard guard(m_Lock);
    m_OnceAnswers[requestCode].push_back(
        OnceAnswer{CannedAnswer{responseCode, std::move(extra), {}}, errorType, description});
}

// Builds a document through fill, which receives it as a bson_t behind a void pointer, and sends
// it in the given frame version. The document is copied out and destroyed here, so fill must not
// keep the pointer.
void EdgePeer::Reply(int fd, int version, const char* code,
                     const std::function<void(void*)>& fill) {
    bson_t* doc = bson_new();
    fill(doc);
    const Bytes bson(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    if (version == 1) {
        Bytes frame;
        // Holds the place of the length, which is known only at the end and doesn't count itself:
        // with a 5-byte document the frame has 17 bytes and the length is 13.
        PutLe(frame, 0);
        PutLe(frame, PackCode(code));
        PutLe(frame, 1);
        frame.insert(frame.end(), bson.begin(), bson.end());
        const auto length = static_cast<std::int32_t>(frame.size() - 4);
        std::memcpy(frame.data(), &length, 4);
        WriteAll(fd, frame);
        return;
    }
    WriteAll(fd, MakeFrameV2(code, bson, false));
}

// Wraps a document in the order Handle unwraps it: compress, encrypt, Base64, then sign the
// result. The session key must already have been exchanged, because the signature is encrypted
// even when the payload isn't.
Bytes EdgePeer::MakeFrameV2(const char* code, const Bytes& bson, bool badSignature) {
    const Bytes key = SessionKey();
    // Small documents are sent uncompressed even when compression is allowed: 199 bytes stay as
    // they are, 200 are compressed. The header reports what was done, not what is allowed.
    const bool compress = m_AllowCompression && bson.size() >= 200;
    Bytes raw = bson;
    std::string text;
    if (compress) {
        Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(bson.size()))));
        const int n = LZ4_compress_default(
            reinterpret_cast<const char*>(bson.data()), reinterpret_cast<char*>(out.data()),
            static_cast<int>(bson.size()), static_cast<int>(out.size()));
        out.resize(static_cast<std::size_t>(n));
        raw = out;
        text = B64(raw);
    }
    if (m_AllowEncryption)
        text = B64(Aes(true, key, raw));
    // The text is empty only when neither step applied, and then the BSON goes out as raw bytes
    // without Base64.
    const Bytes payload = text.empty() ? bson : Bytes(text.begin(), text.end());
    Bytes signed_ = payload;
    if (badSignature)
        signed_.push_back('!');
    // The time is fixed, so the text has 13 + 1 + 44 = 58 characters. AES pads that to 64 bytes,
    // and Base64 makes 88 characters of it.
    const std::string sigText = "1700000000000#" + B64(Sha256(signed_));
    const std::string signature = B64(Aes(true, key, Bytes(sigText.begin(), sigText.end())));
    bson_t* header = bson_new();
    BSON_APPEND_UTF8(header, "signature", signature.c_str());
    BSON_APPEND_INT32(header, "messageType", PackCode(code));
    BSON_APPEND_BOOL(header, "encrypted", m_AllowEncryption);
    BSON_APPEND_BOOL(header, "compressed", compress);
    Bytes frame;
    PutLe(frame, 0);
    PutLe(frame, 2);
    // Tells the receiver where the header ends and the payload begins; the payload's own length is
    // whatever remains of the frame.
    PutLe(frame, static_cast<std::int32_t>(header->len));
    frame.insert(frame.end(), bson_get_data(header), bson_get_data(header) + header->len);
    bson_destroy(header);
    frame.insert(frame.end(), payload.begin(), payload.end());
    const auto length = static_cast<std::int32_t>(frame.size() - 4);
    std::memcpy(frame.data(), &length, 4);
    return frame;
}

// Answers each connection with the same body and status 200, whatever was asked, and handles one
// connection at a time.
HttpPeer::HttpPeer(std::string body) : m_Body(std::move(body)) {
    m_Listen = Listen(m_Port);
    m_Thread = std::thread([this] {
        while (!m_Stop.load()) {
            const int fd = AcceptOrStop(m_Listen, m_Stop);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the headers, which may arrive over several
            // reads. A request body isn't waited for, though part of it may already be in the last
            // read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Stored before the response is sent, so a client that has its answer can rely on
                // LastRequest showing that request.
                std::lock_guard guard(m_Lock);
                m_Request = request;
            }
            const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                         "Content-Length: " +
                                         std::to_string(m_Body.size()) +
                                         "\r\nConnection: close\r\n\r\n" + m_Body;
            WriteAll(fd, Bytes(response.begin(), response.end()));
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    });
}

HttpPeer::~HttpPeer() {
    m_Stop.store(true);
    // Joined before the listener is closed, because the thread still polls that descriptor until
    // it sees the flag.
    m_Thread.join();
    ::close(m_Listen);
}

// Each request overwrites the one before, so this returns the latest, or an empty string before
// the first.
std::string HttpPeer::LastRequest() {
    std::lock_guard guard(m_Lock);
    return m_Request;
}

} // namespace Vorn::VornonTests
