/*
 * Exercises JobScheduler through its public calls: BeginGroup reserves a number of jobs, SubmitJob
 * hands them over, and WaitForGroup ends the group. The job functions share one shape, taking a
 * void pointer to data owned by the test and returning an int32 that lands in an optional result
 * slot. That data lives on the test's stack, so the wait must come before it goes out of scope.
 * Most tests build a local scheduler, while the last one drives the global one through creation
 * and destruction.
 */
#include "Core/Jobs/JobScheduler.h"

#include "Core/Log/LogMessage.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test captures the engine log (the worker threads log too).
class JobSchedulerTest : public ::testing::Test {
protected:
    int Logged(const std::string& text) const { return log.CountExact(text); }
    EngineLogCapture log;
};

// The mutex guards order, because jobs of one group may be run by different threads.
struct Recorder {
    std::mutex mutex;
    std::vector<int> order;
};
struct RecordedJob {
    Recorder* recorder;
    int value;
};

// Returns ten times the value, so a result slot can't be mistaken for the value itself.
std::int32_t RecordJob(void* data) {
    auto* job = static_cast<RecordedJob*>(data);
    std::lock_guard<std::mutex> lock(job->recorder->mutex);
    job->recorder->order.push_back(job->value);
    return job->value * 10;
}

std::int32_t Square(void* data) {
    const int n = *static_cast<int*>(data);
    return n * n;
}

TEST_F(JobSchedulerTest, WorkerCountIsProcessorsMinusOneCapped) {
    // 129 is the first count whose minus-one result equals the cap of 128, and 512 goes well past
    // it. Zero processors must give 0 workers, not -1.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {8, 7}, {129, 128}, {512, 128}, {0, 0}};
    for (const auto& [processors, workers] : cases)
        EXPECT_EQ(JobScheduler::WorkerCountForProcessors(processors), workers) << processors;
}

TEST_F(JobSchedulerTest, WithoutWorkersJobsRunInsideSubmitInOrder) {
    JobScheduler scheduler(0, 16, -1);
    Recorder recorder;
    RecordedJob jobs[3] = {{&recorder, 1}, {&recorder, 2}, {&recorder, 3}};
    std::int32_t results[3] = {};
    const int group = scheduler.BeginGroup(3);
    ASSERT_GE(group, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(scheduler.SubmitJob(group, &RecordJob, &jobs[i], &results[i]));
        // Reading order without the mutex is fine here: with no workers the job ran on this
        // thread.
        EXPECT_EQ(recorder.order.size(), static_cast<std::size_t>(i + 1)); // already ran
    }
    scheduler.WaitForGroup(group);
    EXPECT_EQ(recorder.order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(results[2], 30);
}

TEST_F(JobSchedulerTest, EveryJobRunsOnceAndResultsAreVisibleAfterWaiting) {
    JobScheduler scheduler(3, 16, -1);
    constexpr int kJobs = 1000;
    std::vector<int> inputs(kJobs);
    // No square is -1, so a slot that was never written fails the comparison below.
    std::vector<std::int32_t> results(kJobs, -1);
    for (int round = 0; round < 20; ++round) {
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; ++i) {
            // The inputs shift each round, so a result left over from the round before is caught:
            // slot 5 must hold 25 in round 0 and 36 in round 1.
            inputs[i] = i + round;
            ASSERT_TRUE(scheduler.SubmitJob(group, &Square, &inputs[i], &results[i]));
        }
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(results[i], (i + round) * (i + round));
    }
}

// Workers that ran out of jobs look for more a short while before they sleep. Groups opened at
// once after the last one and groups opened after a pause (the workers asleep by then) must
// both reach a worker, and a wait returns only after every job of its group ended.
struct HandOff {
    // Set before the first submit, so that each job can tell whether it runs on the submitting
    // thread or on a worker.
    std::thread::id submitter;
    std::atomic<bool> workerRan{false};
    std::atomic<int> finished{0};
};

// A group holds two of these jobs. If the submitting thread picks one up, it stays inside it until
// a worker has started the other, so a group that never reaches a worker shows up as workerRan
// still false.
std::int32_t RunUntilAWorkerJoins(void* data) {
    auto* handOff = static_cast<HandOff*>(data);
    if (std::this_thread::get_id() != handOff->submitter) {
        handOff->workerRan.store(true);
    } else {
        // The deadline turns a worker that never wakes into a failed expectation instead of a
        // hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!handOff->workerRan.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }
    // Holds the job open after workerRan is set, so a wait that returned too early would find
    // finished below 2.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    handOff->finished.fetch_add(1);
    return 0;
}

TEST_F(JobSchedulerTest, GroupsRightAfterAnotherAndAfterAPauseReachTheWorkers) {
    JobScheduler scheduler(2, 16, -1);
    const std::chrono::microseconds pauses[] = {std::chrono::microseconds(0),
                                                std::chrono::microseconds(20000)};
    for (const auto pause : pauses) {
        for (int round = 0; round < 8; ++round) {
            std::this_thread::sleep_for(pause);
            // A fresh object per round, on the stack: both jobs must be done with it before
            // WaitForGroup returns and the round ends.
            HandOff handOff;
            handOff.submitter = std::this_thread::get_id();
            const int group = scheduler.BeginGroup(2);
            ASSERT_GE(group, 0);
            ASSERT_TRUE(scheduler.SubmitJob(group, &RunUntilAWorkerJoins, &handOff, nullptr));
            ASSERT_TRUE(scheduler.SubmitJob(group, &RunUntilAWorkerJoins, &handOff, nullptr));
            scheduler.WaitForGroup(group);
            EXPECT_EQ(handOff.finished.load(), 2)
                << "pause " << pause.count() << " round " << round;
            EXPECT_TRUE(handOff.workerRan.load())
                << "pause " << pause.count() << " round " << round;
        }
    }
}

// Each of the six threads has one group open at a time, so at most 6 are open, well under the 16
// that the scheduler accepts.
TEST_F(JobSchedulerTest, GroupsFromSeveralThreadsAtOnce) {
    JobScheduler scheduler(2, 16, -1);
    std::atomic<int> total{0};
    // Captures nothing, so it converts to the plain function pointer that SubmitJob takes; the
    // counter travels through data.
    auto add = [](void* data) -> std::int32_t {
        static_cast<std::atomic<int>*>(data)->fetch_add(1);
        return 0;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                const int group = scheduler.BeginGroup(40);
                ASSERT_GE(group, 0);
                for (int i = 0; i < 40; ++i)
                    scheduler.SubmitJob(group, add, &total, nullptr); // no result slot
                scheduler.WaitForGroup(group);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(total.load(), 6 * 50 * 40);
}

TEST_F(JobSchedulerTest, SeventeenthOpenGroupIsRefused) {
    JobScheduler scheduler(1, 16, -1);
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.BeginGroup(1));
    // A new scheduler hands out IDs from 0 upwards, in order.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(groups[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    EXPECT_EQ(Logged("JobScheduler: too many job groups"), 1);
    for (int group : groups)
        scheduler.WaitForGroup(group); // zero jobs: returns at once
    // Waiting released the groups, so the lowest ID can be handed out again.
    EXPECT_EQ(scheduler.BeginGroup(1), 0);
    scheduler.WaitForGroup(0);
}

TEST_F(JobSchedulerTest, BadGroupIDsAndOverSubmissionAreRefused) {
    JobScheduler scheduler(1, 16, -1);
    int value = 3;
    std::int32_t result = 0;
    // Valid IDs run from 0 to 15, so 16 is the first one past the end. The two refused submits and
    // the wait on 99 log one report each, which makes the 3 expected below.
    EXPECT_FALSE(scheduler.SubmitJob(16, &Square, &value, &result));
    EXPECT_FALSE(scheduler.SubmitJob(-1, &Square, &value, &result));
    scheduler.WaitForGroup(99);
    EXPECT_EQ(Logged("Invalid job group ID"), 3);

    // Each accepted job writes a result of its own: the two may run at once.
    const int group = scheduler.BeginGroup(2);
    std::int32_t results[3] = {0, 0, 0};
    EXPECT_TRUE(scheduler.SubmitJob(group, &Square, &value, &results[0]));
    EXPECT_TRUE(scheduler.SubmitJob(group, &Square, &value, &results[1]));
    EXPECT_FALSE(scheduler.SubmitJob(group, &Square, &value, &results[2]));
    EXPECT_EQ(Logged("JobScheduler: more jobs submitted than the group reserved"), 1);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(results[0], 9);
    EXPECT_EQ(results[1], 9);
    EXPECT_EQ(results[2], 0); // the refused job never ran
    EXPECT_EQ(result, 0);
}

// Linux exposes each thread of the process as a directory whose comm file holds the thread's name.
// A thread that ends during the scan just fails to open or read and isn't counted. Returns -1 when
// the directory can't be opened.
int CountThreadsNamed(const std::string& name) {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string text;
        if (std::getline(comm, text) && text == name)
            ++count;
    }
    closedir(tasks);
    return count;
}

TEST_F(JobSchedulerTest, WorkersAreNamedOndraWorker) {
    JobScheduler scheduler(2, 16, -1);
    // The workers name themselves when they start; wait until both have.
    while (CountThreadsNamed("OndraWorker") < 2)
        std::this_thread::yield();
    EXPECT_EQ(CountThreadsNamed("OndraWorker"), 2);
}

TEST_F(JobSchedulerTest, GlobalSchedulerLifecycle) {
    // Relies on no earlier test in the same process leaving a global scheduler behind.
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    // One worker per processor the process may run on, but one (taskset narrows it).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // Derived from the affinity mask, not from the processors installed: a mask of 8 gives 7
    // workers.
    const int expected = JobScheduler::WorkerCountForProcessors(CPU_COUNT(&allowed));
    EXPECT_EQ(GetJobScheduler()->GetThreadCount(), expected);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

} // namespace
