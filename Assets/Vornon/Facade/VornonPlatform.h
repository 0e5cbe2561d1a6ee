// What the backend client library needs of the platform: the player preferences (string values,
// the keys of the login) and the keychain (the stored e-mail credential). Both are seams
// (docs/SEAMS.md): the platform layer installs its stores at start-up; without them reads find
// nothing and writes are dropped.
#pragma once

#include "seams/ServiceSlot.h"

#include <optional>
#include <string>

namespace Vorn::Vornon {

class PlayerPreferences {
public:
    virtual ~PlayerPreferences() = default;
    // The stored text, or `defaultValue` when the key holds none.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes the preferences to storage.
    virtual void Save() = 0;
};

class NullPlayerPreferences final : public PlayerPreferences {
public:
    std::string GetString(const std::string&, const std::string& defaultValue) override {
        return defaultValue;
    }
    void SetString(const std::string&, const std::string&) override {}
    bool HasKey(const std::string&) override { return false; }
    void DeleteKey(const std::string&) override {}
    void Save() override {}
};

ServiceSlot<PlayerPreferences>& PlayerPreferencesSlot();

// Secrets kept apart from the preferences, readable only by the user.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // False when the secret could not be stored.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Delete(const std::string& key) = 0;
};

class NullCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> Get(const std::string&) override { return std::nullopt; }
    bool Set(const std::string&, const std::string&) override { return false; }
    void Delete(const std::string&) override {}
};

ServiceSlot<CredentialStore>& CredentialStoreSlot();

} // namespace Vorn::Vornon
