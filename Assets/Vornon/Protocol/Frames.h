// Frames of the backend connection, both protocol versions, byte for byte as the edge server
// reads and writes them. Every integer is a signed 32-bit little-endian value.
//   v1: length | type code | sequence number | BSON message
//   v2: length | 2 | header length H | VornonHeader as BSON (H bytes) | payload
// The v2 payload is the BSON message, or a text (no length, no terminator, to the end of the
// frame): Base64 of the LZ4 block, or the AES text of the BSON or of its LZ4 block.
#pragma once

#include "Vornon/Protocol/Protection.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Vorn::Vornon {

#define VORN_VORNONHEADER_FIELDS(F)                                                                \
    F(ferrox::Ref<System::String>, signature, ferrox::kFieldPublic)                                \
    F(std::int32_t, messageType, ferrox::kFieldPublic)                                             \
    F(bool, encrypted, ferrox::kFieldPublic)                                                       \
    F(bool, compressed, ferrox::kFieldPublic)

class VornonHeader final : public System::Object {
    FERROX_CLASS(VornonHeader, System::Object)
public:
    VORN_VORNONHEADER_FIELDS(FERROX_DECLARE_FIELD)
    VornonHeader() = default;
    static ferrox::Ref<VornonHeader> New(std::string_view signature, std::int32_t messageType,
                                         bool encrypted, bool compressed);
    // "VornonHeader: \n  signature: ...\n  messageType: ...\n  encrypted: True|False\n
    //  compressed: True|False"
    ferrox::StringRef ToString();
};

// The library's wrapping exception: the exception it wraps and the details text of the
// places that passed it on, newest first ("*details*\n*older*").
#define VORN_VORNONEXCEPTION_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Exception>, _ex, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::String>, details, ferrox::kFieldPublic)

class VornonException final : public System::Exception {
    FERROX_CLASS(VornonException, System::Exception)
public:
    VORN_VORNONEXCEPTION_FIELDS(FERROX_DECLARE_FIELD)
    VornonException() = default;
    ferrox::Ref<System::Exception> get_exception() const { return _ex; }
    static ferrox::Ref<VornonException> Wrap(ferrox::Ref<System::Exception> inner);
    static ferrox::Ref<VornonException> FromMessage(std::string_view message);
    // Wraps a new plain exception with the message and `inner` as its inner exception.
    static ferrox::Ref<VornonException> FromMessage(std::string_view message,
                                                    ferrox::Ref<System::Exception> inner);
};

// Raises a VornonException around `exception` (unwrapping one that already is), with
// "*details*" put in front of the details it carried.
[[noreturn]] void ThrowExceptionWithDetails(ferrox::Ref<System::Exception> exception,
                                            std::string_view details);

// What the session allows and what the facade asks for, read when a frame is written or read.
struct FrameProtection {
    bool allowEncryption = false;  // the server allowed encryption (backend client)
    bool allowCompression = false; // the server allowed compression (backend client)
    bool encryption = false;       // the facade's setting
    bool compression = false;      // the facade's setting
    ByteVector sessionKey;
};

class FrameCodec {
public:
    static constexpr std::size_t HeaderBufferSize = 4;
    static constexpr std::size_t HeaderBsonSize = 4;
    static constexpr std::size_t ProtocolVersionSize = 4;
    static constexpr std::size_t MinBufferSize = 1024;

    // The whole frame of a message, length prefix included. Empty when the message's class has
    // no type code (a warning is logged) or the protocol version is neither 1 nor 2. Version 1
    // uses and advances `sequenceId`, also when the message then fails to encode. A failure to
    // encode, compress, encrypt or sign raises a VornonException: a frame is never sent with an
    // empty or mislabelled payload.
    // `storage` is a spare buffer whose capacity the frame may reuse.
    static ByteVector WriteFrame(System::Object* message, std::int32_t protocolVersion,
                                 std::int32_t& sequenceId, const FrameProtection& protection,
                                 ByteVector storage = {});

    // The message of one frame body (the bytes after the length prefix); null for a type code
    // that is not registered (a warning is logged). Malformed bodies, a failed decompression or
    // decryption, and (when the session has a key) a signature that does not match the payload
    // raise a script exception.
    static ferrox::ObjectRef ReadFrameBody(std::span<const std::uint8_t> body,
                                           std::int32_t protocolVersion,
                                           const FrameProtection& protection);

    // The receive buffer's next length for a body of `expected` bytes: doubled until it holds
    // it, halved while it is above 2048 bytes and at least twice the need, never below 1024.
    static std::size_t NextReceiveBufferSize(std::size_t current, std::size_t expected);
};

// Registers VornonHeader and VornonException in the image (namespace "vorn.Vornon").
void RegisterFrameClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
