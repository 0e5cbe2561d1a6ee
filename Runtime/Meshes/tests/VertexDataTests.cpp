// Vertex layouts, resizing with conversion, and the serialized form of the vertex store.
#include "Meshes/VertexData.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// The log of steps matters here: the bytes are returned only after CompleteWriting has closed the
// cached writer over the sink. Tests compare this vector byte for byte and feed it back through
// Read.
std::vector<uint8_t> Write(const VertexData& data) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    data.WriteTo(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The result of ReadFrom is kept in a local so that End also runs when the data is refused. The
// reader is given the whole vector as its range.
bool Read(VertexData& data, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    const bool ok = data.ReadFrom(read);
    read.GetCachedReader().End();
    return ok;
}

// Appends the value's bytes as they lie in memory, so the expected streams built with it follow
// the byte order of the host. T has to be a plain value without pointers or padding.
template <class T> void Put(std::vector<uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

struct ChannelCase {
    int channel;
    int stream, offset, format, dimension;
};

// Position, normal and tangent take 12 + 12 + 16 = 40 bytes in stream 0; colour and two uv sets
// take 4 + 8 + 8 = 20 in stream 1. With ten vertices the second stream starts at 400 and the block
// ends at 400 + 200 = 600.
TEST(VertexDataTest, SkinnedLayoutOfTenVertices) {
    VertexData data;
    data.Resize(10, kVertexChannelMaskAll, kStreamsLayoutSkinned, kChannelsLayoutDefault);
    const ChannelCase cases[] = {
        {kShaderChannelVertex, 0, 0, 0, 3},    {kShaderChannelNormal, 0, 12, 0, 3},
        {kShaderChannelTangent, 0, 24, 0, 4},  {kShaderChannelColor, 1, 0, 2, 1},
        {kShaderChannelTexCoord0, 1, 4, 0, 2}, {kShaderChannelTexCoord1, 1, 12, 0, 2},
    };
    for (const ChannelCase& c : cases) {
        const ChannelInfo& info = data.GetChannel(c.channel);
        EXPECT_EQ(info.stream, c.stream) << c.channel;
        EXPECT_EQ(info.offset, c.offset) << c.channel;
        EXPECT_EQ(info.format, c.format) << c.channel;
        EXPECT_EQ(info.dimension, c.dimension) << c.channel;
    }
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetStream(1).stride, 20);
    EXPECT_EQ(data.GetStream(1).offset, 400u);
    EXPECT_EQ(data.GetStream(2).channelMask, 0u);
    EXPECT_EQ(data.GetDataSize(), 600u);
    EXPECT_EQ(data.GetVertexSize(), 60u);
    // The block itself is aligned to 32 bytes, a stronger promise than the streams inside it get:
    // stream 1 at offset 400 is only on a multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
}

TEST(VertexDataTest, CompressedSingleStreamOffsets) {
    VertexData data;
    data.Resize(3, kVertexChannelMaskAll, kStreamsLayoutSingle, kChannelsLayoutCompressed);
    // Indexed by channel number. The gaps give the width of each channel: 12, 8, 4, 4 and 4 bytes,
    // then 8 for the last one, which closes the stride at 40. Three vertices make 120 bytes.
    const int offsets[] = {0, 12, 20, 24, 28, 32};
    for (int c = 0; c < kShaderChannelCount; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, offsets[c]) << c;
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(data.GetDataSize(), 120u);
}

TEST(VertexDataTest, MasksOutsideTheLayoutAndEmptyMasks) {
    VertexData data;
    const VertexStreamsLayout positionsOnly = {{kVertexChannelMaskPosition, 0, 0, 0}};
    // Colour is asked for, but no stream of this layout carries it. The request is cut down to
    // what the layout holds, and the dropped channel's record is left all zero.
    data.Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskColor, positionsOnly,
                kChannelsLayoutDefault);
    EXPECT_EQ(data.GetChannelMask(), kVertexChannelMaskPosition);
    EXPECT_FALSE(data.HasChannel(kShaderChannelColor));
    const ChannelInfo& colour = data.GetChannel(kShaderChannelColor);
    EXPECT_EQ(colour.stream + colour.offset + colour.format + colour.dimension, 0);

    VertexData empty;
    // Five vertices without channels need no bytes, yet the pointer must not be null. A null
    // pointer is what a refused read leaves behind, as StoredLayoutsThatDoNotAddUpAreRefused
    // checks.
    empty.Resize(5, 0, kStreamsLayoutSingle, kChannelsLayoutDefault);
    EXPECT_EQ(empty.GetDataSize(), 0u);
    EXPECT_NE(empty.GetDataPtr(), nullptr);
    for (int s = 0; s < kMaxVertexStreams; ++s)
        EXPECT_EQ(empty.GetStream(s).channelMask, 0u);
}

// Gives each component its own value, so a vertex or component copied to the wrong place shows up:
// with base 1 and three vertices the floats run from 1 to 9. The store must already hold count
// vertices with three-float positions.
void FillPositions(VertexData& data, int count, float base) {
    auto it = data.GetChannelIterator<float[3]>(kShaderChannelVertex);
    for (int i = 0; i < count; ++i, ++it)
        for (int k = 0; k < 3; ++k)
            (*it)[k] = base + float(i * 3 + k);
}

TEST(VertexDataTest, GrowingKeepsVerticesInPlaceOrCopiesThem) {
    VertexData data;
    const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskNormal;
    data.Resize(3, mask, kStreamsLayoutSingle, kChannelsLayoutDefault);
    FillPositions(data, 3, 1.0f);
    data.Resize(5, mask, kStreamsLayoutSingle, kChannelsLayoutDefault);
    // The iterator is fetched after the Resize, because one taken earlier could point into a block
    // that has been replaced.
    auto it = data.GetChannelIterator<float[3]>(kShaderChannelVertex);
    for (int i = 0; i < 3; ++i, ++it)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ((*it)[k], 1.0f + float(i * 3 + k));
    // A new stream layout moves the normals to the second stream: positions are copied.
    const VertexStreamsLayout split = {
        {kVertexChannelMaskPosition, kVertexChannelMaskNormal, 0, 0}};
    // Four positions of 12 bytes fill exactly 48, already a multiple of 16, so the normals start
    // there without a gap. Compare the serialization test, where 24 bytes of positions push the
    // next stream to 32.
    data.Resize(4, mask, split, kChannelsLayoutDefault);
    EXPECT_EQ(data.GetStream(1).offset, 48u);
    it = data.GetChannelIterator<float[3]>(kShaderChannelVertex);
    for (int i = 0; i < 3; ++i, ++it)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ((*it)[k], 1.0f + float(i * 3 + k));
    // The end offset counts from the start of the block, not of the stream: 48 for the positions
    // plus four normals of 12 bytes gives 96.
    EXPECT_EQ(data.GetChannelEndOffset(kShaderChannelNormal), 48u + 4 * 12);
}

uint16_t Half(float value) {
    // Exact halves used below.
    if (value == 1.0f)
        return 0x3C00;
    // Sign bit set and an exponent field of 16, one above the bias of 15, with an empty fraction:
    // minus two to the power of one.
    if (value == -2.0f)
        return 0xC000;
    if (value == 0.5f)
        return 0x3800;
    // Any other value silently becomes zero, so a new test value needs a branch of its own above.
    return 0;
}

// Count and mask stay the same between the two Resize calls and only the channel layout differs,
// so the second call has to convert the stored normals from four halves to three floats.
TEST(VertexDataTest, HalfNormalsConvertToFloatNormals) {
    VertexData data;
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskNormal, kStreamsLayoutSingle,
                kChannelsLayoutCompressed);
    auto normals = data.GetChannelIterator<uint16_t[4]>(kShaderChannelNormal);
    // The second row holds the edge cases: negative zero, infinity, the smallest subnormal and a
    // NaN. The NaN sits in the fourth component, which the three-float target has no room for, so
    // it is never compared.
    const uint16_t values[2][4] = {{Half(1.0f), Half(-2.0f), Half(0.5f), Half(1.0f)},
                                   {0x8000, 0x7C00, 0x0001, 0x7E00}};
    for (int i = 0; i < 2; ++i, ++normals)
        std::memcpy(*normals, values[i], sizeof(values[i]));
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskNormal, kStreamsLayoutSingle,
                kChannelsLayoutDefault);
    ASSERT_EQ(data.GetChannel(kShaderChannelNormal).dimension, 3);
    auto out = data.GetChannelIterator<float[3]>(kShaderChannelNormal);
    EXPECT_EQ((*out)[0], 1.0f);
    EXPECT_EQ((*out)[1], -2.0f);
    EXPECT_EQ((*out)[2], 0.5f);
    ++out;
    EXPECT_EQ((*out)[0], 0.0f);
    // Negative zero compares equal to zero, so the comparison above cannot tell whether the sign
    // survived; signbit can.
    EXPECT_TRUE(std::signbit((*out)[0]));
    EXPECT_EQ((*out)[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ((*out)[2], std::ldexp(1.0f, -24)); // smallest subnormal half
}

// Bytes are divided by 127 and held at -1: 127 gives 1 and -127 gives -1, while -128 would give
// about -1.008 without the limit. Both ends must therefore come out as exactly -1.
TEST(VertexDataTest, ByteTangentsConvertLikeTheDeviceReadsThem) {
    VertexData data;
    data.Resize(1, kVertexChannelMaskPosition | kVertexChannelMaskTangent, kStreamsLayoutSingle,
                kChannelsLayoutCompressedAggressive);
    auto tangents = data.GetChannelIterator<int8_t[4]>(kShaderChannelTangent);
    const int8_t values[4] = {127, -127, -128, 0};
    std::memcpy(*tangents, values, 4);
    data.Resize(1, kVertexChannelMaskPosition | kVertexChannelMaskTangent, kStreamsLayoutSingle,
                kChannelsLayoutDefault);
    auto out = data.GetChannelIterator<float[4]>(kShaderChannelTangent);
    EXPECT_EQ((*out)[0], 1.0f);
    EXPECT_EQ((*out)[1], -1.0f);
    EXPECT_EQ((*out)[2], -1.0f);
    EXPECT_EQ((*out)[3], 0.0f);
}

TEST(VertexDataTest, FloatToHalfIsAnUnsupportedConversion) {
    VertexData data;
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskNormal, kStreamsLayoutSingle,
                kChannelsLayoutDefault);
    // The capture starts after the first Resize, so the count below covers the conversion alone.
    EngineLogCapture log;
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskNormal, kStreamsLayoutSingle,
                kChannelsLayoutCompressed);
    // Two vertices but one message: the failure is reported once for the channel and not once per
    // vertex. The Resize still goes through, and the channel ends up in the new format.
    EXPECT_EQ(log.CountExact("Unsupported conversion of vertex formats"), 1);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).format, kChannelFormatHalf);
}

TEST(VertexDataTest, ConformanceAndLayoutQueries) {
    VertexData data;
    data.Resize(1, kVertexChannelMaskPosition | kVertexChannelMaskColor, kStreamsLayoutSkinned,
                kChannelsLayoutDefault);
    EXPECT_TRUE(data.ConformsToStreamsLayout(kStreamsLayoutSkinned));
    // The same data fails against a layout that has no stream for colour, so conformance depends
    // on where the channels present are placed.
    EXPECT_FALSE(
        data.ConformsToStreamsLayout(VertexStreamsLayout{{kVertexChannelMaskPosition, 0, 0, 0}}));
    // Normals differ between the two channel layouts, but this data has none; absent channels do
    // not count against it.
    EXPECT_TRUE(
        data.ConformsToChannelsLayout(kChannelsLayoutCompressed)); // position and colour agree
    EXPECT_EQ(data.GetStreamsLayout().channelMasks[1], kVertexChannelMaskColor);
    // A channel that is not present is reported with dimension 0, so the returned layout describes
    // this data and not the full default layout it was made with.
    EXPECT_EQ(data.GetChannelsLayout().channels[kShaderChannelNormal].dimension, 0);
}

// Builds the stream by hand, field by field, so a change in order, width or padding fails here
// even if reading and writing still agree with each other.
TEST(VertexDataTest, SerializedBytesAreExactAndReadBack) {
    VertexData data;
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskColor, kStreamsLayoutSkinned,
                kChannelsLayoutDefault);
    FillPositions(data, 2, 0.0f);
    auto colours = data.GetChannelIterator<uint32_t>(kShaderChannelColor);
    *colours = 0x11223344u;
    ++colours;
    *colours = 0xAABBCCDDu;
    const std::vector<uint8_t> bytes = Write(data);

    std::vector<uint8_t> expected;
    // Bit 0 is position and bit 2 is colour, which matches the two filled records at places 0 and
    // 2 below.
    Put<uint32_t>(expected, 0x05);
    Put<uint32_t>(expected, 2);
    Put<int32_t>(expected, 6);
    // Each record is stream, offset, format and dimension, one byte apiece. All six are written,
    // and absent channels are zeros.
    const uint8_t channels[6][4] = {{0, 0, 0, 3}, {0}, {1, 0, 2, 1}, {0}, {0}, {0}};
    for (const auto& c : channels)
        expected.insert(expected.end(), c, c + 4);
    Put<int32_t>(expected, 4);
    // Mask, offset and stride. Two positions end at byte 24, and the colour stream starts at the
    // next multiple of 16, which is 32.
    const uint32_t streams[4][3] = {{0x01, 0, 12}, {0x04, 32, 4}, {0, 0, 0}, {0, 0, 0}};
    for (const auto& s : streams) {
        Put<uint32_t>(expected, s[0]);
        Put<uint32_t>(expected, s[1]);
        Put<uint8_t>(expected, uint8_t(s[2]));
        // The stride is a single byte; this byte and the two after it are zero and bring the
        // record to 12 bytes.
        Put<uint8_t>(expected, 0);
        Put<uint16_t>(expected, 0);
    }
    // 32 bytes up to the colour stream plus two colours of 4 bytes.
    Put<int32_t>(expected, 40);
    const uint8_t* block = data.GetDataPtr();
    // The block goes in whole, including the gap from 24 to 32, so the expected bytes are taken
    // from the data and hold whatever the gap holds.
    expected.insert(expected.end(), block, block + 40);
    ASSERT_EQ(bytes, expected);

    VertexData back;
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_EQ(back.GetChannelMask(), 0x05u);
    EXPECT_EQ(back.GetVertexCount(), 2u);
    EXPECT_EQ(back.GetStream(1).offset, 32u);
    EXPECT_EQ(std::memcmp(back.GetDataPtr(), block, 40), 0);
    // Writing the copy again must give the same stream, which shows that no field is lost or
    // altered on the way in.
    EXPECT_EQ(Write(back), bytes);
}

TEST(VertexDataTest, DataWithoutStreamsReadsWithTheDefaultLayout) {
    std::vector<uint8_t> bytes;
    Put<uint32_t>(bytes, 0x09); // position and uv0
    Put<uint32_t>(bytes, 1);
    // Zero channel records and zero stream records follow. The reader then has to work out the
    // layout from the mask: position at 0, uv0 at 12, stride 20. The five floats run from 0 to 4,
    // so the second uv component is 4.
    Put<int32_t>(bytes, 0);
    Put<int32_t>(bytes, 0);
    Put<int32_t>(bytes, 20);
    for (int i = 0; i < 5; ++i)
        Put<float>(bytes, float(i));
    VertexData data;
    ASSERT_TRUE(Read(data, bytes));
    EXPECT_EQ(data.GetStream(0).stride, 20);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 12);
    EXPECT_EQ((*data.GetChannelIterator<float[2]>(kShaderChannelTexCoord0))[1], 4.0f);
}

// Builds a stream in the order checked by SerializedBytesAreExactAndReadBack, with one format and
// dimension for each channel present. All of them are put at stream 0, offset 0, so the layout
// only makes sense with a single channel.
std::vector<uint8_t> StoredVertices(uint32_t mask, uint32_t count, uint8_t format,
                                    uint8_t dimension, int32_t dataSize) {
    std::vector<uint8_t> bytes;
    Put<uint32_t>(bytes, mask);
    Put<uint32_t>(bytes, count);
    Put<int32_t>(bytes, 6);
    for (int c = 0; c < 6; ++c) {
        const bool present = (mask & (1u << c)) != 0;
        const uint8_t record[4] = {0, 0, present ? format : uint8_t(0),
                                   present ? dimension : uint8_t(0)};
        bytes.insert(bytes.end(), record, record + 4);
    }
    Put<int32_t>(bytes, 4);
    for (int s = 0; s < 4; ++s) {
        Put<uint32_t>(bytes, s == 0 ? mask : 0);
        Put<uint32_t>(bytes, 0);
        // One 32-bit zero stands for the stride byte and its three padding bytes. The stride is
        // thus zero even in the accepted case, so acceptance does not hang on the stored stride.
        Put<uint32_t>(bytes, 0);
    }
    Put<int32_t>(bytes, dataSize);
    // A negative size is written as it is but adds no payload; the cast to size_t would otherwise
    // ask for an enormous vector.
    bytes.resize(bytes.size() + size_t(std::max(dataSize, 0)), 0);
    return bytes;
}

TEST(VertexDataTest, StoredLayoutsThatDoNotAddUpAreRefused) {
    struct Case {
        const char* what;
        uint32_t mask, count;
        uint8_t format, dimension;
        int32_t dataSize;
        bool accepted;
    };
    // Most refused rows have a size that agrees with their counts, so that one rule alone must
    // catch them. Five floats really are 20 bytes, and 0x41 adds bit 6 to a valid position. For
    // the huge count, 0x40000000 x 12 is 3 x 2^32, whose low 32 bits are 0 and equal the stored
    // size, so the product has to be checked in wider arithmetic.
    const Case cases[] = {
        {"matching size", 0x01, 4, 0, 3, 48, true},
        {"size larger than the layout", 0x01, 4, 0, 3, 64, false},
        {"size smaller than the layout", 0x01, 4, 0, 3, 12, false},
        {"unknown format", 0x01, 1, 7, 3, 12, false},
        {"dimension above four", 0x01, 1, 0, 5, 20, false},
        {"channel bits beyond the six channels", 0x41, 1, 0, 3, 12, false},
        {"huge vertex count", 0x01, 0x40000000u, 0, 3, 0, false},
        {"vertices without channels", 0x00, 1000000u, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        // The capture and the store are new for each row, so messages and vertices from one case
        // cannot carry over into the next.
        EngineLogCapture log;
        VertexData data;
        EXPECT_EQ(Read(data, StoredVertices(c.mask, c.count, c.format, c.dimension, c.dataSize)),
                  c.accepted)
            << c.what;
        if (!c.accepted) {
            EXPECT_EQ(log.CountExact("Vertex data does not match its stored layout"), 1) << c.what;
            // A refusal must leave an empty store and not a half-read one: the count is back at
            // zero and there is no block.
            EXPECT_EQ(data.GetVertexCount(), 0u) << c.what;
            EXPECT_EQ(data.GetDataPtr(), nullptr) << c.what;
        }
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
