/*
 * Lists the paths of open file descriptors by asking the installed probe about each number from 0
 * upwards, and ends the process on request. Both jobs go through a service slot, so the platform's
 * answer can be replaced.
 */
#include "Diagnostics/FileDescriptorDetector.h"

#include "Platform/System/PlatformSystem.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Vorn {

ONDRA_DEFINE_SERVICE_SLOT(FileDescriptorProbeSlot, FileDescriptorProbe, NullFileDescriptorProbe)

std::vector<std::string> FileDescriptorDetector::GetOpenedFiles() {
    FileDescriptorProbe& probe = FileDescriptorProbeSlot().Get();
    std::vector<std::string> files;
    // A negative length from the probe would turn into a huge size_t in the buffer size below,
    // hence the floor of 0.
    const int pathLength = std::max(probe.FileDescriptorDetector_MAXPATHLEN(), 0);
    std::vector<std::uint8_t> buffer(static_cast<size_t>(pathLength) + 2);
    const int count = probe.FileDescriptorDetector_FD_SETSIZE();
    for (int fd = 0; fd < count; ++fd) {
        const int length = probe.FileDescriptorDetector_GetPath(fd, buffer.data(),
                                                                static_cast<int>(buffer.size()));
        // The paths gathered so far are still returned, whereas an unknown negative code below
        // throws and loses them.
        if (length == -2)
            break;
        if (length == -1)
            continue;
        if (length < 0)
            throw std::logic_error("Specified method is not supported.");
        // Bounds the copy to the buffer even if the probe reports a longer path.
        const size_t used = std::min(static_cast<size_t>(length), buffer.size());
        std::string path(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
        // Decoded as ASCII: other bytes read as '?'.
        for (char& c : path)
            if (static_cast<unsigned char>(c) > 127)
                c = '?';
        files.push_back(std::move(path));
    }
    return files;
}

void Diagnostics::Internal::NativeAPI::Vorn_Diagnostics_Abort() {
    Platform::SystemPlatformSlot().Get().Vorn_Diagnostics_Abort();
    // A virtual call's noreturn is not the compiler's to trust.
    std::abort();
}

} // namespace Vorn
