#include "Preferences/PlatformStores.h"

#include "Core/Files/ApplicationFolders.h"

namespace Tarnwick::Platform {

namespace {
std::unique_ptr<PlayerPreferencesStore> s_Preferences;
std::unique_ptr<KeychainStore> s_Keychain;
} // namespace

bool InstallPlatformStores(std::string folder) {
    if (folder.empty())
        folder = GetLibraryPath();
    if (folder.empty())
        return false;
    UninstallPlatformStores();
    s_Preferences =
        std::make_unique<PlayerPreferencesStore>(folder + "/Preferences/playerprefs.db");
    s_Keychain = std::make_unique<KeychainStore>(folder + "/Keychain/keychain.db");
    PlayerPrefsStringsSlot().Install(s_Preferences.get());
    Vorn::Vornon::PlayerPreferencesSlot().Install(s_Preferences.get());
    Vorn::Vornon::CredentialStoreSlot().Install(s_Keychain.get());
    return true;
}

void UninstallPlatformStores() {
    if (s_Preferences) {
        s_Preferences->Save();
        PlayerPrefsStringsSlot().Reset();
        Vorn::Vornon::PlayerPreferencesSlot().Reset();
    }
    if (s_Keychain)
        Vorn::Vornon::CredentialStoreSlot().Reset();
    s_Preferences.reset();
    s_Keychain.reset();
}

PlayerPreferencesStore* InstalledPreferences() {
    return s_Preferences.get();
}

KeychainStore* InstalledKeychain() {
    return s_Keychain.get();
}

} // namespace Tarnwick::Platform
