/*
 * Turns a message object into the bytes of one frame, and a frame body back into a message, for
 * protocol versions 1 and 2. WriteFrame finds the type code of the message's class, then either
 * puts the BSON behind a numbered prefix or builds payload, signature and header in that order and
 * joins them. ReadFrameBody goes the other way: header, class, signature check, decryption,
 * decompression, BSON. The codec keeps no state between calls, so the caller holds the sequence
 * number and the session's protection. Errors found here are raised as a VornonException, which
 * carries a plain exception and the details text.
 */
#include "Vornon/Protocol/Frames.h"

#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Protocol/VornonLog.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

namespace Vorn::Vornon {

using CoreLib::Serialization::Bson;
using CoreLib::Serialization::BsonReader;
using CoreLib::Serialization::BsonWriter;

namespace {

// The span looks into the string's own memory, so it is valid only while `text` lives and is not
// changed.
std::span<const std::uint8_t> TextBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

[[noreturn]] void Fail(std::string_view text) {
    ferrox::Raise(VornonException::FromMessage(text));
}

// Overwrites four bytes that must already exist; the vector is not grown. The lowest byte goes
// first: 300 (0x12C) becomes 2C 01 00 00. The cast to unsigned keeps the shift well defined for
// negative values.
void PutInt32(ByteVector& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

ByteVector EncodeOrRaise(System::Object* obj, std::string_view details) {
    try {
        return Bson::SerializeToByteArray(obj);
    } catch (const ferrox::ScriptException& e) {
        ThrowExceptionWithDetails(ferrox::Ref<System::Exception>(e.Get()), details);
    }
}

} // namespace

ferrox::Ref<VornonHeader> VornonHeader::New(std::string_view signature, std::int32_t messageType,
                                            bool encrypted, bool compressed) {
    auto header = ferrox::New<VornonHeader>();
    header->signature = ferrox::NewString(signature);
    header->messageType = messageType;
    header->encrypted = encrypted;
    header->compressed = compressed;
    return header;
}

ferrox::StringRef VornonHeader::ToString() {
    return ferrox::NewString(
        "VornonHeader: \n  signature: " + (signature ? signature->ToUtf8() : std::string()) +
        "\n  messageType: " + std::to_string(messageType) + "\n  encrypted: " +
        (encrypted ? "True" : "False") + "\n  compressed: " + (compressed ? "True" : "False"));
}

ferrox::Ref<VornonException> VornonException::Wrap(ferrox::Ref<System::Exception> inner) {
    auto wrapped = ferrox::New<VornonException>();
    wrapped->_ex = inner;
    // The wrapper repeats the inner message, so reading the wrapper alone still tells what went
    // wrong. Without an inner exception the message stays null.
    wrapped->m_message = inner ? inner->get_Message() : ferrox::StringRef();
    return wrapped;
}

ferrox::Ref<VornonException> VornonException::FromMessage(std::string_view message) {
    return Wrap(ferrox::CreateException(ferrox::ClassOf<System::Exception>(), message));
}

ferrox::Ref<VornonException> VornonException::FromMessage(std::string_view message,
                                                          ferrox::Ref<System::Exception> inner) {
    ferrox::ExceptionRef plain =
        ferrox::CreateException(ferrox::ClassOf<System::Exception>(), message);
    // The inner exception hangs on the plain exception, not on the wrapper, so code looking for
    // the cause has to go through get_exception() first.
    plain->m_innerException = std::move(inner);
    return Wrap(plain);
}

void ThrowExceptionWithDetails(ferrox::Ref<System::Exception> exception, std::string_view details) {
    std::string older;
    // Unwrapping first keeps the nesting one level deep however often the exception is passed on;
    // only the details text grows. Passing on "a" and then "b" ends with "*b*\n*a*", and empty
    // details leave the older text as it was.
    if (exception && ferrox::IsInstanceOf(exception.Get(), ferrox::ClassOf<VornonException>())) {
        auto* wrapper = static_cast<VornonException*>(exception.Get());
        if (wrapper->details)
            older = wrapper->details->ToUtf8();
        exception = wrapper->_ex;
    }
    ferrox::Ref<VornonException> wrapped = VornonException::Wrap(exception);
    std::string text = older;
    if (!details.empty())
        text = older.empty() ? "*" + std::string(details) + "*"
                             : "*" + std::string(details) + "*\n" + older;
    if (!text.empty())
        wrapped->details = ferrox::NewString(text);
    ferrox::Raise(wrapped);
}

ByteVector FrameCodec::WriteFrame(System::Object* message, std::int32_t protocolVersion,
                                  std::int32_t& sequenceId, const FrameProtection& protection,
                                  ByteVector storage) {
    const std::optional<EdgeMessageType> found =
        message ? EdgeMessageTypes::GetCodeByType(message->GetClass()) : std::nullopt;
    // Tested ahead of both version branches, so a null message or an unregistered class uses up no
    // sequence number.
    if (!found) {
        VornonLog("[RawSocketConnection] Unknown message type: " +
                      (message ? message->GetClass()->FullName() : std::string("null")),
                  LogLevel::LOG_LEVEL_WARN);
        return {};
    }
    const EdgeMessageType code = *found;
    if (protocolVersion == 1) {
        BsonWriter writer;
        writer.Seek(0);
        // Holds the place of the length, which is known only after the BSON is written. The length
        // leaves out its own four bytes: 20 bytes of BSON make a frame of 32 bytes with 28 in
        // front.
        writer.WriteInt32(0);
        writer.WriteInt32(code.GetIntValue());
        // The number is taken before the message is written: a message that fails to encode
        // still uses up its number, as the edge server has always seen it.
        writer.WriteInt32(sequenceId++);
        try {
            Bson::Serialize(message, writer);
        } catch (const ferrox::ScriptException& e) {
            ThrowExceptionWithDetails(ferrox::Ref<System::Exception>(e.Get()),
                                      "Exception serializing message to bson");
        }
        ByteVector frame = writer.Take();
        PutInt32(frame, 0, static_cast<std::int32_t>(frame.size() - 4));
        return frame;
    }
    if (protocolVersion != 2)
        return {};

    const ByteVector bson = EncodeOrRaise(message, "Exception serializing message to bson");
    ByteVector payload = bson; // B: the bytes the text is made of
    std::string text;          // X
    bool compressed = false;
    // Compression needs the server's permission, the facade's setting and a yes from
    // IsCompressionNeeded for these very bytes, so frames of one session can differ. The header
    // flag tells the receiver which it got.
    if (protection.allowCompression && protection.compression &&
        Compression::IsCompressionNeeded(bson, protection.compression)) {
        payload = Compression::Compress(bson);
        if (payload.empty())
            Fail("Exception compressing message");
        text = Base64Encode(payload);
        compressed = true;
    }
    const bool encrypted = protection.allowEncryption && protection.encryption;
    if (encrypted) {
        // Encryption starts from `payload`, the raw or compressed bytes, and replaces a Base64
        // text made above. A frame that is both compressed and encrypted therefore has no Base64
        // step of that kind around the LZ4 block.
        text = Encryption::EncryptAES(payload, protection.sessionKey);
        if (text.empty())
            Fail("Exception encrypting message");
    }
    // The signature covers exactly the bytes that follow the header: the text if there is one,
    // else the BSON. ReadFrameBody checks the payload as received, before decoding it, so the two
    // sides must keep agreeing on this.
    const std::string signature = Encryption::GenerateSignature(
        text.empty() ? std::span<const std::uint8_t>(payload) : TextBytes(text),
        protection.sessionKey);
    if (signature.empty())
        Fail("Exception signing message");
    // The header states what the payload is, so a receiver never reads a mislabelled payload.
    ferrox::Ref<VornonHeader> header =
        VornonHeader::New(signature, code.GetIntValue(), encrypted, compressed);
    const ByteVector headerBson =
        EncodeOrRaise(header.Get(), "Exception serializing header to bson");

    ByteVector frame = std::move(storage);
    // Drops the spare buffer's old content and leaves room for the three leading integers. With a
    // header of 90 bytes and a payload of 200 the frame has 302 bytes and its prefix says 298.
    frame.assign(12, 0);
    PutInt32(frame, 4, 2);
    PutInt32(frame, 8, static_cast<std::int32_t>(headerBson.size()));
    frame.insert(frame.end(), headerBson.begin(), headerBson.end());
    if (encrypted || compressed)
        frame.insert(frame.end(), text.begin(), text.end());
    else
        frame.insert(frame.end(), bson.begin(), bson.end());
    // The limit applies to the number the prefix will state, so the four prefix bytes do not count
    // towards it.
    if (frame.size() - 4 > Settings().maxFrameLength)
        Fail("Exception: the frame is longer than the largest frame accepted");
    PutInt32(frame, 0, static_cast<std::int32_t>(frame.size() - 4));
    return frame;
}

ferrox::ObjectRef FrameCodec::ReadFrameBody(std::span<const std::uint8_t> body,
                                            std::int32_t protocolVersion,
                                            const FrameProtection& protection) {
    BsonReader reader(body);
    if (protocolVersion == 1) {
        const EdgeMessageType code(reader.ReadInt32());
        // Read only to move the reader on to the BSON that follows.
        reader.ReadInt32(); // sequence number
        const ferrox::Class* cls = EdgeMessageTypes::GetTypeByCode(code);
        if (!cls) {
            VornonLog("[RawSocketConnection] Received unknown message type: " +
                          std::to_string(code.GetIntValue()),
                      LogLevel::LOG_LEVEL_WARN);
            return {};
        }
        VornonLog("[RawSocketConnection] Deserializing message type: " + code.ToString(),
                  LogLevel::LOG_LEVEL_DEBUG);
        return Bson::Deserialize(cls, reader);
    }
    if (protocolVersion != 2)
        return {};
    reader.ReadInt32(); // protocol version
    const std::int32_t headerLength = reader.ReadInt32();
    // Five bytes is the smallest BSON document: a four-byte length and the closing zero. This
    // lower bound is tested first, so a negative length never reaches the cast to an unsigned
    // size.
    if (headerLength < 5 || static_cast<std::size_t>(headerLength) > reader.Remaining())
        Fail("Frame header length " + std::to_string(headerLength) + " does not fit the frame");
    const std::span<const std::uint8_t> headerBytes =
        reader.ReadSpan(static_cast<std::size_t>(headerLength));
    ferrox::ObjectRef headerObject =
        Bson::DeserializeFromBson(headerBytes, ferrox::ClassOf<VornonHeader>());
    // A bare pointer into `headerObject`, which has to stay in scope for as long as the header is
    // read.
    auto* header = static_cast<VornonHeader*>(headerObject.Get());
    const EdgeMessageType code(header->messageType);
    const ferrox::Class* cls = EdgeMessageTypes::GetTypeByCode(code);
    if (!cls) {
        VornonLog("[RawSocketConnection] Received message with unknown message type: " +
                      std::to_string(code.GetIntValue()),
                  LogLevel::LOG_LEVEL_WARN);
        return {};
    }
    VornonLog("[RawSocketConnection] Deserializing message with message type: " + code.ToString(),
              LogLevel::LOG_LEVEL_DEBUG);
    const std::span<const std::uint8_t> payload = reader.ReadSpan(reader.Remaining());
    // The check comes before decryption and decompression, so a payload that fails it is not
    // decoded at all. A null signature is compared as an empty text.
    if (!protection.sessionKey.empty()) {
        const std::string signature = header->signature ? header->signature->ToUtf8() : "";
        if (!Encryption::VerifySignature(signature, payload, protection.sessionKey))
            Fail("The frame's signature does not match its payload");
    }
    if (!header->encrypted && !header->compressed)
        return Bson::DeserializeFromBson(payload, cls);
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    ByteVector bytes;
    // Undoes the writer's steps in reverse: AES first, then LZ4. Base64 occurs only in a payload
    // that is compressed but not encrypted.
    if (header->encrypted) {
        bytes = Encryption::DecryptAES(text, protection.sessionKey, header->compressed);
        if (bytes.empty())
            Fail("Exception decrypting message");
        if (header->compressed)
            bytes = Compression::Decompress(bytes);
    } else {
        bytes = Compression::Decompress(Base64Decode(text));
    }
    // An encrypted payload that was not compressed has passed the test above, so an empty result
    // here comes from the decompression.
    if (bytes.empty())
        Fail("Exception decompressing message");
    return Bson::DeserializeFromBson(bytes, cls);
}

// `current` must be above zero, since growth works by doubling. From 1024 a body of 5000 bytes
// gives 2048, 4096, 8192. From 8192 a body of 1500 gives 4096, then 2048, and stops because 1500
// is not below 1024. A body of 300 goes down to 512 and is raised to 1024. At 4096 a body of 3000
// changes nothing.
std::size_t FrameCodec::NextReceiveBufferSize(std::size_t current, std::size_t expected) {
    std::size_t length = current;
    if (expected > length) {
        while (length < expected)
            length *= 2;
    } else if (length > 2048 && expected <= length / 2) {
        std::size_t n = length / 2;
        while (expected < n / 2)
            n /= 2;
        length = n < MinBufferSize ? MinBufferSize : n;
    }
    return length;
}

// The field list that declares the members in the class also records them here, so a field added
// to the list reaches both places.
FERROX_DESCRIBE(VornonHeader) {
    VORN_VORNONHEADER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToString);
}

FERROX_DESCRIBE(VornonException) {
    VORN_VORNONEXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_exception);
}

void RegisterFrameClasses(ferrox::Image& image) {
    ferrox::RegisterClass<VornonHeader>(image, "vorn.Vornon");
    ferrox::RegisterClass<VornonException>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
