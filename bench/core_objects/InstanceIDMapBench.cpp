// ID-to-object lookup: the instance-ID map against std::unordered_map, 64k to 1M objects,
// looking up live run-time IDs in a shuffled order.
#include "Core/BaseObject/InstanceIDMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Yields distinct, even, negative IDs: -12, -14, -16 and so on, down to -2,097,162 for the largest
// run, well within an int.
std::vector<int> RuntimeIDs(std::size_t count) {
    std::vector<int> ids(count);
    for (std::size_t i = 0; i < count; ++i)
        ids[i] = -12 - 2 * static_cast<int>(i);
    return ids;
}

// The fixed seed gives all three maps the same order of lookups, which is not the order of
// insertion.
std::vector<int> ShuffledProbe(const std::vector<int>& ids) {
    std::vector<int> probe = ids;
    std::shuffle(probe.begin(), probe.end(), std::mt19937(42));
    return probe;
}

Object* ValueFor(int id) {
    return reinterpret_cast<Object*>(static_cast<std::intptr_t>(-id) * 16);
}

void BM_InstanceIDMapFind(benchmark::State& state) {
    const auto ids = RuntimeIDs(static_cast<std::size_t>(state.range(0)));
    InstanceIDMap map(131072);
    for (int id : ids)
        map.Insert(id, ValueFor(id));
    // The probe holds exactly the inserted IDs, so every lookup is for a key that is present.
    const auto probe = ShuffledProbe(ids);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Find(probe[i]));
        // Starts over at the end by a comparison, which costs less in the timed loop than a
        // remainder.
        if (++i == probe.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UnorderedMapFind(benchmark::State& state) {
    const auto ids = RuntimeIDs(static_cast<std::size_t>(state.range(0)));
    std::unordered_map<int, Object*> map;
    // Room for the smallest run. Larger ones rehash while they are filled, before timing starts.
    map.reserve(65536);
    for (int id : ids)
        map.emplace(id, ValueFor(id));
    const auto probe = ShuffledProbe(ids);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(probe[i]);
        // Reads the stored value as well, so the row includes access to the node found.
        benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
        if (++i == probe.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// The same table structure question with the hash held equal: std::unordered_map keyed by
// the map's own integer hash (std::hash<int> is the identity, which flatters dense IDs).
struct SixStepHash {
    std::size_t operator()(int key) const { return InstanceIDMap::InstanceIDHash(key); }
};

// Differs from BM_UnorderedMapFind only in the hash, so the gap between those two rows is the
// effect of the hash, and the gap to BM_InstanceIDMapFind that of the table.
void BM_UnorderedMapSameHashFind(benchmark::State& state) {
    const auto ids = RuntimeIDs(static_cast<std::size_t>(state.range(0)));
    std::unordered_map<int, Object*, SixStepHash> map;
    map.reserve(65536);
    for (int id : ids)
        map.emplace(id, ValueFor(id));
    const auto probe = ShuffledProbe(ids);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(probe[i]);
        benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
        if (++i == probe.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// The same three sizes for each map, so rows can be compared one to one.
BENCHMARK(BM_InstanceIDMapFind)->Arg(65536)->Arg(262144)->Arg(1048576);
BENCHMARK(BM_UnorderedMapFind)->Arg(65536)->Arg(262144)->Arg(1048576);
BENCHMARK(BM_UnorderedMapSameHashFind)->Arg(65536)->Arg(262144)->Arg(1048576);

} // namespace
