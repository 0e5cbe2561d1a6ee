/*
 * Checks HostSystem on two levels: by calling its methods directly, and through the engine-side
 * System and Events functions while a scoped install puts the object in the platform slot.
 * Language and reachability are fed in through the global device profile, the identifiers through
 * DeviceIdentifierSources, and the suspend events by posting the application's notifications on
 * the default centre. The two abort tests run in a child process, so what they leave behind can
 * only be seen from outside.
 */
#include "plugins-ios/System/SystemBridge.h"

#include "Device/DeviceProfile.h"
#include "Host/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace Tarnwick::Plugins;
using Vorn::Platform::Events;
using Vorn::Platform::SystemPlatform;
using Vorn::Platform::SystemPlatformSlot;
namespace P = Tarnwick::Platform;

// Replaces the whole profile, so every other field falls back to its default; a test that needs a
// further fact builds its own profile, as NetworkMemoryAndConsole does.
void SetLanguage(const std::string& language) {
    P::DeviceProfile profile;
    profile.preferredLanguage = language;
    P::SetDeviceProfile(profile);
}

class SystemBridgeTest : public ::testing::Test {
protected:
    // Both states are process-wide. One test registers a handler that captures a local vector by
    // reference, so a handler must not live on into the next test.
    void TearDown() override {
        P::SetDeviceProfile(P::DeviceProfile());
        Events::ResetForTests();
    }
};

// The result has three meanings: the size to allocate, NUL included, when asked with length 0 and
// no buffer; the copied length without the NUL on success; a negative code otherwise. For "en-GB"
// that is 3 for the query, then 2 for the copy into 3 bytes.
TEST_F(SystemBridgeTest, LocaleQuery) {
    struct Case {
        const char* language;
        int bufferLength;
        bool withBuffer;
        int result;
        const char* text; // the buffer afterwards, when the copy is made
    };
    const Case cases[] = {
        {"en-GB", 0, false, 3, nullptr}, // two letters and the NUL
        {"en-GB", 2, true, -2, nullptr}, // too small
        {"en-GB", 3, true, 2, "en"},
        {"zh-Hant", 0, false, 8, nullptr}, // the whole identifier and the NUL
        {"zh-Hant", 8, true, 7, "zh-Hant"},
        {"en-GB", 5, false, -1, nullptr}, // a length without a buffer
        {"en-GB", -1, true, -1, nullptr},
        {"", 0, false, -1, nullptr}, // no language code
        {"pt_BR", 8, true, 2, "pt"},
    };
    HostSystem system;
    for (const Case& c : cases) {
        SetLanguage(c.language);
        char buffer[16];
        // With no zero bytes in the buffer beforehand, the text comparison below passes only if
        // the call wrote the terminating NUL itself.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(
            system.Vorn_Localization_GetLocale(c.bufferLength, c.withBuffer ? buffer : nullptr),
            c.result)
            << c.language << " " << c.bufferLength;
        if (c.text != nullptr)
            EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(SystemBridgeTest, LanguageCodes) {
    EXPECT_EQ(LanguageCodeOfIdentifier("fr"), "fr");
    EXPECT_EQ(LanguageCodeOfIdentifier("zh-Hans-CN"), "zh-Hans-CN");
    // From here on the identifiers give no code: nothing before the separator, a single letter,
    // and a character that is neither a letter nor a separator.
    EXPECT_EQ(LanguageCodeOfIdentifier("-GB"), "");
    EXPECT_EQ(LanguageCodeOfIdentifier("e"), "");
    EXPECT_EQ(LanguageCodeOfIdentifier("en!"), "");
}

TEST_F(SystemBridgeTest, SuspendEventsReachTheHandlers) {
    HostSystem system;
    ScopedServiceInstall<SystemPlatform> installed(SystemPlatformSlot(), system);
    std::vector<bool> heard;
    // The test makes no call to PlatformSystemEventsInit, so the posts below are heard only if the
    // Events side sets up the installed system by itself.
    Events::add_onApplicationSuspend([&](bool suspended) { heard.push_back(suspended); });
    P::DefaultNotificationCenter().Post("UIApplicationDidEnterBackgroundNotification");
    P::DefaultNotificationCenter().Post("UIApplicationWillEnterForegroundNotification");
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The callbacks below are lambdas without captures, so what they hear has to go into globals,
// cleared at the start of the test.
std::vector<int> g_First, g_Second;

TEST_F(SystemBridgeTest, SecondInitReplacesTheCallback) {
    g_First.clear();
    g_Second.clear();
    HostSystem system;
    system.PlatformSystemEventsInit([](int s) { g_First.push_back(s); });
    system.PlatformSystemEventsInit([](int s) { g_Second.push_back(s); });
    P::DefaultNotificationCenter().Post("UIApplicationDidEnterBackgroundNotification");
    EXPECT_TRUE(g_First.empty());
    EXPECT_EQ(g_Second, std::vector<int>{1});
    // After this the foreground post must add nothing: g_Second keeps the single 1 of the
    // background post.
    system.StopSystemEvents();
    P::DefaultNotificationCenter().Post("UIApplicationWillEnterForegroundNotification");
    EXPECT_EQ(g_Second, std::vector<int>{1});
}

// Default sources hold three null functions. They must surface as empty optionals, which a caller
// can tell from a real "false" or a real text.
TEST_F(SystemBridgeTest, NoAdvertisingServiceGivesNulls) {
    HostSystem system;
    ScopedServiceInstall<SystemPlatform> installed(SystemPlatformSlot(), system);
    EXPECT_FALSE(Vorn::Platform::System::AdvertisingTrackingEnabled().has_value());
    EXPECT_FALSE(Vorn::Platform::System::AdvertisingIdentifier().has_value());
    EXPECT_FALSE(Vorn::Platform::System::IdentifierForVendor().has_value());
    EXPECT_EQ(system._getIdentifierForVendor(), nullptr);
}

TEST_F(SystemBridgeTest, IdentifiersFromTheSources) {
    DeviceIdentifierSources sources;
    sources.vendorIdentifier = [] { return "11111111-2222-3333-4444-555555555555"; };
    sources.advertisingIdentifier = [] { return "00000000-0000-0000-0000-000000000000"; };
    sources.advertisingTrackingEnabled = [] { return false; };
    HostSystem system(sources);
    ScopedServiceInstall<SystemPlatform> installed(SystemPlatformSlot(), system);
    // Here false is an answer given by a source, not a missing value.
    EXPECT_EQ(Vorn::Platform::System::AdvertisingTrackingEnabled(), false);
    EXPECT_EQ(Vorn::Platform::System::AdvertisingIdentifier(),
              "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Vorn::Platform::System::IdentifierForVendor(),
              "11111111-2222-3333-4444-555555555555");
    // This getter hands out a heap copy that the caller owns. It is released with free, so it has
    // to come from the malloc family.
    char* copy = system._getIdentifierForVendor();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "11111111-2222-3333-4444-555555555555");
    std::free(copy);
}

TEST_F(SystemBridgeTest, NetworkMemoryAndConsole) {
    HostSystem system;
    P::DeviceProfile profile;
    profile.reachability = 1;
    P::SetDeviceProfile(profile);
    EXPECT_EQ(system.NetworkStatus(), 1);
    EXPECT_GT(system.MT_GetCurrentMemoryBytes(), 0);
    testing::internal::CaptureStderr();
    system.PlatformLogToConsole("one line");
    // The newline is added by the method, not by the caller.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one line\n");
}

TEST_F(SystemBridgeTest, AbortEndsTheProcess) {
    HostSystem system;
    // The empty pattern accepts whatever the dying process prints; only the death itself is
    // checked.
    EXPECT_DEATH(system.Vorn_Diagnostics_Abort(), "");
}

TEST_F(SystemBridgeTest, AbortFlushesTheLogsFirst) {
    char path[] = "/tmp/abort-log-XXXXXX";
    // Only the unique name is needed: the descriptor is closed at once and the child process opens
    // the file again by its path.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The 17 bytes written stay far below the 65536-byte buffer, so they reach the file only if
    // the abort flushes the open streams before it ends the process. The parent then reads the
    // file to find out.
    EXPECT_DEATH(
        {
            std::FILE* log = std::fopen(path, "w");
            std::setvbuf(log, nullptr, _IOFBF, 1 << 16); // held back until flushed
            std::fputs("assertion failed\n", log);
            HostSystem system;
            system.Vorn_Diagnostics_Abort();
        },
        "");
    std::FILE* log = std::fopen(path, "r");
    ASSERT_NE(log, nullptr);
    char line[64] = {};
    EXPECT_NE(std::fgets(line, sizeof line, log), nullptr);
    std::fclose(log);
    ::unlink(path);
    EXPECT_STREQ(line, "assertion failed\n");
}

// Without an installed system the queries must still return, with empty optionals.
TEST(SystemWithoutKit, AnswersAsTheNullKit) {
    EXPECT_FALSE(Vorn::Platform::System::AdvertisingTrackingEnabled().has_value());
    EXPECT_FALSE(Vorn::Platform::System::IdentifierForVendor().has_value());
}

} // namespace TARNWICK_TEST_UNIT
