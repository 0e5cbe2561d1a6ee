// The file-descriptor probe's native half: a descriptor's flags by fcntl, its path by readlink
// of its entry under /proc/self/fd (the kernel's path query on this platform).
#pragma once

#include "Diagnostics/FileDescriptorDetector.h"

namespace Tarnwick::Plugins {

class ProcFileDescriptorProbe final : public Vorn::FileDescriptorProbe {
public:
    int FileDescriptorDetector_MAXPATHLEN() override { return 1024; }
    int FileDescriptorDetector_FD_SETSIZE() override { return 1024; }
    int FileDescriptorDetector_GetPath(int fd, std::uint8_t* buffer, int size) override;
};

void InstallFileDescriptorProbe();
void UninstallFileDescriptorProbe();

} // namespace Tarnwick::Plugins
