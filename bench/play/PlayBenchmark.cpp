// A 1,000-action offline game: each action through the order facade (PlayOrders in offline
// emulation: the order is built, routed and executed locally) against the same orders built and
// run through the order executor alone (goal: at most 1.3 times). Both play the same cycle of
// five directive actions on identical worlds. Every allocation made during the timed actions is
// counted (malloc and calloc); "ns_per_action" and "allocs_per_action" are per single action.
#include "GameSupport.h"

#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/State/PlayState.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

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

using namespace Vorn::Tarnwick::Game;
using namespace Vorn::Tarnwick::Game::Play::Tests;
using namespace Vorn::Tarnwick::Game::Model::Orders;

constexpr int kActions = 1000;

// A player with agents "cheap" (passport 1) and "gold" (passport 2) and a motto to change.
std::unique_ptr<World> NewWorld() {
    auto world = std::make_unique<World>(GameRecords(), kAllianceSettings);
    world->AddAgent("cheap");
    world->AddAgent("gold");
    return world;
}

// The cycle of actions: seat agent 1 or 2, activate the preset, change the motto, heal agent
// 1, train agent 1 (which has no second copy: the order runs and changes nothing).
ferrox::Ref<Vorn::ClientKit::Orders::Order> OrderOf(int i, const ferrox::StringRef& motto) {
    switch (i % 5) {
    case 0: {
        auto o = SetTeamPresetSlotOrder::New();
        o->args->presetIndx = 0;
        o->args->slotIndx = 0;
        o->args->agentPassport = 1 + (i / 5) % 2;
        return o;
    }
    case 1: {
        auto o = SetTeamPresetActiveOrder::New();
        o->args->presetIndx = 0;
        return o;
    }
    case 2: {
        auto o = ChangeMottoOrder::New();
        o->args->motto = motto;
        return o;
    }
    case 3: {
        auto o = PurchaseAgentHealOrder::New();
        o->args->passport = 1;
        return o;
    }
    default: {
        auto o = TrainAgentOrder::New();
        o->args->agentId = 1;
        o->args->initialTrainingLevel = 1;
        return o;
    }
    }
}

void Action(Play::PlayOrders& orders, int i, const ferrox::StringRef& motto) {
    switch (i % 5) {
    case 0:
        orders.SetTeamPresetSlot(0, 0, 1 + (i / 5) % 2);
        break;
    case 1:
        orders.SetTeamPresetActive(0);
        break;
    case 2:
        orders.ChangeMotto(motto);
        break;
    case 3:
        orders.PurchaseAgentHeal(1);
        break;
    default:
        orders.TrainAgent(1, 1);
        break;
    }
}

void Report(benchmark::State& state, long allocations) {
    const double actions = static_cast<double>(state.iterations()) * kActions;
    state.SetItemsProcessed(static_cast<std::int64_t>(actions));
    state.counters["allocs_per_action"] = static_cast<double>(allocations) / actions;
    state.counters["ns_per_action"] = benchmark::Counter(
        actions * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FacadeOffline(benchmark::State& state) {
    Model::Rules::Tests::EnsureRuntime();
    auto world = NewWorld();
    auto executor = MakeExecutor(*world);
    const ferrox::ObjectRef serializer = MakeSerializer(world->reference.Get());
    // Offline emulation: the facade never reaches its queue or command factories.
    ferrox::Ref<Play::PlayOrders> orders = Play::PlayOrders::New(
        {}, {}, ferrox::ObjectRef(executor.Get()), {}, world->rules, serializer, {}, true,
        Vorn::Tarnwick::Services::Analytics::GameEvents::New(), {});
    const ferrox::StringRef motto = S("Eyes open");
    g_Allocations = 0;
    for (auto _ : state) {
        g_Counting = true;
        for (int i = 0; i < kActions; ++i)
            Action(*orders, i, motto);
        g_Counting = false;
    }
    Report(state, g_Allocations.load());
}
BENCHMARK(BM_FacadeOffline)->Unit(benchmark::kMicrosecond);

void BM_ExecutorAlone(benchmark::State& state) {
    Model::Rules::Tests::EnsureRuntime();
    auto world = NewWorld();
    auto executor = MakeExecutor(*world);
    const ferrox::StringRef motto = S("Eyes open");
    g_Allocations = 0;
    for (auto _ : state) {
        g_Counting = true;
        for (int i = 0; i < kActions; ++i)
            executor->Execute(OrderOf(i, motto));
        g_Counting = false;
    }
    Report(state, g_Allocations.load());
}
BENCHMARK(BM_ExecutorAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
