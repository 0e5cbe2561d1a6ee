// A frame of the client kit while backend commands wait for their answers: 100 commands with
// their requests out, in 10 sub-queues of the main queue, each polling its request operation on
// the timer's update, against a plain loop testing 100 flags. Every allocation made during the
// timed frames is counted (malloc and calloc); the counter "allocations" must stay 0.
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace {
// Both atomics are constant-initialised, so an allocation made before main, during static
// start-up, already finds counting off. Relaxed order is enough for a plain tally.
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
// Runs inside malloc itself, so it must never allocate, or it would call itself again.
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro and Clang through __has_feature. The second test
// is nested because a compiler without __has_feature could not parse it in the same condition.
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
// Counts blocks and ignores their size.
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    Count();
}
// Frees are not counted; the empty function fills the second place of the hook pair.
void OnSanitizedFree(const volatile void*) {}
// The initialiser exists for its side effect: it installs the hooks during static initialisation,
// before main runs a benchmark.
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
// The C library's own entry points, declared by hand. The replacements below must forward to
// these, as calling malloc there would recurse without end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
// Defined in the program with C linkage, so it takes the place of the library's malloc for the
// whole process, including operator new.
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
// Needs its own count because it forwards straight to the library and does not pass through the
// malloc above.
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
#endif

namespace {

using namespace Vorn::ClientKit;

// Gives the timer a constant step of 0.016 seconds, so each frame does the same work whatever the
// real elapsed time, and ignores behaviours handed to it. The benchmark drives the frames itself
// by calling Update.
class FrameEngine final : public Common::EngineScriptApi {
public:
    void AddPersistentBehaviour(ferrox::Ref<System::Object>) override {}
    float DeltaTime() override { return 0.016f; }
};

void RegisterBackendImage(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
    Vorn::Vornon::RegisterClientClasses(image);
    Vorn::Vornon::RegisterFacadeClasses(image);
}

void RegisterGameImage(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Common::RegisterClientKitCommonClasses(image);
    Common::RegisterTimerClasses(image);
    Operations::RegisterOperationsClasses(image);
    Issues::RegisterIssuesClasses(image);
    Orders::RegisterOrdersClasses(image);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
    VornOn::RegisterVornOnClasses(image);
}

void EnsureRuntime() {
    // Static, so the definitions and their registration callbacks stay valid after this function
    // returns.
    static const ferrox::ImageDefinition images[] = {{"vorn.Vornon", &RegisterBackendImage},
                                                     {"Vorn.Game", &RegisterGameImage}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
}

// Wraps a raw object pointer in a reference of the base type, the form in which the constructors
// and Enqueue calls below take their arguments.
ferrox::Ref<System::Object> Obj(System::Object* object) {
    return ferrox::Ref<System::Object>(object);
}

void BM_QueueFrame100WaitingCommandsIn10SubQueues(benchmark::State& state) {
    EnsureRuntime();
    FrameEngine engine;
    // Declared after engine, so it is destroyed first and the slot never refers to a dead object.
    ScopedServiceInstall<Common::EngineScriptApi> installed(Common::EngineScriptApiSlot(), engine);
    auto timer = Common::Timer::Create();
    auto serializer =
        Serialization::MarlJSONSerializer::New({}, std::vector<const ferrox::Class*>{});
    auto main = Operations::MainQueue::New(Obj(timer.Get()), {}, false);
    std::vector<ferrox::Ref<VornOn::VornOnCGSCommand>> commands;
    // Ten sub-queues with ten commands each make the 100 waiting commands. Each sub-queue is put
    // in the main queue and executed before it gets its commands.
    for (int q = 0; q < 10; ++q) {
        auto sub = Operations::OperationsQueue::New(Obj(timer.Get()), {}, false);
        main->Enqueue(Obj(sub.Get()));
        sub->Execute();
        for (int c = 0; c < 10; ++c) {
            auto command = VornOn::VornOnCGSCommand::New(
                ferrox::NewString("cgs-main"), {}, Obj(serializer.Get()), Obj(timer.Get()), {}, {},
                {}, ferrox::NewString("{}"), VornOn::VornOnCommandFlow::Question, {}, {},
                VornOn::ResyncHandler::Static([] {}), {});
            // Its request is out: the command polls it every frame (the operation is never
            // sent here, so it never completes).
            command->_state = VornOn::VornOnCommandState::SentAndWaitingForResponse;
            // Set by hand, like the state above, because Execute is never called on the command
            // here. Both are in place before Enqueue, so the queue receives a command that is
            // already running.
            command->_status = Operations::OperationStatus::Executing;
            sub->Enqueue(Obj(command.Get()));
            // Keeps a reference to each command so that it can be terminated after the timed part.
            commands.push_back(command);
        }
    }
    // One frame outside the count lets first-use allocations happen before the tally starts.
    timer->Update(); // warm
    // Reset after set-up and warm-up, so the counter covers the timed frames alone.
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state)
        timer->Update();
    // Counting stops before the result is stored, because adding an entry to state.counters can
    // itself allocate. The value is the total over all iterations, not per frame.
    g_Counting = false;
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
    // Clean-up happens after the measurement, so its cost and allocations do not reach the report.
    for (auto& command : commands)
        command->Terminate({});
    main->StopTimer();
}
BENCHMARK(BM_QueueFrame100WaitingCommandsIn10SubQueues);

void BM_PlainLoop100Flags(benchmark::State& state) {
    // Volatile forces 100 real reads per pass; without it the compiler could see that the flags
    // are all false and drop the loop.
    volatile bool flags[100] = {};
    for (auto _ : state) {
        int done = 0;
        for (const auto& flag : flags)
            done += flag ? 1 : 0;
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_PlainLoop100Flags);

} // namespace

BENCHMARK_MAIN();
