/*
 * Keeps the process-wide logger tree: builds it on first use, applies the configuration and takes
 * it down again. Logger lookups and the disable level go through Initialize, so callers need no
 * set-up step, and after a tear-down the next such call starts afresh. The shared state sits
 * behind one recursive lock, since these functions call each other while holding it. Engine
 * messages can also be captured, and then enter the tree through the logger "OndraLog".
 */
#include "Foundation/Logging/Logging.h"

#include "Foundation/Logging/Handlers.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

namespace Vorn::Diagnostics {

namespace {

// The tree, map and destructor list are guarded by one recursive lock (logger lookup recurses
// into the ancestors); the initialised flag is read with acquire order on every facade call.
struct State {
    std::recursive_mutex mutex;
    std::atomic<bool> initialized{false};
    std::unique_ptr<Logger> root;
    // Owns the named loggers; the map below only points to them, and the root is held apart from
    // both.
    std::vector<std::unique_ptr<Logger>> ordered; // map order: the order loggers were made
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Logger*, std::less<>> loggers;
    std::vector<std::function<void()>> destructors;
    std::shared_ptr<IFormatter> defaultFormatter;
    bool registeredOndraLogCallback = false;
    std::shared_ptr<IHandler> _rootDebugLogHandler;
    std::shared_ptr<IHandler> _rootFileHandler;
    std::shared_ptr<RuntimeConfig> config;
};

State& S() {
    static State* state = new State; // never destroyed: loggers may be used during exit
    return *state;
}

} // namespace

void Logging::Initialize() {
    State& s = S();
    if (s.initialized.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(s.mutex);
    // Tested again because another thread may have finished the set-up while this one waited for
    // the lock.
    if (s.initialized.load(std::memory_order_acquire))
        return;
    try {
        s.destructors.clear();
        // A capture registered by an earlier tree is forgotten; the configuration below
        // registers it again when it asks for it.
        s.registeredOndraLogCallback = false;
        s.defaultFormatter = std::make_shared<SimpleFormatter>();
        s.loggers.clear();
        s.ordered.clear();
        s.root.reset(new Logger(""));
        // Loggers without a level of their own inherit this one, so DEBUG and INFO stay silent
        // until something lowers it.
        s.root->SetLevel(WARN);
        g_DisableLevel.store(0);
        // Raised before the configuration is applied, because ApplyConfig calls GetLogger, which
        // calls Initialize. With the flag still down, that call would start building the tree
        // again without end.
        s.initialized.store(true, std::memory_order_release);
        ApplyConfig();
    } catch (...) {
        // A half-configured tree is taken down, so the next call tries again from the beginning.
        TearDown();
        throw;
    }
}

std::shared_ptr<RuntimeConfig> Logging::Config() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.config)
        LoadConfig();
    return s.config;
}

void Logging::LoadConfig() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto config = std::make_shared<RuntimeConfig>();
    // Stored before loading, so a missing resource or a syntax error still leaves a configuration
    // object for Config to return.
    s.config = config;
    std::optional<std::string> document = GetEngineLog().loadTextResource(kConfigResource);
    if (!document)
        return;
    try {
        config->Load(*document);
    } catch (const ferrox::ScriptException& e) {
        // Only a syntax error is swallowed; any other exception goes on to the caller.
        if (!ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<ConfigSyntaxException>()))
            throw;
    }
}

// Initialize comes first, so the new configuration is applied on top of the finished tree. Passing
// null makes ApplyConfig load the resource again. Loggers that the new configuration does not list
// keep their levels.
void Logging::ReplaceConfig(std::shared_ptr<RuntimeConfig> config) {
    Initialize();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.config = std::move(config);
    ApplyConfig();
}

void Logging::ApplyConfig() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const std::shared_ptr<RuntimeConfig> config = Config();
    g_DisableLevel.store(config->GetDisabled());
    for (std::int32_t i = 0; i < config->LoggerCount(); ++i) {
        const RuntimeConfig::Logger entry = config->GetLogger(i);
        // Creates the logger, and any missing ancestors, if nobody has asked for it yet.
        Logger* logger = GetLogger(entry.Name);
        logger->SetLevel(entry.Level);
        logger->SetPropagate(entry.Propagate);
    }
    // Each shared handler ends at the end of the root's list exactly once, or off it.
    auto console = RootDebugLogHandler();
    // AddHandler ignores a handler already in the list, so it has to be removed first to move to
    // the end.
    s.root->RemoveHandler(console);
    if (config->GetDebugLogHandlerEnabled())
        s.root->AddHandler(console);
    auto file = RootFileHandler(); // made (and log.txt rotated) even when it stays off
    s.root->RemoveHandler(file);
    if (config->GetFileHandlerEnabled())
        s.root->AddHandler(file);
    if (config->GetCaptureOndraLog()) {
        OndraLogLogger::RegisterLogCallback();
        s.registeredOndraLogCallback = true;
    }
}

Logger* Logging::GetLogger(std::string_view name) {
    Initialize();
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (name.empty())
        return s.root.get();
    if (auto it = s.loggers.find(name); it != s.loggers.end())
        return it->second;
    const auto dot = name.rfind('.');
    // Missing ancestors are made first: "A.B.C" creates "A", then "A.B", then itself. A name
    // without a dot, or with its only dot in front, hangs directly under the root.
    Logger* parent =
        (dot == std::string_view::npos || dot == 0) ? s.root.get() : GetLogger(name.substr(0, dot));
    std::unique_ptr<Logger> logger(new Logger(std::string(name)));
    // The parent is linked before the logger is published in the map.
    logger->SetParent(parent);
    Logger* raw = logger.get();
    s.ordered.push_back(std::move(logger));
    s.loggers.emplace(std::string(name), raw);
    return raw;
}

Logger* Logging::Root() {
    return GetLogger("");
}

std::int32_t Logging::GetDisableLevel() {
    Initialize();
    return g_DisableLevel.load();
}

void Logging::Disable(std::int32_t level) {
    Initialize();
    g_DisableLevel.store(level);
}

std::vector<Logger*> Logging::GetLoggers() {
    Initialize();
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The root comes first, then the named loggers in the order they were made, so a parent always
    // precedes its children.
    std::vector<Logger*> all{s.root.get()};
    for (auto& l : s.ordered)
        all.push_back(l.get());
    return all;
}

// Does nothing when no tree is up, and so may be called repeatedly.
void Logging::Destroy() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.initialized.load())
        TearDown();
}

void Logging::TearDown() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The capture is switched off first, so engine messages sent while handlers close do not enter
    // the tree being dismantled.
    if (s.registeredOndraLogCallback) {
        GetEngineLog().registerLogCallback(nullptr);
        s.registeredOndraLogCallback = false;
    }
    // The list is moved out before it runs, so a callback that registers another one does not
    // change the list being walked.
    auto destructors = std::move(s.destructors);
    s.destructors.clear();
    for (auto& d : destructors)
        d();
    for (auto& l : s.ordered)
        l->DestroyNode();
    if (s.root)
        s.root->DestroyNode();
    // The lock is still held here, so a thread that finds the flag down waits in Initialize until
    // the rest is cleared.
    s.initialized.store(false, std::memory_order_release);
    // The logger objects are kept (retired) rather than freed, so a thread still holding one
    // while another tears down never touches freed memory.
    static std::vector<std::unique_ptr<Logger>> retired;
    for (auto& l : s.ordered)
        retired.push_back(std::move(l));
    if (s.root)
        retired.push_back(std::move(s.root));
    s.ordered.clear();
    s.loggers.clear();
    g_DisableLevel.store(0);
    s.defaultFormatter.reset();
    s.config.reset();
    // The shared handlers were closed with the root; the next initialisation makes new ones
    // rather than attaching closed handlers that would raise on every record.
    s._rootDebugLogHandler.reset();
    s._rootFileHandler.reset();
}

// Does not initialise the tree; the formatter is made on demand, since a handler may format while
// no tree exists.
std::shared_ptr<IFormatter> Logging::GetDefaultFormatter() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.defaultFormatter)
        s.defaultFormatter = std::make_shared<SimpleFormatter>();
    return s.defaultFormatter;
}

// Null brings back a SimpleFormatter at the next use. Initialize installs a fresh one, so a custom
// formatter has to be set after the tree is built.
void Logging::SetDefaultFormatter(std::shared_ptr<IFormatter> formatter) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.defaultFormatter = std::move(formatter);
}

void Logging::RegisterDestructor(std::function<void()> callback) {
    // An empty function would throw when tear-down calls it.
    if (!callback)
        return;
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.destructors.push_back(std::move(callback));
}

std::string Logging::GetLevelName(std::int32_t level) {
    switch (level) {
    case NOTSET:
        return "NOTSET";
    case DEBUG:
        return "DEBUG";
    case INFO:
        return "INFO";
    case WARN:
        return "WARN";
    case ERROR:
        return "ERROR";
    case CRITICAL:
        return "CRITICAL";
    default:
        // Levels between the named ones print as numbers, so 35 gives "35".
        return std::to_string(level);
    }
}

std::shared_ptr<IHandler> Logging::RootDebugLogHandler() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s._rootDebugLogHandler)
        s._rootDebugLogHandler = std::make_shared<DebugLogHandler>();
    return s._rootDebugLogHandler;
}

std::shared_ptr<IHandler> Logging::RootFileHandler() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s._rootFileHandler) {
        std::string folder = GetEngineLog().temporaryCachePath();
        // A folder "/tmp/c" gives "/tmp/c/log.txt"; an empty one leaves a path relative to the
        // working directory.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        const std::string logPath = folder + "log.txt";
        const std::string backupPath = folder + "log.bak";
        std::FILE* existing = std::fopen(logPath.c_str(), "rb");
        if (existing) {
            std::fclose(existing);
            std::error_code ec;
            // Opening the handler truncates log.txt, so the previous log is copied away first. A
            // failed copy is ignored and logging starts anyway.
            std::filesystem::copy_file(logPath, backupPath,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        // Rotation at the size cap uses the same backup path, so it replaces the copy saved here.
        s._rootFileHandler = std::make_shared<FileHandler>(logPath, FileHandler::Mode::Truncate,
                                                           kLogFileMaxBytes, backupPath);
    }
    return s._rootFileHandler;
}

void OndraLogLogger::RegisterLogCallback() {
    GetEngineLog().registerLogCallback(&LogCallback);
}

void OndraLogLogger::LogCallback(const std::string& condition, const std::string& stackTrace,
                                 LogType type) {
    // A positive lockCount means that the console handler is writing to the engine log, and its
    // text must not come back as a new record.
    if (!GetEngineLog().isPlaying() || OndraLogLogger::lockCount > 0)
        return;
    Logger* log = Logging::GetLogger("OndraLog");
    switch (type) {
    case LogType::Assert:
        log->Critical("Assert: {0}\nStack:\n{1}", condition, stackTrace);
        break;
    case LogType::Warning:
        // The text is passed as an argument, not as the format, so braces in it are not read as
        // placeholders.
        log->Warn("{0}", condition);
        break;
    case LogType::Log:
        // Plain engine messages arrive at DEBUG and are dropped while the root's WARN applies to
        // this logger.
        log->Debug("{0}", condition);
        break;
    case LogType::Exception:
        log->Error("{0}\nStack:\n{1}", condition, stackTrace);
        break;
    // LogType::Error arrives here and is logged without its stack.
    default:
        log->Error("{0}", condition);
        break;
    }
}

} // namespace Vorn::Diagnostics
