#include "Classes/ProcessEntry.h"

#include "Classes/ApplicationServices.h"
#include "Classes/DeviceInput.h"
#include "Classes/HeadlessHost.h"
#include "Classes/OndraPlayerControl.h"

#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Device/DeviceProfile.h"
#include "DownloadableFiles/DownloadableFiles.h"
#include "Store/Store.h"
#include "Utilities/ScreenCapture.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "ferrox/runtime/Runtime.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace {

std::terminate_handler g_PreviousTerminate = nullptr;

// Logs an uncaught exception with its description, then hands over to the previous handler.
[[noreturn]] void LogUncaughtException() {
    std::string reason = "unknown";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            reason = error.what();
        } catch (...) {
        }
    }
    syslog(LOG_ERR, "Uncaught exception: %s", reason.c_str());
    std::fprintf(stderr, "Uncaught exception: %s\n", reason.c_str());
    if (g_PreviousTerminate != nullptr)
        g_PreviousTerminate();
    std::abort();
}

// What the process keeps of the dummy "data" constant block it reports at start.
const char kConstantData[] = "tarnwick";

} // namespace

int ConsolePrintHook(int, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    vsyslog(LOG_INFO, format, copy);
    va_end(copy);
    return 1;
}

void PreMainSetup(const char* systemVersion) {
    g_PreviousTerminate = std::set_terminate(&LogUncaughtException);
    ComputeSystemVersionFlags(systemVersion != nullptr ? systemVersion : "");
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (::lseek(STDOUT_FILENO, 0, SEEK_CUR) < 0)
        SetConsoleCallback(&ConsolePrintHook);
    if (const char* home = std::getenv("HOME"))
        ::setenv("XDG_CONFIG_HOME", AppendPathName(home, "Documents").c_str(), 1);
}

int TarnwickMain(int argc, char** argv) {
    HostOptions options;
    std::string error;
    switch (ParseHostOptions(argc, argv, options, error)) {
    case HostOptionsResult::kHelp:
        std::fputs(HostUsage(), stdout);
        return 0;
    case HostOptionsResult::kError:
        std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), HostUsage());
        return 2;
    case HostOptionsResult::kRun:
        break;
    }
    // The window first: without a display the run ends here, before the engine starts. It
    // outlives the player's shut-down, which still releases the engine's GL objects in its
    // context.
    std::unique_ptr<HostWindow> window;
    if (options.window) {
        const HostWindowFactory factory = GetHostWindowFactory();
        if (factory == nullptr) {
            std::fprintf(stderr, "tarnwick: this player has no desktop window\n");
            return 2;
        }
        window = factory(options, error);
        if (!window) {
            std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
            return 1;
        }
    }
    PreMainSetup(Tarnwick::Platform::GetDeviceProfile().systemVersion.c_str());
    if (OndraInitRuntime(argc, argv) != 1)
        return -1;
    (void)StartScriptingRuntime(argc, argv);
    syslog(LOG_INFO, "-> registered ferrox modules %p\n", static_cast<const void*>(kConstantData));
    SetGyroscopeEnabled(false);
    std::signal(SIGPIPE, SIG_IGN);
    const int exitCode = RunHeadlessHost(options, window.get());
    ShutDownPlayer();
    return exitCode;
}

PlayerShutdownSteps RealPlayerShutdownSteps() {
    PlayerShutdownSteps steps;
    steps.waitForScreenCaptureWriter = &WaitForScreenCaptureThread;
    steps.stopServiceThreads = [] {
        Vorn::Vornon::VornonClient::ShutdownInstance();
        Vorn::Vornon::VornonImpl::ReleaseInstance();
        Tarnwick::Platform::Store::UninstallStore();
        Vorn::DownloadableFiles::StopTransportWorkers();
    };
    steps.engineCleanedUp = &OndraHasQuit;
    steps.cleanUpEngine = &OndraCleanup;
    // Script statics (the current GUI event among them) are released while the run time's
    // tables still stand; left to static destruction they would run after those tables are gone.
    steps.shutDownRuntime = [] {
        if (ferrox::IsInitialized())
            (void)ferrox::Shutdown();
    };
    return steps;
}

void ShutDownPlayer(const PlayerShutdownSteps& steps) {
    steps.waitForScreenCaptureWriter();
    steps.stopServiceThreads();
    if (!steps.engineCleanedUp())
        steps.cleanUpEngine();
    steps.shutDownRuntime();
}

void ShutDownPlayer() {
    ShutDownPlayer(RealPlayerShutdownSteps());
}
