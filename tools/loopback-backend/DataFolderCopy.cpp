#include "DataFolderCopy.h"

#include <cstdio>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>
#include <vector>

namespace Tarnwick::LoopbackBackend {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppInfoFile = "Info.txt";

bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// A new file in place of `path` (renamed over it, so a hard link to the old one keeps the old
// text).
bool ReplaceFile(const fs::path& path, const std::string& text, std::string& error) {
    const fs::path next = path.string() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write " + next.string();
            return false;
        }
    }
    std::error_code code;
    fs::rename(next, path, code);
    if (code) {
        error = "cannot replace " + path.string() + ": " + code.message();
        return false;
    }
    return true;
}

// Sets one string member of the configuration's JSON text: "key": "old" → "key": "value".
// Only the first member of that name, which must hold a plain string.
bool SetMember(std::string& text, const std::string& key, const std::string& value) {
    const std::string name = "\"" + key + "\"";
    const std::size_t at = text.find(name);
    if (at == std::string::npos)
        return false;
    const std::size_t open = text.find('"', text.find(':', at + name.size()));
    if (open == std::string::npos)
        return false;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos || text.find('\\', open) < close)
        return false;
    text.replace(open + 1, close - open - 1, value);
    return true;
}

} // namespace

bool CopySampleFolder(const fs::path& sample, const fs::path& out, std::string& error) {
    std::error_code code;
    fs::copy(sample, out, fs::copy_options::recursive | fs::copy_options::create_hard_links, code);
    if (code) {
        // Another file system: plain copies.
        fs::remove_all(out, code);
        code.clear();
        fs::copy(sample, out, fs::copy_options::recursive, code);
    }
    if (code) {
        error = "cannot copy " + sample.string() + " to " + out.string() + ": " + code.message();
        return false;
    }
    return true;
}

std::string AppInfoValue(const fs::path& folder, const std::string& key) {
    std::ifstream in(folder / kAppInfoFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == '=')
            return line.substr(key.size() + 1);
    return "";
}

bool WriteOnlineConfiguration(const fs::path& out, const std::string& origin, int edgePort,
                              std::string& error) {
    // The served configuration is written for the offline start: online, the backend facade
    // wants a game identifier of three parts, and the load balancer is this backend's file.
    const fs::path conf = out / "served" / "client.conf";
    std::string text;
    if (!ReadText(conf, text)) {
        error = "cannot read " + conf.string();
        return false;
    }
    if (!SetMember(text, "GameId", "com.maker.spyagency.ios") ||
        !SetMember(text, "EdgeUri", origin + "/" + kEdgeAnswerFile)) {
        error = conf.string() + " has no backend environment (GameId, EdgeUri) to adjust";
        return false;
    }
    if (!ReplaceFile(conf, text, error))
        return false;
    const std::string answer =
        "{\"status\": \"SUCCESS\", \"host\": \"127.0.0.1\", \"port\": " + std::to_string(edgePort) +
        "}\n";
    if (!ReplaceFile(out / "served" / kEdgeAnswerFile, answer, error))
        return false;
    // The app-info file with the content server's line in place of any earlier one.
    std::string info, kept;
    ReadText(out / kAppInfoFile, info);
    std::istringstream lines(info);
    const std::string prefix = std::string(kContentServerKey) + "=";
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, prefix.size(), prefix) != 0)
            kept += line + "\n";
    kept += prefix + origin + "\n";
    return ReplaceFile(out / kAppInfoFile, kept, error);
}

} // namespace Tarnwick::LoopbackBackend
