#pragma once
// Index and vertex routines of static and dynamic batching, and the batch renderer that
// sorts renderers of one pass into batches.

#include "GfxDevice/GfxDeviceTypes.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <vector>

struct VertexBufferData;

// Indices one static batch may hold.
uint32_t GetMaxStaticBatchIndices();
// Vertices one dynamic batch may hold: its 16-bit indices reach no further.
constexpr uint32_t kMaxDynamicBatchVertices = 0x10000;

// Static batching: appends n indices to destination[count...], with a degenerate join
// before them and a repeated last index after an odd strip when stitching.
void AppendIndices(uint16_t* destination, uint32_t& count, const uint16_t* source, uint32_t n,
                   bool stitch);
// Dynamic batching: writes the indices plus (vertexBase - firstVertex); returns how many
// indices were written. `destination[-1]` must be the last index written when stitching.
uint32_t CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t byteOffset,
                               uint32_t n, uint32_t firstVertex, uint32_t vertexBase, bool stitch);
// Transforms the mask's channels of vertices [firstVertex, firstVertex + vertexCount) into
// interleaved vertices of the mask's stride; returns the vertex count.
uint32_t TransformVerticesForBatch(uint8_t* destination, const float matrix[16],
                                   const VertexBufferData& data, uint32_t firstVertex,
                                   uint32_t vertexCount, uint32_t channelMask);
// Sprite geometry: transformed vertices with the colour, then the indices (plus vertexBase).
void AppendSpriteGeometryToBatch(uint8_t* vertexDestination, uint16_t* indexDestination,
                                 uint32_t channelMask, const float matrix[16],
                                 const uint8_t* spriteVertices, uint32_t vertexCount,
                                 const uint16_t* indices, uint32_t indexCount, uint32_t color,
                                 uint32_t vertexBase);

// Renderer types as the batch renderer sees them.
enum BatchRendererType : uint8_t {
    kBatchRendererNone = 0,
    kBatchRendererMesh = 1,
    kBatchRendererSprite = 4,
    kBatchRendererParticles = 8,
};

// A renderer as the batch renderer sees it (the renderers of the scene implement it).
class BatchableRenderer {
public:
    virtual ~BatchableRenderer() = default;
    virtual uint8_t GetBatchRendererType() const = 0;
    // Particle render mode (4 = mesh particles, never batched).
    virtual int GetBatchRenderMode() const { return 0; }
    // Draws one sub-set directly.
    virtual void RenderSubset(int subsetIndex, const ChannelAssigns& channels) = 0;
};

struct BatchItem {
    float matrix[16];
    BatchableRenderer* renderer;
    int subsetIndex;
    int transformType;
};

// The batch drawing of the mesh, sprite and particle renderers, and the object matrix
// set-up, provided by the renderers' module. A service slot (docs/SEAMS.md); the null
// services draw each item directly after sending its matrix to the device.
class BatchRenderServices {
public:
    virtual ~BatchRenderServices() = default;
    virtual void SetupObjectMatrix(const float matrix[16], int transformType) = 0;
    virtual void RenderBatch(uint8_t rendererType, const BatchItem* items, int count,
                             const ChannelAssigns& channels) = 0;
};
class NullBatchRenderServices : public BatchRenderServices {
public:
    void SetupObjectMatrix(const float matrix[16], int transformType) override;
    void RenderBatch(uint8_t rendererType, const BatchItem* items, int count,
                     const ChannelAssigns& channels) override;
};
ServiceSlot<BatchRenderServices>& BatchRenderServicesSlot();

class BatchRenderer {
public:
    BatchRenderer();
    // Queues the renderer's sub-set for batching, or draws it at once when it can not be
    // batched. Returns true when it was drawn at once.
    bool Add(BatchableRenderer* renderer, int subsetIndex, const ChannelAssigns* channels,
             const float matrix[16], int transformType);
    void Flush();
    int QueuedCount() const { return int(m_Items.size()); }

private:
    void RenderDirectly(const BatchItem& item);

    std::vector<BatchItem> m_Items;
    const ChannelAssigns* m_Channels = nullptr;
    uint8_t m_RendererType = kBatchRendererNone;
};
