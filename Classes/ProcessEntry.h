// Process entry of the player: the set-up before the engine (system version flags, the
// terminate handler, the console hook, the configuration folder) and the start of the run
// time and scripting, then the host's run loop with the application controller.
#pragma once

#include <cstdarg>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// Set-up before anything else; systemVersion is the device profile's.
void PreMainSetup(const char* systemVersion);
// The line logged for an uncaught exception: "Uncaught exception: <type>: <reason>" and the call
// stack below it, one frame a line (the reason is empty for an exception that is no
// std::exception).
std::string UncaughtExceptionText(const std::exception_ptr& exception,
                                  const std::vector<std::string>& callStack);
// The console hook installed when standard output is not a seekable file: every console line
// also goes to the system log; answers 1 so the console writes it as well.
int ConsolePrintHook(int level, const char* format, va_list args);
// The whole process: returns the exit code (-1 when the run time did not start).
int TarnwickMain(int argc, char** argv);

// The player's shut-down after the host's loop has returned, in order: the screen-shot writer
// is joined (its file is complete), the threads of the process's services stop (the backend
// client's, the store's: no exit handler or static destructor runs while one of them works),
// the engine is cleaned up unless the quit path did it, and
// the script run time shuts down, releasing the script statics while its internal-call table
// still stands (nothing script-side is left for static destruction).
struct PlayerShutdownSteps {
    std::function<void()> waitForScreenCaptureWriter;
    std::function<void()> stopServiceThreads;
    std::function<bool()> engineCleanedUp;
    std::function<void()> cleanUpEngine;
    std::function<void()> shutDownRuntime;
};
PlayerShutdownSteps RealPlayerShutdownSteps();
void ShutDownPlayer(const PlayerShutdownSteps& steps);
void ShutDownPlayer();
