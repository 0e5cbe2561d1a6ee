// Four producer threads hand callbacks to the main thread, which resumes the pump once per
// "frame" until all have run; the baseline does the same with a mutex-guarded vector that the
// main thread swaps out and runs.
#include "Foundation/Async/AOps/CallbackPump.h"
#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/Async/Engine/testing/FakeEngine.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Threads started in each timed pass. Run multiplies by it for both its exit test and the item
// count: with Arg(10000) a pass ends after 4 * 10000 = 40000 callbacks.
constexpr int kProducers = 4;

void RegisterAll(ferrox::Image& image) {
    Vorn::AOps::RegisterAOpsClasses(image);
}

void StartRuntime() {
    // The library may call a benchmark function several times, so a function-local static starts
    // the runtime on the first call only.
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        return true;
    }();
    (void)started;
}

template <class Push, class Frame>
void Run(benchmark::State& state, Push push, Frame frame, std::atomic<long>& ran) {
    const long perProducer = state.range(0);
    for (auto _ : state) {
        ran.store(0);
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&] {
                for (long i = 0; i < perProducer; ++i)
                    push([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            });
        // Frames run while the producers are still pushing, so a frame may find nothing queued.
        // The loop leaves only at the full count, so no callback of this pass is left to bump ran
        // after the next reset.
        while (ran.load() < kProducers * perProducer)
            frame();
        for (std::thread& t : producers)
            t.join();
    }
    state.SetItemsProcessed(state.iterations() * kProducers * perProducer);
}

void BM_Pump(benchmark::State& state) {
    StartRuntime();
    Vorn::Engine::Testing::FakeEngine engine;
    Vorn::AOps::MainThreadCallbackPump::CoroutineCallbackPump pump(
        std::make_shared<Vorn::AOps::Coroutines::CoroutineStarter>());
    std::atomic<long> ran{0};
    Run(
        state, [&](std::function<void()> f) { pump.CallOnMainThread(std::move(f)); },
        [&] { engine.StepFrame(); }, ran);
}

void BM_MutexVectorSwap(benchmark::State& state) {
    std::mutex lock;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void()>> running;
    std::atomic<long> ran{0};
    Run(
        state,
        [&](std::function<void()> f) {
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(std::move(f));
        },
        [&] {
            {
                std::lock_guard<std::mutex> guard(lock);
                // Only the swap holds the lock; the callbacks then run without it, so producers
                // can push meanwhile.
                running.swap(queue);
            }
            for (const auto& f : running)
                f();
            // Leaves an empty vector for the next swap; otherwise callbacks already run would go
            // back into queue and run again. Its capacity is kept.
            running.clear();
        },
        ran);
}

BENCHMARK(BM_Pump)->Arg(10000)->UseRealTime();
BENCHMARK(BM_MutexVectorSwap)->Arg(10000)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
