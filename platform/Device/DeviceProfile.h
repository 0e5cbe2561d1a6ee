// Platform stand-in: the profile of the device the headless host pretends to be: hardware
// model, names and system version, screen size, language, reachability, the vendor
// identifier and the advertising settings. The host keeps one process-wide profile; tests
// replace it.
#pragma once

#include <string>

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
    // 0 not reachable, 1 through the carrier's network, 2 through a local network.
    int reachability = 2;
    // Upper-case UUID text; empty: made once per process.
    std::string vendorIdentifier;
    bool advertisingTrackingEnabled = false;
    std::string advertisingIdentifier;
};

DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);

} // namespace Tarnwick::Platform
