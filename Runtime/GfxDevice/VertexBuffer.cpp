/*
 * Packs the chosen streams of a mesh into one CPU block and answers where a channel lies in it.
 * Buffering first lays out the streams, then sizes the block, then copies; lookups afterwards add
 * a channel's offset within its vertex to the stream's offset in the block. Stream modes decide
 * what is kept and what can be mapped, so they have to be set before the data is buffered. Free
 * functions beside it supply channel sizes, bounded stream copies and the conversion of quads to
 * triangles.
 */
#include "GfxDevice/VertexBuffer.h"

#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The two tables run in parallel by channel index, and each size is four bytes per component;
// colour counts as a single component of 4 bytes.
constexpr int kChannelSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
constexpr int kChannelDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};

// 120 becomes 128, while 128 stays as it is.
uint32_t AlignUp16(uint32_t value) {
    return (value + 15u) & ~15u;
}

} // namespace

int GetChannelSize(int channel) {
    return channel >= 0 && channel < kShaderChannelCount ? kChannelSizes[channel] : 0;
}
int GetChannelDimension(int channel) {
    return channel >= 0 && channel < kShaderChannelCount ? kChannelDimensions[channel] : 0;
}
int GetDefaultChannelFormat(int channel) {
    return channel == kShaderChannelColor ? 2 : 0;
}
int GetStrideForChannels(uint32_t channelMask) {
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += kChannelSizes[channel];
    return stride;
}

VBO::~VBO() {
    // Takes the buffer out of its list before the memory goes, so that a walk over the list cannot
    // reach a dead buffer.
    m_ListNode.Unlink();
}

VBO* VBOFromListNode(GfxDeviceListNode* node) {
    return node != nullptr ? node->Owner() : nullptr;
}

BufferedVBO::~BufferedVBO() {
    UnloadSourceVertices();
}

void BufferedVBO::BufferVertexData(const VertexBufferData& data, const uint8_t selectedModes[3]) {
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t offset = 0;
    bool selected[kMaxVertexStreams];
    for (unsigned s = 0; s < kMaxVertexStreams; ++s) {
        const int mode = m_StreamModes[s];
        // A stream is kept when its mode is 0 to 2, the caller selected that mode and it has
        // channels. With selectedModes {0, 1, 1}, streams of mode 0 are dropped.
        selected[s] =
            mode >= 0 && mode < 3 && selectedModes[mode] != 0 && data.streams[s].channelMask != 0;
        if (selected[s]) {
            m_BufferedStreams[s] = data.streams[s];
            // The source offset counts from the mesh's block, the new one from m_Data. Three
            // vertices of stride 40 take 120 bytes, so the next kept stream starts at 128.
            m_BufferedStreams[s].offset = offset;
            offset += AlignUp16(uint32_t(data.streams[s].stride) * uint32_t(data.vertexCount));
        } else {
            m_BufferedStreams[s] = StreamInfo{};
        }
    }
    // The 16 extra bytes also keep the request above zero when no stream is selected.
    const int wanted = int(offset) + 16;
    // An equal size reuses the block in place, so pointers into it stay valid; a different size
    // frees it and they dangle.
    if (wanted != m_AllocatedSize) {
        UnloadSourceVertices();
        m_Data = static_cast<uint8_t*>(ONDRA_MALLOC_ALIGNED(kMemVertexData, size_t(wanted), 32));
        m_AllocatedSize = m_Data != nullptr ? wanted : 0;
    }
    m_DataSize = m_Data != nullptr ? int(offset) : 0;
    m_VertexCount = m_Data != nullptr ? data.vertexCount : 0;
    if (m_Data == nullptr)
        return;
    // Copying needs a second pass, because the block's size is known just after the last offset is
    // laid out.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (selected[s])
            CopyStreamData(data, m_Data + m_BufferedStreams[s].offset, s);
}

void BufferedVBO::BufferAllVertexData(const VertexBufferData& data) {
    const uint8_t modes[3] = {1, 1, 1};
    BufferVertexData(data, modes);
}

void BufferedVBO::BufferAccessibleVertexData(const VertexBufferData& data) {
    const uint8_t modes[3] = {0, 1, 1};
    BufferVertexData(data, modes);
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    // Mode 0 marks a stream that cannot be mapped. On refusal outData is left untouched.
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == 0 || m_Data == nullptr)
        return false;
    const StreamInfo& info = m_BufferedStreams[stream];
    // The caller writes straight into the CPU copy, so unmapping has nothing to copy back and just
    // clears the flag.
    outData.buffer = m_Data + info.offset;
    outData.channelMask = info.channelMask;
    outData.stride = info.stride;
    outData.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream) {
    if (stream < kMaxVertexStreams)
        m_IsStreamMapped[stream] = 0;
}

void BufferedVBO::UnloadSourceVertices() {
    if (m_Data != nullptr)
        ONDRA_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    // Zero never equals a wanted size, which is at least 16, so the next buffering allocates
    // again.
    m_AllocatedSize = 0;
}

uint8_t* BufferedVBO::GetStreamData(unsigned stream) const {
    return m_Data != nullptr && stream < kMaxVertexStreams
               ? m_Data + m_BufferedStreams[stream].offset
               : nullptr;
}

const uint8_t* BufferedVBO::GetChannelDataAndStride(int channel, int& outStride) const {
    if (channel < 0 || channel >= kShaderChannelCount || !m_Channels[channel].IsValid() ||
        m_Data == nullptr) {
        outStride = 0;
        return nullptr;
    }
    const ChannelInfo& info = m_Channels[channel];
    const StreamInfo& stream = m_BufferedStreams[info.stream % kMaxVertexStreams];
    outStride = stream.stride;
    // With the stream at 128 and the channel 24 bytes into its vertex, the first value is at byte
    // 152.
    return m_Data + stream.offset + info.offset;
}

void BufferedVBO::GetChannelDataAndStrides(const uint8_t* outData[kShaderChannelCount],
                                           int outStrides[kShaderChannelCount]) const {
    for (int c = 0; c < kShaderChannelCount; ++c)
        outData[c] = GetChannelDataAndStride(c, outStrides[c]);
}

void BufferedVBO::GetChannelOffsetsAndStrides(int outOffsets[kShaderChannelCount],
                                              int outStrides[kShaderChannelCount]) const {
    // Absent channels are not marked here: an empty record yields the offset and stride of stream
    // 0, so a caller has to know which channels exist.
    for (int c = 0; c < kShaderChannelCount; ++c) {
        const ChannelInfo& info = m_Channels[c];
        const StreamInfo& stream = m_BufferedStreams[info.stream % kMaxVertexStreams];
        outOffsets[c] = int(stream.offset) + info.offset;
        outStrides[c] = stream.stride;
    }
}

bool HasStreamWithMode(const VBO& vbo, int mode) {
    // New buffers have mode 0 on their streams, so the mode alone proves nothing; the stream must
    // also carry channels.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (vbo.GetStreamMode(s) == mode && vbo.GetStream(s).channelMask != 0)
            return true;
    return false;
}

void CopyStreamData(const VertexBufferData& data, uint8_t* destination, unsigned stream) {
    if (data.buffer == nullptr || destination == nullptr || stream >= kMaxVertexStreams)
        return;
    const StreamInfo& info = data.streams[stream];
    const size_t bytes = size_t(data.vertexCount) * info.stride;
    // Never read past the vertex data's block.
    if (data.bufferSize > 0 && size_t(info.offset) + bytes > size_t(data.bufferSize))
        return;
    std::memcpy(destination, data.buffer + info.offset, bytes);
}

uint16_t* QuadsToTriangles(uint16_t* destination, size_t capacityBytes, const uint16_t* quads,
                           size_t quadCount) {
    // Six 16-bit indices take 12 bytes, so a capacity of 30 bytes holds two quads. Rounding down
    // means a quad is written whole or not at all.
    const size_t count = std::min(capacityBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q) {
        const uint16_t* quad = quads + q * 4;
        *destination++ = quad[0];
        *destination++ = quad[1];
        *destination++ = quad[2];
        *destination++ = quad[0];
        *destination++ = quad[2];
        *destination++ = quad[3];
    }
    return destination;
}
