/*
 * Answers the engine's platform questions from a few process-wide values and collects platform
 * events until a dispatch. Raising an event only sets its flag; DispatchPendingPlatformEvents
 * later turns each set flag into a call, through g_Invoker when one is installed and otherwise
 * through the script run time. The system language is worked out on first use and then kept until
 * ResetPlatformServices.
 */
#include "Classes/PlatformServices.h"

#include "Classes/DeviceFacts.h"
#include "Classes/OndraPlayerControl.h"

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Device/DeviceProfile.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Runtime.h"
#include "plugins-ios/Networking/NetworkingReachability.h"

#include <cstring>
#include <optional>

namespace {

struct LanguageEntry {
    const char* code;
    int value;
};
// Some codes share a value because a language has an older and a newer code: "iw" and "he" both
// give 17, "in" and "id" both give 20.
constexpr LanguageEntry kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31},
    {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
    {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},
    {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
    {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}};
constexpr int kUnknownLanguage = 40;

std::optional<int> g_Language;
bool g_ScreenCanDim = true;
bool g_Pending[kPlatformEventCount] = {};
PlatformEventInvoker g_Invoker;

struct EventMethod {
    const char* className;
    const char* method;
};
// Rows stand in the order of PlatformEvent, since the dispatch uses one index for g_Pending and
// for this table. Moving a row would call another event's method.
constexpr EventMethod kEventMethods[kPlatformEventCount] = {
    {"Display", "FireDisplaysUpdated"},
    {"ADBannerView", "FireBannerWasClicked"},
    {"ADBannerView", "FireBannerWasLoaded"},
    {"ADInterstitialAd", "FireInterstitialWasLoaded"}};

// The static script method, without arguments, any exception discarded.
void InvokeScriptMethod(const char* className, const char* method) {
    if (!ferrox::IsInitialized())
        return;
    ScriptingClassPtr klass = GetEngineScriptingClass(className, true);
    if (klass == nullptr)
        return;
    ScriptingInvocation invocation;
    invocation.InitByName(klass, method);
    if (invocation.method == nullptr)
        return;
    invocation.logException = false;
    ferrox::ExceptionRef ignored;
    invocation.Invoke(&ignored);
}

} // namespace

int LanguageForIdentifier(const std::string& identifier) {
    if (identifier.size() < 2)
        return kUnknownLanguage;
    // Just the first two characters count, and case matters: "en-GB" matches "en" and gives 10,
    // while "EN" falls through to 40.
    for (const LanguageEntry& entry : kLanguages)
        if (identifier.compare(0, 2, entry.code) == 0)
            return entry.value;
    return kUnknownLanguage;
}

int DetectSystemLanguage() {
    // An unknown language is cached too, so a result of 40 does not cause another read.
    if (!g_Language)
        g_Language =
            LanguageForIdentifier(Tarnwick::Platform::GetDeviceProfile().preferredLanguage);
    return *g_Language;
}

std::string GetUserDirectory(int kind) {
    switch (kind) {
    case kDocumentsDirectory:
        return GetDocumentsDirectory();
    case kCachesDirectory:
        return GetCachesDirectory();
    case kLibraryDirectory:
        return GetLibraryDirectory(); // the application folders' (Core/Files)
    default:
        return std::string();
    }
}

int ReachabilityFromFlags(int64_t flags) {
    constexpr int64_t kReachable = 2, kConnectionRequired = 4, kCellular = 0x40000;
    // The sign is tested first because a negative value can carry the reachable bit: -1 has every
    // bit set.
    if (flags < 0 || (flags & kReachable) == 0)
        return 0;
    // A connection still to be made counts as reachable on the carrier only: flags 6 give 0,
    // 0x40006 gives 1, and plain 2 gives 2.
    if ((flags & kConnectionRequired) != 0 && (flags & kCellular) == 0)
        return 0;
    return (flags & kCellular) != 0 ? 1 : 2;
}

int GetInternetReachability() {
    return Tarnwick::Plugins::NetworkReachability();
}

bool IsSystemVersionInRange(const char* low, const char* high) {
    const std::string version = GetSystemVersion();
    // The range is half open: a version equal to low passes, one equal to high does not. Null
    // bounds are compared as empty text.
    return CompareVersionNumerically(version, low != nullptr ? low : "") >= 0 &&
           CompareVersionNumerically(version, high != nullptr ? high : "") < 0;
}

bool CanScreenDim() {
    return g_ScreenCanDim;
}

void SetScreenCanDim(bool allow) {
    g_ScreenCanDim = allow;
}

void SetPendingPlatformEvent(PlatformEvent event) {
    // The test keeps the index inside g_Pending; kPlatformEventCount itself is refused. Raising an
    // event twice before a dispatch still gives one call.
    if (event >= 0 && event < kPlatformEventCount)
        g_Pending[event] = true;
}

void DispatchPendingPlatformEvents() {
    // An event raised by a called method is delivered in this same pass if its index is higher
    // than the current one.
    for (int i = 0; i < kPlatformEventCount; ++i) {
        if (!g_Pending[i])
            continue;
        if (g_Invoker)
            g_Invoker(kEventMethods[i].className, kEventMethods[i].method);
        else
            InvokeScriptMethod(kEventMethods[i].className, kEventMethods[i].method);
        g_Pending[i] = false;
    }
}

void SetPlatformEventInvoker(PlatformEventInvoker invoker) {
    g_Invoker = std::move(invoker);
}

// The glue's kinds sit one below the event values, 0 to 2 against 1 to 3, so they are mapped by
// name and not cast. Other kinds are ignored.
void OndraAdBannerEvent(int kind) {
    switch (kind) {
    case 0:
        SetPendingPlatformEvent(kBannerWasClickedEvent);
        break;
    case 1:
        SetPendingPlatformEvent(kBannerWasLoadedEvent);
        break;
    case 2:
        SetPendingPlatformEvent(kInterstitialWasLoadedEvent);
        break;
    default:
        break;
    }
}

void ResetPlatformServices() {
    g_Language.reset();
    g_ScreenCanDim = true;
    // Undelivered events are dropped as well; an installed g_Invoker stays.
    for (bool& pending : g_Pending)
        pending = false;
}
