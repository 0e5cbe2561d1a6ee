// Vorn.OndraBuildSystem.BuildInfo: which build is running. The bundle identifier and the two
// bundle versions come from the application's native code (the kit below, installed by the
// application); the build tag is the text resource "build_tag" the build pipeline writes.
#pragma once

#include "seams/ServiceSlot.h"

#include <string>

namespace Vorn::OndraBuildSystem {

// The application's native entry points: each copies its value into `buffer` as a
// zero-terminated ASCII text of at most `size` bytes, terminator included. A value that does
// not fit or is not ASCII is not copied: the buffer then holds the empty text (when `size` > 0)
// and the answer is false.
class BuildInfoPlatform {
public:
    virtual ~BuildInfoPlatform() = default;
    virtual bool GetBundleId(char* buffer, int size) = 0;
    virtual bool GetBundleVersion(char* buffer, int size) = 0;
    virtual bool GetBundleVersionShortString(char* buffer, int size) = 0;
};

// No application bundle: every value is empty.
class NullBuildInfoPlatform final : public BuildInfoPlatform {
public:
    bool GetBundleId(char* buffer, int size) override { return Empty(buffer, size); }
    bool GetBundleVersion(char* buffer, int size) override { return Empty(buffer, size); }
    bool GetBundleVersionShortString(char* buffer, int size) override {
        return Empty(buffer, size);
    }

private:
    static bool Empty(char* buffer, int size) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return false;
    }
};

ServiceSlot<BuildInfoPlatform>& BuildInfoPlatformSlot();

class BuildInfo {
public:
    BuildInfo() = default;

    // The build tag, trimmed; "NOT_TAGGED" without the resource. Read once and kept, except
    // that an empty tag counts as unread.
    static std::string buildTag();
    // Read from the bundle on every access.
    static std::string bundleId();
    static std::string bundleVersion();
    static std::string bundleShortVersionString();

    // The native entry points (through the installed kit).
    static bool GetBundleId(char* sb, int size);
    static bool GetBundleVersion(char* sb, int size);
    static bool GetBundleVersionShortString(char* sb, int size);

    // Forgets the kept tag (tests).
    static void ResetBuildTag();

private:
    static std::string _buildTag;
};

} // namespace Vorn::OndraBuildSystem
