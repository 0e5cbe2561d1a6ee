// The native entry points of the save-file storage: a keychain for short texts keyed by an
// identifier, and a file write that reaches the storage device before it returns. The
// application installs its native half (plugins-ios/Storage) at start-up; without it there is
// no keychain (nothing is found, nothing can be stored) and no file can be written.
#pragma once

#include "seams/ServiceSlot.h"

#include <string>

namespace Vorn::StorageManagerInternals {

class StorageNative {
public:
    virtual ~StorageNative() = default;
    // The stored text; the empty text when there is no record.
    virtual std::string GetSafeDataForKey(const std::string& key) = 0;
    // True when the text was stored.
    virtual bool SetSafeDataForKey(const std::string& key, const std::string& text) = 0;
    virtual void DeleteSafeDataForKey(const std::string& key) = 0;
    // Writes the bytes (creating or truncating the file) and flushes them to the device: the
    // number of bytes written, or -1 when the file could not be opened, flushed or closed.
    virtual int WriteDataToFile(const std::string& path, const void* data, int size) = 0;
};

class NullStorageNative final : public StorageNative {
public:
    std::string GetSafeDataForKey(const std::string&) override { return std::string(); }
    bool SetSafeDataForKey(const std::string&, const std::string&) override { return false; }
    void DeleteSafeDataForKey(const std::string&) override {}
    int WriteDataToFile(const std::string&, const void*, int) override { return -1; }
};

ServiceSlot<StorageNative>& StorageNativeSlot();

} // namespace Vorn::StorageManagerInternals
