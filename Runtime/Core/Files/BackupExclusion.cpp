/*
 * Sets, removes and tests a one-byte extended attribute through the Linux xattr calls, turning
 * their results into booleans.
 */
#include "Core/Files/BackupExclusion.h"

#include <sys/xattr.h>

namespace {
constexpr const char* kBackupAttribute = "user.com.apple.MobileBackup";
}

bool SetExcludedFromBackup(const std::string& path) {
    const char mark = 1;
    return ::setxattr(path.c_str(), kBackupAttribute, &mark, 1, 0) == 0;
}

bool ClearExcludedFromBackup(const std::string& path) {
    return ::removexattr(path.c_str(), kBackupAttribute) == 0;
}

bool IsExcludedFromBackup(const std::string& path) {
    char mark = 0;
    // A longer value does not fit the one-byte buffer, so the call fails and the file counts as
    // unmarked.
    return ::getxattr(path.c_str(), kBackupAttribute, &mark, 1) == 1 && mark == 1;
}
