/*
 * Finds a descriptor's path in two steps, a flag query that singles out closed descriptors (-1,
 * other failures -2) and then a link read, and installs one shared probe object.
 */
#include "Diagnostics/FileDescriptorProbe.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Tarnwick::Plugins {

int ProcFileDescriptorProbe::FileDescriptorDetector_GetPath(int fd, std::uint8_t* buffer,
                                                            int size) {
    errno = 0;
    if (::fcntl(fd, F_GETFD) == -1 && errno != 0)
        return errno == EBADF ? -1 : -2;
    if (buffer == nullptr || size < 1)
        return -2;
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    // One byte is held back for the terminator: with size 5, at most 4 path bytes are read.
    const ssize_t length =
        ::readlink(entry.c_str(), reinterpret_cast<char*>(buffer), static_cast<size_t>(size - 1));
    if (length < 0)
        return -2;
    buffer[length] = 0; // readlink does not end the text; a cut path ends here
    return static_cast<int>(length);
}

namespace {
ProcFileDescriptorProbe s_Probe;
}

void InstallFileDescriptorProbe() {
    Vorn::FileDescriptorProbeSlot().Install(&s_Probe);
}

void UninstallFileDescriptorProbe() {
    Vorn::FileDescriptorProbeSlot().Reset();
}

} // namespace Tarnwick::Plugins
