/*
 * Checks how the build tag is trimmed and kept, and how bundle values pass through a fixed-size
 * buffer. The tag tests swap the engine log's resource loader for one that answers from the
 * fixture, while the first two bundle tests install a fake kit. The tag is kept in a static, so
 * the fixture clears it before and after each test.
 */
#include "Platform/BuildInfo/BuildInfo.h"

#include "Foundation/Logging/EngineLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace TARNWICK_TEST_UNIT {

using Vorn::Diagnostics::EngineLog;
using Vorn::Diagnostics::SetEngineLog;
using Vorn::OndraBuildSystem::BuildInfo;
using Vorn::OndraBuildSystem::BuildInfoPlatform;
using Vorn::OndraBuildSystem::BuildInfoPlatformSlot;

// The resource "build_tag" as a test sets it; counts the lookups.
struct TagResource {
    // No value stands for a missing resource, which differs from an empty text.
    std::optional<std::string> text;
    int lookups = 0;
};

class BuildTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildInfo::ResetBuildTag();
        EngineLog log;
        log.loadTextResource = [this](const std::string& path) -> std::optional<std::string> {
            if (path != "build_tag")
                return std::nullopt;
            ++m_Resource.lookups;
            return m_Resource.text;
        };
        SetEngineLog(std::move(log));
    }
    void TearDown() override {
        // The loader captured the fixture, so it is replaced before the fixture is destroyed.
        SetEngineLog(EngineLog{});
        BuildInfo::ResetBuildTag();
    }
    TagResource m_Resource;
};

TEST_F(BuildTagTest, TrimmedTagIsReadOnce) {
    m_Resource.text = "  1234-rc\n";
    EXPECT_EQ(BuildInfo::buildTag(), "1234-rc");
    m_Resource.text = "other";
    EXPECT_EQ(BuildInfo::buildTag(), "1234-rc");
    EXPECT_EQ(m_Resource.lookups, 1);
}

TEST_F(BuildTagTest, WhiteSpaceOfEveryKindIsTrimmedAtBothEndsOnly) {
    // Literals are split after a hex escape because the escape would otherwise take in the digits
    // that follow, as with A0 next to 1234. In the cut sequence the last space goes, then the trim
    // steps back from 80 to E2, finds two bytes where E2 announces three, and stops.
    const std::pair<const char*, const char*> cases[] = {
        {"\t\r\n 1234-rc \r\n", "1234-rc"},
        {"\xC2\xA0"
         "1234-rc\xE2\x80\xA8",
         "1234-rc"}, // no-break space, line separator
        {"\xE3\x80\x80"
         "r 7\xE2\x80\x83",
         "r 7"},                                        // ideographic space, em space
        {"  caf\xC3\xA9 build  ", "caf\xC3\xA9 build"}, // letters beyond ASCII stay
        {" 12\xE2\x80 ", "12\xE2\x80"},                 // a cut sequence is text, not space
        {"\x80\xA0"
         "12",
         "\x80\xA0"
         "12"}, // so is a stray continuation
    };
    for (const auto& [text, tag] : cases) {
        // Without this, the second case would still get the first one's tag.
        BuildInfo::ResetBuildTag();
        m_Resource.text = text;
        EXPECT_EQ(BuildInfo::buildTag(), tag) << '"' << text << '"';
    }
}

TEST_F(BuildTagTest, MissingResourceIsNotTaggedAndKept) {
    EXPECT_EQ(BuildInfo::buildTag(), "NOT_TAGGED");
    m_Resource.text = "late";
    EXPECT_EQ(BuildInfo::buildTag(), "NOT_TAGGED");
    EXPECT_EQ(m_Resource.lookups, 1);
}

TEST_F(BuildTagTest, BlankTagIsEmptyAndReadAgain) {
    for (const char* blank : {"", " \t\r\n "}) {
        m_Resource.text = blank;
        const int before = m_Resource.lookups;
        EXPECT_EQ(BuildInfo::buildTag(), "");
        EXPECT_EQ(BuildInfo::buildTag(), "");
        // An empty result looks the same as an unread one to buildTag, so two reads cost two
        // lookups.
        EXPECT_EQ(m_Resource.lookups, before + 2) << '"' << blank << '"';
    }
    m_Resource.text = "77";
    EXPECT_EQ(BuildInfo::buildTag(), "77");
}

// A kit that answers with set texts, the way the native entry points copy them.
class FixedBundle final : public BuildInfoPlatform {
public:
    std::string id = "com.example.tarnwick", version = "1234", shortVersion = "1.2";
    int calls = 0;
    bool GetBundleId(char* b, int n) override { return Copy(id, b, n); }
    bool GetBundleVersion(char* b, int n) override { return Copy(version, b, n); }
    bool GetBundleVersionShortString(char* b, int n) override { return Copy(shortVersion, b, n); }

private:
    bool Copy(const std::string& value, char* buffer, int size) {
        ++calls;
        // The terminator needs its own byte, hence the extra one.
        if (static_cast<int>(value.size()) + 1 > size) {
            buffer[0] = '\0';
            return false;
        }
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        return true;
    }
};

TEST(BundleValues, ReadThroughTheKitOnEveryAccess) {
    FixedBundle bundle;
    // Declared after the bundle, so it is destroyed before the kit it refers to.
    ScopedServiceInstall<BuildInfoPlatform> installed(BuildInfoPlatformSlot(), bundle);
    EXPECT_EQ(BuildInfo::bundleId(), "com.example.tarnwick");
    EXPECT_EQ(BuildInfo::bundleVersion(), "1234");
    EXPECT_EQ(BuildInfo::bundleShortVersionString(), "1.2");
    bundle.version = "1235";
    EXPECT_EQ(BuildInfo::bundleVersion(), "1235");
    EXPECT_EQ(bundle.calls, 4);
}

TEST(BundleValues, ValueThatDoesNotFitReadsEmpty) {
    FixedBundle bundle;
    ScopedServiceInstall<BuildInfoPlatform> installed(BuildInfoPlatformSlot(), bundle);
    // BuildInfo reads into 256 bytes: 255 letters and the terminator just fit, while 256 letters
    // would need 257.
    bundle.id = std::string(255, 'a');
    EXPECT_EQ(BuildInfo::bundleId(), bundle.id);
    bundle.id = std::string(256, 'a');
    EXPECT_EQ(BuildInfo::bundleId(), "");
}

TEST(BundleValues, WithoutTheKitEveryValueIsEmpty) {
    EXPECT_EQ(BuildInfo::bundleId(), "");
    EXPECT_EQ(BuildInfo::bundleVersion(), "");
    EXPECT_EQ(BuildInfo::bundleShortVersionString(), "");
    // Filled beforehand, so the terminator found below must have been written by the null kit.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(BuildInfo::GetBundleId(buffer, 4));
    EXPECT_EQ(buffer[0], '\0');
}

} // namespace TARNWICK_TEST_UNIT
