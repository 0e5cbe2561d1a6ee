/*
 * Fills the logging library's table of engine functions with defaults that call the engine's
 * script API. Each default first checks that the engine call it depends on is registered and
 * otherwise gives a fixed or environment-based answer. GetEngineLog hands out the one live table,
 * and SetEngineLog replaces it after filling empty entries from fresh defaults.
 */
#include "Foundation/Logging/EngineLog.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdlib>

namespace Vorn::Diagnostics {

namespace {

// True when the script run time is up and the engine registered the call's body.
bool EngineAnswers(const char* internalCall) {
    // The order matters: the call is looked up only once the run time is initialized.
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}

// The callback logging registered; the engine's log callback delegate forwards to it.
EngineLogCallback g_Callback = nullptr;

void ForwardLogCallback(ferrox::Ref<System::String> condition,
                        ferrox::Ref<System::String> stackTrace, OndraEngine::LogType type) {
    // Reads the global once, so the pointer tested is the pointer called. Null strings from the
    // engine reach the callback as empty ones.
    if (EngineLogCallback callback = g_Callback)
        callback(condition == nullptr ? std::string() : ferrox::ToUtf8(condition.Get()),
                 stackTrace == nullptr ? std::string() : ferrox::ToUtf8(stackTrace.Get()),
                 static_cast<LogType>(type));
}

std::int32_t Platform() {
    if (!EngineAnswers("OndraEngine.Application::get_platform"))
        return kPlatformLinuxPlayer;
    return static_cast<std::int32_t>(OndraEngine::Application::get_platform());
}

// Without an engine the process counts as a playing player, so that what reaches logging's
// engine callback is logged as in the player.
bool IsPlaying() {
    if (!EngineAnswers("OndraEngine.Application::get_isPlaying"))
        return true;
    return OndraEngine::Application::get_isPlaying();
}

void DebugLog(LogType type, const std::string& message, const System::Object* context) {
    if (!EngineAnswers("OndraEngine.Debug::Internal_Log"))
        return;
    auto text = ferrox::NewString(message);
    auto* engineObject =
        OndraEngine::As<OndraEngine::Object>(const_cast<System::Object*>(context)).Get();
    switch (type) {
    case LogType::Log:
        OndraEngine::Debug::Log(text.Get(), engineObject);
        break;
    case LogType::Warning:
        OndraEngine::Debug::LogWarning(text.Get(), engineObject);
        break;
    // Error, Assert and Exception all end up here as engine errors.
    default:
        OndraEngine::Debug::LogErrorWithContext(text.Get(), engineObject);
        break;
    }
}

void RegisterLogCallback(EngineLogCallback callback) {
    // Stored before the engine is told, so a message arriving right after registration already
    // finds its target. It is stored even when the engine does not answer.
    g_Callback = callback;
    if (!EngineAnswers("OndraEngine.Application::SetLogCallbackDefined"))
        return;
    // The engine is given ForwardLogCallback rather than the callback itself, since its strings
    // must first become UTF-8; a null callback registers null.
    OndraEngine::Application::RegisterLogCallback(
        callback != nullptr
            ? OndraEngine::Application::LogCallback::Static(&ForwardLogCallback).Get()
            : nullptr);
}

std::string TemporaryCachePath() {
    if (EngineAnswers("OndraEngine.Application::get_temporaryCachePath")) {
        ferrox::StringRef path = OndraEngine::Application::get_temporaryCachePath();
        if (path != nullptr)
            return ferrox::ToUtf8(path.Get());
    }
    // Reached without an engine or when the engine returns a null path. An empty TMPDIR counts as
    // unset and gives "/tmp".
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp");
}

// Keeps two cases apart: no live asset gives nullopt, while an asset without a byte array gives an
// empty string.
std::optional<std::string> LoadTextResource(const std::string& path) {
    if (!EngineAnswers("OndraEngine.Resources::Load"))
        return std::nullopt;
    auto asset =
        OndraEngine::Resources::Load<OndraEngine::TextAsset>(ferrox::NewString(path).Get());
    if (!OndraEngine::IsAlive(asset))
        return std::nullopt;
    ferrox::ArrayRef<std::uint8_t> bytes = asset->get_bytes();
    if (bytes == nullptr)
        return std::string();
    // Built from pointer and length, so zero bytes inside the asset do not cut the text short.
    return std::string(reinterpret_cast<const char*>(bytes.begin()),
                       static_cast<std::size_t>(bytes.Length()));
}

EngineLog Defaults() {
    EngineLog log;
    log.platform = &Platform;
    log.isPlaying = &IsPlaying;
    log.debugLog = &DebugLog;
    log.registerLogCallback = &RegisterLogCallback;
    log.temporaryCachePath = &TemporaryCachePath;
    log.loadTextResource = &LoadTextResource;
    return log;
}

EngineLog& Current() {
    // Built on first use, so the table is ready even for code that runs during static
    // initialization.
    static EngineLog log = Defaults();
    return log;
}
} // namespace

// The reference is to the live table: a later SetEngineLog changes what a holder of it sees.
EngineLog& GetEngineLog() {
    return Current();
}

// Gaps are filled from the defaults, not from the table in use. Passing only a platform function
// therefore also discards an earlier custom debugLog.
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
