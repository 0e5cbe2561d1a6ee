// An idle timer frame (six events, 100 do-nothing subscribers on the update event) against a
// plain loop calling 100 functions through pointers. Every allocation made during the timed
// frames is counted (malloc and calloc);
// the counter "allocations" must stay 0.
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Every allocation goes through malloc or calloc (operator new calls malloc; the run time's
// objects come from calloc): both are wrapped around the C library's own entry points.
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    Count();
}
void OnSanitizedFree(const volatile void*) {}
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
#endif

namespace {

using Vorn::ClientKit::Common::Timer;
using Vorn::ClientKit::Common::UpdateHandler;

class FrameEngine final : public Vorn::ClientKit::Common::EngineScriptApi {
public:
    void AddPersistentBehaviour(ferrox::Ref<System::Object>) override {}
    float DeltaTime() override { return 0.016f; }
};

void EnsureRuntime() {
    static const ferrox::ImageDefinition images[] = {
        {"Vorn.Game", [](ferrox::Image& image) {
             Vorn::DI::RegisterDIClasses(image);
             Vorn::ClientKit::Common::RegisterTimerClasses(image);
         }}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
}

std::atomic<int> g_Calls{0};
void Nothing() {
    g_Calls.fetch_add(1, std::memory_order_relaxed);
}

void BM_TimerIdleFrame100Subscribers(benchmark::State& state) {
    EnsureRuntime();
    FrameEngine engine;
    ScopedServiceInstall<Vorn::ClientKit::Common::EngineScriptApi> installed(
        Vorn::ClientKit::Common::EngineScriptApiSlot(), engine);
    auto timer = Timer::Create();
    for (int i = 0; i < 100; ++i)
        timer->add_OnUpdate(UpdateHandler::Static(&Nothing));
    timer->Update(); // warm: delegate classes made
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state)
        timer->Update();
    g_Counting = false;
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
}
BENCHMARK(BM_TimerIdleFrame100Subscribers);

void BM_PlainLoop100Calls(benchmark::State& state) {
    void (*volatile calls[100])();
    for (auto& call : calls)
        call = &Nothing;
    for (auto _ : state)
        for (auto& call : calls)
            call();
}
BENCHMARK(BM_PlainLoop100Calls);

} // namespace

BENCHMARK_MAIN();
