#pragma once

// Whole-file operations and directories. Relative paths are taken from the current directory,
// which player start-up sets once. Directory functions report nothing and return false.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

void SetCurrentDirectory(const std::string& path);
void ClearCurrentDirectory();
const std::string& GetCurrentDirectory();
// The path itself when it begins with '/', else joined to the current directory.
std::string MakeAbsolutePath(const std::string& path);

// The byte length; 0 when the file cannot be opened for reading.
int64_t GetFileLength(const std::string& path);
// True when the file has at least `count` bytes and they were read from its start.
bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t count);
// The whole file into `out`; false (and `out` emptied) when it cannot be read completely.
bool ReadTextFile(std::string& out, const std::string& path);
// Creates or truncates the file and writes the bytes.
bool WriteBytesToFile(const void* data, size_t count, const std::string& path);
// The two paths are used unchanged.
bool RenameFile(const std::string& from, const std::string& to);

bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
// False when a file has that name, true when the directory exists already.
bool CreateDirectory(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
// Removes a file or a whole directory tree (symbolic links are removed, not followed).
bool DeleteFileOrDirectory(const std::string& path);
// Adds the full path of every entry except ".", "..", hidden names, "cvs" in any case, backups
// ending with '~' and names ending with ".tmp" in any case.
bool ListDirectory(const std::string& path, std::set<std::string>& entries);
// A file is locked when it cannot be opened or another holder has an exclusive advisory lock;
// a directory when any entry is.
bool IsFileOrDirectoryLocked(const std::string& path);
