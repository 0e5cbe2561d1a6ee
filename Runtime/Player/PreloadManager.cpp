/*
 * Runs queued operations one at a time on a preload thread, which is started lazily by the main
 * thread's step once something is queued. The thread picks an operation, performs it and, if it
 * has a main-thread part, publishes it in m_WaitingForIntegration and sleeps on the integration
 * semaphore. The main thread's step integrates the objects read so far, runs that part, posts the
 * semaphore and later calls completion callbacks from m_Finished. The queue mutex guards m_Queue,
 * m_Finished and m_Current; the perform mutex is held while an operation is being performed.
 */
#include "Player/PreloadManager.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Player/PlayerSeams.h"
#include "Textures/Texture2D.h"
#include "ferrox/runtime/ScriptWork.h"

#include <cerrno>
#include <memory>
#include <pthread.h>

namespace {

std::unique_ptr<PreloadManager> g_PreloadManager;
std::atomic<bool> g_JoinedEachFrame{false};

void LogSemaphoreFailure(const char* what) {
    // Copied before anything else, since formatting or logging may overwrite errno.
    const int error = errno;
    ONDRA_ERROR(FormatString("Failed to %s a semaphore (errno:%d)\n", what, error));
}

} // namespace

PreloadManager::PreloadManager() {
    m_Thread.SetName("OndraPreload");
    const bool queueOpen = sem_init(&m_QueueSemaphore, 0, 0) == 0;
    if (!queueOpen)
        LogSemaphoreFailure("open");
    const bool integrationOpen = sem_init(&m_IntegrationSemaphore, 0, 0) == 0;
    if (!integrationOpen)
        LogSemaphoreFailure("open");
    m_SemaphoresValid = queueOpen && integrationOpen;
}

PreloadManager::~PreloadManager() {
    // The thread must have ended before the semaphores are destroyed, because it may be blocked on
    // either of them.
    Stop();
    if (sem_destroy(&m_QueueSemaphore) != 0)
        LogSemaphoreFailure("close");
    if (sem_destroy(&m_IntegrationSemaphore) != 0)
        LogSemaphoreFailure("close");
}

void PreloadManager::PostQueueSemaphore() {
    if (sem_post(&m_QueueSemaphore) != 0)
        LogSemaphoreFailure("post to");
}

void PreloadManager::WaitQueueSemaphore() {
    // A signal handler can interrupt the wait with EINTR; that is no wake-up, so the wait resumes.
    // Other errors are logged and end it.
    while (sem_wait(&m_QueueSemaphore) != 0) {
        if (errno != EINTR) {
            LogSemaphoreFailure("wait on");
            return;
        }
    }
}

// The count goes back to 0 without destroying the semaphore, which Stop may be posting to.
void PreloadManager::DrainQueueSemaphore() {
    while (sem_trywait(&m_QueueSemaphore) == 0) {
    }
}

void PreloadManager::PostIntegrationSemaphore() {
    if (sem_post(&m_IntegrationSemaphore) != 0)
        LogSemaphoreFailure("post to");
}

void PreloadManager::WaitIntegrationSemaphore() {
    while (sem_wait(&m_IntegrationSemaphore) != 0) {
        if (errno != EINTR) {
            LogSemaphoreFailure("wait on");
            return;
        }
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation) {
    if (operation == nullptr)
        return;
    // The push and the post happen under one lock. The thread drains the semaphore under the same
    // lock and only when the queue is empty, so it cannot discard the post of an operation it has
    // not yet seen.
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    operation->Retain();
    m_Queue.push_back(operation);
    PostQueueSemaphore();
}

PreloadManagerOperation* PreloadManager::PickNextOperation() {
    // Needs a non-empty queue, as best is dereferenced. Only a strictly higher priority replaces
    // it: with priorities 0, 5, 5 the second entry is taken.
    auto best = m_Queue.begin();
    for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it)
        if ((*it)->GetPriority() > (*best)->GetPriority())
            best = it; // ties go to the earliest
    PreloadManagerOperation* operation = *best;
    m_Queue.erase(best);
    return operation;
}

intptr_t PreloadManager::ThreadEntry(void* self) {
    static_cast<PreloadManager*>(self)->Run();
    return 0;
}

void PreloadManager::Run() {
    pthread_setname_np(pthread_self(), "OndraPreload");
    MemoryManagerThreadTempAllocatorMaintenance(kThreadTempAllocatorSize);
    ScriptingBridge& scripting = ScriptingBridgeSlot().Get();
    scripting.AttachCurrentThread();
    // Quit is tested between operations only, so one already started is carried through to
    // m_Finished before the thread leaves.
    while (!m_Thread.IsQuitSignaled()) {
        std::unique_lock<std::mutex> queueLock(m_QueueMutex);
        if (m_Queue.empty()) {
            // Posts left over from operations already taken would make the wait return at once,
            // repeatedly. A post from Stop may be discarded here too, which is why Stop keeps
            // posting until the thread has ended.
            DrainQueueSemaphore();
            queueLock.unlock();
            WaitQueueSemaphore();
            continue;
        }
        PreloadManagerOperation* operation = PickNextOperation();
        // Set before the queue mutex is released: the operation has left the queue but is not yet
        // performing, and IsLoadingOrQueued must still report it.
        m_Current = operation;
        queueLock.unlock();

        std::unique_lock<std::mutex> performLock(m_PerformMutex);
        {
            // Loading makes script objects (script fields read from files): a collection on the
            // main thread waits until this step is done; the waits below stay outside it.
            ferrox::ScriptWorkScope scriptWork;
            operation->Perform();
        }
        if (operation->HasIntegrateMainThread()) {
            m_WaitingForIntegration.store(operation, std::memory_order_seq_cst);
            // Released during the wait so that the main thread can take the perform mutex while
            // the operation is held, possibly for many frames, at its scene activation.
            performLock.unlock();
            WaitIntegrationSemaphore();
            performLock.lock();
        }
        // Perform mutex first, then queue mutex; taking them in the opposite order elsewhere could
        // deadlock. Finishing and clearing m_Current form one step under the queue mutex, so the
        // operation is never seen as neither current nor finished.
        queueLock.lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        queueLock.unlock();
        performLock.unlock();
    }
    scripting.DetachCurrentThread();
}

float PreloadManager::GetIntegrationBudgetMilliseconds() const {
    switch (m_Thread.GetPriority()) {
    case Thread::kLowestPriority:
        return 2.0f;
    case Thread::kBelowNormalPriority:
        return 4.0f;
    case Thread::kNormalPriority:
        return 10.0f;
    case Thread::kHighestPriority:
        return 50.0f;
    default:
        return 4.0f;
    }
}

void PreloadManager::UpdatePreloadingSingleStep(bool stopAfterOneAsyncLoad) {
    // After a quit signal the thread is not started again, so steps made by Stop cannot revive it.
    if (!m_Thread.IsRunning() && !m_Thread.IsQuitSignaled()) {
        bool queued = false;
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            queued = !m_Queue.empty();
        }
        if (queued)
            m_Thread.Run(&PreloadManager::ThreadEntry, this, kThreadStackSize);
    }
    Texture2D::UploadPendingTextures();
    PlayerProceduralModuleSlot().Get().UpdateWhileLoading(stopAfterOneAsyncLoad);
    // The budget is in milliseconds and the call takes seconds: normal priority gives 10 ms,
    // passed as 0.010.
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->IntegrateThreadedObjects(GetIntegrationBudgetMilliseconds() / 1000.0f);
    PreloadManagerOperation* waiting = m_WaitingForIntegration.load(std::memory_order_seq_cst);
    // An operation that disallows activation stays published and is looked at again in the next
    // step, unless the caller forces it through.
    if (waiting != nullptr && (waiting->GetAllowSceneActivation() || stopAfterOneAsyncLoad)) {
        // Cleared before the post: once woken, the thread may publish its next operation, and a
        // later clear would erase that one and leave the thread asleep.
        m_WaitingForIntegration.store(nullptr, std::memory_order_seq_cst);
        waiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        PostIntegrationSemaphore();
    }
    ProcessFinishedOperations();
}

void PreloadManager::ProcessFinishedOperations() {
    std::vector<PreloadManagerOperation*> finished;
    {
        // The list is swapped out so that callbacks run without the mutex; a callback that queues
        // another load would otherwise lock it twice.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished) {
        operation->InvokeCompletionCallback();
        // Gives back the reference taken in AddToQueue, so the operation may not be used after
        // this.
        operation->Release();
    }
}

void PreloadManager::UpdatePreloading() {
    bool mustComplete = false;
    {
        // The scope ends before the branches below, since these take the queue mutex again.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else if (g_JoinedEachFrame.load(std::memory_order_relaxed))
        JoinQueuedLoads();
    else
        UpdatePreloadingSingleStep(false);
}

void PreloadManager::WaitForAllAsyncOperationsToComplete() {
    while (IsLoadingOrQueued()) {
        // A blocking wait cannot wait for scene activation, which only a later frame could
        // allow: the operation is integrated now, as Stop does.
        PreloadManagerOperation* waiting = m_WaitingForIntegration.load(std::memory_order_seq_cst);
        const bool forceActivation = waiting != nullptr && !waiting->GetAllowSceneActivation();
        if (forceActivation && m_ActivationWarned != waiting) {
            m_ActivationWarned = waiting;
            ONDRA_WARNING("A load waiting for scene activation was activated because the main "
                          "thread waits for all loading to complete");
        }
        UpdatePreloadingSingleStep(forceActivation);
        // Straight on while there is something to integrate. Objects the loading thread is
        // still reading cannot be integrated before it has read them all: waiting for them
        // without a pause spun a processor through the whole read of a level, so the loop
        // pauses a millisecond then (what the loading thread waits for in a step is still
        // done within one).
        PersistentManager* persistent = GetPersistentManager();
        if (persistent == nullptr || !persistent->HasObjectsAwaitingIntegration())
            Thread::Sleep(0.020);
        else if (!persistent->CanIntegrateNow())
            Thread::Sleep(0.001);
    }
    m_ActivationWarned = nullptr;
    // The thread may finish its last operation after the step above but before the loop test, so
    // its callback would still be pending here.
    ProcessFinishedOperations();
}

void PreloadManager::JoinQueuedLoads() {
    for (;;) {
        UpdatePreloadingSingleStep(false);
        if (!IsLoadingOrQueued())
            break;
        PreloadManagerOperation* waiting = m_WaitingForIntegration.load(std::memory_order_seq_cst);
        if (waiting != nullptr && !waiting->GetAllowSceneActivation())
            break; // held at its activation: the queue behind it waits as well
        // Straight on while there is something to integrate, a short pause while the loading
        // thread still reads.
        PersistentManager* persistent = GetPersistentManager();
        if (persistent == nullptr || !persistent->HasObjectsAwaitingIntegration() ||
            !persistent->CanIntegrateNow())
            Thread::Sleep(0.001);
    }
    ProcessFinishedOperations();
}

bool PreloadManager::IsLoadingOrQueued() {
    // A failed try means an operation is being performed or the preloading is locked. Blocking
    // here instead could hang, as Perform may be waiting for this very thread to integrate
    // objects.
    if (!m_PerformMutex.try_lock())
        return true;
    m_PerformMutex.unlock();
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty() ||
           m_WaitingForIntegration.load(std::memory_order_seq_cst) != nullptr;
}

void PreloadManager::LockPreloading() {
    // Steps continue between attempts because the operation holding the mutex may need the main
    // thread to integrate its objects before it can finish. On return the caller owns the mutex,
    // and no operation can start performing until UnlockPreloading.
    while (!m_PerformMutex.try_lock()) {
        UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.004);
    }
}

void PreloadManager::UnlockPreloading() {
    m_PerformMutex.unlock();
}

void PreloadManager::Stop() {
    // Quit is signalled first, then the thread is freed from whatever it waits for: the forced
    // step releases a held activation, and the post wakes it from an empty queue.
    m_Thread.SignalQuit();
    while (m_Thread.IsRunning()) {
        UpdatePreloadingSingleStep(true);
        PostQueueSemaphore();
        Thread::Sleep(0.010);
    }
    m_Thread.WaitForExit(false);
    // Operations that got as far as m_Finished still receive their completion; those left in the
    // queue below are cancelled and lose the queue's reference.
    ProcessFinishedOperations();
    std::deque<PreloadManagerOperation*> queued;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        queued.swap(m_Queue);
        DrainQueueSemaphore();
    }
    for (PreloadManagerOperation* operation : queued) {
        operation->CancelCompletionCallback();
        operation->Release();
    }
}

PreloadManager& GetPreloadManager() {
    if (g_PreloadManager == nullptr)
        g_PreloadManager = std::make_unique<PreloadManager>();
    return *g_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr() {
    return g_PreloadManager.get();
}

void ReleasePreloadManager() {
    g_PreloadManager.reset();
}

void StopPreloadManager() {
    if (g_PreloadManager != nullptr)
        g_PreloadManager->Stop();
}

void SetPreloadJoinedEachFrame(bool joined) {
    g_JoinedEachFrame.store(joined, std::memory_order_relaxed);
}

void UpdatePreloading() {
    if (g_PreloadManager != nullptr)
        g_PreloadManager->UpdatePreloading();
}

PreloadLevelOperation* CreateDoneOperation() {
    return PreloadLevelOperation::CreateDone();
}
