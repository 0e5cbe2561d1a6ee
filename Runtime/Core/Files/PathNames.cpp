#include "Core/Files/PathNames.h"

#include <vector>

std::string AppendPathName(std::string_view a, std::string_view b) {
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string result(a);
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        result.append(b.substr(1));
    else if (!aSlash && !bSlash)
        result.append("/").append(b);
    else
        result.append(b);
    return result;
}

std::string AppendPathNameExtension(std::string_view path, std::string_view extension) {
    std::string result(path);
    if (!extension.empty())
        result.append(".").append(extension);
    return result;
}

namespace {

// Position of the last '.' that belongs to the last component, or npos.
size_t ExtensionDot(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > dot)
        return std::string_view::npos;
    return dot;
}

// Removes `count` leading components, keeping the '/' that follows the last one removed.
void RemoveLeadingComponents(std::string& text, int count) {
    size_t pos = 0;
    for (int i = 0; i < count && pos < text.size(); ++i) {
        if (i > 0 && text[pos] == '/')
            ++pos;
        const size_t slash = text.find('/', pos);
        pos = slash == std::string::npos ? text.size() : slash;
    }
    text.erase(0, pos);
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Step one of normalising: backslashes, then drive, UNC and device roots.
void RemoveRoot(std::string& text) {
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (StartsWith(text, "//?/")) {
        text.erase(0, 4);
        if (StartsWith(text, "UNC/")) {
            text.erase(0, 4);
            RemoveLeadingComponents(text, 2); // server and share
        } else {
            const size_t end = text.find('/');
            const std::string_view first = std::string_view(text).substr(0, end);
            RemoveLeadingComponents(text, first.find(':') != std::string_view::npos ? 1 : 2);
        }
    } else if (StartsWith(text, "//./")) {
        text.erase(0, 4);
        RemoveLeadingComponents(text, 1);
    } else if (StartsWith(text, "//")) {
        text.erase(0, 2);
        RemoveLeadingComponents(text, 2);
    }
    const size_t colon = text.find(':');
    if (colon != std::string::npos)
        text.erase(0, colon + 1);
}

} // namespace

std::string GetPathNameExtension(std::string_view path) {
    const size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string DeletePathNameExtension(std::string_view path) {
    const size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string GetLastPathNameComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DeleteLastPathNameComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string NormalizePath(std::string_view path, bool relative) {
    std::string text(path);
    RemoveRoot(text);
    size_t doubled;
    while ((doubled = text.find("//")) != std::string::npos)
        text.erase(doubled, 1);
    if (text.empty())
        return text;

    const bool leadingSlash = text.front() == '/';
    const bool trailingSlash = text.back() == '/';
    std::vector<std::string_view> components;
    const std::string_view view(text);
    size_t start = 0;
    while (start <= view.size()) {
        size_t end = view.find('/', start);
        if (end == std::string_view::npos)
            end = view.size();
        const std::string_view part = view.substr(start, end - start);
        if (part.empty() || part == ".") {
            // skipped
        } else if (part == "..") {
            // Removes itself and the component before it, whatever that is (a ".." kept at the
            // start included: "../../x" gives "x"). Only a ".." that comes first is kept.
            if (!components.empty())
                components.pop_back();
            else if (!relative && !leadingSlash)
                components.push_back(part);
            // else: nothing above the root or the folder a relative name is joined to
        } else {
            components.push_back(part);
        }
        start = end + 1;
    }

    std::string result;
    if (components.empty())
        return result;
    if (leadingSlash && !relative)
        result.push_back('/');
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            result.push_back('/');
        result.append(components[i]);
    }
    if (trailingSlash)
        result.push_back('/');
    return result;
}

std::string AppendPathNameInsideFolder(std::string_view folder, std::string_view outsideName) {
    const std::string inside = NormalizePath(outsideName, true);
    if (inside.empty())
        return inside;
    return AppendPathName(folder, inside);
}
