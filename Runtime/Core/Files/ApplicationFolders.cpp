/*
 * Resolves the application's folders from the command line, the environment or an XDG default, and
 * moves the stores of an earlier layout to their present place. Nothing is cached: a getter reads
 * its sources again at each call, so ParseCommandLine has to run first or the folder options look
 * absent. Three getters also create their folder; the others only build a path.
 * MigrateApplicationFolders has to come before GetPersistentDataPath, because a default documents
 * folder that already exists stops the old one from being brought forward.
 */
#include "Core/Files/ApplicationFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Core/Files/CommandLine.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"

namespace {

const char kApplicationFolderName[] = "tarnwick";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// $<xdgVariable>, else $HOME/<homeFallback>; empty when neither is set.
std::string XdgFolder(const char* xdgVariable, const char* homeFallback) {
    std::string folder = Environment(xdgVariable);
    // A relative value is passed over like an unset one, since it would make the folder depend on
    // the current directory.
    if (!folder.empty() && folder[0] == '/')
        return folder;
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : AppendPathName(home, homeFallback);
}

// The folder given by option, else by environment; empty when neither gives one.
std::string GivenFolder(const char* option, const char* variable) {
    // The option without a value after it also reads as empty, so the environment still gets its
    // turn.
    std::string folder = GetFirstCommandLineArgumentValue(option);
    if (folder.empty())
        folder = Environment(variable);
    return folder;
}

std::string ConfiguredFolder(const char* option, const char* variable,
                             const std::string& fallback) {
    std::string folder = GivenFolder(option, variable);
    return folder.empty() ? fallback : folder;
}

std::string UnderXdg(const char* xdgVariable, const char* homeFallback, const char* leaf) {
    const std::string base = XdgFolder(xdgVariable, homeFallback);
    // An empty base is handed on as it is, so that a missing home stays recognisable instead of
    // becoming a path that starts at the application's folder name.
    if (base.empty())
        return base;
    return AppendPathName(AppendPathName(base, kApplicationFolderName), leaf);
}

std::string CreatedOrEmpty(const std::string& folder) {
    // A folder that exists already is expected to count as success here, because the callers come
    // through on every call and not just the first.
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

} // namespace

std::string GetDataFolderPath() {
    return ConfiguredFolder("datafolder", "ONDRA_DATA_FOLDER",
                            UnderXdg("XDG_DATA_HOME", ".local/share", "app"));
}

std::string GetDocumentsDirectory() {
    return ConfiguredFolder("documentsfolder", "ONDRA_DOCUMENTS_FOLDER",
                            UnderXdg("XDG_DATA_HOME", ".local/share", "Documents"));
}

std::string GetCachesDirectory() {
    return ConfiguredFolder("cachesfolder", "ONDRA_CACHES_FOLDER",
                            UnderXdg("XDG_CACHE_HOME", ".cache", "Library/Caches"));
}

std::string GetTemporaryDirectory() {
    return ConfiguredFolder("temporaryfolder", "ONDRA_TEMPORARY_FOLDER",
                            UnderXdg("XDG_CACHE_HOME", ".cache", "tmp"));
}

std::string GetLibraryDirectory() {
    const std::string documents = GivenFolder("documentsfolder", "ONDRA_DOCUMENTS_FOLDER");
    if (documents.empty())
        return UnderXdg("XDG_DATA_HOME", ".local/share", "Library");
    // Worked case: "/home/u/Docs/" has no file name after its last slash, so the first parent_path
    // gives "/home/u/Docs", the second "/home/u", and the result is "/home/u/Library". Without the
    // has_filename step the trailing slash would put Library inside the documents folder.
    std::filesystem::path parent = std::filesystem::path(documents).lexically_normal();
    if (!parent.has_filename())
        parent = parent.parent_path();
    return (parent.parent_path() / "Library").string();
}

std::string GetApplicationDataPath() {
    return AppendPathName(GetDataFolderPath(), "Data");
}

std::string GetPersistentDataPath() {
    return CreatedOrEmpty(GetDocumentsDirectory());
}

std::string GetTemporaryCachePath() {
    return CreatedOrEmpty(GetCachesDirectory());
}

std::string GetLibraryPath() {
    return CreatedOrEmpty(GetLibraryDirectory());
}

namespace {

namespace fs = std::filesystem;

void Fail(std::string* error, const std::string& what, const std::error_code& code) {
    // The first reason is kept: a later failure leaves a text that is already there, so the caller
    // should pass in an empty string.
    if (error != nullptr && error->empty())
        *error = what + ": " + code.message();
}

// Moves one store file when the library has none; false when it could not.
bool MoveStoreFile(const fs::path& documents, const fs::path& library, const char* relative,
                   std::string* error) {
    std::error_code code;
    const fs::path from = documents / relative;
    const fs::path to = library / relative;
    // Nothing to move and a target already present both count as success. This makes a repeated
    // call harmless and keeps a newer library file from being replaced.
    if (!fs::is_regular_file(from, code) || fs::exists(to, code))
        return true;
    // The result is not looked at here: rename overwrites the code, and a missing target folder
    // makes the rename and the copy fail, which is then reported.
    fs::create_directories(to.parent_path(), code);
    fs::rename(from, to, code);
    if (!code)
        return true;
    // Another file system: copy, then drop the old file (a secret is not left in two places).
    code.clear();
    if (fs::copy_file(from, to, code) && !code) {
        fs::remove(from, code);
        return true;
    }
    Fail(error, "cannot move " + from.string() + " to " + to.string(), code);
    return false;
}

} // namespace

bool MigrateApplicationFolders(std::string* error) {
    bool moved = true;
    std::error_code code;
    // A documents folder that was given explicitly has no earlier default to bring forward.
    if (GivenFolder("documentsfolder", "ONDRA_DOCUMENTS_FOLDER").empty()) {
        const std::string oldDocuments = UnderXdg("XDG_DATA_HOME", ".local/share", "documents");
        const std::string newDocuments = GetDocumentsDirectory();
        if (!oldDocuments.empty() && fs::is_directory(oldDocuments, code) &&
            !fs::exists(newDocuments, code)) {
            fs::rename(oldDocuments, newDocuments, code);
            if (code) {
                code.clear();
                fs::copy(oldDocuments, newDocuments, fs::copy_options::recursive, code);
                if (code) {
                    Fail(error, "cannot copy " + oldDocuments + " to " + newDocuments, code);
                    moved = false;
                }
            }
        }
    }
    // Read after the rename, as the store files now lie in the new folder:
    // tarnwick/documents/Keychain/keychain.db has become tarnwick/Documents/Keychain/keychain.db
    // and goes on to tarnwick/Library/Keychain/keychain.db.
    const std::string documents = GetDocumentsDirectory();
    const std::string library = GetLibraryDirectory();
    if (documents.empty() || library.empty())
        return moved;
    // The move stands before "&& moved", so a failure with one file does not keep the other from
    // being tried.
    for (const char* relative : {"Keychain/keychain.db", "Preferences/playerprefs.db"})
        moved = MoveStoreFile(documents, library, relative, error) && moved;
    return moved;
}
