#include "Core/Files/FileUtilities.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Core/Files/File.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Core/Log/StringUtilities.h"

namespace {

// Written once by player start-up, before other threads exist.
std::string g_CurrentDirectory;

bool IsListedEntry(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0 || name[0] == '.')
        return false;
    if (StrICmp(name, "cvs") == 0)
        return false;
    if (name[length - 1] == '~')
        return false;
    if (length >= 4 && StrICmp(name + length - 4, ".tmp") == 0)
        return false;
    return true;
}

int DeleteRecursive(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return -1;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.c_str());
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return -1;
    int result = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        result = DeleteRecursive(AppendPathName(path, entry->d_name));
        if (result != 0)
            break;
    }
    closedir(dir);
    if (result != 0)
        return result;
    return rmdir(path.c_str());
}

} // namespace

void SetCurrentDirectory(const std::string& path) {
    g_CurrentDirectory = path;
}
void ClearCurrentDirectory() {
    g_CurrentDirectory.clear();
}
const std::string& GetCurrentDirectory() {
    return g_CurrentDirectory;
}

std::string MakeAbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    return AppendPathName(g_CurrentDirectory, path);
}

int64_t GetFileLength(const std::string& path) {
    File file;
    if (!file.Open(path, kFileRead, kFileOpenSilent))
        return 0;
    const int64_t length = file.GetLength();
    file.Close();
    return length;
}

bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t count) {
    File file;
    if (!file.Open(path, kFileRead, kFileOpenSilent))
        return false;
    const bool ok =
        file.GetLength() >= static_cast<int64_t>(count) && file.Read(0, buffer, count) == count;
    file.Close();
    return ok;
}

bool ReadTextFile(std::string& out, const std::string& path) {
    out.clear();
    File file;
    if (!file.Open(path, kFileRead, kFileOpenSilent))
        return false;
    const int64_t length = file.GetLength();
    bool ok = length >= 0;
    if (ok && length > 0) {
        out.resize(static_cast<size_t>(length));
        ok = file.Read(0, out.data(), out.size()) == out.size();
    }
    file.Close();
    if (!ok)
        out.clear();
    return ok;
}

bool WriteBytesToFile(const void* data, size_t count, const std::string& path) {
    File file;
    if (!file.Open(path, kFileWrite))
        return false;
    const bool ok = file.Write(data, count);
    file.Close();
    return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(MakeAbsolutePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(MakeAbsolutePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path) {
    if (IsFile(path))
        return false;
    if (IsDirectory(path))
        return true;
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path) {
    std::string parent = DeleteLastPathNameComponent(path);
    if (parent.empty() && !path.empty() && path[0] == '/')
        parent.assign(1, '/');
    if (IsDirectory(parent)) {
        if (IsDirectory(path))
            return true;
        if (IsFile(path))
            return false;
        return CreateDirectory(path);
    }
    if (path.find('/') == std::string::npos || parent == "/")
        return false;
    return CreateDirectoryRecursive(parent) && CreateDirectoryRecursive(path);
}

bool DeleteFileOrDirectory(const std::string& path) {
    return DeleteRecursive(MakeAbsolutePath(path)) == 0;
}

bool ListDirectory(const std::string& path, std::set<std::string>& entries) {
    DIR* dir = opendir(MakeAbsolutePath(path).c_str());
    if (dir == nullptr)
        return false;
    while (dirent* entry = readdir(dir)) {
        if (IsListedEntry(entry->d_name))
            entries.insert(AppendPathName(path, entry->d_name));
    }
    closedir(dir);
    return true;
}

bool IsFileOrDirectoryLocked(const std::string& path) {
    if (IsDirectory(path)) {
        std::set<std::string> entries;
        ListDirectory(path, entries);
        for (const std::string& entry : entries)
            if (IsFileOrDirectoryLocked(entry))
                return true;
        return false;
    }
    if (!IsFile(path))
        return false;
    FILE* file = std::fopen(MakeAbsolutePath(path).c_str(), "rb");
    if (file == nullptr) {
        LogMessage("Failed to open file at path: " + path, 0, "", __LINE__, kLogModeError);
        return true;
    }
    const int fd = fileno(file);
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(fd, LOCK_UN);
    std::fclose(file);
    return locked;
}
