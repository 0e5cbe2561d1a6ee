// The Marl codec against nlohmann-json on the same 200 KB document: encoding an object graph
// to text and decoding the text back into objects of the requested classes. nlohmann-json
// works on plain C++ structs holding the same data (to_json + dump, parse + from_json).
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ferrox::Ref;
using Tags = System::Collections::Generic::List<Ref<System::String>>;

// One list of type, name and flags, expanded twice: with FERROX_DECLARE_FIELD inside the class and
// with FERROX_RECORD_FIELD in its description. This keeps members and runtime metadata in step. A
// new field also has to go into PlainStats, its nlohmann macro and GetDocument, or the two codecs
// no longer handle the same data.
#define BENCH_STATS_FIELDS(F)                                                                      \
    F(std::int32_t, attack, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, defense, ferrox::kFieldPublic)                                                 \
    F(float, speed, ferrox::kFieldPublic)

// The nested object of an agent, which makes both codecs go one level deeper than the agent's own
// fields.
class Stats final : public System::Object {
    FERROX_CLASS(Stats, System::Object)
public:
    BENCH_STATS_FIELDS(FERROX_DECLARE_FIELD)
    Stats() = default;
};

// Mixes strings, 32-bit and 64-bit integers, a double, a bool, a list and a nested object, so one
// agent exercises a range of value kinds. PlainAgent has the same eight fields.
#define BENCH_AGENT_FIELDS(F)                                                                      \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<System::String>, name, ferrox::kFieldPublic)                                     \
    F(std::int32_t, level, ferrox::kFieldPublic)                                                   \
    F(std::int64_t, experience, ferrox::kFieldPublic)                                              \
    F(double, health, ferrox::kFieldPublic)                                                        \
    F(bool, active, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<Tags>, tags, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<Stats>, stats, ferrox::kFieldPublic)

class Agent final : public System::Object {
    FERROX_CLASS(Agent, System::Object)
public:
    BENCH_AGENT_FIELDS(FERROX_DECLARE_FIELD)
    Agent() = default;
};

using Agents = System::Collections::Generic::List<Ref<Agent>>;

#define BENCH_ROSTER_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::String>, owner, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<Agents>, agents, ferrox::kFieldPublic)

// The root of the graph: Encode starts from an instance, and Decode is given this class as the
// type to build.
class Roster final : public System::Object {
    FERROX_CLASS(Roster, System::Object)
public:
    BENCH_ROSTER_FIELDS(FERROX_DECLARE_FIELD)
    Roster() = default;
};

// The three descriptions expand the same field lists as the class bodies, so a field added to a
// list is declared and recorded together.
FERROX_DESCRIBE(Stats){BENCH_STATS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Agent){
    BENCH_AGENT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Roster) {
    BENCH_ROSTER_FIELDS(FERROX_RECORD_FIELD)
}

// Run by the runtime start through the image table in GetDocument. It registers the codec's own
// classes and the three document classes, without any game classes.
void RegisterBenchClasses(ferrox::Image& image) {
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ferrox::RegisterClass<Stats>(image, "Bench");
    ferrox::RegisterClass<Agent>(image, "Bench");
    ferrox::RegisterClass<Roster>(image, "Bench");
}

// The same data as plain structs for nlohmann-json.
struct PlainStats {
    int attack = 0;
    int defense = 0;
    // A float here as in Stats, so neither side carries more precision than the other.
    float speed = 0;
};
// Strings, tags and stats are held by value, so a decoded agent owns its data and is freed along
// with its roster.
struct PlainAgent {
    std::string id, name;
    int level = 0;
    long long experience = 0;
    double health = 0;
    bool active = false;
    std::vector<std::string> tags;
    PlainStats stats;
};
struct PlainRoster {
    std::string owner;
    std::vector<PlainAgent> agents;
};
// These macros generate to_json and from_json from the names listed. A member left out of the list
// would silently be missing from the text, and from_json throws when a listed key is absent. With
// the default json type, objects keep their keys sorted, so dump does not follow the order given
// here.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlainStats, attack, defense, speed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlainAgent, id, name, level, experience, health, active, tags,
                                   stats)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlainRoster, owner, agents)

struct Document {
    // The encoders read the two object forms and the decoders read the two texts, so all four
    // benchmarks share one set of data.
    Ref<Roster> roster;
    PlainRoster plain;
    ferrox::StringRef marlText;
    std::string plainText;
};

// About 200 KB of text: agents until the Marl form passes that size.
Document& GetDocument() {
    // Built on the first call and then shared. The Document is allocated with new and not deleted,
    // so its runtime references are not released by static destruction at program exit.
    static Document* document = [] {
        static const ferrox::ImageDefinition images[] = {{"Bench", &RegisterBenchClasses}};
        // Must come before the first ferrox::New or NewString below, since both need a running
        // runtime.
        ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
        auto* d = new Document;
        d->roster = ferrox::New<Roster>();
        d->roster->owner = ferrox::NewString("player_1");
        d->roster->agents = Agents::New();
        d->plain.owner = "player_1";
        // The number of agents is fixed at 1,000, and the text size follows from it. All values
        // derive from i, so the document is the same in every run.
        for (int i = 0; i < 1000; ++i) {
            PlainAgent p;
            p.id = "agent_" + std::to_string(i);
            p.name = "Agent number " + std::to_string(i) + " of the northern branch";
            p.level = i % 60;
            p.experience = 1000000LL * i + 17;
            // Steps of a quarter are exact in binary, which keeps the printed numbers short. The
            // value goes below zero after i = 400 and ends at -149.75 for i = 999, so negative
            // numbers are covered too.
            p.health = 100.0 - i * 0.25;
            p.active = i % 3 == 0;
            p.tags = {"field", "tier" + std::to_string(i % 5), "squad_" + std::to_string(i % 17)};
            // For i = 103 this gives attack 103, defense 721 % 250 = 221 and speed 1.5 + 3 = 4.5.
            p.stats = {i % 250, (i * 7) % 250, 1.5f + static_cast<float>(i % 10)};
            // The runtime object is filled from p and not from i again, so the two forms cannot
            // drift apart.
            auto a = ferrox::New<Agent>();
            a->id = ferrox::NewString(p.id);
            a->name = ferrox::NewString(p.name);
            a->level = p.level;
            a->experience = p.experience;
            a->health = p.health;
            a->active = p.active;
            a->tags = Tags::New();
            for (const std::string& tag : p.tags)
                a->tags->Add(ferrox::NewString(tag));
            a->stats = ferrox::New<Stats>();
            a->stats->attack = p.stats.attack;
            a->stats->defense = p.stats.defense;
            a->stats->speed = p.stats.speed;
            d->roster->agents->Add(a);
            // The move comes last because it empties p's strings and tags, which the lines above
            // still read.
            d->plain.agents.push_back(std::move(p));
        }
        // Both texts are made once here, outside the timed loops. Each decoder therefore reads the
        // output of its own codec, and the lengths serve as the byte counts of the encoders.
        d->marlText = Vorn::MarlJSON::JSONCodec::Encode(d->roster.Get(), {});
        d->plainText = nlohmann::json(d->plain).dump();
        return d;
    }();
    return *document;
}

// The document is fetched before the loop, so building it on the first call is not timed.
void BM_MarlEncode(benchmark::State& state) {
    Document& d = GetDocument();
    for (auto _ : state) {
        ferrox::StringRef text = Vorn::MarlJSON::JSONCodec::Encode(d.roster.Get(), {});
        benchmark::DoNotOptimize(text.Get());
    }
    // The byte count uses the length of the stored text. The graph does not change between passes,
    // so it stands for the text of each pass.
    state.SetBytesProcessed(state.iterations() * d.marlText->GetLength());
}

void BM_MarlDecode(benchmark::State& state) {
    Document& d = GetDocument();
    for (auto _ : state) {
        // The class argument tells the codec what the root object is. The result stays an
        // ObjectRef, as the loop needs nothing more than to keep it alive past the optimiser.
        ferrox::ObjectRef roster = Vorn::MarlJSON::JSONCodec::Decode(
            d.marlText.Get(), ferrox::ClassOf<Roster>(), nullptr, {});
        benchmark::DoNotOptimize(roster.Get());
    }
    state.SetBytesProcessed(state.iterations() * d.marlText->GetLength());
}

void BM_NlohmannEncode(benchmark::State& state) {
    Document& d = GetDocument();
    for (auto _ : state) {
        // Two steps are timed together: copying the structs into a json value tree, then printing
        // that tree. Freeing the tree and the text falls inside the loop as well.
        std::string text = nlohmann::json(d.plain).dump();
        benchmark::DoNotOptimize(text.data());
    }
    // The rate uses nlohmann's own text size, which may differ from the Marl text. Compare times
    // per iteration for equal data, and bytes per second for throughput.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(d.plainText.size()));
}

void BM_NlohmannDecode(benchmark::State& state) {
    Document& d = GetDocument();
    for (auto _ : state) {
        // parse builds a json value tree and get copies it into the structs, so the time covers
        // both steps and the destruction of both results.
        PlainRoster roster = nlohmann::json::parse(d.plainText).get<PlainRoster>();
        benchmark::DoNotOptimize(roster.agents.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(d.plainText.size()));
}

// Registered in pairs, encode beside encode and decode beside decode, so rivals stand next to each
// other in the report.
BENCHMARK(BM_MarlEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarlDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannDecode)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
