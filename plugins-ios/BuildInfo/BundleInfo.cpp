/*
 * Stores three bundle values as key=value lines and reads them back, one key at a time, into
 * buffers the caller supplies. The writer refuses line breaks before it opens the file, so the
 * line-based reader can take each line as one whole value. The getters share one path: choose the
 * folder, scan the file for the key, then copy within the buffer's limit. Nothing is cached
 * between calls.
 */
#include "plugins-ios/BuildInfo/BundleInfo.h"

#include "Core/Files/ApplicationFolders.h"

#include <cstring>
#include <fstream>
#include <ios>

namespace Tarnwick::Plugins {

namespace {

std::string AppInfoPath(const std::string& applicationFolder) {
    return applicationFolder + "/" + kAppInfoFileName;
}

// A zero byte is refused as well, because a reader of zero-terminated text would stop there. An
// empty text passes.
bool IsASCII(const std::string& text) {
    for (unsigned char c : text)
        if (c == 0 || c > 0x7f)
            return false;
    return true;
}

} // namespace

bool WriteAppInfoFile(const std::string& applicationFolder, const AppInfo& info,
                      std::string& error) {
    const std::pair<const char*, const std::string*> rows[] = {
        {"CFBundleIdentifier", &info.bundleIdentifier},
        {"CFBundleVersion", &info.bundleVersion},
        {"CFBundleShortVersionString", &info.bundleShortVersionString}};
    // The check runs before the file is opened, since opening truncates it: a refused value leaves
    // an existing file untouched.
    for (const auto& row : rows)
        if (row.second->find_first_of("\r\n") != std::string::npos) {
            error = std::string("the app-info value ") + row.first + " holds a line break";
            return false;
        }
    const std::string path = AppInfoPath(applicationFolder);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& row : rows)
        out << row.first << '=' << *row.second << '\n';
    // Closing flushes buffered text, so the test below catches late write errors as well as a
    // failed open.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<std::string> ReadAppInfoValue(const std::string& applicationFolder,
                                            const std::string& key) {
    std::ifstream in(AppInfoPath(applicationFolder), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". The first
        // matching line wins.
        if (equals != std::string::npos && line.compare(0, equals, key) == 0)
            return line.substr(equals + 1);
    }
    return std::nullopt;
}

bool CopyBundleValue(const std::optional<std::string>& value, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return false;
    buffer[0] = '\0';
    // The >= keeps one byte for the terminator: size 4 takes "abc" and refuses "abcd".
    if (!value || !IsASCII(*value) || value->size() >= static_cast<size_t>(size))
        return false;
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    return true;
}

bool AppInfoBuildInfo::GetBundleId(char* buffer, int size) {
    return Copy("CFBundleIdentifier", buffer, size);
}

bool AppInfoBuildInfo::GetBundleVersion(char* buffer, int size) {
    return Copy("CFBundleVersion", buffer, size);
}

bool AppInfoBuildInfo::GetBundleVersionShortString(char* buffer, int size) {
    return Copy("CFBundleShortVersionString", buffer, size);
}

bool AppInfoBuildInfo::Copy(const char* key, char* buffer, int size) const {
    const std::string folder =
        m_ApplicationFolder.empty() ? GetDataFolderPath() : m_ApplicationFolder;
    return CopyBundleValue(ReadAppInfoValue(folder, key), buffer, size);
}

} // namespace Tarnwick::Plugins
