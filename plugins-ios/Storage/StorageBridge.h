// The native half of the save-file storage: the keychain wrapper over the platform's secret
// store (the keychain file the platform layer installs as the credential store) and the
// synchronous file write. Records are items of one fixed service, so they never meet the
// backend client's credentials in the same store.
#pragma once

#include "Storage/StorageNative.h"

#include <optional>
#include <string>

namespace Tarnwick::Plugins {

// The service every record of the storage belongs to; it must not change between versions, or
// earlier records are no longer found.
inline constexpr const char kStorageKeychainService[] = "com.tarnwick.StorageManager";

class KeychainWrapper {
public:
    // The shared instance, made once (also under concurrent first calls).
    static KeychainWrapper& sharedInstance();
    // The item's key in the secret store: the service and the identifier.
    static std::string newDictionaryForIdentifier(const std::string& identifier);
    // The item's data; nothing when there is no item (or the store cannot be read).
    std::optional<std::string> secureDataForIdentifier(const std::string& identifier);
    // Adds or updates the item; true on success.
    bool setSecureData(const std::string& data, const std::string& identifier);
    // Deletes the item; the outcome is not reported.
    void deleteItem(const std::string& identifier);
};

// Opens (creating, truncating, synchronous writes, mode 0666 before the mask), writes the
// whole buffer, flushes it to the device and closes: the byte count written, or -1 for a failed
// open, flush or close and for a negative size.
int WriteDataToFile(const char* path, const void* data, int size);

// The entry points over the shared keychain wrapper and WriteDataToFile.
class NativeStorage final : public Vorn::StorageManagerInternals::StorageNative {
public:
    std::string GetSafeDataForKey(const std::string& key) override;
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override;
    void DeleteSafeDataForKey(const std::string& key) override;
    int WriteDataToFile(const std::string& path, const void* data, int size) override;
};

// Installs the shared NativeStorage in the storage's slot (and Uninstall resets it).
void InstallNativeStorage();
void UninstallNativeStorage();

} // namespace Tarnwick::Plugins
