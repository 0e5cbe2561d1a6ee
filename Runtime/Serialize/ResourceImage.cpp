/*
 * Loads a whole file into one 16-byte aligned buffer at construction and frees it at destruction.
 * The members are set only after the last byte has arrived, so a streamed image and a failed load
 * both end with null data and size 0.
 */
#include "Serialize/ResourceImage.h"

#include "Core/Log/LogMessage.h"

#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Path(path) {
    if (streamed)
        return;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // The descriptor is tested first, so fstat runs only on an open file.
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size < 0) {
        if (fd >= 0)
            ::close(fd);
        LogMessage("Resource image couldn't be loaded completely", 0, "", __LINE__, kLogModeError);
        return;
    }
    const size_t expected = static_cast<size_t>(info.st_size);
    // An empty file still gets a buffer, so its data is non-null with size 0, unlike a refused
    // file's.
    uint8_t* data = static_cast<uint8_t*>(::operator new(expected + 1, std::align_val_t(16)));
    size_t done = 0;
    while (done < expected) {
        ssize_t got = ::pread(fd, data + done, expected - done, static_cast<off_t>(done));
        // A file that shrank since fstat ends the loop here, as an error does, and is refused
        // below.
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != expected) {
        // A short image is never used with an uninitialised tail.
        LogMessage("Resource image couldn't be loaded completely", 0, "", __LINE__, kLogModeError);
        ::operator delete(data, std::align_val_t(16));
        return;
    }
    m_Data = data;
    m_Size = expected;
}

ResourceImage::~ResourceImage() {
    if (m_Data != nullptr)
        ::operator delete(m_Data, std::align_val_t(16));
}
