// The sample tool's tests: a file's whole text.
#pragma once

#include <filesystem>
#include <fstream>
#include <ios>
#include <string>

namespace sample_content::tests {

// The file's bytes ("" when it cannot be read), in one read of its size: the tests read every
// source of the game, and through a stream's character iterators, unoptimised in the sanitized
// trees, that was a third of their time.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

} // namespace sample_content::tests
