/*
 * Holds one device profile and one list of opened URLs, both made on first use.
 */
#include "Device/DeviceProfile.h"

namespace Tarnwick::Platform {

DeviceProfile& GetDeviceProfile() {
    static DeviceProfile profile;
    return profile;
}

void SetDeviceProfile(const DeviceProfile& profile) {
    // Assigns into the existing object, so references handed out earlier see the new values.
    GetDeviceProfile() = profile;
}

namespace {

std::vector<std::string>& OpenedURLs() {
    static std::vector<std::string> urls;
    return urls;
}

} // namespace

void HostOpenURL(const std::string& url) {
    OpenedURLs().push_back(url);
}

const std::vector<std::string>& HostOpenedURLs() {
    // Refers to the live list: later opens and clears show through it.
    return OpenedURLs();
}

void ClearHostOpenedURLs() {
    OpenedURLs().clear();
}

} // namespace Tarnwick::Platform
