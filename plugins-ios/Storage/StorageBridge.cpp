/*
 * Carries the storage's records to the credential store and its files to disk. NativeStorage
 * forwards record calls to the shared KeychainWrapper, which builds the item key and looks up the
 * installed store on each call, so a replaced store is picked up at once. File writes go straight
 * to POSIX calls.
 */
#include "Storage/StorageBridge.h"

#include "Vornon/Facade/VornonPlatform.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Tarnwick::Plugins {

KeychainWrapper& KeychainWrapper::sharedInstance() {
    static KeychainWrapper instance; // made once, thread-safe
    return instance;
}

std::string KeychainWrapper::newDictionaryForIdentifier(const std::string& identifier) {
    // The identifier "k" gives "com.tarnwick.StorageManager k". Reading, writing and deleting all
    // build the key here, so they have to agree.
    return std::string(kStorageKeychainService) + ' ' + identifier;
}

std::optional<std::string> KeychainWrapper::secureDataForIdentifier(const std::string& identifier) {
    return Vorn::Vornon::CredentialStoreSlot().Get().Get(newDictionaryForIdentifier(identifier));
}

bool KeychainWrapper::setSecureData(const std::string& data, const std::string& identifier) {
    return Vorn::Vornon::CredentialStoreSlot().Get().Set(newDictionaryForIdentifier(identifier),
                                                         data);
}

void KeychainWrapper::deleteItem(const std::string& identifier) {
    Vorn::Vornon::CredentialStoreSlot().Get().Delete(newDictionaryForIdentifier(identifier));
}

int WriteDataToFile(const char* path, const void* data, int size) {
    // Null data is accepted with size 0, which leaves an empty file.
    if (path == nullptr || size < 0 || (data == nullptr && size > 0))
        return -1;
    int descriptor;
    do
        descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return -1;
    // Short writes are carried on; the count says how far the bytes got.
    const char* bytes = static_cast<const char*>(data);
    int written = 0;
    while (written < size) {
        const ssize_t result = ::write(descriptor, bytes + written, size - written);
        if (result < 0 && errno == EINTR)
            continue;
        // Gives -1 only when nothing was written. If 4 of 10 bytes went out before an error the
        // result is 4, so a caller has to compare it with the size.
        if (result <= 0) {
            if (written == 0)
                written = -1;
            break;
        }
        written += static_cast<int>(result);
    }
    // Kept as separate statements so that the descriptor is closed even when the flush fails.
    const bool flushed = ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    return flushed && closed ? written : -1;
}

std::string NativeStorage::GetSafeDataForKey(const std::string& key) {
    // A missing item and an item with empty text look the same to the caller.
    return KeychainWrapper::sharedInstance().secureDataForIdentifier(key).value_or(std::string());
}

bool NativeStorage::SetSafeDataForKey(const std::string& key, const std::string& text) {
    return KeychainWrapper::sharedInstance().setSecureData(text, key);
}

void NativeStorage::DeleteSafeDataForKey(const std::string& key) {
    KeychainWrapper::sharedInstance().deleteItem(key);
}

int NativeStorage::WriteDataToFile(const std::string& path, const void* data, int size) {
    // The qualified name is needed: the member hides the free function, and an unqualified call
    // would come back here without end.
    return Tarnwick::Plugins::WriteDataToFile(path.c_str(), data, size);
}

namespace {
// The slot is given this object's address, so it has to live as long as the program.
NativeStorage s_NativeStorage;
}

void InstallNativeStorage() {
    Vorn::StorageManagerInternals::StorageNativeSlot().Install(&s_NativeStorage);
}

void UninstallNativeStorage() {
    Vorn::StorageManagerInternals::StorageNativeSlot().Reset();
}

} // namespace Tarnwick::Plugins
