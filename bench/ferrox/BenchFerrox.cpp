// Invocation by cached method record against a direct C++ call, and internal-call dispatch
// through a slot against a direct native call.
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

namespace BenchDemo {

class Ticker final : public System::Object {
    FERROX_CLASS(Ticker, System::Object)
public:
    Ticker() = default;
    [[gnu::noinline]] void Update() { benchmark::DoNotOptimize(++m_Ticks); }
    [[gnu::noinline]] std::int32_t Add(std::int32_t a, std::int32_t b) { return a + b + m_Ticks; }
    std::int32_t m_Ticks = 0;
};

FERROX_DESCRIBE(Ticker) {
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Add);
}

void RegisterImage(ferrox::Image& image) {
    ferrox::RegisterClass<Ticker>(image, "BenchDemo");
}

[[gnu::noinline]] std::int32_t NativeBody(std::int32_t v) {
    return v * 3 + 1;
}

} // namespace BenchDemo

namespace {

void Start() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {
            {"Ferrox.Bench", &BenchDemo::RegisterImage}};
        ferrox::AddInternalCall("BenchDemo.Ticker::Native", &BenchDemo::NativeBody);
        ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::None);
        return true;
    }();
    (void)started;
}

void BM_DirectCallVoid(benchmark::State& state) {
    Start();
    auto ticker = ferrox::New<BenchDemo::Ticker>();
    for (auto _ : state)
        ticker->Update();
}
BENCHMARK(BM_DirectCallVoid);

void BM_InvokeCachedVoid(benchmark::State& state) {
    Start();
    auto ticker = ferrox::New<BenchDemo::Ticker>();
    const ferrox::Method* update =
        ferrox::FindMethod(ferrox::ClassOf<BenchDemo::Ticker>(), "Update", 0);
    ferrox::ExceptionRef exception;
    for (auto _ : state) {
        ferrox::ObjectRef result = ferrox::Invoke(update, ticker.Get(), nullptr, &exception);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_InvokeCachedVoid);

void BM_DirectCallInt(benchmark::State& state) {
    Start();
    auto ticker = ferrox::New<BenchDemo::Ticker>();
    std::int32_t a = 1, b = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(ticker->Add(a, b));
}
BENCHMARK(BM_DirectCallInt);

// The int result is boxed. The caller drops it at once, so each call writes the value into the
// thread's result box again: no block taken or given, no live count moved.
void BM_InvokeCachedIntBoxed(benchmark::State& state) {
    Start();
    auto ticker = ferrox::New<BenchDemo::Ticker>();
    const ferrox::Method* add = ferrox::FindMethod(ferrox::ClassOf<BenchDemo::Ticker>(), "Add", 2);
    std::int32_t a = 1, b = 2;
    void* args[] = {&a, &b};
    ferrox::ExceptionRef exception;
    for (auto _ : state) {
        ferrox::ObjectRef result = ferrox::Invoke(add, ticker.Get(), args, &exception);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_InvokeCachedIntBoxed);

// The same call with the int written to the caller's cell: no box at all.
void BM_InvokeCachedInt(benchmark::State& state) {
    Start();
    auto ticker = ferrox::New<BenchDemo::Ticker>();
    const ferrox::Method* add = ferrox::FindMethod(ferrox::ClassOf<BenchDemo::Ticker>(), "Add", 2);
    std::int32_t a = 1, b = 2;
    void* args[] = {&a, &b};
    ferrox::ExceptionRef exception;
    for (auto _ : state) {
        std::int32_t result = 0;
        benchmark::DoNotOptimize(ferrox::InvokeValue(add, ticker.Get(), args, &result, &exception));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_InvokeCachedInt);

void BM_NativeDirect(benchmark::State& state) {
    Start();
    std::int32_t v = 5;
    for (auto _ : state) {
        // The argument is opaque each time round: a pure body of a loop constant would otherwise
        // be called once and the loop would time nothing.
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(BenchDemo::NativeBody(v));
    }
}
BENCHMARK(BM_NativeDirect);

void BM_InternalCallSlot(benchmark::State& state) {
    Start();
    static constinit ferrox::InternalCall<std::int32_t(std::int32_t)> slot{
        "BenchDemo.Ticker::Native(System.Int32)"};
    std::int32_t v = 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(slot(v));
}
BENCHMARK(BM_InternalCallSlot);

} // namespace

BENCHMARK_MAIN();
