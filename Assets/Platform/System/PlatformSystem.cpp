/*
 * Wraps the native system entry points for script code, mainly to turn native suspend notices into
 * calls to registered handlers. The first add or remove hooks SuspendEventCallback into the kit;
 * from then on a native notice passes through Events::Callback to the handlers in
 * g_SuspendHandlers. The identifier queries keep no state and turn native "none" answers into
 * std::nullopt.
 */
#include "Platform/System/PlatformSystem.h"

#include "Foundation/Logging/EngineLog.h"
#include "ferrox/runtime/Exception.h"

#include <cstdlib>
#include <exception>
#include <map>

namespace Vorn::Platform {

ONDRA_DEFINE_SERVICE_SLOT(SystemPlatformSlot, SystemPlatform, NullSystemPlatform)

void NullSystemPlatform::Vorn_Diagnostics_Abort() {
    std::abort();
}

namespace {

bool g_EventsInitialised = false;
int g_NextToken = 1;
std::map<int, Events::SuspendHandler> g_SuspendHandlers;

SystemPlatform& Kit() {
    return SystemPlatformSlot().Get();
}

// SuspendEventCallback: the native side's int argument as the event's bool.
void SuspendEventCallback(int suspended) {
    Events::Callback(suspended != 0);
}

// Copies at once because the native text is only valid during the call; null is tested first since
// a std::string cannot be built from it.
std::optional<std::string> Copied(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

void LogError(const std::string& text) {
    // With no debugLog hook set, the message is dropped.
    if (const auto& log = Diagnostics::GetEngineLog().debugLog)
        log(Diagnostics::LogType::Error, text, nullptr);
}

} // namespace

void Logging::LogToConsole(const std::string& message) {
    Kit().PlatformLogToConsole(message.c_str());
}

void Events::EnsureInitialised() {
    if (g_EventsInitialised)
        return;
    // Set before the native call, so a nested call to this method returns at once instead of
    // registering again.
    g_EventsInitialised = true;
    Kit().PlatformSystemEventsInit(&SuspendEventCallback);
}

int Events::add_onApplicationSuspend(SuspendHandler handler) {
    EnsureInitialised();
    const int token = g_NextToken++;
    g_SuspendHandlers[token] = std::move(handler);
    return token;
}

void Events::remove_onApplicationSuspend(int token) {
    EnsureInitialised();
    g_SuspendHandlers.erase(token);
}

void Events::Callback(bool suspended) {
    // Iterates over a copy, so a handler may add or remove handlers without upsetting the loop.
    // One removed during the round is still called in it; one added waits for the next.
    const std::map<int, SuspendHandler> handlers = g_SuspendHandlers;
    for (const auto& entry : handlers) {
        if (!entry.second)
            continue;
        // Called from native code: a handler's exception stops here.
        try {
            entry.second(suspended);
        } catch (const ferrox::ScriptException& error) {
            LogError(std::string("onApplicationSuspend handler failed: ") +
                     ferrox::ExceptionMessage(error.Get()));
        } catch (const std::exception& error) {
            LogError(std::string("onApplicationSuspend handler failed: ") + error.what());
        } catch (...) {
            LogError("onApplicationSuspend handler failed");
        }
    }
}

// g_NextToken keeps counting, so a token from before the reset cannot remove a later handler.
void Events::ResetForTests() {
    g_EventsInitialised = false;
    g_SuspendHandlers.clear();
}

std::optional<bool> System::AdvertisingTrackingEnabled() {
    const int enabled = Kit().PlatformGetAdvertisingTrackingEnabled();
    // Three states: -1 gives nullopt, 0 false, 1 true.
    if (enabled < 0)
        return std::nullopt;
    return enabled != 0;
}

std::optional<std::string> System::AdvertisingIdentifier() {
    return Copied(Kit().PlatformGetAdvertisingIdentifier());
}

std::optional<std::string> System::IdentifierForVendor() {
    return Copied(Kit().PlatformGetIdentifierForVendor());
}

} // namespace Vorn::Platform
