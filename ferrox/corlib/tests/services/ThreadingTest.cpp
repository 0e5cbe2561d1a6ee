/*
 * Tests the locks, atomic operations, events, threads, thread pool and timers of the class
 * library, using native threads to create contention. The callbacks are plain functions without
 * captures, so they report through atomics and events at file level, which a test has to set up
 * before it starts the work. The monitor tests end by checking that LockRecordCount is back at 0,
 * so an Enter without its Exit shows up. PoolDrain and its two functions form a meeting point for
 * the pool workers, with which the last test proves that no queued timer tick is left.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/corlib/System/Threading/Interlocked.h"
#include "ferrox/corlib/System/Threading/Monitor.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/corlib/System/Threading/ThreadPool.h"
#include "ferrox/corlib/System/Threading/WaitHandle.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace System::Threading;

// Any script object serves as a lock or a state holder.
ferrox::Ref<System::Object> NewLockObject() {
    return ferrox::Ref<System::Object>(ferrox::New<System::IO::MemoryStream>().Get());
}

// Each thread builds its formats in a buffer of its own: texts formatted at the same time on
// several threads never mix.
TEST_F(ServicesTest, FormatsOnSeveralThreadsKeepTheirOwnTexts) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                // For t = 1 and i = 7 both sides must give "1:    7|3.50". Halves are exact in
                // binary, so the two formatters cannot differ by rounding.
                const std::string text =
                    System::Strings::Format("{0}:{1,5}|{2:F2}", t, i, i * 0.5)->ToUtf8();
                char expected[64];
                std::snprintf(expected, sizeof expected, "%d:%5d|%.2f", t, i, i * 0.5);
                if (text != expected)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ServicesTest, MonitorIsReentrantAndExclusive) {
    auto gate = NewLockObject();
    Monitor::Enter(gate.Get());
    Monitor::Enter(gate.Get());
    EXPECT_TRUE(Monitor::IsEntered(gate.Get()));
    // Starts as true, so that the first probe has to write false to pass.
    bool otherGot = true;
    // The probe needs a thread of its own, because the owner would simply enter once more. A
    // timeout of 0 tries without waiting, and the join makes the result ready to read.
    std::thread([&] { otherGot = Monitor::TryEnter(gate.Get(), 0); }).join();
    EXPECT_FALSE(otherGot);
    Monitor::Exit(gate.Get());
    std::thread([&] { otherGot = Monitor::TryEnter(gate.Get(), 0); }).join();
    EXPECT_FALSE(otherGot) << "one Exit of two Enters keeps the lock";
    Monitor::Exit(gate.Get());
    EXPECT_FALSE(Monitor::IsEntered(gate.Get()));
    // Ownership belongs to a thread, so the probe that gets the lock must also exit it before it
    // ends; otherwise a lock record would remain.
    std::thread([&] {
        otherGot = Monitor::TryEnter(gate.Get(), 0);
        if (otherGot)
            Monitor::Exit(gate.Get());
    }).join();
    EXPECT_TRUE(otherGot);
    EXPECT_EQ(Monitor::LockRecordCount(), 0);
}

TEST_F(ServicesTest, MonitorExitWithoutOwnershipRaises) {
    auto gate = NewLockObject();
    EXPECT_EQ(RaisedClass([&] { Monitor::Exit(gate.Get()); }),
              "System.Threading.SynchronizationLockException");
    Monitor::Enter(gate.Get());
    std::string fromOther;
    // The failed Exit of a thread that is not the owner must leave the lock alone: the owner's own
    // Exit below still succeeds.
    std::thread([&] { fromOther = RaisedClass([&] { Monitor::Exit(gate.Get()); }); }).join();
    EXPECT_EQ(fromOther, "System.Threading.SynchronizationLockException");
    EXPECT_EQ(RaisedClass([&] { Monitor::Pulse(NewLockObject().Get()); }),
              "System.Threading.SynchronizationLockException");
    Monitor::Exit(gate.Get());
    EXPECT_EQ(RaisedClass([] { Monitor::Enter(nullptr); }), "System.ArgumentNullException");
    EXPECT_EQ(Monitor::LockRecordCount(), 0);
}

TEST_F(ServicesTest, MonitorCountsUnderContention) {
    auto gate = NewLockObject();
    std::int64_t counter = 0; // guarded by the monitor only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Entering twice checks that the inner scope's exit does not give up the lock
                // while the outer one lasts. With 4 threads and 2000 rounds each, a lost update
                // would leave the counter below 8000.
                LockScope outer(gate.Get());
                LockScope inner(gate.Get());
                ++counter;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8000);
    EXPECT_EQ(Monitor::LockRecordCount(), 0);
}

TEST_F(ServicesTest, MonitorWaitReleasesTheWholeRecursionAndPulseWakes) {
    auto gate = NewLockObject();
    bool ready = false;
    bool consumed = false;
    std::thread consumer([&] {
        LockScope outer(gate.Get());
        LockScope inner(gate.Get());
        // The loop tests ready under the lock. If the producer runs first, its Pulse reaches
        // nobody, but the consumer then sees ready and does not wait at all.
        while (!ready)
            Monitor::Wait(gate.Get());
        // Wait has to take the lock back before it returns, at its full depth, as both scopes
        // still exit afterwards.
        consumed = Monitor::IsEntered(gate.Get());
    });
    {
        // Only reachable when the waiting consumer gave up both of its enters.
        LockScope lock(gate.Get());
        ready = true;
        Monitor::Pulse(gate.Get());
    }
    consumer.join();
    EXPECT_TRUE(consumed);
    Monitor::Enter(gate.Get());
    EXPECT_FALSE(Monitor::Wait(gate.Get(), 1)); // no pulse: times out, lock taken back
    EXPECT_TRUE(Monitor::IsEntered(gate.Get()));
    Monitor::Exit(gate.Get());
    EXPECT_EQ(Monitor::LockRecordCount(), 0);
}

// Increment, Decrement and Add return the new value, Exchange and CompareExchange the old one.
// CompareExchange takes the new value before the value to compare with.
TEST_F(ServicesTest, InterlockedOperations) {
    std::int32_t value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                Interlocked::Increment(&value);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(value, 40000);
    EXPECT_EQ(Interlocked::Decrement(&value), 39999);
    EXPECT_EQ(Interlocked::Add(&value, 1), 40000);
    EXPECT_EQ(Interlocked::Exchange(&value, 5), 40000);
    EXPECT_EQ(Interlocked::CompareExchange(&value, 9, 4), 5); // no match: unchanged
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Interlocked::CompareExchange(&value, 9, 5), 5);
    EXPECT_EQ(value, 9);
    // 2^40 does not fit in 32 bits, so this checks the 64-bit overload.
    std::int64_t wide = 1LL << 40;
    EXPECT_EQ(Interlocked::Increment(&wide), (1LL << 40) + 1);
}

// State for the native callbacks below: a script object carrying a counter and an event.
std::atomic<int> g_runs{0};
ferrox::Ref<ManualResetEvent> g_done;

void CountAndSignal(System::Object* state) {
    // Held for the whole Set: the waiter may drop the event as soon as it is signalled.
    const ferrox::Ref<ManualResetEvent> done = g_done;
    // The amount added tells whether the state arrived: 10 stands for one run with a state object,
    // 1 for one run without.
    if (state)
        g_runs.fetch_add(10);
    else
        g_runs.fetch_add(1);
    done->Set();
}

// Follows a thread through its life. The name can be set once, Join is refused before Start, and
// Start is refused once the thread has run.
TEST_F(ServicesTest, ThreadRunsItsEntryAndJoins) {
    g_runs = 0;
    g_done = ferrox::New<ManualResetEvent>(false);
    auto thread = ferrox::New<Thread>(&CountAndSignal, NewLockObject());
    thread->set_Name(ferrox::NewString("SendThread"));
    EXPECT_EQ(RaisedClass([&] { thread->set_Name(ferrox::NewString("again")); }),
              "System.InvalidOperationException");
    EXPECT_EQ(RaisedClass([&] { thread->Join(); }), "System.Threading.ThreadStateException");
    thread->Start();
    thread->Join();
    EXPECT_FALSE(thread->get_IsAlive());
    EXPECT_EQ(g_runs, 10);
    EXPECT_EQ(RaisedClass([&] { thread->Start(); }), "System.Threading.ThreadStateException");
    EXPECT_NE(thread->get_ManagedThreadId(), Thread::CurrentManagedThreadId());
}

void Raise(System::Object*) {
    ferrox::RaiseArgument("from a thread");
}

// Once a join has returned the thread holds no count of its object: the joiner's is the last.
TEST_F(ServicesTest, AJoinedThreadHoldsNoCountOfItsObject) {
    // Repeated because a count released just after Join returns would show only with some timings.
    for (int run = 0; run < 20; ++run) {
        auto thread = ferrox::New<Thread>(&CountAndSignal, NewLockObject());
        // The callback copies g_done when it runs, so the new event must be in place before Start.
        g_done = ferrox::New<ManualResetEvent>(false);
        thread->Start();
        thread->Join();
        EXPECT_EQ(thread->m_FerroxCount.load(), 1u) << "run " << run;
    }
}

TEST_F(ServicesTest, AnExceptionInAThreadEndsOnlyThatThread) {
    auto thread = ferrox::New<Thread>(&Raise, nullptr);
    thread->Start();
    // The thread still ends in the normal way after the raise, so Join returns true and the
    // process goes on.
    EXPECT_TRUE(thread->Join(-1));
    EXPECT_FALSE(thread->get_IsAlive());
}

TEST_F(ServicesTest, ThreadPoolRunsAWorkItem) {
    g_runs = 0;
    g_done = ferrox::New<ManualResetEvent>(false);
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem(&CountAndSignal, nullptr));
    ASSERT_TRUE(g_done->WaitOne(-1));
    // The callback counts before it calls Set, so the count is final once the wait returns.
    EXPECT_EQ(g_runs, 1);
    EXPECT_GE(ThreadPool::WorkerCount(), 2);
}

// The first wait uses up the initial signal of the automatic event, so the second one finds
// nothing. The manual event stays signalled through any number of waits until Reset.
TEST_F(ServicesTest, AutoResetEventReleasesOneWaitPerSet) {
    auto event = ferrox::New<AutoResetEvent>(true);
    EXPECT_TRUE(event->WaitOne(0));
    EXPECT_FALSE(event->WaitOne(0));
    event->Set();
    EXPECT_TRUE(event->WaitOne(-1));
    auto manual = ferrox::New<ManualResetEvent>(true);
    EXPECT_TRUE(manual->WaitOne(0));
    EXPECT_TRUE(manual->WaitOne(0));
    manual->Reset();
    EXPECT_FALSE(manual->WaitOne(0));
}

std::atomic<int> g_ticks{0};
ferrox::Ref<AutoResetEvent> g_tick;

void Tick(System::Object*) {
    const ferrox::Ref<AutoResetEvent> tick = g_tick;
    g_ticks.fetch_add(1);
    tick->Set();
}

TEST_F(ServicesTest, TimerFiresRepeatedlyUntilDisposed) {
    g_ticks = 0;
    g_tick = ferrox::New<AutoResetEvent>(false);
    auto timer = ferrox::New<Timer>(&Tick, nullptr, 0, 1);
    // Every return of WaitOne needs a Set, and each Set follows an increment, so three waits prove
    // at least three ticks. Ticks that outrun the waits merge in the event, so the count may be
    // higher.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(g_tick->WaitOne(-1));
    EXPECT_GE(g_ticks, 3);
    EXPECT_TRUE(timer->Change(-1, -1)); // stopped
    timer->Dispose();
    EXPECT_EQ(RaisedClass([&] { timer->Change(0, 0); }), "System.ObjectDisposedException");
    // -1 is accepted as "off"; -2 is out of range.
    EXPECT_EQ(RaisedClass([] { ferrox::New<Timer>(&Tick, nullptr, -2, 0); }),
              "System.ArgumentOutOfRangeException");
    g_tick = nullptr; // no tick runs after Dispose, so nothing uses the event any more
}

// Holds every pool worker in one work item at once: all items queued before have then run.
struct PoolDrain {
    std::mutex mutex;
    std::condition_variable changed;
    int workers = 0;
    int arrived = 0;
    int round = 0; // rounds completed
};
PoolDrain g_drain;

// With 4 workers, the first three items block here and the fourth completes the round and wakes
// them. A blocked item keeps its worker busy, so no worker can take two items of one round, and
// all must have finished their earlier work to arrive.
void WaitForAllWorkers(System::Object*) {
    std::unique_lock lock(g_drain.mutex);
    // The wait compares with the round seen on arrival, not with arrived, which is already reset
    // to 0 when the waiters wake. This also covers spurious wake-ups.
    const int round = g_drain.round;
    if (++g_drain.arrived == g_drain.workers) {
        g_drain.arrived = 0;
        ++g_drain.round;
        g_drain.changed.notify_all();
        return;
    }
    g_drain.changed.wait(lock, [&] { return g_drain.round != round; });
}

void DrainThreadPool() {
    // The lock is held from here until the wait releases it. The items queued below therefore
    // cannot complete the round before its number has been read; if they could, the wait might not
    // end.
    std::unique_lock lock(g_drain.mutex);
    g_drain.workers = ThreadPool::WorkerCount();
    const int round = g_drain.round;
    for (int i = 0; i < g_drain.workers; ++i)
        ThreadPool::QueueUserWorkItem(&WaitForAllWorkers, nullptr);
    g_drain.changed.wait(lock, [&] { return g_drain.round != round; });
}

std::atomic<int> g_busyTicks{0};
void BusyTick(System::Object*) {
    g_busyTicks.fetch_add(1);
}

TEST_F(ServicesTest, TimerRunsNoCallbackAfterDispose) {
    // A period of 0 queues ticks back to back, so some are always waiting on the pool.
    for (int round = 0; round < 20; ++round) {
        g_busyTicks = 0;
        auto timer = ferrox::New<Timer>(&BusyTick, nullptr, 0, 0);
        // Makes sure the timer is in full run before it is disposed.
        while (g_busyTicks.load() < 10)
            std::this_thread::yield();
        timer->Dispose();
        const int atDispose = g_busyTicks.load();
        // A tick still queued at Dispose would run before the drain ends and raise the count above
        // atDispose.
        DrainThreadPool();
        EXPECT_EQ(g_busyTicks.load(), atDispose) << "round " << round;
    }
}

} // namespace
