#include "Core/Jobs/JobScheduler.h"

#include "Core/Log/LogMessage.h"
#include "Core/Threads/Thread.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

JobScheduler* g_Scheduler = nullptr;

class LockGuard {
public:
    explicit LockGuard(AtomicSemaphore& lock) : m_Lock(lock) { m_Lock.Wait(); }
    ~LockGuard() { m_Lock.Signal(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    AtomicSemaphore& m_Lock;
};

// The processors this process may run on (a process pinned to a few cores makes a worker for
// each of them but one, not for every core of the machine).
int ProcessorCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

// How long a thread that ran out of jobs keeps looking before it sleeps. Callers open groups
// in quick succession (a frame's passes, with short serial steps between them), and a thread
// woken from sleep starts tens of microseconds later, more on a virtual machine: a worker that
// is still looking starts the next group's jobs at once, and a waiter that is still looking
// returns without being woken.
constexpr auto kWorkerSpin = std::chrono::microseconds(100);
constexpr auto kWaiterSpin = std::chrono::microseconds(20);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

// Spins until `ready` holds or the time is up; true when it held.
// It yields between rounds: on a loaded machine the processor goes to whoever has work.
template <class Ready> bool SpinUntil(Ready ready, std::chrono::microseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (ready())
                return true;
            CpuRelax();
        }
        sched_yield();
        if (std::chrono::steady_clock::now() >= end)
            return ready();
    }
}

} // namespace

int JobScheduler::WorkerCountForProcessors(int processorCount) {
    const int workers = processorCount - 1;
    return workers < 0 ? 0 : (workers > kMaxWorkerThreads ? kMaxWorkerThreads : workers);
}

JobScheduler::JobScheduler(int threadCount, int groupCount, int firstProcessor)
    : m_GroupCount(groupCount > 0 ? groupCount : 1),
      m_ThreadCount(threadCount > 0 ? threadCount : 0) {
    m_Groups = new JobGroup[static_cast<std::size_t>(m_GroupCount)];
    if (m_ThreadCount == 0)
        return;
    m_Threads = new Thread[static_cast<std::size_t>(m_ThreadCount)];
    for (int i = 0; i < m_ThreadCount; ++i) {
        m_Threads[i].SetName("OndraWorker");
        m_Threads[i].Run(&JobScheduler::WorkerThreadEntry, this, 0,
                         firstProcessor < 0 ? -1 : firstProcessor + i);
    }
}

JobScheduler::~JobScheduler() {
    if (m_ThreadCount > 0) {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < m_ThreadCount; ++i)
            m_Work.Signal();
        for (int i = 0; i < m_ThreadCount; ++i)
            m_Threads[i].WaitForExit(true);
        delete[] m_Threads;
    }
    for (int i = 0; i < m_GroupCount; ++i)
        m_Groups[i].jobs.FreeAndClear();
    delete[] m_Groups;
}

int JobScheduler::BeginGroup(int maxJobCount) {
    int group = TryReserveGroup(maxJobCount, false);
    if (group < 0)
        group = TryReserveGroup(maxJobCount, true);
    if (group < 0)
        ONDRA_ERROR("JobScheduler: too many job groups");
    return group;
}

int JobScheduler::TryReserveGroup(int maxJobCount, bool lenient) {
    m_Lock.Wait();
    int index = -1;
    for (int i = 0; i < m_GroupCount; ++i) {
        JobGroup& g = m_Groups[i];
        if (g.remaining.load() == -1 && (lenient || g.activeWorkers == 0)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        m_Lock.Signal();
        return -1;
    }
    JobGroup& group = m_Groups[index];
    group.remaining.store(1);
    // Workers still inside the slot need the lock to leave it.
    while (group.activeWorkers != 0) {
        m_Lock.Signal();
        m_Lock.Wait();
    }
    group.jobCount.store(0);
    group.nextJob.store(0);
    const std::uint32_t count = maxJobCount > 0 ? static_cast<std::uint32_t>(maxJobCount) : 0u;
    group.jobs.Reserve((count + 255u) / 256u * 256u);
    group.jobs.ResizeUninitialized(count);
    group.reservedJobs = static_cast<std::int32_t>(count);
    m_Lock.Signal();
    return index;
}

bool JobScheduler::SubmitJob(int groupID, JobFunction function, void* userData,
                             std::int32_t* result) {
    if (m_ThreadCount == 0) {
        const std::int32_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (groupID < 0 || groupID >= m_GroupCount) {
        ONDRA_ERROR("Invalid job group ID");
        return false;
    }
    JobGroup& group = m_Groups[groupID];
    const std::int32_t index = group.jobCount.load(std::memory_order_relaxed);
    // Only the group's owner submits, so this check cannot race with another submit.
    if (index >= group.reservedJobs) {
        ONDRA_ERROR("JobScheduler: more jobs submitted than the group reserved");
        return false;
    }
    group.remaining.fetch_add(1);
    group.jobs[static_cast<std::uint32_t>(index)] = JobInfo{function, userData, result};
    const std::int32_t newCount = group.jobCount.fetch_add(1) + 1;
    WakeWorkers(newCount - group.nextJob.load());
    return true;
}

void JobScheduler::WakeWorkers(int count) {
    for (int i = 0; i < count && m_IdleWorkers.load() > 0; ++i) {
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0) {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        m_Work.Signal();
    }
}

std::intptr_t JobScheduler::WorkerThreadEntry(void* self) {
    auto* scheduler = static_cast<JobScheduler*>(self);
    pthread_setname_np(pthread_self(), "OndraWorker");
    int currentGroup = -1;
    while (!scheduler->m_Quit.load()) {
        JobInfo job;
        if (scheduler->FetchNextJob(currentGroup, job)) {
            ExecuteJob(job, scheduler->m_Groups[currentGroup]);
            continue;
        }
        // Not counted idle while spinning: nobody signals it, it finds the next jobs itself.
        if (SpinUntil(
                [scheduler] { return scheduler->m_Quit.load() || scheduler->HasUnclaimedJob(); },
                kWorkerSpin))
            continue;
        scheduler->m_IdleWorkers.fetch_add(1);
        scheduler->m_Work.WaitForSignal();
    }
    return 0;
}

bool JobScheduler::FetchNextJob(int& currentGroup, JobInfo& job) {
    if (currentGroup != -1 && currentGroup == m_GroupHint.load(std::memory_order_relaxed) &&
        TakeJobFromGroup(m_Groups[currentGroup], job))
        return true;
    LockGuard lock(m_Lock);
    if (currentGroup != -1)
        --m_Groups[currentGroup].activeWorkers;
    const int start = m_GroupHint.load(std::memory_order_relaxed);
    for (int n = 0; n < m_GroupCount; ++n) {
        const int b = (start + n) % m_GroupCount;
        if (TakeJobFromGroup(m_Groups[b], job)) {
            ++m_Groups[b].activeWorkers;
            m_GroupHint.store(b, std::memory_order_relaxed);
            currentGroup = b;
            return true;
        }
    }
    currentGroup = -1;
    return false;
}

bool JobScheduler::HasUnclaimedJob() const {
    for (int i = 0; i < m_GroupCount; ++i) {
        const JobGroup& g = m_Groups[i];
        if (g.nextJob.load(std::memory_order_relaxed) < g.jobCount.load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool JobScheduler::TakeJobFromGroup(JobGroup& group, JobInfo& job) {
    std::int32_t next = group.nextJob.load();
    while (next < group.jobCount.load()) {
        if (group.nextJob.compare_exchange_weak(next, next + 1)) {
            job = group.jobs[static_cast<std::uint32_t>(next)];
            return true;
        }
    }
    return false;
}

void JobScheduler::ExecuteJob(const JobInfo& job, JobGroup& group) {
    const std::int32_t value = job.function(job.userData);
    if (job.result != nullptr) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.remaining.fetch_sub(1) - 1 == 0)
        group.done.Signal();
}

void JobScheduler::WaitForGroup(int groupID) {
    if (groupID < 0 || groupID >= m_GroupCount) {
        ONDRA_ERROR("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.remaining.fetch_sub(1) - 1 != 0) {
        m_GroupHint.store(groupID, std::memory_order_relaxed);
        JobInfo job;
        while (TakeJobFromGroup(group, job))
            ExecuteJob(job, group);
        // The last job's end signals `done` whether or not we sleep: the signal is always
        // taken, only sooner when the jobs end while we look.
        SpinUntil([&group] { return group.remaining.load(std::memory_order_acquire) == 0; },
                  kWaiterSpin);
        group.done.WaitForSignal();
    }
    group.remaining.fetch_sub(1); // 0 -> -1: the slot is free
}

void CreateJobScheduler() {
    CreateJobScheduler(JobScheduler::WorkerCountForProcessors(ProcessorCount()));
}

void CreateJobScheduler(int workerThreads) {
    if (g_Scheduler == nullptr)
        g_Scheduler = new JobScheduler(workerThreads, JobScheduler::kDefaultGroupCount, -1);
}

JobScheduler* GetJobScheduler() {
    return g_Scheduler;
}

void DestroyJobScheduler() {
    delete g_Scheduler;
    g_Scheduler = nullptr;
}
