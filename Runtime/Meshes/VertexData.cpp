/*
 * Keeps a mesh's vertices in one aligned block split into streams, each interleaving the channels
 * its mask names. ComputeLayout turns a vertex count, a channel mask and two layout tables into
 * strides, offsets and m_DataSize, but leaves m_Data alone, so Resize and ReadFrom call it first
 * and deal with the block afterwards. Resize carries old contents over through CopyChannels, which
 * also widens packed formats to float. ReadFrom, WriteTo and Transfer pass the same fields in the
 * same order, and ReadFrom checks the stored sizes before it allocates.
 */
#include "Meshes/VertexData.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Textures/HalfFloat.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Rows are indexed by channel number, the bit position in the channel masks. With all channels in
// one stream a vertex takes 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes.
const VertexChannelsLayout kChannelsLayoutDefault = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat, 3},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 4},
}};
// A full vertex takes 12 + 8 + 4 + 4 + 4 + 8 = 40 bytes. Normals use four halves, not three, which
// keeps the next channel on a 4-byte boundary.
const VertexChannelsLayout kChannelsLayoutCompressed = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatHalf, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatHalf, 2},
    {kChannelFormatHalf, 2},
    {kChannelFormatHalf, 4},
}};
// A full vertex takes 12 + 4 + 4 + 4 + 4 + 4 = 32 bytes.
const VertexChannelsLayout kChannelsLayoutCompressedAggressive = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatByte, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatHalf, 2},
    {kChannelFormatHalf, 2},
    {kChannelFormatByte, 4},
}};
const VertexStreamsLayout kStreamsLayoutSingle = {{kVertexChannelMaskAll, 0, 0, 0}};
// Stream 0 holds what skinning rewrites, 40 bytes a vertex in the default formats; the other
// channels sit in stream 1 with 20 bytes.
const VertexStreamsLayout kStreamsLayoutSkinned = {
    {kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent,
     kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1, 0, 0}};

namespace {

constexpr size_t kVertexDataAlignment = 32;
// Extra bytes at the end of each block. They are not counted in m_DataSize, so every allocation
// size has to add them.
constexpr size_t kVertexDataPadding = 16;
// Largest vertex block the store accepts (the sizes are signed 32-bit on the device side).
constexpr uint64_t kMaxVertexDataSize = 0x7FFFFFFFu - kVertexDataPadding;

// Signed normalised byte as the devices read it (GL_BYTE with normalisation): c / 127,
// with -128 clamped to -1.
float SignedNormalizedByteToFloat(int8_t value) {
    return std::max(static_cast<float>(value) / 127.0f, -1.0f);
}

// Next multiple of 16, with multiples left as they are: 440 gives 448, 448 stays 448.
uint32_t RoundUp16(uint32_t value) {
    return (value + 15u) & ~15u;
}

// Serialized records (the stream record's serialized field order differs from memory order).
struct SerializedChannel {
    // WriteTo fills this record by position, so the member order must stay stream, offset, format,
    // dimension. ReadFrom uses just format and dimension and lets ComputeLayout derive the other
    // two again.
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;
    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
// ReadFrom takes only channelMask from this record; offset and stride are recomputed. WriteTo
// leaves dividerOp and frequency at 0.
struct SerializedStream {
    uint32_t channelMask = 0, offset = 0;
    uint8_t stride = 0, dividerOp = 0;
    uint16_t frequency = 0;
    static const char* GetTypeString() { return "StreamInfo"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(dividerOp, "dividerOp");
        transfer.Transfer(frequency, "frequency");
    }
};

} // namespace

// Bytes of one component; a colour counts as one component of 4 bytes. An unknown format gives 0,
// so it adds nothing to a stride.
int GetChannelFormatSize(int format) {
    static const int kSizes[kChannelFormatCount] = {4, 2, 4, 1};
    return format >= 0 && format < kChannelFormatCount ? kSizes[format] : 0;
}

VertexData::~VertexData() {
    FreeBlock();
}

// Clearing the pointer makes a second call harmless, for example Deallocate followed by the
// destructor.
void VertexData::FreeBlock() {
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

// Needs m_DataSize from ComputeLayout, and overwrites m_Data without freeing it, so the caller
// must have released or saved the old block. A size of 0 still allocates the padding, and the sum
// is made in size_t so that it cannot wrap at 32 bits on 64-bit platforms.
void VertexData::AllocateBlock() {
    m_Data = static_cast<uint8_t*>(MallocWithLabel(size_t{m_DataSize} + kVertexDataPadding,
                                                   kMemVertexData, kVertexDataAlignment, __FILE__,
                                                   __LINE__));
}

// Example with three vertices in the skinned streams and default formats: stream 0 has stride 40
// and ends at 120, stream 1 starts at 128 with stride 20, and m_DataSize becomes 128 + 60 = 188.
void VertexData::ComputeLayout(uint32_t vertexCount, uint32_t channelMask,
                               const VertexStreamsLayout& streams,
                               const VertexChannelsLayout& channels) {
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    m_VertexCount = vertexCount;
    uint32_t running = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A channel needs both the stream table and the requested mask; one that no stream lists
        // is dropped without an error.
        stream.channelMask = streams.channelMasks[s] & channelMask & kVertexChannelMaskAll;
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        for (int c = 0; c < kShaderChannelCount; ++c) {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            ChannelInfo& info = m_Channels[c];
            info.stream = static_cast<uint8_t>(s);
            // The stride so far is the offset of the next channel: position 0, normal 12, tangent
            // 24, final stride 40.
            info.offset = stream.stride;
            info.format = channels.channels[c].format;
            info.dimension = channels.channels[c].dimension;
            stream.stride = static_cast<uint8_t>(stream.stride + GetChannelFormatSize(info.format) *
                                                                     info.dimension);
        }
        stream.offset = RoundUp16(running);
        running = stream.offset + stream.stride * vertexCount;
        m_VertexSize += stream.stride;
    }
    // Absent channels get a default record, so that no stale format or offset is left for Resize
    // to compare or for the layout getters to return.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = running;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask,
                        const VertexStreamsLayout& streams, const VertexChannelsLayout& channels) {
    // ComputeLayout overwrites these records in place, and the old ones are still needed to
    // compare the layouts and to find the channels in the old block.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    ComputeLayout(vertexCount, channelMask, streams, channels);

    // With equal records every vertex keeps its byte position, so a plain reallocation will do. A
    // single stream passes for any count because it starts at 0. With two streams the count can
    // move the second: at stride 40, 10 vertices put it at 400 and 11 at 448, which takes the
    // copying path below.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0) {
        m_Data = static_cast<uint8_t*>(
            ReallocWithLabel(oldData, size_t{m_DataSize} + kVertexDataPadding, kVertexDataAlignment,
                             kMemVertexData, 0, __FILE__, __LINE__));
        return;
    }
    m_Data = nullptr;
    AllocateBlock();
    if (oldData != nullptr) {
        // Only channels present before and after are copied, for the smaller of the two counts.
        // New channels and added vertices are not filled in here.
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams,
                     oldChannels, oldData, m_Streams, m_Channels, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

// Frees the vertices only: channel records, counts and m_DataSize keep their values. A later
// Resize finds no old block and allocates without copying.
void VertexData::Deallocate() {
    FreeBlock();
}

// Exchanges block ownership by pointer, without copying vertices. The layout members must move
// along with m_Data, as they describe its contents.
void VertexData::Swap(VertexData& other) {
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Each channel is walked with its own source and destination stride, so the two sides may group
// channels into streams differently. The blocks must not overlap.
void VertexData::CopyChannels(uint32_t vertexCount, uint32_t channelMask,
                              const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                              const uint8_t* source, const StreamInfo* destinationStreams,
                              const ChannelInfo* destinationChannels, uint8_t* destination) {
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const uint32_t fromStride = sourceStreams[from.stream].stride;
        const uint32_t toStride = destinationStreams[to.stream].stride;
        const uint8_t* in = source + sourceStreams[from.stream].offset + from.offset;
        uint8_t* out = destination + destinationStreams[to.stream].offset + to.offset;
        if (from.format == to.format) {
            // Components that only the destination has are left untouched here, whereas the
            // converting path below writes them as 0.
            const size_t bytes =
                size_t(GetChannelFormatSize(from.format)) * std::min(from.dimension, to.dimension);
            for (uint32_t v = 0; v < vertexCount; ++v, in += fromStride, out += toStride)
                std::memcpy(out, in, bytes);
            continue;
        }
        // The conversions handled are half to float and byte to float. Any other pair, such as
        // float to half, is logged and leaves the destination channel unwritten.
        if (to.format != kChannelFormatFloat ||
            (from.format != kChannelFormatHalf && from.format != kChannelFormatByte)) {
            ONDRA_ERROR("Unsupported conversion of vertex formats");
            continue;
        }
        const int converted = std::min(from.dimension, to.dimension);
        for (uint32_t v = 0; v < vertexCount; ++v, in += fromStride, out += toStride) {
            // Starts at zero because all destination components are written: two halves into three
            // floats give x, y, 0. The array limits the dimension to 4.
            float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = 0; k < converted; ++k) {
                if (from.format == kChannelFormatHalf) {
                    uint16_t half;
                    // Copying the bytes avoids a 16-bit read from an address that may not be
                    // aligned for it.
                    std::memcpy(&half, in + 2 * k, sizeof(half));
                    values[k] = HalfToFloat(half);
                } else {
                    values[k] = SignedNormalizedByteToFloat(static_cast<int8_t>(in[k]));
                }
            }
            std::memcpy(out, values, sizeof(float) * to.dimension);
        }
    }
}

// The masks hold only channels that are present. Passing the result back to Resize therefore
// cannot add a channel, since ComputeLayout drops those without a stream.
VertexStreamsLayout VertexData::GetStreamsLayout() const {
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

VertexChannelsLayout VertexData::GetChannelsLayout() const {
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

// A subset test: a stream may hold fewer channels than the layout allows. Position alone in stream
// 0 fits the skinned layout, position with colour in stream 0 does not.
bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& layout) const {
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    return true;
}

// Absent channels are ignored; those present must match in both format and dimension.
bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& layout) const {
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if (!HasChannel(c))
            continue;
        if (m_Channels[c].format != layout.channels[c].format ||
            m_Channels[c].dimension != layout.channels[c].dimension)
            return false;
    }
    return true;
}

// Start of the channel plus one stride per vertex, the bound for a loop that steps by stride. It
// is not the end of the last element: a normal at offset 12 with stride 40 and three vertices
// gives 132, although the stream ends at 120.
uint32_t VertexData::GetChannelEndOffset(int channel) const {
    if (!HasChannel(channel))
        return 0;
    const ChannelInfo& info = m_Channels[channel];
    const StreamInfo& stream = m_Streams[info.stream];
    return stream.offset + info.offset + stream.stride * m_VertexCount;
}

// The result points into this object's block, so it goes stale once the block is freed, resized or
// read again.
VertexBufferData VertexData::GetBufferData() const {
    VertexBufferData data;
    std::memcpy(data.channels, m_Channels, sizeof(m_Channels));
    std::memcpy(data.streams, m_Streams, sizeof(m_Streams));
    data.buffer = m_Data;
    data.bufferSize = static_cast<int>(m_DataSize);
    data.vertexCount = static_cast<int>(m_VertexCount);
    return data;
}

bool VertexData::ReadFrom(StreamedBinaryRead& transfer) {
    uint32_t currentChannels = 0;
    uint32_t vertexCount = 0;
    transfer.Transfer(currentChannels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");
    std::vector<SerializedChannel> channels;
    std::vector<SerializedStream> streams;
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");

    // Starts from the current formats, which stay in use if the stored channel list has an
    // unexpected length.
    VertexChannelsLayout channelsLayout = GetChannelsLayout();
    if (channels.size() == kShaderChannelCount)
        for (int c = 0; c < kShaderChannelCount; ++c)
            channelsLayout.channels[c] = {channels[c].format, channels[c].dimension};
    VertexStreamsLayout streamsLayout = {{0, 0, 0, 0}};
    uint32_t streamMask = 0;
    if (streams.size() == kMaxVertexStreams)
        for (int s = 0; s < kMaxVertexStreams; ++s) {
            streamsLayout.channelMasks[s] = streams[s].channelMask;
            streamMask |= streams[s].channelMask;
        }
    uint32_t channelMask = streamMask;
    // Without usable stream masks the stored m_CurrentChannels decides, and the data is taken as
    // one stream in the default formats.
    if (streamMask == 0) {
        channelMask = currentChannels;
        streamsLayout = kStreamsLayoutSingle;
        channelsLayout = kChannelsLayoutDefault;
    }

    // Outside data: every stored format and dimension must be one the device can read, and
    // the stored byte count must be the one the layout gives.
    bool valid =
        (channelMask & ~kVertexChannelMaskAll) == 0 && (channelMask != 0 || vertexCount == 0);
    // Repeats ComputeLayout's arithmetic in 64 bits, so a huge vertex count is caught here and
    // cannot wrap the 32-bit sums there.
    uint64_t wanted = 0;
    for (int s = 0; s < kMaxVertexStreams && valid; ++s) {
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c) {
            if ((streamsLayout.channelMasks[s] & channelMask & (1u << c)) == 0)
                continue;
            const auto& channel = channelsLayout.channels[c];
            if (channel.format >= kChannelFormatCount || channel.dimension < 1 ||
                channel.dimension > 4)
                valid = false;
            stride += uint32_t(GetChannelFormatSize(channel.format)) * channel.dimension;
        }
        if (stride != 0)
            wanted = ((wanted + 15u) & ~uint64_t{15}) + uint64_t{stride} * vertexCount;
    }
    if (wanted > kMaxVertexDataSize)
        valid = false;

    int32_t byteCount = 0;
    transfer.TransferTypeless(&byteCount, "m_DataSize");
    // The old block goes before the outcome is known, so a failed read does not keep the previous
    // vertices.
    FreeBlock();
    if (!valid || uint64_t(byteCount) != wanted) {
        // The payload call is made on this path too, keeping the sequence of transfer calls the
        // same as on success. The object then ends up empty, with no channels, vertices or block.
        transfer.TransferTypelessData(byteCount, nullptr);
        ONDRA_ERROR("Vertex data does not match its stored layout");
        ComputeLayout(0, 0, kStreamsLayoutSingle, kChannelsLayoutDefault);
        return false;
    }
    ComputeLayout(vertexCount, channelMask, streamsLayout, channelsLayout);
    AllocateBlock();
    transfer.TransferTypelessData(byteCount, m_Data);
    return true;
}

// Names and order must match ReadFrom and the type tree's Transfer, so a new field has to be added
// to all three.
void VertexData::WriteTo(StreamedBinaryWrite& transfer) const {
    uint32_t currentChannels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    transfer.Transfer(currentChannels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");
    std::vector<SerializedChannel> channels(kShaderChannelCount);
    for (int c = 0; c < kShaderChannelCount; ++c)
        channels[c] = {m_Channels[c].stream, m_Channels[c].offset, m_Channels[c].format,
                       m_Channels[c].dimension};
    std::vector<SerializedStream> streams(kMaxVertexStreams);
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        streams[s].channelMask = m_Streams[s].channelMask;
        streams[s].offset = m_Streams[s].offset;
        streams[s].stride = m_Streams[s].stride;
    }
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    // Without a block the byte count is 0, whatever m_DataSize still says.
    int32_t byteCount = m_Data != nullptr ? static_cast<int32_t>(m_DataSize) : 0;
    transfer.TransferTypeless(&byteCount, "m_DataSize");
    transfer.TransferTypelessData(byteCount, m_Data);
}

void VertexData::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    // The lists stay empty and the byte count 0, as this overload describes the fields and passes
    // no vertex bytes.
    std::vector<SerializedChannel> channels;
    std::vector<SerializedStream> streams;
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    int32_t byteCount = 0;
    transfer.TransferTypeless(&byteCount, "m_DataSize");
}
