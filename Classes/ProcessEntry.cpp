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
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <memory>
#include <string>
#include <syslog.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

std::terminate_handler g_PreviousTerminate = nullptr;

// A type's readable name ("std::runtime_error"), the raw one when it cannot be demangled.
std::string TypeName(const std::type_info* type) {
    if (type == nullptr)
        return "unknown";
    int status = 0;
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type->name();
    std::free(readable);
    return name;
}

// The frames of the calling thread's stack.
std::vector<std::string> CurrentCallStack() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::vector<std::string> stack;
    if (char** symbols = ::backtrace_symbols(frames, count)) {
        stack.assign(symbols, symbols + count);
        std::free(symbols);
    }
    return stack;
}

// Logs an uncaught exception with its type, reason and call stack, then hands over to the
// previous handler.
[[noreturn]] void LogUncaughtException() {
    const std::string text = UncaughtExceptionText(std::current_exception(), CurrentCallStack());
    syslog(LOG_ERR, "%s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    if (g_PreviousTerminate != nullptr)
        g_PreviousTerminate();
    std::abort();
}

// What the process keeps of the dummy "data" constant block it reports at start.
const char kConstantData[] = "tarnwick";

} // namespace

std::string UncaughtExceptionText(const std::exception_ptr& exception,
                                  const std::vector<std::string>& callStack) {
    std::string type = "unknown";
    std::string reason;
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            type = TypeName(abi::__cxa_current_exception_type());
            reason = error.what();
        } catch (...) {
            type = TypeName(abi::__cxa_current_exception_type());
        }
    }
    std::string text = "Uncaught exception: " + type + ": " + reason;
    for (const std::string& frame : callStack)
        text += "\n" + frame;
    return text;
}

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
