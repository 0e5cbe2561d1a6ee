#pragma once

// A file opened through the C library's buffered files. A File belongs to one thread at a time.
// Relative paths are taken from the current directory (FileUtilities.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum FilePermission {
    kFileRead = 0,      // "rb"
    kFileWrite = 1,     // "wb": create or truncate
    kFileReadWrite = 2, // "r+b"
    kFileAppend = 3,    // "ab"
};

// Open behaviour bits.
enum FileOpenBehaviour {
    kFileOpenSilent = 1, // no report when opening fails
    kFileOpenRetry = 2,  // up to 4 further attempts, 0.2 seconds apart
};

class File {
public:
    File() = default;
    // Releases the path only: the owner closes the file first.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int permission, int behaviour = 0);
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }

    // Bytes read at the offset; 0 after a failed seek or read, which sets the position to -1.
    size_t Read(int64_t offset, void* buffer, size_t count);
    size_t ReadSequential(void* buffer, size_t count);
    // True when every byte was written.
    bool WriteAt(int64_t offset, const void* data, size_t count);
    bool Write(const void* data, size_t count);

    // The length of the file at the stored path.
    int64_t GetLength() const;
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    bool SeekTo(int64_t offset);
    // C streams need a flush or seek between a write and a read in either order.
    void SwitchDirection(bool writing);

    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_File = nullptr;
    bool m_LastWasWrite = false;
};
