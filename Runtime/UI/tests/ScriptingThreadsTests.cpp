// The thread table: nesting on one thread, detaching without an entry, four entries at most
// among concurrent threads, a thread whose entry sits behind freed ones keeping that one entry,
// and the run-time attachment for the entry's lifetime; the method-search filter's cases.
#include "Ferrox/ScriptingInvocation.h"
#include "UI/ScriptingThreads.h"
#include "ferrox/runtime/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A thread that runs steps handed to it one at a time and waits for each to finish.
class Worker {
public:
    // The thread starts inside this constructor, so Run may be waiting on m_Wake before the first
    // Do call.
    Worker() : m_Thread([this] { Run(); }) {}
    // An empty function is the stop signal. Do returns once Run has taken it, and the join must
    // follow, because destroying a joinable std::thread ends the process.
    ~Worker() {
        Do(nullptr);
        m_Thread.join();
    }
    // Blocks until the step has finished on the worker, so a step may capture the caller's locals
    // by reference. There is one slot and no queue. A step must not call Do on its own worker,
    // since it runs while Run holds m_Lock.
    void Do(std::function<void()> step) {
        std::unique_lock lock(m_Lock);
        m_Step = std::move(step);
        m_HasStep = true;
        m_Wake.notify_all();
        // Waiting releases m_Lock, which lets Run take the step; the predicate guards against
        // spurious wake-ups and the caller's own notify.
        m_Wake.wait(lock, [this] { return !m_HasStep; });
    }

private:
    void Run() {
        for (;;) {
            std::unique_lock lock(m_Lock);
            m_Wake.wait(lock, [this] { return m_HasStep; });
            std::function<void()> step = std::move(m_Step);
            // Read before the slot is answered: the stop step must also clear m_HasStep and
            // notify, or the destructor's Do would wait for ever.
            const bool stop = !step;
            if (step)
                step();
            // Cleared only after the step has run, as this flag is what tells Do that the work is
            // complete.
            m_HasStep = false;
            m_Wake.notify_all();
            if (stop)
                return;
        }
    }
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::function<void()> m_Step;
    bool m_HasStep = false;
    // Declared last so that the mutex, condition variable and flag exist before the thread that
    // uses them starts.
    std::thread m_Thread;
};

// Two attaches on one thread share one entry and need two detaches; a third detach finds nothing
// and returns false.
TEST(ScriptingThreads, NestedAttachFreesTheEntryAtTheLastDetach) {
    Worker w;
    w.Do([] {
        EXPECT_EQ(ferrox::CurrentThread(), nullptr);
        const std::uint64_t first = AttachScriptingThreadIfNeeded();
        EXPECT_NE(first, 0u);
        // The nested attach must return the id of the first, not that of a second entry.
        EXPECT_EQ(AttachScriptingThreadIfNeeded(), first);
        EXPECT_NE(ferrox::CurrentThread(), nullptr);
        EXPECT_TRUE(DetachScriptingThreadIfAttached());
        EXPECT_NE(ferrox::CurrentThread(), nullptr); // still one use
        EXPECT_TRUE(DetachScriptingThreadIfAttached());
        EXPECT_EQ(ferrox::CurrentThread(), nullptr);
        EXPECT_FALSE(DetachScriptingThreadIfAttached());
    });
}

TEST(ScriptingThreads, DetachWithoutAnEntryChangesNothing) {
    Worker w;
    w.Do([] { EXPECT_FALSE(DetachScriptingThreadIfAttached()); });
    // The table is still whole: four threads attach.
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < kScriptingThreadTableSize; ++i) {
        // A Worker holds a mutex and cannot be moved, so the vector stores pointers and can grow
        // while the threads run.
        workers.push_back(std::make_unique<Worker>());
        workers.back()->Do([] { EXPECT_NE(AttachScriptingThreadIfNeeded(), 0u); });
    }
    // Each worker detaches itself, because an entry belongs to the calling thread. Entries left
    // behind would reduce what later tests in the same process can attach.
    for (auto& worker : workers)
        worker->Do([] { EXPECT_TRUE(DetachScriptingThreadIfAttached()); });
}

// Eight threads compete for four entries, so four get an id and four get zero. A refused thread
// holds nothing, and its detach must return false.
TEST(ScriptingThreads, AFifthConcurrentThreadGetsZero) {
    constexpr int kThreads = 8;
    std::atomic<int> attached{0}, refused{0}, arrived{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            const std::uint64_t id = AttachScriptingThreadIfNeeded();
            (id != 0 ? attached : refused).fetch_add(1);
            arrived.fetch_add(1);
            // Every thread keeps its entry until all eight have tried. Without this barrier an
            // early thread could detach and a later one take its entry, giving more than four
            // successes.
            while (arrived.load() < kThreads)
                std::this_thread::yield();
            if (id != 0)
                EXPECT_TRUE(DetachScriptingThreadIfAttached());
            else
                EXPECT_FALSE(DetachScriptingThreadIfAttached());
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(attached.load(), kScriptingThreadTableSize);
    EXPECT_EQ(refused.load(), kThreads - kScriptingThreadTableSize);
}

// A search that stopped at the first free entry would give c a second one here; the test counts
// how many other threads still fit to show that it does not.
TEST(ScriptingThreads, AnEntryBehindFreedOnesIsReusedNotDoubled) {
    Worker a, b, c, d, e, f, g;
    auto attach = [](Worker& w) {
        std::uint64_t id = 0;
        // Reading id after Do is sound because Do returns only when the step has written it.
        w.Do([&] { id = AttachScriptingThreadIfNeeded(); });
        return id;
    };
    auto detach = [](Worker& w) {
        bool found = false;
        w.Do([&] { found = DetachScriptingThreadIfAttached(); });
        return found;
    };
    ASSERT_NE(attach(a), 0u);
    ASSERT_NE(attach(b), 0u);
    ASSERT_NE(attach(c), 0u); // third entry
    ASSERT_TRUE(detach(a));
    ASSERT_TRUE(detach(b)); // entries 1 and 2 are free, c's is behind them
    // This is a nested attach for c, which now needs two detaches although it still occupies one
    // entry.
    ASSERT_NE(attach(c), 0u);
    // c still holds one entry: three more threads fit.
    EXPECT_NE(attach(d), 0u);
    EXPECT_NE(attach(e), 0u);
    EXPECT_NE(attach(f), 0u);
    // c, d, e and f fill the four entries. Had c taken two, f would already have been refused.
    EXPECT_EQ(attach(g), 0u);
    EXPECT_TRUE(detach(c));
    EXPECT_TRUE(detach(c));
    EXPECT_FALSE(detach(c));
    // a and b detached earlier and g never got an entry, so just these three are left to release.
    for (Worker* w : {&d, &e, &f})
        EXPECT_TRUE(detach(*w));
}

TEST(ScriptingThreads, GuardAttachesForItsLifetimeOffTheMainThread) {
    Worker w;
    w.Do([] {
        {
            // The inner braces end the guard's life before the checks below, which expect its
            // destructor to have detached the thread.
            ScriptingThreadAttachment guard;
            EXPECT_TRUE(guard.Attached());
            EXPECT_NE(ferrox::CurrentThread(), nullptr);
        }
        EXPECT_EQ(ferrox::CurrentThread(), nullptr);
        // False shows that the guard returned its single use and left none behind.
        EXPECT_FALSE(DetachScriptingThreadIfAttached());
    });
}

TEST(ScriptingThreads, MethodSearchFilter) {
    struct Case {
        std::uint32_t flags;
        bool instance;
        int params;
        bool matches;
    };
    // Bit 1 accepts instance methods only, bit 2 static ones only and bit 4 those without
    // parameters; bit 8 restricts nothing. Bits combine, so flags 6 with a static method of one
    // parameter fails on bit 4 alone.
    const Case cases[] = {
        {0, true, 3, true},  {0, false, 0, true}, {1, true, 0, true},   {1, false, 0, false},
        {2, true, 0, false}, {2, false, 2, true}, {4, true, 1, false},  {4, false, 0, true},
        {8, true, 5, true},  {5, true, 0, true},  {6, false, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingMethodMatchesSearchFlags(c.flags, c.instance, c.params), c.matches)
            << c.flags << " " << c.instance << " " << c.params;
    // Bit 8 alone does not count as a modifier, while 9 does because it also contains bit 1.
    for (std::uint32_t flags : {0u, 8u})
        EXPECT_FALSE(ScriptMethodHasModifiers(flags));
    for (std::uint32_t flags : {1u, 2u, 4u, 9u})
        EXPECT_TRUE(ScriptMethodHasModifiers(flags));
}

TEST(ScriptingThreads, MethodAndObjectAccessors) {
    ferrox::Method method;
    method.params.resize(2);
    method.params[1].code = ferrox::TypeCode::I4;
    EXPECT_EQ(ScriptingMethodGetParamCount(&method), 2);
    // An assertion that stops the test, since the next line dereferences the result.
    ASSERT_NE(ScriptingMethodGetParamType(&method, 1), nullptr);
    EXPECT_EQ(ScriptingMethodGetParamType(&method, 1)->code, ferrox::TypeCode::I4);
    // With two parameters, index 2 is the first past the end; it and a negative index both give
    // null.
    EXPECT_EQ(ScriptingMethodGetParamType(&method, 2), nullptr);
    EXPECT_EQ(ScriptingMethodGetParamType(&method, -1), nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);
}

} // namespace
