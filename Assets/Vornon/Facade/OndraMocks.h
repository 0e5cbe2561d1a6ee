// Stand-ins of the engine services the backend library is written against (player preferences,
// the device's unique identifier, the running platform), each answering through a hook the host
// installs, and the vendor identifier of the device. The facade and the flows use the real
// services (the PlayerPreferences seam and the settings), not these stand-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace VornonSDK::OndraMocks {

enum class RuntimePlatform : std::int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WiiPlayer = 6,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    XBOX360 = 9,
    PS3 = 10,
    Android = 11,
    NaCl = 12,
    FlashPlayer = 13,
    WP8Player = 14
};

using PlayerPrefsHasKeyDelegate = std::function<bool(const std::string& key)>;
using PlayerPrefsDeleteKeyDelegate = std::function<void(const std::string& key)>;
using PlayerPrefsSaveDelegate = std::function<void()>;
using PlayerPrefsSetStringDelegate =
    std::function<void(const std::string& key, const std::string& value)>;
using PlayerPrefsGetStringDelegate = std::function<std::string(const std::string& key)>;
using PlayerPrefsGetStringWithDefaultDelegate =
    std::function<std::string(const std::string& key, const std::string& defaultValue)>;
using MathfPowDelegate = std::function<float(float f, float p)>;
using WWWEscapeUrlDelegate = std::function<std::string(const std::string& s)>;

struct Overrides {
    static inline PlayerPrefsHasKeyDelegate playerPrefsHasKey;
    static inline PlayerPrefsDeleteKeyDelegate playerPrefsDeleteKey;
    static inline PlayerPrefsSaveDelegate playerPrefsSave;
    static inline PlayerPrefsSetStringDelegate playerPrefsSetString;
    static inline PlayerPrefsGetStringDelegate playerPrefsGetString;
    static inline PlayerPrefsGetStringWithDefaultDelegate playerPrefsGetStringWithDefault;
    // Declared for the host; nothing reads them.
    static inline MathfPowDelegate mathfPow;
    static inline WWWEscapeUrlDelegate wwwEscapeUrl;
    static inline std::string deviceUniqueIdentifier;
    static inline RuntimePlatform platform = RuntimePlatform::OSXEditor;
};

struct PlayerPrefs {
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
};

struct SystemInfo {
    // The override when set, else a new random GUID text at every read.
    static std::string deviceUniqueIdentifier();
};

struct Application {
    static RuntimePlatform platform() { return Overrides::platform; }
};

} // namespace VornonSDK::OndraMocks

namespace Vorn::Vornon {

struct CommonIOSPlugin {
    // Outside the editors: the device's identifier for vendor (absent when the device gives
    // none); in an editor the text {"error":"not available on this platform"}.
    static std::optional<std::string> GetVendorIdentifier();
};

} // namespace Vorn::Vornon
