/*
 * Keeps geometry in OpenGL ES buffers or client memory and turns draw requests into GL draw calls.
 * GLES2VBO holds one mesh: updates refresh a CPU copy and upload it, and DrawVBO and
 * DrawCustomIndexed both end in Draw. DynamicGLES2VBO lends memory for short-lived data, either as
 * GetChunk, ReleaseChunk, DrawChunk or as BeginDynamicData, EndDynamicData; GLES2VBO borrows the
 * second pair for temporary indices. Both classes describe their vertices in a VertexSourceGLES
 * for ApplyVertexAttributesGLES20, which keeps the device's mask of enabled attributes in step
 * with GL. Buffer name zero stands for client memory or for a buffer that is gone.
 */
#include "GfxDevice/GLES20/VBOGLES20.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a GL buffer name into the key for the external allocation records. Registering and
// unregistering must both go through it, or the two calls would not meet on the same entry.
uint32_t BufferMemoryKey(unsigned name) {
    return 0x20000000u | name;
}

// Integer division drops the remainder after step - 1 is added, so 1025 with step 1024 gives 2048
// and 1024 stays 1024. Meant for non-negative values and a positive step.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// GL attribute location of a shader input (-1 for input 4 and out of range).
int LocationOfInput(int input) {
    // Inputs 1 to 3 take locations 0 to 2. Input 4 has no location, so from input 5 on the
    // distance grows to two: 5 gives 3 and 12 gives 10.
    if (input >= 1 && input <= 3)
        return input - 1;
    if (input >= 5 && input <= 12)
        return input - 2;
    return -1;
}

// Zero marks an unknown format; ApplyVertexAttributesGLES20 tests for it before setting a pointer.
// The half-float value comes from the capabilities because the OES extension and OpenGL ES 3.0 use
// different enums for it.
GLenum GLTypeOfFormat(int format) {
    switch (format) {
    case 0:
        return GL_FLOAT;
    case 1:
        return GLenum(gGraphicsCaps.halfFloatType);
    case 2:
        return GL_UNSIGNED_BYTE;
    case 3:
        return GL_BYTE;
    default:
        return 0;
    }
}

// The dynamic buffer's fixed channel form: offsets of the present channels and the stride.
int FixedChannelLayout(uint32_t mask, int offsets[kShaderChannelCount]) {
    int offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        // Absent channels keep -1, which DrawChunk uses to skip them. If channels 0 and 2 are
        // present with sizes 12 and 4, the offsets become 0, -1, 12 and the returned stride is 16.
        offsets[channel] = -1;
        if ((mask & (1u << channel)) != 0) {
            offsets[channel] = offset;
            offset += GetChannelSize(channel);
        }
    }
    return offset;
}

// Render modes of GetChunk to the device's topologies: 0 indexed triangles, 1 strip of the
// vertices, 2 quads of the vertices (drawn through the quad index buffer), 3 indexed strip,
// 4 indexed lines, 5 indexed points. The batching of the device base hands strips and quads
// over with indices (quads already as triangles), so those modes are indexed when indices
// come with the chunk.
int TopologyOfRenderMode(int mode, uint32_t maxIndices) {
    switch (mode) {
    case kDrawTriangleStrip:
        return maxIndices > 0 ? 3 : 1;
    case kDrawIndexedQuads:
        return maxIndices > 0 ? 0 : 2;
    case 1:
        return 1;
    case 2:
        return 2;
    case kDrawIndexedLines:
        return 4;
    case kDrawIndexedPoints:
        return 5;
    default:
        return 0;
    }
}

} // namespace

int ChunkTopologyGLES(int renderMode, uint32_t maxIndices) {
    return TopologyOfRenderMode(renderMode, maxIndices);
}

int ChunkChannelLayoutGLES(uint32_t mask, int offsets[kShaderChannelCount]) {
    return FixedChannelLayout(mask, offsets);
}

// This numbering belongs to GLES2VBO::Draw and the device state, not to the chunk topologies: here
// 3 means lines, while a chunk's 3 is an indexed strip. DrawChunk translates between the two.
unsigned GLPrimitiveOf(int topology) {
    switch (topology) {
    case 1:
        return GL_TRIANGLE_STRIP;
    case 3:
        return GL_LINES;
    case 4:
        return GL_LINE_STRIP;
    case 5:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

// Counts primitives for the statistics from a number of indices or vertices. Incomplete primitives
// are dropped, so 10 quad corners give 10 / 4 * 2 = 4 triangles, and the strips are clamped so
// that a count of 0 or 1 never goes negative.
int PrimitivesOf(int topology, int count) {
    switch (topology) {
    case 0:
        return count / 3;
    case 1:
        return std::max(count - 2, 0);
    case 2:
        return count / 4 * 2;
    case 3:
        return count / 2;
    case 4:
        return std::max(count - 1, 0);
    default:
        return count;
    }
}

// Works in two passes: first it chooses a source channel for each attribute location, then it
// brings GL in line with that choice. The caller must already have bound source.buffer to
// GL_ARRAY_BUFFER, because glVertexAttribPointer captures whichever buffer is bound at that
// moment.
void ApplyVertexAttributesGLES20(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                                 const VertexSourceGLES& source) {
    uint32_t wanted = 0;
    struct Pointer {
        int channel = -1;
    } pointers[11];
    for (int input = 1; input <= 12; ++input) {
        if ((channels.targetMap & (1u << input)) == 0)
            continue;
        const int location = LocationOfInput(input);
        const int channel = channels.GetSourceForTarget(input);
        // A channel with dimension 0 has no data in this source, so its location stays out of the
        // wanted set and is disabled below if an earlier draw had enabled it.
        if (location < 0 || location > 10 || channel < 0 || channel >= kShaderChannelCount ||
            source.dimensions[channel] == 0)
            continue;
        wanted |= 1u << location;
        pointers[location].channel = channel;
    }
    // Texture-coordinate generation feeds positions or normals into the unit's coordinates.
    const int units = std::min(gGraphicsCaps.maxTexCoords, 8);
    // Texture unit n reads location 3 + n, the slot that input 5 + n maps to. This pass runs
    // second, so a generated coordinate replaces the mesh channel chosen above. The cap of 8 units
    // keeps the highest location at 10, the last entry of pointers.
    for (int unit = 0; unit < units; ++unit) {
        int channel = -1;
        if (device.IsPositionRequiredForTexGenUnit(unit) && source.dimensions[0] != 0)
            channel = 0;
        else if (device.IsNormalRequiredForTexGenUnit(unit) && source.dimensions[1] != 0)
            channel = 1;
        if (channel < 0 || 3 + unit >= gGraphicsCaps.maxVertexAttributes)
            continue;
        wanted |= 1u << (3 + unit);
        pointers[3 + unit].channel = channel;
    }
    // A reference to the device's own mask: comparing against it limits the enable and disable
    // calls to locations whose state changes between draws.
    uint32_t& enabled = device.EnabledAttributes();
    unsigned boundBuffer = source.buffer;
    for (int location = 0; location <= 10; ++location) {
        const uint32_t bit = 1u << location;
        if ((wanted & bit) == 0) {
            if ((enabled & bit) != 0)
                gGL.glDisableVertexAttribArray(GLuint(location));
            continue;
        }
        if ((enabled & bit) == 0)
            gGL.glEnableVertexAttribArray(GLuint(location));
        const int channel = pointers[location].channel;
        const int format = source.formats[channel];
        const GLenum type = GLTypeOfFormat(format);
        if (type == 0) {
            ONDRA_ERROR("Vertex channel has invalid type for GLES");
            continue;
        }
        // Format 2 is read as four bytes whatever dimension the channel states; the other formats
        // use the dimension as the component count.
        const int components = format == 2 ? 4 : source.dimensions[channel];
        // OpenGL ES 2.0 normalises the colour and signed bytes; the 3.0 device every byte
        // channel but the position.
        const bool byteFormat = format == 2 || format == 3;
        // The choice decides what the shader receives: an unsigned byte of 255 at location 3
        // arrives as 1.0 on the 3.0 renderer but as 255.0 otherwise. For float types the flag has
        // no effect.
        const bool normalize = device.GetRenderer() == kGfxRendererGLES30
                                   ? byteFormat && location != 0
                                   : location == 1 || type == GL_BYTE;
        const GLboolean normalized = normalize ? GL_TRUE : GL_FALSE;
        // With a buffer per channel, the right one must be bound before its pointer is set.
        // Tracking the last binding avoids binding again when neighbouring channels share a
        // buffer.
        if (source.perChannelBuffers && source.channelBuffers[channel] != boundBuffer) {
            boundBuffer = source.channelBuffers[channel];
            gGL.glBindBuffer(GL_ARRAY_BUFFER, boundBuffer);
        }
        gGL.glVertexAttribPointer(
            GLuint(location), components, type, normalized, source.strides[channel],
            GLAttributePointerGLES(source.base, size_t(source.offsets[channel])));
    }
    enabled = wanted;
}

// ---- GLES2VBO ----

GLES2VBO::~GLES2VBO() {
    UnloadBuffers();
}

// False only if every condition for client memory holds: a stream of mode 2, a threading mode
// other than 1, the capability for small dynamic data, no demand for buffers everywhere, and at
// most 1024 bytes of data.
bool GLES2VBO::WantsGLVertexBuffer() const {
    const bool dynamic = HasStreamWithMode(*this, 2);
    return !(dynamic && GetGfxThreadingMode() != 1 && gGLESCaps != nullptr &&
             gGLESCaps->smallDynamicDataInClientMemory && !gGLESCaps->buffersForAllVertexData &&
             m_DataSize <= 1024);
}

int GLES2VBO::VertexBufferCount() const {
    return (m_VertexBuffers[0] != 0) + (m_VertexBuffers[1] != 0) + (m_VertexBuffers[2] != 0);
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& buffer) {
    // Taken before the data is buffered again, so that the growth test below compares the new size
    // with the old one.
    const int previousSize = m_DataSize;
    for (unsigned stream = 0; stream < kMaxVertexStreams; ++stream)
        m_Streams[stream] = buffer.streams[stream];
    BufferAllVertexData(buffer);
    UploadVertices(m_DataSize > previousSize || m_VertexBuffers[0] == 0);
}

// Brings the set of GL buffers in line with the current stream modes, then sends the whole CPU
// copy to each buffer. Dynamic meshes get three buffers, which MapVertexStream cycles through, and
// others get one. With recreate set, storage is allocated anew instead of being overwritten.
void GLES2VBO::UploadVertices(bool recreate) {
    const bool dynamic = HasStreamWithMode(*this, 2);
    const int needed = dynamic ? 3 : 1;
    m_UsesGLVertexBuffer = WantsGLVertexBuffer();
    // Small dynamic data stays on the CPU side, so buffers left from an earlier, larger upload are
    // released; Draw then points the attributes straight at m_Data.
    if (!m_UsesGLVertexBuffer) {
        for (unsigned& name : m_VertexBuffers)
            if (name != 0) {
                UnregisterExternalAllocation(BufferMemoryKey(name), "", __LINE__);
                gGL.glDeleteBuffers(1, &name);
                name = 0;
            }
        m_CurrentVertexBuffer = 0;
        return;
    }
    if (m_VertexBuffers[0] != 0) {
        if (dynamic && (m_VertexBuffers[1] == 0 || m_VertexBuffers[2] == 0)) {
            for (int i = 1; i < 3; ++i)
                if (m_VertexBuffers[i] == 0)
                    gGL.glGenBuffers(1, &m_VertexBuffers[i]);
            // Freshly generated names have no storage yet, and glBufferSubData on them would fail,
            // so every buffer goes through glBufferData.
            recreate = true;
        } else if (!dynamic) {
            // The mesh is no longer dynamic: only buffer 0 is kept, and the current index is set
            // back to 0 at the end.
            for (int i = 1; i < 3; ++i)
                if (m_VertexBuffers[i] != 0) {
                    UnregisterExternalAllocation(BufferMemoryKey(m_VertexBuffers[i]), "", __LINE__);
                    gGL.glDeleteBuffers(1, &m_VertexBuffers[i]);
                    m_VertexBuffers[i] = 0;
                }
        }
    } else {
        for (int i = 0; i < needed; ++i)
            gGL.glGenBuffers(1, &m_VertexBuffers[i]);
        recreate = true;
    }
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    for (int i = 0; i < needed; ++i) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
        // m_VertexBufferSize is raised only after the loop, so all three buffers are compared with
        // the old size. Raising it inside would send the second and third to glBufferSubData with
        // storage that is too small.
        if (recreate || m_DataSize > m_VertexBufferSize) {
            UnregisterExternalAllocation(BufferMemoryKey(m_VertexBuffers[i]), "", __LINE__);
            gGL.glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, usage);
            RegisterExternalAllocation(BufferMemoryKey(m_VertexBuffers[i]), m_DataSize, this, "",
                                       __LINE__);
        } else if (gGLESCaps != nullptr && gGLESCaps->respecifyWholeBuffers) {
            gGL.glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, usage);
        } else {
            gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
        }
        ++m_Device.Stats().counterBlockA[kStatVertexUploads];
        m_Device.Stats().counterBlockA[kStatVertexUploadBytes] += m_DataSize;
    }
    m_VertexBufferSize = std::max(m_VertexBufferSize, m_DataSize);
    // Without a stream of mode 1 or 2 the CPU copy is given up once GL has the data. This must
    // come after the loop, which reads m_Data for every buffer.
    if (!HasStreamWithMode(*this, 2) && !HasStreamWithMode(*this, 1))
        UnloadSourceVertices();
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentVertexBuffer = 0;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer) {
    // The indices are copied, and the copy outlives the upload: DrawVBO reads it for quads and for
    // client-side draws, and Recreate uploads from it. A negative count is treated as empty.
    m_Indices.assign(buffer.indices, buffer.indices + std::max(buffer.count, 0));
    UploadIndices();
}

void GLES2VBO::UploadIndices() {
    m_DynamicIndices = HasStreamWithMode(*this, 2);
    // The rule mirrors the one for vertices: 512 indices of two bytes are the same 1024-byte
    // limit. Index data has no mode of its own here and follows the vertex streams.
    m_UsesGLIndexBuffer =
        !(m_DynamicIndices && GetGfxThreadingMode() != 1 && gGLESCaps != nullptr &&
          gGLESCaps->smallDynamicDataInClientMemory && m_Indices.size() <= 512);
    if (!m_UsesGLIndexBuffer) {
        if (m_IndexBuffer != 0) {
            UnregisterExternalAllocation(BufferMemoryKey(m_IndexBuffer), "", __LINE__);
            gGL.glDeleteBuffers(1, &m_IndexBuffer);
            m_IndexBuffer = 0;
        }
        return;
    }
    const int size = int(m_Indices.size() * 2);
    if (m_IndexBuffer == 0)
        gGL.glGenBuffers(1, &m_IndexBuffer);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    UnregisterExternalAllocation(BufferMemoryKey(m_IndexBuffer), "", __LINE__);
    // The storage is specified afresh on every upload, so growing and shrinking need no separate
    // path. An empty list allocates zero bytes.
    gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, m_Indices.empty() ? nullptr : m_Indices.data(),
                     m_DynamicIndices ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    RegisterExternalAllocation(BufferMemoryKey(m_IndexBuffer), size, this, "", __LINE__);
    ++m_Device.Stats().counterBlockA[kStatIndexUploads];
    m_Device.Stats().counterBlockA[kStatIndexUploadBytes] += size;
    m_IndexSize = size;
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Common end of the GLES2VBO draw paths. The meaning of indices depends on indexBuffer: with a
// buffer it is a byte offset into it, and with 0 it is a real client pointer. Indices are always
// 16 bits wide.
void GLES2VBO::Draw(const ChannelAssigns& channels, unsigned indexBuffer, const void* indices,
                    uint32_t indexCount, int topology, uint32_t vertexCount) {
    GLESDeviceState& state = m_Device.State();
    VertexSourceGLES source;
    // In client memory the attribute offsets are added to m_Data; with a bound buffer the base is
    // null, so the same offsets count from the start of the buffer.
    const bool clientSide = !m_UsesGLVertexBuffer || m_VertexBuffers[m_CurrentVertexBuffer] == 0;
    source.buffer = clientSide ? 0 : m_VertexBuffers[m_CurrentVertexBuffer];
    source.base = clientSide ? m_Data : nullptr;
    if (clientSide && m_Data == nullptr)
        return;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid())
            continue;
        const StreamInfo& stream = m_BufferedStreams[info.stream];
        // The channel offset is relative to its stream, and the stream itself starts somewhere
        // inside the shared block: a stream at 1200 with a channel at 12 gives 1212.
        source.offsets[channel] = int(stream.offset) + info.offset;
        source.strides[channel] = stream.stride;
        source.formats[channel] = info.format;
        source.dimensions[channel] = info.dimension;
    }
    state.vertexColor = channels.GetSourceForTarget(2) == kShaderChannelColor &&
                        source.dimensions[kShaderChannelColor] != 0;
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
    ApplyVertexAttributesGLES20(m_Device, channels, source);
    state.primitive = topology;
    m_Device.BeforeDrawCall(false);
    const uint64_t start = GetGfxTicks();
    gGL.glDrawElements(GLPrimitiveOf(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    // GLPrimitiveOf draws topology 2 as plain triangles, so the indices are counted three to a
    // triangle here: 12 indices count as 4 triangles.
    m_Device.Stats().AddDrawCall(PrimitivesOf(topology == 2 ? 0 : topology, int(indexCount)),
                                 int(vertexCount), GetGfxTicks() - start);
}

// Draws a range of the mesh's own indices. The start is given in bytes, so index 6 is
// firstIndexByte 12. Topology 2 is converted to triangles through the device's dynamic buffer;
// other topologies go straight to Draw.
void GLES2VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int topology, uint32_t, uint32_t vertexCount) {
    const bool gpuIndices = m_IndexBuffer != 0;
    // Client indices, and quads (converted from the CPU copy), are read here: a range past
    // the indices draws nothing.
    if ((!gpuIndices || topology == 2) &&
        uint64_t(firstIndexByte / 2) + indexCount > m_Indices.size())
        return;
    const uint8_t* clientIndices = reinterpret_cast<const uint8_t*>(m_Indices.data());
    if (topology == 2) {
        // Quads become two triangles each.
        const uint32_t quads = indexCount / 4;
        // Corners beyond the last full quad are left out: 10 indices give 2 quads, so 8 are
        // copied.
        std::vector<uint16_t> quadSource(size_t(quads) * 4);
        if (gpuIndices) {
            // The GL buffer holds the same indices as the CPU copy.
            std::memcpy(quadSource.data(), m_Indices.data() + firstIndexByte / 2,
                        quadSource.size() * 2);
        } else {
            std::memcpy(quadSource.data(), clientIndices + firstIndexByte, quadSource.size() * 2);
        }
        DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(m_Device.GetDynamicVBO());
        // Each quad becomes 6 indices of 2 bytes. Two quads need 24 bytes and are drawn with 12
        // indices.
        const size_t bytes = size_t(quads) * 12;
        auto* out = static_cast<uint16_t*>(dynamic.BeginDynamicData(true, bytes));
        // A request for zero bytes can return null while the staging memory is still empty; there
        // is nothing to draw in that case.
        if (out == nullptr)
            return;
        QuadsToTriangles(out, bytes, quadSource.data(), quads);
        const unsigned buffer = dynamic.EndDynamicData(true);
        // Buffer 0 means the dynamic object works in client memory, so the indices are read from
        // there; otherwise they start at offset 0 of the returned buffer.
        Draw(channels, buffer, buffer != 0 ? nullptr : dynamic.ClientData(true), quads * 6, 0,
             vertexCount);
        return;
    }
    if (gpuIndices)
        Draw(channels, m_IndexBuffer, reinterpret_cast<const void*>(uintptr_t(firstIndexByte)),
             indexCount, topology, vertexCount);
    else
        Draw(channels, 0, clientIndices + firstIndexByte, indexCount, topology, vertexCount);
}

// Draws the mesh's vertices with indices supplied by the caller. Where indices may not come from
// client memory they are first copied into a dynamic buffer; otherwise the pointer goes to GL
// directly and must stay valid for the length of this call.
void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                                 uint32_t indexCount, int topology, uint32_t, uint32_t,
                                 uint32_t drawVertexCount) {
    if (gGLESCaps != nullptr && !gGLESCaps->indexDataFromClientMemory) {
        DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(m_Device.GetDynamicVBO());
        void* out = dynamic.BeginDynamicData(true, size_t(indexCount) * 2);
        if (out == nullptr)
            return;
        std::memcpy(out, indices, size_t(indexCount) * 2);
        const unsigned buffer = dynamic.EndDynamicData(true);
        Draw(channels, buffer, buffer != 0 ? nullptr : dynamic.ClientData(true), indexCount,
             topology, drawVertexCount);
        return;
    }
    Draw(channels, 0, indices, indexCount, topology, drawVertexCount);
}

// Starts over after the GL objects are gone. The old names are forgotten first, so the upload
// functions generate new ones instead of writing to names that no longer exist.
void GLES2VBO::Recreate() {
    MarkBuffersLost();
    if (m_DataSize > 0)
        UploadVertices(true);
    if (!m_Indices.empty())
        UploadIndices();
}

bool GLES2VBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return false;
    const bool dynamic = HasStreamWithMode(*this, 2);
    // A dynamic mesh moves to the next of its three buffers, 0, 1, 2, 0, so the write does not hit
    // the buffer that the latest draws may still be reading. Draw and UnmapVertexStream use the
    // same index afterwards.
    m_CurrentVertexBuffer = dynamic ? (m_CurrentVertexBuffer + 1) % 3 : 0;
    const StreamInfo& info = m_BufferedStreams[stream];
    const int size = int(info.stride) * m_VertexCount;
    const bool whole = info.offset == 0 && size == m_DataSize;
    const unsigned buffer = m_VertexBuffers[m_CurrentVertexBuffer];
    const bool range = gGraphicsCaps.hasMapBufferRange && gGLESExt->glMapBufferRange != nullptr;
    // The OES call can only map a complete buffer, so it qualifies only when this stream makes up
    // all the data. glMapBufferRange can map a single stream.
    const bool oes = gGraphicsCaps.hasMapBuffer && gGlMapBufferOES != nullptr && whole;
    if (m_UsesGLVertexBuffer && buffer != 0 && size > 0 && (range || oes)) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        void* mapped = nullptr;
        if (range)
            mapped = gGLESExt->glMapBufferRange(
                GL_ARRAY_BUFFER, GLintptr(info.offset), size,
                GL_MAP_WRITE_BIT_EXT |
                    (whole ? GL_MAP_INVALIDATE_BUFFER_BIT_EXT : GL_MAP_INVALIDATE_RANGE_BIT_EXT));
        else
            mapped = gGlMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
        if (mapped == nullptr) {
            gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
            return false;
        }
        // A range mapping already begins at the stream, while the OES mapping begins at the start
        // of the buffer.
        outData.buffer = static_cast<uint8_t*>(mapped) + (range ? 0 : info.offset);
        outData.channelMask = info.channelMask;
        outData.stride = info.stride;
        outData.vertexCount = m_VertexCount;
        // The CPU copy would not receive writes made through the mapping, so it is dropped rather
        // than left out of date.
        UnloadSourceVertices();
        m_IsStreamMapped[stream] = 1;
        m_StreamMappedInGL[stream] = true;
        m_MappedWholeBuffer = !range;
        return true;
    }
    // Writes go to the CPU copy; UnmapVertexStream sends it.
    return BufferedVBO::MapVertexStream(outData, stream);
}

void GLES2VBO::UnmapVertexStream(unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return;
    m_IsStreamMapped[stream] = 0;
    // The flag is saved before it is cleared because it selects between the two endings: unmapping
    // the GL buffer, or sending the CPU copy that the base class handed out.
    const bool mappedInGL = m_StreamMappedInGL[stream];
    m_StreamMappedInGL[stream] = false;
    // Without a GL buffer the writes already sit in the client memory that Draw reads, so nothing
    // has to be sent.
    if (!m_UsesGLVertexBuffer || m_VertexBuffers[m_CurrentVertexBuffer] == 0)
        return;
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    if (mappedInGL) {
        if (gGLESExt->glUnmapBuffer != nullptr)
            gGLESExt->glUnmapBuffer(GL_ARRAY_BUFFER);
    } else if (m_Data != nullptr) {
        if (gGLESCaps != nullptr && gGLESCaps->respecifyWholeBuffers)
            gGL.glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data,
                             HasStreamWithMode(*this, 2) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        else
            gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

// A mesh kept in client memory has no buffer to lose, so this is false for it even though its
// names are zero.
bool GLES2VBO::IsVertexBufferLost() const {
    return m_UsesGLVertexBuffer && m_VertexBuffers[m_CurrentVertexBuffer] == 0;
}

bool GLES2VBO::IsIndexBufferLost() const {
    return m_UsesGLIndexBuffer && m_IndexBuffer == 0;
}

// Clears the names without deleting them, since they no longer refer to live objects. Setting both
// flags makes the two lost queries above return true until an upload decides again where the data
// lives.
void GLES2VBO::MarkBuffersLost() {
    if (!m_UsesGLVertexBuffer)
        UnloadSourceVertices();
    m_VertexBuffers[0] = m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    m_IndexBuffer = 0;
    m_UsesGLVertexBuffer = true;
    m_UsesGLIndexBuffer = true;
}

void GLES2VBO::UnloadBuffers() {
    // The destructor also comes through here, possibly when the GL functions are not loaded; then
    // there is nothing that could be deleted.
    if (gGL.glDeleteBuffers == nullptr)
        return;
    for (unsigned& name : m_VertexBuffers)
        if (name != 0) {
            UnregisterExternalAllocation(BufferMemoryKey(name), "", __LINE__);
            gGL.glDeleteBuffers(1, &name);
            name = 0;
        }
    if (m_IndexBuffer != 0) {
        UnregisterExternalAllocation(BufferMemoryKey(m_IndexBuffer), "", __LINE__);
        gGL.glDeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// ---- DynamicGLES2VBO ----

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {
    // One flag covers vertices and indices alike, so client memory is chosen only if both may be
    // read from it. The starting sizes match those of the small buffer sets.
    m_ClientMode = gGLESCaps != nullptr && gGLESCaps->smallDynamicDataInClientMemory &&
                   gGLESCaps->indexDataFromClientMemory;
    if (m_ClientMode) {
        m_ClientVertices.resize(8096);
        m_ClientIndices.resize(4096);
    } else {
        CreateSets();
    }
}

DynamicGLES2VBO::~DynamicGLES2VBO() {
    DestroySets();
    if (m_QuadIndexBuffer != 0 && gGL.glDeleteBuffers != nullptr) {
        UnregisterExternalAllocation(BufferMemoryKey(m_QuadIndexBuffer), "", __LINE__);
        gGL.glDeleteBuffers(1, &m_QuadIndexBuffer);
    }
}

// Builds four rings of buffers. ChooseSet depends on their order: 0 small vertices, 1 large
// vertices, 2 small indices, 3 large indices. Storage is allocated up front without contents, and
// sizes records each buffer's current capacity for EndSet.
void DynamicGLES2VBO::CreateSets() {
    const struct {
        unsigned target;
        int size;
        int count;
    } layout[4] = {{GL_ARRAY_BUFFER, 8096, 32},
                   {GL_ARRAY_BUFFER, 32768, 32},
                   {GL_ELEMENT_ARRAY_BUFFER, 4096, 16},
                   {GL_ELEMENT_ARRAY_BUFFER, 16384, 32}};
    for (int i = 0; i < 4; ++i) {
        BufferSet& set = m_Sets[i];
        set.target = layout[i].target;
        set.defaultSize = layout[i].size;
        set.buffers.assign(size_t(layout[i].count), 0);
        set.sizes.assign(size_t(layout[i].count), 0);
        gGL.glGenBuffers(layout[i].count, set.buffers.data());
        for (int b = 0; b < layout[i].count; ++b) {
            gGL.glBindBuffer(set.target, set.buffers[size_t(b)]);
            gGL.glBufferData(set.target, layout[i].size, nullptr, GL_STREAM_DRAW);
            set.sizes[size_t(b)] = layout[i].size;
            RegisterExternalAllocation(BufferMemoryKey(set.buffers[size_t(b)]), layout[i].size,
                                       this, "", __LINE__);
        }
        gGL.glBindBuffer(set.target, 0);
        set.current = 0;
    }
}

// In client mode the sets are empty, so the destructor can call this in either mode.
void DynamicGLES2VBO::DestroySets() {
    if (gGL.glDeleteBuffers == nullptr)
        return;
    for (BufferSet& set : m_Sets) {
        for (unsigned name : set.buffers)
            UnregisterExternalAllocation(BufferMemoryKey(name), "", __LINE__);
        if (!set.buffers.empty())
            gGL.glDeleteBuffers(GLsizei(set.buffers.size()), set.buffers.data());
        set = BufferSet();
    }
}

// Built on first use and then shared by every quad chunk. Quad k covers vertices 4k to 4k + 3: for
// k = 1 the indices are 5, 6, 4 and 6, 7, 4. The last quad ends at vertex 16380 * 4 - 1 = 65519,
// which still fits in 16 bits.
unsigned DynamicGLES2VBO::QuadIndexBuffer() {
    if (m_QuadIndexBuffer != 0)
        return m_QuadIndexBuffer;
    // 16380 quads: the most 16-bit indices can address.
    std::vector<uint16_t> indices(size_t(kDynamicQuadCount) * 6);
    for (int k = 0; k < kDynamicQuadCount; ++k) {
        uint16_t* q = &indices[size_t(k) * 6];
        const int base = k * 4;
        q[0] = uint16_t(base + 1);
        q[1] = uint16_t(base + 2);
        q[2] = uint16_t(base);
        q[3] = uint16_t(base + 2);
        q[4] = uint16_t(base + 3);
        q[5] = uint16_t(base);
    }
    gGL.glGenBuffers(1, &m_QuadIndexBuffer);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
    RegisterExternalAllocation(BufferMemoryKey(m_QuadIndexBuffer), int(indices.size() * 2), this,
                               "", __LINE__);
    return m_QuadIndexBuffer;
}

// Drops the old names without deleting them. The buffer sets are rebuilt at once, while the quad
// indices wait until QuadIndexBuffer is called again. Client memory is unaffected.
void DynamicGLES2VBO::Recreate() {
    m_QuadIndexBuffer = 0;
    if (!m_ClientMode) {
        for (BufferSet& set : m_Sets)
            set = BufferSet();
        CreateSets();
    }
}

DynamicGLES2VBO::BufferSet* DynamicGLES2VBO::ChooseSet(bool index, size_t length) {
    BufferSet& small = m_Sets[index ? 2 : 0];
    BufferSet& large = m_Sets[index ? 3 : 1];
    const size_t smallSize =
        size_t(small.sizes.empty() ? small.defaultSize : small.sizes[size_t(small.current)]);
    const size_t largeSize =
        size_t(large.sizes.empty() ? large.defaultSize : large.sizes[size_t(large.current)]);
    // The small set takes requests up to twice its current buffer's size, as long as that stays
    // below half of the large one. With the vertex defaults, 16192 is below 16384, so 10000 bytes
    // go to the small set. EndSet then grows that buffer to 10000, and since 20000 is not below
    // 16384, the next request goes to the large set. The index defaults give 8192 against 8192,
    // which selects the large set.
    return length > smallSize * 2 || smallSize * 2 >= largeSize / 2 ? &large : &small;
}

void* DynamicGLES2VBO::BeginSet(BufferSet& set, size_t length) {
    set.length = length;
    // Rounded up to a multiple of 8, so 13 becomes 16. The staging memory only grows, and a later
    // Begin on the same set may move it, so the returned pointer must not be kept past that.
    const size_t rounded = (length + 7) & ~size_t(7);
    if (set.staging.size() < rounded)
        set.staging.resize(rounded);
    return set.staging.data();
}

void DynamicGLES2VBO::EndSet(BufferSet& set, size_t length) {
    // Zero stands for the length given to BeginSet, which is how EndDynamicData calls it.
    if (length == 0)
        length = set.length;
    if (set.buffers.empty())
        return;
    // Advancing before the upload leaves the buffer of the previous draw untouched, and current
    // then names the one just filled, which is what EndDynamicData and DrawChunk read. A buffer
    // comes round again only after the whole ring has been used.
    set.current = (set.current + 1) % int(set.buffers.size());
    const unsigned name = set.buffers[size_t(set.current)];
    gGL.glBindBuffer(set.target, name);
    int& size = set.sizes[size_t(set.current)];
    if (size < int(length) || (gGLESCaps != nullptr && gGLESCaps->respecifyWholeBuffers)) {
        UnregisterExternalAllocation(BufferMemoryKey(name), "", __LINE__);
        gGL.glBufferData(set.target, GLsizeiptr(length), set.staging.data(), GL_STREAM_DRAW);
        // The buffer now holds exactly `length` bytes (a re-specified one may have shrunk).
        size = int(length);
        RegisterExternalAllocation(BufferMemoryKey(name), size, this, "", __LINE__);
    } else {
        gGL.glBufferSubData(set.target, 0, GLsizeiptr(length), set.staging.data());
    }
    gGL.glBindBuffer(set.target, 0);
}

// Returns memory to be filled before the matching EndDynamicData or ReleaseChunk. There is one
// pending request per kind: a second Begin for vertices or for indices replaces the first, so a
// chunk has to be drawn before its kind is requested again.
void* DynamicGLES2VBO::BeginDynamicData(bool index, size_t length) {
    if (m_ClientMode) {
        std::vector<uint8_t>& memory = index ? m_ClientIndices : m_ClientVertices;
        // At least doubles, to keep repeated growth rare: a request for 9000 bytes on 8096 gives
        // 16192. Pointers handed out earlier become invalid when this happens.
        if (memory.size() < length)
            memory.resize(std::max(length, memory.size() * 2));
        return memory.data();
    }
    BufferSet* set = ChooseSet(index, length);
    (index ? m_IndexSet : m_VertexSet) = set;
    return BeginSet(*set, length);
}

unsigned DynamicGLES2VBO::EndDynamicData(bool index) {
    if (m_ClientMode)
        return 0;
    BufferSet* set = index ? m_IndexSet : m_VertexSet;
    if (set == nullptr)
        return 0;
    EndSet(*set, 0);
    return set->buffers[size_t(set->current)];
}

const uint8_t* DynamicGLES2VBO::ClientData(bool index) const {
    return m_ClientMode ? (index ? m_ClientIndices.data() : m_ClientVertices.data()) : nullptr;
}

// Lends memory for a chunk and records its layout and topology for the two calls that follow. The
// maxima only size the memory; ReleaseChunk receives the counts actually written. Vertices have to
// be packed in the channel order used by FixedChannelLayout.
bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                               int renderMode, void** outVertices, void** outIndices) {
    m_LendedChunk = true;
    m_Topology = TopologyOfRenderMode(renderMode, maxIndices);
    m_LastRenderMode = renderMode;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = uint32_t(GetStrideForChannels(channelMask));
    // An unknown vertex count reserves room for 8. Sizes go up in steps of 1024, so 100 vertices
    // of 24 bytes, 2400 in all, reserve 3072.
    const int vertexBytes =
        RoundUp(int(m_LastChunkStride) * int(maxVertices == 0 ? 8 : maxVertices), 1024);
    void* vertices = BeginDynamicData(false, size_t(vertexBytes));
    // Topology 1 draws its vertices in order and topology 2 uses the shared quad indices, so
    // neither is lent index memory.
    m_HasIndexChunk = maxIndices > 0 && m_Topology != 1 && m_Topology != 2;
    void* indices = nullptr;
    if (m_HasIndexChunk)
        indices = BeginDynamicData(true, size_t(RoundUp(int(maxIndices) * 2, 1024)));
    if (outVertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return vertices != nullptr && (!m_HasIndexChunk || indices != nullptr);
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // Only the part that was written is uploaded. In client mode the data already lies where
    // DrawChunk reads it.
    if (!m_ClientMode) {
        if (m_VertexSet != nullptr)
            EndSet(*m_VertexSet, size_t(actualVertices) * m_LastChunkStride);
        if (m_HasIndexChunk && m_IndexSet != nullptr)
            EndSet(*m_IndexSet, size_t(actualIndices) * 2);
    }
    if (actualVertices > 0 && (actualIndices > 0 || m_Topology == 1 || m_Topology == 2))
        FixedChannelLayout(m_LastChunkShaderChannelMask, m_ChannelOffsets);
    else
        m_LastChunkShaderChannelMask = 0;
}

// Draws the chunk most recently released. The mask and buffers are left as they are, so the same
// chunk can be drawn again until new dynamic data is requested.
void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels) {
    if (m_LastChunkShaderChannelMask == 0)
        return;
    GLESDeviceState& state = m_Device.State();
    VertexSourceGLES source;
    source.buffer = m_ClientMode || m_VertexSet == nullptr
                        ? 0
                        : m_VertexSet->buffers[size_t(m_VertexSet->current)];
    source.base = source.buffer == 0 ? m_ClientVertices.data() : nullptr;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (m_ChannelOffsets[channel] < 0)
            continue;
        source.offsets[channel] = m_ChannelOffsets[channel];
        source.strides[channel] = int(m_LastChunkStride);
        source.formats[channel] = GetDefaultChannelFormat(channel);
        source.dimensions[channel] = GetChannelDimension(channel);
    }
    unsigned indexBuffer = 0;
    const void* indices = nullptr;
    if (m_Topology == 2) {
        indexBuffer = QuadIndexBuffer();
    } else if (m_HasIndexChunk) {
        indexBuffer = m_ClientMode || m_IndexSet == nullptr
                          ? 0
                          : m_IndexSet->buffers[size_t(m_IndexSet->current)];
        // Without an index buffer this is a pointer into client memory; with one, null means
        // offset 0.
        indices = indexBuffer == 0 ? m_ClientIndices.data() : nullptr;
    }
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
    // Translates the chunk topology to the numbering of GLPrimitiveOf: lines go from 4 to 3,
    // points stay 5, both kinds of strip become 1, and quads count as triangles, 0.
    state.primitive = m_Topology == 4                      ? 3
                      : m_Topology == 5                    ? 5
                      : m_Topology == 1 || m_Topology == 3 ? 1
                                                           : 0;
    state.vertexColor = (m_LastChunkShaderChannelMask & (1u << kShaderChannelColor)) != 0;
    m_Device.BeforeDrawCall(false);
    ApplyVertexAttributesGLES20(m_Device, channels, source);
    const uint64_t start = GetGfxTicks();
    const int vertices = int(m_LastChunkVertices);
    const int indexCount = int(m_LastChunkIndices);
    switch (m_Topology) {
    case 1:
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        m_Device.Stats().AddDrawCall(std::max(vertices - 2, 0), vertices, GetGfxTicks() - start);
        break;
    case 2:
        // Four vertices need six indices, hence vertices / 2 * 3: 8 vertices give 12 indices and 4
        // triangles. The null pointer is offset 0 in the quad index buffer bound above.
        gGL.glDrawElements(GL_TRIANGLES, vertices / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
        m_Device.Stats().AddDrawCall(vertices / 2, vertices, GetGfxTicks() - start);
        break;
    case 3:
        gGL.glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
        m_Device.Stats().AddDrawCall(std::max(indexCount - 2, 0), vertices, GetGfxTicks() - start);
        break;
    case 4:
        gGL.glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
        m_Device.Stats().AddDrawCall(indexCount / 2, vertices, GetGfxTicks() - start);
        break;
    case 5:
        gGL.glDrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
        m_Device.Stats().AddDrawCall(indexCount, vertices, GetGfxTicks() - start);
        break;
    default:
        gGL.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
        m_Device.Stats().AddDrawCall(indexCount / 3, vertices, GetGfxTicks() - start);
        break;
    }
}
