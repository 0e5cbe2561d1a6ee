#pragma once
// The Metal device's vertex buffers: static mesh buffers (one shared-memory buffer per
// stream, 16-bit indices), the per-frame dynamic buffer lending chunks of ring slots that
// turn with the frame number, and the shared index ring for index lists built at draw time.
// Nothing here waits for the GPU: a slot still read by an unfinished frame gets a new buffer.

#include "GfxDevice/VertexBuffer.h"
#include "platform/Metal/MetalStandIn.h"

#include <cstdint>

class GfxDeviceMetal;

struct MetalRingSlot {
    MetalBufferRef buffer;
    uint32_t capacity = 0;
    uint32_t used = 0;
    int32_t frame = -1;
};

// Reservation sizes: the size plus 64 with bit 6 cleared (the size or the size + 64).
inline uint32_t MetalAdjustedSize(uint32_t bytes) {
    return (bytes + 64u) & ~64u;
}

// Makes a new buffer when there is none, `forceNew` is set or the length differs; else
// copies the bytes in place. `outLength` receives the buffer's length.
MetalBufferRef MetalFillBuffer(MetalDevice& device, const MetalBufferRef& existing, bool forceNew,
                               const void* bytes, size_t length, size_t* outLength);
// Write address for `bytes` in the slot (a new, larger buffer when it does not fit).
uint8_t* MetalRingReserve(MetalDevice& device, MetalRingSlot& slot, uint32_t bytes);
// Turns a ring of three slots to frame `frame`; a slot whose frame the GPU may still read is
// emptied so that the next reservation makes a new buffer.
MetalRingSlot& MetalRingBeginFrame(MetalRingSlot ring[3], int32_t frame, int32_t lastCompleted);

// The shared index ring (process-wide).
void MetalIndexRingBeginFrame(MetalDevice& device, int32_t frame, int32_t lastCompleted);
// Room for `count` indices (at most 64000); `outOffset` the byte offset in the slot buffer.
uint16_t* MetalReserveIndices(MetalDevice& device, uint32_t count, size_t* outOffset);
MetalRingSlot& MetalIndexRingCurrent();
void MetalIndexRingRelease();

class MetalVBO : public VBO {
public:
    explicit MetalVBO(GfxDeviceMetal& device) : m_Device(device) {}
    ~MetalVBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                           uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                           uint32_t vertexRangeEnd, uint32_t drawVertexCount) override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetSourceDataSize() const override;

    const MetalBufferRef& StreamBuffer(int stream) const { return m_StreamBuffers[stream]; }
    const MetalBufferRef& IndexBuffer() const { return m_IndexBuffer; }

private:
    bool SetUpDraw(const ChannelAssigns& channels);
    MetalBufferRef Refill(const MetalBufferRef& existing, int32_t& lastFrame, const void* bytes,
                          size_t length, size_t* outLength);

    GfxDeviceMetal& m_Device;
    MetalBufferRef m_StreamBuffers[kMaxVertexStreams];
    MetalBufferRef m_IndexBuffer;
    int32_t m_StreamFrame[kMaxVertexStreams] = {-1, -1, -1, -1};
    int32_t m_IndexFrame = -1;
    ChannelInfo m_Channels[kShaderChannelCount] = {};
    size_t m_IndexBytes = 0;
    int m_VertexCount = 0;
    uint32_t m_PackedStrides = 0;
};

class DynamicMetalVBO : public DynamicVBO {
public:
    static constexpr uint32_t kVertexSlotSize = 1048576;
    static constexpr uint32_t kIndexSlotSize = 65536;

    explicit DynamicMetalVBO(GfxDeviceMetal& device);
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void BeginFrame(int32_t frame, int32_t lastCompleted);

    // Immediate mode: copies `count` 76-byte vertices and draws them.
    void DrawImmediate(const void* vertices, uint32_t count, int primitive,
                       const ChannelAssigns& channels, int texCoordCount);

    const MetalRingSlot& VertexSlot() const { return *m_Vertex; }
    const MetalRingSlot& IndexSlot() const { return *m_Index; }

private:
    const MetalBufferRef& QuadIndexBuffer();
    void CountDraw(int primitives, int vertices);

    GfxDeviceMetal& m_Device;
    MetalRingSlot m_VertexRing[3];
    MetalRingSlot m_IndexRing[3];
    MetalRingSlot* m_Vertex;
    MetalRingSlot* m_Index;
    uint32_t m_VertexOffset = 0;
    uint32_t m_IndexOffset = 0;
    bool m_ChunkIndexed = false; // the last chunk was lent with room for indices
    MetalBufferRef m_QuadIndices;
};
