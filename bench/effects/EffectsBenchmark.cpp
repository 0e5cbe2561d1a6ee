// ModifyTargetValue over generated stacks against a baseline: one plain loop doing the same
// eight passes (same filters, same float steps, same chance rolls) over plain structs.
#include "EffectsTestSupport.h"

#include "Foundation/Plexa/Random.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Vorn::Tarnwick::Game::Model::Effects;
using namespace Vorn::Tarnwick::Game::Model::Effects::Tests;

// Builds the same effects twice from Nth: as record text loaded into a reference, and as plain
// structs. Data makes both forms once for three stack sizes, and the two benchmarks pick a size
// and the chance-roll switch from their arguments. PlainModify runs PlainPass for gains and for
// losses and adds both deviations to the base. The order of these names must match the operation
// numbers that PlainPass switches on.
const char* const kOperations[] = {"SetFixed", "SetPercent", "DeltaFixed", "DeltaPercent"};

struct PlainEffect {
    std::int32_t operation;
    bool byChance;
    bool stacked;
    std::int32_t value;
    std::int32_t chance;
    float ratio;
};

// Effect k of a stack: every fourth by chance, alternating stacked, a third of them losses.
PlainEffect Nth(std::int32_t k) {
    // For k = 3 this gives operation 3, by chance, not stacked, value -(5 + 3) = -8 and ratio
    // 1.75. A by-chance effect has an odd k, so none of them is stacked, and the stacked chance
    // pass returns its base unchanged.
    return {k % 4,      k % 4 == 3,
            k % 2 == 0, (k % 3 == 0 ? -1 : 1) * (5 + k % 17),
            50,         1.0f + static_cast<float>(k % 5) * 0.25f};
}

// Index s stands for kSizes[s] in both arrays, so a benchmark and its baseline read the same
// effects.
struct Stacks {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<EffectsStack> stacks[3];
    std::vector<PlainEffect> plain[3];
};

// No size may exceed the 200 records written in Data, since the stacks refer to them by id.
constexpr std::int32_t kSizes[] = {10, 50, 200};

Stacks& Data() {
    static Stacks data = [] {
        // The runtime has to be up before the reference and the stacks are made; without it there
        // is nothing to measure, so the process ends.
        if (!StartRuntime())
            std::abort();
        Stacks d;
        std::string records;
        for (std::int32_t k = 0; k < 200; ++k) {
            const PlainEffect e = Nth(k);
            records += "<r refClass=\"EffectRef\" id=\"e" + std::to_string(k) +
                       "\" target=\"DamageDeal\" operation=\"" + kOperations[e.operation] +
                       "\" impact=\"" + (e.byChance ? "InstantByChance" : "Persistent") +
                       "\" domainsIds=\"PvP\" stacked=\"" + (e.stacked ? "true" : "false") +
                       "\" values=\"1:" + std::to_string(e.value) +
                       "\" chance=\"1:" + std::to_string(e.chance) + "\"/>";
        }
        d.reference = LoadRecords(records);
        for (std::int32_t s = 0; s < 3; ++s) {
            std::vector<StateSpec> specs;
            for (std::int32_t k = 0; k < kSizes[s]; ++k) {
                // The ratio goes into the stack's spec and not into the record. Each smaller stack
                // is a prefix of the larger ones: e0 to e9, e0 to e49, e0 to e199.
                specs.emplace_back("e" + std::to_string(k), 1, Nth(k).ratio);
                d.plain[s].push_back(Nth(k));
            }
            d.stacks[s] = MakeStack(d.reference, specs);
        }
        return d;
    }();
    return data;
}

void BM_ModifyTargetValue(benchmark::State& state) {
    Stacks& d = Data();
    const auto& stack = d.stacks[state.range(0)];
    const bool canProc = state.range(1) != 0;
    auto seed = CountingSeedProvider::New(0);
    auto rules = EffectRules::New(d.reference.Get(), seed.Get());
    const TagList tags = Tags({"a"});
    for (auto _ : state) {
        // Emptied before each call so that the list does not carry over or grow with the iteration
        // count.
        seed->drawn.clear();
        benchmark::DoNotOptimize(rules->ModifyTargetValue(
            stack, EffectTarget::DamageDeal, EffectDomain::PvP, 1000.0f, tags, canProc));
    }
    // One item is one whole evaluation of the stack, not one effect.
    state.SetItemsProcessed(state.iterations());
}

// The baseline pass: the same filters (sign, impact, stacked) and float steps.
float PlainPass(const std::vector<PlainEffect>& effects, bool byChance, float base, bool stacked,
                bool negative, std::int32_t& seed) {
    float running = base;
    // Starts at the far end of the float range, so the first accepted effect replaces it.
    float best =
        negative ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    bool found = false;
    for (const PlainEffect& e : effects) {
        const std::int32_t v = e.value;
        // A value of zero would pass on both the gain and the loss side; the generated values run
        // from 5 to 21 in size, so none is zero.
        if (e.byChance != byChance || (negative ? v > 0 : v < 0) || e.stacked != stacked)
            continue;
        const float m = static_cast<float>(v) * e.ratio;
        float h;
        switch (e.operation) {
        case 0:
            h = m;
            break;
        case 1:
            // Percentages are taken of the pass's base, not of the running value. With base 1000,
            // effect 1 has value 6 and ratio 1.25, so m = 7.5 and h = 75.
            h = (m / 100.0f) * base;
            break;
        case 2:
            h = running + m;
            break;
        default:
            h = running + (m / 100.0f) * base;
        }
        // Only by-chance effects that passed the filter use up a seed, so the order of the passes
        // decides which seed each roll gets. A failed roll makes the effect neutral, yet in an
        // unstacked pass that neutral value still competes for best.
        if (e.byChance && Vorn::Plexa::Random::New(seed++)->Next(0, 100) > e.chance)
            h = running;
        if (stacked) {
            running = h;
        } else {
            // Unstacked effects do not build on each other: running stays at base and only the
            // most extreme result is kept.
            best = negative ? (best < h ? best : h) : (best > h ? best : h);
            found = true;
        }
    }
    // With no matching unstacked effect, best still holds its start value, so running, which
    // equals base, is returned instead.
    return stacked ? running : (found ? best : running);
}

float PlainModify(const std::vector<PlainEffect>& effects, float base, bool canProc,
                  std::int32_t& seed) {
    // Index 0 holds the gains and index 1 the losses, each as a deviation from base.
    float sides[2];
    for (int negative = 0; negative < 2; ++negative) {
        float s = PlainPass(effects, false, base, true, negative, seed);
        float u;
        if (canProc) {
            // The chance pass takes the result of the plain pass as its base, so its percentages
            // are taken of the already changed value.
            s = PlainPass(effects, true, s, true, negative, seed);
            u = PlainPass(effects, true, PlainPass(effects, false, base, false, negative, seed),
                          false, negative, seed);
        } else {
            u = PlainPass(effects, false, base, false, negative, seed);
        }
        const float a = s - base;
        const float b = u - base;
        // Each side keeps the stronger of its stacked and unstacked results. With gains of 30 and
        // 50 and losses of -40 and -20, base 1000 becomes 1000 + 50 - 40 = 1010.
        sides[negative] = negative ? (a < b ? a : b) : (a > b ? a : b);
    }
    return (sides[0] + sides[1]) + base;
}

void BM_PlainLoop(benchmark::State& state) {
    const auto& effects = Data().plain[state.range(0)];
    const bool canProc = state.range(1) != 0;
    for (auto _ : state) {
        // Restarting at 0 makes every iteration roll the same chances.
        std::int32_t seed = 0;
        benchmark::DoNotOptimize(PlainModify(effects, 1000.0f, canProc, seed));
    }
    state.SetItemsProcessed(state.iterations());
}

// The first argument is an index into the three stacks, not an effect count. Three sizes times two
// canProc values give six runs, and the names follow the order of range(0) and range(1).
void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t size = 0; size < 3; ++size)
        for (std::int64_t canProc = 0; canProc < 2; ++canProc)
            b->Args({size, canProc});
    b->ArgNames({"stack(10/50/200)", "canProc"});
}

BENCHMARK(BM_ModifyTargetValue)->Apply(Sizes);
BENCHMARK(BM_PlainLoop)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
