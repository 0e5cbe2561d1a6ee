// Collections on the main thread while other threads do script work in short scopes, as the
// lifetime rules allow: a release that drops a buffered object's count to zero on another thread
// while the collection sorts out its possible roots must not have that object freed under it.
#include "TestRuntime.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/ScriptWork.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using Demo::Node;
using ferrox::Ref;

class CollectorThreadsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ferrox::CollectCycles();
    }
    void TearDown() override {
        ferrox::SetCollectionThreshold(10000);
        ferrox::CollectCycles();
    }
};

// One worker's script work: each step in a scope of its own, so that collections fall between
// and inside its steps. Returns the number of nodes it made.
int DoScriptWork(std::uint32_t seed, int steps) {
    std::mt19937 random(seed);
    std::vector<Ref<Node>> kept; // live nodes dropped a few steps later
    int made = 0;
    for (int step = 0; step < steps; ++step) {
        ferrox::ScriptWorkScope scope;
        switch (random() % 4) {
        case 0: {
            // A buffered possible root whose last count goes on this thread.
            Ref<Node> node = ferrox::New<Node>();
            ++made;
            { Ref<Node> copy = node; }
            node.Reset();
            break;
        }
        case 1: {
            // A cycle for the collection to find.
            Ref<Node> a = ferrox::New<Node>();
            Ref<Node> b = ferrox::New<Node>();
            made += 2;
            a->m_Next = b;
            b->m_Next = a;
            break;
        }
        case 2: {
            // A buffered node kept alive across collections, dropped later (the collection may
            // have taken it out of the buffer by then).
            kept.push_back(ferrox::New<Node>());
            ++made;
            { Ref<Node> copy = kept.back(); }
            break;
        }
        default:
            if (!kept.empty()) {
                const std::size_t at = random() % kept.size();
                kept[at] = std::move(kept.back());
                kept.pop_back();
            }
            break;
        }
    }
    ferrox::ScriptWorkScope scope;
    kept.clear();
    return made;
}

// Worker threads do script work in short scopes while the main thread runs the frame's safe
// point and full collections, over several seeds: every node made is freed once, none twice,
// none while held (AddressSanitizer and ThreadSanitizer see the rest).
TEST_F(CollectorThreadsTest, ReleasesOnOtherThreadsDuringCollectionsFreeEachObjectOnce) {
    constexpr int kWorkers = 3;
    constexpr int kSteps = 20000;
    const ferrox::Class* nodeClass = ferrox::ClassOf<Node>();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        ferrox::SetCollectionThreshold(8);
        const std::int64_t liveBefore = nodeClass->liveCount.load();
        const int destroyedBefore = Node::s_Destroyed.load();
        std::atomic<int> made{0};
        std::atomic<int> running{kWorkers};
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.emplace_back([&, w] {
                made += DoScriptWork(seed * 100 + static_cast<std::uint32_t>(w), kSteps);
                --running;
            });
        for (int frame = 0; running.load() > 0; ++frame) {
            ferrox::RunSafePoint();
            if (frame % 16 == 15)
                ferrox::CollectCycles();
            std::this_thread::yield();
        }
        for (std::thread& worker : workers)
            worker.join();
        ferrox::CollectCycles();
        EXPECT_EQ(ferrox::PossibleRootCount(), 0u);
        EXPECT_EQ(nodeClass->liveCount.load(), liveBefore);
        EXPECT_EQ(Node::s_Destroyed.load() - destroyedBefore, made.load());
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
