#include "Foundation/Logging/EngineLog.h"

#include <cstdio>
#include <cstdlib>

namespace Vorn::Diagnostics {

namespace {
EngineLog Defaults() {
    EngineLog log;
    log.platform = [] { return kPlatformLinuxPlayer; };
    log.isPlaying = [] { return true; };
    log.debugLog = [](LogType, const std::string& message, const System::Object*) {
        std::fputs(message.c_str(), stderr);
    };
    log.registerLogCallback = [](EngineLogCallback) {};
    log.temporaryCachePath = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp");
    };
    log.loadTextResource = [](const std::string&) { return std::optional<std::string>(); };
    return log;
}

EngineLog& Current() {
    static EngineLog log = Defaults();
    return log;
}
} // namespace

EngineLog& GetEngineLog() {
    return Current();
}

void SetEngineLog(EngineLog log) {
    EngineLog defaults = Defaults();
    if (!log.platform)
        log.platform = defaults.platform;
    if (!log.isPlaying)
        log.isPlaying = defaults.isPlaying;
    if (!log.debugLog)
        log.debugLog = defaults.debugLog;
    if (!log.registerLogCallback)
        log.registerLogCallback = defaults.registerLogCallback;
    if (!log.temporaryCachePath)
        log.temporaryCachePath = defaults.temporaryCachePath;
    if (!log.loadTextResource)
        log.loadTextResource = defaults.loadTextResource;
    Current() = std::move(log);
}

} // namespace Vorn::Diagnostics
