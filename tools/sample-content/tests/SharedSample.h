// The sample tool's tests: the sample content as the player gets it, written once for the suite.
#pragma once

#include "SampleContent.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sample_content::tests {

// The folder the suite's setup test wrote (TARNWICK_SAMPLE_FOLDER), or empty: run alone, a
// program writes its own. The tool writes the same content with the same options each time, and
// writing it takes about 12 s under AddressSanitizer, for each of a dozen programs.
inline std::filesystem::path SharedSampleFolder() {
    const char* shared = std::getenv("TARNWICK_SAMPLE_FOLDER");
    std::error_code error;
    if (shared == nullptr || *shared == '\0' ||
        !std::filesystem::is_directory(std::filesystem::path(shared) / "Data", error))
        return {};
    return shared;
}

// The sample content's folder for a test program: the shared one, else one written here under
// the temporary folder (the tag and the process id). False with the writer's error.
inline bool OpenSample(const std::string& tag, std::filesystem::path& root, std::string& error) {
    root = SharedSampleFolder();
    if (!root.empty())
        return true;
    root = std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    return WriteSampleContent(root.string(), error, {});
}

// Removes the folder OpenSample wrote; the shared one stays for the other programs.
inline void CloseSample(const std::filesystem::path& root) {
    if (!root.empty() && root != SharedSampleFolder())
        std::filesystem::remove_all(root);
}

} // namespace sample_content::tests
