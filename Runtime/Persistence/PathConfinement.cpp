/*
 * Turns file names into absolute, normalised paths and tests whether they lie below a root folder.
 * The work is on the text alone, apart from asking for the working directory, so symbolic links
 * are not resolved.
 */
#include "Persistence/PathConfinement.h"

#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"

#include <unistd.h>
#include <vector>

std::string GetEffectiveCurrentDirectory() {
    const std::string& current = GetCurrentDirectory();
    if (!current.empty())
        return current;
    char buffer[4096];
    return std::string(::getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "/");
}

std::string MakeConfinedAbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    return AppendPathName(GetEffectiveCurrentDirectory(), path);
}

std::string NormalizeAbsolutePath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        // A ".." at the root is dropped: "/a/../../b//./c" becomes "/b/c".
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
    // The root has to be handled first, because the separator test below would look at the
    // character after the slash.
    if (normalRoot == "/")
        return true;
    if (normalPath.compare(0, normalRoot.size(), normalRoot) != 0)
        return false;
    // The prefix must end at a part boundary: "/data/x" is under "/data", but "/database" is not.
    return normalPath.size() == normalRoot.size() || normalPath[normalRoot.size()] == '/';
}
