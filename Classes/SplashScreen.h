// The splash screen and the start-up activity indicator: between launch and the first frame the
// window shows the launch image for the device, screen size, scale and orientation (or the
// launch-screen nib on newer phones), with an optional spinning indicator. On the headless host
// the "window" is a record of what is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

// What the application bundle's information says about the launch (host settings).
struct BundleInfo {
    std::vector<std::string> supportedOrientations = {"UIInterfaceOrientationPortrait"};
    std::string launchStoryboardName;
    int loadingIndicatorStyle = -1; // "Ondra_LoadingActivityIndicatorStyle"; -1 none
    // "UIStatusBarHidden" (absent: unset) and "UIStatusBarStyle".
    std::optional<bool> statusBarHidden;
    std::string statusBarStyle;
};
BundleInfo& GetBundleInfo();
// Takes into GetBundleInfo() the values the application folder's app-info file gives (a key
// absent there keeps its value): "UISupportedInterfaceOrientations" (names separated by
// commas), "UILaunchStoryboardName", "Ondra_LoadingActivityIndicatorStyle" (an integer),
// "UIStatusBarHidden" (YES, NO, true, false, 1 or 0), "UIStatusBarStyle". A value that is not
// of its kind is left out with a line on standard error.
void LoadBundleInfo(const std::string& applicationFolder);

// The main screen as the splash screen sees it.
struct SplashDevice {
    bool padIdiom = false;
    bool reportsIdiom = true;
    float widthPoints = 375.0f, heightPoints = 667.0f;
    float scale = 2.0f;
    bool atLeast70 = true, atLeast80 = true;
};
SplashDevice SplashDeviceFromProfile();

struct SplashFlags {
    bool portrait = false, upsideDown = false, landscapeRight = false, landscapeLeft = false;
    bool rotating = false, useNib = false, landscapeNib = false;
};
SplashFlags ComputeSplashFlags(const BundleInfo& info, const SplashDevice& device);
// The interface orientation mask of the splash controller (2, 4, 8, 16 per flag).
int SplashSupportedOrientations(const SplashFlags& flags);
// The orientation the system shows the splash controller in: the device's when the mask allows
// it, else the first allowed of portrait, upside down, landscape left, landscape right (the
// device's when none is).
int SplashInterfaceOrientation(int deviceOrientation, int supportedMask);
// The launch image's resource name for an orientation code; empty when the nib is used.
std::string LaunchImageName(int orientation, const SplashFlags& flags, const SplashDevice& device);

struct SplashState {
    bool splashShown = false;
    // The splash controller's interface orientation (a code 1-4).
    int interfaceOrientation = 1;
    bool nibLoaded = false;
    std::string imageName;
    bool indicatorShown = false;
    int indicatorStyle = -1;
};
const SplashState& GetSplashState();
// The device's orientation at launch; the splash shows in SplashInterfaceOrientation of it.
void ShowSplashScreen(int deviceOrientation);
void UpdateSplashOrientation(int orientation);
void HideSplashScreen();
void ShowActivityIndicator(int style);
void HideActivityIndicator();
