// GfxDeviceClient: skinning, batching, render surfaces and targets, textures, immediate mode
// and the remaining serialized operations.

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include <cstring>

namespace {

// Gives the cell that goes into the stream in place of the caller's VBO. The cast is unchecked, so
// a non-null VBO passed to this client must be a ThreadedVBO. Null stays null and is written as
// such.
VBOCell* CellOf(VBO* vbo) {
    return vbo != nullptr ? static_cast<ThreadedVBO*>(vbo)->GetCell() : nullptr;
}
// The counterpart of CellOf for the unthreaded paths, which need an object the real device can use
// at once. Besides a null argument, EndStaticBatching also allows for a ThreadedVBO whose direct
// VBO is null.
VBO* DirectOf(VBO* vbo) {
    return vbo != nullptr ? static_cast<ThreadedVBO*>(vbo)->GetDirectVBO() : nullptr;
}

} // namespace

// ---- Skinning and batching ----

// Threaded, the skinning pass (its job group and mapped targets, process-wide state of the
// device base) runs on the worker through the real device; the client only writes it.
void GfxDeviceClient::BeginSkinning(int expectedCount) {
    if (m_Threaded) {
        WriteCommand(DeviceCmd_BeginSkinning);
        WriteStreamI32(*m_CurrentStream, expectedCount);
        return;
    }
    // Without a worker the pass runs in this object's own base class, not through m_RealDevice as
    // the batching calls do. BeginSkinning, SkinMesh and EndSkinning must keep to the same route,
    // or they would not meet the same pass.
    GfxDevice::BeginSkinning(expectedCount);
}

bool GfxDeviceClient::SkinMesh(const SkinMeshInfo& skin, VBO* vbo) {
    if (!m_Threaded)
        return GfxDevice::SkinMesh(skin, vbo);
    WriteCommand(DeviceCmd_SkinMesh);
    // The struct is copied byte by byte, so the caller may reuse its SkinMeshInfo as soon as this
    // returns. Whatever the struct refers to by pointer is not copied and must live until the
    // worker has skinned the mesh.
    StreamGroupWriter(*m_CurrentStream, sizeof(SkinMeshInfo)).PutBytes(&skin, sizeof(skin));
    WriteStreamPtr(*m_CurrentStream, CellOf(vbo));
    Publish();
    // True means that the command was written. The worker has not necessarily run it, so a failure
    // there is not seen here.
    return true;
}

void GfxDeviceClient::EndSkinning() {
    if (m_Threaded) {
        WriteCommand(DeviceCmd_EndSkinning);
        return;
    }
    GfxDevice::EndSkinning();
}

bool GfxDeviceClient::BeginStaticBatching(const ChannelAssigns& channels, int topology) {
    if (!m_Threaded)
        return m_RealDevice->BeginStaticBatching(channels, topology);
    WriteCommand(DeviceCmd_BeginStaticBatching);
    // The group's size is stated up front and must equal what is put into it: 40 bytes of channel
    // assignments plus a 4-byte topology make 44. A field added here needs a new size and the same
    // change in the reader.
    StreamGroupWriter(*m_CurrentStream, 44).PutBytes(&channels, 40).Put<int32_t>(topology);
    return true;
}

int GfxDeviceClient::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount,
                                     const uint16_t* indexBuffer, uint32_t firstIndexByte,
                                     uint32_t indexCount) {
    if (!m_Threaded)
        return m_RealDevice->StaticBatchMesh(firstVertex, vertexCount, indexBuffer, firstIndexByte,
                                             indexCount);
    WriteCommand(DeviceCmd_StaticBatchMesh);
    // Only the address of the index array is written, not the indices, so the array must stay
    // unchanged until the worker has read it. The 16 bytes are the four 32-bit numbers; with
    // 8-byte pointers the group would take 24.
    StreamGroupWriter(*m_CurrentStream, 16 + kStreamPtrSize)
        .Put<uint32_t>(firstVertex)
        .Put<uint32_t>(vertexCount)
        .PutPtr(indexBuffer)
        .Put<uint32_t>(firstIndexByte)
        .Put<uint32_t>(indexCount);
    // The real device's result is not waited for, so the count is the one asked for: a call with
    // 36 indices answers 36 at once.
    return int(indexCount);
}

void GfxDeviceClient::EndStaticBatching(VBO& vbo, const float matrix[16], int transformType) {
    if (!m_Threaded) {
        VBO* direct = DirectOf(&vbo);
        // The real device gets the direct VBO when there is one; if DirectOf gives null, the
        // caller's object is passed on unchanged.
        m_RealDevice->EndStaticBatching(direct != nullptr ? *direct : vbo, matrix, transformType);
        return;
    }
    WriteCommand(DeviceCmd_EndStaticBatching);
    // The 72 bytes beside the pointer are the matrix, 16 floats or 64 bytes, then the transform
    // type and a zero of 4 bytes each. The matrix is copied, so the caller's array is free again
    // on return.
    StreamGroupWriter(*m_CurrentStream, kStreamPtrSize + 72)
        .PutPtr(CellOf(&vbo))
        .PutBytes(matrix, 64)
        .Put<int32_t>(transformType)
        .Put<int32_t>(0);
    Publish();
}

bool GfxDeviceClient::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask,
                                           uint32_t maxVertices, uint32_t maxIndices,
                                           int topology) {
    if (!m_Threaded)
        return m_RealDevice->BeginDynamicBatching(channels, channelMask, maxVertices, maxIndices,
                                                  topology);
    WriteCommand(DeviceCmd_BeginDynamicBatching);
    // Four 32-bit values follow the 40 bytes of channel assignments, which gives 56. As in
    // BeginStaticBatching, the true answer below is given before the worker has tried to begin the
    // batch.
    StreamGroupWriter(*m_CurrentStream, 56)
        .PutBytes(&channels, 40)
        .Put<uint32_t>(channelMask)
        .Put<uint32_t>(maxVertices)
        .Put<uint32_t>(maxIndices)
        .Put<int32_t>(topology);
    return true;
}

void GfxDeviceClient::DynamicBatchMesh(const float matrix[16], const VertexBufferData& vertices,
                                       uint32_t firstVertex, uint32_t vertexCount,
                                       const uint16_t* indexBuffer, uint32_t firstIndexByte,
                                       uint32_t indexCount) {
    if (!m_Threaded) {
        m_RealDevice->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indexBuffer,
                                       firstIndexByte, indexCount);
        return;
    }
    WriteCommand(DeviceCmd_DynamicBatchMesh);
    // The matrix and the VertexBufferData struct are copied by value, but the indices go as an
    // address. They, and the memory the struct may point to, have to outlive this call until the
    // worker has batched the mesh.
    StreamGroupWriter(*m_CurrentStream, 64 + sizeof(VertexBufferData) + 16 + kStreamPtrSize)
        .PutBytes(matrix, 64)
        .PutBytes(&vertices, sizeof(VertexBufferData))
        .Put<uint32_t>(firstVertex)
        .Put<uint32_t>(vertexCount)
        .PutPtr(indexBuffer)
        .Put<uint32_t>(firstIndexByte)
        .Put<uint32_t>(indexCount);
    Publish();
}

void GfxDeviceClient::EndDynamicBatching(int transformType) {
    if (!m_Threaded) {
        m_RealDevice->EndDynamicBatching(transformType);
        return;
    }
    WriteCommand(DeviceCmd_EndDynamicBatching);
    WriteStreamI32(*m_CurrentStream, transformType);
    Publish();
}

int GfxDeviceClient::DynamicBatchSprite(const float matrix[16], const void* spriteVertices,
                                        uint32_t vertexCount, const uint16_t* indices,
                                        uint32_t indexCount, uint32_t color) {
    if (!m_Threaded)
        return m_RealDevice->DynamicBatchSprite(matrix, spriteVertices, vertexCount, indices,
                                                indexCount, color);
    WriteCommand(DeviceCmd_DynamicBatchSprite);
    // Vertices and indices both go as addresses, so the two arrays must stay valid until the
    // command has run. The remaining 12 bytes are the two counts and the colour.
    StreamGroupWriter(*m_CurrentStream, 64 + 2 * kStreamPtrSize + 12)
        .PutBytes(matrix, 64)
        .PutPtr(spriteVertices)
        .Put<uint32_t>(vertexCount)
        .PutPtr(indices)
        .Put<uint32_t>(indexCount)
        .Put<uint32_t>(color);
    Publish();
    // As in StaticBatchMesh, the answer is the count that was passed in, not a result from the
    // real device; a sprite of 4 vertices answers 4.
    return int(vertexCount);
}

void GfxDeviceClient::AddBatchingStats(int batchedPrimitives, int batchedVertices,
                                       int batchedDrawCalls) {
    if (!m_Threaded) {
        m_RealDevice->AddBatchingStats(batchedPrimitives, batchedVertices, batchedDrawCalls);
        return;
    }
    WriteCommand(DeviceCmd_AddBatchingStats);
    StreamGroupWriter(*m_CurrentStream, 12)
        .Put<int32_t>(batchedPrimitives)
        .Put<int32_t>(batchedVertices)
        .Put<int32_t>(batchedDrawCalls);
}

// GPU skinning: the real device makes the real state at once (a plain object, no device
// call); the client hands out its proxy and carries the updates and the skinning itself.
GPUSkinningInfo* GfxDeviceClient::CreateGPUSkinningInfo() {
    // The call goes straight to the real device even when threaded, so the real state exists
    // before any command can name its address. A client without a real device gets null here.
    GPUSkinningInfo* realInfo =
        m_RealDevice != nullptr ? m_RealDevice->CreateGPUSkinningInfo() : nullptr;
    // The proxy holds the real state and a reference to this client, so the client must outlive
    // it. DeleteGPUSkinningInfo is what ends both objects; no proxy is made when there is no real
    // state.
    return realInfo != nullptr ? new ClientGPUSkinningInfo(*this, realInfo) : nullptr;
}

void GfxDeviceClient::WaitForSkinningPasses() {
    // Without a worker the skinning calls have already run when they return, so there is nothing
    // to wait for.
    if (!m_Threaded)
        return;
    // The fence has to go to a stream that the worker reads, so the current stream is swapped for
    // the main one just while the fence is written. It is restored before the wait, so the caller
    // goes on writing where it was.
    ThreadedStreamBuffer* previous = m_CurrentStream;
    m_CurrentStream = &MainStreamForWaits();
    const uint32_t fence = InsertCPUFence();
    m_CurrentStream = previous;
    WaitOnCPUFence(fence);
}

void ClientGPUSkinningInfo::SetVertexCount(int count) {
    // An unchanged value returns early, which spares the caller a full wait for the worker.
    // Setting the same count each frame therefore costs one comparison.
    if (real->GetVertexCount() == count)
        return;
    // The worker reads the real state through the address in the SkinOnGPU command, so passes
    // already handed on must be finished before the state changes. Written without the wait, the
    // new count could reach a pass that was issued with the old one.
    client.WaitForSkinningPasses();
    real->SetVertexCount(count);
}

void ClientGPUSkinningInfo::SetChannelMask(uint32_t mask) {
    if (real->GetChannelMask() == mask)
        return;
    // The mask is part of the same shared state as the vertex count, so the order is again to wait
    // first and write second.
    client.WaitForSkinningPasses();
    real->SetChannelMask(mask);
}

void ClientGPUSkinningInfo::SetStride(int stride) {
    if (real->GetStride() == stride)
        return;
    // A pass still running would step through its vertices with a changed stride if this wait came
    // after the write.
    client.WaitForSkinningPasses();
    real->SetStride(stride);
}

void ClientGPUSkinningInfo::SetBonesPerVertex(int bones) {
    if (real->GetBonesPerVertex() == bones)
        return;
    // The pending passes must still see the old number of bones per vertex. All four setters call
    // the real object on the client's thread, which is sound only behind this wait.
    client.WaitForSkinningPasses();
    real->SetBonesPerVertex(bones);
}

void GfxDeviceClient::DeleteGPUSkinningInfo(GPUSkinningInfo* info) {
    // The cast is unchecked: the handle must be a proxy from this client's CreateGPUSkinningInfo,
    // not a state taken from the real device. A null handle is ignored.
    auto* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (proxy == nullptr)
        return;
    if (m_Threaded) {
        // A list that deletes the state may run only once.
        if (Recording())
            MarkUnusable();
        // The real state is deleted through the stream, behind the passes that were written before
        // and still use its address. Deleting it directly here would pull it away from under them.
        WriteCommand(DeviceCmd_DeleteGPUSkinningInfo);
        WriteStreamPtr(*m_CurrentStream, proxy->real);
        Publish();
    } else {
        m_RealDevice->DeleteGPUSkinningInfo(proxy->real);
    }
    // The proxy can go at once in both modes, because the commands carry the address of the real
    // state and never that of the proxy.
    delete proxy;
}

// Threaded, the worker's answer does not come back (the command has no result slot): the
// client answers true for a pass it has handed on.
bool GfxDeviceClient::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) {
    auto* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (proxy == nullptr)
        return false;
    if (!m_Threaded) {
        // The proxy keeps the caller's VBO as its destination, which the real device cannot use.
        // It is translated for each pass, so a destination changed between two calls is picked up.
        proxy->real->SetDestVBO(DirectOf(proxy->GetDestVBO()));
        return m_RealDevice->SkinOnGPU(proxy->real, lastThisFrame);
    }
    WriteCommand(DeviceCmd_SkinOnGPU);
    WriteStreamPtr(*m_CurrentStream, proxy->real);
    // The destination is read from the proxy now and travels with the command as a cell. A later
    // change of the proxy's destination does not touch a pass that is already written.
    WriteStreamPtr(*m_CurrentStream, CellOf(proxy->GetDestVBO()));
    const uint8_t last = lastThisFrame ? 1 : 0;
    // The flag is written as one unaligned byte, so the reader must take one byte too and not a
    // 32-bit value like the other fields.
    WriteStreamUnaligned(*m_CurrentStream, &last, 1);
    Publish();
    return true;
}

void GfxDeviceClient::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                           const void* boneInfluences, bool dirty) {
    auto* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (proxy == nullptr)
        return;
    if (!m_Threaded) {
        m_RealDevice->UpdateSkinSourceData(proxy->real, vertices, boneInfluences, dirty);
        return;
    }
    // The source arrays stay the caller's only until the worker has read them, so the client
    // waits on a fence behind the command. Both go to the main stream: a recording has no
    // reader that could pass the fence.
    ThreadedStreamBuffer* previous = m_CurrentStream;
    // Unlike the other skinning commands, this one bypasses a recording: the update runs now and
    // is not repeated when the recorded list is played.
    m_CurrentStream = &MainStreamForWaits();
    WriteCommand(DeviceCmd_UpdateSkinSourceData);
    WriteStreamPtr(*m_CurrentStream, proxy->real);
    WriteStreamPtr(*m_CurrentStream, vertices);
    WriteStreamPtr(*m_CurrentStream, boneInfluences);
    const uint8_t flag = dirty ? 1 : 0;
    WriteStreamUnaligned(*m_CurrentStream, &flag, 1);
    Publish();
    // The fence is inserted after the command and while the main stream is still current, so
    // passing it means that the worker has finished the update. Only then may the caller change or
    // free its arrays.
    const uint32_t fence = InsertCPUFence();
    m_CurrentStream = previous;
    WaitOnCPUFence(fence);
}

void GfxDeviceClient::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount,
                                          const float* poses) {
    auto* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (proxy == nullptr)
        return;
    if (!m_Threaded) {
        m_RealDevice->UpdateSkinBonePoses(proxy->real, boneCount, poses);
        return;
    }
    // A null pointer or a count of zero or less becomes 0, so the copy below never reads from null
    // and a negative count never turns into a huge unsigned size.
    const int32_t count = poses != nullptr && boneCount > 0 ? boneCount : 0;
    WriteCommand(DeviceCmd_UpdateSkinBonePoses);
    WriteStreamPtr(*m_CurrentStream, proxy->real);
    WriteStreamI32(*m_CurrentStream, count);
    // Each pose is 64 bytes, 16 floats, so 30 bones give 1920 bytes. The poses are copied into the
    // stream, which is why this needs no fence as UpdateSkinSourceData does. With a count of 0 the
    // group is empty.
    StreamGroupWriter(*m_CurrentStream, uint32_t(count) * 64).PutBytes(poses, size_t(count) * 64);
    Publish();
}

// ---- Render surfaces and targets ----

ClientRenderSurface* GfxDeviceClient::NewSurfaceRecord(int width, int height, int depthFormat) {
    // The size and format are kept on the client's side so that they can be asked for or compared
    // before the real surface exists. The caller owns the new record until it hands it to
    // DestroyRenderSurface.
    auto* record = new ClientRenderSurface;
    record->width = width;
    record->height = height;
    record->depthFormat = depthFormat;
    return record;
}

RenderSurfaceHandle GfxDeviceClient::RealSurface(RenderSurfaceHandle handle, bool color) const {
    ClientRenderSurface* record = ToClientSurface(handle);
    // A missing handle, or a record without a real surface, stands for the screen: the back
    // buffer's colour or depth surface is given, as the flag asks. This reads record->real
    // directly and so belongs on the paths that do not serialize.
    if (record != nullptr && record->real != nullptr)
        return record->real;
    return color ? m_RealDevice->GetBackBufferColorSurface()
                 : m_RealDevice->GetBackBufferDepthSurface();
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width,
                                                              int height, int samples, int depth,
                                                              int dimension, int format,
                                                              uint32_t flags) {
    ClientRenderSurface* record = NewSurfaceRecord(width, height, 0);
    // NewSurfaceRecord does not set the colour format, so it is stored here. GetDefaultRTFormat
    // answers from this field instead of asking the real surface.
    record->colorFormat = format;
    if (!m_SerializeCommands) {
        record->real = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples,
                                                              depth, dimension, format, flags);
        return ToSurfaceHandle(record);
    }
    WriteCommand(DeviceCmd_CreateRenderColorSurface);
    // The record's address goes first so that the worker knows which record the new surface
    // belongs to. The caller gets the handle at once and may use it in later commands, which the
    // worker reaches only after this one.
    WriteStreamPtr(*m_CurrentStream, record);
    // Eight 32-bit fields make 32 bytes. The texture is sent as its ID, so no pixel data is
    // involved here.
    StreamGroupWriter(*m_CurrentStream, 32)
        .Put<int32_t>(texture)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(samples)
        .Put<int32_t>(depth)
        .Put<int32_t>(dimension)
        .Put<int32_t>(format)
        .Put<uint32_t>(flags);
    return ToSurfaceHandle(record);
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width,
                                                              int height, int samples,
                                                              int dimension, int depthFormat,
                                                              uint32_t flags) {
    // The depth format goes into the record straight away, and the colour format is left as the
    // record's own default.
    ClientRenderSurface* record = NewSurfaceRecord(width, height, depthFormat);
    if (!m_SerializeCommands) {
        record->real = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples,
                                                              dimension, depthFormat, flags);
        return ToSurfaceHandle(record);
    }
    WriteCommand(DeviceCmd_CreateRenderDepthSurface);
    WriteStreamPtr(*m_CurrentStream, record);
    // Seven fields make 28 bytes, one fewer than for a colour surface, which also carries a depth
    // count. The two commands therefore cannot share one layout in the reader.
    StreamGroupWriter(*m_CurrentStream, 28)
        .Put<int32_t>(texture)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(samples)
        .Put<int32_t>(dimension)
        .Put<int32_t>(depthFormat)
        .Put<uint32_t>(flags);
    return ToSurfaceHandle(record);
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceHandle& surface) {
    ClientRenderSurface* record = ToClientSurface(surface);
    if (record == nullptr)
        return;
    // The record is taken out of the active targets first, since SetUsageOfActive and
    // SetRenderTargetsImpl write through these pointers. One left behind would be used after the
    // record is gone.
    for (ClientRenderSurface*& active : m_ActiveColors)
        if (active == record)
            active = nullptr;
    if (m_ActiveDepth == record)
        m_ActiveDepth = nullptr;
    if (m_SerializeCommands) {
        WriteCommand(DeviceCmd_DestroyRenderSurface);
        // The record is not deleted on this path, because commands written earlier may still hold
        // its address. It goes to the worker with the destroy command, and the client must not
        // touch it again.
        WriteStreamPtr(*m_CurrentStream, record);
    } else {
        if (record->real != nullptr)
            m_RealDevice->DestroyRenderSurface(record->real);
        delete record;
    }
    // The caller's handle is cleared in both modes, so a second call with the same variable finds
    // null and does nothing. Other copies of the handle are not reset.
    surface = nullptr;
}

void GfxDeviceClient::SetRenderTargets(int count, RenderSurfaceHandle* colors,
                                       RenderSurfaceHandle depth, int mipLevel, int face) {
    SetRenderTargetsImpl(count, colors, depth, mipLevel, face, 0, false);
}

void GfxDeviceClient::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors,
                                                RenderSurfaceHandle depth, int mipLevel, int face,
                                                uint32_t flags) {
    // The last argument, not the value of the flags, selects the command: flags of 0 passed here
    // still take the route with flags.
    SetRenderTargetsImpl(count, colors, depth, mipLevel, face, flags, true);
}

void GfxDeviceClient::SetRenderTargetsImpl(int count, RenderSurfaceHandle* colors,
                                           RenderSurfaceHandle depth, int mipLevel, int face,
                                           uint32_t flags, bool withFlags) {
    // The check comes before any state is changed, so a rejected call leaves the previous targets
    // active. Single colour entries may be null; the array itself may not.
    if (count < 1 || count > 4 || colors == nullptr) {
        ONDRA_ERROR("GfxDevice: SetRenderTargets needs 1 to 4 colour surfaces");
        return;
    }
    // All four slots start as null, so slots from count upwards are cleared. With a count of 2,
    // slots 2 and 3 end as null even if the previous call had filled them.
    ClientRenderSurface* newColors[4] = {};
    for (int i = 0; i < count; ++i)
        newColors[i] = ToClientSurface(colors[i]);
    ClientRenderSurface* newDepth = ToClientSurface(depth);
    // A surface that leaves its slot goes from a non-zero usage to 3. For example, a draw sets 2
    // and the switch makes it 3, while a surface whose contents were discarded has 0 and keeps it.
    // This must run before the copy below replaces the old pointers.
    if (m_Stats.timingActive) {
        for (int i = 0; i < 4; ++i)
            if (m_ActiveColors[i] != nullptr && m_ActiveColors[i] != newColors[i] &&
                m_ActiveColors[i]->usage != 0)
                m_ActiveColors[i]->usage = 3;
        if (m_ActiveDepth != nullptr && m_ActiveDepth != newDepth && m_ActiveDepth->usage != 0)
            m_ActiveDepth->usage = 3;
    }
    std::memcpy(m_ActiveColors, newColors, sizeof(m_ActiveColors));
    m_ActiveDepth = newDepth;
    // This check reports and does not stop: the targets are bound all the same. It looks at the
    // first colour surface alone, and skips it when it is the back buffer.
    if (newColors[0] != nullptr && !newColors[0]->backBuffer && newDepth != nullptr &&
        (newDepth->width != newColors[0]->width || newDepth->height != newColors[0]->height))
        ONDRA_ERROR("Dimensions of color surface does not match dimensions of depth surface");
    if (m_SerializeCommands) {
        // The two commands share the layout of the group and differ in the trailing flags, so the
        // reader must know from the command whether one more value follows.
        WriteCommand(withFlags ? DeviceCmd_SetRenderTargetsWithFlags : DeviceCmd_SetRenderTargets);
        // All four colour slots are written whatever the count is, which keeps the group at a
        // fixed size: five pointers and three 32-bit values. The pointers are client records,
        // whose real surfaces the worker may not have made yet.
        StreamGroupWriter group(*m_CurrentStream, 5 * kStreamPtrSize + 12);
        for (ClientRenderSurface* record : m_ActiveColors)
            group.PutPtr(record);
        group.PutPtr(newDepth).Put<int32_t>(count).Put<int32_t>(mipLevel).Put<int32_t>(face);
        if (withFlags)
            WriteStreamI32(*m_CurrentStream, int32_t(flags));
        Publish();
        return;
    }
    // Here the real surfaces are looked up at once. A null entry below count becomes the back
    // buffer's colour surface, and a null depth its depth surface, while entries from count
    // upwards stay null.
    RenderSurfaceHandle realColors[4] = {};
    for (int i = 0; i < count; ++i)
        realColors[i] = RealSurface(ToSurfaceHandle(newColors[i]), true);
    RenderSurfaceHandle realDepth = RealSurface(depth, false);
    if (withFlags)
        m_RealDevice->SetRenderTargetsWithFlags(count, realColors, realDepth, mipLevel, face,
                                                flags);
    else
        m_RealDevice->SetRenderTargets(count, realColors, realDepth, mipLevel, face);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source,
                                          RenderSurfaceHandle destination) {
    if (!m_SerializeCommands) {
        m_RealDevice->ResolveColorSurface(RealSurface(source, true),
                                          RealSurface(destination, true));
        return;
    }
    WriteCommand(DeviceCmd_ResolveColorSurface);
    // The handles are written as the client's records and not translated, since the real surface
    // may not exist until the worker gets to this command.
    WriteStreamPtr(*m_CurrentStream, source);
    WriteStreamPtr(*m_CurrentStream, destination);
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle& surface) {
    ClientRenderSurface* record = ToClientSurface(surface);
    if (record == nullptr)
        return;
    // Clearing the usage means that SetRenderTargetsImpl will not mark the surface with 3 when it
    // is later replaced, unless a draw has set it again in between. The client keeps this mark in
    // both modes.
    record->usage = 0;
    if (!m_SerializeCommands) {
        // The real call takes the handle by reference, so it gets a local copy and cannot change
        // the record's own field. Without a real surface nothing is discarded; there is no fall
        // back to the back buffer here.
        RenderSurfaceHandle real = record->real;
        if (real != nullptr)
            m_RealDevice->DiscardContents(real);
        return;
    }
    WriteCommand(DeviceCmd_DiscardContents);
    WriteStreamPtr(*m_CurrentStream, record);
}

void GfxDeviceClient::SetUsageOfActive(int usage) {
    // Any of the four slots may be empty, also below a filled one, so each is tested. A surface
    // bound in two slots simply gets the same value twice.
    for (ClientRenderSurface* record : m_ActiveColors)
        if (record != nullptr)
            record->usage = usage;
    if (m_ActiveDepth != nullptr)
        m_ActiveDepth->usage = usage;
}

void GfxDeviceClient::ClearDiscardMarkOnActiveSurfaces() {
    // This changes the client's marks and writes no command. Surfaces that are not bound now keep
    // their mark; ClearDiscardMark clears one of those by its handle.
    SetUsageOfActive(0);
}

void GfxDeviceClient::ClearDiscardMark(RenderSurfaceHandle surface) {
    if (ClientRenderSurface* record = ToClientSurface(surface))
        record->usage = 0;
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle color,
                                              RenderSurfaceHandle depth) {
    if (!m_SerializeCommands) {
        m_RealDevice->ResolveDepthIntoTexture(RealSurface(color, true), RealSurface(depth, false));
        return;
    }
    WriteCommand(DeviceCmd_ResolveDepthIntoTexture);
    StreamGroupWriter(*m_CurrentStream, 2 * kStreamPtrSize).PutPtr(color).PutPtr(depth);
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int index) {
    // The answer is the client's record from the last accepted SetRenderTargets call, not a real
    // surface, and may run ahead of what the worker has bound. An index outside 0 to 3 gives null,
    // as does an empty slot.
    return index >= 0 && index < 4 ? ToSurfaceHandle(m_ActiveColors[index]) : nullptr;
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderDepthSurface() {
    return ToSurfaceHandle(m_ActiveDepth);
}

bool GfxDeviceClient::IsRenderTextureSizeSupported(int width, int height, int format,
                                                   int depthFormat) {
    // The question is answered at once on the calling thread, without a command. A client that has
    // no real device falls back to the base class's rule.
    return m_RealDevice != nullptr
               ? m_RealDevice->IsRenderTextureSizeSupported(width, height, format, depthFormat)
               : GfxDevice::IsRenderTextureSizeSupported(width, height, format, depthFormat);
}

void GfxDeviceClient::SetSurfaceHint(RenderSurfaceHandle surface, int kind, int value) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetSurfaceHint(RealSurface(surface, true), kind, value);
        return;
    }
    WriteCommand(DeviceCmd_SetSurfaceHint);
    StreamGroupWriter(*m_CurrentStream, kStreamPtrSize + 8)
        .PutPtr(surface)
        .Put<int32_t>(kind)
        .Put<int32_t>(value);
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                            int x, int y, int width, int height) {
    if (!m_SerializeCommands) {
        // RealSurface is not used here, because it would turn a missing surface into the back
        // buffer. A null handle must reach the real device as null.
        ClientRenderSurface* c = ToClientSurface(color);
        ClientRenderSurface* d = ToClientSurface(depth);
        m_RealDevice->GrabIntoRenderTexture(c != nullptr ? c->real : nullptr,
                                            d != nullptr ? d->real : nullptr, x, y, width, height);
        return;
    }
    WriteCommand(DeviceCmd_GrabIntoRenderTexture);
    StreamGroupWriter(*m_CurrentStream, 2 * kStreamPtrSize + 16)
        .PutPtr(color)
        .PutPtr(depth)
        .Put<int32_t>(x)
        .Put<int32_t>(y)
        .Put<int32_t>(width)
        .Put<int32_t>(height);
    Publish();
}

// ---- Native objects (under thread ownership) ----

// A client without a worker has no real device to take: the native objects are none.
bool GfxDeviceClient::HasNativeDevice(const char* operation) const {
    // The native calls ask this first, and each returns 0, null or nothing when it fails. The
    // operation's name serves the error message alone.
    if (m_RealDevice != nullptr)
        return true;
    ONDRA_ERROR(FormatString("GfxDevice: %s needs the real device, which a client without a "
                             "worker does not have",
                             operation));
    return false;
}

intptr_t GfxDeviceClient::ResolveTextureID(intptr_t nativeTexture) {
    if (!HasNativeDevice("ResolveTextureID"))
        return 0;
    // The real device is called on this thread, so ownership is taken around the call and given
    // back right after it. The answer is held in a local variable because it must be fetched
    // before the release. A return added between the two would keep the ownership.
    AcquireThreadOwnership();
    const intptr_t answer = m_RealDevice->ResolveTextureID(nativeTexture);
    ReleaseThreadOwnership();
    return answer;
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, void* nativeTexture) {
    if (!HasNativeDevice("RegisterNativeTexture"))
        return;
    // The same bracket is needed although there is no answer: the registration changes the real
    // device, which the worker otherwise uses.
    AcquireThreadOwnership();
    m_RealDevice->RegisterNativeTexture(texture, nativeTexture);
    ReleaseThreadOwnership();
}

void* GfxDeviceClient::GetNativeGfxDevice() {
    if (!HasNativeDevice("GetNativeGfxDevice"))
        return nullptr;
    AcquireThreadOwnership();
    void* answer = m_RealDevice->GetNativeGfxDevice();
    ReleaseThreadOwnership();
    return answer;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture) {
    if (!HasNativeDevice("GetNativeTexturePointer"))
        return nullptr;
    AcquireThreadOwnership();
    void* answer = m_RealDevice->GetNativeTexturePointer(texture);
    ReleaseThreadOwnership();
    return answer;
}

void* GfxDeviceClient::GetNativeTextureFromID(TextureID texture) {
    if (!HasNativeDevice("GetNativeTextureFromID"))
        return nullptr;
    AcquireThreadOwnership();
    void* answer = m_RealDevice->GetNativeTextureFromID(texture);
    ReleaseThreadOwnership();
    return answer;
}

// ---- Textures ----

void GfxDeviceClient::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data,
                                      int dataSize, int width, int height, int format, int mipCount,
                                      uint32_t uploadFlags, int skipMipLevels, int usageMode,
                                      int colorSpace) {
    if (!m_SerializeCommands) {
        m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format,
                                      mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace);
        return;
    }
    // Data and size are reduced to one number: null data or a size of zero or less is sent as 0.
    // This also keeps a negative size from becoming a huge unsigned one in WriteBufferData.
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_UploadTexture2D);
    // Eleven 32-bit fields make 44 bytes. The size sent is the corrected one, not dataSize, so
    // that it agrees with the block that follows.
    StreamGroupWriter(*m_CurrentStream, 44)
        .Put<int32_t>(texture)
        .Put<int32_t>(dimension)
        .Put<int32_t>(size)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(format)
        .Put<int32_t>(mipCount)
        .Put<uint32_t>(uploadFlags)
        .Put<int32_t>(skipMipLevels)
        .Put<int32_t>(usageMode)
        .Put<int32_t>(colorSpace);
    // The pixels follow the group as a separate block. The call is made even for a size of 0,
    // unlike in UploadTextureRegion, which leaves it out.
    WriteBufferData(data, uint32_t(size));
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize,
                                             int mipLevel, int x, int y, int width, int height,
                                             int format, int colorSpace) {
    if (!m_SerializeCommands) {
        m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height,
                                             format, colorSpace);
        return;
    }
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_UploadTextureSubData2D);
    // The size comes second here but third in UploadTexture2D, so each upload command needs its
    // own reading order. Nine fields make 36 bytes.
    StreamGroupWriter(*m_CurrentStream, 36)
        .Put<int32_t>(texture)
        .Put<int32_t>(size)
        .Put<int32_t>(mipLevel)
        .Put<int32_t>(x)
        .Put<int32_t>(y)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(format)
        .Put<int32_t>(colorSpace);
    WriteBufferData(data, uint32_t(size));
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize,
                                        int faceDataSize, int size, int format, int mipCount,
                                        uint32_t uploadFlags, int colorSpace) {
    if (!m_SerializeCommands) {
        m_RealDevice->UploadTextureCube(texture, data, dataSize, faceDataSize, size, format,
                                        mipCount, uploadFlags, colorSpace);
        return;
    }
    // The corrected byte count needs a name of its own, because size is already the parameter for
    // the cube's edge. Both are written below, and mixing them up would still compile.
    const int32_t bytes = data != nullptr && dataSize > 0 ? dataSize : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_UploadTextureCube);
    StreamGroupWriter(*m_CurrentStream, 32)
        .Put<int32_t>(texture)
        .Put<int32_t>(bytes)
        .Put<int32_t>(faceDataSize)
        .Put<int32_t>(size)
        .Put<int32_t>(format)
        .Put<int32_t>(mipCount)
        .Put<uint32_t>(uploadFlags)
        .Put<int32_t>(colorSpace);
    WriteBufferData(data, uint32_t(bytes));
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize,
                                      int width, int height, int depth, int format, int mipCount,
                                      uint32_t uploadFlags) {
    if (!m_SerializeCommands) {
        m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format,
                                      mipCount, uploadFlags);
        return;
    }
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_UploadTexture3D);
    // The fields again add up to the stated 32 bytes. The depth of the volume follows its height,
    // in the place where UploadTexture2D sends the format.
    StreamGroupWriter(*m_CurrentStream, 32)
        .Put<int32_t>(texture)
        .Put<int32_t>(size)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(depth)
        .Put<int32_t>(format)
        .Put<int32_t>(mipCount)
        .Put<uint32_t>(uploadFlags);
    WriteBufferData(data, uint32_t(size));
}

void GfxDeviceClient::DeleteTexture(TextureID texture) {
    if (!m_SerializeCommands) {
        m_RealDevice->DeleteTexture(texture);
        return;
    }
    // The deletion keeps its place in the stream, so uploads written before it still find the
    // texture. Just the ID travels.
    WriteCommand(DeviceCmd_DeleteTexture);
    WriteStreamI32(*m_CurrentStream, texture);
}

void GfxDeviceClient::UploadTextureRegion(int a, int b, int c, int d, const void* data, int size,
                                          int last) {
    if (!m_SerializeCommands) {
        m_RealDevice->UploadTextureRegion(a, b, c, d, data, size, last);
        return;
    }
    // The size field says whether a block follows: 0 when the caller gives no data, so the
    // reader never waits for a block that was not written.
    const int32_t sent = data != nullptr && size > 0 ? size : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_UploadTextureRegion);
    StreamGroupWriter(*m_CurrentStream, 24)
        .Put<int32_t>(a)
        .Put<int32_t>(b)
        .Put<int32_t>(c)
        .Put<int32_t>(d)
        .Put<int32_t>(sent)
        .Put<int32_t>(last);
    // The same condition must hold on both sides: the block is written exactly when the size field
    // is not 0. Data given with a size of 0 counts as no data.
    if (sent != 0)
        WriteBufferData(data, uint32_t(sent));
}

// ---- Immediate mode ----

void GfxDeviceClient::ImmediateVertex(float x, float y, float z) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateVertex(x, y, z);
        return;
    }
    WriteCommand(DeviceCmd_ImmediateVertex);
    StreamGroupWriter(*m_CurrentStream, 12).Put(x).Put(y).Put(z);
    // The vertex is published, whereas the normal, colour and texture coordinate calls are not.
    // Those are meant to be written before the vertex they apply to and stand ahead of it in the
    // stream.
    Publish();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateNormal(x, y, z);
        return;
    }
    WriteCommand(DeviceCmd_ImmediateNormal);
    StreamGroupWriter(*m_CurrentStream, 12).Put(x).Put(y).Put(z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateColor(r, g, b, a);
        return;
    }
    // The colour goes as four floats, 16 bytes, and keeps its place among the vertices. Moving it
    // out of call order would colour the wrong ones.
    WriteCommand(DeviceCmd_ImmediateColor);
    StreamGroupWriter(*m_CurrentStream, 16).Put(r).Put(g).Put(b).Put(a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
        return;
    }
    WriteCommand(DeviceCmd_ImmediateTexCoordAll);
    StreamGroupWriter(*m_CurrentStream, 12).Put(x).Put(y).Put(z);
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
        return;
    }
    WriteCommand(DeviceCmd_ImmediateTexCoord);
    // The unit is written as an integer ahead of the three floats, and this is all that sets the
    // layout apart from ImmediateTexCoordAll, which has 12 bytes and no unit.
    StreamGroupWriter(*m_CurrentStream, 16).Put<int32_t>(unit).Put(x).Put(y).Put(z);
}

void GfxDeviceClient::ImmediateBegin(int primitive) {
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateBegin(primitive);
        return;
    }
    WriteCommand(DeviceCmd_ImmediateBegin);
    WriteStreamI32(*m_CurrentStream, primitive);
    Publish();
}

void GfxDeviceClient::ImmediateEnd() {
    // The end of an immediate block counts as the draw, so the active surfaces are marked here,
    // before the mode is chosen. Both routes thus leave the same usage on the records.
    BeforeDrawCall(true);
    if (!m_SerializeCommands) {
        m_RealDevice->ImmediateEnd();
        return;
    }
    WriteCommand(DeviceCmd_ImmediateEnd);
    Publish();
}

void GfxDeviceClient::BeforeDrawCall(bool) {
    // While timing is active, a draw sets the usage of every bound surface to 2.
    // SetRenderTargetsImpl later turns this into 3 when the surface is replaced.
    if (m_Stats.timingActive)
        SetUsageOfActive(2);
}

bool GfxDeviceClient::IsPositionRequiredForTexGenUnit(int unit) const {
    // With a vertex shader active the fixed-function texture generation does not apply, so no unit
    // needs the position, whatever the mask holds.
    if (m_CurrentRecord->shaderActive[kShaderVertex])
        return false;
    // Each unit has one bit: unit 3 tests 1 << 3, which is 8. The range check must stay in front,
    // as shifting a 32-bit value by a negative amount or by 32 and more is undefined.
    return unit >= 0 && unit < 32 && (m_TexGenPositionMask & (1u << unit)) != 0;
}

bool GfxDeviceClient::IsNormalRequiredForTexGenUnit(int unit) const {
    if (m_CurrentRecord->shaderActive[kShaderVertex])
        return false;
    // This uses a mask of its own, so a unit may need the normal without the position, or the
    // other way round.
    return unit >= 0 && unit < 32 && (m_TexGenNormalMask & (1u << unit)) != 0;
}

bool GfxDeviceClient::IsPositionRequiredForTexGen() const {
    // The question for all units at once is whether the mask has any bit set, and it has to keep
    // the same shader rule as the test for one unit.
    return !m_CurrentRecord->shaderActive[kShaderVertex] && m_TexGenPositionMask != 0;
}

bool GfxDeviceClient::IsNormalRequiredForTexGen() const {
    return !m_CurrentRecord->shaderActive[kShaderVertex] && m_TexGenNormalMask != 0;
}

// The renderer is the client's copy of the real device's (0 for a client without one).
int GfxDeviceClient::GetDefaultRTFormat() const {
    if (m_Renderer != kGfxRendererGLES20)
        return 0;
    // Only the OpenGL ES 2.0 device probes its formats; a stand-in of that renderer answers 0.
    const auto* gles = dynamic_cast<const GfxDeviceGLES20*>(m_RealDevice);
    if (gles == nullptr)
        return 0;
    // The first active colour record answers with the format its surface was made in (the
    // worker may still be making the real surface); the screen and no target with the default
    // framebuffer's.
    for (const ClientRenderSurface* record : m_ActiveColors) {
        if (record != nullptr)
            return record->backBuffer ? gles->GetRenderSurfaceFormatGLES(nullptr)
                                      : record->colorFormat;
    }
    return gles->GetRenderSurfaceFormatGLES(nullptr);
}

int GfxDeviceClient::GetDefaultHDRRTFormat() const {
    // Format 2 is the answer unless the renderer is OpenGL ES 2.0 and its capabilities lack it. In
    // that case the default format is used, which can itself be 0.
    if (m_Renderer == kGfxRendererGLES20 && !gGraphicsCaps.supportsRenderTextureFormat[2])
        return GetDefaultRTFormat();
    return 2;
}

// ---- Plug-ins and extended operations ----

#define ONDRA_CLIENT_FORWARD_OR_WRITE(Call, Command, ...)                                          \
    if (!m_SerializeCommands) {                                                                    \
        m_RealDevice->Call;                                                                        \
        return;                                                                                    \
    }                                                                                              \
    WriteCommand(Command);                                                                         \
    for (int32_t value : {__VA_ARGS__})                                                            \
        WriteStreamI32(*m_CurrentStream, value);

void GfxDeviceClient::IssuePluginEvent(int eventID) {
    // The macro holds the whole body, with a return in its direct branch, so it fits functions
    // without a result. It ends in a complete loop statement, which is why no semicolon follows.
    ONDRA_CLIENT_FORWARD_OR_WRITE(IssuePluginEvent(eventID), DeviceCmd_IssuePluginEvent, eventID)
}
void GfxDeviceClient::ExtendedOperation3(int a, int b, int c) {
    // The values after the command are written one by one in the order listed, each as a 32-bit
    // integer. The reader has to take them in that order.
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation3(a, b, c), DeviceCmd_ExtendedOperation3, a, b,
                                  c)
}
void GfxDeviceClient::ExtendedOperation4(int index, int value) {
    // The macro's loop variable is also called value, but the list is evaluated before that
    // variable comes into scope. The second entry is therefore this function's parameter, as
    // intended.
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation4(index, value), DeviceCmd_ExtendedOperation4,
                                  index, value)
}
void GfxDeviceClient::ExtendedOperation5(int index, int value) {
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation5(index, value), DeviceCmd_ExtendedOperation5,
                                  index, value)
}
void GfxDeviceClient::ExtendedOperation6() {
    // This is written out by hand because the macro loops over a braced list, and an empty list
    // has no type to deduce and would not compile.
    if (!m_SerializeCommands) {
        m_RealDevice->ExtendedOperation6();
        return;
    }
    WriteCommand(DeviceCmd_ExtendedOperation6);
}
void GfxDeviceClient::ExtendedOperation11(int a, int b, int c, int d) {
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation11(a, b, c, d), DeviceCmd_ExtendedOperation11, a,
                                  b, c, d)
}
void GfxDeviceClient::ExtendedOperation12(int value) {
    // Zero is dropped before the mode is looked at, so the real device never gets it through this
    // client, neither directly nor by command.
    if (value == 0)
        return;
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation12(value), DeviceCmd_ExtendedOperation12, value)
}
void GfxDeviceClient::ExtendedOperation16(int a, int b, int c) {
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation16(a, b, c), DeviceCmd_ExtendedOperation16, a, b,
                                  c)
}
void GfxDeviceClient::ExtendedOperation17(int a, int b, int c) {
    ONDRA_CLIENT_FORWARD_OR_WRITE(ExtendedOperation17(a, b, c), DeviceCmd_ExtendedOperation17, a, b,
                                  c)
}
void GfxDeviceClient::SetStereoTarget(int eye) {
    ONDRA_CLIENT_FORWARD_OR_WRITE(SetStereoTarget(eye), DeviceCmd_SetStereoTarget, eye)
}
void GfxDeviceClient::SetPlatformCameraValue(int value) {
    // This follows the macro's steps but publishes the command as well, which the calls built on
    // the macro do not.
    if (!m_SerializeCommands) {
        m_RealDevice->SetPlatformCameraValue(value);
        return;
    }
    WriteCommand(DeviceCmd_SetPlatformCameraValue);
    WriteStreamI32(*m_CurrentStream, value);
    Publish();
}
