// Vertex-buffer proxies of the threaded device (main-thread side) and the worker's replay of
// their commands.

#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// ---- ThreadedVBO ----

ThreadedVBO::ThreadedVBO(GfxDeviceClient& client) : m_Client(&client) {
    // The cell exists before any command names it, so draws and updates can be written while its
    // word is still null; the worker fills it on replaying the create command, ahead of the
    // commands that use it.
    m_Cell = new VBOCell;
    if (client.IsThreaded()) {
        ThreadedStreamBuffer& stream = client.GetCurrentStream();
        WriteStreamI32(stream, DeviceCmd_VBOCreate);
        WriteStreamPtr(stream, m_Cell);
        stream.WriteSubmitData();
    } else {
        // Without a worker thread the real buffer is made at once and kept in two places:
        // m_DirectVBO serves the direct calls, while the cell serves commands recorded into a
        // display list, whose replay finds the buffer only through the cell.
        m_DirectVBO = GetRealGfxDevice().CreateVBO();
        m_Cell->real = m_DirectVBO;
    }
}

// With a worker thread the proxy must not free the cell, because commands still waiting in the
// stream may name it. The delete command goes in behind them, and its replay frees both the real
// buffer and the cell. Threading, not Serializing(), picks the branch here and in the constructor,
// so an unthreaded client that is recording still creates and deletes at once.
ThreadedVBO::~ThreadedVBO() {
    if (m_Client->IsThreaded()) {
        ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
        WriteStreamI32(stream, DeviceCmd_VBODelete);
        WriteStreamPtr(stream, m_Cell);
    } else {
        GetRealGfxDevice().DeleteVBO(m_DirectVBO);
        delete m_Cell;
    }
    m_DirectVBO = nullptr;
    m_Cell = nullptr;
}

// Asked afresh at each call because the answer changes over a client's life: recording a display
// list turns it on for an unthreaded client, and holding the device turns it off for a threaded
// one.
bool ThreadedVBO::Serializing() const {
    return m_Client->IsSerializing();
}

void ThreadedVBO::UpdateVertexData(const VertexBufferData& buffer) {
    if (Serializing()) {
        ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
        WriteStreamI32(stream, DeviceCmd_VBOUpdateVertexData);
        WriteStreamPtr(stream, m_Cell);
        // The reader works out the length of the vertex block from this record alone, so the copy,
        // not the caller's record, gets its size set to 0 when there is no buffer.
        VertexBufferData record = buffer;
        if (record.buffer == nullptr)
            record.bufferSize = 0;
        StreamGroupWriter(stream, sizeof(VertexBufferData)).PutBytes(&record, sizeof(record));
        // The block follows only for a non-null buffer, and a negative size counts as 0; the
        // replay makes the same two tests, which is what keeps it from reading into the next
        // command.
        if (record.buffer != nullptr)
            m_Client->WriteBufferData(record.buffer, uint32_t(std::max(record.bufferSize, 0)));
        if (m_DropSourceCopy) {
            UnloadSourceVertices();
        } else {
            const uint8_t modes[3] = {0, 1, 1};
            BufferVertexData(buffer, modes);
        }
    } else {
        m_DirectVBO->UpdateVertexData(buffer);
    }
    m_VertexDataSize = buffer.bufferSize;
    m_VertexLost = false;
}

void ThreadedVBO::UpdateIndexData(const IndexBufferData& buffer) {
    if (Serializing()) {
        ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
        // No indices: the count sent is 0, so writer and reader agree on the block's size.
        const int32_t count = buffer.indices != nullptr ? std::max(buffer.count, 0) : 0;
        WriteStreamI32(stream, DeviceCmd_VBOUpdateIndexData);
        WriteStreamPtr(stream, m_Cell);
        WriteStreamI32(stream, count);
        // The reader takes one more word here and discards it; without this 0 it would swallow the
        // start of the index block.
        WriteStreamI32(stream, 0);
        // Two bytes per index, so 6 indices make a 12-byte block. It is written for a count of 0
        // too, because the replay reads a block unconditionally.
        m_Client->WriteBufferData(buffer.indices, uint32_t(count) * 2);
    } else {
        m_DirectVBO->UpdateIndexData(buffer);
    }
    m_IndexDataSize = buffer.count * 2;
    m_IndexLost = false;
}

void ThreadedVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte,
                          uint32_t indexCount, int topology, uint32_t firstVertex,
                          uint32_t vertexCount) {
    m_Client->BeforeDrawCall(false);
    if (!Serializing()) {
        m_DirectVBO->DrawVBO(channels, firstIndexByte, indexCount, topology, firstVertex,
                             vertexCount);
        return;
    }
    ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
    WriteStreamI32(stream, DeviceCmd_VBODraw);
    // The size covers the cell's address, 40 bytes of channels and five 4-byte values, 68 bytes in
    // all with 8-byte addresses. The replay opens a group of the same size and takes the fields in
    // this order, so both ends must change together.
    StreamGroupWriter(stream, kStreamPtrSize + 40 + 20)
        .PutPtr(m_Cell)
        .PutBytes(&channels, 40)
        .Put<uint32_t>(firstIndexByte)
        .Put<uint32_t>(indexCount)
        .Put<int32_t>(topology)
        .Put<uint32_t>(firstVertex)
        .Put<uint32_t>(vertexCount);
    stream.WriteSubmitData();
}

void ThreadedVBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                                    uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                                    uint32_t vertexRangeEnd, uint32_t drawVertexCount) {
    m_Client->BeforeDrawCall(false);
    if (!Serializing()) {
        m_DirectVBO->DrawCustomIndexed(channels, indices, indexCount, topology, vertexRangeBegin,
                                       vertexRangeEnd, drawVertexCount);
        return;
    }
    // A null array is sent as zero indices, so the count in the group and the length of the
    // streamed block stay equal.
    if (indices == nullptr)
        indexCount = 0;
    ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
    WriteStreamI32(stream, DeviceCmd_VBODrawCustomIndexed);
    StreamGroupWriter(stream, kStreamPtrSize + 40 + 20)
        .PutPtr(m_Cell)
        .PutBytes(&channels, 40)
        .Put<uint32_t>(indexCount)
        .Put<int32_t>(topology)
        .Put<uint32_t>(vertexRangeBegin)
        .Put<uint32_t>(vertexRangeEnd)
        .Put<uint32_t>(drawVertexCount);
    stream.WriteStreamingData(indices, indexCount * 2, 4, kGfxStreamChunkSize);
}

void ThreadedVBO::Recreate() {
    if (!Serializing()) {
        m_DirectVBO->Recreate();
        return;
    }
    ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
    WriteStreamI32(stream, DeviceCmd_VBORecreate);
    WriteStreamPtr(stream, m_Cell);
}

bool ThreadedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return false;
    // While serializing, the pointer handed out is into the CPU copy and the worker is not waited
    // for; the written bytes travel at unmap. The flag is tested as well, so success means that
    // the stream is really marked as mapped.
    if (Serializing())
        return BufferedVBO::MapVertexStream(outData, stream) && m_IsStreamMapped[stream];
    m_IsStreamMapped[stream] = m_DirectVBO->MapVertexStream(outData, stream) ? 1 : 0;
    return m_IsStreamMapped[stream] != 0;
}

void ThreadedVBO::UnmapVertexStream(unsigned stream) {
    if (stream >= kMaxVertexStreams)
        return;
    if (!Serializing()) {
        m_DirectVBO->UnmapVertexStream(stream);
        m_IsStreamMapped[stream] = 0;
        return;
    }
    BufferedVBO::UnmapVertexStream(stream);
    m_IsStreamMapped[stream] = 0;
    ThreadedStreamBuffer& out = m_Client->GetCurrentStream();
    const uint8_t* data = GetStreamData(stream);
    // The whole stream is sent, not just the bytes the caller changed: 3 vertices of stride 12
    // give 36 bytes. With no CPU copy the size is 0 and the replay still finds a complete, empty
    // command.
    const uint32_t size =
        data != nullptr ? uint32_t(GetBufferedVertexCount()) * GetBufferedStream(stream).stride : 0;
    WriteStreamI32(out, DeviceCmd_VBOUnmapVertexStream);
    StreamGroupWriter(out, kStreamPtrSize + 8)
        .PutPtr(m_Cell)
        .Put<int32_t>(int32_t(stream))
        .Put<uint32_t>(size);
    out.WriteStreamingData(data, size, 4, kGfxStreamChunkSize);
}

bool ThreadedVBO::IsVertexBufferLost() const {
    // Only a direct buffer can be asked here; with none, the answer is the flag set by
    // MarkBuffersLost or MarkDynamicStreamsLost and cleared by the next update.
    return m_DirectVBO != nullptr ? m_DirectVBO->IsVertexBufferLost() : m_VertexLost;
}

bool ThreadedVBO::IsIndexBufferLost() const {
    return m_DirectVBO != nullptr ? m_DirectVBO->IsIndexBufferLost() : m_IndexLost;
}

void ThreadedVBO::SetVertexStreamMode(unsigned stream, int mode) {
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == uint8_t(mode))
        return;
    m_StreamModes[stream] = uint8_t(mode);
    if (!Serializing()) {
        m_DirectVBO->SetVertexStreamMode(stream, mode);
        return;
    }
    ThreadedStreamBuffer& out = m_Client->GetCurrentStream();
    WriteStreamI32(out, DeviceCmd_VBOSetStreamMode);
    StreamGroupWriter(out, kStreamPtrSize + 8)
        .PutPtr(m_Cell)
        .Put<int32_t>(int32_t(stream))
        .Put<int32_t>(mode);
}

void ThreadedVBO::SetAuxFlag(bool flag) {
    if (m_AuxFlag == flag)
        return;
    m_AuxFlag = flag;
    if (!Serializing()) {
        m_DirectVBO->SetAuxFlag(flag);
        return;
    }
    ThreadedStreamBuffer& out = m_Client->GetCurrentStream();
    WriteStreamI32(out, DeviceCmd_VBOSetFlag);
    StreamGroupWriter(out, kStreamPtrSize + 4).PutPtr(m_Cell).Put<int32_t>(flag ? 1 : 0);
}

int ThreadedVBO::GetSourceDataSize() const {
    if (!Serializing())
        return m_DirectVBO->GetSourceDataSize();
    // The cell is filled by the worker; read as one aligned word.
    VBO* real =
        reinterpret_cast<std::atomic<VBO*>*>(&m_Cell->real)->load(std::memory_order_acquire);
    // Until the create command has been replayed the cell is null and the size reads as 0. The
    // acquire load pairs with the release store of the replay, so a non-null pointer leads to a
    // fully built buffer.
    return real != nullptr ? real->GetSourceDataSize() : 0;
}

void ThreadedVBO::Touch() {
    if (!Serializing()) {
        m_DirectVBO->Touch();
        return;
    }
    ThreadedStreamBuffer& out = m_Client->GetCurrentStream();
    WriteStreamI32(out, DeviceCmd_VBOOperation20);
    WriteStreamPtr(out, m_Cell);
}

void ThreadedVBO::MarkDynamicStreamsLost() {
    for (int i = 0; i < kMaxVertexStreams; ++i)
        if (m_StreamModes[i] == 2)
            m_VertexLost = true;
}

// ---- ThreadedDynamicVBO ----

bool ThreadedDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                  int renderMode, void** outVertices, void** outIndices) {
    m_LendedChunk = true;
    m_LastRenderMode = renderMode;
    m_LastChunkShaderChannelMask = channelMask;
    // The stride is the sum of the sizes of the channels in the mask: a 12-byte position and a
    // 4-byte colour give 16.
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += uint32_t(GetChannelSize(channel));
    m_LastChunkStride = stride;
    // Staging memory grows but never shrinks, so a smaller chunk reuses it. Growing may move it,
    // which ends the use of pointers lent for an earlier chunk. The product is taken in size_t so
    // that it does not wrap at 32 bits.
    if (m_VertexStaging.size() < size_t(maxVertices) * stride)
        m_VertexStaging.resize(size_t(maxVertices) * stride);
    if (m_IndexStaging.size() < maxIndices)
        m_IndexStaging.resize(maxIndices);
    m_LastChunkVertices = maxVertices;
    m_LastChunkIndices = maxIndices;
    if (outVertices != nullptr)
        *outVertices = m_VertexStaging.data();
    if (outIndices != nullptr)
        *outIndices = m_IndexStaging.data();
    return true;
}

void ThreadedDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    // A chunk reserved with indices but filled with none is dropped: 6 reserved and 0 used sends
    // nothing, and DrawChunk then does nothing. With 0 reserved, 0 used is a plain chunk without
    // indices and goes out.
    if (actualVertices == 0 || (m_LastChunkIndices > 0 && actualIndices == 0)) {
        m_ChunkReady = false;
        return;
    }
    m_ChunkReady = true;
    ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
    WriteStreamI32(stream, DeviceCmd_DynamicVBOChunk);
    StreamGroupWriter(stream, 20)
        .Put<uint32_t>(m_LastChunkShaderChannelMask)
        .Put<uint32_t>(m_LastChunkStride)
        .Put<uint32_t>(actualVertices)
        .Put<uint32_t>(actualIndices)
        .Put<int32_t>(m_LastRenderMode);
    stream.WriteStreamingData(m_VertexStaging.data(), actualVertices * m_LastChunkStride, 4,
                              kGfxStreamChunkSize);
    if (actualIndices > 0)
        stream.WriteStreamingData(m_IndexStaging.data(), actualIndices * 2, 4, kGfxStreamChunkSize);
    stream.WriteSubmitData();
}

void ThreadedDynamicVBO::DrawChunk(const ChannelAssigns& channels) {
    // The ready flag survives the draw, so one released chunk can be drawn again until the next
    // ReleaseChunk.
    if (!m_ChunkReady)
        return;
    m_Client->BeforeDrawCall(false);
    ThreadedStreamBuffer& stream = m_Client->GetCurrentStream();
    WriteStreamI32(stream, DeviceCmd_DynamicVBODrawChunk);
    StreamGroupWriter(stream, 40).PutBytes(&channels, 40);
    stream.WriteSubmitData();
}

// ---- Worker replay ----

bool ReplayVertexBufferCommand(int id, ThreadedStreamBuffer& stream, GfxDevice& realDevice,
                               GfxDeviceWorker& worker) {
    // Each case must consume exactly the bytes its writer produced, even when the work itself
    // fails, or the next command ID is read from the wrong place.
    switch (id) {
    case DeviceCmd_VBOCreate: {
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        VBO* created = realDevice.CreateVBO();
        reinterpret_cast<std::atomic<VBO*>*>(&cell->real)
            ->store(created, std::memory_order_release);
        return true;
    }
    case DeviceCmd_VBODelete: {
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        realDevice.DeleteVBO(cell->real);
        // Stream order puts this after the commands that named the cell before its proxy was
        // destroyed, so the worker is its last user.
        delete cell;
        return true;
    }
    case DeviceCmd_VBOUpdateVertexData: {
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        VertexBufferData record;
        std::memcpy(static_cast<void*>(&record), stream.ReserveRead(sizeof(VertexBufferData), 4),
                    sizeof(record));
        // The pointer that arrives is an address from the writer's side and serves only as a flag;
        // it is replaced by the address of the received bytes.
        if (record.buffer != nullptr)
            record.buffer = const_cast<uint8_t*>(
                worker.ReadBufferData(stream, uint32_t(std::max(record.bufferSize, 0))));
        cell->real->UpdateVertexData(record);
        // Released only after the update, because the vertex block may still lie in the stream's
        // memory.
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_VBOUpdateIndexData: {
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        IndexBufferData data;
        data.count = ReadStreamI32(stream);
        ReadStreamI32(stream); // flags
        const uint8_t* indices = worker.ReadBufferData(stream, uint32_t(data.count) * 2);
        data.indices = data.count > 0 ? reinterpret_cast<const uint16_t*>(indices) : nullptr;
        cell->real->UpdateIndexData(data);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_VBODraw: {
        StreamGroupReader g(stream, kStreamPtrSize + 40 + 20);
        auto* cell = g.GetPtr<VBOCell>();
        ChannelAssigns channels;
        std::memcpy(&channels, g.Skip(40), 40);
        const uint32_t firstIndexByte = g.Get<uint32_t>();
        const uint32_t indexCount = g.Get<uint32_t>();
        const int topology = g.Get<int32_t>();
        const uint32_t firstVertex = g.Get<uint32_t>();
        const uint32_t vertexCount = g.Get<uint32_t>();
        cell->real->DrawVBO(channels, firstIndexByte, indexCount, topology, firstVertex,
                            vertexCount);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_VBODrawCustomIndexed: {
        StreamGroupReader g(stream, kStreamPtrSize + 40 + 20);
        auto* cell = g.GetPtr<VBOCell>();
        ChannelAssigns channels;
        std::memcpy(&channels, g.Skip(40), 40);
        const uint32_t indexCount = g.Get<uint32_t>();
        const int topology = g.Get<int32_t>();
        const uint32_t begin = g.Get<uint32_t>();
        const uint32_t end = g.Get<uint32_t>();
        const uint32_t drawCount = g.Get<uint32_t>();
        // The indices may arrive in several pieces, while the draw needs one unbroken array, so
        // they are first gathered in the worker's scratch memory.
        const auto* indices = reinterpret_cast<const uint16_t*>(
            worker.ReadStreamedIntoScratch(stream, indexCount * 2));
        cell->real->DrawCustomIndexed(channels, indices, indexCount, topology, begin, end,
                                      drawCount);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_VBORecreate:
        ReadStreamPtr<VBOCell>(stream)->real->Recreate();
        return true;
    case DeviceCmd_VBOSetStreamMode: {
        StreamGroupReader g(stream, kStreamPtrSize + 8);
        auto* cell = g.GetPtr<VBOCell>();
        // Read in a statement of its own: C++ does not fix the order in which arguments are
        // evaluated, and two reads in one call could swap index and mode.
        const int index = g.Get<int32_t>();
        cell->real->SetVertexStreamMode(unsigned(index), g.Get<int32_t>());
        return true;
    }
    case DeviceCmd_VBOSetFlag: {
        StreamGroupReader g(stream, kStreamPtrSize + 4);
        auto* cell = g.GetPtr<VBOCell>();
        cell->real->SetAuxFlag(g.Get<int32_t>() != 0);
        return true;
    }
    case DeviceCmd_VBOOperation20:
        ReadStreamPtr<VBOCell>(stream)->real->Touch();
        return true;
    case DeviceCmd_VBOUnmapVertexStream: {
        StreamGroupReader g(stream, kStreamPtrSize + 8);
        auto* cell = g.GetPtr<VBOCell>();
        const unsigned index = unsigned(g.Get<int32_t>());
        const uint32_t size = g.Get<uint32_t>();
        stream.ReadReleaseData();
        VBO* real = cell->real;
        // The streamed bytes are read on each path. A null destination discards them, so an
        // invalid device or a failed map loses this update but not the place in the stream.
        if (realDevice.IsValidState()) {
            VertexStreamData mapping;
            if (real->MapVertexStream(mapping, index)) {
                worker.ReadStreamed(stream, mapping.buffer, size);
                if (mapping.buffer != nullptr)
                    real->UnmapVertexStream(index);
            } else {
                LogMessage("Failed to map vertex stream!", 0, "", 1614, kLogModeError);
                worker.ReadStreamed(stream, nullptr, size);
            }
        } else {
            worker.ReadStreamed(stream, nullptr, size);
        }
        return true;
    }
    case DeviceCmd_DynamicVBOChunk: {
        StreamGroupReader g(stream, 20);
        const uint32_t mask = g.Get<uint32_t>();
        const uint32_t stride = g.Get<uint32_t>();
        const uint32_t vertices = g.Get<uint32_t>();
        const uint32_t indices = g.Get<uint32_t>();
        const int renderMode = g.Get<int32_t>();
        DynamicVBO& dynamic = realDevice.GetDynamicVBO();
        void* vertexPointer = nullptr;
        void* indexPointer = nullptr;
        // The index pointer is requested only when indices follow, matching the writer, which
        // leaves out an empty index block. If the chunk is refused, both blocks are read and
        // thrown away.
        const bool ok = dynamic.GetChunk(mask, vertices, indices, renderMode, &vertexPointer,
                                         indices > 0 ? &indexPointer : nullptr);
        worker.ReadStreamed(stream, ok ? vertexPointer : nullptr, vertices * stride);
        if (indices > 0)
            worker.ReadStreamed(stream, ok ? indexPointer : nullptr, indices * 2);
        if (ok)
            dynamic.ReleaseChunk(vertices, indices);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DynamicVBODrawChunk: {
        ChannelAssigns channels;
        std::memcpy(&channels, stream.ReserveRead(40, 4), 40);
        realDevice.GetDynamicVBO().DrawChunk(channels);
        stream.ReadReleaseData();
        return true;
    }
    default:
        return false;
    }
}
