// The native player-preferences operations the script bodies call: typed values in the
// installed preferences store (the platform's typed file store), keys with every '@' made '_'.
#pragma once

#include <cstdint>
#include <string>

namespace PlayerPrefs {

std::string ToPlatformKey(const std::string& key);
bool SetInt(const std::string& key, int32_t value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
// The value stored with the same kind, else the default.
int32_t GetInt(const std::string& key, int32_t defaultValue);
float GetFloat(const std::string& key, float defaultValue);
std::string GetString(const std::string& key, const std::string& defaultValue);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store now; false when that failed.
bool Sync();

} // namespace PlayerPrefs
