// Device facts (generations, densities, render sizes, identifiers), MD5 against RFC 1321,
// the native player preferences over the platform's file store, and the OpenGL ES hooks.
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceFacts.h"
#include "Classes/PlatformServices.h"
#include "Core/Files/PlayerPrefs.h"

#include "Device/DeviceProfile.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "Preferences/PlatformStores.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Tarnwick::Platform::DeviceProfile;
using Tarnwick::Platform::SetDeviceProfile;

// Goes from model text to generation and from generation to density, so a wrong generation usually
// shows up in both checks. An unlisted iPad or iPhone still gets its family's unknown generation
// and a usable density (264 or 326), while a model of no known family gets -1.
TEST(DeviceFacts, GenerationsAndDensities) {
    struct Case {
        const char* model;
        int generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPad4,7", kiPadMini3Gen, 326},     {"iPad4,4", kiPadMini2Gen, 326},
        {"iPad4,1", kiPad5Gen, 264},         {"iPhone7,1", kiPhone6Plus, 401},
        {"iPhone7,2", kiPhone6, 326},        {"iPhone5,3", kiPhone5C, 326},
        {"iPhone5,2", kiPhone5, 326},        {"iPad5,3", kiPadAir2, 264},
        {"iPad5,1", kiPadUnknown, 264},      {"iPhone1,1", kiPhoneUnknown, 326},
        {"iPhone2,1", kiPhone3GS, 163},      {"iPod5,1", kiPodTouch5Gen, 326},
        {"iPod9,1", kiPodTouchUnknown, 326}, {"iPad2,5", kiPadMini1Gen, 163},
        {"iPad2,1", kiPad2Gen, 132},         {"iPad3,4", kiPad4Gen, 264},
        {"Pixel7", kGenerationUnknown, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenerationForModel(c.model), c.generation) << c.model;
        EXPECT_EQ(DensityForGeneration(GenerationForModel(c.model)), c.dpi) << c.model;
    }
}

// The setting picks either a scale, which depends on the generation, or a fixed size.
TEST(DeviceFacts, InitialRenderSize) {
    struct Case {
        int setting, generation, w, h, expectedW, expectedH;
    };
    // Setting 3 scales by 0.6 on kiPhone4 (640x960 to 384x576), by 0.5 on kiPad1Gen and by 0.75 on
    // kiPhone6, where 562.5x1000.5 becomes 562x1000. Setting 4 scales kiPhone4 by 0.8 and leaves
    // kiPhone6 at its full size. Settings 5 to 7 ignore the screen and give fixed sizes; 0 keeps
    // the screen's own.
    const Case cases[] = {{3, kiPhone4, 640, 960, 384, 576},   {3, kiPad1Gen, 768, 1024, 384, 512},
                          {3, kiPhone6, 750, 1334, 562, 1000}, {4, kiPhone4, 640, 960, 512, 768},
                          {4, kiPhone6, 750, 1334, 750, 1334}, {5, kiPhone6, 750, 1334, 320, 480},
                          {6, kiPhone6, 750, 1334, 640, 960},  {7, kiPhone6, 750, 1334, 768, 1024},
                          {0, kiPhone6, 750, 1334, 750, 1334}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        GetInitialRenderSize(c.setting, c.generation, c.w, c.h, w, h);
        EXPECT_EQ(w, c.expectedW) << c.setting;
        EXPECT_EQ(h, c.expectedH) << c.setting;
    }
}

TEST(DeviceFacts, IdentifiersComeFromTheProfileOnly) {
    DeviceProfile profile;
    profile.vendorIdentifier = "0A1B2C3D-0000-4000-8000-000000000001";
    profile.advertisingIdentifier = "11111111-2222-3333-4444-555555555555";
    profile.advertisingTrackingEnabled = false;
    SetDeviceProfile(profile);
    // The vendor identifier is kept once read, so the facts have to be reset before a new profile
    // can show through.
    ResetDeviceFacts();
    EXPECT_STREQ(GetDeviceUniqueIdentifier(), "0A1B2C3D-0000-4000-8000-000000000001");
    EXPECT_STREQ(GetAdvertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    profile.advertisingTrackingEnabled = true;
    SetDeviceProfile(profile);
    // No reset comes before this check: the advertising identifier follows the profile at once,
    // unlike the vendor identifier.
    EXPECT_STREQ(GetAdvertisingIdentifier(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(GetOperatingSystemText(), "iPhone OS 8.1");
    EXPECT_GE(GetProcessorCount(), 1);
    EXPECT_GT(GetSystemMemoryMB(), 0);

    // The default profile names no vendor identifier for the test to expect, so only the form is
    // checked: 36 characters in groups of 8-4-4-4-12, with the version digit at index 14 (8 + 1 +
    // 4 + 1).
    SetDeviceProfile(DeviceProfile());
    ResetDeviceFacts();
    const std::string made = GetVendorIdentifier();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_EQ(made[14], '4');
    EXPECT_EQ(GetDeviceUniqueIdentifier(), made); // kept for the process
}

// The inputs cover the empty message, short ones, and two that need a second 64-byte block: 62
// characters leave no room for the padding and length, and 80 are longer than a block by
// themselves.
TEST(DeviceFacts, MD5AgainstRFC1321) {
    const std::string eighty = [] {
        std::string text;
        for (int i = 0; i < 8; ++i)
            text += "1234567890";
        return text;
    }();
    // Points into the string above, which therefore has to live until the loop ends.
    const char* const kEightyDigits = eighty.c_str();
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {kEightyDigits, "57edf4a22be3c955ac49da2e2107b67a"}};
    for (auto [text, expected] : cases) {
        uint8_t digest[16];
        ASSERT_TRUE(ComputeMD5(text, std::strlen(text), digest));
        // Two digits for each of 16 bytes plus the terminator. Each snprintf writes three
        // characters, and the next one overwrites its terminator; the last ends at index 32.
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, expected) << text;
    }
}

// Gives each test an empty store in a folder of its own. The process id in the name keeps test
// processes running side by side apart.
class PlayerPrefsTest : public ::testing::Test {
public:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-prefs-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left its folder behind, and old keys would
        // make the checks for missing ones fail.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(folder.string()));
    }
    void TearDown() override {
        // The store is taken out before its folder is removed, so it has no files left to look
        // after when they go.
        Tarnwick::Platform::UninstallPlatformStores();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(PlayerPrefsTest, KindsKeysAndPersistence) {
    EXPECT_TRUE(PlayerPrefs::SetFloat("volume", 0.5f));
    EXPECT_TRUE(PlayerPrefs::SetInt("level", 7));
    // A value is found only under the kind it was stored as: reading the float as an integer, or
    // the integer as a float or a string, gives the caller's default and converts nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing", ""), "");
    // The key is stored in a changed form in which "@" and "_" are the same, so two names that
    // differ only there share one value.
    PlayerPrefs::SetString("user@home", "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("user@home"));
    EXPECT_TRUE(PlayerPrefs::HasKey("user_home"));
    // An empty string is a stored value, not a missing one: the key exists and the default is not
    // used.
    PlayerPrefs::SetString("empty", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    // Sync comes before the store is removed, because the checks after the new install must find
    // the values in the files and not in memory.
    ASSERT_TRUE(PlayerPrefs::Sync());

    // Written and read back by a new store over the same folder.
    Tarnwick::Platform::UninstallPlatformStores();
    ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.0f), 0.5f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("user_home"));
}

// The steps depend on each other: the surface has to be acquired first, since that creates the
// context which ReleaseContext lets go and AcquireContext makes current again. Current means
// current on the calling thread, as EGL defines it.
TEST(GLESHooks, ReleaseThenAcquireMakesTheMainContextCurrentAgain) {
    ApplicationGLESServices& hooks = GetApplicationGLESServices();
    ASSERT_TRUE(hooks.AcquireMainDisplayGLESSurface(2));
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    hooks.ReleaseContext();
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    hooks.AcquireContext();
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    // The generation and version checks below need the default device, whatever profile an earlier
    // test left.
    SetDeviceProfile(DeviceProfile());
    ResetDeviceFacts();
    EXPECT_EQ(hooks.GetDeviceGeneration(), kiPhone6);
    EXPECT_TRUE(hooks.IsSystemVersionInRange("8.0", "9.0"));
    EXPECT_FALSE(hooks.IsSystemVersionInRange("4.3", "5.0"));
}

} // namespace

namespace {

TEST(PlatformServices, LanguageTable) {
    // Region and script parts may follow the language, as in "pt-BR". Two identifiers can share a
    // value ("hr" and "sr" are both 31), and an unknown or empty one gives 40.
    const std::pair<const char*, int> cases[] = {{"pt-BR", 28}, {"zh-Hans", 6}, {"hr", 31},
                                                 {"sr", 31},    {"xx", 40},     {"", 40},
                                                 {"en", 10},    {"nb-NO", 26},  {"iw", 17}};
    for (auto [identifier, value] : cases)
        EXPECT_EQ(LanguageForIdentifier(identifier), value) << identifier;
    DeviceProfile profile;
    profile.preferredLanguage = "de-AT";
    SetDeviceProfile(profile);
    // The detected language is kept after the first read, so an earlier test's answer has to be
    // dropped before this profile can count.
    ResetPlatformServices();
    EXPECT_EQ(DetectSystemLanguage(), 15);
    SetDeviceProfile(DeviceProfile());
    EXPECT_EQ(DetectSystemLanguage(), 15); // read once
    ResetPlatformServices();
}

TEST(PlatformServices, ReachabilityFlags) {
    // Bit 2 is needed for any answer but 0. With it, 0x40000 gives 1 even when bit 4 is set;
    // without 0x40000, bit 4 turns the answer to 0. So 2 gives 2, 2|4 gives 0 and 2|4|0x40000
    // gives 1. The value -1 has all these bits set and still gives 0, so it is handled apart from
    // the flags.
    const std::pair<int64_t, int> cases[] = {
        {-1, 0}, {0, 0}, {2, 2}, {2 | 0x40000, 1}, {2 | 4, 0}, {2 | 4 | 0x40000, 1}, {4, 0}};
    for (auto [flags, reachability] : cases)
        EXPECT_EQ(ReachabilityFromFlags(flags), reachability) << flags;
}

TEST(PlatformServices, BackupExclusionMark) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tarnwick-backup-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file is on disk before it
    // is marked.
    std::ofstream(file) << "x";
    // The mark is an extended attribute, which not every file system holds for users. The file is
    // removed here because GTEST_SKIP leaves the function.
    if (!SetExcludedFromBackup(file.string())) {
        std::filesystem::remove(file);
        GTEST_SKIP() << "no user extended attributes here";
    }
    EXPECT_TRUE(IsExcludedFromBackup(file.string()));
    EXPECT_TRUE(ClearExcludedFromBackup(file.string()));
    EXPECT_FALSE(IsExcludedFromBackup(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(SetExcludedFromBackup(file.string())); // gone: refused, no crash
}

// Raising an event only marks it as pending. Four valid raises give three calls, since the
// repeated one counts once, and the display event comes first although it was raised last: the
// order is fixed and does not follow the raises. The second dispatch finds nothing pending.
TEST(PlatformServices, EventsAreDeliveredOncePerFrameInOrder) {
    std::vector<std::string> calls;
    SetPlatformEventInvoker([&](const char* cls, const char* method) {
        calls.push_back(std::string(cls) + "." + method);
    });
    OndraAdBannerEvent(2);
    OndraAdBannerEvent(0);
    OndraAdBannerEvent(0);
    SetPendingPlatformEvent(kDisplaysUpdatedEvent);
    OndraAdBannerEvent(7); // no such event
    DispatchPendingPlatformEvents();
    DispatchPendingPlatformEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"Display.FireDisplaysUpdated",
                                               "ADBannerView.FireBannerWasClicked",
                                               "ADInterstitialAd.FireInterstitialWasLoaded"}));
    // The invoker refers to the local list, so it has to be taken out before the test returns.
    SetPlatformEventInvoker(nullptr);
}

TEST(PlatformServices, VersionsAndDimming) {
    ResetPlatformServices();
    SetDeviceProfile(DeviceProfile());
    ResetDeviceFacts();
    EXPECT_TRUE(IsSystemVersionInRange("8.0", "8.2"));
    // Versions are compared part by part: 8.1 lies below 8.1.1, so it is outside the range
    // although the upper end fits.
    EXPECT_FALSE(IsSystemVersionInRange("8.1.1", "9"));
    EXPECT_TRUE(CanScreenDim());
    SetScreenCanDim(false);
    EXPECT_FALSE(CanScreenDim());
    // Puts back the dimming choice made above, which would otherwise reach later tests.
    ResetPlatformServices();
}

} // namespace
