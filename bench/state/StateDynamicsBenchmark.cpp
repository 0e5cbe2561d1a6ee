// A local counter set of 500 keys: every key set from an int, read back as text and parsed with
// AsInt, against the same work on a std::map of strings with to_chars / from_chars.
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/StateRegistration.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace {

using Vorn::Tarnwick::Game::Model::State::Dynamics::RequestDynamics;
using Vorn::Tarnwick::Game::Model::State::Dynamics::StateDynamics;

// Sets, reads back as text and parses the same numbers in two tables, one made of runtime objects
// and one from the standard library. The runtime is started by the first call of the key function,
// which then makes the runtime strings that the first benchmark reuses. The second benchmark
// builds equal keys as standard strings and needs no runtime. In both, the parsed values are
// summed so that the reads cannot be optimised away.
constexpr int kKeys = 500;

void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
    Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
    Vorn::Tarnwick::Game::Model::State::RegisterStateClasses(image);
}

std::vector<ferrox::StringRef>& Keys() {
    static std::vector<ferrox::StringRef> keys = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        // The runtime has to be up before the first NewString below. Being part of a static's
        // initialiser, the start happens once however often the benchmark function is called.
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        std::vector<ferrox::StringRef> made;
        for (int i = 0; i < kKeys; ++i)
            made.push_back(ferrox::NewString(("targetPoints_" + std::to_string(i)).c_str()));
        return made;
    }();
    return keys;
}

void BM_StateDynamicsTable(benchmark::State& state) {
    // Comes first because it starts the runtime that New and NewString on the next lines depend
    // on.
    auto& keys = Keys();
    ferrox::Ref<StateDynamics> dynamics = ferrox::New<RequestDynamics>();
    dynamics->Ctor(ferrox::NewString("boss"), {});
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i)
            dynamics->SetIntValue(keys[i], i * 7);
        std::int64_t sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            benchmark::DoNotOptimize(dynamics->AsString(keys[i]));
            sum += dynamics->AsInt(keys[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StateDynamicsTable);

void BM_StdMapTable(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("targetPoints_" + std::to_string(i));
    std::map<std::string, std::string> table;
    for (auto _ : state) {
        // The largest value is 499 * 7 = 3493, four characters. to_chars writes no terminator, so
        // the text's length comes from the end pointer it returns.
        char buffer[16];
        for (int i = 0; i < kKeys; ++i) {
            auto end = std::to_chars(buffer, buffer + sizeof(buffer), i * 7).ptr;
            // The first pass inserts the 500 nodes; later passes overwrite the text in nodes that
            // already exist.
            table[keys[i]].assign(buffer, end);
        }
        std::int64_t sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            const std::string& text = table.at(keys[i]);
            int value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            // The values 0, 7, ... 3493 add up to 873,250 in each pass.
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdMapTable);

} // namespace

BENCHMARK_MAIN();
