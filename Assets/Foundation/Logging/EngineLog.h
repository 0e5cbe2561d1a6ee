// The narrow seam to the engine's script API that logging needs: the platform, whether the
// player runs, the engine's debug log, its log callback, the temporary-cache folder and text
// resources. The default fill answers through the engine's script classes (Application, Debug,
// Resources, TextAsset) whenever the engine's internal calls are registered; a process without
// the engine (a unit test of game code) gets quiet answers instead: a playing Linux player,
// messages dropped, no callback, folder $TMPDIR or /tmp, no resources. Tests that need
// other answers keep their own fill.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace System {
class Object;
}

namespace Vorn::Diagnostics {

inline constexpr std::int32_t kPlatformOSXEditor = 0;
inline constexpr std::int32_t kPlatformWindowsEditor = 7;
inline constexpr std::int32_t kPlatformIPhonePlayer = 8;
inline constexpr std::int32_t kPlatformLinuxPlayer = 13;

// The engine's log types (OndraEngine.LogType).
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

using EngineLogCallback = void (*)(const std::string& condition, const std::string& stackTrace,
                                   LogType type);

struct EngineLog {
    std::function<std::int32_t()> platform;
    std::function<bool()> isPlaying;
    // Debug.Log / LogWarning / LogError by type (Log, Warning, Error), with an optional context.
    std::function<void(LogType, const std::string&, const System::Object*)> debugLog;
    std::function<void(EngineLogCallback)> registerLogCallback;
    std::function<std::string()> temporaryCachePath;
    // Resources.Load of a text asset: its bytes, or nothing when there is none.
    std::function<std::optional<std::string>(const std::string&)> loadTextResource;
};

// The seam in use; SetEngineLog(EngineLog{}) restores the defaults (entries left empty take
// the default one).
EngineLog& GetEngineLog();
void SetEngineLog(EngineLog log);

} // namespace Vorn::Diagnostics
