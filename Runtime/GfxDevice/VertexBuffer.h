/*
 * Describes vertex data as channels placed inside interleaved streams, and gives devices the
 * interfaces to store and draw it. A mesh fills VertexBufferData and passes it to
 * UpdateVertexData; a BufferedVBO can keep packed copies of the chosen streams, and mapping hands
 * out pointers into that copy. The scratch buffer has its own cycle: GetChunk lends memory, the
 * caller writes it, ReleaseChunk tells how much was used and DrawChunk draws it.
 */
#pragma once
// Vertex buffer bases: the VBO every device's buffer derives from, BufferedVBO with a CPU
// copy of the streams, and DynamicVBO, the per-frame scratch buffer lent out in chunks.

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

// Default byte size, component count and format of each vertex channel.
int GetChannelSize(int channel);
int GetChannelDimension(int channel);
int GetDefaultChannelFormat(int channel); // 2 for colour, else 0 (float)
// Sum of the channel sizes of a mask.
int GetStrideForChannels(uint32_t channelMask);

// One interleaved run of vertices: vertex v starts at offset + v * stride. The stride is a single
// byte, so a vertex can take at most 255 bytes in one stream.
struct StreamInfo {
    // Bit c stands for channel c: position, normal and the first texture coordinate give 1 | 2 | 8
    // = 11.
    uint32_t channelMask = 0;
    // Counts from the start of the block the record describes. A mesh's record and a BufferedVBO's
    // record of the same stream can therefore hold different offsets.
    uint32_t offset = 0;
    uint8_t stride = 0;
    uint8_t layout[3] = {0, 0, 0};
};

// Places a channel inside a vertex: {0, 12, 0, 3} means stream 0, byte 12, float format, three
// components.
struct ChannelInfo {
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent
    bool IsValid() const { return dimension != 0; }
};

// Vertex data as meshes hand it to buffers: channel layout, four streams, vertex count and
// the data block.
struct VertexBufferData {
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    // Borrowed, not owned: the struct frees nothing, so the memory must stay valid while the data
    // is being copied.
    uint8_t* buffer = nullptr;
    int bufferSize = 0;
    int vertexCount = 0;
};

struct IndexBufferData {
    const uint16_t* indices = nullptr;
    int count = 0;
};

// Filled by a successful MapVertexStream. The buffer points at the stream's first vertex, and
// consecutive vertices are stride bytes apart.
struct VertexStreamData {
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

class VBO {
public:
    // The owner set here is what lets VBOFromListNode get from a node back to its buffer. A copied
    // node would name the wrong owner, hence no copying.
    VBO() { m_ListNode.SetOwner(this); }
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;
    virtual ~VBO();

    virtual void UpdateVertexData(const VertexBufferData& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    virtual void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte,
                         uint32_t indexCount, int topology, uint32_t firstVertex,
                         uint32_t vertexCount) = 0;
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                                   uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                                   uint32_t vertexRangeEnd, uint32_t drawVertexCount) = 0;
    virtual void Recreate() {}
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const {
        return stream < kMaxVertexStreams && m_IsStreamMapped[stream];
    }
    virtual bool IsVertexBufferLost() const = 0;
    // The defaults from here on suit a buffer that cannot lose its indices and keeps no
    // client-side data; a device overrides what differs.
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool IsVertexDataClientSide() const { return false; }
    virtual bool IsIndexDataClientSide() const { return false; }
    virtual void UnloadSourceVertices() {}
    virtual void SetKeepFlag(bool) {}
    virtual void SetVertexStreamMode(unsigned stream, int mode) {
        // The mode is narrowed to a byte, so -1 is stored as 255, which BufferVertexData treats as
        // outside 0 to 2 and skips. A stream out of range is ignored.
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = uint8_t(mode);
    }
    virtual void SetAuxFlag(bool flag) { m_AuxFlag = flag; }
    virtual int GetSourceDataSize() const = 0;
    virtual void MarkBuffersLost() {}
    virtual void Touch() {}

    // Unlike the setter, this does not check the range, so stream must be below kMaxVertexStreams.
    int GetStreamMode(unsigned stream) const { return m_StreamModes[stream]; }
    const StreamInfo& GetStream(unsigned stream) const { return m_Streams[stream]; }
    bool GetAuxFlag() const { return m_AuxFlag; }
    GfxDeviceListNode& ListNode() { return m_ListNode; }

protected:
    GfxDeviceListNode m_ListNode;
    // The layout GetStream and HasStreamWithMode look at. BufferVertexData fills m_BufferedStreams
    // instead, so a derived buffer has to set these itself.
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    uint8_t m_IsStreamMapped[kMaxVertexStreams] = {};
    uint8_t m_Flags = 0;
    bool m_AuxFlag = false;
};

// Recovers the VBO from its device-list node.
VBO* VBOFromListNode(GfxDeviceListNode* node);

// Owns one aligned block that holds the kept streams one after another. Pointers from the getters
// or from mapping last until the block is unloaded, resized or destroyed.
class BufferedVBO : public VBO {
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    // Copies the channel layout and the streams whose mode is selected (modes 0, 1, 2).
    void BufferVertexData(const VertexBufferData& data, const uint8_t selectedModes[3]);
    void BufferAllVertexData(const VertexBufferData& data);        // modes 1, 1, 1
    void BufferAccessibleVertexData(const VertexBufferData& data); // modes 0, 1, 1

    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    void UnloadSourceVertices() override;
    // Includes the 16 spare bytes and drops to 0 after unloading, whereas GetBufferedDataSize
    // counts just the padded streams.
    int GetSourceDataSize() const override { return m_AllocatedSize; }

    uint8_t* GetStreamData(unsigned stream) const;
    const uint8_t* GetChannelDataAndStride(int channel, int& outStride) const;
    void GetChannelDataAndStrides(const uint8_t* outData[kShaderChannelCount],
                                  int outStrides[kShaderChannelCount]) const;
    void GetChannelOffsetsAndStrides(int outOffsets[kShaderChannelCount],
                                     int outStrides[kShaderChannelCount]) const;
    int GetBufferedVertexCount() const { return m_VertexCount; }
    int GetBufferedDataSize() const { return m_DataSize; }
    const StreamInfo& GetBufferedStream(unsigned stream) const { return m_BufferedStreams[stream]; }
    const uint8_t* GetBufferedData() const { return m_Data; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_BufferedStreams[kMaxVertexStreams];
    uint8_t* m_Data = nullptr;
    int m_DataSize = 0;
    int m_VertexCount = 0;
    // Compared with the wanted size to decide whether the block can be reused; 0 means there is
    // none.
    int m_AllocatedSize = 0;
};

// Render modes of GetChunk.
enum DynamicVBORenderMode : int {
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuads = 6,
};

class DynamicVBO {
public:
    DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;
    virtual ~DynamicVBO() {}

    // The maximums bound what the caller may write. False means nothing was lent, so neither
    // pointer may be used.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                          int renderMode, void** outVertices, void** outIndices) = 0;
    // Takes the counts really written, which may be below the maximums asked for.
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_LendedChunk; }

protected:
    // The last chunk's layout and counts outlive its release, because DrawChunk is given the
    // channels alone.
    uint32_t m_LastChunkShaderChannelMask = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    int m_LastRenderMode = 0;
    bool m_LendedChunk = false;
};

bool HasStreamWithMode(const VBO& vbo, int mode);
// The destination needs room for vertexCount * stride bytes. Null pointers and streams out of
// range copy nothing, without a report.
void CopyStreamData(const VertexBufferData& data, uint8_t* destination, unsigned stream);
// (a, b, c), (a, c, d) per quad; at most capacityBytes / 12 quads. Returns the end.
uint16_t* QuadsToTriangles(uint16_t* destination, size_t capacityBytes, const uint16_t* quads,
                           size_t quadCount);
