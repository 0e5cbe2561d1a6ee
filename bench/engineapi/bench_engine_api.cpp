// Engine script classes through the registered bodies: `obj != null` on a live handle (one
// pointer test on the native side) against a detached handle (the registry is asked), and
// Debug.Log per call with and without the stack-trace text of the shadow stack.
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Application/StackTraceUtility.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Threads.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One scene, made on first use, serves all four benchmarks: a running runtime, an engine world, a
// log capture and two game objects, one of them already destroyed while its handle is still held.
// The two comparison benchmarks only read a handle, while the two log benchmarks write into the
// capture and empty it at intervals. Members are destroyed in reverse order, so the handles are
// released first, then the capture, and the world goes last.
struct ApiScene {
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> quiet;
    ferrox::Ref<OndraEngine::GameObject> live;
    ferrox::Ref<OndraEngine::GameObject> detached;

    ApiScene() {
        // The order of the steps counts: registrations come before the runtime start, the world
        // before the manager made in it, and the manager before the first script object.
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ferrox::harness::StartRuntimeOrAbort(images);
        EngineWorldOptions options;
        options.modules = {&FerroxModule()};
        world = std::make_unique<EngineWorld>(options);
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The assembly names are set first so that they are in place when AwakeFromLoad runs.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        quiet = std::make_unique<EngineLogCapture>();
        live = OndraEngine::GameObject::New(ferrox::NewString("Live").Get());
        detached = OndraEngine::GameObject::New(ferrox::NewString("Detached").Get());
        // The object is destroyed at once, within this constructor, while the detached member
        // keeps the script handle referenced.
        OndraEngine::Object::DestroyImmediate(detached.Get());
    }
};

ApiScene& Scene() {
    static ApiScene scene;
    return scene;
}

void BM_NotNullLiveHandle(benchmark::State& state) {
    // The handle is fetched before the loop, so the lookup of the scene is not timed. The static
    // scene keeps the object referenced, which makes the raw pointer enough.
    OndraEngine::GameObject* handle = Scene().live.Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(OndraEngine::Object::op_Inequality(handle, nullptr));
}
BENCHMARK(BM_NotNullLiveHandle);

void BM_NotNullDetachedHandle(benchmark::State& state) {
    OndraEngine::GameObject* handle = Scene().detached.Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(OndraEngine::Object::op_Inequality(handle, nullptr));
}
BENCHMARK(BM_NotNullDetachedHandle);

// Debug.Log into the (captured) engine log.
void BM_DebugLog(benchmark::State& state) {
    ApiScene& scene = Scene();
    auto message = ferrox::NewString("a message of an ordinary length for the log");
    std::int64_t logged = 0;
    for (auto _ : state) {
        OndraEngine::Debug::Log(message.Get());
        // Emptying the capture after every 1024 messages bounds its memory, and the cost of the
        // clearing is spread over that many iterations.
        if (++logged % 1024 == 0)
            scene.quiet->Clear();
    }
}
BENCHMARK(BM_DebugLog);

// The same with the stack-trace text that the engine log adds for script messages, eight
// frames deep.
void BM_DebugLogWithStackTrace(benchmark::State& state) {
    ApiScene& scene = Scene();
    auto message = ferrox::NewString("a message of an ordinary length for the log");
    std::int64_t logged = 0;
    // The scopes are opened once before the loop, so the timing covers reading the shadow stack
    // and not pushing onto it. f8 is the innermost frame, and they close in reverse order when the
    // function ends.
    ferrox::FrameScope f1("Tick", "Game/Timer.cs", 10), f2("Update", "Game/Timer.cs", 20),
        f3("Raise", "Game/Events.cs", 30), f4("Invoke", "Game/Events.cs", 40),
        f5("Handle", "Game/Screen.cs", 50), f6("Refresh", "Game/Screen.cs", 60),
        f7("Bind", "Game/View.cs", 70), f8("Report", "Game/View.cs", 80);
    for (auto _ : state) {
        // The text is built and then dropped instead of being joined to the message, so the
        // message passed to Log is the same as in BM_DebugLog.
        benchmark::DoNotOptimize(OndraEngine::StackTraceUtility::ExtractStackTrace());
        OndraEngine::Debug::Log(message.Get());
        if (++logged % 1024 == 0)
            scene.quiet->Clear();
    }
}
BENCHMARK(BM_DebugLogWithStackTrace);

} // namespace

BENCHMARK_MAIN();
