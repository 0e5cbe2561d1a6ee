/*
 * Supplies the global setup that the logging tests run under: gtest calls SetUp once before the
 * first test, which starts the script run time, then installs engine hooks with a temporary log
 * folder and a silent debug log.
 */
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Logging/LoggingRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Diagnostics {
void RegisterTestHandlers(ferrox::Image& image);
}

namespace {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::Diagnostics::RegisterLoggingClasses(image);
    Diagnostics::RegisterTestHandlers(image);
}

// Starts the run time (exceptions are script objects) and points the log folder at a fresh
// temporary directory before any logging happens.
class LoggingEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    LoggingEnvironment() : RuntimeEnvironment({{"Vorn.Game", &RegisterTestImage}}) {}
    void SetUp() override {
        RuntimeEnvironment::SetUp();
        // A fatal failure in the base SetUp only returns from that call, so it has to be checked
        // before going on.
        if (::testing::Test::HasFatalFailure())
            return;
        const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_tests";
        std::filesystem::create_directories(dir);
        Vorn::Diagnostics::EngineLog log;
        // dir is captured by copy because the hook outlives SetUp.
        log.temporaryCachePath = [dir] { return dir.string(); };
        log.debugLog = [](Vorn::Diagnostics::LogType, const std::string&, const System::Object*) {};
        Vorn::Diagnostics::SetEngineLog(std::move(log));
    }
};
// gtest takes ownership of the environment; the variable exists so that registration runs during
// static initialisation.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LoggingEnvironment);
} // namespace
