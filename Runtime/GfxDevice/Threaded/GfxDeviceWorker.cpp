// GfxDeviceWorker: start-up, the thread loop, command dispatch, data blocks, completion and
// present signals, fences, statistics and display-list replay.

#include "GfxDevice/Threaded/GfxDeviceWorker.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/ThreadedDisplayList.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include <algorithm>
#include <cstring>

// Commands written by the client are read one at a time from the current stream and carried out on
// the real device. A started worker thread loops over RunCommand; with no thread, the waiting
// methods run the same commands on the caller until the awaited signal or fence arrives. Playing a
// display list swaps the current stream for one over the list's bytes, and the list's end command
// swaps it back. Waits and signals choose between semaphores and counters by whether m_Thread is
// set.
bool ReplayExtendedCommand(int id, ThreadedStreamBuffer& stream, GfxDevice& real,
                           std::vector<uint8_t>& scratch, void (*signal)(void*), void* worker);

namespace {

// Shared by all workers in the process and stored after a command finishes, so while a command
// fails it still names the one before.
std::atomic<int> g_LastGfxCommand{0};

void SignalWorkerCompletion(void* worker) {
    static_cast<GfxDeviceWorker*>(worker)->SignalCompletion();
}

} // namespace

int GfxDeviceWorker::LastGfxCommand() {
    return g_LastGfxCommand.load(std::memory_order_relaxed);
}

// One read stream per nesting level is allocated up front, so a list called at depth 2 uses slot
// 2. The main stream is borrowed: the destructor deletes the playback streams but not that one.
GfxDeviceWorker::GfxDeviceWorker(int maxPlaybackDepth, ThreadedStreamBuffer* mainStream)
    : m_MaxPlaybackDepth(maxPlaybackDepth), m_CurrentStream(mainStream), m_MainStream(mainStream) {
    m_PublishedStats.ClearCounters();
    m_PlaybackStreams.resize(size_t(maxPlaybackDepth));
    for (auto& stream : m_PlaybackStreams)
        stream = new ThreadedStreamBuffer();
    m_PlaybackLists.assign(size_t(maxPlaybackDepth), nullptr);
}

// With a thread running, DeviceCmd_Quit must have been written first, because nothing else ends
// the thread's loop and the join waits for it.
GfxDeviceWorker::~GfxDeviceWorker() {
    if (m_Thread != nullptr) {
        m_Thread->WaitForExit(true);
        delete m_Thread;
        m_Thread = nullptr;
        // The worker let the context go when it quit; this thread takes it to destroy.
        if (m_RealDevice != nullptr)
            m_RealDevice->AcquireThreadOwnership();
    }
    SetRenderThread();
    // A device that is still the registered one goes through DestroyRealGfxDevice; the plain
    // delete serves one that was never registered or has been replaced, and also a null pointer.
    if (m_RealDevice != nullptr && &GetRealGfxDevice() == m_RealDevice)
        DestroyRealGfxDevice();
    else
        delete m_RealDevice;
    m_RealDevice = nullptr;
    // A slot is non-null only when replay stopped inside a list; the reference held for that level
    // is dropped here instead of in PopDisplayList.
    for (ThreadedDisplayList*& list : m_PlaybackLists)
        if (list != nullptr) {
            list->Release();
            list = nullptr;
        }
    for (auto* stream : m_PlaybackStreams)
        delete stream;
}

// Returns null, with no thread started, when the real device can not be made. m_RealDevice and
// m_Thread are both set before Run, because the new thread uses the first at once and tests the
// second whenever it signals.
GfxDevice* GfxDeviceWorker::Startup(int renderer, bool threaded, int deviceFlag) {
    m_RealDevice = CreateRealGfxDevice(renderer, deviceFlag);
    if (m_RealDevice == nullptr)
        return nullptr;
    SetRealGfxDevice(m_RealDevice);
    if (threaded) {
        m_Thread = new Thread();
        m_Thread->SetName("OndraGfxDeviceWorker");
        // This thread must let the context go before the worker acquires it at the top of
        // RunThread.
        m_RealDevice->ReleaseThreadOwnership();
        m_Thread->Run(&GfxDeviceWorker::RunThread, this);
        m_Thread->SetPriority(Thread::kNormalPriority);
    }
    return m_RealDevice;
}

intptr_t GfxDeviceWorker::RunThread(void* userData) {
    auto* worker = static_cast<GfxDeviceWorker*>(userData);
    worker->m_RealDevice->AcquireThreadOwnership();
    SetRenderThread();
    if (worker->m_RealDevice->IsThreadable())
        static_cast<GfxThreadableDevice*>(worker->m_RealDevice)->ThreadableHook(1);
    // The stream is loaded again for each command, because a display-list call or end may just
    // have changed it.
    while (!worker->m_QuitRequested)
        worker->RunCommand(*worker->m_CurrentStream.load());
    // The context leaves this thread so that the destroying thread can take it.
    worker->m_RealDevice->ReleaseThreadOwnership();
    return 0;
}

// ---- Waiting and signalling ----

bool GfxDeviceWorker::HasPublishedData(ThreadedStreamBuffer& stream) const {
    // Positions are compared only within one generation; a differing generation counts as data by
    // itself. The reader position is rounded up first: a reader at 13 with the writer at 16 has
    // nothing left to read, although 13 is below 16.
    ThreadedStreamBuffer::StreamHeader& writer = stream.WriterHeader();
    ThreadedStreamBuffer::StreamHeader& reader = stream.ReaderHeader();
    const uint32_t generation =
        std::atomic_ref<uint32_t>(writer.publishedGeneration).load(std::memory_order_acquire);
    const uint32_t position =
        std::atomic_ref<uint32_t>(writer.publishedPosition).load(std::memory_order_acquire);
    if (generation != reader.generation)
        return true;
    return ThreadedStreamBuffer::AlignUp(reader.position, 4) < position;
}

// Consumes one signal on success. Inside a list the published check is skipped, since the list's
// own stream supplies commands up to its end command. At depth 0 with nothing published, no other
// thread could produce the signal, so it reports an error and returns without taking one.
void GfxDeviceWorker::StepUntil(std::atomic<int>& signals) {
    while (signals.load() == 0) {
        ThreadedStreamBuffer& stream = *m_CurrentStream.load();
        if (m_PlaybackDepth == 0 && !HasPublishedData(stream)) {
            ONDRA_ERROR("GfxDevice: the client waits for a command that was never written");
            return;
        }
        RunCommand(stream);
    }
    signals.fetch_sub(1);
}

int GfxDeviceWorker::RunPendingCommands() {
    if (m_Thread != nullptr)
        return 0;
    // A list call counts as one command, and so does each command in the list: a call to a list of
    // two commands and an end adds 4.
    int count = 0;
    while (m_PlaybackDepth > 0 || HasPublishedData(*m_CurrentStream.load())) {
        RunCommand(*m_CurrentStream.load());
        ++count;
    }
    m_MainStream->ReadReleaseData();
    return count;
}

// Takes one signal per call, so waits and signalling commands must pair up; a signal left over
// would end a later wait too early.
void GfxDeviceWorker::WaitForCompletion() {
    if (m_Thread == nullptr) {
        StepUntil(m_CompletionSignals);
        return;
    }
    m_CompletionSemaphore.WaitForSignal();
}

void GfxDeviceWorker::SignalCompletion() {
    if (m_Thread == nullptr) {
        m_CompletionSignals.fetch_add(1);
        return;
    }
    m_CompletionSemaphore.Signal();
}

void GfxDeviceWorker::WaitForPresent() {
    if (m_Thread == nullptr) {
        StepUntil(m_PresentSignals);
        return;
    }
    m_PresentSemaphore.WaitForSignal();
}

// Kept apart from the completion signals, so that a finished present can not be taken for the
// answer to another command.
void GfxDeviceWorker::SignalPresent() {
    if (m_Thread == nullptr) {
        m_PresentSignals.fetch_add(1);
        return;
    }
    m_PresentSemaphore.Signal();
}

void GfxDeviceWorker::WaitForCPUFence(uint32_t fence) {
    // The signed difference keeps the order right when the counter wraps: fence 2 against
    // 0xFFFFFFFF completed gives 3 and waits, fence 3 against 5 gives -2 and returns. The two must
    // lie less than 2^31 apart.
    while (int32_t(fence - m_CompletedFences.load(std::memory_order_acquire)) > 0) {
        if (m_Thread == nullptr) {
            if (!HasPublishedData(*m_CurrentStream.load()) && m_PlaybackDepth == 0) {
                ONDRA_ERROR("GfxDevice: a CPU fence that was never written is waited for");
                return;
            }
            RunCommand(*m_CurrentStream.load());
            continue;
        }
        Thread::Sleep(0.001);
    }
}

void GfxDeviceWorker::GetPublishedStats(GfxDeviceStats& destination) {
    // Copies what the last DeviceCmd_SynchronizeStats published, not the live counters; the lock
    // keeps that command from changing them halfway through.
    Mutex::AutoLock lock(m_StatsLock);
    // Counter block B, the frame time and the timing fields are the main thread's own (its
    // renderers count into block B): only the worker's draw counters and times come over.
    std::memcpy(destination.counterBlockA, m_PublishedStats.counterBlockA,
                sizeof(destination.counterBlockA));
    destination.drawCalls = m_PublishedStats.drawCalls;
    destination.primitives = m_PublishedStats.primitives;
    destination.primitivesSent = m_PublishedStats.primitivesSent;
    destination.vertices = m_PublishedStats.vertices;
    destination.batches = m_PublishedStats.batches;
    destination.batchedDrawCalls = m_PublishedStats.batchedDrawCalls;
    destination.batchedPrimitives = m_PublishedStats.batchedPrimitives;
    destination.batchedVertices = m_PublishedStats.batchedVertices;
    destination.drawTime = m_PublishedStats.drawTime;
    destination.batchTime = m_PublishedStats.batchTime;
    destination.extraTime = m_PublishedStats.extraTime;
    destination.clientFrameTime = m_PublishedStats.clientFrameTime;
}

// ---- Data blocks ----

const uint8_t* GfxDeviceWorker::ReadBufferData(ThreadedStreamBuffer& stream, uint32_t size) {
    // The writer must make the same choice between inline and streamed. With a 1024-byte buffer,
    // 512 bytes come inline and 513 come in chunks. Releasing first gives the writer room for the
    // block, so callers must have copied any earlier payload they still need. The inline pointer
    // holds until the next release.
    if (int32_t(size) <= int32_t(stream.GetBufferSize() >> 1) || m_PlaybackDepth >= 1) {
        stream.ReadReleaseData();
        return static_cast<const uint8_t*>(
            stream.ReserveRead(ThreadedStreamBuffer::AlignUp(size, 4), 4));
    }
    if (m_StreamedData.size() < size)
        m_StreamedData.resize(size);
    stream.ReadStreamingData(m_StreamedData.data(), size, 4, kGfxStreamChunkSize);
    return m_StreamedData.data();
}

void GfxDeviceWorker::ReadStreamed(ThreadedStreamBuffer& stream, void* destination, uint32_t size) {
    if (destination == nullptr && size != 0) {
        stream.ReadStreamingData(nullptr, size, 4, kGfxStreamChunkSize);
        return;
    }
    stream.ReadStreamingData(destination, size, 4, kGfxStreamChunkSize);
}

// Shares m_StreamedData with ReadBufferData, so the returned pointer is good until the next block
// is read into it.
const uint8_t* GfxDeviceWorker::ReadStreamedIntoScratch(ThreadedStreamBuffer& stream,
                                                        uint32_t size) {
    if (m_StreamedData.size() < size)
        m_StreamedData.resize(size);
    stream.ReadStreamingData(m_StreamedData.data(), size, 4, kGfxStreamChunkSize);
    return m_StreamedData.data();
}

void GfxDeviceWorker::WriteReplyBlock(ThreadedStreamBuffer& stream, const void* source, int limit) {
    const int32_t requested = ReadStreamI32(stream);
    // The reply is written into the stream's own memory: a length word, then the data. A request
    // for 10 bytes reserves AlignUp(14, 4) = 16.
    auto* chunk = static_cast<uint8_t*>(const_cast<void*>(stream.ReserveRead(
        ThreadedStreamBuffer::AlignUp(uint32_t(std::max(requested, 0)) + 4, 4), 4)));
    const int32_t length = std::min(requested, int32_t(limit));
    if (length > 0)
        std::memcpy(chunk + 4, source, size_t(length));
    // The length is stored last, so that whoever sees it with an acquire load also sees the bytes
    // after it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    reinterpret_cast<std::atomic<int32_t>*>(chunk)->store(length, std::memory_order_release);
    stream.ReadReleaseData();
}

// ---- Display lists ----

void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList* list) {
    // Callers check the depth against m_MaxPlaybackDepth first, as it is the slot index here. One
    // reference on the list passes to the slot, and PopDisplayList releases it.
    m_PlaybackLists[size_t(m_PlaybackDepth.load())] = list;
    ThreadedStreamBuffer* stream = m_PlaybackStreams[size_t(m_PlaybackDepth.load())];
    stream->CreateReadOnly(list->GetCommands().data(), uint32_t(list->GetCommands().size()));
    m_CurrentStream = stream;
    ++m_PlaybackDepth;
}

void GfxDeviceWorker::PopDisplayList() {
    if (m_PlaybackDepth == 0) {
        ONDRA_ERROR("GfxDevice: display-list end outside a display list");
        return;
    }
    --m_PlaybackDepth;
    ThreadedDisplayList* list = m_PlaybackLists[size_t(m_PlaybackDepth.load())];
    m_PlaybackLists[size_t(m_PlaybackDepth.load())] = nullptr;
    // Leaving depth 2 goes back to playback stream 0, leaving depth 1 to the main stream. The list
    // is released after this switch, because the release may free it.
    m_CurrentStream =
        m_PlaybackDepth >= 1 ? m_PlaybackStreams[size_t(m_PlaybackDepth.load() - 1)] : m_MainStream;
    if (list != nullptr)
        list->Release();
}

// Replays the whole list before returning, with its own reference to balance the release in
// PopDisplayList. The loop ends at depth 0, so it expects to be started outside any other list.
void GfxDeviceWorker::PlaybackDisplayList(ThreadedDisplayList& list) {
    if (m_PlaybackDepth >= m_MaxPlaybackDepth) {
        ONDRA_ERROR("GfxDevice: display lists nested too deeply; the list is not replayed");
        return;
    }
    list.AddRef();
    PushDisplayList(&list);
    while (m_PlaybackDepth > 0)
        RunCommand(*m_CurrentStream.load());
}

// ---- Dispatch ----

void GfxDeviceWorker::RunCommand(ThreadedStreamBuffer& stream) {
    // About to wait for the writer: hand back what was read, so that a writer waiting for
    // room in a full ring can go on.
    if (m_PlaybackDepth == 0 && !HasPublishedData(stream))
        stream.ReadReleaseData();
    const int32_t id = ReadStreamI32(stream);
    bool handled = id >= kFirstGfxCommand && id < kFirstGfxCommand + kGfxCommandCount;
    if (handled) {
        switch (id) {
        case DeviceCmd_Quit:
            m_QuitRequested = true;
            SignalCompletion();
            break;
        case DeviceCmd_CallDisplayList: {
            auto* list = ReadStreamPtr<ThreadedDisplayList>(stream);
            // Takes its values from the calling stream, so it has to run before PushDisplayList
            // makes another stream current, and even when the call is then refused. At depth 0 the
            // command itself brings the reference that PopDisplayList releases.
            list->ApplyPatchValues(stream);
            if (m_PlaybackDepth > 0)
                list->AddRef(); // a call recorded inside a list: one reference per replay
            if (m_PlaybackDepth >= m_MaxPlaybackDepth) {
                // The writer refuses deeper calls; a stream that has one is damaged.
                ONDRA_ERROR("GfxDevice: display lists nested too deeply; the list is not "
                            "replayed");
                list->Release();
                break;
            }
            PushDisplayList(list);
            break;
        }
        case DeviceCmd_DisplayListEnd:
            PopDisplayList();
            break;
        // Named from the client's side: when the client acquires the context, the worker gives it
        // up. The signal follows the hand-over, so the client can not try to take a context still
        // held here.
        case DeviceCmd_AcquireThreadOwnership:
            m_RealDevice->ReleaseThreadOwnership();
            SignalCompletion();
            break;
        case DeviceCmd_ReleaseThreadOwnership:
            m_RealDevice->AcquireThreadOwnership();
            SetRenderThread();
            SignalCompletion();
            break;
        case DeviceCmd_InsertCPUFence:
            // The space is handed back before the count moves, so a client woken by the fence
            // finds it free. The release order pairs with the acquire load in WaitForCPUFence.
            stream.ReadReleaseData();
            m_CompletedFences.fetch_add(1, std::memory_order_release);
            break;
        case DeviceCmd_ReadCaps:
            WriteReplyBlock(stream, static_cast<const GraphicsCapabilitiesData*>(&gGraphicsCaps),
                            int(sizeof(GraphicsCapabilitiesData)));
            break;
        case DeviceCmd_SynchronizeStats: {
            Mutex::AutoLock lock(m_StatsLock);
            m_RealDevice->GetFrameStats().Reserved();
            GfxDeviceStats::CopyStats(m_PublishedStats, m_RealDevice->GetFrameStats());
            break;
        }
        case DeviceCmd_BeginFrameStats:
            m_RealDevice->GetFrameStats().BeginFrameTiming();
            m_ReaderWaitAtFrameStart = stream.GetReaderWaitSeconds();
            break;
        case DeviceCmd_EndFrameStats: {
            // The worker's busy time: the time it waited for commands is left out.
            GfxDeviceStats& stats = m_RealDevice->GetFrameStats();
            stats.EndClientFrameTiming();
            // A frame of 0.016 s in which the reader waited 0.006 s for commands counts as 0.010
            // s.
            stats.clientFrameTime =
                float(double(stats.clientFrameTime) -
                      (stream.GetReaderWaitSeconds() - m_ReaderWaitAtFrameStart));
            break;
        }
        default:
            // Tried in turn until one returns true. A helper that does not know the ID must return
            // false without reading, or the next one would start in the middle of the payload.
            handled = ReplayState(id, stream) || ReplayResources(id, stream) ||
                      ReplayFrame(id, stream) ||
                      ReplayVertexBufferCommand(id, stream, *m_RealDevice, *this) ||
                      ReplayExtendedCommand(id, stream, *m_RealDevice, m_StreamedData,
                                            &SignalWorkerCompletion, this);
            break;
        }
    }
    if (!handled) {
        // A correct writer never sends an unknown ID, and its payload length is unknown: the
        // rest of the stream can not be read in step any more.
        LogMessage(FormatString("Gfx command not handled: %d (Last command: %d)", id,
                                g_LastGfxCommand.load()),
                   0, "", 1983, kLogModeError);
        std::abort();
    }
    g_LastGfxCommand.store(id, std::memory_order_relaxed);
}
