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

DataBufferBinding GLES3VBO::StreamBinding(unsigned stream) const {
    return m_StreamModes[stream] == 2 ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
}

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

int GLES3VBO::GetSourceDataSize() const {
    int total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetCapacity() : 0;
    for (const Stream& s : m_StreamBuffers)
        for (const DataBufferGLES30* buffer : s.buffers)
            if (buffer != nullptr)
                total += buffer->GetCapacity();
    return total;
}

const DataBufferGLES30* GLES3VBO::CurrentStreamBuffer(unsigned stream) const {
    return stream < kMaxVertexStreams
               ? m_StreamBuffers[stream].buffers[m_StreamBuffers[stream].current]
               : nullptr;
}

void GLES3VBO::UpdateVertexData(const VertexBufferData& data) {
    ReleaseStreams();
    for (unsigned i = 0; i < kMaxVertexStreams; ++i) {
        m_Streams[i] = data.streams[i];
        Stream& s = m_StreamBuffers[i];
        s.channelMask = data.streams[i].channelMask;
        s.stride = data.streams[i].stride;
        if (s.channelMask == 0)
            continue;
        const int size = data.vertexCount * s.stride;
        const uint8_t* bytes =
            data.buffer != nullptr ? data.buffer + data.streams[i].offset : nullptr;
        // A stream must lie inside the data block it comes from.
        if (bytes != nullptr && (int(data.streams[i].offset) + size > data.bufferSize || size < 0))
            bytes = nullptr;
        DataBufferGLES30*& buffer = s.buffers[s.current];
        buffer = Pool().Acquire(std::max(size, 1), StreamBinding(i));
        buffer->Allocate(size, bytes);
        s.copy.assign(size_t(std::max(size, 0)), 0);
        if (bytes != nullptr && size > 0)
            std::memcpy(s.copy.data(), bytes, size_t(size));
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
    m_VertexCount = data.vertexCount;
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& data) {
    const int bytes = data.indices != nullptr ? data.count * 2 : 0;
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsInFlight())
        ReleaseToPool(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = Pool().Acquire(std::max(bytes, 2), GetAuxFlag() ? kDataBufferDynamicIndex
                                                                        : kDataBufferStaticIndex);
    m_IndexBuffer->Allocate(bytes, data.indices);
    m_Indices.assign(data.indices, data.indices + (data.indices != nullptr ? data.count : 0));
}

bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return false;
    Stream& s = m_StreamBuffers[stream];
    const int size = m_VertexCount * s.stride;
    if (s.buffers[s.current] != nullptr && s.buffers[s.current]->IsInFlight()) {
        s.current = (s.current + 1) % 3;
        if (s.buffers[s.current] == nullptr)
            s.buffers[s.current] = Pool().Acquire(std::max(size, 1), StreamBinding(stream));
    }
    DataBufferGLES30* buffer = s.buffers[s.current];
    if (buffer == nullptr)
        return false;
    uint8_t* pointer = nullptr;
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
        s.current = 0;
        const int size = m_VertexCount * s.stride;
        if (size > 0 && s.channelMask != 0) {
            s.buffers[0] = Pool().Acquire(size, StreamBinding(i));
            s.buffers[0]->Allocate(size, s.copy.data());
        }
    }
}

uint32_t GLES3VBO::GetTransformFeedbackBuffer() {
    Stream& s = m_StreamBuffers[0];
    const int size = std::max(m_VertexCount * s.stride, 1);
    const auto makeFeedback = [&](DataBufferGLES30*& slot) {
        if (slot != nullptr && slot->GetBinding() == kDataBufferTransformFeedback)
            return;
        ReleaseToPool(slot);
        slot = Pool().Acquire(size, kDataBufferTransformFeedback);
        slot->EnsureStorage(size);
    };
    makeFeedback(s.buffers[s.current]);
    if (s.buffers[s.current]->IsInFlight()) {
        s.current = (s.current + 1) % 3;
        makeFeedback(s.buffers[s.current]);
    }
    s.buffers[s.current]->MarkUsed();
    return s.buffers[s.current]->GetName();
}

void GLES3VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int topology, uint32_t, uint32_t vertexCount) {
    if (m_IndexBuffer == nullptr || firstIndexByte / 2 + indexCount > m_Indices.size())
        return;
    if (topology == 2) {
        // Quads (a, b, c, d) become (a, b, c) and (a, c, d).
        const uint32_t quads = indexCount / 4;
        std::vector<uint16_t> triangles;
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
        Pool().Release(converted);
        return;
    }
    Draw(channels, *m_IndexBuffer, firstIndexByte, indexCount, topology, vertexCount);
}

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
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetName());
    gGL.glDrawElements(GLPrimitiveOf(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(firstIndexByte)));
    m_Device.Stats().AddDrawCall(PrimitivesOf(topology, int(indexCount)), int(vertexCount),
                                 GetGfxTicks() - start);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    indices.MarkUsed();
    for (Stream& s : m_StreamBuffers)
        if (s.buffers[s.current] != nullptr)
            s.buffers[s.current]->MarkUsed();
}
