#include "Platform/BuildInfo/BuildInfo.h"

#include "Foundation/Logging/EngineLog.h"

#include <optional>

namespace Vorn::OndraBuildSystem {

ONDRA_DEFINE_SERVICE_SLOT(BuildInfoPlatformSlot, BuildInfoPlatform, NullBuildInfoPlatform)

namespace {

constexpr int kBundleValueCapacity = 256;

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

using EntryPoint = bool (*)(char*, int);

std::string ReadBundleValue(EntryPoint entry) {
    char buffer[kBundleValueCapacity] = {};
    entry(buffer, kBundleValueCapacity);
    buffer[kBundleValueCapacity - 1] = '\0'; // whatever the native side left, a text ends here
    return std::string(buffer);
}

} // namespace

std::string BuildInfo::_buildTag;

std::string BuildInfo::buildTag() {
    if (_buildTag.empty()) {
        const auto& load = Diagnostics::GetEngineLog().loadTextResource;
        std::optional<std::string> text = load ? load("build_tag") : std::nullopt;
        _buildTag = text ? Trim(*text) : std::string("NOT_TAGGED");
    }
    return _buildTag;
}

std::string BuildInfo::bundleId() {
    return ReadBundleValue(&GetBundleId);
}

std::string BuildInfo::bundleVersion() {
    return ReadBundleValue(&GetBundleVersion);
}

std::string BuildInfo::bundleShortVersionString() {
    return ReadBundleValue(&GetBundleVersionShortString);
}

bool BuildInfo::GetBundleId(char* sb, int size) {
    return BuildInfoPlatformSlot().Get().GetBundleId(sb, size);
}

bool BuildInfo::GetBundleVersion(char* sb, int size) {
    return BuildInfoPlatformSlot().Get().GetBundleVersion(sb, size);
}

bool BuildInfo::GetBundleVersionShortString(char* sb, int size) {
    return BuildInfoPlatformSlot().Get().GetBundleVersionShortString(sb, size);
}

void BuildInfo::ResetBuildTag() {
    _buildTag.clear();
}

} // namespace Vorn::OndraBuildSystem
