// The application controller: the launch sequence (engine without graphics, rendering API,
// main display), the engine's graphics and first level on the first activation, and the
// life-cycle callbacks turned into player focus, pause and clean-up calls. Its rendering half
// (OndraAppControllerRendering.cpp) chooses the rendering API and drives one frame per
// display-link tick. Main thread only.
#pragma once

#include "Classes/ApplicationSeams.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/ViewHandling.h"
#include "Host/DisplayLink.h"
#include "Host/NotificationCenter.h"
#include "Host/PlatformValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The creation steps of the rendering API candidates (tests replace them).
class RenderingAPIFactory {
public:
    virtual ~RenderingAPIFactory() = default;
    // Loads the Metal framework and creates its device; false when either is missing.
    virtual bool CreateMetal();
    // Creates the main OpenGL ES context of the API (2 or 3); false when none can be made.
    virtual bool CreateGLESContext(int api);
    // True when the engine has a device for the API (a context alone draws nothing).
    virtual bool HasEngineDevice(int api);
};

// What the system hands to the launch: a local or a remote notification the application was
// started for (each optional).
struct LaunchOptions {
    std::optional<Tarnwick::Platform::UserInfo> localNotification;
    std::optional<Tarnwick::Platform::PlatformValue> remoteNotification;
};

// What the controller reaches of the host that made it, through the slot the host fills
// (OndraAppController::SetHost): the host calls the controller, never the other way by name.
class ControllerHost {
public:
    virtual ~ControllerHost() = default;
    // At the end of the launch, before the engine's start is scheduled.
    virtual void PreStartOndra() = 0;
    // The graphics are up: the host may attach a render delegate (SetRenderDelegate).
    virtual void ShouldAttachRenderDelegate() = 0;
    // Before every frame the driver runs (index from 0), after it with its wall time, after the
    // first level with its load time, and with the stage times of every frame presented (or,
    // without a device, of every batch frame).
    virtual void WillRunFrame(int index) = 0;
    virtual void DidRunFrame(double milliseconds) = 0;
    virtual void DidLoadFirstLevel(double milliseconds) = 0;
    virtual void DidCompleteFrame(const OndraFrameStats& stats) = 0;
};

// No host: nothing is attached and the frames are heard by nobody.
class NullControllerHost final : public ControllerHost {
public:
    void PreStartOndra() override {}
    void ShouldAttachRenderDelegate() override {}
    void WillRunFrame(int) override {}
    void DidRunFrame(double) override {}
    void DidLoadFirstLevel(double) override {}
    void DidCompleteFrame(const OndraFrameStats&) override {}
};

class OndraAppController {
public:
    // bundlePath: the application folder holding "Data".
    explicit OndraAppController(std::string bundlePath);
    virtual ~OndraAppController();
    OndraAppController(const OndraAppController&) = delete;
    OndraAppController& operator=(const OndraAppController&) = delete;

    // System callbacks.
    // A notification in the launch options goes to the engine's store; nothing is posted.
    bool DidFinishLaunching(const LaunchOptions& options = {});
    void DidBecomeActive();
    void WillResignActive();
    void DidEnterBackground();
    void WillEnterForeground();
    void DidReceiveMemoryWarning();
    void WillTerminate();
    // The system's background transfers have events for the application: the handler runs once
    // no platform download is running any more.
    void HandleEventsForBackgroundURLSession(std::function<void()> completionHandler);
    void DidReceiveLocalNotification(const Tarnwick::Platform::UserInfo& notification);
    // Posts the payload dictionary itself as user information, then stores it.
    void DidReceiveRemoteNotification(const Tarnwick::Platform::PlatformValue& payload);
    // A push payload as JSON text; false (nothing posted or stored) when it is not a JSON object.
    bool DidReceiveRemoteNotification(const std::string& payloadJSON);
    // The token's bytes (posted as data) and the failed registration's description.
    void DidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
    void DidFailToRegisterForRemoteNotificationsWithError(const std::string& description);
    bool OpenURL(const std::optional<std::string>& url,
                 const std::optional<std::string>& sourceApplication,
                 const std::optional<std::string>& annotation);
    int SupportedInterfaceOrientations() const { return 30; }

    // Runs on the first activation (scheduled on the main run loop).
    void StartOndra();
    // The host this controller calls (null: the null host). Not owned; the host takes itself out
    // before it goes.
    void SetHost(ControllerHost* host) { m_Host = host != nullptr ? host : &m_NullHost; }
    ControllerHost& Host() { return *m_Host; }

    // The render delegate (none unless the host attaches one in ShouldAttachRenderDelegate).
    RenderPluginDelegate* GetRenderDelegate() const { return m_RenderDelegate; }
    void SetRenderDelegate(RenderPluginDelegate* delegate) { m_RenderDelegate = delegate; }

    bool IsStarted() const { return m_Started; }
    bool DidResignActiveFlag() const { return m_DidResignActive; }
    bool IsStartScheduled() const { return m_StartScheduled; }
    bool IsPaused() const;
    void SetPaused(bool paused);
    // True when no rendering API could be made: frames run in batch mode without rendering.
    bool IsWithoutGraphics() const { return m_WithoutGraphics; }

    // Rendering half.
    void SetRenderingAPIFactory(std::unique_ptr<RenderingAPIFactory> factory);
    void SelectRenderingAPI();
    // The selected API; not to be called before SelectRenderingAPI.
    int GetRenderingAPI() const;
    int SelectedRenderingAPI() const { return m_RenderingAPI; }
    void ShowGameUI();
    void CreateDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void RunFrame(bool lastFrame);
    void CallbackGfxInited();
    void CallbackPresent(const OndraFrameStats& stats);
    void CallbackFramerateChange(int framesPerSecond);
    Tarnwick::Platform::DisplayLink* GetDisplayLink() { return m_DisplayLink.get(); }

    // View handling (UI/OndraAppControllerViewHandling.cpp).
    void InitOndraView();
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    void CheckOrientationRequest();
    void OrientOndra(int orientation);
    void OnForcedOrientation(int orientation);
    // The engine takes the orientation a view controller shows (the splash screen's at start).
    void UpdateOrientationFromController(int orientation);
    // A new root controller: the one installed in the window disappears, the new one appears.
    void TransitionToViewController(RootController controller);
    // The system's answer to a changed set of allowed orientations: under the autorotating
    // controller, a view whose orientation is no longer supported turns to the first one that
    // is (portrait, upside down, landscape left, landscape right). The headless device does
    // not turn by itself, so its orientation is the view's.
    void AttemptRotationToDeviceOrientation();
    // The main view laid out anew (the window's size changed), sizes in points.
    void LayoutMainView(float widthPoints, float heightPoints);
    OndraView& GetOndraView() { return m_View; }
    RootController GetRootController() const { return m_RootController; }
    int SurfaceRecreations() const { return m_SurfaceRecreations; }
    DisplayManager& GetDisplayManager() { return m_Displays; }
    int FramesRun() const { return m_FramesRun; }
    int FramesPresented() const { return m_FramesPresented; }
    void SetSkipPresent(bool skip) { m_SkipPresent = skip; }

private:
    NullControllerHost m_NullHost;
    ControllerHost* m_Host = &m_NullHost;
    std::string m_BundlePath;
    std::unique_ptr<RenderingAPIFactory> m_Factory;
    std::unique_ptr<Tarnwick::Platform::DisplayLink> m_DisplayLink;
    DisplayManager m_Displays;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    OndraView m_View;
    RootController m_RootController = RootController::kAutorotating;
    bool m_AutorotationApplied = false;
    // The root controller is the window's (from ShowGameUI on).
    bool m_RootControllerInWindow = false;
    int m_SurfaceRecreations = 0;
    int m_RenderingAPI = kRenderingAPINone;
    bool m_RenderingAPISelected = false;
    bool m_Started = false;
    bool m_DidResignActive = false;
    bool m_StartScheduled = false;
    bool m_SkipPresent = false;
    bool m_RenderingReady = false;
    bool m_WithoutGraphics = false;
    int m_FramesRun = 0;
    int m_FramesPresented = 0;
};

// The application delegate (the controller the host made), null when none. Setting it also
// installs it as the lower files' ApplicationController (null puts the null answers back).
OndraAppController* GetAppController();
void SetAppController(OndraAppController* controller);

// Frame intervals of the display link: at start from the target frame rate (below 1 counts
// as 30, above 60 as 60), on a later change (below 1 gives 1).
int StartFrameInterval(int targetFrameRate);
int ChangedFrameInterval(int framesPerSecond);
