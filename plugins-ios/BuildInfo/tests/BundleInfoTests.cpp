/*
 * Checks the app-info file from both ends: values written to a temporary folder must come back
 * through the installed kit, and the copy step must hold to its size and character rules. The
 * tests that write use a fresh folder and remove it at the end, while the missing-file test points
 * at a folder that does not exist.
 */
#include "plugins-ios/BuildInfo/BundleInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace TARNWICK_TEST_UNIT {

using namespace Tarnwick::Plugins;
using Vorn::OndraBuildSystem::BuildInfo;
using Vorn::OndraBuildSystem::BuildInfoPlatform;
using Vorn::OndraBuildSystem::BuildInfoPlatformSlot;

std::string MakeFolder() {
    // mkdtemp replaces the X characters in place, so this must be a writable array. The result
    // points into it and is copied into the returned string.
    char pattern[] = "/tmp/tarnwick-appinfo-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}

TEST(AppInfo, WrittenValuesReachTheScriptSide) {
    const std::string folder = MakeFolder();
    ASSERT_FALSE(folder.empty());
    AppInfo info;
    info.bundleIdentifier = "com.example.tarnwick";
    info.bundleVersion = "1234";
    info.bundleShortVersionString = "2.5.1";
    std::string error;
    ASSERT_TRUE(WriteAppInfoFile(folder, info, error)) << error;

    AppInfoBuildInfo kit(folder);
    ScopedServiceInstall<BuildInfoPlatform> installed(BuildInfoPlatformSlot(), kit);
    EXPECT_EQ(BuildInfo::bundleId(), "com.example.tarnwick");
    EXPECT_EQ(BuildInfo::bundleVersion(), "1234");
    EXPECT_EQ(BuildInfo::bundleShortVersionString(), "2.5.1");
    std::filesystem::remove_all(folder);
}

TEST(AppInfo, ValueWithALineBreakIsRefused) {
    const std::string folder = MakeFolder();
    AppInfo info;
    // Written as it stands, this value would end its line early and add a second
    // CFBundleIdentifier line.
    info.bundleVersion = "1\nCFBundleIdentifier=evil";
    std::string error;
    EXPECT_FALSE(WriteAppInfoFile(folder, info, error));
    EXPECT_NE(error.find("CFBundleVersion"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(AppInfo, CopyRules) {
    struct Case {
        std::optional<std::string> value;
        int size;
        bool copied;
        std::string text;
    };
    const Case cases[] = {
        {std::string("abc"), 4, true, "abc"},
        {std::string("abcd"), 4, false, ""}, // does not fit with its terminator
        {std::string(""), 1, true, ""},
        {std::string("caf\xc3\xa9"), 16, false, ""}, // not ASCII
        {std::nullopt, 16, false, ""},               // no such key
    };
    for (const Case& c : cases) {
        char buffer[16];
        // The filler makes a missing terminator or an untouched buffer show up in the text
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CopyBundleValue(c.value, buffer, c.size), c.copied) << c.value.value_or("-");
        EXPECT_EQ(std::string(buffer), c.text);
    }
    EXPECT_FALSE(CopyBundleValue(std::string("a"), nullptr, 4));
    char one = 'x';
    // With size 0 there is no room even for the terminator, so the byte must stay as it was.
    EXPECT_FALSE(CopyBundleValue(std::string("a"), &one, 0));
    EXPECT_EQ(one, 'x');
}

TEST(AppInfo, MissingFileGivesEmptyValues) {
    AppInfoBuildInfo kit("/nonexistent/tarnwick");
    ScopedServiceInstall<BuildInfoPlatform> installed(BuildInfoPlatformSlot(), kit);
    EXPECT_EQ(BuildInfo::bundleId(), "");
}

} // namespace TARNWICK_TEST_UNIT
