/*
 * Keeps one process-wide table of status handlers and passes everything else on to the platform
 * object held in the service slot. Status calls first run a one-time initialisation that gives the
 * platform a static callback; when the platform calls it, the status is read afresh and sent to
 * each registered handler. Download calls skip that initialisation and keep no state here, since
 * the URL alone identifies a download. Plain numbers coming back from the platform are
 * range-checked before they become enum values.
 */
#include "Platform/Networking/Networking.h"

#include "Foundation/Logging/EngineLog.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <map>

namespace Vorn::Platform {

ONDRA_DEFINE_SERVICE_SLOT(NetworkingPlatformSlot, NetworkingPlatform, NullNetworkingPlatform)

namespace {

bool g_Initialised = false;
// Only ever counts up, and ResetForTests leaves it alone, so a token from before a reset can't
// remove a handler added later.
int g_NextToken = 1;
// Ordered by token, so handlers run in the order they were added.
std::map<int, Networking::StatusHandler> g_Handlers;

NetworkingPlatform& Kit() {
    return NetworkingPlatformSlot().Get();
}

void LogError(const std::string& text) {
    if (const auto& log = Diagnostics::GetEngineLog().debugLog)
        log(Diagnostics::LogType::Error, text, nullptr);
}

} // namespace

void Networking::EnsureInitialised() {
    if (g_Initialised)
        return;
    // Set before the platform is called: if it reports a status from inside the init call,
    // Callback comes back through here and must not start a second init.
    g_Initialised = true;
    Kit().PlatformReachabilityInit(&Callback);
}

Networking::InternetConnectionStatus Networking::connectionStatus() {
    EnsureInitialised();
    const int32_t status = Kit().PlatformReachabilityStatus();
    // Values outside 0 to 3 become Unknown: 3 gives WiFi, 4 gives Unknown.
    return status >= 0 && status <= 3 ? static_cast<InternetConnectionStatus>(status)
                                      : InternetConnectionStatus::Unknown;
}

int Networking::add_onConnectionStatusChanged(StatusHandler handler) {
    EnsureInitialised();
    const int token = g_NextToken++;
    g_Handlers[token] = std::move(handler);
    return token;
}

void Networking::remove_onConnectionStatusChanged(int token) {
    EnsureInitialised();
    // An unknown or already removed token erases nothing.
    g_Handlers.erase(token);
}

// Works on a copy of the table, so handlers may add or remove entries while it runs; such changes
// count from the next callback on.
void Networking::Callback(int32_t) {
    const std::map<int, StatusHandler> handlers = g_Handlers; // as they are now
    const InternetConnectionStatus status = connectionStatus();
    for (const auto& entry : handlers) {
        // Calling an empty std::function would throw, so it is passed over.
        if (!entry.second)
            continue;
        // Called from native code: a handler's exception stops here.
        try {
            entry.second(status);
        } catch (const ferrox::ScriptException& error) {
            LogError(std::string("Networking status handler failed: ") +
                     ferrox::ExceptionMessage(error.Get()));
        } catch (const std::exception& error) {
            LogError(std::string("Networking status handler failed: ") + error.what());
        } catch (...) {
            LogError("Networking status handler failed");
        }
    }
}

void Networking::DownloadFileToPath(const std::string& url, const std::string& path) {
    Kit().PlatformDownloadFileToPath(url.c_str(), path.c_str());
}

int64_t Networking::GetDownloadProgressForFile(const std::string& url) {
    return Kit().PlatformGetDownloadProgressForFile(url.c_str());
}

int64_t Networking::GetDownloadSizeForFile(const std::string& url) {
    return Kit().PlatformGetDownloadSizeForFile(url.c_str());
}

Networking::DownloadState Networking::GetDownloadStateForFile(const std::string& url) {
    const int32_t state = Kit().PlatformGetDownloadStateForFile(url.c_str());
    // The valid range starts at -1 here, as NotExist is itself a state; 4 or -2 also end up as
    // NotExist.
    return state >= -1 && state <= 3 ? static_cast<DownloadState>(state) : DownloadState::NotExist;
}

std::optional<std::string> Networking::GetDownloadErrorForFile(const std::string& url) {
    const char* text = Kit().PlatformGetDownloadErrorForFile(url.c_str());
    if (text == nullptr)
        return std::nullopt;
    // Copied, because the native side owns the text. An empty text is still an error, distinct
    // from nullopt.
    return std::string(text);
}

void Networking::SuspendDownloadingFile(const std::string& url) {
    Kit().PlatformSuspendDownloadingFile(url.c_str());
}

void Networking::ResumeDownloadingFile(const std::string& url) {
    Kit().PlatformResumeDownloadingFile(url.c_str());
}

void Networking::CancelDownloadingFile(const std::string& url) {
    Kit().PlatformCancelDownloadingFile(url.c_str());
}

void Networking::ResetForTests() {
    g_Initialised = false;
    g_Handlers.clear();
}

} // namespace Vorn::Platform
