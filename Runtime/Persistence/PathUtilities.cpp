/*
 * Keeps a process-wide current directory and builds absolute, normalised and lower-case paths from
 * text. Relative names are joined to that directory, so changing it changes what later calls
 * resolve to. Normalisation and the root test do not touch the disk, whereas the regular-file test
 * does.
 */
#include "Persistence/PathUtilities.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string& CurrentDirectory() {
    // The initialiser runs once, on first use, so a later chdir of the process is not noticed. If
    // getcwd fails, "/" is used.
    static std::string directory = [] {
        char buffer[4096];
        return std::string(::getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "/");
    }();
    return directory;
}
} // namespace

const std::string& GetPersistenceCurrentDirectory() {
    return CurrentDirectory();
}

void SetPersistenceCurrentDirectory(const std::string& directory) {
    CurrentDirectory() = directory;
}

std::string MakeAbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    const std::string& base = CurrentDirectory();
    // Avoids a doubled slash; an empty base returns the path still relative.
    if (base.empty() || base.back() == '/')
        return base + path;
    return base + "/" + path;
}

std::string NormalizeAbsolutePath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        // Parts are kept as a stack, so "/a/b/../c" pops "b" and gives "/a/c", and ".." with
        // nothing left to pop is ignored.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

bool IsPathUnderRoot(const std::string& path, const std::string& root) {
    const std::string normalPath = NormalizeAbsolutePath(path);
    const std::string normalRoot = NormalizeAbsolutePath(root);
    if (normalRoot == "/")
        return true;
    if (normalPath.compare(0, normalRoot.size(), normalRoot) != 0)
        return false;
    // Rejects siblings that merely share a prefix, such as "/data2" against the root "/data".
    return normalPath.size() == normalRoot.size() || normalPath[normalRoot.size()] == '/';
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(MakeAbsolutePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ToLowerASCII(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}
