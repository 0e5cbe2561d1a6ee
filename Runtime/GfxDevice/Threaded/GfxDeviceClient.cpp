// GfxDeviceClient: creation, streams and modes, thread ownership, frame pacing, fences,
// blocking operations, display-list recording and data blocks.

#include "GfxDevice/Threaded/GfxDeviceClient.h"

#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Threads/Thread.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/Threaded/ThreadedDisplayList.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kDefaultRingSize = 8u * 1024u * 1024u;
const float kCoreIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Prepares the record for the next recording. EndRecording calls it after the new list has been
// built from the record, because what the list needs is wiped here.
void ClientStreamRecord::ResetRecording() {
    unusable = 0;
    shadersSet = 0;
    std::memset(shaderActive, 0, sizeof(shaderActive));
    fogPayloadOffset = -1;
    nestedDepth = 0;
    // Drops the pointers without releasing the lists; the ThreadedDisplayList built from this
    // record has taken them over.
    heldLists.clear();
    stream.Reset();
    ResetPatchInfo(patches);
}

GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t ringSize,
                                 void* externalBlock, bool callerStepsWorker) {
    // The shift turns kGfxClientDeviceFlag, which is bit 1, into 0 or 1 for the creator.
    if (flags & kGfxClientDirect)
        return CreateRealGfxDevice(renderer, int((flags >> 1) & 1u));
    const bool threaded = (flags & kGfxClientThreaded) != 0;
    if ((flags & kGfxClientNoThread) && !(flags & kGfxClientNoWorker) && !callerStepsWorker) {
        // Nothing would drain the ring: the first wait of the client would never end.
        ONDRA_ERROR("GfxDevice: a client without a worker thread needs a caller that steps the "
                    "worker; not created");
        return nullptr;
    }
    if ((flags & kGfxClientNoWorker) && !threaded) {
        // Only a threaded client has the ring the outside reader reads; an unthreaded one
        // would forward every call to a real device it does not have.
        ONDRA_ERROR("GfxDevice: a client without a worker must be threaded; not created");
        return nullptr;
    }
    PrintConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    SetGfxThreadingMode(threaded ? 1 : 2);
    const bool noWorker = (flags & kGfxClientNoWorker) != 0;
    auto* client = new GfxDeviceClient(threaded, noWorker,
                                       ringSize != 0 ? ringSize : kDefaultRingSize, externalBlock);
    // No worker means no real device either: the capabilities are asked of the party that reads
    // the ring. The client is returned even when no reply came in time.
    if (noWorker) {
        client->SetRealDevice(nullptr);
        client->ReadCapsFromServer();
        return client;
    }
    // For this renderer the client is installed before Startup runs, so the failure path below has
    // to take it out of the slot again before deleting it.
    if (renderer == kGfxRendererGLES30)
        SetGfxDevice(client);
    // True just for a threaded client without kGfxClientNoThread: flags 1 gives 1 and starts the
    // thread, while 17 gives 17 and 0 gives 0, which do not.
    const bool startThread = (flags & (kGfxClientThreaded | kGfxClientNoThread)) == 1u;
    GfxDevice* real = client->GetWorker()->Startup(renderer, startThread, int((flags >> 1) & 1u));
    if (real == nullptr) {
        SetGfxThreadingMode(0);
        if (&GfxDeviceSlot().Get() == client)
            SetGfxDevice(nullptr);
        delete client;
        return nullptr;
    }
    client->SetRealDevice(real);
    // The hook runs on this thread, so ownership is taken around it. SetRealDevice has to come
    // first, as AcquireThreadOwnership also acquires the device stored there. Unthreaded, both
    // ownership calls return at once.
    client->AcquireThreadOwnership();
    if (real->IsThreadable())
        static_cast<GfxThreadableDevice*>(real)->ThreadableHook(0);
    client->ReleaseThreadOwnership();
    return client;
}

GfxDeviceClient::GfxDeviceClient(bool threaded, bool noWorker, uint32_t ringSize,
                                 void* externalBlock)
    : m_Threaded(threaded), m_SerializeCommands(threaded), m_NoWorker(noWorker) {
    // BeginRecording indexes this array with the recording depth, so its limit of one must grow
    // together with the size here.
    m_Records = new ClientStreamRecord[2];
    if (threaded) {
        if (externalBlock != nullptr) {
            m_ExternalBlock = static_cast<uint8_t*>(externalBlock);
            m_Records[0].stream.CreateRing(ThreadedStreamBuffer::kModeCallerBlock, ringSize,
                                           externalBlock);
        } else {
            m_RingBlock = new uint8_t[ringSize];
            m_Records[0].stream.CreateRing(ThreadedStreamBuffer::kModeThreaded, ringSize,
                                           m_RingBlock);
        }
        m_DynamicVBO = new ThreadedDynamicVBO(*this);
    }
    m_Records[1].stream.CreateGrowable(ThreadedStreamBuffer::kModeGrowable, 0);
    m_CurrentStream = &m_Records[0].stream;
    m_CurrentRecord = &m_Records[0];

    std::memcpy(m_World, kCoreIdentity, sizeof(m_World));
    std::memcpy(m_View, kCoreIdentity, sizeof(m_View));
    std::memcpy(m_Projection, kCoreIdentity, sizeof(m_Projection));
    std::memcpy(m_DeviceProjection, kCoreIdentity, sizeof(m_DeviceProjection));
    std::memcpy(m_ViewProjection, kCoreIdentity, sizeof(m_ViewProjection));
    std::memcpy(m_WorldView, kCoreIdentity, sizeof(m_WorldView));
    m_DirtyBits = 7;
    m_ScissorState = -1;

    // The worker is given the address of the main stream, so the records must exist before it and
    // outlive it; the destructor deletes in that order.
    if (!noWorker)
        m_Worker = new GfxDeviceWorker(kMaxDisplayListDepth, &m_Records[0].stream);
    OnCreate();

    m_BackBufferColorRecord = new ClientRenderSurface;
    m_BackBufferColorRecord->colorBackBuffer = 1;
    m_BackBufferColorRecord->backBuffer = 1;
    SetBackBufferColorSurface(ToSurfaceHandle(m_BackBufferColorRecord));
    m_BackBufferDepthRecord = new ClientRenderSurface;
    m_BackBufferDepthRecord->backBuffer = 1;
    SetBackBufferDepthSurface(ToSurfaceHandle(m_BackBufferDepthRecord));
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
}

GfxDeviceClient::~GfxDeviceClient() {
    // Quit goes out when a real device was set. A threaded client whose Startup failed, or one
    // with an external reader, skips it.
    if (m_Threaded && m_RealDevice != nullptr) {
        // A recording may still be open, and its stream has no reader to answer the quit command.
        m_CurrentStream = &m_Records[0].stream;
        WriteCommand(DeviceCmd_Quit);
        PublishAndWait();
    }
    m_CurrentStream = nullptr;
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    delete m_Worker; // destroys the real device
    m_Worker = nullptr;
    m_RealDevice = nullptr;
    delete[] m_Records;
    m_Records = nullptr;
    delete[] m_RingBlock;
    m_RingBlock = nullptr;
    // These maps own the client's records. Deleting a record leaves its real object alone, as the
    // record has no destructor of its own.
    for (auto& entry : m_BlendStates)
        delete entry.second;
    for (auto& entry : m_DepthStates)
        delete entry.second;
    for (auto& entry : m_StencilStates)
        delete entry.second;
    for (auto& entry : m_RasterStates)
        delete entry.second;
    delete m_BackBufferColorRecord;
    delete m_BackBufferDepthRecord;
}

void GfxDeviceClient::SetRealDevice(GfxDevice* realDevice) {
    m_RealDevice = realDevice;
    if (realDevice != nullptr) {
        m_Renderer = realDevice->GetRenderer();
        m_UsesOpenGLTextureCoords = realDevice->UsesOpenGLTextureCoords();
        m_BufferedFrameLimit = realDevice->GetBufferedFrameLimit();
        m_FramebufferDepthFormat = realDevice->GetFramebufferDepthFormat();
    } else {
        m_Renderer = 0;
        m_UsesOpenGLTextureCoords = true;
        m_BufferedFrameLimit = 1;
    }
}

void GfxDeviceClient::PublishAndWait() {
    // Publishing comes first, or the worker would not see the command that is to signal completion
    // and the wait would not end. Without a worker this returns right after publishing.
    m_CurrentStream->WriteSubmitData();
    if (m_Worker != nullptr)
        m_Worker->WaitForCompletion();
}

// ---- Thread ownership ----

void GfxDeviceClient::AcquireThreadOwnership() {
    if (!m_Threaded)
        return;
    // Nested calls just count: the step from 0 to 1 does the handover, a second call makes it 2
    // and returns.
    if (m_OwnershipCount++ != 0)
        return;
    // The request goes to the main stream even during a recording, whose own stream is not
    // replayed until the list is called. The previous stream is put back afterwards.
    ThreadedStreamBuffer* previous = m_CurrentStream;
    m_CurrentStream = &MainStreamForWaits();
    WriteCommand(DeviceCmd_AcquireThreadOwnership);
    PublishAndWait();
    m_CurrentStream = previous;
    // Taken after the worker has answered, so that the two threads do not hold the device
    // together.
    if (m_RealDevice != nullptr)
        m_RealDevice->AcquireThreadOwnership();
    SetRenderThread();
    // The owner talks to the real device directly, unless a recording is open, which still has to
    // collect the calls.
    m_SerializeCommands = Recording();
}

void GfxDeviceClient::ReleaseThreadOwnership() {
    if (!m_Threaded)
        return;
    if (m_OwnershipCount <= 0) {
        ONDRA_ERROR("GfxDevice: thread ownership released without being acquired");
        return;
    }
    // The test sees the old count: 2 becomes 1 and returns, 1 becomes 0 and goes on to hand the
    // device back.
    if (m_OwnershipCount-- >= 2)
        return;
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseThreadOwnership();
    m_SerializeCommands = true;
    ThreadedStreamBuffer* previous = m_CurrentStream;
    m_CurrentStream = &MainStreamForWaits();
    WriteCommand(DeviceCmd_ReleaseThreadOwnership);
    PublishAndWait();
    m_CurrentStream = previous;
}

// ---- Frames ----

void GfxDeviceClient::BeginFrame() {
    m_InsideFrame = true;
    if (!m_SerializeCommands) {
        m_RealDevice->BeginFrame();
        return;
    }
    // Holds the client back: it waits here for the worker's present of the earlier frame, so
    // presents do not pile up from frame to frame.
    if (m_PresentPending) {
        if (m_Worker != nullptr)
            m_Worker->WaitForPresent();
        m_PresentPending = false;
    }
    WriteCommand(DeviceCmd_BeginFrame);
}

void GfxDeviceClient::EndFrame() {
    // An unmatched call is ignored. This also covers the frame that HandleInvalidState closed and
    // did not reopen.
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (!m_SerializeCommands) {
        m_RealDevice->EndFrame();
        return;
    }
    WriteCommand(DeviceCmd_EndFrame);
}

void GfxDeviceClient::PresentFrame() {
    PresentFrameWithParams(nullptr);
}

void GfxDeviceClient::PresentFrameWithParams(const GfxPresentParams* params) {
    m_BackBufferColorRecord->usage = 0;
    m_BackBufferDepthRecord->usage = 0;
    if (!m_SerializeCommands) {
        m_RealDevice->PresentFrame();
        return;
    }
    // Read before the flag is set: it tells whether an earlier present has had no serialized
    // BeginFrame since.
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    WriteCommand(DeviceCmd_PresentFrame);
    // Bit 0 is set when no present was pending, bit 8 when parameters follow. A first present with
    // parameters gives 1 + 256 = 257; a second one before the next BeginFrame, without parameters,
    // gives 0.
    const int32_t packed = (wasPending ? 0 : 1) | (params != nullptr ? 1 << 8 : 0);
    StreamGroupWriter(*m_CurrentStream, 8).Put<int32_t>(packed).Put<int32_t>(m_PresentCount);
    if (params != nullptr)
        StreamGroupWriter(*m_CurrentStream, kPresentParamsSize)
            .PutBytes(params, kPresentParamsSize);
    Publish();
}

bool GfxDeviceClient::IsDeviceReady() {
    return m_Threaded ? true : m_RealDevice->IsDeviceReady();
}

bool GfxDeviceClient::IsValidState() {
    return m_RealDevice != nullptr ? m_RealDevice->IsValidState() : true;
}

bool GfxDeviceClient::HandleInvalidState() {
    if (IsValidState())
        return true;
    if (m_Renderer == kGfxRendererGLES20 || m_Renderer == kGfxRendererGLES20B)
        MarkAllVBOsLost();
    ReloadGraphicsResources(1);
    // An open frame is ended before the device is handed over and begun again after success. After
    // a failure it stays closed.
    const bool wasInsideFrame = m_InsideFrame;
    if (wasInsideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool answer = m_RealDevice != nullptr && m_RealDevice->HandleInvalidState();
    ReleaseThreadOwnership();
    if (answer && wasInsideFrame) {
        BeginFrame();
        return true;
    }
    return answer;
}

void GfxDeviceClient::FrameHook() {
    GetRealGfxDevice().FrameHook();
}

// ---- Fences and blocking operations ----

uint32_t GfxDeviceClient::InsertCPUFence() {
    if (!m_Threaded)
        return 0;
    // The command carries no number: client and worker both count fences, so they must start from
    // the same value and see the same sequence.
    WriteCommand(DeviceCmd_InsertCPUFence);
    Publish();
    return ++m_FenceCounter;
}

void GfxDeviceClient::StartFencesAt(uint32_t value) {
    m_FenceCounter = value;
    if (m_Worker != nullptr)
        m_Worker->SetCompletedFences(value);
}

uint32_t GfxDeviceClient::GetNextCPUFence() {
    return m_Threaded ? m_FenceCounter + 1 : 0;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence) {
    if (!m_Threaded || m_Worker == nullptr)
        return;
    // The signed difference survives the wrap of the counter. With the counter at 1, fence
    // 0xFFFFFFFF gives -2 and is waited for; fence 3 gives 2 and is refused, because it has not
    // been written and the wait would not end.
    if (int32_t(fence - m_FenceCounter) > 0) {
        ONDRA_ERROR("CPU fence is invalid or very old!");
        return;
    }
    m_Worker->WaitForCPUFence(fence);
}

void GfxDeviceClient::FinishRendering() {
    if (!m_SerializeCommands) {
        m_RealDevice->FinishRendering();
        return;
    }
    // The refusal also marks the recording unusable, so EndRecording will not hand out a list.
    if (RefuseWaitWhileRecording())
        return;
    WriteCommand(DeviceCmd_FinishRendering);
    PublishAndWait();
}

bool GfxDeviceClient::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) {
    if (!m_SerializeCommands)
        return m_RealDevice->CaptureScreenshot(x, y, width, height, rgba);
    if (RefuseWaitWhileRecording())
        return false;
    // The answer lands in this stack variable through its address in the command. That works
    // because PublishAndWait does not return before the worker is done.
    bool result = false;
    WriteCommand(DeviceCmd_CaptureScreenshot);
    StreamGroupWriter(*m_CurrentStream, 16 + 2 * kStreamPtrSize)
        .Put<int32_t>(x)
        .Put<int32_t>(y)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .PutPtr(rgba)
        .PutPtr(&result);
    PublishAndWait();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int x, int y, int width, int height,
                                    int destX, int destY) {
    if (!m_SerializeCommands)
        return m_RealDevice->ReadbackImage(image, x, y, width, height, destX, destY);
    if (RefuseWaitWhileRecording())
        return false;
    bool result = false;
    WriteCommand(DeviceCmd_ReadbackImage);
    StreamGroupWriter(*m_CurrentStream, 2 * kStreamPtrSize + 24)
        .PutPtr(&image)
        .Put<int32_t>(x)
        .Put<int32_t>(y)
        .Put<int32_t>(width)
        .Put<int32_t>(height)
        .Put<int32_t>(destX)
        .Put<int32_t>(destY)
        .PutPtr(&result);
    PublishAndWait();
    return result;
}

std::pair<int, int> GfxDeviceClient::QueryTexturePair(int a, int b, int c, int d, int e, int f) {
    if (!m_SerializeCommands)
        return m_RealDevice->QueryTexturePair(a, b, c, d, e, f);
    if (RefuseWaitWhileRecording())
        return {1, 1};
    int32_t result[2] = {1, 1};
    WriteCommand(DeviceCmd_QueryTexturePair);
    StreamGroupWriter(*m_CurrentStream, 24 + kStreamPtrSize)
        .Put<int32_t>(a)
        .Put<int32_t>(b)
        .Put<int32_t>(c)
        .Put<int32_t>(d)
        .Put<int32_t>(e)
        .Put<int32_t>(f)
        .PutPtr(result);
    PublishAndWait();
    return {result[0], result[1]};
}

void GfxDeviceClient::SynchronousHook(int value) {
    if (!m_SerializeCommands) {
        m_RealDevice->SynchronousHook(value);
        return;
    }
    if (RefuseWaitWhileRecording())
        return;
    WriteCommand(DeviceCmd_SynchronousHook);
    WriteStreamI32(*m_CurrentStream, value);
    PublishAndWait();
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(const char* source, ShaderErrors& outErrors) {
    if (!m_Threaded || m_Worker == nullptr)
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(source, outErrors)
                                       : GfxDevice::CreateGpuProgram(source, outErrors);
    GpuProgram* result = nullptr;
    ThreadedStreamBuffer* previous = m_CurrentStream;
    // Uses the main stream instead of refusing, so a program can be made while a list is being
    // recorded. The recording does not contain the command.
    m_CurrentStream = &MainStreamForWaits();
    WriteCommand(DeviceCmd_CreateGpuProgram);
    StreamGroupWriter(*m_CurrentStream, 3 * kStreamPtrSize)
        .PutPtr(source)
        .PutPtr(&outErrors)
        .PutPtr(&result);
    PublishAndWait();
    m_CurrentStream = previous;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return result;
}

// ---- Display lists ----

void GfxDeviceClient::BeginRecording() {
    if (m_RecordingDepth >= 1) {
        ONDRA_ERROR("GfxDevice: only one display list can be recorded at a time");
        return;
    }
    ++m_RecordingDepth;
    m_IsRecording = true;
    ClientStreamRecord& previous = *m_CurrentRecord;
    m_CurrentRecord = &m_Records[m_RecordingDepth];
    m_CurrentStream = &m_CurrentRecord->stream;
    // The recording starts with the shader stages that are active now, not with the cleared flags
    // ResetRecording left.
    std::memcpy(m_CurrentRecord->shaderActive, previous.shaderActive, kShaderTypeCount);
    m_CurrentRecord->shadersSet = 0;
    // From here calls go into the recording stream, also for an unthreaded client or one that owns
    // the device.
    m_SerializeCommands = true;
}

bool GfxDeviceClient::EndRecording(ThreadedDisplayList** outList) {
    if (m_RecordingDepth == 0) {
        ONDRA_ERROR("GfxDevice: no display list is being recorded");
        if (outList != nullptr)
            *outList = nullptr;
        return false;
    }
    // The end mark has to be in the stream before its buffer and size are taken below.
    WriteCommand(DeviceCmd_DisplayListEnd);
    ClientStreamRecord& record = *m_CurrentRecord;
    // Read now, since ResetRecording clears the flag.
    const bool unusable = record.unusable != 0;
    auto* list =
        new ThreadedDisplayList(record.stream.GetBuffer(), record.stream.GetDataSize(), record);
    record.ResetRecording();
    --m_RecordingDepth;
    m_IsRecording = m_RecordingDepth != 0;
    // Back to the state the client would have without the recording: an unthreaded client, or one
    // with an ownership count of 1, calls directly; a threaded one with count 0 writes to the
    // ring.
    m_SerializeCommands = m_RecordingDepth != 0 || (m_Threaded && m_OwnershipCount == 0);
    m_CurrentRecord = &m_Records[m_RecordingDepth];
    m_CurrentStream = &m_CurrentRecord->stream;
    // Recording has held the commands back, so the list is run once here, even an unusable one.
    // The main stream must be current again by now, or the call would go into the recording
    // stream.
    list->Call();
    if (unusable) {
        list->Release();
        if (outList != nullptr)
            *outList = nullptr;
        return false;
    }
    // With outList the caller takes over the list; without it nobody would hold the list, so it is
    // released here.
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}

void GfxDeviceClient::SetFogMirror(const void* fogPayload) {
    FogPayload fog;
    std::memcpy(&fog, fogPayload, sizeof(fog));
    m_FogParams.mode = fog.mode;
    std::memcpy(m_FogParams.color, fog.color, sizeof(fog.color));
    m_FogParams.start = fog.start;
    m_FogParams.end = fog.end;
    m_FogParams.density = fog.density;
}

void GfxDeviceClient::SetStageMirror(const uint8_t flags[kShaderTypeCount]) {
    std::memcpy(m_CurrentRecord->shaderActive, flags, kShaderTypeCount);
}

// ---- Data blocks ----

void GfxDeviceClient::WriteBufferData(const void* data, uint32_t size) {
    ThreadedStreamBuffer& stream = *m_CurrentStream;
    // Blocks above half the stream size go in pieces: with 8 MiB, exactly 4 MiB still goes inline.
    // A recording stays inline at any size, since its stream has no reader to make room piece by
    // piece.
    if (int32_t(stream.GetBufferSize() >> 1) < int32_t(size) && !Recording()) {
        stream.WriteStreamingData(data, size, 4, kGfxStreamChunkSize);
        return;
    }
    // The reservation below may have to wait for room, which the reader can free only after seeing
    // what was written before.
    stream.WriteSubmitData();
    void* at = stream.ReserveWrite(ThreadedStreamBuffer::AlignUp(size, 4), 4);
    // With null data the room is still taken, its content left unset, so that the reader's
    // position agrees.
    if (size != 0 && data != nullptr)
        std::memcpy(at, data, size);
    stream.WriteSubmitData();
}

// ---- Capability read-back of a client without a worker ----

bool GfxDeviceClient::ReadCapsFromServer() {
    ThreadedStreamBuffer& stream = *m_CurrentStream;
    m_CapsReadback.clear();
    WriteCommand(DeviceCmd_ReadCaps);
    WriteStreamI32(stream, kReadCapsMaxChunk);
    // One deadline for the whole exchange, not for each piece.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kReadCapsTimeoutSeconds);
    for (;;) {
        uint8_t* chunk = static_cast<uint8_t*>(
            stream.ReserveWrite(ThreadedStreamBuffer::AlignUp(kReadCapsMaxChunk + 4, 4), 4));
        auto* lengthWord = reinterpret_cast<std::atomic<int32_t>*>(chunk);
        // The value -1 marks the slot as unanswered. It is stored before the slot is published, or
        // it could overwrite a reply.
        lengthWord->store(-1, std::memory_order_release);
        stream.WriteSubmitData();
        int32_t length;
        while ((length = lengthWord->load(std::memory_order_acquire)) == -1) {
            if (std::chrono::steady_clock::now() > deadline) {
                // The party that should read the external ring never answered.
                ONDRA_ERROR("GfxDevice: no reply to the capability read-back; capabilities "
                            "left as they are");
                return false;
            }
            Thread::Sleep(0.0001);
        }
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (length > 0 && length <= kReadCapsMaxChunk)
            m_CapsReadback.insert(m_CapsReadback.end(), chunk + 4, chunk + 4 + length);
        // A piece below the maximum is the last. 20000 bytes come as 16384 and 3616; exactly 16384
        // need a further piece of length 0.
        if (length < kReadCapsMaxChunk)
            break; // a length above the maximum is skipped and the exchange goes on
    }
    GraphicsCapabilitiesData& plain = gGraphicsCaps;
    // A longer reply is cut to the structure's size; a shorter one leaves the remaining bytes
    // unchanged.
    const size_t count = std::min<size_t>(m_CapsReadback.size(), sizeof(plain));
    std::memcpy(&plain, m_CapsReadback.data(), count);
    return true;
}

// ---- Statistics ----

void GfxDeviceClient::ResetFrameStats() {
    // Counter block B and the frame time are the client's own; the draw and batching counters
    // come from the worker through SynchronizeStats.
    std::memset(m_Stats.counterBlockB, 0, sizeof(m_Stats.counterBlockB));
    m_Stats.frameTime = 0.0f;
    if (!m_SerializeCommands) {
        m_RealDevice->ResetFrameStats();
        return;
    }
    WriteCommand(DeviceCmd_ResetFrameStats);
}

void GfxDeviceClient::BeginFrameStats() {
    m_BackBufferColorRecord->usage = 0;
    m_BackBufferDepthRecord->usage = 0;
    m_Stats.BeginFrameTiming();
    if (!m_SerializeCommands) {
        m_RealDevice->BeginFrameStats();
        return;
    }
    // The frame time leaves out the time this thread waits for room in a full ring.
    m_WriterWaitAtFrameStart = m_CurrentStream->GetWriterWaitSeconds();
    WriteCommand(DeviceCmd_BeginFrameStats);
}

void GfxDeviceClient::EndFrameStats() {
    m_Stats.EndFrameTiming();
    if (!m_SerializeCommands) {
        m_RealDevice->EndFrameStats();
        return;
    }
    // The wait counter is a running total, so the difference is this frame's share. A total going
    // from 1.500 to 1.504 s makes a 16 ms frame count as 12 ms.
    m_Stats.frameTime -= float(m_CurrentStream->GetWriterWaitSeconds() - m_WriterWaitAtFrameStart);
    WriteCommand(DeviceCmd_EndFrameStats);
}

void GfxDeviceClient::SaveStats() {
    GfxDeviceStats::CopyStats(m_SavedStats, m_Stats);
    if (!m_SerializeCommands) {
        m_RealDevice->SaveStats();
        return;
    }
    WriteCommand(DeviceCmd_SaveStats);
}

void GfxDeviceClient::RestoreStats() {
    GfxDeviceStats::CopyStats(m_Stats, m_SavedStats);
    if (!m_SerializeCommands) {
        m_RealDevice->RestoreStats();
        return;
    }
    WriteCommand(DeviceCmd_RestoreStats);
}

void GfxDeviceClient::SynchronizeStats() {
    if (m_Threaded && m_Worker != nullptr) {
        // Takes what the worker has published so far and then asks for the next update. As nothing
        // waits here, the numbers can lag behind the commands already written.
        m_Worker->GetPublishedStats(m_Stats);
        WriteCommand(DeviceCmd_SynchronizeStats);
        return;
    }
    if (m_RealDevice != nullptr)
        GfxDeviceStats::CopyStats(m_Stats, m_RealDevice->GetFrameStats());
}
