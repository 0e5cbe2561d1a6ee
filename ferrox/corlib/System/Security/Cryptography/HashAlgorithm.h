// System.Security.Cryptography hashes (MD5, SHA1, SHA256), its exception and the secure
// random source.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"

#include <span>
#include <vector>

namespace System::Security::Cryptography {

FERROX_DECLARE_EXCEPTION(CryptographicException, SystemException)

class HashAlgorithm : public Object {
    FERROX_CLASS(HashAlgorithm, Object)
public:
    HashAlgorithm() = default;
    ferrox::ArrayRef<std::uint8_t> ComputeHash(ferrox::ArrayRef<std::uint8_t> buffer);
    ferrox::ArrayRef<std::uint8_t> ComputeHash(ferrox::ArrayRef<std::uint8_t> buffer,
                                               std::int32_t offset, std::int32_t count);
    // Hashes the rest of the stream.
    ferrox::ArrayRef<std::uint8_t> ComputeHash(ferrox::Ref<IO::Stream> input);
    // The last computed hash; null before the first.
    ferrox::ArrayRef<std::uint8_t> get_Hash() const { return m_Hash; }
    std::int32_t get_HashSize() const;
    void Clear() {}

    // The digest name OpenSSL knows ("MD5", "SHA1", "SHA256").
    virtual const char* DigestName() const = 0;
    // One-shot native form.
    std::vector<std::uint8_t> Digest(std::span<const std::uint8_t> data) const;

private:
#define FERROX_HASHALGORITHM_FIELDS(F)                                                             \
    F(ferrox::ArrayRef<std::uint8_t>, m_Hash, ::ferrox::kFieldPrivate)
    FERROX_HASHALGORITHM_FIELDS(FERROX_DECLARE_FIELD)
    friend void RegisterCryptographyClasses(ferrox::Image&);
};

#define FERROX_DECLARE_HASH(Name_, Digest_)                                                        \
    class Name_ final : public HashAlgorithm {                                                     \
        FERROX_CLASS(Name_, HashAlgorithm)                                                         \
    public:                                                                                        \
        Name_() = default;                                                                         \
        static ferrox::Ref<Name_> Create() { return ferrox::New<Name_>(); }                        \
        const char* DigestName() const override { return Digest_; }                                \
    };

FERROX_DECLARE_HASH(MD5, "MD5")
FERROX_DECLARE_HASH(SHA1, "SHA1")
FERROX_DECLARE_HASH(SHA256, "SHA256")

// Cryptographically secure random bytes from OpenSSL's generator.
class RandomNumberGenerator final : public Object {
    FERROX_CLASS(RandomNumberGenerator, Object)
public:
    RandomNumberGenerator() = default;
    static ferrox::Ref<RandomNumberGenerator> Create() {
        return ferrox::New<RandomNumberGenerator>();
    }
    void GetBytes(ferrox::ArrayRef<std::uint8_t> data);
    // Native form; raises CryptographicException when the generator fails.
    static void Fill(std::span<std::uint8_t> out);
};

void RegisterCryptographyClasses(ferrox::Image& image);

} // namespace System::Security::Cryptography
