// The player-preferences store and the keychain stand-in, and their installation: one
// preferences file serves both the engine (PlayerPrefsStrings) and the backend client's login
// (Vorn::Vornon::PlayerPreferences), so the two read and write the same values; the keychain
// keeps the backend client's secrets in a separate file in a folder of its own.
#pragma once

#include "Core/Files/ApplicationState.h"
#include "Preferences/TypedFileStore.h"
#include "Vornon/Facade/VornonPlatform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Tarnwick::Platform {

class PlayerPreferencesStore final : public ::PlayerPrefsStrings,
                                     public Vorn::Vornon::PlayerPreferences {
public:
    explicit PlayerPreferencesStore(std::string path) : m_File(std::move(path)) {}

    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return m_File.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_File.Set(key, value);
    }
    // Values keep their kind: a typed read finds only a value written with that kind (an
    // integer read of a float finds nothing), and a text read finds only text.
    bool TryGetInt(const std::string& key, std::int32_t& value) override {
        return TryGet(key, value);
    }
    bool TryGetFloat(const std::string& key, float& value) override { return TryGet(key, value); }
    void SetInt(const std::string& key, std::int32_t value) override { m_File.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { m_File.Set(key, value); }
    // A key of any kind.
    bool HasKey(const std::string& key) override { return m_File.HasKey(key); }
    void DeleteKey(const std::string& key) override { m_File.DeleteKey(key); }
    void DeleteAll() override { m_File.DeleteAll(); }
    // Writes the file (when anything changed); false when writing failed.
    bool Sync() override { return m_File.Save(); }
    void Save() override { m_File.Save(); }
    TypedFileStore& File() { return m_File; }

private:
    template <class T> bool TryGet(const std::string& key, T& value) const {
        const std::optional<TypedFileStore::Value> stored = m_File.Get(key);
        const T* typed = stored ? std::get_if<T>(&*stored) : nullptr;
        if (!typed)
            return false;
        value = *typed;
        return true;
    }

    TypedFileStore m_File;
};

class KeychainStore final : public Vorn::Vornon::CredentialStore {
public:
    explicit KeychainStore(std::string path) : m_File(std::move(path)) {}
    std::optional<std::string> Get(const std::string& key) override {
        if (!m_File.HasKey(key))
            return std::nullopt;
        return m_File.GetString(key, "");
    }
    // Saved at once: a secret is never left only in memory.
    bool Set(const std::string& key, const std::string& value) override {
        return m_File.SetAndSave(key, value);
    }
    void Delete(const std::string& key) override {
        m_File.DeleteKey(key);
        m_File.Save();
    }
    TypedFileStore& File() { return m_File; }

private:
    TypedFileStore m_File;
};

// Opens "<folder>/Preferences/playerprefs.db" and "<folder>/Keychain/keychain.db" (the folder
// defaults to the application's library folder, outside the documents folder where saves lie) and
// installs both stores in their slots. Returns false when there is no folder to keep them in (the
// slots stay as they were).
bool InstallPlatformStores(std::string folder = {});
// Saves and uninstalls the stores.
void UninstallPlatformStores();
PlayerPreferencesStore* InstalledPreferences();
KeychainStore* InstalledKeychain();

} // namespace Tarnwick::Platform
