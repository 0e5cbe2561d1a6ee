/*
 * Works out which launch image or nib the splash shows and keeps the result in file-wide state.
 * ShowSplashScreen reads the device profile, derives the flags from the bundle info, chooses an
 * orientation and has UpdateSplashOrientation set the image name. LoadBundleInfo must run before
 * it for the app-info values to count, because later orientation updates reuse the stored flags
 * and device. The activity indicator shares the state record but is switched on and off
 * separately. No lock guards any of this state.
 */
#include "Classes/SplashScreen.h"

#include "Classes/OndraPlayerControl.h"

#include "Device/DeviceProfile.h"
#include "plugins-ios/BuildInfo/BundleInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace {

BundleInfo g_BundleInfo;
SplashState g_Splash;
SplashFlags g_Flags;
SplashDevice g_Device;

bool Contains(const std::vector<std::string>& list, const char* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Cuts at commas, trims spaces and tabs, and drops blank names: "A, B,," gives A and B.
std::vector<std::string> SplitNames(const std::string& value) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= value.size()) {
        // When no comma is left, find returns npos and min turns it into the text's length. The
        // last name then runs to the end, and start becomes size + 1, which ends the loop.
        const size_t comma = std::min(value.find(',', start), value.size());
        std::string name = value.substr(start, comma - start);
        const size_t first = name.find_first_not_of(" \t");
        const size_t last = name.find_last_not_of(" \t");
        if (first != std::string::npos)
            names.push_back(name.substr(first, last - first + 1));
        start = comma + 1;
    }
    return names;
}

// The whole text has to be one int: "12px" fails because parsing stops before the end, and a
// number too large for int fails through the error code. A leading minus is accepted, so "-1" can
// ask for no indicator.
std::optional<int> ParseStyle(const std::string& value) {
    int style = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, style);
    if (error != std::errc() || at != end || value.empty())
        return std::nullopt;
    return style;
}

std::optional<bool> ParseFlag(const std::string& value) {
    if (value == "YES" || value == "true" || value == "1")
        return true;
    if (value == "NO" || value == "false" || value == "0")
        return false;
    return std::nullopt;
}

void SayIgnored(const char* key, const std::string& value) {
    std::fprintf(stderr, "tarnwick: the app-info file's %s is ignored: \"%s\" is not a %s\n", key,
                 value.c_str(),
                 std::string(key) == "UIStatusBarHidden" ? "boolean" : "whole number");
}

} // namespace

BundleInfo& GetBundleInfo() {
    return g_BundleInfo;
}

void LoadBundleInfo(const std::string& applicationFolder) {
    using Tarnwick::Plugins::ReadAppInfoValue;
    BundleInfo& info = g_BundleInfo;
    // A value that is present but holds no names replaces the portrait default with an empty list,
    // which leaves all four orientation flags false.
    if (const auto value = ReadAppInfoValue(applicationFolder, "UISupportedInterfaceOrientations"))
        info.supportedOrientations = SplitNames(*value);
    if (const char* name = OndraGetLaunchScreenName())
        info.launchStoryboardName = name;
    const char* styleKey = "Ondra_LoadingActivityIndicatorStyle";
    if (const auto value = ReadAppInfoValue(applicationFolder, styleKey)) {
        if (const auto style = ParseStyle(*value))
            info.loadingIndicatorStyle = *style;
        else
            SayIgnored(styleKey, *value);
    }
    if (const auto value = ReadAppInfoValue(applicationFolder, "UIStatusBarHidden")) {
        if (const auto hidden = ParseFlag(*value))
            info.statusBarHidden = *hidden;
        else
            SayIgnored("UIStatusBarHidden", *value);
    }
    if (const auto value = ReadAppInfoValue(applicationFolder, "UIStatusBarStyle"))
        info.statusBarStyle = *value;
}

SplashDevice SplashDeviceFromProfile() {
    const Tarnwick::Platform::DeviceProfile& profile = Tarnwick::Platform::GetDeviceProfile();
    SplashDevice device;
    // rfind with position 0 can match only at the start, so this is a prefix test: "iPad8,1"
    // passes.
    device.padIdiom = profile.model.rfind("iPad", 0) == 0;
    device.scale = 2.0f;
    // Profile sizes are pixels and the splash compares points: 750 by 1334 becomes 375 by 667.
    device.widthPoints = float(profile.screenWidth) / device.scale;
    device.heightPoints = float(profile.screenHeight) / device.scale;
    device.atLeast70 = GetSystemVersionFlags().atLeast70;
    device.atLeast80 = GetSystemVersionFlags().atLeast80;
    return device;
}

SplashFlags ComputeSplashFlags(const BundleInfo& info, const SplashDevice& device) {
    SplashFlags f;
    f.portrait = Contains(info.supportedOrientations, "UIInterfaceOrientationPortrait");
    f.upsideDown = Contains(info.supportedOrientations, "UIInterfaceOrientationPortraitUpsideDown");
    f.landscapeRight = Contains(info.supportedOrientations, "UIInterfaceOrientationLandscapeRight");
    f.landscapeLeft = Contains(info.supportedOrientations, "UIInterfaceOrientationLandscapeLeft");
    // A device that does not report its idiom is treated as a phone, whatever padIdiom says.
    const bool phone = !device.reportsIdiom || !device.padIdiom;
    f.rotating = (device.reportsIdiom && device.padIdiom) || device.widthPoints == 736.0f ||
                 device.heightPoints == 736.0f;
    f.useNib = device.atLeast80 && info.launchStoryboardName == "LaunchScreen" && phone;
    f.landscapeNib = f.useNib && !f.portrait && !f.upsideDown;
    // A screen that does not rotate and allows either portrait direction loses both landscape
    // ones. Portrait plus landscape right on a 375 by 667 phone leaves portrait alone, mask 2.
    // This needs rotating to be settled first.
    if (!f.rotating && (f.portrait || f.upsideDown))
        f.landscapeRight = f.landscapeLeft = false;
    // With the nib, only one landscape direction is kept, and right wins when both are allowed.
    if (f.useNib && f.landscapeRight)
        f.landscapeLeft = false;
    return f;
}

int SplashSupportedOrientations(const SplashFlags& f) {
    return (f.portrait ? 2 : 0) | (f.upsideDown ? 4 : 0) | (f.landscapeRight ? 8 : 0) |
           (f.landscapeLeft ? 16 : 0);
}

int SplashInterfaceOrientation(int deviceOrientation, int supportedMask) {
    // Orientation code n has mask bit 2 << (n - 1), matching SplashSupportedOrientations: code 3
    // tests 8, the landscapeRight flag.
    const auto allowed = [&](int code) { return (supportedMask & (2 << (code - 1))) != 0; };
    // The range check must come before allowed(), since code 0 would shift by a negative count.
    // Device code 3 with mask 2 is refused here, and the loop below then gives 1.
    if (deviceOrientation >= 1 && deviceOrientation <= 4 && allowed(deviceOrientation))
        return deviceOrientation;
    for (int code = 1; code <= 4; ++code)
        if (allowed(code))
            return code;
    return deviceOrientation >= 1 && deviceOrientation <= 4 ? deviceOrientation : 1;
}

// Builds the name in a fixed order: version, orientation, size, scale. A 375 by 667 phone at scale
// 2 without the nib gives "LaunchImage-800-667h@2x"; a rotating pad in portrait gives
// "LaunchImage-700-Portrait@2x~ipad".
std::string LaunchImageName(int c, const SplashFlags& f, const SplashDevice& device) {
    if (f.useNib)
        return std::string();
    std::string orientation;
    if (f.rotating) {
        const bool portraitSupported = f.portrait || f.upsideDown;
        const bool landscapeSupported = f.landscapeLeft || f.landscapeRight;
        // An orientation the flags do not support falls to the last branch, which prefers portrait
        // if any portrait direction is allowed.
        if ((c == 1 || c == 2) && portraitSupported)
            orientation = "-Portrait";
        else if ((c == 3 || c == 4) && landscapeSupported)
            orientation = "-Landscape";
        else
            orientation = portraitSupported ? "-Portrait" : "-Landscape";
    }
    std::string version = device.atLeast70 ? "-700" : "";
    if (device.reportsIdiom && device.padIdiom) {
        const std::string scale = std::min(device.scale, 2.0f) > 1.0f ? "@2x" : "";
        return "LaunchImage" + version + orientation + scale + "~ipad";
    }
    const float capped = std::min(device.scale, 3.0f);
    std::string scale = capped > 2.0f ? "@3x" : (capped > 1.0f ? "@2x" : "");
    std::string size;
    // Either side may match, so a screen measured in landscape gets the same size suffix. The
    // comparison is exact, without tolerance.
    const auto is = [&](float points) {
        return device.widthPoints == points || device.heightPoints == points;
    };
    if (is(568.0f)) {
        size = "-568h";
    } else if (is(667.0f)) {
        size = "-667h";
        version = "-800";
        // The 667-point size has no @3x name here: a scale of 3 still asks for @2x.
        if (device.scale > 2.0f)
            scale = "@2x";
    } else if (is(736.0f)) {
        size = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + orientation + size + scale;
}

const SplashState& GetSplashState() {
    return g_Splash;
}

void ShowSplashScreen(int deviceOrientation) {
    g_Device = SplashDeviceFromProfile();
    g_Flags = ComputeSplashFlags(g_BundleInfo, g_Device);
    // Has to be set before the update below, which returns at once while no splash is shown.
    g_Splash.splashShown = true;
    g_Splash.interfaceOrientation =
        SplashInterfaceOrientation(deviceOrientation, SplashSupportedOrientations(g_Flags));
    UpdateSplashOrientation(g_Splash.interfaceOrientation);
}

void UpdateSplashOrientation(int orientation) {
    if (!g_Splash.splashShown)
        return;
    if (g_Flags.useNib) {
        g_Splash.nibLoaded = true; // loaded once; later updates change nothing
        return;
    }
    g_Splash.imageName = LaunchImageName(orientation, g_Flags, g_Device);
}

// Clears only what the splash itself shows; the orientation and the indicator's state stay as they
// were.
void HideSplashScreen() {
    g_Splash.splashShown = false;
    g_Splash.nibLoaded = false;
    g_Splash.imageName.clear();
}

void ShowActivityIndicator(int style) {
    // A second call while the indicator is up keeps the first style, so changing it takes a
    // HideActivityIndicator in between. Negative styles, such as the bundle info's default of -1,
    // show nothing.
    if (g_Splash.indicatorShown || style < 0)
        return;
    g_Splash.indicatorShown = true;
    g_Splash.indicatorStyle = style;
}

void HideActivityIndicator() {
    g_Splash.indicatorShown = false;
    g_Splash.indicatorStyle = -1;
}
