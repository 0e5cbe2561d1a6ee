// Script method calls through the bridge: the shared method-cache lookup of a class, a method
// search by name, Update over 10,000 script behaviours through their method tables (the
// behaviour's own path and a bare invocation) against a direct C++ virtual call over 10,000
// objects, and GetComponent and SendMessage over 1,000 game objects.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Scene/AddComponent.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Times script calls on one shared scene. The macros and classes below declare the script-side
// hierarchy, two register functions record it in images, and BridgeScene starts the runtime on
// those images before it builds the world, the manager and the objects. The script benchmarks
// reach that scene through Scene(), so the first one to run builds it and the later ones reuse the
// same behaviours. BM_DirectVirtualCall makes its own native objects and needs none of this.
constexpr int kBehaviours = 10000;

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
// The field list is written once and expanded twice, here to declare the member and in
// FERROX_DESCRIBE to record it, so the declaration and the record cannot drift apart.
#define BENCH_BRIDGE_OBJECT_FIELDS(F)                                                              \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)
    BENCH_BRIDGE_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
// These classes share names with the engine's own types but live in the unnamed namespace. Inside
// it a plain GameObject or FerroxBehaviour means the script class, and the engine's type has to be
// written with a leading ::.
#define BENCH_BRIDGE_SIMPLE(Name_, Base_)                                                          \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
BENCH_BRIDGE_SIMPLE(Component, EngineObject)
BENCH_BRIDGE_SIMPLE(Behaviour, Component)
BENCH_BRIDGE_SIMPLE(FerroxBehaviour, Behaviour)
BENCH_BRIDGE_SIMPLE(Transform, Component)
BENCH_BRIDGE_SIMPLE(GameObject, EngineObject)

std::int64_t g_ScriptTicks = 0;

class Ticker : public FerroxBehaviour {
    FERROX_CLASS(Ticker, FerroxBehaviour)
public:
    Ticker() = default;
    // The global counter gives the body an effect that outlasts the call, and
    // BM_UpdateThroughBehaviours reads it after its loop.
    void Update() { ++g_ScriptTicks; }
    // Empty, so the benchmarks that look it up or send it by name measure the route to the method
    // and not its work.
    void Ping() {}
};

FERROX_DESCRIBE(EngineObject){BENCH_BRIDGE_OBJECT_FIELDS(FERROX_RECORD_FIELD)}
// The cast uses the describe function's builder parameter, which would otherwise be unused in a
// class with nothing to record.
#define BENCH_BRIDGE_EMPTY_DESCRIBE(Name_)                                                         \
    FERROX_DESCRIBE(Name_) {                                                                       \
        (void)builder;                                                                             \
    }
BENCH_BRIDGE_EMPTY_DESCRIBE(Component) BENCH_BRIDGE_EMPTY_DESCRIBE(Behaviour)
    BENCH_BRIDGE_EMPTY_DESCRIBE(FerroxBehaviour) BENCH_BRIDGE_EMPTY_DESCRIBE(Transform)
        BENCH_BRIDGE_EMPTY_DESCRIBE(GameObject)

            FERROX_DESCRIBE(Ticker) {
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Ping);
}

// Bases are registered before the classes derived from them, after the engine's value types.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // The explicit name makes this class OndraEngine.Object to scripts, although its C++ name is
    // EngineObject.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<FerroxBehaviour>(image, ns);
    ferrox::RegisterClass<Transform>(image, ns);
    ferrox::RegisterClass<GameObject>(image, ns);
}

void RegisterGameImage(ferrox::Image& image) {
    ferrox::RegisterClass<Ticker>(image, "Game");
}

// The same work as a plain C++ class hierarchy.
struct NativeBehaviour {
    // The benchmark owns its NativeTicker objects through pointers to this base, so deleting them
    // needs a virtual destructor.
    virtual ~NativeBehaviour() = default;
    virtual void Update() = 0;
};
struct NativeTicker final : NativeBehaviour {
    void Update() override { ++ticks; }
    // Each object counts for itself, so a pass writes to 10,000 objects, where the script version
    // writes to one global.
    std::int64_t ticks = 0;
};

// One engine with the bridge, a script manager over the two images and 10,000 game objects
// each with a Ticker behaviour, made on first use and kept for the process.
struct BridgeScene {
    // Members are destroyed in reverse order, so being declared before world keeps the log capture
    // alive until the world is gone.
    std::unique_ptr<EngineLogCapture> quiet;
    std::unique_ptr<EngineWorld> world;
    FerroxManager* manager = nullptr;
    ScriptingClassPtr ticker = nullptr;
    // Plain pointers in creation order, which this struct does not delete; entry i belongs to the
    // i-th game object.
    std::vector<::FerroxBehaviour*> behaviours;

    BridgeScene() {
        // Static, so the image table outlives the constructor.
        static const ferrox::ImageDefinition images[] = {{"OndraEngine", &RegisterEngineImage},
                                                         {"Game", &RegisterGameImage}};
        ferrox::harness::StartRuntimeOrAbort(images);
        EngineWorldOptions options;
        options.modules = {&FerroxModule()};
        world = std::make_unique<EngineWorld>(options);
        quiet = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The names are those of the two images with .dll added. They are set before
        // AwakeFromLoad, and the class lookup comes after it.
        manager->m_AssemblyNames = {"OndraEngine.dll", "Game.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        ticker = manager->FindClass("", "Game", "Ticker");
        behaviours.reserve(kBehaviours);
        for (int i = 0; i < kBehaviours; ++i) {
            ::GameObject* go = CreateGameObject("Ticker", "Transform", nullptr);
            // The component is added by the engine's class ID together with the script class, then
            // converted to the behaviour type that the benchmarks call.
            behaviours.push_back(
                AsFerroxBehaviour(AddComponent(*go, ClassID_FerroxBehaviour, ticker, nullptr)));
        }
    }
};

// The library may enter a benchmark function several times while it settles the iteration count;
// the local static keeps the scene from being rebuilt. Callers fetch it before their loop, so the
// build is not timed.
BridgeScene& Scene() {
    static BridgeScene scene;
    return scene;
}

void BM_MethodCacheLookup(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state) {
        // The behaviours hold the class's cache: the registry finds it by hash and key text.
        ScriptCache* cache = BuildFerroxScriptCache(scene.ticker, 0);
        benchmark::DoNotOptimize(cache);
        // Gives back the reference from this pass's build, so the count does not grow with the
        // iterations; the release is part of the measured time.
        cache->Release();
    }
}

// Ping is declared on Ticker itself, so the time is for a hit in the class asked about, not in a
// parent.
void BM_FindMethodByName(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FindMethodInClassOrParents(scene.ticker, "Ping", kScriptingInstanceOnly));
}

void BM_UpdateThroughBehaviours(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state)
        for (::FerroxBehaviour* behaviour : scene.behaviours)
            behaviour->Update();
    benchmark::DoNotOptimize(g_ScriptTicks);
    // Items are single calls: 50 passes over 10,000 behaviours report 500,000, which makes the
    // rates comparable between benchmarks.
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

void BM_UpdateThroughInvocations(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state)
        for (::FerroxBehaviour* behaviour : scene.behaviours) {
            // The invocation is built afresh for each behaviour, so fetching the method, the
            // instance and the log context ID counts towards the time of a call.
            ScriptingInvocationNoArgs invocation(behaviour->GetMethod(kScriptUpdate));
            invocation.object = behaviour->GetInstance();
            invocation.logContextInstanceID = behaviour->GetInstanceID();
            benchmark::DoNotOptimize(invocation.InvokeNoExceptionOut());
        }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

// GetComponent by script class and SendMessage by name over the first 1,000 game objects.
void BM_GetComponentOverObjects(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(GetComponentOfScriptingClass(
                *scene.behaviours[static_cast<std::size_t>(i)]->GetGameObjectPtr(), scene.ticker));
    // The 1000 must match the loop bound above, which in turn must not exceed kBehaviours because
    // it indexes the behaviours.
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_SendMessageOverObjects(benchmark::State& state) {
    BridgeScene& scene = Scene();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(SendScriptMessage(
                *scene.behaviours[static_cast<std::size_t>(i)]->GetGameObjectPtr(), "Ping",
                nullptr));
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_DirectVirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<NativeBehaviour>> natives;
    natives.reserve(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i)
        natives.push_back(std::make_unique<NativeTicker>());
    for (auto _ : state)
        for (const std::unique_ptr<NativeBehaviour>& native : natives) {
            NativeBehaviour* target = native.get();
            // Hides where the pointer came from, so the compiler cannot prove it is a NativeTicker
            // and replace the virtual call with a direct or inlined one.
            benchmark::DoNotOptimize(target);
            target->Update();
        }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

} // namespace

BENCHMARK(BM_MethodCacheLookup);
BENCHMARK(BM_FindMethodByName);
BENCHMARK(BM_UpdateThroughBehaviours);
BENCHMARK(BM_UpdateThroughInvocations);
BENCHMARK(BM_GetComponentOverObjects);
BENCHMARK(BM_SendMessageOverObjects);
// A run filtered to this benchmark alone starts neither the runtime nor the scene.
BENCHMARK(BM_DirectVirtualCall);

BENCHMARK_MAIN();
