/*
 * Gives mesh, chunk and immediate-mode draws their vertex and index memory and issues them on the
 * current render encoder. Static meshes keep a buffer per stream plus one for indices, and
 * remember the frame that last drew from each so a refill can tell whether to replace it. Dynamic
 * data goes into ring slots: a reservation returns a write address without consuming it, and the
 * caller advances the slot's used count afterwards. Each draw binds its vertices, looks up a
 * vertex descriptor and asks the device to prepare, and is dropped unless that answers 1. Rings
 * must be turned to the new frame before its first reservation.
 */
#include "GfxDevice/Metal/MetalBuffers.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/MetalStateCaches.h"

#include <algorithm>
#include <cstring>

namespace {

// 64000 indices of two bytes are 128000 bytes, which stays below the 131072-byte minimum of a ring
// buffer.
constexpr uint32_t kMaxBuiltIndices = 64000;
constexpr uint32_t kIndexRingMinimum = 131072;
// 16380 quads use 65520 vertices, so the highest index is 65519 and still fits 16 bits.
constexpr int kQuadCount = 16380;

struct IndexRing {
    MetalRingSlot slots[3];
    int current = 0;
};
IndexRing& SharedIndexRing() {
    static IndexRing ring;
    return ring;
}

// Primitives of an indexed draw, by engine topology.
int PrimitivesFor(int topology, uint32_t indexCount) {
    // Quads count as two triangles each and incomplete groups are dropped: 10 indices give 10 / 4
    // * 2 = 4. Strips shorter than their first primitive give a negative result, which CountDrawOn
    // raises to zero.
    switch (topology) {
    case kPrimitiveTriangles:
        return int(indexCount / 3);
    case kPrimitiveTriangleStrip:
        return int(indexCount) - 2;
    case kPrimitiveQuads:
        return int(indexCount / 4 * 2);
    case kPrimitiveLines:
        return int(indexCount / 2);
    case kPrimitiveLineStrip:
        return int(indexCount) - 1;
    case kPrimitivePoints:
        return int(indexCount);
    default:
        return 0;
    }
}

void CountDrawOn(GfxDeviceMetal& device, int primitives, int vertices) {
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.AddDrawCall(std::max(primitives, 0), vertices);
}

// A borrowed pointer to whichever encoder the context holds at the call; fetch it again for each
// draw instead of keeping it.
MetalRenderCommandEncoder* Encoder() {
    return GetMetalContext().renderEncoder.get();
}

} // namespace

// The result must replace the caller's reference, since it may be a different buffer. With null
// bytes a new buffer is only allocated and a kept one retains its contents.
MetalBufferRef MetalFillBuffer(MetalDevice& device, const MetalBufferRef& existing, bool forceNew,
                               const void* bytes, size_t length, size_t* outLength) {
    MetalBufferRef buffer = existing;
    if (!buffer || forceNew || buffer->length() != length) {
        buffer = bytes ? device.newBufferWithBytes(bytes, length, 0)
                       : device.newBufferWithLength(length, 0);
    } else if (bytes && length) {
        std::memcpy(buffer->contents(), bytes, length);
    }
    if (outLength)
        *outLength = buffer->length();
    return buffer;
}

// Does not advance `used`, so two reservations in a row return the same address unless the caller
// adds what it wrote. A replacement buffer restarts at offset 0, so the offset must be read from
// the slot after this call, not before it.
uint8_t* MetalRingReserve(MetalDevice& device, MetalRingSlot& slot, uint32_t bytes) {
    const uint32_t needed = slot.used + MetalAdjustedSize(bytes);
    if (!slot.buffer || slot.capacity < needed) {
        slot.buffer = device.newBufferWithLength(needed, 0);
        slot.capacity = needed;
        slot.used = 0;
    }
    return slot.buffer->contents() + slot.used;
}

MetalRingSlot& MetalRingBeginFrame(MetalRingSlot ring[3], int32_t frame, int32_t lastCompleted) {
    // The second modulo keeps the index in range for negative frames: -1 % 3 is -1, plus 3 is 2.
    // With frame 7 and frame 3 completed, slot 1 was last used by frame 4, so its capacity is
    // zeroed; had frame 4 completed, its buffer would be reused from the start.
    MetalRingSlot& slot = ring[((frame % 3) + 3) % 3];
    if (lastCompleted < slot.frame)
        slot.capacity = 0; // the GPU may still read it: the next reservation makes a new buffer
    slot.frame = frame;
    slot.used = 0;
    return slot;
}

void MetalIndexRingBeginFrame(MetalDevice&, int32_t frame, int32_t lastCompleted) {
    IndexRing& ring = SharedIndexRing();
    MetalRingBeginFrame(ring.slots, frame, lastCompleted);
    ring.current = ((frame % 3) + 3) % 3;
}

MetalRingSlot& MetalIndexRingCurrent() {
    IndexRing& ring = SharedIndexRing();
    return ring.slots[ring.current];
}

uint16_t* MetalReserveIndices(MetalDevice& device, uint32_t count, size_t* outOffset) {
    // The limit is tested before doubling, so a huge count cannot overflow. Callers must apply the
    // same limit to what they write.
    const uint32_t bytes = count > kMaxBuiltIndices ? kMaxBuiltIndices * 2 : count * 2;
    MetalRingSlot& slot = MetalIndexRingCurrent();
    // The first buffer of a slot gets the full minimum size, so many small index lists can share
    // it before a larger one is needed.
    if (!slot.buffer) {
        slot.buffer = device.newBufferWithLength(std::max(bytes, kIndexRingMinimum), 0);
        slot.capacity = uint32_t(slot.buffer->length());
        slot.used = 0;
    }
    // Reserving may swap the buffer and reset `used`, so the offset is taken only afterwards.
    uint8_t* at = MetalRingReserve(device, slot, bytes);
    *outOffset = slot.used;
    return reinterpret_cast<uint16_t*>(at);
}

// The ring is a function static that outlives any device, so its buffers have to be dropped
// explicitly. Later use starts again from empty slots.
void MetalIndexRingRelease() {
    IndexRing& ring = SharedIndexRing();
    for (MetalRingSlot& slot : ring.slots)
        slot = MetalRingSlot();
    ring.current = 0;
}

// MetalVBO.

MetalVBO::~MetalVBO() = default;

MetalBufferRef MetalVBO::Refill(const MetalBufferRef& existing, int32_t& lastFrame,
                                const void* bytes, size_t length, size_t* outLength) {
    // Refilling in place while a frame that drew from the buffer is still on the GPU would
    // change what that frame reads: a new buffer is made instead.
    const int32_t completed = GetMetalContext().lastCompletedFrame;
    const bool inFlight = existing && lastFrame > completed;
    MetalBufferRef buffer =
        MetalFillBuffer(m_Device.Device(), existing, inFlight, bytes, length, outLength);
    // No draw has read the new contents yet, so another refill before the next draw may write in
    // place.
    lastFrame = -1;
    return buffer;
}

void MetalVBO::UpdateVertexData(const VertexBufferData& data) {
    // Strides are packed one byte per stream, lowest stream first: strides 32 and 16 give 0x1020.
    // A stride must therefore fit in 8 bits. Streams without data leave a zero byte and lose their
    // buffer, so SetUpDraw skips them.
    m_PackedStrides = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        m_Streams[s] = data.streams[s];
        const size_t size = size_t(data.vertexCount) * data.streams[s].stride;
        if (size > 0 && data.buffer) {
            m_StreamBuffers[s] = Refill(m_StreamBuffers[s], m_StreamFrame[s],
                                        data.buffer + data.streams[s].offset, size, nullptr);
            m_PackedStrides |= uint32_t(data.streams[s].stride) << (8 * s);
        } else {
            m_StreamBuffers[s].reset();
        }
    }
    std::memcpy(m_Channels, data.channels, sizeof m_Channels);
    m_VertexCount = data.vertexCount;
}

void MetalVBO::UpdateIndexData(const IndexBufferData& data) {
    if (data.indices && data.count > 0) {
        m_IndexBuffer = Refill(m_IndexBuffer, m_IndexFrame, data.indices, size_t(data.count) * 2,
                               &m_IndexBytes);
    } else {
        // Zero index bytes make DrawVBO return silently, so a mesh without indices is not reported
        // as an error.
        m_IndexBuffer.reset();
        m_IndexBytes = 0;
    }
}

bool MetalVBO::SetUpDraw(const ChannelAssigns& channels) {
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamBuffers[s]) {
            // The frame stamp is what makes Refill allocate instead of overwriting vertices this
            // frame may read. It is set even if preparation then fails, which costs at most one
            // extra buffer.
            m_Device.MetalBindVertexBuffer(m_StreamBuffers[s], 0, s);
            m_StreamFrame[s] = m_Device.CurrentFrame();
        }
    // The descriptor depends on the shader's channels, the mesh layout, the strides and the
    // texture generation masks. A null entry is still passed on to MetalPrepareDraw, whose answer
    // decides whether the draw goes ahead.
    const MetalVertexDescriptorEntry* entry = m_Device.VertexDescriptors().MetalVertexDescriptorFor(
        m_Device.Device(), channels, m_Channels, m_PackedStrides, m_Device.TexGenPositionMask(),
        m_Device.TexGenNormalMask());
    if (entry && entry->readsDefaultColor)
        m_Device.MetalBindDefaultColorStream();
    return m_Device.MetalPrepareDraw(entry, channels) == 1;
}

void MetalVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int topology, uint32_t, uint32_t vertexCount) {
    if (m_IndexBytes == 0)
        return;
    if (!m_StreamBuffers[0] || !m_IndexBuffer) {
        PrintConsole("metal: VB or IB is null\n");
        return;
    }
    // A range past the mesh's indices draws nothing, as on the OpenGL ES devices: the quad
    // conversion would read past the buffer and the GPU past its end.
    if (uint64_t(firstIndexByte) + uint64_t(indexCount) * 2 > uint64_t(m_IndexBytes))
        return;
    if (!SetUpDraw(channels))
        return;
    m_IndexFrame = m_Device.CurrentFrame();
    MetalRenderCommandEncoder* e = Encoder();
    // Metal has no quad primitive, so the indices are rewritten as triangles in the shared ring: 8
    // indices are 2 quads, 12 new indices and 24 bytes. The source is read on the CPU from the
    // mesh's own index buffer.
    if (topology == kPrimitiveQuads) {
        size_t offset = 0;
        const uint32_t quads = indexCount / 4;
        uint16_t* out = MetalReserveIndices(m_Device.Device(), quads * 6, &offset);
        const uint32_t capacity = std::min<uint32_t>(quads * 6, kMaxBuiltIndices) * 2;
        const auto* source =
            reinterpret_cast<const uint16_t*>(m_IndexBuffer->contents() + firstIndexByte);
        uint16_t* end = QuadsToTriangles(out, capacity, source, quads);
        // The size comes from the end pointer the conversion returned, so the draw covers just the
        // indices written.
        const uint32_t bytes = uint32_t(end - out) * 2;
        MetalIndexRingCurrent().used += bytes;
        e->drawIndexedPrimitives(MetalPrimitiveType(kPrimitiveTriangles), int(bytes / 2), 0,
                                 MetalIndexRingCurrent().buffer, offset);
    } else {
        e->drawIndexedPrimitives(MetalPrimitiveType(topology), int(indexCount), 0, m_IndexBuffer,
                                 firstIndexByte);
    }
    CountDrawOn(m_Device, PrimitivesFor(topology, indexCount), int(vertexCount));
}

void MetalVBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                                 uint32_t indexCount, int topology, uint32_t, uint32_t,
                                 uint32_t drawVertexCount) {
    if (!m_StreamBuffers[0]) {
        PrintConsole("metal: VB is null\n");
        return;
    }
    size_t offset = 0;
    // The caller's indices are copied because the GPU reads them after this call returns. `used`
    // moves only after a successful set-up, so a dropped draw leaves its room to the next
    // reservation.
    uint16_t* out = MetalReserveIndices(m_Device.Device(), indexCount, &offset);
    const uint32_t bytes = std::min<uint32_t>(indexCount * 2, kMaxBuiltIndices * 2);
    std::memcpy(out, indices, bytes);
    if (!SetUpDraw(channels))
        return;
    Encoder()->drawIndexedPrimitives(MetalPrimitiveType(topology), int(bytes / 2), 0,
                                     MetalIndexRingCurrent().buffer, offset);
    MetalIndexRingCurrent().used += MetalAdjustedSize(bytes);
    CountDrawOn(m_Device, PrimitivesFor(topology, indexCount), int(drawVertexCount));
}

bool MetalVBO::MapVertexStream(VertexStreamData& out, unsigned stream) {
    if (stream >= kMaxVertexStreams || !m_StreamBuffers[stream]) {
        PrintConsole("metal: attempt to map null vertex buffer\n");
        return false;
    }
    // Hands out the buffer's own memory with no copy, which is why unmapping has nothing to do.
    // The pointer is good only while this stream keeps its buffer; UpdateVertexData may replace
    // it.
    out.buffer = m_StreamBuffers[stream]->contents();
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    return true;
}

// Adds the index bytes to the vertices times the sum of the unpacked strides: strides 32 and 16,
// 100 vertices and 600 index bytes give 5400.
int MetalVBO::GetSourceDataSize() const {
    int strides = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        strides += int(m_PackedStrides >> (8 * s) & 0xFFu);
    return int(m_IndexBytes) + m_VertexCount * strides;
}

// DynamicMetalVBO.

DynamicMetalVBO::DynamicMetalVBO(GfxDeviceMetal& device)
    : m_Device(device), m_Vertex(&m_VertexRing[0]), m_Index(&m_IndexRing[0]) {
    // Every slot starts with its full size: the ring turns to slot frame % 3, and a slot
    // without room would make a buffer on each reservation until it had grown.
    for (MetalRingSlot& slot : m_VertexRing) {
        slot.buffer = device.Device().newBufferWithLength(kVertexSlotSize, 0);
        slot.capacity = kVertexSlotSize;
    }
    for (MetalRingSlot& slot : m_IndexRing) {
        slot.buffer = device.Device().newBufferWithLength(kIndexSlotSize, 0);
        slot.capacity = kIndexSlotSize;
    }
}

// Both rings turn together, so a chunk's vertices and indices belong to the same frame. Offsets
// saved from an earlier chunk no longer apply afterwards.
void DynamicMetalVBO::BeginFrame(int32_t frame, int32_t lastCompleted) {
    m_Vertex = &MetalRingBeginFrame(m_VertexRing, frame, lastCompleted);
    m_Index = &MetalRingBeginFrame(m_IndexRing, frame, lastCompleted);
}

// Lends room for the largest size the caller may need; ReleaseChunk then consumes only the part
// filled. Nothing else may reserve from these slots in between, DrawImmediate included, or it
// would get the same memory.
bool DynamicMetalVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                               int renderMode, void** outVertices, void** outIndices) {
    m_LendedChunk = true;
    m_LastRenderMode = renderMode;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = uint32_t(GetStrideForChannels(channelMask));
    const uint32_t vertices = maxVertices == 0 ? 8 : maxVertices;
    m_VertexOffset = m_Vertex->used;
    *outVertices = MetalRingReserve(m_Device.Device(), *m_Vertex, vertices * m_LastChunkStride);
    // Read after the reservation, because a replaced buffer starts again at offset 0.
    m_VertexOffset = m_Vertex->used;
    if (outIndices)
        *outIndices = nullptr;
    // Strips and quads asked for with indices are the device base's batches (quads already
    // turned into triangles): they draw from their indices; without, from their vertices.
    m_ChunkIndexed = maxIndices > 0;
    if (m_ChunkIndexed) {
        void* indices = MetalRingReserve(m_Device.Device(), *m_Index, maxIndices * 2);
        m_IndexOffset = m_Index->used;
        if (outIndices)
            *outIndices = indices;
    }
    return true;
}

void DynamicMetalVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // Only strips and quads lent without index room can be drawn from vertices alone; the other
    // modes need at least one index.
    const bool unindexed = !m_ChunkIndexed && (m_LastRenderMode == kDrawTriangleStrip ||
                                               m_LastRenderMode == kDrawIndexedQuads);
    if (actualVertices > 0 && (actualIndices > 0 || unindexed)) {
        // Advances by the actual sizes, so the unused tail of the loan returns to the slot. Zero
        // indices add nothing, since (0 + 64) with bit 6 cleared is 0.
        m_Vertex->used += MetalAdjustedSize(actualVertices * m_LastChunkStride);
        m_Index->used += MetalAdjustedSize(actualIndices * 2);
    } else {
        // A zero mask makes DrawChunk return at once, and the slots stay where they were.
        m_LastChunkShaderChannelMask = 0; // nothing to draw
    }
}

// Built on first use and then shared by chunk and immediate quads. Quad 0 becomes 1,2,0 and 2,3,0,
// quad 1 becomes 5,6,4 and 6,7,4. The indices count from 0, so each draw binds its vertex buffer
// at its own first vertex.
const MetalBufferRef& DynamicMetalVBO::QuadIndexBuffer() {
    if (!m_QuadIndices) {
        std::vector<uint16_t> indices(size_t(kQuadCount) * 6);
        for (int i = 0; i < kQuadCount; ++i) {
            const uint16_t a = uint16_t(4 * i);
            const uint16_t quad[6] = {uint16_t(a + 1), uint16_t(a + 2), a,
                                      uint16_t(a + 2), uint16_t(a + 3), a};
            std::memcpy(&indices[size_t(i) * 6], quad, sizeof quad);
        }
        m_QuadIndices = MetalFillBuffer(m_Device.Device(), nullptr, false, indices.data(),
                                        indices.size() * 2, nullptr);
    }
    return m_QuadIndices;
}

void DynamicMetalVBO::CountDraw(int primitives, int vertices) {
    CountDrawOn(m_Device, primitives, vertices);
}

// Combines the saved offsets with the slots' current buffers, so it must run after ReleaseChunk
// and before another reservation or BeginFrame can change them. The chunk state is not cleared, so
// the same chunk can be drawn repeatedly.
void DynamicMetalVBO::DrawChunk(const ChannelAssigns& channels) {
    if (m_LastChunkShaderChannelMask == 0)
        return;
    m_Device.MetalBindVertexBuffer(m_Vertex->buffer, m_VertexOffset, 0);
    const MetalVertexDescriptorEntry* entry =
        m_Device.VertexDescriptors().MetalDynamicVertexDescriptorFor(
            m_Device.Device(), channels, m_LastChunkShaderChannelMask,
            m_Device.TexGenPositionMask(), m_Device.TexGenNormalMask());
    if (entry && entry->readsDefaultColor)
        m_Device.MetalBindDefaultColorStream();
    if (m_Device.MetalPrepareDraw(entry, channels) != 1)
        return;
    MetalRenderCommandEncoder* e = Encoder();
    const int vertices = int(m_LastChunkVertices);
    const int indices = int(m_LastChunkIndices);
    const bool indexed = m_ChunkIndexed;
    // The first argument of the draws is Metal's primitive type: 0 points, 1 lines, 3 triangles, 4
    // triangle strip.
    switch (m_LastRenderMode) {
    case kDrawTriangleStrip:
        if (indexed) {
            e->drawIndexedPrimitives(4, indices, 0, m_Index->buffer, m_IndexOffset);
            CountDraw(indices - 2, vertices);
        } else {
            e->drawPrimitives(4, 0, vertices);
            CountDraw(vertices - 2, vertices);
        }
        break;
    case kDrawIndexedQuads:
        if (indexed) {
            e->drawIndexedPrimitives(3, indices, 0, m_Index->buffer, m_IndexOffset);
            CountDraw(indices / 3, vertices);
        } else {
            // Eight vertices are two quads: 8 / 4 * 6 = 12 indices drawn and 8 / 2 = 4 triangles
            // counted.
            e->drawIndexedPrimitives(3, vertices / 4 * 6, 0, QuadIndexBuffer(), 0);
            CountDraw(vertices / 2, vertices);
        }
        break;
    case kDrawIndexedPoints:
        e->drawIndexedPrimitives(0, indices, 0, m_Index->buffer, m_IndexOffset);
        CountDraw(indices, vertices);
        break;
    case kDrawIndexedLines:
        e->drawIndexedPrimitives(1, indices, 0, m_Index->buffer, m_IndexOffset);
        CountDraw(indices / 2, vertices);
        break;
    default:
        e->drawIndexedPrimitives(3, indices, 0, m_Index->buffer, m_IndexOffset);
        // Modes above 6 still count as a draw call, but with no primitives.
        CountDraw(m_LastRenderMode <= 6 ? indices / 3 : 0, vertices);
        break;
    }
}

void DynamicMetalVBO::DrawImmediate(const void* vertices, uint32_t count, int primitive,
                                    const ChannelAssigns& channels, int texCoordCount) {
    constexpr uint32_t kStride = 76;
    uint8_t* out = MetalRingReserve(m_Device.Device(), *m_Vertex, count * kStride);
    const uint32_t offset = m_Vertex->used;
    std::memcpy(out, vertices, size_t(count) * kStride);
    // The vertices are consumed before the device is prepared, so a dropped draw still uses up its
    // room until the slot's next turn.
    m_Vertex->used += MetalAdjustedSize(count * kStride);
    m_Device.MetalBindVertexBuffer(m_Vertex->buffer, offset, 0);
    const MetalVertexDescriptorEntry* entry =
        m_Device.VertexDescriptors().MetalImmediateVertexDescriptorFor(
            m_Device.Device(), texCoordCount, channels.sourceMap, m_Device.TexGenPositionMask(),
            m_Device.TexGenNormalMask());
    if (entry && entry->readsDefaultColor)
        m_Device.MetalBindDefaultColorStream();
    if (m_Device.MetalPrepareDraw(entry, channels) != 1)
        return;
    MetalRenderCommandEncoder* e = Encoder();
    const int n = int(count);
    switch (primitive) {
    case kPrimitiveTriangles:
        e->drawPrimitives(3, 0, n);
        CountDraw(n / 3, n);
        break;
    case kPrimitiveTriangleStrip:
        e->drawPrimitives(4, 0, n);
        CountDraw(n - 2, n);
        break;
    case kPrimitiveQuads:
        e->drawIndexedPrimitives(3, n / 4 * 6, 0, QuadIndexBuffer(), 0);
        CountDraw(n / 2, n);
        break;
    case kPrimitiveLines:
        e->drawPrimitives(1, 0, n);
        CountDraw(n / 2, n);
        break;
    // Other primitives draw nothing and are not counted, although their vertices were already
    // copied.
    default:
        break;
    }
}
