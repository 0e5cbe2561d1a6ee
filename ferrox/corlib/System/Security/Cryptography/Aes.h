// System.Security.Cryptography.Aes (AES-128/192/256 in ECB or CBC mode) and RSA over OpenSSL.
#pragma once

#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"
#include "ferrox/runtime/ScriptName.h"

namespace System::Security::Cryptography {

enum class CipherMode : std::int32_t { CBC = 1, ECB = 2 };
FERROX_ENUM(CipherMode);
enum class PaddingMode : std::int32_t { None = 1, PKCS7 = 2, Zeros = 3 };
FERROX_ENUM(PaddingMode);

// One direction of an AES key: TransformFinalBlock runs a whole message.
class AesTransform final : public Object {
    FERROX_CLASS(AesTransform, Object)
public:
    AesTransform() = default;
    AesTransform(bool encrypt, std::vector<std::uint8_t> key, std::vector<std::uint8_t> iv,
                 CipherMode mode, PaddingMode padding);
    ferrox::ArrayRef<std::uint8_t> TransformFinalBlock(ferrox::ArrayRef<std::uint8_t> input,
                                                       std::int32_t offset, std::int32_t count);
    // Native form; a wrong length or bad padding raises CryptographicException.
    std::vector<std::uint8_t> Run(std::span<const std::uint8_t> input) const;
    void Dispose() {}

private:
    bool m_Encrypt = true;
    std::vector<std::uint8_t> m_Key;
    std::vector<std::uint8_t> m_IV;
    CipherMode m_Mode = CipherMode::CBC;
    PaddingMode m_Padding = PaddingMode::PKCS7;
};

class Aes final : public Object {
    FERROX_CLASS(Aes, Object)
public:
    Aes() = default;
    // A new random 256-bit key and IV, CBC mode, PKCS7 padding.
    static ferrox::Ref<Aes> Create();

    ferrox::ArrayRef<std::uint8_t> get_Key() const;
    // 16, 24 or 32 bytes; anything else raises CryptographicException.
    void set_Key(ferrox::ArrayRef<std::uint8_t> key);
    ferrox::ArrayRef<std::uint8_t> get_IV() const;
    void set_IV(ferrox::ArrayRef<std::uint8_t> iv);
    CipherMode get_Mode() const { return m_Mode; }
    void set_Mode(CipherMode mode);
    PaddingMode get_Padding() const { return m_Padding; }
    void set_Padding(PaddingMode padding);
    std::int32_t get_KeySize() const { return static_cast<std::int32_t>(m_Key.size() * 8); }
    ferrox::Ref<AesTransform> CreateEncryptor();
    ferrox::Ref<AesTransform> CreateDecryptor();
    void Dispose() {}

private:
    std::vector<std::uint8_t> m_Key;
    std::vector<std::uint8_t> m_IV;
    CipherMode m_Mode = CipherMode::CBC;
    PaddingMode m_Padding = PaddingMode::PKCS7;
};

// RSA padding: None is the raw operation (input shorter than the modulus, left-padded with zero
// bytes; the result is exactly as long as the modulus, leading zeros included).
enum class RSAPadding : std::int32_t { None = 0, Pkcs1 = 1, OaepSHA1 = 2 };
FERROX_ENUM(RSAPadding);

class RSA final : public Object {
    FERROX_CLASS(RSA, Object)
public:
    RSA() = default;
    ~RSA() override;
    // A new key pair of the given size (2048 bits by default).
    static ferrox::Ref<RSA> Create();
    static ferrox::Ref<RSA> Create(std::int32_t keySizeInBits);

    // The DER encoding of a SubjectPublicKeyInfo holding an RSA key; anything else raises
    // CryptographicException.
    void ImportSubjectPublicKeyInfo(ferrox::ArrayRef<std::uint8_t> der);
    ferrox::ArrayRef<std::uint8_t> ExportSubjectPublicKeyInfo() const;
    ferrox::ArrayRef<std::uint8_t> Encrypt(ferrox::ArrayRef<std::uint8_t> data, RSAPadding padding);
    // Needs the private key (a key made by Create).
    ferrox::ArrayRef<std::uint8_t> Decrypt(ferrox::ArrayRef<std::uint8_t> data, RSAPadding padding);
    std::int32_t get_KeySize() const;
    void Dispose() {}

private:
    void* m_Key = nullptr; // EVP_PKEY
    bool m_HasPrivate = false;
};

void RegisterCipherClasses(ferrox::Image& image);

} // namespace System::Security::Cryptography
