// Views, view controllers and orientation on the headless host: the screen record the iOS
// screen manager keeps (system, rendering and requested sizes, current and requested
// orientation), the screen manager's operations for scripts, the main view's layout and
// rotation state, and the choice of the root view controller (which orientations the system
// may use).
#pragma once

#include <optional>
#include <string>
#include <vector>

// Codes: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right,
// 5 autorotation (requests only).
struct ScreenRecord {
    int systemWidth = 0, systemHeight = 0;
    int renderingWidth = 0, renderingHeight = 0;
    int requestedWidth = 0, requestedHeight = 0;
    int currentOrientation = 1;
    int requestedOrientation = 1;
    // The view always fills the screen; a requested change is applied with the next screen
    // size change.
    bool isFullscreen = true;
    bool requestedFullscreen = true;
};
ScreenRecord& GetScreenRecord();
void ResetScreenRecord();

// The view's new size in pixels with its content orientation (corrected by the size's shape).
void OndraUpdateScreenSize(int width, int height, int orientation);
void OndraGetRenderingResolution(int& width, int& height);
void OndraGetSystemResolution(int& width, int& height);

// The engine's screen manager on this platform.
class ScreenManagerIPhone {
public:
    // A zero or negative dimension clears the request; otherwise the pair, turned to the shape
    // of the requested (or, for autorotation, current) orientation. The full-screen flag is
    // stored as requested.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    bool GetIsFullscreen() const;
    // Stores the requested full-screen flag (applied with the next screen size change).
    void SetFullscreen(bool fullScreen);
    int GetWidth() const;
    int GetHeight() const;
    int GetRefreshRate() const { return 60; }
    float GetDPI() const;
    // -1 when the screen never dims, else 15.
    int GetSleepTimeout() const;
    void SetSleepTimeout(int timeout);
    void SetRequestedOrientation(int orientation);
    int GetRequestedOrientation() const;
    int GetScreenOrientation() const;
    // Not for this platform: prints a line and changes nothing.
    void SetScreenOrientation(int orientation);
    int CapabilityQuery() const { return 1; }
};
ScreenManagerIPhone& GetScreenManagerIPhone();

// The player settings' orientations (enabled set and requested orientation), handed to the
// engine's screen manager too (scripts change them there).
void ApplyOrientationSettings();
int OndraRequestedScreenOrientation();
void SetRequestedScreenOrientation(int orientation);

enum class RootController {
    kAutorotating,
    kPortraitOnly,
    kPortraitUpsideDownOnly,
    kLandscapeLeftOnly,
    kLandscapeRightOnly,
};
// The root controller for a requested orientation (always autorotating below system 8.0).
RootController RootControllerFor(int requestedOrientation, bool atLeast80);
// The interface orientation masks the controller lets the system use (portrait 2, upside down
// 4, landscape left 8, landscape right 16); the autorotating one asks the enabled orientations.
int SupportedInterfaceOrientations(RootController controller);
// The interface orientation a root controller is in: the one orientation it holds, or for the
// autorotating one the orientation the view is shown in.
int InterfaceOrientationOf(RootController controller, int shownOrientation);

// The main view: laid-out size in points, scale, content orientation and the recreate flag.
class OndraView {
public:
    void Init(float widthPoints, float heightPoints, float scale);
    // A new layout size: marks the surface for recreation when it changed.
    void LayoutSubviews(float widthPoints, float heightPoints);
    void OnUpdateSurfaceSize(float widthPoints, float heightPoints);
    void WillRotateTo(int orientation);
    int ContentOrientation() const { return m_ContentOrientation; }
    bool RecreateView() const { return m_RecreateView; }
    void ClearRecreateView() { m_RecreateView = false; }
    float Scale() const { return m_Scale; }

private:
    float m_Width = 0, m_Height = 0;
    float m_Scale = 1.0f;
    int m_ContentOrientation = 1;
    bool m_RecreateView = false;
};

// The main view's controller appearing and disappearing (a new root controller, the game UI
// shown), posted on the default centre.
inline constexpr const char* kOndraMainViewWillAppear = "kOndraMainViewWillAppear";
inline constexpr const char* kOndraMainViewDidAppear = "kOndraMainViewDidAppear";
inline constexpr const char* kOndraMainViewWillDisappear = "kOndraMainViewWillDisappear";
inline constexpr const char* kOndraMainViewDidDisappear = "kOndraMainViewDidDisappear";
// The two posts of a root controller leaving the window, and of one entering it.
void PostMainViewDisappear();
void PostMainViewAppear();

enum class MainViewEvent { kWillAppear, kDidAppear, kWillDisappear, kDidDisappear };
// A native plug-in's observer of the main view's notifications; it answers the events it
// handles and is unregistered when destroyed.
class MainViewObserver {
public:
    virtual ~MainViewObserver();
    virtual bool Handles(MainViewEvent) const { return false; }
    virtual void OnMainViewEvent(MainViewEvent) {}

private:
    friend void OndraRegisterMainViewObserver(MainViewObserver* observer);
    friend void OndraUnregisterMainViewObserver(MainViewObserver* observer);
    std::vector<int> m_ObserverTokens;
};
void OndraRegisterMainViewObserver(MainViewObserver* observer);
void OndraUnregisterMainViewObserver(MainViewObserver* observer);

// The status bar every view controller asks for (the root controllers and the splash
// screen's): hidden unless the bundle's "UIStatusBarHidden" says false; style 1 (light
// content) for "UIStatusBarStyleBlackOpaque" and "UIStatusBarStyleBlackTranslucent", else 0.
struct StatusBarAppearance {
    bool hidden = true;
    int style = 0;
};
StatusBarAppearance StatusBarAppearanceFor(const std::optional<bool>& statusBarHidden,
                                           const std::string& statusBarStyle);
// From the bundle information, read once and kept for the process.
bool PrefersStatusBarHidden();
int PreferredStatusBarStyle();
