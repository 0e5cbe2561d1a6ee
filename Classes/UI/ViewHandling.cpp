#include "Classes/UI/ViewHandling.h"

#include "Classes/DeviceFacts.h"
#include "Classes/Orientation.h"
#include "Classes/PlatformServices.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/SplashScreen.h"

#include "Core/Log/LogMessage.h"
#include "Host/NotificationCenter.h"
#include "Player/PlayerSettings.h"
#include "RenderTextures/ScreenManager.h"

#include <utility>

namespace {

ScreenRecord g_Screen;
ScreenManagerIPhone g_ScreenManager;

bool IsPortrait(int orientation) {
    return orientation == 1 || orientation == 2;
}
bool IsLandscape(int orientation) {
    return orientation == 3 || orientation == 4;
}

// The requested size turned to the orientation's shape.
void MatchRequestToOrientation(int orientation) {
    int& w = g_Screen.requestedWidth;
    int& h = g_Screen.requestedHeight;
    if (w <= 0 || h <= 0)
        return;
    if ((IsPortrait(orientation) && h < w) || (IsLandscape(orientation) && w < h))
        std::swap(w, h);
}

} // namespace

ScreenRecord& GetScreenRecord() {
    return g_Screen;
}

void ResetScreenRecord() {
    g_Screen = ScreenRecord();
}

void OndraUpdateScreenSize(int width, int height, int orientation) {
    g_Screen.systemWidth = width;
    g_Screen.systemHeight = height;
    int current = orientation;
    if (IsPortrait(current) && height < width)
        current = current == 1 ? 3 : 4;
    else if (IsLandscape(current) && width < height)
        current = current == 3 ? 2 : 1;
    g_Screen.currentOrientation = current;
    g_Screen.isFullscreen = g_Screen.requestedFullscreen;
    MatchRequestToOrientation(current);
    g_Screen.renderingWidth = g_Screen.requestedWidth > 0 ? g_Screen.requestedWidth : width;
    g_Screen.renderingHeight = g_Screen.requestedHeight > 0 ? g_Screen.requestedHeight : height;
}

void OndraGetRenderingResolution(int& width, int& height) {
    width = g_Screen.requestedWidth > 0 ? g_Screen.requestedWidth : g_Screen.renderingWidth;
    height = g_Screen.requestedHeight > 0 ? g_Screen.requestedHeight : g_Screen.renderingHeight;
}

void OndraGetSystemResolution(int& width, int& height) {
    width = g_Screen.systemWidth;
    height = g_Screen.systemHeight;
}

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int) {
    g_Screen.requestedFullscreen = fullScreen;
    if (width <= 0 || height <= 0) {
        g_Screen.requestedWidth = width;
        g_Screen.requestedHeight = height;
        return;
    }
    const int orientation = g_Screen.requestedOrientation == kAutoRotation
                                ? g_Screen.currentOrientation
                                : g_Screen.requestedOrientation;
    if ((IsPortrait(orientation) && height < width) || (IsLandscape(orientation) && width < height))
        std::swap(width, height);
    g_Screen.requestedWidth = width;
    g_Screen.requestedHeight = height;
}

bool ScreenManagerIPhone::GetIsFullscreen() const {
    return g_Screen.isFullscreen;
}

void ScreenManagerIPhone::SetFullscreen(bool fullScreen) {
    g_Screen.requestedFullscreen = fullScreen;
}

int ScreenManagerIPhone::GetWidth() const {
    return g_Screen.renderingWidth;
}

int ScreenManagerIPhone::GetHeight() const {
    return g_Screen.renderingHeight;
}

float ScreenManagerIPhone::GetDPI() const {
    return GetDeviceDPI();
}

int ScreenManagerIPhone::GetSleepTimeout() const {
    return CanScreenDim() ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout) {
    SetScreenCanDim(timeout != -1);
}

void ScreenManagerIPhone::SetRequestedOrientation(int orientation) {
    g_Screen.requestedOrientation = orientation;
    MatchRequestToOrientation(orientation);
}

int ScreenManagerIPhone::GetRequestedOrientation() const {
    return g_Screen.requestedOrientation;
}

int ScreenManagerIPhone::GetScreenOrientation() const {
    return g_Screen.currentOrientation;
}

void ScreenManagerIPhone::SetScreenOrientation(int) {
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

ScreenManagerIPhone& GetScreenManagerIPhone() {
    return g_ScreenManager;
}

RootController RootControllerFor(int requestedOrientation, bool atLeast80) {
    if (!atLeast80 || requestedOrientation == kAutoRotation)
        return RootController::kAutorotating;
    switch (requestedOrientation) {
    case 2:
        return RootController::kPortraitUpsideDownOnly;
    case 3:
        return RootController::kLandscapeLeftOnly;
    case 4:
        return RootController::kLandscapeRightOnly;
    case 1:
        return RootController::kPortraitOnly;
    default:
        PrintConsole("Assertion failure: %s\n", "bad ScreenOrientation provided");
        return RootController::kPortraitOnly;
    }
}

int SupportedInterfaceOrientations(RootController controller) {
    switch (controller) {
    case RootController::kPortraitOnly:
        return 2;
    case RootController::kPortraitUpsideDownOnly:
        return 4;
    case RootController::kLandscapeLeftOnly:
        return 8;
    case RootController::kLandscapeRightOnly:
        return 16;
    case RootController::kAutorotating:
        break;
    }
    const int requested = g_Screen.requestedOrientation;
    if (requested == kAutoRotation)
        return (OndraIsOrientationEnabled(1) ? 2 : 0) + (OndraIsOrientationEnabled(2) ? 4 : 0) +
               (OndraIsOrientationEnabled(4) ? 8 : 0) + (OndraIsOrientationEnabled(8) ? 16 : 0);
    if (requested >= 1 && requested <= 4)
        return 2 << (requested - 1);
    return 2;
}

int InterfaceOrientationOf(RootController controller, int shownOrientation) {
    switch (controller) {
    case RootController::kPortraitOnly:
        return kPortrait;
    case RootController::kPortraitUpsideDownOnly:
        return kPortraitUpsideDown;
    case RootController::kLandscapeLeftOnly:
        return kLandscapeLeft;
    case RootController::kLandscapeRightOnly:
        return kLandscapeRight;
    case RootController::kAutorotating:
        break;
    }
    return shownOrientation;
}

void OndraView::Init(float widthPoints, float heightPoints, float scale) {
    m_Scale = scale;
    OnUpdateSurfaceSize(widthPoints, heightPoints);
}

void OndraView::LayoutSubviews(float widthPoints, float heightPoints) {
    if (widthPoints != m_Width || heightPoints != m_Height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(widthPoints, heightPoints);
}

void OndraView::OnUpdateSurfaceSize(float widthPoints, float heightPoints) {
    m_Width = widthPoints;
    m_Height = heightPoints;
    OndraUpdateScreenSize(static_cast<int>(widthPoints * m_Scale),
                          static_cast<int>(heightPoints * m_Scale), m_ContentOrientation);
}

void OndraView::WillRotateTo(int orientation) {
    m_ContentOrientation = orientation;
    OndraRenderDelegateSendWithArg(RenderEvent::kOrientationChange, &m_ContentOrientation);
    Tarnwick::Platform::DefaultNotificationCenter().Post("kOndraViewWillRotate");
}

void PostMainViewDisappear() {
    Tarnwick::Platform::NotificationCenter& center =
        Tarnwick::Platform::DefaultNotificationCenter();
    center.Post(kOndraMainViewWillDisappear);
    center.Post(kOndraMainViewDidDisappear);
}

void PostMainViewAppear() {
    Tarnwick::Platform::NotificationCenter& center =
        Tarnwick::Platform::DefaultNotificationCenter();
    center.Post(kOndraMainViewWillAppear);
    center.Post(kOndraMainViewDidAppear);
}

MainViewObserver::~MainViewObserver() {
    OndraUnregisterMainViewObserver(this);
}

void OndraRegisterMainViewObserver(MainViewObserver* observer) {
    if (observer == nullptr)
        return;
    struct Pair {
        MainViewEvent event;
        const char* name;
    };
    static constexpr Pair kPairs[] = {{MainViewEvent::kDidDisappear, kOndraMainViewDidDisappear},
                                      {MainViewEvent::kWillDisappear, kOndraMainViewWillDisappear},
                                      {MainViewEvent::kDidAppear, kOndraMainViewDidAppear},
                                      {MainViewEvent::kWillAppear, kOndraMainViewWillAppear}};
    for (const Pair& pair : kPairs) {
        if (!observer->Handles(pair.event))
            continue;
        const MainViewEvent event = pair.event;
        observer->m_ObserverTokens.push_back(
            Tarnwick::Platform::DefaultNotificationCenter().AddObserver(
                pair.name,
                [observer, event](const std::string&, const Tarnwick::Platform::UserInfo&) {
                    observer->OnMainViewEvent(event);
                }));
    }
}

void OndraUnregisterMainViewObserver(MainViewObserver* observer) {
    if (observer == nullptr)
        return;
    for (int token : observer->m_ObserverTokens)
        Tarnwick::Platform::DefaultNotificationCenter().RemoveObserver(token);
    observer->m_ObserverTokens.clear();
}

StatusBarAppearance StatusBarAppearanceFor(const std::optional<bool>& statusBarHidden,
                                           const std::string& statusBarStyle) {
    StatusBarAppearance appearance;
    appearance.hidden = statusBarHidden.value_or(true);
    appearance.style = statusBarStyle == "UIStatusBarStyleBlackOpaque" ||
                               statusBarStyle == "UIStatusBarStyleBlackTranslucent"
                           ? 1
                           : 0;
    return appearance;
}

namespace {

const StatusBarAppearance& CachedStatusBar() {
    static const StatusBarAppearance appearance =
        StatusBarAppearanceFor(GetBundleInfo().statusBarHidden, GetBundleInfo().statusBarStyle);
    return appearance;
}

} // namespace

bool PrefersStatusBarHidden() {
    return CachedStatusBar().hidden;
}

int PreferredStatusBarStyle() {
    return CachedStatusBar().style;
}

void ApplyOrientationSettings() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings != nullptr) {
        SetEnabledOrientations((settings->allowedAutorotateToPortrait ? 1 : 0) |
                               (settings->allowedAutorotateToPortraitUpsideDown ? 2 : 0) |
                               (settings->allowedAutorotateToLandscapeLeft ? 4 : 0) |
                               (settings->allowedAutorotateToLandscapeRight ? 8 : 0));
        const int requested = RequestedOrientationForSetting(settings->defaultScreenOrientation);
        if (requested == kAutoRotation)
            GetScreenRecord().requestedOrientation = kAutoRotation;
        else
            GetScreenManagerIPhone().SetRequestedOrientation(requested);
    }
    // Each change of the engine's set reads the set back (ApplicationScreenOrientation), so the
    // wanted set is taken first.
    if (ScreenManager* screen = GetScreenManagerPtr()) {
        const int enabled = EnabledOrientations();
        for (int bit : {kAutorotatePortrait, kAutorotatePortraitUpsideDown,
                        kAutorotateLandscapeLeft, kAutorotateLandscapeRight})
            screen->SetAllowedAutorotation(bit, (enabled & bit) != 0);
    }
}

int OndraRequestedScreenOrientation() {
    return GetScreenRecord().requestedOrientation;
}

void SetRequestedScreenOrientation(int orientation) {
    GetScreenManagerIPhone().SetRequestedOrientation(orientation);
}
