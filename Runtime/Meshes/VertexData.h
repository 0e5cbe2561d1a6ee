#pragma once
// The vertex store of a mesh: up to six channels spread over up to four streams, one after
// another in one owned block (32-byte aligned, each used stream on a 16-byte boundary, 16 spare
// bytes after the data). Offsets and strides always come from the constant layout tables below.

#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/VertexBuffer.h"

#include <cstddef>
#include <cstdint>

class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;
class RemapPPtrTransfer;

enum VertexChannelFormat : uint8_t {
    kChannelFormatFloat = 0,
    kChannelFormatHalf = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatCount = 4,
};

enum : uint32_t {
    kVertexChannelMaskPosition = 1u << kShaderChannelVertex,
    kVertexChannelMaskNormal = 1u << kShaderChannelNormal,
    kVertexChannelMaskColor = 1u << kShaderChannelColor,
    kVertexChannelMaskTexCoord0 = 1u << kShaderChannelTexCoord0,
    kVertexChannelMaskTexCoord1 = 1u << kShaderChannelTexCoord1,
    kVertexChannelMaskTangent = 1u << kShaderChannelTangent,
    kVertexChannelMaskAll = 0x3Fu,
};

// Bytes per component of a channel format (4, 2, 4, 1); 0 for an unknown format.
int GetChannelFormatSize(int format);

struct VertexChannelsLayout {
    struct Channel {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

struct VertexStreamsLayout {
    uint32_t channelMasks[kMaxVertexStreams];
};

extern const VertexChannelsLayout kChannelsLayoutDefault;
extern const VertexChannelsLayout kChannelsLayoutCompressed;
extern const VertexChannelsLayout kChannelsLayoutCompressedAggressive;
extern const VertexStreamsLayout kStreamsLayoutSingle;
extern const VertexStreamsLayout kStreamsLayoutSkinned;

// A channel walked vertex by vertex: null when the channel is absent.
template <class T> class StrideIterator {
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, int stride)
        : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}
    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    StrideIterator& operator++() {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator+(int count) const {
        return StrideIterator(m_Pointer + m_Stride * count, m_Stride);
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }
    uint8_t* GetPointer() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    int m_Stride = 0;
};

class VertexData {
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays the data out anew for the channels of the mask that some stream of the layout names,
    // keeping the vertices and channels present before and after.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    // Frees the block; the layout and counts stay.
    void Deallocate();
    void Swap(VertexData& other);

    // Copies and converts the channels of the mask (same format, half to float, byte to float;
    // any other pair logs "Unsupported conversion of vertex formats" and leaves the channel).
    static void CopyChannels(uint32_t vertexCount, uint32_t channelMask,
                             const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                             const uint8_t* source, const StreamInfo* destinationStreams,
                             const ChannelInfo* destinationChannels, uint8_t* destination);

    VertexStreamsLayout GetStreamsLayout() const;
    VertexChannelsLayout GetChannelsLayout() const;
    bool ConformsToStreamsLayout(const VertexStreamsLayout& layout) const;
    bool ConformsToChannelsLayout(const VertexChannelsLayout& layout) const;

    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    template <class T> StrideIterator<T> GetChannelIterator(int channel) const {
        if (!HasChannel(channel) || m_Data == nullptr)
            return StrideIterator<T>();
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
    }
    template <class T> StrideIterator<T> GetChannelEnd(int channel) const {
        if (!HasChannel(channel) || m_Data == nullptr)
            return StrideIterator<T>();
        return StrideIterator<T>(m_Data + GetChannelEndOffset(channel),
                                 m_Streams[m_Channels[channel].stream].stride);
    }
    // Byte offset one past the channel's last element (0 when absent).
    uint32_t GetChannelEndOffset(int channel) const;

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    // The layout and block as the device buffers take them.
    VertexBufferData GetBufferData() const;

    // The serialized form. Reading recomputes every offset and stride from the stored channel
    // formats and stream masks; a stored layout that is not one the tables can produce, or a
    // stored byte count other than the computed one, is refused (false, the store left empty).
    bool ReadFrom(StreamedBinaryRead& transfer);
    void WriteTo(StreamedBinaryWrite& transfer) const;
    void Transfer(StreamedBinaryRead& transfer) { ReadFrom(transfer); }
    void Transfer(StreamedBinaryWrite& transfer) { WriteTo(transfer); }
    void Transfer(TypeTreeBuilder& transfer);
    void Transfer(RemapPPtrTransfer&) {}
    static const char* GetTypeString() { return "VertexData"; }

    // The layout computation alone (no block change).
    void ComputeLayout(uint32_t vertexCount, uint32_t channelMask,
                       const VertexStreamsLayout& streams, const VertexChannelsLayout& channels);

private:
    void FreeBlock();
    void AllocateBlock();

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};
