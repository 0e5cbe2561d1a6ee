/*
 * Computes hashes through OpenSSL and fills buffers from its random generator. The algorithm is
 * chosen by the virtual DigestName of the concrete class; Begin looks that name up and starts a
 * context, the callers feed it, and Finish takes the result out. Each computation has its own
 * context, so the only state a hash object keeps between calls is m_Hash, the latest result of
 * ComputeHash.
 */
#include "ferrox/corlib/System/Security/Cryptography/HashAlgorithm.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace System::Security::Cryptography {

using Bytes = ferrox::ArrayRef<std::uint8_t>;

namespace {

struct MdContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextDeleter>;

const EVP_MD* DigestOf(const HashAlgorithm& algorithm) {
    // The lookup goes by text at run time, so a name that this OpenSSL build does not offer is
    // noticed here, on first use and not at creation.
    const EVP_MD* md = EVP_get_digestbyname(algorithm.DigestName());
    if (!md)
        ferrox::Throw<CryptographicException>(std::string("Hash algorithm not available: ") +
                                              algorithm.DigestName());
    return md;
}

MdContext Begin(const HashAlgorithm& algorithm) {
    MdContext ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), DigestOf(algorithm), nullptr) != 1)
        ferrox::Throw<CryptographicException>("Could not start the hash.");
    return ctx;
}

std::vector<std::uint8_t> Finish(EVP_MD_CTX* ctx) {
    // Sized for the longest digest OpenSSL has, then cut to the length it reports, for example 32
    // bytes for SHA256.
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, out.data(), &size) != 1)
        ferrox::Throw<CryptographicException>("Could not finish the hash.");
    out.resize(size);
    return out;
}

} // namespace

// Leaves m_Hash alone, unlike the ComputeHash overloads, so it can be const.
std::vector<std::uint8_t> HashAlgorithm::Digest(std::span<const std::uint8_t> data) const {
    MdContext ctx = Begin(*this);
    if (EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1)
        ferrox::Throw<CryptographicException>("Could not hash the data.");
    return Finish(ctx.get());
}

Bytes HashAlgorithm::ComputeHash(Bytes buffer) {
    // Has to come first, since Length is read from the buffer in the call below.
    if (!buffer)
        ferrox::corlib::RaiseArgumentNull("buffer");
    return ComputeHash(buffer, 0, buffer.Length());
}

Bytes HashAlgorithm::ComputeHash(Bytes buffer, std::int32_t offset, std::int32_t count) {
    auto range = ferrox::corlib::CheckedRange(buffer.Get(), offset, count);
    // Assigned only after the digest has succeeded; if it throws, get_Hash still returns the
    // earlier result.
    m_Hash = ferrox::corlib::NewBytes(Digest(range));
    return m_Hash;
}

Bytes HashAlgorithm::ComputeHash(ferrox::Ref<IO::Stream> input) {
    if (!input)
        ferrox::corlib::RaiseArgumentNull("inputStream");
    MdContext ctx = Begin(*this);
    std::uint8_t chunk[8192];
    // Reads up to 8192 bytes at a time, so a long stream needs no more memory than a short one. A
    // short read is fine, as just n bytes are hashed; 0 ends the loop.
    while (std::int32_t n = input->ReadSpan(chunk))
        EVP_DigestUpdate(ctx.get(), chunk, static_cast<std::size_t>(n));
    m_Hash = ferrox::corlib::NewBytes(Finish(ctx.get()));
    return m_Hash;
}

std::int32_t HashAlgorithm::get_HashSize() const {
    // OpenSSL gives the size in bytes and the property is in bits: 20 * 8 = 160 for SHA1.
    return EVP_MD_get_size(DigestOf(*this)) * 8;
}

void RandomNumberGenerator::GetBytes(Bytes data) {
    if (!data)
        ferrox::corlib::RaiseArgumentNull("data");
    Fill(ferrox::corlib::BytesOf(data.Get()));
}

void RandomNumberGenerator::Fill(std::span<std::uint8_t> out) {
    // An empty span succeeds without a call to OpenSSL.
    if (!out.empty() && RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
        ferrox::Throw<CryptographicException>("The secure random generator failed.");
}

FERROX_DESCRIBE(CryptographicException) {}
FERROX_DESCRIBE(HashAlgorithm) {
    FERROX_HASHALGORITHM_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<Bytes (HashAlgorithm::*)(Bytes)>(&HashAlgorithm::ComputeHash)>(
        "ComputeHash");
    // ComputeHash is overloaded, so the cast selects which version's address is registered; both
    // go under the same name.
    builder.Def<static_cast<Bytes (HashAlgorithm::*)(Bytes, std::int32_t, std::int32_t)>(
        &HashAlgorithm::ComputeHash)>("ComputeHash");
    FERROX_METHOD(builder, get_Hash);
}
FERROX_DESCRIBE(MD5) {
    FERROX_METHOD(builder, Create);
}
FERROX_DESCRIBE(SHA1) {
    FERROX_METHOD(builder, Create);
}
FERROX_DESCRIBE(SHA256) {
    FERROX_METHOD(builder, Create);
}
FERROX_DESCRIBE(RandomNumberGenerator) {
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, GetBytes);
}

void RegisterCryptographyClasses(ferrox::Image& image) {
    const char* ns = "System.Security.Cryptography";
    ferrox::RegisterClass<CryptographicException>(image, ns);
    ferrox::RegisterClass<HashAlgorithm>(image, ns);
    ferrox::RegisterClass<MD5>(image, ns);
    ferrox::RegisterClass<SHA1>(image, ns);
    ferrox::RegisterClass<SHA256>(image, ns);
    ferrox::RegisterClass<RandomNumberGenerator>(image, ns);
}

} // namespace System::Security::Cryptography
