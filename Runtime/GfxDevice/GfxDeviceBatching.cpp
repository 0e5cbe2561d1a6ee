/*
 * Merges small draws into fewer large ones and runs mesh skinning, on the CPU side of GfxDevice. A
 * static batch gathers indices of meshes that share one vertex buffer and draws them with one
 * matrix; a dynamic batch copies transformed vertices and rebased indices into a chunk of the
 * dynamic vertex buffer and draws them with the identity matrix. Both follow a begin, add, end
 * order, as skinning does, and keep their progress in file-level state shared by all devices, so
 * one pass of each kind can be open at a time. BatchRenderer sits above this: it queues compatible
 * items and hands each run to the batch render services.
 */
#include "GfxDevice/GfxDeviceBatching.h"

#include "Core/Jobs/JobScheduler.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

ONDRA_DEFINE_SERVICE_SLOT(BatchRenderServicesSlot, BatchRenderServices, NullBatchRenderServices)

namespace {

// 49152 indices, the stitching indices of triangle strips included.
constexpr uint32_t kMaxStaticBatchIndices = 0xC000;
const float kBatchIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Stands in for a channel of the mask that the vertex data lacks (read with stride 0).
const uint8_t kZeroChannel[16] = {};

// Progress of the static batch between BeginStaticBatching and EndStaticBatching. The index buffer
// outlives the batch and is reused by the next one.
struct StaticBatchState {
    uint16_t* indices = nullptr; // kMaxStaticBatchIndices, allocated once
    ChannelAssigns channels;
    int topology = 0;
    uint32_t indexCount = 0;
    uint32_t vertexTotal = 0;
    // The lowest and highest values start at opposite extremes so that the first mesh's min and
    // max simply take over its own range.
    uint32_t lowestFirstVertex = 0xFFFFFFFFu;
    uint32_t highestVertexEnd = 0;
    int meshCount = 0;
    uint64_t startTicks = 0;
    bool open = false;
};

// Progress of the dynamic batch. The two pointers are write positions inside the mapped chunk and
// move forward together with vertexTotal and indexTotal; a mesh or sprite that is refused must
// leave all four unchanged.
struct DynamicBatchState {
    ChannelAssigns channels;
    uint32_t channelMask = 0;
    uint32_t maxVertices = 0;
    // Counted in indices as written to the chunk, so for quads it is the limit after conversion to
    // triangles.
    uint32_t maxIndices = 0;
    int topology = 0;
    uint32_t stride = 0;
    uint8_t* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    uint32_t vertexTotal = 0;
    uint32_t indexTotal = 0;
    int meshCount = 0;
    uint64_t startTicks = 0;
    bool open = false;
};

// A skinning job waiting for EndSkinning. The target is null when the caller supplied the output
// memory itself; otherwise its vertex stream 0 stays mapped until the job has finished.
struct SkinJob {
    SkinMeshInfo info;
    VBO* target;
};

struct SkinningState {
    // The scheduler's group, or -1 when the meshes of this pass are skinned on the calling thread.
    int group = -1;
    uint32_t expected = 0;
    DynamicArray<SkinJob> pending{kMemSkinning};
};

StaticBatchState g_Static;
DynamicBatchState g_Dynamic;
SkinningState g_Skinning;

int RenderModeForTopology(int topology) {
    switch (topology) {
    case kPrimitiveTriangleStrip:
        return kDrawTriangleStrip;
    case kPrimitiveQuads:
        return kDrawIndexedQuads;
    case kPrimitiveLines:
        return kDrawIndexedLines;
    case kPrimitivePoints:
        return kDrawIndexedPoints;
    default:
        return kDrawIndexedTriangles;
    }
}

// Indices a mesh adds to a batch, joins included.
uint32_t IndicesNeeded(uint32_t n, bool stitch, bool hasPrevious) {
    uint32_t count = n;
    // Two indices join a strip to the previous one and one more pads an odd count. A strip of 3
    // after another mesh needs 3 + 2 + 1 = 6. This must stay in step with what AppendIndices and
    // CopyIndicesWithOffset write, since the capacity checks rely on it.
    if (stitch && hasPrevious)
        count += 2;
    if (stitch && (n & 1u))
        count += 1;
    return count;
}

} // namespace

// Also closes an open batch, so a later EndStaticBatching returns without drawing from the freed
// buffer. The next BeginStaticBatching allocates again.
void FreeStaticBatchIndexBuffer() {
    if (g_Static.indices != nullptr)
        ONDRA_FREE(kMemGfxDevice, g_Static.indices);
    g_Static.indices = nullptr;
    g_Static.open = false;
}

uint32_t GetMaxStaticBatchIndices() {
    return kMaxStaticBatchIndices;
}

// Joins strips with degenerate triangles by repeating the last old index and the first new one.
// Example: 0 1 2 is stored as 0 1 2 2; appending 5 6 7 then gives 0 1 2 2 2 5 5 6 7 7, so count
// goes from 4 to 10. The caller checks the capacity first.
void AppendIndices(uint16_t* destination, uint32_t& count, const uint16_t* source, uint32_t n,
                   bool stitch) {
    if (stitch && count != 0 && n != 0) {
        destination[count] = destination[count - 1];
        destination[count + 1] = source[0];
        count += 2;
    }
    if (n != 0)
        std::memcpy(destination + count, source, sizeof(uint16_t) * n);
    count += n;
    // Padding to an even count makes the next strip start at an even position, which preserves its
    // triangle winding.
    if (stitch && (n & 1u)) {
        destination[count] = destination[count - 1];
        count += 1;
    }
}

// Copies indices while moving them from the mesh's vertex range to its place in the batch, and
// returns how many were written, stitching included. Byte offset applies to the source;
// firstVertex is the mesh's first vertex in its own buffer and vertexBase the number of vertices
// already in the batch.
uint32_t CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t byteOffset,
                               uint32_t n, uint32_t firstVertex, uint32_t vertexBase, bool stitch) {
    const uint16_t* src =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source) + byteOffset);
    // The difference may be negative and then wraps modulo 65536, which the 16-bit additions undo.
    // With vertexBase 10 and firstVertex 100 the delta is 65446, and index 103 becomes 65549 -
    // 65536 = 13.
    const uint16_t delta = uint16_t(vertexBase - firstVertex);
    uint16_t* out = destination;
    // A non-zero vertexBase stands for "a mesh came before". In that case destination[-1] must be
    // the last index written for it, so the destination has to continue directly after the earlier
    // output.
    if (vertexBase != 0 && stitch && n != 0) {
        out[0] = destination[-1];
        out[1] = uint16_t(src[0] + delta);
        out += 2;
    }
    for (uint32_t i = 0; i < n; ++i)
        *out++ = uint16_t(src[i] + delta);
    if (stitch && (n & 1u) && n != 0) {
        *out = out[-1];
        ++out;
    }
    return uint32_t(out - destination);
}

// Builds one source pointer and stride for each channel in the mask, then lets TransformVertices
// write the vertices. Channels outside the mask keep a null source.
uint32_t TransformVerticesForBatch(uint8_t* destination, const float matrix[16],
                                   const VertexBufferData& data, uint32_t firstVertex,
                                   uint32_t vertexCount, uint32_t channelMask) {
    const uint8_t* sources[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    bool severalStreams = false;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& info = data.channels[c];
        // Stride 0 makes each vertex read the same sixteen zero bytes, so the output layout still
        // matches the mask even if the mesh has no such channel.
        if (!info.IsValid() || data.buffer == nullptr) {
            sources[c] = kZeroChannel;
            strides[c] = 0;
            continue;
        }
        const StreamInfo& stream = data.streams[info.stream % kMaxVertexStreams];
        // The pointer goes straight to firstVertex, so the transform can count from zero. With
        // stride 32, channel offset 12 and firstVertex 10 it starts 332 bytes into the stream.
        sources[c] =
            data.buffer + stream.offset + info.offset + size_t(firstVertex) * stream.stride;
        strides[c] = stream.stride;
        severalStreams |= info.stream != 0;
    }
    TransformVertices(sources, strides, destination, matrix, vertexCount, severalStreams);
    return vertexCount;
}

void AppendSpriteGeometryToBatch(uint8_t* vertexDestination, uint16_t* indexDestination,
                                 uint32_t channelMask, const float matrix[16],
                                 const uint8_t* spriteVertices, uint32_t vertexCount,
                                 const uint16_t* indices, uint32_t indexCount, uint32_t color,
                                 uint32_t vertexBase) {
    // Sprite vertices are 20 bytes each and the second pointer marks their end: 4 vertices end at
    // byte 80. Normals and tangents are requested only if the batch's mask has them.
    SkinVertices(vertexDestination, matrix, spriteVertices,
                 spriteVertices + size_t(vertexCount) * 20, color,
                 (channelMask & (1u << kShaderChannelNormal)) != 0,
                 (channelMask & (1u << kShaderChannelTangent)) != 0);
    // The first geometry in a chunk needs no rebasing, so its indices are copied as they are.
    // Later ones are shifted by the vertices before them: with 4 vertices present, index 2 becomes
    // 6.
    if (vertexBase == 0) {
        std::memcpy(indexDestination, indices, sizeof(uint16_t) * indexCount);
        return;
    }
    for (uint32_t i = 0; i < indexCount; ++i)
        indexDestination[i] = uint16_t(indices[i] + vertexBase);
}

// Allocates the index buffer on first use and resets the counters; whatever an earlier batch
// gathered is dropped.
bool GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, int topology) {
    if (g_Static.indices == nullptr)
        g_Static.indices = static_cast<uint16_t*>(
            ONDRA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(uint16_t) * kMaxStaticBatchIndices, 32));
    g_Static.channels = channels;
    g_Static.topology = topology;
    g_Static.indexCount = 0;
    g_Static.vertexTotal = 0;
    g_Static.lowestFirstVertex = 0xFFFFFFFFu;
    g_Static.highestVertexEnd = 0;
    g_Static.meshCount = 0;
    g_Static.startTicks = GetGfxTicks();
    g_Static.open = true;
    return true;
}

// Appends one mesh's indices and returns the number of meshes in the batch. A refused mesh leaves
// the count as it was, which is how a caller can notice it. Indices are not rebased, because they
// all refer to the vertex buffer later passed to EndStaticBatching.
int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount,
                               const uint16_t* indexBuffer, uint32_t firstIndexByte,
                               uint32_t indexCount) {
    const bool stitch = g_Static.topology == kPrimitiveTriangleStrip;
    const uint32_t needed = IndicesNeeded(indexCount, stitch, g_Static.indexCount != 0);
    // Compares against the remaining room rather than adding to the count, and clamps the count
    // first, so that the unsigned subtraction cannot wrap.
    if (g_Static.indices == nullptr || indexBuffer == nullptr ||
        needed > kMaxStaticBatchIndices - std::min(g_Static.indexCount, kMaxStaticBatchIndices)) {
        ONDRA_ERROR_FORMAT("Static batch refused a mesh of %u indices: the batch holds %u of %u",
                           indexCount, g_Static.indexCount, kMaxStaticBatchIndices);
        return g_Static.meshCount;
    }
    g_Static.vertexTotal += vertexCount;
    g_Static.lowestFirstVertex = std::min(g_Static.lowestFirstVertex, firstVertex);
    // The range covers gaps between meshes while vertexTotal does not. Meshes of 20 vertices at
    // 100 and 10 vertices at 300 give the range 100 to 310 but a total of 30.
    g_Static.highestVertexEnd = std::max(g_Static.highestVertexEnd, firstVertex + vertexCount);
    const uint16_t* source = reinterpret_cast<const uint16_t*>(
        reinterpret_cast<const uint8_t*>(indexBuffer) + firstIndexByte);
    AppendIndices(g_Static.indices, g_Static.indexCount, source, indexCount, stitch);
    return ++g_Static.meshCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const float matrix[16], int transformType) {
    if (!g_Static.open)
        return;
    // One matrix serves the whole batch, so the meshes in it must already share the same space. It
    // is set before the draw that uses it.
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawCustomIndexed(g_Static.channels, g_Static.indices, g_Static.indexCount,
                          g_Static.topology, g_Static.lowestFirstVertex, g_Static.highestVertexEnd,
                          g_Static.vertexTotal);
    m_Stats.batchTime += GetGfxTicks() - g_Static.startTicks;
    ++m_Stats.batches;
    m_Stats.batchedDrawCalls += g_Static.meshCount;
    m_Stats.batchedPrimitives += GetPrimitiveCount(int(g_Static.indexCount), g_Static.topology);
    m_Stats.batchedVertices += int(g_Static.vertexTotal);
    g_Static.open = false;
}

// Resets the state and asks the dynamic vertex buffer for a chunk with the given limits. False
// means no batch is open; the add and end calls then do nothing.
bool GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, int topology) {
    g_Dynamic.startTicks = GetGfxTicks();
    g_Dynamic.channels = channels;
    g_Dynamic.channelMask = channelMask;
    g_Dynamic.maxVertices = maxVertices;
    // Each quad of 4 indices becomes two triangles of 6, so a limit of 400 quad indices reserves
    // 600.
    g_Dynamic.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    g_Dynamic.topology = topology;
    g_Dynamic.stride = uint32_t(GetStrideForChannels(channelMask));
    g_Dynamic.vertexTotal = 0;
    g_Dynamic.indexTotal = 0;
    g_Dynamic.meshCount = 0;
    void* vertices = nullptr;
    void* indices = nullptr;
    g_Dynamic.open = GetDynamicVBO().GetChunk(channelMask, maxVertices, g_Dynamic.maxIndices,
                                              RenderModeForTopology(topology), &vertices, &indices);
    g_Dynamic.vertexPointer = static_cast<uint8_t*>(vertices);
    g_Dynamic.indexPointer = static_cast<uint16_t*>(indices);
    // A chunk granted without both pointers cannot be filled, so it is handed back with zero use
    // before the batch is marked closed.
    if (g_Dynamic.open && (vertices == nullptr || indices == nullptr)) {
        GetDynamicVBO().ReleaseChunk(0, 0);
        g_Dynamic.open = false;
    }
    return g_Dynamic.open;
}

// Adds one mesh by copying its indices, rebased to the vertices already present, and its vertices,
// transformed by the matrix. Baking the matrix into the vertices is what lets meshes with
// different matrices share a draw.
void GfxDevice::DynamicBatchMesh(const float matrix[16], const VertexBufferData& vertices,
                                 uint32_t firstVertex, uint32_t vertexCount,
                                 const uint16_t* indexBuffer, uint32_t firstIndexByte,
                                 uint32_t indexCount) {
    if (!g_Dynamic.open || indexBuffer == nullptr)
        return;
    const bool quads = g_Dynamic.topology == kPrimitiveQuads;
    const bool stitch = g_Dynamic.topology == kPrimitiveTriangleStrip;
    // Integer division drops an incomplete quad: 10 indices count as 2 quads and give 12 output
    // indices. For strips the stitching is included, using the same vertexTotal test that
    // CopyIndicesWithOffset applies.
    const uint32_t indicesOut =
        quads ? indexCount / 4 * 6 : IndicesNeeded(indexCount, stitch, g_Dynamic.vertexTotal != 0);
    // The totals never exceed their limits because this check precedes each advance, so the
    // subtractions cannot wrap. Both buffers are checked before either is written, which keeps a
    // refused mesh from leaving half its data behind.
    if (vertexCount > g_Dynamic.maxVertices - g_Dynamic.vertexTotal ||
        indicesOut > g_Dynamic.maxIndices - g_Dynamic.indexTotal ||
        g_Dynamic.vertexTotal + vertexCount > kMaxDynamicBatchVertices) {
        ONDRA_ERROR_FORMAT("Dynamic batch refused a mesh of %u vertices and %u indices: the chunk "
                           "holds %u of %u vertices and %u of %u indices",
                           vertexCount, indexCount, g_Dynamic.vertexTotal, g_Dynamic.maxVertices,
                           g_Dynamic.indexTotal, g_Dynamic.maxIndices);
        return;
    }
    uint32_t written = 0;
    if (quads) {
        const uint32_t quadCount = indexCount / 4;
        std::vector<uint16_t> triangles(size_t(quadCount) * 6);
        const uint16_t* source = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(indexBuffer) + firstIndexByte);
        // Quads are converted into temporary memory first, since rebasing then works on a plain
        // triangle list and needs no stitching.
        QuadsToTriangles(triangles.data(), triangles.size() * sizeof(uint16_t), source, quadCount);
        written = CopyIndicesWithOffset(g_Dynamic.indexPointer, triangles.data(), 0,
                                        uint32_t(triangles.size()), firstVertex,
                                        g_Dynamic.vertexTotal, false);
    } else {
        written = CopyIndicesWithOffset(g_Dynamic.indexPointer, indexBuffer, firstIndexByte,
                                        indexCount, firstVertex, g_Dynamic.vertexTotal, stitch);
    }
    TransformVerticesForBatch(g_Dynamic.vertexPointer, matrix, vertices, firstVertex, vertexCount,
                              g_Dynamic.channelMask);
    // The write positions advance after both copies, because the copies use the old vertexTotal as
    // the base. Indices advance by the number actually written, stitching included.
    g_Dynamic.indexPointer += written;
    g_Dynamic.vertexPointer += size_t(vertexCount) * g_Dynamic.stride;
    g_Dynamic.indexTotal += written;
    g_Dynamic.vertexTotal += vertexCount;
    ++g_Dynamic.meshCount;
}

void GfxDevice::EndDynamicBatching(int transformType) {
    if (!g_Dynamic.open)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    // The chunk is released with the amounts really used, which may be below those reserved, and
    // this has to happen before DrawChunk.
    vbo.ReleaseChunk(g_Dynamic.vertexTotal, g_Dynamic.indexTotal);
    // The vertices already carry their own matrices, so a second transform would move them twice.
    SetWorldMatrixAndType(kBatchIdentity, transformType);
    vbo.DrawChunk(g_Dynamic.channels);
    m_Stats.batchTime += GetGfxTicks() - g_Dynamic.startTicks;
    ++m_Stats.batches;
    m_Stats.batchedDrawCalls += g_Dynamic.meshCount;
    m_Stats.batchedPrimitives += GetPrimitiveCount(int(g_Dynamic.indexTotal), g_Dynamic.topology);
    m_Stats.batchedVertices += int(g_Dynamic.vertexTotal);
    g_Dynamic.open = false;
}

// Adds a sprite to the open dynamic batch and returns the mesh count, unchanged when the sprite is
// refused or no batch is open. Sprite indices count from the sprite's own first vertex.
int GfxDevice::DynamicBatchSprite(const float matrix[16], const void* spriteVertices,
                                  uint32_t vertexCount, const uint16_t* indices,
                                  uint32_t indexCount, uint32_t color) {
    if (!g_Dynamic.open || spriteVertices == nullptr || indices == nullptr)
        return g_Dynamic.meshCount;
    const uint32_t spriteChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                    (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                                    (1u << kShaderChannelTangent);
    const uint32_t required = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                              (1u << kShaderChannelTexCoord0);
    // The mask must contain position, colour and the first texture coordinate; normal and tangent
    // are optional. Another channel is refused because a sprite has no data for it.
    if ((g_Dynamic.channelMask & ~spriteChannels) != 0 ||
        (g_Dynamic.channelMask & required) != required ||
        vertexCount > g_Dynamic.maxVertices - g_Dynamic.vertexTotal ||
        indexCount > g_Dynamic.maxIndices - g_Dynamic.indexTotal ||
        g_Dynamic.vertexTotal + vertexCount > kMaxDynamicBatchVertices) {
        ONDRA_ERROR_FORMAT("Dynamic batch refused a sprite of %u vertices and %u indices",
                           vertexCount, indexCount);
        return g_Dynamic.meshCount;
    }
    AppendSpriteGeometryToBatch(g_Dynamic.vertexPointer, g_Dynamic.indexPointer,
                                g_Dynamic.channelMask, matrix,
                                static_cast<const uint8_t*>(spriteVertices), vertexCount, indices,
                                indexCount, color, g_Dynamic.vertexTotal);
    g_Dynamic.vertexPointer += size_t(vertexCount) * g_Dynamic.stride;
    g_Dynamic.indexPointer += indexCount;
    g_Dynamic.vertexTotal += vertexCount;
    g_Dynamic.indexTotal += indexCount;
    return ++g_Dynamic.meshCount;
}

// Opens a skinning pass. Without a scheduler, or with a count of zero or less, the group stays -1
// and SkinMesh does its work immediately.
void GfxDevice::BeginSkinning(int expectedCount) {
    JobScheduler* scheduler = GetJobScheduler();
    g_Skinning.group =
        scheduler != nullptr && expectedCount > 0 ? scheduler->BeginGroup(expectedCount) : -1;
    g_Skinning.pending.clear();
    g_Skinning.expected = uint32_t(std::max(expectedCount, 0));
    // Reserving up front keeps the records at fixed addresses, which matters because jobs receive
    // pointers into this array.
    g_Skinning.pending.Reserve(g_Skinning.expected);
}

// Skins into the mapped vertex buffer, or into the caller's outVertices when vbo is null. False
// means the buffer could not be mapped and nothing was skinned. The mesh info is released once on
// each path, here or in EndSkinning.
bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo) {
    SkinMeshInfo info = skin;
    VertexStreamData mapped;
    if (vbo != nullptr) {
        if (!vbo->MapVertexStream(mapped, 0)) {
            SkinMeshInfo::Release(info);
            return false;
        }
        info.outVertices = mapped.buffer;
    }
    // Records live in the pending array while their jobs run, so the array never grows
    // during a pass: a job beyond the expected count runs here and now.
    JobScheduler* scheduler = GetJobScheduler();
    // An immediate job unmaps and releases at once and leaves no record, so EndSkinning does not
    // handle it a second time.
    if (g_Skinning.group < 0 || scheduler == nullptr ||
        g_Skinning.pending.size() >= g_Skinning.expected ||
        g_Skinning.pending.size() >= g_Skinning.pending.capacity()) {
        DeformSkinnedMeshJob(&info);
        if (vbo != nullptr)
            vbo->UnmapVertexStream(0);
        SkinMeshInfo::Release(info);
        return true;
    }
    SkinJob& job = g_Skinning.pending.PushBack(SkinJob{info, vbo});
    // If the scheduler refuses the job it runs here, but its record stays in the array, so
    // EndSkinning still unmaps and releases it.
    if (!scheduler->SubmitJob(g_Skinning.group, &DeformSkinnedMeshJob, &job.info, nullptr))
        DeformSkinnedMeshJob(&job.info);
    return true;
}

void GfxDevice::EndSkinning() {
    JobScheduler* scheduler = GetJobScheduler();
    // Waiting comes first: running jobs still write to the mapped streams and read the infos that
    // the loop below unmaps and releases.
    if (g_Skinning.group >= 0 && scheduler != nullptr)
        scheduler->WaitForGroup(g_Skinning.group);
    g_Skinning.group = -1;
    for (SkinJob& job : g_Skinning.pending) {
        if (job.target != nullptr)
            job.target->UnmapVertexStream(0);
        SkinMeshInfo::Release(job.info);
    }
    g_Skinning.pending.clear();
}

void NullBatchRenderServices::SetupObjectMatrix(const float matrix[16], int transformType) {
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}

// Draws the items one by one without merging them, setting each item's matrix before its subset.
void NullBatchRenderServices::RenderBatch(uint8_t, const BatchItem* items, int count,
                                          const ChannelAssigns& channels) {
    for (int i = 0; i < count; ++i) {
        SetupObjectMatrix(items[i].matrix, items[i].transformType);
        items[i].renderer->RenderSubset(items[i].subsetIndex, channels);
    }
}

BatchRenderer::BatchRenderer() {
    m_Items.reserve(128);
}

// Returns true if the item was drawn immediately, and false if it was queued or an argument was
// null. Queued items wait for Flush, so the renderer must stay alive until then; the matrix is
// copied.
bool BatchRenderer::Add(BatchableRenderer* renderer, int subsetIndex,
                        const ChannelAssigns* channels, const float matrix[16], int transformType) {
    if (renderer == nullptr || channels == nullptr || matrix == nullptr)
        return false;
    const uint8_t type = renderer->GetBatchRendererType();
    // A run shares one channel set and one renderer type. Channels are compared by address, so
    // equal contents at another address still start a new run. Flush must come first, as it draws
    // with the old values and then clears them.
    if (channels != m_Channels || type != m_RendererType) {
        Flush();
        m_Channels = channels;
        m_RendererType = type;
    }
    BatchItem item;
    std::memcpy(item.matrix, matrix, sizeof(item.matrix));
    item.renderer = renderer;
    item.subsetIndex = subsetIndex;
    item.transformType = transformType;
    GfxDevice& device = GetGfxDevice();
    const bool hasPositions = (channels->sourceMap & (1u << kShaderChannelVertex)) != 0;
    // Texture coordinate generation from positions or normals rules out batching; such items are
    // drawn with their own matrix instead.
    const bool texGenFree =
        !device.IsPositionRequiredForTexGen() && !device.IsNormalRequiredForTexGen();
    const bool batchable = type == kBatchRendererMesh || type == kBatchRendererSprite ||
                           (type == kBatchRendererParticles && renderer->GetBatchRenderMode() != 4);
    if (hasPositions && texGenFree && batchable) {
        m_Items.push_back(item);
        return false;
    }
    RenderDirectly(item);
    return true;
}

void BatchRenderer::RenderDirectly(const BatchItem& item) {
    BatchRenderServicesSlot().Get().SetupObjectMatrix(item.matrix, item.transformType);
    // Reads m_Channels, so Add sets it before calling and Flush clears it only after drawing.
    item.renderer->RenderSubset(item.subsetIndex, *m_Channels);
}

void BatchRenderer::Flush() {
    // A single item gains nothing from batching and is drawn directly; an empty queue draws
    // nothing, so an extra Flush is harmless.
    if (m_Items.size() == 1)
        RenderDirectly(m_Items[0]);
    else if (m_Items.size() > 1)
        BatchRenderServicesSlot().Get().RenderBatch(m_RendererType, m_Items.data(),
                                                    int(m_Items.size()), *m_Channels);
    m_Items.clear();
    // Forgetting the channels makes the next Add start a new run, and no pointer to the caller's
    // channels is held after a flush.
    m_Channels = nullptr;
    m_RendererType = kBatchRendererNone;
}
