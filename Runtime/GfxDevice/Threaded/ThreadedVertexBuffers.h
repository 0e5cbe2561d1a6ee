#pragma once
// Vertex-buffer proxies of the threaded device. ThreadedVBO stands for one real buffer of
// the real device, named in every command through a cell the worker fills; it keeps a CPU
// copy for mapping and sends data through the stream. ThreadedDynamicVBO lends chunks of
// its own staging memory and streams exactly the used bytes into a chunk of the real
// device's dynamic buffer.

#include "GfxDevice/VertexBuffer.h"

#include <cstdint>
#include <vector>

class GfxDeviceClient;
class GfxDeviceWorker;
class ThreadedStreamBuffer;

// The cell: one pointer-sized word holding the real buffer (null until created).
struct VBOCell {
    VBO* real = nullptr;
};

class ThreadedVBO final : public BufferedVBO {
public:
    explicit ThreadedVBO(GfxDeviceClient& client);
    ~ThreadedVBO() override;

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
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override;
    void SetKeepFlag(bool flag) override { m_DropSourceCopy = flag; }
    void SetVertexStreamMode(unsigned stream, int mode) override;
    void SetAuxFlag(bool flag) override;
    int GetSourceDataSize() const override;
    void MarkBuffersLost() override { m_VertexLost = m_IndexLost = true; }
    void Touch() override;
    void MarkDynamicStreamsLost();

    VBOCell* GetCell() const { return m_Cell; }
    VBO* GetDirectVBO() const { return m_DirectVBO; }

private:
    bool Serializing() const;

    GfxDeviceClient* m_Client;
    VBOCell* m_Cell = nullptr;
    VBO* m_DirectVBO = nullptr;
    int m_VertexDataSize = 0;
    int m_IndexDataSize = 0;
    bool m_DropSourceCopy = false;
    bool m_VertexLost = false;
    bool m_IndexLost = false;
};

class ThreadedDynamicVBO final : public DynamicVBO {
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(&client) {}

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;

private:
    GfxDeviceClient* m_Client;
    std::vector<uint8_t> m_VertexStaging;
    std::vector<uint16_t> m_IndexStaging;
    bool m_ChunkReady = false;
};

// Worker side of the vertex-buffer commands; false for an ID that is not one of them.
bool ReplayVertexBufferCommand(int id, ThreadedStreamBuffer& stream, GfxDevice& realDevice,
                               GfxDeviceWorker& worker);
