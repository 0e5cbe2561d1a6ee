#pragma once

// Small pieces of application state served to scripts: the copy buffer, booleans kept in the
// player preferences as "yes" and "no", and the user-authorization request state.

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>

// The process-wide copy buffer, empty at start. Main thread only.
std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);

// The player preferences, installed by the application layer at start-up. Values keep their
// kind: a typed read answers only a value stored with that kind (an integer read of a value
// stored as a float finds nothing). A store that only keeps strings implements the first two
// operations; the typed ones then find nothing and drop writes.
class PlayerPrefsStrings {
public:
    virtual ~PlayerPrefsStrings() = default;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // False when the key is absent or holds another kind.
    virtual bool TryGetInt(const std::string& key, int32_t& value) { return false; }
    virtual bool TryGetFloat(const std::string& key, float& value) { return false; }
    virtual void SetInt(const std::string& key, int32_t value) {}
    virtual void SetFloat(const std::string& key, float value) {}
    virtual bool HasKey(const std::string& key) { return false; }
    virtual void DeleteKey(const std::string& key) {}
    virtual void DeleteAll() {}
    // Writes the preferences to their storage; false when that failed.
    virtual bool Sync() { return true; }
};
// The typed name of the same interface.
using PlayerPreferences = PlayerPrefsStrings;
// Not connected: reads give the default and writes are dropped.
class NullPlayerPrefsStrings final : public PlayerPrefsStrings {
public:
    std::string GetString(const std::string&, const std::string& defaultValue) override {
        return defaultValue;
    }
    void SetString(const std::string&, const std::string&) override {}
};
ServiceSlot<PlayerPrefsStrings>& PlayerPrefsStringsSlot();

// Typed reads give the default when the key is absent or holds another kind.
int32_t GetIntPreference(const std::string& key, int32_t defaultValue);
float GetFloatPreference(const std::string& key, float defaultValue);
void SetIntPreference(const std::string& key, int32_t value);
void SetFloatPreference(const std::string& key, float value);
bool HasPreference(const std::string& key);
bool SyncPreferences();

// "yes" gives true, "no" false (compared exactly), anything else the default.
bool GetBoolPreference(const std::string& key, bool defaultValue);
void SetBoolPreference(const std::string& key, bool value);

// Values of the script enumeration UserAuthorization.
enum UserAuthorizationMode : int32_t {
    kUserAuthorizationWebCam = 1,
    kUserAuthorizationMicrophone = 2,
};

struct UserAuthorizationState {
    int32_t granted = kUserAuthorizationWebCam | kUserAuthorizationMicrophone;
    int32_t pending = 0;
    // The pending request's asynchronous operation (owned by the loading subsystem) and the
    // function that completes and releases it.
    void* pendingOperation = nullptr;
    void (*completeOperation)(void* operation, bool granted) = nullptr;
    int32_t dialogInstanceID = 0;
};

UserAuthorizationState& GetUserAuthorizationState();
// Adds the pending modes to the granted ones when granted, clears them, and completes the
// pending operation with the reply.
void ReplyToUserAuthorizationRequest(bool granted, bool remember);
int32_t GetUserAuthorizationRequestMode_Internal();
