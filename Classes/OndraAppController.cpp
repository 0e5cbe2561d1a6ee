#include "Classes/OndraAppController.h"

#include "Classes/Ondra/DownloadConnection.h"

#include "Classes/ApplicationServices.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/Notifications.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/SplashScreen.h"
#include "Classes/UI/Keyboard.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Player/PlayerClock.h"

#include <algorithm>
#include <cstdio>

using Tarnwick::Platform::DefaultNotificationCenter;
using Tarnwick::Platform::GetMainRunLoop;
using Tarnwick::Platform::PlatformValue;
using Tarnwick::Platform::UserInfo;

namespace {

OndraAppController* g_AppController = nullptr;

// The controller as the lower files see it.
class ControllerLink final : public ApplicationController {
public:
    DisplayManager* Displays() override { return &g_AppController->GetDisplayManager(); }
    int SelectedRenderingAPI() override { return g_AppController->SelectedRenderingAPI(); }
    int ContentOrientation() override {
        return g_AppController->GetOndraView().ContentOrientation();
    }
    bool DidResignActive() override { return g_AppController->DidResignActiveFlag(); }
    RenderPluginDelegate* RenderDelegate() override { return g_AppController->GetRenderDelegate(); }
    void GfxInited() override { g_AppController->CallbackGfxInited(); }
    void FramePresented(const OndraFrameStats& stats) override {
        g_AppController->CallbackPresent(stats);
    }
    void BatchFrameCompleted(const OndraFrameStats& stats) override {
        g_AppController->Host().DidCompleteFrame(stats);
    }
    void FramerateChanged(int framesPerSecond) override {
        g_AppController->CallbackFramerateChange(framesPerSecond);
    }
    void AttemptRotationToDeviceOrientation() override {
        g_AppController->AttemptRotationToDeviceOrientation();
    }
};
ControllerLink g_ControllerLink;

// Each life-cycle callback writes its line to standard output.
void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

OndraAppController* GetAppController() {
    return g_AppController;
}

void SetAppController(OndraAppController* controller) {
    g_AppController = controller;
    ApplicationControllerSlot().Install(controller != nullptr ? &g_ControllerLink : nullptr);
}

OndraAppController::OndraAppController(std::string bundlePath)
    : m_BundlePath(std::move(bundlePath)), m_Factory(std::make_unique<RenderingAPIFactory>()) {}

OndraAppController::~OndraAppController() {
    ApplicationInputSlot().Get().StopMotionSensors();
    if (g_AppController == this)
        SetAppController(nullptr);
}

bool OndraAppController::DidFinishLaunching(const LaunchOptions& options) {
    Say("-> applicationDidFinishLaunching()");
    if (options.localNotification)
        OndraAddLocalNotification(*options.localNotification);
    if (options.remoteNotification)
        OndraAddRemoteNotification(*options.remoteNotification);
    SetMovieBundlePath(m_BundlePath);
    if (OndraInitApplicationNoGraphics(m_BundlePath.c_str()))
        ApplyOrientationSettings();
    SelectRenderingAPI();
    InitOndraView();
    if (!KeyboardDelegate::Exists())
        KeyboardDelegate::Initialize();
    // The view hierarchy: the splash screen and the activity indicator until the first frame,
    // as the bundle's information asks.
    LoadBundleInfo(m_BundlePath);
    ShowSplashScreen(m_View.ContentOrientation());
    ShowActivityIndicator(GetBundleInfo().loadingIndicatorStyle);
    m_Host->PreStartOndra();
    DefaultNotificationCenter().Post(kApplicationDidFinishLaunchingNotification);
    return true;
}

void OndraAppController::DidBecomeActive() {
    Say("-> applicationDidBecomeActive()");
    if (m_Started) {
        if (m_DidResignActive)
            OndraPause(0);
        OndraSetFocus(1);
    } else if (!m_StartScheduled) {
        m_StartScheduled = true;
        GetMainRunLoop().Post([this] { StartOndra(); });
    }
    m_DidResignActive = false;
    DefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification);
}

void OndraAppController::WillResignActive() {
    Say("-> applicationWillResignActive()");
    if (m_Started) {
        OndraSetFocus(0);
        OndraPause(1);
        OndraStopFullScreenMovie();
        RunFrame(true);
    }
    m_DidResignActive = true;
    DefaultNotificationCenter().Post(kApplicationWillResignActiveNotification);
}

void OndraAppController::DidEnterBackground() {
    Say("-> applicationDidEnterBackground()");
    DefaultNotificationCenter().Post(kApplicationDidEnterBackgroundNotification);
}

void OndraAppController::WillEnterForeground() {
    Say("-> applicationWillEnterForeground()");
    if (m_Started)
        RecreateGLESSurfaceIfNeeded();
    DefaultNotificationCenter().Post(kApplicationWillEnterForegroundNotification);
}

void OndraAppController::DidReceiveMemoryWarning() {
    Say("WARNING -> applicationDidReceiveMemoryWarning()");
    DefaultNotificationCenter().Post(kApplicationDidReceiveMemoryWarningNotification);
}

void OndraAppController::HandleEventsForBackgroundURLSession(
    std::function<void()> completionHandler) {
    GetConnectionDownloads().SetBackgroundEventsCompletionHandler(std::move(completionHandler));
}

void OndraAppController::WillTerminate() {
    Say("-> applicationWillTerminate()");
    DefaultNotificationCenter().Post(kApplicationWillTerminateNotification);
    m_Displays.DestroyAllSurfaces();
    OndraCleanup();
}

void OndraAppController::DidReceiveLocalNotification(const UserInfo& notification) {
    DefaultNotificationCenter().Post(kOndraDidReceiveLocalNotification, notification);
    OndraAddLocalNotification(notification);
}

void OndraAppController::DidReceiveRemoteNotification(const PlatformValue& payload) {
    DefaultNotificationCenter().PostValue(kOndraDidReceiveRemoteNotification, payload);
    OndraAddRemoteNotification(payload);
}

bool OndraAppController::DidReceiveRemoteNotification(const std::string& payloadJSON) {
    PlatformValue payload;
    std::string error;
    if (!ParsePushPayloadJSON(payloadJSON, payload, error)) {
        PrintConsole("Remote notification dropped: %s\n", error.c_str());
        return false;
    }
    DidReceiveRemoteNotification(payload);
    return true;
}

void OndraAppController::DidRegisterForRemoteNotificationsWithDeviceToken(
    const std::string& token) {
    DefaultNotificationCenter().PostValue(kOndraDidRegisterForRemoteNotificationsWithDeviceToken,
                                          PlatformValue::Data(token));
    OndraSetDeviceToken(token);
}

void OndraAppController::DidFailToRegisterForRemoteNotificationsWithError(
    const std::string& description) {
    DefaultNotificationCenter().PostValue(kOndraDidFailToRegisterForRemoteNotificationsWithError,
                                          PlatformValue::String(description));
    OndraSetRemoteNotificationError(description);
}

bool OndraAppController::OpenURL(const std::optional<std::string>& url,
                                 const std::optional<std::string>& sourceApplication,
                                 const std::optional<std::string>& annotation) {
    UserInfo info;
    if (url)
        info["url"] = *url;
    if (sourceApplication)
        info["sourceApplication"] = *sourceApplication;
    if (annotation)
        info["annotation"] = *annotation;
    DefaultNotificationCenter().Post(kOndraOnOpenURL, info);
    return true;
}

void OndraAppController::StartOndra() {
    if (m_Started) {
        PrintConsole("Assertion failure: %s\n",
                     "[OndraAppController startOndra:] called after Ondra has been initialized");
        return;
    }
    if (m_WithoutGraphics)
        OndraInitApplicationWithoutDevice();
    else
        OndraInitApplicationGraphics();
    OndraUpdateDisplayList();
    // The engine starts in the orientation the splash screen is shown in.
    if (GetSplashState().splashShown)
        UpdateOrientationFromController(GetSplashState().interfaceOrientation);
    const uint64_t loadStart = GetAbsoluteTime();
    OndraLoadApplication();
    m_Host->DidLoadFirstLevel(AbsoluteTimeToMilliseconds(GetAbsoluteTime() - loadStart));
    ShowGameUI();
    CreateDisplayLink();
    OndraSetFocus(1);
}

bool OndraAppController::IsPaused() const {
    return OndraIsPaused();
}

void OndraAppController::SetPaused(bool paused) {
    OndraPause(paused ? 1 : 0);
}
