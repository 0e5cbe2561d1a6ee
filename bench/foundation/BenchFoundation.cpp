// Container Resolve of a named Hierarchy entry, a log call below the logger's level (against
// spdlog's call below its level), and Randomizer construction with its 10,000 warm-up draws.
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/Logging.h"
#include "Foundation/Logging/LoggingRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Foundation/Plexa/Randomizer.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace {

// Measures three library operations, with spdlog as the yardstick for the logging one. The
// benchmarks that use the libraries first call EnsureRuntime, which starts the runtime on an image
// holding their classes and this empty Service. Setup such as registration and logger lookup stays
// outside the timed loops.
class Service final : public System::Object {
    FERROX_CLASS(Service, System::Object)
public:
    Service() = default;
};
FERROX_DESCRIBE(Service) {}

void RegisterBenchImage(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::Diagnostics::RegisterLoggingClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    ferrox::RegisterClass<Service>(image, "Bench");
}

void EnsureRuntime() {
    // Static, so the table stays valid after the function returns and is made once however often a
    // benchmark is entered.
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterBenchImage}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
}

void BM_ContainerResolveHierarchyNamed(benchmark::State& state) {
    EnsureRuntime();
    auto container = Vorn::DI::Container::New();
    // Made once and used for both registration and lookup, so creating the string is not part of a
    // resolve.
    const auto name = ferrox::NewString("online");
    // The factory ignores the container it is handed, since Service has no dependencies to
    // resolve.
    container
        ->Register<Service>(name,
                            [](ferrox::Ref<Vorn::DI::Container>) { return ferrox::New<Service>(); })
        ->Scoped(Vorn::DI::Scope::Hierarchy);
    for (auto _ : state)
        benchmark::DoNotOptimize(container->Resolve<Service>(name));
}
BENCHMARK(BM_ContainerResolveHierarchyNamed);

void BM_SuppressedLogCall(benchmark::State& state) {
    EnsureRuntime();
    Vorn::Diagnostics::Logger* logger = Vorn::Diagnostics::Logging::GetLogger("Bench.Logger");
    std::int32_t i = 0;
    for (auto _ : state) {
        // The argument is evaluated before the call, so i still advances although the message is
        // dropped.
        logger->Debug("value {0}", i++); // the root stays at WARN: nothing is formatted
        // Makes the compiler treat memory as read and changed here, so work around the call cannot
        // be carried across passes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SuppressedLogCall);

void BM_SpdlogDisabledLevelCall(benchmark::State& state) {
    auto sink = std::make_shared<spdlog::sinks::null_sink_mt>();
    spdlog::logger logger("bench", sink);
    // Debug lies below warn, so the call ends at the level check and the null sink receives
    // nothing.
    logger.set_level(spdlog::level::warn);
    std::int32_t i = 0;
    for (auto _ : state) {
        logger.debug("value {}", i++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpdlogDisabledLevelCall);

void BM_RandomizerConstruction(benchmark::State& state) {
    EnsureRuntime();
    std::int32_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorn::Plexa::Randomizer::New(seed++));
}
BENCHMARK(BM_RandomizerConstruction);

} // namespace

BENCHMARK_MAIN();
