#pragma once
// JobScheduler: short, independent engine jobs on a fixed set of "OndraWorker" threads.
//
// Calling order for one group, all from one thread:
//   int group = scheduler.BeginGroup(n);      // -1: no free group, do not go on
//   scheduler.SubmitJob(group, fn, data, &r); // at most n times
//   scheduler.WaitForGroup(group);            // runs unclaimed jobs itself, then waits
// Several groups may be open at once from different threads. With no worker threads
// every job runs inside SubmitJob. A job's result is visible once WaitForGroup returns.

#include "Core/Containers/DynamicArray.h"
#include "Core/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

class Thread;

class JobScheduler {
public:
    using JobFunction = std::int32_t (*)(void* userData);
    static constexpr int kDefaultGroupCount = 16;
    static constexpr int kMaxWorkerThreads = 128;

    JobScheduler(int threadCount, int groupCount, int firstProcessor);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    int BeginGroup(int maxJobCount);
    // False for a bad group or when the group already holds as many jobs as it reserved.
    bool SubmitJob(int group, JobFunction function, void* userData, std::int32_t* result);
    void WaitForGroup(int group);

    int GetThreadCount() const { return m_ThreadCount; }

    // Processor count - 1, at most 128 (0 on a single processor).
    static int WorkerCountForProcessors(int processorCount);

private:
    struct JobInfo {
        JobFunction function;
        void* userData;
        std::int32_t* result;
    };
    struct JobGroup {
        std::atomic<std::int32_t> remaining{-1}; // -1 free; else 1 (waiter) + unfinished jobs
        std::int32_t activeWorkers = 0;          // under the scheduler lock
        std::atomic<std::int32_t> nextJob{0};
        std::atomic<std::int32_t> jobCount{0};
        std::int32_t reservedJobs = 0;
        DynamicArray<JobInfo> jobs{kMemDynamicArray};
        Semaphore done;
    };

    static std::intptr_t WorkerThreadEntry(void* self);
    int TryReserveGroup(int maxJobCount, bool lenient);
    void WakeWorkers(int count);
    bool FetchNextJob(int& currentGroup, JobInfo& job);
    bool HasUnclaimedJob() const;
    static bool TakeJobFromGroup(JobGroup& group, JobInfo& job);
    static void ExecuteJob(const JobInfo& job, JobGroup& group);

    JobGroup* m_Groups = nullptr;
    int m_GroupCount = 0;
    int m_ThreadCount = 0;
    Thread* m_Threads = nullptr;
    std::atomic<bool> m_Quit{false};
    AtomicSemaphore m_Lock;
    Semaphore m_Work;
    std::atomic<std::int32_t> m_IdleWorkers{0};
    std::atomic<std::int32_t> m_GroupHint{0};
};

// The engine's scheduler, created during start-up with graphics.
void CreateJobScheduler();
// With that many workers whatever the processor count (tests of jobs on workers).
void CreateJobScheduler(int workerThreads);
JobScheduler* GetJobScheduler();
void DestroyJobScheduler();
