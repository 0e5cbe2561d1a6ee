#include "Platform/BuildInfo/BuildInfo.h"

#include "Foundation/Logging/EngineLog.h"
#include "ferrox/corlib/System/Strings.h"

#include <algorithm>
#include <optional>

namespace Vorn::OndraBuildSystem {

ONDRA_DEFINE_SERVICE_SLOT(BuildInfoPlatformSlot, BuildInfoPlatform, NullBuildInfoPlatform)

namespace {

constexpr int kBundleValueCapacity = 256;

// The code point of the UTF-8 sequence of `length` bytes at `at`; U+FFFD for one that is not
// a complete sequence (never white space).
char32_t CodePointAt(const std::string& text, size_t at, size_t length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1)
        return byte(0) < 0x80 ? byte(0) : 0xfffd;
    const unsigned lead = length == 2 ? 0xc0 : length == 3 ? 0xe0 : 0xf0;
    if ((byte(0) & ~(0xffu >> (length + 1))) != lead)
        return 0xfffd;
    char32_t value = byte(0) & (0x7fu >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0xfffd;
        value = (value << 6) | (byte(i) & 0x3f);
    }
    return value;
}

size_t SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
}

bool IsWhiteSpace(char32_t c) {
    return c <= 0xffff && System::CharInfo::IsWhiteSpace(static_cast<char16_t>(c));
}

// White space as the script strings know it (Unicode's, not only ASCII's): a tag the pipeline
// wrote with a no-break space or a line separator around it is still the bare tag.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end) {
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[begin])), end - begin);
        if (!IsWhiteSpace(CodePointAt(text, begin, length)))
            break;
        begin += length;
    }
    while (end > begin) {
        size_t start = end - 1; // back over continuation bytes to the sequence's lead
        while (start > begin && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80)
            --start;
        if (!IsWhiteSpace(CodePointAt(text, start, end - start)))
            break;
        end = start;
    }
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
