// Frames of both protocol versions byte for byte, the four v2 payload forms, signature checks,
// unknown codes, malformed bodies and the receive buffer's sizing rule.
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorn::Vornon {
namespace {

using CoreLib::Serialization::Bson;

// Reads four bytes in little-endian order: 2, 0, 0, 0 gives 2. Each byte is widened to unsigned
// before the shift, so a top byte of 0x80 or more is not shifted into the sign of an int. The
// caller makes sure that at + 3 lies inside the array.
std::int32_t Int32At(const ByteVector& b, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
        static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

ferrox::Ref<GetPublicKeyRequest> KeyRequest() {
    auto request = ferrox::New<GetPublicKeyRequest>();
    request->clientSdkVersion = ferrox::NewString("2.1.9");
    return request;
}

ferrox::Ref<GetPublicKeyResponse> KeyResponse(std::size_t keyLength) {
    auto response = ferrox::New<GetPublicKeyResponse>();
    response->p = ferrox::NewString(std::string(keyLength, 'k'));
    response->passthrough = ferrox::NewString("pt");
    return response;
}

// Sets the wish and the session's permission alike; a test that needs them to differ changes one
// afterwards. Sixteen key bytes are what AES-128 takes.
FrameProtection Session(bool encryption, bool compression) {
    FrameProtection p;
    p.allowEncryption = p.encryption = encryption;
    p.allowCompression = p.compression = compression;
    p.sessionKey = ByteVector(16, 0x5a);
    return p;
}

TEST(FrameTest, VersionOneByteForByte) {
    std::int32_t sequence = 1;
    const ByteVector first = FrameCodec::WriteFrame(KeyRequest().Get(), 1, sequence, {});
    const ByteVector second = FrameCodec::WriteFrame(KeyRequest().Get(), 1, sequence, {});
    EXPECT_EQ(sequence, 3);
    const ByteVector bson = Bson::SerializeToByteArray(KeyRequest().Get());
    // Four length bytes to be filled in below, the code "pubq" as a little-endian integer
    // (0x70756271, so 'q' comes first), then sequence number 1.
    ByteVector expected = {0, 0, 0, 0, 0x71, 0x62, 0x75, 0x70, 1, 0, 0, 0};
    expected.insert(expected.end(), bson.begin(), bson.end());
    // The length leaves out its own four bytes. Patching two of them is enough because this small
    // body stays below 65536 bytes.
    const auto length = static_cast<std::uint32_t>(expected.size() - 4);
    expected[0] = static_cast<std::uint8_t>(length);
    expected[1] = static_cast<std::uint8_t>(length >> 8);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Int32At(second, 8), 2);
    // The body reads back into the message.
    ferrox::ObjectRef back = FrameCodec::ReadFrameBody(std::span(first).subspan(4), 1, {});
    ASSERT_EQ(back->GetClass(), ferrox::ClassOf<GetPublicKeyRequest>());
    EXPECT_EQ(static_cast<GetPublicKeyRequest*>(back.Get())->clientSdkVersion->ToUtf8(), "2.1.9");
}

// The sequence number is taken before the message is written: a message that fails to encode
// uses up its number and raises; the next frame carries the number after it.
TEST(FrameTest, AVersionOneMessageThatFailsToEncodeUsesUpItsNumber) {
    auto broken = KeyResponse(5);
    broken->status = static_cast<VornonResponseStatus>(99); // no member name to write
    std::int32_t sequence = 4;
    EXPECT_THROW(FrameCodec::WriteFrame(broken.Get(), 1, sequence, {}), ferrox::ScriptException);
    EXPECT_EQ(sequence, 5);
    const ByteVector next = FrameCodec::WriteFrame(KeyRequest().Get(), 1, sequence, {});
    EXPECT_EQ(Int32At(next, 8), 5);
    EXPECT_EQ(sequence, 6);
}

TEST(FrameTest, VersionTwoPayloadFormsRoundTrip) {
    struct Case {
        bool encryption, compression;
        std::size_t keyLength;
        bool expectEncrypted, expectCompressed;
    };
    // The flags a header must show can differ from those asked for: the second row asks for
    // compression, yet its payload goes out as it is.
    const Case cases[] = {{false, false, 10, false, false},
                          {false, true, 10, false, false}, // too small to compress
                          {false, true, 2000, false, true},
                          {true, false, 10, true, false},
                          {true, true, 2000, true, true}};
    for (const Case& c : cases) {
        const FrameProtection session = Session(c.encryption, c.compression);
        std::int32_t sequence = 1;
        const ByteVector frame =
            FrameCodec::WriteFrame(KeyResponse(c.keyLength).Get(), 2, sequence, session);
        EXPECT_EQ(sequence, 1); // v2 frames carry no sequence number
        ASSERT_GE(frame.size(), 12u);
        EXPECT_EQ(Int32At(frame, 0), static_cast<std::int32_t>(frame.size() - 4));
        EXPECT_EQ(Int32At(frame, 4), 2);
        // Bytes 8 to 11 hold the header's length, so the header starts at 12 and the payload at 12
        // + h.
        const std::int32_t h = Int32At(frame, 8);
        // The header read by libbson.
        bson_t header;
        // libbson accepts the bytes only if the document's own length field equals h, so this also
        // checks the number written at offset 8.
        ASSERT_TRUE(bson_init_static(&header, frame.data() + 12, static_cast<std::size_t>(h)));
        bson_iter_t it;
        ASSERT_TRUE(bson_iter_init(&it, &header));
        ASSERT_TRUE(bson_iter_next(&it));
        EXPECT_STREQ(bson_iter_key(&it), "signature");
        ASSERT_TRUE(bson_iter_next(&it));
        EXPECT_STREQ(bson_iter_key(&it), "messageType");
        EXPECT_EQ(bson_iter_int32(&it), EdgeMessageType("pubr").GetIntValue());
        // The last two header fields are taken by position, encrypted before compressed; only
        // their values are compared.
        ASSERT_TRUE(bson_iter_next(&it));
        EXPECT_EQ(bson_iter_bool(&it), c.expectEncrypted);
        ASSERT_TRUE(bson_iter_next(&it));
        EXPECT_EQ(bson_iter_bool(&it), c.expectCompressed);
        const std::span<const std::uint8_t> payload =
            std::span(frame).subspan(12 + static_cast<std::size_t>(h));
        if (!c.expectEncrypted && !c.expectCompressed) {
            EXPECT_EQ(ByteVector(payload.begin(), payload.end()),
                      Bson::SerializeToByteArray(KeyResponse(c.keyLength).Get()));
        }
        // The reader takes the body without the four length bytes and gets the same session, whose
        // key signed the payload.
        ferrox::ObjectRef back = FrameCodec::ReadFrameBody(std::span(frame).subspan(4), 2, session);
        ASSERT_TRUE(back);
        auto* response = static_cast<GetPublicKeyResponse*>(back.Get());
        EXPECT_EQ(response->p->ToUtf8().size(), c.keyLength);
        EXPECT_EQ(response->passthrough->ToUtf8(), "pt");
    }
}

TEST(FrameTest, ServerRefusalNeverMislabelsThePayload) {
    // The facade asks for encryption, the session does not allow it: the payload is BSON and
    // the header says so.
    FrameProtection session = Session(true, false);
    // Only the permission is withdrawn; the wish stays on. The header flag must follow what was
    // really done to the payload, or a reader would try to decrypt plain BSON.
    session.allowEncryption = false;
    std::int32_t sequence = 1;
    const ByteVector frame = FrameCodec::WriteFrame(KeyResponse(5).Get(), 2, sequence, session);
    const ferrox::ObjectRef header = Bson::DeserializeFromBson(
        std::span(frame).subspan(12, static_cast<std::size_t>(Int32At(frame, 8))),
        ferrox::ClassOf<VornonHeader>());
    EXPECT_FALSE(static_cast<VornonHeader*>(header.Get())->encrypted);
    EXPECT_TRUE(FrameCodec::ReadFrameBody(std::span(frame).subspan(4), 2, session));
}

TEST(FrameTest, SendFailsInsteadOfSendingAnEmptyPayload) {
    FrameProtection session = Session(true, false);
    // With five bytes instead of sixteen, EncryptAES gives its empty result rather than raising,
    // so the frame writer has to notice that and raise itself.
    session.sessionKey = ByteVector(5, 1); // AES refuses this key
    std::int32_t sequence = 1;
    EXPECT_THROW(FrameCodec::WriteFrame(KeyResponse(5).Get(), 2, sequence, session),
                 ferrox::ScriptException);
}

TEST(FrameTest, ReceivedSignaturesAreVerified) {
    const FrameProtection session = Session(false, false);
    std::int32_t sequence = 1;
    ByteVector frame = FrameCodec::WriteFrame(KeyResponse(20).Get(), 2, sequence, session);
    ByteVector tampered = frame;
    // Changing one bit of a character leaves the BSON structure intact, so the refusal has to come
    // from the digest in the signature and not from the decoder.
    tampered[tampered.size() - 3] ^= 1; // a byte of the payload's text
    EXPECT_THROW(FrameCodec::ReadFrameBody(std::span(tampered).subspan(4), 2, session),
                 ferrox::ScriptException);
    FrameProtection otherKey = session;
    otherKey.sessionKey = ByteVector(16, 1);
    EXPECT_THROW(FrameCodec::ReadFrameBody(std::span(frame).subspan(4), 2, otherKey),
                 ferrox::ScriptException);
    // The untouched frame still reads under the right key, which shows that the two refusals above
    // come from the changed byte and the changed key alone.
    EXPECT_TRUE(FrameCodec::ReadFrameBody(std::span(frame).subspan(4), 2, session));
}

TEST(FrameTest, UnknownCodesAreDroppedAndMalformedBodiesRaise) {
    // Code "zzzz", sequence number 1 and an empty BSON document of five bytes, given without a
    // length prefix. The unknown code yields a null reference, not an exception.
    ByteVector v1 = {0x7a, 0x7a, 0x7a, 0x7a, 1, 0, 0, 0, 5, 0, 0, 0, 0};
    EXPECT_FALSE(FrameCodec::ReadFrameBody(v1, 1, {}));
    std::int32_t sequence = 1;
    // Without a code there is no frame: the result is empty and the sequence number stays, unlike
    // a message that has a code but fails to encode.
    auto info = ferrox::New<PlayerInfo>(); // a class without a type code
    EXPECT_TRUE(FrameCodec::WriteFrame(info.Get(), 1, sequence, {}).empty());
    EXPECT_EQ(sequence, 1);
    const ByteVector frame =
        FrameCodec::WriteFrame(KeyRequest().Get(), 2, sequence, Session(true, true));
    // The first cut gives an empty body, and the longest part still lacks at least two bytes.
    // Steps of seven place cuts in the fixed fields, the header and the payload.
    for (std::size_t cut = 4; cut + 1 < frame.size(); cut += 7) {
        const ByteVector part(frame.begin() + 4, frame.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(FrameCodec::ReadFrameBody(part, 2, Session(true, true)),
                     ferrox::ScriptException)
            << cut;
    }
    // Version 2, then a header length of 0x7fffffff with only three bytes behind it: a length from
    // the wire must be checked against the bytes left.
    const ByteVector garbage = {2, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 1, 2, 3};
    EXPECT_THROW(FrameCodec::ReadFrameBody(garbage, 2, {}), ferrox::ScriptException);
}

TEST(FrameTest, HeaderTextForm) {
    auto header = VornonHeader::New("x", 1, false, true);
    EXPECT_EQ(header->ToString()->ToUtf8(),
              "VornonHeader: \n  signature: x\n  messageType: 1\n  encrypted: False\n  "
              "compressed: True");
}

TEST(FrameTest, ReceiveBufferSizing) {
    struct Case {
        std::size_t current, expected, next;
    };
    // The new size is a power of two that holds the expected bytes, with 1024 as the floor: 3000
    // gives 4096 and 1500 gives 2048. It is not plain rounding: for 100 expected bytes a buffer of
    // 4096 drops to 1024, while one of 2048 is kept.
    for (const Case& c : {Case{1024, 3000, 4096}, Case{4096, 2500, 4096}, Case{4096, 1500, 2048},
                          Case{4096, 1000, 1024}, Case{4096, 100, 1024}, Case{1024, 10, 1024},
                          Case{2048, 100, 2048}})
        EXPECT_EQ(FrameCodec::NextReceiveBufferSize(c.current, c.expected), c.next)
            << c.current << " " << c.expected;
}

TEST(FrameTest, DetailsAccumulateNewestFirst) {
    try {
        try {
            ThrowExceptionWithDetails(
                ferrox::CreateException(ferrox::ClassOf<System::Exception>(), "boom"), "a");
        } catch (const ferrox::ScriptException& e) {
            // The caught object is already a VornonException, so the second call must keep the
            // exception it holds instead of nesting one wrapper in another; "boom" is still found
            // directly below it.
            ThrowExceptionWithDetails(ferrox::Ref<System::Exception>(e.Get()), "b");
        }
    } catch (const ferrox::ScriptException& e) {
        ASSERT_TRUE(ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<VornonException>()));
        auto* wrapped = static_cast<VornonException*>(e.Get());
        EXPECT_EQ(wrapped->details->ToUtf8(), "*b*\n*a*");
        EXPECT_EQ(ferrox::ExceptionMessage(wrapped->get_exception().Get()), "boom");
    }
}

// The three forms: around an exception (kept as it is), around a new one with a message, and
// around a new one with a message and an inner exception.
TEST(FrameTest, VornonExceptionForms) {
    ferrox::ExceptionRef cause =
        ferrox::CreateException(ferrox::ClassOf<System::Exception>(), "io");
    // The same object is expected here, not an equal copy.
    EXPECT_EQ(VornonException::Wrap(cause)->get_exception().Get(), cause.Get());
    ferrox::Ref<VornonException> plain = VornonException::FromMessage("no key");
    EXPECT_EQ(ferrox::ExceptionMessage(plain->get_exception().Get()), "no key");
    EXPECT_FALSE(plain->get_exception()->m_innerException);
    ferrox::Ref<VornonException> both = VornonException::FromMessage("no frame", cause);
    EXPECT_EQ(ferrox::ExceptionMessage(both->get_exception().Get()), "no frame");
    // Given a message as well, the cause becomes the inner exception of a new one instead of being
    // wrapped itself.
    EXPECT_EQ(both->get_exception()->m_innerException.Get(), cause.Get());
}

} // namespace
} // namespace Vorn::Vornon
