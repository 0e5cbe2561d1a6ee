#pragma once
// Vertex buffers of the OpenGL ES 2.0 device: meshes (GLES2VBO) and the per-frame dynamic
// buffer (DynamicGLES2VBO). Small dynamic data stay in client memory where the driver
// prefers it; everything else lives in GL buffer objects.

#include "GfxDevice/VertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GfxDeviceGLES20;

// Where the attributes of a draw come from: a GL buffer (offsets) or client memory.
struct VertexSourceGLES {
    unsigned buffer = 0;           // GL_ARRAY_BUFFER name, 0 for client memory
    const uint8_t* base = nullptr; // client memory (or 0 as the offset base of a buffer)
    int offsets[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    int formats[kShaderChannelCount] = {};    // channel formats: 0 float, 1 half, 2 byte, 3 sbyte
    int dimensions[kShaderChannelCount] = {}; // 0 = channel absent
    // With per-channel buffers each channel reads its own GL buffer (its stream's), bound
    // only when it differs from the one bound for the previous attribute.
    bool perChannelBuffers = false;
    unsigned channelBuffers[kShaderChannelCount] = {};
};

// The pointer argument GL reads a vertex attribute from: the client memory's address plus the
// offset, or the bare offset into the bound buffer. Added as integers and converted once: a
// null base plus an offset is no valid pointer arithmetic.
inline const void* GLAttributePointerGLES(const uint8_t* base, size_t offset) {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// Enables and points the vertex attributes of a draw; returns the enabled mask.
void ApplyVertexAttributesGLES20(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                                 const VertexSourceGLES& source);
// The GL primitive and primitive count of a topology and index (or vertex) count.
unsigned GLPrimitiveOf(int topology);
// The device topology of a dynamic chunk's render mode: 0 indexed triangles, 1 strip of the
// vertices, 2 quads of the vertices, 3 indexed strip, 4 indexed lines, 5 indexed points.
int ChunkTopologyGLES(int renderMode, uint32_t maxIndices);
// Offsets of the channels of a mask interleaved in channel order (-1 when absent); returns
// the stride.
int ChunkChannelLayoutGLES(uint32_t mask, int offsets[kShaderChannelCount]);
int PrimitivesOf(int topology, int count);

class GLES2VBO : public BufferedVBO {
public:
    explicit GLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {}
    ~GLES2VBO() override;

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
    bool IsVertexDataClientSide() const override { return m_VertexBuffers[0] == 0; }
    bool IsIndexDataClientSide() const override { return m_IndexBuffer == 0; }
    int GetSourceDataSize() const override { return 0; }
    void MarkBuffersLost() override;
    void UnloadBuffers();

    // Tests.
    int VertexBufferCount() const;
    unsigned IndexBuffer() const { return m_IndexBuffer; }
    bool HasSourceVertices() const { return m_Data != nullptr; }

private:
    void UploadVertices(bool recreate);
    void UploadIndices();
    bool WantsGLVertexBuffer() const;
    void Draw(const ChannelAssigns& channels, unsigned indexBuffer, const void* indices,
              uint32_t indexCount, int topology, uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    unsigned m_VertexBuffers[3] = {0, 0, 0};
    int m_CurrentVertexBuffer = 0;
    unsigned m_IndexBuffer = 0;
    int m_IndexSize = 0;
    int m_VertexBufferSize = 0;
    bool m_UsesGLVertexBuffer = true;
    bool m_UsesGLIndexBuffer = true;
    bool m_MappedWholeBuffer = false;
    bool m_DynamicIndices = false;
    bool m_StreamMappedInGL[kMaxVertexStreams] = {};
    std::vector<uint16_t> m_Indices;
};

class DynamicGLES2VBO : public DynamicVBO {
public:
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    // Dynamic data shared with immediate mode and quad conversion: a pointer to write
    // `length` bytes to, then the GL buffer that holds them (0 for client memory, whose
    // address ClientData answers).
    void* BeginDynamicData(bool index, size_t length);
    unsigned EndDynamicData(bool index);
    const uint8_t* ClientData(bool index) const;
    bool IsClientMode() const { return m_ClientMode; }
    // The quad index buffer of chunks (made once).
    unsigned QuadIndexBuffer();
    enum : int { kDynamicQuadCount = 16380 };

private:
    struct BufferSet {
        unsigned target = 0;
        std::vector<unsigned> buffers;
        std::vector<int> sizes;
        int current = 0;
        int defaultSize = 0;
        std::vector<uint8_t> staging;
        size_t length = 0;
    };
    BufferSet* ChooseSet(bool index, size_t length);
    void* BeginSet(BufferSet& set, size_t length);
    void EndSet(BufferSet& set, size_t length);
    void CreateSets();
    void DestroySets();

    GfxDeviceGLES20& m_Device;
    bool m_ClientMode = false;
    std::vector<uint8_t> m_ClientVertices;
    std::vector<uint8_t> m_ClientIndices;
    BufferSet m_Sets[4]; // small vertex, large vertex, small index, large index
    BufferSet* m_VertexSet = nullptr;
    BufferSet* m_IndexSet = nullptr;
    unsigned m_QuadIndexBuffer = 0;
    int m_Topology = 0;
    int m_ChannelOffsets[kShaderChannelCount] = {};
    bool m_HasIndexChunk = false;
};
