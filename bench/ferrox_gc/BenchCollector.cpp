// The cycle collector on live and all-garbage graphs of 10k, 100k and 1M objects, and freeing
// 1M objects that are buffered as possible roots against 1M that are not.
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace BenchGC {

#define BENCH_GC_NODE_FIELDS(F)                                                                    \
    F(ferrox::Ref<GraphNode>, m_Next, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<GraphNode>, m_Other, ferrox::kFieldPublic)

class GraphNode final : public System::Object {
    FERROX_CLASS(GraphNode, System::Object)
public:
    BENCH_GC_NODE_FIELDS(FERROX_DECLARE_FIELD)
    GraphNode() = default;
};

FERROX_DESCRIBE(GraphNode) {
    BENCH_GC_NODE_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterImage(ferrox::Image& image) {
    ferrox::RegisterClass<GraphNode>(image, "BenchGC");
}

} // namespace BenchGC

namespace {

using BenchGC::GraphNode;
using ferrox::Ref;

void Start() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {
            {"Ferrox.BenchGC", &BenchGC::RegisterImage}};
        ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::None);
        ferrox::SetCollectionThreshold(~std::size_t{0}); // the benchmarks collect themselves
        return true;
    }();
    (void)started;
}

// A ring of n nodes (m_Next) with a cross edge from each (m_Other): one big cycle with many
// smaller ones. The cross edge goes to any node (random: past the caches at 1M objects, so the
// time per object grows with the memory it touches) or to one of the next 8 (local: the same
// work in cache-friendly order). Returns the first node.
Ref<GraphNode> MakeGraph(std::int64_t n, bool localEdges) {
    std::vector<GraphNode*> nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    Ref<GraphNode> head = ferrox::New<GraphNode>();
    nodes.push_back(head.Get());
    for (std::int64_t i = 1; i < n; ++i) {
        nodes.back()->m_Next = ferrox::New<GraphNode>();
        nodes.push_back(nodes.back()->m_Next.Get());
    }
    nodes.back()->m_Next = head;
    std::mt19937 rng(42);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::size_t target =
            localEdges ? (i + rng() % 8) % nodes.size() : rng() % nodes.size();
        nodes[i]->m_Other = Ref<GraphNode>(nodes[target]);
    }
    return head;
}

// A collection that traces a live graph of n objects (the head is a buffered possible root).
void BM_CollectLiveGraph(benchmark::State& state) {
    Start();
    Ref<GraphNode> head = MakeGraph(state.range(0), state.range(1) != 0);
    ferrox::CollectCycles();
    for (auto _ : state) {
        state.PauseTiming();
        { Ref<GraphNode> copy = head; } // buffers the head
        state.ResumeTiming();
        benchmark::DoNotOptimize(ferrox::CollectCycles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    head.Reset();
    ferrox::CollectCycles();
}
BENCHMARK(BM_CollectLiveGraph)
    ->ArgNames({"objects", "local"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A collection that finds and frees an all-garbage graph of n objects.
void BM_CollectGarbageGraph(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        state.PauseTiming();
        MakeGraph(state.range(0),
                  state.range(1) != 0); // dropped at once: garbage held only by its cycles
        state.ResumeTiming();
        benchmark::DoNotOptimize(ferrox::CollectCycles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectGarbageGraph)
    ->ArgNames({"objects", "local"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Freeing n objects without cycles that are (1) or are not (0) buffered as possible roots.
void BM_FreeObjects(benchmark::State& state) {
    Start();
    const bool buffered = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<GraphNode>> nodes;
        nodes.reserve(static_cast<std::size_t>(state.range(0)));
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            nodes.push_back(ferrox::New<GraphNode>());
            if (buffered) {
                Ref<GraphNode> copy = nodes.back(); // dropping the copy buffers the node
            }
        }
        state.ResumeTiming();
        nodes.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeObjects)
    ->ArgNames({"objects", "buffered"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
