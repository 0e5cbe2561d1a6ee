#pragma once
// The preload queue and its thread "OndraPreload": level loads, asset-bundle asset loads and
// cached-bundle loads are queued as operations; the thread performs them one at a time by
// priority; the main thread integrates what was read within a per-step budget, runs each
// operation's main-thread step while the thread waits, and runs completion callbacks.
//
// Locks: the preload thread holds the perform mutex during Perform and then takes the queue
// mutex; the main thread takes either alone (never waits for the perform mutex).

#include "Core/Threads/Thread.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Player/AsyncOperation.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <semaphore.h>
#include <string>
#include <vector>

// The operations the queue runs.
class PreloadManagerOperation : public AsyncOperation {
public:
    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress; }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override {
        m_Priority.store(priority, std::memory_order_relaxed);
    }
    // Preload thread.
    virtual void Perform() = 0;
    // Main thread, while the preload thread waits (only when HasIntegrateMainThread).
    virtual bool IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() = 0;
    virtual bool MustCompleteNextFrame() = 0;

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    float m_Progress = 0.0f;

private:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_Done{false};
};

// Modes of a level operation.
enum LoadMode : int32_t {
    kLoadLevel = 0,
    kLoadAdditiveLevel = 1,
    kLoadMainData = 2,
    kLoadAssetBundleAssets = 3,
};

class PreloadLevelOperation : public PreloadManagerOperation {
public:
    PreloadLevelOperation() = default;

    bool GetAllowSceneActivation() override {
        return m_AllowSceneActivation.load(std::memory_order_acquire);
    }
    void SetAllowSceneActivation(bool allow) override {
        m_AllowSceneActivation.store(allow, std::memory_order_release);
    }
    void Perform() override;
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Set before the operation is queued.
    std::vector<int32_t> m_PreloadList;
    int32_t m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    LoadMode m_Mode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;

    // An operation that is done (progress 1) and never queued.
    static PreloadLevelOperation* CreateDone();

private:
    std::atomic<bool> m_AllowSceneActivation{true};
    AwakeFromLoadQueue m_AwakeQueue;
};

// A level operation that is already done, not queued (the caller holds one reference).
PreloadLevelOperation* CreateDoneOperation();

class PreloadManager {
public:
    static constexpr uint32_t kThreadStackSize = 512 * 1024;
    static constexpr size_t kThreadTempAllocatorSize = 256 * 1024;

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes one reference of the operation and queues it.
    void AddToQueue(PreloadManagerOperation* operation);
    void UpdatePreloading();
    // Each UpdatePreloading joins the queued loads (JoinQueuedLoads) instead of integrating within
    // the step's budget: how far a load has got then changes no frame's content.
    void SetPreloadJoinedEachFrame(bool joined);
    void UpdatePreloadingSingleStep(bool stopAfterOneAsyncLoad);
    void WaitForAllAsyncOperationsToComplete();
    // Integrates every load queued so far, but one held at its scene activation (a later
    // frame allows it, or not), and runs their completions: a frame of a virtual-clock run ends
    // the loads queued before it, however long they take.
    void JoinQueuedLoads();
    bool IsLoadingOrQueued();
    void LockPreloading();
    void UnlockPreloading();
    // Ends the thread; queued operations get their clean-up callback, not their completion.
    void Stop();

    Thread& GetThread() { return m_Thread; }
    // Integration budget of one step, from the thread's priority.
    float GetIntegrationBudgetMilliseconds() const;

private:
    static intptr_t ThreadEntry(void* self);
    void Run();
    PreloadManagerOperation* PickNextOperation(); // under the queue mutex
    void ProcessFinishedOperations();
    void PostQueueSemaphore();
    void WaitQueueSemaphore();
    void DrainQueueSemaphore(); // under the queue mutex
    void PostIntegrationSemaphore();
    void WaitIntegrationSemaphore();

    Thread m_Thread;
    sem_t m_QueueSemaphore{};
    sem_t m_IntegrationSemaphore{};
    bool m_SemaphoresValid = false;
    std::mutex m_QueueMutex;
    std::mutex m_PerformMutex;
    std::deque<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_WaitingForIntegration{nullptr};
    // Blocking waits warn once per operation whose scene activation they overrode.
    PreloadManagerOperation* m_ActivationWarned = nullptr;
};

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void ReleasePreloadManager();
void StopPreloadManager();
// The player loop's per-frame step; nothing while no manager exists.
void UpdatePreloading();
// Each UpdatePreloading joins the queued loads (JoinQueuedLoads) instead of integrating within
// the step's budget: how far a load has got then changes no frame's content.
void SetPreloadJoinedEachFrame(bool joined);
