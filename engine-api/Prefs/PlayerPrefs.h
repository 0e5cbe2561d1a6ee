// OndraEngine.PlayerPrefs: the small persistent key-value store for settings and flags. Every
// "@" in a key is stored as "_"; a typed read answers only a value stored with that type.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

class PlayerPrefs : public System::Object {
    FERROX_CLASS(PlayerPrefs, System::Object)
public:
    PlayerPrefs() = default;

    // Raise PlayerPrefsException "Could not store preference value" when the store refuses.
    static void SetInt(System::String* key, std::int32_t value);
    static void SetFloat(System::String* key, float value);
    static void SetString(System::String* key, System::String* value);
    static std::int32_t GetInt(System::String* key, std::int32_t defaultValue = 0);
    static float GetFloat(System::String* key, float defaultValue = 0.0f);
    // The empty string (not null) when nothing is stored and no default is given.
    static ferrox::StringRef GetString(System::String* key, System::String* defaultValue);
    static ferrox::StringRef GetStringOrEmpty(System::String* key);
    static bool HasKey(System::String* key);
    static void DeleteKey(System::String* key);
    static void DeleteAll();
    // Writes the store to its file now (readable by the user only, replaced atomically).
    static void Save();

private:
    static bool TrySetInt(System::String* key, std::int32_t value);
    static bool TrySetFloat(System::String* key, float value);
    static bool TrySetSetString(System::String* key, System::String* value);
};

} // namespace OndraEngine
