/*
 * Exercises the engine's threading primitives with real threads: start and join, quit requests, a
 * creation that must fail, priorities, sleeping, a recursive mutex and two semaphores. Engine
 * thread entries are plain functions taking a void pointer, through which a test passes a probe to
 * fill in or the Thread itself. Values written by a thread are read after it has been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/TLSAllocator.h"
#include "Core/Threads/CurrentThread.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Semaphore.h"
#include "Core/Threads/Thread.h"
#include "TestLogCapture.h"

namespace {

// hadTempStack and onMainThread start at the opposite of what the test expects, so an entry that
// never ran fails the checks instead of passing by default.
struct EntryProbe {
    std::atomic<bool> hadTempStack{false};
    std::atomic<bool> onMainThread{true};
    Thread* self = nullptr;
    std::atomic<bool> sawQuit{false};
};

intptr_t ProbeEntry(void* data) {
    EntryProbe* probe = static_cast<EntryProbe*>(data);
    probe->hadTempStack = GetMemoryManager().GetTempAllocator()->GetCurrentStack() != nullptr;
    probe->onMainThread = IsMainThread();
    return 42;
}

TEST(Thread, RunGivesTheThreadItsTempStackAndWaitForExitJoins) {
    EntryProbe probe;
    Thread thread;
    thread.SetName("probe");
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    EXPECT_TRUE(thread.Run(&ProbeEntry, &probe));
    // The probe lives on this stack frame, so the join must come before its fields are read and
    // before it goes out of scope.
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(probe.hadTempStack);
    EXPECT_FALSE(probe.onMainThread);
    EXPECT_TRUE(IsMainThread());
}

// Gets its own Thread as data and polls it every millisecond, so it ends only after somebody
// requests the quit; a plain WaitForExit() on it would block forever.
intptr_t WaitForQuitEntry(void* data) {
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitSignaled())
        Thread::Sleep(0.001);
    return 0;
}

TEST(Thread, WaitForExitWithQuitRequestStopsALoopingThread) {
    Thread thread;
    thread.Run(&WaitForQuitEntry, &thread);
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsQuitSignaled());
}

intptr_t NothingEntry(void*) {
    return 0;
}

// Limits the address space to a little above what the process uses, then asks for a thread
// whose stack cannot fit: the creation must be reported and the thread not left running.
int RunThreadThatCannotBeCreated() {
    // The first number in statm is the total size of the process in pages; 0 stands for a file
    // that could not be opened or parsed.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        return 2;
    // With 50000 pages of 4096 bytes the limit is 204800000 + 67108864 = 271908864 bytes. The 64
    // MiB of headroom lets ordinary allocations go on, while the 1 GiB stack requested below
    // cannot fit.
    rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0)
        return 3;
    LogCapture capture;
    Thread thread;
    thread.SetName("too big");
    const bool started = thread.Run(&NothingEntry, nullptr, 1u << 30);
    bool reported = capture.AnyReportContains("Failed to create thread 'too big'");
    bool running = thread.IsRunning();
    thread.WaitForExit(); // returns at once: there is nothing to join
    return reported && !running && !started ? 0 : 1;
}

TEST(Thread, FailedCreationIsReportedAndNotLeftRunning) {
    // The death test runs the statement in a child process, so the lowered limit does not reach
    // the other tests. Exit code 1 means a failed check, 2 and 3 a setup step that did not work.
    EXPECT_EXIT(std::_Exit(RunThreadThatCannotBeCreated()), ::testing::ExitedWithCode(0), "");
}

TEST(Thread, PriorityIsOnlySetOnARunningThread) {
    Thread thread;
    thread.SetPriority(Thread::kHighestPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority); // ignored before Run
    thread.Run(&WaitForQuitEntry, &thread);
    LogCapture capture; // the default scheduler maps every priority to one value
    for (int32_t priority : {0, 1, 3, 4, 2}) {
        thread.SetPriority(priority);
        EXPECT_EQ(thread.GetPriority(), priority);
    }
    EXPECT_TRUE(capture.Reports().empty());
    thread.WaitForExit(true);
}

TEST(Thread, SleepHandlesFractionsAndNegativeValues) {
    Thread::Sleep(-1.0); // returns at once
    auto before = std::chrono::steady_clock::now();
    Thread::Sleep(0.002);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::microseconds(1900));
}

TEST(Thread, SleepSplitsIntoWholeSecondsAndNanoseconds) {
    struct Case {
        double seconds;
        bool sleeps;
        long whole;
        long nanoseconds;
    };
    for (const Case& c : {Case{1.5, true, 1, 500000000}, Case{0.002, true, 0, 2000000},
                          Case{0.0, true, 0, 0}, Case{-0.25, false, -1, 0}}) {
        // 99 appears in no expected result, so an output that SleepDuration leaves unwritten is
        // noticed, also in the negative case where it returns false.
        long whole = 99, nanoseconds = 99;
        EXPECT_EQ(Thread::SleepDuration(c.seconds, whole, nanoseconds), c.sleeps) << c.seconds;
        EXPECT_EQ(whole, c.whole) << c.seconds;
        EXPECT_EQ(nanoseconds, c.nanoseconds) << c.seconds;
    }
}

// Engine priorities against a policy whose range is 10..50 and whose default is 30; a value
// that is none of the named ones asks for the lowest.
TEST(Thread, EnginePrioritiesMapOntoThePolicysRange) {
    struct Case {
        int engine;
        int platform;
    };
    // Engine priority 1 lands halfway between the minimum and the default: (10 + 30) / 2 = 20.
    for (const Case& c :
         {Case{4, 50}, Case{2, 30}, Case{1, 20}, Case{0, 10}, Case{3, 10}, Case{-1, 10}}) {
        EXPECT_EQ(PlatformThread::TargetPriority(c.engine, 10, 50, 30), c.platform) << c.engine;
    }
    // Halfway is truncated toward zero.
    EXPECT_EQ(PlatformThread::TargetPriority(1, 0, 99, 5), 2);
}

TEST(Mutex, IsLockedSeesOtherHoldersOnly) {
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    mutex.Lock(); // recursive
    EXPECT_FALSE(mutex.IsLocked());
    bool seenLocked = false;
    bool tryLocked = true;
    std::thread other([&] {
        seenLocked = mutex.IsLocked();
        tryLocked = mutex.TryLock();
    });
    other.join();
    // join() makes the other thread's writes visible here, which is why plain bools are enough.
    EXPECT_TRUE(seenLocked);
    EXPECT_FALSE(tryLocked);
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

TEST(Semaphore, SignalBeforeWaitIsKept) {
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.WaitForSignal();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woke = true;
    });
    // May run before or after the waiter starts to wait; it must wake up in both orders.
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(AtomicSemaphore, GivesMutualExclusion) {
    AtomicSemaphore lock;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                lock.Wait();
                // A plain increment on purpose: without exclusion, updates would get lost and the
                // total would fall short of 4 * 20000 = 80000.
                ++counter;
                lock.Signal();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

} // namespace
