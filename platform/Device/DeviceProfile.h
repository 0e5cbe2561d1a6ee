// Platform stand-in: the profile of the device the headless host pretends to be: hardware
// model, names and system version, screen size, language, reachability, the vendor
// identifier and the advertising settings. The host keeps one process-wide profile; tests
// replace it.
#pragma once

#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct DeviceProfile {
    std::string model = "iPhone7,2";
    std::string deviceName = "Tarnwick host";
    std::string systemName = "iPhone OS";
    std::string systemVersion = "8.1";
    int screenWidth = 750;
    int screenHeight = 1334;
    // The first entry of the user's preferred languages.
    std::string preferredLanguage = "en";
    // 0 not reachable, 1 through the carrier's network, 2 through a local network; -1: as the
    // network watcher finds it (a value set here overrides the watcher: tests).
    int reachability = -1;
    // Upper-case UUID text; empty: made once per process.
    std::string vendorIdentifier;
    bool advertisingTrackingEnabled = false;
    std::string advertisingIdentifier;
    // The application's own URL scheme (without "://"); empty: none.
    std::string applicationURLScheme = "tarnwick";
};

DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);

// The system's URL opening: the host has no browser or mail program, so it keeps the URLs it
// was asked to open, in order.
void HostOpenURL(const std::string& url);
const std::vector<std::string>& HostOpenedURLs();
void ClearHostOpenedURLs();

} // namespace Tarnwick::Platform
