/*
 * Uploads mesh and per-frame geometry into pooled GL buffers and draws from them. GLES3VBO keeps
 * CPU copies of its indices and streams beside the buffers; they serve rebuilding after a lost
 * context, range checks and writing where mapping is off. Its two drawing entry points both end in
 * Draw. DynamicGLES3VBO works in a fixed order, GetChunk, ReleaseChunk, then DrawChunk, and picks
 * GL or CPU memory by size. Both classes mark buffers used after a draw, and the pool relies on
 * that mark to hold a released buffer back for a while.
 */
#include "GfxDevice/GLES30/VBOGLES30.h"

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES20/VBOGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstring>

namespace {

DataBufferPoolGLES30& Pool() {
    return GetDataBufferPoolGLES30();
}

// Ownership passes to the pool and the caller's pointer is cleared through the reference, so a
// second call on the same slot does nothing.
void ReleaseToPool(DataBufferGLES30*& buffer) {
    if (buffer != nullptr)
        Pool().Release(buffer);
    buffer = nullptr;
}

// After a lost context: the buffer's GL name is gone, so it is destroyed without deleting it.
void ForgetLost(DataBufferGLES30*& buffer) {
    if (buffer == nullptr)
        return;
    buffer->ForgetLostName();
    delete buffer;
    buffer = nullptr;
}

} // namespace

GLES3VBO::~GLES3VBO() {
    UnloadBuffers();
}

// The mode is read only when a buffer is acquired, so changing it later leaves the buffers a
// stream already holds under their old binding.
DataBufferBinding GLES3VBO::StreamBinding(unsigned stream) const {
    return m_StreamModes[stream] == 2 ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
}

// Empties all three rotation slots of each stream. clear() alone would keep the copy's memory,
// hence the shrink. The mask and stride stay set, so StreamStride still answers with the old
// layout while CurrentStreamBuffer returns null.
void GLES3VBO::ReleaseStreams() {
    for (Stream& s : m_StreamBuffers) {
        for (DataBufferGLES30*& buffer : s.buffers)
            ReleaseToPool(buffer);
        s.copy.clear();
        s.copy.shrink_to_fit();
        s.current = 0;
    }
}

void GLES3VBO::UnloadBuffers() {
    ReleaseToPool(m_IndexBuffer);
    ReleaseStreams();
}

// Sums capacities, not bytes in use, over all three slots: a stream that has rotated once between
// buffers of 3,200 bytes counts 6,400. The CPU copies are not included.
int GLES3VBO::GetSourceDataSize() const {
    int total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetCapacity() : 0;
    for (const Stream& s : m_StreamBuffers)
        for (const DataBufferGLES30* buffer : s.buffers)
            if (buffer != nullptr)
                total += buffer->GetCapacity();
    return total;
}

// Null both for a stream out of range and for a slot that holds no buffer, as with a stream whose
// channel mask is 0.
const DataBufferGLES30* GLES3VBO::CurrentStreamBuffer(unsigned stream) const {
    return stream < kMaxVertexStreams
               ? m_StreamBuffers[stream].buffers[m_StreamBuffers[stream].current]
               : nullptr;
}

// Replaces all streams at once: the old buffers go back to the pool first, so nothing of the
// former layout survives. Source bytes may be absent; the stream then gets a buffer without data
// and a zeroed copy, ready to be filled through MapVertexStream.
void GLES3VBO::UpdateVertexData(const VertexBufferData& data) {
    ReleaseStreams();
    for (unsigned i = 0; i < kMaxVertexStreams; ++i) {
        m_Streams[i] = data.streams[i];
        Stream& s = m_StreamBuffers[i];
        s.channelMask = data.streams[i].channelMask;
        s.stride = data.streams[i].stride;
        // An unused stream keeps its empty slots, which is how MapVertexStream and Draw recognise
        // it.
        if (s.channelMask == 0)
            continue;
        const int size = data.vertexCount * s.stride;
        const uint8_t* bytes =
            data.buffer != nullptr ? data.buffer + data.streams[i].offset : nullptr;
        // A stream must lie inside the data block it comes from.
        if (bytes != nullptr && (int(data.streams[i].offset) + size > data.bufferSize || size < 0))
            bytes = nullptr;
        DataBufferGLES30*& buffer = s.buffers[s.current];
        // The request is at least one byte even for a mesh without vertices, so an active stream
        // has a buffer object in its current slot.
        buffer = Pool().Acquire(std::max(size, 1), StreamBinding(i));
        buffer->Allocate(size, bytes);
        // The copy gets its full size even without source bytes, because MapVertexStream lends it
        // out when mapping is off and Recreate uploads from it.
        s.copy.assign(size_t(std::max(size, 0)), 0);
        if (bytes != nullptr && size > 0)
            std::memcpy(s.copy.data(), bytes, size_t(size));
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
    m_VertexCount = data.vertexCount;
}

// Uploads 16-bit indices, two bytes each, and keeps a copy that DrawVBO checks its range against,
// converts quads from, and Recreate restores from. Null indices count as zero bytes and leave the
// copy empty.
void GLES3VBO::UpdateIndexData(const IndexBufferData& data) {
    const int bytes = data.indices != nullptr ? data.count * 2 : 0;
    // A draw may still read the old contents, so the buffer is swapped for another one; a buffer
    // that is not in flight is refilled in place.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsInFlight())
        ReleaseToPool(m_IndexBuffer);
    // GetAuxFlag picks the binding only here, when a buffer is taken; one that is refilled in
    // place keeps the binding it has.
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = Pool().Acquire(std::max(bytes, 2), GetAuxFlag() ? kDataBufferDynamicIndex
                                                                        : kDataBufferStaticIndex);
    m_IndexBuffer->Allocate(bytes, data.indices);
    m_Indices.assign(data.indices, data.indices + (data.indices != nullptr ? data.count : 0));
}

// Lends out write memory for one whole stream and must be paired with UnmapVertexStream. On
// failure it returns false and leaves the output untouched.
bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return false;
    Stream& s = m_StreamBuffers[stream];
    const int size = m_VertexCount * s.stride;
    // The mapping below is unsynchronized, so writing into a buffer that a draw still reads could
    // change that draw. The slot index wraps, 2 going to 0, and a slot is filled from the pool the
    // first time it is reached.
    if (s.buffers[s.current] != nullptr && s.buffers[s.current]->IsInFlight()) {
        s.current = (s.current + 1) % 3;
        if (s.buffers[s.current] == nullptr)
            s.buffers[s.current] = Pool().Acquire(std::max(size, 1), StreamBinding(stream));
    }
    DataBufferGLES30* buffer = s.buffers[s.current];
    if (buffer == nullptr)
        return false;
    uint8_t* pointer = nullptr;
    // Invalidating drops the old contents, so a mapped stream must be written in full. Without
    // mapping the caller writes into the CPU copy, which reaches GL in UnmapVertexStream.
    if (gGLESCaps != nullptr && gGLESCaps->mapDynamicBuffers)
        pointer = static_cast<uint8_t*>(buffer->Map(
            0, size, GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
    else
        pointer = s.copy.data();
    if (pointer == nullptr)
        return false;
    out.buffer = pointer;
    out.channelMask = s.channelMask;
    out.stride = s.stride;
    out.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = 1;
    return true;
}

// Looks the buffer up through s.current again, so the stream must not rotate between map and
// unmap. Without mapping, the whole copy is uploaded here, however little of it was written.
void GLES3VBO::UnmapVertexStream(unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return;
    Stream& s = m_StreamBuffers[stream];
    DataBufferGLES30* buffer = s.buffers[s.current];
    if (buffer != nullptr) {
        if (gGLESCaps != nullptr && gGLESCaps->mapDynamicBuffers)
            buffer->Unmap();
        else
            buffer->Allocate(int32_t(s.copy.size()), s.copy.data());
    }
    m_IsStreamMapped[stream] = 0;
}

// Rebuilds the GL side from the CPU copies after a lost context. The old buffers are forgotten
// instead of released, because the pool would hand their dead names out again; for the same reason
// the pool must have dropped its own lost buffers before this runs.
void GLES3VBO::Recreate() {
    ForgetLost(m_IndexBuffer);
    const int indexBytes = int(m_Indices.size()) * 2;
    m_IndexBuffer = Pool().Acquire(std::max(indexBytes, 2),
                                   GetAuxFlag() ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
    m_IndexBuffer->Allocate(indexBytes, m_Indices.empty() ? nullptr : m_Indices.data());
    for (unsigned i = 0; i < kMaxVertexStreams; ++i) {
        Stream& s = m_StreamBuffers[i];
        for (DataBufferGLES30*& buffer : s.buffers)
            ForgetLost(buffer);
        // The rotation starts over at slot 0, the only one refilled here; MapVertexStream acquires
        // the others when it needs them.
        s.current = 0;
        const int size = m_VertexCount * s.stride;
        if (size > 0 && s.channelMask != 0) {
            s.buffers[0] = Pool().Acquire(size, StreamBinding(i));
            s.buffers[0]->Allocate(size, s.copy.data());
        }
    }
}

// Turns the current slot of stream 0 into a transform feedback target. The contents of a replaced
// buffer are not carried over, so the pass has to write every vertex. Draw binds streams by GL
// name only and can read the result as vertex data.
uint32_t GLES3VBO::GetTransformFeedbackBuffer() {
    Stream& s = m_StreamBuffers[0];
    const int size = std::max(m_VertexCount * s.stride, 1);
    // Binding kinds are never shared in the pool, so a slot with an ordinary vertex buffer is
    // exchanged for one of the feedback kind. Storage is created at once because the GPU writes
    // into it without any upload before.
    const auto makeFeedback = [&](DataBufferGLES30*& slot) {
        if (slot != nullptr && slot->GetBinding() == kDataBufferTransformFeedback)
            return;
        ReleaseToPool(slot);
        slot = Pool().Acquire(size, kDataBufferTransformFeedback);
        slot->EnsureStorage(size);
    };
    makeFeedback(s.buffers[s.current]);
    // If slot 2 is still in flight, for example, slot 0 becomes current and is converted in the
    // same way.
    if (s.buffers[s.current]->IsInFlight()) {
        s.current = (s.current + 1) % 3;
        makeFeedback(s.buffers[s.current]);
    }
    // Marked before the caller's pass runs, so another call soon after sees the buffer in flight
    // and rotates on.
    s.buffers[s.current]->MarkUsed();
    return s.buffers[s.current]->GetName();
}

void GLES3VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int topology, uint32_t, uint32_t vertexCount) {
    // The offset is in bytes and an index takes two: offset 12 with 6 indices needs at least 12
    // entries in m_Indices. A draw reaching past the end is dropped whole, not shortened.
    if (m_IndexBuffer == nullptr || firstIndexByte / 2 + indexCount > m_Indices.size())
        return;
    if (topology == 2) {
        // Quads (a, b, c, d) become (a, b, c) and (a, c, d).
        const uint32_t quads = indexCount / 4;
        std::vector<uint16_t> triangles;
        // Eight indices make 2 quads and 12 triangle indices; one to three left over at the end
        // are dropped by the division above.
        triangles.reserve(size_t(quads) * 6);
        const uint16_t* q = m_Indices.data() + firstIndexByte / 2;
        for (uint32_t k = 0; k < quads; ++k, q += 4) {
            const uint16_t list[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            triangles.insert(triangles.end(), list, list + 6);
        }
        const int32_t bytes = int32_t(triangles.size() * 2);
        DataBufferGLES30* converted = Pool().Acquire(std::max(bytes, 2), kDataBufferDynamicIndex);
        converted->Allocate(bytes, triangles.data());
        Draw(channels, *converted, 0, uint32_t(triangles.size()), 0, vertexCount);
        // Draw has marked the buffer used, so the pool keeps it pending and the GPU can still read
        // it after this release.
        Pool().Release(converted);
        return;
    }
    Draw(channels, *m_IndexBuffer, firstIndexByte, indexCount, topology, vertexCount);
}

// Draws the mesh's own streams with the caller's indices, which are uploaded into a buffer held
// for this one draw. The vertex range only feeds the statistics: 10 to 50 reports 40 vertices, an
// empty or reversed range 0.
void GLES3VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                                 uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                                 uint32_t vertexRangeEnd, uint32_t) {
    if (indices == nullptr || indexCount == 0)
        return;
    const int32_t bytes = int32_t(indexCount * 2);
    DataBufferGLES30* buffer = Pool().Acquire(bytes, kDataBufferDynamicIndex);
    buffer->Allocate(bytes, indices);
    Draw(channels, *buffer, 0, indexCount, topology,
         vertexRangeEnd > vertexRangeBegin ? vertexRangeEnd - vertexRangeBegin : 0);
    Pool().Release(buffer);
}

// Gives each channel its own buffer name, offset and stride, since the streams live in separate
// buffers. vertexCount goes to the statistics and does not limit what is drawn.
void GLES3VBO::Draw(const ChannelAssigns& channels, DataBufferGLES30& indices,
                    uint32_t firstIndexByte, uint32_t indexCount, int topology,
                    uint32_t vertexCount) {
    GLESDeviceState& state = m_Device.State();
    VertexSourceGLES source;
    source.perChannelBuffers = true;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid() || info.stream >= kMaxVertexStreams)
            continue;
        const Stream& s = m_StreamBuffers[info.stream];
        // A channel skipped here is never given a dimension, which the vertexColor test below
        // reads as having no data.
        if ((s.channelMask & (1u << channel)) == 0 || s.buffers[s.current] == nullptr)
            continue;
        source.offsets[channel] = info.offset;
        source.strides[channel] = s.stride;
        source.formats[channel] = info.format;
        source.dimensions[channel] = info.dimension;
        source.channelBuffers[channel] = s.buffers[s.current]->GetName();
    }
    state.vertexColor = channels.GetSourceForTarget(2) == kShaderChannelColor &&
                        source.dimensions[kShaderChannelColor] != 0;
    state.primitive = topology;
    m_Device.BeforeDrawCall(false);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    ApplyVertexAttributesGLES20(m_Device, channels, source);
    const uint64_t start = GetGfxTicks();
    // With an element buffer bound, glDrawElements takes its pointer argument as a byte offset
    // into that buffer, hence the cast of firstIndexByte.
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetName());
    gGL.glDrawElements(GLPrimitiveOf(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(firstIndexByte)));
    m_Device.Stats().AddDrawCall(PrimitivesOf(topology, int(indexCount)), int(vertexCount),
                                 GetGfxTicks() - start);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    indices.MarkUsed();
    // The current buffer of each stream is marked, even one this draw did not read. The mark is
    // what makes the next MapVertexStream move on to another slot.
    for (Stream& s : m_StreamBuffers)
        if (s.buffers[s.current] != nullptr)
            s.buffers[s.current]->MarkUsed();
}

// ---- DynamicGLES3VBO ----

namespace {

// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64, 1,200 gives 1,216 and 0 stays 0.
int RoundUp64(int value) {
    return (value + 63) / 64 * 64;
}

// Skipping synchronization relies on the pool not handing out buffers still in flight. Explicit
// flushing means that written data counts only after FlushMapped, which ReleaseChunk calls before
// it unmaps.
constexpr uint32_t kChunkMapAccess = GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                                     GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;

bool MapChunks() {
    return gGLESCaps != nullptr && gGLESCaps->mapDynamicBuffers;
}

} // namespace

DynamicGLES3VBO::~DynamicGLES3VBO() {
    ReleaseChunkBuffers();
    ReleaseToPool(m_QuadIndices);
}

// Unmapping comes before the release, so that no buffer enters the pool still mapped. This happens
// when a chunk was lent out but never came back through ReleaseChunk.
void DynamicGLES3VBO::ReleaseChunkBuffers() {
    if (m_ChunkVertices != nullptr && m_VerticesMapped)
        m_ChunkVertices->Unmap();
    if (m_ChunkIndices != nullptr && m_IndicesMapped)
        m_ChunkIndices->Unmap();
    m_VerticesMapped = m_IndicesMapped = false;
    ReleaseToPool(m_ChunkVertices);
    ReleaseToPool(m_ChunkIndices);
}

void DynamicGLES3VBO::Recreate() {
    ReleaseChunkBuffers();
    ReleaseToPool(m_QuadIndices);
}

uint32_t DynamicGLES3VBO::ChunkVertexBuffer() const {
    return m_ChunkVertices != nullptr ? m_ChunkVertices->GetName() : 0;
}

// Lends memory for one chunk and ends the previous one, whose buffers and CPU bytes are gone after
// this call. Vertices and indices choose between GL and CPU memory separately, so a chunk can mix
// both. An output pointer is left untouched when its part has size zero.
bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                               int renderMode, void** outVertices, void** outIndices) {
    ReleaseChunkBuffers();
    m_CpuVertices.clear();
    m_CpuIndices.clear();
    m_LendedChunk = true;
    m_LastRenderMode = renderMode;
    m_Topology = ChunkTopologyGLES(renderMode, maxIndices);
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = uint32_t(GetStrideForChannels(channelMask));
    m_HasIndices = maxIndices > 0 && m_Topology != 1 && m_Topology != 2;
    m_VertexBytes = RoundUp64(int(m_LastChunkStride) * int(maxVertices));
    m_IndexBytes = m_HasIndices ? RoundUp64(int(maxIndices) * 2) : 0;
    void* vertices = nullptr;
    void* indices = nullptr;
    // A mapping the driver refuses gives its buffer back: the chunk is then written in CPU
    // memory and uploaded at its release, as without mapping.
    if (MapChunks() && m_VertexBytes >= 1024) {
        // The threshold applies to the rounded size, so 961 requested bytes already become 1,024
        // and are mapped, while 960 stay in CPU memory.
        m_ChunkVertices = Pool().Acquire(m_VertexBytes, kDataBufferDynamicVertex);
        vertices = m_ChunkVertices->Map(0, m_VertexBytes, kChunkMapAccess);
        m_VerticesMapped = vertices != nullptr;
        if (!m_VerticesMapped)
            ReleaseToPool(m_ChunkVertices);
    }
    if (vertices == nullptr && m_VertexBytes > 0) {
        m_CpuVertices.resize(size_t(m_VertexBytes));
        vertices = m_CpuVertices.data();
    }
    if (MapChunks() && m_IndexBytes >= 1024) {
        m_ChunkIndices = Pool().Acquire(m_IndexBytes, kDataBufferDynamicIndex);
        indices = m_ChunkIndices->Map(0, m_IndexBytes, kChunkMapAccess);
        m_IndicesMapped = indices != nullptr;
        if (!m_IndicesMapped)
            ReleaseToPool(m_ChunkIndices);
    }
    if (indices == nullptr && m_IndexBytes > 0) {
        m_CpuIndices.resize(size_t(m_IndexBytes));
        indices = m_CpuIndices.data();
    }
    if (outVertices != nullptr && m_VertexBytes > 0)
        *outVertices = vertices;
    if (outIndices != nullptr && m_IndexBytes > 0)
        *outIndices = indices;
    return true;
}

// Takes the written chunk back and makes it drawable. Call it once after each GetChunk, since the
// upload paths store a newly acquired buffer in the chunk's pointer.
void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    // Counts beyond what the chunk was asked for are cut to it.
    actualVertices = std::min<uint32_t>(
        actualVertices, m_LastChunkStride > 0 ? uint32_t(m_VertexBytes) / m_LastChunkStride : 0);
    // Without index memory the limit is 0, whatever count the caller passes.
    actualIndices = std::min<uint32_t>(actualIndices, uint32_t(m_IndexBytes / 2));
    const int vertexBytes = int(actualVertices * m_LastChunkStride);
    const int indexBytes = int(actualIndices * 2);
    if (m_VerticesMapped) {
        // The whole mapped range is flushed, not only the part in use, because bytes left
        // unflushed would be undefined.
        m_ChunkVertices->FlushMapped(0, m_VertexBytes);
        m_ChunkVertices->Unmap();
        m_VerticesMapped = false;
    } else if (vertexBytes >= 1024) {
        // Here the bytes really written decide: a large chunk that was barely filled stays in CPU
        // memory. The buffer has the full chunk capacity, but only the used part is uploaded.
        m_ChunkVertices = Pool().Acquire(m_VertexBytes, kDataBufferDynamicVertex);
        m_ChunkVertices->Upload(0, vertexBytes, m_CpuVertices.data());
    }
    if (m_IndicesMapped) {
        m_ChunkIndices->FlushMapped(0, m_IndexBytes);
        m_ChunkIndices->Unmap();
        m_IndicesMapped = false;
    } else if (indexBytes >= 1024) {
        m_ChunkIndices = Pool().Acquire(m_IndexBytes, kDataBufferDynamicIndex);
        m_ChunkIndices->Upload(0, indexBytes, m_CpuIndices.data());
    }
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    ChunkChannelLayoutGLES(m_LastChunkShaderChannelMask, m_ChannelOffsets);
}

// Keeps one index buffer for all quad chunks and rebuilds it only when a chunk needs more than its
// capacity. Eight vertices need 24 bytes: 1,2,0, 2,3,0, 5,6,4, 6,7,4.
DataBufferGLES30* DynamicGLES3VBO::QuadIndices(int vertices) {
    const int quads = vertices / 4;
    const int needed = std::max(quads * 12, 12);
    if (m_QuadIndices != nullptr && m_QuadIndices->GetCapacity() >= needed)
        return m_QuadIndices;
    std::vector<uint16_t> indices;
    indices.reserve(size_t(quads) * 6);
    for (int k = 0; k < quads; ++k) {
        const uint16_t b = uint16_t(4 * k);
        const uint16_t quad[6] = {uint16_t(b + 1), uint16_t(b + 2), b,
                                  uint16_t(b + 2), uint16_t(b + 3), b};
        indices.insert(indices.end(), quad, quad + 6);
    }
    // An earlier draw may still read the smaller list, so a buffer in flight is exchanged;
    // otherwise the same object is enlarged by Allocate.
    if (m_QuadIndices != nullptr && m_QuadIndices->IsInFlight())
        ReleaseToPool(m_QuadIndices);
    if (m_QuadIndices == nullptr)
        m_QuadIndices = Pool().Acquire(needed, kDataBufferStaticIndex);
    m_QuadIndices->Allocate(needed, indices.empty() ? nullptr : indices.data());
    return m_QuadIndices;
}

// Draws the chunk last released. It keeps the chunk's buffers, so the same chunk can be drawn
// again until the next GetChunk.
void DynamicGLES3VBO::DrawChunk(const ChannelAssigns& channels) {
    const int vertices = int(m_LastChunkVertices);
    const int indexCount = int(m_LastChunkIndices);
    if (vertices == 0 || m_LastChunkShaderChannelMask == 0 || m_Topology > 6)
        return;
    GLESDeviceState& state = m_Device.State();
    state.primitive = m_Topology == 1 || m_Topology == 3 ? 1
                      : m_Topology == 4                  ? 3
                      : m_Topology == 5                  ? 5
                                                         : 0;
    state.vertexColor = channels.GetSourceForTarget(2) == kShaderChannelColor &&
                        (m_LastChunkShaderChannelMask & (1u << kShaderChannelColor)) != 0;
    m_Device.BeforeDrawCall(false);
    VertexSourceGLES source;
    source.buffer = m_ChunkVertices != nullptr ? m_ChunkVertices->GetName() : 0;
    // Buffer name 0 means the vertices stayed in CPU memory; the offsets then count from this base
    // address instead of from the start of a GL buffer.
    source.base = source.buffer == 0 ? m_CpuVertices.data() : nullptr;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (m_ChannelOffsets[channel] < 0)
            continue;
        source.offsets[channel] = m_ChannelOffsets[channel];
        source.strides[channel] = int(m_LastChunkStride);
        source.formats[channel] = GetDefaultChannelFormat(channel);
        source.dimensions[channel] = GetChannelDimension(channel);
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
    ApplyVertexAttributesGLES20(m_Device, channels, source);
    const void* indices = nullptr;
    bool boundIndices = false;
    if (m_Topology == 2) {
        DataBufferGLES30* quads = QuadIndices(vertices);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads->GetName());
        boundIndices = true;
        quads->MarkUsed();
    } else if (m_ChunkIndices != nullptr) {
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ChunkIndices->GetName());
        boundIndices = true;
    } else if (!m_CpuIndices.empty()) {
        // Element buffer 0 must be bound for GL to read the pointer as a CPU address and not as an
        // offset.
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        indices = m_CpuIndices.data();
    }
    const uint64_t start = GetGfxTicks();
    int primitives = 0;
    switch (m_Topology) {
    case 1:
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        primitives = std::max(vertices - 2, 0);
        break;
    case 2:
        // Whole quads only: 8 vertices draw 12 indices, and 7 vertices draw 6.
        gGL.glDrawElements(GL_TRIANGLES, vertices / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        primitives = vertices / 2;
        break;
    case 3:
        gGL.glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount < 3 ? 0 : indexCount - 2;
        break;
    case 4:
        gGL.glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount / 2;
        break;
    case 5:
        gGL.glDrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount;
        break;
    default:
        gGL.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount / 3;
        break;
    }
    m_Device.Stats().AddDrawCall(primitives, vertices, GetGfxTicks() - start);
    // Marked only after the draw; when the next GetChunk releases these buffers, the mark keeps
    // them from being reused too early.
    if (m_ChunkVertices != nullptr)
        m_ChunkVertices->MarkUsed();
    if (m_ChunkIndices != nullptr)
        m_ChunkIndices->MarkUsed();
    if (boundIndices)
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}
