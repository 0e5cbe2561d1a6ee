/*
 * Wraps OpenSSL's EVP calls for AES and RSA in classes that take and return byte arrays. An Aes
 * object holds the settings; CreateEncryptor and CreateDecryptor copy them into an AesTransform,
 * whose Run sets up a new cipher context for each message, so calls on one transform do not chain.
 * An RSA object owns one EVP_PKEY, which comes from Create with its private half or from an import
 * without it, and m_HasPrivate records which. Failed checks and failed OpenSSL calls mostly end in
 * Fail, which raises CryptographicException.
 */
#include "ferrox/corlib/System/Security/Cryptography/Aes.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace System::Security::Cryptography {

using Bytes = ferrox::ArrayRef<std::uint8_t>;

namespace {

// Lets a unique_ptr release the cipher context on each way out of Run, the failing ones included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
// Frees the operation context alone; the EVP_PKEY it was made from still belongs to the RSA
// object.
struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter>;

[[noreturn]] void Fail(const char* message) {
    ferrox::Throw<CryptographicException>(message);
}

// Picks the cipher by key length in bytes, so 32 gives AES-256. Any mode other than ECB is taken
// as CBC, which relies on Aes::set_Mode admitting just those two. An empty key, as in a
// default-constructed AesTransform, ends in the default branch.
const EVP_CIPHER* CipherFor(std::size_t keySize, CipherMode mode) {
    bool ecb = mode == CipherMode::ECB;
    switch (keySize) {
    case 16:
        return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 24:
        return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 32:
        return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    default:
        Fail("Specified key is not a valid size for this algorithm.");
    }
}

// Copies the bytes, so a caller who later overwrites the array does not change the stored key or
// IV.
std::vector<std::uint8_t> ToVector(const Bytes& bytes) {
    auto span = ferrox::corlib::BytesOf(bytes.Get());
    return {span.begin(), span.end()};
}

// The class keeps its key as void*, which spares the header the OpenSSL includes; the cast back is
// made here.
EVP_PKEY* Key(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

int PaddingOf(RSAPadding padding) {
    switch (padding) {
    case RSAPadding::None:
        return RSA_NO_PADDING;
    case RSAPadding::Pkcs1:
        return RSA_PKCS1_PADDING;
    case RSAPadding::OaepSHA1:
        return RSA_PKCS1_OAEP_PADDING;
    }
    // Reached when a number outside the enum, such as 3, was cast to RSAPadding.
    ferrox::corlib::RaiseArgumentOutOfRange("padding");
}

} // namespace

// --- AES -------------------------------------------------------------------------------------

AesTransform::AesTransform(bool encrypt, std::vector<std::uint8_t> key,
                           std::vector<std::uint8_t> iv, CipherMode mode, PaddingMode padding)
    : m_Encrypt(encrypt), m_Key(std::move(key)), m_IV(std::move(iv)), m_Mode(mode),
      m_Padding(padding) {}

// With PKCS7 encryption the result is always longer than the input: 16 bytes become 32, since a
// full block of padding is added. With None the length stays the same, and with Zeros the
// decrypted text keeps its filler, as nothing marks where the data ended.
std::vector<std::uint8_t> AesTransform::Run(std::span<const std::uint8_t> input) const {
    const EVP_CIPHER* cipher = CipherFor(m_Key.size(), m_Mode);
    // OpenSSL gets a bare pointer and reads 16 bytes from it, so a shorter IV would be read past
    // its end. ECB uses no IV, so there the length does not matter.
    if (m_Mode == CipherMode::CBC && m_IV.size() != 16)
        Fail("Specified initialization vector (IV) does not match the block size for this "
             "algorithm.");
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, m_Key.data(),
                                  m_Mode == CipherMode::CBC ? m_IV.data() : nullptr,
                                  m_Encrypt ? 1 : 0) != 1)
        Fail("Could not set up the cipher.");
    // Padding is on by default in a new context. For None and Zeros it has to be off, or the final
    // call would add a block or try to strip one.
    EVP_CIPHER_CTX_set_padding(ctx.get(), m_Padding == PaddingMode::PKCS7 ? 1 : 0);

    std::vector<std::uint8_t> data(input.begin(), input.end());
    // Twenty bytes grow by 16 - 4 = 12 to 32. Input that already fills its blocks, empty input
    // included, is left alone; without the remainder test it would gain 16 needless bytes.
    if (m_Padding == PaddingMode::Zeros && m_Encrypt && data.size() % 16 != 0)
        data.resize(data.size() + 16 - data.size() % 16, 0);
    // Comes after the zero fill, so encryption with Zeros passes; it stops partial blocks under
    // None and in decryption with Zeros.
    if (m_Padding != PaddingMode::PKCS7 && data.size() % 16 != 0)
        Fail("The input data is not a complete block.");
    if (!m_Encrypt && m_Padding == PaddingMode::PKCS7 && data.size() % 16 != 0)
        Fail("The input data is not a complete block.");

    // The update and final calls together write at most one block more than the input, so 32 spare
    // bytes are enough: 32 bytes with PKCS7 give 48, and the buffer holds 64.
    std::vector<std::uint8_t> out(data.size() + 32);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(),
                         static_cast<int>(data.size())) != 1)
        Fail("The cipher failed.");
    // Writes behind what the update produced. In PKCS7 decryption the padding is checked here, so
    // a wrong key usually shows up at this point, though it can by chance leave valid padding.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        Fail(m_Encrypt ? "The cipher failed." : "Padding is invalid and cannot be removed.");
    // Cuts the buffer to the real length: a 20-byte text decrypted from 32 bytes arrives as 16
    // from the update and 4 from the final call.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

Bytes AesTransform::TransformFinalBlock(Bytes input, std::int32_t offset, std::int32_t count) {
    auto range = ferrox::corlib::CheckedRange(input.Get(), offset, count, "inputBuffer");
    return ferrox::corlib::NewBytes(Run(range));
}

ferrox::Ref<Aes> Aes::Create() {
    auto aes = ferrox::New<Aes>();
    // Both vectors need their size first, because Fill writes as many bytes as the span it is
    // given holds.
    aes->m_Key.resize(32);
    aes->m_IV.resize(16);
    RandomNumberGenerator::Fill(aes->m_Key);
    RandomNumberGenerator::Fill(aes->m_IV);
    return aes;
}

// Builds a new array for each call, so writing into the result does not alter the key; set_Key
// does that.
Bytes Aes::get_Key() const {
    return ferrox::corlib::NewBytes(m_Key);
}
Bytes Aes::get_IV() const {
    return ferrox::corlib::NewBytes(m_IV);
}

void Aes::set_Key(Bytes key) {
    if (!key)
        ferrox::corlib::RaiseArgumentNull("value");
    if (key.Length() != 16 && key.Length() != 24 && key.Length() != 32)
        Fail("Specified key is not a valid size for this algorithm.");
    m_Key = ToVector(key);
}

void Aes::set_IV(Bytes iv) {
    if (!iv)
        ferrox::corlib::RaiseArgumentNull("value");
    // The IV is as long as an AES block, 16 bytes, whatever the key size. It is checked in ECB
    // mode too, although Run does not use it there.
    if (iv.Length() != 16)
        Fail("Specified initialization vector (IV) does not match the block size for this "
             "algorithm.");
    m_IV = ToVector(iv);
}

void Aes::set_Mode(CipherMode mode) {
    if (mode != CipherMode::CBC && mode != CipherMode::ECB)
        Fail("Specified cipher mode is not valid for this algorithm.");
    m_Mode = mode;
}

void Aes::set_Padding(PaddingMode padding) {
    // The range test works because the enum numbers its modes 1 to 3 without a gap; a new mode has
    // to keep that or change this line.
    if (padding < PaddingMode::None || padding > PaddingMode::Zeros)
        Fail("Specified padding mode is not valid for this algorithm.");
    m_Padding = padding;
}

// The transform gets its own copies, so later calls to the setters affect only transforms made
// after them. An Aes from the default constructor has no key until set_Key; a missing IV is
// noticed later, in Run.
ferrox::Ref<AesTransform> Aes::CreateEncryptor() {
    if (m_Key.empty())
        Fail("No key was set.");
    return ferrox::New<AesTransform>(true, m_Key, m_IV, m_Mode, m_Padding);
}

ferrox::Ref<AesTransform> Aes::CreateDecryptor() {
    if (m_Key.empty())
        Fail("No key was set.");
    return ferrox::New<AesTransform>(false, m_Key, m_IV, m_Mode, m_Padding);
}

// --- RSA -------------------------------------------------------------------------------------

RSA::~RSA() {
    // EVP_PKEY_free accepts null, so an object that never got a key needs no test.
    EVP_PKEY_free(Key(m_Key));
}

ferrox::Ref<RSA> RSA::Create() {
    return Create(2048);
}

ferrox::Ref<RSA> RSA::Create(std::int32_t keySizeInBits) {
    // The lower bound also turns away negative sizes, which the cast to unsigned below would make
    // huge.
    if (keySizeInBits < 512 || keySizeInBits > 16384 || keySizeInBits % 8 != 0)
        Fail("Specified key size is not valid for this algorithm.");
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned int>(keySizeInBits));
    if (!key)
        Fail("Could not generate an RSA key.");
    auto rsa = ferrox::New<RSA>();
    rsa->m_Key = key;
    rsa->m_HasPrivate = true;
    return rsa;
}

void RSA::ImportSubjectPublicKeyInfo(Bytes der) {
    if (!der)
        ferrox::corlib::RaiseArgumentNull("source");
    auto data = ferrox::corlib::BytesOf(der.Get());
    // d2i_PUBKEY moves the pointer it is given past the bytes it has read, hence a separate
    // cursor.
    const unsigned char* cursor = data.data();
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(data.size()));
    if (!key)
        Fail("The public key is not a valid DER SubjectPublicKeyInfo.");
    // A well-formed SubjectPublicKeyInfo may hold another kind of key, such as an elliptic curve
    // one. The raw pointer is freed by hand before the exception.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        Fail("The public key is not an RSA key.");
    }
    // The old key goes only after the new one has passed both checks, so a failed import leaves
    // the object as it was.
    EVP_PKEY_free(Key(m_Key));
    m_Key = key;
    // Importing over a pair made by Create drops its private half, and Decrypt refuses from then
    // on.
    m_HasPrivate = false;
}

Bytes RSA::ExportSubjectPublicKeyInfo() const {
    if (!m_Key)
        Fail("No key was set.");
    // A null pointer makes i2d_PUBKEY allocate the buffer itself; the array is filled from it
    // before OPENSSL_free.
    unsigned char* der = nullptr;
    int size = i2d_PUBKEY(Key(m_Key), &der);
    if (size <= 0)
        Fail("Could not encode the public key.");
    Bytes bytes = ferrox::corlib::NewBytes({der, static_cast<std::size_t>(size)});
    OPENSSL_free(der);
    return bytes;
}

std::int32_t RSA::get_KeySize() const {
    return m_Key ? EVP_PKEY_get_bits(Key(m_Key)) : 0;
}

Bytes RSA::Encrypt(Bytes data, RSAPadding padding) {
    if (!data)
        ferrox::corlib::RaiseArgumentNull("data");
    if (!m_Key)
        Fail("No key was set.");
    auto input = ferrox::corlib::BytesOf(data.Get());
    auto modulus = static_cast<std::size_t>(EVP_PKEY_get_size(Key(m_Key)));
    std::vector<std::uint8_t> block(input.begin(), input.end());
    if (padding == RSAPadding::None) {
        // Tested before the subtraction below, which is unsigned and would wrap. With a 256-byte
        // modulus, 3 bytes of data get 253 zeros in front; OpenSSL takes unpadded input only at
        // full modulus length.
        if (block.size() > modulus)
            Fail("The data to be encrypted exceeds the maximum for this modulus.");
        block.insert(block.begin(), modulus - block.size(), 0); // same number, modulus length
    }
    PkeyContext ctx(EVP_PKEY_CTX_new(Key(m_Key), nullptr));
    // The order matters: the padding can be set only once the context has been initialised for an
    // operation.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), PaddingOf(padding)) != 1)
        Fail("Could not set up RSA encryption.");
    std::size_t size = 0;
    // With no output buffer the call just reports the largest possible size; the second call does
    // the work.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, block.data(), block.size()) != 1)
        Fail("RSA encryption failed.");
    std::vector<std::uint8_t> out(size);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &size, block.data(), block.size()) != 1)
        Fail("RSA encryption failed (the data may be too long or not below the modulus).");
    out.resize(size);
    return ferrox::corlib::NewBytes(out);
}

Bytes RSA::Decrypt(Bytes data, RSAPadding padding) {
    if (!data)
        ferrox::corlib::RaiseArgumentNull("data");
    // Two cases end here: no key at all, and a key that came from an import.
    if (!m_Key || !m_HasPrivate)
        Fail("The key does not hold a private key.");
    auto input = ferrox::corlib::BytesOf(data.Get());
    PkeyContext ctx(EVP_PKEY_CTX_new(Key(m_Key), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), PaddingOf(padding)) != 1)
        Fail("Could not set up RSA decryption.");
    std::size_t size = 0;
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &size, input.data(), input.size()) != 1)
        Fail("RSA decryption failed.");
    std::vector<std::uint8_t> out(size);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &size, input.data(), input.size()) != 1)
        Fail("RSA decryption failed.");
    // The size asked for is an upper bound. With a 2048-bit key and Pkcs1, 256 bytes are set
    // aside, and a 5-byte message shortens them to 5.
    out.resize(size);
    return ferrox::corlib::NewBytes(out);
}

FERROX_DESCRIBE(AesTransform) {
    FERROX_METHOD(builder, TransformFinalBlock);
}
FERROX_DESCRIBE(Aes) {
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, set_Key);
    FERROX_METHOD(builder, set_IV);
    FERROX_METHOD(builder, set_Mode);
    FERROX_METHOD(builder, set_Padding);
    FERROX_METHOD(builder, CreateEncryptor);
    FERROX_METHOD(builder, CreateDecryptor);
}
FERROX_DESCRIBE(RSA) {
    FERROX_METHOD(builder, ImportSubjectPublicKeyInfo);
    FERROX_METHOD(builder, Encrypt);
}

// CryptographicException, which the methods above raise, is registered by
// RegisterCryptographyClasses, not here.
void RegisterCipherClasses(ferrox::Image& image) {
    const char* ns = "System.Security.Cryptography";
    ferrox::RegisterEnum<CipherMode>(image, ns);
    ferrox::RegisterEnum<PaddingMode>(image, ns);
    ferrox::RegisterEnum<RSAPadding>(image, ns);
    ferrox::RegisterClass<AesTransform>(image, ns);
    ferrox::RegisterClass<Aes>(image, ns);
    ferrox::RegisterClass<RSA>(image, ns);
}

} // namespace System::Security::Cryptography
