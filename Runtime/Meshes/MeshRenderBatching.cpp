// Batched drawing of runs of mesh renderers: statically batched renderers that share a
// combined mesh draw with one index-concatenating call over its buffer, small dynamic meshes
// are transformed into the device's dynamic buffer and drawn as one batch, everything else is
// drawn one item at a time.
#include "Core/Log/LogMessage.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Player/BuildSettings.h"

#include <bit>

namespace {

// The test against this limit is strict, so a run may reach exactly 49152 indices. The head of a
// run is not measured against it; a bigger head can gain no followers and ends up drawn alone.
constexpr uint32_t kStaticBatchMaxIndices = 49152;
constexpr int kDynamicBatchMaxVertices = 300;
constexpr int kDynamicBatchMaxVertexChannels = 900;
constexpr uint32_t kDynamicBatchMaxFirstIndices = 32000;
// Compared with >=, so a batch holds at most 65535 vertices, which 16-bit indices can still
// address. The index total below may be reached exactly.
constexpr uint32_t kDynamicBatchMaxVerticesTotal = 65536;
constexpr uint32_t kDynamicBatchMaxIndicesTotal = 32000;

// Without build settings, batching counts as enabled.
bool DynamicBatchingEnabled() {
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}

// The indices a sub-mesh adds to a run: a strip adds 1 when it starts the run and 3 after.
uint32_t RunIndices(const SubMesh& s, bool first) {
    // Strips need joining indices between them, lists do not. Two strips of 10 and 8 indices count
    // as 11 + 11 = 22, two lists of the same sizes as 18.
    if (s.topology != kMeshTopologyTriangleStrip)
        return s.indexCount;
    return s.indexCount + (first ? 1u : 3u);
}

// Gives null for a renderer of another kind, which callers take as an item to skip or as the end
// of a run.
MeshRenderer* ItemRenderer(const BatchItem& item) {
    return dynamic_cast<MeshRenderer*>(item.renderer);
}

// What each item of a run needs, resolved once.
struct ItemMesh {
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
};

// Fills the fields in order and stops at the first null, so a non-null vbo implies a renderer and
// a mesh, while subMesh can still be null for a mesh without sub-meshes. GetDrawMesh may rebuild
// the renderer's scaled copy here, so the buffer and the sub-mesh must both come from the mesh it
// returns.
ItemMesh ResolveItem(const BatchItem& item, uint32_t requiredChannels) {
    ItemMesh out;
    out.renderer = ItemRenderer(item);
    if (out.renderer == nullptr)
        return out;
    out.mesh = out.renderer->GetDrawMesh();
    if (out.mesh == nullptr)
        return out;
    out.vbo = out.mesh->GetSharedVBO(requiredChannels);
    out.subMesh = GetClampedSubMesh(*out.mesh, item.subsetIndex);
    return out;
}

// The fallback for every run that cannot be batched. Each item sets its own properties, inverse
// scale and matrix before drawing, so it relies on nothing an earlier batch left in the device.
void DrawItemsSingly(const BatchItem* items, int count, const ChannelAssigns& channels,
                     float inverseScale) {
    GfxDevice& device = GetGfxDevice();
    for (int i = 0; i < count; ++i) {
        const ItemMesh resolved = ResolveItem(items[i], channels.sourceMap);
        if (resolved.vbo == nullptr)
            continue;
        ApplyRendererCustomProperties(*resolved.renderer);
        device.SetInverseScale(inverseScale);
        BatchRenderServicesSlot().Get().SetupObjectMatrix(items[i].matrix, items[i].transformType);
        DrawVBOSubMesh(*resolved.vbo, *resolved.mesh, channels, items[i].subsetIndex);
    }
}

} // namespace

// The second limit falls as the shader asks for more channels: with 3 channels 300 vertices pass
// (900), with 4 only 225. It counts the requested channels, including those the mesh lacks.
bool CanDynamicBatchSubMesh(const Mesh& mesh, uint32_t requiredChannels, int vertexCount) {
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() ||
        vertexCount > kDynamicBatchMaxVertices)
        return false;
    return vertexCount * std::popcount(requiredChannels) <= kDynamicBatchMaxVertexChannels;
}

// Walks the items once, in order. Each pass takes the item at start as head, extends end while the
// next item is compatible, draws that run and moves start to end. Items are never reordered, so
// two compatible items with a different one between them are not joined. For example, two items of
// one static mesh, two small dynamic ones and a large one give a static batch, a dynamic batch and
// a single draw.
void MeshRenderer::Render(const BatchItem* items, int count, const ChannelAssigns& channels) {
    if (items == nullptr || count <= 0 || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before the loop because a dynamic batch sets the inverse scale to 1, and single draws
    // after it must get the starting value back.
    const float inverseScale = device.GetBuiltinParamValues().instanceScale.w;
    if (MeshRenderer* first = ItemRenderer(items[0]))
        ApplyRendererCustomProperties(*first);
    const uint32_t required = channels.sourceMap;
    const bool dynamicBatching = DynamicBatchingEnabled();

    int start = 0;
    while (start < count) {
        const BatchItem& head = items[start];
        const ItemMesh first = ResolveItem(head, required);
        if (first.vbo == nullptr || first.subMesh == nullptr) {
            ++start;
            continue;
        }
        const int topology = first.subMesh->topology;
        // The requested channels the head's mesh really has. A batch is drawn with one channel
        // set, so an item with a different result ends the run.
        const uint32_t effectiveChannels = required & first.mesh->GetAvailableChannels();
        const int staticKey = first.renderer->GetStaticBatchIndex();
        int end = start + 1;

        // A nonzero key is the instance ID of the combined mesh, so equal keys mean the items draw
        // from the same mesh.
        if (staticKey != 0) {
            uint32_t indices = RunIndices(*first.subMesh, true);
            while (end < count) {
                const BatchItem& next = items[end];
                if (next.transformType != head.transformType)
                    break;
                MeshRenderer* renderer = ItemRenderer(next);
                if (renderer == nullptr || renderer->GetStaticBatchIndex() != staticKey)
                    break;
                const ItemMesh item = ResolveItem(next, required);
                if (item.mesh == nullptr || item.subMesh == nullptr ||
                    item.subMesh->topology != topology || item.vbo != first.vbo ||
                    (required & item.mesh->GetAvailableChannels()) != effectiveChannels)
                    break;
                const uint32_t added = RunIndices(*item.subMesh, false);
                if (indices + added > kStaticBatchMaxIndices)
                    break;
                indices += added;
                ++end;
            }
            const MeshIndexBufferData indexData = first.mesh->BuildIndexBufferData();
            // One item gains nothing from batching, and without CPU-side indices there is nothing
            // to concatenate; both cases draw item by item.
            if (end - start >= 2 && indexData.indices != nullptr) {
                device.BeginStaticBatching(channels, topology);
                for (int i = start; i < end; ++i) {
                    const SubMesh* s = GetClampedSubMesh(*first.mesh, items[i].subsetIndex);
                    device.StaticBatchMesh(s->firstVertex, s->vertexCount, indexData.indices,
                                           s->firstByte, s->indexCount);
                }
                // The whole run is drawn with the head's matrix. The fence goes in after the draw
                // and is stored in the mesh, so a later change of its data waits until the render
                // thread has passed it.
                device.EndStaticBatching(*first.vbo, head.matrix, head.transformType);
                first.mesh->SetRenderFence(device.InsertCPUFence());
            } else {
                DrawItemsSingly(items + start, end - start, channels, inverseScale);
            }
            start = end;
            continue;
        }

        // A mesh whose CPU copy was dropped after upload has nothing to transform.
        const bool dynamicRun =
            dynamicBatching && first.mesh->GetVertexData().GetDataPtr() != nullptr &&
            CanDynamicBatchSubMesh(*first.mesh, required, int(first.subMesh->vertexCount)) &&
            first.subMesh->indexCount < kDynamicBatchMaxFirstIndices &&
            topology != kMeshTopologyLineStrip;
        // Here end is still start + 1, so just the head is drawn and the next item becomes a head
        // itself.
        if (!dynamicRun) {
            DrawItemsSingly(items + start, 1, channels, inverseScale);
            start = end;
            continue;
        }
        uint32_t vertices = first.subMesh->vertexCount;
        uint32_t indices = RunIndices(*first.subMesh, true);
        while (end < count) {
            const BatchItem& next = items[end];
            if (next.transformType != head.transformType)
                break;
            MeshRenderer* renderer = ItemRenderer(next);
            // A statically batched item ends the run so that it can head a static run of its own.
            if (renderer == nullptr || renderer->IsStaticallyBatched())
                break;
            const ItemMesh item = ResolveItem(next, required);
            if (item.mesh == nullptr || item.subMesh == nullptr ||
                item.subMesh->topology != topology ||
                item.mesh->GetVertexData().GetDataPtr() == nullptr ||
                !CanDynamicBatchSubMesh(*item.mesh, required, int(item.subMesh->vertexCount)))
                break;
            const uint32_t addedIndices = RunIndices(*item.subMesh, false);
            if (vertices + item.subMesh->vertexCount >= kDynamicBatchMaxVerticesTotal ||
                indices + addedIndices > kDynamicBatchMaxIndicesTotal || item.vbo == nullptr ||
                (required & item.mesh->GetAvailableChannels()) != effectiveChannels)
                break;
            vertices += item.subMesh->vertexCount;
            indices += addedIndices;
            ++end;
        }
        // A run without vertices or indices draws nothing, and is dropped before the device is
        // asked for buffer space.
        if (vertices == 0 || indices == 0) {
            start = end;
            continue;
        }
        if (end - start == 1) {
            DrawItemsSingly(items + start, 1, channels, inverseScale);
            start = end;
            continue;
        }
        // The fence number is fetched first so that each mesh can store it as its data is handed
        // over; the fence itself is inserted after the batch ends.
        const uint32_t fence = device.GetNextCPUFence();
        // When the device cannot open the batch, the run is still drawn, item by item, and no
        // fence has been stored yet.
        if (!device.BeginDynamicBatching(channels, effectiveChannels, vertices, indices,
                                         topology)) {
            DrawItemsSingly(items + start, end - start, channels, inverseScale);
            start = end;
            continue;
        }
        for (int i = start; i < end; ++i) {
            const ItemMesh item = ResolveItem(items[i], required);
            const VertexBufferData vertexData = item.mesh->GetVertexData().GetBufferData();
            const MeshIndexBufferData indexData = item.mesh->BuildIndexBufferData();
            item.mesh->SetRenderFence(fence);
            // Each item brings its own matrix because its vertices are transformed on the way into
            // the shared buffer.
            device.DynamicBatchMesh(items[i].matrix, vertexData, item.subMesh->firstVertex,
                                    item.subMesh->vertexCount, indexData.indices,
                                    item.subMesh->firstByte, item.subMesh->indexCount);
        }
        // Any item would do, since the run admits a single transform type.
        int transformType = items[end - 1].transformType;
        // Pre-transformed vertices of uniformly scaled items need their normals renormalised.
        if ((transformType & kUniformScaleTransform) != 0)
            transformType = (transformType & ~3) | kNonUniformScaleTransform;
        // The vertices are already transformed, so no scale is left to undo.
        device.SetInverseScale(1.0f);
        device.EndDynamicBatching(transformType);
        device.InsertCPUFence();
        start = end;
    }
}

namespace {

// The device's batch renderer hands runs of mesh renderers here; other kinds are drawn one by
// one as the null services do.
class MeshBatchRenderServices final : public NullBatchRenderServices {
public:
    void RenderBatch(uint8_t rendererType, const BatchItem* items, int count,
                     const ChannelAssigns& channels) override {
        if (rendererType == kBatchRendererMesh)
            MeshRenderer::Render(items, count, channels);
        else
            NullBatchRenderServices::RenderBatch(rendererType, items, count, channels);
    }
};

} // namespace

// Built on the first call and shared by every later one.
BatchRenderServices& GetMeshBatchRenderServices() {
    static MeshBatchRenderServices services;
    return services;
}
