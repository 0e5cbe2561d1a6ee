// Payload protection of the backend protocol: raw LZ4 blocks, the session key and its RSA
// encryption, AES-128-ECB texts, the frame signature and the MD5 text, with the names and
// limits the client shares. Apart from CompressionPerformanceTest no operation raises: each
// logs a warning and returns its documented fallback (an empty result for every failure).
#pragma once

#include "ferrox/corlib/System/DateTime.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Vornon {

using ByteVector = std::vector<std::uint8_t>;

// Starts the crypto library the protection runs on, once (later calls do nothing). The library
// registers its own exit handler, which cleans it up, when it first starts: a user whose exit
// handler stops threads that use the library starts it before registering that handler, so
// that the handler runs first (exit handlers run last registered first).
void StartCryptoLibrary();

struct Constants {
    static constexpr const char* TransientGroupType = "SESSION_DURATION";
    static constexpr const char* LastLoginTypeString = "LastLoginType";
    static constexpr const char* FacebookString = "Facebook";
    static constexpr const char* EmailString = "Email";
    static constexpr const char* EncryptedLoginEmailPasswordString = "EmailHash";
    static constexpr const char* VornonLoginIdString = "VornonLoginId";
    static constexpr const char* heartbeatString = "heartbeat";
    static constexpr const char* SessionString = "Session";
    static constexpr const char* FacebookIdString = "FacebookId";
    static constexpr const char* FacebookNameString = "FacebookName";
    static constexpr const char* EmailAddressString = "EmailAddress";
    static constexpr const char* PlayerIdString = "PlayerId";
    static constexpr const char* PlayerIdHeaderName = "playerId";
    static constexpr const char* AppStoreString = "APP_STORE";
    static constexpr const char* MacStoreString = "MAC_STORE";
    static constexpr const char* GooglePlayString = "GOOGLE_PLAY";
    static constexpr const char* AmazonAppStoreAndroidString = "AMAZON_APP_STORE_FOR_ANDROID";
    static constexpr const char* UnknownStoreString = "UNKNOWN";
    static constexpr std::int32_t MinimumCompressionSize = 200;
    static constexpr float MinimumCompressionRatio = 1.1f;
    // The stored-credential key is a setting (VornonSettings::storedCredentialKey).
    static const ByteVector& AesKey();
};

// Standard Base64 (with padding). Decoding raises System.FormatException on bad input.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
ByteVector Base64Decode(std::string_view text);

class Compression {
public:
    // Whether the frame writer compresses this payload: the facade's compression setting is
    // on, the payload has at least 200 bytes and is at least 1.1 times its compressed length.
    static bool IsCompressionNeeded(std::span<const std::uint8_t> input, bool compressionSetting);
    // The raw LZ4 block of the input; empty when compression fails.
    static ByteVector Compress(std::span<const std::uint8_t> input);
    // The bytes the block encodes, tried in buffers of 4, 16, 64, ... times the input's length
    // up to the frame bound (VornonSettings::maxFrameLength); empty when the block is malformed
    // or decodes to more than the bound.
    static ByteVector Decompress(std::span<const std::uint8_t> input);
    // Diagnostic round trip; raises when the round trip differs.
    static ByteVector CompressionPerformanceTest(std::span<const std::uint8_t> input);
};

class Encryption {
public:
    // 16 random bytes, none of them zero; empty on failure.
    static ByteVector GenerateSessionKey();
    // The session key raised to the RSA public key (no padding), as Base64 over exactly the
    // modulus's length; empty on failure (bad Base64, not an RSA key, empty session key).
    static std::string EncryptRSA(std::string_view publicKey,
                                  std::span<const std::uint8_t> sessionKey);
    // AES-128-ECB with PKCS#7 padding, as Base64; empty on failure.
    static std::string EncryptAES(std::span<const std::uint8_t> data,
                                  std::span<const std::uint8_t> key);
    // The plaintext of an AES text; with exact false it is followed by zero bytes up to the
    // ciphertext's length. Empty on failure.
    static ByteVector DecryptAES(std::string_view text, std::span<const std::uint8_t> key,
                                 bool exact);
    // The AES text of "<UTC milliseconds>#<Base64 SHA-256 of data>"; empty on failure or while
    // no UTC time is known.
    static std::string GenerateSignature(std::span<const std::uint8_t> data,
                                         std::span<const std::uint8_t> key);
    // Whether a received signature is the session key's signature of these bytes (its digest
    // part matches; the time part is not compared, the clocks of the two ends differ).
    static bool VerifySignature(std::string_view signature, std::span<const std::uint8_t> data,
                                std::span<const std::uint8_t> key);
};

class Common {
public:
    // The MD5 digest of the UTF-8 text as upper-case hexadecimal pairs joined by '-'.
    static std::string EncodeMD5(std::string_view input);
};

// The UTC time the signature uses (the facade's GetUtcTime); unset: the machine's clock.
using UtcTimeSource = std::optional<System::DateTime> (*)();
void SetUtcTimeSource(UtcTimeSource source) noexcept;
std::optional<System::DateTime> CurrentUtcTime();

} // namespace Vorn::Vornon
