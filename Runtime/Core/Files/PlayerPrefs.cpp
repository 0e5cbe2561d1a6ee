#include "Core/Files/PlayerPrefs.h"

#include "Core/Files/ApplicationState.h"

namespace PlayerPrefs {

std::string ToPlatformKey(const std::string& key) {
    std::string platformKey = key;
    for (char& c : platformKey)
        if (c == '@')
            c = '_';
    return platformKey;
}

bool SetInt(const std::string& key, int32_t value) {
    PlayerPrefsStringsSlot().Get().SetInt(ToPlatformKey(key), value);
    return true;
}

bool SetFloat(const std::string& key, float value) {
    PlayerPrefsStringsSlot().Get().SetFloat(ToPlatformKey(key), value);
    return true;
}

bool SetString(const std::string& key, const std::string& value) {
    PlayerPrefsStringsSlot().Get().SetString(ToPlatformKey(key), value);
    return true;
}

int32_t GetInt(const std::string& key, int32_t defaultValue) {
    int32_t value = 0;
    return PlayerPrefsStringsSlot().Get().TryGetInt(ToPlatformKey(key), value) ? value
                                                                               : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    float value = 0.0f;
    return PlayerPrefsStringsSlot().Get().TryGetFloat(ToPlatformKey(key), value) ? value
                                                                                 : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefsStringsSlot().Get().GetString(ToPlatformKey(key), defaultValue);
}

bool HasKey(const std::string& key) {
    return PlayerPrefsStringsSlot().Get().HasKey(ToPlatformKey(key));
}

void DeleteKey(const std::string& key) {
    PlayerPrefsStringsSlot().Get().DeleteKey(ToPlatformKey(key));
}

void DeleteAll() {
    PlayerPrefsStringsSlot().Get().DeleteAll();
}

bool Sync() {
    return PlayerPrefsStringsSlot().Get().Sync();
}

} // namespace PlayerPrefs
