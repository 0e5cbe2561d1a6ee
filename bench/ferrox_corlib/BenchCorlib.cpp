// The class library's containers and formatting against the standard library and fmt:
// List`1 add and iterate vs std::vector, Dictionary`2 lookup vs std::unordered_map, composite
// String.Format vs fmt::format, on the same data.
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

namespace {

// Runs matching loops over the script class library and its C++ counterparts, with equal counts
// and inputs so that the times can be compared pair by pair. The benchmarks that make script
// objects call this function first, while the std and fmt ones need no runtime. It runs on each
// entry to such a benchmark, so the start call has to accept being repeated. Containers for the
// iterate and lookup pairs are filled before the timed loop; the add pairs build theirs inside it.
void EnsureRuntime() {
    ferrox::harness::StartRuntimeOrAbort({}, ferrox::harness::ClassLibrary::Core);
}

constexpr std::int32_t kCount = 10000;

// The fixed start value yields the same sequence on each call, so both lookup benchmarks work on
// identical keys in identical order.
std::vector<std::int32_t> Keys() {
    std::vector<std::int32_t> keys;
    std::uint32_t x = 12345;
    for (std::int32_t i = 0; i < kCount; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From 12345 the
        // first step gives 87628868, and the shift below turns that into the key 43814434.
        x = x * 1664525u + 1013904223u;
        // Dropping the low bit clears the top one, so the cast yields no negative key. Two states
        // could share a key; both maps then keep the later index.
        keys.push_back(static_cast<std::int32_t>(x >> 1));
    }
    return keys;
}

void ListAdd(benchmark::State& state) {
    EnsureRuntime();
    for (auto _ : state) {
        // A new list in each pass, with no capacity asked for, so growth and release are timed
        // along with the adds, as for the vector below.
        auto list = List<std::int32_t>::New();
        for (std::int32_t i = 0; i < kCount; ++i)
            list->Add(i);
        benchmark::DoNotOptimize(list.Get());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ListAdd);

void VectorAdd(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::int32_t> vector;
        for (std::int32_t i = 0; i < kCount; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(VectorAdd);

void ListIterate(benchmark::State& state) {
    EnsureRuntime();
    auto list = List<std::int32_t>::New();
    for (std::int32_t i = 0; i < kCount; ++i)
        list->Add(i);
    for (auto _ : state) {
        // Each pass adds 0 to 9999, giving 49995000; using the sum keeps the loop from being
        // removed.
        std::int64_t sum = 0;
        for (std::int32_t v : *list)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ListIterate);

void VectorIterate(benchmark::State& state) {
    std::vector<std::int32_t> vector;
    for (std::int32_t i = 0; i < kCount; ++i)
        vector.push_back(i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t v : vector)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(VectorIterate);

void DictionaryLookup(benchmark::State& state) {
    EnsureRuntime();
    const auto keys = Keys();
    auto d = Dictionary<std::int32_t, std::int32_t>::New();
    for (std::int32_t i = 0; i < kCount; ++i)
        d->set_Item(keys[static_cast<std::size_t>(i)], i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t key : keys)
            sum += *d->Lookup(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(DictionaryLookup);

void UnorderedMapLookup(benchmark::State& state) {
    const auto keys = Keys();
    std::unordered_map<std::int32_t, std::int32_t> map;
    for (std::int32_t i = 0; i < kCount; ++i)
        map[keys[static_cast<std::size_t>(i)]] = i;
    for (auto _ : state) {
        std::int64_t sum = 0;
        // Uses find, which unlike operator[] cannot insert, and relies on the key being present.
        for (std::int32_t key : keys)
            sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(UnorderedMapLookup);

void StringFormat(benchmark::State& state) {
    EnsureRuntime();
    std::int32_t i = 0;
    for (auto _ : state) {
        // The first pass gives "1: 3.14 [   ab]": two decimals, then the text right-aligned to a
        // width of five. The number changes per pass, so no two texts are alike.
        auto text = System::Strings::Format("{0}: {1:F2} [{2,5}]", ++i, 3.14159, "ab");
        benchmark::DoNotOptimize(text.Get());
    }
}
BENCHMARK(StringFormat);

void StringFormatUtf8(benchmark::State& state) {
    EnsureRuntime();
    std::int32_t i = 0;
    for (auto _ : state) {
        // Same format and arguments as StringFormat, but the result is a std::string and not a
        // script string.
        std::string text = ferrox::corlib::FormatUtf8("{0}: {1:F2} [{2,5}]", {++i, 3.14159, "ab"});
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StringFormatUtf8);

void FmtFormat(benchmark::State& state) {
    std::int32_t i = 0;
    for (auto _ : state) {
        // fmt aligns strings to the left by default, so the > is needed to match the padding of
        // {2,5}.
        std::string text = fmt::format("{}: {:.2f} [{:>5}]", ++i, 3.14159, "ab");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(FmtFormat);

} // namespace

BENCHMARK_MAIN();
