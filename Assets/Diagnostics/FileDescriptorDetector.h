// Vorn.FileDescriptorDetector: the paths of the process's open file descriptors, for the debug
// performance and memory reporter; and Vorn.Diagnostics.Internal.NativeAPI, the native abort
// the failed-assertion handler calls.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// The native entry points of the probe.
class FileDescriptorProbe {
public:
    virtual ~FileDescriptorProbe() = default;
    // The longest path the probe expects, and the number of descriptors probed.
    virtual int FileDescriptorDetector_MAXPATHLEN() = 0;
    virtual int FileDescriptorDetector_FD_SETSIZE() = 0;
    // -1 when `fd` is not open, -2 on any other error, else the path's length in `buffer`
    // (which holds `size` bytes; the path is cut to fit and ends with a zero).
    virtual int FileDescriptorDetector_GetPath(int fd, std::uint8_t* buffer, int size) = 0;
};

// No probe: the first descriptor fails, so nothing is listed.
class NullFileDescriptorProbe final : public FileDescriptorProbe {
public:
    int FileDescriptorDetector_MAXPATHLEN() override { return 1024; }
    int FileDescriptorDetector_FD_SETSIZE() override { return 1024; }
    int FileDescriptorDetector_GetPath(int, std::uint8_t*, int) override { return -2; }
};

ServiceSlot<FileDescriptorProbe>& FileDescriptorProbeSlot();

class FileDescriptorDetector {
public:
    // The paths of the open descriptors, in descriptor order; the scan ends at the first
    // descriptor that fails for another reason than being closed.
    static std::vector<std::string> GetOpenedFiles();
};

namespace Diagnostics::Internal {
class NativeAPI {
public:
    static constexpr const char* __importName = "__Internal";
    // Ends the process at once (the system kit's abort, which flushes the logs first).
    [[noreturn]] static void Vorn_Diagnostics_Abort();
};
} // namespace Diagnostics::Internal

} // namespace Vorn
