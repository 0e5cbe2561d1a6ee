// Lifetime: the cycle collector, handles, the liveness pass, the release queue, threads, census.
#include "TestRuntime.h"

#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Liveness.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <set>
#include <thread>

namespace TARNWICK_TEST_UNIT {

namespace {

using Demo::Node;
using ferrox::Ref;

class MemoryTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ferrox::CollectCycles(); // start from an empty buffer
        destroyedBefore = Node::s_Destroyed;
    }
    // Undo what a test may change in the run time's process-wide state, even when it stopped
    // early on a failed assertion: the collection threshold and the static the liveness pass
    // starts from.
    void TearDown() override {
        ferrox::SetCollectionThreshold(kDefaultCollectionThreshold);
        Demo::Animal::s_Registry.Reset();
    }
    static constexpr std::size_t kDefaultCollectionThreshold = 10000; // the run time's own
    int Destroyed() const { return Node::s_Destroyed - destroyedBefore; }
    int destroyedBefore = 0;
};

TEST_F(MemoryTest, ThreeObjectCycleIsCollected) {
    {
        Ref<Node> a = ferrox::New<Node>();
        Ref<Node> b = ferrox::New<Node>();
        Ref<Node> c = ferrox::New<Node>();
        a->m_Next = b;
        b->m_Next = c;
        c->m_Next = a;
        c->m_Parent = b; // weak: not part of the count
    }
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_EQ(ferrox::CollectCycles(), 3u);
    EXPECT_EQ(Destroyed(), 3);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
}

TEST_F(MemoryTest, CycleHeldFromOutsideSurvivesWithItsCountsIntact) {
    Ref<Node> a = ferrox::New<Node>();
    {
        Ref<Node> b = ferrox::New<Node>();
        Ref<Node> payload = ferrox::New<Node>();
        a->m_Next = b;
        b->m_Next = a;
        b->m_Payload = payload;
    }
    EXPECT_EQ(ferrox::CollectCycles(), 0u);
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_EQ(a->m_FerroxCount.load(), 2u);
    EXPECT_EQ(a->m_Next->m_FerroxCount.load(), 1u);
    EXPECT_EQ(static_cast<Node*>(a->m_Next->m_Payload.Get())->m_FerroxCount.load(), 1u);
    a.Reset();
    // The payload, held only by the cycle, is garbage with it.
    EXPECT_EQ(ferrox::CollectCycles(), 3u);
    EXPECT_EQ(Destroyed(), 3);
}

TEST_F(MemoryTest, CycleThroughAnArrayIsCollected) {
    {
        Ref<Node> parent = ferrox::New<Node>();
        parent->m_Children = ferrox::ArrayRef<Ref<Node>>::New(2);
        parent->m_Children[0] = parent;
        parent->m_Children[1] = ferrox::New<Node>();
    }
    EXPECT_EQ(ferrox::CollectCycles(), 3u); // the node, its array and the child
    EXPECT_EQ(Destroyed(), 2);
}

TEST_F(MemoryTest, FullRootBufferStartsACollection) {
    ferrox::SetCollectionThreshold(4);
    for (int i = 0; i < 3; ++i) {
        Ref<Node> a = ferrox::New<Node>();
        Ref<Node> b = ferrox::New<Node>();
        a->m_Next = b;
        b->m_Next = a; // two possible roots per cycle when the locals go
    }
    // The full buffer asks for a collection; it runs at the main thread's safe point.
    EXPECT_TRUE(ferrox::CollectionWanted());
    ferrox::RunSafePoint();
    ferrox::SetCollectionThreshold(10000);
    EXPECT_GE(Destroyed(), 4);
    ferrox::CollectCycles();
    EXPECT_EQ(Destroyed(), 6);
}

// Releases inside a large live graph buffer possible roots; once a collection has traced that
// graph, the next automatic one waits for as many roots as it traced instead of re-tracing the
// whole graph every few releases.
TEST_F(MemoryTest, AutomaticCollectionWaitsForAsManyRootsAsTheLastOneTraced) {
    ferrox::SetCollectionThreshold(4);
    Ref<Node> head = ferrox::New<Node>();
    Node* tail = head.Get();
    for (int i = 0; i < 40; ++i) { // a live chain of 41 nodes
        tail->m_Next = ferrox::New<Node>();
        tail = tail->m_Next.Get();
    }
    auto bufferRootFrom = [&](int index) {
        Node* node = head.Get();
        for (int i = 0; i < index; ++i)
            node = node->m_Next.Get();
        Ref<Node> copy(node); // dropping the copy buffers the node as a possible root
    };
    ferrox::CollectCycles(); // traces nothing: the buffer is empty
    bufferRootFrom(0);       // the head: a collection from it traces the whole chain
    ferrox::CollectCycles();
    for (int i = 1; i <= 10; ++i)
        bufferRootFrom(i); // past the fixed threshold of 4, below the 41 traced last time
    EXPECT_EQ(ferrox::PossibleRootCount(), 10u);
    EXPECT_FALSE(ferrox::CollectionWanted());
    ferrox::SetCollectionThreshold(10000);
    ferrox::CollectCycles();
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
}

// What a collection found garbage does not raise the next one's wait: a program that leaves a
// large cycle behind, then smaller ones at a steady rate, gets them collected at the fixed
// threshold instead of each collection waiting for as many roots as the garbage it last freed.
TEST_F(MemoryTest, GarbageTracedLastTimeDoesNotDelayTheNextCollection) {
    ferrox::SetCollectionThreshold(4);
    {
        Ref<Node> head = ferrox::New<Node>();
        Node* tail = head.Get();
        for (int i = 0; i < 40; ++i) { // a ring of 41 nodes, garbage once the head goes
            tail->m_Next = ferrox::New<Node>();
            tail = tail->m_Next.Get();
        }
        tail->m_Next = head;
    }
    ferrox::CollectCycles();
    ASSERT_EQ(Destroyed(), 41);
    for (int i = 0; i < 3; ++i) {
        Ref<Node> a = ferrox::New<Node>();
        Ref<Node> b = ferrox::New<Node>();
        a->m_Next = b;
        b->m_Next = a; // two possible roots per cycle when the locals go
    }
    EXPECT_EQ(ferrox::PossibleRootCount(), 6u);
    EXPECT_TRUE(ferrox::CollectionWanted());
    ferrox::RunSafePoint();
    EXPECT_EQ(Destroyed(), 47);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
}

TEST_F(MemoryTest, ObjectsWithoutCyclesGoAtOnce) {
    {
        Ref<Node> a = ferrox::New<Node>();
        Ref<Node> copy = a; // buffered as a possible root when the copy goes
        a->m_Next = ferrox::New<Node>();
    }
    EXPECT_EQ(Destroyed(), 2);
    EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
}

TEST_F(MemoryTest, HandleKeepsAnObjectAlive) {
    ferrox::GCHandle handle;
    Node* raw;
    {
        Ref<Node> node = ferrox::New<Node>();
        node->m_Next = node; // even a cycle survives collection while a handle holds it
        raw = node.Get();
        handle = ferrox::NewGCHandle(node.Get(), true);
    }
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(ferrox::CollectCycles(), 0u);
    EXPECT_EQ(Destroyed(), 0);
    EXPECT_EQ(ferrox::GCHandleTarget(handle), raw);
    ferrox::FreeGCHandle(handle);
    EXPECT_EQ(ferrox::GCHandleTarget(handle), nullptr);
    ferrox::FreeGCHandle(handle); // freeing twice does nothing
    ferrox::FreeGCHandle(0);
    EXPECT_EQ(ferrox::CollectCycles(), 1u);
    EXPECT_EQ(Destroyed(), 1);
    // Freed slots are reused.
    Ref<Node> other = ferrox::New<Node>();
    ferrox::GCHandle again = ferrox::NewGCHandle(other.Get());
    EXPECT_EQ(again, handle);
    ferrox::FreeGCHandle(again);
}

struct Reported {
    std::vector<System::Object*> objects;
    std::vector<int> batchSizes;
};
void Collect(System::Object** objects, int count, void* userData) {
    auto* reported = static_cast<Reported*>(userData);
    reported->objects.insert(reported->objects.end(), objects, objects + count);
    reported->batchSizes.push_back(count);
}

TEST_F(MemoryTest, LivenessPassReportsExactlyTheReachableObjects) {
    Ref<Demo::Animal> fromStatic = ferrox::New<Demo::Animal>();
    Ref<Demo::Dog> friendOfStatic = ferrox::New<Demo::Dog>();
    fromStatic->m_Friend = friendOfStatic;
    Demo::Animal::s_Registry = fromStatic;

    Ref<Node> root = ferrox::New<Node>();
    root->m_Children = ferrox::ArrayRef<Ref<Node>>::New(2);
    root->m_Children[0] = ferrox::New<Node>();
    root->m_Children[1] = ferrox::New<Node>();
    Ref<Demo::Dog> deep = ferrox::New<Demo::Dog>();
    root->m_Children[1]->m_Payload = deep;
    root->m_Children[0]->m_Payload = fromStatic; // reached twice, reported once
    Ref<Demo::Dog> unreachable = ferrox::New<Demo::Dog>();

    Reported reported;
    ferrox::LivenessState* pass =
        ferrox::LivenessBegin(ferrox::ClassOf<Demo::Animal>(), 2, &Collect, &reported);
    ASSERT_NE(pass, nullptr);
    ferrox::LivenessFromStatics(pass);
    std::set<System::Object*> fromStatics(reported.objects.begin(), reported.objects.end());
    EXPECT_EQ(fromStatics, (std::set<System::Object*>{fromStatic.Get(), friendOfStatic.Get()}));
    ferrox::LivenessFromRoot(root.Get(), pass);
    ferrox::LivenessFromRoot(nullptr, pass);
    ferrox::LivenessEnd(pass);

    std::set<System::Object*> all(reported.objects.begin(), reported.objects.end());
    EXPECT_EQ(all.size(), reported.objects.size()); // each object once per pass
    EXPECT_EQ(all, (std::set<System::Object*>{fromStatic.Get(), friendOfStatic.Get(), deep.Get()}));
    for (int size : reported.batchSizes)
        EXPECT_LE(size, 2);
    EXPECT_EQ(all.count(unreachable.Get()), 0u);

    // A new pass reports again.
    Reported second;
    pass = ferrox::LivenessBegin(ferrox::ClassOf<Demo::Dog>(), 16, &Collect, &second);
    ferrox::LivenessFromRoot(root.Get(), pass);
    ferrox::LivenessEnd(pass);
    EXPECT_EQ(std::set<System::Object*>(second.objects.begin(), second.objects.end()),
              (std::set<System::Object*>{deep.Get(), friendOfStatic.Get()}));
    Demo::Animal::s_Registry.Reset();
}

TEST_F(MemoryTest, ReleasePostedFromAnotherThreadRunsAtTheDrain) {
    struct Data {
        std::thread::id ranOn;
        int runs = 0;
    } data;
    std::thread poster([&] {
        ferrox::PostMainThreadRelease(
            [](void* p) {
                auto* d = static_cast<Data*>(p);
                d->ranOn = std::this_thread::get_id();
                ++d->runs;
            },
            &data);
    });
    poster.join();
    EXPECT_EQ(data.runs, 0);
    EXPECT_EQ(ferrox::DrainMainThreadReleases(), 1u);
    EXPECT_EQ(data.runs, 1);
    EXPECT_EQ(data.ranOn, std::this_thread::get_id());
    EXPECT_EQ(ferrox::DrainMainThreadReleases(), 0u);
}

TEST_F(MemoryTest, ThreadRecordsAttachAndDetach) {
    ferrox::ThreadRecord* main = ferrox::CurrentThread();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isMain);
    EXPECT_TRUE(ferrox::IsMainThread());
    std::thread worker([] {
        EXPECT_EQ(ferrox::CurrentThread(), nullptr);
        EXPECT_FALSE(ferrox::IsMainThread());
        ferrox::ThreadRecord* record = ferrox::AttachCurrentThread();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(ferrox::CurrentThread(), record);
        EXPECT_EQ(ferrox::AttachCurrentThread(), record);
        EXPECT_FALSE(record->isMain);
        ferrox::DetachThread(record);
        EXPECT_EQ(ferrox::CurrentThread(), nullptr);
    });
    worker.join();
}

TEST_F(MemoryTest, CensusCountsLiveObjectsByClass) {
    auto nodes = [] {
        for (const ferrox::CensusEntry& entry : ferrox::Census())
            if (entry.cls == ferrox::ClassOf<Node>())
                return entry.count;
        return std::int64_t{0};
    };
    std::int64_t before = nodes();
    Ref<Node> a = ferrox::New<Node>();
    Ref<Node> b = ferrox::New<Node>();
    EXPECT_EQ(nodes(), before + 2);
    EXPECT_NE(ferrox::CensusReport().find("Demo.Node: "), std::string::npos);
    a.Reset();
    EXPECT_EQ(nodes(), before + 1);
}

TEST_F(MemoryTest, ReleasesFromManyThreadsAreSafe) {
    Ref<Node> shared = ferrox::New<Node>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([copy = shared]() mutable {
            for (int i = 0; i < 1000; ++i) {
                Ref<Node> local = copy;
                local.Reset();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->m_FerroxCount.load(), 1u);
    shared.Reset();
    ferrox::CollectCycles();
    EXPECT_EQ(Destroyed(), 1);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
