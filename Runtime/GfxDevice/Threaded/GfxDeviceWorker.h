#pragma once
// GfxDeviceWorker: the reading side of the threaded device. It owns the real device, runs
// on the thread "OndraGfxDeviceWorker" (or, without a thread, on the client's thread when
// the client waits for it), replays every command of the client's stream on the real
// device, answers the commands the client waits for, counts CPU fences, publishes the real
// device's statistics and replays display lists by switching the stream it reads.

#include "Core/Threads/Mutex.h"
#include "Core/Threads/Semaphore.h"
#include "Core/Threads/Thread.h"
#include "Core/Threads/ThreadedStreamBuffer.h"
#include "GfxDevice/GfxDeviceStats.h"

#include <atomic>
#include <cstdint>
#include <vector>

class GfxDevice;
class ThreadedDisplayList;

class GfxDeviceWorker {
public:
    GfxDeviceWorker(int maxPlaybackDepth, ThreadedStreamBuffer* mainStream);
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the real device; with `threaded` starts the worker thread.
    GfxDevice* Startup(int renderer, bool threaded, int deviceFlag);
    static intptr_t RunThread(void* worker);
    // Reads one command from the stream and replays it.
    void RunCommand(ThreadedStreamBuffer& stream);
    // Replays a display list on the calling thread.
    void PlaybackDisplayList(ThreadedDisplayList& list);
    // Without a thread: replays every published command on the calling thread; returns how
    // many ran.
    int RunPendingCommands();
    bool HasThread() const { return m_Thread != nullptr; }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }

    // Client side.
    void WaitForCompletion();
    void SignalCompletion();
    void WaitForPresent();
    void SignalPresent();
    void WaitForCPUFence(uint32_t fence);
    // Tests: continue the completed-fence count from `value`.
    void SetCompletedFences(uint32_t value) {
        m_CompletedFences.store(value, std::memory_order_release);
    }
    uint32_t GetCompletedFences() const {
        return m_CompletedFences.load(std::memory_order_acquire);
    }
    void GetPublishedStats(GfxDeviceStats& destination);
    int GetPlaybackDepth() const { return m_PlaybackDepth; }

    // The ID of the last command any worker finished (for the unknown-command message).
    static int LastGfxCommand();

    // Reads one data block (inline or streamed by size, inline while replaying a list).
    const uint8_t* ReadBufferData(ThreadedStreamBuffer& stream, uint32_t size);
    // Reads a block that is always streamed into `destination` (null: consumed, dropped).
    void ReadStreamed(ThreadedStreamBuffer& stream, void* destination, uint32_t size);
    // The same into the worker's scratch buffer.
    const uint8_t* ReadStreamedIntoScratch(ThreadedStreamBuffer& stream, uint32_t size);

private:
    bool HasPublishedData(ThreadedStreamBuffer& stream) const;
    // Runs commands on this thread until the signal counter moves (no worker thread).
    void StepUntil(std::atomic<int>& signals);
    void WriteReplyBlock(ThreadedStreamBuffer& stream, const void* source, int limit);
    void PushDisplayList(ThreadedDisplayList* list);
    void PopDisplayList();
    // Replay helpers by area (GfxDeviceWorkerReplay.cpp).
    bool ReplayState(int id, ThreadedStreamBuffer& stream);
    bool ReplayResources(int id, ThreadedStreamBuffer& stream);
    bool ReplayFrame(int id, ThreadedStreamBuffer& stream);
    bool ReplayBuffers(int id, ThreadedStreamBuffer& stream);

    // Read by the worker thread between commands; a display list replayed synchronously on the
    // thread that holds the device changes them while the worker thread waits for commands.
    std::atomic<int> m_PlaybackDepth{0};
    int m_MaxPlaybackDepth;
    Thread* m_Thread = nullptr;
    std::atomic<ThreadedStreamBuffer*> m_CurrentStream;
    ThreadedStreamBuffer* m_MainStream;
    std::vector<ThreadedStreamBuffer*> m_PlaybackStreams;
    std::vector<ThreadedDisplayList*> m_PlaybackLists;
    std::vector<uint8_t> m_StreamedData;
    Semaphore m_PresentSemaphore;
    Semaphore m_CompletionSemaphore;
    std::atomic<int> m_PresentSignals{0};    // counted too, for stepping without a thread
    std::atomic<int> m_CompletionSignals{0}; // counted too, for stepping without a thread
    std::atomic<uint32_t> m_CompletedFences{0};
    Mutex m_StatsLock;
    GfxDeviceStats m_PublishedStats;
    GfxDevice* m_RealDevice = nullptr;
    bool m_QuitRequested = false;
    double m_ReaderWaitAtFrameStart = 0.0;
};
