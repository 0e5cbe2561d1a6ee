#include "Vornon/Facade/OndraMocks.h"

#include "Vornon/Api/VornonMessage.h"
#include "Vornon/Protocol/VornonSettings.h"

namespace VornonSDK::OndraMocks {

bool PlayerPrefs::HasKey(const std::string& key) {
    return Overrides::playerPrefsHasKey ? Overrides::playerPrefsHasKey(key) : false;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Overrides::playerPrefsDeleteKey)
        Overrides::playerPrefsDeleteKey(key);
}

void PlayerPrefs::Save() {
    if (Overrides::playerPrefsSave)
        Overrides::playerPrefsSave();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Overrides::playerPrefsSetString)
        Overrides::playerPrefsSetString(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key) {
    return Overrides::playerPrefsGetString ? Overrides::playerPrefsGetString(key) : std::string();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Overrides::playerPrefsGetStringWithDefault
               ? Overrides::playerPrefsGetStringWithDefault(key, defaultValue)
               : defaultValue;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    if (!Overrides::deviceUniqueIdentifier.empty())
        return Overrides::deviceUniqueIdentifier;
    return Vorn::Vornon::NewGuidText();
}

} // namespace VornonSDK::OndraMocks

namespace Vorn::Vornon {

std::optional<std::string> CommonIOSPlugin::GetVendorIdentifier() {
    using VornonSDK::OndraMocks::RuntimePlatform;
    const RuntimePlatform platform = Settings().runtimePlatform == 0
                                         ? RuntimePlatform::OSXEditor
                                         : static_cast<RuntimePlatform>(Settings().runtimePlatform);
    if (platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::WindowsEditor)
        return std::string("{\"error\":\"not available on this platform\"}");
    // The platform's identifier for vendor (a setting on this host); absent when there is none.
    const std::string& vendor = Settings().identifierForVendor;
    if (vendor.empty())
        return std::nullopt;
    return vendor;
}

} // namespace Vorn::Vornon
