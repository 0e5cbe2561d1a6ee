// Vorn.StorageManager: small files that must survive crashes and tampering. A save at path P
// is kept as two alternating copies in the folder "<P's file name>.dir" beside P, each with an
// integrity record in the keychain ("{count};{Base64 of the copy's SHA-256}"); a write replaces
// the older copy, a read takes the newest copy whose hash matches and falls back to the other.
// Saves of the earlier one-file form are still read (FallBackStorageManager).
#pragma once

#include "Storage/StorageXml.h"

#include <any>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

using Bytes = std::vector<std::uint8_t>;

class StorageManager {
public:
    class StorageManagerException : public std::runtime_error {
    public:
        StorageManagerException() : std::runtime_error("StorageManagerException") {}
        explicit StorageManagerException(const std::string& message)
            : std::runtime_error(message) {}
    };

    // One failure kept with the name of its type and its message (for the failure report).
    struct CaughtException {
        std::exception_ptr error;
        std::string typeName;
        std::string message;
    };
    // The currently handled exception, captured.
    static CaughtException CaptureCurrent();

    class StorageManagerExceptionList : public std::exception {
    public:
        explicit StorageManagerExceptionList(CaughtException error, bool hashNotFound = false)
            : exceptionList{std::move(error)}, hashNotFound(hashNotFound) {}
        explicit StorageManagerExceptionList(std::vector<CaughtException> errors,
                                             bool hashNotFound = false)
            : exceptionList(std::move(errors)), hashNotFound(hashNotFound) {}
        const char* what() const noexcept override;
        // Raises the first exception of the list.
        [[noreturn]] void RaiseFirst() const;

        std::vector<CaughtException> exceptionList;
        bool hashNotFound = false;
    };

    // A copy's file was not written completely.
    class IOException : public std::runtime_error {
    public:
        explicit IOException(const std::string& message) : std::runtime_error(message) {}
    };

    // Folder of saves given by name; from the engine's persistent-data folder on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The engine's temporary-cache folder (content delivery keeps its files there).
    static const std::string& TemporaryCachePath();
    static void SetTemporaryCachePath(std::string path);
    static constexpr const char* Version = "1.2.3";

    static void Write(const std::string& name, const Bytes& data);
    static void WriteToLocation(const std::string& path, const Bytes& data);
    // The temporary path has no effect.
    static void WriteToLocation(const std::string& path, const std::string& temporaryPath,
                                const Bytes& data);
    static Bytes Read(const std::string& name);
    static Bytes ReadFromLocation(const std::string& path);

    // The XML forms: the value's standard form (Storage/StorageXml.h) kept as the save's bytes.
    template <class T> static void WriteXml(const std::string& name, const T& value) {
        WriteXmlToLocation(GetLocationForName(name), value);
    }
    template <class T> static void WriteXmlToLocation(const std::string& path, const T& value) {
        WriteToLocationFrom(path, [&value] { return StorageXml::ToXml(value); });
    }
    // The temporary path has no effect.
    template <class T>
    static void WriteXmlToLocation(const std::string& path, const std::string&, const T& value) {
        WriteXmlToLocation(path, value);
    }
    // A copy whose bytes do not read as T counts as failed, as one whose hash does not match.
    template <class T> static T ReadXml(const std::string& name) {
        T value{};
        ReadXmlWith(name, true, Deserializer<T>(value), true);
        return value;
    }
    template <class T> static T ReadXmlFromLocation(const std::string& path) {
        T value{};
        ReadXmlWith(path, false, Deserializer<T>(value), true);
        return value;
    }

    // A type chosen at run time: what the generic reads need of it.
    class XmlType {
    public:
        template <class T> static XmlType Of(std::string name) {
            return XmlType(std::move(name), [](const Bytes& bytes) -> std::any {
                return StorageXml::FromXml<T>(bytes);
            });
        }
        const std::string& Name() const { return m_Name; }
        std::any Deserialize(const Bytes& bytes) const { return m_Deserialize(bytes); }

    private:
        XmlType(std::string name, std::function<std::any(const Bytes&)> deserialize)
            : m_Name(std::move(name)), m_Deserialize(std::move(deserialize)) {}
        std::string m_Name;
        std::function<std::any(const Bytes&)> m_Deserialize;
    };
    // The generic reads for a type chosen at run time; the value comes back in a std::any.
    static std::any ReadXml(const std::string& name, const XmlType& type);
    static std::any ReadXmlFromLocation(const std::string& path, const XmlType& type);
    // The same without the hash check: the newest copy that reads as the type (a save without
    // records: the earlier one-file form, unchecked).
    static std::any ReadXmlWithoutChecking(const std::string& name, const XmlType& type);
    static std::any ReadXmlFromLocationWithoutChecking(const std::string& path,
                                                       const XmlType& type);

    // True when a copy has a loaded record and a copy file exists; any error gives false.
    static bool Exists(const std::string& name);
    static bool ExistsAtLocation(const std::string& path);
    // Deletes both records, then the save folder with its content.
    static void Delete(const std::string& name);
    static void DeleteFromLocation(const std::string& path);
    static void Copy(const std::string& path, const std::string& newPath);
    static void SetNoBackUpFlag(const std::string& name, bool noBackup);
    static void SetNoBackUpFlagForLocation(const std::string& path, bool noBackup);
    static std::string GetLocationForName(const std::string& name);

    // The earlier package's format: one plain file at the path, its record keyed without the
    // "StorageManager:" prefix. Names resolve against the engine's persistent-data folder.
    class FallBackStorageManager {
    public:
        class StorageManagerFallbackException : public std::runtime_error {
        public:
            StorageManagerFallbackException() : std::runtime_error("StorageManagerFallback") {}
            explicit StorageManagerFallbackException(const std::string& message)
                : std::runtime_error(message) {}
        };
        static constexpr const char* Version = "1.1.1";
        // The engine's folders: the settings of StorageManager do not move the earlier saves.
        static std::string PersistentDataPath();
        static std::string TemporaryCachePath();
        static Bytes Read(const std::string& name);
        static Bytes ReadFromLocation(const std::string& path);
        static Bytes ReadWithoutChecking(const std::string& name);
        static Bytes ReadFromLocationWithoutChecking(const std::string& path);
        static std::any ReadXml(const std::string& name, const XmlType& type);
        static std::any ReadXmlFromLocation(const std::string& path, const XmlType& type);
        static std::any ReadXmlWithoutChecking(const std::string& name, const XmlType& type);
        static std::any ReadXmlFromLocationWithoutChecking(const std::string& path,
                                                           const XmlType& type);
    };

    // Forgets the folder settings (tests).
    static void ResetForTests();

private:
    using Accept = std::function<void(Bytes&)>;
    template <class T> static Accept Deserializer(T& value) {
        return [&value](Bytes& bytes) { value = StorageXml::FromXml<T>(bytes); };
    }
    // The write entry point around bytes made inside it (a failing serialisation is reported
    // as a failed write).
    static void WriteToLocationFrom(const std::string& path, const std::function<Bytes()>& make);
    // The read entry point for a name or a path, with the bytes handed to accept inside the
    // per-copy check.
    static void ReadXmlWith(const std::string& nameOrPath, bool isName, const Accept& accept,
                            bool checkHash);
};

namespace StorageManagerInternals {

inline constexpr int kHashSize = 32;
using Hash = std::array<std::uint8_t, kHashSize>;

struct SaveFileInfo {
    SaveFileInfo(std::string filepath, const Hash& hash, std::int32_t count, bool loaded = true)
        : m_FilePath(std::move(filepath)), hash(hash), count(count), loaded(loaded) {}
    const std::string& filepath() const { return m_FilePath; }

private:
    std::string m_FilePath;

public:
    Hash hash{};
    std::int32_t count = 0;
    bool loaded = false;
};

class StorageManagerImplementation {
public:
    // The two copies' records, highest count first (copy 0 first on a tie).
    static std::vector<SaveFileInfo> ReadSaveFileInfo(const std::string& path);
    static bool WriteSaveFileInfo(const SaveFileInfo& info);
    static void WriteFile(const std::string& file, const Bytes& data);
    static void DeleteSave(const std::string& path);
    static void CopySave(const std::string& from, const std::string& to);
    static void SetNoBackupFlag(const std::string& path, bool noBackup);
    // A save path's folder D, file name without extension B and extension E (with its dot).
    static void ParsePath(const std::string& path, std::string& folder, std::string& base,
                          std::string& extension);
    static std::string GetSaveFileName(const std::string& path, int index);
    static std::string GetSaveDirectory(const std::string& path);
    static SaveFileInfo GetSaveFileInfo(const std::string& file);
    static void DeleteFileInfo(const std::string& file);
    // "StorageManager:" and the path from "/Documents/", "/Library/" or "/tmp/" on. A path with
    // none of the markers inside one of the configured folders is keyed by the folder's role.
    static std::string GetKeyForSavePath(const std::string& file);
    // The key form without the prefix, for reports: the path from the marker on; the file name
    // alone when the path has no key (a report never carries the home folder).
    static std::string ReportPath(const std::string& file);
    // All bytes of the file; an IOException when it cannot be read.
    static Bytes ReadFile(const std::string& file);
    static void WriteToLocationImpl(const std::string& path, const Bytes& data);
    static Bytes ReadFromLocationImpl(const std::string& path);
    // The copies newest first; a copy counts when its bytes (hash-checked when asked) pass
    // accept without an error.
    static void ReadFromLocationImpl(const std::string& path,
                                     const std::function<void(Bytes&)>& accept, bool checkHash);
};

// SHA-256 and the standard Base64 alphabet with padding (strict decoding: false on any other
// shape).
Hash Sha256(const void* data, std::size_t size);
std::string ToBase64(const std::uint8_t* data, std::size_t size);
bool FromBase64(const std::string& text, Bytes& out);

} // namespace StorageManagerInternals

} // namespace Vorn
