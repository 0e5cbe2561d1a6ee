// A hit packet of 20 hits: PacketHitSoldierOrder end to end on the order host against the same
// hits through WarfareRules::HitSoldierServer alone, both over the store double (goal: at most
// 1.3 times). Every run starts from the same counters.
#include "WarfareOrdersTestSupport.h"

#include "Game/Rules/State/PlayState.h"

#include <benchmark/benchmark.h>

// The order tests' probe classes are not part of this program.
void RegisterWarfareOrdersProbeClasses(ferrox::Image&) {}

namespace {

using namespace Vorn::Tarnwick::Game::Model::Orders::Warfare;
using namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests;

constexpr int kHits = 20;

void SetUpWar(WarWorld& w) {
    w.Post(false, "p1", "str_1", true);
    w.Post(true, "e1", "str_4", true);
    w.Post(true, "e2", "str_4");
    w.Launch();
    w.Start();
}

void Refill(MemoryDynamicsStore& store, WarWorld& w) {
    for (const char* key : {"xyz_e1_hp", "xyz_e2_hp", "xyz_str_4_hp", "abc_p1_hp"})
        store.Set(key, "100000000");
    w.Player().GetPlayState()->seed = 12345;
}

void BM_PacketOrderOnHost(benchmark::State& state) {
    Vorn::Tarnwick::Game::Model::Rules::Tests::EnsureRuntime();
    WarHost h;
    SetUpWar(h.W());
    for (auto _ : state) {
        state.PauseTiming();
        Refill(h.store, h.W());
        auto order = PacketHitSoldierOrder::New(true, S("abc"), S("e1"), kHits);
        state.ResumeTiming();
        HostRun run = h.Run(order);
        benchmark::DoNotOptimize(run.response.Get());
    }
}
BENCHMARK(BM_PacketOrderOnHost)->Unit(benchmark::kMicrosecond);

void BM_HitSoldierServerAlone(benchmark::State& state) {
    Vorn::Tarnwick::Game::Model::Rules::Tests::EnsureRuntime();
    MemoryDynamicsStore store;
    WarWorld w("", "", StoreProvider(store));
    SetUpWar(w);
    for (auto _ : state) {
        state.PauseTiming();
        Refill(store, w);
        state.ResumeTiming();
        auto packet = w.rules->HitSoldierServer(true, S("p1"), S("e1"), kHits, nullptr);
        benchmark::DoNotOptimize(packet.Get());
    }
}
BENCHMARK(BM_HitSoldierServerAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
