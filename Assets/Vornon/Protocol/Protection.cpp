#include "Vornon/Protocol/Protection.h"

#include "Vornon/Protocol/VornonLog.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/corlib/System/Security/Cryptography/Aes.h"
#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"

#include <lz4.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace Vorn::Vornon {

namespace Crypto = System::Security::Cryptography;

void StartCryptoLibrary() {
    // With no option asked for, the call would return before starting anything.
    (void)OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
}

namespace {

std::atomic<UtcTimeSource> s_UtcSource{nullptr};

std::string ExceptionText(const ferrox::ScriptException& e) {
    return ferrox::ExceptionMessage(e.Get());
}

void Warn(std::string_view line, std::string_view detail) {
    VornonLog(line, LogLevel::LOG_LEVEL_WARN);
    VornonLog(detail, LogLevel::LOG_LEVEL_WARN);
}

// Runs `body`; a failure of any kind logs `line` and the failure's message and gives `fallback`.
template <class R, class F> R Guarded(std::string_view line, R fallback, F&& body) {
    try {
        return body();
    } catch (const ferrox::ScriptException& e) {
        Warn(line, ExceptionText(e));
    } catch (const std::exception& e) {
        Warn(line, e.what());
    }
    return fallback;
}

void EnsureCompressionLog() {
    static const bool logged = [] {
        VornonLog("Initializing compression library", LogLevel::LOG_LEVEL_DEBUG);
        return true;
    }();
    (void)logged;
}

ferrox::ArrayRef<std::uint8_t> ToArray(std::span<const std::uint8_t> bytes) {
    auto array = ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array.begin(), bytes.data(), bytes.size());
    return array;
}

ByteVector RunAes(bool encrypt, std::span<const std::uint8_t> data,
                  std::span<const std::uint8_t> key) {
    if (key.size() != 16)
        ferrox::Throw<Crypto::CryptographicException>("Specified key is not a valid size for this "
                                                      "algorithm.");
    Crypto::AesTransform transform(encrypt, ByteVector(key.begin(), key.end()), ByteVector(16, 0),
                                   Crypto::CipherMode::ECB, Crypto::PaddingMode::PKCS7);
    return transform.Run(data);
}

ByteVector Sha256(std::span<const std::uint8_t> data) {
    return ferrox::New<Crypto::SHA256>()->Digest(data);
}

} // namespace

const ByteVector& Constants::AesKey() {
    return Settings().storedCredentialKey;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty())
        return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

ByteVector Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        ferrox::Throw<System::FormatException>("The input is not a valid Base-64 string.");
    if (text.empty())
        return {};
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='))
            ferrox::Throw<System::FormatException>("The input is not a valid Base-64 string.");
    ByteVector out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        ferrox::Throw<System::FormatException>("The input is not a valid Base-64 string.");
    std::size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

bool Compression::IsCompressionNeeded(std::span<const std::uint8_t> input,
                                      bool compressionSetting) {
    EnsureCompressionLog();
    if (!compressionSetting)
        return false;
    return Guarded(
        "[Compression] Exception trying to determine if compression is necessary.", true, [&] {
            if (input.size() < static_cast<std::size_t>(Constants::MinimumCompressionSize)) {
                VornonLog("[Compression] input.Length < " +
                              std::to_string(Constants::MinimumCompressionSize) +
                              " bytes, no need to compress. returning {input}.",
                          LogLevel::LOG_LEVEL_DEBUG);
                return false;
            }
            const ByteVector compressed = Compress(input);
            if (compressed.empty())
                throw std::runtime_error("compression failed");
            const float ratio =
                static_cast<float>(input.size()) / static_cast<float>(compressed.size());
            if (ratio >= Constants::MinimumCompressionRatio)
                return true;
            VornonLog("[Compression] Compression ratio = " + ferrox::corlib::NumberToString(ratio) +
                          "; not > 10%, no need to compress. returning {input}.",
                      LogLevel::LOG_LEVEL_DEBUG);
            return false;
        });
}

ByteVector Compression::Compress(std::span<const std::uint8_t> input) {
    EnsureCompressionLog();
    return Guarded("[Compression] Exception trying to compress message. returning {input}.",
                   ByteVector{}, [&] {
                       if (input.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
                           throw std::length_error("input too large for one LZ4 block");
                       const int size = static_cast<int>(input.size());
                       ByteVector out(static_cast<std::size_t>(LZ4_compressBound(size)));
                       const int n = LZ4_compress_default(
                           reinterpret_cast<const char*>(input.data()),
                           reinterpret_cast<char*>(out.data()), size, static_cast<int>(out.size()));
                       if (n <= 0)
                           throw std::runtime_error("LZ4 compression failed");
                       out.resize(static_cast<std::size_t>(n));
                       return out;
                   });
}

ByteVector Compression::Decompress(std::span<const std::uint8_t> input) {
    EnsureCompressionLog();
    return Guarded(
        "[Compression] Exception trying to decompress message. returning {input}.", ByteVector{},
        [&] {
            if (input.empty())
                throw std::invalid_argument("empty LZ4 block");
            const std::size_t bound = Settings().maxFrameLength;
            std::size_t capacity = input.size();
            for (;;) {
                capacity = std::min(capacity * 4, bound);
                ByteVector out(capacity);
                const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(input.data()),
                                                  reinterpret_cast<char*>(out.data()),
                                                  static_cast<int>(input.size()),
                                                  static_cast<int>(out.size()));
                if (n >= 0) {
                    out.resize(static_cast<std::size_t>(n));
                    return out;
                }
                if (capacity >= bound)
                    throw std::length_error("LZ4 block is malformed or decodes to more than " +
                                            std::to_string(bound) + " bytes");
            }
        });
}

ByteVector Compression::CompressionPerformanceTest(std::span<const std::uint8_t> input) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    ByteVector compressed = Compress(input);
    const auto t1 = Clock::now();
    ByteVector back = Decompress(compressed);
    const auto t2 = Clock::now();
    for (std::size_t i = 0; i < input.size(); ++i)
        if (i >= back.size() || back[i] != input[i])
            ferrox::Throw<System::InvalidOperationException>(
                "Original bytes and decompressed bytes differ starting at byte " +
                std::to_string(i));
    const double mb = static_cast<double>(input.size()) / 1048576.0;
    const double c = std::chrono::duration<double>(t1 - t0).count();
    const double d = std::chrono::duration<double>(t2 - t1).count();
    const double ratio = static_cast<double>(compressed.size()) /
                         static_cast<double>(std::max<std::size_t>(input.size(), 1));
    VornonLog("Ratio = " + ferrox::corlib::NumberToString(ratio), LogLevel::LOG_LEVEL_DEBUG);
    VornonLog("Compression Time (MB / sec) = " + ferrox::corlib::NumberToString(mb / c),
              LogLevel::LOG_LEVEL_DEBUG);
    VornonLog("Uncompression Time (MB / sec) = " + ferrox::corlib::NumberToString(mb / d),
              LogLevel::LOG_LEVEL_DEBUG);
    return compressed;
}

ByteVector Encryption::GenerateSessionKey() {
    return Guarded("[Encryption] Exception trying to generate session key", ByteVector{}, [] {
        ByteVector key(16);
        do {
            Crypto::RandomNumberGenerator::Fill(key);
            for (std::uint8_t& b : key) {
                while (b == 0) {
                    std::uint8_t r = 0;
                    Crypto::RandomNumberGenerator::Fill(std::span(&r, 1));
                    if (r >= 1 && r <= 254)
                        b = r;
                }
            }
        } while (key.size() != 16);
        return key;
    });
}

std::string Encryption::EncryptRSA(std::string_view publicKey,
                                   std::span<const std::uint8_t> sessionKey) {
    return Guarded("[Encryption] Exception trying to encrypt session key with server public key",
                   std::string{}, [&] {
                       if (sessionKey.empty())
                           throw std::invalid_argument("empty session key");
                       const ByteVector der = Base64Decode(publicKey);
                       auto rsa = ferrox::New<Crypto::RSA>();
                       rsa->ImportSubjectPublicKeyInfo(ToArray(der));
                       ferrox::ArrayRef<std::uint8_t> encrypted =
                           rsa->Encrypt(ToArray(sessionKey), Crypto::RSAPadding::None);
                       return Base64Encode(std::span<const std::uint8_t>(
                           encrypted.begin(), static_cast<std::size_t>(encrypted.Length())));
                   });
}

std::string Encryption::EncryptAES(std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> key) {
    return Guarded("[Encryption] Exception trying to encrypt outbound message with AES",
                   std::string{}, [&] { return Base64Encode(RunAes(true, data, key)); });
}

ByteVector Encryption::DecryptAES(std::string_view text, std::span<const std::uint8_t> key,
                                  bool exact) {
    return Guarded("[Encryption] Exception trying to decrypt inbound message with AES",
                   ByteVector{}, [&] {
                       const ByteVector cipher = Base64Decode(text);
                       if (cipher.empty() || cipher.size() % 16 != 0)
                           ferrox::Throw<Crypto::CryptographicException>(
                               "The input data is not a complete block.");
                       ByteVector plain = RunAes(false, cipher, key);
                       if (!exact)
                           plain.resize(cipher.size(), 0);
                       return plain;
                   });
}

std::string Encryption::GenerateSignature(std::span<const std::uint8_t> data,
                                          std::span<const std::uint8_t> key) {
    return Guarded(
        "[Encryption] Exception trying to generate signature/checksum for message transmission",
        std::string{}, [&] {
            const std::optional<System::DateTime> now = CurrentUtcTime();
            if (!now)
                throw std::runtime_error("no UTC time is known yet");
            const std::int64_t ms =
                CoreLib::Serialization::Bson::ConvertDateTimeToUnixTimestamp(*now);
            const std::string text = std::to_string(ms) + "#" + Base64Encode(Sha256(data));
            const std::string signature = EncryptAES(
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), key);
            if (signature.empty())
                throw std::runtime_error("the signature could not be encrypted");
            return signature;
        });
}

bool Encryption::VerifySignature(std::string_view signature, std::span<const std::uint8_t> data,
                                 std::span<const std::uint8_t> key) {
    const ByteVector plain = DecryptAES(signature, key, true);
    const std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    const std::size_t hash = text.find('#');
    if (plain.empty() || hash == std::string_view::npos || hash == 0)
        return false;
    for (char c : text.substr(0, hash))
        if (c < '0' || c > '9')
            return false;
    return text.substr(hash + 1) == Base64Encode(Sha256(data));
}

std::string Common::EncodeMD5(std::string_view input) {
    const ByteVector digest = ferrox::New<Crypto::MD5>()->Digest(
        std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : digest) {
        if (!out.empty())
            out += '-';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void SetUtcTimeSource(UtcTimeSource source) noexcept {
    s_UtcSource.store(source);
}

std::optional<System::DateTime> CurrentUtcTime() {
    if (UtcTimeSource source = s_UtcSource.load())
        return source();
    return System::DateTime::UtcNow();
}

} // namespace Vorn::Vornon
