#pragma once
// Mesh vertex buffers of the OpenGL ES 3.0 device: every stream and the index buffer live in
// pooled data buffers. A stream rewritten while a draw may still read it moves on to the
// next of its three buffers, so a rewrite never waits for the GPU.

#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/VertexBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

class GfxDeviceGLES30;

class GLES3VBO : public VBO {
public:
    explicit GLES3VBO(GfxDeviceGLES30& device) : m_Device(device) {}
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                           uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                           uint32_t vertexRangeEnd, uint32_t drawVertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool IsIndexBufferLost() const override { return false; }
    bool IsVertexDataClientSide() const override { return false; }
    bool IsIndexDataClientSide() const override { return true; }
    int GetSourceDataSize() const override;
    // Gives every buffer back to the pool and frees the CPU copies.
    void UnloadBuffers();

    // The GL buffer transform feedback writes stream 0 into (a transform-feedback buffer
    // that no draw may still read), marked used.
    uint32_t GetTransformFeedbackBuffer();
    // The layout a GPU skinning pass checks before it writes stream 0.
    int StreamStride(unsigned stream) const {
        return stream < kMaxVertexStreams ? m_StreamBuffers[stream].stride : 0;
    }
    int GetVertexCount() const { return m_VertexCount; }

    // Tests.
    const DataBufferGLES30* CurrentStreamBuffer(unsigned stream) const;
    const DataBufferGLES30* IndexBuffer() const { return m_IndexBuffer; }

private:
    struct Stream {
        uint32_t channelMask = 0;
        int stride = 0;
        int current = 0;
        DataBufferGLES30* buffers[3] = {nullptr, nullptr, nullptr};
        std::vector<uint8_t> copy;
    };
    DataBufferBinding StreamBinding(unsigned stream) const;
    void ReleaseStreams();
    void Draw(const ChannelAssigns& channels, DataBufferGLES30& indices, uint32_t firstIndexByte,
              uint32_t indexCount, int topology, uint32_t vertexCount);

    GfxDeviceGLES30& m_Device;
    Stream m_StreamBuffers[kMaxVertexStreams];
    ChannelInfo m_Channels[kShaderChannelCount];
    int m_VertexCount = 0;
    std::vector<uint16_t> m_Indices;
    DataBufferGLES30* m_IndexBuffer = nullptr;
};

// The per-frame dynamic buffer: each chunk takes fresh pooled buffers (mapped when the
// driver allows), or stays in CPU memory below 1,024 bytes and is drawn from there.
class DynamicGLES3VBO : public DynamicVBO {
public:
    explicit DynamicGLES3VBO(GfxDeviceGLES30& device) : m_Device(device) {}
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    // Tests: the GL buffer of the last chunk's vertices (0: CPU memory).
    uint32_t ChunkVertexBuffer() const;

private:
    void ReleaseChunkBuffers();
    DataBufferGLES30* QuadIndices(int vertices);

    GfxDeviceGLES30& m_Device;
    std::vector<uint8_t> m_CpuVertices;
    std::vector<uint8_t> m_CpuIndices;
    DataBufferGLES30* m_ChunkVertices = nullptr;
    DataBufferGLES30* m_ChunkIndices = nullptr;
    bool m_VerticesMapped = false;
    bool m_IndicesMapped = false;
    int m_Topology = 0;
    bool m_HasIndices = false;
    int m_VertexBytes = 0; // rounded sizes of the chunk
    int m_IndexBytes = 0;
    int m_ChannelOffsets[kShaderChannelCount] = {};
    DataBufferGLES30* m_QuadIndices = nullptr;
};
