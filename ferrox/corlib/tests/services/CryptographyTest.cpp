/*
 * Checks the hash, AES, RSA and random number classes of the library against known answers and by
 * round trip. Hash and AES cases are tables that feed parameterised tests, with digests, keys and
 * blocks written as hex text and compared through Hex. The other tests build their own objects,
 * and look at lengths and at the class name of the exception that RaisedClass reports for bad
 * input.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/Security/Cryptography/Aes.h"
#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"

namespace {

using namespace System::Security::Cryptography;

// The digest is lower-case hex and is compared as text, so an upper-case digit in a new row would
// fail the test.
struct HashCase {
    const char* algorithm;
    std::string input;
    const char* digest;
};

// Any name other than "MD5" and "SHA1" ends up as SHA256, so a misspelt algorithm in a row shows
// up as a digest mismatch and not as an unknown name.
ferrox::Ref<HashAlgorithm> MakeHash(std::string_view name) {
    if (name == "MD5")
        return MD5::Create();
    if (name == "SHA1")
        return SHA1::Create();
    return SHA256::Create();
}

class HashTest : public ServicesTest, public ::testing::WithParamInterface<HashCase> {};

// RFC 1321 appendix A.5 and the FIPS 180 examples.
INSTANTIATE_TEST_SUITE_P(
    PublishedVectors, HashTest,
    ::testing::Values(
        HashCase{"MD5", "", "d41d8cd98f00b204e9800998ecf8427e"},
        HashCase{"MD5", "a", "0cc175b9c0f1b6a831c399e269772661"},
        HashCase{"MD5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        HashCase{"MD5", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        HashCase{"MD5", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        HashCase{"MD5",
                 "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                 "57edf4a22be3c955ac49da2e2107b67a"},
        HashCase{"SHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        HashCase{"SHA1", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        HashCase{"SHA1", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        HashCase{"SHA256", "abc",
                 "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        HashCase{"SHA256", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        HashCase{"SHA256", "",
                 "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}));

TEST_P(HashTest, MatchesPublishedDigest) {
    auto hash = MakeHash(GetParam().algorithm);
    EXPECT_EQ(Hex(hash->ComputeHash(BytesOfText(GetParam().input))), GetParam().digest);
    // The object must keep the digest of the last computation after ComputeHash has returned it.
    EXPECT_EQ(Hex(hash->get_Hash()), GetParam().digest);
}

// Hashes the same input from the middle of a larger array and from a stream. One hash object
// serves both calls, so the test also fails if state from the first leaks into the second.
TEST_P(HashTest, StreamAndRangeFormsAgree) {
    auto hash = MakeHash(GetParam().algorithm);
    // The frame has two bytes before and three after the input: "abc" becomes "xxabcyyy", hashed
    // from offset 2 for 3 bytes. An offset or a count that is ignored changes the digest.
    std::string framed = "xx" + GetParam().input + "yyy";
    auto range = hash->ComputeHash(BytesOfText(framed), 2,
                                   static_cast<std::int32_t>(GetParam().input.size()));
    EXPECT_EQ(Hex(range), GetParam().digest);
    auto stream = ferrox::New<System::IO::MemoryStream>(BytesOfText(GetParam().input));
    EXPECT_EQ(Hex(hash->ComputeHash(stream)), GetParam().digest);
}

TEST_F(ServicesTest, HashRejectsBadArguments) {
    auto md5 = MD5::Create();
    EXPECT_EQ(RaisedClass([&] { md5->ComputeHash(ByteArray()); }), "System.ArgumentNullException");
    // Offset 2 plus count 5 is 7, past the 3 bytes of the array. Each number is acceptable alone,
    // hence ArgumentException, while the negative offset below is out of range by itself.
    EXPECT_EQ(RaisedClass([&] { md5->ComputeHash(BytesOfText("abc"), 2, 5); }),
              "System.ArgumentException");
    EXPECT_EQ(RaisedClass([&] { md5->ComputeHash(BytesOfText("abc"), -1, 1); }),
              "System.ArgumentOutOfRangeException");
    // The size is in bits: 128 for the 16 bytes of MD5, 256 for the 32 bytes of SHA256.
    EXPECT_EQ(MD5::Create()->get_HashSize(), 128);
    EXPECT_EQ(SHA256::Create()->get_HashSize(), 256);
}

// All byte strings are hex. An empty iv means that none is set, as in the ECB rows, and name
// becomes the suffix of the generated test name, so it must be unique and alphanumeric.
struct AesCase {
    const char* name;
    CipherMode mode;
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipher;
};

class AesVectorTest : public ServicesTest, public ::testing::WithParamInterface<AesCase> {};

// FIPS-197 appendix C.1 and SP 800-38A F.1.1 (ECB) and F.2.1 (CBC), AES-128, no padding.
INSTANTIATE_TEST_SUITE_P(
    NistVectors, AesVectorTest,
    ::testing::Values(AesCase{"Fips197", CipherMode::ECB, "000102030405060708090a0b0c0d0e0f", "",
                              "00112233445566778899aabbccddeeff",
                              "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      AesCase{"Ecb", CipherMode::ECB, "2b7e151628aed2a6abf7158809cf4f3c", "",
                              "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
                              "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                              "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
                      AesCase{"Cbc", CipherMode::CBC, "2b7e151628aed2a6abf7158809cf4f3c",
                              "000102030405060708090a0b0c0d0e0f",
                              "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
                              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Encrypts the plain text, then decrypts that result with a transform made from the same Aes
// object, so key, mode and padding are shared by both directions.
TEST_P(AesVectorTest, EncryptsAndDecryptsTheVector) {
    const AesCase& c = GetParam();
    auto aes = Aes::Create();
    aes->set_Key(MakeBytes(FromHex(c.key)));
    if (*c.iv)
        aes->set_IV(MakeBytes(FromHex(c.iv)));
    aes->set_Mode(c.mode);
    // Without padding the output is exactly as long as the input, which lets it match the vector.
    // It also means that the plain text of a row must be a multiple of 16 bytes.
    aes->set_Padding(PaddingMode::None);
    auto plain = MakeBytes(FromHex(c.plain));
    auto cipher = aes->CreateEncryptor()->TransformFinalBlock(plain, 0, plain.Length());
    EXPECT_EQ(Hex(cipher), c.cipher);
    auto back = aes->CreateDecryptor()->TransformFinalBlock(cipher, 0, cipher.Length());
    EXPECT_EQ(Hex(back), c.plain);
}

TEST_F(ServicesTest, AesEcbPkcs7PadsAndRejectsBadPadding) {
    auto aes = Aes::Create();
    aes->set_Key(MakeBytes(FromHex("2b7e151628aed2a6abf7158809cf4f3c")));
    aes->set_Mode(CipherMode::ECB);
    aes->set_Padding(PaddingMode::PKCS7);
    // The lengths cover nothing, part of a block, exactly one block, and two blocks plus one byte.
    for (std::string text :
         {std::string(), std::string("hello"), std::string(16, 'x'), std::string(33, 'y')}) {
        auto cipher = aes->CreateEncryptor()->TransformFinalBlock(
            BytesOfText(text), 0, static_cast<std::int32_t>(text.size()));
        // PKCS7 adds at least one byte, so a full last block gains a whole extra one: 0 and 5
        // bytes give 16, 16 gives 32, and 33 gives 48.
        EXPECT_EQ(cipher.Length(), static_cast<std::int32_t>((text.size() / 16 + 1) * 16));
        auto back = aes->CreateDecryptor()->TransformFinalBlock(cipher, 0, cipher.Length());
        EXPECT_EQ(std::string(back.begin(), back.end()), text);
    }
    // A full block of 16 bytes of 0x10 is the padding of the empty message.
    auto padOnly = aes->CreateEncryptor()->TransformFinalBlock(BytesOfText(""), 0, 0);
    // Decrypting with another key yields a block that does not end in valid padding, which must
    // raise and not return garbage. Padding is not set on this object, so the check relies on the
    // default of a new Aes. Key and ciphertext are fixed, so the outcome does not vary between
    // runs.
    auto wrongKey = Aes::Create();
    wrongKey->set_Mode(CipherMode::ECB);
    wrongKey->set_Key(MakeBytes(std::vector<std::uint8_t>(16, 7)));
    EXPECT_EQ(
        RaisedClass([&] { wrongKey->CreateDecryptor()->TransformFinalBlock(padOnly, 0, 16); }),
        "System.Security.Cryptography.CryptographicException");
    // 15 bytes are not a whole block, so decryption must fail whatever the padding says.
    EXPECT_EQ(RaisedClass([&] { aes->CreateDecryptor()->TransformFinalBlock(padOnly, 0, 15); }),
              "System.Security.Cryptography.CryptographicException");
    EXPECT_EQ(RaisedClass([&] {
                  // AES takes keys of 16, 24 or 32 bytes; three bytes must be refused when the key
                  // is set.
                  aes->set_Key(MakeBytes({1, 2, 3}));
              }),
              "System.Security.Cryptography.CryptographicException");
}

// The message is 16 bytes, short enough for the overhead of both paddings under a 1024-bit key:
// PKCS1 leaves room for 117 bytes and OAEP with SHA1 for 86.
TEST_F(ServicesTest, RsaRoundTripsWithEveryPadding) {
    auto rsa = RSA::Create(1024);
    ASSERT_EQ(rsa->get_KeySize(), 1024);
    auto message = BytesOfText("session key 0123");
    for (RSAPadding padding : {RSAPadding::None, RSAPadding::Pkcs1, RSAPadding::OaepSHA1}) {
        auto cipher = rsa->Encrypt(message, padding);
        // RSA output is as long as the modulus, 1024 / 8 = 128 bytes, whichever padding is used.
        EXPECT_EQ(cipher.Length(), 128);
        auto back = rsa->Decrypt(cipher, padding);
        if (padding == RSAPadding::None) {
            // Raw RSA gives back the modulus-sized block: the message, left-padded with zeros.
            ASSERT_EQ(back.Length(), 128);
            EXPECT_EQ(std::vector<std::uint8_t>(back.end() - 16, back.end()), ToVector(message));
            EXPECT_EQ(back[0], 0);
        } else {
            EXPECT_EQ(ToVector(back), ToVector(message));
        }
    }
}

// Passes only the public half through export and import, then checks that what it encrypts can be
// read with the original pair and not with the imported key.
TEST_F(ServicesTest, RsaPublicKeyImportEncryptsForThePrivateKey) {
    auto pair = RSA::Create(1024);
    auto publicOnly = ferrox::New<RSA>();
    publicOnly->ImportSubjectPublicKeyInfo(pair->ExportSubjectPublicKeyInfo());
    EXPECT_EQ(publicOnly->get_KeySize(), 1024);
    auto message = BytesOfText("k");
    auto cipher = publicOnly->Encrypt(message, RSAPadding::None);
    EXPECT_EQ(cipher.Length(), 128); // leading zero bytes included
    auto back = pair->Decrypt(cipher, RSAPadding::None);
    // Raw RSA works on one big number, so the single byte 'k' comes back as the last of 128 bytes,
    // at index 127.
    EXPECT_EQ(back[127], 'k');
    EXPECT_EQ(RaisedClass([&] { publicOnly->Decrypt(cipher, RSAPadding::None); }),
              "System.Security.Cryptography.CryptographicException");
    EXPECT_EQ(RaisedClass([&] { publicOnly->ImportSubjectPublicKeyInfo(BytesOfText("not der")); }),
              "System.Security.Cryptography.CryptographicException");
    EXPECT_EQ(RaisedClass([&] {
                  // 129 bytes are one more than the modulus holds, and without padding nothing can
                  // shorten them.
                  publicOnly->Encrypt(MakeBytes(std::vector<std::uint8_t>(129, 1)),
                                      RSAPadding::None);
              }),
              "System.Security.Cryptography.CryptographicException");
}

// 64 random bytes hold on average 64 / 256 = 0.25 zeros, so 16 or more is practically impossible
// by chance, whereas an array left all zero would count 64.
TEST_F(ServicesTest, RandomBytesAreFilled) {
    auto bytes = ByteArray::New(64);
    RandomNumberGenerator::Create()->GetBytes(bytes);
    int zeros = 0;
    for (std::uint8_t b : bytes)
        zeros += b == 0;
    EXPECT_LT(zeros, 16);
}

} // namespace
