// Small platform services the engine asks for: the system language, the user's folders,
// exclusion of files from backups, network reachability, the system-version range test, the
// screen's idle dimming (the monotonic clock is the time library's), and the per-frame delivery of
// platform events to script methods.
#pragma once

#include "Core/Files/BackupExclusion.h" // the backup-exclusion mark

#include <cstdint>
#include <functional>
#include <string>

// The script-side SystemLanguage of a language identifier ("pt-BR" gives 28); 40 unknown.
int LanguageForIdentifier(const std::string& identifier);
// The device's preferred language, read once.
int DetectSystemLanguage();

enum UserDirectoryKind : int {
    kLibraryDirectory = 5,
    kDocumentsDirectory = 9,
    kCachesDirectory = 13,
};
std::string GetUserDirectory(int kind);
// Defined with the application folders (Core/Files/ApplicationFolders.h): beside the documents
// folder, where the keychain and the preferences live.
std::string GetLibraryDirectory();

// Reachability from the flags of a reachability query: 0 not reachable, 1 through the carrier,
// 2 through the local network (flags < 0: unreadable).
int ReachabilityFromFlags(int64_t flags);
// The network watcher's reachability (the device profile's setting overrides it: tests).
int GetInternetReachability();

bool IsSystemVersionInRange(const char* low, const char* high);
bool CanScreenDim();
void SetScreenCanDim(bool allow);

enum PlatformEvent : int {
    kDisplaysUpdatedEvent = 0,
    kBannerWasClickedEvent = 1,
    kBannerWasLoadedEvent = 2,
    kInterstitialWasLoadedEvent = 3,
    kPlatformEventCount = 4,
};
void SetPendingPlatformEvent(PlatformEvent event);
// Calls the script method of every set flag in order ("Display.FireDisplaysUpdated",
// "ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded",
// "ADInterstitialAd.FireInterstitialWasLoaded"), then clears it.
void DispatchPendingPlatformEvents();
// Replaces the script call (tests); null restores it.
using PlatformEventInvoker = std::function<void(const char* className, const char* method)>;
void SetPlatformEventInvoker(PlatformEventInvoker invoker);

// The advertising glue's events: 0 banner action finished, 1 banner loaded, 2 interstitial
// loaded.
void OndraAdBannerEvent(int kind);
// Forgets the cached language and the dimming setting (tests).
void ResetPlatformServices();
