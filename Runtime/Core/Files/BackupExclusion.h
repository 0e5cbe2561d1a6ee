#pragma once
// The backup-exclusion mark of a file or folder, kept as the extended attribute
// "user.com.apple.MobileBackup" (one byte 1). Each answers false when the file system refused.

#include <string>

bool SetExcludedFromBackup(const std::string& path);
bool ClearExcludedFromBackup(const std::string& path);
bool IsExcludedFromBackup(const std::string& path);
