// Lifetime rules, one case per rule: collections run only at safe points, nothing buffered is
// lost, weak references to dying objects lock to null, shutdown and exit release statics safely,
// objects freed during a collection go in it, the census counts every class record, long chains
// are destroyed without recursion, buffered objects are freed in constant time, liveness batches
// are capped.
#include "TestRuntime.h"

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Liveness.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/ScriptWork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using Demo::Node;
using Demo::Tracked;
using ferrox::Ref;

class LifetimeTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ferrox::CollectCycles();
        destroyedBefore = Node::s_Destroyed;
    }
    void TearDown() override {
        ferrox::SetCollectionThreshold(10000);
        Demo::Animal::s_Registry.Reset();
        Tracked::s_OnWeakSelf = nullptr;
        ferrox::CollectCycles();
    }
    int Destroyed() const { return Node::s_Destroyed - destroyedBefore; }
    int destroyedBefore = 0;
};

std::int64_t LiveCount(const ferrox::Class* cls) {
    return cls ? cls->liveCount.load() : 0;
}

std::int64_t CensusCount(const ferrox::Class* cls) {
    for (const ferrox::CensusEntry& entry : ferrox::Census())
        if (entry.cls == cls)
            return entry.count;
    return 0;
}

// A Demo.Node[][] of the given length.
ferrox::ArrayRef<Ref<System::Array>> NewArrayOfArrays(std::int32_t length) {
    return ferrox::NewArray(ferrox::ArrayClassOf(ferrox::ClassOf<Node>()), length);
}

// A node whose only holder is its own self-loop once the local goes.
void ReleaseSelfLoop() {
    Ref<Node> node = ferrox::New<Node>();
    node->m_Next = node;
}

// Four buffered live nodes fill the buffer to the threshold; the release of a self-loop node
// then passes it. The release must not collect (the node still looks alive at that moment);
// the safe point collects and frees it.
TEST_F(LifetimeTest, ReleasePastTheThresholdKeepsItsObjectForTheSafePoint) {
    ferrox::SetCollectionThreshold(4);
    std::vector<Ref<Node>> live;
    for (int i = 0; i < 4; ++i) {
        live.push_back(ferrox::New<Node>());
        Ref<Node> copy = live.back(); // dropping the copy buffers the node
    }
    EXPECT_EQ(ferrox::PossibleRootCount(), 4u);
    ReleaseSelfLoop();
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_TRUE(ferrox::CollectionWanted());
    const ferrox::SafePointResult result = ferrox::RunSafePoint();
    EXPECT_TRUE(result.collected);
    EXPECT_EQ(result.garbageFreed, 1u);
    EXPECT_EQ(Destroyed(), 1);
    EXPECT_FALSE(ferrox::CollectionWanted());
    live.clear();
    ferrox::CollectCycles();
    EXPECT_EQ(Destroyed(), 5);
}

// With the default threshold, many two-node cycles released in sequence, a safe point after
// every thousand of them as the frame loop would run it: none is lost.
TEST_F(LifetimeTest, ManyCyclesReleasedBetweenSafePointsAreAllFreed) {
    constexpr int kCycles = 50000;
    for (int i = 0; i < kCycles; ++i) {
        {
            Ref<Node> a = ferrox::New<Node>();
            Ref<Node> b = ferrox::New<Node>();
            a->m_Next = b;
            b->m_Next = a;
        }
        if (i % 1000 == 999)
            ferrox::RunSafePoint();
    }
    ferrox::CollectCycles();
    EXPECT_EQ(Destroyed(), 2 * kCycles);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
}

// Releases, on any thread, only note that a collection is wanted; the safe point collects on
// the main thread and does nothing on another one. It also drains the main-thread releases.
TEST_F(LifetimeTest, OnlyTheMainThreadSafePointCollects) {
    ferrox::SetCollectionThreshold(4);
    std::thread worker([] {
        for (int i = 0; i < 10; ++i) {
            Ref<Node> a = ferrox::New<Node>();
            Ref<Node> b = ferrox::New<Node>();
            a->m_Next = b;
            b->m_Next = a;
        }
        const ferrox::SafePointResult offMain = ferrox::RunSafePoint();
        EXPECT_FALSE(offMain.collected);
        EXPECT_EQ(ferrox::CollectIfWanted(), 0u);
    });
    worker.join();
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_TRUE(ferrox::CollectionWanted());
    int drained = 0;
    ferrox::PostMainThreadRelease([](void* data) { ++*static_cast<int*>(data); }, &drained);
    const ferrox::SafePointResult result = ferrox::RunSafePoint();
    EXPECT_EQ(result.releasesRun, 1u);
    EXPECT_EQ(drained, 1);
    EXPECT_TRUE(result.collected);
    EXPECT_EQ(result.garbageFreed, 20u);
    EXPECT_EQ(Destroyed(), 20);
    // Nothing wanted: the next safe point does not collect.
    EXPECT_FALSE(ferrox::RunSafePoint().collected);
}

// Four buffered live nodes and a released self-loop past the threshold of four: a collection
// is wanted and would free the loop.
std::vector<Ref<Node>> WantACollection() {
    ferrox::SetCollectionThreshold(4);
    std::vector<Ref<Node>> live;
    for (int i = 0; i < 4; ++i) {
        live.push_back(ferrox::New<Node>());
        Ref<Node> copy = live.back();
    }
    ReleaseSelfLoop();
    return live;
}

struct InsideDestructorCalls {
    bool safePointCollected = true;
    std::size_t collectFreed = 99;
    int calls = 0;
};
InsideDestructorCalls& InsideCalls() {
    static InsideDestructorCalls calls;
    return calls;
}

// Inside a destructor the graph is half torn down: neither the safe point nor an explicit call
// collects there, the safe point does not claim it did, and the collection stays wanted.
TEST_F(LifetimeTest, NoCollectionRunsInsideADestructor) {
    std::vector<Ref<Node>> live = WantACollection();
    ASSERT_TRUE(ferrox::CollectionWanted());
    InsideCalls() = {};
    Tracked::s_OnDestroyed = [](std::int32_t) {
        InsideCalls().safePointCollected = ferrox::RunSafePoint().collected;
        InsideCalls().collectFreed = ferrox::CollectCycles();
        ++InsideCalls().calls;
    };
    {
        Ref<Tracked> dying = ferrox::New<Tracked>(); // destroyed by its count at the brace
    }
    Tracked::s_OnDestroyed = nullptr;
    ASSERT_EQ(InsideCalls().calls, 1);
    EXPECT_FALSE(InsideCalls().safePointCollected);
    EXPECT_EQ(InsideCalls().collectFreed, 0u);
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_TRUE(ferrox::CollectionWanted());
    const ferrox::SafePointResult result = ferrox::RunSafePoint();
    EXPECT_TRUE(result.collected);
    EXPECT_EQ(result.garbageFreed, 1u);
}

// Another thread inside a script work scope holds collections off: the frame's safe point
// leaves the collection wanted rather than wait on it, an explicit collection waits for the
// scope to end, and a paused scope (a thread blocked on a socket) holds nothing off.
TEST_F(LifetimeTest, CollectionsWaitForOtherThreadsScriptWork) {
    std::vector<Ref<Node>> live = WantACollection();
    std::atomic<int> step{0};
    const auto waitFor = [&](int value) {
        while (step.load() != value)
            std::this_thread::yield();
    };
    std::thread worker([&] {
        ferrox::ScriptWorkScope scope;
        step = 1;
        waitFor(2);
        {
            ferrox::ScriptWorkPause blocked;
            step = 3;
            waitFor(4);
        }
        step = 5;
        waitFor(6);
    });
    waitFor(1);
    EXPECT_EQ(ferrox::OpenScriptWorkScopes(), 1u);
    ferrox::SafePointResult result = ferrox::RunSafePoint();
    EXPECT_FALSE(result.collected);
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_TRUE(ferrox::CollectionWanted());
    step = 2;
    waitFor(3);
    EXPECT_EQ(ferrox::OpenScriptWorkScopes(), 0u);
    result = ferrox::RunSafePoint();
    EXPECT_TRUE(result.collected);
    EXPECT_EQ(result.garbageFreed, 1u);
    // The worker is back in its scope: an explicit collection runs only after it has ended.
    ReleaseSelfLoop();
    step = 4;
    waitFor(5);
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        step = 6;
    });
    EXPECT_EQ(ferrox::CollectCycles(), 1u);
    EXPECT_EQ(step.load(), 6);
    worker.join();
    finisher.join();
    EXPECT_EQ(ferrox::OpenScriptWorkScopes(), 0u);
    EXPECT_EQ(Destroyed(), 2);
}

std::vector<ferrox::WeakRef<Tracked>>& WeakSelves() {
    static std::vector<ferrox::WeakRef<Tracked>> selves;
    return selves;
}

// A weak reference made inside the destructor, to the object being destroyed, locks to null,
// whether the object goes by its count or in a collection; so does one made before.
TEST_F(LifetimeTest, WeakReferenceToAnObjectBeingDestroyedLocksToNull) {
    WeakSelves().clear();
    Tracked::s_OnWeakSelf = [](const ferrox::WeakRef<Tracked>& self) {
        WeakSelves().push_back(self);
    };
    ferrox::WeakRef<Tracked> before;
    {
        Ref<Tracked> byCount = ferrox::New<Tracked>();
        byCount->m_WeakSelfInDestructor = true;
        before = ferrox::WeakRef<Tracked>(byCount);
        Ref<Tracked> inCycle = ferrox::New<Tracked>();
        inCycle->m_WeakSelfInDestructor = true;
        inCycle->m_A = inCycle;
    }
    ASSERT_EQ(WeakSelves().size(), 1u);
    EXPECT_EQ(WeakSelves()[0].Lock(), nullptr);
    EXPECT_EQ(before.Lock(), nullptr);
    // Objects of the same size made now may reuse the freed address: still null.
    std::vector<Ref<Tracked>> reuse;
    for (int i = 0; i < 8; ++i)
        reuse.push_back(ferrox::New<Tracked>());
    EXPECT_EQ(WeakSelves()[0].Lock(), nullptr);
    EXPECT_EQ(ferrox::CollectCycles(), 1u);
    ASSERT_EQ(WeakSelves().size(), 2u);
    EXPECT_EQ(WeakSelves()[1].Lock(), nullptr);
    WeakSelves().clear();
}

// An array of nodes and weak references held by a script static at exit: the process destroys
// its statics in whatever order it likes, and the run time's tables must still be there when
// the static releases the array. Runs in a child process, which exits normally only when no
// freed memory was used.
TEST_F(LifetimeTest, StaticsReleasedAtExitUseNoFreedMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto array = ferrox::ArrayRef<Ref<Node>>::New(3);
            for (int i = 0; i < 3; ++i) {
                array[i] = ferrox::New<Node>();
                array[i]->m_Parent = ferrox::WeakRef<Node>(array[i]);
            }
            ferrox::ArrayRef<Ref<System::Array>> nested = NewArrayOfArrays(1);
            nested[0] = array;
            Demo::Animal::s_Registry = nested;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A native static (not a script static) holding a chain of objects is destroyed after the
// thread's own storage at exit; releasing the chain then must not touch the destruction
// worklist that is already gone. In a child process, which exits normally only when no freed
// memory was used.
TEST_F(LifetimeTest, NativeStaticReleasedAfterThreadStorageUsesNoFreedMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static Ref<Node> s_Chain;
            Ref<Node> head = ferrox::New<Node>();
            head->m_Next = ferrox::New<Node>();
            head->m_Next->m_Next = ferrox::New<Node>();
            s_Chain = head;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Shutdown clears every script static before it collects, so what the statics held is gone
// from the census it reports. In a child process: shutdown ends the run time.
TEST_F(LifetimeTest, ShutdownClearsScriptStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Ref<Node> cycle = ferrox::New<Node>();
            cycle->m_Next = cycle;
            auto array = ferrox::ArrayRef<Ref<Node>>::New(2);
            array[0] = cycle;
            Demo::Animal::s_Registry = array;
            Tracked::s_Root1 = ferrox::New<Tracked>();
            cycle.Reset();
            array.Reset();
            const std::string report = ferrox::Shutdown();
            const bool cleared = !Demo::Animal::s_Registry && !Tracked::s_Root1 &&
                                 report.find("Demo.Node") == std::string::npos &&
                                 report.find("Demo.Tracked") == std::string::npos;
            std::exit(cleared ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// An object held only by handles that garbage objects' destructors free: the first free leaves
// it buffered as a possible root during the collection, the second drops it to zero. It is
// destroyed in that collection, not left in the buffer for the next one.
TEST_F(LifetimeTest, ObjectReachingZeroDuringACollectionGoesInIt) {
    {
        Ref<Node> heldByHandles = ferrox::New<Node>();
        Ref<Tracked> a = ferrox::New<Tracked>();
        Ref<Tracked> b = ferrox::New<Tracked>();
        a->m_A = b;
        b->m_A = a;
        a->m_Handle = ferrox::NewGCHandle(heldByHandles.Get()); // freed by a's destructor
        b->m_Handle = ferrox::NewGCHandle(heldByHandles.Get()); // and by b's
    }
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_EQ(ferrox::CollectCycles(), 2u);
    EXPECT_EQ(Destroyed(), 1);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
    EXPECT_EQ(CensusCount(ferrox::ClassOf<Node>()), LiveCount(ferrox::ClassOf<Node>()));
}

// The census counts class records made outside the image's class list: every array class
// (arrays of arrays included) and any record added as unlisted, as closed generic classes are.
TEST_F(LifetimeTest, CensusCountsClassesOutsideTheImageList) {
    ferrox::ArrayRef<Ref<System::Array>> nested = NewArrayOfArrays(1);
    nested[0] = ferrox::ArrayRef<Ref<Node>>::New(1);
    const ferrox::Class* outer = nested->GetClass();
    EXPECT_EQ(CensusCount(outer), 1);
    EXPECT_EQ(CensusCount(nested[0]->GetClass()), 1);
    EXPECT_NE(ferrox::CensusReport().find("Demo.Node[][]: 1"), std::string::npos);

    // A class record kept by a library of its own, the way the class library keeps closed
    // generic classes.
    static ferrox::Class closed;
    closed.name = "Box`1";
    closed.namespaze = "Demo";
    closed.parent = ferrox::ClassOf<System::Object>();
    ferrox::AddUnlistedClass(&closed);
    ferrox::AddUnlistedClass(&closed); // once is enough
    closed.liveCount = 2;
    EXPECT_EQ(CensusCount(&closed), 2);
    closed.liveCount = 0;
    EXPECT_EQ(CensusCount(&closed), 0);
}

// Boxes are counted per thread: the census adds up every thread's counts while the thread runs
// and after it ended, a box made on one thread and freed on another leaves the sum right, and a
// thread boxing more value classes than it keeps counts for still counts them all.
TEST_F(LifetimeTest, CensusCountsBoxesOfEveryThread) {
    const std::vector<const ferrox::Class*> classes = {
        ferrox::ClassOf<std::int8_t>(),  ferrox::ClassOf<std::uint8_t>(),
        ferrox::ClassOf<std::int16_t>(), ferrox::ClassOf<std::uint16_t>(),
        ferrox::ClassOf<std::int32_t>(), ferrox::ClassOf<std::uint32_t>(),
        ferrox::ClassOf<std::int64_t>(), ferrox::ClassOf<std::uint64_t>(),
        ferrox::ClassOf<float>(),        ferrox::ClassOf<double>(),
        ferrox::ClassOf<bool>(),         ferrox::ClassOf<char16_t>()};
    std::vector<std::int64_t> before;
    for (const ferrox::Class* cls : classes)
        before.push_back(CensusCount(cls));
    const auto expectCounts = [&](std::int64_t extra, const char* when) {
        for (std::size_t i = 0; i < classes.size(); ++i)
            EXPECT_EQ(CensusCount(classes[i]), before[i] + extra)
                << classes[i]->FullName() << " " << when;
    };

    std::vector<ferrox::ObjectRef> made;
    std::atomic<bool> counted{false};
    std::atomic<bool> boxed{false};
    std::thread worker([&] {
        ferrox::ScriptWorkScope scope;
        const std::uint64_t zero[2] = {};
        for (const ferrox::Class* cls : classes) {
            made.push_back(ferrox::BoxValue(cls, zero));
            made.push_back(ferrox::BoxValue(cls, zero));
            ferrox::ObjectRef dropped = ferrox::BoxValue(cls, zero); // made and freed here
        }
        made.resize(classes.size()); // freed here, some of them made for other classes
        boxed = true;
        ferrox::ScriptWorkPause pause;
        while (!counted)
            std::this_thread::yield();
    });
    while (!boxed)
        std::this_thread::yield();
    // made holds the first classes.size() boxes: both boxes of the first half of the classes.
    for (std::size_t i = 0; i < classes.size(); ++i)
        EXPECT_EQ(CensusCount(classes[i]), before[i] + (i < classes.size() / 2 ? 2 : 0))
            << classes[i]->FullName() << " while the worker runs";
    counted = true;
    worker.join();
    for (std::size_t i = 0; i < classes.size(); ++i)
        EXPECT_EQ(CensusCount(classes[i]), before[i] + (i < classes.size() / 2 ? 2 : 0))
            << classes[i]->FullName() << " after the worker ended";
    made.clear(); // freed on the main thread
    expectCounts(0, "after the main thread freed them");
    for (const ferrox::Class* cls : classes)
        made.push_back(ferrox::BoxValue(cls, nullptr));
    expectCounts(1, "with one box each made on the main thread");
    made.clear();
    expectCounts(0, "at the end");
}

// A thread that runs tasks on request, inside a script work scope, until it is ended.
class TaskThread {
public:
    TaskThread()
        : m_Thread([this] {
              ferrox::ScriptWorkScope scope;
              for (;;) {
                  std::function<void()> task;
                  {
                      ferrox::ScriptWorkPause pause;
                      std::unique_lock lock(m_Mutex);
                      m_Wake.wait(lock, [&] { return m_Task || m_End; });
                      if (!m_Task)
                          return;
                      task = std::move(m_Task);
                  }
                  task();
                  std::lock_guard lock(m_Mutex);
                  m_Task = nullptr;
                  m_Done = true;
                  m_Wake.notify_all();
              }
          }) {}
    ~TaskThread() { End(); }
    // Runs the task on the thread and waits for it.
    void Run(std::function<void()> task) {
        std::unique_lock lock(m_Mutex);
        m_Task = std::move(task);
        m_Done = false;
        m_Wake.notify_all();
        m_Wake.wait(lock, [&] { return m_Done; });
    }
    void End() {
        {
            std::lock_guard lock(m_Mutex);
            m_End = true;
            m_Wake.notify_all();
        }
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::function<void()> m_Task;
    bool m_Done = false;
    bool m_End = false;
    std::thread m_Thread;
};

// Live counts of a reference class, whichever threads make and free its objects: the count read
// by the class record and by the census is the number alive while the threads run, after they
// ended, and after the objects are freed.
TEST_F(LifetimeTest, LiveCountsFollowObjectsAcrossThreads) {
    enum Where { kMain, kFirst, kSecond };
    struct Case {
        const char* name;
        Where maker;
        Where freer;
        bool makerEndsFirst; // the maker's thread ends before the objects are freed
    };
    const Case cases[] = {
        {"made and freed on one thread", kFirst, kFirst, false},
        {"made on the main thread, freed on another", kMain, kFirst, false},
        {"made on another thread, freed on the main thread", kFirst, kMain, false},
        {"made on a thread that ended, freed on the main thread", kFirst, kMain, true},
        {"made on one thread, freed on a second", kFirst, kSecond, false},
        {"made on a thread that ended, freed on a second", kFirst, kSecond, true},
    };
    constexpr std::int64_t kObjects = 40;
    const ferrox::Class* cls = ferrox::ClassOf<Node>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = LiveCount(cls);
        ASSERT_EQ(CensusCount(cls), before);
        std::vector<Ref<Node>> held;
        auto first = std::make_unique<TaskThread>();
        auto second = std::make_unique<TaskThread>();
        const auto on = [&](Where where, const std::function<void()>& task) {
            if (where == kMain)
                task();
            else
                (where == kFirst ? first : second)->Run(task);
        };
        on(c.maker, [&] {
            for (std::int64_t i = 0; i < kObjects; ++i)
                held.push_back(ferrox::New<Node>());
            Ref<Node> dropped = ferrox::New<Node>(); // made and freed on the maker's thread
        });
        EXPECT_EQ(LiveCount(cls), before + kObjects) << "after making them";
        EXPECT_EQ(CensusCount(cls), before + kObjects) << "after making them";
        if (c.makerEndsFirst) {
            first->End();
            EXPECT_EQ(LiveCount(cls), before + kObjects) << "after the maker ended";
        }
        // Freed halfway, then the rest.
        on(c.freer, [&] { held.resize(kObjects / 2); });
        EXPECT_EQ(LiveCount(cls), before + kObjects / 2) << "after freeing half";
        on(c.freer, [&] { held.clear(); });
        EXPECT_EQ(LiveCount(cls), before) << "after freeing them";
        first.reset();
        second.reset();
        EXPECT_EQ(LiveCount(cls), before) << "after the threads ended";
        EXPECT_EQ(CensusCount(cls), before) << "after the threads ended";
    }
}

// Counts read while other threads make and free objects, and while threads start and end: each
// worker holds at most kHeld objects at a time and frees what it made, so every reading lies
// between the count before and that plus kHeld per worker, and the end leaves the count as it was.
TEST_F(LifetimeTest, LiveCountsReadWhileThreadsWork) {
    constexpr int kWorkers = 3;
    constexpr int kRounds = 6;
    constexpr std::int64_t kHeld = 16;
    const ferrox::Class* cls = ferrox::ClassOf<Node>();
    const std::int64_t before = LiveCount(cls);
    std::atomic<int> running{0};
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> workers;
        std::atomic<int> finished{0};
        for (int w = 0; w < kWorkers; ++w) {
            workers.emplace_back([&] {
                ferrox::ScriptWorkScope scope;
                ++running;
                std::vector<Ref<Node>> held;
                for (int i = 0; i < 2000; ++i) {
                    held.push_back(ferrox::New<Node>());
                    if (static_cast<std::int64_t>(held.size()) == kHeld)
                        held.clear();
                }
                held.clear();
                ++finished;
            });
        }
        // Read until every worker is done, at least a few times.
        for (int reads = 0; reads < 8 || finished < kWorkers; ++reads) {
            const std::int64_t count = LiveCount(cls);
            EXPECT_GE(count, before);
            EXPECT_LE(count, before + kWorkers * kHeld);
            std::this_thread::yield();
        }
        for (std::thread& worker : workers)
            worker.join();
        EXPECT_EQ(LiveCount(cls), before);
        EXPECT_EQ(CensusCount(cls), before);
    }
    EXPECT_EQ(running, kWorkers * kRounds);
}

// Storage taken again after a free is zeroed as fresh storage is, at every small size (blocks
// come back from per-thread lists by size), whether the block was made on the thread that takes
// it again or on another, and the class counts stay right.
TEST_F(LifetimeTest, StorageTakenAgainIsZeroed) {
    enum Where { kMain, kOther };
    struct Case {
        const char* name;
        Where maker;
        Where freer; // also takes the storage again
    };
    const Case cases[] = {
        {"made, freed and taken again on one thread", kMain, kMain},
        {"made on another thread, freed and taken again here", kOther, kMain},
        {"made here, freed and taken again on another thread", kMain, kOther},
    };
    // Element counts whose arrays cover every small size, and a few past them.
    const std::int32_t lengths[] = {0,  1,  2,  3,  4,  5,  7,  8,  11, 12,
                                    16, 20, 28, 36, 44, 52, 56, 60, 64, 100};
    constexpr int kArrays = 6;
    const ferrox::Class* arrayClass = ferrox::ArrayClassOf(ferrox::ClassOf<std::int32_t>());
    TaskThread other;
    const auto on = [&](Where where, const std::function<void()>& task) {
        if (where == kMain)
            task();
        else
            other.Run(task);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int32_t length : lengths) {
            SCOPED_TRACE("length " + std::to_string(length));
            const std::int64_t before = LiveCount(arrayClass);
            std::vector<ferrox::ArrayRef<std::int32_t>> arrays;
            on(c.maker, [&] {
                for (int i = 0; i < kArrays; ++i) {
                    arrays.push_back(ferrox::ArrayRef<std::int32_t>::New(length));
                    std::fill(arrays.back().begin(), arrays.back().end(), -1);
                }
            });
            on(c.freer, [&] {
                arrays.clear();
                for (int i = 0; i < kArrays; ++i)
                    arrays.push_back(ferrox::ArrayRef<std::int32_t>::New(length));
            });
            EXPECT_EQ(LiveCount(arrayClass), before + kArrays);
            for (const auto& array : arrays) {
                ASSERT_EQ(array.Length(), length);
                EXPECT_EQ(std::count(array.begin(), array.end(), 0), length);
            }
            on(c.freer, [&] { arrays.clear(); });
            EXPECT_EQ(LiveCount(arrayClass), before);
        }
    }
}

// Destroying a long chain, plain or through arrays, does not recurse once per link.
TEST_F(LifetimeTest, LongChainsAreDestroyedWithoutRecursion) {
    constexpr int kLinks = 100000;
    {
        Ref<Node> head = ferrox::New<Node>();
        Node* tail = head.Get();
        for (int i = 1; i < kLinks; ++i) {
            tail->m_Next = ferrox::New<Node>();
            tail = tail->m_Next.Get();
        }
    }
    EXPECT_EQ(Destroyed(), kLinks);
    {
        Ref<Node> head = ferrox::New<Node>();
        Node* tail = head.Get();
        for (int i = 1; i < kLinks / 2; ++i) {
            tail->m_Children = ferrox::ArrayRef<Ref<Node>>::New(1);
            tail->m_Children[0] = ferrox::New<Node>();
            tail = tail->m_Children[0].Get();
        }
    }
    EXPECT_EQ(Destroyed(), kLinks + kLinks / 2);
    // A long garbage cycle goes in one collection, also without recursion.
    {
        Ref<Node> head = ferrox::New<Node>();
        Node* tail = head.Get();
        for (int i = 1; i < kLinks; ++i) {
            tail->m_Next = ferrox::New<Node>();
            tail = tail->m_Next.Get();
        }
        tail->m_Next = head;
    }
    EXPECT_EQ(ferrox::CollectCycles(), static_cast<std::size_t>(kLinks));
    EXPECT_EQ(Destroyed(), 2 * kLinks + kLinks / 2);
}

// Buffered objects leave the buffer in constant time and in any order; the buffer stays exact.
TEST_F(LifetimeTest, BufferedObjectsAreFreedInAnyOrder) {
    constexpr int kNodes = 160000;
    std::vector<Ref<Node>> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(ferrox::New<Node>());
        Ref<Node> copy = nodes.back();
    }
    EXPECT_EQ(ferrox::PossibleRootCount(), static_cast<std::size_t>(kNodes));
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937(7));
    for (int i = 0; i < kNodes / 2; ++i)
        nodes[static_cast<std::size_t>(i)].Reset();
    EXPECT_EQ(ferrox::PossibleRootCount(), static_cast<std::size_t>(kNodes / 2));
    EXPECT_EQ(Destroyed(), kNodes / 2);
    EXPECT_EQ(ferrox::CollectCycles(), 0u); // the rest is alive
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
    nodes.clear();
    EXPECT_EQ(Destroyed(), kNodes);
}

struct Batches {
    std::size_t objects = 0;
    int largest = 0;
};
void CountBatch(System::Object** /*objects*/, int count, void* data) {
    auto* batches = static_cast<Batches*>(data);
    batches->objects += static_cast<std::size_t>(count);
    batches->largest = std::max(batches->largest, count);
}

// A huge batch capacity is capped: nothing is preallocated for it, and batches stay bounded.
TEST_F(LifetimeTest, LivenessBatchIsCapped) {
    constexpr int kDogs = 5000;
    auto dogs = ferrox::ArrayRef<Ref<Demo::Dog>>::New(kDogs);
    for (int i = 0; i < kDogs; ++i)
        dogs[i] = ferrox::New<Demo::Dog>();
    Batches batches;
    ferrox::LivenessState* pass =
        ferrox::LivenessBegin(ferrox::ClassOf<Demo::Dog>(), 0xFFFFFFFFu, &CountBatch, &batches);
    ASSERT_NE(pass, nullptr);
    ferrox::LivenessFromRoot(dogs.Get(), pass);
    ferrox::LivenessEnd(pass);
    EXPECT_EQ(batches.objects, static_cast<std::size_t>(kDogs));
    EXPECT_LE(batches.largest, static_cast<int>(ferrox::kMaxLivenessBatch));
}

// Boxes of small values come from a per-thread list of blocks: a box dropped and made again
// takes the same block, without a heap allocation. The census still counts every live box (boxes
// are counted per thread, not in the class's shared count), and a box may be freed on another
// thread than the one that made it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIFETIME_TEST_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LIFETIME_TEST_POOLS 0
#endif
#endif
#ifndef LIFETIME_TEST_POOLS
#define LIFETIME_TEST_POOLS 1
#endif
TEST_F(LifetimeTest, SmallBoxesReuseTheirBlocks) {
#if !LIFETIME_TEST_POOLS
    GTEST_SKIP() << "the block list is off under the address and thread sanitizers";
#else
    const ferrox::Class* int32 = ferrox::ClassOf<std::int32_t>();
    const std::int64_t before = CensusCount(int32);
    System::Object* first = ferrox::Box(std::int32_t{1}).Get(); // dropped at once
    EXPECT_EQ(CensusCount(int32), before);
    ferrox::ObjectRef again = ferrox::Box(std::int32_t{2});
    EXPECT_EQ(again.Get(), first);
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(again.Get()), 2);
    EXPECT_EQ(again->m_FerroxCount.load(), 1u);
    EXPECT_EQ(CensusCount(int32), before + 1);
    std::thread other([box = std::move(again)]() mutable { box.Reset(); });
    other.join();
    EXPECT_EQ(CensusCount(int32), before);
    // A larger value class is not pooled but boxes the same way.
    ferrox::ObjectRef large = ferrox::Box(OndraEngine::Matrix4x4{});
    EXPECT_EQ(large->GetClass(), ferrox::ClassOf<OndraEngine::Matrix4x4>());
#endif
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
