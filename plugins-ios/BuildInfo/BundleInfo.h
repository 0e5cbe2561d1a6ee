// The native entry points of the build information: the bundle identifier and versions. The
// host has no application bundle, so the data-folder writer puts an app-info file beside "Data"
// ("Info.txt": one "key=value" line per value, keys as the bundle's information dictionary names
// them) and these read it on every call.
#pragma once

#include "Platform/BuildInfo/BuildInfo.h"

#include <optional>
#include <string>
#include <utility>

namespace Tarnwick::Plugins {

inline constexpr const char kAppInfoFileName[] = "Info.txt";

struct AppInfo {
    std::string bundleIdentifier = "com.tarnwick.game";
    std::string bundleVersion = "1";
    std::string bundleShortVersionString = "1.0";
};

// Writes the app-info file into the application folder; false with the reason when a value
// holds a line break or the file cannot be written.
bool WriteAppInfoFile(const std::string& applicationFolder, const AppInfo& info,
                      std::string& error);
// The value of a key in the application folder's app-info file; nothing when the file or the
// key is missing.
std::optional<std::string> ReadAppInfoValue(const std::string& applicationFolder,
                                            const std::string& key);
// Copies a value as zero-terminated ASCII of at most `size` bytes, terminator included. A
// missing value, one that does not fit or one that is not ASCII leaves the empty text (when
// `size` > 0) and answers false.
bool CopyBundleValue(const std::optional<std::string>& value, char* buffer, int size);

// The kit over the app-info file of an application folder (empty: the configured data folder,
// looked up on every call).
class AppInfoBuildInfo final : public Vorn::OndraBuildSystem::BuildInfoPlatform {
public:
    explicit AppInfoBuildInfo(std::string applicationFolder = std::string())
        : m_ApplicationFolder(std::move(applicationFolder)) {}
    bool GetBundleId(char* buffer, int size) override;
    bool GetBundleVersion(char* buffer, int size) override;
    bool GetBundleVersionShortString(char* buffer, int size) override;

private:
    bool Copy(const char* key, char* buffer, int size) const;
    std::string m_ApplicationFolder;
};

} // namespace Tarnwick::Plugins
