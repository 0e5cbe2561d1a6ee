// The splash screen's flags, its orientation mask and launch image names, and the indicator.
#include "Classes/SplashScreen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks how the bundle's information and a device description become splash flags, and how these
// lead to the orientation mask, the launch image name, the choice of a nib and the orientation
// shown. Phone builds the device from its size in points, its scale and two system version
// switches; the iPad case sets padIdiom on top. Most tests call ComputeSplashFlags first and pass
// the result on. The indicator and the bundle information are process-wide, so their tests begin
// from a known state, and the latter puts the saved value back.
SplashDevice Phone(float w, float h, float scale, bool v7 = true, bool v8 = true) {
    SplashDevice device;
    device.widthPoints = w;
    device.heightPoints = h;
    device.scale = scale;
    device.atLeast70 = v7;
    device.atLeast80 = v8;
    return device;
}

TEST(SplashScreen, APhoneSupportingBothIsPortraitOnly) {
    BundleInfo info;
    info.supportedOrientations = {
        "UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
        "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"};
    const SplashFlags flags = ComputeSplashFlags(info, Phone(375, 667, 2));
    EXPECT_FALSE(flags.landscapeLeft);
    EXPECT_FALSE(flags.landscapeRight);
    // Bit n of the mask stands for interface orientation n, so portrait (1) and upside down (2)
    // give 2 | 4 = 6.
    EXPECT_EQ(SplashSupportedOrientations(flags), 2 | 4);
}

TEST(SplashScreen, LaunchImageNames) {
    // Lists no orientations at all, and the names below still come out as portrait.
    BundleInfo portrait;
    struct Case {
        SplashDevice device;
        int orientation;
        const char* name;
    };
    SplashDevice pad = Phone(768, 1024, 2);
    pad.padIdiom = true;
    // The point height and the system version pick the name. The 667 point phone gets the @2x
    // image even at scale 3, and the iPad gets a 700 name although its system is newer.
    const Case cases[] = {
        {Phone(320, 480, 1, false, false), 1, "LaunchImage"},
        {Phone(320, 568, 2, true, false), 1, "LaunchImage-700-568h@2x"},
        {Phone(375, 667, 2), 1, "LaunchImage-800-667h@2x"},
        {Phone(375, 667, 3), 1, "LaunchImage-800-667h@2x"},
        {Phone(414, 736, 3), 1, "LaunchImage-800-Portrait-736h@3x"},
        {pad, 1, "LaunchImage-700-Portrait@2x~ipad"},
    };
    for (const Case& c : cases) {
        const SplashFlags flags = ComputeSplashFlags(portrait, c.device);
        EXPECT_EQ(LaunchImageName(c.orientation, flags, c.device), c.name) << c.name;
    }
    BundleInfo landscape;
    landscape.supportedOrientations = {"UIInterfaceOrientationLandscapeLeft"};
    const SplashFlags flags = ComputeSplashFlags(landscape, pad);
    // The orientation passed is still 1, as for the portrait iPad above. Only the flags differ,
    // and they turn the name to Landscape.
    EXPECT_EQ(LaunchImageName(1, flags, pad), "LaunchImage-700-Landscape@2x~ipad");
}

TEST(SplashScreen, TheNibOnNewerPhones) {
    BundleInfo info;
    info.launchStoryboardName = "LaunchScreen";
    const SplashFlags flags = ComputeSplashFlags(info, Phone(375, 667, 2));
    EXPECT_TRUE(flags.useNib);
    // With the nib in use there is no launch image, so the name is empty.
    EXPECT_EQ(LaunchImageName(1, flags, Phone(375, 667, 2)), "");
    // The same bundle and phone on an older system: the storyboard name alone does not switch the
    // nib on.
    EXPECT_FALSE(ComputeSplashFlags(info, Phone(375, 667, 2, true, false)).useNib);
}

TEST(SplashScreen, IndicatorStyles) {
    // The state is shared by the process, so start from hidden whatever ran before.
    HideActivityIndicator();
    // Style -1 means no indicator, so nothing is shown.
    ShowActivityIndicator(-1);
    EXPECT_FALSE(GetSplashState().indicatorShown);
    ShowActivityIndicator(2);
    // An indicator is already up, so this call changes nothing and the style stays 2.
    ShowActivityIndicator(0);
    EXPECT_TRUE(GetSplashState().indicatorShown);
    EXPECT_EQ(GetSplashState().indicatorStyle, 2);
    HideActivityIndicator();
    EXPECT_FALSE(GetSplashState().indicatorShown);
}

// The system shows the splash controller in the device's orientation when its mask allows
// that, else in the first allowed one; the engine starts in it.
TEST(SplashScreen, TheControllersInterfaceOrientation) {
    struct Case {
        int device, mask, shown;
    };
    // Device orientation, mask, result. With mask 6, orientation 3 is not allowed and the lowest
    // set bit gives 1; mask 8 is 1 << 3 and gives 3. An empty mask keeps a valid device
    // orientation such as 3, while 0 falls back to 1.
    const Case cases[] = {
        {1, 2 | 4, 1},  {2, 2 | 4, 2}, {3, 2 | 4, 1}, {1, 8, 3}, {1, 16, 4},
        {4, 8 | 16, 4}, {2, 16, 4},    {3, 0, 3},     {0, 0, 1}, {9, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashInterfaceOrientation(c.device, c.mask), c.shown)
            << c.device << " " << c.mask;
    // A phone app allowing only landscape right (the engine's landscape left, code 3).
    BundleInfo info;
    info.supportedOrientations = {"UIInterfaceOrientationLandscapeRight"};
    const SplashFlags flags = ComputeSplashFlags(info, Phone(375, 667, 2));
    EXPECT_EQ(SplashInterfaceOrientation(1, SplashSupportedOrientations(flags)), 3);
}

// The bundle's information from an app-info file: each key taken when it is of its kind, a key
// the file lacks or gives wrongly keeps the value before.
TEST(SplashScreen, BundleInfoFromTheAppInfoFile) {
    // The process ID keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarnwick-bundle-info-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* lines;
        std::vector<std::string> orientations;
        int style;
        std::optional<bool> hidden;
        const char* barStyle;
    };
    // What a fresh BundleInfo already holds: the loop below sets the other three fields itself but
    // not this one.
    const std::vector<std::string> kept = {"UIInterfaceOrientationPortrait"};
    const Case cases[] = {
        {"", kept, 7, true, "kept"},
        {"UISupportedInterfaceOrientations=UIInterfaceOrientationLandscapeLeft, "
         "UIInterfaceOrientationLandscapeRight\n",
         {"UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"},
         7,
         true,
         "kept"},
        {"Ondra_LoadingActivityIndicatorStyle=2\nUIStatusBarHidden=NO\n", kept, 2, false, "kept"},
        {"Ondra_LoadingActivityIndicatorStyle=-1\nUIStatusBarHidden=0\n", kept, -1, false, "kept"},
        {"UIStatusBarHidden=YES\nUIStatusBarStyle=UIStatusBarStyleBlackOpaque\n", kept, 7, true,
         "UIStatusBarStyleBlackOpaque"},
        // Not of their kind: left out.
        {"Ondra_LoadingActivityIndicatorStyle=two\nUIStatusBarHidden=maybe\n", kept, 7, true,
         "kept"},
        {"Ondra_LoadingActivityIndicatorStyle=\nUIStatusBarHidden=\n", kept, 7, true, "kept"},
        {"Ondra_LoadingActivityIndicatorStyle=99999999999\n", kept, 7, true, "kept"},
    };
    // A copy, not a reference, since the loop overwrites the shared object.
    const BundleInfo saved = GetBundleInfo();
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadBundleInfo reads it. Truncating removes the previous case's lines.
        std::ofstream(folder / "Info.txt", std::ios::binary | std::ios::trunc) << c.lines;
        BundleInfo& info = GetBundleInfo();
        info = BundleInfo{};
        info.loadingIndicatorStyle = 7;
        info.statusBarHidden = true;
        info.statusBarStyle = "kept";
        LoadBundleInfo(folder.string());
        EXPECT_EQ(info.supportedOrientations, c.orientations) << c.lines;
        EXPECT_EQ(info.loadingIndicatorStyle, c.style) << c.lines;
        EXPECT_EQ(info.statusBarHidden, c.hidden) << c.lines;
        EXPECT_EQ(info.statusBarStyle, c.barStyle) << c.lines;
    }
    // No file at all changes nothing.
    std::filesystem::remove(folder / "Info.txt");
    // Differs from the 7 used in the loop, so a leftover value could not pass for an unchanged
    // one.
    GetBundleInfo().loadingIndicatorStyle = 3;
    LoadBundleInfo(folder.string());
    EXPECT_EQ(GetBundleInfo().loadingIndicatorStyle, 3);
    GetBundleInfo() = saved;
    std::filesystem::remove_all(folder);
}

} // namespace
