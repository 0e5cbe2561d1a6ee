#include "Core/Files/ApplicationFolders.h"

#include <cstdlib>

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
    if (!folder.empty() && folder[0] == '/')
        return folder;
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : AppendPathName(home, homeFallback);
}

std::string ConfiguredFolder(const char* option, const char* variable,
                             const std::string& fallback) {
    std::string folder = GetFirstCommandLineArgumentValue(option);
    if (folder.empty())
        folder = Environment(variable);
    return folder.empty() ? fallback : folder;
}

std::string UnderXdg(const char* xdgVariable, const char* homeFallback, const char* leaf) {
    const std::string base = XdgFolder(xdgVariable, homeFallback);
    if (base.empty())
        return base;
    return AppendPathName(AppendPathName(base, kApplicationFolderName), leaf);
}

std::string CreatedOrEmpty(const std::string& folder) {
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
                            UnderXdg("XDG_DATA_HOME", ".local/share", "documents"));
}

std::string GetCachesDirectory() {
    return ConfiguredFolder("cachesfolder", "ONDRA_CACHES_FOLDER",
                            UnderXdg("XDG_CACHE_HOME", ".cache", ""));
}

std::string GetTemporaryDirectory() {
    return ConfiguredFolder("temporaryfolder", "ONDRA_TEMPORARY_FOLDER",
                            UnderXdg("XDG_CACHE_HOME", ".cache", "tmp"));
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
