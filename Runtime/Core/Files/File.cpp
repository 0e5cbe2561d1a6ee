#include "Core/Files/File.h"

#include <sys/stat.h>

#include <ctime>

#include "Core/Files/FileUtilities.h"
#include "Core/Log/LogMessage.h"

namespace {

const char* const kModes[] = {"rb", "wb", "r+b", "ab"};

void SleepFifthOfASecond() {
    timespec delay = {0, 200 * 1000 * 1000};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

} // namespace

bool File::Open(const std::string& path, int permission, int behaviour) {
    Close();
    m_Path = path;
    if (permission < kFileRead || permission > kFileAppend) {
        LogMessage("Failed to open file at path: " + path, 0, "", __LINE__, kLogModeError);
        return false;
    }
    const std::string absolute = MakeAbsolutePath(path);
    m_File = std::fopen(absolute.c_str(), kModes[permission]);
    m_Position = 0;
    m_LastWasWrite = false;
    for (int retry = 0; m_File == nullptr && (behaviour & kFileOpenRetry) && retry < 4; ++retry) {
        SleepFifthOfASecond();
        m_File = std::fopen(absolute.c_str(), kModes[permission]);
    }
    if (m_File == nullptr) {
        if (!(behaviour & kFileOpenSilent))
            LogMessage("Failed to open file at path: " + path, 0, "", __LINE__, kLogModeError);
        return false;
    }
    if (permission == kFileAppend) {
        std::fseek(m_File, 0, SEEK_END);
        m_Position = std::ftell(m_File);
    }
    return true;
}

bool File::Close() {
    if (m_File != nullptr) {
        if (std::fclose(m_File) != 0)
            LogMessage("Closing file " + m_Path, 0, "", __LINE__, kLogModeError);
        m_File = nullptr;
    }
    m_Path.clear();
    return true;
}

void File::SwitchDirection(bool writing) {
    if (writing != m_LastWasWrite)
        std::fseek(m_File, 0, SEEK_CUR);
    m_LastWasWrite = writing;
}

bool File::SeekTo(int64_t offset) {
    if (offset == m_Position)
        return true;
    if (offset < 0 || fseeko(m_File, static_cast<off_t>(offset), SEEK_SET) != 0) {
        m_Position = -1;
        return false;
    }
    m_Position = offset;
    return true;
}

size_t File::Read(int64_t offset, void* buffer, size_t count) {
    if (m_File == nullptr) {
        LogMessage("Reading failed because the file was not opened", 0, "", __LINE__,
                   kLogModeError);
        return 0;
    }
    if (!SeekTo(offset))
        return 0;
    SwitchDirection(false);
    const size_t got = std::fread(buffer, 1, count, m_File);
    if (got != count && std::ferror(m_File)) {
        std::clearerr(m_File);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(got);
    return got;
}

size_t File::ReadSequential(void* buffer, size_t count) {
    if (m_File == nullptr) {
        LogMessage("Reading failed because the file was not opened", 0, "", __LINE__,
                   kLogModeError);
        return 0;
    }
    SwitchDirection(false);
    const size_t got = std::fread(buffer, 1, count, m_File);
    if (got != count && std::ferror(m_File)) {
        std::clearerr(m_File);
        return 0;
    }
    m_Position += static_cast<int64_t>(got);
    return got;
}

bool File::WriteAt(int64_t offset, const void* data, size_t count) {
    if (m_File == nullptr) {
        LogMessage("Writing failed because the file was not opened", 0, "", __LINE__,
                   kLogModeError);
        return false;
    }
    if (!SeekTo(offset))
        return false;
    SwitchDirection(true);
    if (std::fwrite(data, 1, count, m_File) != count) {
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(count);
    return true;
}

bool File::Write(const void* data, size_t count) {
    if (m_File == nullptr) {
        LogMessage("Writing failed because the file was not opened", 0, "", __LINE__,
                   kLogModeError);
        return false;
    }
    SwitchDirection(true);
    if (std::fwrite(data, 1, count, m_File) != count)
        return false;
    m_Position += static_cast<int64_t>(count);
    return true;
}

int64_t File::GetLength() const {
    struct stat info;
    if (stat(MakeAbsolutePath(m_Path).c_str(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_size);
}
