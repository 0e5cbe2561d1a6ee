// The view model's main road and the list diff.
//
// SignalStuffThatChanged over 200 cached int values (none changed, or 10 changed per pass) and
// one timer frame over 50 view models of 20 volatile values each, against 200 std::function
// getters compared with stored values. Every allocation made during the timed passes is counted
// (malloc and calloc); with nothing changed the counter "allocations" must stay 0.
//
// The edit-sequence diff of two lists of n items (n = 1,000 to 30,000) differing by about k/2
// edits, with limit k (10, 100), against edlib's banded global alignment with its path on the
// same lists. The counter "matrix_bytes" is the diff's band; "bound" is 2 (2k + 1) n.
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/EditPrescriptionFinding/WagnerFischer.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#if TARNWICK_HAVE_EDLIB
#include <edlib.h>
#endif

#include <atomic>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {
// Both atomics are initialised with constants, so they are valid even for allocations made before
// main, while other static objects are still being constructed.
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
// Runs inside every malloc and calloc, on whichever thread calls, so it must not allocate itself.
// Relaxed order is enough because the number guards no other data.
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Every allocation goes through malloc or calloc (operator new calls malloc; the run time's
// objects come from calloc): both are wrapped around the C library's own entry points.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
// Defined in the program, this takes the place of the C library's malloc for the whole process. It
// must call the __libc_ entry point: calling malloc here would recurse without end. Blocks still
// come from the library's heap, so the ordinary free releases them.
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

namespace Bench {

using namespace Vorn::Tarnwick::UIIoC::Common::ViewModels;

// A model cell a getter reads.
class Cell final : public System::Object {
    FERROX_CLASS(Cell, System::Object)
public:
    Cell() = default;
    // What the getters return; the benchmarks change it directly, without telling the view model.
    std::int32_t value = 0;
    // Nothing here sets it to false, so the condition given with each volatile value holds
    // throughout.
    bool live = true;
    std::int32_t Read() { return value; }
    bool Live() { return live; }
};
FERROX_DESCRIBE(Cell) {}

class BenchViewModel final : public BaseViewModel {
    FERROX_CLASS(BenchViewModel, BaseViewModel)
public:
    BenchViewModel() = default;
    void AddCached(const ferrox::Ref<Cell>& cell) {
        // The delegate is bound to this cell, with the method fixed at compile time as a template
        // argument. The caller keeps its own reference to the cell in order to change the value
        // later.
        Cache(System::Func<std::int32_t>::Create<&Cell::Read>(cell));
    }
    void AddVolatile(const ferrox::Ref<Cell>& cell) {
        // The bool function comes first and the value function second; both are bound to the same
        // cell.
        CacheVolatile(System::Func<bool>::Create<&Cell::Live>(cell),
                      System::Func<std::int32_t>::Create<&Cell::Read>(cell));
    }
    void Signal() { SignalStuffThatChanged(); }
};
FERROX_DESCRIBE(BenchViewModel) {}

// Stands in for the engine side of the timer: the frame delta is a constant 0.016 s, and
// behaviours handed over are dropped, so frames happen only where a benchmark calls Update itself.
class FrameEngine final : public Vorn::ClientKit::Common::EngineScriptApi {
public:
    void AddPersistentBehaviour(ferrox::Ref<System::Object>) override {}
    float DeltaTime() override { return 0.016f; }
};

void EnsureRuntime() {
    // Static, so the definitions outlive the call that passes them on. The benchmark library may
    // run one function several times while it settles on an iteration count, so this function is
    // entered more than once per program.
    static const ferrox::ImageDefinition images[] = {
        {"Vorn.Game", [](ferrox::Image& image) {
             Vorn::DI::RegisterDIClasses(image);
             Vorn::ClientKit::Common::RegisterTimerClasses(image);
             RegisterViewModelClasses(image);
             ferrox::RegisterClass<Cell>(image, "Bench");
             ferrox::RegisterClass<BenchViewModel>(image, "Bench");
         }}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
}

void Signal200(benchmark::State& state, int changed) {
    EnsureRuntime();
    FrameEngine engine;
    // Declared after the engine and therefore destroyed before it, so the slot never refers to an
    // engine that is gone. Keep the two declarations in this order.
    ScopedServiceInstall<Vorn::ClientKit::Common::EngineScriptApi> installed(
        Vorn::ClientKit::Common::EngineScriptApiSlot(), engine);
    auto vm = ferrox::New<BenchViewModel>();
    // Each run gives the view model a fresh timer that nobody updates, so the cached values are
    // checked only by the explicit Signal calls.
    vm->Setup(ferrox::Ref<System::Object>(Vorn::ClientKit::Common::Timer::Create().Get()));
    std::vector<ferrox::Ref<Cell>> cells;
    for (int i = 0; i < 200; ++i) {
        cells.push_back(ferrox::New<Cell>());
        vm->AddCached(cells.back());
    }
    vm->Signal(); // warm: scratch array made
    // Reset first, then switched on, so that building the cells and the warm pass above stay out
    // of the count.
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state) {
        // With changed = 10 this raises cells 0, 20, 40 up to 180, spread over the whole list. The
        // stride limits changed to 10, as i = 10 would index cell 200 of 200. An increment always
        // gives a new value, so each pass has exactly that many real changes.
        for (int i = 0; i < changed; ++i)
            ++cells[static_cast<std::size_t>(i * 20)]->value;
        vm->Signal();
    }
    g_Counting = false;
    // The total over all timed passes, not an average per pass.
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
}
void BM_SignalStuffThatChanged200_NoneChanged(benchmark::State& state) {
    Signal200(state, 0);
}
void BM_SignalStuffThatChanged200_TenChanged(benchmark::State& state) {
    Signal200(state, 10);
}
BENCHMARK(BM_SignalStuffThatChanged200_NoneChanged);
BENCHMARK(BM_SignalStuffThatChanged200_TenChanged);

void BM_TimerFrame50ViewModels20Volatile(benchmark::State& state) {
    EnsureRuntime();
    FrameEngine engine;
    ScopedServiceInstall<Vorn::ClientKit::Common::EngineScriptApi> installed(
        Vorn::ClientKit::Common::EngineScriptApiSlot(), engine);
    auto timer = Vorn::ClientKit::Common::Timer::Create();
    std::vector<ferrox::Ref<BenchViewModel>> vms;
    std::vector<ferrox::Ref<Cell>> cells;
    for (int v = 0; v < 50; ++v) {
        vms.push_back(ferrox::New<BenchViewModel>());
        // All 50 view models share one timer, so a single Update is the frame for 50 * 20 = 1000
        // volatile values.
        vms.back()->Setup(ferrox::Ref<System::Object>(timer.Get()));
        for (int i = 0; i < 20; ++i) {
            cells.push_back(ferrox::New<Cell>());
            vms.back()->AddVolatile(cells.back());
        }
    }
    // One frame outside the count, so that anything set up on first use is not charged to the
    // timed frames.
    timer->Update();
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state)
        timer->Update();
    g_Counting = false;
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
}
BENCHMARK(BM_TimerFrame50ViewModels20Volatile);

// The plain C++ baseline: same 200 values, same stride of 20 for the changes, but a bare loop that
// compares and stores. The getters capture the model vector by reference, so it must outlive them.
void StdFunction200(benchmark::State& state, int changed) {
    std::vector<int> model(200, 0);
    std::vector<std::function<int()>> getters;
    for (int i = 0; i < 200; ++i)
        getters.emplace_back([&model, i] { return model[static_cast<std::size_t>(i)]; });
    std::vector<int> stored(200, 0);
    long notified = 0;
    for (auto _ : state) {
        for (int i = 0; i < changed; ++i)
            ++model[static_cast<std::size_t>(i * 20)];
        for (std::size_t i = 0; i < getters.size(); ++i) {
            const int next = getters[i]();
            if (next != stored[i]) {
                stored[i] = next;
                ++notified;
            }
        }
        // Without a use of the counter the compiler could drop the comparisons and leave an empty
        // loop.
        benchmark::DoNotOptimize(notified);
    }
}
void BM_StdFunction200_NoneChanged(benchmark::State& state) {
    StdFunction200(state, 0);
}
void BM_StdFunction200_TenChanged(benchmark::State& state) {
    StdFunction200(state, 10);
}
BENCHMARK(BM_StdFunction200_NoneChanged);
BENCHMARK(BM_StdFunction200_TenChanged);

// Two lists of n symbols (an alphabet of 200) about k/2 edits apart.
struct ListPair {
    // Items are single bytes, so the same data can be handed to edlib as characters without a
    // conversion.
    std::vector<unsigned char> source, dest;
};
ListPair MakeLists(int n, int k) {
    // The seed depends only on n and k (n = 1000, k = 10 gives 31010), so the diff and edlib
    // benchmarks get identical lists on every run.
    std::mt19937 random(static_cast<unsigned>(n * 31 + k));
    ListPair lists;
    lists.source.resize(static_cast<std::size_t>(n));
    for (auto& item : lists.source)
        item = static_cast<unsigned char>(random() % 200);
    lists.dest = lists.source;
    // Replace, remove and insert take turns. For k = 10 there are 5 edits: two replacements, two
    // removals and one insertion, leaving 999 of 1000 items. Counting a replacement as a removal
    // plus an insertion would still cost at most 2 * 5 = 10, within the limit k.
    for (int e = 0; e < k / 2; ++e) {
        const auto at = static_cast<std::size_t>(random() % lists.dest.size());
        switch (e % 3) {
        case 0:
            // Source items lie in 0 to 199 and new ones in 200 to 249, so a new item can't match
            // any source item by chance, and the value still fits a byte.
            lists.dest[at] = static_cast<unsigned char>(200 + e % 50);
            break;
        case 1:
            lists.dest.erase(lists.dest.begin() + static_cast<long>(at));
            break;
        default:
            lists.dest.insert(lists.dest.begin() + static_cast<long>(at),
                              static_cast<unsigned char>(200 + e % 50));
        }
    }
    return lists;
}

void BM_Diff(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const ListPair lists = MakeLists(n, k);
    const auto& s = lists.source;
    const auto& d = lists.dest;
    std::size_t operations = 0;
    for (auto _ : state) {
        // Sizes are passed source first, but the callback receives the destination index first.
        // Swapping the two would read past the end wherever the lists differ in length.
        auto ops = EditPrescriptionFinding::FindEditSequence(
            static_cast<std::int32_t>(s.size()), static_cast<std::int32_t>(d.size()), k,
            [&](std::int32_t di, std::int32_t si, bool) {
                return d[static_cast<std::size_t>(di)] == s[static_cast<std::size_t>(si)];
            });
        operations = ops ? ops->size() : 0;
        benchmark::DoNotOptimize(operations);
    }
    state.counters["edits"] = static_cast<double>(operations);
    state.counters["matrix_bytes"] = static_cast<double>(EditPrescriptionFinding::EditMatrixBytes(
        static_cast<std::int32_t>(s.size()), static_cast<std::int32_t>(d.size()), k));
    // Starting with 2.0 keeps the product in floating point. For n = 1000 and k = 10 it is 2 * 21
    // * 1000 = 42,000 bytes.
    state.counters["bound"] = 2.0 * (2 * k + 1) * n;
}
BENCHMARK(BM_Diff)->ArgsProduct({{1000, 10000, 30000}, {10, 100}})->Unit(benchmark::kMicrosecond);

#if TARNWICK_HAVE_EDLIB
void BM_EdlibBandedPath(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const ListPair lists = MakeLists(n, k);
    int distance = 0;
    for (auto _ : state) {
        // The destination is the query and the source the target, aligned end to end (NW), with
        // the path requested so that edlib also does the work of producing the edits. The distance
        // comes back as -1 if it exceeds k.
        EdlibAlignResult result = edlibAlign(
            reinterpret_cast<const char*>(lists.dest.data()), static_cast<int>(lists.dest.size()),
            reinterpret_cast<const char*>(lists.source.data()),
            static_cast<int>(lists.source.size()),
            edlibNewAlignConfig(k, EDLIB_MODE_NW, EDLIB_TASK_PATH, nullptr, 0));
        distance = result.editDistance;
        // The result owns buffers allocated by the library, so each iteration must free its own;
        // the distance is copied out beforehand.
        edlibFreeAlignResult(result);
        benchmark::DoNotOptimize(distance);
    }
    state.counters["edits"] = distance;
}
BENCHMARK(BM_EdlibBandedPath)
    ->ArgsProduct({{1000, 10000, 30000}, {10, 100}})
    ->Unit(benchmark::kMicrosecond);
#endif

} // namespace Bench

BENCHMARK_MAIN();
