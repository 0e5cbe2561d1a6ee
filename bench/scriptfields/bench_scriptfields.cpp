// Read and write of a typical script behaviour (50 fields, an int array of 10k, strings, one
// nested class) through the script-field command lists, against a hand-written binary
// (de)serializer of the same data in the same byte form.
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Root of the small class chain the agent needs. It is registered under the script name "Object",
// not under its C++ name.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
// The field list is a macro that takes a macro: FERROX_DECLARE_FIELD turns it into members and
// FERROX_RECORD_FIELD into their descriptions, so the two cannot drift apart. The inventory and
// the agent work the same way.
#define BENCH_ENGINEOBJECT_FIELDS(F) F(OndraEngine::ReferenceData, m_Data, ferrox::kFieldPrivate)
    BENCH_ENGINEOBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class FerroxBehaviour : public EngineObject {
    FERROX_CLASS(FerroxBehaviour, EngineObject)
public:
    FerroxBehaviour() = default;
};

#define BENCH_INVENTORY_FIELDS(F)                                                                  \
    F(std::int32_t, m_Gold, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<System::String>, m_Owner, ferrox::kFieldPublic)                                  \
    F(float, m_Weight, ferrox::kFieldPublic)
class Inventory : public System::Object {
    FERROX_CLASS(Inventory, System::Object)
public:
    BENCH_INVENTORY_FIELDS(FERROX_DECLARE_FIELD)
    Inventory() = default;
};

#include "AgentFields.inc"
// Its field list comes from the include above. The same list also generates NativeAgent and the
// hand-written Put and Get sequences, so a field added there reaches both sides, provided NativeOf
// and the overloads cover its type.
class Agent : public FerroxBehaviour {
    FERROX_CLASS(Agent, FerroxBehaviour)
public:
    BENCH_AGENT_FIELDS(FERROX_DECLARE_FIELD)
    Agent() = default;
};

FERROX_DESCRIBE(EngineObject){
    BENCH_ENGINEOBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FerroxBehaviour) {}
// The nested class carries the serializable flag, which Agent, the object the transfer starts
// from, does not.
FERROX_DESCRIBE(Inventory) {
    BENCH_INVENTORY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Agent) {
    BENCH_AGENT_FIELDS(FERROX_RECORD_FIELD)
}

// Value types come first, then each base class ahead of the class derived from it.
void RegisterBenchImage(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, "OndraEngine", "Object");
    ferrox::RegisterClass<FerroxBehaviour>(image, "OndraEngine");
    ferrox::RegisterClass<Inventory>(image, "Bench");
    ferrox::RegisterClass<Agent>(image, "Bench");
}

// The same data as plain C++ values.
struct NativeInventory {
    std::int32_t m_Gold = 0;
    std::string m_Owner;
    float m_Weight = 0;
};
// Maps a script field type to its plain C++ counterpart. Types without a specialisation, such as
// float or std::int32_t, map to themselves; the managed string, array and inventory become
// std::string, std::vector and NativeInventory.
template <class T> struct NativeOf { using Type = T; };
template <> struct NativeOf<ferrox::Ref<System::String>> { using Type = std::string; };
template <> struct NativeOf<ferrox::ArrayRef<std::int32_t>> {
    using Type = std::vector<std::int32_t>;
};
template <> struct NativeOf<ferrox::Ref<Inventory>> { using Type = NativeInventory; };
// The flags are dropped, and the braces zero the numbers and flags that have no constructor of
// their own.
#define BENCH_NATIVE_FIELD(type_, name_, flags_) typename NativeOf<type_>::Type name_{};
struct NativeAgent {
    BENCH_AGENT_FIELDS(BENCH_NATIVE_FIELD)
};

// Hand-written (de)serializer: one overload per field type, in the script fields' byte form.
void Put(CachedWriter& w, std::int32_t v) {
    w.WriteValue(v);
}
void Put(CachedWriter& w, float v) {
    w.WriteValue(v);
}
// Written as one byte and then aligned, so the next field starts on a boundary. Get for bool has
// to align at the same point, or all later fields would be read from the wrong offset.
void Put(CachedWriter& w, bool v) {
    w.WriteValue(static_cast<std::uint8_t>(v));
    w.Align();
}
void Put(CachedWriter& w, const OndraEngine::Vector3& v) {
    w.WriteValue(v.x);
    w.WriteValue(v.y);
    w.WriteValue(v.z);
}
// A count, then the characters without a terminator, then alignment. "quartermaster" takes 4 + 13
// = 17 bytes before the padding.
void Put(CachedWriter& w, const std::string& v) {
    w.WriteValue(static_cast<std::int32_t>(v.size()));
    w.WriteDirect(v.data(), v.size());
    w.Align();
}
// The elements go out as one block: 10,000 numbers make 4 + 40,000 bytes. Elements of four bytes
// need no padding after them.
void Put(CachedWriter& w, const std::vector<std::int32_t>& v) {
    w.WriteValue(static_cast<std::int32_t>(v.size()));
    w.WriteDirect(v.data(), v.size() * sizeof(std::int32_t));
}
// The order repeats BENCH_INVENTORY_FIELDS by hand, so a change to that list has to be made here
// and in the matching Get as well.
void Put(CachedWriter& w, const NativeInventory& v) {
    Put(w, v.m_Gold);
    Put(w, v.m_Owner);
    Put(w, v.m_Weight);
}
void Get(CachedReader& r, std::int32_t& v) {
    r.ReadValue(v);
}
void Get(CachedReader& r, float& v) {
    r.ReadValue(v);
}
// Read through a byte, because storing a value other than 0 or 1 straight into a bool is
// undefined; here a non-zero byte counts as true.
void Get(CachedReader& r, bool& v) {
    std::uint8_t b = 0;
    r.ReadValue(b);
    v = b != 0;
    r.Align();
}
void Get(CachedReader& r, OndraEngine::Vector3& v) {
    r.ReadValue(v.x);
    r.ReadValue(v.y);
    r.ReadValue(v.z);
}
// The string is resized before the characters are copied into its own storage. A target that
// already has the right size is reused without a new allocation.
void Get(CachedReader& r, std::string& v) {
    std::int32_t n = 0;
    r.ReadValue(n);
    v.resize(static_cast<size_t>(n));
    r.ReadDirect(v.data(), v.size());
    r.Align();
}
void Get(CachedReader& r, std::vector<std::int32_t>& v) {
    std::int32_t n = 0;
    r.ReadValue(n);
    v.resize(static_cast<size_t>(n));
    r.ReadDirect(v.data(), v.size() * sizeof(std::int32_t));
}
void Get(CachedReader& r, NativeInventory& v) {
    Get(r, v.m_Gold);
    Get(r, v.m_Owner);
    Get(r, v.m_Weight);
}
// These two expect a writer w or a reader r, and an agent a, in the scope where the field list is
// expanded. Fields are handled in list order.
#define BENCH_PUT(type_, name_, flags_) Put(w, a.name_);
#define BENCH_GET(type_, name_, flags_) Get(r, a.name_);

// Null until Start has run. Reading and writing share this one record, so the cost of building it
// stays out of the timed loops.
ScriptCachedClassRecord* g_Record = nullptr;

// The static initialiser runs its lambda once, so each benchmark can call Start whatever order or
// filter is used.
void Start() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {
            {"Bench.ScriptFields", &RegisterBenchImage}};
        ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
        g_Record = new ScriptCachedClassRecord(ferrox::ClassOf<Agent>());
        return true;
    }();
    (void)started;
}

// NewObject hands back the base type, so its reference is detached, cast and adopted as an Agent.
// The inventory has to exist before its owner can be set.
ferrox::Ref<Agent> MakeAgent() {
    auto agent = ferrox::Ref<Agent>::Adopt(
        static_cast<Agent*>(ferrox::NewObject(ferrox::ClassOf<Agent>()).Detach()));
    agent->m_Numbers = ferrox::ArrayRef<std::int32_t>::New(10000);
    for (std::int32_t i = 0; i < 10000; ++i)
        agent->m_Numbers[i] = i;
    agent->m_Text4 = ferrox::NewString("Agent Orange");
    agent->m_Text19 = ferrox::NewString("Field office: Vienna");
    agent->m_Text34 = ferrox::NewString("");
    agent->m_Text49 = ferrox::NewString("Cover identity");
    agent->m_Inventory = ferrox::New<Inventory>();
    agent->m_Inventory->m_Owner = ferrox::NewString("quartermaster");
    return agent;
}

// Serialises into a fresh vector. The writer is cached, so CompleteWriting has to come before the
// bytes are returned, or the tail could still be in the cache.
std::vector<uint8_t> WriteAgent(Agent* agent) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    TransferScriptFieldsWrite(transfer, agent, ferrox::ClassOf<Agent>(), g_Record);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Each iteration starts from an empty vector, so the growth of the output is part of the time, as
// it is in the hand-written version.
void BM_ScriptFieldsWrite(benchmark::State& state) {
    Start();
    ferrox::Ref<Agent> agent = MakeAgent();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteAgent(agent.Get()));
    state.SetItemsProcessed(state.iterations());
}

// Needs no script run time, hence no Start. The strings match those of MakeAgent; the numbers stay
// zero where the agent counts up to 9,999, which makes the same 40,000 bytes.
void BM_HandWrittenWrite(benchmark::State& state) {
    NativeAgent a;
    a.m_Numbers.resize(10000);
    a.m_Text4 = "Agent Orange";
    a.m_Text19 = "Field office: Vienna";
    a.m_Text49 = "Cover identity";
    a.m_Inventory.m_Owner = "quartermaster";
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        CachedWriter w;
        w.InitWrite(sink);
        // Expands to one Put per field, with the overload chosen by the field's native type.
        BENCH_AGENT_FIELDS(BENCH_PUT)
        w.CompleteWriting();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}

// Reads over the same agent again and again, while the reader is set up afresh each time so that
// every pass begins at byte 0.
void BM_ScriptFieldsRead(benchmark::State& state) {
    Start();
    ferrox::Ref<Agent> agent = MakeAgent();
    const std::vector<uint8_t> bytes = WriteAgent(agent.Get());
    for (auto _ : state) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferScriptFieldsRead(transfer, agent.Get(), ferrox::ClassOf<Agent>(), g_Record);
        benchmark::DoNotOptimize(transfer.GetCachedReader().End());
    }
    state.SetItemsProcessed(state.iterations());
}

// Reads the bytes that the script-field writer made, which is why it needs Start and an agent. It
// therefore depends on the hand-written form matching the script form byte for byte. The target is
// kept between iterations, so after the first its strings and array already have their size.
void BM_HandWrittenRead(benchmark::State& state) {
    Start();
    ferrox::Ref<Agent> agent = MakeAgent();
    const std::vector<uint8_t> bytes = WriteAgent(agent.Get());
    NativeAgent a;
    for (auto _ : state) {
        MemoryCacheReader source(bytes);
        CachedReader r;
        r.InitRead(source, 0, bytes.size());
        BENCH_AGENT_FIELDS(BENCH_GET)
        benchmark::DoNotOptimize(r.End());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ScriptFieldsWrite);
BENCHMARK(BM_HandWrittenWrite);
BENCHMARK(BM_ScriptFieldsRead);
BENCHMARK(BM_HandWrittenRead);

} // namespace

BENCHMARK_MAIN();
