// Both "__info" parsers on arbitrary text: a cached folder's (marker, time, count, names) and
// the cache folder's (expiry, 1, oldest time). Names read back are plain file names of the
// folder, never more than the lines that follow the count.
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "WebStreams/BundleCache.h"

#include "FuzzSeeds.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A scratch folder of this process, removed at exit.
const std::string& Folder() {
    static char folder[] = "/tmp/fuzz-bundle-info-XXXXXX";
    static const std::string path = [] {
        const bool made = ::mkdtemp(folder) != nullptr;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return made ? std::string(folder) : std::string();
    }();
    return path;
}

void Seed(const char* directory, const char* name, const std::string& text) {
    webstream_fuzz::WriteSeed(directory, name, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        Seed(directory, "info-folder", "-1\n1700000000\n2\nCAB-a\nCAB-a.resS\n");
        Seed(directory, "info-folder-short", "-1\n5\n3\nx\n");
        Seed(directory, "info-cache", "1712960000\n1\n1700000000\n");
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16 || Folder().empty())
        return 0;
    WriteBytesToFile(data, size, AppendPathName(Folder(), "__info"));
    std::vector<std::string> names;
    int64_t time = 0;
    if (ReadBundleInfoFile(Folder(), &time, &names)) {
        size_t lines = 0;
        for (size_t i = 0; i < size; ++i)
            lines += data[i] == '\n' ? 1 : 0;
        if (names.size() > lines + 1)
            std::abort();
        for (const std::string& name : names)
            if (!IsValidCachedFileName(name) ||
                AppendPathNameInsideFolder(Folder(), name) != AppendPathName(Folder(), name))
                std::abort();
    }
    ReadBundleInfoFile(Folder(), nullptr, nullptr);
    int64_t expiry = 0;
    BundleCache::ReadInfoFile(Folder(), expiry);
    return 0;
}
