// A small typed key-value file: the player preferences and the keychain stand-in. Values are
// text, 32-bit integers or 32-bit floats. The file is readable by its user only (mode 0600)
// and every save replaces it atomically (write a temporary file, flush it, rename it over the
// old one), so a crash leaves either the old or the new contents, never a torn file.
//
// File format (UTF-8), one entry per line after the first:
//   TarnwickStore 1
//   <type> <key byte count>:<key> <value byte count>:<value>
// <type> is s (text), i (integer) or f (float, written with nine significant digits). Lines
// that do not parse are skipped when loading.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace Tarnwick::Platform {

class TypedFileStore {
public:
    using Value = std::variant<std::string, std::int32_t, float>;

    // Loads `path` when it exists. `directoryMode` is applied to a folder this store creates.
    explicit TypedFileStore(std::string path, unsigned directoryMode = 0700);

    std::optional<Value> Get(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    void Set(const std::string& key, Value value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file if anything changed since the last save; false when writing failed (the
    // old file stays as it was).
    bool Save();
    // Set and save in one step.
    bool SetAndSave(const std::string& key, Value value);

    const std::string& Path() const { return m_Path; }
    // Lines skipped by the last load because they did not parse.
    int SkippedLines() const { return m_Skipped; }

private:
    void Load();
    bool WriteFile(const std::string& contents);

    std::string m_Path;
    unsigned m_DirectoryMode;
    mutable std::mutex m_Lock;
    std::map<std::string, Value> m_Values;
    bool m_Dirty = false;
    int m_Skipped = 0;
};

} // namespace Tarnwick::Platform
