// The static facade of the logging library: the logger tree, the global threshold, the
// default formatter, the shared root handlers and tear-down. Initialised at first use.
#pragma once

#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Logging/Logger.h"
#include "Foundation/Logging/RuntimeConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Diagnostics {

using ILogger = Logger;
class OndraLogLogger;

class Logging {
public:
    // The library's classes, also reachable as members of the facade.
    using Logger = Diagnostics::Logger;
    using Filterer = Diagnostics::Filterer;
    using OndraLogLogger = Diagnostics::OndraLogLogger;

    // The level scale, also reachable as Logging::WARN and the rest.
    static constexpr std::int32_t NOTSET = Diagnostics::NOTSET;
    static constexpr std::int32_t DEBUG = Diagnostics::DEBUG;
    static constexpr std::int32_t INFO = Diagnostics::INFO;
    static constexpr std::int32_t WARN = Diagnostics::WARN;
    static constexpr std::int32_t ERROR = Diagnostics::ERROR;
    static constexpr std::int32_t CRITICAL = Diagnostics::CRITICAL;

    // The logger of that name, made with its missing ancestors on first request; the root for
    // "". The pointer stays valid until Destroy.
    static Logger* GetLogger(std::string_view name);
    static Logger* Root();
    static std::int32_t GetDisableLevel();
    static void Disable(std::int32_t level);
    // The root first, then every logger in the order it was made.
    static std::vector<Logger*> GetLoggers();
    static void Destroy();
    static std::shared_ptr<IFormatter> GetDefaultFormatter();
    static void SetDefaultFormatter(std::shared_ptr<IFormatter> formatter);
    static void RegisterDestructor(std::function<void()> callback);
    static std::string GetLevelName(std::int32_t level);
    static std::string DefaultConfigPath() { return "Assets/Resources/Conf/logging.xml"; }
    // The configuration, loaded from the resource "Conf/logging" when there is none yet.
    static std::shared_ptr<RuntimeConfig> Config();
    // A new default configuration, then the resource's document when there is one; a document
    // that is not well-formed is ignored (the defaults stay), other errors reach the caller.
    static void LoadConfig();
    // Stores the configuration and applies it to the logger tree.
    static void ReplaceConfig(std::shared_ptr<RuntimeConfig> config);
    static constexpr const char* kConfigResource = "Conf/logging";
    // The shared handlers (made at first use; the file handler rotates log.txt to log.bak and
    // is capped in size during the run).
    static std::shared_ptr<IHandler> RootDebugLogHandler();
    static std::shared_ptr<IHandler> RootFileHandler();
    static constexpr std::int64_t kLogFileMaxBytes = 4 * 1024 * 1024;

    // The logging operations on the root logger, without and with an engine object as context.
    template <class... A> static void Log(std::int32_t level, std::string_view f, A&&... a) {
        GetLogger("")->Log(level, f, std::forward<A>(a)...);
    }
    template <class... A> static void Debug(std::string_view f, A&&... a) {
        GetLogger("")->Log(DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> static void Info(std::string_view f, A&&... a) {
        GetLogger("")->Log(INFO, f, std::forward<A>(a)...);
    }
    template <class... A> static void Warn(std::string_view f, A&&... a) {
        GetLogger("")->Log(WARN, f, std::forward<A>(a)...);
    }
    template <class... A> static void Error(std::string_view f, A&&... a) {
        GetLogger("")->Log(ERROR, f, std::forward<A>(a)...);
    }
    template <class... A> static void Critical(std::string_view f, A&&... a) {
        GetLogger("")->Log(CRITICAL, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Log(const System::Object* c, std::int32_t level, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, level, f, std::forward<A>(a)...);
    }
    template <class... A> static void Debug(const System::Object* c, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> static void Info(const System::Object* c, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, INFO, f, std::forward<A>(a)...);
    }
    template <class... A> static void Warn(const System::Object* c, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, WARN, f, std::forward<A>(a)...);
    }
    template <class... A> static void Error(const System::Object* c, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, ERROR, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Critical(const System::Object* c, std::string_view f, A&&... a) {
        GetLogger("")->Log(c, CRITICAL, f, std::forward<A>(a)...);
    }

private:
    static void Initialize();
    static void ApplyConfig();
    static void TearDown();
};

// The engine-log capture: the logger "OndraLog" receiving the engine's own messages, and the
// guard that keeps this library's own writes into the engine's log from coming back.
class OndraLogLogger {
public:
    static void RegisterLogCallback();
    static void LogCallback(const std::string& condition, const std::string& stackTrace,
                            LogType type);
    // The count of writes into the engine's log under way, per thread: the engine hands its
    // log callback the messages of a log call on the calling thread, so another thread's
    // write must not silence this thread's engine messages.
    static void Lock() noexcept { ++lockCount; }
    static void Unlock() noexcept {
        if (lockCount > 0)
            --lockCount;
    }
    static void Initialize() noexcept { lockCount = 0; }
    static inline thread_local std::int32_t lockCount = 0;
};

} // namespace Vorn::Diagnostics
