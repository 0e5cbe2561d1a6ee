// Pipeline-state lookups as draws make them: a scene cycling through a few dozen distinct
// states (programs, blend, target formats). The device's cache orders keys by their bytes;
// the reference hashes the key bytes (FNV-1a) into std::unordered_map.
#include "GfxDevice/Metal/MetalStateCaches.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Times finding an existing pipeline state by its key, in the device's cache and in a hash map.
// Both benchmarks take their keys from MakeKeys and their lookup sequence from DrawOrder, and
// insert all keys before timing, so each lookup is a hit. The hash and equality functors read a
// key as raw bytes, so two keys match only if every byte agrees.
constexpr int kDistinctStates = 48;

std::vector<MetalPipelineKey> MakeKeys(MetalStateCaches& caches) {
    std::vector<MetalPipelineKey> keys;
    // Only the addresses of these elements are used, as program pointers. Being static, they stay
    // valid after the function returns.
    static int programs[16];
    for (int i = 0; i < kDistinctStates; ++i) {
        GfxBlendState blend;
        blend.srcBlend = uint8_t(i % 3);
        blend.renderTargetWriteMask = uint8_t(15 - (i % 2));
        MetalPipelineKey key = MakeMetalPipelineKey();
        // i % 16 here and i % 3 in the blend state together tell all 48 keys apart: 0 and 16 share
        // a vertex program but have source blends 0 and 1.
        key.vertexProgram = &programs[i % 16];
        key.fragmentProgram = &programs[(i * 7) % 16];
        key.vertexDescriptor = &programs[i % 5];
        key.blend = caches.Blend(blend);
        key.colorFormats[0] = 80;
        key.depthFormat = 252;
        key.stencilFormat = 253;
        key.fogMode = i % 4;
        key.sampleCount = 1;
        key.depthWrite = uint8_t(i % 2);
        key.hasStencil = 1;
        keys.push_back(key);
    }
    return keys;
}

// Draw order: runs of the same state with changes, as sorted render queues give.
std::vector<int> DrawOrder() {
    std::vector<int> order;
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        order.push_back(int((x >> 8) % kDistinctStates));
    }
    return order;
}

void BM_MetalPipelineCacheLookup(benchmark::State& state) {
    MetalStateCaches caches;
    MetalDevice device;
    const std::vector<MetalPipelineKey> keys = MakeKeys(caches);
    // Filled up front, so the timed loop creates nothing.
    for (const MetalPipelineKey& key : keys)
        caches.Pipeline(device, key, MetalPipelineFunctions());
    const std::vector<int> order = DrawOrder();
    size_t at = 0;
    MetalStateRef found;
    for (auto _ : state) {
        caches.FindPipeline(keys[size_t(order[at])], found);
        benchmark::DoNotOptimize(found);
        at = (at + 1) % order.size();
    }
}
BENCHMARK(BM_MetalPipelineCacheLookup);

struct KeyBytesHash {
    size_t operator()(const MetalPipelineKey& key) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
        uint64_t h = 1469598103934665603ull;
        // Padding bytes would be hashed too, so equal keys need equal bytes throughout.
        for (size_t i = 0; i < sizeof key; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return size_t(h);
    }
};
struct KeyBytesEqual {
    bool operator()(const MetalPipelineKey& a, const MetalPipelineKey& b) const {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

void BM_UnorderedMapOverKeyHash(benchmark::State& state) {
    MetalStateCaches blendOwner;
    MetalDevice device;
    const std::vector<MetalPipelineKey> keys = MakeKeys(blendOwner);
    std::unordered_map<MetalPipelineKey, MetalStateRef, KeyBytesHash, KeyBytesEqual> map;
    for (const MetalPipelineKey& key : keys)
        map.emplace(key, device.newStateObject("RenderPipelineState", "", ""));
    const std::vector<int> order = DrawOrder();
    size_t at = 0;
    MetalStateRef found;
    for (auto _ : state) {
        auto it = map.find(keys[size_t(order[at])]);
        // Used without an end check because order holds only numbers below 48 and all 48 keys were
        // inserted.
        found = it->second;
        benchmark::DoNotOptimize(found);
        at = (at + 1) % order.size();
    }
}
BENCHMARK(BM_UnorderedMapOverKeyHash);

} // namespace

BENCHMARK_MAIN();
