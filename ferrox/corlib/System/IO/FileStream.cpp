/*
 * Turns a path, mode and access into a POSIX file descriptor and runs the stream operations on it
 * as direct system calls. The kernel holds the file position, so reads, writes and seeks all move
 * the same offset and no copy is kept here. Reads and writes first check that the stream is open,
 * then that its access allows them, and hand the errno of a failed call to RaiseIOError.
 * Stream::Close releases the descriptor through CloseCore, and the destructor does so if Close was
 * never called.
 */
#include "ferrox/corlib/System/IO/FileStream.h"

#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace System::IO {

// Append gets write-only access, so get_CanRead is false for it; other modes can both read and
// write.
FileStream::FileStream(ferrox::Ref<String> path, FileMode mode)
    : FileStream(std::move(path), mode,
                 mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite) {}

FileStream::FileStream(ferrox::Ref<String> path, FileMode mode, FileAccess access)
    : m_Access(access) {
    std::string name = ferrox::corlib::RequireUtf8(path.Get(), "path");
    if (name.empty())
        ferrox::RaiseArgument("Empty path name is not legal.");
    // open() takes a C string and would stop at an embedded NUL: "a\0b" would open "a".
    if (name.find('\0') != std::string::npos)
        ferrox::RaiseArgument("Illegal characters in path.");
    bool canWrite = access != FileAccess::Read;
    // The rejected modes create, empty or extend a file, which needs write access.
    if (!canWrite && mode != FileMode::Open && mode != FileMode::OpenOrCreate)
        ferrox::RaiseArgument("Combining this file mode with read-only access is invalid.");
    int flags = O_CLOEXEC;
    flags |= access == FileAccess::Read    ? O_RDONLY
             : access == FileAccess::Write ? O_WRONLY
                                           : O_RDWR;
    switch (mode) {
    case FileMode::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileMode::Create:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileMode::Open:
        break;
    case FileMode::OpenOrCreate:
        flags |= O_CREAT;
        break;
    case FileMode::Truncate:
        flags |= O_TRUNC;
        break;
    case FileMode::Append:
        flags |= O_CREAT;
        break;
    default:
        ferrox::corlib::RaiseArgumentOutOfRange("mode");
    }
    m_Fd = ::open(name.c_str(), flags, 0644);
    if (m_Fd < 0) {
        // Saved at once, because the stat call below may overwrite errno.
        int error = errno;
        struct stat parent {};
        std::string folder = name.substr(
            0, name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/'));
        // For "logs/a.txt" the folder is "logs"; ENOENT plus a failed stat on it means the folder
        // is missing, not just the file. "a.txt" and "/a.txt" give an empty folder and count as a
        // missing file.
        bool folderMissing =
            error == ENOENT && !folder.empty() && ::stat(folder.c_str(), &parent) != 0;
        // RaiseIOError searches this text for "directory missing" to choose the exception type, so
        // both places must use the same words.
        RaiseIOError(error,
                     folderMissing ? "Could not open file (directory missing)"
                                   : "Could not open file",
                     name);
    }
    struct stat info {};
    // open() accepts a directory for reading, so it is refused here. The descriptor is closed by
    // hand because no destructor runs for an object whose constructor throws.
    if (::fstat(m_Fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(m_Fd);
        m_Fd = -1;
        ferrox::Throw<IOException>("Access to the path '" + name + "' is denied.");
    }
    if (mode == FileMode::Append)
        ::lseek(m_Fd, 0, SEEK_END);
    m_Name = std::move(path);
}

FileStream::~FileStream() {
    if (m_Fd >= 0)
        ::close(m_Fd);
}

// Resetting m_Fd to -1 keeps the destructor from closing a number that the system may have given
// to another file since.
void FileStream::CloseCore() {
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
}

bool FileStream::get_CanRead() const {
    return !IsClosed() && m_Access != FileAccess::Write;
}

bool FileStream::get_CanWrite() const {
    return !IsClosed() && m_Access != FileAccess::Read;
}

std::int64_t FileStream::get_Length() {
    CheckOpen("FileStream");
    struct stat info {};
    if (::fstat(m_Fd, &info) != 0)
        RaiseIOError(errno, "Could not read the length of", ferrox::ToUtf8(m_Name.Get()));
    return info.st_size;
}

std::int64_t FileStream::get_Position() {
    CheckOpen("FileStream");
    // Moving by zero from the current position reports the offset without changing it.
    return ::lseek(m_Fd, 0, SEEK_CUR);
}

void FileStream::set_Position(std::int64_t position) {
    if (position < 0)
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    Seek(position, SeekOrigin::Begin);
}

// An origin other than Begin or Current counts as End. In a 10-byte file, Seek(-4, End) returns 6.
std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckOpen("FileStream");
    int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                 : origin == SeekOrigin::Current ? SEEK_CUR
                                                 : SEEK_END;
    off_t result = ::lseek(m_Fd, offset, whence);
    if (result < 0)
        ferrox::Throw<IOException>(
            "An attempt was made to move the position before the beginning of the stream.");
    return result;
}

void FileStream::SetLength(std::int64_t length) {
    CheckOpen("FileStream");
    if (length < 0)
        ferrox::corlib::RaiseArgumentOutOfRange("value");
    if (!get_CanWrite())
        ferrox::corlib::RaiseNotSupported("Stream does not support writing.");
    // Growing the file adds zero bytes; the position stays where it was, even past a shortened
    // end.
    if (::ftruncate(m_Fd, length) != 0)
        RaiseIOError(errno, "Could not set the length of", ferrox::ToUtf8(m_Name.Get()));
}

void FileStream::Flush() {
    // Writes go straight to the descriptor; there is no user-space buffer to flush.
}

// Makes one successful read call, so the result may be smaller than the span before the end is
// reached. Only an interrupted call (EINTR) is repeated.
std::int32_t FileStream::ReadSpan(std::span<std::uint8_t> out) {
    CheckOpen("FileStream");
    if (!get_CanRead())
        ferrox::corlib::RaiseNotSupported("Stream does not support reading.");
    for (;;) {
        ssize_t n = ::read(m_Fd, out.data(), out.size());
        if (n >= 0)
            return static_cast<std::int32_t>(n);
        if (errno != EINTR)
            RaiseIOError(errno, "Could not read", ferrox::ToUtf8(m_Name.Get()));
    }
}

void FileStream::WriteSpan(std::span<const std::uint8_t> data) {
    CheckOpen("FileStream");
    if (!get_CanWrite())
        ferrox::corlib::RaiseNotSupported("Stream does not support writing.");
    std::size_t done = 0;
    // write() may accept only part of the data: if 4096 of 10000 bytes are taken, the next pass
    // offers the remaining 5904. An interrupted call leaves the count unchanged.
    while (done < data.size()) {
        ssize_t n = ::write(m_Fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseIOError(errno, "Could not write", ferrox::ToUtf8(m_Name.Get()));
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace System::IO
