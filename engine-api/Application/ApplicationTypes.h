// The enumerations of the application and log classes: log types, platforms, languages,
// reachability and user-authorization modes.
#pragma once

#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace OndraEngine {

enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
FERROX_ENUM(LogType);

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
FERROX_ENUM(NetworkReachability);

enum class UserAuthorization : std::int32_t { WebCam = 1, Microphone = 2 };
FERROX_ENUM(UserAuthorization);

enum class RuntimePlatform : std::int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
    NaCl = 12,
    LinuxPlayer = 13,
    FlashPlayer = 15,
    MetroPlayerX86 = 18,
    MetroPlayerX64 = 19,
    MetroPlayerARM = 20,
    WP8Player = 21,
    BB10Player = 22,
    BlackBerryPlayer = 22,
    TizenPlayer = 23,
    PSP2 = 24,
    PS4 = 25,
    PSMPlayer = 26,
    XboxOne = 27,
    SamsungTVPlayer = 28,
};
FERROX_ENUM(RuntimePlatform);

// Values 0 to 40 in the order of their names; Hungarian is a second name for 18.
enum class SystemLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hugarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
    Hungarian = Hugarian,
};
FERROX_ENUM(SystemLanguage);
static_assert(static_cast<int>(SystemLanguage::Unknown) == 40);

// Registers the enumerations above with their constant names.
void RegisterApplicationTypes(ferrox::Image& image);

} // namespace OndraEngine
