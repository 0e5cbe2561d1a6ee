// Payload protection against published vectors and an independent tool: AES-128 (FIPS-197),
// SHA-256 and MD5 of "abc", raw RSA against `openssl pkeyutl` without padding, LZ4 blocks, the
// session key and the signature.
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonLog.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace Vorn::Vornon {
namespace {

// Reads two digits per byte and drops an odd last digit, so "abc" gives the single byte 0xab.
// std::stoi throws if a pair does not start with a hex digit.
ByteVector FromHex(std::string_view hex) {
    ByteVector out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high half of each byte first, in lower case, so expected strings in the tests must be
// lower case too.
std::string ToHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

ByteVector Bytes(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

// Collects the library's log lines for one test.
class LogCapture {
public:
    // The lines are shared by all captures, so a new capture also empties what an older one has
    // collected. The destructor sets the sink to null and does not bring back an earlier one.
    LogCapture() {
        Lines().clear();
        SetVornonLogSink(&Sink);
    }
    ~LogCapture() { SetVornonLogSink(nullptr); }
    // Sink has no instance to write to, so the lines live in static storage. They outlast the
    // capture until the next one clears them.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // rfind with position 0 matches only at the start of a line, so callers can leave out the
    // variable text that follows the prefix.
    bool Has(std::string_view prefix) const {
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

private:
    static void Sink(std::string_view text, LogLevel, std::int32_t) {
        static std::mutex lock;
        std::lock_guard guard(lock);
        Lines().emplace_back(text);
    }
};

TEST(ProtectionTest, AesAgainstFips197AndPaddingSizes) {
    const ByteVector key = FromHex("000102030405060708090a0b0c0d0e0f");
    const ByteVector plain = FromHex("00112233445566778899aabbccddeeff");
    const ByteVector cipher = Base64Decode(Encryption::EncryptAES(plain, key));
    ASSERT_EQ(cipher.size(), 32u); // a whole padding block follows 16 bytes
    // Only the first block is compared, as the second holds encrypted padding. It equals the bare
    // FIPS-197 block, so nothing is mixed into the plaintext before the first block is encrypted.
    EXPECT_EQ(ToHex(std::span(cipher).first(16)), "69c4e0d86a7b0430d8cdb78070b4c55a");
    EXPECT_EQ(Encryption::DecryptAES(Encryption::EncryptAES(plain, key), key, true), plain);
    const ByteVector fifteen(plain.begin(), plain.begin() + 15);
    const std::string text15 = Encryption::EncryptAES(fifteen, key);
    // 15 bytes leave room for one padding byte, so the result stays at one block.
    EXPECT_EQ(Base64Decode(text15).size(), 16u);
    EXPECT_EQ(Encryption::DecryptAES(text15, key, true), fifteen);
    ByteVector padded = fifteen;
    padded.push_back(0);
    // With false the result keeps the full block length: the 15 plaintext bytes and a zero in the
    // last place. Its size then does not tell the length of the plaintext.
    EXPECT_EQ(Encryption::DecryptAES(text15, key, false), padded);
}

TEST(ProtectionTest, FailuresLogAndGiveTheFallback) {
    LogCapture log;
    // An empty key is no valid AES key. The failure reaches the caller as an empty string and a
    // log line, not as an exception.
    EXPECT_EQ(Encryption::EncryptAES(Bytes("x"), ByteVector{}), "");
    EXPECT_TRUE(log.Has("[Encryption] Exception trying to encrypt outbound message with AES"));
    EXPECT_TRUE(Encryption::DecryptAES("not base64!", ByteVector(16, 1), true).empty());
    EXPECT_TRUE(log.Has("[Encryption] Exception trying to decrypt inbound message with AES"));
    // "AAAA" is valid Base64 for three zero bytes, so the failure comes from the key they should
    // hold, not from the decoding.
    EXPECT_EQ(Encryption::EncryptRSA("AAAA", ByteVector(16, 1)), "");
    EXPECT_TRUE(log.Has("[Encryption] Exception trying to encrypt session key"));
    EXPECT_TRUE(Compression::Decompress(Bytes("\xff\xff\xff garbage")).empty());
    EXPECT_TRUE(log.Has("[Compression] Exception trying to decompress message."));
    // A wrong key does not decrypt (bad padding).
    const std::string text = Encryption::EncryptAES(Bytes("hello"), ByteVector(16, 1));
    // A wrong key can by chance leave bytes that look like valid padding, so the test does not
    // demand an empty result, only one that differs from "hello".
    EXPECT_TRUE(Encryption::DecryptAES(text, ByteVector(16, 2), true).size() != 5 ||
                Encryption::DecryptAES(text, ByteVector(16, 2), true) != Bytes("hello"));
}

TEST(ProtectionTest, Md5TextAndSha256Vector) {
    // The text form is upper-case hex with a hyphen between bytes: 32 digits and 15 hyphens, 47
    // characters.
    EXPECT_EQ(Common::EncodeMD5("abc"), "90-01-50-98-3C-D2-4F-B0-D6-96-3F-7D-28-E1-7F-72");
    EXPECT_EQ(Common::EncodeMD5(""), "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E");
    // The signature's digest part is the Base64 of SHA-256 (published vector of "abc").
    const std::string signature = Encryption::GenerateSignature(Bytes("abc"), ByteVector(16, 7));
    // The signature is itself AES text under the session key. Decrypted, it reads as a time part,
    // '#', and the digest.
    const ByteVector plain = Encryption::DecryptAES(signature, ByteVector(16, 7), true);
    const std::string text(plain.begin(), plain.end());
    // '#' is not in the Base64 alphabet, so the digest can't contain the separator.
    const auto hash = text.find('#');
    ASSERT_NE(hash, std::string::npos);
    EXPECT_EQ(
        text.substr(hash + 1),
        Base64Encode(FromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")));
    EXPECT_TRUE(Encryption::VerifySignature(signature, Bytes("abc"), ByteVector(16, 7)));
    // Each refusal changes a single input against the accepted call above: the data, then the key,
    // then the signature.
    EXPECT_FALSE(Encryption::VerifySignature(signature, Bytes("abd"), ByteVector(16, 7)));
    EXPECT_FALSE(Encryption::VerifySignature(signature, Bytes("abc"), ByteVector(16, 8)));
    EXPECT_FALSE(Encryption::VerifySignature("", Bytes("abc"), ByteVector(16, 7)));
}

// Each call moves the millisecond on by one, from 1 up to 999 and then 0, so two calls in a row
// never give the same time.
std::optional<System::DateTime> FixedTime() {
    static int calls = 0;
    return System::DateTime::Create(2024, 5, 6, 7, 8, 9, ++calls % 1000, System::DateTimeKind::Utc);
}
std::optional<System::DateTime> NoTime() {
    return std::nullopt;
}

TEST(ProtectionTest, SignaturesCarryTheTimeAndNeedOne) {
    SetUtcTimeSource(&FixedTime);
    const ByteVector key(16, 3);
    const std::string a = Encryption::GenerateSignature(Bytes("data"), key);
    const std::string b = Encryption::GenerateSignature(Bytes("data"), key);
    EXPECT_NE(a, b); // different milliseconds
    const ByteVector plain = Encryption::DecryptAES(a, key, true);
    const std::string text(plain.begin(), plain.end());
    // Thirteen characters is the width of Unix time in milliseconds for this date; with
    // millisecond 1 it is 1714979289001.
    EXPECT_EQ(text.substr(0, text.find('#')).size(), 13u);
    SetUtcTimeSource(&NoTime);
    EXPECT_EQ(Encryption::GenerateSignature(Bytes("data"), key), "");
    // The time source is global, so it has to be reset or later tests would sign without a time.
    SetUtcTimeSource(nullptr);
}

TEST(ProtectionTest, SessionKeysHaveNoZeroByte) {
    // 200 keys give 3200 bytes. If zero were as likely as other values, the chance of seeing none
    // would be about 4 in a million.
    for (int i = 0; i < 200; ++i) {
        const ByteVector key = Encryption::GenerateSessionKey();
        ASSERT_EQ(key.size(), 16u);
        for (std::uint8_t b : key)
            ASSERT_NE(b, 0);
    }
}

TEST(ProtectionTest, CompressionThresholdsAndRoundTrips) {
    LogCapture log;
    // 199 and 200 equal bytes compress equally well, so only the size threshold separates these
    // two cases.
    EXPECT_FALSE(Compression::IsCompressionNeeded(ByteVector(199, 'a'), true));
    EXPECT_TRUE(Compression::IsCompressionNeeded(ByteVector(200, 'a'), true));
    // The fixed seed gives the same noise on each run. At 1000 bytes it passes the size threshold,
    // so the refusal below comes from the measured ratio.
    std::mt19937 random(7);
    ByteVector noise(1000);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    EXPECT_FALSE(Compression::IsCompressionNeeded(noise, true));
    EXPECT_TRUE(log.Has("[Compression] Compression ratio = "));
    // The second capture clears the shared lines, so the ratio logged above does not count in the
    // empty check below.
    LogCapture quiet;
    EXPECT_FALSE(Compression::IsCompressionNeeded(ByteVector(5000, 'a'), false));
    EXPECT_TRUE(LogCapture::Lines().empty());
    // One byte leaves nothing to match, while 300000 goes beyond the 64 KB reach of an LZ4 match
    // and expands greatly on the way back.
    for (std::size_t size : {1u, 100u, 5000u, 300000u}) {
        const ByteVector input(size, 'z'); // compresses far below a quarter
        EXPECT_EQ(Compression::Decompress(Compression::Compress(input)), input) << size;
    }
    // Noise is stored as literals with length bytes added, so here the block is larger than its
    // input.
    EXPECT_EQ(Compression::Decompress(Compression::Compress(noise)), noise);
}

// The diagnostic round trip gives the compressed bytes and logs the ratio and both speeds.
TEST(ProtectionTest, CompressionPerformanceTestReturnsTheBlockAndLogsItsFigures) {
    LogCapture log;
    const ByteVector input(4000, 'r');
    const ByteVector block = Compression::CompressionPerformanceTest(input);
    EXPECT_EQ(block, Compression::Compress(input));
    const double ratio = static_cast<double>(block.size()) / 4000.0;
    // The ratio is compressed size over original size, so smaller is better. The expected text
    // uses the runtime's own number formatting.
    EXPECT_TRUE(log.Has("Ratio = " + ferrox::corlib::NumberToString(ratio)));
    EXPECT_TRUE(log.Has("Compression Time (MB / sec) = "));
    EXPECT_TRUE(log.Has("Uncompression Time (MB / sec) = "));
}

TEST(ProtectionTest, DecompressionIsBoundedByTheFrameLimit) {
    // Settings() gives shared state, so the old limit is kept and put back for later tests.
    const std::size_t old = Settings().maxFrameLength;
    Settings().maxFrameLength = 4096;
    // The repeated byte packs into a few hundred bytes, well below 4096, so it is the decompressed
    // size that breaks the limit.
    const ByteVector big(100000, 'q');
    EXPECT_TRUE(Compression::Decompress(Compression::Compress(big)).empty());
    Settings().maxFrameLength = old;
    EXPECT_EQ(Compression::Decompress(Compression::Compress(big)), big);
}

TEST(ProtectionTest, Base64) {
    EXPECT_EQ(Base64Encode(Bytes("")), "");
    EXPECT_EQ(Base64Encode(Bytes("f")), "Zg==");
    EXPECT_EQ(Base64Encode(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(Base64Decode("Zm8="), Bytes("fo"));
    // Missing padding is an error, not filled in. The decoder throws here, whereas DecryptAES
    // turns the same kind of failure into an empty result.
    EXPECT_THROW(Base64Decode("Zm8"), ferrox::ScriptException);
    EXPECT_THROW(Base64Decode("Zm8*"), ferrox::ScriptException);
}

// Raw RSA against the openssl tool: both must give the same bytes, leading zeros kept.
TEST(ProtectionTest, RawRsaMatchesOpensslPkeyutlWithoutPadding) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vornon-rsa-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string key = (dir / "key.pem").string();
    const std::string pub = (dir / "pub.der").string();
    ASSERT_EQ(std::system(("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " +
                           key + " 2>/dev/null && openssl pkey -in " + key +
                           " -pubout -outform DER -out " + pub + " 2>/dev/null")
                              .c_str()),
              0);
    std::ifstream derFile(pub, std::ios::binary);
    const ByteVector der((std::istreambuf_iterator<char>(derFile)), {});
    const ByteVector session = Encryption::GenerateSessionKey();
    const std::string ours = Encryption::EncryptRSA(Base64Encode(der), session);
    const ByteVector ourBytes = Base64Decode(ours);
    ASSERT_EQ(ourBytes.size(), 128u);
    // A 1024-bit key works on 128-byte blocks and openssl adds nothing in this mode, so the 16 key
    // bytes get 112 zeros in front. Leading zeros leave the number unchanged and keep it below the
    // modulus.
    ByteVector padded(128 - session.size(), 0);
    padded.insert(padded.end(), session.begin(), session.end());
    {
        // The inner scope closes the stream, so the file is fully written before openssl reads it.
        std::ofstream in(dir / "in.bin", std::ios::binary);
        in.write(reinterpret_cast<const char*>(padded.data()),
                 static_cast<std::streamsize>(padded.size()));
    }
    ASSERT_EQ(std::system(("openssl pkeyutl -encrypt -pubin -keyform DER -inkey " + pub +
                           " -pkeyopt rsa_padding_mode:none -in " + (dir / "in.bin").string() +
                           " -out " + (dir / "out.bin").string() + " 2>/dev/null")
                              .c_str()),
              0);
    std::ifstream outFile(dir / "out.bin", std::ios::binary);
    const ByteVector theirs((std::istreambuf_iterator<char>(outFile)), {});
    EXPECT_EQ(ToHex(ourBytes), ToHex(theirs));
    // And the private key gives the session key back.
    ASSERT_EQ(std::system(("openssl pkeyutl -decrypt -inkey " + key +
                           " -pkeyopt rsa_padding_mode:none -in " + (dir / "out.bin").string() +
                           " -out " + (dir / "back.bin").string() + " 2>/dev/null")
                              .c_str()),
              0);
    std::ifstream backFile(dir / "back.bin", std::ios::binary);
    const ByteVector back((std::istreambuf_iterator<char>(backFile)), {});
    // Without padding, decryption returns the whole 128-byte block, so it is compared with the
    // padded input and not with the bare session key.
    EXPECT_EQ(ToHex(back), ToHex(padded));
    fs::remove_all(dir);
}

} // namespace
} // namespace Vorn::Vornon
